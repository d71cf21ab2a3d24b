// The combined invoice: marks kept per workstation, one draft invoice from the marked proformas
// with every line and totals from the lines, each source fulfilled once also under two
// workstations at once, and the refusals that make nothing.
#include "documents/data/DocumentStore.h"
#include "documents/data/OsszJelolStore.h"
#include "foundation/db/KozosDB.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"

#include <QSqlError>
#include <QSqlQuery>

#include <array>

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

using docdata::OsszJelolStore;

// What the user is told of a combined invoice that was not made.
const QString kNothingMarked = QStringLiteral("Nincs tétel jelölve");
const QString kFulfilledElsewhere =
    QStringLiteral("Ezt a bizonylatot közben egy másik munkahelyen teljesítették.");
const QString kMixedCurrencies =
    QStringLiteral("A jelölt bizonylatok devizaneme eltér, nem kerülhetnek egy számlára.");

struct Sor {
    int qty;
    int price;
};

class Osszevont : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        numbering::alapadatok();
        sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, fiztip) VALUES "
                "(2, 'Béta Bt', 'HU', 2)");
    }
    // A document of the kind for the customer with lines of item A1 (27 %),
    // booked or left a draft.
    static int doc(DocKind kind, const QList<Sor>& lines, bool booked = true, int customer = 1) {
        QList<docdata::DocumentLine> l;
        for (const Sor& s : lines)
            l << numbering::bookingLine("A1", s.qty, s.price);
        docdata::DocumentStore store;
        const docdata::NewDocument head = numbering::newDocument(kind, customer);
        return booked ? numbering::bookedDocument(store, head, l) : store.create(head, l);
    }
    static QString header(int szla) {
        return sqlStr("SELECT CONCAT(szlatip, ' ', konyvelve, ' ', netto, ' ', afa, ' ', brutto) "
                      "FROM szla WHERE szla = ?",
                      {szla}, "?");
    }
    // The draft lines as "qty x price" in line order.
    static QString lines(int szla) {
        return sqlStr("SELECT GROUP_CONCAT(CONCAT(sor, ':', CAST(db AS SIGNED), 'x', CAST(egysar "
                      "AS SIGNED)) ORDER BY sor "
                      "SEPARATOR ' ') FROM szla_sor1 WHERE szla = ?",
                      {szla}, "");
    }
    static QString fulfilled(int szla) {
        return sqlStr("SELECT CONCAT(konyvelve, teljesult) FROM szla WHERE szla = ?", {szla}, "?");
    }
    static int documents() { return sqlInt("SELECT COUNT(*) FROM szla", 0); }
};

TEST_F(Osszevont, TwoProformasBecomeOneInvoiceWithEveryLineAndTotalsFromTheLines) {
    // Worked by hand (27 %, whole forints, halves away from zero):
    //   3 x 1000 = 3000, VAT  810        |  1 x 333 = 333, VAT 89.91 ->  90
    //   2 x  157 =  314, VAT 84.78 -> 85
    //   net 3647, VAT 985, gross 4632 = 3647 + 985.
    struct Case {
        const char* name;
        bool firstBooked, secondBooked;
    };
    const Case cases[] = {{"both booked", true, true}, {"a draft source", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int p1 = doc(DocKind::Proforma, {{3, 1000}, {1, 333}}, c.firstBooked);
        const int p2 = doc(DocKind::Proforma, {{2, 157}}, c.secondBooked);
        const int other = doc(DocKind::Proforma, {{5, 100}}); // not marked: stays open
        OsszJelolStore marks("gep-A", 1, DocKind::Proforma);
        marks.toggle(p1);
        marks.toggle(p2);
        EXPECT_EQ(marks.markedCount(), 2);

        const Result<int> made =
            docdata::DocumentStore().combine(1, "gep-A", DocKind::Proforma, "teszt");
        ASSERT_TRUE(made.ok()) << made.error().toStdString();
        const int key = made.value();
        ASSERT_GT(key, 0);
        EXPECT_EQ(header(key), "S N 3647.00 985.00 4632.00");
        EXPECT_EQ(lines(key), "1:3x1000 2:1x333 3:2x157");
        // Header = the money views' sums of its lines; gross = net + VAT.
        EXPECT_EQ(sqlStr("SELECT CONCAT(o.netto, ' ', o.afa, ' ', o.brutto) FROM vw_szlaosszeg1 o "
                         "WHERE o.szla = ?",
                         {key}, "?"),
                  "3647.00 985.00 4632.00");
        EXPECT_EQ(
            sqlInt("SELECT COUNT(*) FROM szla WHERE szla = ? AND brutto = netto + afa", {key}, 0),
            1);
        EXPECT_EQ(sqlInt("SELECT ugyfel FROM szla WHERE szla = ?", {key}, 0), 1);
        // Every source booked and fulfilled, its mark gone; the other untouched.
        EXPECT_EQ(fulfilled(p1), "II");
        EXPECT_EQ(fulfilled(p2), "II");
        EXPECT_EQ(fulfilled(other), "IN");
        EXPECT_EQ(marks.markedCount(), 0);
        // Marked again by key, a fulfilled source is not combinable.
        marks.toggle(p1);
        EXPECT_FALSE(marks.isMarked(p1));
    }
}

TEST_F(Osszevont, MarksAreEachWorkstationsOwnAndOfOneCustomerAndKind) {
    const int p1 = doc(DocKind::Proforma, {{1, 100}});
    const int p2 = doc(DocKind::Proforma, {{1, 200}});
    const int offer = doc(DocKind::Offer, {{1, 300}});
    const int otherCustomer = doc(DocKind::Proforma, {{1, 400}}, true, 2);
    OsszJelolStore a("gep-A", 1, DocKind::Proforma), b("gep-B", 1, DocKind::Proforma);
    a.toggle(p1);
    EXPECT_TRUE(a.isMarked(p1));
    EXPECT_FALSE(b.isMarked(p1)) << "B does not see A's mark";
    b.markAll({}, true);
    EXPECT_EQ(b.markedCount(), 2) << "only customer 1's proformas";
    EXPECT_FALSE(b.isMarked(offer));
    EXPECT_FALSE(b.isMarked(otherCustomer));
    a.markAll({}, false);
    EXPECT_EQ(a.markedCount(), 0);
    EXPECT_EQ(b.markedCount(), 2) << "A's clearing leaves B's marks";
    // The search words narrow what "all" marks, as they narrow the list.
    a.markAll(
        likeWordsCondition("szlastr", sqlStr("SELECT szlastr FROM szla WHERE szla = ?", {p2}, "")),
        true);
    EXPECT_FALSE(a.isMarked(p1));
    EXPECT_TRUE(a.isMarked(p2));

    // An offer marked for the offers' window is not combined with proformas.
    OsszJelolStore offers("gep-A", 1, DocKind::Offer);
    offers.toggle(offer);
    const int before = documents();
    const Result<int> r = docdata::DocumentStore().combine(1, "gep-A", DocKind::Proforma, "t");
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(lines(r.value()), "1:1x200");
    EXPECT_EQ(documents(), before + 1);
    EXPECT_EQ(fulfilled(offer), "IN");
    EXPECT_TRUE(offers.isMarked(offer));
}

TEST_F(Osszevont, RefusalsMakeNothing) {
    const int p1 = doc(DocKind::Proforma, {{1, 100}});
    const int p2 = doc(DocKind::Proforma, {{1, 200}});
    const int eur = doc(DocKind::Proforma, {{1, 300}}, false);
    sqlExec("UPDATE szla SET vat = 'EUR', vatszorzo = 400 WHERE szla = ?", {eur});
    docdata::DocumentStore store;
    const int before = documents();

    // Nothing marked by this workstation (another one's marks do not count).
    OsszJelolStore a("gep-A", 1, DocKind::Proforma), b("gep-B", 1, DocKind::Proforma);
    b.toggle(p1);
    EXPECT_EQ(store.combine(1, "gep-A", DocKind::Proforma, "t").error(), kNothingMarked);

    // Documents of two currencies do not go on one invoice.
    a.toggle(p1);
    a.toggle(eur);
    EXPECT_EQ(store.combine(1, "gep-A", DocKind::Proforma, "t").error(), kMixedCurrencies);
    a.toggle(eur);

    // B fulfils p1 first; A's invoice of p1 and p2 is refused whole.
    a.toggle(p2);
    const Result<int> first = store.combine(1, "gep-B", DocKind::Proforma, "t");
    ASSERT_TRUE(first.ok()) << first.error().toStdString();
    const Result<int> second = store.combine(1, "gep-A", DocKind::Proforma, "t");
    EXPECT_FALSE(second.ok());
    EXPECT_EQ(second.error(), kFulfilledElsewhere);
    EXPECT_EQ(documents(), before + 1);
    EXPECT_EQ(fulfilled(p2), "IN") << "nothing of the refused invoice stays";
    // Once the stale mark is dropped, p2 alone is combined.
    a.dropStale();
    EXPECT_FALSE(a.isMarked(p1));
    EXPECT_TRUE(a.isMarked(p2));
    EXPECT_TRUE(store.combine(1, "gep-A", DocKind::Proforma, "t").ok());
    EXPECT_EQ(fulfilled(p2), "II");
}

TEST_F(Osszevont, TwoWorkstationsCombiningTheSameProformasAtOnceMakeOneInvoice) {
    const int p1 = doc(DocKind::Proforma, {{1, 100}});
    const int p2 = doc(DocKind::Proforma, {{2, 100}});
    for (const char* gep : {"gep-A", "gep-B"}) {
        OsszJelolStore m(gep, 1, DocKind::Proforma);
        m.toggle(p1);
        m.toggle(p2);
    }
    const int before = documents();
    std::array<QString, 2> results;
    const QStringList hibak =
        numbering::parhuzamosan(params, 2, [&](int i, QSqlDatabase& db, QStringList& out) {
            // Through the store, as the window calls it: a deadlock between
            // the two is run again by the guard, as for the user.
            try {
                const Result<int> r = docdata::DocumentStore(db).combine(
                    1, i == 0 ? QStringLiteral("gep-A") : QStringLiteral("gep-B"),
                    DocKind::Proforma, QStringLiteral("x"));
                results[std::size_t(i)] = r.ok() ? QStringLiteral("made") : r.error();
            } catch (const std::exception& e) {
                out << QString::fromUtf8(e.what());
            }
        });
    EXPECT_TRUE(hibak.isEmpty()) << hibak.join('\n').toStdString();
    QStringList answers{results[0], results[1]};
    answers.sort();
    EXPECT_EQ(answers, (QStringList{kFulfilledElsewhere, QStringLiteral("made")}))
        << "one made it, the other was refused";
    EXPECT_EQ(documents(), before + 1);
    EXPECT_EQ(sqlStr("SELECT CONCAT(netto, ' ', brutto) FROM szla WHERE szlatip = 'S'", "?"),
              "300.00 381.00");
}

} // namespace
