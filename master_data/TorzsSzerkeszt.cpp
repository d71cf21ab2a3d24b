// The edit dialog every code table shares.
#include "master_data/TorzsSzerkeszt.h"

#include "foundation/app/AppErr.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/db/Statements.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/dialogs/EditMask.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/text/Seged.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSyntaxHighlighter>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Tags, attributes and entities of an HTML letter body in colour.
class HtmlHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    // Colours one block of text: tags blue, attribute names dark red, entities green. Attribute
    // names are searched only in each tag's matched text, so a "word=" outside a tag stays plain.
    // Their match positions are relative to the tag, so the tag's start is added. For example, in
    // `<a href="x">` the whole tag turns blue, then "href" (offset 0 + 3, length 4) turns red.
    // Entities are coloured last, so one inside a tag ends up green.
    void highlightBlock(const QString& text) override {
        static const QRegularExpression tag(QStringLiteral("</?[A-Za-z][^>]*>"));
        static const QRegularExpression attr(QStringLiteral("\\b[A-Za-z-]+(?==)"));
        static const QRegularExpression entity(QStringLiteral("&[A-Za-z#0-9]+;"));
        QTextCharFormat tagFormat;
        tagFormat.setForeground(QColor(0, 0, 160));
        QTextCharFormat attrFormat;
        attrFormat.setForeground(QColor(160, 0, 0));
        QTextCharFormat entityFormat;
        entityFormat.setForeground(QColor(0, 120, 0));
        for (auto it = tag.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), tagFormat);
            const QString inner = m.captured();
            for (auto a = attr.globalMatch(inner); a.hasNext();) {
                const auto am = a.next();
                setFormat(int(m.capturedStart() + am.capturedStart()), int(am.capturedLength()),
                          attrFormat);
            }
        }
        for (auto it = entity.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), entityFormat);
        }
    }
};

} // namespace

// The description is checked before any widget is made. A writable field, or a default, whose
// column the table does not describe throws std::logic_error. Read-only fields are exempt because
// save() never writes them.
Tfrm_TorzsSzerkeszt::Tfrm_TorzsSzerkeszt(const TorzsSzerkesztDef& def, QWidget* parent)
    : QDialog(parent), def_(def) {
    // Every value the dialog writes has its column in the description.
    for (const TorzsMezo& m : def_.fields)
        if (!m.readOnly && m.type != TorzsMezoTipus::ReadOnly && !def_.table()->column(m.column))
            throw std::logic_error("undescribed column: " + m.column.toStdString());
    for (auto it = def_.defaults.cbegin(); it != def_.defaults.cend(); ++it)
        if (!def_.table()->column(it.key()))
            throw std::logic_error("undescribed column: " + it.key().toStdString());
    setObjectName(def_.formName);
    setWindowTitle(def_.caption);
    auto* layout = new QVBoxLayout(this);
    // A long row of fields goes into two columns, so the dialog fits a
    // 1366 x 768 screen (the issuer tax number has an address and a bank).
    const int count = int(def_.fields.size());
    // Two columns are used only above 10 fields and only when none is Memo or Html. For example,
    // 12 Text fields split into two columns, while the same 12 with one Memo stay in one.
    bool twoColumns = count > 10;
    for (const TorzsMezo& m : def_.fields)
        twoColumns = twoColumns && m.type != TorzsMezoTipus::Memo && m.type != TorzsMezoTipus::Html;
    QVBoxLayout* column = layout;
    QHBoxLayout* columns = nullptr;
    if (twoColumns) {
        columns = new QHBoxLayout;
        layout->addLayout(columns);
        column = new QVBoxLayout;
        columns->addLayout(column, 1);
    }
    QFormLayout* form = new QFormLayout;
    column->addLayout(form);
    QString group;
    // Opens a new form in the current column: a titled group box for a non-empty title, a bare
    // form otherwise. Form and column are captured by reference, so later calls follow the column
    // switch below.
    const auto startGroup = [this, &form, &column](const QString& title) {
        if (title.isEmpty()) {
            form = new QFormLayout;
            column->addLayout(form);
        } else {
            auto* box = new QGroupBox(title, this);
            form = new QFormLayout(box);
            column->addWidget(box);
        }
    };
    int index = 0;
    for (const TorzsMezo& m : def_.fields) {
        // The split comes before the field at index (count + 1) / 2. With 11 fields, (11 + 1) / 2
        // = 6, so fields 0 to 5 go left and the other 5 go right. The current group is reopened in
        // the new column, so a group cut by the split keeps its caption on both sides.
        if (twoColumns && index++ == (count + 1) / 2) {
            column->addStretch();
            column = new QVBoxLayout;
            columns->addLayout(column, 1);
            startGroup(group);
        }
        // Fields with the same group share one form; the first fields with an empty group use the
        // form made above.
        if (m.group != group) {
            group = m.group;
            startGroup(group);
        }
        QWidget* w = makeField(m);
        w->setObjectName(m.column);
        // bind() looks widgets up here by column when a row is loaded.
        widgets_.insert(m.column, w);
        // A check box carries its own label, so its form row has none.
        if (m.type == TorzsMezoTipus::Check)
            form->addRow(QString(), w);
        else if (m.pick)
            form->addRow(m.label, withPickButton(m, w));
        else
            form->addRow(m.label, w);
    }
    // Both columns end in a stretch, so their fields stay at the top.
    if (twoColumns)
        column->addStretch();
    auto* box = new QDialogButtonBox(this);
    // OK has the action role, not the accept role, so the button box never closes the dialog by
    // itself; only okClick() accepts, after its checks and the save.
    ok_ = box->addButton(QStringLiteral("OK"), QDialogButtonBox::ActionRole);
    ok_->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = box->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    ok_->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &Tfrm_TorzsSzerkeszt::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(box);
    if (def_.showKey) {
        keyLabel_ = new QLabel(this);
        QFont f = keyLabel_->font();
        // The key is shown at 80% of the dialog's font size.
        f.setPointSizeF(f.pointSizeF() * 0.8);
        keyLabel_->setFont(f);
        layout->addWidget(keyLabel_);
    }
    // A fixed dialog keeps its layout's size. A resizable one starts at 640 x 480; dialogPosLoad
    // in showEvent gets the resizable flag too.
    if (!def_.resizable)
        layout->setSizeConstraint(QLayout::SetFixedSize);
    else
        resize(640, 480);
    installDialogKeys(this, ok_);
}

// The button is as wide as "..." plus 16 pixels. Column and pick are copied into the slot, so it
// does not refer to the field description after this returns. The picked value goes through
// setValue(), so it reaches the field once load() has bound it.
QWidget* Tfrm_TorzsSzerkeszt::withPickButton(const TorzsMezo& m, QWidget* field) {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(field, 1);
    auto* button = new QPushButton(QStringLiteral("..."), row);
    button->setObjectName(QStringLiteral("btn") + m.column);
    button->setAutoDefault(false);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    h->addWidget(button);
    const QString column = m.column;
    const auto pick = m.pick;
    connect(button, &QPushButton::clicked, this, [this, column, pick] {
        const QString chosen = pick(this);
        if (!chosen.isEmpty())
            setValue(column, chosen);
    });
    return row;
}

// Memo, Html, Check and Combo get their own widgets and return early; every other type becomes a
// one-line edit set up below.
QWidget* Tfrm_TorzsSzerkeszt::makeField(const TorzsMezo& m) {
    const QString column = m.column;
    switch (m.type) {
    case TorzsMezoTipus::Memo:
    case TorzsMezoTipus::Html: {
        auto* e = new QPlainTextEdit(this);
        if (m.type == TorzsMezoTipus::Html)
            new HtmlHighlighter(e->document());
        e->setTabChangesFocus(true);
        return e;
    }
    case TorzsMezoTipus::Check: {
        auto* c = new QCheckBox(m.label, this);
        c->setEnabled(!m.readOnly);
        return c;
    }
    case TorzsMezoTipus::Combo: {
        auto* c = new QComboBox(this);
        c->addItems(m.items);
        return c;
    }
    default:
        break;
    }
    auto* e = new QLineEdit(this);
    // The length limit applies only to text columns whose described length is positive.
    const db::Column<db::Values>* c = def_.table()->column(column);
    if (c && (c->kind == db::ColumnKind::Text || c->kind == db::ColumnKind::NullText) &&
        c->length > 0)
        e->setMaxLength(c->length);
    if (m.type == TorzsMezoTipus::Number)
        e->setAlignment(Qt::AlignRight);
    if (m.type == TorzsMezoTipus::ReadOnly || m.readOnly)
        e->setReadOnly(true);
    if (m.type == TorzsMezoTipus::Capital)
        dbEditKeyCapital(e);
    if (m.type == TorzsMezoTipus::Upper) {
        // textEdited fires only on user input, not on setText, so the upper-casing does not call
        // itself again. setText moves the cursor to the end, so its position is put back. For
        // example, typing "a" before the "B" of "AB" gives "AAB", with the cursor still after the
        // new letter.
        connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
            if (t == t.toUpper())
                return;
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
    }
    if (!m.maskSetting.isEmpty())
        applyEditMask(e, m.maskSetting);
    // Only one-line fields report leaving, with their column, to the description's leave callback.
    connect(e, &QLineEdit::editingFinished, this, [this, column] {
        if (def_.leave)
            def_.leave(*this, column);
    });
    return e;
}

// Precedence of kinds: a mask, then Check, then Combo, then a line edit on an Integer or Number
// column; everything else is Text. Memo and Html fields are not line edits, so they stay Text
// whatever their column.
void Tfrm_TorzsSzerkeszt::bind() {
    // The kind of a number field follows its column's type, known once the
    // row was read.
    binding_ = FieldBinding();
    for (const TorzsMezo& m : def_.fields) {
        QWidget* w = widgets_.value(m.column);
        const db::Column<db::Values>* c = def_.table()->column(m.column);
        FieldBinding::Kind kind = FieldBinding::Kind::Text;
        QString format;
        if (!m.maskSetting.isEmpty()) {
            kind = FieldBinding::Kind::Masked;
            format = m.maskSetting;
        } else if (m.type == TorzsMezoTipus::Check) {
            kind = FieldBinding::Kind::Flag;
        } else if (m.type == TorzsMezoTipus::Combo) {
            kind = FieldBinding::Kind::Choice;
        } else if (c && qobject_cast<QLineEdit*>(w)) {
            if (c->kind == db::ColumnKind::Integer)
                kind = FieldBinding::Kind::Integer;
            else if (c->kind == db::ColumnKind::Number)
                kind = FieldBinding::Kind::Number;
        }
        binding_.add(m.column, w, kind, format);
    }
    binding_.limitToColumns(def_.tableName());
}

bool Tfrm_TorzsSzerkeszt::load(const QVariant& key) {
    // A null key, or an empty one for a text key, starts a new row. An integer key of 0 is not
    // treated as new here.
    isNew_ = key.isNull() || (def_.keyKind() == TorzsKey::Text && key.toString().isEmpty());
    // The described columns by the key; a new row reads none of them.
    QString sql = def_.table()->selectSql();
    db::BoundValues values{{def_.keyColumn(), key}};
    if (isNew_) {
        // For a new row, the extra condition returns no row, but the query still gives record_ the
        // columns and their types.
        sql += QStringLiteral(" AND 1 = 0");
        values = {{def_.keyColumn(), QVariant()}};
    } else if (!def_.rowFilter.isEmpty()) {
        // The filter is a condition written in the table's description.
        sql += QStringLiteral(" AND ") + def_.rowFilter;
    }
    QSqlQuery q = db::runBound(mainDb(), sql, values);
    record_ = q.record();
    bind();
    // A new row starts with every column null, then the described defaults. An existing row that
    // the key and filter no longer find makes load() return false.
    if (isNew_) {
        for (int i = 0; i < record_.count(); ++i)
            record_.setNull(i);
        for (auto it = def_.defaults.cbegin(); it != def_.defaults.cend(); ++it)
            record_.setValue(it.key(), it.value());
    } else {
        if (!q.next())
            return false;
        record_ = q.record();
        // The key as read is kept, so an update finds the row even when the key field was changed.
        originalKey_ = record_.value(def_.keyColumn());
    }
    // Fields are filled only after bind(), so these values go to the widgets, not to record_.
    for (const TorzsMezo& m : def_.fields)
        setValue(m.column, record_.value(m.column));
    if (keyLabel_)
        keyLabel_->setText(isNew_ ? QString() : originalKey_.toString());
    if (def_.loaded)
        def_.loaded(*this);
    return true;
}

// Columns without a field are read from and written to record_. save() writes such a column only
// when it is a default of a new row.
QString Tfrm_TorzsSzerkeszt::text(const QString& column) const {
    if (binding_.contains(column))
        return binding_.text(column);
    return varStrDef(record_.value(column), QString());
}

QVariant Tfrm_TorzsSzerkeszt::value(const QString& column) const {
    if (!binding_.contains(column))
        return record_.value(column);
    return binding_.value(column);
}

void Tfrm_TorzsSzerkeszt::setValue(const QString& column, const QVariant& v) {
    if (!binding_.contains(column)) {
        record_.setValue(column, v);
        return;
    }
    binding_.show(column, v);
}

// Only the first invalid number the binding reports is checked. A bad value in a read-only field,
// or in a column that is no field, lets OK go on; otherwise the user sees the field's label and
// the field gets the focus.
bool Tfrm_TorzsSzerkeszt::readNumbers() {
    const QString bad = binding_.invalidNumber();
    if (bad.isEmpty())
        return true;
    for (const TorzsMezo& m : def_.fields) {
        if (m.column != bad)
            continue;
        if (m.type == TorzsMezoTipus::ReadOnly || m.readOnly)
            return true;
        msgError(QStringLiteral("Hibás szám: %1").arg(m.label), this);
        if (QWidget* w = binding_.control(m.column))
            w->setFocus();
        return false;
    }
    return true;
}

void Tfrm_TorzsSzerkeszt::save() {
    QStringList cols;
    db::BoundValues vals;
    // The key is taken from its field only where the user may type it.
    bool keyTyped = false;
    // If several fields share the key column, the last one decides whether the key counts as
    // typed.
    for (const TorzsMezo& m : def_.fields)
        if (m.column == def_.keyColumn())
            keyTyped = !m.readOnly && m.type != TorzsMezoTipus::ReadOnly;
    const QString keyColumn = def_.keyColumn();
    QVariant key = keyTyped ? value(keyColumn) : record_.value(keyColumn);
    // For a new integer key, 0 counts as no key, so newKey can give one. For example, a key field
    // showing 0 with newKey returning 57 saves the row under 57.
    if (isNew_ && key.isNull() == false && def_.keyKind() == TorzsKey::Integer &&
        key.toLongLong() == 0)
        key = QVariant();
    if (isNew_ && key.isNull() && def_.newKey)
        key = def_.newKey();
    // Each column is added once, the first time it appears, and only if the loaded record has it.
    // A null is sent as a null of text type.
    auto add = [&](const QString& column, const QVariant& v) {
        if (cols.contains(column) || record_.indexOf(column) < 0)
            return;
        cols << column;
        vals.append({column, v.isNull() ? QVariant(QMetaType::fromType<QString>()) : v});
    };
    if (!key.isNull())
        add(keyColumn, key);
    for (const TorzsMezo& m : def_.fields)
        if (m.column != keyColumn && !m.readOnly && m.type != TorzsMezoTipus::ReadOnly)
            add(m.column, value(m.column));
    // Defaults come last, from record_, so a check callback that changed them through setValue()
    // is respected.
    if (isNew_) {
        for (auto it = def_.defaults.cbegin(); it != def_.defaults.cend(); ++it)
            add(it.key(), record_.value(it.key()));
    }
    // The row goes through the table's own store.
    if (isNew_) {
        // For an insert, the store decides the saved key. An update finds the row by its original
        // key and reports the new key if one was written.
        savedKey_ = def_.store->insertColumns(vals);
        return;
    }
    def_.store->updateColumns(originalKey_, vals);
    savedKey_ = key.isNull() ? originalKey_ : key;
}

// OK runs in this order: numbers, a required text key, the description's check, then the save. Any
// refusal keeps the dialog open with the input as typed.
void Tfrm_TorzsSzerkeszt::okClick() {
    if (!readNumbers())
        return;
    if (def_.keyKind() == TorzsKey::Text && binding_.contains(def_.keyColumn()) &&
        text(def_.keyColumn()).trimmed().isEmpty()) {
        msgError(def_.postError + QStringLiteral("A kód megadása kötelező."), this);
        binding_.control(def_.keyColumn())->setFocus();
        return;
    }
    if (def_.check && !def_.check(*this))
        return;
    try {
        save();
    } catch (const SqlError& e) {
        // A failed insert leaves no saved key, so nothing is reported as saved.
        if (isNew_)
            savedKey_ = QVariant();
        // A repeated key names the field it was typed in, not the server's text.
        const QString dup = duplicateKeyText(e, [this](const QString& key) {
            // An index named PRIMARY stands for the key column. The field label is shown when a
            // field has that column; an empty label leaves the server's message.
            const QString column = key == QLatin1String("PRIMARY") ? def_.keyColumn() : key;
            for (const TorzsMezo& m : def_.fields)
                if (m.column == column)
                    return m.label;
            return QString();
        });
        msgError(def_.postError + (dup.isEmpty() ? e.message() : dup), this);
        return;
    }
    accept();
}

void Tfrm_TorzsSzerkeszt::showEvent(QShowEvent* e) {
    // The font size is set before the saved position is applied, and both before the base class
    // shows the dialog.
    applyFontSize(this);
    dialogPosLoad(this, def_.resizable);
    QDialog::showEvent(e);
}

void Tfrm_TorzsSzerkeszt::done(int r) {
    // The position is saved whether the dialog is accepted or rejected.
    dialogPosSave(this, def_.resizable);
    QDialog::done(r);
}

QVariant torzsSzerkeszt(const TorzsSzerkesztDef& def, const QVariant& key, QWidget* parent) {
    Tfrm_TorzsSzerkeszt f(def, parent);
    // A key that names no row returns null without showing the dialog.
    if (!f.load(key))
        return QVariant();
    if (f.exec() != QDialog::Accepted)
        return QVariant();
    return f.savedKey();
}
