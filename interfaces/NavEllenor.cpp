// The window "Nav ellenőrzés": selection of the invoices for a tax audit, their list, its
// delimited export and the tax-audit invoice XML with a progress bar and a stop button.
#include "interfaces/NavEllenor.h"

#include "interfaces/FajlValaszt.h"

#include "documents/data/DocumentStore.h"
#include "documents/data/KindProperties.h"
#include "exports/Hatarolt.h"
#include "foundation/app/AppErr.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlText.h"
#include "foundation/dialogs/FormCommand.h"
#include "foundation/dialogs/Haladas.h"
#include "foundation/dialogs/InpRadio.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "interfaces/NavXml.h"
#include "master_data/TorzsFiztip.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// One name serves as the dialog's object name, the list's name and the prefix of the form commands
// and of LastAction.
const QString kFormName = QStringLiteral("frm_NavEllenor");

} // namespace

Tfrm_NavEllenor::Tfrm_NavEllenor(QWidget* parent) : QDialog(parent) {
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Nav ellenőrzés"));
    // The list starts with the key range 0 to 0 and is keyed by "szla". Each collection replaces
    // this condition through setWhere in openList.
    list_ = new TListDataset(kFormName,
                             {QStringLiteral("SELECT *"), QStringLiteral("FROM vw_navszla1"),
                              QStringLiteral("WHERE (szla BETWEEN 0 AND 0)"),
                              QStringLiteral("ORDER BY 1;")},
                             QStringLiteral("szla"), QString(), this);
    build();
}

void Tfrm_NavEllenor::build() {
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    // While the export runs the commands wait.
    bar->addActions(addFormCommands(
        this, kFormName,
        {
            {"aFrissit", "Frissít", QKeySequence(Qt::Key_F5),
             unlessBusy(running_,
                        [this] {
                            // Refresh only acts once a collection has opened the list, because the
                            // constructor never opens it.
                            if (list_->isOpen())
                                list_->refresh();
                        })},
            {"aExcelbe", "Excelbe...", QKeySequence(Qt::CTRL | Qt::Key_E),
             unlessBusy(running_, [this] { Excelbe(); })},
            {"aXML", "XML export", QKeySequence(), unlessBusy(running_, [this] { xmlExport(); })},
            {"aBezar", "Bezár", QKeySequence(Qt::Key_Escape),
             unlessBusy(running_, [this] { accept(); })},
        }));
    layout->addWidget(bar);

    auto* sel = new QHBoxLayout;
    auto* gDatum = new QGroupBox(this);
    auto* gd = new QGridLayout(gDatum);
    rbDatum = new QRadioButton(QStringLiteral("Dátum szerint"), gDatum);
    rbDatum->setObjectName(QStringLiteral("rbDatum"));
    dtTol = new QDateEdit(gDatum);
    dtTol->setObjectName(QStringLiteral("dtTol"));
    dtIg = new QDateEdit(gDatum);
    dtIg->setObjectName(QStringLiteral("dtIg"));
    // Both ends of the period share the calendar popup and the display format.
    for (QDateEdit* d : {dtTol, dtIg}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    }
    cbTelj = new QCheckBox(QStringLiteral("Teljesítés dátuma"), gDatum);
    cbTelj->setObjectName(QStringLiteral("cbTelj"));
    gd->addWidget(rbDatum, 0, 0, 1, 2);
    gd->addWidget(new QLabel(QStringLiteral("Dátumtól"), gDatum), 1, 0);
    gd->addWidget(dtTol, 1, 1);
    gd->addWidget(new QLabel(QStringLiteral("Dátumig"), gDatum), 2, 0);
    gd->addWidget(dtIg, 2, 1);
    gd->addWidget(cbTelj, 3, 0, 1, 2);
    sel->addWidget(gDatum);

    auto* gSzam = new QGroupBox(this);
    auto* gs = new QGridLayout(gSzam);
    rbSzam = new QRadioButton(QStringLiteral("Számlaszám szerint"), gSzam);
    rbSzam->setObjectName(QStringLiteral("rbSzam"));
    edKezdo = new QLineEdit(gSzam);
    edKezdo->setObjectName(QStringLiteral("edKezdo"));
    edUtolso = new QLineEdit(gSzam);
    edUtolso->setObjectName(QStringLiteral("edUtolso"));
    gs->addWidget(rbSzam, 0, 0, 1, 2);
    gs->addWidget(new QLabel(QStringLiteral("Kezdő"), gSzam), 1, 0);
    gs->addWidget(edKezdo, 1, 1);
    gs->addWidget(new QLabel(QStringLiteral("Utolsó"), gSzam), 2, 0);
    gs->addWidget(edUtolso, 2, 1);
    sel->addWidget(gSzam);
    // Entering either box chooses its mode; the two buttons exclude each
    // other through their common parent.
    connect(dtTol, &QDateEdit::dateChanged, this, [this] { rbDatum->setChecked(true); });
    connect(dtIg, &QDateEdit::dateChanged, this, [this] { rbDatum->setChecked(true); });
    connect(edKezdo, &QLineEdit::textEdited, this, [this] { rbSzam->setChecked(true); });
    connect(edUtolso, &QLineEdit::textEdited, this, [this] { rbSzam->setChecked(true); });
    // Setting the other button to !on fires its toggled handler, which sets this button to on
    // again. That value is already there, so the chain stops after one round and exactly one mode
    // stays checked.
    connect(rbDatum, &QRadioButton::toggled, this, [this](bool on) { rbSzam->setChecked(!on); });
    connect(rbSzam, &QRadioButton::toggled, this, [this](bool on) { rbDatum->setChecked(!on); });

    auto* gFiz = new QGroupBox(this);
    auto* gf = new QGridLayout(gFiz);
    cbFiztip = new QCheckBox(QStringLiteral("Fizetési mód szűrése"), gFiz);
    cbFiztip->setObjectName(QStringLiteral("cbFiztip"));
    edFiztip = new QLineEdit(gFiz);
    edFiztip->setObjectName(QStringLiteral("edFiztip"));
    // The box is read-only, so the only way to fill it is the "..." button through fiztipValaszt,
    // which also sets fiztip_.
    edFiztip->setReadOnly(true);
    auto* bFiztip = new QPushButton(QStringLiteral("..."), gFiz);
    bFiztip->setObjectName(QStringLiteral("bFiztip"));
    connect(bFiztip, &QPushButton::clicked, this, &Tfrm_NavEllenor::fiztipValaszt);
    gf->addWidget(cbFiztip, 0, 0, 1, 2);
    gf->addWidget(new QLabel(QStringLiteral("Fizetési mód"), gFiz), 1, 0, 1, 2);
    gf->addWidget(edFiztip, 2, 0);
    gf->addWidget(bFiztip, 2, 1);
    auto* bLegyujt = new QPushButton(QStringLiteral("Legyűjtés"), gFiz);
    bLegyujt->setObjectName(QStringLiteral("bLegyujt"));
    // LastAction is recorded even while an export runs, but the collection itself waits until
    // running_ is cleared.
    connect(bLegyujt, &QPushButton::clicked, this, [this] {
        LastAction = kFormName + QStringLiteral(".Legyujtes");
        if (!running_)
            Legyujtes();
    });
    gf->addWidget(bLegyujt, 3, 0, 1, 2);
    sel->addWidget(gFiz);
    layout->addLayout(sel);

    lblValasztas = new QLabel(this);
    lblValasztas->setObjectName(QStringLiteral("lblValasztas"));
    layout->addWidget(lblValasztas);

    // The column shares add up to 1.00 (0.08 + 0.16 + 0.10 + 0.10 + 0.26 + 0.12 + 0.10 + 0.08).
    list_->setColumns(
        {
            {QStringLiteral("szla"), QStringLiteral("Kulcs"), 0.08},
            {QStringLiteral("szlasorszam"), QStringLiteral("Számlaszám"), 0.16},
            {QStringLiteral("szladatum"), QStringLiteral("Kelt"), 0.10},
            {QStringLiteral("teljdatum"), QStringLiteral("Teljesítés"), 0.10},
            {QStringLiteral("v_nev"), QStringLiteral("Vevő"), 0.26},
            {QStringLiteral("v_adoszam"), QStringLiteral("Vevő adószáma"), 0.12},
            {QStringLiteral("fiz_mod"), QStringLiteral("Fizetési mód"), 0.10},
            {QStringLiteral("penznem"), QStringLiteral("Pénznem"), 0.08},
        },
        40);
    list_->setMarkedColumn(0);
    grid = listGrid(list_, this);
    layout->addWidget(grid, 1);

    auto* bottom = new QHBoxLayout;
    lblSzamla = new QLabel(this);
    lblSzamla->setObjectName(QStringLiteral("lblSzamla"));
    // The progress bar and the stop button belong to THaladas and are exposed here as the public
    // members progress and bStop.
    haladas_ = new THaladas(this);
    progress = haladas_->progress;
    bStop = haladas_->bStop;
    bottom->addWidget(lblSzamla);
    bottom->addWidget(haladas_, 1);
    layout->addLayout(bottom);
    resize(1000, 600);
    applyFontSize(this);
}

// Adds the filter only when the box is ticked and a type has been chosen, since fiztip_ stays -1
// until fiztipValaszt succeeds. The text begins with " AND", so it can only be appended to another
// condition.
SqlCond Tfrm_NavEllenor::paymentFilter() const {
    if (cbFiztip->isChecked() && fiztip_ >= 0)
        return SqlBuilder().add(QStringLiteral(" AND (fiztip = ?)"), fiztip_).cond();
    return {};
}

// Uses the keys stored by the last collection. Before any collection both keys are 0.
SqlCond Tfrm_NavEllenor::keyRange() const {
    return SqlBuilder()
        .add(QStringLiteral("(szla BETWEEN ?"), firstKey_)
        .add(QStringLiteral(" AND ?)"), lastKey_)
        .cond();
}

void Tfrm_NavEllenor::openList(const SqlCond& condition) {
    // The list is closed before its condition changes, and showFromFirstRow then opens it again at
    // the top.
    list_->close();
    list_->setWhere(condition);
    showFromFirstRow(list_, grid);
}

void Tfrm_NavEllenor::NavDatumLegyujt(const QDate& from, const QDate& to) {
    list_->close();
    lblValasztas->setText(periodText(from, to));
    // The ticked box filters on the fulfilment date and otherwise on the issue date. keysIssued
    // receives the same choice, so the stored key range matches the list.
    const QString column =
        cbTelj->isChecked() ? QStringLiteral("dat_szallhat") : QStringLiteral("dat_kiadva");
    const SqlCond cond = SqlBuilder()
                             .add("(" + column + " BETWEEN ?", from)
                             .add(QStringLiteral(" AND ?)"), to)
                             .cond();
    // The key range is stored for the XML export and for keyRange. The list itself is filtered by
    // date here, not by key.
    const docdata::KeyRange keys =
        docdata::DocumentStore().keysIssued(from, to, cbTelj->isChecked());
    firstKey_ = keys.first;
    lastKey_ = keys.last;
    periodFrom_ = from;
    periodTo_ = to;
    openList(SqlBuilder().add(cond).add(paymentFilter()).cond());
}

void Tfrm_NavEllenor::NavSzamLegyujt(int first, int last) {
    list_->close();
    // The kinds numbered when made (offers, proformas, delivery notes) have
    // series of their own and do not count, nor does a draft without a
    // number yet.
    const Result<docdata::KeyRange> keys = docdata::DocumentStore().keysNumbered(first, last);
    if (!keys) {
        msgError(keys.error(), this);
        return;
    }
    firstKey_ = keys.value().first;
    lastKey_ = keys.value().last;
    // Null dates mark a collection by number for the XML export's Selection.
    periodFrom_ = periodTo_ = QDate();
    openList(SqlBuilder().add(keyRange()).add(paymentFilter()).cond());
    lblValasztas->setText(QString::number(first) + QStringLiteral(" - ") + QString::number(last));
}

void Tfrm_NavEllenor::Legyujtes() {
    // The radio buttons decide the mode. In number mode both text boxes are converted by
    // textToInt.
    if (rbDatum->isChecked())
        NavDatumLegyujt(dtTol->date(), dtIg->date());
    else
        NavSzamLegyujt(textToInt(edKezdo->text()), textToInt(edUtolso->text()));
}

void Tfrm_NavEllenor::fiztipValaszt() {
    QString name;
    // A negative key means nothing was chosen, so the previous type and text stay.
    const int key = fiztipValasztNev(-1, true, false, name);
    if (key < 0)
        return;
    fiztip_ = key;
    edFiztip->setText(name);
}

void Tfrm_NavEllenor::Excelbe() {
    // The export uses the condition the list currently shows, so both cover the same rows. An
    // empty condition means no WHERE clause.
    const SqlCond cond = list_->condition();
    // The export takes its statement as text: the values are written in as
    // the driver writes literals.
    const QString where =
        cond.text.isEmpty() ? QString() : QStringLiteral(" WHERE ") + sqlWithLiterals(cond);
    // The count statement uses the same WHERE clause as the data statement.
    hataroltExportSql(
        QStringLiteral("SELECT * FROM vw_navszla1") + where + QStringLiteral(" ORDER BY 1"),
        QStringLiteral("SELECT COUNT(*) FROM vw_navszla1") + where, QString(), false, this);
}

void Tfrm_NavEllenor::xmlExport() {
    // Answer 0 is ANSI and 1 is UTF-8, passed on as the flag page == 1. A negative answer means
    // cancelled.
    const int page =
        inpRadio(0, QStringLiteral("ANSI;UTF-8"), QStringLiteral("Add meg a kódlapot"));
    if (page < 0)
        return;
    const QString path = fajlMentesNev(this, QString(), QString(), QStringLiteral("xml"),
                                       {QStringLiteral("XML file-ok (*.xml)")});
    if (path.isEmpty())
        return;

    navxml::Selection sel;
    sel.firstKey = firstKey_;
    sel.lastKey = lastKey_;
    // With the filter box unticked the export gets -1, even if a type was chosen earlier.
    sel.paymentType = cbFiztip->isChecked() ? fiztip_ : -1;
    sel.periodFrom = periodFrom_;
    sel.periodTo = periodTo_;
    // running_ is set before the run starts, so the commands, Legyűjtés and closing all wait. The
    // grid is disabled so the list cannot change during the run.
    running_ = true;
    grid->setEnabled(false);
    haladas_->start();
    navxml::Result r;
    try {
        r = navxml::writeNavXmlFile(sel, page == 1, path, QDate::currentDate(),
                                    [this](int done, int total, const QString& number) {
                                        lblSzamla->setText(number);
                                        return haladas_->step(done, total);
                                    });
    } catch (const std::exception& e) {
        // An exception becomes a single problem with no invoice number, which the check below
        // shows as plain text.
        r = {};
        r.problems << navxml::Problem{QString(), QString::fromUtf8(e.what())};
    }
    // The busy state is reset on both the normal and the exception path, before any message is
    // shown.
    running_ = false;
    grid->setEnabled(true);
    haladas_->finish();
    lblSzamla->clear();
    // The list shows the key range of the selection from now on.
    openList(keyRange());
    // A stop is reported in place of any problems collected up to that point.
    if (r.stopped) {
        msgInfo(haladasLealltSzoveg(), this);
        return;
    }
    if (!r.problems.isEmpty()) {
        // A single problem with no invoice is shown as its own text, and anything else as the
        // joined problem list.
        msgError(r.problems.size() == 1 && r.problems[0].invoice.isEmpty()
                     ? r.problems[0].text
                     : navxml::problemText(r.problems),
                 this);
        return;
    }
    msgInfo(QStringLiteral("Az XML állomány elkészült (%1 számla): %2").arg(r.invoices).arg(path),
            this);
}

void Tfrm_NavEllenor::closeEvent(QCloseEvent* e) {
    // The window cannot close while an export runs; the Escape command is also held back by
    // unlessBusy.
    if (running_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void navEllenorAblak(int first, int last, bool byDate, const QDate& from, const QDate& to,
                     QWidget* parent) {
    Tfrm_NavEllenor frm(parent);
    // Setting the dates fires dateChanged, which checks rbDatum. That is why number mode must
    // check rbSzam explicitly afterwards.
    frm.dtTol->setDate(from);
    frm.dtIg->setDate(to);
    if (byDate) {
        frm.rbDatum->setChecked(true);
        frm.NavDatumLegyujt(from, to);
    } else {
        // setText does not emit textEdited, so these lines do not switch the mode by themselves.
        frm.edKezdo->setText(QString::number(first));
        frm.edUtolso->setText(QString::number(last));
        frm.rbSzam->setChecked(true);
        frm.NavSzamLegyujt(first, last);
    }
    frm.exec();
    // Closes the list's query once the modal dialog has returned.
    frm.list()->close();
}
