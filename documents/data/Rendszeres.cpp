// The column table of rendszeres and the recurring invoice run.
#include "documents/data/Rendszeres.h"

#include <QSqlError>

namespace docdata {

using namespace db;

const Table<Rendszeres>& RendszeresTable() {
    static const Table<Rendszeres> table(
        QStringLiteral("rendszeres"),
        {IntColumn<Rendszeres>("rendszeres", &Rendszeres::rendszeres, KeyKind::Auto),
         IntColumn<Rendszeres>("sor", &Rendszeres::sor),
         IntColumn<Rendszeres>("ugyfel", &Rendszeres::ugyfel),
         TextColumn<Rendszeres>("cikkszam", &Rendszeres::cikkszam),
         NumberColumn<Rendszeres>("netto", &Rendszeres::netto),
         NumberColumn<Rendszeres>("db", &Rendszeres::db),
         DateColumn<Rendszeres>("dat_legutobb", &Rendszeres::dat_legutobb),
         TextColumn<Rendszeres>("legutobb", &Rendszeres::legutobb),
         TextColumn<Rendszeres>("kovetkezo", &Rendszeres::kovetkezo),
         IntColumn<Rendszeres>("intervallum", &Rendszeres::intervallum),
         TextColumn<Rendszeres>("megjegyzes", &Rendszeres::megjegyzes),
         TextColumn<Rendszeres>("sormegj", &Rendszeres::sormegj),
         IntColumn<Rendszeres>("adatb", &Rendszeres::adatb),
         IntColumn<Rendszeres>("uzletkoto", &Rendszeres::uzletkoto),
         NumberColumn<Rendszeres>("jutalek", &Rendszeres::jutalek),
         IntColumn<Rendszeres>("reszlet", &Rendszeres::reszlet),
         IntColumn<Rendszeres>("reszletmost", &Rendszeres::reszletmost),
         FlagColumn<Rendszeres>("kesz", &Rendszeres::kesz)});
    return table;
}

int RendszeresStore::nextSor(int ugyfel) const {
    QSqlQuery q = RunBound(
        db_,
        QStringLiteral("SELECT COALESCE(MAX(sor), 0) + 1 FROM rendszeres WHERE ugyfel = :ugyfel"),
        {{QStringLiteral("ugyfel"), ugyfel}});
    return q.next() ? q.value(0).toInt() : 1;
}

int RendszeresStore::generate(int ugyfel, const QString& kind, const QDate& endDate,
                              const QString& user, int key) const {
    int szla = 0;
    // The routine is a transaction of its own: the guard runs it as one
    // statement and calls it again after a conflict it rolled back whole.
    db::RunStatement(
        QStringLiteral("a rendszeres tételek számlázása"),
        [&] {
            szla = 0;
            // The texts travel bound into session variables; a CALL's result
            // rows are read from a plain statement.
            RunBound(db_,
                     QStringLiteral("SET @pennar_tip = :tip, @pennar_datum = :datum, "
                                    "@pennar_user = :user"),
                     {{QStringLiteral("tip"), kind.left(1)},
                      {QStringLiteral("datum"), endDate},
                      {QStringLiteral("user"), user.left(15)}});
            QSqlQuery q(db_);
            if (!q.exec(QStringLiteral("CALL sp_genrendszeres(%1, @pennar_tip, @pennar_datum, "
                                       "@pennar_user, %2)")
                            .arg(ugyfel)
                            .arg(key)))
                throw SqlError::fromQt(q.lastError());
            if (q.next())
                szla = q.value(0).toInt();
            while (q.nextResult()) {
            }
        },
        db_);
    return szla;
}

} // namespace docdata
