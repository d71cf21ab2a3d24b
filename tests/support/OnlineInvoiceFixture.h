#pragma once
// Shared set-up of the online invoice tests of several labels: the demo
// issuer's settings with the service double's user as its credentials, and
// documents made through the invoice routines.

#include "foundation/db/Connection.h"
#include "interfaces/PirelKeres.h"
#include "tests/support/NavDouble.h"

#include <QString>

#include <tuple>
#include <vector>

namespace navseged {

// The owner of the demo data reports under this user (tax number 12345676).
NavDouble::User navUser();

// The settings record of the demo issuer logged in as "teszt"
// (administrator), reporting in local mode with the double's user's credentials.
void demoIssuerSettings();
// demoIssuerSettings, the double's user, its address in beallit.curlindit, and the
// advance item "ELOLEG".
void alapadatok(NavDouble& nav);

// The client's settings now, with generous time limits (the double checks
// every request with the schema tool).
PirelBeallitas clientSettings();

using Sor = std::tuple<QString, double, double, int>; // item, quantity, net price, VAT code
// A draft of the kind for the customer, with lines; its key (Fa as szlaLetrehoz takes it).
int piszkozat(const QString& tip, int ugyfel, const std::vector<Sor>& sorok, bool fa = false);
// A draft booked (numbered) without reporting it.
int konyvelt(const QString& tip, int ugyfel, const std::vector<Sor>& sorok);

QString invoiceColumn(int szla, const QString& column);

// One tick of the main window's status poll, as its registered commands run
// it: one report still to send, then the status of one waiting report; a
// failure waits for the next tick.
void statusPollTick();

// The online commands on a document or customer as the main window's
// handlers run them: the command's questions asked and its messages shown
// in message boxes (the test's sink reads and answers them), a draft the
// user agreed to report booked with its report. For the flows' own tests;
// the window's commands are driven through its menus elsewhere.
void feltoltParancs(int szla);
void statuszParancs(int szla);
bool adoszamParancs(int ugyfel);

// The invoice data document a report of the document sends.
QString szlaXml(int szla, bool* ok = nullptr);

// How many requests of Service ("manageInvoice") reached the double.
int serviceCalls(const NavDouble& nav, const char* service);

// Another workstation, on a connection of its own on Account, claims the
// report of the document with its report state Nav1, as its status poll
// does, and holds the claim while its connection lives; the second call
// closes that connection (when there is one).
void otherWorkstationClaims(const ConnParams& account, int szla, const QString& nav1);
void otherWorkstationStops();

} // namespace navseged
