// Writes what the sales browser, the revenue charts and the VAT summary show
// for the year up to today into a folder, so the outputs of two builds (or
// of one build on two schemas) can be compared byte for byte:
//   report_outputs FOLDER [DATABASE]
// DATABASE defaults to PENNAR_BENCH_LARGE (bench_large); the server is the
// benchmarks' (bench/support/BenchServer.h). The files:
//   ertekesites_{kod,nev,netto}.tsv  the sales browser's first page grouped by
//                                    code, by name, and sorted by net value
//   ertekesites_level.txt            its mail text (every row of the list)
//   megoszlas.tsv                    the category pie's data and slice labels
//   arbevetel_{netto,brutto}.tsv     the revenue chart's months, bars, average
//   afa_oszlopok.txt                 the VAT summary's columns and left-out count
//   afa_{szla,n1,ugyfel}.tsv         its first page sorted by key, by the first
//                                    amount column, by customer
//   afa_nyomtat_{ugyfel,n1}.txt      the texts of every page of its print
//                                    sorted by customer / by that amount column
//                                    (as pdftotext reads the preview's print)
//   afa_nyomtat_{ugyfel,n1}.pdf      that print as the preview prints it to PDF
//   afa_nyomtat_ugyfel_1.png         its first page drawn (pdftoppm)
#include "bench/support/BenchServer.h"
#include "bench/support/MsgBoxAnswer.h"
#include "bench/support/PreviewWatch.h"
#include "bench/support/PrintTypeAnswer.h"
#include "charts/ChartPanel.h"
#include "exports/Hatarolt.h"
#include "foundation/app/BeallitBetolt.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ListDataset.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "reports/Bongeszok.h"
#include "reports/Grafikonok.h"
#include "reports/NyomKozos.h"
#include "reports/NyomValaszt.h"
#include "reports/SzlaAfaOssz.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

namespace {

QDir g_out;

void write(const QString& name, const QString& text) {
    QFile f(g_out.filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(f.fileName()));
    f.write(text.toUtf8());
}

// The rows of the list's first page, its columns' raw values tab-separated.
QString listRows(const TListDataset* list, const QStringList& fields) {
    QString out = fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int r = 0; r < TListPaging{}.pageSize && r < list->rowCount(); ++r) {
        QStringList cells;
        for (const QString& f : fields)
            cells << list->value(r, f).toString();
        out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out;
}

// The rows a chart window's "Adatexport" writes, tab-separated without a
// header, one a line.
QString exportedRows(QWidget* window) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grafikon.csv"));
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&answer, &path] {
        auto* f = qobject_cast<Tfrm_Hatarolt*>(QApplication::activeModalWidget());
        if (f == nullptr || !f->isVisible())
            return;
        answer.stop();
        f->findChild<QLineEdit*>(QStringLiteral("edFile"))->setText(path);
        f->findChild<QRadioButton*>(QStringLiteral("rbTabulator"))->setChecked(true);
        f->findChild<QRadioButton*>(QStringLiteral("rbSemmi"))->setChecked(true);
        f->findChild<QCheckBox*>(QStringLiteral("cbFejlec"))->setChecked(true);
        f->findChild<QCheckBox*>(QStringLiteral("cbMegnyit"))->setChecked(false);
        f->findChild<QPushButton*>(QStringLiteral("bExport"))->click();
        f->findChild<QPushButton*>(QStringLiteral("bBezar"))->click();
    });
    answer.start();
    window->findChild<QPushButton*>(QStringLiteral("btnAdatexport"))->click();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("the chart's data was not exported");
    QStringDecoder cp1250("windows-1250");
    QString text = cp1250.decode(f.readAll());
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The chart drawn on a chart window, as the chart module reads it back.
charts::ChartPanel* drawnChart(QWidget* window) {
    auto* chart =
        dynamic_cast<charts::ChartPanel*>(window->findChild<QWidget*>(QStringLiteral("Chart1")));
    if (chart == nullptr)
        qFatal("the chart module could not be opened");
    return chart;
}

// What a tool of poppler-utils prints; empty when it fails.
QString toolOutput(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The VAT summary printed from its preview to PDF as Name.pdf, with the
// texts of its pages in Name.txt.
void writePrint(Tfrm_SzlaAfaOssz& w, PreviewWatch& previews, const QString& name) {
    const QString pdf = g_out.filePath(name + QStringLiteral(".pdf"));
    QFile::remove(pdf);
    previews.pdfFile = pdf;
    w.print();
    previews.pdfFile.clear();
    if (QFile::exists(pdf))
        write(name + QStringLiteral(".txt"),
              toolOutput(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: report_outputs FOLDER [DATABASE]\n");
        return 2;
    }
    g_out = QDir(QString::fromLocal8Bit(argv[1]));
    if (!g_out.mkpath(QStringLiteral(".")))
        return 1;
    ConnParams p = benchServerParams();
    p.database = argc > 2
                     ? QString::fromLocal8Bit(argv[2])
                     : qEnvironmentVariable("PENNAR_BENCH_LARGE", QStringLiteral("bench_large"));
    MsgBoxAnswer boxes{IdNo};
    PreviewWatch previews;
    PrintTypeAnswer answer([] { return 0; });
    openMainConnection(p);
    beallitBetolt();
    Beall.Telephely = -1;
    const QDate from = QDate::currentDate().addYears(-1).addDays(1), to = QDate::currentDate();

    // The sales browser.
    Beall.Globalnezet = true;
    {
        const QStringList f = {QStringLiteral("cikkszam"), QStringLiteral("cikkszam_nev"),
                               QStringLiteral("odb"), QStringLiteral("netto"),
                               QStringLiteral("brutto")};
        Tfrm_Keszletvaltozas w(from, to);
        write(QStringLiteral("ertekesites_kod.tsv"), listRows(w.list(), f));
        write(QStringLiteral("ertekesites_level.txt"), w.mailText());
        w.sortBy(QStringLiteral("netto"));
        write(QStringLiteral("ertekesites_netto.tsv"), listRows(w.list(), f));
        w.setPeriod(from, to);
        w.setGroupByCode(false);
        write(QStringLiteral("ertekesites_nev.tsv"), listRows(w.list(), f));
    }

    // The charts.
    {
        Tfrm_chMegoszlas pie(from, to);
        write(QStringLiteral("megoszlas.tsv"),
              exportedRows(&pie) + drawnChart(&pie)->sliceLabels().join(QLatin1Char('\n')) +
                  QLatin1Char('\n'));
        for (bool net : {true, false}) {
            Tfrm_chArbevetel bars(net, from, to);
            QString text = exportedRows(&bars);
            QStringList months;
            for (const QString& row : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                months << row.section(QLatin1Char('\t'), 0, 0);
            const charts::ChartPanel* chart = drawnChart(&bars);
            const QList<double> values = chart->barValues();
            for (int i = 0; i < values.size(); ++i)
                text += months.value(i) + QLatin1Char('\t') + QString::number(values[i], 'f', 2) +
                        QLatin1Char('\n');
            text += Decimal::fromVariant(QVariant(chart->averageLine())).toString(2) +
                    QLatin1Char('\n');
            write(net ? QStringLiteral("arbevetel_netto.tsv")
                      : QStringLiteral("arbevetel_brutto.tsv"),
                  text);
        }
    }

    // The VAT summary and its print.
    Beall.Globalnezet = false;
    {
        Tfrm_SzlaAfaOssz w(from, to);
        w.refresh();
        QString cols;
        QStringList fields = {QStringLiteral("szla"),       QStringLiteral("szlastr"),
                              QStringLiteral("dat_kiadva"), QStringLiteral("dat_szallhat"),
                              QStringLiteral("ugyfel_nev"), QStringLiteral("adoszam"),
                              QStringLiteral("fiztip_nev"), QStringLiteral("vat")};
        for (const TAfaOszlop& c : w.vatColumns()) {
            cols += c.field + QLatin1Char('\t') + c.title + QLatin1Char('\n');
            fields << c.field;
        }
        // The warning of documents left out, as the window shows it.
        const auto* leftOut = w.findChild<QLabel*>(QStringLiteral("lblKimaradt"));
        cols += (leftOut == nullptr || leftOut->isHidden() ? QString() : leftOut->text()) +
                QLatin1Char('\n');
        write(QStringLiteral("afa_oszlopok.txt"), cols);
        write(QStringLiteral("afa_szla.tsv"), listRows(w.list(), fields));
        const QString amount =
            w.vatColumns().isEmpty() ? QStringLiteral("szla") : w.vatColumns().constFirst().field;
        w.sortBy(amount);
        write(QStringLiteral("afa_n1.tsv"), listRows(w.list(), fields));
        writePrint(w, previews, QStringLiteral("afa_nyomtat_n1"));
        w.sortBy(QStringLiteral("ugyfel_nev"));
        write(QStringLiteral("afa_ugyfel.tsv"), listRows(w.list(), fields));
        writePrint(w, previews, QStringLiteral("afa_nyomtat_ugyfel"));
        toolOutput(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                    QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                    QStringLiteral("1"), QStringLiteral("-singlefile"),
                    g_out.filePath(QStringLiteral("afa_nyomtat_ugyfel.pdf")),
                    g_out.filePath(QStringLiteral("afa_nyomtat_ugyfel_1"))});
    }
    closeMainConnection();
    return 0;
}
