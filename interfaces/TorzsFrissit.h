#pragma once
// The windows "Cikktörzs frissítés" and "Ügyféltörzs frissítés": a delimited
// text from a file, a web address or (items) the clipboard, its header as a
// check list of columns, and the import of the ticked columns into the items
// or customers with a result of inserted, updated, skipped and refused rows.

#include "interfaces/TorzsImport.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QToolBar;

class Tfrm_TorzsFrissit : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_TorzsFrissit(TorzsCel cel, QWidget* parent = nullptr);

    // Loading the text: the local file, the download, the clipboard.
    bool FileBetolt();
    bool Letoltes();
    void Vagolaprol();
    // Shows Text and rebuilds the column list from its first line.
    void SzovegMutat(const QString& text);
    // "Import indítása"; the result, or an empty one with its error.
    TorzsEredmeny Import();
    // "Megszakítás": the running import stops after the rows it checked.
    void Megszakit() { stop_ = true; }
    // Closing while work runs stops the work first.
    void reject() override;

    QString localFile() const;
    QString httpAddress() const;
    QString downloadTarget() const;
    void setPaths(const QString& local, const QString& http, const QString& target);

    QComboBox* eleres = nullptr;
    QLineEdit* eLocFile = nullptr;
    QLineEdit* eHttp = nullptr;
    QLineEdit* eLocal = nullptr;
    QCheckBox* cbUtf8 = nullptr;
    QRadioButton* modszer[3] = {nullptr, nullptr, nullptr};
    QCheckBox* cbCsakUj = nullptr;
    QTabWidget* tabs = nullptr;
    QPlainTextEdit* szoveg = nullptr;
    QTableWidget* mezok = nullptr;
    QListWidget* oszlopok = nullptr;
    QProgressBar* progress = nullptr;

private:
    QAction* command(QToolBar* bar, const char* name, const char* caption, const QKeySequence& key,
                     void (Tfrm_TorzsFrissit::*slot)());
    void megnyit();
    void mentes();
    void letolt();
    void importal();
    void eleresValtozott();
    QString formName() const;

    TorzsCel cel_;
    QAction* aLetolt_ = nullptr;
    QAction* aMegszakit_ = nullptr;
    bool running_ = false;
    bool stop_ = false;
};

// The item window with the remembered paths (the local file is loaded at
// once when it exists); the paths are kept when it closes.
void cikktorzsFrissitAblak(QWidget* parent = nullptr);
// The customer window with the fields of the customer table listed.
void ugyfelFrissitAblak(QWidget* parent = nullptr);
