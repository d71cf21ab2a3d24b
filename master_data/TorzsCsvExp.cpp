// Export definitions: list, editor, and the run to a file, the clipboard or an FTP server.
#include "master_data/TorzsCsvExp.h"
#include "foundation/i18n/QtForditas.h"

#include "foundation/app/AppErr.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/load/SqlEditorModule.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "foundation/transfer/ExportSource.h"
#include "foundation/transfer/FtpFeltolt.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The administrator flag from the settings. The list uses it as its right check, and the delete
// command checks it again whenever the command is triggered.
bool admin() {
    return Beall.Rendszergazda;
}

// List definition for the export table: ordered by name, searchable in name, category, grouping
// and sum columns. Editing goes through `csvExpSzerkeszt`.
TorzsTabla csvexpTabla() {
    TorzsTabla t;
    t.describe(masterdata::CsvExpStore());
    t.order = QStringLiteral("csvexp_nev");
    t.searchColumns = {QStringLiteral("csvexp_nev"), QStringLiteral("kategoria"),
                       QStringLiteral("csopmezok"), QStringLiteral("summezok")};
    t.columns = {{QStringLiteral("csvexp_nev"), QStringLiteral("Export neve"), 0.35},
                 {QStringLiteral("kategoria"), QStringLiteral("Kategória"), 0.2},
                 {QStringLiteral("csopmezok"), QStringLiteral("Csoportosítás"), 0.2},
                 {QStringLiteral("summezok"), QStringLiteral("Összegzés"), 0.25}};
    // The built-in delete is off, because the form adds its own `aSorTorles` command with an
    // administrator check and a confirmation.
    t.hasDelete = false;
    t.show = TorzsShow::Writer;
    t.right = admin;
    // A null key means a new definition (-1). A cancelled editor returns -1, which becomes a null
    // `QVariant`, so the list takes it as nothing saved.
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        const int id = csvExpSzerkeszt(key.isNull() ? -1 : key.toInt(), parent);
        return id == -1 ? QVariant() : QVariant(id);
    };
    return t;
}

// Codes follow the editor's separator radio ids: 1 tab, 2 comma, 3 pipe. Code 0 and any value out
// of range fall back to semicolon, the same choice `load` makes by checking button 0.
QString separatorOf(int hatarolo) {
    switch (hatarolo) {
    case 1:
        return QStringLiteral("\t");
    case 2:
        return QStringLiteral(",");
    case 3:
        return QStringLiteral("|");
    default:
        return QStringLiteral(";");
    }
}

// Code 0 is a double quote and 1 an apostrophe. Any other code, including 2 ("Semmi"), gives empty
// text, so values are written bare.
QString qualifierOf(int szovegjelolo) {
    switch (szovegjelolo) {
    case 0:
        return QStringLiteral("\"");
    case 1:
        return QStringLiteral("'");
    default:
        return QString();
    }
}

// `QDir::absoluteFilePath` returns an absolute name unchanged and resolves a relative one against
// `DataDir`. For example, `exp/a.csv` becomes `<DataDir>/exp/a.csv`.
QString targetPath(const QString& fileLocal) {
    return QDir(DataDir).absoluteFilePath(fileLocal);
}

} // namespace

// Each of the `hatarolo` and `szovegjelolo` codes is turned into text once, before the statement
// runs. For example, codes 2 and 0 with columns a and b give the header `"a","b",` and then CR LF.
QString csvExpSzoveg(const QString& sql, int hatarolo, int szovegjelolo) {
    const QString sep = separatorOf(hatarolo);
    const QString q = qualifierOf(szovegjelolo);
    // The statement is prepared on a connection of its own that takes one
    // statement only; one that returns no rows is not run at all.
    std::unique_ptr<TExportSource> src = sqlExportSource(sql);
    const QList<TExportField>& fields = src->fields();
    // An empty column list stops the run with `SqlError` before any row is fetched.
    if (fields.isEmpty())
        throw SqlError(QStringLiteral("Az export csak egy lekérdezést (SELECT) futtathat."), 0);
    const QString crlf = QStringLiteral("\r\n");
    QString out;
    for (const TExportField& f : fields)
        out += q + f.name + q + sep;
    out += crlf;
    while (src->next()) {
        for (int i = 0; i < fields.size(); ++i) {
            // Blob and memo columns are never fetched as text; the literal BLOB still gets the
            // qualifiers and the separator like any other value.
            const bool large =
                fields[i].kind == TExportKind::Blob || fields[i].kind == TExportKind::Memo;
            out += q + (large ? QStringLiteral("BLOB") : src->text(i)) + q + sep;
        }
        out += crlf;
    }
    return out;
}

// A null `szoveg_sql` is passed on as empty text. `SqlError` from building the text is not caught
// here, so it reaches the caller before any file or clipboard is touched.
Result<QString> csvExpFuttat(const masterdata::CsvExp& def, bool toClipboard) {
    const QString text =
        csvExpSzoveg(def.szoveg_sql.value_or(QString()), def.hatarolo, def.szovegjelolo);
    if (toClipboard) {
        // The clipboard branch reports success with an empty path, which callers must not read as
        // a failure.
        QApplication::clipboard()->setText(text);
        return QString();
    }
    const QString path = targetPath(def.file_local);
    QSaveFile file(path);
    // A blank file name is rejected before opening. Because `QSaveFile` writes to a temporary file
    // that only replaces the target on `commit`, an existing file survives a failed write.
    if (def.file_local.trimmed().isEmpty() || !file.open(QIODevice::WriteOnly))
        return Failure(QStringLiteral("A cél állomány nem írható: %1").arg(path));
    file.write(encodeCp1250(text));
    if (!file.commit())
        return Failure(QStringLiteral("A cél állomány nem írható: %1").arg(path));
    return path;
}

Tfrm_TorzsCsvExp::Tfrm_TorzsCsvExp(QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsCsvExp"), QStringLiteral("Adatexport"),
                      {csvexpTabla()}, false, parent) {
    // Besides the base list's new-row action, the form adds four commands: delete, export to file,
    // FTP export and clipboard.
    aUj->setText(QStringLiteral("Új sor"));
    aSorTorles =
        addCommand(QStringLiteral("aSorTorles"), QStringLiteral("Sor törlése"),
                   QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] {
                       // The command is visible to writers as well, but only administrators pass
                       // this check; each refusal shows a message and leaves the list unchanged.
                       if (!admin()) {
                           msgError(QStringLiteral("Nincs jogosultság a művelethez."), this);
                           return;
                       }
                       if (!panel()->hasCurrent()) {
                           msgError(QStringLiteral("Nincs sor kiválasztva."), this);
                           return;
                       }
                       if (!msgYesNo(QStringLiteral("Valóban töröljem a sort?"),
                                     QStringLiteral("Megerősítés"), this))
                           return;
                       // Deletes by the selected key, then refreshes so the removed row disappears
                       // from the list.
                       masterdata::CsvExpStore().removeDefinition(panel()->currentKey().toInt());
                       panel()->refresh();
                   });
    aSorTorles->setVisible(Beall.Rendszergazda || Beall.Iras);
    aExport = addCommand(QStringLiteral("aExport"), QStringLiteral("Export"),
                         QKeySequence(Qt::Key_F3), [this] { exportFile(); });
    aExport->setToolTip(QStringLiteral("Export indítás"));
    aFtpExport = addCommand(QStringLiteral("aFtpExport"), QStringLiteral("FTP export"),
                            QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { exportFtp(); });
    aVagolap = addCommand(QStringLiteral("aVagolap"), QStringLiteral("Vágólapra"),
                          QKeySequence(Qt::Key_F4), [this] { exportClipboard(); });
    // The FTP command follows the selected row, and the direct call sets it up for the row
    // selected when the form opens.
    connect(panel(), &TorzsPanel::currentChanged, this, &Tfrm_TorzsCsvExp::updateFtp);
    updateFtp();
}

// The definition is read again from the store by key, so an export uses the saved state, not the
// list's cached columns.
std::optional<masterdata::CsvExp> Tfrm_TorzsCsvExp::current() {
    if (!panel()->hasCurrent()) {
        msgError(QStringLiteral("Nincs sor kiválasztva."), this);
        return std::nullopt;
    }
    return masterdata::CsvExpStore().read(panel()->currentKey());
}

// Visible and enabled only when a row is selected and its `ftp_kell` column reads "I". Any other
// value, or no row, hides the command.
void Tfrm_TorzsCsvExp::updateFtp() {
    const bool ftp =
        panel()->hasCurrent() &&
        panel()->currentValue(QStringLiteral("ftp_kell")).toString() == QLatin1String("I");
    aFtpExport->setVisible(ftp);
    aFtpExport->setEnabled(ftp);
}

// Writes the current definition's file: its path, or empty when nothing
// was written (the reason shown).
QString Tfrm_TorzsCsvExp::runToFile(const masterdata::CsvExp& def) {
    // `SqlError` goes to the application handler, other standard exceptions and refused files are
    // shown with "Hiba: ", and all three paths return empty text.
    try {
        const Result<QString> written = csvExpFuttat(def, false);
        if (written.ok())
            return written.value();
        msgError(QStringLiteral("Hiba: ") + written.error(), this);
    } catch (const SqlError& e) {
        mainOnException(e);
    } catch (const std::exception& e) {
        msgError(QStringLiteral("Hiba: ") + QString::fromUtf8(e.what()), this);
    }
    return QString();
}

void Tfrm_TorzsCsvExp::exportFile() {
    const auto def = current();
    // The success message appears only when `runToFile` returned a path; its own errors are
    // already shown.
    if (def && !runToFile(*def).isEmpty())
        msgInfo(QStringLiteral("Export kész."), this);
}

void Tfrm_TorzsCsvExp::exportClipboard() {
    const auto def = current();
    if (!def)
        return;
    // Only `SqlError` is handled here; the success message is skipped when it occurs.
    try {
        // The clipboard takes any text: only the server can refuse.
        (void)csvExpFuttat(*def, true);
    } catch (const SqlError& e) {
        mainOnException(e);
        return;
    }
    msgInfo(QStringLiteral("Export vágólapra kész."), this);
}

void Tfrm_TorzsCsvExp::exportFtp() {
    const auto def = current();
    if (!def)
        return;
    // The upload always sends a freshly written local file; nothing is sent if writing it failed.
    const QString path = runToFile(*def);
    if (path.isEmpty())
        return;
    // The password is fetched from the store at send time by the definition's key, because the
    // definition record does not carry it. The fields are host, user, password and remote folder.
    const TFtpCel target{def->host_ftp, def->ftp_user,
                         masterdata::CsvExpStore().password(def->csvexp), def->file_ftp};
    const Result<void> sent = ftpFeltolt(target, path);
    if (!sent.ok()) {
        msgError(sent.error(), this);
        return;
    }
    msgInfo(QStringLiteral("Export kész."), this);
}

// ---- the editor ----

Tfrm_TorzsCsvExp_Szerkeszt::Tfrm_TorzsCsvExp_Szerkeszt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_TorzsCsvExp_Szerkeszt"));
    setWindowTitle(QStringLiteral("CSV Export beállítások"));
    setSizeGripEnabled(true);
    resize(820, 560);
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    layout->addWidget(pages_, 1);
    // Each list field is created through this helper, which names it after its column and
    // registers it in `fields_`. `load` and `elfogad` copy every registered edit to and from the
    // record through `csvExpTable` by that column name.
    auto line = [this](const char* column, int maxLen, QWidget* owner) {
        auto* e = new QLineEdit(owner);
        e->setObjectName(QString::fromLatin1(column));
        e->setMaxLength(maxLen);
        fields_.insert(QString::fromLatin1(column), e);
        return e;
    };

    auto* settings = new QWidget(pages_);
    auto* sl = new QHBoxLayout(settings);
    auto* sf = new QFormLayout;
    sl->addLayout(sf, 1);
    sf->addRow(QStringLiteral("Export neve"), line("csvexp_nev", 50, settings));
    kategoria_ = new QComboBox(settings);
    kategoria_->setEditable(true);
    kategoria_->setObjectName(QStringLiteral("kategoria"));
    sf->addRow(QStringLiteral("Kategória"), kategoria_);
    sf->addRow(QStringLiteral("Mezőnevek"), line("mezonevek", 255, settings));
    sf->addRow(QStringLiteral("Mező fejlécek"), line("mezocimkek", 255, settings));
    sf->addRow(QStringLiteral("Csoportosítás"), line("csopmezok", 100, settings));
    sf->addRow(QStringLiteral("Összegzés"), line("summezok", 100, settings));
    grafikon_ = new QCheckBox(QStringLiteral("Ez grafikon?"), settings);
    sf->addRow(QString(), grafikon_);
    sf->addRow(QStringLiteral("Paraméterek"), line("parameterek", 50, settings));
    sf->addRow(QStringLiteral("Grafikon paraméterek"), line("grafikonparam", 100, settings));
    sf->addRow(QStringLiteral("Keresés az alábbi mezőkben"), line("keresmezok", 100, settings));
    // Filled by `mezoListaFrissit` with the result columns of the SQL page's statement.
    columns_ = new QListWidget(settings);
    columns_->setObjectName(QStringLiteral("lbMezok"));
    columns_->setMaximumWidth(200);
    sl->addWidget(columns_);
    // A double click adds the column to the list field that had the focus last.
    connect(columns_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Only the seven column-list fields can receive a double-clicked name. The first one
        // flagged "utolso" gets it, comma-joined: "a" then b gives "a,b". With no flagged field,
        // nothing happens.
        for (const char* name : {"mezonevek", "mezocimkek", "csopmezok", "summezok", "parameterek",
                                 "grafikonparam", "keresmezok"}) {
            QLineEdit* e = fields_.value(QString::fromLatin1(name));
            if (e->property("utolso").toBool()) {
                e->setText(e->text().isEmpty() ? item->text()
                                               : e->text() + QLatin1Char(',') + item->text());
                return;
            }
        }
    });
    // A field becomes the double-click target when its selection changes. The flag is set on it
    // and cleared on every other edit in `fields_`, so at most one field holds it.
    for (const char* name : {"mezonevek", "mezocimkek", "csopmezok", "summezok", "parameterek",
                             "grafikonparam", "keresmezok"}) {
        QLineEdit* e = fields_.value(QString::fromLatin1(name));
        connect(e, &QLineEdit::selectionChanged, this, [this, e] {
            for (QLineEdit* o : std::as_const(fields_))
                o->setProperty("utolso", o == e);
        });
    }
    pages_->addTab(settings, QStringLiteral("Beállítások"));

    auto* simple = new QWidget(pages_);
    auto* pf = new QFormLayout(simple);
    auto* fileRow = new QHBoxLayout;
    QLineEdit* file = line("file_local", 100, simple);
    fileRow->addWidget(file, 1);
    auto* browse = new QPushButton(QStringLiteral("..."), simple);
    browse->setAutoDefault(false);
    // The dialog starts from the current file text; cancelling leaves the text as it was.
    connect(browse, &QPushButton::clicked, this, [this, file] {
        const QString chosen = QFileDialog::getSaveFileName(
            this, QString(), fajlDialogusFajl(file->text()),
            QStringLiteral("CSV dokumentumok (*.csv);;Minden file (*)"));
        if (!chosen.isEmpty())
            file->setText(chosen);
    });
    fileRow->addWidget(browse);
    pf->addRow(QStringLiteral("Lokális cél állomány"), fileRow);
    pf->addRow(QStringLiteral("FTP mappája (távoli mappa)"), line("file_ftp", 100, simple));
    pf->addRow(QStringLiteral("FTP felhasználó"), line("ftp_user", 50, simple));
    // The password edit is kept out of `fields_`, so the table copy in `load`/`elfogad` never
    // touches it; it is handled separately.
    password_ = new QLineEdit(simple);
    password_->setObjectName(QStringLiteral("ftp_jelszo"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(50);
    pf->addRow(QStringLiteral("FTP jelszó"), password_);
    pf->addRow(QStringLiteral("Kiszolgáló"), line("host_ftp", 100, simple));
    ftpKell_ = new QCheckBox(QStringLiteral("FTP küldés?"), simple);
    pf->addRow(QString(), ftpKell_);
    // Button ids are list positions, and those ids are the stored codes read by `separatorOf` and
    // `qualifierOf`. Reordering the labels below changes what each stored code means; for example,
    // "Tabulátor" is id 1, which is tab.
    auto radios = [simple](const QString& title, const QStringList& items, QButtonGroup*& group) {
        auto* box = new QGroupBox(title, simple);
        auto* bl = new QVBoxLayout(box);
        group = new QButtonGroup(box);
        for (int i = 0; i < items.size(); ++i) {
            auto* b = new QRadioButton(items[i], box);
            group->addButton(b, i);
            bl->addWidget(b);
        }
        return box;
    };
    pf->addRow(radios(QStringLiteral("Határoló"),
                      {QStringLiteral("Pontosvessző (;)"), QStringLiteral("Tabulátor"),
                       QStringLiteral("Vessző (,)"), QStringLiteral("Cső (|)")},
                      hatarolo_));
    pf->addRow(radios(
        QStringLiteral("Szövegjelölő"),
        {QStringLiteral("Idézőjel (\")"), QStringLiteral("Aposztróf (')"), QStringLiteral("Semmi")},
        szovegjelolo_));
    pages_->addTab(simple, QStringLiteral("Egyszerű adatexport"));

    auto* sqlPage = new QWidget(pages_);
    auto* ql = new QVBoxLayout(sqlPage);
    auto* bar = new QToolBar(sqlPage);
    ql->addWidget(bar);
    // The command that opens the window has opened the module.
    sql_ = sqlEditorModule().value()(sqlPage);
    sql_->widget()->setObjectName(QStringLiteral("SynEdit1"));
    ql->addWidget(sql_->widget(), 1);
    pages_->addTab(sqlPage, QStringLiteral("SQL"));
    // Each action sits on the SQL toolbar and on the dialog itself, so its shortcut works from any
    // tab. `LastAction` records "<dialog name>.<action name>" before the action runs.
    auto sqlAction = [this, bar](const char* name, const QString& caption, const QKeySequence& k,
                                 std::function<void()> run) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(k);
        connect(a, &QAction::triggered, this, [this, run, name] {
            LastAction = objectName() + QLatin1Char('.') + QString::fromLatin1(name);
            run();
        });
        bar->addAction(a);
        addAction(a);
        return a;
    };
    const QString filter = QStringLiteral("SQL állományok (*.sql)");
    sqlAction("aMegnyit", QStringLiteral("Megnyitás file-ból"), QKeySequence(Qt::CTRL | Qt::Key_O),
              [this, filter] {
                  // Index 2 is the SQL tab; the shortcuts do nothing on the other tabs.
                  if (pages_->currentIndex() != 2)
                      return;
                  const QString f =
                      QFileDialog::getOpenFileName(this, QString(), fajlDialogusMappa(), filter);
                  QFile in(f);
                  if (f.isEmpty() || !in.open(QIODevice::ReadOnly))
                      return;
                  // The file is read as UTF-8 and the column list is refreshed from the new
                  // statement.
                  sql_->setText(QString::fromUtf8(in.readAll()));
                  mezoListaFrissit();
              });
    sqlAction("aMentes", QStringLiteral("Mentés file-ba"), QKeySequence(Qt::CTRL | Qt::Key_S),
              [this, filter] {
                  if (pages_->currentIndex() != 2)
                      return;
                  const QString f =
                      QFileDialog::getSaveFileName(this, QString(), fajlDialogusMappa(), filter);
                  QSaveFile out(f);
                  if (f.isEmpty() || !out.open(QIODevice::WriteOnly))
                      return;
                  out.write(sql_->text().toUtf8());
                  out.commit();
              });
    sqlAction("aFrissit", QStringLiteral("Frissít"), QKeySequence(Qt::Key_F5),
              [this] { mezoListaFrissit(); });

    auto* box = new QDialogButtonBox(this);
    // OK has the action role, not the accept role, so only `elfogad` closes the dialog, after its
    // checks and a successful save.
    auto* ok = box->addButton(QStringLiteral("Elfogad"), QDialogButtonBox::ActionRole);
    ok->setObjectName(QStringLiteral("btnElfogad"));
    auto* cancel = box->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    // Auto-default is off, so Enter in a field presses neither button; Ctrl+Return triggers OK
    // instead.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    ok->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    connect(ok, &QPushButton::clicked, this, &Tfrm_TorzsCsvExp_Szerkeszt::elfogad);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(box);
}

QLineEdit* Tfrm_TorzsCsvExp_Szerkeszt::field(const QString& column) const {
    return fields_.value(column);
}

bool Tfrm_TorzsCsvExp_Szerkeszt::load(int key) {
    // Categories are refilled on every load from the distinct values already stored, and the combo
    // stays editable for new ones.
    kategoria_->clear();
    QStringList categories;
    sqlFillList(categories, QStringLiteral("SELECT DISTINCT kategoria FROM csvexp ORDER BY 1;"));
    kategoria_->addItems(categories);
    masterdata::CsvExpStore store;
    if (key == -1) {
        rec_ = masterdata::CsvExp();
    } else {
        const auto r = store.read(key);
        if (!r)
            return false;
        rec_ = *r;
    }
    const auto& t = masterdata::csvExpTable();
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        it.value()->setText(t.value(rec_, it.key()).toString());
    kategoria_->setCurrentText(rec_.kategoria);
    ftpKell_->setChecked(rec_.ftp_kell);
    grafikon_->setChecked(rec_.ezgrafikon);
    // Out-of-range codes fall back to semicolon (button 0) and to no qualifier (button 2), so a
    // button is always checked when `elfogad` reads the groups.
    hatarolo_->button(rec_.hatarolo >= 0 && rec_.hatarolo <= 3 ? rec_.hatarolo : 0)
        ->setChecked(true);
    szovegjelolo_->button(rec_.szovegjelolo >= 0 && rec_.szovegjelolo <= 2 ? rec_.szovegjelolo : 2)
        ->setChecked(true);
    // The stored password is never read back: the field stays empty, and
    // only a typed one replaces it.
    password_->clear();
    // Stars as a placeholder only tell the user a password is stored; the text itself stays empty.
    password_->setPlaceholderText(key != -1 && store.hasPassword(key) ? QStringLiteral("********")
                                                                      : QString());
    sql_->setText(rec_.szoveg_sql.value_or(QString()));
    // The column list is refreshed only when there is a statement, so a new definition opens
    // without querying the server.
    if (!sql_->text().trimmed().isEmpty())
        mezoListaFrissit();
    return true;
}

void Tfrm_TorzsCsvExp_Szerkeszt::mezoListaFrissit() {
    try {
        std::unique_ptr<TExportSource> src = sqlExportSource(sql_->text());
        columns_->clear();
        for (const TExportField& f : src->fields())
            columns_->addItem(f.name);
    } catch (const SqlError& e) {
        msgError(QStringLiteral("Hibás SQL: ") + e.message(), this);
    }
}

void Tfrm_TorzsCsvExp_Szerkeszt::elfogad() {
    const auto& t = masterdata::csvExpTable();
    // Starting from the loaded record keeps the key and any column without an editor.
    masterdata::CsvExp r = rec_;
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        t.setValue(r, it.key(), it.value()->text());
    r.kategoria = kategoria_->currentText().trimmed();
    r.ftp_kell = ftpKell_->isChecked();
    r.ezgrafikon = grafikon_->isChecked();
    // A group with no checked button is saved as code 0.
    r.hatarolo = hatarolo_->checkedId() < 0 ? 0 : hatarolo_->checkedId();
    r.szovegjelolo = szovegjelolo_->checkedId() < 0 ? 0 : szovegjelolo_->checkedId();
    r.szoveg_sql = sql_->text();
    if (r.csvexp_nev.trimmed().isEmpty()) {
        msgError(QStringLiteral("Az export nevét meg kell adni."), this);
        fields_.value(QStringLiteral("csvexp_nev"))->setFocus();
        return;
    }
    const std::optional<QString> password =
        password_->text().isEmpty() ? std::nullopt : std::optional<QString>(password_->text());
    try {
        masterdata::CsvExpStore().save(r, password);
    } catch (const SqlError& e) {
        msgError(QStringLiteral("Hiba a mentés közben\r\n") + e.message(), this);
        return;
    }
    // `savedKey` reads `rec_`, so it only changes after a successful save.
    rec_ = r;
    accept();
}

void Tfrm_TorzsCsvExp_Szerkeszt::showEvent(QShowEvent* e) {
    // The window position is restored when the dialog is shown and saved in `done`, which runs for
    // both accept and reject.
    dialogPosLoad(this, true);
    QDialog::showEvent(e);
}

void Tfrm_TorzsCsvExp_Szerkeszt::done(int r) {
    dialogPosSave(this, true);
    QDialog::done(r);
}

void csvExpLista(QWidget* parent) {
    Tfrm_TorzsCsvExp f(parent);
    f.open();
    f.exec();
}

int csvExpSzerkeszt(int key, QWidget* parent) {
    // The module is checked first because the editor's constructor calls `value()` on it
    // unchecked.
    if (const Result<sqleditor::NewSqlEditor> module = sqlEditorModule(); !module.ok()) {
        msgError(module.error(), parent);
        return -1;
    }
    Tfrm_TorzsCsvExp_Szerkeszt f(parent);
    // A key that names no definition ends the edit with -1, the same result as a cancel.
    if (!f.load(key))
        return -1;
    if (f.exec() != QDialog::Accepted)
        return -1;
    return f.savedKey();
}
