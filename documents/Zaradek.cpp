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

namespace {

// Caption, column, type: c check box (I/N), s text, d date, f number,
// r shown only.
struct Mezo {
    const char* caption;
    const char* column;
    char type;
};

const Mezo kMezok[] = {
    {"Pénzforgalmi elszámolás", "penzforgelsz", 'c'},
    {"Önszámla", "onszamla", 'c'},
    {"Termékdíj számlás átvállalás", "termekdij_szlas_atvallalasin", 'c'},
    {"", "termekdij_szlas_atvallalas", 'f'},
    {"Termékdíj szerződéses átvállalás", "termekdij_szerzes_atvallalas", 'c'},
    {"Visszaigénylés igény", "vissz_igeny", 'c'},
    {"Csom.szer, műsz.cikk forgalomba hozás", "csomszer_forg_hoz", 'c'},
    {"Részeként forgalomba hozott", "reszenkent_forg_hoz", 'c'},
    {"Vevő nyilatkozat", "vevo_nyilatkozat", 'c'},
    {"Vevő nem fizet", "vevo_nem_fizet", 'c'},
    {"Reklám papír", "reklam_papirin", 'c'},
    {"", "reklam_papir", 'f'},
    {"Jövedéki vámtarifa", "jovedeki_vamtarifa", 'c'},
    {"Jövedéki engedélyes kereskedő", "jov_eng_ker", 'c'},
    {"Jövedéki termék értékesítés", "jov_eng_keresk_jov_ert", 'c'},
    {"Energia adó", "energia_adoin", 'c'},
    {"", "energia_ado", 'f'},
    {"Csomagküldő: jövedéki termék", "csomagk_jovedeki_adoin", 'c'},
    {"", "csomagk_jovedeki_ado", 'f'},
    {"Jövedéki termék vételárban felsz. adó", "eng_import_adoin", 'c'},
    {"", "eng_import_ado", 'f'},
    {"Nem jövedéki engedélyes kereskedő érték felett", "nem_jov_eng_keresk_szla", 'c'},
    {"Import vámtarifa", "import_vamtarifa", 'c'},
    {"Fordított adózás (előre beállított)", "fa", 'r'},
    {"NETA", "neta", 'c'},
    {"Adómentesség hivatkozás", "adoment_hiv", 'c'},
    {"Jövedéki termék szárm. ig. nem alkalmas", "jov_eng_keresk_szla", 'c'},
    {"Bekezdés pontja", "bekezdes_pontja", 's'},
    {"Bekezdés alpontja", "bekezdes_alpontja", 's'},
    {"kötelezett számla", "kot_szla", 's'},
    {"számla kelte", "kot_szla_kelte", 'd'},
    {"kötelezett neve", "kotelezett_neve", 's'},
    {"kötelezett adószáma", "kotelezett_adoszama", 's'},
    {"termékdíj", "termek_dij", 'f'},
    {"Iktatott időszak", "iktatott_idoszak", 's'},
    {"Engedélyszám", "eng_szam", 's'},
    {"Vevő szám (Őstermelő ig. szám)", "vevo_szam", 's'},
    {"irsz.", "kt_irsz", 's'},
    {"település", "kt_varos", 's'},
    {"kerület", "kt_kerulet", 's'},
    {"közterület", "kt_cim", 's'},
    {"közterület jellege", "kt_kozterulet", 's'},
    {"házszám", "kt_hazszam", 's'},
    {"épület", "kt_epulet", 's'},
    {"lépcsőház", "kt_lepcsohaz", 's'},
    {"szint", "kt_szint", 's'},
    {"ajtó", "kt_ajto", 's'},
};

// A typed amount, exactly: grouping blanks and other marks dropped, a comma
// as the decimal point; 0 for what is no number.
Decimal amountOf(const QString& text) {
    return Decimal::parse(keepNumChars(text.trimmed())).value_or(Decimal());
}

} // namespace

QString Tfrm_Zaradek::kulcs(const QString& column) {
    return column.endsWith(QLatin1String("in")) ? column.left(column.size() - 2) : column;
}

Tfrm_Zaradek::Tfrm_Zaradek(int szla, QWidget* parent) : QDialog(parent), szla_(szla) {
    setObjectName(QStringLiteral("frm_Zaradek"));
    setWindowTitle(QStringLiteral("Záradék szerkesztő"));
    setStyleSheet(focusStyleSheet());
    const std::optional<docdata::Clauses> clauses = docdata::ClauseStore().read(szla);
    szerkesztheto_ = clauses && clauses->draft;
    auto* lay = new QVBoxLayout(this);
    auto* inner = new QWidget(this);
    auto* form = new QFormLayout(inner);
    for (const Mezo& m : kMezok) {
        const QString col = QString::fromLatin1(m.column);
        const QVariant v = !clauses                     ? QVariant()
                           : col == QLatin1String("fa") ? QVariant(yesNoSql(clauses->reverseCharge))
                                                        : clauses->values.value(col);
        QWidget* w = nullptr;
        if (m.type == 'c' || m.type == 'r') {
            auto* c = new QCheckBox(QString::fromUtf8(m.caption), inner);
            c->setChecked(isYes(v));
            c->setEnabled(m.type == 'c' && szerkesztheto_);
            w = c;
            form->addRow(QString(), c);
        } else if (m.type == 'd') {
            auto* d = new QDateEdit(inner);
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
            d->setSpecialValueText(QStringLiteral(" "));
            d->setMinimumDate(QDate(1900, 1, 1));
            d->setDate(v.toDate().isValid() ? v.toDate() : d->minimumDate());
            d->setEnabled(szerkesztheto_);
            w = d;
            form->addRow(QString::fromUtf8(m.caption), d);
        } else {
            auto* e = new QLineEdit(inner);
            e->setText(m.type == 'f' ? Decimal::fromVariant(v).toShortString().replace(
                                           QLatin1Char('.'), QLatin1Char(','))
                                     : v.toString());
            e->setReadOnly(!szerkesztheto_);
            w = e;
            form->addRow(QString::fromUtf8(m.caption), e);
        }
        w->setObjectName(col);
        w->setToolTip(QLatin1Char('<') + col + QLatin1Char('>'));
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* a = new QAction(QStringLiteral("Záradék szöveg"), w);
        connect(a, &QAction::triggered, this, [this, col] {
            setAktualis(col);
            zaradekSzoveg();
        });
        w->addAction(a);
        w->installEventFilter(this);
        widgets_.insert(col, w);
        types_.insert(col, m.type);
    }
    // Text fields hold no more than their columns.
    const QHash<QString, int> widths = docdata::ClauseStore().textWidths();
    for (auto it = widths.constBegin(); it != widths.constEnd(); ++it)
        if (types_.value(it.key()) == 's')
            static_cast<QLineEdit*>(widgets_.value(it.key()))->setMaxLength(it.value());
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
    connect(f2, &QAction::triggered, this, &Tfrm_Zaradek::zaradekSzoveg);
    addAction(f2);
}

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

bool Tfrm_Zaradek::kesz() {
    if (!szerkesztheto_)
        return false;
    QList<QPair<QString, QVariant>> values;
    for (auto it = widgets_.constBegin(); it != widgets_.constEnd(); ++it) {
        const char t = types_.value(it.key());
        QVariant v;
        if (t == 'r')
            continue;
        if (t == 'c')
            v = yesNoSql(static_cast<QCheckBox*>(it.value())->isChecked());
        else if (t == 'd') {
            auto* d = static_cast<QDateEdit*>(it.value());
            v = d->date() == d->minimumDate() ? QVariant(QMetaType::fromType<QDate>())
                                              : QVariant(d->date());
        } else if (t == 'f')
            v = amountOf(static_cast<QLineEdit*>(it.value())->text()).toString();
        else
            v = static_cast<QLineEdit*>(it.value())->text();
        values.append({it.key(), v});
    }
    // Only a draft takes the change: a document booked meanwhile keeps its
    // clauses, and the user is told so instead of a silent loss.
    if (const Result<void> saved = docdata::DocumentStore().saveClauses(szla_, values);
        !saved.ok()) {
        msgError(saved.error(), this);
        return false;
    }
    accept();
    return true;
}

void zaradekSzerkeszt(int szla, QString& text) {
    Tfrm_Zaradek w(szla);
    dialogPosLoad(&w);
    applyFontSize(&w);
    const int r = w.exec();
    dialogPosSave(&w);
    if (r != QDialog::Accepted)
        text.clear();
}
