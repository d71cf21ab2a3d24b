#pragma once
// The status query of a report: how the service processed the transaction
// that brought the document.

#include "interfaces/PirelKeres.h"

#include <QString>

// Status query of an upload. In server mode without Force nothing is sent and
// the result is true. Stamps szla.pirelido before sending. An answer saying
// the invoice number is not unique is settled by pirelSzamNemEgyedi (its
// result is the result, its message Msg). Afterwards, in every case, the
// one-shot list refresh is armed for 3 seconds.
bool pirelStatuszLekerdez(const PirelBeallitas& b, int szla, const QString& transactionId,
                          QString& msg, bool force);
bool pirelStatuszLekerdez(int szla, const QString& transactionId, QString& msg, bool force);
