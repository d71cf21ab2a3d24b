// The customer editor and the small dialog a new customer starts with.
#include "master_data/UgyfelSzerkeszt.h"

#include "foundation/app/AppErr.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/dialogs/EditMask.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "master_data/CikkAlap.h"
#include "master_data/TorzsFiztip.h"
#include "master_data/TorzsOrszag.h"
#include "master_data/TorzsVat.h"
#include "master_data/Torzsadat.h"
#include "master_data/UgyfelAlap.h"
#include "master_data/UgyfelEll.h"
#include "master_data/data/Csoport.h"
#include "master_data/data/Fiztip.h"
#include "master_data/data/Irsz.h"
#include "master_data/data/Orszag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kStartName = QStringLiteral("frm_UjUgyfel");
const QString kFormName = QStringLiteral("frm_TorzsUgyfel");
// Only the start dialog uses this fixed tax-number form. The editor's field takes the mask from
// the settings.
const QString kAdoszamMaszk = QStringLiteral("99999999-9-99;1;_");
const QString kKozadoszamMaszk = QStringLiteral(">llaaaaaaaaaaaaa;0;_");

void upperCaseAsTyped(QLineEdit* e) {
    // textEdited is emitted only for the user's typing and not for setText, so rewriting the text
    // here does not re-enter the lambda. The cursor is restored because setText moves it to the
    // end.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

// An empty code counts as unknown, and so does a code whose row has an empty name. The start
// dialog and check() reject both.
bool orszagLetezik(const QString& orszag) {
    if (orszag.isEmpty())
        return false;
    const auto row = masterdata::OrszagStore().read(orszag);
    return row && !row->orszag_nev.isEmpty();
}

using masterdata::Ugyfel;
using masterdata::UgyfelStore;
using masterdata::ugyfelTable;

} // namespace

// ---- start dialog ----

Tfrm_UjUgyfel::Tfrm_UjUgyfel(QWidget* parent) : QDialog(parent) {
    setObjectName(kStartName);
    setWindowTitle(QStringLiteral("Új ügyfél"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Ügyfél típusa"), this);
    auto* gl = new QVBoxLayout(group);
    const QString captions[3] = {
        QStringLiteral("Belföldi adóalany (cég, vállalkozó, stb.)"),
        QStringLiteral("Magyar adószámmal nem rendelkező külföldi vásárló"),
        QStringLiteral("Magánszemély")};
    // A button's index is the UgyfelTipus value 0, 1 or 2, which tipus() and setTipus() rely on.
    // Each button gets the event filter, so focus and Enter on it are seen.
    for (int i = 0; i < 3; ++i) {
        tipusok_[i] = new QRadioButton(captions[i], group);
        tipusok_[i]->installEventFilter(this);
        gl->addWidget(tipusok_[i]);
    }
    // Domestic is the preselected type.
    tipusok_[0]->setChecked(true);
    layout->addWidget(group);
    auto* form = new QFormLayout;
    adoszam_ = new QLineEdit(this);
    adoszam_->setObjectName(QStringLiteral("adoszam"));
    applyEditMask(adoszam_, kAdoszamMaszk);
    adoszam_->installEventFilter(this);
    // Typing any digit into the tax number puts the country back to "HU", since only domestic
    // taxpayers give one here.
    connect(adoszam_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.contains(QRegularExpression(QStringLiteral("[0-9]"))))
            orszag_->setText(QStringLiteral("HU"));
    });
    form->addRow(QStringLiteral("Adószám"), adoszam_);
    orszag_ = new QLineEdit(QStringLiteral("HU"), this);
    orszag_->setObjectName(QStringLiteral("orszag"));
    orszag_->setMaxLength(3);
    upperCaseAsTyped(orszag_);
    orszag_->installEventFilter(this);
    auto* orszagRow = new QHBoxLayout;
    orszagRow->addWidget(orszag_);
    auto* pick = new QToolButton(this);
    pick->setText(QStringLiteral("..."));
    orszagRow->addWidget(pick);
    form->addRow(QStringLiteral("Országkód"), orszagRow);
    layout->addLayout(form);
    // The note appears only when the query is unavailable. The domestic type can still be chosen,
    // and ugyfelAlapBeallit warns again when it runs.
    if (!adoszamLekerdezElerheto()) {
        auto* note =
            new QLabel(QStringLiteral("Az adózó lekérdezése a NAV Online szerverről nem "
                                      "érhető el: az ügyfél adatait kézzel kell rögzíteni."),
                       this);
        note->setObjectName(QStringLiteral("lblNemElerheto"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* okButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    // OK is wired to ok() and not to the accept role, so the rules run first. ok() closes the
    // dialog only when they pass.
    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Choosing a country switches to the foreign type first. A cancelled chooser leaves the code
    // as it was; a chosen one moves focus to OK, so Enter confirms.
    connect(pick, &QToolButton::clicked, this, [this, okButton] {
        setTipus(UgyfelTipusKulfoldi);
        const QString code = orszagValaszt(orszag_->text(), true);
        if (code.isEmpty())
            return;
        orszag_->setText(code);
        okButton->setFocus();
    });
}

int Tfrm_UjUgyfel::tipus() const {
    for (int i = 0; i < 3; ++i) {
        if (tipusok_[i]->isChecked())
            return i;
    }
    // Falls back to domestic if no button is checked.
    return 0;
}

void Tfrm_UjUgyfel::setTipus(int tipus) {
    // Values outside 0..2, such as UgyfelTipusNincs, are ignored.
    if (tipus >= 0 && tipus < 3)
        tipusok_[tipus]->setChecked(true);
}

QString Tfrm_UjUgyfel::adoszam() const {
    // Returns the text as displayed, separators included. ujUgyfelHiba cleans it before checking,
    // and ugyfelLetezoAdoszam compares its first eight characters.
    return adoszam_->displayText();
}
QString Tfrm_UjUgyfel::orszag() const {
    // Trimmed and upper-cased, so "hu " is tested and returned as "HU".
    return orszag_->text().trimmed().toUpper();
}

bool Tfrm_UjUgyfel::ok() {
    bool adoszamHiba = false;
    // Rules are checked in ujUgyfelHiba's order, and only the first failure is shown. The tax
    // number field takes focus only when that failure concerns the number.
    const QString hiba =
        ujUgyfelHiba(tipus(), adoszam(), orszag(), orszagLetezik(orszag()), &adoszamHiba);
    if (!hiba.isEmpty()) {
        msgError(hiba, this);
        if (adoszamHiba)
            adoszam_->setFocus();
        return false;
    }
    if (tipus() == UgyfelTipusBelfoldi)
        orszag_->setText(QStringLiteral("HU"));
    accept();
    return true;
}

bool Tfrm_UjUgyfel::eventFilter(QObject* obj, QEvent* e) {
    // The kind follows the field the user moves into while the dialog is
    // up. A closed dialog keeps what was accepted: a window activation that
    // reaches it after OK (the window system's, late) gives a field the
    // focus again, which is no choice of the user's.
    if (e->type() == QEvent::FocusIn && isVisible()) {
        if (obj == adoszam_)
            setTipus(UgyfelTipusBelfoldi);
        else if (obj == orszag_)
            setTipus(UgyfelTipusKulfoldi);
    } else if (e->type() == QEvent::KeyPress) {
        // Enter is handled on the two fields and on the foreign and private buttons only. It runs
        // the OK rules and is swallowed, so the dialog's default button is not triggered as well.
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter &&
            (obj == adoszam_ || obj == orszag_ || obj == tipusok_[1] || obj == tipusok_[2])) {
            ok();
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

bool ujUgyfelTipus(int& tipus, QString& adoszam, QString& orszag) {
    Tfrm_UjUgyfel dlg;
    // The values are copied even after a cancel, so callers must test the returned flag before
    // using them.
    const bool ok = execPlaced(&dlg, false) == QDialog::Accepted;
    tipus = dlg.tipus();
    adoszam = dlg.adoszam();
    orszag = dlg.orszag();
    return ok;
}

int ugyfelLetezoAdoszam(const QString& adoszam) {
    // Deleted customers count too: a taxpayer is one customer, so a deleted
    // one's key comes back rather than a second customer with the same tax
    // number. The name shown and the key returned come from one row.
    const QList<QSqlRecord> rows =
        sqlRows(QStringLiteral("SELECT ugyfel, ugyfel_nev FROM ugyfel WHERE LEFT(adoszam, 8) = ? "
                               "ORDER BY ugyfel LIMIT 1;"),
                {adoszam.left(8)});
    const QString nev = rows.isEmpty() ? QString() : rows.first().value(1).toString();
    // No matching row gives -1, and so does a matching row whose name is empty.
    if (nev.isEmpty())
        return -1;
    msgError(QStringLiteral("Már létező ügyfél: ") + nev);
    // The existing key is returned after the message, so ugyfelSzerkeszt hands it back instead of
    // opening the editor.
    return rows.first().value(0).toInt();
}

// ---- the editor ----

namespace {

// The address parts that exist for both addresses, in the copy order.
const char* const kCimReszek[] = {"orsz",      "irsz",       "varos",   "cim",
                                  "kerulet",   "kozterulet", "hazszam", "epulet",
                                  "lepcsohaz", "szint",      "ajto"};

} // namespace

Tfrm_TorzsUgyfel::Tfrm_TorzsUgyfel(QWidget* parent) : RekordSzerkeszt(parent) {
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Ügyfél adatok szerkesztése"));
    // Every control is built once here. load() fills them later from the record.
    build();
}

QLineEdit* Tfrm_TorzsUgyfel::edit(const QString& field) const {
    // Returns null when the field has no binding or its control is not a line edit, such as the
    // combo boxes.
    return qobject_cast<QLineEdit*>(kotes_.control(field));
}

void Tfrm_TorzsUgyfel::storeAll() {
    // Copies every bound control into rec_. The actions below call it before changing rec_ and
    // redisplaying, so text typed but not yet stored is not lost.
    kotes_.storeAll(ugyfelTable(), rec_);
}

void Tfrm_TorzsUgyfel::showAll() {
    // Copies in the reverse direction, rec_ into every bound control, replacing whatever they
    // show.
    kotes_.showAll(ugyfelTable(), rec_);
}

void Tfrm_TorzsUgyfel::build() {
    auto* layout = new QVBoxLayout(this);
    auto line = [this](const QString& field, int maxLength) { return addLine(field, maxLength); };
    auto masked = [this](const QString& field, const QString& mask) {
        auto* e = new QLineEdit(this);
        e->setObjectName(field);
        applyEditMask(e, mask);
        e->installEventFilter(this);
        // Masked fields install the editor's event filter here themselves, so markFocus in
        // eventFilter sees them.
        kotes_.add(field, e, FieldBinding::Kind::Masked, mask);
        return e;
    };
    auto button = [this](const QString& caption, const std::function<void()>& f) {
        auto* b = new QToolButton(this);
        b->setText(caption);
        // The tool buttons never take focus, so a click leaves focus in the field being edited.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, f);
        return b;
    };
    auto row = [](QWidget* a, QWidget* b, QWidget* c = nullptr) {
        auto* h = new QHBoxLayout;
        h->addWidget(a, 1);
        if (b)
            h->addWidget(b);
        if (c)
            h->addWidget(c);
        return h;
    };
    auto flag = [this](const QString& field, const QString& caption) {
        return addFlag(field, caption);
    };

    // Three columns side by side, so the editor fits a 1366 x 768 screen.
    QFormLayout* cols[3] = {new QFormLayout, new QFormLayout, new QFormLayout};
    // The key is the database's: shown, never bound for writing.
    key_ = new QLineEdit(this);
    key_->setObjectName(QStringLiteral("ugyfel"));
    key_->setReadOnly(true);
    key_->setFocusPolicy(Qt::NoFocus);
    cols[0]->addRow(QStringLiteral("Azonosító"), key_);
    QLineEdit* nev = line(QStringLiteral("ugyfel_nev"), 100);
    dbEditKeyCapitalWords(nev);
    cols[0]->addRow(QStringLiteral("Ügyfél"), nev);
    QLineEdit* kapcsolat = line(QStringLiteral("kapcsolat"), 30);
    dbEditKeyCapitalWords(kapcsolat);
    cols[0]->addRow(QStringLiteral("Kapcsolattartó"),
                    row(kapcsolat, button(QStringLiteral("<"), [this] { nevKapcsolatba(); })));
    cols[0]->addRow(QStringLiteral("Telefon"), line(QStringLiteral("telefon"), 25));
    QLineEdit* fax = line(QStringLiteral("fax"), 25);
    // Fax is hidden and placed in no row, yet it stays bound, so prefill text and saving still
    // carry it.
    fax->setVisible(false);
    cols[0]->addRow(QStringLiteral("Mobil"), line(QStringLiteral("mobil"), 25));
    cols[0]->addRow(QStringLiteral("Email"), line(QStringLiteral("emil"), 100));

    QLineEdit* adoszam = masked(QStringLiteral("adoszam"), Beall.Adoszammaszk);
    cols[1]->addRow(QStringLiteral("Adószám vagy csop.tag (4)"),
                    row(adoszam, button(QStringLiteral("NAV"), [this] { adoszamLekerdezes(); })));
    cols[1]->addRow(QStringLiteral("Csoport azonosító (5)"), line(QStringLiteral("adoszam2"), 20));
    QLineEdit* kozadoszam = masked(QStringLiteral("kozadoszam"), kKozadoszamMaszk);
    cols[1]->addRow(QStringLiteral("Közösségi adószám"), kozadoszam);
    cols[1]->addRow(QStringLiteral("Saját ország adószám"),
                    line(QStringLiteral("idegenadoszam"), 30));
    QLineEdit* bank = masked(QStringLiteral("bankszamla"), Beall.Bankmaszk);
    cols[1]->addRow(QStringLiteral("Bankszámlaszám"), bank);
    cols[1]->addRow(QStringLiteral("Engedélyszám"), line(QStringLiteral("engedelyszam"), 50));

    fiztipNev_ = new QLabel(this);
    fiztipNev_->setObjectName(QStringLiteral("lblFiztip"));
    QToolButton* fiztipPick = button(QStringLiteral("..."), [this, kapcsolat] {
        storeAll();
        QString name;
        // storeAll ran first, so the maganszemely flag passed here, inverted, is the check box's
        // current state. A cancel (-1) leaves the payment type unchanged.
        const int id = fiztipValasztNev(rec_.fiztip, true, !rec_.maganszemely, name);
        if (id == -1)
            return;
        rec_.fiztip = id;
        fiztipNev_->setText(name);
        kapcsolat->setFocus();
    });
    fiztipPick->setObjectName(QStringLiteral("btnFiztip"));
    cols[2]->addRow(QStringLiteral("Fizetési mód"), row(fiztipNev_, fiztipPick));
    auto* kedv = new QLineEdit(this);
    kedv->setObjectName(QStringLiteral("kedvezmeny"));
    // The discount is bound as a number shown with format "0.##", i.e. at most two decimals.
    kotes_.add(QStringLiteral("kedvezmeny"), kedv, FieldBinding::Kind::Number,
               QStringLiteral("0.##"));
    cols[2]->addRow(QStringLiteral("Kedv. %"), kedv);
    auto* arkat = new QComboBox(this);
    arkat->setObjectName(QStringLiteral("arkat"));
    arkat->addItem(QStringLiteral("Normál"));
    // Index 0 is "Normál" and indexes 1 to 19 are the numbered categories, so the stored arkat
    // equals the combo index.
    for (int i = 1; i <= 19; ++i)
        arkat->addItem(QString::number(i) + QStringLiteral("."));
    kotes_.add(QStringLiteral("arkat"), arkat, FieldBinding::Kind::Index);
    cols[2]->addRow(QStringLiteral("Árkategória"), arkat);
    auto* kod = new QLineEdit(this);
    kod->setObjectName(QStringLiteral("ugyfelkod"));
    kotes_.add(QStringLiteral("ugyfelkod"), kod, FieldBinding::Kind::Integer);
    cols[2]->addRow(QStringLiteral("Ügyfélkód"), kod);
    QLineEdit* vat = line(QStringLiteral("vat"), 3);
    // The currency code is read-only and changes only through the chooser; an empty choice keeps
    // the current code.
    vat->setReadOnly(true);
    cols[2]->addRow(QStringLiteral("Devizanem"),
                    row(vat, button(QStringLiteral("..."), [this, vat] {
                            const QString code = devizaValasztKod(vat->text(), true, false);
                            if (!code.isEmpty())
                                vat->setText(code);
                        })));
    auto* nyelv = new QComboBox(this);
    nyelv->setObjectName(QStringLiteral("nyelv"));
    nyelv->addItems({QStringLiteral("Magyar"), QStringLiteral("Angol"), QStringLiteral("Egyéb")});
    // Language is stored as the combo index: 0 Hungarian, 1 English, 2 other.
    kotes_.add(QStringLiteral("nyelv"), nyelv, FieldBinding::Kind::Index);
    cols[2]->addRow(QStringLiteral("Nyelv"), nyelv);
    csoportNev_ = new QLabel(this);
    cols[2]->addRow(QStringLiteral("Vevő csoport"),
                    row(csoportNev_, button(QStringLiteral("..."), [this] {
                            QString name;
                            // Customer groups come from the generic integer-keyed table "csoport".
                            // It opens in pick mode, with no parent filter, no soft delete and
                            // editing allowed.
                            const int id = torzsadatValaszt(
                                rec_.csoport, true, QStringLiteral("csoport"),
                                QStringLiteral("Csoport"), name, -1, QString(), false, false);
                            if (id == -1)
                                return;
                            // Only after a real choice are the controls stored and the id written
                            // to rec_. Just the label is refreshed, since csoport has no control.
                            storeAll();
                            rec_.csoport = id;
                            csoportNev_->setText(name);
                        })));
    auto* flags = new QHBoxLayout;
    flags->addWidget(flag(QStringLiteral("afas"), QStringLiteral("ÁFÁ-s")));
    flags->addWidget(flag(QStringLiteral("maganszemely"), QStringLiteral("Magánszemély?")));
    flags->addWidget(flag(QStringLiteral("kellemil"), QStringLiteral("E-Mail küldés")));
    flags->addWidget(flag(QStringLiteral("kellsms"), QStringLiteral("SMS küldés")));
    flags->addWidget(flag(QStringLiteral("kellszallcim"), QStringLiteral("Posta cím")));
    auto* top = new QHBoxLayout;
    for (QFormLayout* c : cols)
        top->addLayout(c, 1);
    layout->addLayout(top);
    layout->addLayout(flags);

    // Addresses.
    tabs_ = new QTabWidget(this);
    for (const bool szla : {true, false}) {
        auto* page = new QWidget(tabs_);
        auto* pageLayout = new QHBoxLayout(page);
        auto* f = new QFormLayout;
        auto* f2 = new QFormLayout;
        pageLayout->addLayout(f, 1);
        pageLayout->addLayout(f2, 1);
        // Both tabs bind the same part names under the prefix "szla_" or "cim_". kCimReszek and
        // irszElhagyva build column names from that prefix.
        const QString p = szla ? QStringLiteral("szla_") : QStringLiteral("cim_");
        if (!szla) {
            QLineEdit* cimNev = line(QStringLiteral("cim_nev"), 50);
            dbEditKeyCapitalWords(cimNev);
            f->addRow(QStringLiteral("Szállítási név"),
                      row(cimNev, button(QStringLiteral("<"), [this] { nevSzallitasiba(); }),
                          button(QStringLiteral("Számlázási cím"), [this] { cimMasol(); })));
        }
        QLineEdit* orsz = line(p + QStringLiteral("orsz"), 5);
        upperCaseAsTyped(orsz);
        QLineEdit* irsz = line(p + QStringLiteral("irsz"), 10);
        // After a choice, focus moves to the postal code, so leaving it later triggers the city
        // lookup.
        f->addRow(QStringLiteral("Ország"), row(orsz, button(QStringLiteral("..."), [orsz, irsz] {
                                                    const QString code =
                                                        orszagValaszt(orsz->text(), true);
                                                    if (code.isEmpty())
                                                        return;
                                                    orsz->setText(code);
                                                    irsz->setFocus();
                                                })));
        f->addRow(QStringLiteral("Irsz."), irsz);
        QLineEdit* varos = line(p + QStringLiteral("varos"), 25);
        dbEditKeyCapital(varos);
        f->addRow(QStringLiteral("Település"), varos);
        QLineEdit* cim = line(p + QStringLiteral("cim"), 50);
        dbEditKeyCapital(cim);
        f->addRow(QStringLiteral("Közterület"), cim);
        auto* kozterulet = new QComboBox(this);
        kozterulet->setObjectName(p + QStringLiteral("kozterulet"));
        kozterulet->setEditable(true);
        // NoInsert keeps the offered list fixed, while any typed text still goes to the column.
        kozterulet->setInsertPolicy(QComboBox::NoInsert);
        kozterulet->addItems(KozteruletLista);
        kotes_.add(p + QStringLiteral("kozterulet"), kozterulet, FieldBinding::Kind::Text);
        f->addRow(QStringLiteral("Közterület jellege"), kozterulet);
        f->addRow(QStringLiteral("Házszám"), line(p + QStringLiteral("hazszam"), 50));
        f2->addRow(QStringLiteral("Épület"), line(p + QStringLiteral("epulet"), 50));
        f2->addRow(QStringLiteral("Lépcsőház"), line(p + QStringLiteral("lepcsohaz"), 50));
        f2->addRow(QStringLiteral("Szint"), line(p + QStringLiteral("szint"), 50));
        f2->addRow(QStringLiteral("Ajtó"), line(p + QStringLiteral("ajto"), 50));
        // Only the billing address has a parcel number field.
        if (szla)
            f2->addRow(QStringLiteral("Hrsz"), line(QStringLiteral("szla_hrsz"), 25));
        tabs_->addTab(page, szla ? QStringLiteral("Számlázási cím") : QStringLiteral("Postacím"));
    }
    layout->addWidget(tabs_);

    // Product fee and document store.
    auto* other = new QFormLayout;
    auto* atv = new QHBoxLayout;
    atv->addWidget(
        flag(QStringLiteral("termekdij_szerzes_atvallalas"), QStringLiteral("Átvállalás")));
    atv->addWidget(new QLabel(QStringLiteral("Bekezdés pontja"), this));
    atv->addWidget(line(QStringLiteral("bekezdes_pontja"), 10));
    atv->addWidget(new QLabel(QStringLiteral("Bekezdés alpontja"), this));
    atv->addWidget(line(QStringLiteral("bekezdes_alpontja"), 10));
    other->addRow(atv);
    termdijNev_ = new QLabel(this);
    other->addRow(QStringLiteral("Átvállalás (Nav online)"),
                  row(termdijNev_,
                      button(QStringLiteral("..."),
                             [this] {
                                 QString name, key;
                                 // Picks read-only from the text-keyed table "termdijatvallal". A
                                 // cancel leaves an empty key and changes nothing; the X button
                                 // clears both the key and its name.
                                 torzsadatStrValaszt(QString(), true,
                                                     QStringLiteral("termdijatvallal"),
                                                     QStringLiteral("Termékdíj átvállalás"), name,
                                                     true, false, key);
                                 if (key.isEmpty())
                                     return;
                                 storeAll();
                                 rec_.termdijatvallal = key;
                                 termdijNev_->setText(name);
                             }),
                      button(QStringLiteral("X"), [this] {
                          storeAll();
                          rec_.termdijatvallal.clear();
                          termdijNev_->clear();
                      })));
    QCheckBox* vestora = flag(QStringLiteral("kellvestora"), QStringLiteral("Van Vestora"));
    QLineEdit* webuser = line(QStringLiteral("webuser"), 50);
    dbEditKeyCapitalWords(webuser);
    auto* reset = new QPushButton(QStringLiteral("Jelszó alaphelyzetbe"), this);
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, [this] { jelszoAlaphelyzet(); });
    auto* vestoraLabel = new QLabel(QStringLiteral("Vestora felhasználó"), this);
    auto* vrow = new QHBoxLayout;
    vrow->addWidget(vestora);
    vrow->addWidget(vestoraLabel);
    vrow->addWidget(webuser, 1);
    vrow->addWidget(reset);
    // The document-store controls are hidden unless the setting enables them. They stay bound, so
    // their values are still saved.
    for (QWidget* w : {static_cast<QWidget*>(vestora), static_cast<QWidget*>(vestoraLabel),
                       static_cast<QWidget*>(webuser), static_cast<QWidget*>(reset)})
        w->setVisible(Beall.Vanvestora);
    other->addRow(vrow);
    layout->addLayout(other);

    addButtons(layout);
    kotes_.limitToColumns(ugyfelTable().name());
}

bool Tfrm_TorzsUgyfel::load(int ugyfel, int tipus, const QString& adoszam, const QString& orszag,
                            const QString& elotoltSor) {
    // rec_ is reset first, so nothing from a previous load survives into a new record.
    rec_ = Ugyfel();
    if (ugyfel >= 0) {
        const auto row = UgyfelStore().read(ugyfel);
        // A missing key makes load fail, and ugyfelSzerkeszt then returns -1 without showing the
        // editor.
        if (!row)
            return false;
        rec_ = *row;
        new_ = false;
    } else {
        // A false return here means the query rejected the number or failed. The editor is then
        // not shown.
        if (!ugyfelAlapBeallit(rec_, tipus, adoszam, orszag))
            return false;
        new_ = true;
        // With prefill text, ugyfelSzerkeszt passes UgyfelTipusNincs, so no query runs and the
        // line's fields overwrite the defaults.
        if (!elotoltSor.isEmpty())
            elotolt(elotoltSor);
    }
    showAll();
    showNames();
    return true;
}

void Tfrm_TorzsUgyfel::showNames() {
    // A customer not saved yet has no key and shows an empty field.
    key_->setText(rec_.ugyfel > 0 ? QString::number(rec_.ugyfel) : QString());
    fiztipNev_->setText(fiztipNev(rec_.fiztip));
    const auto csoport = masterdata::CsoportStore().read(rec_.csoport);
    csoportNev_->setText(csoport ? csoport->csoport_nev : QString());
    // The group and product-fee ids have no bound control, so their names are shown through labels
    // filled here.
    termdijNev_->setText(
        lookupNameStr(rec_.termdijatvallal, QStringLiteral("termdijatvallal"), QString()));
}

void Tfrm_TorzsUgyfel::elotolt(const QString& sor) {
    const QStringList f = ugyfelSorMezok(sor);
    // A code that converts to 0 takes the next free customer code instead.
    const int kod = textToInt(f[1]);
    rec_.ugyfel_nev = f[0];
    rec_.ugyfelkod = kod != 0 ? kod : nextId(QStringLiteral("ugyfelkod"), QStringLiteral("ugyfel"));
    rec_.vat = f[2].isEmpty() ? Beall.Alapvat : f[2];
    // An empty fourth field means VAT-liable; otherwise the field is read as a database flag.
    rec_.afas = f[3].isEmpty() || db::flagFromValue(f[3]);
    // The payment type is looked up by its name. An unknown name gives the settings' default.
    rec_.fiztip = sqlInt(QStringLiteral("SELECT fiztip FROM fiztip WHERE fiztip_nev = ?;"), {f[4]},
                         Beall.Alapfiztip);
    const char* const rest[] = {
        "telefon",         "fax",           "mobil",        "emil",           "kapcsolat",
        "szla_orsz",       "szla_irsz",     "szla_varos",   "szla_kerulet",   "szla_cim",
        "szla_kozterulet", "szla_hazszam",  "szla_epulet",  "szla_lepcsohaz", "szla_szint",
        "szla_ajto",       "adoszam",       "kozadoszam",   "cim_irsz",       "cim_varos",
        "cim_cim",         "idegenadoszam", "engedelyszam",
    };
    // Fields 5 to 27 go to the columns in the order of rest: f[5] is telefon, f[21] adoszam and
    // f[27] engedelyszam, 23 in all, filling the 28 fields exactly.
    for (int i = 0; i < int(std::size(rest)); ++i)
        ugyfelTable().setValue(rec_, QString::fromLatin1(rest[i]), f[5 + i]);
    // f[10] is the billing country the loop already stored. It is stored again upper-cased, with
    // an empty value becoming "HU".
    const QString orsz = f[10].toUpper();
    rec_.szla_orsz = orsz.isEmpty() ? QStringLiteral("HU") : orsz;
    // Pasted EU VAT numbers often carry blanks or dots the field's mask
    // would not take.
    rec_.kozadoszam = onlyDigitsUpper(f[22].toUpper());
    showAll();
    showNames();
}

void Tfrm_TorzsUgyfel::irszElhagyva(bool szamlazasi) {
    const QString p = szamlazasi ? QStringLiteral("szla_") : QStringLiteral("cim_");
    storeAll();
    const QString irsz = ugyfelTable().value(rec_, p + QStringLiteral("irsz")).toString().trimmed();
    const QString varos = ugyfelTable().value(rec_, p + QStringLiteral("varos")).toString();
    // Only a city that is empty or still the settings' default is replaced, so a typed city
    // survives. For postal code "1052" the found city is set and the district becomes "05".
    if (irsz.isEmpty() || !(varos.isEmpty() || varos == Beall.Alapvaros))
        return;
    // An unknown postal code leaves both fields unchanged.
    const QString found = masterdata::IrszStore().varos(irsz).value_or(QString());
    if (found.isEmpty())
        return;
    ugyfelTable().setValue(rec_, p + QStringLiteral("varos"), found);
    if (irsz.startsWith(QLatin1Char('1')))
        ugyfelTable().setValue(rec_, p + QStringLiteral("kerulet"), irsz.mid(1, 2));
    // Only the city control is redisplayed. The district goes into the record alone.
    kotes_.show(ugyfelTable(), rec_, p + QStringLiteral("varos"));
}

void Tfrm_TorzsUgyfel::adoszamLekerdezes() {
    // The number is taken from the field as typed at the moment of the click.
    storeAll();
    const Result<UgyfelAdozo> found = adoszamLekerdez(rec_.adoszam);
    if (!found.ok()) {
        adoszamHibaMutat(found.error(), this);
        return;
    }
    const UgyfelAdozo& a = found.value();
    msgInfo(QStringLiteral("Adószám rendben."), this);
    // A VAT group identifier (ninth digit 5) is confirmed, but its address is not copied, because
    // it is not the member's.
    if (adoszamCsoportAzonosito(rec_.adoszam))
        return;
    // The name is filled only when empty. The billing address is always overwritten, empty parts
    // included.
    if (rec_.ugyfel_nev.isEmpty())
        rec_.ugyfel_nev = a.Nev;
    rec_.szla_orsz = a.Orszag;
    rec_.szla_irsz = a.Irsz;
    rec_.szla_varos = a.Varos;
    rec_.szla_cim = a.Cim;
    rec_.szla_kozterulet = a.Kozterulet;
    rec_.szla_hazszam = a.Hazszam;
    rec_.szla_epulet = a.Epulet;
    rec_.szla_lepcsohaz = a.Lepcsohaz;
    rec_.szla_szint = a.Szint;
    rec_.szla_ajto = a.Ajto;
    const QDate today = serverDate();
    // The check date is stored only when the server date is valid; otherwise it is cleared.
    rec_.adoszamellenorizve = today.isValid() ? std::optional<QDate>(today) : std::nullopt;
    showAll();
}

void Tfrm_TorzsUgyfel::jelszoAlaphelyzet() {
    const QString jelszo = ugyfelWebJelszoAlap();
    if (jelszo.isEmpty()) {
        // With no default password in the settings nothing is changed, neither the record nor the
        // database.
        msgError(QStringLiteral("Nincs megadva a Vestora alapjelszó a beállításokban."), this);
        return;
    }
    storeAll();
    const QString digest = ugyfelWebJelszoDigest(jelszo);
    // A customer not saved yet has no row: its record carries the digest.
    if (rec_.ugyfel > 0)
        UgyfelStore().updateColumns(rec_.ugyfel, {{QStringLiteral("webpwd"), digest}});
    // The record keeps the digest as well, so a later save writes the same value the database
    // already has.
    rec_.webpwd = digest;
    // The plain password is shown so the clerk can pass it on to the customer.
    msgInfo(QStringLiteral("Jelszó: \"") + jelszo + QStringLiteral("\"-ra beállítva."), this);
}

void Tfrm_TorzsUgyfel::cimMasol() {
    storeAll();
    // Copies every part in kCimReszek from the billing to the postal address, district included,
    // which has no control in this editor.
    for (const char* r : kCimReszek) {
        const QString part = QString::fromLatin1(r);
        ugyfelTable().setValue(rec_, QStringLiteral("cim_") + part,
                               ugyfelTable().value(rec_, QStringLiteral("szla_") + part));
    }
    // The postal name is always the customer name, whatever was there before.
    rec_.cim_nev = rec_.ugyfel_nev;
    showAll();
    if (QWidget* w = kotes_.control(QStringLiteral("cim_nev")))
        w->setFocus();
}

void Tfrm_TorzsUgyfel::nevKapcsolatba() {
    storeAll();
    // The name is cut to 30 characters, the contact field's maximum length.
    rec_.kapcsolat = rec_.ugyfel_nev.left(30);
    kotes_.show(ugyfelTable(), rec_, QStringLiteral("kapcsolat"));
}

void Tfrm_TorzsUgyfel::nevSzallitasiba() {
    storeAll();
    // The name is cut to 50 characters, the delivery name field's maximum length.
    rec_.cim_nev = rec_.ugyfel_nev.left(50);
    kotes_.show(ugyfelTable(), rec_, QStringLiteral("cim_nev"));
}

QString Tfrm_TorzsUgyfel::check(QString& focus) {
    // Rules are tested in order and the first failure wins. focus names the field to activate and
    // stays empty for rules without one.
    focus.clear();
    const QString& orsz = rec_.szla_orsz;
    // A tax number counts as given only if it contains a digit, so a field holding only separators
    // counts as empty.
    const bool vanAdoszam = !onlyDigits(rec_.adoszam).isEmpty();
    const bool magan = rec_.maganszemely;
    const auto fiztip = masterdata::FiztipStore().read(rec_.fiztip);
    if (rec_.ugyfel_nev.isEmpty())
        return QStringLiteral("Ügyfél nevének megadása kötelező");
    // Payment types marked as only for private persons are refused for businesses. An unknown type
    // skips this rule and fails the payment-type rule further down.
    if (!magan && fiztip && fiztip->csakmaganszemely)
        return QStringLiteral("Hibás fizetési mód.");
    if (!orszagLetezik(orsz)) {
        focus = QStringLiteral("szla_orsz");
        return QStringLiteral("Hiányos, vagy érvénytelen országkód megadás");
    }
    // A tax number of any form forces the billing country to "HU".
    if (orsz != QLatin1String("HU") && vanAdoszam) {
        focus = QStringLiteral("szla_orsz");
        return QStringLiteral("Magyar adószám megadásakor az országkód kötelezően \"HU\"");
    }
    if (rec_.szla_irsz.isEmpty())
        return QStringLiteral("Irányítószám megadása kötelező");
    if (rec_.szla_varos.isEmpty())
        return QStringLiteral("Település megadása kötelező");
    // A business with a Hungarian billing country must have a tax number.
    if (!vanAdoszam && !magan && orsz == QLatin1String("HU"))
        return QStringLiteral("Adószám megadása kötelező");
    if (rec_.vat.isEmpty())
        return QStringLiteral("Devizanem megadása kötelező");
    if (!fiztip || fiztip->fiztip_nev.isEmpty())
        return QStringLiteral("Fizetési mód megadása kötelező");
    // A Hungarian customer must be VAT-liable.
    if (orsz == QLatin1String("HU") && !rec_.afas)
        return QStringLiteral("Belföldi ügyfél nem lehet áfa mentes.");
    // A private person may not have a tax number.
    if (magan && vanAdoszam)
        return QStringLiteral("Ha adószámot ad meg, akkor a vevő adóalany, nem lehet a "
                              "\"Magánszemély\" jelölőt használni.");
    // An empty EU VAT number passes; a non-empty one must have the shape kozadoszamAlakOk accepts.
    if (!kozadoszamAlakOk(rec_.kozadoszam)) {
        focus = QStringLiteral("kozadoszam");
        return QStringLiteral("Érvénytelen közösségi adószám.");
    }
    return QString();
}

bool Tfrm_TorzsUgyfel::ok() {
    storeAll();
    const QString& nev = rec_.ugyfel_nev;
    // Runs only for new customers whose name has a space. The first word is searched with LIKE
    // after escaping \, % and _, so they match literally: "Kiss_Bt Kft." searches "Kiss\_Bt%".
    if (new_ && nev.contains(QLatin1Char(' '))) {
        QString word = nev.section(QLatin1Char(' '), 0, 0);
        word.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('%'), QLatin1String("\\%"))
            .replace(QLatin1Char('_'), QLatin1String("\\_"));
        const QString similar =
            sqlStr(QStringLiteral("SELECT MIN(CONCAT(ugyfel_nev,' ',COALESCE(cim_varos,''),': ',"
                                  "COALESCE(cim_cim,''))) FROM ugyfel WHERE ugyfel_nev LIKE ?;"),
                   {word + QLatin1Char('%')}, QString());
        // MIN yields a single match, the alphabetically first, with its city and street. An empty
        // result asks nothing, and answering No keeps the editor open.
        if (!similar.isEmpty() && !msgYesNo(QStringLiteral("Hasonló név már létezik: \"") +
                                                similar + QStringLiteral("\"\r\nFolytatod?"),
                                            QStringLiteral("Kérdés"), this))
            return false;
    }
    QString focus;
    if (const QString hiba = check(focus); !hiba.isEmpty()) {
        msgError(hiba, this);
        // Focus moves only when check named a field that has a bound control.
        if (QWidget* w = kotes_.control(focus))
            w->setFocus();
        return false;
    }
    // A failed save keeps the editor open with the typed data.
    if (!save())
        return false;
    QDialog::accept();
    return true;
}

bool Tfrm_TorzsUgyfel::save() {
    try {
        const UgyfelStore store;
        if (new_) {
            // The key this insert made, not the highest one: another
            // workstation may have added a customer meanwhile.
            Ugyfel saved = rec_;
            // The copy receives the key the insert produced, and only that key is carried back
            // into rec_.
            store.insert(saved);
            rec_.ugyfel = saved.ugyfel;
            // new_ is cleared so a later save of this record updates instead of inserting again.
            new_ = false;
        } else if (!store.update(rec_)) {
            // An update that changes no row is reported as a customer deleted meanwhile, through
            // the same handler as database errors.
            throw SqlError(QStringLiteral("Az ügyfelet időközben törölték."), 0);
        }
        saved_ = rec_.ugyfel;
    } catch (const std::exception& e) {
        // The mapper gives the "PRIMARY" key the caption of the customer key and leaves every
        // other key without a caption.
        saveFailed(e, [](const QString& key) {
            return key == QLatin1String("PRIMARY") ? QStringLiteral("Ügyfél azonosító") : QString();
        });
        // savedKey() is -1 after any failure.
        saved_ = -1;
        return false;
    }
    return true;
}

bool Tfrm_TorzsUgyfel::eventFilter(QObject* obj, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(obj);
    // Every watched widget goes through markFocus. Leaving a postal code field then triggers the
    // city lookup for its address.
    markFocus(w, e, true);
    if (w && e->type() == QEvent::FocusOut) {
        if (w->objectName() == QLatin1String("szla_irsz"))
            irszElhagyva(true);
        else if (w->objectName() == QLatin1String("cim_irsz"))
            irszElhagyva(false);
    }
    // Events are never swallowed here.
    return QDialog::eventFilter(obj, e);
}

void Tfrm_TorzsUgyfel::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Focus goes to the name field each time the editor is shown.
    if (QWidget* w = kotes_.control(QStringLiteral("ugyfel_nev")))
        w->setFocus();
}

int ugyfelSzerkeszt(int ugyfel, const QString& elotoltSor) {
    int tipus = UgyfelTipusNincs;
    QString adoszam, orszag;
    // The start dialog is asked only for a new customer without prefill text; cancelling it
    // returns -1.
    if (ugyfel < 0 && elotoltSor.isEmpty()) {
        if (!ujUgyfelTipus(tipus, adoszam, orszag))
            return -1;
        // A domestic start with a number that contains digits first looks for an existing
        // taxpayer. A found key is returned and the editor is not opened.
        if (tipus == UgyfelTipusBelfoldi && !onlyDigits(adoszam).isEmpty()) {
            const int letezo = ugyfelLetezoAdoszam(adoszam);
            if (letezo != -1)
                return letezo;
        }
    }
    Tfrm_TorzsUgyfel dlg;
    if (!dlg.load(ugyfel, tipus, adoszam, orszag, elotoltSor))
        return -1;
    // The saved key on acceptance, else -1.
    return execPlaced(&dlg, false) == QDialog::Accepted ? dlg.savedKey() : -1;
}
