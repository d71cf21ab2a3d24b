#pragma once
// The status query of a report: how the service processed the transaction
// that brought the document.

#include "foundation/result/Result.h"
#include "interfaces/PirelKeres.h"

#include <QString>

// Status query of an upload. In server mode without Force nothing is sent and
// the result is a success. Stamps szla.pirelido before sending. An answer
// saying the invoice number is not unique is settled by pirelSzamNemEgyedi
// (its result is the result). A failure holds the transport's message, the
// differences found, or nothing when the service refused the query.
// Afterwards, in every case, the one-shot list refresh is armed for 3
// seconds.
Result<void> pirelStatuszLekerdez(const PirelBeallitas& b, int szla, const QString& transactionId,
                                  bool force);
Result<void> pirelStatuszLekerdez(int szla, const QString& transactionId, bool force);
