// The invoice list's delimited export ("Excelbe" to a .csv file, every invoice
// of the list, the default options) against its floor: libmariadb streaming
// the same statement (mysql_use_result) into the same text, the fields joined
// by the separator with the same escapes, the dates dotted and the text
// converted to Windows-1250 by the server (SET NAMES cp1250), written with
// stdio. Both run in this one process in turns, program then floor, RUNS
// times after a warm-up pair, on connections of the program's account (the
// server of PENNAR_DB_SOCKET or PENNAR_DB_HOST/PORT, PENNAR_DB_USER and
// PENNAR_DB_PASSWORD); it prints the medians and the median of the pairs'
// ratios, and whether the two files are the same byte for byte. The
// program's time includes the count of the rows that its progress bar
// shows; the count's own time is printed beside it.
//   export_csv_ratio [DATABASE] [RUNS]     (bench_large, 5)
#include "bench/support/BenchServer.h"
#include "bench/support/MsgBoxAnswer.h"
#include "exports/Hatarolt.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "main_window/ListaExport.h"
#include "main_window/Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <mysql.h>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The floor: Sql's rows as the delimited file writes them with the default
// options (";" between the fields, no qualifier, CR LF after each line, a
// backslash doubled and a line break written as "\n", in a memo the
// separator made a comma), in Windows-1250. Returns the rows written.
long floorExport(const ConnParams& p, const QByteArray& sql, const QString& path) {
    MYSQL* h = mysql_init(nullptr);
    const QByteArray host = p.host.toUtf8(), user = p.user.toUtf8(), pwd = p.password.toUtf8(),
                     db = p.database.toUtf8();
    const bool socket = p.host.startsWith(QLatin1Char('/'));
    mysql_optionsv(h, MYSQL_SET_CHARSET_NAME, "cp1250");
    if (mysql_real_connect(h, socket ? nullptr : host.constData(), user.constData(),
                           pwd.constData(), db.constData(), unsigned(socket ? 0 : p.port),
                           socket ? host.constData() : nullptr, 0) == nullptr ||
        mysql_real_query(h, sql.constData(), sql.size()) != 0) {
        std::fprintf(stderr, "floor: %s\n", mysql_error(h));
        mysql_close(h);
        return -1;
    }
    MYSQL_RES* r = mysql_use_result(h);
    const unsigned n = mysql_num_fields(r);
    const MYSQL_FIELD* fs = mysql_fetch_fields(r);
    std::vector<char> kind(n); // 'd' a date, 'm' a memo, ' ' else
    for (unsigned i = 0; i < n; ++i) {
        const enum_field_types t = fs[i].type;
        kind[i] = t == MYSQL_TYPE_DATE || t == MYSQL_TYPE_NEWDATE || t == MYSQL_TYPE_DATETIME ||
                          t == MYSQL_TYPE_TIMESTAMP
                      ? 'd'
                  : (t == MYSQL_TYPE_BLOB || t == MYSQL_TYPE_TINY_BLOB ||
                     t == MYSQL_TYPE_MEDIUM_BLOB || t == MYSQL_TYPE_LONG_BLOB)
                      ? (fs[i].charsetnr == 63 ? 'b' : 'm')
                      : ' ';
    }
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    std::vector<char> line;
    line.reserve(1 << 16);
    for (unsigned i = 0; i < n; ++i) {
        if (i > 0)
            line.push_back(';');
        line.insert(line.end(), fs[i].name, fs[i].name + fs[i].name_length);
    }
    line.push_back('\r');
    line.push_back('\n');
    long rows = 0;
    while (MYSQL_ROW row = mysql_fetch_row(r)) {
        const unsigned long* len = mysql_fetch_lengths(r);
        for (unsigned i = 0; i < n; ++i) {
            if (i > 0)
                line.push_back(';');
            if (row[i] == nullptr)
                continue;
            if (kind[i] == 'b') {
                line.insert(line.end(), {'B', 'L', 'O', 'B'});
                continue;
            }
            const size_t from = line.size();
            const char* s = row[i];
            for (unsigned long k = 0; k < len[i]; ++k) {
                const char c = s[k];
                if (c == '\\') {
                    line.push_back('\\');
                    line.push_back('\\');
                } else if (c == '\r') {
                    line.push_back('\\');
                    line.push_back('n');
                } else if (c == '\n') {
                    if (k == 0 || s[k - 1] != '\r') {
                        line.push_back('\\');
                        line.push_back('n');
                    }
                } else {
                    line.push_back(kind[i] == 'm' && c == ';' ? ',' : c);
                }
            }
            if (kind[i] == 'd' && line.size() - from >= 10 && line[from + 4] == '-' &&
                line[from + 7] == '-')
                line[from + 4] = line[from + 7] = '.';
        }
        line.push_back('\r');
        line.push_back('\n');
        ++rows;
        if (line.size() > (1 << 16)) {
            std::fwrite(line.data(), 1, line.size(), f);
            line.clear();
        }
    }
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
    mysql_free_result(r);
    mysql_close(h);
    return rows;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    ConnParams p = benchServerParams();
    p.database = a.size() > 1 ? a[1] : QStringLiteral("bench_large");
    const int runs = a.size() > 2 ? std::max(1, a[2].toInt()) : 5;
    static MsgBoxAnswer boxes{IdNo};
    QTemporaryDir dir;
    segedInitFor(dir.path());
    Beall = TBeall{};
    QStringList args{QStringLiteral("Pennar"), QStringLiteral("--db-name=") + p.database,
                     QStringLiteral("--db-user=") + p.user, QStringLiteral("--db-host=") + p.host};
    if (!p.host.startsWith(QLatin1Char('/')))
        args << QStringLiteral("--db-port=") + QString::number(p.port);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!p.password.isEmpty())
        env.insert(QStringLiteral("PENNAR_DB_PASSWORD"), p.password);
    auto w = std::make_unique<Tfrm_Main>();
    if (!w->FormCreate(args, env)) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    w->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w->lists().selectView(ViewSzla);
    const QString sql = listaExportSql(*w->lists().dataset(ViewSzla));
    const QString countSql = listaExportCountSql(*w->lists().dataset(ViewSzla));
    const QString programFile = dir.filePath(QStringLiteral("program.csv"));
    const QString floorFile = dir.filePath(QStringLiteral("floor.csv"));
    std::vector<double> prog, floor, ratio, count;
    qint64 rows = 0;
    long floorRows = 0;
    try {
        for (int i = 0; i <= runs; ++i) {
            QElapsedTimer t;
            t.start();
            auto src = sqlExportSource(sql, countSql);
            const double counted = double(t.nsecsElapsed()) / 1e9;
            rows = hataroltWriteDelimited(*src, programFile, THataroltOptions{}).valueOr(-1);
            src.reset();
            const double a1 = double(t.nsecsElapsed()) / 1e9;
            t.restart();
            floorRows = floorExport(p, sql.toUtf8(), floorFile);
            const double b1 = double(t.nsecsElapsed()) / 1e9;
            std::fprintf(stderr, "%s %d: program %.3f s (count %.3f s), floor %.3f s\n",
                         i == 0 ? "warm-up" : "pair", i, a1, counted, b1);
            if (i == 0)
                continue;
            prog.push_back(a1);
            floor.push_back(b1);
            count.push_back(counted);
            ratio.push_back(a1 / b1);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const QByteArray pa = fileBytes(programFile), fa = fileBytes(floorFile);
    std::printf("rows: program %lld, floor %ld; file %.1f MB; the same bytes: %s\n",
                static_cast<long long>(rows), floorRows, double(pa.size()) / 1e6,
                pa == fa ? "yes" : "NO");
    std::printf("delimited export against libmariadb: %.3f s (of it the count %.3f s) against "
                "%.3f s (medians of %d), ratio %.2f (median of the pairs; pairs %.2f-%.2f)\n",
                median(prog), median(count), median(floor), runs, median(ratio),
                *std::min_element(ratio.begin(), ratio.end()),
                *std::max_element(ratio.begin(), ratio.end()));
    w.reset();
    return 0;
}
