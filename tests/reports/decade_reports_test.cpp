// The reports that read a period's documents without adding up every year stored: the
// summary by payment method, the VAT summary sorted by an amount, the sales browser, the
// stock movements and the revenue charts,
// each against figures worked by hand on a small set of forint and euro documents with
// exempt and reverse-charge lines, a cancellation and a corrective invoice.
#include "tests/support/ChartWindow.h"
#include "tests/support/ReportsFixture.h"
#include "tests/support/RoutineInvoice.h"

#include "charts/ChartPanel.h"

#include "documents/data/DocumentStore.h"
#include "foundation/db/ListDataset.h"
#include "foundation/money/Decimal.h"
#include "reports/Bongeszok.h"
#include "reports/Grafikonok.h"
#include "reports/Kimutatasok.h"
#include "reports/SzlaAfaOssz.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <map>

namespace {

// A line: item, name, quantity, net unit price in the document's currency, VAT code
// (1: 27 %, 3: 5 %, 6: exempt (AAM), 21: reverse charge (FA)).
using Line = RoutineLine;

void addLines(int szla, const std::vector<Line>& lines) {
    appendRoutineLines(szla, lines);
}

// A booked invoice of today made as the editor makes it; Set changes its header (an SQL
// SET list) before it is booked.
int invoice(int customer, const std::vector<Line>& lines, const QString& set) {
    const int k =
        sqlInt(QStringLiteral("CALL sp_szlafej(?, 'S', 'N', 'N', 'teszt', 1)"), {customer}, 0);
    EXPECT_GT(k, 0);
    addLines(k, lines);
    sqlExec(QStringLiteral("UPDATE szla SET ") + set + QStringLiteral(" WHERE szla = ?;"), {k});
    sqlExec(QStringLiteral("CALL sp_szlaosszar(?);"), {k});
    EXPECT_EQ(sqlInt(QStringLiteral("CALL sp_konyveles(?)"), {k}, 0), 1);
    return k;
}

// The corrective invoice of a booked one: its lines reversed plus the new ones, booked.
int corrective(int szla, const std::vector<Line>& lines) {
    const int j = sqlInt(QStringLiteral("CALL sp_szlamasol(?, 'J', -1, 'teszt')"), {szla}, 0);
    EXPECT_GT(j, 0);
    addLines(j, lines);
    sqlExec(QStringLiteral("CALL sp_szlaosszar(?);"), {j});
    EXPECT_EQ(sqlInt(QStringLiteral("CALL sp_konyveles(?)"), {j}, 0), 1);
    return j;
}

struct Docs {
    int a = 0, b = 0, w = 0, d = 0, j = 0, e = 0, f = 0, draft = 0;
};

// Today's documents:
//  a  cash, forints: 2 x 1000 A4-80 at 27 %, 1 x 500 TOLL-KEK at 5 %, 3 x 100 A3-80
//     subject-exempt (AAM);
//  b  transfer, forints: 1 x 10 000 A4-80 at 27 %, cancelled by w;
//  d  transfer, forints: 4 x 250 A3-80 at 27 %, corrected by j to 3 pieces;
//  e  card, euros at 400 Ft: 3 x 12.34 TOLL-KEK at 27 %;
//  f  transfer, forints, reverse charge: 5 x 200 A4-80 on the reverse-charge code (FA);
//  a draft of 99 999 that counts nowhere.
Docs makeDocs() {
    Docs s;
    const QString cash = QStringLiteral("fiztip = 1, fiztip_nev = 'Készpénz'");
    const QString transfer = QStringLiteral("fiztip = 2, fiztip_nev = 'Átutalás'");
    s.a = invoice(1,
                  {{"A4-80", "Papír A4", "2", "1000", 1},
                   {"TOLL-KEK", "Toll", "1", "500", 3},
                   {"A3-80", "Papír A3", "3", "100", 6}},
                  cash);
    s.b = invoice(2, {{"A4-80", "Papír A4", "1", "10000", 1}}, transfer);
    s.w = repSztorno(s.b);
    s.d = invoice(1, {{"A3-80", "Papír A3", "4", "250", 1}}, transfer);
    s.j = corrective(s.d, {{"A3-80", "Papír A3", "3", "250", 1}});
    s.e = invoice(1, {{"TOLL-KEK", "Toll", "3", "12.34", 1}},
                  QStringLiteral("vat = 'EUR', vatszorzo = 400, fiztip = 3, "
                                 "fiztip_nev = 'Bankkártya'"));
    s.f = invoice(2, {{"A4-80", "Papír A4", "5", "200", 21}},
                  transfer + QStringLiteral(", fa = 'I'"));
    s.draft = repSzamla(1, {{1, 99999, 1}}, {}, QStringLiteral("S"), false);
    return s;
}

std::string money(const QVariant& v) {
    bool ok = false;
    const Decimal d = Decimal::fromVariant(v, &ok);
    return ok ? d.toString(2).toStdString() : "<" + v.toString().toStdString() + ">";
}

class DecadeReports : public ReportsTest {};

struct PaymentRow {
    int* szla;
    const char* fiztip;
    const char *netto, *afa, *brutto, *nettoft, *afaft, *bruttoft;
};

TEST_F(DecadeReports, PaymentMethodSummaryAddsUpEachDocumentOfThePeriod) {
    Docs s = makeDocs();
    // Worked by hand: forints in whole forints per line (the corrective's 750 x 27 % =
    // 202.5 rounds to 203 against the reversed 270); the euro invoice 37.02 + 9.9954
    // rounded to 10.00 EUR, at 400 Ft 14 808 + 4 000.
    const std::vector<PaymentRow> expected = {
        {&s.a, "Készpénz", "2800.00", "565.00", "3365.00", "2800.00", "565.00", "3365.00"},
        {&s.b, "Átutalás", "10000.00", "2700.00", "12700.00", "10000.00", "2700.00", "12700.00"},
        {&s.w, "Átutalás", "-10000.00", "-2700.00", "-12700.00", "-10000.00", "-2700.00",
         "-12700.00"},
        {&s.d, "Átutalás", "1000.00", "270.00", "1270.00", "1000.00", "270.00", "1270.00"},
        {&s.j, "Átutalás", "-250.00", "-67.00", "-317.00", "-250.00", "-67.00", "-317.00"},
        {&s.e, "Bankkártya", "37.02", "10.00", "47.02", "14808.00", "4000.00", "18808.00"},
        {&s.f, "Átutalás", "1000.00", "0.00", "1000.00", "1000.00", "0.00", "1000.00"},
    };
    const QList<QSqlRecord> rows =
        sqlRows(QStringLiteral("CALL sp_szamlafiztip(?, ?, -1, 'I');"), {today, today});
    ASSERT_EQ(rows.size(), int(expected.size()));
    std::map<int, QSqlRecord> byKey;
    QStringList methods;
    for (const QSqlRecord& r : rows) {
        byKey[r.value("szla").toInt()] = r;
        if (methods.isEmpty() || methods.last() != r.value("fiztip_nev").toString())
            methods << r.value("fiztip_nev").toString();
    }
    // The rows come grouped by the payment method's name.
    EXPECT_EQ(methods, QStringList({"Átutalás", "Bankkártya", "Készpénz"}));
    EXPECT_EQ(byKey.count(s.draft), 0u);
    for (const PaymentRow& e : expected) {
        SCOPED_TRACE(*e.szla);
        ASSERT_EQ(byKey.count(*e.szla), 1u);
        const QSqlRecord& r = byKey[*e.szla];
        EXPECT_EQ(r.value("fiztip_nev").toString(), QString::fromUtf8(e.fiztip));
        EXPECT_EQ(money(r.value("netto")), e.netto);
        EXPECT_EQ(money(r.value("afa")), e.afa);
        EXPECT_EQ(money(r.value("brutto")), e.brutto);
        EXPECT_EQ(money(r.value("nettoft")), e.nettoft);
        EXPECT_EQ(money(r.value("afaft")), e.afaft);
        EXPECT_EQ(money(r.value("bruttoft")), e.bruttoft);
        // Gross is net plus VAT, in the document's currency and in forints.
        EXPECT_EQ(Decimal::fromVariant(r.value("brutto")),
                  Decimal::fromVariant(r.value("netto")) + Decimal::fromVariant(r.value("afa")));
        EXPECT_EQ(Decimal::fromVariant(r.value("bruttoft")),
                  Decimal::fromVariant(r.value("nettoft")) +
                      Decimal::fromVariant(r.value("afaft")));
    }
    // The transfers' forint total: 10 000 - 10 000 + 1 000 - 250 + 1 000 net,
    // 2 700 - 2 700 + 270 - 67 VAT.
    Decimal net, vat, gross;
    for (const QSqlRecord& r : rows)
        if (r.value("fiztip_nev").toString() == QStringLiteral("Átutalás")) {
            net += Decimal::fromVariant(r.value("nettoft"));
            vat += Decimal::fromVariant(r.value("afaft"));
            gross += Decimal::fromVariant(r.value("bruttoft"));
        }
    EXPECT_EQ(net.toString(2).toStdString(), "1750.00");
    EXPECT_EQ(vat.toString(2).toStdString(), "203.00");
    EXPECT_EQ(gross.toString(2).toStdString(), "1953.00");

    // One payment method, and the reverse-charge invoices alone.
    const QList<QSqlRecord> card =
        sqlRows(QStringLiteral("CALL sp_szamlafiztip_egy(?, ?, 3, -1, 'I');"), {today, today});
    ASSERT_EQ(card.size(), 1);
    EXPECT_EQ(card[0].value("szla").toInt(), s.e);
    const QList<QSqlRecord> reverse =
        sqlRows(QStringLiteral("CALL sp_szamlafa(?, ?, -1, 'I');"), {today, today});
    ASSERT_EQ(reverse.size(), 1);
    EXPECT_EQ(reverse[0].value("szla").toInt(), s.f);
    EXPECT_EQ(money(reverse[0].value("bruttoft")), "1000.00");
    // Another period has none of them.
    EXPECT_TRUE(sqlRows(QStringLiteral("CALL sp_szamlafiztip(?, ?, -1, 'I');"),
                        {today.addDays(1), today.addDays(30)})
                    .isEmpty());
}

struct KindRow {
    int* szla;
    const char *szlatip, *vat, *netto, *brutto, *nettoft, *afaft, *bruttoft;
};

// The summary by kind a page at a time, as its preview reads it: Limit rows after the
// last row's order columns, until a page comes short.
QList<QSqlRecord> kindSummaryPages(const QDate& today, const QString& kind, int limit) {
    QList<QSqlRecord> all;
    QVariantList last{QVariant(), QVariant(), QVariant(), QVariant()};
    for (int guard = 0; guard < 50; ++guard) {
        QVariantList values{today, today, kind, -1, QStringLiteral("I")};
        values << last << limit;
        const QList<QSqlRecord> page = sqlRows(
            QStringLiteral("CALL sp_szamlaossz_lap(?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"), values);
        all << page;
        if (page.size() < limit)
            break;
        const QSqlRecord& r = page.last();
        last = {r.value("szlatip"), r.value("vat"), r.value("szlastr"), r.value("szla")};
    }
    return all;
}

TEST_F(DecadeReports, SummaryByKindReadsItsPagesInTheOrderOfTheWholeList) {
    Docs s = makeDocs();
    // Worked by hand: by kind (J corrective, S invoice, W cancelling), then currency,
    // then number (the invoices numbered in the order they were booked); each
    // document's own currency and its forints at its rate, as in the summary by
    // payment method. The unbooked draft is not listed.
    const std::vector<KindRow> expected = {
        {&s.j, "J", "HUF", "-250.00", "-317.00", "-250.00", "-67.00", "-317.00"},
        {&s.e, "S", "EUR", "37.02", "47.02", "14808.00", "4000.00", "18808.00"},
        {&s.a, "S", "HUF", "2800.00", "3365.00", "2800.00", "565.00", "3365.00"},
        {&s.b, "S", "HUF", "10000.00", "12700.00", "10000.00", "2700.00", "12700.00"},
        {&s.d, "S", "HUF", "1000.00", "1270.00", "1000.00", "270.00", "1270.00"},
        {&s.f, "S", "HUF", "1000.00", "1000.00", "1000.00", "0.00", "1000.00"},
        {&s.w, "W", "HUF", "-10000.00", "-12700.00", "-10000.00", "-2700.00", "-12700.00"},
    };
    const QList<QSqlRecord> whole =
        sqlRows(QStringLiteral("CALL sp_szamlaossz(?, ?, 'X', -1, 'I');"), {today, today});
    for (int limit : {1, 2, 3, 100}) {
        SCOPED_TRACE(limit);
        const QList<QSqlRecord> rows = kindSummaryPages(today, QStringLiteral("X"), limit);
        ASSERT_EQ(rows.size(), int(expected.size()));
        ASSERT_EQ(whole.size(), int(expected.size()));
        Decimal hufNet, hufGross;
        for (int i = 0; i < rows.size(); ++i) {
            const KindRow& e = expected[size_t(i)];
            SCOPED_TRACE(i);
            for (const QSqlRecord& r : {rows[i], whole[i]}) {
                EXPECT_EQ(r.value("szla").toInt(), *e.szla);
                EXPECT_EQ(r.value("szlatip").toString(), QString::fromLatin1(e.szlatip));
                EXPECT_EQ(r.value("vat").toString(), QString::fromLatin1(e.vat));
                EXPECT_EQ(money(r.value("netto")), e.netto);
                EXPECT_EQ(money(r.value("brutto")), e.brutto);
                EXPECT_EQ(money(r.value("nettoft")), e.nettoft);
                EXPECT_EQ(money(r.value("afaft")), e.afaft);
                EXPECT_EQ(money(r.value("bruttoft")), e.bruttoft);
                EXPECT_EQ(Decimal::fromVariant(r.value("brutto")),
                          Decimal::fromVariant(r.value("netto")) +
                              Decimal::fromVariant(r.value("afa")));
            }
            if (rows[i].value("vat").toString() == QLatin1String("HUF")) {
                hufNet += Decimal::fromVariant(rows[i].value("nettoft"));
                hufGross += Decimal::fromVariant(rows[i].value("bruttoft"));
            }
        }
        // The forint documents: -250 + 2 800 + 10 000 + 1 000 + 1 000 - 10 000 net.
        EXPECT_EQ(hufNet.toString(2).toStdString(), "4550.00");
        EXPECT_EQ(hufGross.toString(2).toStdString(), "5318.00");
    }
    // One kind: the invoices alone, in the same order.
    QList<int> invoices;
    for (const QSqlRecord& r : kindSummaryPages(today, QStringLiteral("S"), 2))
        invoices << r.value("szla").toInt();
    EXPECT_EQ(invoices, QList<int>({s.e, s.a, s.b, s.d, s.f}));
    // Another period has none of them.
    EXPECT_TRUE(sqlRows(QStringLiteral("CALL sp_szamlaossz(?, ?, 'X', -1, 'I');"),
                        {today.addDays(1), today.addDays(30)})
                    .isEmpty());
}

struct VatRow {
    int* szla;
    const char *n1, *b1, *n3, *n6, *n21;
};

TEST_F(DecadeReports, VatSummarySortedByAnAmountShowsTheSameFigures) {
    Docs s = makeDocs();
    Tfrm_SzlaAfaOssz win(today, today);
    // Wide enough for every column's heading to be on the screen.
    win.resize(2400, 600);
    win.show();
    win.refresh();
    QStringList titles;
    for (const TAfaOszlop& c : win.vatColumns())
        titles << c.title;
    // Codes of rate 0 have no gross column.
    EXPECT_EQ(titles,
              QStringList({"Nettó: 27%", "Bruttó: 27%", "Nettó: 5%", "Bruttó: 5%",
                           "Nettó: Alanyi adómentes (AAM)", "Nettó: Fordított adózás (FA)"}));

    // A click on the heading of the 27 % net column sorts by it, smallest first.
    TListDataset* list = win.list();
    const int column = list->columnOf(QStringLiteral("n1"));
    ASSERT_GE(column, 0);
    QHeaderView* header = win.grid()->horizontalHeader();
    ASSERT_LT(header->sectionViewportPosition(column) + 5, header->viewport()->width());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    EXPECT_EQ(win.sortField(), QStringLiteral("n1"));

    // Worked by hand, in forints: the euro invoice's 37.02 EUR at 400 is 14 808 net and
    // 18 808 gross; the reverse-charge invoice and the exempt line have no 27 % amount.
    const std::vector<VatRow> expected = {
        {&s.w, "-10000.00", "-12700.00", "0.00", "0.00", "0.00"},
        {&s.j, "-250.00", "-317.00", "0.00", "0.00", "0.00"},
        {&s.f, "0.00", "0.00", "0.00", "0.00", "1000.00"},
        {&s.d, "1000.00", "1270.00", "0.00", "0.00", "0.00"},
        {&s.a, "2000.00", "2540.00", "500.00", "300.00", "0.00"},
        {&s.b, "10000.00", "12700.00", "0.00", "0.00", "0.00"},
        {&s.e, "14808.00", "18808.00", "0.00", "0.00", "0.00"},
    };
    ASSERT_EQ(list->rowCount(), int(expected.size()));
    Decimal n1, b1;
    for (int r = 0; r < list->rowCount(); ++r) {
        const VatRow& e = expected[size_t(r)];
        SCOPED_TRACE(r);
        EXPECT_EQ(list->value(r, "szla").toInt(), *e.szla);
        EXPECT_EQ(money(list->value(r, "n1")), e.n1);
        EXPECT_EQ(money(list->value(r, "b1")), e.b1);
        EXPECT_EQ(money(list->value(r, "n3")), e.n3);
        EXPECT_EQ(money(list->value(r, "n6")), e.n6);
        EXPECT_EQ(money(list->value(r, "n21")), e.n21);
        n1 += Decimal::fromVariant(list->value(r, "n1"));
        b1 += Decimal::fromVariant(list->value(r, "b1"));
    }
    // 2 000 + 10 000 - 10 000 + 1 000 - 250 + 14 808; the gross the same with 27 % on.
    EXPECT_EQ(n1.toString(2).toStdString(), "17558.00");
    EXPECT_EQ(b1.toString(2).toStdString(), "22301.00");
    // The euro invoice keeps its own totals beside the forint columns.
    EXPECT_EQ(list->value(6, "vat").toString(), QStringLiteral("EUR"));
    EXPECT_EQ(money(list->value(6, "netto")), "37.02");
    EXPECT_EQ(money(list->value(6, "brutto")), "47.02");

    // The filters hold in that order too: the transfers alone, still by the amount.
    win.findChild<QComboBox*>("cbFiztip")->setCurrentText("Átutalás");
    win.refresh();
    QList<int> keys;
    for (int r = 0; r < list->rowCount(); ++r)
        keys << list->value(r, "szla").toInt();
    EXPECT_EQ(keys, QList<int>({s.w, s.j, s.f, s.d, s.b}));
    // Another period has none of them.
    win.findChild<QComboBox*>("cbFiztip")->setCurrentText("<Nincs szűrés>");
    win.setPeriod(today.addDays(1), today.addDays(30));
    win.refresh();
    EXPECT_EQ(list->rowCount(), 0);
}

struct AmountOrder {
    const char* field;
    // The documents in the order the column puts them, worked by hand: smallest amount
    // first, equal amounts (a document without that code counts 0) by their key.
    std::vector<int Docs::*> keys;
    // The column's figure for each of them, in the same order.
    std::vector<const char*> amounts;
    const char* total;
};

TEST_F(DecadeReports, VatSummarySortedByEachAmountColumnKeepsEveryDocument) {
    Docs s = makeDocs();
    Tfrm_SzlaAfaOssz win(today, today);
    win.resize(2400, 600);
    win.show();
    win.refresh();
    // The documents in the order they were made: a, b, w, d, j, e, f. In forints: the
    // 27 % gross of the euro invoice 18 808; the 5 % line of a 500 + 25; a's exempt
    // line 300; f's reverse-charge 1 000 with no VAT, so no gross column.
    const std::vector<AmountOrder> cases = {
        {"b1",
         {&Docs::w, &Docs::j, &Docs::f, &Docs::d, &Docs::a, &Docs::b, &Docs::e},
         {"-12700.00", "-317.00", "0.00", "1270.00", "2540.00", "12700.00", "18808.00"},
         "22301.00"},
        {"n3",
         {&Docs::b, &Docs::w, &Docs::d, &Docs::j, &Docs::e, &Docs::f, &Docs::a},
         {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "500.00"},
         "500.00"},
        {"b3",
         {&Docs::b, &Docs::w, &Docs::d, &Docs::j, &Docs::e, &Docs::f, &Docs::a},
         {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "525.00"},
         "525.00"},
        {"n6",
         {&Docs::b, &Docs::w, &Docs::d, &Docs::j, &Docs::e, &Docs::f, &Docs::a},
         {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "300.00"},
         "300.00"},
        {"n21",
         {&Docs::a, &Docs::b, &Docs::w, &Docs::d, &Docs::j, &Docs::e, &Docs::f},
         {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "1000.00"},
         "1000.00"},
    };
    // It opens in number order: the period's documents from its first one on, the
    // draft left out.
    {
        QList<int> keys;
        for (int r = 0; r < win.list()->rowCount(); ++r)
            keys << win.list()->value(r, "szla").toInt();
        EXPECT_EQ(keys, QList<int>({s.a, s.b, s.w, s.d, s.j, s.e, s.f}));
    }
    // The 27 % net and gross of each document, as in the order by the net.
    const std::map<int, std::pair<std::string, std::string>> byDoc = {
        {s.w, {"-10000.00", "-12700.00"}}, {s.j, {"-250.00", "-317.00"}},
        {s.f, {"0.00", "0.00"}},           {s.d, {"1000.00", "1270.00"}},
        {s.a, {"2000.00", "2540.00"}},     {s.b, {"10000.00", "12700.00"}},
        {s.e, {"14808.00", "18808.00"}}};
    TListDataset* list = win.list();
    QHeaderView* header = win.grid()->horizontalHeader();
    for (const AmountOrder& c : cases) {
        SCOPED_TRACE(c.field);
        const int column = list->columnOf(QString::fromLatin1(c.field));
        ASSERT_GE(column, 0);
        ASSERT_LT(header->sectionViewportPosition(column) + 5, header->viewport()->width());
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        ASSERT_EQ(win.sortField(), QString::fromLatin1(c.field));
        ASSERT_EQ(list->rowCount(), int(c.keys.size()));
        Decimal total;
        for (int r = 0; r < list->rowCount(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(list->value(r, "szla").toInt(), s.*c.keys[size_t(r)]);
            EXPECT_EQ(money(list->value(r, c.field)), c.amounts[size_t(r)]);
            total += Decimal::fromVariant(list->value(r, c.field));
            // Every other column keeps its document's figures in that order too.
            const auto own = byDoc.find(list->value(r, "szla").toInt());
            ASSERT_NE(own, byDoc.end());
            EXPECT_EQ(money(list->value(r, "n1")), own->second.first);
            EXPECT_EQ(money(list->value(r, "b1")), own->second.second);
        }
        EXPECT_EQ(total.toString(2).toStdString(), c.total);
    }
    // The euro invoice shows its own totals beside the forints in any of these orders.
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->value(r, "szla").toInt() == s.e) {
            EXPECT_EQ(list->value(r, "vat").toString(), QStringLiteral("EUR"));
            EXPECT_EQ(money(list->value(r, "netto")), "37.02");
            EXPECT_EQ(money(list->value(r, "n1")), "14808.00");
        }
    // Only the euro documents, still by the reverse-charge amount: the one euro invoice.
    win.findChild<QComboBox*>("cbVat")->setCurrentText("EUR");
    win.refresh();
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->value(0, "szla").toInt(), s.e);
    EXPECT_EQ(money(list->value(0, "n21")), "0.00");
}

struct SalesRow {
    const char *cikkszam, *name, *odb, *netto, *brutto;
};

TEST_F(DecadeReports, SalesBrowserSumsEachItemOnceInForints) {
    makeDocs();
    // Every sales kind counts, the cancelled invoice and its cancelling document with
    // their own signs. A3-80: 3 + 4 - 4 + 3 pieces, 300 + 1 000 - 1 000 + 750 net and
    // 0 + 270 - 270 + 203 VAT; A4-80: 2 + 1 - 1 + 5 pieces, 2 000 + 10 000 - 10 000 +
    // 1 000 net and 540 VAT; TOLL-KEK: 1 + 3 pieces, 500 + 14 808 (37.02 EUR at 400) net
    // and 25 + 4 000 VAT.
    const std::vector<SalesRow> expected = {
        {"A3-80", "Papír A3", "6.00", "1050.00", "1253.00"},
        {"A4-80", "Papír A4", "7.00", "3000.00", "3540.00"},
        {"TOLL-KEK", "Toll", "4.00", "15308.00", "19333.00"},
    };
    Tfrm_Keszletvaltozas w(today, today);
    for (bool byCode : {true, false}) {
        SCOPED_TRACE(byCode);
        w.setGroupByCode(byCode);
        TListDataset* list = w.list();
        ASSERT_EQ(list->rowCount(), int(expected.size()));
        Decimal net, gross;
        for (int r = 0; r < list->rowCount(); ++r) {
            const SalesRow& e = expected[size_t(r)];
            EXPECT_EQ(list->value(r, "cikkszam").toString(), QString::fromUtf8(e.cikkszam));
            EXPECT_EQ(list->value(r, "cikkszam_nev").toString(), QString::fromUtf8(e.name));
            EXPECT_EQ(money(list->value(r, "odb")), e.odb);
            EXPECT_EQ(money(list->value(r, "netto")), e.netto);
            EXPECT_EQ(money(list->value(r, "brutto")), e.brutto);
            net += Decimal::fromVariant(list->value(r, "netto"));
            gross += Decimal::fromVariant(list->value(r, "brutto"));
        }
        // The period's forint net and gross: 1 050 + 3 000 + 15 308, and 765 + 540 +
        // 4 025 VAT on top.
        EXPECT_EQ(net.toString(2).toStdString(), "19358.00");
        EXPECT_EQ(gross.toString(2).toStdString(), "24126.00");
    }
    // A line named otherwise makes a row of its own by name; by code the item shows the
    // least of its names.
    invoice(1, {{"A4-80", "Másolópapír", "1", "100", 1}}, QStringLiteral("fiztip = 1"));
    w.setGroupByCode(true);
    ASSERT_EQ(w.list()->rowCount(), 3);
    EXPECT_EQ(w.list()->value(1, "cikkszam_nev").toString(), QStringLiteral("Másolópapír"));
    EXPECT_EQ(money(w.list()->value(1, "odb")), "8.00");
    EXPECT_EQ(money(w.list()->value(1, "netto")), "3100.00");
    EXPECT_EQ(money(w.list()->value(1, "brutto")), "3667.00");
    w.setGroupByCode(false);
    ASSERT_EQ(w.list()->rowCount(), 4);
    EXPECT_EQ(w.list()->value(1, "cikkszam_nev").toString(), QStringLiteral("Másolópapír"));
    EXPECT_EQ(money(w.list()->value(1, "netto")), "100.00");
    EXPECT_EQ(w.list()->value(2, "cikkszam_nev").toString(), QStringLiteral("Papír A4"));
    EXPECT_EQ(money(w.list()->value(2, "netto")), "3000.00");
}

struct MoveRow {
    const char *sor, *cikkszam, *vat, *db, *netto, *brutto;
};

TEST_F(DecadeReports, StockMovementsTotalEachCurrencyAndLeaveOutWhatWasCancelled) {
    makeDocs();
    // The invoice list's view: the cancelled invoice and the document cancelling it move
    // nothing. A3-80: 3 + 4 - 4 + 3 pieces, 300 + 1 000 - 1 000 + 750 net, 300 + 1 270
    // - 1 270 + 953 gross; A4-80: 2 + 5 pieces, 2 000 + 1 000 net, 2 540 + 1 000 gross;
    // TOLL-KEK 1 piece, 500 + 25; the euros apart: 3 pieces, 37.02 + 10.00.
    const std::vector<MoveRow> expected = {
        {"A", "TOLL-KEK", "EUR", "3.00", "37.02", "47.02"},
        {"B", "", "EUR", "3.00", "37.02", "47.02"},
        {"A", "A3-80", "HUF", "6.00", "1050.00", "1253.00"},
        {"A", "A4-80", "HUF", "7.00", "3000.00", "3540.00"},
        {"A", "TOLL-KEK", "HUF", "1.00", "500.00", "525.00"},
        {"B", "", "HUF", "14.00", "4550.00", "5318.00"},
    };
    const QList<QSqlRecord> rows =
        sqlRows(QStringLiteral("CALL sp_osszesito0(?, ?, '', 0);"), {today, today});
    ASSERT_EQ(rows.size(), int(expected.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const MoveRow& e = expected[size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].value("sor").toString(), QString::fromUtf8(e.sor));
        EXPECT_EQ(rows[i].value("cikkszam").toString(), QString::fromUtf8(e.cikkszam));
        EXPECT_EQ(rows[i].value("vat").toString(), QString::fromUtf8(e.vat));
        EXPECT_EQ(money(rows[i].value("db")), e.db);
        EXPECT_EQ(money(rows[i].value("netto")), e.netto);
        EXPECT_EQ(money(rows[i].value("brutto")), e.brutto);
    }
    EXPECT_EQ(rows[1].value("cikkszam_nev").toString(), QStringLiteral("Összesen"));
    EXPECT_EQ(rows[2].value("cikkszam_nev").toString(), QStringLiteral("Papír A3"));

    // One item: its rows and its own total.
    const QList<QSqlRecord> one =
        sqlRows(QStringLiteral("CALL sp_osszesito0(?, ?, 'A4-80', 0);"), {today, today});
    ASSERT_EQ(one.size(), 2);
    EXPECT_EQ(one[0].value("cikkszam").toString(), QStringLiteral("A4-80"));
    EXPECT_EQ(money(one[1].value("netto")), "3000.00");
    EXPECT_EQ(one[1].value("sor").toString(), QStringLiteral("B"));
}

TEST_F(DecadeReports, RevenueChartsAddUpTheBookedInvoicesOfTheirPeriod) {
    makeDocs();
    // The items' categories (demo data): A4-80 and A3-80 "PAPIR", TOLL-KEK "IRODA".
    // Booked invoices not cancelled, by the forint net of their lines: PAPIR 2 000 + 300
    // (a, 27 % and exempt) + 1 000 (d as booked; its corrective does not count) + 1 000
    // (f, reverse charge); IRODA 500 (a, 5 %) + 14 808 (e, 37.02 EUR at 400). The
    // cancelled invoice, the cancelling and corrective documents and the draft never.
    Tfrm_chMegoszlas pie(today, today);
    EXPECT_EQ(
        testsupport::exportedRows(&pie),
        QList<QStringList>({{"kategoria", "osszar"}, {"IRODA", "15308.00"}, {"PAPIR", "4300.00"}}));

    // Every booked invoice-list document of the month, of every kind (invoices,
    // the cancelling and the corrective document), with its own sign: net 2 800 +
    // 10 000 - 10 000 + 1 000 - 250 + 14 808 + 1 000, its VAT 565 + 2 700 - 2 700 + 270
    // - 67 + 4 000 + 0 on top.
    Tfrm_chArbevetel net(true, today, today);
    const QList<QStringList> months = testsupport::exportedRows(&net);
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[1], QStringList({today.toString("yyyyMM"), "19358.00", "24126.00"}));
    charts::ChartPanel* chart = testsupport::drawnChart(&net);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(testsupport::plottedDecimals(chart->barValues()), QStringList({"19358"}));
    Tfrm_chArbevetel gross(false, today, today);
    ASSERT_NE(testsupport::drawnChart(&gross), nullptr);
    EXPECT_EQ(testsupport::plottedDecimals(testsupport::drawnChart(&gross)->barValues()),
              QStringList({"24126"}));
}

// Beside the documents of makeDocs, three cash invoices in forints of each VAT type a
// buyer abroad or without VAT gives: g to Austria (inside the Union), 2 x 300 A3-80
// exempt; h to Switzerland (outside it), 1 x 800 A3-80 exempt; i without VAT, 1 x 400
// A3-80 exempt.
struct TypeDocs {
    int g = 0, h = 0, i = 0;
};

TypeDocs makeTypeDocs() {
    const QString cash = QStringLiteral("fiztip = 1, fiztip_nev = 'Készpénz'");
    TypeDocs t;
    t.g = invoice(1, {{"A3-80", "Papír A3", "2", "300", 6}},
                  cash + QStringLiteral(", szla_orsz = 'AT'"));
    t.h = invoice(1, {{"A3-80", "Papír A3", "1", "800", 6}},
                  cash + QStringLiteral(", szla_orsz = 'CH'"));
    t.i = invoice(1, {{"A3-80", "Papír A3", "1", "400", 6}}, cash + QStringLiteral(", afas = 'N'"));
    return t;
}

// A summary a page at a time, as its preview reads it: Limit rows after the last row's
// order columns (Keys), until a page comes short.
QList<QSqlRecord> summaryPages(const QString& call, const QVariantList& values,
                               const QStringList& keys, int limit) {
    QList<QSqlRecord> all;
    QVariantList last;
    for (int k = 0; k < keys.size(); ++k)
        last << QVariant();
    for (int guard = 0; guard < 50; ++guard) {
        QVariantList bound = values;
        bound << last << limit;
        const QList<QSqlRecord> page = sqlRows(call, bound);
        all << page;
        if (page.size() < limit)
            break;
        last.clear();
        for (const QString& k : keys)
            last << page.last().value(k);
    }
    return all;
}

struct PagedRow {
    int* szla;
    const char *group, *netto, *afa, *brutto;
};

// Each page size over the day (the period's headers picked by their date) and over a
// span longer than a year (the summary's own order walked along its index): the same
// rows, in the same order, as the whole list.
void expectPages(const QString& call, const QVariantList& values, const QStringList& keys,
                 const char* groupColumn, const std::vector<PagedRow>& expected) {
    for (int limit : {1, 2, 3, 100}) {
        SCOPED_TRACE(limit);
        const QList<QSqlRecord> rows = summaryPages(call, values, keys, limit);
        ASSERT_EQ(rows.size(), int(expected.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const PagedRow& e = expected[size_t(r)];
            SCOPED_TRACE(r);
            EXPECT_EQ(rows[r].value("szla").toInt(), *e.szla);
            EXPECT_EQ(rows[r].value(groupColumn).toString(), QString::fromUtf8(e.group));
            EXPECT_EQ(money(rows[r].value("netto")), e.netto);
            EXPECT_EQ(money(rows[r].value("afa")), e.afa);
            EXPECT_EQ(money(rows[r].value("brutto")), e.brutto);
            EXPECT_EQ(Decimal::fromVariant(rows[r].value("brutto")),
                      Decimal::fromVariant(rows[r].value("netto")) +
                          Decimal::fromVariant(rows[r].value("afa")));
        }
    }
}

TEST_F(DecadeReports, PaymentMethodSummaryPagesGiveTheWholeListOverADayAndOverYears) {
    Docs s = makeDocs();
    TypeDocs t = makeTypeDocs();
    // Worked by hand: by the method's name, then the number (each kind numbered in a
    // series of its own, whose letter the number holds: the corrective "J" before the
    // invoices "S" before the cancelling "W", and each series as booked); each
    // document's own currency.
    const std::vector<PagedRow> expected = {
        {&s.j, "Átutalás", "-250.00", "-67.00", "-317.00"},
        {&s.b, "Átutalás", "10000.00", "2700.00", "12700.00"},
        {&s.d, "Átutalás", "1000.00", "270.00", "1270.00"},
        {&s.f, "Átutalás", "1000.00", "0.00", "1000.00"},
        {&s.w, "Átutalás", "-10000.00", "-2700.00", "-12700.00"},
        {&s.e, "Bankkártya", "37.02", "10.00", "47.02"},
        {&s.a, "Készpénz", "2800.00", "565.00", "3365.00"},
        {&t.g, "Készpénz", "600.00", "0.00", "600.00"},
        {&t.h, "Készpénz", "800.00", "0.00", "800.00"},
        {&t.i, "Készpénz", "400.00", "0.00", "400.00"},
    };
    const QString call = QStringLiteral("CALL sp_szamlafiztip_lap(?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
    const QStringList keys{"fiztip_nev", "fiztip", "szlastr", "szla"};
    for (const QDate& last : {today, today.addDays(400)}) {
        SCOPED_TRACE(last.toString(Qt::ISODate).toStdString());
        expectPages(call, {today, last, -1, -1, QStringLiteral("I")}, keys, "fiztip_nev", expected);
        // One method: the cash invoices alone.
        expectPages(call, {today, last, 1, -1, QStringLiteral("I")}, keys, "fiztip_nev",
                    {expected.begin() + 6, expected.end()});
    }
    // The euro invoice's forints at 400 on its own row.
    const QList<QSqlRecord> card =
        summaryPages(call, {today, today.addDays(400), 3, -1, "I"}, keys, 100);
    ASSERT_EQ(card.size(), 1);
    EXPECT_EQ(money(card[0].value("nettoft")), "14808.00");
    EXPECT_EQ(money(card[0].value("bruttoft")), "18808.00");

    // The print over the long span: the transfers 10 000 - 10 000 + 1 000 - 250 + 1 000
    // net, 2 700 - 2 700 + 270 - 67 VAT; the cash 2 800 + 600 + 800 + 400 net, 565 VAT.
    const QString text = run([&] { fizmodNyomtat(-1, true, today, today.addDays(400)); });
    for (const char* wanted : {"Számlák fiz.módonként", "1 750.00", "203.00", "1 953.00",
                               "4 600.00", "565.00", "5 165.00", "18 808.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(wanted))) << wanted << "\n"
                                                              << text.toStdString();
    EXPECT_FALSE(text.contains("99 999")) << text.toStdString();
    // Another span has none of them.
    EXPECT_TRUE(summaryPages(call, {today.addDays(1), today.addDays(500), -1, -1, "I"}, keys, 100)
                    .isEmpty());
}

TEST_F(DecadeReports, VatTypeSummaryPagesGiveTheWholeListOverADayAndOverYears) {
    Docs s = makeDocs();
    TypeDocs t = makeTypeDocs();
    // Worked by hand: by currency, then VAT type (1 domestic, 2 inside the Union, 3
    // outside it, 4 reverse charge, 5 without VAT), then number (the corrective "J",
    // the invoices "S", the cancelling "W").
    const std::vector<PagedRow> own = {
        {&s.e, "Belföldi", "37.02", "10.00", "47.02"},
        {&s.j, "Belföldi", "-250.00", "-67.00", "-317.00"},
        {&s.a, "Belföldi", "2800.00", "565.00", "3365.00"},
        {&s.b, "Belföldi", "10000.00", "2700.00", "12700.00"},
        {&s.d, "Belföldi", "1000.00", "270.00", "1270.00"},
        {&s.w, "Belföldi", "-10000.00", "-2700.00", "-12700.00"},
        {&t.g, "EU", "600.00", "0.00", "600.00"},
        {&t.h, "EU kívül", "800.00", "0.00", "800.00"},
        {&s.f, "FA", "1000.00", "0.00", "1000.00"},
        {&t.i, "Teljes mentes", "400.00", "0.00", "400.00"},
    };
    // In forints the euro invoice is 37.02 EUR at 400.
    std::vector<PagedRow> forints = own;
    forints[0] = {&s.e, "Belföldi", "14808.00", "4000.00", "18808.00"};
    const QString call =
        QStringLiteral("CALL sp_rpt_afatipus_lap(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
    const QStringList keys{"vat", "afatipus", "szlastr", "szla"};
    for (const QDate& last : {today, today.addDays(400)}) {
        SCOPED_TRACE(last.toString(Qt::ISODate).toStdString());
        expectPages(call, {today, last, -1, -1, "I", "N"}, keys, "afatipus_nev", own);
        expectPages(call, {today, last, -1, -1, "I", "I"}, keys, "afatipus_nev", forints);
        // One type at a time.
        for (int type = 2; type <= 5; ++type)
            expectPages(call, {today, last, type, -1, "I", "N"}, keys, "afatipus_nev",
                        {own[size_t(type) + 4]});
    }
    // A country leaving the Union moves its buyers' documents to the type outside it.
    testdb::adminExec(QStringLiteral("UPDATE orszag SET unios = 'N' WHERE orszag = 'AT';"));
    for (const QDate& last : {today, today.addDays(400)})
        expectPages(call, {today, last, 3, -1, "I", "N"}, keys, "afatipus_nev",
                    {{&t.g, "EU kívül", "600.00", "0.00", "600.00"},
                     {&t.h, "EU kívül", "800.00", "0.00", "800.00"}});
}

} // namespace
