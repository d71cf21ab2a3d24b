#pragma once
// What the lower subsystems ask of the main window, which they do not link:
// the shared document list, the two timers of the online status, the
// master-data pickers and the online taxpayer query whose windows and client
// live above the asking form. The main window registers its one
// implementation at start-up; until then, and in programs without a main
// window, windowServices() answers with one that does nothing, reports the list
// closed, has no picker and no query, and answers every pick "cancelled".

#include "foundation/result/Result.h"

#include <QString>

class QWidget;

// Answer of the online taxpayer query as the customer forms copy it (the
// online client's own record is converted into this one).
struct UgyfelAdozo {
    QString Nev;
    QString Orszag;
    QString Irsz;
    QString Varos;
    QString Cim;        // street name
    QString Kozterulet; // public-place kind
    QString Hazszam;
    QString Epulet;
    QString Lepcsohaz;
    QString Szint;
    QString Ajto;
};

// The failure of a taxpayer query for a number that is no Hungarian tax
// number (11 digits): nothing was asked. The forms show it in a box of its
// own before the query's failure message.
QString adoszamFormatumHiba();

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;
    // Whether the shared document list is open (a document view is shown).
    virtual bool documentListOpen() const = 0;
    // Re-reads the document list, staying on its row.
    virtual void refreshDocumentList() = 0;
    // Refreshes the document list once, Ms milliseconds from now.
    virtual void startListRefresh(int ms) = 0;
    // Switches the poll of the online status answers on or off.
    virtual void enableStatusPoll(bool on) = 0;
    // Whether the window sends the booked invoices whose report is still
    // waiting by itself (none does without a main window).
    virtual bool sendsWaitingReports() const { return false; }

    // The pickers answer what was chosen: a key, or -1 when cancelled; a
    // code, or the empty text when cancelled.
    // Site: (current site or -1, pick mode). Without a site picker the
    // login offers a plain choice of the active sites.
    virtual bool hasSitePicker() const { return false; }
    virtual int pickSite(int current, bool pick);
    // Payment type: (current or -1, pick mode).
    virtual int pickPaymentType(int current, bool pick);
    // The settings form's pickers: payment type with its name, currency,
    // VAT code with its name and rate (plain decimal text), item with its
    // name.
    virtual int pickPaymentTypeName(int current, QString& name);
    virtual QString pickCurrency(const QString& current);
    virtual int pickVatCode(int current, QString& name, QString& rate);
    virtual QString pickItem(QString& name);
    // The online taxpayer query: a valid taxpayer's data, or the reason
    // there are none.
    virtual bool hasTaxpayerQuery() const { return false; }
    virtual Result<UgyfelAdozo> queryTaxpayer(const QString& adoszam);
    // Opens help page Page (a path with its query on the maker's
    // documentation server), or the program's own guide when no server is
    // set.
    virtual void openHelp(const QString& page) { (void)page; }
    // Moves the document list one row back (-1) or forward (1) and answers
    // the key of its current row then (0 when the list is closed).
    virtual int stepDocumentList(int delta) {
        (void)delta;
        return 0;
    }
};

MainWindowServices& windowServices();
// Registers the main window's services (nullptr: back to none). The caller
// keeps ownership and unregisters before it goes away.
void setMainWindowServices(MainWindowServices* services);
