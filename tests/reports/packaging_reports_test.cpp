// The packaging and EPR fee reports: their rows against sums worked by hand
// from the document lines of the fixture, and the reports printed through
// the dialog that the main window's "EPR Kimutatás" command opens.
#include "foundation/dialogs/Inp.h"
#include "foundation/money/Decimal.h"
#include "reports/CsomagolasNyomtat.h"
#include "reports/NyomKozos.h"
#include "reports/NyomValaszt.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/RecordingPrintOutput.h"
#include "tests/support/TestDb.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Clicks the report kind's radio button by its text.
void chooseKind(QWidget* window, const QString& text) {
    QRadioButton* kind = nullptr;
    for (QRadioButton* b : window->findChildren<QRadioButton*>())
        if (b->text() == text)
            kind = b;
    ASSERT_NE(kind, nullptr) << text.toStdString();
    QTest::mouseClick(kind, Qt::LeftButton, {}, QPoint(6, kind->height() / 2));
    EXPECT_TRUE(kind->isChecked()) << text.toStdString();
}

// Sales and purchases of March 2001 (the demo data has none then):
//   9101 invoice, booked: A4-80 x 10, MONITOR-24 x 2
//   9102 invoice, booked: MONITOR-24 x 1
//   9103 invoice, not booked: A4-80 x 100 (left out)
//   9104 proforma, booked: A4-80 x 50 (not an invoice kind: left out)
//   receipt movement, booked: A4-80 x 20; a cancelled one: A4-80 x 1000
// Packaging (demo): A4-80 paper 0.05 kg; MONITOR-24 paper 0.6 kg, plastic
// 0.2 kg; paper 19 Ft/kg, plastic 57 Ft/kg. EPR: A4-80 KF01 0.04 kg at
// 100 + 20 Ft/kg.
//   paper:   (10 x 0.05 + 3 x 0.6) = 2.3 kg x 19 = 43.7
//   plastic: 3 x 0.2 = 0.6 kg x 57 = 34.2            total 77.9
//   per item: A4-80 9.5; MONITOR-24 34.2 + 34.2 = 68.4
//   per document: 9101 9.5 + 22.8 + 22.8 = 55.1; 9102 11.4 + 11.4 = 22.8
//   EPR: 10 x 0.04 x 120 = 48; purchases: 20 x 0.05 x 19 = 19
void fixture() {
    auto doc = [](int szla, const char* kind, const char* booked, const char* day,
                  const QList<std::pair<const char*, int>>& lines) {
        testdb::adminExec(
            QString("INSERT INTO szla (szla, szlatip, szlastr, ugyfel, ugyfel_nev, vat, "
                    "dat_kiadva, konyvelve) VALUES (?, ?, CONCAT('SZ-', ?), 1, 'Vevő Kft', "
                    "'HUF', ?, 'N')"),
            {szla, QString::fromLatin1(kind), szla, QString::fromLatin1(day)});
        int sor = 0;
        for (const auto& [item, db] : lines)
            testdb::adminExec(
                QString("INSERT INTO szla_sor (szla, sor, cikkszam, cikkszam_nev, db, egysar, "
                        "afakod, afakulcs) VALUES (?, ?, ?, ?, ?, 100, 1, 27)"),
                {szla, ++sor, item, item, db});
        testdb::adminExec(QString("UPDATE szla SET konyvelve = ? WHERE szla = ?"), {booked, szla});
    };
    doc(9101, "S", "I", "2001-03-10", {{"A4-80", 10}, {"MONITOR-24", 2}});
    doc(9102, "S", "I", "2001-03-20", {{"MONITOR-24", 1}});
    doc(9103, "S", "N", "2001-03-21", {{"A4-80", 100}});
    doc(9104, "P", "I", "2001-03-22", {{"A4-80", 50}});
    sqlExec("INSERT INTO mozgas (mozgas, prntip, datum, ugyfel, konyvelve, storno) VALUES "
            "(9201, 'B', '2001-03-15', 1, 'I', 'N'), (9202, 'B', '2001-03-16', 1, 'I', 'I')");
    sqlExec("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db) VALUES (9201, 1, 'A4-80', 20), "
            "(9202, 1, 'A4-80', 1000)");
    sqlExec("INSERT INTO epr_dijkat (epr_dijkat, epr_dijkat_nev, dij_konc, dij_onk) VALUES "
            "('KF01', 'Papír', 100, 20)");
    sqlExec("INSERT INTO cikkszam_epr_dijkat (cikkszam, epr_dijkat, kg) VALUES ('A4-80', 'KF01', "
            "0.04)");
}

const QDate kFrom(2001, 3, 1), kTo(2001, 3, 31);

QString dec(const rpt::Table& t, int row, const char* column) {
    return Decimal::fromVariant(t.value(row, QString::fromLatin1(column))).toString(4);
}

using PackagingReports = MainwinDemoTest;

} // namespace

TEST_F(PackagingReports, RowsAgreeWithTheSumsOfTheLines) {
    start();
    fixture();
    struct Row {
        const char* material;
        const char* kg;
        const char* fee;
    };
    const rpt::Table sales = csomagolasSorok(false, false, kFrom, kTo);
    const Row expect[] = {{"Műanyag csomagolás", "0.6000", "34.2000"},
                          {"Papír csomagolás", "2.3000", "43.7000"}};
    ASSERT_EQ(sales.rowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(sales.value(i, "csomanyag_nev").toString(),
                  QString::fromUtf8(expect[i].material));
        EXPECT_EQ(dec(sales, i, "mennyiseg"), expect[i].kg);
        EXPECT_EQ(dec(sales, i, "ossztermdij"), expect[i].fee);
        EXPECT_EQ(dec(sales, i, "mindossz"), "77.9000");
    }

    const rpt::Table items = csomagolasCikkSorok(false, false, QString(), kFrom, kTo);
    ASSERT_EQ(items.rowCount(), 3);
    EXPECT_EQ(items.value(0, "cikkszam").toString(), "A4-80");
    EXPECT_EQ(dec(items, 0, "cikkmennyiseg"), "10.0000");
    EXPECT_EQ(dec(items, 0, "cikkossz"), "9.5000");
    EXPECT_EQ(dec(items, 1, "cikkossz"), "68.4000");
    EXPECT_EQ(dec(items, 2, "cikkossz"), "68.4000");
    EXPECT_EQ(dec(items, 2, "cikkmennyiseg"), "3.0000");
    EXPECT_EQ(dec(items, 2, "mindossz"), "77.9000");

    const rpt::Table docs = csomagolasBizSorok(false, false, QString(), kFrom, kTo, -1);
    ASSERT_EQ(docs.rowCount(), 5);
    EXPECT_EQ(dec(docs, 0, "bizossz"), "55.1000");
    EXPECT_EQ(dec(docs, 1, "cikkossz"), "45.6000");
    EXPECT_EQ(dec(docs, 4, "bizossz"), "22.8000");
    EXPECT_EQ(dec(docs, 4, "mindossz"), "77.9000");
    // One document: its item and document totals are the grand total.
    const rpt::Table one = csomagolasBizSorok(false, false, QString(), kFrom, kTo, 9102);
    ASSERT_EQ(one.rowCount(), 2);
    EXPECT_EQ(dec(one, 0, "cikkossz"), "22.8000");
    EXPECT_EQ(dec(one, 0, "bizossz"), "22.8000");
    EXPECT_EQ(dec(one, 0, "mindossz"), "22.8000");

    const rpt::Table epr = csomagolasSorok(true, false, kFrom, kTo);
    ASSERT_EQ(epr.rowCount(), 1);
    EXPECT_EQ(dec(epr, 0, "mennyiseg"), "0.4000");
    EXPECT_EQ(dec(epr, 0, "mindossz"), "48.0000");

    // Purchases: booked, not cancelled receipts; the EPR choice is ignored.
    for (bool e : {false, true}) {
        const rpt::Table buy = csomagolasSorok(e, true, kFrom, kTo);
        ASSERT_EQ(buy.rowCount(), 1);
        EXPECT_EQ(dec(buy, 0, "mindossz"), "19.0000");
    }
}

TEST_F(PackagingReports, TheDialogPrintsTheChosenReportForThePeriod) {
    start();
    fixture();
    RecordingPrintOutput out;
    RepChoice preview(0);
    onNextModal([&](QWidget* w) {
        auto* d = qobject_cast<Tfrm_CikkCsomNyom*>(w);
        ASSERT_NE(d, nullptr);
        // "Ez a hét" on a Tuesday that ends the year.
        d->setPeriod(Tfrm_CikkCsomNyom::Period::Week, QDate(2024, 12, 31));
        EXPECT_EQ(d->findChild<QDateEdit*>("dtTol")->date(), QDate(2024, 12, 30));
        EXPECT_EQ(d->findChild<QDateEdit*>("dtIg")->date(), QDate(2025, 1, 5));
        d->findChild<QDateEdit*>("dtTol")->setDate(kFrom);
        d->findChild<QDateEdit*>("dtIg")->setDate(kTo);
        chooseKind(d, QString::fromUtf8("Bizonylatra részletes"));
        QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        ASSERT_EQ(out.docs().size(), 1u);
        const QString text = out.text(0);
        for (const char* s :
             {"Csomagolóanyag felhasználás", "Értékesítési időszak: 2001.03.01 - 2001.03.31",
              "SZ-9101", "SZ-9102", "Bizonylat összesen", "Cikk összesen", "Mindösszesen"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains("QrCikkCsom3")) << text.toStdString();
        d->findChild<QRadioButton*>("rbEpr")->setChecked(true);
        chooseKind(d, QString::fromUtf8("Összegző lista"));
        QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        ASSERT_EQ(out.docs().size(), 2u);
        EXPECT_TRUE(out.text(1).contains("Gyártói felelősség (EPR)"));
        // One document: its number asked as a whole number, from 0.
        QString shown;
        onModal<Tfrm_Inp>([&](Tfrm_Inp* f) {
            shown = f->field()->text();
            f->field()->selectAll();
            QTest::keyClicks(f->field(), QStringLiteral("9102"));
            QTest::keyClick(f->field(), Qt::Key_Return);
        });
        for (QRadioButton* b : d->findChildren<QRadioButton*>())
            if (b->text() == QStringLiteral("Termékdíj"))
                b->setChecked(true);
        chooseKind(d, QString::fromUtf8("Bizonylatra részletes, egy bizonylat"));
        QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        EXPECT_EQ(shown, "0");
        ASSERT_EQ(out.docs().size(), 3u);
        EXPECT_TRUE(out.text(2).contains("SZ-9102")) << out.text(2).toStdString();
        EXPECT_FALSE(out.text(2).contains("SZ-9101")) << out.text(2).toStdString();
        d->reject();
    });
    menuAction("aEPRKimutatas")->trigger();
}
