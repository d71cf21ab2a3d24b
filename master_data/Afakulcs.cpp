// The bulk VAT rate change of the items.
#include "master_data/Afakulcs.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "master_data/CikkKarbantartas.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The focused input field is painted sky blue.
const QString kFocusStyle = QStringLiteral(":focus { background-color: #A6CAF0; }");

} // namespace

// The widgets stay empty until frissit runs; afakulcsAblak calls it before showing the window.
Tfrm_Afakulcs::Tfrm_Afakulcs(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Afakulcs"));
    setWindowTitle(QStringLiteral("Áfa kulcsok kezelése"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbRegi_ = new QComboBox(this);
    cbRegi_->setObjectName(QStringLiteral("cbRegi"));
    // The current rate is editable, so a rate not in the drop-down can also be typed.
    cbRegi_->setEditable(true);
    cbRegi_->setStyleSheet(kFocusStyle);
    edUj_ = new QLineEdit(this);
    edUj_->setObjectName(QStringLiteral("edUj"));
    edUj_->setStyleSheet(kFocusStyle);
    form->addRow(QStringLiteral("Jelenlegi áfa kulcs"), cbRegi_);
    form->addRow(QStringLiteral("Új áfa kulcs"), edUj_);
    layout->addLayout(form);

    auto* method = new QGroupBox(QStringLiteral("Módszer"), this);
    auto* methodLayout = new QVBoxLayout(method);
    rbNetto_ = new QRadioButton(QStringLiteral("Nettó ár marad (bruttó ár változni fog)"), method);
    rbNetto_->setObjectName(QStringLiteral("rbNetto"));
    rbBrutto_ = new QRadioButton(
        QStringLiteral("Bruttó ár marad (nettó ár csökkenni, vagy növekedni fog)"), method);
    rbBrutto_->setObjectName(QStringLiteral("rbBrutto"));
    // The net method is checked by default, so Beallit keeps the net prices unless the gross
    // button is chosen.
    rbNetto_->setChecked(true);
    methodLayout->addWidget(rbNetto_);
    methodLayout->addWidget(rbBrutto_);
    layout->addWidget(method);

    auto* buttons = new QHBoxLayout;
    auto* set = new QPushButton(QStringLiteral("Áfa kulcs beállítása"), this);
    set->setObjectName(QStringLiteral("bBeallit"));
    auto* close = new QPushButton(QStringLiteral("Bezár"), this);
    close->setObjectName(QStringLiteral("bBezar"));
    auto* help = new QPushButton(QStringLiteral("Súgó"), this);
    help->setObjectName(QStringLiteral("bSugo"));
    // None of the buttons is an auto-default button, so pressing Enter in a field does not start
    // the irreversible rate change or close the dialog.
    set->setAutoDefault(false);
    close->setAutoDefault(false);
    help->setAutoDefault(false);
    connect(set, &QPushButton::clicked, this, &Tfrm_Afakulcs::Beallit);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &Tfrm_Afakulcs::Sugo);
    buttons->addWidget(set);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdAfakulcs"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    model_ = new QSqlQueryModel(this);
    grid_->setModel(model_);
    layout->addWidget(grid_, 1);
}

Tfrm_Afakulcs::~Tfrm_Afakulcs() = default;

// The typed text is saved before clear(), which empties an editable combo's text, and it is put
// back after the rates are reloaded. The drop-down lists the rates of every item, deleted ones
// too, but the grid counts only items with torolve='N'. Either query failing throws SqlError.
void Tfrm_Afakulcs::frissit() {
    const QString typed = cbRegi_->currentText();
    cbRegi_->clear();
    QSqlQuery rates(mainDb());
    if (!rates.exec(QStringLiteral("SELECT DISTINCT afakulcs FROM cikkszam ORDER BY 1;")))
        throw SqlError::fromQt(rates.lastError());
    while (rates.next())
        cbRegi_->addItem(Decimal::fromVariant(rates.value(0)).toShortString());
    cbRegi_->setCurrentText(typed);
    QSqlQuery q(mainDb());
    const QString sql = QStringLiteral("SELECT\r\n afakulcs,\r\n COUNT(*) AS mennyi\r\nFROM "
                                       "cikkszam\r\nWHERE torolve='N'\r\nGROUP BY afakulcs\r\n"
                                       "ORDER BY 1;");
    if (!q.exec(sql))
        throw SqlError::fromQt(q.lastError(), sql);
    // The headers are set after setQuery, because setQuery resets the model and with it any
    // headers set earlier.
    model_->setQuery(std::move(q));
    model_->setHeaderData(0, Qt::Horizontal, QStringLiteral("áfakulcs"));
    model_->setHeaderData(1, Qt::Horizontal, QStringLiteral("előfordulás"));
}

// The planning step only reads. A plan that fails is shown as a warning, and nothing is written.
// Otherwise the plan's numbers fill the question: with 120 items at the old rate and 8 at the new
// one, the text names 120 changing items and adds the line for the 8. The change runs only after a
// Yes.
void Tfrm_Afakulcs::Beallit() {
    const Result<cikkkarb::AfakulcsTerv> planned =
        cikkkarb::afakulcsTervez(cbRegi_->currentText(), edUj_->text());
    if (!planned.ok()) {
        msgWarning(planned.error(), this);
        return;
    }
    const cikkkarb::AfakulcsTerv& terv = planned.value();
    const bool keepGross = rbBrutto_->isChecked();
    QString text = QStringLiteral("Az áfa kulcs %1% helyett %2% lesz, az áfa kód: %3.\n")
                       .arg(terv.regi.toShortString(), terv.uj.toShortString(),
                            lookupName(terv.afakod, QStringLiteral("afakod"), QString()));
    text += QStringLiteral("Változó cikkek (a töröltekkel együtt): %1.\n").arg(terv.valtozik);
    if (terv.ujraszamol > 0)
        text += QStringLiteral("A már %1% kulcsú %2 cikk árai is újraszámolódnak.\n")
                    .arg(terv.uj.toShortString())
                    .arg(terv.ujraszamol);
    text += keepGross ? QStringLiteral("A bruttó árak maradnak, a nettó árak változnak.\n")
                      : QStringLiteral("A nettó árak maradnak, a bruttó árak változnak.\n");
    text += QStringLiteral("A módosítás nem vonható vissza. Folytassam?");
    if (!msgYesNo(text, QStringLiteral("Megerősítés"), this))
        return;
    const int changed = cikkkarb::afakulcsValt(terv, keepGross ? cikkkarb::AfaModszer::BruttoMarad
                                                               : cikkkarb::AfaModszer::NettoMarad);
    // Reloading after the change moves the grid's counts over to the new rate.
    frissit();
    msgInfo(QStringLiteral("Áfa kulcs beállítása kész: %1 cikk.").arg(changed), this);
}

void Tfrm_Afakulcs::Sugo() {
    const QString host = makerHost().trimmed();
    if (host.isEmpty())
        return;
    QString base = host.contains(QLatin1String("://")) ? host : QStringLiteral("https://") + host;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    exeIndit(base + QStringLiteral("gyik.php?gyik=18"), true, QString());
}

// The dialog lives on the stack for the length of this call. If frissit throws, the exception
// leaves before the window is shown.
void afakulcsAblak(QWidget* parent) {
    Tfrm_Afakulcs frm(parent);
    frm.frissit();
    execPlaced(&frm, false);
}
