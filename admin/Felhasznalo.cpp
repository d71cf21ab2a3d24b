// The user list "Felhasználók adatai" and the user editor, for administrators.
#include "admin/Felhasznalo.h"

#include "admin/LoginAblak.h"
#include "foundation/app/AppErr.h"
#include "foundation/app/MainShared.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/dialogs/FormCommand.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "foundation/users/Login.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shown in the site label when a user has no site, and passed to sqlStr as the fallback when the
// site lookup returns nothing.
const QString kNincs = QStringLiteral("Nincs megadva");
const QString kNoRight = QStringLiteral("Nincs jogosultság a művelethez.");

// The site value is first read as an int, with 0 when it is empty. If it cannot be read, that
// failure is returned instead of running the query.
Result<QString> siteName(const QVariant& telephely) {
    const Result<int> site = varIntDef(telephely, 0);
    if (!site)
        return Failure(site.error());
    return sqlStr(QStringLiteral("SELECT telephely_nev FROM telephely WHERE telephely = ?;"),
                  {site.value()}, kNincs);
}

// The digests never leave the server: a row carries no password. A first
// password typed or offered in the editor is sent as its digest.
QSqlRecord emptyUserRecord() {
    // The view's record supplies the column layout of a user row. An empty record means the view
    // could not be read, and the caller gets SqlError.
    QSqlRecord rec = mainDb().record(QStringLiteral("vw_felhasznalo"));
    if (rec.isEmpty())
        throw SqlError(QStringLiteral("A felhasználók nem olvashatók"), 0);
    return rec;
}

// The flags in the order the saving routine takes them.
const char* const kMentettJogok[] = {
    "rendszergazda",   "iras",        "olvasas",      "cikkszerkeszt", "nyomtathat",
    "visszanezhet",    "szamlazhat",  "proformazhat", "szb",           "excelbe",
    "adoszmodosithat", "globalnezet", "csaksajat",    "bejovotlathat", "tuvo",
};

// True means the caller must stop. The message has already been shown, so the caller only returns.
bool refuseNonAdmin(QWidget* owner) {
    if (Beall.Rendszergazda)
        return false;
    msgError(kNoRight, owner);
    return true;
}

} // namespace

// Gives the display order of the editor's check boxes, which differs from the saving order in
// kMentettJogok. Each column name becomes a check box's object name, and that name is how setRow,
// row and check match boxes to record fields. "olvasas" has no box here.
const FelhasznaloJog kFelhasznaloJogok[14] = {
    {"rendszergazda", "Rendszergazda"},
    {"iras", "Törzsadattárakat szerkesztheti"},
    {"cikkszerkeszt", "Cikktörzs szerkesztés"},
    {"nyomtathat", "Nyomtatásokat készíthet"},
    {"visszanezhet", "Számlákat visszanézhet"},
    {"tuvo", "Pennar webes felületére beléphet"},
    {"bejovotlathat", "Bejövő számlákat láthatja"},
    {"adoszmodosithat", "Adószámot módosíthat"},
    {"csaksajat", "KORLÁTOZÁS: csak saját számlát zárhat"},
    {"szamlazhat", "Számlát készíthet"},
    {"proformazhat", "Proformát készíthet"},
    {"szb", "Számviteli bizonylatot kiállíthat"},
    {"excelbe", "Excel exportot készíthet"},
    {"globalnezet", "Globális nézet"},
};

// ---- editor ----

Tfrm_FelhasznaloSzerkeszt::Tfrm_FelhasznaloSzerkeszt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_FelhasznaloSzerkeszt"));
    setWindowTitle(QStringLiteral("Felhasználó adatainak szerkesztése"));
    edKod_ = new QLineEdit(this);
    edKod_->setObjectName(QStringLiteral("edKod"));
    // The code field is limited to 15 characters and the name field to 50.
    edKod_->setMaxLength(15);
    edNev_ = new QLineEdit(this);
    edNev_->setObjectName(QStringLiteral("edNev"));
    edNev_->setMaxLength(50);
    lbTelephely_ = new QLabel(kNincs, this);
    lbTelephely_->setObjectName(QStringLiteral("lbTelephely"));
    auto* btPick = new QToolButton(this);
    btPick->setText(QStringLiteral("..."));
    auto* btClear = new QToolButton(this);
    btClear->setText(QStringLiteral("X"));
    connect(btPick, &QToolButton::clicked, this, [this] { telephelyValaszt(); });
    connect(btClear, &QToolButton::clicked, this, [this] { telephelyTorol(); });

    edJelszo_ = new QLineEdit(this);
    edJelszo_->setObjectName(QStringLiteral("edElsoJelszo"));
    edJelszo_->setMaxLength(50);
    auto* btReset = new QPushButton(QStringLiteral("Jelszó visszaállítás"), this);
    btReset->setObjectName(QStringLiteral("btJelszoVisszaallit"));
    // No button is an auto-default, so Enter reaches keyPressEvent instead of pressing a button.
    btReset->setAutoDefault(false);
    connect(btReset, &QPushButton::clicked, this, [this] { jelszoVisszaallit(); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Felhasználó kódja"), this), 0, 0);
    grid->addWidget(edKod_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Felhasználó neve"), this), 1, 0);
    grid->addWidget(edNev_, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Telephely"), this), 2, 0);
    grid->addWidget(lbTelephely_, 2, 1);
    grid->addWidget(btPick, 2, 2);
    grid->addWidget(btClear, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Első jelszó"), this), 3, 0);
    grid->addWidget(edJelszo_, 3, 1);
    grid->addWidget(btReset, 3, 2, 1, 2);
    auto* hint = new QLabel(QStringLiteral("Az első belépéskor a felhasználó megváltoztatja. "
                                           "Mentés után többé nem látható."),
                            this);
    hint->setWordWrap(true);
    grid->addWidget(hint, 4, 0, 1, 4);
    int r = 5;
    // Each flag takes a full-width grid row, starting at row 5 below the hint.
    for (const FelhasznaloJog& j : kFelhasznaloJogok) {
        auto* cb = new QCheckBox(QString::fromUtf8(j.caption), this);
        cb->setObjectName(QString::fromLatin1(j.column));
        checks_ << cb;
        grid->addWidget(cb, r++, 0, 1, 4);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* btOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* btCancel =
        buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    btOk->setAutoDefault(false);
    btCancel->setAutoDefault(false);
    // The dialog closes only when ment saves. On a refusal it stays open with the fields as typed.
    connect(btOk, &QPushButton::clicked, this, [this] {
        if (ment())
            accept();
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

// Finds the box by its object name with a linear search. Returns nullptr for a column that has no
// box, such as "olvasas".
QCheckBox* Tfrm_FelhasznaloSzerkeszt::check(const QString& column) const {
    for (QCheckBox* cb : checks_)
        if (cb->objectName() == column)
            return cb;
    return nullptr;
}

void Tfrm_FelhasznaloSzerkeszt::setRow(const QSqlRecord& row, bool insert) {
    row_ = row;
    insert_ = insert;
    // The key the row was loaded with is kept apart from the code field, so that saving an edit
    // can name the row even after the code has been changed.
    originalKey_ = row.value(QStringLiteral("felhasznalo")).toString();
    edKod_->setText(originalKey_);
    edNev_->setText(row.value(QStringLiteral("felhasznalo_nev")).toString());
    for (QCheckBox* cb : checks_)
        cb->setChecked(isYes(row.value(cb->objectName())));
    // A new user is offered a random first password; an existing one keeps
    // his own unless a new one is given.
    edJelszo_->setText(insert ? offeredPassword() : QString());
    edJelszo_->setPlaceholderText(insert ? QString() : QStringLiteral("változatlan"));
    showSite();
    edKod_->setFocus();
}

// Starts from row_, so fields without a widget (telephely, olvasas) pass through unchanged. The
// code is trimmed but the name is not.
QSqlRecord Tfrm_FelhasznaloSzerkeszt::row() const {
    QSqlRecord r = row_;
    r.setValue(QStringLiteral("felhasznalo"), edKod_->text().trimmed());
    r.setValue(QStringLiteral("felhasznalo_nev"), edNev_->text());
    for (QCheckBox* cb : checks_)
        r.setValue(cb->objectName(), boolToIN(cb->isChecked()));
    return r;
}

// When the lookup fails, the error is shown and the label falls back to kNincs.
void Tfrm_FelhasznaloSzerkeszt::showSite() {
    const Result<QString> name = siteName(row_.value(QStringLiteral("telephely")));
    if (!name)
        msgError(name.error(), this);
    lbTelephely_->setText(name.valueOr(kNincs));
}

void Tfrm_FelhasznaloSzerkeszt::jelszoVisszaallit() {
    edJelszo_->setText(offeredPassword());
}

QString Tfrm_FelhasznaloSzerkeszt::offeredPassword() {
    const Result<QString> offered = elsoJelszo();
    if (!offered.ok()) {
        // The field stays empty: the user types a first password himself.
        msgError(offered.error(), this);
        return QString();
    }
    return offered.value();
}

void Tfrm_FelhasznaloSzerkeszt::telephelyValaszt() {
    // Only a non-negative choice is stored. A negative result leaves the site as it was.
    const int chosen = telephelyValasztas(this);
    if (chosen >= 0)
        telephelyValasztva(chosen);
}

void Tfrm_FelhasznaloSzerkeszt::telephelyValasztva(int telephely) {
    row_.setValue(QStringLiteral("telephely"), telephely);
    showSite();
}

void Tfrm_FelhasznaloSzerkeszt::telephelyTorol() {
    // -1 stands for no site. The label is set directly, without a lookup.
    row_.setValue(QStringLiteral("telephely"), -1);
    lbTelephely_->setText(kNincs);
}

// Checks run in a fixed order before anything is sent: code present, a first password for a new
// user, a password other than the default ones, then a digest. Only then is the procedure called.
bool Tfrm_FelhasznaloSzerkeszt::ment() {
    const QSqlRecord r = row();
    QString jogok;
    // Each entry adds one character, 'I' or 'N', giving a 15-character string. For example, with
    // only rendszergazda and bejovotlathat set, the string is "INNNNNNNNNNNNIN". "olvasas" has no
    // box, so its character comes from the loaded row.
    for (const char* col : kMentettJogok)
        jogok += isYes(r.value(QString::fromLatin1(col))) ? QLatin1Char('I') : QLatin1Char('N');
    const QVariant telephely = r.value(QStringLiteral("telephely"));
    const QString nev = r.value(QStringLiteral("felhasznalo")).toString();
    // The code was trimmed in row(), so a code of only spaces is refused here as well.
    if (nev.isEmpty()) {
        msgError(QStringLiteral("Hiányos adat megadás"), this);
        return false;
    }
    const QString jelszo = edJelszo_->text();
    // Only an insert needs a password. When editing, an empty field keeps the stored one.
    if (insert_ && jelszo.isEmpty()) {
        msgError(QStringLiteral("Az új felhasználónak első jelszót kell adni."), this);
        edJelszo_->setFocus();
        return false;
    }
    // Everybody may know the default password: it would let anyone choose
    // the user's password before he does.
    if (!jelszo.isEmpty() && (jelszo == alapJelszo() || jelszo == QLatin1String("kulpera"))) {
        msgError(QStringLiteral("Az első jelszó nem lehet az alapértelmezett jelszó."), this);
        edJelszo_->setFocus();
        return false;
    }
    // The digest starts as an empty string. An edit without a new password therefore sends an
    // empty digest, and jelszoHash is called only for a typed password.
    Result<QString> digest = QString();
    if (!jelszo.isEmpty())
        digest = jelszoHash(jelszo);
    if (!digest.ok()) {
        msgError(digest.error(), this);
        return false;
    }
    const QString sql = QStringLiteral("CALL sp_felhasznalo_ment(?, ?, ?, ?, ?, ?);");
    const QVariantList values = {
        insert_ ? QString() : originalKey_,
        nev,
        r.value(QStringLiteral("felhasznalo_nev")).toString(),
        telephely.isNull() ? QVariant() : QVariant(telephely.toInt()),
        jogok,
        digest.value(),
    };
    try {
        sqlExec(sql, values);
    } catch (const SqlError& e) {
        // A duplicate-key error is reported under the caption of the code field. Error 1142 and
        // conflicts show the server's own message. Anything else gets the generic "Hiányos adat
        // megadás".
        const QString dup =
            duplicateKeyText(e, [](const QString&) { return QStringLiteral("Felhasználó kódja"); });
        if (!dup.isEmpty())
            msgError(dup, this);
        else if (e.number() == 1142 || db::isConflict(e.number()))
            msgError(e.message(), this);
        else
            msgError(QStringLiteral("Hiányos adat megadás"), this);
        return false;
    }
    // After a successful save, the dialog treats the row as existing. A second OK then updates
    // this row under its new code instead of inserting it again.
    row_ = r;
    insert_ = false;
    originalKey_ = nev;
    edJelszo_->clear();
    edJelszo_->setPlaceholderText(QStringLiteral("változatlan"));
    // This is the only place the plain password appears after saving. The field has already been
    // cleared.
    if (!jelszo.isEmpty())
        msgInfo(QStringLiteral("A(z) „%1” felhasználó első jelszava: %2\r\nAdja át neki: az első "
                               "belépéskor meg kell változtatnia. Ez a jelszó többé nem "
                               "jeleníthető meg.")
                    .arg(nev, jelszo),
                this);
    return true;
}

// Ctrl+Enter saves and closes only on success. Plain Enter moves to the next field instead of
// pressing a button.
void Tfrm_FelhasznaloSzerkeszt::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (e->modifiers() & Qt::ControlModifier) {
            if (ment())
                accept();
        } else {
            focusNextChild();
        }
        return;
    }
    QDialog::keyPressEvent(e);
}

// The caller's row is overwritten only when the dialog was accepted, that is, after a successful
// save.
bool felhasznaloSzerkeszt(QSqlRecord& row, bool insert, QWidget* owner) {
    Tfrm_FelhasznaloSzerkeszt dlg(owner);
    dlg.setRow(row, insert);
    if (execPlaced(&dlg, false) != QDialog::Accepted)
        return false;
    row = dlg.row();
    return true;
}

// ---- list ----

Tfrm_Felhasznalo::Tfrm_Felhasznalo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Felhasznalo"));
    setWindowTitle(QStringLiteral("Felhasználók adatai"));
    grid_ = new QTableWidget(0, 4, this);
    grid_->setHorizontalHeaderLabels({QStringLiteral("Felhasználó"), QStringLiteral("Telephely"),
                                      QStringLiteral("Törzs.szerkeszt"),
                                      QStringLiteral("R.gazda")});
    // A double click and Enter both activate the row.
    connect(grid_, &QTableWidget::activated, this, [this] { szerkeszt(); });
    commandListLayout(
        this, grid_,
        {
            {"aUj", "Új Felhasználó", QKeySequence(Qt::Key_Insert), [this] { uj(); }},
            {"aSzerkeszt", "Szerkeszt", QKeySequence(Qt::Key_F2), [this] { szerkeszt(); }},
            {"aTorol", "Töröl", QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { torol(); }},
            {"aBezar", "Bezár", QKeySequence(Qt::Key_Escape), [this] { reject(); }},
        });
    resize(520, 400);
    // Filling runs inside the constructor, so a failed query throws SqlError out of it.
    reload();
}

void Tfrm_Felhasznalo::reload() {
    // The current key is read before rows_ is cleared, so the same user can be selected again
    // after the refill.
    const QString current = currentRow().value(QStringLiteral("felhasznalo")).toString();
    rows_.clear();
    QSqlQuery q(mainDb());
    if (!q.exec(
            QStringLiteral("SELECT f.*, t.telephely_nev AS telephely_nev_ FROM vw_felhasznalo f "
                           "LEFT JOIN telephely t ON t.telephely = f.telephely "
                           "ORDER BY f.felhasznalo;")))
        throw SqlError::fromQt(q.lastError());
    QStringList sites;
    while (q.next()) {
        QSqlRecord r = q.record();
        // The joined site name goes into the parallel list sites, at the same index as the row. It
        // is then removed from the record, so that rows_ holds only the view's columns, as the
        // editor expects.
        sites << r.value(QStringLiteral("telephely_nev_")).toString();
        r.remove(r.indexOf(QStringLiteral("telephely_nev_")));
        rows_ << r;
    }
    grid_->setRowCount(int(rows_.size()));
    for (int i = 0; i < rows_.size(); ++i) {
        const QSqlRecord& r = rows_.at(i);
        auto mark = [&r](const char* col) {
            return isYes(r.value(QString::fromLatin1(col))) ? QStringLiteral("✔") : QString();
        };
        auto* name = new QTableWidgetItem(r.value(QStringLiteral("felhasznalo")).toString());
        name->setBackground(SelColor);
        grid_->setItem(i, 0, name);
        grid_->setItem(i, 1, new QTableWidgetItem(sites.at(i)));
        grid_->setItem(i, 2, new QTableWidgetItem(mark("iras")));
        grid_->setItem(i, 3, new QTableWidgetItem(mark("rendszergazda")));
    }
    // Falls back to the first row when the previous user is gone, for example after a delete. An
    // empty list leaves nothing selected.
    if (!locate(current) && !rows_.isEmpty())
        grid_->selectRow(0);
}

int Tfrm_Felhasznalo::rowCount() const {
    return int(rows_.size());
}

QSqlRecord Tfrm_Felhasznalo::currentRow() const {
    const int r = grid_->currentRow();
    // The grid's current row is checked against rows_. An empty record means nothing is selected,
    // and callers test for that.
    return r >= 0 && r < rows_.size() ? rows_.at(r) : QSqlRecord();
}

// Selects the first row whose key matches. False leaves the selection unchanged.
bool Tfrm_Felhasznalo::locate(const QString& felhasznalo) {
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_.at(i).value(QStringLiteral("felhasznalo")).toString() == felhasznalo) {
            grid_->selectRow(i);
            grid_->setCurrentCell(i, 0);
            return true;
        }
    }
    return false;
}

QSqlRecord Tfrm_Felhasznalo::ujSor() {
    QSqlRecord r = emptyUserRecord();
    // Every view column starts as null, so fields not set below (such as telephely) are sent as
    // NULL by the save.
    for (int i = 0; i < r.count(); ++i)
        r.setNull(i);
    r.setValue(QStringLiteral("felhasznalo"), QString());
    r.setValue(QStringLiteral("felhasznalo_nev"), QString());
    for (const FelhasznaloJog& j : kFelhasznaloJogok)
        r.setValue(QString::fromLatin1(j.column), QStringLiteral("N"));
    // "olvasas" is set only when the view has that column, because it is not among the check-box
    // flags.
    if (r.contains(QStringLiteral("olvasas")))
        r.setValue(QStringLiteral("olvasas"), QStringLiteral("N"));
    r.setValue(QStringLiteral("bejovotlathat"), QStringLiteral("I"));
    return r;
}

void Tfrm_Felhasznalo::uj() {
    QSqlRecord r = ujSor();
    // After an insert the list is refilled and the cursor moves to the new user's code.
    if (felhasznaloSzerkeszt(r, true, this)) {
        reload();
        locate(r.value(QStringLiteral("felhasznalo")).toString());
    }
}

void Tfrm_Felhasznalo::szerkeszt() {
    // The editor works on a copy. The saved row, possibly under a new code, is found again after
    // reload.
    QSqlRecord r = currentRow();
    if (r.isEmpty())
        return;
    if (felhasznaloSzerkeszt(r, false, this)) {
        reload();
        locate(r.value(QStringLiteral("felhasznalo")).toString());
    }
}

bool Tfrm_Felhasznalo::torol() {
    const QSqlRecord r = currentRow();
    if (r.isEmpty())
        return false;
    if (!msgYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
        return false;
    // An SqlError from the call is not caught here and reaches the caller. reload runs only when
    // the call returns.
    sqlExec(QStringLiteral("CALL sp_felhasznalo_torol(?);"),
            {r.value(QStringLiteral("felhasznalo")).toString()});
    reload();
    return true;
}

void felhasznaloLista(QWidget* owner) {
    // Non-administrators get the message, and the list is never opened.
    if (refuseNonAdmin(owner))
        return;
    Tfrm_Felhasznalo dlg(owner);
    execPlaced(&dlg, true);
}
