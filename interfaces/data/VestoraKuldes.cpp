// The document store's sending record and the log of sent documents.
#include "interfaces/data/VestoraKuldes.h"

#include "foundation/codes/YesNo.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"

#include <QSqlRecord>
#include <QVariant>

namespace vestoradata {

namespace {

const QString kMunka = QStringLiteral("a bizonylat Vestora küldése");

int firstInt(const QList<QSqlRecord>& rows) {
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

} // namespace

// Two workstations claiming the same document can meet in a deadlock; the
// guard runs the claim again, and the routine's locked read still lets only
// one of them win.
bool KuldesStore::foglal(int szla, const QString& jel, int lejaratSec) const {
    return db::runTransactionValue(kMunka, [&] {
               return firstInt(sqlRows(QStringLiteral("CALL sp_vestora_foglal(?, ?, ?)"),
                                       {szla, jel, lejaratSec}));
           }) == 1;
}

bool KuldesStore::kesz(int szla, const QString& jel, int dokumentum) const {
    return db::runTransactionValue(kMunka, [&] {
        return firstInt(sqlRows(QStringLiteral("CALL sp_vestora_kesz(?, ?, ?)"),
                                {szla, jel, dokumentum})) == 1;
    });
}

void KuldesStore::hiba(int szla, const QString& jel, const QString& reason) const {
    db::runTransaction(kMunka, [&] {
        sqlExec(QStringLiteral("CALL sp_vestora_hiba(?, ?, ?)"), {szla, jel, reason.left(255)});
    });
}

bool KuldesStore::kuldve(int szla) const {
    return sqlInt(QStringLiteral("SELECT COUNT(*) FROM vestora_kuldes WHERE szla = ? AND kuldve IS "
                                 "NOT NULL"),
                  {szla}, 0) > 0;
}

void kuldesNaploz(int mozgas, bool ezszamla, const QString& felhasznalo, const QString& emil) {
    db::runTransaction(QStringLiteral("a küldés naplózása"), [&] {
        sqlExec(QStringLiteral("CALL sp_mozgas_kuldve(?, ?, ?, ?)"),
                {mozgas, yesNoSql(ezszamla), felhasznalo.left(15), emil.left(100)});
    });
}

} // namespace vestoradata
