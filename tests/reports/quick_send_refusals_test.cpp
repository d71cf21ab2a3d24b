// The QuickSend window when its mail jobs cannot be written: the reason is
// shown once by the window, no job file appears, and the run stops there.
#include "documents/data/DocumentStore.h"
#include "foundation/text/Seged.h"
#include "reports/QuickSend.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/ReportsFixture.h"
#include "tests/support/TestMsgSink.h"

#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>

namespace {

class QuickSendRefusals : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        numbering::alapadatok();
        saved_ = Beall;
        docdata::DocumentStore store;
        first_ = numbering::bookedDocument(store, numbering::newDocument(),
                                           {numbering::bookingLine("A1", 1, 100)});
        const int second = numbering::bookedDocument(store, numbering::newDocument(),
                                                     {numbering::bookingLine("A1", 2, 100)});
        sqlExec(QStringLiteral("UPDATE ugyfel SET emil = 'vevo@pelda.hu' WHERE ugyfel = 1"));
        from_ = sqlInt(QStringLiteral("SELECT szlaszam FROM szla WHERE szla = ?"), {first_}, 0);
        to_ = sqlInt(QStringLiteral("SELECT szlaszam FROM szla WHERE szla = ?"), {second}, 0);
    }
    void TearDown() override {
        Beall = saved_;
        DbTest::TearDown();
    }
    TBeall saved_;
    QTemporaryDir dir_;
    int first_ = 0;
    int from_ = 0, to_ = 0;
};

} // namespace

TEST_F(QuickSendRefusals, AJobThatCannotBeWrittenIsShownOnceAndEndsTheRun) {
    const QString jobs = dir_.filePath(QStringLiteral("jobs"));
    QDir().mkpath(jobs);
    const struct {
        const char* what;
        QString pdfPath;
        QString jobFolder;
        QString expectedStart;
    } cases[] = {
        // A PDF folder that cannot be made: the PDF folder's own message.
        {"no PDF folder", QStringLiteral("/proc/pennar-nincs/pdf"), jobs,
         QStringLiteral("A PDF mappa")},
        // A job folder that is not there: the job file is named.
        {"no job folder", dir_.filePath(QStringLiteral("pdf")),
         dir_.filePath(QStringLiteral("nincs")),
         QStringLiteral("A levélfájl nem írható: ") + dir_.filePath(QStringLiteral("nincs/S"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Beall.PdfPath = c.pdfPath;
        Beall.QuickSendEmil = c.jobFolder;
        Tfrm_QuickSend w(from_, to_);
        ASSERT_EQ(w.model()->rowCount(), 2);
        TestMsgSink sink;
        sink.answers = {IdYes};
        EXPECT_EQ(w.emailKuldes(), 0);
        // The question, then the one reason.
        ASSERT_EQ(sink.shown.size(), 2) << sink.texts().join(" | ").toStdString();
        EXPECT_TRUE(sink.lastText().startsWith(c.expectedStart)) << sink.lastText().toStdString();
        EXPECT_EQ(sink.shown.last().icon, MsgIcon::Error);
        EXPECT_EQ(QDir(jobs).entryList(QDir::Files), QStringList());
    }
    // With both folders there, both jobs are written and nothing is shown
    // after the question.
    Beall.PdfPath = dir_.filePath(QStringLiteral("pdf"));
    Beall.QuickSendEmil = jobs;
    Tfrm_QuickSend w(from_, to_);
    TestMsgSink sink;
    sink.answers = {IdYes};
    EXPECT_EQ(w.emailKuldes(), 2);
    EXPECT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(QDir(jobs).entryList(QDir::Files).size(), 2);
}
