#pragma once
// Which documents reached the document store (vestora_kuldes) and the
// claims of the workstations sending them, written only through the
// server's routines; and the log of the sent documents (mozgas_kuldve).
// It alone writes vestora_kuldes and mozgas_kuldve.

#include <QString>

namespace vestoradata {

class KuldesStore {
public:
    // Claims the document for sending under Jel; false when it reached the
    // store already or another live workstation is sending it. A claim
    // older than LejaratSec whose holder is gone is taken over.
    bool foglal(int szla, const QString& jel, int lejaratSec) const;
    // Inside the running unit: the document reached the store, its stored
    // file's row is Dokumentum (0 for none). With Jel only while the claim
    // is still the caller's (false: taken over, the caller rolls back);
    // with an empty Jel in any case.
    bool kesz(int szla, const QString& jel, int dokumentum) const;
    // The send failed: the claim goes, the reason stays.
    void hiba(int szla, const QString& jel, const QString& reason) const;
    // Whether the document reached the store.
    bool kuldve(int szla) const;
};

// One line of the log of sent documents: the document (an invoice when
// Ezszamla), the user, the address.
void kuldesNaploz(int mozgas, bool ezszamla, const QString& felhasznalo, const QString& emil);

} // namespace vestoradata
