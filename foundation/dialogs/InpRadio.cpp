// The choice dialog: one option of several.
#include "foundation/dialogs/InpRadio.h"

#include "foundation/dialogs/InpCommon.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

Tfrm_Radio::Tfrm_Radio(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Radio"));
    auto* layout = new QVBoxLayout(this);
    box_ = new QGroupBox(this);
    // A QButtonGroup is exclusive by default, so at most one item is checked.
    group_ = new QButtonGroup(this);
    layout->addWidget(box_, 1);
    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("btnOk"));
    buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QStringList Tfrm_Radio::splitItems(const QString& items) {
    QStringList out;
    const QStringList fields = items.split(QRegularExpression(QStringLiteral("[,;]")));
    // The 20-field limit counts fields before empty ones are dropped: "a, b;;c" gives {"a", "b",
    // "c"} but uses four fields.
    for (int i = 0; i < fields.size() && i < 20; ++i) {
        const QString f = fields[i].trimmed();
        if (!f.isEmpty())
            out << f;
    }
    return out;
}

void Tfrm_Radio::setup(int defaultIndex, const QStringList& items, const QString& caption,
                       int columns) {
    setWindowTitle(caption);
    box_->setTitle(caption);
    items_ = items;
    columns_ = qMax(1, columns);
    auto* grid = new QGridLayout(box_);
    // Items fill the grid column by column: 5 items in 2 columns give 3 rows, items 0 to 2 in
    // column 0 and items 3 and 4 in column 1. Each button's id is its item index, which chosen and
    // chosenText rely on.
    const int rows = (int(items_.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < items_.size(); ++i) {
        auto* rb = new QRadioButton(items_[i], box_);
        group_->addButton(rb, i);
        grid->addWidget(rb, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
    }
    // An index with no button leaves nothing checked, so chosen returns -1.
    setChosen(defaultIndex);
    resize(width(), designHeight());
}

int Tfrm_Radio::designHeight() const {
    // Integer division: 5 items in 2 columns give 5 / 2 * 48 + 120 = 216.
    return int(items_.size()) / columns_ * 48 + 120;
}

int Tfrm_Radio::chosen() const {
    return group_->checkedId();
}

void Tfrm_Radio::setChosen(int index) {
    if (auto* b = group_->button(index))
        b->setChecked(true);
}

QString Tfrm_Radio::chosenText() const {
    // value gives an empty string for -1, when nothing is checked.
    return items_.value(chosen());
}

void Tfrm_Radio::showEvent(QShowEvent* e) {
    applyFontSize(this);
    dialogPosLoad(this);
    // The height is worked out again after the font size is applied, never below what the layout
    // needs.
    resize(width(), qMax(designHeight(), minimumSizeHint().height()));
    QDialog::showEvent(e);
}

void Tfrm_Radio::done(int r) {
    dialogPosSave(this);
    QDialog::done(r);
}

int inpRadioListText(int defaultIndex, const QStringList& items, const QString& caption,
                     QString& chosen, int columns) {
    Tfrm_Radio f;
    f.setup(defaultIndex, items, caption, columns);
    if (f.exec() != QDialog::Accepted)
        return -1;
    chosen = f.chosenText();
    // Accepting with nothing checked also returns -1, the same as cancel.
    return f.chosen();
}

int inpRadioList(int defaultIndex, const QStringList& items, const QString& caption, int columns) {
    QString ignored;
    return inpRadioListText(defaultIndex, items, caption, ignored, columns);
}

int inpRadioText(int defaultIndex, const QString& items, const QString& caption, QString& chosen,
                 int columns) {
    return inpRadioListText(defaultIndex, Tfrm_Radio::splitItems(items), caption, chosen, columns);
}

int inpRadio(int defaultIndex, const QString& items, const QString& caption, int columns) {
    QString ignored;
    return inpRadioText(defaultIndex, items, caption, ignored, columns);
}
