// The item import of N new items (default 50,000; the file of bench_imports:
// code, two names, price, unit and VAT code) against its floor: LOAD DATA
// LOCAL of the same file into the item table through libmariadb, one
// statement, the file's six columns (the price's decimal comma made a point);
// the table's triggers add the search pieces row by row there.
// Both run in this one process in turns, the import then the floor, RUNS
// times after a warm-up pair, each on the database as it was (the rows of the
// round before removed, untimed); the import from the file's bytes (decoding,
// reading, checking, writing) to its result. Connections of the account of
// PENNAR_DB_USER / PENNAR_DB_PASSWORD (the program's account) on the server
// of PENNAR_DB_SOCKET or PENNAR_DB_HOST/PORT. Prints the medians, the median
// of the pairs' ratios and whether both stored the same values in the file's
// columns.
//   import_ratio [DATABASE] [RUNS] [N]     (bench_large, 5, 50000)
#include "bench/support/BenchServer.h"
#include "bench/support/ItemFile.h"
#include "foundation/app/BeallitBetolt.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "interfaces/TorzsImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <mysql.h>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void removeImported() {
    sqlExec(QStringLiteral("DELETE FROM cikkszam WHERE cikkszam LIKE 'IMPB%'"));
}

// The imported rows' file columns, summed up: their count and a checksum.
QString imported() {
    return sqlStr(
        QStringLiteral(
            "SELECT CONCAT(COUNT(*), ' rows, checksum ', COALESCE(SUM(CRC32(CONCAT_WS('|', "
            "cikkszam, cikkszam_nev, cikkszam_nev2, netto, mert, afakod))), 0)) "
            "FROM cikkszam WHERE cikkszam LIKE 'IMPB%'"),
        QString());
}

bool floorLoad(const ConnParams& p, const QString& path) {
    MYSQL* h = mysql_init(nullptr);
    const QByteArray host = p.host.toUtf8(), user = p.user.toUtf8(), pwd = p.password.toUtf8(),
                     db = p.database.toUtf8();
    const bool socket = p.host.startsWith(QLatin1Char('/'));
    const unsigned local = 1;
    mysql_optionsv(h, MYSQL_OPT_LOCAL_INFILE, &local);
    mysql_optionsv(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray load = "LOAD DATA LOCAL INFILE '" + QFile::encodeName(path) +
                            "' INTO TABLE cikkszam CHARACTER SET cp1250 FIELDS TERMINATED BY ';' "
                            "LINES TERMINATED BY '\\r\\n' IGNORE 1 LINES "
                            "(cikkszam, cikkszam_nev, cikkszam_nev2, @netto, mert, afakod) "
                            "SET netto = REPLACE(@netto, ',', '.')";
    const bool ok =
        mysql_real_connect(h, socket ? nullptr : host.constData(), user.constData(),
                           pwd.constData(), db.constData(), unsigned(socket ? 0 : p.port),
                           socket ? host.constData() : nullptr, 0) != nullptr &&
        mysql_real_query(h, load.constData(), load.size()) == 0;
    if (!ok)
        std::fprintf(stderr, "floor: %s\n", mysql_error(h));
    mysql_close(h);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    ConnParams p = benchServerParams();
    p.database = a.size() > 1 ? a[1] : QStringLiteral("bench_large");
    const int runs = a.size() > 2 ? std::max(1, a[2].toInt()) : 5;
    const int n = a.size() > 3 ? std::max(1, a[3].toInt()) : 50000;
    const QByteArray file = benchItemFile(n, ",5", "Import\xe1lt cikk");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cikkek.csv"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QStringList columns = {QStringLiteral("cikkszam"),      QStringLiteral("cikkszam_nev"),
                                 QStringLiteral("cikkszam_nev2"), QStringLiteral("netto"),
                                 QStringLiteral("mert"),          QStringLiteral("afakod")};
    std::vector<double> prog, floor, ratio;
    QString programRows, floorRows;
    try {
        openMainConnection(p);
        beallitBetolt();
        for (int i = 0; i <= runs; ++i) {
            removeImported();
            QElapsedTimer t;
            t.start();
            const TorzsEredmeny e =
                torzsImport(TorzsCel::Cikk, torzsCsvFeldolgoz(torzsSzoveg(file, false)), columns,
                            TorzsModszer::BetoltModosit);
            const double a1 = double(t.nsecsElapsed()) / 1e9;
            if (e.uj != n || !e.elutasitott.isEmpty()) {
                std::fprintf(stderr, "the import stored %d of %d rows\n", e.uj, n);
                return 1;
            }
            programRows = imported();
            removeImported();
            t.restart();
            if (!floorLoad(p, path))
                return 1;
            const double b1 = double(t.nsecsElapsed()) / 1e9;
            floorRows = imported();
            std::fprintf(stderr, "%s %d: import %.3f s, LOAD DATA %.3f s\n",
                         i == 0 ? "warm-up" : "pair", i, a1, b1);
            if (i == 0)
                continue;
            prog.push_back(a1);
            floor.push_back(b1);
            ratio.push_back(a1 / b1);
        }
        removeImported();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("stored: import %s; LOAD DATA %s (%s)\n", qPrintable(programRows),
                qPrintable(floorRows), programRows == floorRows ? "the same" : "DIFFERENT");
    std::printf("import of %d new items against LOAD DATA: %.3f s against %.3f s (medians of %d), "
                "ratio %.2f (median of the pairs; pairs %.2f-%.2f)\n",
                n, median(prog), median(floor), runs, median(ratio),
                *std::min_element(ratio.begin(), ratio.end()),
                *std::max_element(ratio.begin(), ratio.end()));
    return 0;
}
