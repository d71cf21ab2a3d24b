#pragma once
// The document store's daily send: the day's documents of the customers who
// take part in the store, handed over in one run. Every document is claimed
// on the server before it is sent, so two workstations running the same
// day send each one once; a document whose send failed keeps its PDF and
// its reason and is sent by the next run; a stop ends the run between two
// documents. Every document that reached the store is logged.

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class TListDataset;

// A document of the day to send.
struct VestoraNapiSor {
    int szla = 0;
    int ugyfel = 0;
    QString szlastr;
    QString leiras; // the document kind's name
};

// The day's documents of the store's customers: booked invoices, modifying
// and cancelling documents, and proformas in any state, in key order.
QList<VestoraNapiSor> vestoraNapiSorok(const QDate& day);

// How a run sends.
enum class VestoraMod {
    Ftp,     // the PDF copy (printed when missing) stored by FTP with its row
    Meglevo, // only the PDF copies already made are stored by FTP
    Web,     // through the store's web script with a letter text
};

struct VestoraFuttatas {
    VestoraMod mod = VestoraMod::Ftp;
    bool nyomtat = true;  // Ftp: print the PDF copies that are missing
    bool ftp = true;      // Ftp: store them; otherwise only the PDFs are made
    int levelSzoveg = 0;  // Web: the letter text
    int pdfVarMs = 15000; // how long a PDF copy is waited for
    // Pos of Max, called before each document; Max 0 at the end.
    std::function<void(int pos, int max)> haladas;
    // Asked before each document: true ends the run there.
    std::function<bool()> leall;
};

struct VestoraEredmeny {
    int kuldve = 0;    // reached the store in this run
    int kihagyva = 0;  // sent before, or being sent by another workstation
    QStringList hibak; // "number: reason" of each failed document
    bool leallitva = false;
};

// Sends the documents one by one as Futtatas says.
VestoraEredmeny vestoraKuldes(const QList<VestoraNapiSor>& sorok, const VestoraFuttatas& futtatas);

// The letters of the stored invoices not yet announced (the old way): each
// row is marked announced before its address is fetched, so two
// workstations announce it once; a call that fails is marked back and
// listed. The rows that need no letter are marked processed too.
VestoraEredmeny vestoraLevelek(const std::function<void(int, int)>& haladas = {});

// The window of the daily send, captioned with the store's name.
class Tfrm_Vestora : public QDialog {
    Q_OBJECT
public:
    Tfrm_Vestora(const QDate& day, QWidget* parent = nullptr);
    QAction* action(const QString& name) const;
    // Ends the run after the document being sent now.
    void Leallit() { stopAsked_ = true; }

protected:
    void reject() override;

private:
    void PdfGeneralas();
    void FtpFeltoltes();
    void Levelek();
    void Futtat(VestoraFuttatas f);
    // The progress bar at Pos of Max (hidden at Max 0), the window painted.
    void Haladas(int pos, int max);
    void Kesz(const VestoraEredmeny& r);
    void Frissit();

    QDate day_;
    TListDataset* list_;
    QTableView* grid_;
    QProgressBar* bar_;
    QPushButton* stop_;
    QCheckBox* nyomtat_;
    QCheckBox* ftp_;
    QLabel* count_;
    QLabel* tarhely_;
    bool running_ = false;
    bool stopAsked_ = false;
};

void vestoraNapiKuldes(const QDate& day, QWidget* parent = nullptr);
