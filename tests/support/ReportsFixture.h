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
#include "tests/support/RecordingPrintOutput.h"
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
int repSzamla(int ugyfel, const std::vector<RepSor>& sorok, const QString& set = {},
              const QString& kind = QStringLiteral("S"), bool book = true);

// The corrective invoice of a booked one: its lines reversed plus the new ones, booked.
int repHelyesbito(int szla, const std::vector<RepSor>& sorok);

// Cancels a booked invoice; the cancelling document's key.
int repSztorno(int szla);

struct RepFixture {
    int a = 0, b = 0, w = 0, d = 0, j = 0, e = 0, draft = 0, proforma = 0;
};

// Today's documents: a forint invoice at 27 %, 5 % and the subject-exempt code; an
// invoice cancelled by its cancelling document; an invoice and its corrective invoice;
// a euro invoice; a draft and a proforma that count nowhere.
RepFixture repDocuments();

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
        RecordingPrintOutput out;
        RepChoice preview(0);
        report();
        EXPECT_EQ(out.docs().size(), 1u);
        lastPageSize = out.docs().empty() ? QSizeF() : out.docs().back().pageSize;
        const QString text = out.lastPdfText();
        EXPECT_FALSE(text.isEmpty()) << "pdftotext missing or PDF unreadable";
        return text;
    }
    TBeall saved_;
    QDate today;
    QSizeF lastPageSize;
    TestMsgSink sink;
};
