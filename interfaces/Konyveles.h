#pragma once
// Accounting exports: the Kulcs-Soft files (".csv", ".001", ".002", "|"
// separated) and the Novitax files (";" separated invoices and customers),
// written from their server views in Windows-1250 with CR LF, and their two
// windows.

#include "foundation/result/Result.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QCheckBox;
class QSqlQuery;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class THaladas;

// Sql run forward only with its Values bound, decimals exact; throws SqlError.
QSqlQuery konyvelesLekerdezes(const QString& sql, const QVariantList& values);

// Called after each row written with the rows done and the rows expected
// (-1 when not known); false stops the export.
using TKonyvelesProgress = std::function<bool(qint64 done, qint64 total)>;

// Writes every row of Sql (its Values inlined as literals, the rows streamed
// from a connection of its own, dates as "yyyy.mm.dd") to Path: per row an optional
// row number, then each column not in Excluded, each value followed by Sep
// (a ";" inside a value becomes ",", Sep and line breaks a space). The file
// replaces Path only when it was written whole, readable by the user only.
// Returns the rows written, -1 when Progress stopped it (nothing is then
// written and an earlier Path stays as it was), or the failure "A fájl nem
// írható: ..." when the file cannot be written (nothing is then written);
// throws SqlError. With Header the first line holds the column names the
// same way.
Result<qint64> konyvelesFajl(const QString& sql, const QVariantList& values, const QString& path,
                             QChar sep, const QStringList& excluded, bool rowNumber,
                             bool header = false, const TKonyvelesProgress& progress = {});

// The Kulcs-Soft selection.
struct TKulcsValasztas {
    QDate from, to;
    enum Datum { Kiadas, Teljesites, Mindketto } datum = Kiadas;
    QDate from2, to2; // the fulfilment period of Mindketto
    int fiztip = -1;  // payment type filter; -1 none
    int telephely = -1;
    QString adoszam; // tax number filter; empty none
    bool fiztipSzuro = false, telephelySzuro = false, adoszamSzuro = false;
};
// The three files: Path (".csv"), and Path with ".001" and ".002", put in
// place together. Each returns false when Progress stopped it, or the
// failure of a file that cannot be written (nothing is then written).
Result<bool> kulcsExport(const TKulcsValasztas& v, const QString& path,
                         const TKonyvelesProgress& progress = {});
// The Novitax invoices of the period (by issue date) and the customers.
Result<bool> novitaxSzamlak(const QDate& from, const QDate& to, const QString& path,
                            const TKonyvelesProgress& progress = {});
Result<bool> novitaxUgyfelek(const QString& path, const TKonyvelesProgress& progress = {});

class Tfrm_Kulcs : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Kulcs(QWidget* parent = nullptr);
    void Legyujtes();
    QDateEdit* dtTol = nullptr;
    QDateEdit* dtIg = nullptr;
    QRadioButton* rbKiadas = nullptr;
    QRadioButton* rbTelj = nullptr;
    QRadioButton* rbMindketto = nullptr;
    QCheckBox* cbFiztip = nullptr;
    QCheckBox* cbTelephely = nullptr;
    QCheckBox* cbAdoszam = nullptr;
    QLineEdit* edFiztip = nullptr;
    QLineEdit* edTelephely = nullptr;
    QLineEdit* edAdoszam = nullptr;
    THaladas* haladas = nullptr;

private:
    int fiztip_ = -1;
    int telephely_ = -1;
};

class Tfrm_Novitax : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Novitax(QWidget* parent = nullptr);
    void Legyujtes();
    QDateEdit* dtTol = nullptr;
    QDateEdit* dtIg = nullptr;
    QCheckBox* cbSzamlak = nullptr;
    QCheckBox* cbUgyfelek = nullptr;
    THaladas* haladas = nullptr;
};

void kulcsAblak(QWidget* parent = nullptr);
void novitaxAblak(QWidget* parent = nullptr);
