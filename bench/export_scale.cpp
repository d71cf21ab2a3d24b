// One export of the last year of a generated database, as a process of its
// own, so that bench/export-ratio can time it in turns against the mariadb
// client reading the same rows:
//   export_scale nav|kulcs|novitax DATABASE        writes the export
//   export_scale nav|kulcs|novitax DATABASE --sql  prints its SELECTs
//   ... --years N  the last N years instead of one (the peak memory of two
//                  spans shows whether it grows with the documents)
//   ... --keep DIR the files are written into DIR and kept there (to compare
//                  a change's output with the one before it byte by byte)
// The tax-audit XML covers the keys of the year's documents, the Kulcs-Soft
// and Novitax files the year by issue date. Connects like the tests
// (PENNAR_DB_SOCKET or PENNAR_DB_HOST/PORT, PENNAR_DB_USER). Prints the rows
// written (the tax-audit XML's invoices), the bytes and the peak memory on
// stderr.
#include "bench/support/BenchServer.h"
#include "foundation/app/BeallitBetolt.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "interfaces/Konyveles.h"
#include "interfaces/NavXml.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <sys/resource.h>

namespace {

int years = 1;

QDate yearFrom() {
    return QDate::currentDate().addYears(-years).addDays(1);
}

QDate yearTo() {
    return QDate::currentDate();
}

// The statements each export reads its rows with, values inlined, in the
// order it reads them.
QStringList statements(const QString& mode, int firstKey, int lastKey) {
    const SqlCond year{QStringLiteral("dat_kiadva BETWEEN ? AND ?"), {yearFrom(), yearTo()}};
    if (mode == QLatin1String("nav")) {
        const QString keys = sqlWithLiterals(navxml::keyCondition(firstKey, lastKey));
        return {QStringLiteral("SELECT * FROM vw_navszla1 WHERE ") + keys +
                    QStringLiteral(" ORDER BY szla"),
                QStringLiteral("SELECT * FROM vw_navszla2 WHERE ") + keys +
                    QStringLiteral(" ORDER BY szla, sor"),
                QStringLiteral("SELECT * FROM vw_navszla3 WHERE ") + keys +
                    QStringLiteral(" ORDER BY szla, adokulcs"),
                QStringLiteral("SELECT * FROM vw_navszla4 WHERE ") + keys +
                    QStringLiteral(" ORDER BY szla")};
    }
    const QString cond = sqlWithLiterals(year);
    if (mode == QLatin1String("kulcs"))
        return {QStringLiteral("SELECT * FROM vw_kulcscsv WHERE ") + cond +
                    QStringLiteral(" ORDER BY szla"),
                QStringLiteral("SELECT * FROM vw_kulcs001 WHERE ") + cond +
                    QStringLiteral(" ORDER BY szla, afakulcs"),
                QStringLiteral("SELECT * FROM vw_kulcs002 WHERE ") + cond +
                    QStringLiteral(" ORDER BY szla, sor")};
    return {QStringLiteral("SELECT * FROM vw_novitax_szla WHERE ") + cond +
            QStringLiteral(" ORDER BY dat_kiadva, szamlaszam")};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3 || !QStringList{"nav", "kulcs", "novitax"}.contains(a[1])) {
        std::fprintf(stderr,
                     "usage: export_scale nav|kulcs|novitax DATABASE [--sql] [--years N]\n");
        return 2;
    }
    const QString mode = a[1];
    const qsizetype yearsAt = a.indexOf(QStringLiteral("--years"));
    if (yearsAt > 0 && yearsAt + 1 < a.size())
        years = qMax(1, a[yearsAt + 1].toInt());
    ConnParams p = benchServerParams();
    p.database = a[2];
    try {
        openMainConnection(p);
        beallitBetolt();
        const QVariantList year{yearFrom(), yearTo()};
        const int firstKey = sqlInt(
            QStringLiteral("SELECT MIN(szla) FROM szla WHERE dat_kiadva BETWEEN ? AND ?"), year, 0);
        const int lastKey = sqlInt(
            QStringLiteral("SELECT MAX(szla) FROM szla WHERE dat_kiadva BETWEEN ? AND ?"), year, 0);
        if (a.contains(QStringLiteral("--sql"))) {
            for (const QString& s : statements(mode, firstKey, lastKey))
                std::printf("%s;\n", s.toUtf8().constData());
            return 0;
        }
        QTemporaryDir temporary;
        const qsizetype keepAt = a.indexOf(QStringLiteral("--keep"));
        const QDir dir(keepAt > 0 && keepAt + 1 < a.size() ? a[keepAt + 1] : temporary.path());
        const QString path = dir.filePath(QStringLiteral("export.out"));
        qint64 rows = 0;
        if (mode == QLatin1String("nav")) {
            const navxml::Result r =
                navxml::writeNavXmlFile({firstKey, lastKey, -1}, true, path, QDate::currentDate());
            if (!r.written()) {
                std::fprintf(stderr, "%s\n", navxml::problemText(r.problems).toUtf8().constData());
                return 1;
            }
            rows = r.invoices;
        } else if (mode == QLatin1String("kulcs")) {
            TKulcsValasztas v;
            v.from = yearFrom();
            v.to = yearTo();
            const Result<bool> written = kulcsExport(v, path);
            if (!written.ok()) {
                std::fprintf(stderr, "%s\n", written.error().toUtf8().constData());
                return 1;
            }
        } else {
            const Result<bool> written = novitaxSzamlak(yearFrom(), yearTo(), path);
            if (!written.ok()) {
                std::fprintf(stderr, "%s\n", written.error().toUtf8().constData());
                return 1;
            }
        }
        qint64 bytes = 0;
        for (const QFileInfo& f : QDir(dir.path()).entryInfoList(QDir::Files))
            bytes += f.size();
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        const QString what = rows > 0 ? QStringLiteral("%1 invoices, ").arg(rows) : QString();
        std::fprintf(stderr, "%s: %s%.1f MB written, peak memory %.1f MB\n",
                     mode.toUtf8().constData(), what.toUtf8().constData(), double(bytes) / 1e6,
                     double(u.ru_maxrss) / 1024.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
