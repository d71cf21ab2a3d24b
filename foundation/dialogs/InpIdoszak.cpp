// The period dialogs: from and to dates with the usual shortcuts.
#include "foundation/dialogs/InpIdoszak.h"

#include "foundation/dialogs/DatumMezo.h"
#include "foundation/dialogs/InpCommon.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Weeks run Monday to Sunday. dayOfWeek is 1 for Monday and 7 for Sunday, so on a Wednesday (3)
// the range starts at addDays(-2) and ends six days later. Each month case ends on the day before
// the first of the following month, so months of 28 to 31 days all come out right.
DatePeriod quickPeriodRange(QuickPeriod which, const QDate& today) {
    switch (which) {
    case QuickPeriod::Today:
        return {today, today};
    case QuickPeriod::ThisWeek: {
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return {monday, monday.addDays(6)};
    }
    case QuickPeriod::ThisMonth: {
        const QDate first(today.year(), today.month(), 1);
        return {first, first.addMonths(1).addDays(-1)};
    }
    case QuickPeriod::LastMonth: {
        // Stepping back from the first of this month carries across the year: in January this
        // gives the first of December of the previous year.
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
        return {first, first.addMonths(1).addDays(-1)};
    }
    case QuickPeriod::ThisYear:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    case QuickPeriod::LastYear:
        return {QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 12, 31)};
    }
    // Reached only by a value outside the enum.
    return {today, today};
}

// Every date field of these dialogs has the same format and the bounds 1900 to 2999.
static QDateEdit* makeDateEdit(QWidget* parent) {
    auto* e = new TDatumMezo(parent);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    e->setMinimumDate(QDate(1900, 1, 1));
    e->setMaximumDate(QDate(2999, 12, 31));
    return e;
}

Tfrm_Idoszak::Tfrm_Idoszak(QWidget* parent) : Tfrm_Idoszak(false, parent) {}

Tfrm_Idoszak::Tfrm_Idoszak(bool withBasis, QWidget* parent) : QDialog(parent) {
    // The variants have different object names, so each one keeps its own remembered position in
    // the settings file.
    setObjectName(withBasis ? QStringLiteral("frm_IdoszakTelj") : QStringLiteral("frm_Idoszak"));
    setWindowTitle(QStringLiteral("Időszak megadása"));
    build(withBasis);
}

void Tfrm_Idoszak::build(bool withBasis) {
    auto* layout = new QVBoxLayout(this);
    auto* period = new QGroupBox(QStringLiteral("Időszak"), this);
    auto* pl = new QHBoxLayout(period);
    fromEdit_ = makeDateEdit(period);
    toEdit_ = makeDateEdit(period);
    pl->addWidget(fromEdit_);
    pl->addWidget(toEdit_);
    layout->addWidget(period);

    auto* quick = new QGroupBox(QStringLiteral("Intervallum"), this);
    auto* ql = new QGridLayout(quick);
    struct Btn {
        QuickPeriod which;
        const char* caption;
    };
    static const Btn buttons[] = {
        {QuickPeriod::Today, "Csak a mai nap"}, {QuickPeriod::ThisWeek, "Ez a hét"},
        {QuickPeriod::ThisMonth, "Ez a hónap"}, {QuickPeriod::LastMonth, "Múlt hónap"},
        {QuickPeriod::ThisYear, "Idén"},        {QuickPeriod::LastYear, "Tavaly"}};
    // n counts only the buttons actually placed. When Today is left out, the remaining five fill
    // the three-column grid as 3 + 2 with no gap.
    int n = 0;
    for (const Btn& b : buttons) {
        if (withBasis && b.which == QuickPeriod::Today)
            continue;
        auto* btn = new QPushButton(QString::fromUtf8(b.caption), quick);
        // Stops Enter from pressing a quick button, so Enter stays with the default OK and the
        // dialog keys.
        btn->setAutoDefault(false);
        // Copied into the lambda, so each button applies its own period after the loop ends.
        const QuickPeriod which = b.which;
        connect(btn, &QPushButton::clicked, this, [this, which] { applyQuick(which); });
        ql->addWidget(btn, n / 3, n % 3);
        ++n;
    }
    layout->addWidget(quick);

    if (withBasis) {
        auto* basis = new QGroupBox(QStringLiteral("Legyűjtés alapja"), this);
        auto* bl = new QVBoxLayout(basis);
        byIssue_ = new QRadioButton(QStringLiteral("Kiadás dátuma"), basis);
        byFulfilment_ = new QRadioButton(QStringLiteral("Teljesítés dátuma"), basis);
        // The issue date is preselected, so byIssueDate is true unless the user changes it.
        byIssue_->setChecked(true);
        bl->addWidget(byIssue_);
        bl->addWidget(byFulfilment_);
        layout->addWidget(basis);
    }

    auto* box = new QDialogButtonBox(this);
    ok_ = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("btnOk"));
    box->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    ok_->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    // With Enter moving the focus, Enter walks from the from-date to the to-date, and Ctrl+Enter
    // clicks OK.
    installDialogKeys(this, ok_);
}

void Tfrm_Idoszak::setPeriod(const QDate& from, const QDate& to) {
    // Each invalid bound falls back to today on its own.
    fromEdit_->setDate(from.isValid() ? from : QDate::currentDate());
    toEdit_->setDate(to.isValid() ? to : QDate::currentDate());
}

QDate Tfrm_Idoszak::from() const {
    return fromEdit_->date();
}
QDate Tfrm_Idoszak::to() const {
    return toEdit_->date();
}

// Overwrites both pickers with the range. today defaults to the current date, and a test can pass
// a fixed day.
void Tfrm_Idoszak::applyQuick(QuickPeriod which, const QDate& today) {
    const DatePeriod p = quickPeriodRange(which, today);
    setPeriod(p.from, p.to);
}

void Tfrm_Idoszak::showEvent(QShowEvent* e) {
    applyFontSize(this);
    dialogPosLoad(this);
    QDialog::showEvent(e);
}

void Tfrm_Idoszak::done(int r) {
    // Saved before the base done hides the dialog; dialogPosSave skips hidden windows.
    dialogPosSave(this);
    QDialog::done(r);
}

Tfrm_IdoszakTelj::Tfrm_IdoszakTelj(QWidget* parent) : Tfrm_Idoszak(true, parent) {}

// byIssue_ exists only in the withBasis build. This class always constructs with true, so the
// pointer is set here.
bool Tfrm_IdoszakTelj::byIssueDate() const {
    return byIssue_->isChecked();
}

namespace {

// Shows F with Caption (its own when empty) on the period From..To; the
// period chosen, false when cancelled.
bool askPeriod(Tfrm_Idoszak& f, QDate& from, QDate& to, const QString& caption) {
    // The title is replaced only for a non-empty caption. From and To are written back only after
    // OK.
    if (!caption.isEmpty())
        f.setWindowTitle(caption);
    f.setPeriod(from, to);
    if (f.exec() != QDialog::Accepted)
        return false;
    from = f.from();
    to = f.to();
    return true;
}

} // namespace

bool inpPeriod(QDate& from, QDate& to, const QString& caption) {
    Tfrm_Idoszak f;
    return askPeriod(f, from, to, caption);
}

bool inpPeriodTelj(QDate& from, QDate& to, bool& byIssueDate, const QString& caption) {
    Tfrm_IdoszakTelj f;
    if (!askPeriod(f, from, to, caption))
        return false;
    // Written only on OK; on cancel, byIssueDate keeps its old value, like the dates.
    byIssueDate = f.byIssueDate();
    return true;
}
