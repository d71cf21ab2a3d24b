// HTML export of list grids: the page writer and the export dialog.
#include "reports/GridHtml.h"
#include "foundation/i18n/QtForditas.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/ListDataset.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "foundation/transfer/ExportSource.h"
#include "foundation/transfer/MapiMail.h"
#include "reports/NyomKozos.h"
#include "reports/TitleFileName.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Text for the page: markup characters escaped, and characters outside
// Windows-1250 as numeric references, so the declared code page holds.
QByteArray pageText(const QString& s) {
    // Markup characters are escaped first, so a '?' counted below is one of the text's own or one
    // the encoder put in.
    QString e;
    e.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&':
            e += QStringLiteral("&amp;");
            break;
        case '<':
            e += QStringLiteral("&lt;");
            break;
        case '>':
            e += QStringLiteral("&gt;");
            break;
        case '"':
            e += QStringLiteral("&quot;");
            break;
        default:
            e += c;
        }
    }
    // The fast path: if the encoded bytes hold no more '?' than the escaped text, the code takes
    // every character as having its Windows-1250 byte and keeps the whole encoding.
    QByteArray bytes = encodeCp1250(e);
    if (bytes.count('?') == e.count(QLatin1Char('?')))
        return bytes;
    // Some character has no Windows-1250 byte: spell those out.
    bytes.clear();
    // The slow path works on code points rather than UTF-16 units, so a character outside the BMP
    // becomes one reference, not two broken halves.
    const QList<uint> points = e.toUcs4();
    for (const uint p : points) {
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&p), 1);
        const QByteArray b = encodeCp1250(one);
        // A lone '?' from a character that was not '?' is read as "no byte here". For example,
        // U+20AC has a Windows-1250 byte and passes through, while a character the code page
        // lacks, such as U+4E2D, becomes "&#20013;".
        if (b == "?" && p != '?')
            bytes += "&#" + QByteArray::number(p) + ';';
        else
            bytes += b;
    }
    return bytes;
}

// Right wins over centre when both bits are set; left or any other alignment gives no attribute,
// so the browser's default applies.
QByteArray alignAttr(Qt::Alignment a) {
    if (a & Qt::AlignRight)
        return "align=\"right\"";
    if (a & Qt::AlignHCenter)
        return "align=\"center\"";
    return {};
}

// Same choice as alignAttr, as an opening paragraph tag inside the cell, since the data and total
// cells carry no align attribute.
QByteArray alignPara(Qt::Alignment a) {
    if (a & Qt::AlignRight)
        return "<p align=\"right\">";
    if (a & Qt::AlignHCenter)
        return "<p align=\"center\">";
    return {};
}

// A value to add up: the server's number, or a displayed one with its
// thousands separators; Null and text as 0.
Decimal numberOf(const QString& text) {
    // Ordinary and non-breaking spaces are dropped so a grouped display value adds up: "12 500"
    // gives 12500. Text that still does not parse counts as 0, so one bad cell never stops the
    // total.
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    return Decimal::parse(t).value_or(Decimal());
}

// Columns without a display function write the source text as it is.
QString shown(const THtmlOszlop& c, const QString& text) {
    return c.display ? c.display(text) : text;
}

} // namespace

void htmlLapIr(QIODevice& out, const THtmlLap& page, TExportSource& rows,
               const std::function<void(qint64)>& progress) {
    // The header and the column titles are written in one piece before any row is read.
    QByteArray b;
    b += "<!DOCTYPE html><html lang=\"hu-HU\">";
    b += "<head>";
    b += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">";
    b += "<title>" + pageText(page.title) + "</title>";
    b += "<meta name=\"GENERATOR\" content=\"Pennar\">";
    b += "</head>";
    b += "<body>";
    b += "<h1>" + pageText(page.title) + "</h1>";
    b += "<h3>" + pageText(page.subtitle) + "</h3>";
    b += "<div align=\"center\"><center>";
    b += "<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\" width=\"90%\">";
    b += "  <tr>";
    for (const THtmlOszlop& c : page.columns) {
        const QByteArray a = alignAttr(c.align);
        b += "<th width=\"" + QByteArray::number(c.percent) + "%\" bgcolor=\"#C0C0C0\" " + a + ">" +
             pageText(c.title) + "</th>";
    }
    b += "  </tr>";
    out.write(b);

    // Sums by column; the group field's source.
    QList<Decimal> totals(page.columns.size());
    // A column is summed when its name matches a sum field, trimmed and case-insensitively: "
    // Osszeg" sums the column named "osszeg". Blank entries match nothing.
    QList<bool> summed(page.columns.size(), false);
    for (int i = 0; i < page.columns.size(); ++i)
        for (const QString& f : page.sumFields)
            if (!f.trimmed().isEmpty() &&
                page.columns[i].name.compare(f.trimmed(), Qt::CaseInsensitive) == 0)
                summed[i] = true;
    int groupSource = -1;
    const QList<TExportField>& fields = rows.fields();
    // The loop does not stop at a match, so if several fields share the group name, the last one
    // is used. An empty group field leaves groupSource at -1 and no headings are written.
    for (int f = 0; f < fields.size() && !page.groupField.isEmpty(); ++f)
        if (fields[f].name.compare(page.groupField, Qt::CaseInsensitive) == 0)
            groupSource = f;

    QString group;
    qint64 n = 0;
    while (rows.next()) {
        ++n;
        // Only every tenth row is reported: 25 rows give calls with 10 and 20 and none at the end.
        if (progress && n % 10 == 0)
            progress(n);
        b.clear();
        if (groupSource >= 0) {
            const QString g = rows.text(groupSource);
            // A heading is written each time the value differs from the previous row's. The rows
            // must therefore come ordered by the group field, or one group gets several headings.
            if (g != group) {
                group = g;
                b += "<tr>";
                b += "<td width=\"95%\" colspan=\"11\" bgcolor=\"#EAEAEA\"><h3>" + pageText(g) +
                     "</h3></td>";
                b += "</tr>";
            }
        }
        b += "<tr>";
        for (int i = 0; i < page.columns.size(); ++i) {
            const THtmlOszlop& c = page.columns[i];
            // A column with no source writes an empty cell and adds 0.
            const QString raw = c.source >= 0 ? rows.text(c.source) : QString();
            // Totals are taken from the raw text, before display formatting, so the column's
            // display format cannot change what is added.
            if (summed[i])
                totals[i] += numberOf(raw);
            b += "<td width=\"" + QByteArray::number(c.percent) + "%\">" + alignPara(c.align) +
                 pageText(shown(c, raw)) + "</td>";
        }
        b += "  </tr>";
        out.write(b);
    }
    b.clear();
    // The total row appears only when at least one column is summed. Unsummed columns get empty
    // grey cells, so the row keeps the table's shape.
    if (std::any_of(summed.begin(), summed.end(), [](bool s) { return s; })) {
        b += "  <tr>";
        for (int i = 0; i < page.columns.size(); ++i) {
            const THtmlOszlop& c = page.columns[i];
            // The total is written with two decimals and then formatted like the column's values,
            // so 12500 becomes "12500.00" before display.
            const QString t = summed[i] ? shown(c, totals[i].toString(2)) : QString();
            b += "<td width=\"" + QByteArray::number(c.percent) +
                 "%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" size=\"1\"><strong>" +
                 alignPara(c.align) + pageText(t) + "</strong></font></td>";
        }
        b += "  </tr>";
    }
    b += "</table>";
    b += "</center></div>";
    // n counts every row read, including rows that started a group heading.
    b += "<p><font face=\"Verdana\" size=\"1\">" + pageText(QStringLiteral("Összesen ")) +
         QByteArray::number(n) + " sor.</font></p>";
    b += "<p><font face=\"Verdana\" size=\"1\">" +
         QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")).toLatin1() +
         "</font></p>";
    b += "<p><font face=\"Courier New\" size=\"1\">" + pageText(page.appTitle) + "</font></p>";
    b += "</body>";
    b += "</html>";
    out.write(b);
}

QList<THtmlOszlop> gridHtmlOszlopok(const QTableView* grid, const TExportSource& rows) {
    QList<THtmlOszlop> cols;
    const QAbstractItemModel* m = grid->model();
    if (m == nullptr)
        return cols;
    const auto* list = qobject_cast<const TListDataset*>(m);
    // The width is kept at least 1 so the percentages below never divide by zero.
    const int width = std::max(1, grid->width());
    const QList<TExportField>& fields = rows.fields();
    for (int c = 0; c < m->columnCount(); ++c) {
        THtmlOszlop o;
        o.title = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // With a list model the field name comes from the list's column. Otherwise the header
        // title stands in for it, so sums and groups then match by title.
        o.name = list != nullptr ? list->columnField(c) : o.title;
        for (int f = 0; f < fields.size() && o.source < 0; ++f)
            if (fields[f].name.compare(o.name, Qt::CaseInsensitive) == 0)
                o.source = f;
        // A source named by the list's fields gives the server's texts, which
        // the column's format shows; one named by the grid's titles gives
        // them as displayed already.
        const bool raw = o.source >= 0;
        // The title fallback runs only when no field matched by name. Such a source is taken as
        // already displayed and gets no display function.
        for (int f = 0; f < fields.size() && o.source < 0; ++f)
            if (fields[f].label == o.title)
                o.source = f;
        if (o.source < 0)
            continue; // a column bound to no field of the list
        // Each column's share of the grid's current width, rounded: 150 px of 600 px gives 25.
        o.percent = int(std::lround(100.0 * grid->columnWidth(c) / width));
        if (list != nullptr) {
            const TListColumn& lc = list->columns()[c];
            const bool number = lc.kind == TColKind::Money || lc.kind == TColKind::Quantity;
            // A column's own alignment wins. Otherwise money and quantity columns are
            // right-aligned and all other kinds left-aligned.
            o.align = lc.align ? lc.align : (number ? Qt::AlignRight : Qt::AlignLeft);
            if (raw && lc.kind == TColKind::Money)
                o.display = [](const QString& t) {
                    // A null value stays null rather than being formatted, so an empty cell stays
                    // empty.
                    return t.isNull() ? t : listNumberText(t, Beall.Formatft, 2);
                };
            else if (raw && lc.kind == TColKind::Quantity)
                o.display = [](const QString& t) {
                    return t.isNull() ? t : listNumberText(t, Beall.Formatdb);
                };
        } else if (m->rowCount() > 0) {
            // Without a list, the first row's alignment stands for the whole column, and only its
            // horizontal bits are kept.
            const QVariant a = m->data(m->index(0, c), Qt::TextAlignmentRole);
            if (a.isValid())
                o.align = Qt::Alignment(a.toInt()) & Qt::AlignHorizontal_Mask;
        }
        cols << o;
    }
    return cols;
}

// ---- the dialog -------------------------------------------------------------------

Tfrm_Grid2Html::Tfrm_Grid2Html(const THtmlLap& page,
                               std::function<std::unique_ptr<TExportSource>()> rows,
                               QWidget* parent)
    : QDialog(parent), page_(page), rows_(std::move(rows)) {
    setObjectName(QStringLiteral("frm_Grid2Html"));
    setWindowTitle(QStringLiteral("HTML export"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Mentés helye"), this));
    auto* row = new QHBoxLayout;
    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("edPath"));
    path_->setMinimumWidth(380);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("btnTallóz"));
    row->addWidget(path_, 1);
    row->addWidget(browse);
    layout->addLayout(row);
    open_ = new QCheckBox(QStringLiteral("Mentés után megnyitás"), this);
    open_->setObjectName(QStringLiteral("cbMegnyit"));
    open_->setChecked(true);
    layout->addWidget(open_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* mail = buttons->addButton(QStringLiteral("E-Mail"), QDialogButtonBox::ActionRole);
    mail->setObjectName(QStringLiteral("btnEmail"));
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    progress_ = new QProgressBar(this);
    progress_->setValue(0);
    layout->addWidget(progress_);

    // The folder of the last export; before the first one (the setting
    // empty or still its default beside the program), where the program's
    // PDF copies go: the user's documents folder.
    QString folder = Beall.Html.trimmed();
    // The default setting is compared as a folder, not as text, so a different spelling of the
    // same path still counts as the default.
    if (folder.isEmpty() || QDir(folder) == QDir(BeallDefault::html())) {
        const Result<QString> pdfFolder = pdfMappa();
        folder = pdfFolder.ok() ? pdfFolder.value() : DataDir;
    }
    // The proposed file name is built from the page title with the .htm extension, in the chosen
    // folder.
    path_->setText(QDir(folder).filePath(titleFileName(page_.title, QStringLiteral(".htm"))));

    connect(browse, &QPushButton::clicked, this, [this] {
        // The save dialog opens at the path currently typed in the field.
        QFileDialog dlg(this, QString(), fajlDialogusFajl(path_->text()),
                        QStringLiteral("HTML dokumentum (*.htm *.html)"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("htm"));
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            path_->setText(dlg.selectedFiles().constFirst());
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // On failure the dialog stays open and the stored folder is left unchanged. Only a written
        // file's folder is remembered, with a trailing slash.
        if (!write())
            return;
        Beall.Html = QFileInfo(path()).absolutePath() + QLatin1Char('/');
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(mail, &QPushButton::clicked, this, &Tfrm_Grid2Html::mail);
}

QString Tfrm_Grid2Html::path() const {
    return path_->text().trimmed();
}

void Tfrm_Grid2Html::setPath(const QString& path) {
    path_->setText(path);
}

bool Tfrm_Grid2Html::openAfter() const {
    return open_->isChecked();
}

void Tfrm_Grid2Html::setOpenAfter(bool open) {
    open_->setChecked(open);
}

bool Tfrm_Grid2Html::write() {
    const QString file = path();
    if (file.isEmpty()) {
        msgError(QStringLiteral("Nincs megadva a mentés helye."), this);
        return false;
    }
    // Missing folders on the path are created before the file is opened.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        msgError(QStringLiteral("A mappa nem hozható létre: ") + QFileInfo(file).absolutePath(),
                 this);
        return false;
    }
    // A fresh row source is asked for on each write, so a second write, for example from E-Mail
    // after OK, streams the rows again from the start.
    std::unique_ptr<TExportSource> rows = rows_();
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // write leaves any earlier file intact.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        msgError(QStringLiteral("A file nem írható: ") + file, this);
        return false;
    }
    const qint64 hint = rows->rowCountHint();
    // An unknown row count (hint 0 or less) sets the maximum to 0, which makes the bar a busy
    // indicator. Larger hints are clamped to the int range.
    progress_->setMaximum(hint > 0 ? int(std::min<qint64>(hint, INT_MAX)) : 0);
    THtmlLap page = page_;
    if (page.columns.isEmpty())
        return false;
    // Events are processed so the bar repaints during a long export. User input is excluded so
    // clicks cannot start the dialog's actions again mid-write.
    htmlLapIr(out, page, *rows, [this](qint64 n) {
        progress_->setValue(int(std::min<qint64>(n, progress_->maximum())));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    progress_->setValue(0);
    if (!out.commit()) {
        msgError(QStringLiteral("A file nem írható: ") + file, this);
        return false;
    }
    // Without a browser on this machine the user is told where the file is.
    if (openAfter() && !exeMegnyit(file))
        msgInfo(QStringLiteral("A HTML fájl elkészült, de ezen a gépen nincs böngésző, amely "
                               "megnyitná. A fájl itt van: %1")
                    .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())),
                this);
    return true;
}

void Tfrm_Grid2Html::mail() {
    // The file is written without being opened in a browser. The checkbox stays unchecked after
    // the mail is sent.
    setOpenAfter(false);
    if (!write())
        return;
    // The path read after the write is the one just written, so the mail names that file.
    mapiMailSend(QStringLiteral("Html küldés"), QStringLiteral("Html küldés"), path(), QString(),
                 QString(), QString(), QString());
}

void Tfrm_Grid2Html::showEvent(QShowEvent* e) {
    // The font size is applied before the stored position is restored, and both happen before the
    // dialog first shows.
    applyFontSize(this);
    formPosRestore(this);
    QDialog::showEvent(e);
}

void Tfrm_Grid2Html::done(int r) {
    // Every way of closing goes through done, so the window position is stored whether the user
    // accepted or cancelled.
    formPosStore(this);
    QDialog::done(r);
}

void gridHtmlExport(QTableView* grid, const QString& title,
                    std::function<std::unique_ptr<TExportSource>()> rows, const QString& subtitle,
                    const QString& sumFields, const QString& groupField) {
    THtmlLap page;
    page.title = title;
    page.subtitle = subtitle;
    page.groupField = groupField;
    // Empty entries are dropped: "a;;b" gives two sum fields.
    page.sumFields = sumFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    page.appTitle = QApplication::applicationDisplayName().isEmpty()
                        ? QStringLiteral("Pennar")
                        : QApplication::applicationDisplayName();
    // The columns are bound once, against the fields the list gives.
    page.columns = gridHtmlOszlopok(grid, *rows());
    // The factory is moved into the dialog. The source used above to bind the columns is
    // discarded, and each write asks the factory again.
    Tfrm_Grid2Html dlg(page, std::move(rows), grid->window());
    dlg.exec();
}

void gridHtmlExport(QTableView* grid, const QString& title) {
    const QAbstractItemModel* model = grid->model();
    // Only the model pointer is captured, so each write builds its source from the model's rows at
    // that moment.
    gridHtmlExport(grid, title, [model] { return modelExportSource(model); });
}
