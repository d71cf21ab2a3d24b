// The export window "Határolt szöveg export" and its writers: delimited text,
// Excel worksheet (libxlsxwriter), XML of all fields and the clipboard.
#include "exports/Hatarolt.h"
#include "foundation/i18n/QtForditas.h"

#include "foundation/app/MainShared.h"
#include "foundation/load/XlsxApi.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Cp1250Append.h"
#include "foundation/text/PrivateFile.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QXmlStreamWriter>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// A field past the end of Ticked counts as ticked, so an empty list (as in default options)
// exports every field.
bool isTicked(const THataroltOptions& o, int i) {
    return i >= o.ticked.size() || o.ticked[i];
}

// Appends S made one line (see hataroltOneLine) to Out.
void appendOneLine(QString& out, const QString& s) {
    const qsizetype n = s.size();
    const QChar* c = s.constData();
    qsizetype plain = 0; // the start of the run not yet appended
    // The scan stops only at a backslash, CR or LF. The runs of other characters between them are
    // appended in one piece.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = c[i].unicode();
        if (u != u'\\' && u != u'\r' && u != u'\n')
            continue;
        out.append(c + plain, i - plain);
        plain = i + 1;
        // A backslash is doubled so that the escape \n stays distinct from a literal backslash and
        // n. A CR gives \n, and an LF right after a CR adds nothing, so CRLF becomes one \n. For
        // example, a, CR, LF, b becomes a, backslash, n, b.
        if (u == u'\\')
            out.append(QLatin1String("\\\\"));
        else if (u == u'\r')
            out.append(QLatin1String("\\n"));
        else if (i == 0 || c[i - 1].unicode() != u'\r')
            // A line break typed on this system is a bare LF: it must not
            // glue the two lines together.
            out.append(QLatin1String("\\n"));
    }
    // This appends the tail after the last special character, or the whole text when there was
    // none.
    out.append(c + plain, n - plain);
}

// Appends the field's text as the delimited file writes it (no qualifier).
void appendCell(QString& out, const TExportSource& src, const TExportField& f, int i,
                const THataroltOptions& o) {
    // Blob fields always write the word BLOB. Memo fields write it too when memos are switched off
    // in the options.
    switch (f.kind) {
    case TExportKind::Blob:
        out.append(QLatin1String("BLOB"));
        return;
    case TExportKind::Memo: {
        if (!o.memos) {
            out.append(QLatin1String("BLOB"));
            return;
        }
        // The separator inside a memo becomes a comma, in the text as made
        // one line.
        const qsizetype from = out.size();
        appendOneLine(out, src.text(i));
        QChar* d = out.data();
        for (qsizetype k = from; k < out.size(); ++k)
            if (d[k] == o.sep)
                d[k] = QLatin1Char(',');
        return;
    }
    default:
        appendOneLine(out, src.text(i));
    }
}

// This builds a single cell in a fresh string; the Excel writer uses it for cells it writes as
// text.
QString cellText(const TExportSource& src, const TExportField& f, int i,
                 const THataroltOptions& o) {
    QString out;
    appendCell(out, src, f, i, o);
    return out;
}

// Appends the data line of the source's current row (no final separator).
void appendLine(QString& out, const TExportSource& src, const THataroltOptions& o) {
    // Each ticked field is wrapped in the qualifier and followed by the separator. For ticked
    // fields a and b, with qualifier " and separator ;, the result is "a";"b".
    const QList<TExportField>& fields = src.fields();
    const qsizetype start = out.size();
    for (int i = 0; i < fields.size(); ++i)
        if (isTicked(o, i)) {
            out.append(o.quote);
            appendCell(out, src, fields[i], i, o);
            out.append(o.quote);
            out.append(o.sep);
        }
    // The last separator is chopped only when something was appended, so a row with no ticked
    // fields does not eat the earlier content of Out.
    if (out.size() > start)
        out.chop(1);
}

// Appends the field's text as appendCell makes it, in Windows-1250 (the
// delimited file's bytes). A text the source holds as UTF-8 is made one line
// on its bytes, where a backslash, a line break and an ASCII separator are
// single bytes as in the text, and converted in runs; other texts go through
// appendCell in Scratch.
void appendCellCp1250(std::string& out, QString& scratch, const TExportSource& src,
                      const TExportField& f, int i, const THataroltOptions& o) {
    const bool memo = f.kind == TExportKind::Memo;
    if (f.kind == TExportKind::Blob || (memo && !o.memos)) {
        out.append("BLOB");
        return;
    }
    const char16_t sep = o.sep.unicode();
    // In a memo the separator becomes a comma after the text is made one
    // line: on the bytes only where the separator is no byte of the escapes.
    const bool bytes = !memo || (sep < 0x80 && sep != u'\\' && sep != u'n');
    // When the source has no UTF-8 bytes for this field (nullopt), or the byte path is ruled out,
    // the cell goes through appendCell and is then converted as a whole.
    const std::optional<QByteArrayView> raw = bytes ? src.utf8(i) : std::nullopt;
    if (!raw) {
        // Scratch is shared by the cells of a run and is emptied here before each use.
        scratch.resize(0);
        appendCell(scratch, src, f, i, o);
        appendCp1250(out, scratch);
        return;
    }
    const char* s = raw->data();
    const size_t n = size_t(raw->size());
    // For fields that are not memos, memoSep is the backslash. The first branch already handles
    // that byte, so nothing in such a field becomes a comma.
    const char memoSep = memo ? char(sep) : '\\';
    size_t plain = 0; // the start of the run not yet appended
    // In UTF-8 every byte of a multibyte character is 0x80 or above. So testing single bytes for
    // these ASCII characters never splits a character.
    for (size_t k = 0; k < n; ++k) {
        const char c = s[k];
        if (c != '\\' && c != '\r' && c != '\n' && c != memoSep)
            continue;
        appendUtf8AsCp1250(out, std::string_view(s + plain, k - plain));
        plain = k + 1;
        // These branches follow appendOneLine. An LF right after a CR writes nothing, and the last
        // branch is reached only by the memo's separator, which becomes a comma.
        if (c == '\\')
            out.append("\\\\");
        else if (c == '\r' || (c == '\n' && (k == 0 || s[k - 1] != '\r')))
            out.append("\\n");
        else if (c != '\n')
            out.push_back(',');
    }
    appendUtf8AsCp1250(out, std::string_view(s + plain, n - plain));
}

// The data line of appendLine in Windows-1250; Quote and Sep are the
// options' qualifier and separator in Windows-1250.
void appendLineCp1250(std::string& out, QString& scratch, const TExportSource& src,
                      const THataroltOptions& o, const std::string& quote, const std::string& sep) {
    const QList<TExportField>& fields = src.fields();
    const size_t start = out.size();
    for (int i = 0; i < fields.size(); ++i)
        if (isTicked(o, i)) {
            out.append(quote);
            appendCellCp1250(out, scratch, src, fields[i], i, o);
            out.append(quote);
            out.append(sep);
        }
    // The trailing separator is removed by its length in Windows-1250 bytes, not by one character.
    if (out.size() > start)
        out.resize(out.size() - sep.size());
}

// Opens the target for writing; commit() replaces the old file at once, so
// an error on the way leaves it as it was.
// The documents folder, where exports go by default, may be missing on a
// fresh account: it is made. Any other folder must exist (a mistyped path
// is not made silently).
void makeDocumentsFolder(const QString& path) {
    // The folder is created only when the target's parent folder is exactly the documents folder.
    // When myDocumentsDir returns an empty string, nothing is created.
    const QString parent = QFileInfo(path).absolutePath();
    const QString documents = myDocumentsDir();
    if (!documents.isEmpty() && parent == QDir(documents).absolutePath())
        QDir().mkpath(parent);
}

Result<void> openTarget(QSaveFile& f) {
    makeDocumentsFolder(f.fileName());
    // Opening goes through openPrivate. A failure becomes a Failure carrying fajlHiba's message
    // for the file.
    if (!openPrivate(f, QIODevice::WriteOnly))
        return Failure(fajlHiba(f, f.fileName()));
    return {};
}

Result<void> commitTarget(QSaveFile& f) {
    if (!f.commit())
        return Failure(fajlHiba(f, f.fileName()));
    return {};
}

// With no callback the run never stops. Otherwise the callback's false return ends the writer's
// loop after the current row.
bool report(const THataroltProgress& p, qint64 done) {
    return !p || p(done);
}

} // namespace

QString hataroltHeader(const QList<TExportField>& fields, const THataroltOptions& o) {
    if (o.noHeader)
        return QString();
    QString line;
    for (int i = 0; i < fields.size(); ++i)
        if (isTicked(o, i))
            line += o.quote + (o.fieldNames ? fields[i].name : fields[i].label) + o.quote + o.sep;
    // As many fields as a row: no separator after the last one.
    line.chop(1);
    return line;
}

QString hataroltLine(const TExportSource& src, const THataroltOptions& o) {
    QString line;
    line.reserve(512);
    appendLine(line, src, o);
    return line;
}

THataroltFormat hataroltFormatOf(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toUpper();
    // XLS is treated as Excel too, and hataroltTargetName then adds the x. Suffixes are compared
    // in upper case, so "A.Xls" also counts.
    if (ext == QLatin1String("XLS") || ext == QLatin1String("XLSX"))
        return THataroltFormat::Excel;
    if (ext == QLatin1String("XML"))
        return THataroltFormat::Xml;
    // Any other suffix, including csv, txt or none at all, gives delimited text.
    return THataroltFormat::Delimited;
}

QString hataroltTargetName(const QString& fileName) {
    if (hataroltFormatOf(fileName) == THataroltFormat::Excel &&
        QFileInfo(fileName).suffix().toUpper() == QLatin1String("XLS"))
        return fileName + QLatin1Char('x');
    return fileName;
}

Result<qint64> hataroltWriteDelimited(TExportSource& src, const QString& path,
                                      const THataroltOptions& o,
                                      const THataroltProgress& progress) {
    QSaveFile f(path);
    if (const Result<void> opened = openTarget(f); !opened.ok())
        return Failure(opened.error());
    // Lines are gathered in the file's code page into a chunk of about 64 kB
    // and written out; the chunk keeps its room from one write to the next.
    constexpr size_t chunkSize = 1 << 16;
    std::string chunk;
    // The extra 4096 bytes leave room for the row that pushes the chunk past the limit before it
    // is written out.
    chunk.reserve(chunkSize + 4096);
    appendCp1250(chunk, hataroltHeader(src.fields(), o));
    chunk.append("\r\n");
    std::string quote, sep;
    // The qualifier and separator are converted once here, not once per field.
    appendCp1250(quote, o.quote);
    appendCp1250(sep, QStringView(&o.sep, 1));
    QString scratch;
    qint64 rows = 0;
    while (src.next()) {
        appendLineCp1250(chunk, scratch, src, o, quote, sep);
        chunk.append("\r\n");
        ++rows;
        if (chunk.size() > chunkSize) {
            // The return value of write is not checked here. QSaveFile remembers a write error and
            // then refuses commit, so the error shows up at commitTarget.
            f.write(chunk.data(), qint64(chunk.size()));
            chunk.clear();
        }
        // When the callback asks to stop, the loop breaks, but the rows gathered so far are still
        // written and committed. The count returned covers only those rows.
        if (!report(progress, rows))
            break;
    }
    f.write(chunk.data(), qint64(chunk.size()));
    if (const Result<void> committed = commitTarget(f); !committed.ok())
        return Failure(committed.error());
    return rows;
}

Result<qint64> hataroltWriteExcel(TExportSource& src, const QString& path,
                                  const THataroltOptions& o, const THataroltProgress& progress) {
    // The Excel library is loaded through xlsxApi. A loading failure is returned before any file
    // or folder is touched.
    const Result<const XlsxApi*> loaded = xlsxApi();
    if (!loaded.ok())
        return Failure(loaded.error());
    const XlsxApi* lib = loaded.value();
    // The workbook is built in a temporary folder (constant-memory mode
    // writes rows out as they come) and moved over the target at the end.
    makeDocumentsFolder(path);
    // QTemporaryDir swaps the XXXXXX for a unique name in the target's folder. When tmp goes out
    // of scope the folder is removed with everything left in it.
    QTemporaryDir tmp(QFileInfo(path).absolutePath() + QStringLiteral("/.xlsxXXXXXX"));
    if (!tmp.isValid())
        return Failure(QStringLiteral("Az ideiglenes mappa nem hozható létre itt: %1 (a mappa nem "
                                      "létezik, vagy nincs hozzá jogosultság).")
                           .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    const QByteArray work = QFile::encodeName(tmp.filePath(QStringLiteral("munka.xlsx")));
    const QByteArray tmpDir = QFile::encodeName(tmp.path());
    lxw_workbook_options opt{};
    // In constant-memory mode the library writes each row out as it moves on. So cells must be
    // written row by row in increasing order, as the loop below does.
    opt.constant_memory = LXW_TRUE;
    opt.tmpdir = const_cast<char*>(tmpDir.constData());
    lxw_workbook* wb = lib->workbook_new_opt(work.constData(), &opt);
    if (wb == nullptr)
        return Failure(QStringLiteral("Az Excel munkafüzet nem hozható létre."));
    // A null name gives the worksheet the library's default name.
    lxw_worksheet* ws = lib->workbook_add_worksheet(wb, nullptr);
    lxw_format* bold = lib->workbook_add_format(wb);
    lib->format_set_bold(bold);
    lib->format_set_font_name(bold, "Arial");
    lib->format_set_font_size(bold, 10); // 13 pixels
    const QList<TExportField>& fields = src.fields();
    // Sheet columns are numbered in order over the ticked fields only. For example, with four
    // fields and field 1 unticked, cols is {0, 2, 3}, and sheet column 2 holds field 3.
    QList<int> cols;
    for (int i = 0; i < fields.size(); ++i)
        if (isTicked(o, i))
            cols << i;
    lxw_row_t row = 0;
    if (!o.noHeader) {
        for (int c = 0; c < cols.size(); ++c) {
            const TExportField& fd = fields[cols[c]];
            lib->worksheet_write_string(ws, row, lxw_col_t(c),
                                        (o.fieldNames ? fd.name : fd.label).toUtf8().constData(),
                                        bold);
        }
        ++row;
    }
    qint64 rows = 0;
    QString error;
    while (src.next()) {
        // The check runs before each data row, and the header row counts toward the limit. At
        // LXW_ROW_MAX the loop stops and records the message.
        if (row >= LXW_ROW_MAX) {
            error = QStringLiteral("Az Excel munkalap legfeljebb 1 048 576 sort fogad.");
            break;
        }
        for (int c = 0; c < cols.size(); ++c) {
            const int i = cols[c];
            const QString t = src.text(i);
            // A null text leaves the cell blank rather than writing an empty string.
            if (t.isNull())
                continue;
            bool ok = false;
            const double d = fields[i].kind == TExportKind::Number ? t.toDouble(&ok) : 0;
            if (ok)
                lib->worksheet_write_number(ws, row, lxw_col_t(c), d, nullptr);
            else
                lib->worksheet_write_string(ws, row, lxw_col_t(c),
                                            cellText(src, fields[i], i, o).toUtf8().constData(),
                                            nullptr);
        }
        ++row;
        ++rows;
        if (!report(progress, rows))
            break;
    }
    // The workbook is closed even after the row-limit error. That message is reported ahead of any
    // close error.
    const lxw_error err = lib->workbook_close(wb);
    if (!error.isEmpty())
        return Failure(error);
    if (err != LXW_NO_ERROR)
        return Failure(QStringLiteral("Az Excel munkafüzet nem írható (%1).")
                           .arg(QString::fromUtf8(lib->lxw_strerror(err))));
    makePrivate(QFile::decodeName(work));
    // QFile::rename does not overwrite an existing file, so the old target is removed before the
    // finished workbook is moved in.
    QFile::remove(path);
    if (!QFile::rename(QFile::decodeName(work), path))
        return Failure(QStringLiteral("A fájl nem írható: %1 (nincs hozzá jogosultság, vagy más "
                                      "program használja).")
                           .arg(QDir::toNativeSeparators(path)));
    return rows;
}

Result<qint64> hataroltWriteXml(TExportSource& src, const QString& path,
                                const THataroltProgress& progress) {
    QSaveFile f(path);
    if (const Result<void> opened = openTarget(f); !opened.ok())
        return Failure(opened.error());
    QXmlStreamWriter x(&f);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("DATAPACKET"));
    x.writeStartElement(QStringLiteral("METADATA"));
    x.writeStartElement(QStringLiteral("FIELDS"));
    const QList<TExportField>& fields = src.fields();
    // The field list and every row cover all fields. Ticked fields, the qualifier and the memo
    // option play no part in XML.
    for (const TExportField& fd : fields) {
        x.writeEmptyElement(QStringLiteral("FIELD"));
        x.writeAttribute(QStringLiteral("attrname"), fd.name);
        x.writeAttribute(QStringLiteral("label"), fd.label);
        // The names are picked by the integer value of the kind, so this array must follow the
        // order of TExportKind.
        static const char* kinds[] = {"string", "number", "memo", "blob"};
        x.writeAttribute(QStringLiteral("fieldtype"), QLatin1String(kinds[int(fd.kind)]));
    }
    x.writeEndElement();
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("ROWDATA"));
    qint64 rows = 0;
    while (src.next()) {
        x.writeStartElement(QStringLiteral("ROW"));
        for (int i = 0; i < fields.size(); ++i) {
            const QString t = src.text(i);
            // A null value is written as an empty F element with null="1". An empty string gives
            // an F element with no text, so the two stay apart.
            if (t.isNull()) {
                x.writeEmptyElement(QStringLiteral("F"));
                x.writeAttribute(QStringLiteral("null"), QStringLiteral("1"));
                continue;
            }
            QString clean;
            clean.reserve(t.size());
            // Control characters are not allowed in XML 1.0.
            for (QChar c : t)
                if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
                    c == QLatin1Char('\r'))
                    clean += c;
            x.writeTextElement(QStringLiteral("F"), clean);
        }
        x.writeEndElement();
        ++rows;
        // After a stop, writeEndDocument closes the ROWDATA and DATAPACKET elements that are still
        // open, so even a partial file is well-formed.
        if (!report(progress, rows))
            break;
    }
    x.writeEndDocument();
    // hasError also reports write failures of the device, so these are caught before commit.
    if (x.hasError())
        return Failure(fajlHiba(f, path));
    if (const Result<void> committed = commitTarget(f); !committed.ok())
        return Failure(committed.error());
    return rows;
}

QString hataroltClipboardText(TExportSource& src, THataroltOptions o,
                              const THataroltProgress& progress) {
    // O is a copy, so the tab separator and the empty qualifier forced here do not change the
    // caller's options. Each cell comes out tab-separated and unquoted, and a tab in a memo
    // becomes a comma.
    o.sep = QLatin1Char('\t');
    o.quote.clear();
    QStringList lines{hataroltHeader(src.fields(), o)};
    qint64 rows = 0;
    while (src.next()) {
        lines << hataroltLine(src, o);
        if (!report(progress, ++rows))
            break;
    }
    // Every line, the last one too, ends in CRLF.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// ---- the window ----

Tfrm_Hatarolt::Tfrm_Hatarolt(TExportSourceFactory factory, const QString& defaultFileName,
                             QWidget* parent)
    : QDialog(parent), factory_(std::move(factory)) {
    setObjectName(QStringLiteral("frm_Hatarolt"));
    setWindowTitle(QStringLiteral("Határolt szöveg export"));
    // The factory is called here only to read the field list. Each export later calls it again for
    // a fresh source, because a source is read forward with next().
    fields_ = factory_()->fields();

    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    lbFields = new QListWidget(this);
    lbFields->setObjectName(QStringLiteral("lbFields"));
    // Every field starts ticked, and the list rows follow the field order. So in options() row i
    // of the list stands for field i.
    for (const TExportField& f : fields_) {
        auto* it = new QListWidgetItem(f.label, lbFields);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
    }
    left->addWidget(lbFields);
    auto* allNone = new QHBoxLayout;
    auto* bAll = new QPushButton(QStringLiteral("Összes"), this);
    bAll->setObjectName(QStringLiteral("bOsszes"));
    auto* bNone = new QPushButton(QStringLiteral("Egyik sem"), this);
    bNone->setObjectName(QStringLiteral("bEgyikSem"));
    allNone->addWidget(bAll);
    allNone->addWidget(bNone);
    left->addLayout(allNone);
    root->addLayout(left, 1);
    auto tickAll = [this](Qt::CheckState s) {
        for (int i = 0; i < lbFields->count(); ++i)
            lbFields->item(i)->setCheckState(s);
    };
    // Both buttons share tickAll, which sets the check state of every row in the list.
    connect(bAll, &QPushButton::clicked, this, [tickAll] { tickAll(Qt::Checked); });
    connect(bNone, &QPushButton::clicked, this, [tickAll] { tickAll(Qt::Unchecked); });

    auto* right = new QVBoxLayout;
    auto* gSep = new QGroupBox(QStringLiteral("Határoló karakter"), this);
    auto* lSep = new QVBoxLayout(gSep);
    const char* sepTexts[] = {"Pontosvessző (;)", "Tabulátor", "Vessző (,)", "Cső (|)"};
    const char* sepNames[] = {"rbPontosvesszo", "rbTabulator", "rbVesszo", "rbCso"};
    for (int i = 0; i < 4; ++i) {
        sepRadio_[i] = new QRadioButton(QString::fromUtf8(sepTexts[i]), gSep);
        sepRadio_[i]->setObjectName(QLatin1String(sepNames[i]));
        lSep->addWidget(sepRadio_[i]);
    }
    sepRadio_[0]->setChecked(true);
    auto* gQuote = new QGroupBox(QStringLiteral("Szövegjelölő"), this);
    auto* lQuote = new QVBoxLayout(gQuote);
    const char* quoteTexts[] = {"Idézőjel (\")", "Aposztróf (')", "Semmi"};
    const char* quoteNames[] = {"rbIdezojel", "rbAposztrof", "rbSemmi"};
    for (int i = 0; i < 3; ++i) {
        quoteRadio_[i] = new QRadioButton(QString::fromUtf8(quoteTexts[i]), gQuote);
        quoteRadio_[i]->setObjectName(QLatin1String(quoteNames[i]));
        lQuote->addWidget(quoteRadio_[i]);
    }
    // The semicolon and "Semmi" (no qualifier) are the choices checked at start.
    quoteRadio_[2]->setChecked(true);
    right->addWidget(gSep);
    right->addWidget(gQuote);
    auto check = [this, right](const char* name, const QString& text, bool on) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QLatin1String(name));
        c->setChecked(on);
        right->addWidget(c);
        return c;
    };
    cbMemo = check("cbMemo", QStringLiteral("Többsoros mezőket is kiírja"), true);
    cbFieldNames = check("cbMezonev", QStringLiteral("Eredeti mezőneveket használja"), false);
    cbNoHeader = check("cbFejlec", QStringLiteral("Fejléc nem kell (az első sorban)"), false);
    cbOpen = check("cbMegnyit", QStringLiteral("Export után megnyitás"), false);

    right->addWidget(new QLabel(QStringLiteral("Filenév"), this));
    auto* fileRow = new QHBoxLayout;
    edFile = new QLineEdit(this);
    edFile->setObjectName(QStringLiteral("edFile"));
    edFile->setText(defaultFileName.isEmpty()
                        ? QDir(myDocumentsDir()).filePath(QStringLiteral("File001.csv"))
                        : defaultFileName);
    auto* bBrowse = new QPushButton(QStringLiteral("..."), this);
    bBrowse->setObjectName(QStringLiteral("bTallozas"));
    fileRow->addWidget(edFile);
    fileRow->addWidget(bBrowse);
    right->addLayout(fileRow);

    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("ProgressBar1"));
    progress->setValue(0);
    right->addWidget(progress);

    auto* buttons = new QHBoxLayout;
    bStart = new QPushButton(QStringLiteral("Export indítás"), this);
    bStart->setObjectName(QStringLiteral("bExport"));
    bStart->setDefault(true);
    bStop = new QPushButton(QStringLiteral("Megállít"), this);
    bStop->setObjectName(QStringLiteral("bMegallit"));
    bStop->setEnabled(false);
    auto* bClose = new QPushButton(QStringLiteral("Bezár"), this);
    bClose->setObjectName(QStringLiteral("bBezar"));
    buttons->addWidget(bStart);
    buttons->addWidget(bStop);
    buttons->addWidget(bClose);
    right->addLayout(buttons);
    auto* clipRow = new QHBoxLayout;
    auto* bClip = new QPushButton(QStringLiteral("Vágólapra!"), this);
    bClip->setObjectName(QStringLiteral("bVagolap"));
    clipRow->addWidget(bClip);
    clipRow->addWidget(new QLabel(QStringLiteral("Excel munkalapba beilleszthető"), this));
    right->addLayout(clipRow);
    root->addLayout(right);

    connect(bStart, &QPushButton::clicked, this, [this] { ExportInditas(); });
    connect(bStop, &QPushButton::clicked, this, [this] { stop_ = true; });
    // Close also sets stop_, so an export still in progress ends at its next progress call.
    connect(bClose, &QPushButton::clicked, this, [this] {
        stop_ = true;
        reject();
    });
    connect(bClip, &QPushButton::clicked, this, [this] { Vagolapra(); });
    connect(bBrowse, &QPushButton::clicked, this, [this] { Tallozas(); });
}

Tfrm_Hatarolt::~Tfrm_Hatarolt() = default;

THataroltOptions Tfrm_Hatarolt::options() const {
    THataroltOptions o;
    // The order of seps matches the order of the radio buttons. If none is checked, o.sep keeps
    // its default.
    const QChar seps[] = {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(','), QLatin1Char('|')};
    for (int i = 0; i < 4; ++i)
        if (sepRadio_[i]->isChecked())
            o.sep = seps[i];
    o.quote = quoteRadio_[0]->isChecked()   ? QStringLiteral("\"")
              : quoteRadio_[1]->isChecked() ? QStringLiteral("'")
                                            : QString();
    o.memos = cbMemo->isChecked();
    o.fieldNames = cbFieldNames->isChecked();
    o.noHeader = cbNoHeader->isChecked();
    for (int i = 0; i < lbFields->count(); ++i)
        o.ticked << (lbFields->item(i)->checkState() == Qt::Checked);
    return o;
}

bool Tfrm_Hatarolt::step(qint64 done) {
    // Painting and the stop button are served every few dozen milliseconds,
    // not after every row, so that large exports stay fast.
    if (!clock_.isValid())
        clock_.start();
    // The bar is repainted and events are run at most every 40 ms, and always on the row equal to
    // the hint. For example, with a total of 1000, row 1000 always updates the bar.
    if (clock_.elapsed() - lastPaint_ >= 40 || done == total_) {
        lastPaint_ = clock_.elapsed();
        // A hint of zero or less means the count is unknown, so the bar's value is left alone.
        // std::min keeps the value inside the range when the hint was too low.
        if (total_ > 0)
            progress->setValue(int(std::min(done, total_)));
        // processEvents is where clicks on Stop or Close run and set stop_.
        QApplication::processEvents();
    }
    return !stop_;
}

void Tfrm_Hatarolt::Tallozas() {
    const QString chosen = QFileDialog::getSaveFileName(
        this, QString(), fajlDialogusFajl(edFile->text()),
        QStringLiteral("Excel munkalap (*.xlsx);;CSV állományok (*.csv);;Text állományok "
                       "(*.txt);;XML (*.xml);;Minden állomány (*)"));
    if (chosen.isEmpty())
        return;
    // A name without a suffix gets .csv, so "report" becomes "report.csv" and is written as
    // delimited text.
    edFile->setText(QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".csv")
                                                         : chosen);
}

void Tfrm_Hatarolt::ExportInditas() {
    // running_ blocks a second start coming through processEvents during an export.
    if (running_)
        return;
    // An empty file name opens the browse dialog. If that is cancelled and the name is still
    // empty, nothing runs.
    if (edFile->text().trimmed().isEmpty()) {
        Tallozas();
        if (edFile->text().trimmed().isEmpty())
            return;
    }
    const QString name = hataroltTargetName(edFile->text().trimmed());
    const THataroltOptions o = options();
    const THataroltFormat format = hataroltFormatOf(name);
    running_ = true;
    stop_ = false;
    // Stop is enabled only for delimited files, though Close still stops Excel and XML runs
    // through stop_.
    bStop->setEnabled(format == THataroltFormat::Delimited);
    bStart->setEnabled(false);
    bool done = false;
    try {
        std::unique_ptr<TExportSource> src = factory_();
        total_ = src->rowCountHint();
        // QProgressBar takes int values, so the range is capped at INT_MAX. A range of 0 to 0
        // makes the bar show busy while the count is unknown.
        progress->setRange(0, total_ > 0 ? int(std::min<qint64>(total_, INT_MAX)) : 0);
        const THataroltProgress p = [this](qint64 n) { return step(n); };
        const Result<qint64> written =
            format == THataroltFormat::Excel ? hataroltWriteExcel(*src, name, o, p)
            : format == THataroltFormat::Xml ? hataroltWriteXml(*src, name, p)
                                             : hataroltWriteDelimited(*src, name, o, p);
        if (written.ok())
            done = true;
        else
            msgError(QStringLiteral("Hiba: ") + written.error(), this);
    } catch (const std::exception& e) {
        msgError(QStringLiteral("Hiba: ") + QString::fromUtf8(e.what()), this);
    }
    // The bar and the buttons are reset after success, failure or an exception alike.
    progress->setRange(0, 100);
    progress->setValue(0);
    bStop->setEnabled(false);
    bStart->setEnabled(true);
    running_ = false;
    if (!done)
        return;
    msgInfo(name + QStringLiteral(" file kész."), this);
    // Only with "open after export" ticked does the window close. Otherwise it stays open for
    // another export.
    if (cbOpen->isChecked()) {
        if (!exeMegnyit(name))
            msgInfo(QStringLiteral("Ezen a gépen nincs program, amely megnyitná a fájlt. A fájl "
                                   "itt van: %1")
                        .arg(QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath())),
                    this);
        accept();
    }
}

void Tfrm_Hatarolt::Vagolapra() {
    // The clipboard copy disables no buttons, so running_ alone keeps it from starting during
    // another run.
    if (running_)
        return;
    running_ = true;
    stop_ = false;
    try {
        std::unique_ptr<TExportSource> src = factory_();
        total_ = src->rowCountHint();
        const QString text =
            hataroltClipboardText(*src, options(), [this](qint64 n) { return step(n); });
        QApplication::clipboard()->setText(text);
        msgInfo(QStringLiteral("Adatok vágólapra másolása kész."), this);
    } catch (const std::exception& e) {
        msgError(QStringLiteral("Hiba: ") + QString::fromUtf8(e.what()), this);
    }
    running_ = false;
}

void hataroltExport(const TExportSourceFactory& factory, const QString& defaultFileName,
                    bool toClipboard, QWidget* parent) {
    try {
        // The clipboard path skips the window and uses default options with no progress callback.
        if (toClipboard) {
            std::unique_ptr<TExportSource> src = factory();
            QApplication::clipboard()->setText(hataroltClipboardText(*src, THataroltOptions{}));
            msgInfo(QStringLiteral("Adatok vágólapra másolása kész."), parent);
            return;
        }
        Tfrm_Hatarolt f(factory, defaultFileName, parent);
        execPlaced(&f, false);
    } catch (const std::exception& e) {
        msgError(QStringLiteral("Hiba: ") + QString::fromUtf8(e.what()), parent);
    }
}

void hataroltExport(const QAbstractItemModel* model, const QString& defaultFileName,
                    bool toClipboard, QWidget* parent) {
    // The model is captured as a pointer, so it must live while the window or the clipboard copy
    // uses the factory.
    hataroltExport([model] { return modelExportSource(model); }, defaultFileName, toClipboard,
                   parent);
}

void hataroltExportSql(const QString& sql, const QString& countSql, const QString& defaultFileName,
                       bool toClipboard, QWidget* parent) {
    // Sql and countSql are copied into the lambda, so each call of the factory builds a new source
    // from the same pair.
    hataroltExport([sql, countSql] { return sqlExportSource(sql, countSql); }, defaultFileName,
                   toClipboard, parent);
}
