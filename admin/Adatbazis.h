#pragma once
// The connection list "Tárhelyek": the profiles of the settings file, their
// test, the backups of a profile's database and the workstation accounts.

#include "foundation/db/ConStr.h"

#include <QDialog>
#include <QList>
#include <QString>

class IniFile;
class QLineEdit;
class QProgressBar;
class QTableWidget;
class QWidget;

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
