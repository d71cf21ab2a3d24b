// The bound writes of the online reporting client.
#include "interfaces/data/OnlineStore.h"

#include "documents/Kozos.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"

#include <QSqlQuery>
#include <QVariantList>

namespace onlinedata {

namespace {

void write(int szla, const QString& what, const QString& sql, const QVariantList& values) {
    db::RunStatement(
        SzlaMunka(szla, what),
        [&] {
            QSqlQuery q(MainDb());
            ExecBound(q, sql, values);
        },
        MainDb());
}

// A service's text as the columns hold it: a missing one is an empty text,
// never NULL.
QVariant text(const QString& s) {
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

const QString kWhat = QStringLiteral("online jelentésének rögzítése");

} // namespace

QString OnlineStore::sendState(int szla) const {
    QSqlQuery q(MainDb());
    q.setForwardOnly(true);
    ExecBound(q, QStringLiteral("SELECT nav1 FROM szla WHERE szla = ?"), {szla});
    return q.next() ? q.value(0).toString() : QString();
}

void OnlineStore::setSendResult(int szla, const QString& funcCode, const QString& trid) {
    write(szla, kWhat, QStringLiteral("UPDATE szla SET nav1 = ?, trid = ? WHERE szla = ?"),
          {text(funcCode), text(trid), szla});
}

void OnlineStore::setAccepted(int szla, const QString& trid) {
    write(szla, kWhat, QStringLiteral("UPDATE szla SET nav1 = 'OK', trid = ? WHERE szla = ?"),
          {text(trid), szla});
}

void OnlineStore::setDone(int szla, const QString& trid) {
    write(szla, kWhat,
          QStringLiteral("UPDATE szla SET nav1 = 'OK', nav2 = 'DONE', trid = ? WHERE szla = ?"),
          {text(trid), szla});
}

void OnlineStore::setStatus(int szla, const QString& status) {
    write(szla, kWhat, QStringLiteral("UPDATE szla SET nav2 = ? WHERE szla = ?"),
          {text(status), szla});
}

void OnlineStore::markTaxNumberChecked(int szla) {
    write(szla, kWhat,
          QStringLiteral("UPDATE ugyfel, szla SET ugyfel.adoszamellenorizve = CURDATE() "
                         "WHERE (szla.ugyfel = ugyfel.ugyfel) AND (szla.szla = ?)"),
          {szla});
}

void OnlineStore::logExchange(int szla, int tipus, const QString& message) {
    write(szla, QStringLiteral("online naplózása"),
          QStringLiteral("INSERT INTO szla_pirel (szla, tipus, xmltext) VALUES (?, ?, ?)"),
          {szla, tipus, text(message)});
}

} // namespace onlinedata
