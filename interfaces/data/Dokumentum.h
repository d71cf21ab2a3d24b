#pragma once
// The document store's data: its settings (vx_beallit; the FTP password is
// a secret column read only through its routine) and the rows of the files
// stored there (dokumentum), each write one unit of the transaction guard
// with every value bound. It alone writes dokumentum; vx_beallit is written
// by the settings' store.

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace vestoradata {

struct Beallitas {
    QString host;     // ftp_host
    QString user;     // ftp_username
    QString password; // ftp_password, through sp_ftp_jelszo
    QString mappa;    // ftp_mappa; empty: the login folder
    QString betoltphp;
};

// Reads the settings row and the password. Throws SqlError (a refused right).
Beallitas beallitasOlvas();

// A stored file's row.
struct Dokumentum {
    int dokumentum = 0;
    int ugyfel = 0;
    QString leiras;
    QString eredetifilenev;
    QString ujfilenev;
    QString teljesfilenev;
    QString tipus;
    qint64 filemeret = 0;
    int szla = -1;
    int mozgas = -1;
    bool ezszamla = false;
    bool ezmozgas = false;
};

class DokumentumStore {
public:
    // Inserts the row; its key.
    int insert(const Dokumentum& d) const;
    std::optional<Dokumentum> read(int key) const;
    void remove(int key) const;
    // The rows uploaded before Day (Older) or after it; that day's stay.
    QList<Dokumentum> byDay(const QDate& day, bool older) const;
    // The size of every stored file together.
    qint64 totalSize() const;

    // The letters: the invoices' rows whose letter was not requested yet,
    // in key order, and the largest key now.
    QList<int> lettersDue() const;
    int lastKey() const;
    // Marks the row's letter requested; false when it was marked already
    // (another workstation requests it).
    bool claimLetter(int key) const;
    // The letter's request failed: the row waits for the next run.
    void letterFailed(int key) const;
    // Every row up to LastKey that needs no letter counts as processed.
    void markProcessedUpTo(int lastKey) const;
};

} // namespace vestoradata
