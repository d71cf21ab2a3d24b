#pragma once
// The online taxpayer query in the shape the customer forms of the master
// data ask for it (the main window's services answer them with it).

#include "foundation/app/MainWindowServices.h"

#include <QString>

class QWidget;

// True for a valid taxpayer with its data copied into Adozo; false with the
// reason in Uzenet.
bool ugyfelAdoszamLekerdez(const QString& adoszam, UgyfelAdozo& adozo, QString& uzenet,
                           QWidget* owner);
