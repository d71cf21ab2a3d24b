#pragma once
// The item editor: one item record, shown through the field binding and
// written back through the item store when the user confirms.

#include "master_data/RekordSzerkeszt.h"
#include "master_data/data/Cikk.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

class Tfrm_CikkSzerkeszt : public RekordSzerkeszt {
    Q_OBJECT
public:
    explicit Tfrm_CikkSzerkeszt(QWidget* parent = nullptr);

    // Loads the item with this code; an empty code starts a new item with
    // the defaults of the settings. False when the code names no item.
    bool load(const QString& code);
    QLineEdit* edit(const QString& field) const;

    // The price fields' leave events.
    void nettoBol();
    void bruttoBol();
    // The VAT code picker returned a code.
    void afakodValasztva(int afakod, const QString& tm, const QString& nev, const Decimal& kulcs);
    // The packaging picker returned a kind.
    void csomagolasValasztva(int csomagolas, const QString& nev);

    // The OK button: checks, saves and closes; false (with the message, the
    // dialog open and nothing saved) when a check or the save fails.
    bool ok() override;
    QString savedCode() const { return saved_; }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void build();
    void buildFields();
    QLineEdit* addMoney(const QString& field);
    void storeAll();
    void showAll();
    bool recompute(bool fromNet);
    void showPrices();
    void setDerivedLook();
    QString check();
    bool save();

    masterdata::Cikk rec_;
    bool new_ = true;
    QString saved_;
    QTabWidget* tabs_ = nullptr;
    QWidget* page1_ = nullptr;
    QWidget* page2_ = nullptr;
    QLabel* afakodNev_ = nullptr;
    QLabel* csomagolasNev_ = nullptr;
    QComboBox* kategoria_ = nullptr;
    QComboBox* szarmazas_ = nullptr;
    QComboBox* mert_ = nullptr;
    QComboBox* kodtipus_ = nullptr;
    QComboBox* kulonb_ = nullptr;
    QPlainTextEdit* megjegyzes_ = nullptr;
};

// Opens the editor on the item with this code (empty: a new item). On OK
// the row is written and Saved holds its code (result true); on cancel Saved
// is emptied (result false).
bool cikkSzerkeszt(const QString& code, QString& saved);
