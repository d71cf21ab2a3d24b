#pragma once
// The user list "Felhasználók adatai" and the user editor, for
// administrators only.

#include <QDialog>
#include <QSqlRecord>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// The check boxes of the editor: column and caption.
struct FelhasznaloJog {
    const char* column;
    const char* caption;
};
extern const FelhasznaloJog kFelhasznaloJogok[14];

class Tfrm_FelhasznaloSzerkeszt : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_FelhasznaloSzerkeszt(QWidget* parent = nullptr);

    // The row to edit; Insert says whether saving inserts it.
    void setRow(const QSqlRecord& row, bool insert);
    // The row as the fields show it.
    QSqlRecord row() const;

    QCheckBox* check(const QString& column) const;

    // "Jelszó visszaállítás": a new random first password in "Első
    // jelszó", saved with the row.
    void jelszoVisszaallit();
    // The site picker; a chosen site is stored and its name shown.
    void telephelyValaszt();
    void telephelyValasztva(int telephely);
    // The clear button: no site.
    void telephelyTorol();
    // "OK": saves the row; "Hiányos adat megadás" when the table refuses it.
    // A first password given with it is shown once more in a message box,
    // to hand over; the user must change it at his first login.
    bool ment();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showSite();
    // A random first password to offer; empty after telling why there is none.
    QString offeredPassword();

    QSqlRecord row_;
    bool insert_ = false;
    QString originalKey_;
    QLineEdit* edKod_;
    QLineEdit* edNev_;
    QLineEdit* edJelszo_;
    QLabel* lbTelephely_;
    QList<QCheckBox*> checks_;
};

class Tfrm_Felhasznalo : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Felhasznalo(QWidget* parent = nullptr);

    void reload();
    QTableWidget* grid() const { return grid_; }
    int rowCount() const;
    // The felhasznalo row under the cursor (empty when none).
    QSqlRecord currentRow() const;
    bool locate(const QString& felhasznalo);

    // The row "Új Felhasználó" starts with: every flag "N" except
    // bejovotlathat, no site (the editor offers the first password).
    static QSqlRecord ujSor();
    // "Töröl" after the question "Valóban töröljem a sort?".
    bool torol();

private:
    void uj();
    void szerkeszt();

    QTableWidget* grid_;
    QList<QSqlRecord> rows_;
};

// "Felhasználók": opens the user list; administrators only.
void felhasznaloLista(QWidget* owner = nullptr);
// Shows the editor over Row; true when it was saved.
bool felhasznaloSzerkeszt(QSqlRecord& row, bool insert, QWidget* owner = nullptr);
