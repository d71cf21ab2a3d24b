#pragma once
// Drives the modal windows of the document editor as a user would: each
// step waits until its window is the active modal one with the focus in it,
// then presses keys there.

#include "tests/support/TestDb.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

namespace editorteszt {

class ModalLepesek : public QObject {
public:
    using Lepes = std::function<void(QDialog&)>;

    // A key that opens another modal window must be the step's last action:
    // the steps of that window run while the key is being handled.
    void add(const QString& ablak, Lepes lepes);
    // Starts watching; the steps run inside the modal loops that follow.
    void start();
    bool kesz() const { return lepesek_.isEmpty(); }
    // A window that did not come within the time limit (and what was open
    // instead), or one left open after the last step.
    QStringList hibak;

private:
    void figyel();
    struct Tetel {
        QString ablak;
        Lepes lepes;
    };
    QList<Tetel> lepesek_;
    QElapsedTimer varakozas_;
    bool lezaras_ = false;
};

// The widget with the keyboard focus, and keys sent to it.
QWidget* focusedWidget();
QString focusedName();
void pressKeyOnFocus(Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier);
void typeOnFocus(const QString& text);
// The same into Target.
void typeOnFocus(QWidget* target, const QString& text);
// Selects what the focused line holds, types Text over it and presses
// Enter: a number, a text or a search answered in its dialog or picker.
void typeOverAndEnter(const QString& text);

// Settings of a Hungarian issuer: money "### ### ##0", quantity
// "### ### ##0.###", the seeded tax-number and bank-account masks, net
// prices asked for every new line.
void beallitasok();
// Those settings, customer 1 (Alfa Kft, tax number 12345678-2-41) and item
// A1 (Alma / piros, 1000 net at 27 %).
void alapadatok();

// A test of the editor on a fresh database with those data; the settings
// are reset afterwards.
class EditorDbTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// One value of a statement (Values bound to its "?" marks) as text, "<nincs>"
// without a row.
QString queryCell(const QString& sql, const QVariantList& values = {});

} // namespace editorteszt
