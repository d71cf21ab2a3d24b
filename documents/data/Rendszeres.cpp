// The column table of rendszeres and the recurring invoice run.
#include "documents/data/Rendszeres.h"

#include "documents/data/DocumentStore.h"

namespace docdata {

using namespace db;

const Table<Rendszeres>& rendszeresTable() {
    // Built once, on the first call, as a function-local static whose initialization C++ makes
    // thread-safe; later calls share it. The rendszeres column is the auto key, and each entry
    // maps a column to its member.
    static const Table<Rendszeres> table(
        QStringLiteral("rendszeres"),
        {intColumn<Rendszeres>("rendszeres", &Rendszeres::rendszeres, KeyKind::Auto),
         intColumn<Rendszeres>("sor", &Rendszeres::sor),
         intColumn<Rendszeres>("ugyfel", &Rendszeres::ugyfel),
         textColumn<Rendszeres>("cikkszam", &Rendszeres::cikkszam),
         numberColumn<Rendszeres>("netto", &Rendszeres::netto),
         numberColumn<Rendszeres>("db", &Rendszeres::db),
         dateColumn<Rendszeres>("dat_legutobb", &Rendszeres::dat_legutobb),
         textColumn<Rendszeres>("legutobb", &Rendszeres::legutobb),
         textColumn<Rendszeres>("kovetkezo", &Rendszeres::kovetkezo),
         intColumn<Rendszeres>("intervallum", &Rendszeres::intervallum),
         textColumn<Rendszeres>("megjegyzes", &Rendszeres::megjegyzes),
         textColumn<Rendszeres>("sormegj", &Rendszeres::sormegj),
         intColumn<Rendszeres>("adatb", &Rendszeres::adatb),
         intColumn<Rendszeres>("uzletkoto", &Rendszeres::uzletkoto),
         numberColumn<Rendszeres>("jutalek", &Rendszeres::jutalek),
         intColumn<Rendszeres>("reszlet", &Rendszeres::reszlet),
         intColumn<Rendszeres>("reszletmost", &Rendszeres::reszletmost),
         flagColumnOf<Rendszeres>("kesz", &Rendszeres::kesz)});
    return table;
}

int RendszeresStore::nextSor(int ugyfel) const {
    QSqlQuery q = runBound(
        db_,
        QStringLiteral("SELECT COALESCE(MAX(sor), 0) + 1 FROM rendszeres WHERE ugyfel = :ugyfel"),
        {{QStringLiteral("ugyfel"), ugyfel}});
    return q.next() ? q.value(0).toInt() : 1;
}

int RendszeresStore::generate(int ugyfel, const QString& kind, const QDate& endDate,
                              const QString& user, int key) const {
    // Hands everything to DocumentStore on the same connection and returns its int unchanged.
    return DocumentStore(db_).generateRecurring(ugyfel, kind, endDate, user, key);
}

} // namespace docdata
