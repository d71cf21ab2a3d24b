#pragma once
// The customer editor and the small dialog a new customer starts with.

#include "master_data/RekordSzerkeszt.h"
#include "master_data/data/Ugyfel.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The start dialog: customer type, tax number and country.
class Tfrm_UjUgyfel : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_UjUgyfel(QWidget* parent = nullptr);
    int tipus() const;
    void setTipus(int tipus);
    // The tax number as displayed (with its dashes) and the country code.
    QString adoszam() const;
    QString orszag() const;
    // OK: the checks; false (with the message) keeps the dialog open.
    bool ok();

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    QRadioButton* tipusok_[3];
    QLineEdit* adoszam_;
    QLineEdit* orszag_;
};

// Runs the start dialog; true on OK. The three values are written in every
// case: the last chosen type, the tax number as displayed, the country.
bool ujUgyfelTipus(int& tipus, QString& adoszam, QString& orszag);

// A domestic taxpayer already stored under the first eight characters of
// the tax number (deleted customers count too): its key after the
// error box "Már létező ügyfél: ...", or -1 when there is none.
int ugyfelLetezoAdoszam(const QString& adoszam);

class Tfrm_TorzsUgyfel : public RekordSzerkeszt {
    Q_OBJECT
public:
    explicit Tfrm_TorzsUgyfel(QWidget* parent = nullptr);

    // Editing: loads the customer (false when there is none). New (key
    // -1): the defaults for the type (false when the taxpayer query refused
    // the number), then the prefill line when given.
    bool load(int ugyfel, int tipus = -1, const QString& adoszam = QString(),
              const QString& orszag = QString(), const QString& elotolt = QString());
    QLineEdit* edit(const QString& field) const;

    // Applies a customer line of 28 fields to the record.
    void elotolt(const QString& sor);
    // A postcode field was left: fills the city (and a Budapest district).
    void irszElhagyva(bool szamlazasi);
    // The taxpayer query button.
    void adoszamLekerdezes();
    // The document-store password reset button.
    void jelszoAlaphelyzet();
    // Copy buttons.
    void cimMasol();
    void nevKapcsolatba();
    void nevSzallitasiba();

    // OK: the checks, then the save; false (with the message or the
    // question answered No) keeps the dialog open with nothing saved.
    bool ok() override;
    int savedKey() const { return saved_; }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void build();
    QString check(QString& focusField);
    bool save();
    void showNames();
    void storeAll();
    void showAll();

    masterdata::Ugyfel rec_;
    bool new_ = true;
    int saved_ = -1;
    QLineEdit* key_ = nullptr;
    QLabel* fiztipNev_ = nullptr;
    QLabel* csoportNev_ = nullptr;
    QLabel* termdijNev_ = nullptr;
    QTabWidget* tabs_ = nullptr;
};

// Opens the editor on a customer (-1: a new one, started with the start
// dialog unless a prefill line is given). Result: the saved customer's key,
// an existing customer's key with the same tax number, or -1.
int ugyfelSzerkeszt(int ugyfel, const QString& elotolt = QString());
