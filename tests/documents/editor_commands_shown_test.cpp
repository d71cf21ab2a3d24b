// The document editor shows a line command where it can work: the
// "Kedvezmény" drop-down only on a draft with a discount item set, "Sorok
// import" only on a draft. "Excelbe..." and "Vágólapra" write the header
// before they put the lines out; a draft without a customer name puts out
// nothing, a booked document its booked lines.
#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

using namespace editorteszt;

namespace {

// A forint draft of customer 1 with one line: 2 x A1 at 1 234.5 (27 %); the
// discount item KEDV exists.
class EditorCommandsShown : public EditorDbTest {
protected:
    void SetUp() override {
        EditorDbTest::SetUp();
        if (HasFailure())
            return;
        sqlExec(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, "
                               "netto, osszarmegad, kategoria) VALUES ('KEDV', 'Kedvezmény', 1, "
                               "27, 0, 'N', '')"));
        szla_ = szlaLetrehoz(QStringLiteral("S"), 1, false);
        ASSERT_GT(szla_, 0);
        szlaSorHozza(szla_, 1, QStringLiteral("A1"), QStringLiteral("Alma"), QStringLiteral("N"), 2,
                     *Decimal::parse(QStringLiteral("1234.5")), 0, QString());
    }
    // Runs the editor on the document; Steps drive it while it is open,
    // then Esc closes it.
    void inEditor(const std::function<void(Tfrm_Mozgas&)>& steps) {
        ModalLepesek l;
        l.add("frm_Mozgas", [&steps](QDialog& d) { steps(static_cast<Tfrm_Mozgas&>(d)); });
        l.add("frm_Mozgas", [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
        l.start();
        EXPECT_EQ(szlaSzerkeszt(QStringLiteral("S"), szla_, 1, false), szla_);
        EXPECT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
    }
    // Whether the user can reach the command: shown and enabled.
    static bool offered(Tfrm_Mozgas& w, const char* action) {
        auto* a = w.findChild<QAction*>(QString::fromLatin1(action));
        EXPECT_NE(a, nullptr) << action;
        return a != nullptr && a->isVisible() && a->isEnabled();
    }
    static void typeInto(QWidget* field, const QString& text) {
        ASSERT_NE(field, nullptr);
        field->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(field))
            e->clear();
        typeIntoField(field, text);
    }
    int szla_ = 0;
    TestMsgSink sink_;
};

} // namespace

// The drop-down goes with its two discount commands; the line import with
// the other commands that change lines. The output commands stay offered.
TEST_F(EditorCommandsShown, DiscountDropDownAndLineImportOnlyWhereTheyWork) {
    const struct {
        const char* what;
        bool booked;
        const char* kedvcikk;
        bool discount; // "Kedvezmény" drop-down, "Kedvezmény %", "Kedvezmény összeg"
        bool import;   // "Sorok import"
    } cases[] = {
        {"draft with a discount item", false, "KEDV", true, true},
        {"draft without a discount item", false, "", false, true},
        // Booked last: the booking stays.
        {"booked with a discount item", true, "KEDV", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.booked) {
            ASSERT_TRUE(spKonyveles(szla_));
        }
        Beall.Kedvcikk = QString::fromLatin1(c.kedvcikk);
        inEditor([&](Tfrm_Mozgas& w) {
            // The drop-down's place on the line tool bar (where the bar is
            // too narrow, in its overflow menu).
            EXPECT_EQ(offered(w, "tbKedvezmenyHely"), c.discount);
            EXPECT_EQ(offered(w, "aKedv1"), c.discount);
            EXPECT_EQ(offered(w, "aKedv2"), c.discount);
            EXPECT_EQ(offered(w, "aImport"), c.import);
            EXPECT_EQ(offered(w, "aUj"), c.import);
            EXPECT_TRUE(offered(w, "aExcelbe"));
            EXPECT_TRUE(offered(w, "aMasol"));
            EXPECT_TRUE(offered(w, "tbKimenetHely"));
        });
    }
}

// "Vágólapra" (F3) and "Excelbe..." (Ctrl+E) save the header as it stands in
// the window before the lines go out.
TEST_F(EditorCommandsShown, OutputCommandsSaveTheHeaderFirst) {
    QString atCopy, clipboard;
    QApplication::clipboard()->setText(QStringLiteral("előző"));
    inEditor([&](Tfrm_Mozgas& w) {
        typeInto(w.findChild<QLineEdit*>(QStringLiteral("rendelesszam")), QStringLiteral("R-77"));
        w.grid()->setFocus();
        pressKeyOnFocus(Qt::Key_F3);
        atCopy = queryCell("SELECT rendelesszam FROM szla WHERE szla = ?", {szla_});
        clipboard = QApplication::clipboard()->text();
    });
    EXPECT_EQ(atCopy, QStringLiteral("R-77"));
    EXPECT_EQ(clipboard.left(25), QStringLiteral("A1|2.00000|1234.50000|1|A"));

    QString atExport;
    bool exportOpened = false;
    ModalLepesek l;
    l.add("frm_Mozgas", [](QDialog& d) {
        auto& w = static_cast<Tfrm_Mozgas&>(d);
        typeInto(w.findChild<QLineEdit*>(QStringLiteral("rendelesszam")), QStringLiteral("R-78"));
        w.grid()->setFocus();
        pressKeyOnFocus(Qt::Key_E, Qt::ControlModifier);
    });
    l.add("frm_Hatarolt", [&](QDialog& d) {
        exportOpened = true;
        atExport = queryCell("SELECT rendelesszam FROM szla WHERE szla = ?", {szla_});
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("bBezar")), Qt::LeftButton);
    });
    l.add("frm_Mozgas", [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
    l.start();
    EXPECT_EQ(szlaSzerkeszt(QStringLiteral("S"), szla_, 1, false), szla_);
    EXPECT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
    EXPECT_TRUE(exportOpened);
    EXPECT_EQ(atExport, QStringLiteral("R-78"));
}

// A draft whose header cannot be saved (no customer name) puts nothing on
// the clipboard and tells why; a booked document has nothing to save and
// its booked lines go on the clipboard.
TEST_F(EditorCommandsShown, CopyOnAnUnsavableDraftAndOnABookedDocument) {
    const struct {
        const char* what;
        bool booked;
        const char* name; // the header's customer name
        const char* clipboard;
        const char* message;
    } cases[] = {
        {"draft without a customer name", false, "", "előző", "Ügyfél megadása kötelező"},
        {"booked document", true, "Alfa Irodatechnika Kft.", "A1|2.00000|1234.50000|1|A", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testdb::adminExec(QStringLiteral("UPDATE szla SET ugyfel_nev = ? WHERE szla = ?"),
                          {QString::fromUtf8(c.name), szla_});
        if (c.booked) {
            ASSERT_TRUE(spKonyveles(szla_));
        }
        QApplication::clipboard()->setText(QStringLiteral("előző"));
        sink_.shown.clear();
        QString clipboard;
        inEditor([&](Tfrm_Mozgas& w) {
            auto* a = w.findChild<QAction*>(QStringLiteral("aMasol"));
            ASSERT_NE(a, nullptr);
            a->trigger();
            clipboard = QApplication::clipboard()->text();
            // The headless platform gives no window the focus back after a
            // message box closes; a window manager gives it to the editor.
            w.activateWindow();
            w.grid()->setFocus();
        });
        EXPECT_EQ(clipboard.left(QString::fromUtf8(c.clipboard).size()),
                  QString::fromUtf8(c.clipboard));
        EXPECT_EQ(sink_.lastText(), QString::fromUtf8(c.message));
    }
}
