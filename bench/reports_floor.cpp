// The sales browser, the revenue charts and the VAT summary against their
// floor on generated data: each report for the year up to today, timed as
// the user waits for it, in turns with a bare aggregate of the same
// documents and lines (a plain GROUP BY over the headers and lines, no money
// rule, read whole through the same connection), A B A B:
//   reports_floor [ROUNDS] [FILTER]
// ROUNDS pairs after one untimed pair (5 by default, at least 3); FILTER, a
// regular expression, limits the reports by their name. Prints per report
// the median seconds of each side and the median of the pairs' ratios. The
// database is PENNAR_BENCH_LARGE (bench_large), made by scripts/gen-data; the
// server and account those of the benchmarks (PENNAR_DB_SOCKET,
// PENNAR_DB_USER, PENNAR_DB_PASSWORD: the program's restricted account, made
// by scripts/program-account, measures the program as it runs).
//
// What is timed on the program's side:
//   ertekesites      the sales browser opened, to its first page of rows
//   arbevetel        the net revenue chart made, to its drawn bars
//   megoszlas        the category pie made, to its drawn slices
//   afa_osszeg_rend  the open VAT summary window sorted by its first amount
//                    column, to its first rows
//   afa_nyomtat      its print sorted by customer, to the preview's first page
#include "bench/support/BenchServer.h"
#include "bench/support/MsgBoxAnswer.h"
#include "bench/support/PreviewWatch.h"
#include "bench/support/PrintTypeAnswer.h"
#include "documents/data/KindProperties.h"
#include "foundation/app/BeallitBetolt.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/settings/Beall.h"
#include "reports/Bongeszok.h"
#include "reports/Grafikonok.h"
#include "reports/NyomKozos.h"
#include "reports/NyomValaszt.h"
#include "reports/SzlaAfaOssz.h"
#include "reports/engine/Document.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

QDate g_from, g_to;

double seconds(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// The bare aggregate: every row of the statement read through the main
// connection.
void readAll(const SqlCond& q) {
    QSqlQuery query(mainDb());
    query.setForwardOnly(true);
    execBound(query, q.text, q.values);
    int rows = 0;
    while (query.next())
        ++rows;
    if (rows < 0)
        std::abort();
}

// The period's booked documents of the kinds with Flag, their lines.
SqlCond bareLines(const QString& select, KindFlag flag, const QString& more, const QString& tail) {
    return SqlBuilder(select + QStringLiteral(" FROM szla h JOIN szla_sor l ON (l.szla = h.szla) "))
        .add(more)
        .add(QStringLiteral(" WHERE h.konyvelve = 'I' AND h.dat_kiadva BETWEEN ?"), g_from)
        .add(QStringLiteral(" AND ? AND "), g_to)
        .add(sqlKindWith(QStringLiteral("h.szlatip"), flag).value())
        .add(QLatin1Char(' ') + tail)
        .cond();
}

// The invoice-list documents' lines summed per document and VAT code slot
// as the VAT summary shows them (net per code 1..3, the generated data's),
// in Order.
SqlCond barePerDocument(const QString& order) {
    return SqlBuilder()
        .add(QStringLiteral(
                 "SELECT h.szla, MIN(h.szlastr), MIN(h.ugyfel_nev), MIN(h.adoszam), "
                 "SUM(IF(l.afakod = 1, l.db * l.egysar, 0)) AS n1, "
                 "SUM(IF(l.afakod = 1, l.db * l.brutto, 0)) AS b1, "
                 "SUM(IF(l.afakod = 2, l.db * l.egysar, 0)) AS n2, "
                 "SUM(IF(l.afakod = 2, l.db * l.brutto, 0)) AS b2, "
                 "SUM(IF(l.afakod = 3, l.db * l.egysar, 0)) AS n3, "
                 "SUM(IF(l.afakod = 3, l.db * l.brutto, 0)) AS b3 "
                 "FROM szla h JOIN szlatip t ON (t.szlatip = h.szlatip AND t.szamlalista = 'I') "
                 "JOIN szla_sor l ON (l.szla = h.szla) WHERE h.konyvelve = 'I' AND "
                 "h.dat_kiadva BETWEEN ?"),
             g_from)
        .add(QStringLiteral(" AND ? GROUP BY h.szla ORDER BY ") + order, g_to)
        .cond();
}

// Waits (untimed) for the list's count, which runs on after its first page
// on a connection of its own, so the next timing does not share the server
// with it.
void waitCount(const TListDataset* list) {
    QElapsedTimer wait;
    wait.start();
    while (!list->countExact() && wait.elapsed() < 300000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

struct Pair {
    QString name;
    std::function<void()> prepare; // untimed, before each program run
    std::function<void()> program;
    std::function<void()> floor;
    std::function<void()> after; // untimed, after each program run
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 5;
    const QRegularExpression filter(argc > 2 ? QString::fromLocal8Bit(argv[2])
                                             : QStringLiteral("."));
    MsgBoxAnswer boxes{IdNo};
    // The preview closes on its first page, as when the user closes it there.
    PreviewWatch previews;
    PrintTypeAnswer answer([] { return 0; });
    ConnParams p = benchServerParams();
    p.database = qEnvironmentVariable("PENNAR_BENCH_LARGE", QStringLiteral("bench_large"));
    try {
        openMainConnection(p);
        beallitBetolt();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "no benchmark database: %s\n", e.what());
        return 1;
    }
    Beall.Telephely = -1;
    g_from = QDate::currentDate().addYears(-1).addDays(1);
    g_to = QDate::currentDate();

    std::unique_ptr<Tfrm_Keszletvaltozas> browser;
    std::unique_ptr<Tfrm_SzlaAfaOssz> vat;
    QString amount;
    auto openVat = [&] {
        if (vat)
            return;
        Beall.Globalnezet = false;
        vat = std::make_unique<Tfrm_SzlaAfaOssz>(g_from, g_to);
        vat->refresh();
        amount = vat->vatColumns().isEmpty() ? QStringLiteral("szla")
                                             : vat->vatColumns().constFirst().field;
    };

    const std::vector<Pair> pairs = {
        {QStringLiteral("ertekesites"), [] { Beall.Globalnezet = true; },
         [&] {
             browser = std::make_unique<Tfrm_Keszletvaltozas>(g_from, g_to);
             if (browser->list()->rowCount() < 0)
                 std::abort();
         },
         [] {
             readAll(
                 bareLines(QStringLiteral("SELECT l.cikkszam, MIN(l.cikkszam_nev), SUM(l.db), "
                                          "SUM(l.db * l.egysar), SUM(l.db * l.brutto)"),
                           KindFlag::Sales, QString(),
                           QStringLiteral("GROUP BY l.cikkszam ORDER BY l.cikkszam LIMIT 200")));
         },
         [&] {
             waitCount(browser->list());
             browser.reset();
         }},
        {QStringLiteral("arbevetel"),
         {},
         [] {
             Tfrm_chArbevetel w(true, g_from, g_to);
             if (w.findChild<QWidget*>(QStringLiteral("Chart1")) == nullptr)
                 std::abort();
         },
         [] {
             readAll(SqlBuilder()
                         .add(QStringLiteral(
                                  "SELECT DATE_FORMAT(h.dat_kiadva, '%Y%m'), "
                                  "SUM(l.db * l.egysar), SUM(l.db * l.brutto) FROM szla h "
                                  "JOIN szlatip t ON (t.szlatip = h.szlatip AND "
                                  "t.szamlalista = 'I') JOIN szla_sor l ON (l.szla = h.szla) "
                                  "WHERE h.konyvelve = 'I' AND h.dat_kiadva BETWEEN ?"),
                              g_from)
                         .add(QStringLiteral(" AND ? GROUP BY 1 ORDER BY 1"), g_to)
                         .cond());
         },
         {}},
        {QStringLiteral("megoszlas"),
         {},
         [] {
             Tfrm_chMegoszlas w(g_from, g_to);
             if (w.findChild<QWidget*>(QStringLiteral("Chart1")) == nullptr)
                 std::abort();
         },
         [] {
             readAll(
                 bareLines(QStringLiteral("SELECT c.kategoria, SUM(l.db * l.egysar)"),
                           KindFlag::CategoryRevenue,
                           QStringLiteral("LEFT JOIN cikkszam c ON (c.cikkszam = l.cikkszam)"),
                           QStringLiteral("AND h.storno = 'N' GROUP BY c.kategoria ORDER BY 1")));
         },
         {}},
        {QStringLiteral("afa_osszeg_rend"),
         [&] {
             openVat();
             vat->sortBy(QStringLiteral("szla"));
             waitCount(vat->list());
         },
         [&] { vat->sortBy(amount); },
         [] { readAll(barePerDocument(QStringLiteral("n1, h.szla LIMIT 200"))); },
         [&] { waitCount(vat->list()); }},
        {QStringLiteral("afa_nyomtat"),
         [&] {
             openVat();
             vat->sortBy(QStringLiteral("ugyfel_nev"));
             waitCount(vat->list());
         },
         [&] { vat->print(); },
         [] { readAll(barePerDocument(QStringLiteral("MIN(h.ugyfel_nev), h.szla"))); },
         {}},
    };

    std::printf("%d pairs a report after one untimed pair, %s to %s, database %s\n", rounds,
                qPrintable(g_from.toString(Qt::ISODate)), qPrintable(g_to.toString(Qt::ISODate)),
                qPrintable(p.database));
    std::printf("%-16s %12s %12s %10s  %s\n", "report", "program (s)", "floor (s)", "ratio",
                "pairs' ratios");
    for (const Pair& pr : pairs) {
        if (!filter.match(pr.name).hasMatch())
            continue;
        std::vector<double> a, b, r;
        for (int i = 0; i <= rounds; ++i) {
            if (pr.prepare)
                pr.prepare();
            const double ta = seconds(pr.program);
            if (pr.after)
                pr.after();
            const double tb = seconds(pr.floor);
            if (i == 0)
                continue;
            a.push_back(ta);
            b.push_back(tb);
            r.push_back(ta / tb);
        }
        QStringList each;
        for (double x : r)
            each << QString::number(x, 'f', 2);
        std::printf("%-16s %12.3f %12.3f %9.2fx  %s\n", qPrintable(pr.name), median(a), median(b),
                    median(r), qPrintable(each.join(QLatin1Char(' '))));
        std::fflush(stdout);
    }
    vat.reset();
    closeMainConnection();
    return 0;
}
