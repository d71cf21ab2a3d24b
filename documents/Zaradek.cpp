// The clause editor of a document.
#include "documents/Zaradek.h"

#include "documents/data/ClauseStore.h"
#include "documents/data/DocumentStore.h"
#include "foundation/app/MainShared.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/money/Decimal.h"
#include "foundation/text/Seged.h"
#include "master_data/TorzsZaradek.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

#include <optional>
#include <variant>

namespace {

using C = docdata::DocumentClauses;

// A clause field: its caption, the name of its column (the widget's name and
// the key of its clause texts), and the clause record's member it edits: a
// check box for a flag, a line for an amount or a text, a date field. The
// reverse-charge flag has no member: it only shows.
using Member =
    std::variant<std::monostate, bool C::*, Decimal C::*, QString C::*, std::optional<QDate> C::*>;

// kesz() and the constructor both walk kMezok and branch on which alternative member holds, so a
// new field type needs a branch in both.
struct Mezo {
    const char* caption;
    const char* column;
    Member member;
};

// Form rows follow this order. Each row whose caption is empty comes after the flag whose column
// is its own with "in" appended, so that flag and this row appear as a pair. The columns must be
// unique because they key widgets_.
const Mezo kMezok[] = {
    {"Pénzforgalmi elszámolás", "penzforgelsz", &C::cashAccounting},
    {"Önszámla", "onszamla", &C::selfBilling},
    {"Termékdíj számlás átvállalás", "termekdij_szlas_atvallalasin", &C::productFeeOnInvoice},
    {"", "termekdij_szlas_atvallalas", &C::productFeeOnInvoiceAmount},
    {"Termékdíj szerződéses átvállalás", "termekdij_szerzes_atvallalas", &C::productFeeByContract},
    {"Visszaigénylés igény", "vissz_igeny", &C::refundClaim},
    {"Csom.szer, műsz.cikk forgalomba hozás", "csomszer_forg_hoz", &C::packagingPutOnMarket},
    {"Részeként forgalomba hozott", "reszenkent_forg_hoz", &C::putOnMarketAsPart},
    {"Vevő nyilatkozat", "vevo_nyilatkozat", &C::buyerStatement},
    {"Vevő nem fizet", "vevo_nem_fizet", &C::buyerDoesNotPay},
    {"Reklám papír", "reklam_papirin", &C::advertisingPaper},
    {"", "reklam_papir", &C::advertisingPaperAmount},
    {"Jövedéki vámtarifa", "jovedeki_vamtarifa", &C::exciseTariff},
    {"Jövedéki engedélyes kereskedő", "jov_eng_ker", &C::exciseLicensedTrader},
    {"Jövedéki termék értékesítés", "jov_eng_keresk_jov_ert", &C::exciseGoodsSale},
    {"Energia adó", "energia_adoin", &C::energyTax},
    {"", "energia_ado", &C::energyTaxAmount},
    {"Csomagküldő: jövedéki termék", "csomagk_jovedeki_adoin", &C::mailOrderExcise},
    {"", "csomagk_jovedeki_ado", &C::mailOrderExciseAmount},
    {"Jövedéki termék vételárban felsz. adó", "eng_import_adoin", &C::exciseInPrice},
    {"", "eng_import_ado", &C::exciseInPriceAmount},
    {"Nem jövedéki engedélyes kereskedő érték felett", "nem_jov_eng_keresk_szla",
     &C::unlicensedTraderAboveValue},
    {"Import vámtarifa", "import_vamtarifa", &C::importTariff},
    {"Fordított adózás (előre beállított)", "fa", {}},
    {"NETA", "neta", &C::neta},
    {"Adómentesség hivatkozás", "adoment_hiv", &C::exemptionReference},
    {"Jövedéki termék szárm. ig. nem alkalmas", "jov_eng_keresk_szla", &C::exciseOriginUnfit},
    {"Bekezdés pontja", "bekezdes_pontja", &C::paragraphPoint},
    {"Bekezdés alpontja", "bekezdes_alpontja", &C::paragraphSubpoint},
    {"kötelezett számla", "kot_szla", &C::obligedInvoice},
    {"számla kelte", "kot_szla_kelte", &C::obligedInvoiceIssued},
    {"kötelezett neve", "kotelezett_neve", &C::obligedName},
    {"kötelezett adószáma", "kotelezett_adoszama", &C::obligedTaxNumber},
    {"termékdíj", "termek_dij", &C::productFee},
    {"Iktatott időszak", "iktatott_idoszak", &C::filedPeriod},
    {"Engedélyszám", "eng_szam", &C::licenceNumber},
    {"Vevő szám (Őstermelő ig. szám)", "vevo_szam", &C::buyerNumber},
    {"irsz.", "kt_irsz", &C::obligedPostCode},
    {"település", "kt_varos", &C::obligedCity},
    {"kerület", "kt_kerulet", &C::obligedDistrict},
    {"közterület", "kt_cim", &C::obligedStreet},
    {"közterület jellege", "kt_kozterulet", &C::obligedStreetKind},
    {"házszám", "kt_hazszam", &C::obligedHouseNumber},
    {"épület", "kt_epulet", &C::obligedBuilding},
    {"lépcsőház", "kt_lepcsohaz", &C::obligedStaircase},
    {"szint", "kt_szint", &C::obligedFloor},
    {"ajtó", "kt_ajto", &C::obligedDoor},
};

// A typed amount, exactly: grouping blanks and other marks dropped, a comma
// as the decimal point; 0 for what is no number.
Decimal amountOf(const QString& text) {
    return Decimal::parse(keepNumChars(text.trimmed())).value_or(Decimal());
}

} // namespace

// A trailing "in" is dropped, which maps a flag column to the column it is paired with:
// "energia_adoin" gives "energia_ado". Any other column is returned unchanged.
QString Tfrm_Zaradek::kulcs(const QString& column) {
    return column.endsWith(QLatin1String("in")) ? column.left(column.size() - 2) : column;
}

Tfrm_Zaradek::Tfrm_Zaradek(int szla, QWidget* parent) : QDialog(parent), szla_(szla) {
    setObjectName(QStringLiteral("frm_Zaradek"));
    setWindowTitle(QStringLiteral("Záradék szerkesztő"));
    setStyleSheet(focusStyleSheet());
    // Editing is allowed only when the clauses exist and belong to a draft. When nothing was read,
    // default values are shown read-only.
    const std::optional<docdata::Clauses> clauses = docdata::ClauseStore().read(szla);
    szerkesztheto_ = clauses && clauses->draft;
    auto* lay = new QVBoxLayout(this);
    auto* inner = new QWidget(this);
    auto* form = new QFormLayout(inner);
    const C stored = clauses ? clauses->values : C();
    for (const Mezo& m : kMezok) {
        const QString col = QString::fromLatin1(m.column);
        QWidget* w = nullptr;
        // The reverse-charge entry also becomes a check box, but its state comes from the clauses
        // rather than from a member, and it is always disabled.
        if (std::holds_alternative<std::monostate>(m.member) ||
            std::holds_alternative<bool C::*>(m.member)) {
            auto* c = new QCheckBox(QString::fromUtf8(m.caption), inner);
            if (const auto* flag = std::get_if<bool C::*>(&m.member)) {
                c->setChecked(stored.**flag);
                c->setEnabled(szerkesztheto_);
            } else {
                c->setChecked(clauses && clauses->reverseCharge);
                c->setEnabled(false);
            }
            w = c;
            form->addRow(QString(), c);
        } else if (const auto* date = std::get_if<std::optional<QDate> C::*>(&m.member)) {
            auto* d = new QDateEdit(inner);
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
            // The blank special-value text shows at the minimum date. An empty or invalid stored
            // date is shown as that minimum, and kesz() maps the minimum back to no date.
            d->setSpecialValueText(QStringLiteral(" "));
            d->setMinimumDate(QDate(1900, 1, 1));
            const std::optional<QDate>& v = stored.**date;
            d->setDate(v && v->isValid() ? *v : d->minimumDate());
            d->setEnabled(szerkesztheto_);
            w = d;
            form->addRow(QString::fromUtf8(m.caption), d);
        } else {
            auto* e = new QLineEdit(inner);
            // The amount's decimal point becomes a comma, so amountOf() reads the text back as the
            // same number when it is saved.
            if (const auto* amount = std::get_if<Decimal C::*>(&m.member))
                e->setText(
                    (stored.**amount).toShortString().replace(QLatin1Char('.'), QLatin1Char(',')));
            else
                e->setText(stored.*std::get<QString C::*>(m.member));
            // A read-only line edit still takes focus, so its clause text stays reachable through
            // F2 and the context menu.
            e->setReadOnly(!szerkesztheto_);
            w = e;
            form->addRow(QString::fromUtf8(m.caption), e);
        }
        // The column is the widget's name. eventFilter passes that name to setAktualis, and kesz()
        // finds the widget again by it.
        w->setObjectName(col);
        w->setToolTip(QLatin1Char('<') + col + QLatin1Char('>'));
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* a = new QAction(QStringLiteral("Záradék szöveg"), w);
        // The action captures the column, so the clause text opens for this field even when
        // another field has focus.
        connect(a, &QAction::triggered, this, [this, col] {
            setAktualis(col);
            zaradekSzoveg();
        });
        w->addAction(a);
        w->installEventFilter(this);
        widgets_.insert(col, w);
    }
    // Text fields hold no more than their columns.
    const QHash<QString, int> widths = docdata::ClauseStore().textWidths();
    for (const Mezo& m : kMezok)
        if (std::holds_alternative<QString C::*>(m.member))
            if (const int width = widths.value(QString::fromLatin1(m.column), -1); width >= 0)
                static_cast<QLineEdit*>(widgets_.value(QString::fromLatin1(m.column)))
                    ->setMaxLength(width);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    lay->addWidget(scroll);
    lay->addWidget(new QLabel(QStringLiteral("Záradék szöveg szerkesztéséhez kattintson jobb egér "
                                             "gombbal a kiválasztott mezőre, vagy nyomja meg az F2 "
                                             "gombot"),
                              this));
    auto* row = new QHBoxLayout;
    kesz_ = new QPushButton(QStringLiteral("Kész, megjegyzés beszúr"), this);
    kesz_->setObjectName(QStringLiteral("btKesz"));
    // When the clauses cannot be edited, the save button is hidden. eventFilter checks that
    // visibility before Ctrl+Return saves.
    kesz_->setVisible(szerkesztheto_);
    kesz_->setObjectName(QStringLiteral("btKesz"));
    auto* megsem = new QPushButton(QStringLiteral("Mégsem"), this);
    megsem->setObjectName(QStringLiteral("btMegsem"));
    row->addStretch();
    row->addWidget(kesz_);
    row->addWidget(megsem);
    lay->addLayout(row);
    connect(kesz_, &QPushButton::clicked, this, [this] { kesz(); });
    connect(megsem, &QPushButton::clicked, this, &QDialog::reject);
    // The clauses' chapter of the maker's documentation.
    auto* f1 = new QAction(QStringLiteral("Súgó"), this);
    f1->setShortcut(QKeySequence(Qt::Key_F1));
    connect(f1, &QAction::triggered, this, [] {
        windowServices().openHelp(QStringLiteral("prgdocs/index.php?prg=5&fejezet=5&alfejezet=8"));
    });
    addAction(f1);
    auto* f2 = new QAction(this);
    f2->setShortcut(QKeySequence(Qt::Key_F2));
    // F2 opens the clause text for the field that last took focus or a click.
    connect(f2, &QAction::triggered, this, &Tfrm_Zaradek::zaradekSzoveg);
    addAction(f2);
}

// Return and Enter are always consumed, so no default button fires. Ctrl with either key saves
// when saving is possible, and otherwise focus moves to the next field.
bool Tfrm_Zaradek::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress)
        setAktualis(obj->objectName());
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if ((k->modifiers() & Qt::ControlModifier) && kesz_->isVisible())
                kesz();
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

void Tfrm_Zaradek::zaradekSzoveg() {
    QString valasztott;
    zaradekValaszt(aktualis_, false, valasztott);
}

// The record is built from scratch, so every field takes the widget's current value. The
// reverse-charge entry has no member and is left out.
bool Tfrm_Zaradek::kesz() {
    if (!szerkesztheto_)
        return false;
    C clauses;
    for (const Mezo& m : kMezok) {
        QWidget* w = widgets_.value(QString::fromLatin1(m.column));
        if (const auto* flag = std::get_if<bool C::*>(&m.member)) {
            clauses.** flag = static_cast<QCheckBox*>(w)->isChecked();
        } else if (const auto* date = std::get_if<std::optional<QDate> C::*>(&m.member)) {
            auto* d = static_cast<QDateEdit*>(w);
            clauses.** date =
                d->date() == d->minimumDate() ? std::nullopt : std::optional<QDate>(d->date());
        } else if (const auto* amount = std::get_if<Decimal C::*>(&m.member)) {
            clauses.** amount = amountOf(static_cast<QLineEdit*>(w)->text());
        } else if (const auto* text = std::get_if<QString C::*>(&m.member)) {
            clauses.** text = static_cast<QLineEdit*>(w)->text();
        }
    }
    // Only a draft takes the change: a document booked meanwhile keeps its
    // clauses, and the user is told so instead of a silent loss.
    if (const Result<void> saved = docdata::DocumentStore().saveClauses(szla_, clauses);
        !saved.ok()) {
        msgError(saved.error(), this);
        return false;
    }
    accept();
    return true;
}

// The position is restored before the dialog runs and saved after it. When the dialog is not
// accepted, text is cleared; when it is accepted, text is left as the caller gave it.
void zaradekSzerkeszt(int szla, QString& text) {
    Tfrm_Zaradek w(szla);
    dialogPosLoad(&w);
    applyFontSize(&w);
    const int r = w.exec();
    dialogPosSave(&w);
    if (r != QDialog::Accepted)
        text.clear();
}
