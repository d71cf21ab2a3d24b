#pragma once
// The invoice import folder: the dialog "Számla import betöltés" reads every
// interchange file ("*.szla") and then every tax-audit invoice XML ("*.xml")
// of the folder into drafts, and moves each file it read into the subfolder
// "Ready"; a file it could not read stays where it is.

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLineEdit;
class QProgressBar;

// What a folder run did: the drafts made and the messages shown.
struct TImportFutas {
    QList<int> documents;
    QStringList messages;
};

// Reads the folder's files (interchange files first, both in name order).
TImportFutas szlaImportMappa(const QString& folder, bool onlyNormal,
                             const std::function<void(int done, int total)>& progress = {});

// Reads one file by its extension (".szla" an interchange file, anything
// else tax-audit XML) and moves it into the "Ready" subfolder of the import
// folder setting; the file given on the command line. The messages are
// shown; the drafts made are returned.
QList<int> szlaImportFile(const QString& path, QWidget* parent = nullptr);

class Tfrm_SzlaImport : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_SzlaImport(QWidget* parent = nullptr);
    // "Betölt": the folder run on the folder setting.
    void Betolt();
    void Tallozas();

    QLineEdit* edMappa = nullptr;
    QCheckBox* cbNormal = nullptr;
    QProgressBar* progress = nullptr;

protected:
    void done(int r) override;
};

void szlaImportAblak(QWidget* parent = nullptr);
