// The column table and store of mszam_dok.
#include "master_data/data/MszamDok.h"

#include <QFileInfo>

namespace masterdata {

const Table<MszamDok>& mszamDokTable() {
    static const Table<MszamDok> table(
        QStringLiteral("mszam_dok"),
        {intColumn<MszamDok>("mszam_dok", &MszamDok::mszam_dok, KeyKind::Auto),
         textColumn<MszamDok>("munkaszam", &MszamDok::munkaszam),
         textColumn<MszamDok>("doknev", &MszamDok::doknev),
         textColumn<MszamDok>("doknev_rovid", &MszamDok::doknev_rovid),
         dateColumn<MszamDok>("datum", &MszamDok::datum)});
    return table;
}

int MszamDokStore::attach(const QString& job, const QString& path) const {
    MszamDok d;
    d.munkaszam = job;
    d.doknev = path;
    // Only the file name is kept here, cut to its first 75 characters; the full path chosen stays
    // in doknev.
    d.doknev_rovid = QFileInfo(path).fileName().left(75);
    db::runTransaction(
        QStringLiteral("a csatolt dokumentum mentése"),
        [&] {
            // The date is read from the server inside the same unit as the insert. If the query
            // yields no row, datum stays empty.
            QSqlQuery today = runBound(db(), QStringLiteral("SELECT CURDATE()"), {});
            d.datum = today.next() ? std::optional<QDate>(today.value(0).toDate()) : std::nullopt;
            insertIn(d);
        },
        db());
    // The lambda captured d by reference, so this returns the key that insertIn left in d.
    return d.mszam_dok;
}

} // namespace masterdata
