// What the lower windows use of the main window without linking it.
#include "foundation/app/MainServices.h"

#include "foundation/codes/DocKind.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlText.h"
#include "foundation/db/Tranzakcio.h"

#include <QSqlError>
#include <QSqlQuery>

// One hooks record serves the whole program and is created on first use. The main window fills its
// members, and each wrapper below tests its member before calling it.
TMainHooks& MainHooks() {
    static TMainHooks hooks;
    return hooks;
}

void MainNezetValt(int view) {
    if (MainHooks().nezetValt)
        MainHooks().nezetValt(view);
}
// While the hook is unset this answers -1; the bool wrappers answer false and MainSzlaValue an
// empty QVariant.
int MainCurrentView() {
    return MainHooks().currentView ? MainHooks().currentView() : -1;
}
bool MainSzlaOpen() {
    return MainHooks().szlaOpen && MainHooks().szlaOpen();
}
void MainSzlaRefresh() {
    if (MainHooks().szlaRefresh)
        MainHooks().szlaRefresh();
}
bool MainSzlaLocate(int szla) {
    return MainHooks().szlaLocate && MainHooks().szlaLocate(szla);
}
QVariant MainSzlaValue(const QString& field) {
    return MainHooks().szlaValue ? MainHooks().szlaValue(field) : QVariant();
}
void MainProgressShow(int maximum) {
    if (MainHooks().progressShow)
        MainHooks().progressShow(maximum);
}
void MainProgressPosition(int position) {
    if (MainHooks().progressPosition)
        MainHooks().progressPosition(position);
}
void MainProgressHide() {
    if (MainHooks().progressHide)
        MainHooks().progressHide();
}
void MainTimerSecStart(int ms) {
    if (MainHooks().timerSecStart)
        MainHooks().timerSecStart(ms);
}
void MainPirelTimerEnable(bool on) {
    if (MainHooks().pirelTimerEnable)
        MainHooks().pirelTimerEnable(on);
}

namespace {

// Runs sql forward-only on MainDb. A failure throws SqlError carrying the statement text, and the
// returned query stands before its first row.
QSqlQuery run(const QString& sql) {
    QSqlQuery q(MainDb());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw SqlError::fromQt(q.lastError(), sql);
    return q;
}

QString flag(bool b) {
    return yesNoLiteral(b);
}

} // namespace

int SzlaFejCall(int ugyfel, const QString& szlatip, bool fa, bool termdij,
                const QString& felhasznalo, int telephely) {
    // Integers are written with QString::number, strings go through SqlQuote, and the booleans as
    // the text yesNoLiteral gives.
    QSqlQuery q = run("CALL sp_szlafej(" + QString::number(ugyfel) + "," + SqlQuote(szlatip) + "," +
                      flag(fa) + "," + flag(termdij) + "," + SqlQuote(felhasznalo) + "," +
                      QString::number(telephely) + ");");
    // Only the first row's szla column is read. No row, or a key of zero or below, becomes -1.
    const int key = q.next() ? q.record().value(QStringLiteral("szla")).toInt() : -1;
    q.finish();
    return key > 0 ? key : -1;
}

QSqlRecord FiztipRecord(int fiztip) {
    QSqlQuery q = run("SELECT * FROM fiztip WHERE fiztip=" + QString::number(fiztip) + ";");
    return q.next() ? q.record() : QSqlRecord();
}

QList<TKifizetSor> KifizetSorok(int ugyfel) {
    // Only booked invoices take payments: a draft's amounts may still change.
    QSqlQuery q = run("SELECT szla, brutto, COALESCE(penzfizetve, 0) FROM szla WHERE (ugyfel = " +
                      QString::number(ugyfel) + ") AND (fizetve = 'N') AND (szlatip = '" +
                      toSql(DocKind::Invoice) + "') AND (konyvelve = 'I') ORDER BY szla;");
    QList<TKifizetSor> out;
    // COALESCE turns a NULL paid amount into 0; both amounts come back as double.
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble()});
    return out;
}

void SzlaPdfMent(int szla, const QByteArray& pdf) {
    // The PDF goes as a bound value rather than spliced into the SQL text, so its binary bytes
    // pass unchanged. RunStatement gets a Hungarian description of the work and the statement as a
    // lambda.
    db::RunStatement(
        QStringLiteral("a(z) %1 azonosítójú bizonylat PDF másolatának mentése").arg(szla),
        [&] {
            QSqlQuery q(MainDb());
            q.prepare(QStringLiteral("INSERT INTO szla_pdf (szla, pdf) VALUES (?, ?)"));
            q.addBindValue(szla);
            q.addBindValue(pdf);
            if (!q.exec())
                throw SqlError::fromQt(q.lastError(), QStringLiteral("INSERT INTO szla_pdf"));
        },
        MainDb());
}

bool PirelEll(int szla, int* code, QString* text) {
    QSqlQuery q = run("CALL sp_pirelell(" + QString::number(szla) + ");");
    // With no row, code and text keep whatever the caller had put in them.
    if (!q.next())
        return false;
    *code = q.record().value(QStringLiteral("pirelhiba")).toInt();
    *text = q.record().value(QStringLiteral("pirelhiba_nev")).toString();
    return true;
}
