#pragma once
// The edit dialog of one connection profile of the list "Tárhelyek".

#include "foundation/db/ConStr.h"

#include <QDialog>
#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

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
