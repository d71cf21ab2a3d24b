#pragma once
// The documents of the report tests, made and booked by the server's document routines
// on the demo database and dated today (after every demo document, so the numbering
// accepts them), and what a report run sends to the preview, as PDF text.

#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "reports/NyomKozos.h"
#include "reports/NyomValaszt.h"
#include "reports/engine/ReportPainter.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct RepSor {
    double db;
    double ar; // net unit price
    int afakod;
};

// A booked document of kind S for the customer; the header is changed by
// Set (an SQL SET list) before booking when given.
inline int RepSzamla(int ugyfel, const std::vector<RepSor>& sorok, const QString& set = {},
                     const QString& kind = QStringLiteral("S"), bool book = true) {
    const int k = sqlInt(
        QStringLiteral("CALL sp_szlafej(%1, '%2', 'N', 'N', 'teszt', 1);").arg(ugyfel).arg(kind),
        0);
    EXPECT_GT(k, 0);
    for (const RepSor& s : sorok)
        sqlExec(QStringLiteral("CALL sp_sorhozza3(?, 'A4-80', 'Papír', ?, ?, 'I', ?, '');"),
                {k, s.db, s.ar, s.afakod});
    if (!set.isEmpty())
        sqlExec(QStringLiteral("UPDATE szla SET ") + set + QStringLiteral(" WHERE szla = ?;"), {k});
    sqlExec(QStringLiteral("CALL sp_szlaosszbeall(?);"), {k});
    if (book) {
        EXPECT_EQ(sqlInt(QStringLiteral("CALL sp_konyveles(%1);").arg(k), 0), 1);
    }
    return k;
}

// The corrective invoice of a booked one: its lines reversed plus the new ones, booked.
inline int RepHelyesbito(int szla, const std::vector<RepSor>& sorok) {
    const int j = sqlInt(QStringLiteral("CALL sp_szlamasol(%1, 'J', -1, 'teszt');").arg(szla), 0);
    EXPECT_GT(j, 0);
    for (const RepSor& s : sorok)
        sqlExec(QStringLiteral("CALL sp_sorhozza3(?, 'A4-80', 'Papír', ?, ?, 'I', ?, '');"),
                {j, s.db, s.ar, s.afakod});
    sqlExec(QStringLiteral("CALL sp_szlaosszbeall(?);"), {j});
    EXPECT_EQ(sqlInt(QStringLiteral("CALL sp_konyveles(%1);").arg(j), 0), 1);
    return j;
}

// Cancels a booked invoice; the cancelling document's key.
inline int RepSztorno(int szla) {
    return sqlInt(QStringLiteral("CALL sp_szlasztorno(%1, 'teszt');").arg(szla), 0);
}

struct RepFixture {
    int a = 0, b = 0, w = 0, d = 0, j = 0, e = 0, draft = 0, proforma = 0;
};

// Today's documents: a forint invoice at 27 %, 5 % and the subject-exempt code; an
// invoice cancelled by its cancelling document; an invoice and its corrective invoice;
// a euro invoice; a draft and a proforma that count nowhere.
inline RepFixture repDocuments() {
    RepFixture f;
    f.a = RepSzamla(1, {{2, 1000, 1}, {1, 500, 3}, {3, 100, 6}});
    f.b = RepSzamla(2, {{1, 10000, 1}});
    f.w = RepSztorno(f.b);
    f.d = RepSzamla(1, {{4, 250, 1}});
    f.j = RepHelyesbito(f.d, {{3, 250, 1}});
    f.e = RepSzamla(1, {{3, 12.34, 1}}, QStringLiteral("vat = 'EUR', vatszorzo = 400"));
    f.draft = RepSzamla(1, {{1, 99999, 1}}, {}, QStringLiteral("S"), false);
    f.proforma = RepSzamla(1, {{1, 88888, 1}}, {}, QStringLiteral("P"), false);
    return f;
}

// Keeps every report sent to the preview or a printer, and writes it as PDF.
class RepOutput : public PrintOutput {
public:
    RepOutput() { setPrintOutput(this); }
    ~RepOutput() override { setPrintOutput(nullptr); }
    void preview(const rpt::Document& doc, const QString&) override { docs.push_back(doc); }
    bool print(const rpt::Document& doc, const QString&) override {
        docs.push_back(doc);
        return true;
    }
    // The last report as pdftotext reads its PDF (layout kept).
    QString lastPdfText() {
        if (docs.empty())
            return QString();
        const QString path = dir.filePath(QStringLiteral("riport.pdf"));
        EXPECT_EQ(rpt::writePdf(docs.back(), path), QString());
        return pdfToText(path);
    }
    std::vector<rpt::Document> docs;
    QTemporaryDir dir;
};

// The print-type choice answered with Choice (0 preview) while it lives.
class RepChoice {
public:
    explicit RepChoice(int choice) {
        SetNyomValasztAblak([choice](QString&, bool) { return choice; });
    }
    ~RepChoice() { SetNyomValasztAblak(nullptr); }
};

class ReportsTest : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        saved_ = Beall;
        Beall.Formatft = QStringLiteral("### ### ##0.00");
        Beall.Formatdb = QStringLiteral("### ### ##0.##");
        Beall.Telephely = 1;
        Beall.Globalnezet = false;
        today = QDate::currentDate();
    }
    void TearDown() override {
        Beall = saved_;
        DemoDbTest::TearDown();
    }
    // The one report a call sends through the print-type choice (answered
    // with the preview), as its PDF's text; its page size in LastPageSize.
    QString run(const std::function<void()>& report) {
        RepOutput out;
        RepChoice preview(0);
        report();
        EXPECT_EQ(out.docs.size(), 1u);
        lastPageSize = out.docs.empty() ? QSizeF() : out.docs.back().pageSize;
        const QString text = out.lastPdfText();
        EXPECT_FALSE(text.isEmpty()) << "pdftotext missing or PDF unreadable";
        return text;
    }
    TBeall saved_;
    QDate today;
    QSizeF lastPageSize;
    TestMsgSink sink;
};
