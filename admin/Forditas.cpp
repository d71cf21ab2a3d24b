// The translation editor "Fordítás".
#include "admin/Forditas.h"
#include "foundation/i18n/QtForditas.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/i18n/NyelvStore.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Captions of the five language buttons in order. Index i belongs to language i + 1, which is the
// column nyelv1 to nyelv5 of table nyelv.
const char* const kLangCaptions[5] = {"Első nyelv", "Második nyelv", "Harmadik nyelv",
                                      "Negyedik nyelv", "Ötödik nyelv"};

// Text files come from Windows programs as often as from Linux ones.
QString decodeText(const QByteArray& bytes) {
    // UTF-8 is tried first over the whole buffer. The same bytes are decoded again as windows-1250
    // only when the decoder flagged an invalid sequence, so a file that is valid as both is read
    // as UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1250("windows-1250");
    return cp1250(bytes);
}

} // namespace

Tfrm_Forditas::Tfrm_Forditas(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Forditas"));
    setWindowTitle(QStringLiteral("Fordítás"));
    auto* bar = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(kLangCaptions[i]), this);
        b->setAutoDefault(false);
        b->setCheckable(true);
        // Auto-exclusive checkable buttons act as one radio group, so checking a language unchecks
        // the previous one. Language 1 starts checked, which matches the initial lang_.
        b->setAutoExclusive(true);
        b->setChecked(i == 0);
        b->setObjectName(QStringLiteral("a%1").arg(i + 1));
        const int lang = i + 1;
        // One handler serves both the button and its key. LastAction records the command as the
        // object name plus ".a" plus the number, e.g. "frm_Forditas.a3". Setting the button
        // checked keeps it in step when a key, not a click, triggered it.
        auto run = [this, b, lang] {
            LastAction = objectName() + QStringLiteral(".a") + QString::number(lang);
            b->setChecked(true);
            nyelvValaszt(lang);
        };
        connect(b, &QPushButton::clicked, this, run);
        // Qt::Key_F1 + i relies on F1 to F5 having consecutive key codes, so i = 2 gives F3 and
        // language 3.
        connect(new QShortcut(QKeySequence(Qt::Key_F1 + i), this), &QShortcut::activated, this,
                run);
        bar->addWidget(b);
    }
    auto* btImport = new QPushButton(QStringLiteral("Import"), this);
    btImport->setAutoDefault(false);
    auto importRun = [this] {
        LastAction = objectName() + QStringLiteral(".aImport");
        askImport();
    };
    connect(btImport, &QPushButton::clicked, this, importRun);
    connect(new QShortcut(QKeySequence(Qt::Key_F7), this), &QShortcut::activated, this, importRun);
    auto* btClose = new QPushButton(QStringLiteral("Bezár"), this);
    btClose->setAutoDefault(false);
    connect(btClose, &QPushButton::clicked, this, [this] {
        LastAction = objectName() + QStringLiteral(".aBezar");
        reject();
    });
    bar->addWidget(btImport);
    bar->addWidget(btClose);
    bar->addStretch();

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Program szöveg fordítás  "), this));
    edKeres_ = new QLineEdit(this);
    search->addWidget(edKeres_);
    // Every keystroke in the search line jumps to the first matching row. When nothing matches,
    // the cursor stays where it was.
    connect(edKeres_, &QLineEdit::textChanged, this, [this](const QString& t) { keres(t); });
    // The same filter sits on the search line and on the grid, and eventFilter uses it for the
    // Enter round trip between them.
    edKeres_->installEventFilter(this);

    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName(QStringLiteral("grdForditas"));
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->installEventFilter(this);
    // This signal also fires when code changes cells, and cellChanged uses filling_ to tell those
    // changes from the user's edits.
    connect(grid_, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* it) { cellChanged(it); });
    status_ = new QLabel(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(search);
    layout->addWidget(grid_);
    layout->addWidget(status_);
    resize(700, 500);
    reload();
}

// rows_ is emptied before the query runs. A failed query throws SqlError::fromQt without refilling
// the grid. The ordering by source text decides which row keres finds first.
void Tfrm_Forditas::reload() {
    rows_.clear();
    QSqlQuery q(mainDb());
    if (!q.exec(QStringLiteral(
            "SELECT ny, nyelv, nyelv1, nyelv2, nyelv3, nyelv4, nyelv5 FROM nyelv ORDER BY nyelv;")))
        throw SqlError::fromQt(q.lastError());
    while (q.next()) {
        Row r;
        r.ny = q.value(0).toInt();
        r.nyelv = q.value(1).toString();
        for (int i = 0; i < 5; ++i)
            r.lang[i] = q.value(i + 2).toString();
        rows_ << r;
    }
    fill();
}

void Tfrm_Forditas::fill() {
    // filling_ stays true while items are replaced, so the itemChanged signals raised by setItem
    // are not written back as translations.
    filling_ = true;
    const int cur = grid_->currentRow();
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("eredeti"), QStringLiteral("nyelv %1.").arg(lang_)});
    grid_->setRowCount(int(rows_.size()));
    for (int i = 0; i < rows_.size(); ++i) {
        auto* src = new QTableWidgetItem(rows_.at(i).nyelv);
        // The source column is read-only and grey, so only column 1 can be edited.
        src->setFlags(src->flags() & ~Qt::ItemIsEditable);
        src->setBackground(Qt::lightGray);
        grid_->setItem(i, 0, src);
        // lang_ is 1-based, so lang_ 3 reads lang[2].
        grid_->setItem(i, 1, new QTableWidgetItem(rows_.at(i).lang[lang_ - 1]));
    }
    if (!rows_.isEmpty())
        grid_->setCurrentCell(std::clamp(cur, 0, int(rows_.size()) - 1), 1);
    status_->setText(recCountText(int(rows_.size()), grid_->currentRow() + 1));
    filling_ = false;
}

void Tfrm_Forditas::nyelvValaszt(int lang) {
    // A value outside 1 to 5 is ignored and lang_ keeps its value.
    if (lang < 1 || lang > 5)
        return;
    lang_ = lang;
    fill();
}

bool Tfrm_Forditas::keres(const QString& text) {
    for (int i = 0; i < rows_.size(); ++i) {
        // An empty text matches every row, so clearing the search line moves the cursor to the
        // first row.
        if (rows_.at(i).nyelv.startsWith(text, Qt::CaseInsensitive)) {
            grid_->setCurrentCell(i, 1);
            status_->setText(recCountText(int(rows_.size()), i + 1));
            return true;
        }
    }
    return false;
}

void Tfrm_Forditas::forditasBeir(int row, const QString& text) {
    // The language picks one of the five columns nyelv1 ... nyelv5.
    if (row < 0 || row >= rows_.size() || lang_ < 1 || lang_ > 5)
        return;
    NyelvStore().setTranslation(rows_.at(row).ny, lang_, text);
    // The cached row is updated after the store, so rows_ mirrors what was written.
    rows_[row].lang[lang_ - 1] = text;
    // When the call comes from a cell edit, the grid already holds the text and nothing is set.
    // When it comes from code, the grid is updated under filling_, so the change does not re-enter
    // cellChanged and write a second time.
    if (grid_->item(row, 1) && grid_->item(row, 1)->text() != text) {
        filling_ = true;
        grid_->item(row, 1)->setText(text);
        filling_ = false;
    }
}

void Tfrm_Forditas::cellChanged(QTableWidgetItem* item) {
    // Refills of the grid and the read-only source column are ignored.
    if (filling_ || item->column() != 1)
        return;
    forditasBeir(item->row(), item->text());
}

int Tfrm_Forditas::import(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        msgError(QStringLiteral("A file nem nyitható meg: ") + fileName, this);
        return 0;
    }
    // Splitting at '\n' leaves a '\r' at the end of each line of a Windows file. trimmed removes
    // it together with the surrounding blanks.
    QStringList lines = decodeText(f.readAll()).split(QLatin1Char('\n'));
    const QString delims = QStringLiteral(";|\t");
    QList<NyelvSor> rows;
    // Starting at 1 skips the header line.
    for (int i = 1; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        NyelvSor r;
        // Field 1 is the source text and fields 2 to 6 are the five languages. A line whose source
        // field is empty, such as the blank line after a final newline, is skipped.
        r.nyelv = extractField(delims, line, 1);
        if (r.nyelv.isEmpty())
            continue;
        for (int n = 0; n < 5; ++n)
            r.forditas[size_t(n)] = extractField(delims, line, n + 2);
        rows << r;
    }
    // One unit: a file that fails half-way leaves the table as it was.
    NyelvStore().import(rows);
    // The grid is read again to show what the import changed. The returned count is the number of
    // lines sent, not the number of rows changed.
    reload();
    return int(rows.size());
}

void Tfrm_Forditas::askImport() {
    const QString f = QFileDialog::getOpenFileName(
        this, QString(), fajlDialogusMappa(),
        QStringLiteral("Szöveges file-ok (*.txt *.csv);;Minden file (*)"));
    // An empty name means the file dialog was cancelled.
    if (!f.isEmpty())
        import(f);
}

bool Tfrm_Forditas::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter in the search line moves focus to the grid, on the translation column of the row
        // the search found.
        if (enter && watched == edKeres_) {
            grid_->setFocus();
            if (grid_->currentRow() >= 0)
                grid_->setCurrentCell(grid_->currentRow(), 1);
            return true;
        }
        // Enter in the grid moves down one row, or stays on the last row. Focus then returns to
        // the search line with its text selected, so the next typed text starts a new search.
        // Returning true keeps the key from the watched widget.
        if (enter && watched == grid_) {
            const int next = grid_->currentRow() + 1;
            if (next < grid_->rowCount())
                grid_->setCurrentCell(next, 1);
            edKeres_->setFocus();
            edKeres_->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void forditasSzerkeszt(QWidget* owner) {
    // The right is checked before the dialog is built, because the constructor already reads the
    // table.
    if (!Beall.Rendszergazda) {
        msgError(QStringLiteral("Nincs jogosultság a művelethez."), owner);
        return;
    }
    Tfrm_Forditas dlg(owner);
    execPlaced(&dlg, true);
}
