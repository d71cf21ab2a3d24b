#pragma once
// The settings window: ten pages over the program-wide settings row, the
// document store's row and the workstation's own values (printers, PDF
// output, start tab, document filter, logo files, the online client's two
// start switches). Nothing is saved until OK, and then everything at once:
// a value that is not valid is refused with its message and nothing is
// stored.

#include "foundation/settings/BeallitTar.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QTabWidget;
class QVBoxLayout;

class Tfrm_Beallit : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Beallit(QWidget* parent = nullptr);

    // Fills the fields from the tables and the settings record. Throws SqlError.
    void betolt();
    // The OK button's work: checks every field, then saves the tables in
    // one transaction and the workstation's values into the settings
    // record, and warns that a restart is needed. False, with a message and
    // nothing saved, when a value is refused or the save fails.
    bool mentes();

private:
    struct Kotes {
        const onerow::Table* tabla;
        QString oszlop;
        QString felirat;
        QWidget* widget;
    };

    QWidget* newPage(const QString& title, QVBoxLayout*& layout);
    QFormLayout* group(QVBoxLayout* page, const QString& title);
    void bind(const onerow::Table& t, const char* column, const QString& caption, QWidget* w);
    QCheckBox* flag(QFormLayout* f, const char* column, const QString& caption);
    QLineEdit* edit(QFormLayout* f, const char* column, const QString& caption);
    QComboBox* combo(QFormLayout* f, const char* column, const QString& caption,
                     const QStringList& items, bool editable);
    QButtonGroup* radios(QFormLayout* f, const QString& name, const QString& caption,
                         const QStringList& items, int columns);
    QLineEdit* pickField(QFormLayout* f, const QString& name, const QString& caption,
                         const std::function<void()>& pick, const std::function<void()>& clear);
    QLineEdit* browseField(QFormLayout* f, const QString& name, const QString& caption,
                           const std::function<void(QLineEdit*)>& browse);
    QLineEdit* secretField(QFormLayout* f, const QString& name, const QString& caption);

    void buildGeneral();
    void buildItems();
    void buildInvoices();
    void buildVat();
    void buildClauses();
    void buildModules();
    void buildPictures();
    void buildPrinters();
    void buildOnline();
    void buildVestora();

    void pickPaymentType();
    void pickCurrency();
    void pickVatCode();
    void pickItem(const char* column);
    void clearItem(const char* column);
    void showVatName();

    QLineEdit* field(const QString& name) const;
    // Shows the field's page, focuses it and shows the message.
    void refuse(QWidget* w, const QString& message);
    // Creates the folder when it is missing; false (refused) when it cannot be.
    bool folderReady(QLineEdit* w, const QString& caption);

    QTabWidget* tabs_;
    QList<Kotes> kotesek_;
    beallit::Adatok adatok_;
    QButtonGroup* szures_ = nullptr;
    QButtonGroup* aktivFul_ = nullptr;
    QButtonGroup* szlaforma_ = nullptr;
};

// Shows the settings window modally.
void beallitSzerkeszt(QWidget* parent = nullptr);
