// The print of invoices named by their keys ("Nyomtat" drop-down of the invoice list) as a user
// runs it: to PDF copies into a folder that cannot be made, each invoice tells why it has no copy,
// word for word and in order, and nothing is written or counted; into a folder that can be made
// each gets its copy; on paper the PDF folder does not matter.
#include "tests/support/MainWindowFixture.h"

#include "foundation/dialogs/InpMemo.h"
#include "foundation/dialogs/InpRadio.h"
#include "main_window/ActionIds.h"
#include "main_window/ListController.h"
#include "main_window/ListSql.h"
#include "reports/rptSzla.h"
#include "tests/support/RecordingPrintOutput.h"

#include <QFile>
#include <QPlainTextEdit>

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class TypedNumbersPdf : public MainwinDemoTest {
protected:
    // "Gépi kódok felsorolása" with the keys typed one a line, to Output
    // (0 paper, 1 PDF copies).
    void printKeys(const QString& keys, int output) {
        onNextModal([keys, output](QWidget* w) {
            auto* data = qobject_cast<Tfrm_Radio*>(w);
            ASSERT_NE(data, nullptr) << w->metaObject()->className();
            data->setChosen(1);
            onNextModal(
                [keys, output](QWidget* o) {
                    auto* out = qobject_cast<Tfrm_Radio*>(o);
                    ASSERT_NE(out, nullptr) << o->metaObject()->className();
                    EXPECT_EQ(out->windowTitle(), QStringLiteral("Kimenet"));
                    out->setChosen(output);
                    onNextModal(
                        [keys](QWidget* m) {
                            auto* memo = qobject_cast<Tfrm_Memo*>(m);
                            ASSERT_NE(memo, nullptr) << m->metaObject()->className();
                            memo->findChild<QPlainTextEdit*>(QStringLiteral("edMemo"))
                                ->setPlainText(keys);
                            memo->accept();
                        },
                        o);
                    out->accept();
                },
                w);
            data->accept();
        });
        dropDownCommand(win->lists().panel(ViewSzla), "Nyomtat", Act::aCsopNyomtat);
    }
    static int printCount(int szla) {
        return sqlInt(QStringLiteral("SELECT nyomtatva FROM szla WHERE szla = ?"), {szla}, -1);
    }
};

TEST_F(TypedNumbersPdf, EachInvoiceTellsWhyItHasNoCopyAndNothingIsWritten) {
    start();
    frm_Main = win.get();
    RecordingPrintOutput out;
    win->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    win->lists().selectView(ViewSzla);
    QTemporaryDir pdfDir;
    ASSERT_TRUE(pdfDir.isValid());
    const QString refused = "A PDF mappa nem hozható létre: /proc/pennar-nincs/pdf";

    struct Case {
        const char* name;
        const char* folder; // empty: the test's own folder
        int output;         // 0 paper, 1 PDF copies
        QStringList shown;
        size_t reports; // jobs and copies the print output made
        bool copies;    // the PDF copies are in the folder
        int counted;    // paper prints counted on each invoice
    };
    const Case cases[] = {
        {"PDF copies into a folder that cannot be made",
         "/proc/pennar-nincs/pdf",
         1,
         {refused, refused},
         0,
         false,
         0},
        {"PDF copies into a folder that can be made", "", 1, {}, 0, true, 0},
        {"paper, the PDF folder unmade", "/proc/pennar-nincs/pdf", 0, {}, 2, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Beall.PdfPath = *c.folder != 0 ? QString::fromUtf8(c.folder) : pdfDir.path();
        QHash<int, int> before;
        for (const int key : {2, 5}) {
            before[key] = printCount(key);
            const Result<QString> path = szlaPdfUtvonal(key);
            if (path.ok())
                QFile::remove(path.value());
        }
        out.clear();
        sink.shown.clear();
        printKeys(QStringLiteral("2\n5"), c.output);
        EXPECT_EQ(sink.texts(), c.shown);
        for (const MsgRequest& r : sink.shown)
            EXPECT_EQ(r.icon, MsgIcon::Error);
        EXPECT_EQ(out.docs().size(), c.reports);
        for (const int key : {2, 5}) {
            const Result<QString> path = szlaPdfUtvonal(key);
            EXPECT_EQ(path.ok() && QFile::exists(path.value()), c.copies) << key;
            EXPECT_EQ(printCount(key), before[key] + c.counted) << key;
        }
    }
}

} // namespace
