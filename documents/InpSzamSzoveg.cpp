// The line entry dialogs of the document editor: quantity, net or gross price, VAT content.
#include "documents/InpSzamSzoveg.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/OszlopHossz.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/money/Amounts.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/data/Ugyfel.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Builds the right-aligned OK/Mégsem row. OK becomes the default button and is handed back through
// ok for the caller to connect; Mégsem is already wired to reject. Both buttons have the dialog as
// parent, so the dialog owns them.
QHBoxLayout* okCancel(QDialog* d, QPushButton** ok) {
    auto* row = new QHBoxLayout;
    *ok = new QPushButton(QStringLiteral("OK"), d);
    auto* cancel = new QPushButton(QStringLiteral("Mégsem"), d);
    (*ok)->setDefault(true);
    row->addStretch();
    row->addWidget(*ok);
    row->addWidget(cancel);
    // A click on "Mégsem" leaves a number field without its check.
    cancel->setFocusPolicy(Qt::NoFocus);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    return row;
}

// A bold copy of the widget's own font, six points larger, for the big number fields.
QFont bigFont(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 6);
    return f;
}

// Both the main Return key and the keypad Enter count as Enter.
bool isEnter(const QKeyEvent* k) {
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// Leaving a number field checks it once the focus has settled: not when
// the focus went to a message box or a menu, nor when the field has it
// back already (OK checked it), nor once the dialog closed.
void checkOnLeave(QDialog* d, QLineEdit* field, const QEvent* e) {
    // Focus lost to another window or to a popup is ignored, so the field is checked only when the
    // user really moves within the dialog.
    const auto reason = static_cast<const QFocusEvent*>(e)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    // The zero-delay timer runs after the focus change has finished. With d as the context object,
    // the call is dropped if the dialog is destroyed first. The visible dialog with result() still
    // 0 is one not yet closed, and isActiveWindow is false while an error box is up.
    QTimer::singleShot(0, d, [d, field] {
        if (d->isVisible() && d->result() == 0 && !field->hasFocus() && d->isActiveWindow())
            szamMezoRendben(field, d);
    });
}

} // namespace

// Removes the spaces and the no-break spaces (U+00A0) before parsing, so a grouped value such as
// "1 234,5" reaches Decimal::parse as "1234,5".
std::optional<Decimal> beirtSzam(const QString& text) {
    QString t = removeSpaces(text);
    t.remove(QChar(0x00A0));
    return Decimal::parse(t);
}

bool szamMezoRendben(QLineEdit* field, QWidget* parent) {
    if (beirtSzam(field->text()))
        return true;
    // The box comes first and the focus is returned afterwards, so the field gets the focus back
    // once the box has closed.
    msgError(QStringLiteral("Nem megfelelő érték."), parent);
    field->setFocus();
    field->selectAll();
    return false;
}

// A net price is returned unchanged. A gross one is divided by (100 + rate) / 100 to six decimals:
// gross 1270 at rate 27 gives 127000 / 127 = 1000.
Decimal BeirtAr::netto(const Decimal& kulcs) const {
    if (!brutto)
        return ar;
    return (ar * Decimal(100)).dividedBy(Decimal(100) + kulcs, 6);
}

QString bizPenzFormatum(const QString& vat) {
    // A format that is empty or only blanks falls back to the built-in pattern.
    QString f =
        Beall.Formatft.trimmed().isEmpty() ? QStringLiteral("### ### ##0.##") : Beall.Formatft;
    const QString alap = Beall.Alapvat.isEmpty() ? QStringLiteral("HUF") : Beall.Alapvat;
    // An empty currency or the base currency (HUF when none is set) keeps the whole format, all
    // its sections included.
    if (vat.isEmpty() || vat == alap)
        return f;
    // Negative amounts take the sign from the first section.
    f = f.section(QLatin1Char(';'), 0, 0);
    // A digit placeholder is '0' or '#'.
    const auto helyorzo = [&f](int i) {
        return f[i] == QLatin1Char('0') || f[i] == QLatin1Char('#');
    };
    int dot = int(f.indexOf(QLatin1Char('.')));
    // A format that already shows at least two fixed decimals is kept unchanged.
    if (dot >= 0 && f.mid(dot + 1, 2) == QLatin1String("00"))
        return f;
    if (dot < 0) {
        // The decimals go after the last digit placeholder ("##0 Ft").
        dot = int(f.size());
        // Example: "##0 Ft" walks back past "t", "F" and the space to index 3, so it becomes "##0.
        // Ft". With no placeholder at all, the mark goes to the front.
        while (dot > 0 && !helyorzo(dot - 1))
            --dot;
        f.insert(dot, QLatin1Char('.'));
    }
    // The run of placeholders after the mark is replaced by exactly ".00". "### ### ##0.##"
    // becomes "### ### ##0.00", "##0. Ft" becomes "##0.00 Ft", and ".###" loses its third decimal.
    int end = dot + 1;
    while (end < f.size() && helyorzo(end))
        ++end;
    return f.left(dot) + QStringLiteral(".00") + f.mid(end);
}

QString bizMennyisegFormatum() {
    // An empty or blank quantity format falls back to three optional decimals.
    return Beall.Formatdb.trimmed().isEmpty() ? QStringLiteral("### ### ##0.###") : Beall.Formatdb;
}

// ---- quantity, name and remark ----

Tfrm_InpSzamSzoveg::Tfrm_InpSzamSzoveg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_InpSzamSzoveg"));
    setStyleSheet(focusStyleSheet());
    auto* lay = new QVBoxLayout(this);
    prompt_ = new QLabel(this);
    qty_ = new TNumEdit(this);
    qty_->setObjectName(QStringLiteral("qty"));
    // Digits may be grouped by spaces as the preset shows them ("1 234,5").
    qty_->setExtraChars(QStringLiteral(", .-"));
    qty_->setAlignmentEx(Qt::AlignRight);
    qty_->setFont(bigFont(qty_));
    nameLabel_ = new QLabel(this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("name"));
    remarkLabel_ = new QLabel(this);
    remark_ = new QLineEdit(this);
    remark_->setObjectName(QStringLiteral("remark"));
    for (QWidget* w : {static_cast<QWidget*>(prompt_), static_cast<QWidget*>(qty_),
                       static_cast<QWidget*>(nameLabel_), static_cast<QWidget*>(name_),
                       static_cast<QWidget*>(remarkLabel_), static_cast<QWidget*>(remark_)})
        lay->addWidget(w);
    QPushButton* ok = nullptr;
    lay->addLayout(okCancel(this, &ok));
    ok->setObjectName(QStringLiteral("ok"));
    connect(ok, &QPushButton::clicked, this, [this] { elfogad(); });
    // Only the children that exist at this point are filtered, so a widget added later never
    // reaches eventFilter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void Tfrm_InpSzamSzoveg::setup(const QString& caption, const QString& prompt, const Decimal& qty,
                               const QString& name, const QString& remark, const QString& nameLabel,
                               const QString& remarkLabel) {
    setWindowTitle(caption);
    prompt_->setText(prompt);
    // The settings' pattern with the program's decimal mark, the one the
    // quantity check of "OK" reads, so that an untouched preset passes it.
    qty_->setText(shownNumber(bizMennyisegFormatum(), qty));
    // The name and the remark stop where their line columns end.
    if (mainConnectionOpen()) {
        const QHash<QString, int> widths = columnWidths(QStringLiteral("szla_sor1"));
        // A column that is missing (-1) or has no positive width leaves the field without a length
        // limit.
        if (const int w = widths.value(QStringLiteral("cikkszam_nev"), -1); w > 0)
            name_->setMaxLength(w);
        if (const int w = widths.value(QStringLiteral("megjegyzes"), -1); w > 0)
            remark_->setMaxLength(w);
    }
    name_->setText(name);
    remark_->setText(remark);
    nameLabel_->setText(nameLabel);
    remarkLabel_->setText(remarkLabel);
    // What is typed first replaces the proposed quantity.
    qty_->setFocus();
    qty_->selectAll();
}

// The saved position is restored before the dialog appears. The focus and the selection are set
// again after the base show, so they hold once the window is visible.
void Tfrm_InpSzamSzoveg::showEvent(QShowEvent* e) {
    dialogPosLoad(this);
    QDialog::showEvent(e);
    qty_->setFocus(Qt::TabFocusReason);
    qty_->selectAll();
}

// Every close, whether OK, Ctrl+Enter, Mégsem or Esc, passes through done, so the position is
// saved in each case.
void Tfrm_InpSzamSzoveg::done(int r) {
    dialogPosSave(this);
    QDialog::done(r);
}

bool Tfrm_InpSzamSzoveg::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::FocusOut && obj == qty_)
        checkOnLeave(this, qty_, e);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (isEnter(k)) {
            // Ctrl+Enter from any child goes to elfogadAzonnal, which skips the strict pattern of
            // elfogad.
            if (k->modifiers() & Qt::ControlModifier) {
                elfogadAzonnal();
                return true;
            }
            // A button keeps Enter as its press ("OK" checks, "Mégsem" cancels);
            // containers see only keys that a field let pass.
            if (qobject_cast<QPushButton*>(obj) || obj != QApplication::focusWidget())
                return false;
            if (auto* w = qobject_cast<QWidget*>(obj)) {
                // Enter in a field moves on to the next field instead of pressing the default OK.
                focusNextField(w);
                return true;
            }
        }
    }
    return QDialog::eventFilter(obj, e);
}

bool Tfrm_InpSzamSzoveg::elfogad() {
    // The decimal mark of the program's language only ("," in Hungarian,
    // whatever the desktop's locale); no group marks, which the lenient
    // reading of the result would read otherwise.
    const QString t = removeSpaces(qty_->text());
    const QString mark = QRegularExpression::escape(QString(shownDecimalMark()));
    // With "," as the mark, "1234,5", "12,", ",5" and "-,5" match, while "1.234,5", "1,2,3" and
    // "1.5" do not. The pattern is built once; the escaped mark is put in on each call.
    static const QString minta = QStringLiteral("^-?([0-9]+(%1[0-9]*)?|%1[0-9]+)$");
    if (!QRegularExpression(minta.arg(mark)).match(t).hasMatch()) {
        msgError(QStringLiteral("Nem megfelelő érték."), this);
        qty_->setFocus();
        qty_->selectAll();
        return false;
    }
    accept();
    return true;
}

void Tfrm_InpSzamSzoveg::elfogadAzonnal() {
    // Accepts whatever beirtSzam reads, so "1.5" passes here although elfogad with "," would
    // refuse it.
    if (szamMezoRendben(qty_, this))
        accept();
}

Decimal Tfrm_InpSzamSzoveg::qty() const {
    // Zero only for a text that is no number; an accepted text has already passed a check.
    return beirtSzam(qty_->text()).value_or(Decimal());
}
QString Tfrm_InpSzamSzoveg::name() const {
    return name_->text();
}
QString Tfrm_InpSzamSzoveg::remark() const {
    return remark_->text();
}

// The in/out arguments are written only on accept; on cancel they keep the caller's values. The
// position is handled by showEvent and done, not here.
bool inpSzamSzovegAblak(const QString& caption, const QString& prompt, Decimal& qty, QString& name,
                        QString& remark, const QString& nameLabel, const QString& remarkLabel) {
    Tfrm_InpSzamSzoveg w;
    w.setup(caption, prompt, qty, name, remark, nameLabel, remarkLabel);
    applyFontSize(&w);
    if (w.exec() != QDialog::Accepted)
        return false;
    qty = w.qty();
    name = w.name();
    remark = w.remark();
    return true;
}

// ---- net or gross price ----

Tfrm_InpBrutNet::Tfrm_InpBrutNet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_InpBrutNet"));
    setStyleSheet(focusStyleSheet());
    auto* lay = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    lay->addWidget(tabs_);
    // Builds one tab: the price field, the percentage field with its "- %" button, then the line
    // with the other price, the original price and the discount. The new widgets are handed back
    // through the reference parameters.
    auto buildTab = [this](const QString& title, const QString& prefix, QLabel*& prompt,
                           TNumEdit*& field, TNumEdit*& pct, QLabel*& other, QLabel*& orig,
                           QLabel*& disc) {
        auto* page = new QWidget(tabs_);
        auto* pl = new QVBoxLayout(page);
        prompt = new QLabel(page);
        field = new TNumEdit(page);
        field->setObjectName(prefix);
        // Digits may be grouped by spaces as the preset shows them ("1 234,5").
        field->setExtraChars(QStringLiteral(", .-"));
        field->setAlignmentEx(Qt::AlignRight);
        field->setFont(bigFont(field));
        auto* pctRow = new QHBoxLayout;
        pct = new TNumEdit(page);
        pct->setObjectName(prefix + QStringLiteral("Pct"));
        // The percentage takes no spaces, unlike the price field.
        pct->setExtraChars(QStringLiteral(",.-"));
        pct->setText(QStringLiteral("0"));
        pct->setAlignmentEx(Qt::AlignCenter);
        auto* minus = new QPushButton(QStringLiteral("- %"), page);
        // The button never turns into the default, so Enter keeps going to OK.
        minus->setAutoDefault(false);
        pctRow->addWidget(pct);
        pctRow->addWidget(minus);
        other = new QLabel(page);
        other->setObjectName(prefix + QStringLiteral("Other"));
        other->setAlignment(Qt::AlignRight);
        orig = new QLabel(page);
        disc = new QLabel(page);
        pl->addWidget(prompt);
        pl->addWidget(field);
        pl->addLayout(pctRow);
        pl->addWidget(other);
        pl->addWidget(orig);
        pl->addWidget(disc);
        // Both tabs' "- %" buttons call minusPercent, which picks the percentage field of the tab
        // shown.
        connect(minus, &QPushButton::clicked, this, &Tfrm_InpBrutNet::minusPercent);
        tabs_->addTab(page, title);
    };
    buildTab(QStringLiteral("NETTÓ áron"), QStringLiteral("net"), netPrompt_, net_, netPct_,
             netGrossLine_, netOrig_, netDisc_);
    buildTab(QStringLiteral("BRUTTÓ áron"), QStringLiteral("gross"), grossPrompt_, gross_,
             grossPct_, grossNetLine_, grossOrig_, grossDisc_);
    lay->addLayout(okCancel(this, &ok_));
    ok_->setObjectName(QStringLiteral("ok"));
    connect(ok_, &QPushButton::clicked, this, &Tfrm_InpBrutNet::elfogad);
    // textEdited fires only on user input. The setText calls of refreshFromNet and
    // refreshFromGross do not fire it, so net and gross never update each other in a loop.
    connect(net_, &QLineEdit::textEdited, this, &Tfrm_InpBrutNet::netTyped);
    connect(gross_, &QLineEdit::textEdited, this, &Tfrm_InpBrutNet::grossTyped);
    // The two percentage fields mirror each other. The inequality check stops the second setText
    // from echoing back.
    connect(netPct_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (grossPct_->text() != t)
            grossPct_->setText(t);
    });
    connect(grossPct_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (netPct_->text() != t)
            netPct_->setText(t);
    });
    // A tab chosen by click or by Ctrl+Tab.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // filling_ keeps the tab changes made by setup and tabChosen itself from re-entering
        // tabChosen.
        if (!filling_)
            tabChosen(index);
    });
    // The numeric keypad's divide key takes the percentage off (see the
    // event filter: the key is told apart from "/" by its keypad flag).
    minusz_ = new QAction(this);
    minusz_->setObjectName(QStringLiteral("aMinusz"));
    addAction(minusz_);
    connect(minusz_, &QAction::triggered, this, [this] {
        LastAction = objectName() + QStringLiteral(".aMinusz");
        minusPercent();
    });
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

QString Tfrm_InpBrutNet::fmt(const Decimal& x) const {
    // Uses the document's money format when one was given, otherwise the settings' format.
    return shownNumber(penzFormat_.isEmpty() ? Beall.Formatft : penzFormat_, x);
}

QString Tfrm_InpBrutNet::mezo(const Decimal& x) const {
    QString t = fmt(x);
    // Keeps only digits, '.', ',', '-' and spaces, so a currency sign or unit in the format stays
    // out of the editable field.
    t.remove(QRegularExpression(QStringLiteral("[^0-9.,\\- ]")));
    return t.trimmed();
}

// The gross of a net price: price x (100 + rate) / 100, exact.
Decimal Tfrm_InpBrutNet::gross0() const {
    // For 1000 at rate 27: 1000 x 127 / 100 = 1270.
    return price_ * (Decimal(100) + rate_) * Decimal::fromUnits(1, 2);
}

void Tfrm_InpBrutNet::setup(const QString& caption, const QString& prompt, const Decimal& price,
                            const Decimal& rate, bool netEntry, bool second,
                            const QString& penzFormat) {
    // Set for the whole fill, so setCurrentIndex below does not reach tabChosen.
    filling_ = true;
    penzFormat_ = penzFormat;
    rate_ = rate;
    price_ = price;
    netEntry_ = netEntry;
    const Decimal g0 = gross0();
    setWindowTitle(caption);
    netPrompt_->setText(second ? prompt + QStringLiteral("(nettó)")
                               : QStringLiteral("Add meg a nettó árat"));
    grossPrompt_->setText(second ? prompt + QStringLiteral("(bruttó)")
                                 : QStringLiteral("Add meg a bruttó árat"));
    net_->setText(mezo(price));
    gross_->setText(mezo(g0));
    netOrig_->setText(QStringLiteral("Eredeti nettó: ") + fmt(price));
    grossOrig_->setText(QStringLiteral("Eredeti bruttó: ") + fmt(g0));
    netDisc_->setText(QStringLiteral("Kedvezmény: ") + fmt(0));
    grossDisc_->setText(QStringLiteral("Kedvezmény: ") + fmt(0));
    grossNetLine_->setText(QStringLiteral("Nettó áron: ") + fmt(price));
    netGrossLine_->setText(QStringLiteral("Bruttó áron: ") + fmt(g0));
    // The first form with a zero rate hides the net tab and shows only the gross one; result then
    // reports that amount as net.
    grossOnly_ = !second && rate.isZero();
    if (grossOnly_) {
        tabs_->setTabVisible(0, false);
        tabs_->setCurrentIndex(1);
    } else {
        tabs_->setTabVisible(0, true);
        tabs_->setCurrentIndex(netEntry ? 0 : 1);
    }
    filling_ = false;
    // What is typed first replaces the proposed price.
    priceField()->setFocus();
    priceField()->selectAll();
}

QLineEdit* Tfrm_InpBrutNet::priceField() const {
    return tabs_->currentIndex() == 0 ? net_ : gross_;
}

// Unlike the quantity dialog, the position is not handled here; runPrice loads and saves it around
// exec.
void Tfrm_InpBrutNet::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    priceField()->setFocus(Qt::TabFocusReason);
    priceField()->selectAll();
}

bool Tfrm_InpBrutNet::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        // All four number fields are checked on leaving, the hidden tab's too.
        for (QLineEdit* f : {static_cast<QLineEdit*>(net_), static_cast<QLineEdit*>(gross_),
                             static_cast<QLineEdit*>(netPct_), static_cast<QLineEdit*>(grossPct_)})
            if (obj == f)
                checkOnLeave(this, f, e);
    }
    // Ctrl+Enter accepts like Enter, wherever the focus is.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (isEnter(k) && (k->modifiers() & Qt::ControlModifier)) {
            ok_->click();
            return true;
        }
        // The keypad flag tells the keypad divide key apart from the main "/" key, which still
        // types normally.
        if (k->key() == Qt::Key_Slash && (k->modifiers() & Qt::KeypadModifier)) {
            minusz_->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

void Tfrm_InpBrutNet::refreshFromNet(const Decimal& n) {
    const Decimal g = n * (Decimal(100) + rate_) * Decimal::fromUnits(1, 2);
    // The other field is written with five fixed decimals rather than in the money format. Net 10
    // at 27 gives a gross of 12.7, shown to five places.
    gross_->setText(shownNumber(QStringLiteral("########0.00000"), g));
    showPrices(n, g);
}

void Tfrm_InpBrutNet::refreshFromGross(const Decimal& g) {
    // The net comes from BeirtAr::netto (six decimals) and is shown to five.
    const Decimal n = BeirtAr{g, true}.netto(rate_);
    net_->setText(shownNumber(QStringLiteral("########0.00000"), n));
    showPrices(n, g);
}

void Tfrm_InpBrutNet::showPrices(const Decimal& n, const Decimal& g) {
    grossNetLine_->setText(QStringLiteral("Nettó áron: ") + fmt(n));
    // Each discount is the list price minus the current one, so it turns negative when the typed
    // price is above the list price.
    netDisc_->setText(QStringLiteral("kedvezmény: ") + fmt(price_ - n));
    netGrossLine_->setText(QStringLiteral("Bruttó áron: ") + fmt(g));
    grossDisc_->setText(QStringLiteral("kedvezmény: ") + fmt(gross0() - g));
}

// While typing, a text that is no number yet ("", "-") shows as 0.
void Tfrm_InpBrutNet::netTyped(const QString& text) {
    refreshFromNet(beirtSzam(text).value_or(Decimal()));
}

void Tfrm_InpBrutNet::grossTyped(const QString& text) {
    refreshFromGross(beirtSzam(text).value_or(Decimal()));
}

void Tfrm_InpBrutNet::minusPercent() {
    QLineEdit* pct = tabs_->currentIndex() == 0 ? netPct_ : grossPct_;
    // Both the net field and the percentage are checked first. On failure the error box shows and
    // nothing changes.
    if (!szamMezoRendben(net_, this) || !szamMezoRendben(pct, this))
        return;
    // The percentage always comes off the net field, even on the gross tab. netTyped then
    // refreshes the gross, so the net 1000 at 10 becomes 1000 x 90 / 100 = 900.
    Decimal n = *beirtSzam(net_->text());
    const Decimal p = *beirtSzam(pct->text());
    // n - n x p / 100, exact; the field then shows it in the money format.
    n = n * (Decimal(100) - p) * Decimal::fromUnits(1, 2);
    net_->setText(mezo(n));
    netTyped(net_->text());
}

void Tfrm_InpBrutNet::tabChosen(int index) {
    // -1, the index of a widget with no tabs, is ignored.
    if (index < 0)
        return;
    if (tabs_->currentIndex() != index) {
        // Switching here under filling_ keeps currentChanged from calling tabChosen again.
        filling_ = true;
        tabs_->setCurrentIndex(index);
        filling_ = false;
    }
    // The tab chosen last is the entry mode runPrice hands back.
    netEntry_ = index == 0;
    priceField()->setFocus(Qt::TabFocusReason);
    priceField()->selectAll();
}

BeirtAr Tfrm_InpBrutNet::result() const {
    // A field that holds no number gives zero.
    if (tabs_->currentIndex() == 0)
        return {beirtSzam(net_->text()).value_or(Decimal()), false};
    return {beirtSzam(gross_->text()).value_or(Decimal()), !grossOnly_};
}

void Tfrm_InpBrutNet::elfogad() {
    // Only the price and the percentage of the tab shown are checked before accepting.
    const bool net = tabs_->currentIndex() == 0;
    if (szamMezoRendben(net ? net_ : gross_, this) &&
        szamMezoRendben(net ? netPct_ : grossPct_, this))
        accept();
}

namespace {

bool runPrice(const QString& caption, const QString& prompt, const Decimal& price, BeirtAr& result,
              const Decimal& rate, bool& netEntry, bool second, const QString& penzFormat) {
    Tfrm_InpBrutNet w;
    w.setup(caption, prompt, price, rate, netEntry, second, penzFormat);
    dialogPosLoad(&w);
    applyFontSize(&w);
    const int r = w.exec();
    dialogPosSave(&w);
    if (r != QDialog::Accepted)
        return false;
    // Read after exec; the dialog lives on the stack until the end of the call.
    result = w.result();
    // netEntry is written back only when both tabs were offered, so a gross-only call keeps the
    // caller's net or gross choice.
    if (!w.grossOnly())
        netEntry = w.netEntry();
    return true;
}

} // namespace

bool inpBrutNetAr(const QString& caption, const Decimal& price, BeirtAr& result, bool& netEntry,
                  const Decimal& rate, const QString& penzFormat) {
    // The first form passes no prompt, so setup uses its fixed texts and hides the net tab at a
    // zero rate.
    return runPrice(caption, QString(), price, result, rate, netEntry, false, penzFormat);
}

bool inpBrutNetAr2(const QString& caption, const QString& prompt, const Decimal& price,
                   BeirtAr& result, const Decimal& rate, bool& netEntry,
                   const QString& penzFormat) {
    // The second form always offers both tabs and adds "(nettó)" or "(bruttó)" to the caller's
    // prompt.
    return runPrice(caption, prompt, price, result, rate, netEntry, true, penzFormat);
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
    normal_->setObjectName(QStringLiteral("normal"));
    reverse_->setObjectName(QStringLiteral("reverse"));
    // Normal VAT is preselected, so OK without a choice keeps fa false.
    normal_->setChecked(true);
    bl->addWidget(normal_);
    bl->addWidget(reverse_);
    lay->addWidget(box);
    QPushButton* ok = nullptr;
    lay->addLayout(okCancel(this, &ok));
    ok->setObjectName(QStringLiteral("ok"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    installDialogKeys(this, ok);
}

bool afaTartalomKerdes(int ugyfel) {
    // With reverse charge off in the settings, the question is never asked.
    if (!Beall.Vanfa)
        return false;
    // A Hungarian customer that is a firm.
    const std::optional<masterdata::Ugyfel> u = masterdata::UgyfelStore().read(ugyfel);
    // A customer that cannot be read gets no question.
    return u && u->szla_orsz == QLatin1String("HU") && !u->maganszemely;
}

bool afaTartalomValaszt(bool& fa, int ugyfel) {
    // fa is cleared first, so it has a value on every return; without the question the result is
    // true with fa false.
    fa = false;
    if (!afaTartalomKerdes(ugyfel))
        return true;
    Tfrm_Afa w;
    dialogPosLoad(&w);
    applyFontSize(&w);
    const int r = w.exec();
    dialogPosSave(&w);
    if (r != QDialog::Accepted)
        return false;
    // Read only after an accepted dialog; a cancel returns false before this point.
    fa = w.reverse()->isChecked();
    return true;
}
