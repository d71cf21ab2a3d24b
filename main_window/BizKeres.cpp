// The document search dialog of the main window: a kind from the kind table and a number.
#include "main_window/BizKeres.h"

#include "foundation/db/Connection.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/text/Seged.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

Tfrm_BizKeres::Tfrm_BizKeres(const QStringList& items, QWidget* parent)
    : QDialog(parent), items_(items) {
    setObjectName(QStringLiteral("frm_BizKeres"));
    setWindowTitle(QStringLiteral("Bizonylat keresés"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Bizonylat típus"), this);
    auto* grid = new QGridLayout(box);
    group_ = new QButtonGroup(this);
    // Half the item count rounded up gives the row count, and the buttons fill two columns top to
    // bottom: with 5 items rows is 3, so item 3 goes to row 0, column 1 and item 4 to row 1,
    // column 1. The rows > 0 guard keeps an empty list from dividing by zero.
    const int rows = (int(items_.size()) + 1) / 2;
    for (int i = 0; i < items_.size(); ++i) {
        auto* rb = new QRadioButton(items_[i], box);
        // The button id is the item's index in items_, and docType() relies on that to find the
        // chosen text.
        group_->addButton(rb, i);
        grid->addWidget(rb, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
    }
    // The first type is preselected, so checkedId() is -1 only when there are no items.
    if (!items_.isEmpty())
        group_->button(0)->setChecked(true);
    layout->addWidget(box);
    auto* form = new QFormLayout;
    number_ = new QLineEdit(this);
    number_->setObjectName(QStringLiteral("edSzam"));
    form->addRow(QStringLiteral("Bizonylatszám"), number_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("btnOk"));
    buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    installDialogKeys(this, ok_);
}

QStringList Tfrm_BizKeres::loadItems() {
    QStringList out;
    QSqlQuery q(mainDb());
    // A failed query throws SqlError, so bizKeresValaszt passes the error on before any dialog is
    // shown.
    if (!q.exec(QStringLiteral("SELECT szlatip, szlatip_nev FROM szlatip ORDER BY szlatip;")))
        throw SqlError::fromQt(q.lastError());
    while (q.next())
        out << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    return out;
}

int Tfrm_BizKeres::itemCount() const {
    return int(items_.size());
}

void Tfrm_BizKeres::setChosen(int index) {
    if (auto* b = group_->button(index))
        b->setChecked(true);
}

QString Tfrm_BizKeres::docType() const {
    const int id = group_->checkedId();
    // With no button checked, as with an empty list, the type is an empty string.
    if (id < 0 || id >= items_.size())
        return QString();
    // Only the text before the first colon is kept: "S:Számla" gives "S".
    return items_[id].section(QLatin1Char(':'), 0, 0).trimmed();
}

int Tfrm_BizKeres::number() const {
    const int n = textToInt(number_->text());
    // A result of 0 becomes -1, the same value bizKeresValaszt returns on cancel, so callers
    // cannot tell a typed 0 from a cancelled search.
    return n == 0 ? -1 : n;
}

void Tfrm_BizKeres::showEvent(QShowEvent* e) {
    applyFontSize(this);
    dialogPosLoad(this);
    QDialog::showEvent(e);
}

void Tfrm_BizKeres::done(int r) {
    // The position is saved on every close, whether by OK or by cancel.
    dialogPosSave(this);
    QDialog::done(r);
}

int bizKeresValaszt(QString& docType) {
    Tfrm_BizKeres f(Tfrm_BizKeres::loadItems());
    // On cancel docType is left untouched and -1 is returned.
    if (f.exec() != QDialog::Accepted)
        return -1;
    docType = f.docType();
    return f.number();
}
