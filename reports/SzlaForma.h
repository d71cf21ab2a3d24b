#pragma once
// The invoice print dispatcher: the layout a document prints in, chosen by
// its kind, its payment type and the Szlaforma setting, and the print in it.

#include "foundation/result/Result.h"
#include "foundation/text/MsgBox.h"

#include <QString>

// The one entry through which a document is printed in its invoice layout:
// preview (printDirectly false), paper, or its PDF copy (printDirectly and
// pdf), in the layout its kind, payment type and Beall.Szlaforma choose.
// Questions on the way are asked through Kerdez. The failure says why
// nothing was printed: the PDF copy's path, the output's reason, or an empty
// text when the asked window has told the user.
Result<void> szlaFormaNyomtat(int id, bool printDirectly, bool pdf, const MsgAsker& kerdez);

// The layout szlaFormaNyomtat would use, for a given kind, the payment
// type's postal-cheque mark and Szlaforma: "X" modifying document, "B"
// received invoice, "csekk", a Szlaforma number 1..7, or "0" for the default.
QString szlaLayoutValaszt(const QString& kind, bool csekkes, bool pdf, int szlaforma);
