// Document kinds as the program holds them: every stored szlatip letter read
// into its kind (and an older letter into the letter kind it is) and written
// back unchanged, the editor on the older letters, and the sets of kinds the
// windows and queries take from the kind table's columns: each set follows
// its column when the column is switched for a kind.
#include "charts/ChartPanel.h"
#include "documents/Mozgas.h"
#include "documents/data/DocumentColumns.h"
#include "documents/data/DocumentStore.h"
#include "documents/data/KindProperties.h"
#include "foundation/codes/CodeTable.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/money/Decimal.h"
#include "interfaces/NavEllenor.h"
#include "interfaces/VestoraNapi.h"
#include "main_window/data/MainData.h"
#include "reports/Bongeszok.h"
#include "reports/Grafikonok.h"
#include "tests/support/ChartWindow.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>

using namespace editorteszt;

namespace {

// A document row as older data or another program may have left it.
int document(const char* kind, bool booked, int daysAgo = 0, bool cancelled = false,
             int number = 0) {
    testdb::adminExec(
        QStringLiteral("INSERT INTO szla (szlatip, ugyfel, ugyfel_nev, konyvelve, storno, "
                       "dat_kiadva, szlaszam) VALUES (?, 1, 'Alfa Kft', ?, ?, CURDATE() - "
                       "INTERVAL ? DAY, ?)"),
        {QString::fromLatin1(kind), booked ? "I" : "N", cancelled ? "I" : "N", daysAgo, number});
    return sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla"), {}, 0);
}

// A document of today with one line of item A1 at 1 000 Ft net a piece,
// booked after its line is in place.
void withLine(const char* kind, int pieces, bool booked = true, bool cancelled = false) {
    const int szla = document(kind, false, 0, cancelled);
    testdb::adminExec(
        QStringLiteral("INSERT INTO szla_sor (szla, sor, cikkszam, cikkszam_nev, db, egysar, "
                       "netto, afakulcs) VALUES (?, 1, 'A1', 'Alma', ?, 1000, 1000, 27)"),
        {szla, pieces});
    testdb::adminExec(QStringLiteral("UPDATE szla SET konyvelve = ? WHERE szla = ?"),
                      {booked ? "I" : "N", szla});
}

class EditorKinds : public EditorDbTest {
protected:
    // Switches a column of the kind table for one kind, as its owner would;
    // the program reads the table again on its next connection.
    void setKindColumn(const char* column, const char* kind, bool on) {
        sqlExec(QStringLiteral("UPDATE szlatip SET %1 = ? WHERE szlatip = ?")
                    .arg(QString::fromLatin1(column)),
                {on ? "I" : "N", QString::fromLatin1(kind)});
        closeMainConnection();
        openMainConnection(params);
    }
};

struct LetterCase {
    const char* letter;
    DocKind kind;
    std::optional<LetterKind> letterKind;
};

const QList<LetterCase> kLetters = {
    {"S", DocKind::Invoice, std::nullopt},
    {"W", DocKind::Cancelling, std::nullopt},
    {"J", DocKind::Corrective, std::nullopt},
    {"E", DocKind::Advance, std::nullopt},
    {"X", DocKind::DataModifying, std::nullopt},
    {"K", DocKind::EditableInvoice, std::nullopt},
    {"B", DocKind::Received, std::nullopt},
    {"P", DocKind::Proforma, std::nullopt},
    {"A", DocKind::Offer, std::nullopt},
    {"N", DocKind::DeliveryNote, std::nullopt},
    {"D", DocKind::Voucher, std::nullopt},
    {"M", DocKind::Invoice, LetterKind::ZeroVatLines},
    {"V", DocKind::Invoice, LetterKind::ReportedBooking},
    {"Y", DocKind::Invoice, LetterKind::FixedCustomerCash},
};

} // namespace

TEST_F(EditorKinds, EveryStoredLetterIsReadIntoItsKindAndWrittenBackUnchanged) {
    docdata::DocumentStore store;
    const db::Store<docdata::Document> rows(docdata::documentTable(), QStringLiteral("bizonylat"));
    for (const LetterCase& c : kLetters) {
        const QString letter = QString::fromLatin1(c.letter);
        SCOPED_TRACE(c.letter);
        const int key = document(c.letter, false);
        std::optional<docdata::Document> d = headerreads::readHeader(store, key);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->kind, c.kind);
        EXPECT_EQ(d->letterKind, c.letterKind);
        EXPECT_EQ(docdata::documentTable().value(*d, QStringLiteral("szlatip")).toString(), letter);
        // The whole row written back through the table's description, and
        // the header saved by the store, leave the letter as it was.
        d->remark = QStringLiteral("visszaírva");
        ASSERT_TRUE(rows.update(*d));
        d = headerreads::readHeader(store, key);
        ASSERT_TRUE(d.has_value());
        EXPECT_TRUE(store.saveHeader(*d).ok());
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(szlatip, '/', megjegyzes) FROM szla "
                                        "WHERE szla = ?"),
                         {key}, {}),
                  letter + QStringLiteral("/visszaírva"));
    }
    // A letter that is no kind and no older letter is an error, not a guess.
    const int q = document("Q", false);
    const docdata::DocumentRead unknown = store.read(q);
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error(), QStringLiteral("Ismeretlen bizonylattípus az adatbázisban: „Q”."));
}

TEST_F(EditorKinds, OnlyTheReportedBookingLetterIsBookedAsReported) {
    const Result<KindFlags> invoice = kindFlags(DocKind::Invoice);
    const Result<KindFlags> editable = kindFlags(DocKind::EditableInvoice);
    ASSERT_TRUE(invoice.ok() && editable.ok());
    EXPECT_TRUE(bookedAsReported(LetterKind::ReportedBooking, invoice.value()));
    EXPECT_FALSE(bookedAsReported(LetterKind::ZeroVatLines, invoice.value()));
    EXPECT_FALSE(bookedAsReported(LetterKind::FixedCustomerCash, invoice.value()));
    EXPECT_TRUE(bookedAsReported(std::nullopt, invoice.value()));
    EXPECT_FALSE(bookedAsReported(std::nullopt, editable.value()));
    // A kind follows its column.
    setKindColumn("pirelkell", "K", true);
    const Result<KindFlags> changed = kindFlags(DocKind::EditableInvoice);
    ASSERT_TRUE(changed.ok());
    EXPECT_TRUE(bookedAsReported(std::nullopt, changed.value()));
}

// The editor opens a document of an older letter as the invoice it acts as,
// keeps the letter, and applies what the letter says.
TEST_F(EditorKinds, TheEditorOpensTheOlderLettersAndKeepsThem) {
    TestMsgSink sink;
    for (const LetterCase& c : kLetters.mid(kLetters.size() - 3)) {
        SCOPED_TRACE(c.letter);
        const QString letter = QString::fromLatin1(c.letter);
        const int key = document(c.letter, false);
        Tfrm_Mozgas w(letter, key);
        EXPECT_TRUE(w.betolt().ok());
        // It acts as an invoice: no saving of an editable one, no delivery
        // note of a draft offer, proforma, delivery note or received one.
        EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("aMent"))->isVisible());
        EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("aSzallevNyom"))->isVisible());
        EXPECT_EQ(w.szlatip(), letter);
        // Bookable as an invoice is; the customer stays only on "Y".
        EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("aKonyvel"))->isEnabled());
        auto* customer = w.findChild<QPushButton*>(QStringLiteral("ugyfelGomb"));
        ASSERT_NE(customer, nullptr);
        EXPECT_EQ(customer->isEnabled(), c.letterKind != LetterKind::FixedCustomerCash);
        EXPECT_TRUE(w.FejMent());
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT szlatip FROM szla WHERE szla = ?"), {key}, {}),
                  letter);
    }
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
}

// The question at closing counts the recent drafts of the kinds booked the
// day they are issued: invoices, advance, corrective and cancelling ones.
TEST_F(EditorKinds, RecentDraftsCountForTheKindsBookedTheSameDay) {
    for (const char* k : {"S", "E", "J", "W", "K", "X", "P", "N", "M"})
        document(k, false);
    document("S", false, 40); // too old
    document("S", true);      // booked
    EXPECT_EQ(maindata::frissKonyveletlenSzamlak().valueOr(-1), 4);
    setKindColumn("aznapi_lezaras", "K", true);
    EXPECT_EQ(maindata::frissKonyveletlenSzamlak().valueOr(-1), 5);
    setKindColumn("aznapi_lezaras", "W", false);
    EXPECT_EQ(maindata::frissKonyveletlenSzamlak().valueOr(-1), 4);
}

// Offers and proformas expire while they are drafts.
TEST_F(EditorKinds, ExpiredOffersAreTheOfferLikeDrafts) {
    const int p = document("P", false, 10);
    const int a = document("A", false, 10);
    const int n = document("N", false, 10);
    document("S", false, 10);
    document("P", false, 2); // not expired
    document("A", true, 10); // booked
    const QDate cutoff = QDate::currentDate().addDays(-5);
    EXPECT_EQ(maindata::lejartAjanlatok(cutoff).valueOr({}), QList<int>({p, a}));
    setKindColumn("ajanlat", "N", true);
    EXPECT_EQ(maindata::lejartAjanlatok(cutoff).valueOr({}), QList<int>({p, a, n}));
}

// One fixture for the two reports on booked lines: pieces of item A1 at
// 1 000 Ft, on documents of today.
TEST_F(EditorKinds, SalesAndRevenueByCategoryTakeTheirKindsFromTheTable) {
    sqlExec(QStringLiteral("UPDATE cikkszam SET kategoria = 'Gyümölcs' WHERE cikkszam = 'A1'"));
    withLine("S", 2);
    withLine("K", 3);
    withLine("E", 1);
    withLine("J", -1);
    withLine("W", -2);
    withLine("X", 5);
    withLine("N", 7);
    withLine("S", 4, true, true); // cancelled
    withLine("S", 11, false);     // a draft
    // The sales window's pieces and forints of A1, and the pie's one slice.
    const auto expectReports = [](int pieces, const QString& revenue) {
        const QDate today = QDate::currentDate();
        Tfrm_Keszletvaltozas w(today, today);
        ASSERT_EQ(w.list()->rowCount(), 1);
        EXPECT_EQ(Decimal::fromVariant(w.list()->value(0, QStringLiteral("odb"))), Decimal(pieces));
        EXPECT_EQ(Decimal::fromVariant(w.list()->value(0, QStringLiteral("netto"))),
                  Decimal(pieces * 1000));
        Tfrm_chMegoszlas pie(today, today);
        const QList<QStringList> rows = testsupport::exportedRows(&pie);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[1], QStringList({QStringLiteral("Gyümölcs"), revenue}));
    };
    // Sales by item: booked S, K, E, J, W (the cancelled invoice too):
    // 2 + 3 + 1 - 1 - 2 + 4 = 7 pieces. Revenue by category: booked, not
    // cancelled S and K: 2 000 + 3 000 Ft.
    expectReports(7, "5000.00");
    // The delivery note's 7 pieces join the sales, the advance invoice's
    // 1 000 Ft the revenue.
    setKindColumn("ertekesites", "N", true);
    setKindColumn("bevetel_kategoria", "E", true);
    expectReports(14, "6000.00");
}

namespace {

// The keys the tax-audit window lists in its "Kulcs" column, top to bottom.
QList<int> listedKeys(Tfrm_NavEllenor& w) {
    QList<int> out;
    auto* grid = w.findChild<QTableView*>(QStringLiteral("Grid"));
    if (grid == nullptr) {
        ADD_FAILURE() << "the window has no list";
        return out;
    }
    const QAbstractItemModel* model = grid->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Kulcs"));
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, 0).data().toInt();
    return out;
}

} // namespace

// The audit export's number range leaves out the kinds numbered when made,
// whose numbers belong to series of their own. The proforma and the delivery
// note count in the sales here, so the window lists them whenever the range
// it collected holds their keys.
TEST_F(EditorKinds, TheNumberRangeLeavesOutTheKindsNumberedWhenMade) {
    setKindColumn("ertekesites", "P", true);
    setKindColumn("ertekesites", "N", true);
    const int p = document("P", true, 0, false, 2);
    const int s = document("S", true, 0, false, 1);
    const int j = document("J", true, 0, false, 5);
    const int n = document("N", true, 0, false, 4);
    document("A", false, 0, false, 3);
    {
        // Collected by date, all four booked documents of today are listed.
        Tfrm_NavEllenor w;
        w.NavDatumLegyujt(QDate::currentDate(), QDate::currentDate());
        EXPECT_EQ(listedKeys(w), QList<int>({p, s, j, n}));
    }
    {
        // Numbers 1 to 5: from the invoice to the corrective invoice, without
        // the proforma before them and the delivery note after them.
        Tfrm_NavEllenor w;
        w.NavSzamLegyujt(1, 5);
        EXPECT_EQ(listedKeys(w), QList<int>({s, j}));
    }
    setKindColumn("szamozas_letrehozaskor", "P", false);
    Tfrm_NavEllenor w;
    w.NavSzamLegyujt(1, 5);
    EXPECT_EQ(listedKeys(w), QList<int>({p, s, j}));
}

// The document store's day: booked invoices, corrective and cancelling
// documents, and proformas in any state, of the store's customers.
TEST_F(EditorKinds, TheDocumentStoresDayTakesItsKindsFromTheTable) {
    sqlExec(QStringLiteral("UPDATE ugyfel SET kellvestora = 'I' WHERE ugyfel = 1"));
    const int s = document("S", true);
    const int j = document("J", true);
    const int w = document("W", true);
    document("S", false);
    const int p = document("P", false);
    const int a = document("A", false);
    const int k = document("K", true);
    document("E", true);
    document("S", true, 1); // another day
    const auto keys = [] {
        QList<int> out;
        for (const VestoraNapiSor& r : vestoraNapiSorok(QDate::currentDate()))
            out << r.szla;
        return out;
    };
    EXPECT_EQ(keys(), QList<int>({s, j, w, p}));
    setKindColumn("dokutar_konyvelve", "K", true);
    setKindColumn("dokutar_mindig", "A", true);
    EXPECT_EQ(keys(), QList<int>({s, j, w, p, a, k}));
}

// A corrected data item is recorded on a draft data-modifying document only.
TEST_F(EditorKinds, ACorrectionIsRecordedOnADataModifyingDocumentOnly) {
    docdata::DocumentStore store;
    const int x = document("X", false);
    const int s = document("S", false);
    docdata::Correction remark{8, QStringLiteral("Megjegyzés"), QStringLiteral("új")};
    remark.remark = QStringLiteral("új");
    EXPECT_TRUE(store.recordCorrection(x, remark).ok());
    EXPECT_EQ(store.recordCorrection(s, remark).error(),
              QStringLiteral("Az okirat már le van zárva, nem módosítható."));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(szla) FROM szla WHERE megjegyzes = 'új'"),
                     {}, {}),
              QString::number(x));
}

// The views' sets of kinds: each follows its column of the kind table when
// the column is switched for one kind. A document of the kind, booked, with
// the number of the invoice it modifies; the view's answer for it before
// and after the switch.
TEST_F(EditorKinds, TheViewsSetsOfKindsFollowTheirColumns) {
    const struct {
        const char* view;   // a statement over the view for document ?
        const char* column; // the kind table's column switched
        const char* kind;
        bool on; // what the column is switched to
        const char* before;
        const char* after;
    } cases[] = {
        // The combined invoice's sources: proformas, offers, delivery notes.
        {"SELECT COUNT(*) FROM vw_osszevontszla WHERE szla = ?", "osszevonhato", "P", false, "1",
         "0"},
        {"SELECT COUNT(*) FROM vw_osszevontszla WHERE szla = ?", "osszevonhato", "D", true, "0",
         "1"},
        // The online report's operation: the cancelling kind, then the
        // modifying ones, then the rest.
        {"SELECT operation FROM vw_pirel1 WHERE szla = ?", "sztorno", "W", false, "STORNO",
         "MODIFY"},
        {"SELECT operation FROM vw_pirel1 WHERE szla = ?", "sztorno", "J", true, "MODIFY",
         "STORNO"},
        {"SELECT operation FROM vw_pirel1 WHERE szla = ?", "modosito", "X", false, "MODIFY",
         "CREATE"},
        {"SELECT operation FROM vw_pirel1 WHERE szla = ?", "modosito", "S", true, "CREATE",
         "MODIFY"},
        // The tax-audit and accounting exports: the sales kinds.
        {"SELECT COUNT(*) FROM vw_navszla1 WHERE szla = ?", "ertekesites", "K", false, "1", "0"},
        {"SELECT COUNT(*) FROM vw_navszla1 WHERE szla = ?", "ertekesites", "N", true, "0", "1"},
        // The tax-audit export names the modified invoice of a kind that
        // modifies items and amounts.
        {"SELECT COALESCE(eredeti_sorszam, '-') FROM vw_navszla1 WHERE szla = ?", "tetelmodosito",
         "W", false, "SA-1", "-"},
        {"SELECT COALESCE(eredeti_sorszam, '-') FROM vw_navszla1 WHERE szla = ?", "tetelmodosito",
         "S", true, "-", "SA-1"},
        // The courier export.
        {"SELECT COUNT(*) FROM vw_szlas WHERE szla = ?", "futarexport", "P", false, "1", "0"},
        {"SELECT COUNT(*) FROM vw_szlas WHERE szla = ?", "futarexport", "A", true, "0", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.kind);
        const int key = document(c.kind, false);
        testdb::adminExec(
            QStringLiteral("UPDATE szla SET eredetistr = 'SA-1', konyvelve = 'I' WHERE szla = ?"),
            {key});
        const auto answer = [&] {
            return sqlStr(QString::fromLatin1(c.view), {key}, QStringLiteral("<nincs>"));
        };
        EXPECT_EQ(answer(), QString::fromLatin1(c.before));
        setKindColumn(c.column, c.kind, c.on);
        EXPECT_EQ(answer(), QString::fromLatin1(c.after));
        setKindColumn(c.column, c.kind, !c.on);
    }
}
