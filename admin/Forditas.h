#pragma once
// The translation editor "Fordítás": the captions of table nyelv, one
// language at a time, and the import of translations from a delimited file.

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

class Tfrm_Forditas : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Forditas(QWidget* parent = nullptr);

    // Reads the table ordered by the source text.
    void reload();
    QTableWidget* grid() const { return grid_; }

    // F1..F5: the language of the second column.
    void nyelvValaszt(int lang);
    // Moves to the first row whose source text begins with Text (letter case
    // ignored); false when none does.
    bool keres(const QString& text);
    // Stores the translation of the row in the chosen language.
    void forditasBeir(int row, const QString& text);
    // Imports a delimited file (header line skipped; fields split at ";",
    // "|" or TAB: source text and the five languages). A known source text
    // keeps its row. Returns the number of lines sent.
    int import(const QString& fileName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        int ny = 0;
        QString nyelv;
        QString lang[5];
    };
    void fill();
    void askImport();
    void cellChanged(QTableWidgetItem* item);

    QList<Row> rows_;
    int lang_ = 1;
    bool filling_ = false;
    QTableWidget* grid_;
    QLineEdit* edKeres_;
    QLabel* status_;
};

// "Nyelvek szerkesztés": administrators only.
void forditasSzerkeszt(QWidget* owner = nullptr);
