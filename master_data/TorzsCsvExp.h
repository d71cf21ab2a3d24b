#pragma once
// Export definitions: a stored statement whose result is written as
// delimited Windows-1250 text to a file, to the clipboard, or to a file that
// is then uploaded to an FTP server. The list runs them; administrators
// keep them in the editor.

#include "foundation/result/Result.h"
#include "master_data/TorzsLista.h"
#include "master_data/data/CsvExp.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QButtonGroup;
class QTabWidget;
namespace sqleditor {
class SqlEditor;
}

// The delimited text of a statement's result: a header line of the column
// names, then one line per row; every value between the qualifiers and
// followed by the separator (the last one too), large objects as "BLOB",
// every line ending with CR LF. Only one statement that returns rows is
// run: anything else throws SqlError before a row is read.
QString csvExpSzoveg(const QString& sql, int hatarolo, int szovegjelolo);

// Runs a definition to the clipboard or to its file (Windows-1250, no
// byte-order mark, replacing the file; a relative name is taken in the data
// folder). Returns the path written (empty for the clipboard), or why the
// file cannot be written; throws SqlError.
Result<QString> csvExpFuttat(const masterdata::CsvExp& def, bool toClipboard);

class Tfrm_TorzsCsvExp : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsCsvExp(QWidget* parent = nullptr);
    QAction* aExport = nullptr;
    QAction* aFtpExport = nullptr;
    QAction* aVagolap = nullptr;
    QAction* aSorTorles = nullptr;

    void exportFile();
    void exportFtp();
    void exportClipboard();

private:
    std::optional<masterdata::CsvExp> current();
    QString runToFile(const masterdata::CsvExp& def);
    void updateFtp();
};

class Tfrm_TorzsCsvExp_Szerkeszt : public QDialog {
    Q_OBJECT
public:
    // The SQL editor module must be at hand (sqlEditorModule(); csvExpSzerkeszt
    // checks it before making the window).
    explicit Tfrm_TorzsCsvExp_Szerkeszt(QWidget* parent = nullptr);
    // Loads the definition of Key, or a new one for -1; false when Key
    // names none.
    bool load(int key);
    // The result columns of the editor's statement; "Hibás SQL: " when the
    // server refuses it (the list keeps its items).
    void mezoListaFrissit();
    // Checks and saves; closes with OK.
    void elfogad();
    int savedKey() const { return rec_.csvexp; }

    QLineEdit* field(const QString& column) const;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    masterdata::CsvExp rec_;
    QMap<QString, QLineEdit*> fields_;
    QComboBox* kategoria_;
    QCheckBox* ftpKell_;
    QCheckBox* grafikon_;
    QLineEdit* password_;
    QButtonGroup* hatarolo_;
    QButtonGroup* szovegjelolo_;
    sqleditor::SqlEditor* sql_;
    QListWidget* columns_;
    QTabWidget* pages_;
};

void csvExpLista(QWidget* parent = nullptr);
// The key of the saved definition, or -1 when cancelled; -1 as Key: a new one.
int csvExpSzerkeszt(int key, QWidget* parent = nullptr);
