#include "InpSzamSzoveg.h"

#include "Amounts.h"
#include "Beall.h"
#include "BizExec.h"
#include "InpCommon.h"
#include "KozosDB.h"
#include "Seged.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QHBoxLayout* okCancel(QDialog* d, QPushButton** ok) {
    auto* row = new QHBoxLayout;
    *ok = new QPushButton(QStringLiteral("OK"), d);
    auto* cancel = new QPushButton(QStringLiteral("Mégsem"), d);
    (*ok)->setDefault(true);
    row->addStretch();
    row->addWidget(*ok);
    row->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    return row;
}

QFont bigFont(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 6);
    return f;
}

} // namespace

// ---- quantity, name and remark ----

Tfrm_InpSzamSzoveg::Tfrm_InpSzamSzoveg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_InpSzamSzoveg"));
    setStyleSheet(QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus, "
                                 "QDateEdit:focus { background-color: %1; }")
                      .arg(FocusColor().name()));
    auto* lay = new QVBoxLayout(this);
    prompt_ = new QLabel(this);
    qty_ = new QLineEdit(this);
    qty_->setAlignment(Qt::AlignRight);
    qty_->setFont(bigFont(qty_));
    qty_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.\\-]*")), qty_));
    nameLabel_ = new QLabel(this);
    name_ = new QLineEdit(this);
    remarkLabel_ = new QLabel(this);
    remark_ = new QLineEdit(this);
    for (QWidget* w : {static_cast<QWidget*>(prompt_), static_cast<QWidget*>(qty_),
                       static_cast<QWidget*>(nameLabel_), static_cast<QWidget*>(name_),
                       static_cast<QWidget*>(remarkLabel_), static_cast<QWidget*>(remark_)})
        lay->addWidget(w);
    QPushButton* ok = nullptr;
    lay->addLayout(okCancel(this, &ok));
    connect(ok, &QPushButton::clicked, this, [this] { elfogad(); });
    for (QLineEdit* e : {qty_, name_, remark_})
        e->installEventFilter(this);
}

void Tfrm_InpSzamSzoveg::setup(const QString& caption, const QString& prompt, double qty,
                               const QString& name, const QString& remark, const QString& nameLabel,
                               const QString& remarkLabel) {
    setWindowTitle(caption);
    prompt_->setText(prompt);
    qty_->setText(QLocale().toString(qty, 'g', 15));
    name_->setText(name);
    remark_->setText(remark);
    nameLabel_->setText(nameLabel);
    remarkLabel_->setText(remarkLabel);
}

bool Tfrm_InpSzamSzoveg::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (k->modifiers() & Qt::ControlModifier) {
                elfogadAzonnal();
                return true;
            }
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

bool Tfrm_InpSzamSzoveg::elfogad() {
    bool ok = false;
    QLocale().toDouble(RemoveSpaces(qty_->text()), &ok);
    if (!ok) {
        MsgError(QStringLiteral("Nem megfelelő érték."), this);
        qty_->setFocus();
        return false;
    }
    accept();
    return true;
}

void Tfrm_InpSzamSzoveg::elfogadAzonnal() {
    accept();
}

double Tfrm_InpSzamSzoveg::qty() const {
    return TextToFloatDef(RemoveSpaces(qty_->text()), 0);
}
QString Tfrm_InpSzamSzoveg::name() const {
    return name_->text();
}
QString Tfrm_InpSzamSzoveg::remark() const {
    return remark_->text();
}

bool InpSzamSzovegAblak(const QString& caption, const QString& prompt, double& qty, QString& name,
                        QString& remark, const QString& nameLabel, const QString& remarkLabel) {
    Tfrm_InpSzamSzoveg w;
    w.setup(caption, prompt, qty, name, remark, nameLabel, remarkLabel);
    ApplyFontSize(&w);
    if (BizExec(w) != QDialog::Accepted)
        return false;
    qty = w.qty();
    name = w.name();
    remark = w.remark();
    return true;
}

// ---- net or gross price ----

Tfrm_InpBrutNet::Tfrm_InpBrutNet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_InpBrutNet"));
    setStyleSheet(QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus, "
                                 "QDateEdit:focus { background-color: %1; }")
                      .arg(FocusColor().name()));
    auto* lay = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    lay->addWidget(tabs_);
    auto buildTab = [this](const QString& title, QLabel*& prompt, QLineEdit*& field,
                           QLineEdit*& pct, QLabel*& other, QLabel*& orig, QLabel*& disc) {
        auto* page = new QWidget(tabs_);
        auto* pl = new QVBoxLayout(page);
        prompt = new QLabel(page);
        field = new QLineEdit(page);
        field->setAlignment(Qt::AlignRight);
        field->setFont(bigFont(field));
        auto* pctRow = new QHBoxLayout;
        pct = new QLineEdit(QStringLiteral("0"), page);
        pct->setAlignment(Qt::AlignCenter);
        auto* minus = new QPushButton(QStringLiteral("- %"), page);
        pctRow->addWidget(pct);
        pctRow->addWidget(minus);
        other = new QLabel(page);
        other->setAlignment(Qt::AlignRight);
        orig = new QLabel(page);
        disc = new QLabel(page);
        pl->addWidget(prompt);
        pl->addWidget(field);
        pl->addLayout(pctRow);
        pl->addWidget(other);
        pl->addWidget(orig);
        pl->addWidget(disc);
        connect(minus, &QPushButton::clicked, this, &Tfrm_InpBrutNet::minusPercent);
        tabs_->addTab(page, title);
    };
    buildTab(QStringLiteral("NETTÓ áron"), netPrompt_, net_, netPct_, netGrossLine_, netOrig_,
             netDisc_);
    buildTab(QStringLiteral("BRUTTÓ áron"), grossPrompt_, gross_, grossPct_, grossNetLine_,
             grossOrig_, grossDisc_);
    QPushButton* ok = nullptr;
    lay->addLayout(okCancel(this, &ok));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(net_, &QLineEdit::textEdited, this, &Tfrm_InpBrutNet::netTyped);
    connect(gross_, &QLineEdit::textEdited, this, &Tfrm_InpBrutNet::grossTyped);
    connect(netPct_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (grossPct_->text() != t)
            grossPct_->setText(t);
    });
    connect(grossPct_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (netPct_->text() != t)
            netPct_->setText(t);
    });
    connect(tabs_, &QTabWidget::tabBarClicked, this, &Tfrm_InpBrutNet::tabChosen);
}

QString Tfrm_InpBrutNet::fmt(double x) const {
    return FormatFloatDelphi(Beall.Formatft, x);
}

void Tfrm_InpBrutNet::setup(const QString& caption, const QString& prompt, double price,
                            double rate, bool netEntry, bool second) {
    rate_ = rate;
    price_ = price;
    netEntry_ = netEntry;
    const double g0 = price * (1 + rate / 100);
    setWindowTitle(caption);
    netPrompt_->setText(second ? prompt + QStringLiteral("(nettó)")
                               : QStringLiteral("Add meg a nettó árat"));
    grossPrompt_->setText(second ? prompt + QStringLiteral("(bruttó)")
                                 : QStringLiteral("Add meg a bruttó árat"));
    net_->setText(fmt(price));
    gross_->setText(fmt(g0));
    netOrig_->setText(QStringLiteral("Eredeti nettó: ") + fmt(price));
    grossOrig_->setText(QStringLiteral("Eredeti bruttó: ") + fmt(g0));
    netDisc_->setText(QStringLiteral("Kedvezmény: ") + fmt(0));
    grossDisc_->setText(QStringLiteral("Kedvezmény: ") + fmt(0));
    grossNetLine_->setText(QStringLiteral("Nettó áron: ") + fmt(price));
    netGrossLine_->setText(QStringLiteral("Bruttó áron: ") + fmt(g0));
    grossOnly_ = !second && rate == 0;
    if (grossOnly_) {
        tabs_->setTabVisible(0, false);
        tabs_->setCurrentIndex(1);
    } else {
        tabs_->setCurrentIndex(netEntry ? 0 : 1);
    }
}

void Tfrm_InpBrutNet::refreshFromNet(double n) {
    const double g0 = price_ * (1 + rate_ / 100);
    const double g = (rate_ / 100 + 1) * n;
    grossNetLine_->setText(QStringLiteral("Nettó áron: ") + fmt(n));
    netDisc_->setText(QStringLiteral("kedvezmény: ") + fmt(price_ - n));
    gross_->setText(FormatFloatDelphi(QStringLiteral("########0.00000"), g));
    netGrossLine_->setText(QStringLiteral("Bruttó áron: ") + fmt(g));
    grossDisc_->setText(QStringLiteral("kedvezmény: ") + fmt(g0 - g));
}

void Tfrm_InpBrutNet::refreshFromGross(double g) {
    const double g0 = price_ * (1 + rate_ / 100);
    const double n = 1 / (rate_ / 100 + 1) * g;
    netGrossLine_->setText(QStringLiteral("Bruttó áron: ") + fmt(g));
    grossDisc_->setText(QStringLiteral("kedvezmény: ") + fmt(g0 - g));
    net_->setText(FormatFloatDelphi(QStringLiteral("########0.00000"), n));
    grossNetLine_->setText(QStringLiteral("Nettó áron: ") + fmt(n));
    netDisc_->setText(QStringLiteral("kedvezmény: ") + fmt(price_ - n));
}

void Tfrm_InpBrutNet::netTyped(const QString& text) {
    refreshFromNet(TextToFloatDef(RemoveSpaces(text), 0));
}

void Tfrm_InpBrutNet::grossTyped(const QString& text) {
    refreshFromGross(TextToFloatDef(RemoveSpaces(text), 0));
}

void Tfrm_InpBrutNet::minusPercent() {
    double n = TextToFloatDef(RemoveSpaces(net_->text()), 0);
    const QLineEdit* pct = tabs_->currentIndex() == 0 ? netPct_ : grossPct_;
    const double p = TextToFloatDef(pct->text(), 0);
    n = n - n * p / 100;
    net_->setText(fmt(n));
    netTyped(net_->text());
}

void Tfrm_InpBrutNet::tabChosen(int index) {
    if (index < 0)
        return;
    tabs_->setCurrentIndex(index);
    netEntry_ = index == 0;
    (index == 0 ? net_ : gross_)->setFocus();
}

double Tfrm_InpBrutNet::result() const {
    if (tabs_->currentIndex() == 0)
        return TextToFloatDef(RemoveSpaces(net_->text()), 0);
    const double g = TextToFloatDef(RemoveSpaces(gross_->text()), 0);
    if (grossOnly_)
        return g;
    return 1 / (rate_ / 100 + 1) * g;
}

namespace {

bool runPrice(const QString& caption, const QString& prompt, double& price, double rate,
              bool& netEntry, bool second) {
    Tfrm_InpBrutNet w;
    w.setup(caption, prompt, price, rate, netEntry, second);
    DialogPosLoad(&w);
    ApplyFontSize(&w);
    const int r = BizExec(w);
    DialogPosSave(&w);
    if (r != QDialog::Accepted)
        return false;
    price = w.result();
    if (!w.grossOnly())
        netEntry = w.netEntry();
    return true;
}

} // namespace

bool InpBrutNetAr(const QString& caption, double& price, bool& netEntry, double rate) {
    return runPrice(caption, QString(), price, rate, netEntry, false);
}

bool InpBrutNetAr2(const QString& caption, const QString& prompt, double& price, double rate,
                   bool& netEntry) {
    return runPrice(caption, prompt, price, rate, netEntry, true);
}

// ---- VAT content ----

Tfrm_Afa::Tfrm_Afa(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Afa"));
    setWindowTitle(QStringLiteral("ÁFA tartalom"));
    auto* lay = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("ÁFA tartalom"), this);
    auto* bl = new QVBoxLayout(box);
    normal_ = new QRadioButton(QStringLiteral("Normál ÁFÁ-s számla"), box);
    reverse_ = new QRadioButton(QStringLiteral("Fordított adózás (FA)"), box);
    normal_->setChecked(true);
    bl->addWidget(normal_);
    bl->addWidget(reverse_);
    lay->addWidget(box);
    QPushButton* ok = nullptr;
    lay->addLayout(okCancel(this, &ok));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

bool AfaTartalomKerdes(int ugyfel) {
    if (!Beall.Vanfa)
        return false;
    return SqlStr(QStringLiteral("SELECT CONCAT(szla_orsz, maganszemely) FROM ugyfel WHERE "
                                 "ugyfel = ") +
                      QString::number(ugyfel) + QStringLiteral(";"),
                  QString()) == QLatin1String("HUN");
}

bool AfaTartalomValaszt(bool& fa, int ugyfel) {
    fa = false;
    if (!AfaTartalomKerdes(ugyfel))
        return true;
    Tfrm_Afa w;
    DialogPosLoad(&w);
    ApplyFontSize(&w);
    const int r = BizExec(w);
    DialogPosSave(&w);
    if (r != QDialog::Accepted)
        return false;
    fa = w.reverse()->isChecked();
    return true;
}
