#pragma once
// What the other windows use of the main window without linking it: the
// main window fills these hooks at start-up (the document list, the view
// switch, the progress bar, the refresh timers), and the shared statements
// on the one connection (new document header, payment type by code, a
// customer's open invoices, the PDF store, the online pre-send check).

#include <QByteArray>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>

struct TMainHooks {
    // Selects the view's tab and shows it (0 items ... 8 vouchers).
    std::function<void(int view)> nezetValt;
    // Index of the selected tab; -1 when the main window is not up.
    std::function<int()> currentView;
    // The shared document list.
    std::function<bool()> szlaOpen;
    std::function<void()> szlaRefresh;
    std::function<bool(int szla)> szlaLocate;
    std::function<QVariant(const QString& field)> szlaValue;
    // The progress bar at the bottom of the window.
    std::function<void(int maximum)> progressShow;
    std::function<void(int position)> progressPosition;
    std::function<void()> progressHide;
    // The one-shot list refresh after Ms milliseconds, and the online status
    // poll switched on or off.
    std::function<void(int ms)> timerSecStart;
    std::function<void(bool on)> pirelTimerEnable;
    // Clears the switch that makes a view switch return to the remembered
    // row (commands that position the list themselves).
    std::function<void()> clearRelocate;
};
TMainHooks& MainHooks();

// Wrappers that do nothing (or answer "none") while no main window is up.
void MainNezetValt(int view);
int MainCurrentView();
bool MainSzlaOpen();
void MainSzlaRefresh();
bool MainSzlaLocate(int szla);
QVariant MainSzlaValue(const QString& field);
void MainProgressShow(int maximum);
void MainProgressPosition(int position);
void MainProgressHide();
void MainTimerSecStart(int ms);
void MainPirelTimerEnable(bool on);

// "CALL sp_szlafej(...)": a new draft header; the key the procedure created,
// -1 when it returned none. Throws SqlError on a server error.
int SzlaFejCall(int ugyfel, const QString& szlatip, bool fa, bool termdij,
                const QString& felhasznalo, int telephely);
// The payment type's row by its code (an empty record when unknown).
QSqlRecord FiztipRecord(int fiztip);
// A customer's booked, unpaid invoices of kind "S" in ascending key order.
struct TKifizetSor {
    int szla = 0;
    double brutto = 0;
    double penzfizetve = 0;
};
QList<TKifizetSor> KifizetSorok(int ugyfel);
// Stores the PDF copy of a document.
void SzlaPdfMent(int szla, const QByteArray& pdf);
// "CALL sp_pirelell(k)": the pre-send check's code and text; false when the
// procedure returned no row.
bool PirelEll(int szla, int* code, QString* text);
