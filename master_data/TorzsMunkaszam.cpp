// Job numbers: list, picker, edit dialog, closing, status and attached files.
#include "master_data/TorzsMunkaszam.h"
#include "foundation/i18n/QtForditas.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlText.h"
#include "foundation/text/Seged.h"
#include "master_data/Torzsadat.h"
#include "master_data/UgyfelValaszt.h"

#include "master_data/data/MszamDok.h"
#include "master_data/data/Munkaszam.h"
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// Both the list's initial condition and baseCondition use this clause, so the "Csak élő" filter is
// the same clause in each.
const QString kOnlyOpen = QStringLiteral("(lezarva = 'N')");

// The list reads the view, which supplies the customer and status names shown, while the job
// table's own store still gives the key and writes the delete.
TorzsTabla munkaszamTabla() {
    TorzsTabla t;
    t.describe(masterdata::MunkaszamStore());
    t.view = QStringLiteral("vw_munkaszam_kontir");
    t.baseCondition = kOnlyOpen;
    t.order = QStringLiteral("munkaszam");
    t.searchColumns = {QStringLiteral("munkaszam"), QStringLiteral("munkaszam_nev"),
                       QStringLiteral("ugyfel_nev"), QStringLiteral("szerzodes")};
    t.columns = {{QStringLiteral("munkaszam"), QStringLiteral("Munkaszám"), 0.2},
                 {QStringLiteral("munkaszam_nev"), QStringLiteral("Megnevezés"), 0.25},
                 {QStringLiteral("ugyfel_nev"), QStringLiteral("Ügyfél"), 0.3},
                 {QStringLiteral("munkaszam_statusz_nev"), QStringLiteral("Státusz"), 0.1},
                 {QStringLiteral("dat_lezar"), QStringLiteral("Lezárás"), 0.15}};
    // Edit and delete without a current row do nothing and show no message.
    t.noRow = TorzsNoRow::Silent;
    // A null key means a new job number; the saved number comes back as the key, or as a null
    // QVariant on cancel.
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        const QString job = munkaszamSzerkeszt(key.isNull() ? QString() : key.toString(), parent);
        return job.isEmpty() ? QVariant() : QVariant(job);
    };
    return t;
}

// The "?" of the base condition is bound to the job number, so only the files attached to that one
// job are read.
TorzsTabla dokTabla(const QString& job) {
    TorzsTabla t;
    t.describe(masterdata::MszamDokStore());
    t.baseCondition = QStringLiteral("(munkaszam = ?)");
    t.baseValues = {job};
    t.order = QStringLiteral("mszam_dok");
    // The search box does not re-run the query; it only moves to the first document whose sort
    // column starts with the typed text.
    t.search = TorzsSearch::Locate;
    t.titleSort = false;
    t.columns = {{QStringLiteral("doknev_rovid"), QStringLiteral("Dokumentum"), 0.8},
                 {QStringLiteral("datum"), QStringLiteral("Dátum"), 0.2}};
    // Only new and delete remain, and new gets its file-picking edit routine in the Tfrm_MSzamDok
    // constructor.
    t.hasEdit = false;
    // New and delete here need no write right.
    t.right = [] { return true; };
    t.noRow = TorzsNoRow::Silent;
    return t;
}

} // namespace

// A function-local static, built on first use and shared for the whole run; until the program sets
// its functions, the print commands show the unavailable message.
TMunkaszamNyomtatok& munkaszamNyomtatok() {
    static TMunkaszamNyomtatok p;
    return p;
}

// The filter action is created checked and setOnlyOpen(true) runs last, so the base condition,
// customer included, is set before the caller opens the query; setOnlyOpen refreshes only an open
// model.
Tfrm_TorzsMunkaszam::Tfrm_TorzsMunkaszam(bool pickMode, int customer, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsMunkaszam"), QStringLiteral("Munkaszámok"),
                      {munkaszamTabla()}, pickMode, parent),
      customer_(customer) {
    // F5 switches between only open job numbers and all of them, re-running the query through
    // setOnlyOpen.
    aSzur = addCommand(QStringLiteral("aSzur"), QStringLiteral("Csak élő"),
                       QKeySequence(Qt::Key_F5), [this] { setOnlyOpen(aSzur->isChecked()); });
    aSzur->setCheckable(true);
    aSzur->setChecked(true);
    aSzur->setToolTip(QStringLiteral("Csak élő munkaszámok"));
    aLezar = addCommand(QStringLiteral("aLezar"), QStringLiteral("Lezár"), QKeySequence(),
                        [this] { lezar(); });
    aLezar->setToolTip(QStringLiteral("Munkaszám lezárása"));
    aStatusz = addCommand(QStringLiteral("aStatusz"), QStringLiteral("Státusz"), QKeySequence(),
                          [this] { statusz(); });
    // Opens the attached-files window for the current job number; without a current row it does
    // nothing.
    aCsatolt =
        addCommand(QStringLiteral("aCsatolt"), QStringLiteral("Csatolt"), QKeySequence(), [this] {
            if (panel()->hasCurrent())
                munkaszamDokAblak(panel()->currentKey().toString(), this);
        });
    aCsatolt->setToolTip(QStringLiteral("Csatolt dokumentumok"));
    // Used by the three print commands when the printing subsystem has not set the matching
    // function.
    const auto unavailable = [this] {
        msgError(QStringLiteral("A nyomtatás ebben a programban nem érhető el."), this);
    };
    // Passes the filter's current state as onlyOpen.
    aNyomtat = addCommand(QStringLiteral("aNyomtat"), QStringLiteral("Nyomtat"),
                          QKeySequence(Qt::CTRL | Qt::Key_P), [this, unavailable] {
                              if (munkaszamNyomtatok().lista)
                                  munkaszamNyomtatok().lista(aSzur->isChecked());
                              else
                                  unavailable();
                          });
    // The empty where, values and order leave the costing list on its default condition and order,
    // filtered only by the "Csak élő" state.
    aKoltseg = addCommand(QStringLiteral("aKoltseg"), QStringLiteral("Bekerülés számítás"),
                          QKeySequence(), [this, unavailable] {
                              if (munkaszamNyomtatok().koltseg)
                                  munkaszamNyomtatok().koltseg(aSzur->isChecked(), QString(), {},
                                                               QString());
                              else
                                  unavailable();
                          });
    // The rows, filter and order that the list shows.
    aKoltsegLatszik = addCommand(
        QStringLiteral("aKoltsegLatszik"), QStringLiteral("Bekerülés számítás (ami látszik)"),
        QKeySequence(), [this, unavailable] {
            if (!munkaszamNyomtatok().koltseg) {
                unavailable();
                return;
            }
            // The model's condition is the whole current one, with its bound values, so it already
            // holds the filter clause when the filter is on; onlyOpen is therefore passed as
            // false.
            const SqlCond c = panel()->model()->condition();
            munkaszamNyomtatok().koltseg(false, c.text, c.values, panel()->sortColumn());
        });
    setOnlyOpen(true);
}

// For example, with customer -1 and the filter off the result is (munkaszam <> ''), which hides
// rows with an empty job number; with customer 42 and the filter on it is the open clause, AND,
// then (ugyfel = ?) bound to 42.
SqlCond Tfrm_TorzsMunkaszam::baseCondition() const {
    const bool only = aSzur->isChecked();
    if (customer_ == -1)
        return {only ? kOnlyOpen : QStringLiteral("(munkaszam <> '')"), {}};
    const SqlCond c = SqlBuilder().add(QStringLiteral("(ugyfel = ?)"), customer_).cond();
    return only ? SqlBuilder(kOnlyOpen + QStringLiteral(" AND ")).add(c).cond() : c;
}

void Tfrm_TorzsMunkaszam::setOnlyOpen(bool on) {
    // Setting the checked state here keeps the button in step with the condition when code calls
    // this directly.
    aSzur->setChecked(on);
    panel()->setBaseCondition(baseCondition());
    // Before open() there is no query to re-run; the new condition takes effect when the query is
    // opened.
    if (panel()->model()->isOpen())
        panel()->refresh();
}

// Closes the current job number after a yes/no confirmation, then re-reads the list, which keeps
// the same key current.
void Tfrm_TorzsMunkaszam::lezar() {
    if (!panel()->hasCurrent())
        return;
    if (!msgYesNo(QStringLiteral("Valóban lezárjam a munkaszámot?"), QStringLiteral("Megerősítés"),
                  this))
        return;
    masterdata::MunkaszamStore().close(panel()->currentKey().toString());
    panel()->refresh();
}

void Tfrm_TorzsMunkaszam::statusz() {
    if (!panel()->hasCurrent())
        return;
    const QVariant job = panel()->currentKey();
    QString name;
    // Pick mode is on and no status is preselected; -1 means the picker was closed without a
    // choice, and then nothing changes.
    const int status = torzsadatValaszt(-1, true, QStringLiteral("munkaszam_statusz"),
                                        QStringLiteral("Státusz"), name);
    if (status == -1)
        return;
    // The job key was taken before the picker opened.
    masterdata::MunkaszamStore().setStatus(job.toString(), status);
    panel()->refresh();
}

Tfrm_MSzamDok::Tfrm_MSzamDok(const QString& job, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_MSzamDok"),
                      QStringLiteral("Munkaszámhoz csatolt dokumentumok"), {dokTabla(job)}, false,
                      parent),
      job_(job) {
    // The title adds the job number to the caption.
    setWindowTitle(QStringLiteral("Munkaszámhoz csatolt dokumentumok - ") + job);
    aUj->setText(QStringLiteral("Új dokumentum"));
    // The edit routine is replaced here because it needs this window. It picks an existing file
    // and attaches it, returning the new row's key, or a null QVariant when the dialog is
    // cancelled or no file is selected.
    panel()->tabla().edit = [this](QWidget*, const QVariant&) -> QVariant {
        QFileDialog dlg(this, QStringLiteral("Dokumentum csatolás"), fajlDialogusMappa());
        dlg.setObjectName(QStringLiteral("OpenDialog1"));
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setNameFilter(QStringLiteral("Minden file (*)"));
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return QVariant();
        return QVariant(attach(dlg.selectedFiles().constFirst()));
    };
    // In this window F5 opens the current document, while in the job list the same key switches
    // the filter.
    aMegnyit = addCommand(QStringLiteral("aMegnyit"), QStringLiteral("Megnyit"),
                          QKeySequence(Qt::Key_F5), [this] { openCurrent(); });
}

int Tfrm_MSzamDok::attach(const QString& path) {
    // The store attaches the path to this window's job and gives back the new key.
    const int key = masterdata::MszamDokStore().attach(job_, path);
    // The refresh must come first, so that the new row exists when locateKey looks for it.
    panel()->refresh();
    panel()->locateKey(key);
    return key;
}

// An attached file is only ever opened as a document or a web address: a
// path that would start a program is refused.
void Tfrm_MSzamDok::openCurrent() {
    // A row without a file name does nothing.
    const QString path = varStrDef(panel()->currentValue(QStringLiteral("doknev")), QString());
    if (path.isEmpty())
        return;
    // The plan is only inspected here, to judge the path before anything is started.
    const ExePlan plan = exeInditPlan(path, {});
    // A web address passes only with the http or https scheme; every other scheme is refused.
    const bool web =
        plan.kind == ExePlan::OpenUrl && !plan.url.isLocalFile() &&
        (plan.url.scheme() == QLatin1String("http") || plan.url.scheme() == QLatin1String("https"));
    // A local file passes only when it is neither executable nor a .desktop launcher.
    const bool file = plan.kind == ExePlan::OpenUrl && plan.url.isLocalFile() &&
                      !QFileInfo(plan.url.toLocalFile()).isExecutable() &&
                      !plan.url.toLocalFile().endsWith(QLatin1String(".desktop"));
    if (!web && !file) {
        msgError(QStringLiteral("A csatolt dokumentum nem nyitható meg (csak helyi fájl vagy "
                                "http(s) cím nyitható meg, program nem indítható): ") +
                     path,
                 this);
        return;
    }
    // Reached only by a path that passed one of the two checks.
    exeIndit(path, true, QString());
}

TorzsSzerkesztDef munkaszamSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsMunkaszam_Szerkeszt");
    d.caption = QStringLiteral("Munkaszámok szerkesztés");
    d.describe(masterdata::MunkaszamStore());
    d.postError = QStringLiteral("Hiba a mentés közben: ");
    TorzsMezo ugyfel(QStringLiteral("ugyfel"), QStringLiteral("Ügyfél"), TorzsMezoTipus::Text);
    // The customer key comes from the customer picker rather than from typing.
    ugyfel.pick = [](QWidget* dialog) {
        QString name;
        const int key = ugyfelValasztNev(-1, true, name);
        // -1 is the picker's "nothing chosen", and then the field gets the empty text.
        if (key == -1)
            return QString();
        // When the dialog is the edit dialog, the name goes into the read-only name field and
        // focus moves on to the contract number.
        if (auto* ed = qobject_cast<Tfrm_TorzsSzerkeszt*>(dialog)) {
            ed->setValue(QStringLiteral("ugyfel_nev"), name);
            if (QWidget* next = ed->field(QStringLiteral("szerzodes")))
                next->setFocus();
        }
        // The key, as text, becomes the customer field's value.
        return QString::number(key);
    };
    TorzsMezo lezarva(QStringLiteral("lezarva"), QStringLiteral("Lezárva"), TorzsMezoTipus::Check);
    // Closing is done by the list's Lezár command; the edit dialog only shows the state.
    lezarva.readOnly = true;
    d.fields = {
        {QStringLiteral("munkaszam"), QStringLiteral("Munkaszám"), TorzsMezoTipus::Upper},
        {QStringLiteral("munkaszam_nev"), QStringLiteral("Név"), TorzsMezoTipus::Text},
        ugyfel,
        {QStringLiteral("ugyfel_nev"), QString(), TorzsMezoTipus::ReadOnly},
        {QStringLiteral("szerzodes"), QStringLiteral("Szerződés szám"), TorzsMezoTipus::Text},
        {QStringLiteral("megjegyzes"), QStringLiteral("Leírás"), TorzsMezoTipus::Memo},
        lezarva};
    // A new job number starts open, with customer 0.
    d.defaults = {{QStringLiteral("lezarva"), QStringLiteral("N")}, {QStringLiteral("ugyfel"), 0}};
    // After loading, the key field is made read-only and the customer's name is looked up; a NULL
    // customer reads as 0, and a value that is no number shows its error and leaves the name
    // empty.
    d.loaded = [](Tfrm_TorzsSzerkeszt& ed) {
        if (auto* key = qobject_cast<QLineEdit*>(ed.field(QStringLiteral("ugyfel"))))
            key->setReadOnly(true);
        const Result<int> customer = varIntDef(ed.value(QStringLiteral("ugyfel")), 0);
        if (!customer) {
            msgError(customer.error(), &ed);
            return;
        }
        ed.setValue(QStringLiteral("ugyfel_nev"),
                    lookupName(customer.value(), QStringLiteral("ugyfel"), QString()));
    };
    d.check = [](Tfrm_TorzsSzerkeszt& ed) {
        // Letters of a pasted number are capitals too.
        ed.setValue(QStringLiteral("munkaszam"), ed.text(QStringLiteral("munkaszam")).toUpper());
        // Returning true lets the save go on.
        return true;
    };
    return d;
}

QString munkaszamValaszt(const QString& current, bool pickMode, int customer, QString& job,
                         QWidget* parent) {
    Tfrm_TorzsMunkaszam f(pickMode, customer, parent);
    f.open();
    // A prefix locate runs only when a current job number is given.
    if (!current.isEmpty())
        f.panel()->locatePrefix(QStringLiteral("munkaszam"), current);
    // Job is empty unless the dialog is accepted with a current row, and the same value is
    // returned.
    job = f.exec() == QDialog::Accepted && f.panel()->hasCurrent()
              ? varStrDef(f.panel()->currentKey(), QString())
              : QString();
    return job;
}

// An empty job opens the dialog for a new row; the saved key comes back as text.
QString munkaszamSzerkeszt(const QString& job, QWidget* parent) {
    return keyToStr(torzsSzerkeszt(munkaszamSzerkesztDef(),
                                   job.isEmpty() ? QVariant() : QVariant(job), parent));
}

void munkaszamDokAblak(const QString& job, QWidget* parent) {
    Tfrm_MSzamDok f(job, parent);
    f.open();
    // The window is modal, and its result is not used.
    f.exec();
}
