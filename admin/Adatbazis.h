#pragma once
// The connection list "Tárhelyek" with its edit dialog, and the backups of
// a database: the program's own SQL dump (optionally zipped) and a full
// dump made by mariadb-dump.

#include "foundation/db/ConStr.h"
#include "foundation/result/Result.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>

class QLineEdit;
class QProgressBar;
class QTableWidget;
class QToolButton;
class QWidget;

// ---- the program's own dump ----

// Writes the dump of every base table of the connection's database to
// FileName (created or replaced): per table "TRUNCATE t;" and its INSERT
// IGNORE statements in batches of 99 rows, then 100 rows each, lines ending
// in CR LF, an empty line for a table without rows (the document headers
// emptied first and written last, after their lines). It restores into a database made from the
// schema. An account that may not read everything (the program's own) backs up what it may read: a
// table with secret columns without them (its rows put in, or those columns updated, so a restore
// keeps the secrets already there), a table it may not read not at all. Returns what was left out
// (empty when nothing), also named in the file's first line. Throws SqlError on a server error and
// std::runtime_error when the file cannot be written.
QStringList backupDump(QSqlDatabase db, QProgressBar* progress, const QString& fileName);
// What a backup through Db's account would leave out (tables, or a table's
// secret columns), empty when it reads everything.
QStringList backupLeavesOut(QSqlDatabase db);
// The question asked before such a backup starts: what it leaves out, what
// that means for a restore, and where the full backups are.
QString backupLeavesOutQuestion(const QStringList& leftOut);
// The message that names what a backup left out.
QString backupLeftOutText(const QStringList& leftOut);

// Puts File into a new zip archive ZipName (replacing it) under its bare
// name, at the highest compression; the failure says why it could not.
Result<void> zipOneFile(const QString& zipName, const QString& file);

// The dump program: the stored path, else mariadb-dump or mysqldump from PATH.
QString dumpProgram(const QString& stored);
// Runs the dump program over the profile's database into FileName (zipped
// when FileName ends in ".zip"). The password reaches the program through a
// private option file, never its command line. Waits for it; the failure
// says why when it cannot start, fails, or leaves no result.
Result<void> fullBackup(const QString& program, const QString& profile, const QString& fileName);
// The argument list of the dump program (without the option file).
QStringList fullBackupArgs(const QString& profile, const QString& resultFile);

// ---- edit dialog ----

class Tfrm_Adatbazis_Szerkeszt : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Adatbazis_Szerkeszt(QWidget* parent = nullptr);
    void setProfil(const TConStr& p);
    TConStr profil() const;
    // The button beside the password: "*" or plain text.
    void jelszoMutat();
    // OK: a fingerprint typed other than the kept certificate's fetches
    // the server's certificate and keeps it when it has that fingerprint;
    // otherwise the dialog stays with the reason shown.
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLineEdit* edNev_;
    QLineEdit* edKiszolgalo_;
    QLineEdit* edFelhasznalo_;
    QLineEdit* edJelszo_;
    QLineEdit* edAdatbazis_;
    QLineEdit* edPort_;
    QLineEdit* edUjjlenyomat_;
    QString tanusitvany_;
};

// ---- list ----

class Tfrm_Adatbazis : public QDialog {
    Q_OBJECT
public:
    Tfrm_Adatbazis(bool mayEdit, bool mayChoose, QWidget* parent = nullptr);

    struct Row {
        TConStr p;
        QString verzio; // found by the last test while the list is shown
    };

    // Reads the profiles of the settings file and the dump program's path.
    void load(const IniFile& ini);
    // Writes the path and every row, renumbered from 1 in the list's order.
    void save(IniFile& ini) const;

    int current() const;
    void setCurrent(int row);
    // Sorts by a column: 0 display name, 1 database, 2 host, 3 port, 4 user,
    // 5 version.
    void sortBy(int column);
    // The profile text as the list stores it: every field followed by ";"
    // (the kept certificate only when there is one).
    static QString rowText(const TConStr& p);

    // Row commands; the dialogs are shown by the entry routines.
    bool ujSor(const TConStr& p);
    bool modosit(const TConStr& p);
    bool torol();
    bool teszt();
    bool mentes(const QString& fileName);
    bool teljesMentes(const QString& fileName);
    void valaszt();
    QString chosen() const { return chosen_; }
    // "Munkaállomás fiókok": the workstation accounts of the database in use.
    void munkaallomasok();
    // Puts a new account of this workstation into the profile the program
    // runs on (a new row when the list has none), and writes the list at
    // once; false (nothing changed) when the password could not be stored.
    bool sajatFiok(const QString& fiok, const QString& password);

private:
    void refresh();
    void uj();
    void szerkeszt();
    void askMentes();
    void askTeljesMentes();

    bool mayEdit_;
    QList<Row> rows_;
    int sortColumn_ = 0;
    QString chosen_;
    QTableWidget* grid_;
    QProgressBar* progress_;
    QWidget* panel_;
    QLineEdit* edDump_;
};

// "Tárhelyek": shows the list; on closing the settings file is rewritten.
// Chosen gets the profile picked with "Választ" (empty otherwise).
// Administrators only.
void adatbazisLista(bool mayEdit, bool mayChoose, QString& chosen, QWidget* owner = nullptr);
