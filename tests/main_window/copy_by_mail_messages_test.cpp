// The PDF copy by mail (the "Nyomtat" drop-down of the invoice list) on the selected invoice as a
// user runs it: a draft, a PDF folder that cannot be made, a customer without an e-mail address and
// a mail program that does not take the mail each tell the user why, word for word, and mail
// nothing; a booked invoice of a customer with an address is handed to the mail program and
// marked sent.
#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/settings/Beall.h"
#include "main_window/ActionIds.h"
#include "tests/support/FakeMailProgram.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/PaymentsMainWindowFixture.h"

#include <QDir>
#include <QTemporaryDir>

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class CopyByMailMessages : public PaymentsMainwinBase {
protected:
    void SetUp() override {
        PaymentsMainwinBase::SetUp();
        numbering::alapadatok();
    }
    FakeMailProgram mailer;
    QTemporaryDir pdfDir;
};

TEST_F(CopyByMailMessages, TheUserIsToldWhyNothingWasMailed) {
    ASSERT_TRUE(pdfDir.isValid());
    const int booked = numbering::bookedDocument(numbering::newDocument(DocKind::Invoice, 1),
                                                 {numbering::bookingLine("A1", 1, 1000)});
    docdata::DocumentStore store;
    const int draft = store.create(numbering::newDocument(DocKind::Invoice, 1),
                                   {numbering::bookingLine("A1", 2, 500)});
    ASSERT_GT(booked, 0);
    ASSERT_GT(draft, 0);
    // The copy's path as the message names it.
    auto copyPath = [this](int key) {
        return QDir::toNativeSeparators(
            QDir(pdfDir.path()).absoluteFilePath(headerreads::pdfNameNow(key, true) + ".pdf"));
    };

    struct Case {
        const char* name;
        bool draft;
        const char* folder; // empty: the test's own folder
        const char* email;
        int mailExit;
        // The texts shown, in order; "{path}" is the copy's path.
        QStringList shown;
        int mailRuns;
        const char* sent;
    };
    const Case cases[] = {
        {"a draft",
         true,
         "",
         "beszerzes@alfairoda.hu",
         0,
         {"Bizonylat még nincs könyvelve", "Hiba a PDF file létrehozásakor."},
         0,
         "N"},
        {"a PDF folder that cannot be made",
         false,
         "/proc/pennar-nincs/pdf",
         "beszerzes@alfairoda.hu",
         0,
         {"A PDF mappa nem hozható létre: /proc/pennar-nincs/pdf",
          "Hiba a PDF file létrehozásakor."},
         0,
         "N"},
        {"a customer without an e-mail address",
         false,
         "",
         "",
         0,
         {"A PDF másolat elkészült: {path}\r\nA vevőnek nincs e-mail címe (a vevő adatlapján "
          "adható meg), ezért levélben nem ment el."},
         0,
         "N"},
        {"a mail program that does not take it",
         false,
         "",
         "beszerzes@alfairoda.hu",
         3,
         {"A PDF fájl itt van: {path}\r\nA levél átadása a levelezőprogramnak nem sikerült: "},
         1,
         "N"},
        {"a booked invoice with an address", false, "", "beszerzes@alfairoda.hu", 0, {}, 1, "I"},
    };
    start();
    int runsBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int key = c.draft ? draft : booked;
        Beall.PdfPath = *c.folder != 0 ? QString::fromUtf8(c.folder) : pdfDir.path();
        testdb::adminExec("UPDATE ugyfel SET emil = ? WHERE ugyfel = 1", {QString(c.email)});
        mailer.exitWith(c.mailExit);
        select(ViewSzla, key);
        sink.shown.clear();
        dropDownCommand(win->lists().panel(ViewSzla), QStringLiteral("Nyomtat"),
                        QString::fromLatin1(Act::aKuldes));
        QStringList expected;
        for (QString t : c.shown)
            expected << t.replace(QStringLiteral("{path}"), copyPath(key));
        QStringList seen = sink.texts();
        // The mail program's own reason follows the fixed part.
        if (c.mailExit != 0 && seen.size() == 1 && seen[0].startsWith(expected.value(0)))
            seen[0] = expected.value(0);
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(mailer.runs().size(), runsBefore + c.mailRuns);
        runsBefore = int(mailer.runs().size());
        EXPECT_EQ(sqlStr("SELECT kuldve FROM szla WHERE szla = ?", {key}, "?"),
                  QString::fromLatin1(c.sent));
    }
}

} // namespace
