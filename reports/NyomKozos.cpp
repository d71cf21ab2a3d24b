// What every document print and list report shares.
#include "reports/NyomKozos.h"

#include "foundation/db/ListDataset.h"

#include "foundation/money/Decimal.h"

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/i18n/LangLoadMy.h"
#include "foundation/load/CupsApi.h"
#include "foundation/load/PrintServiceGate.h"
#include "foundation/money/Amounts.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"
#include "reports/TitleFileName.h"
#include "reports/engine/DataSource.h"
#include "reports/engine/ReportPainter.h"

#include <QDateTime>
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
    return installedPrintersWithin().names;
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

// The printer a job for Name goes to: the installed one of that name, else
// the system's default, else (for a preview) the first one, as Qt takes it;
// none when the printing system has none or did not answer.
QString targetOf(const QString& name, const InstalledPrinters& installed, bool anyPrinter) {
    QString target = nyomtatoKeres(name, installed.names);
    if (target.isEmpty())
        target = installed.defaultName;
    if (target.isEmpty() && anyPrinter && !installed.names.isEmpty())
        target = installed.names.first();
    return target;
}

// The printer Qt is to set up for a job for Name. Qt asks the printing
// system about it on the window's thread, so the same questions are asked
// off it first: a printer whose set-up is not answered within the wait is
// not set up (Silent tells so), and Qt makes a PDF printer instead.
struct ChosenPrinter {
    QString name; // empty: none (Qt's PDF printer)
    bool silent = false;
    QPrinterInfo info() const {
        return name.isEmpty() || silent ? QPrinterInfo() : QPrinterInfo::printerInfo(name);
    }
};

ChosenPrinter chosenPrinter(const QString& name, const InstalledPrinters& installed) {
    ChosenPrinter out;
    out.name = installed.answered ? targetOf(name, installed, true) : QString();
    out.silent = !installed.answered || (!out.name.isEmpty() && !printerDeviceAnswers(out.name));
    return out;
}

// Qt's printer objects ask the printing system for its default printer when
// they are made, on the thread that makes them. While the system does not
// answer, the window's thread's CUPS library (whose settings are the
// thread's own) is pointed at an address where nothing listens, so they
// learn at once that there is no printer; the gate comes back when the
// scope ends. Whatever the window's thread asks otherwise goes through the
// gate, which cuts a question left unanswered (the system may stop
// answering after it answered the questions asked off the thread).
class SchedulerSetAside {
public:
    explicit SchedulerSetAside(bool setAside) {
        gatePrintServiceQuestions();
        if (!setAside)
            return;
        api_ = cupsApi().valueOr(nullptr);
        if (api_ != nullptr)
            api_->cupsSetServer("/dev/null/nincs-nyomtatasi-szolgaltatas");
    }
    ~SchedulerSetAside() {
        if (api_ != nullptr)
            gatePrintServiceQuestions();
    }
    SchedulerSetAside(const SchedulerSetAside&) = delete;
    SchedulerSetAside& operator=(const SchedulerSetAside&) = delete;

private:
    const CupsApi* api_ = nullptr;
};

// The preview's section of the settings file, where its size and place are kept.
const char kPreviewName[] = "frm_NyomtatasiKep";

// While a preview is open, Qt's print dialog behind its print button
// proposes a PDF file named after the document in the working folder: the
// folder of the program's PDF copies is made the working folder for that
// time (the one the program was started in comes back afterwards), and
// the printer carries the document's title.
class PrintDialogFolder {
public:
    PrintDialogFolder(QPrinter& printer, const QString& title) : before_(QDir::currentPath()) {
        printer.setDocName(title);
        const Result<QString> folder = pdfMappa();
        moved_ = folder.ok() && QDir::setCurrent(folder.value());
    }
    ~PrintDialogFolder() {
        if (moved_)
            QDir::setCurrent(before_);
    }
    PrintDialogFolder(const PrintDialogFolder&) = delete;
    PrintDialogFolder& operator=(const PrintDialogFolder&) = delete;

private:
    QString before_;
    bool moved_ = false;
};

// Where laid-out reports go: Qt's preview dialog, or QPrinter to the
// printing system's queue.
class DesktopOutput {
public:
    void preview(const Document& doc, const QString& printerName) {
        const ChosenPrinter chosen = chosenPrinter(printerName, installedPrintersWithin());
        const SchedulerSetAside aside(chosen.silent);
        QPrinter printer(chosen.info(), QPrinter::HighResolution);
        const PrintDialogFolder folder(printer, doc.title);
        QPrintPreviewDialog dlg(&printer);
        dlg.setObjectName(QString::fromLatin1(kPreviewName));
        dlg.setWindowTitle(doc.title);
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested,
                         [&doc](QPrinter* p) { paintDocument(doc, *p); });
        dlg.exec();
    }
    // The preview opens on the pages laid out so far; the rest is laid out
    // in slices between the dialog's events and shown as the page count
    // doubles, and closing the dialog drops what was not laid out yet.
    // Printing from the dialog lays out the rest first. Answers why the
    // pages could not all be laid out (the dialog is closed then), empty
    // when they could.
    QString previewRun(LayoutRun& run, const QString& printerName) {
        const ChosenPrinter chosen = chosenPrinter(printerName, installedPrintersWithin());
        const SchedulerSetAside aside(chosen.silent);
        QPrinter printer(chosen.info(), QPrinter::HighResolution);
        const QString title = run.document().title;
        const PrintDialogFolder folder(printer, title);
        QPrintPreviewDialog dlg(&printer);
        dlg.setObjectName(QString::fromLatin1(kPreviewName));
        dlg.setWindowTitle(run.finished() ? title
                                          : title + QStringLiteral(" (oldalak készülnek…)"));
        QString failed;
        int shown = 0;
        QTimer slice;
        slice.setInterval(0);
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested,
                         [&run, &shown, &failed, &slice](QPrinter* p) {
                             // The preview paints on a picture engine; anything
                             // else is the real printer, which the dialog
                             // closes on when it is done.
                             if (p->paintEngine() == nullptr ||
                                 p->paintEngine()->type() != QPaintEngine::Picture) {
                                 try {
                                     run.finish();
                                 } catch (const std::exception& e) {
                                     slice.stop();
                                     if (failed.isEmpty())
                                         failed = QString::fromUtf8(e.what());
                                     return;
                                 }
                             }
                             shown = run.readyPages();
                             paintDocument(run.document(), *p);
                         });
        QObject::connect(&slice, &QTimer::timeout, &dlg, [&] {
            bool more = false;
            try {
                more = run.advance(40);
            } catch (const std::exception& e) {
                slice.stop();
                if (failed.isEmpty())
                    failed = QString::fromUtf8(e.what());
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
        return failed;
    }
    // Why the job was not sent, in the user's words; empty when it was.
    QString print(const Document& doc, const QString& printerName) {
        const QString notTaken = QStringLiteral("A nyomtató nem vette át a nyomtatást.");
        const InstalledPrinters installed = installedPrintersWithin();
        const QString target =
            installed.answered ? targetOf(printerName, installed, false) : QString();
        if (target.isEmpty())
            return installed.answered ? notTaken : printServiceSilentText();
        gatePrintServiceQuestions();
        QPrinter printer(QPrinterInfo::printerInfo(target), QPrinter::HighResolution);
        // Without a printer Qt would quietly make a PDF file of no name.
        if (printer.outputFormat() != QPrinter::NativeFormat)
            return printServiceTakenForSilent() ? printerSilentText(target) : notTaken;
        if (!paintDocument(doc, printer))
            return notTaken;
        // Qt does not tell whether the scheduler took the job; the gate
        // knows when it stopped answering meanwhile.
        if (printServiceTakenForSilent())
            return QStringLiteral("A nyomtatási szolgáltatás nem válaszolt a nyomtatásra, nem "
                                  "biztos, hogy a(z) „%1” nyomtató megkapta.")
                .arg(target);
        return {};
    }
    // Why Printer (empty: the system's default) cannot take a job now, in
    // the user's words (no printer, the scheduler's or the queue's own
    // answer); empty when it can. Asked before every job on paper.
    QString printerProblem(const QString& printerName) {
        const InstalledPrinters printers = installedPrintersWithin();
        if (!printers.answered)
            return printServiceSilentText();
        const QStringList& installed = printers.names;
        QString target = nyomtatoKeres(printerName, installed);
        if (target.isEmpty())
            target = printers.defaultName;
        if (installed.isEmpty() || target.isEmpty()) {
            QString text = installed.isEmpty()
                               ? QStringLiteral("Nincs nyomtató beállítva ezen a gépen.")
                               : QStringLiteral("Nincs nyomtató beállítva: a(z) „%1” nyomtató "
                                                "nincs a gépen, alapértelmezett nyomtató sincs.")
                                     .arg(printerName.trimmed());
            if (!printers.serviceRunning)
                text += QLatin1Char(' ') + printServiceDownText();
            return text;
        }
        const QString state = printerStateText(printers.status(target));
        if (!state.isEmpty())
            return QStringLiteral("A(z) „%1” nyomtató %2").arg(target, state);
        if (!printerDeviceAnswers(target))
            return printerSilentText(target);
        return {};
    }
};

} // namespace

// ---- PDF copies ---------------------------------------------------------------

QString pdfMappaHianyzik() {
    return QStringLiteral("Nincs beállítva a PDF mappa, és a felhasználó Dokumentumok mappája sem "
                          "állapítható meg (Rendszer menü, „Beállítások”, „Nyomtatók” lap, "
                          "„Elektronikus másolatok mappája”).");
}

Result<QString> pdfMappa() {
    // Without a folder of its own the copies go to the user's documents
    // folder, made when a fresh account has none yet.
    QString path = Beall.PdfPath.trimmed();
    if (path.isEmpty())
        path = myDocumentsDir();
    if (path.isEmpty())
        return Failure(pdfMappaHianyzik());
    if (!QDir().mkpath(path))
        return Failure(QStringLiteral("A PDF mappa nem hozható létre: %1").arg(path));
    return QDir(path).absolutePath();
}

namespace {

// A file name made of a report's title.
QString pdfNameOf(const QString& title) {
    return titleFileName(title, QStringLiteral(".pdf"));
}

// A job for paper that no printer took: the reason, then the preview (Yes)
// or a PDF copy in the PDF folder (No) instead, asked through Kerdez, which
// is told of the copy made too. The failure is why the copy could not be
// written; it is empty otherwise: nothing reached paper.
Result<void> offerInstead(const Document& doc, const QString& printerName, const QString& problem,
                          const MsgAsker& kerdez) {
    MsgRequest question;
    question.caption = QStringLiteral("Nyomtatás");
    question.defaultButton = IdYes;
    const Result<QString> pdfFolder = pdfMappa();
    if (!pdfFolder.ok()) {
        question.text = QStringLiteral("A nyomtatás nem sikerült. %1\n\nMegnyitja a nyomtatási "
                                       "képet?\n\n(PDF másolat sem készíthető: %2)")
                            .arg(problem, pdfFolder.error());
        question.icon = MsgIcon::Warning;
        question.buttons = MsgButtons::YesNo;
        if (kerdez(question) == IdYes)
            DesktopOutput().preview(doc, printerName);
        return Failure();
    }
    const QString path = QDir(pdfFolder.value()).filePath(pdfNameOf(doc.title));
    question.text = QStringLiteral("A nyomtatás nem sikerült. %1\n\nIgen: a nyomtatási kép "
                                   "megnyitása.\nNem: PDF másolat mentése ide: %2")
                        .arg(problem, QDir::toNativeSeparators(path));
    question.icon = MsgIcon::Question;
    question.buttons = MsgButtons::YesNoCancel;
    const int answer = kerdez(question);
    if (answer == IdYes) {
        DesktopOutput().preview(doc, printerName);
    } else if (answer == IdNo) {
        const QString err = writePdf(doc, path);
        if (!err.isEmpty())
            return Failure(err);
        MsgRequest made;
        made.caption = QStringLiteral("Üzenet");
        made.text =
            QStringLiteral("A PDF másolat elkészült: %1").arg(QDir::toNativeSeparators(path));
        made.icon = MsgIcon::Information;
        kerdez(made);
    }
    return Failure();
}

} // namespace

Result<void> reportOutput(Report& report, const MsgAsker& kerdez, bool printDirectly, bool pdf,
                          const QString& printerName, const QString& pdfFile) {
    if (!printDirectly) {
        LayoutRun run(report);
        run.advanceToPages(1);
        const QString failed = DesktopOutput().previewRun(run, printerName);
        if (!failed.isEmpty())
            return Failure(failed);
        return {};
    }
    // Paper and PDF get the whole document, every page count filled in.
    const Document doc = layoutReport(report);
    if (pdf) {
        const QString err = writePdf(doc, pdfFile);
        if (!err.isEmpty())
            return Failure(err);
        return {};
    }
    DesktopOutput out;
    QString problem = out.printerProblem(printerName);
    if (problem.isEmpty())
        problem = out.print(doc, printerName);
    if (problem.isEmpty())
        return {};
    return offerInstead(doc, printerName, problem, kerdez);
}

void tellFailure(const Result<void>& printed, const MsgAsker& kerdez) {
    if (printed.ok() || printed.error().isEmpty())
        return;
    MsgRequest box;
    box.caption = QStringLiteral("Hiba");
    box.text = printed.error();
    box.icon = MsgIcon::Error;
    kerdez(box);
}

// ---- texts --------------------------------------------------------------------

QString formatWithPattern(const QString& pattern, const QString& fallback, const Decimal& value) {
    return shownNumber(pattern.trimmed().isEmpty() ? fallback : pattern, value);
}

QString formatFt(const Decimal& value) {
    return formatWithPattern(Beall.Formatft, QStringLiteral("### ### ##0.##"), value);
}

QString formatDb(const Decimal& value) {
    return formatWithPattern(Beall.Formatdb, QStringLiteral("### ### ##0.##"), value);
}

QString formatAr(const Decimal& value) {
    return shownNumberWidened(Beall.Formatft.trimmed().isEmpty() ? QStringLiteral("### ### ##0.##")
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

Element& footerLabel(Band& f, const QString& name, const QString& text, const QRectF& mm,
                     Qt::Alignment align) {
    return f.add(labelElement(name, text, mm))
        .setFont(QStringLiteral("Arial"), 6)
        .setTag(999)
        .align(align);
}

Element& footerPageCount(Band& f, const QRectF& mm) {
    return f
        .add(pageField(
            [](const PageInfo& i) {
                return QStringLiteral("oldal: %1/%2").arg(i.page).arg(i.countText());
            },
            mm))
        .setFont(QStringLiteral("Arial"), 6)
        .setTag(999);
}

void documentFooter(Report& r, const QStringList& names, const QString& reportName,
                    FooterForm form) {
    constexpr double width = 190;
    const bool document = form == FooterForm::Document;
    int next = 0;
    auto name = [&] { return names.value(next++); };
    Band& f = r.pageFooter;
    f.height = 8;
    f.add(lineElement(0, 0.3, width, 0.3));
    footerLabel(f, name(), QString::fromUtf8(kProductName), {0, 1, 40, 3}, Qt::AlignLeft);
    if (document)
        footerLabel(f, name(), QString::fromUtf8(kCreditLine), {40, 1, 110, 3}, Qt::AlignHCenter);
    footerLabel(f, name(),
                QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm")),
                {150, 1, 40, 3}, Qt::AlignRight);
    footerPageCount(f, {0, 4, 40, 3});
    if (!document) {
        footerLabel(f, name(), QString::fromUtf8(kWebAddress), {40, 4, 110, 3}, Qt::AlignHCenter);
        footerLabel(f, name(), reportName, {150, 4, 40, 3}, Qt::AlignRight);
        return;
    }
    footerLabel(f, name(), QString::fromUtf8(kRegulation), {40, 4, 110, 3}, Qt::AlignHCenter);
    footerLabel(f, name(), r.title, {150, 4, 40, 3}, Qt::AlignRight);
    footerLabel(f, name(), QString::fromUtf8(kWebAddress), {0, 6.8, 40, 3}, Qt::AlignLeft);
    footerLabel(f, name(), reportName, {150, 6.8, 40, 3}, Qt::AlignRight).setSize(5);
}

// ---- data ---------------------------------------------------------------------

Table readTableExact(const QString& sql, const QVariantList& values) {
    const QList<QSqlRecord> records = sqlRows(sql, values);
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
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql))
        throw SqlError::fromQt(q.lastError(), sql);
    auto t = std::make_shared<Table>(Table::fromQuery(q));
    q.finish();
    return t;
}
