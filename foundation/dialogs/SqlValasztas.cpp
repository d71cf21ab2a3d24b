// The generic pick list over a caller's query.
#include "foundation/dialogs/SqlValasztas.h"

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace {

// At most 20 column entries are kept.
constexpr int kMaxColumns = 20;

// A key typed in the grid that starts a new search.
bool startsSearch(const QString& text) {
    // A single digit, ASCII letter or accented Hungarian letter; arrows, Tab and other keys keep
    // the grid's own handling.
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
        (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('z')))
        return true;
    return QStringLiteral("áéíóőöúűüÁÉÍÓŐÖÚŰÜ").contains(c);
}

} // namespace

QList<SqlValasztOszlop> SqlValasztOszlopok(const QString& columns) {
    QList<SqlValasztOszlop> out;
    const QStringList entries = columns.split(QLatin1Char(';'));
    for (const QString& entry : entries) {
        // The cap counts accepted entries only, since skipped ones never reach out.
        if (out.size() >= kMaxColumns)
            break;
        // Each entry is field,title,percent: "name,Name,60;code,Code,40" gives two columns; an
        // entry with no field, or a percent that is missing, not a number or not above zero, is
        // skipped.
        const QStringList parts = entry.split(QLatin1Char(','));
        SqlValasztOszlop col;
        col.field = parts.value(0).trimmed();
        col.title = parts.value(1).trimmed();
        col.percent = parts.value(2).trimmed().toInt();
        if (entry.trimmed().isEmpty() || col.field.isEmpty() || col.percent <= 0)
            continue;
        out << col;
    }
    return out;
}

Tfrm_SqlValaszt::Tfrm_SqlValaszt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_SqlValaszt"));
    setSizeGripEnabled(true);
    resize(520, 420);
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("lbCim"));
    layout->addWidget(title_);
    edKeres_ = new QLineEdit(this);
    edKeres_->setObjectName(QStringLiteral("edKeres"));
    // The filter sends arrow and page keys from here to the grid and selects the search text on
    // focus.
    edKeres_->installEventFilter(this);
    layout->addWidget(edKeres_);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdValaszt"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    // In the grid, Enter accepts and a typed letter or digit starts a new search.
    grid_->installEventFilter(this);
    layout->addWidget(grid_, 1);
    auto* box = new QDialogButtonBox(this);
    auto* ok = box->addButton(QStringLiteral("Elfogad"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bElfogad"));
    ok->setDefault(true);
    auto* cancel = box->addButton(QStringLiteral("Bezár"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("bBezar"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(box);
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    layout->addWidget(status_);

    model_ = new QSqlQueryModel(this);
    grid_->setModel(model_);
    // Must follow setModel, because the view makes a new selection model for each model it is
    // given.
    hookSelection();
    connect(grid_, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(edKeres_, &QLineEdit::textChanged, this, &Tfrm_SqlValaszt::keres);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { edKeres_->setFocus(); });
}

Tfrm_SqlValaszt::~Tfrm_SqlValaszt() = default;

void Tfrm_SqlValaszt::hookSelection() {
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { updateStatus(); });
}

void Tfrm_SqlValaszt::reopen(const QString& sql, const QVariantList& values) {
    QSqlQuery q(MainDb());
    ExecBound(q, sql, values);
    // The query is moved into the model, which keeps it.
    model_->setQuery(std::move(q));
    // The model fetches rows in batches; fetching all makes rowCount the full count for the status
    // bar and the one-row shortcut in SqlValasztasLista.
    while (model_->canFetchMore())
        model_->fetchMore();
    // The first row becomes current so OK or Enter picks it without a click.
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
    // Columns the caller did not name stay hidden.
    if (!columns_.isEmpty()) {
        // Field names match without regard to case.
        const QSqlRecord rec = model_->record();
        for (int c = 0; c < rec.count(); ++c) {
            bool shown = false;
            for (const SqlValasztOszlop& col : std::as_const(columns_))
                shown = shown || rec.fieldName(c).compare(col.field, Qt::CaseInsensitive) == 0;
            grid_->setColumnHidden(c, !shown);
        }
    }
    updateStatus();
}

void Tfrm_SqlValaszt::open(const QStringList& sql, const QString& keyField) {
    sql_ = sql;
    keyField_ = keyField;
    // The lines are kept in sql_ so each search rebuilds from them.
    reopen(sql_.join(QStringLiteral("\r\n")));
}

int Tfrm_SqlValaszt::rowCount() const {
    return model_->rowCount();
}

int Tfrm_SqlValaszt::currentKey() const {
    const QModelIndex i = grid_->currentIndex();
    // No current row or no rows give key 0.
    if (!i.isValid() || model_->rowCount() == 0)
        return 0;
    // The key is read by field name and converted to int.
    return model_->record(i.row()).value(keyField_).toInt();
}

void Tfrm_SqlValaszt::setup(const QString& columns, const QString& keyField,
                            const QString& searchFields, const QString& caption,
                            const QString& baseCondition) {
    // An empty keyField keeps the one given to open.
    if (!keyField.isEmpty())
        keyField_ = keyField;
    searchFields_ = searchFields;
    baseCondition_ = baseCondition;
    columns_ = SqlValasztOszlopok(columns);
    setWindowTitle(caption);
    title_->setText(caption + QStringLiteral("  "));
    // Relies on the record of the query run by open; before that no fields are found and nothing
    // is set.
    const QSqlRecord rec = model_->record();
    int first = -1;
    for (const SqlValasztOszlop& col : std::as_const(columns_)) {
        const int c = rec.indexOf(col.field);
        if (c < 0)
            continue;
        model_->setHeaderData(c, Qt::Horizontal, col.title);
        if (first < 0)
            first = c;
    }
    for (int c = 0; c < rec.count(); ++c) {
        bool shown = false;
        for (const SqlValasztOszlop& col : std::as_const(columns_))
            shown = shown || rec.fieldName(c).compare(col.field, Qt::CaseInsensitive) == 0;
        grid_->setColumnHidden(c, !shown);
    }
    // Shown columns follow the order of the entries.
    QHeaderView* header = grid_->horizontalHeader();
    // Each shown column moves to the next visual slot in entry order: with entries code then name,
    // code lands in slot 0 and name in slot 1, whatever their order in the query.
    int visual = 0;
    for (const SqlValasztOszlop& col : std::as_const(columns_)) {
        const int c = rec.indexOf(col.field);
        if (c >= 0)
            header->moveSection(header->visualIndex(c), visual++);
    }
    // The first entry found in the query is the column passed to GridMarkColumn.
    if (first >= 0)
        GridMarkColumn(grid_, first);
    fitColumns();
}

void Tfrm_SqlValaszt::keres(const QString& text) {
    if (sql_.isEmpty())
        return;
    // Each search starts from the original lines, so conditions never pile up.
    QStringList lines = sql_;
    const SqlCond search = LikeWordsCond(searchFields_, text);
    // The base condition is kept every time and the word search is joined to it with AND.
    const QString cond =
        baseCondition_ +
        (search.isEmpty() ? QString() : QStringLiteral(" AND (") + search.text + QLatin1Char(')'));
    reopen(SqlSetWhere(lines, cond, true), search.values);
    // One search field: the first row that begins with the text.
    const QStringList fields = searchFields_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Only with exactly one search field and some text does the current row move.
    if (fields.size() != 1 || text.isEmpty())
        return;
    const int c = model_->record().indexOf(fields.first().trimmed());
    if (c < 0)
        return;
    for (int r = 0; r < model_->rowCount(); ++r) {
        // Case-insensitive prefix match; the first matching row becomes current and later rows are
        // not checked.
        if (model_->index(r, c).data().toString().startsWith(text, Qt::CaseInsensitive)) {
            grid_->setCurrentIndex(model_->index(r, c));
            break;
        }
    }
    updateStatus();
}

QString Tfrm_SqlValaszt::statusText() const {
    return status_->currentMessage();
}

QString Tfrm_SqlValaszt::titleText() const {
    return title_->text();
}

void Tfrm_SqlValaszt::updateStatus() {
    const QModelIndex i = grid_->currentIndex();
    // The current row is shown counted from 1, or as 0 with no current row.
    status_->showMessage(RecCountText(model_->rowCount(), i.isValid() ? i.row() + 1 : 0));
}

void Tfrm_SqlValaszt::fitColumns() {
    const QSqlRecord rec = model_->record();
    // The percentages share the viewport width less 44 pixels, each column at least 20 wide: a
    // 464-pixel viewport leaves 420, so 60 percent gives 252.
    const int room = grid_->viewport()->width() - 44;
    for (const SqlValasztOszlop& col : std::as_const(columns_)) {
        const int c = rec.indexOf(col.field);
        if (c >= 0)
            grid_->setColumnWidth(c, qMax(20, int(std::lround(room * col.percent / 100.0))));
    }
}

void Tfrm_SqlValaszt::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitColumns();
}

bool Tfrm_SqlValaszt::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == edKeres_) {
        // Queued so the selection happens after the line edit has handled the focus itself;
        // returning false lets the event through.
        QMetaObject::invokeMethod(edKeres_, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == edKeres_) {
        switch (key->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // The key is consumed and only moves focus; the next press moves within the grid.
            grid_->setFocus();
            return true;
        default:
            return false;
        }
    }
    if (watched == grid_) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
        // Keys with Ctrl or Alt, such as Ctrl+C, keep the grid's handling.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        if (startsSearch(key->text())) {
            edKeres_->setFocus();
            // The typed character replaces the search text, lower-cased, with the cursor after it;
            // setText fires textChanged, which runs keres.
            edKeres_->setText(key->text().toLower());
            edKeres_->setCursorPosition(int(edKeres_->text().size()));
            edKeres_->deselect();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int SqlValasztasLista(const QStringList& sql, const QString& columns, const QString& keyField,
                      const QString& searchFields, const QString& caption,
                      const QString& baseCondition, QWidget* parent) {
    Tfrm_SqlValaszt frm(parent);
    frm.open(sql, keyField);
    // No dialog for zero or one row: zero rows give key 0, one row gives that row's key.
    if (frm.rowCount() <= 1)
        return frm.currentKey();
    // setup comes after open because it needs the query's field names.
    frm.setup(columns, keyField, searchFields, caption, baseCondition);
    ApplyFontSize(&frm);
    // Cancel returns -1, apart from the 0 of an empty result.
    if (ExecPlaced(&frm, true) != QDialog::Accepted)
        return -1;
    return frm.currentKey();
}

int SqlValasztas(const QString& sql, const QString& columns, const QString& keyField,
                 const QString& searchFields, const QString& caption, const QString& baseCondition,
                 QWidget* parent) {
    // Any line break style splits the text into the lines that open and keres work on.
    return SqlValasztasLista(sql.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))), columns,
                             keyField, searchFields, caption, baseCondition, parent);
}
