#pragma once
// The client of the document store: a file is stored on the store's FTP
// server and gets its dokumentum row only once the whole file arrived; the
// store's web script is told of it by its notification address (fetched
// only over http or https). The browser lists the stored files, searches
// and exports them, and deletes files one by one or by date: the file on
// the FTP server and its row together. The FTP password and the store's
// addresses never appear in a message.

#include "foundation/result/Result.h"
#include "interfaces/data/Dokumentum.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QTableView;
class TListDataset;

// The notification address: Betoltphp with every "betoltes" made
// "csakemil" (ignoring case), cut at its first "?", followed by
// "?dokumentum=" + the key + "&ids=" + Ids. Empty when the result is no
// http or https address.
QString vestoraErtesitoUrl(const QString& betoltphp, int dokumentum, quint32 ids);

// One file to store.
struct VestoraFajl {
    int ugyfel = 0;
    int szla = -1;
    int mozgas = -1;
    bool ezszamla = false;
    bool ezmozgas = false;
    QString leiras;
    QString path;
};

// Stores the file: it is waited for up to WaitMs when it is not there yet,
// sent to the FTP server (into the store's folder, replacing one of the same
// name), then its row is written; with Level the store's script is told.
// The new row's key, or a Hungarian message (nothing recorded). ProgressStep, when given, is called
// at each of the six steps. SameUnit, when given, runs in the transaction that writes the row, with
// the new key: what it writes stands or falls with the row (a failure it
// returns undoes both and is returned as it came).
Result<int> vestoraFeltolt(const VestoraFajl& f, bool level, int waitMs = 3000,
                           const std::function<void(int)>& progressStep = {},
                           const std::function<Result<void>(int)>& sameUnit = {});

// Deletes a stored file: first from the FTP server, then its row. A file
// the server did not delete keeps its row; a failure with the reason.
Result<void> vestoraTorol(const vestoradata::Beallitas& b, const vestoradata::Dokumentum& d);

// "Vestora feltöltés": the dialog that stores one file.
class Tfrm_DokuFeltolt : public QDialog {
    Q_OBJECT
public:
    Tfrm_DokuFeltolt(const VestoraFajl& f, bool level, QWidget* parent = nullptr);
    int dokumentum() const { return dokumentum_; }
    void Feltolt();

private:
    VestoraFajl fajl_;
    QCheckBox* level_;
    QProgressBar* bar_;
    int dokumentum_ = 0;
};

// Opens the dialog for one file; the new row's key, 0 when none was made.
int dokuFeltoltes(const VestoraFajl& f, bool level, QWidget* parent = nullptr);

// The new way of sending a document: its PDF copy stored, then the store's
// web script told to take it with the letter text. A failure with the
// reason (no address of the store in it).
Result<void> vestoraWebKuld(int szla, int levelSzoveg);

// Logs, in the running unit, that the document reached the store: by whom,
// to the customer's address; a failure (the unit to be undone) when the
// document cannot be read.
Result<void> vestoraKuldesNaploz(int szla);

// Sends a document's PDF copy to the store, for customers that take part
// in it: through the store's web script (the new way, setting
// Ujvestora), or printed to PDF and uploaded through the dialog above.
// A document that reached the store is logged.
void szlaVestoraKuld(int ugyfel, int szla, int levelSzoveg, bool level, QWidget* owner = nullptr);

// Waits up to WaitMs for a file a printer is writing; false when it is not
// there by then.
bool vestoraFajlMegvan(const QString& path, int waitMs);
// A message of the FTP client with the store's address and password
// blanked out.
QString vestoraRejtett(const QString& msg, const vestoradata::Beallitas& b);

// "Dokumentumok": the browser of the stored files.
class Tfrm_DokuNez : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_DokuNez(QWidget* parent = nullptr);
    TListDataset* list() const { return list_; }
    QTableView* grid() const { return grid_; }
    QLineEdit* search() const { return search_; }
    QAction* action(const QString& name) const;

    void Keres(const QString& text);
    void Torol();
    // Older: the files uploaded before the day asked, else after it.
    void CsoportosTorol(bool older);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TListDataset* list_;
    QTableView* grid_;
    QLineEdit* search_;
};

void dokuNezAblak(QWidget* parent = nullptr);
