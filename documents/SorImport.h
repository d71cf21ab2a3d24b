#pragma once
// Lines brought into a document many at once: the line-import dialog
// "Sorok hozzáadása import", the reading of its text in the three
// arrangements, and the quick-lines window "Gyors számlakészítés" over every item.

#include "documents/data/Document.h"
#include "foundation/money/Decimal.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QModelIndex;
class QPlainTextEdit;
class QTableView;
class QStandardItemModel;

// The nine column flags, in the order of the settings' letters.
inline constexpr int kSorImportMezok = 9;

// What the reading needs to know of the document and the settings.
struct TSorImportKorulmeny {
    int elojel = 1;         // -1 for a document of kind "J"
    bool nullaAfa = false;  // reverse charge or not VAT-liable: VAT code 0 forced
    bool adomentes = false; // the seller is VAT-exempt
    int alapAfakod = 1;     // the settings' default VAT code (arrangement 2)
};

// One line read from the text; the price is empty when the text carries
// none (the customer's own price of the item is taken then).
struct TSorImportSor {
    int index = 0; // counts lines (groups in arrangement 0) from 0
    QString cikkszam, nev, megj, kategoria, vtsz, gariido, adattorlo;
    Decimal db = 1;
    std::optional<Decimal> ar;
    bool afakodKell = false;
    int afakod = 1;
    QStringList gyszamok;
};

struct TSorImportOlvasas {
    QList<TSorImportSor> sorok;
    QStringList hibak; // the lines that could not be read, with the reason
};

// Reads Text in arrangement Rend (0, 1, 2) with the flags Mezo ("I"/"N").
// A line that cannot be read (no item code, too few fields, a number that
// is not one, a group cut short) goes to the error list and is not added.
TSorImportOlvasas sorImportOlvas(const QString& text, int rend, const QString& mezo,
                                 const TSorImportKorulmeny& k);

// The text of a file in UTF-8 (with or without its mark) or, when it is no
// valid UTF-8, in Windows-1250.
QString sorImportFajlSzoveg(const QByteArray& bytes);

class Tfrm_SorHozzaImport : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_SorHozzaImport(QWidget* parent = nullptr);

    QPlainTextEdit* szoveg() const { return text_; }
    QCheckBox* athelyez() const { return move_; }
    // "Megnyit": loads a file (false with a message when it cannot be read).
    bool megnyit(const QString& path);
    QString fajl() const { return file_; }
    // "Elfogad": the flags, the arrangement and the folder into the settings.
    void elfogad();

private:
    QPlainTextEdit* text_;
    QList<QCheckBox*> flags_;
    QComboBox* rend_;
    QCheckBox* move_;
    QLineEdit* folder_;
    QString file_;
};

// The dialog: Text receives the text on "Elfogad", empty on "Mégsem".
// MoveFile receives the loaded file to move into the archive folder once
// the lines are saved (empty when none or not asked for).
void sorImportAblak(QString& text, QString* moveFile = nullptr);

// Moves a loaded file into the archive folder of the settings; false (and
// the file left in place) when the folder is not set or the move fails.
bool sorImportArchival(const QString& file);

// ---- quick lines ----

class Tfrm_MindHozza : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_MindHozza(QWidget* parent = nullptr);
    QTableView* grid() const { return grid_; }
    QStandardItemModel* model() const { return model_; }
    // The lines of the items given a quantity (net prices), in item order.
    QList<docdata::DocumentLine> sorok() const;
    // "Kész": refused with a message while a price or quantity is no number.
    void accept() override;

private:
    static bool szamOszlop(int column);
    static bool szamRendben(const QString& text);
    void hibasSzam(const QModelIndex& index);
    QTableView* grid_;
    QStandardItemModel* model_;
};

// The quick-lines window: on "Kész" the lines of every item whose quantity
// times net price is not 0; empty when cancelled or nothing was entered.
QList<docdata::DocumentLine> mindHozzaSorok();
