// Key-driven modal windows and the shared data of the editor's main-road tests.
#include "mainroad_editor_seged.h"

#include "Beall.h"
#include "BeallitBetolt.h"
#include "KozosDB.h"

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

namespace editorteszt {

namespace {
// How long figyel waits for an expected window before it records a failure, and the pause between
// two looks.
constexpr int kVarakozasMs = 15000;
constexpr int kLepesKozMs = 5;
} // namespace

// Queues a step for the window with that object name; steps run in the order they were added.
void ModalLepesek::add(const QString& ablak, Lepes lepes) {
    lepesek_.append({ablak, std::move(lepes)});
}

// Starts the wait clock and schedules the first look from the event loop, so the modal windows
// opened afterwards are watched.
void ModalLepesek::start() {
    varakozas_.start();
    QTimer::singleShot(kLepesKozMs, this, [this] { figyel(); });
}

// A step runs only when the active modal window is visible, carries the first step's name, is the
// active window and holds the focus, so its keys reach it. Each step restarts the wait clock.
void ModalLepesek::figyel() {
    if (lezaras_) {
        lezar();
        return;
    }
    // With no step left, the watch ends.
    if (lepesek_.isEmpty())
        return;
    QWidget* m = QApplication::activeModalWidget();
    QWidget* f = QApplication::focusWidget();
    const bool kesz = m && m->isVisible() && m->objectName() == lepesek_.first().ablak &&
                      QApplication::activeWindow() == m && f && f->window() == m;
    if (kesz) {
        const Tetel t = lepesek_.takeFirst();
        varakozas_.restart();
        // Armed before the step: its key may open a window whose own loop
        // must see the next steps.
        QTimer::singleShot(kLepesKozMs, this, [this] { figyel(); });
        t.lepes(*static_cast<QDialog*>(m));
        return;
    }
    // After the wait, the missing window, the open window and the focus widget are recorded in
    // hibak, the remaining steps are dropped and closing begins.
    if (varakozas_.elapsed() > kVarakozasMs) {
        hibak << QStringLiteral("nem jött: %1 (nyitva: %2, fókusz: %3)")
                     .arg(lepesek_.first().ablak, m ? m->objectName() : QStringLiteral("-"),
                          f ? f->objectName() : QStringLiteral("-"));
        lepesek_.clear();
        lezaras_ = true;
        lezar();
        return;
    }
    QTimer::singleShot(kLepesKozMs, this, [this] { figyel(); });
}

// After a failure every window still open is cancelled, so the test ends;
// the watch stops once no window has been open for a while.
void ModalLepesek::lezar() {
    // Each open dialog is rejected and the clock restarted. lezaras_ stays set, so every later
    // figyel comes back here until no dialog has been open for 500 ms.
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        varakozas_.restart();
        d->reject();
    } else if (varakozas_.elapsed() > 500) {
        return;
    }
    QTimer::singleShot(50, this, [this] { figyel(); });
}

QWidget* Fokusz() {
    return QApplication::focusWidget();
}

QString FokuszNev() {
    QWidget* f = Fokusz();
    return f ? f->objectName() : QStringLiteral("<nincs>");
}

void Gomb(Qt::Key key, Qt::KeyboardModifiers mod) {
    QTest::keyClick(Fokusz(), key, mod);
}

void Gepel(const QString& text) {
    QTest::keyClicks(Fokusz(), text);
}

// Resets and reloads the settings, fixes the number formats, masks and defaults, then adds
// customer 1 and item A1 at 1000 net and 27 % as the base data for the editor tests.
void Alapadatok() {
    Beall = TBeall();
    BeallitBetolt();
    BeallNoLogin(Beall);
    Beall.Formatft = QStringLiteral("### ### ##0");
    Beall.Formatdb = QStringLiteral("### ### ##0.###");
    Beall.Adoszammaszk = QStringLiteral("99999999-9-99;1;_");
    Beall.Bankmaszk = QStringLiteral("99999999-99999999-99999999;1;_");
    Beall.Alapvat = QStringLiteral("HUF");
    Beall.Alapnetto = true;
    Beall.Alaparmodosit = true;
    Beall.Vanfa = false;
    SqlExec(QStringLiteral(
        "INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, szla_varos, adoszam, maganszemely, "
        "fiztip, kedvezmeny) VALUES (1, 'Alfa Kft', 'HU', 'Budapest', '12345678-2-41', 'N', 1, "
        "0);"));
    SqlExec(QStringLiteral(
        "INSERT INTO cikkszam (cikkszam, cikkszam_nev, cikkszam_nev2, afakod, afakulcs, netto, "
        "osszarmegad) VALUES ('A1', 'Alma', 'piros', 1, 27, 1000, 'N');"));
}

} // namespace editorteszt
