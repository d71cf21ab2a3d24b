// The first-connection dialog, the connection chooser and the profile chosen at start-up.
#include "admin/AdatbazisNyit.h"

#include "foundation/db/ConStr.h"
#include "foundation/db/ServerCertificate.h"
#include "foundation/db/ServerList.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// autoDefault is off, so a focused button does not take Enter. In Tfrm_Init, Enter is handled by
// keyPressEvent instead.
QPushButton* button(QDialogButtonBox* box, const QString& caption,
                    QDialogButtonBox::ButtonRole role) {
    QPushButton* b = box->addButton(caption, role);
    b->setAutoDefault(false);
    return b;
}

// Reports the file's path when it cannot be written; the caller carries on either way.
bool saveIni(const IniFile& ini) {
    if (ini.save())
        return true;
    msgError(QStringLiteral("A beállítások nem menthetők: ") + ini.path());
    return false;
}

} // namespace

// ---- first connection ----

Tfrm_Init::Tfrm_Init(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Init"));
    setWindowTitle(QStringLiteral("Adatbázis beállítás"));
    edKiszolgalo_ = new QLineEdit(this);
    edFelhasznalo_ = new QLineEdit(this);
    edJelszo_ = new QLineEdit(this);
    edJelszo_->setObjectName(QStringLiteral("edJelszo"));
    edJelszo_->setEchoMode(QLineEdit::Password);
    edAdatbazis_ = new QLineEdit(this);
    edNev_ = new QLineEdit(this);
    edPort_ = new QLineEdit(QStringLiteral("3306"), this);
    edKiszolgalo_->setObjectName(QStringLiteral("edKiszolgalo"));
    edFelhasznalo_->setObjectName(QStringLiteral("edFelhasznalo"));
    edAdatbazis_->setObjectName(QStringLiteral("edAdatbazis"));
    edNev_->setObjectName(QStringLiteral("edNev"));
    edPort_->setObjectName(QStringLiteral("edPort"));
    edUjjlenyomat_ = new QLineEdit(this);
    edUjjlenyomat_->setObjectName(QStringLiteral("edUjjlenyomat"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Kiszolgáló (webszerver) név, vagy IP cím"), edKiszolgalo_);
    form->addRow(QStringLiteral("Felhasználó"), edFelhasznalo_);
    form->addRow(QStringLiteral("Jelszó"), edJelszo_);
    form->addRow(QStringLiteral("Tárhely, vagy adatbázis neve"), edAdatbazis_);
    form->addRow(QStringLiteral("Adatbázis megjelenített neve"), edNev_);
    form->addRow(QStringLiteral("Port"), edPort_);
    form->addRow(QStringLiteral("A kiszolgáló tanúsítványának SHA-256 ujjlenyomata (hálózaton "
                                "megosztott privát adatbázisnál)"),
                 edUjjlenyomat_);
    // The dialog has its own buttons instead of standard ones so that "Rendben" can stay disabled
    // until a test succeeds.
    auto* box = new QDialogButtonBox(this);
    QPushButton* btTeszt =
        button(box, QStringLiteral("Kapcsolat tesztelése"), QDialogButtonBox::ActionRole);
    btRendben_ = button(box, QStringLiteral("Rendben"), QDialogButtonBox::AcceptRole);
    btRendben_->setObjectName(QStringLiteral("btRendben"));
    QPushButton* btMegsem = button(box, QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    // Only a successful teszt enables "Rendben".
    btRendben_->setEnabled(false);
    connect(btTeszt, &QPushButton::clicked, this, [this] { teszt(); });
    connect(btRendben_, &QPushButton::clicked, this, [this] { rendben(); });
    connect(btMegsem, &QPushButton::clicked, this, &QDialog::reject);
    // A certificate fetched for another server or fingerprint is not kept.
    for (QLineEdit* e : {edKiszolgalo_, edPort_, edUjjlenyomat_})
        connect(e, &QLineEdit::textEdited, this, [this] {
            // textEdited fires on typing, not on setText. Editing the user, password, database or
            // name fields does not disable "Rendben".
            tanusitvany_.clear();
            btRendben_->setEnabled(false);
        });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(box);
}

// Joined with ";" and no trailing separator, with the port exactly as typed. This differs from
// Tfrm_Adatbazis::rowText, which normalises the port and ends every field with ";".
QString Tfrm_Init::profil() const {
    QStringList fields{edAdatbazis_->text(),   edKiszolgalo_->text(), edPort_->text(),
                       edFelhasznalo_->text(), edJelszo_->text(),     edNev_->text()};
    if (!tanusitvany_.isEmpty())
        fields << tanusitvany_;
    return fields.join(QLatin1Char(';'));
}

// The trimmed port must parse as an integer: " 3306 " passes, "33o6" fails. The certificate is
// cleared before each attempt, so a failed pin leaves none in the profile.
bool Tfrm_Init::teszt() {
    bool isNumber = false;
    edPort_->text().trimmed().toInt(&isNumber);
    if (!isNumber) {
        msgError(QStringLiteral("Hiba: a port csak egész szám lehet."), this);
        return false;
    }
    tanusitvany_.clear();
    if (!edUjjlenyomat_->text().trimmed().isEmpty()) {
        // profil() holds no certificate at this point. Only the first server of the list is
        // pinned, and a socket address is refused because a fingerprint needs a network host.
        const ServerAddress server = serverList(profileParams(profil())).first();
        if (!server.socket.isEmpty()) {
            msgError(QStringLiteral("Hiba: socketen át a kapcsolat helyi, nem titkosított; az "
                                    "ujjlenyomat hálózati kiszolgálóhoz kell. Hagyja üresen."),
                     this);
            return false;
        }
        const Result<QString> pinned =
            pinServerCertificate(server.host, server.port, edUjjlenyomat_->text());
        if (!pinned.ok()) {
            msgError(QStringLiteral("Hiba: ") + pinned.error(), this);
            return false;
        }
        tanusitvany_ = pinned.value();
    }
    // Tests the profile including the certificate just pinned, when there is one.
    const Result<void> tested = conStrTest(profil());
    if (!tested.ok()) {
        msgError(QStringLiteral("Hiba: ") + tested.error(), this);
        return false;
    }
    btRendben_->setEnabled(true);
    btRendben_->setFocus();
    return true;
}

// conStrAddNew gives the key number, or 0 when none is free. The password warning appears only
// when the profile was actually stored.
int Tfrm_Init::ment(IniFile& ini) {
    bool kept = true;
    const int n = conStrAddNew(ini, profil(), &kept);
    if (n > 0 && !kept)
        msgWarning(QStringLiteral("A jelszót nem sikerült biztonságosan tárolni."), this);
    stored_ = n;
    return n;
}

// The enabled check matters because Ctrl+Enter calls this directly. The dialog is accepted even
// when nothing could be stored or the file could not be saved; adatbazisBeallit still returns the
// profile.
void Tfrm_Init::rendben() {
    if (!btRendben_->isEnabled())
        return;
    IniFile ini(IniPath);
    if (ment(ini) > 0)
        saveIni(ini);
    accept();
}

// Plain Enter moves to the next field. Ctrl+Enter acts as "Rendben", which still requires a passed
// test.
void Tfrm_Init::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (e->modifiers() & Qt::ControlModifier)
            rendben();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// index is 0 when the profile could not be stored under a key.
bool adatbazisBeallit(QString& profile, int& index, QWidget* owner) {
    Tfrm_Init dlg(owner);
    if (execPlaced(&dlg, false) != QDialog::Accepted)
        return false;
    profile = dlg.profil();
    index = dlg.stored();
    return true;
}

// ---- chooser ----

Tfrm_AdatbazisNyit::Tfrm_AdatbazisNyit(const QString& listText, const QStringList& profiles,
                                       const QString& caption, QWidget* parent)
    : QDialog(parent), profiles_(profiles) {
    // Row i of the list tests profiles_[i], so listText must give one non-empty line per profile
    // in the same order; empty lines are skipped.
    setObjectName(QStringLiteral("frm_AdatbazisNyit"));
    setWindowTitle(caption);
    list_ = new QListWidget(this);
    for (const QString& line : listText.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        list_->addItem(line);
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    // The filter only adds wrapping at both ends of the list; other keys reach the list as usual.
    list_->installEventFilter(this);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { ok(); });
    auto* box = new QDialogButtonBox(this);
    QPushButton* btOk = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* btUj = button(box, QStringLiteral("Új"), QDialogButtonBox::ActionRole);
    QPushButton* btMegsem = button(box, QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    btOk->setDefault(true);
    connect(btOk, &QPushButton::clicked, this, [this] { ok(); });
    connect(btUj, &QPushButton::clicked, this, [this] { uj(); });
    connect(btMegsem, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(box);
    resize(360, 300);
}

// An out-of-range row, including -1 when nothing is selected, fails without a message.
bool Tfrm_AdatbazisNyit::tesztSor(int row) {
    if (row < 0 || row >= profiles_.size())
        return false;
    const Result<void> tested = conStrTest(profiles_.at(row));
    if (!tested.ok()) {
        msgError(QStringLiteral("Hiba: ") + tested.error(), this);
        return false;
    }
    return true;
}

// A failing single entry shows its error, and the caller then shows the window anyway.
bool Tfrm_AdatbazisNyit::egyetlenJo() {
    if (list_->count() != 1 || !tesztSor(0))
        return false;
    result_ = 0;
    return true;
}

bool Tfrm_AdatbazisNyit::ok() {
    const int row = list_->currentRow();
    if (!tesztSor(row))
        return false;
    result_ = row;
    accept();
    return true;
}

// Wraps in both directions. With 4 rows, row 0 and delta -1 give ((-1 % 4) + 4) % 4 = 3. With no
// current row (-1) and delta 1, the result is 0.
void Tfrm_AdatbazisNyit::lep(int delta) {
    const int n = list_->count();
    if (n == 0)
        return;
    list_->setCurrentRow(((list_->currentRow() + delta) % n + n) % n);
}

// result_ equal to the row count marks a new profile. Cancelling the first-connection dialog
// closes the chooser too, with -1.
void Tfrm_AdatbazisNyit::uj() {
    if (adatbazisBeallit(newProfile_, newIndex_, this)) {
        result_ = list_->count();
        accept();
    } else {
        result_ = -1;
        reject();
    }
}

// Returning true keeps the list from also moving on the same key press.
bool Tfrm_AdatbazisNyit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Up && list_->currentRow() == 0) {
            lep(-1);
            return true;
        }
        if (k->key() == Qt::Key_Down && list_->currentRow() == list_->count() - 1) {
            lep(1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// When the single entry connects, 0 is returned without showing the window; the new profile
// outputs then stay empty and 0. A chooser closed without "OK" or "Új" leaves result at -1.
int adatbazisNyitValaszt(const QString& listText, const QStringList& profiles,
                         const QString& caption, QString* newProfile, int* newIndex) {
    Tfrm_AdatbazisNyit dlg(listText, profiles, caption);
    int result = -1;
    if (dlg.egyetlenJo()) {
        result = 0;
    } else {
        execPlaced(&dlg, true);
        result = dlg.result();
    }
    if (newProfile)
        *newProfile = dlg.ujProfil();
    if (newIndex)
        *newIndex = dlg.ujIndex();
    return result;
}

// The settings file is saved only when conStrMigrate changed something. With no choosable profile,
// the first-connection dialog runs directly.
bool conStrValaszt(QString& profile, int& index) {
    IniFile ini(IniPath);
    if (conStrMigrate(ini) > 0)
        saveIni(ini);
    const QList<ConStrEntry> entries = choosableProfiles(ini);
    if (entries.isEmpty()) {
        profile.clear();
        return adatbazisBeallit(profile, index);
    }
    QStringList profiles;
    for (const ConStrEntry& e : entries)
        profiles << e.profile;
    QString newProfile;
    int newIndex = 0;
    // The chooser's row r is entries[r], which relies on conStrListText giving one non-empty line
    // per entry in the same order.
    const int r = adatbazisNyitValaszt(conStrListText(entries), profiles,
                                       QStringLiteral("Pennar program adatbázis választás"),
                                       &newProfile, &newIndex);
    if (r < 0)
        return false;
    // The position just past the last entry means "Új" made a new profile. Otherwise index is the
    // chosen entry's key number.
    if (r == entries.size()) {
        profile = newProfile;
        index = newIndex;
        return true;
    }
    profile = entries.at(r).profile;
    index = entries.at(r).n;
    return true;
}
