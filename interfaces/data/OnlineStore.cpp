// The bound writes of the online reporting client.
#include "interfaces/data/OnlineStore.h"

#include "documents/Kozos.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"
#include "master_data/data/Ugyfel.h"

#include <QVariantList>

namespace onlinedata {

namespace {

void write(int szla, const QString& what, const QString& sql, const QVariantList& values) {
    db::RunStatement(
        SzlaMunka(szla, what), [&] { SqlExec(sql, values); }, MainDb());
}

const QString kWhat = QStringLiteral("online jelentésének rögzítése");

} // namespace

QString OnlineStore::sendState(int szla) const {
    return SqlStr(QStringLiteral("SELECT nav1 FROM szla WHERE szla = ?"), {szla}, QString());
}

void OnlineStore::setSendResult(int szla, const QString& funcCode, const QString& trid) {
    write(szla, kWhat, QStringLiteral("UPDATE szla SET nav1 = ?, trid = ? WHERE szla = ?"),
          {funcCode, trid, szla});
}

void OnlineStore::setAccepted(int szla, const QString& trid) {
    write(szla, kWhat, QStringLiteral("UPDATE szla SET nav1 = 'OK', trid = ? WHERE szla = ?"),
          {trid, szla});
}

void OnlineStore::setDone(int szla, const QString& trid) {
    write(szla, kWhat,
          QStringLiteral("UPDATE szla SET nav1 = 'OK', nav2 = 'DONE', trid = ? WHERE szla = ?"),
          {trid, szla});
}

void OnlineStore::setStatus(int szla, const QString& status) {
    write(szla, kWhat, QStringLiteral("UPDATE szla SET nav2 = ? WHERE szla = ?"), {status, szla});
}

void OnlineStore::markAsked(int szla) {
    write(szla, kWhat, QStringLiteral("UPDATE szla SET pirelido = NOW() WHERE szla = ?"), {szla});
}

void OnlineStore::markTaxNumberChecked(int szla) {
    db::RunTransaction(
        SzlaMunka(szla, kWhat),
        [&] {
            const int ugyfel =
                SqlInt(QStringLiteral("SELECT ugyfel FROM szla WHERE szla = ?"), {szla}, 0);
            if (ugyfel > 0)
                masterdata::UgyfelStore().markTaxNumberChecked(ugyfel);
        },
        MainDb());
}

void OnlineStore::setMismatch(int szla) {
    write(szla, kWhat, QStringLiteral("UPDATE szla SET nav1 = 'ERROR' WHERE szla = ?"), {szla});
}

void OnlineStore::logExchange(int szla, int tipus, const QString& message) {
    write(szla, QStringLiteral("online naplózása"),
          QStringLiteral("INSERT INTO szla_pirel (szla, tipus, xmltext) VALUES (?, ?, ?)"),
          {szla, tipus, message});
}

} // namespace onlinedata
