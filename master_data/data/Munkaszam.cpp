// The column table and store of munkaszam.
#include "master_data/data/Munkaszam.h"

namespace masterdata {

// Built once on the first call and shared by MunkaszamStore; munkaszam is the key. megjegyzes goes
// through a nullable text column, matching its std::optional field, while the other texts do not.
const Table<Munkaszam>& munkaszamTable() {
    static const Table<Munkaszam> table(
        QStringLiteral("munkaszam"),
        {textColumn<Munkaszam>("munkaszam", &Munkaszam::munkaszam, KeyKind::Typed),
         textColumn<Munkaszam>("munkaszam_nev", &Munkaszam::munkaszam_nev),
         textColumn<Munkaszam>("szerzodes", &Munkaszam::szerzodes),
         intColumn<Munkaszam>("ugyfel", &Munkaszam::ugyfel),
         dateColumn<Munkaszam>("datum", &Munkaszam::datum),
         dateColumn<Munkaszam>("dat_tervhatid", &Munkaszam::dat_tervhatid),
         dateColumn<Munkaszam>("dat_hatid", &Munkaszam::dat_hatid),
         flagColumnOf<Munkaszam>("lezarva", &Munkaszam::lezarva),
         dateColumn<Munkaszam>("dat_lezar", &Munkaszam::dat_lezar),
         intColumn<Munkaszam>("munkaszam_statusz", &Munkaszam::munkaszam_statusz),
         intColumn<Munkaszam>("statusz", &Munkaszam::statusz),
         nullTextColumn<Munkaszam>("megjegyzes", &Munkaszam::megjegyzes)});
    return table;
}

bool MunkaszamStore::close(const QString& job) const {
    bool found = false;
    db::runTransaction(
        QStringLiteral("a munkaszám lezárása"),
        [&] {
            // When the date query yields no row, day is a null QVariant, and dat_lezar is written
            // as null.
            QSqlQuery today = runBound(db(), QStringLiteral("SELECT CURDATE()"), {});
            const QVariant day = today.next() ? today.value(0) : QVariant();
            // Both the mark and the date go in a single updateColumns call within the unit. Its
            // result becomes found, which close returns after the unit ends.
            found = updateColumns(job, {{QStringLiteral("lezarva"), flagValue(true)},
                                        {QStringLiteral("dat_lezar"), day}});
        },
        db());
    return found;
}

bool MunkaszamStore::setStatus(const QString& job, int status) const {
    // Opens no unit of its own and returns updateColumns' result as it is.
    return updateColumns(job, {{QStringLiteral("munkaszam_statusz"), status}});
}

} // namespace masterdata
