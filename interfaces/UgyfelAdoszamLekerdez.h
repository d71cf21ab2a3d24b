#pragma once
// The online taxpayer query in the shape the customer forms of the master
// data ask for it (the main window's services answer them with it).

#include "foundation/app/MainWindowServices.h"

#include <QString>

// A valid taxpayer's data, or the reason there are none (adoszamFormatumHiba
// for a number of the wrong form, empty when the service knows no valid
// taxpayer of it).
Result<UgyfelAdozo> ugyfelAdoszamLekerdez(const QString& adoszam);
