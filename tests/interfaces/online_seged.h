#pragma once
// Shared set-up of the online invoice tests on the demo database: the
// settings of a Hungarian issuer, the service double's technical user as the
// owner's credentials, and documents made through the invoice routines.

#include "interfaces/PirelKeres.h"
#include "tests/support/NavDouble.h"

#include <QString>

#include <tuple>
#include <vector>

namespace onlinetest {

// The owner of the demo data reports under this user (tax number 12345676).
NavDouble::User Felhasznalo();

// Settings of the demo issuer, logged in as "teszt" (administrator), with
// the double's address and user as the online invoice settings; reporting
// in local mode. Adds the advance item "ELOLEG".
void Alapadatok(NavDouble& nav);

// The client's settings as they are now (credentials from the settings
// record, the address from beallit.curlindit).
PirelBeallitas Beallitas();

using Sor = std::tuple<QString, double, double, int>; // item, quantity, net price, VAT code
// A draft of the kind for the customer, with lines; its key.
int Piszkozat(const QString& tip, int ugyfel, const std::vector<Sor>& sorok, bool fa = false);

QString SzlaOszlop(int szla, const QString& column);

} // namespace onlinetest
