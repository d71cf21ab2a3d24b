// Key-driven modal windows and the shared data of the editor's main-road tests.
#include "tests/support/EditorKeys.h"

#include "foundation/app/BeallitBetolt.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>

namespace editorteszt {

namespace {
constexpr int kVarakozasMs = 20000;
constexpr int kLepesKozMs = 5;
} // namespace

void ModalLepesek::add(const QString& ablak, Lepes lepes) {
    lepesek_.append({ablak, std::move(lepes)});
}

void ModalLepesek::start() {
    varakozas_.start();
    QTimer::singleShot(kLepesKozMs, this, [this] { figyel(); });
}

void ModalLepesek::figyel() {
    // Armed before a step: its key may open a window whose own loop must
    // see the next steps. The watch lasts as long as this object.
    QTimer::singleShot(kLepesKozMs, this, [this] { figyel(); });
    QWidget* m = QApplication::activeModalWidget();
    QWidget* f = QApplication::focusWidget();
    if (lezaras_) {
        // After a failure every window still open is cancelled, so the test ends.
        if (auto* d = qobject_cast<QDialog*>(m))
            d->reject();
        return;
    }
    const bool sajat =
        !lepesek_.isEmpty() && m && m->isVisible() && m->objectName() == lepesek_.first().ablak;
    // A window manager gives the focus back to the window under a closed
    // dialog; the headless platform leaves that to the caller.
    if (sajat && QApplication::activeWindow() == nullptr)
        m->activateWindow();
    const bool kesz = sajat && QApplication::activeWindow() == m && f && f->window() == m;
    if (kesz) {
        const Tetel t = lepesek_.takeFirst();
        varakozas_.restart();
        t.lepes(*static_cast<QDialog*>(m));
        return;
    }
    if (!m) {
        // Nothing waits for a key: the code under test works, or all is done.
        varakozas_.restart();
        return;
    }
    if (varakozas_.elapsed() > kVarakozasMs) {
        hibak << (lepesek_.isEmpty() ? QStringLiteral("nyitva maradt: %1").arg(m->objectName())
                                     : QStringLiteral("nem jött: %1 (nyitva: %2, fókusz: %3)")
                                           .arg(lepesek_.first().ablak, m->objectName(),
                                                f ? f->objectName() : QStringLiteral("-")));
        lepesek_.clear();
        lezaras_ = true;
    }
}

QWidget* focusedWidget() {
    return QApplication::focusWidget();
}

QString focusedName() {
    QWidget* f = focusedWidget();
    return f ? f->objectName() : QStringLiteral("<nincs>");
}

void pressKeyOnFocus(Qt::Key key, Qt::KeyboardModifiers mod) {
    QTest::keyClick(focusedWidget(), key, mod);
}

void typeOnFocus(const QString& text) {
    typeOnFocus(focusedWidget(), text);
}

void typeOnFocus(QWidget* target, const QString& text) {
    // Letters outside ASCII have no key code of their own: they come as text.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(target, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void typeOverAndEnter(const QString& text) {
    // Selected as a click into the field selects it: a picker's keys (Delete
    // removes a row there) stay untouched.
    if (auto* e = qobject_cast<QLineEdit*>(focusedWidget()))
        e->selectAll();
    if (text.isEmpty())
        pressKeyOnFocus(Qt::Key_Backspace);
    typeOnFocus(text);
    pressKeyOnFocus(Qt::Key_Return);
}

void beallitasok() {
    Beall = TBeall();
    beallitBetolt();
    beallNoLogin(Beall);
    Beall.Formatft = QStringLiteral("### ### ##0");
    Beall.Formatdb = QStringLiteral("### ### ##0.###");
    Beall.Adoszammaszk = QStringLiteral("99999999-9-99;1;_");
    Beall.Bankmaszk = QStringLiteral("99999999-99999999-99999999;1;_");
    Beall.Alapvat = QStringLiteral("HUF");
    Beall.Alapnetto = true;
    Beall.Alaparmodosit = true;
    Beall.Vanfa = false;
}

void alapadatok() {
    beallitasok();
    sqlExec(QStringLiteral(
        "INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, szla_varos, adoszam, maganszemely, "
        "fiztip, kedvezmeny) VALUES (1, 'Alfa Kft', 'HU', 'Budapest', '12345678-2-41', 'N', 1, "
        "0);"));
    sqlExec(QStringLiteral(
        "INSERT INTO cikkszam (cikkszam, cikkszam_nev, cikkszam_nev2, afakod, afakulcs, netto, "
        "osszarmegad) VALUES ('A1', 'Alma', 'piros', 1, 27, 1000, 'N');"));
}

void EditorDbTest::SetUp() {
    DbTest::SetUp();
    if (HasFailure())
        return;
    alapadatok();
}

void EditorDbTest::TearDown() {
    Beall = TBeall();
    DbTest::TearDown();
}

QString queryCell(const QString& sql, const QVariantList& values) {
    return sqlStr(sql, values, QStringLiteral("<nincs>"));
}

} // namespace editorteszt
