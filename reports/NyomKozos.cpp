// What every document print and list report shares.
#include "reports/NyomKozos.h"

#include "foundation/db/ListDataset.h"

#include "foundation/money/Decimal.h"

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/i18n/LangLoadMy.h"
#include "foundation/money/Amounts.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"
#include "reports/engine/DataSource.h"
#include "reports/engine/ReportPainter.h"

#include <QDir>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

using namespace rpt;

// ---- printers ---------------------------------------------------------------

QStringList installedPrinters() {
    return QPrinterInfo::availablePrinterNames();
}

QString nyomtatoKeres(const QString& name, const QStringList& installed) {
    if (name.trimmed().isEmpty())
        return {};
    for (const QString& p : installed)
        if (p.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return p;
    return {};
}

QString nyomtatoKeres(const QString& name) {
    return nyomtatoKeres(name, installedPrinters());
}

namespace {

void choosePrinter(QPrinter& printer, const QString& name) {
    const QString found = nyomtatoKeres(name);
    if (!found.isEmpty())
        printer.setPrinterName(found);
}

class DesktopOutput : public PrintOutput {
public:
    void preview(const Document& doc, const QString& printerName) override {
        QPrinter printer(QPrinter::HighResolution);
        choosePrinter(printer, printerName);
        QPrintPreviewDialog dlg(&printer);
        dlg.setWindowTitle(doc.title);
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested,
                         [&doc](QPrinter* p) { paintDocument(doc, *p); });
        dlg.exec();
    }
    // The preview opens on the pages laid out so far; the rest is laid out
    // in slices between the dialog's events and shown as the page count
    // doubles, and closing the dialog drops what was not laid out yet.
    // Printing from the dialog lays out the rest first.
    void previewRun(LayoutRun& run, const QString& printerName) override {
        QPrinter printer(QPrinter::HighResolution);
        choosePrinter(printer, printerName);
        QPrintPreviewDialog dlg(&printer);
        const QString title = run.document().title;
        dlg.setWindowTitle(run.finished() ? title
                                          : title + QStringLiteral(" (oldalak készülnek…)"));
        int shown = 0;
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, [&run, &shown](QPrinter* p) {
            // The preview paints on a picture engine; anything else is the
            // real printer.
            if (p->paintEngine() == nullptr || p->paintEngine()->type() != QPaintEngine::Picture) {
                try {
                    run.finish();
                } catch (const std::exception& e) {
                    msgError(QString::fromUtf8(e.what()));
                    return;
                }
            }
            shown = run.readyPages();
            paintDocument(run.document(), *p);
        });
        QTimer slice;
        slice.setInterval(0);
        QObject::connect(&slice, &QTimer::timeout, &dlg, [&] {
            bool more = false;
            try {
                more = run.advance(40);
            } catch (const std::exception& e) {
                slice.stop();
                msgError(QString::fromUtf8(e.what()));
                dlg.reject();
                return;
            }
            if (!more) {
                slice.stop();
                dlg.setWindowTitle(title);
            }
            if (!more || run.readyPages() >= 2 * std::max(1, shown)) {
                if (auto* w = dlg.findChild<QPrintPreviewWidget*>())
                    w->updatePreview();
            }
        });
        if (!run.finished())
            slice.start();
        dlg.exec();
    }
    bool print(const Document& doc, const QString& printerName) override {
        QPrinter printer(QPrinter::HighResolution);
        choosePrinter(printer, printerName);
        return paintDocument(doc, printer);
    }
};

PrintOutput* g_output = nullptr;

} // namespace

PrintOutput& currentPrintOutput() {
    static DesktopOutput desktop;
    return g_output ? *g_output : desktop;
}

void setPrintOutput(PrintOutput* output) {
    g_output = output;
}

// ---- PDF copies ---------------------------------------------------------------

QString pdfMappaHianyzik() {
    return QStringLiteral("Nincs beállítva a PDF mappa, és a felhasználó Dokumentumok mappája sem "
                          "állapítható meg (Rendszer menü, „Beállítások”, „Nyomtatók” lap, "
                          "„Elektronikus másolatok mappája”).");
}

QString pdfMappa(QString& msg) {
    msg.clear();
    // Without a folder of its own the copies go to the user's documents
    // folder, made when a fresh account has none yet.
    QString path = Beall.PdfPath.trimmed();
    if (path.isEmpty())
        path = myDocumentsDir();
    if (path.isEmpty()) {
        msg = pdfMappaHianyzik();
        return {};
    }
    if (!QDir().mkpath(path)) {
        msg = QStringLiteral("A PDF mappa nem hozható létre: %1").arg(path);
        return {};
    }
    return QDir(path).absolutePath();
}

bool reportOutput(Report& report, bool printDirectly, bool pdf, const QString& printerName,
                  const QString& pdfFile) {
    if (!printDirectly) {
        LayoutRun run(report);
        run.advanceToPages(1);
        currentPrintOutput().previewRun(run, printerName);
        return true;
    }
    // Paper and PDF get the whole document, every page count filled in.
    const Document doc = layoutReport(report);
    if (printDirectly && pdf) {
        const QString err = writePdf(doc, pdfFile);
        if (!err.isEmpty()) {
            msgError(err);
            return false;
        }
        return true;
    }
    if (!currentPrintOutput().print(doc, printerName)) {
        msgError(QStringLiteral("A nyomtatás nem sikerült."));
        return false;
    }
    return true;
}

// ---- texts --------------------------------------------------------------------

QString formatWithPattern(const QString& pattern, const QString& fallback, const Decimal& value) {
    return formatFloatDelphi(pattern.trimmed().isEmpty() ? fallback : pattern, value);
}

QString formatFt(const Decimal& value) {
    return formatWithPattern(Beall.Formatft, QStringLiteral("### ### ##0.##"), value);
}

QString formatDb(const Decimal& value) {
    return formatWithPattern(Beall.Formatdb, QStringLiteral("### ### ##0.##"), value);
}

QString formatAr(const Decimal& value) {
    return formatFloatWidened(Beall.Formatft.trimmed().isEmpty() ? QStringLiteral("### ### ##0.##")
                                                                 : Beall.Formatft,
                              value);
}

namespace {

const TNyelvTabla* g_scopeTable = nullptr;

} // namespace

NyelvScope::NyelvScope(int lang) {
    if (lang <= 0 || g_scopeTable)
        return;
    table_ = std::make_unique<TNyelvTabla>();
    nyelvTablaBetolt(*table_);
    g_scopeTable = table_.get();
}

NyelvScope::~NyelvScope() {
    if (table_)
        g_scopeTable = nullptr;
}

namespace {

// The table of the enclosing scope, or one read now: read at each print,
// so captions that another workstation translated meanwhile apply too.
template <typename Fn> void withTable(Fn fn) {
    if (g_scopeTable) {
        fn(*g_scopeTable);
        return;
    }
    TNyelvTabla table;
    nyelvTablaBetolt(table);
    fn(table);
}

} // namespace

QString translateText(const QString& text, int lang) {
    if (lang <= 0)
        return text;
    QString out;
    withTable([&](const TNyelvTabla& t) { langTranslateTo(t, text, lang, out); });
    return out;
}

void translateReport(Report& report, int lang) {
    if (lang <= 0)
        return;
    // The title is the document's number or the report's name: data, which
    // would only fill the translation table with numbers.
    withTable([&](const TNyelvTabla& t) {
        QString out;
        for (Element* e : report.labels()) {
            if (e->tag == 999 || e->text.trimmed().isEmpty())
                continue;
            langTranslateTo(t, e->text, lang, out);
            e->text = out;
        }
    });
}

QString captionFilePath(int lang) {
    return QDir(DataDir).filePath(QStringLiteral("lang0%1.ini").arg(lang));
}

void loadCaptionFile(Report& report, int lang) {
    if (lang == 0)
        return;
    const IniFile ini(captionFilePath(lang));
    for (Element* e : report.labels()) {
        if (e->tag == 999 || e->name.isEmpty())
            continue;
        e->text = ini.readString(QStringLiteral("lang"), e->name, e->text);
    }
}

Element textElement(const QString& text, const QRectF& mm) {
    return valueElement([text](const Context&) { return QVariant(text); }, mm);
}

// ---- data ---------------------------------------------------------------------

Table readTableExact(const QString& sql, const QVariantList& values) {
    const QList<QSqlRecord> records = sqlRowsExact(sql, values);
    QStringList cols;
    if (!records.isEmpty())
        for (int c = 0; c < records.first().count(); ++c)
            cols << records.first().fieldName(c);
    Table t(cols);
    for (const QSqlRecord& r : records) {
        QVariantList row;
        for (int c = 0; c < r.count(); ++c)
            row << r.value(c);
        t.addRow(row);
    }
    return t;
}

std::shared_ptr<Table> readTable(const QString& sql) {
    QSqlQuery q(mainDb());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw SqlError::fromQt(q.lastError(), sql);
    auto t = std::make_shared<Table>(Table::fromQuery(q));
    q.finish();
    return t;
}
