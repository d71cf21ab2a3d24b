#pragma once
// Printing routines that subsystems below the reports library call (the
// document editor, booking, the group print). The reports library fills the
// table at start-up (RegisterPrintHooks in reports/SzlaNyomtat.h); until
// then every entry is empty and the wrappers below do nothing.

#include <functional>

struct PrintHookTable {
    // Prints a document through its invoice layout: preview, paper
    // (printDirectly) or its PDF copy (printDirectly and pdf), and the
    // warranty card with a direct print when the settings ask for it.
    std::function<void(int szla, bool printDirectly, bool pdf)> SzlaNyomtat;
    // Writes and stores the PDF copy of a document; false only when PDF
    // copies are off in the settings.
    std::function<bool(int szla)> SzlaPdfMent;
    // The data-modifying document's print (preview unless print is set).
    std::function<void(int szla, bool print, bool pdf)> SzlaModositNyomtat;
    // The warranty card of a document (preview unless print is set).
    std::function<void(int szla, bool print)> GarijegyNyomtat;
};

inline PrintHookTable& PrintHooks() {
    static PrintHookTable table;
    return table;
}

inline void HookSzlaNyomtat(int szla, bool printDirectly, bool pdf) {
    if (PrintHooks().SzlaNyomtat)
        PrintHooks().SzlaNyomtat(szla, printDirectly, pdf);
}
inline bool HookSzlaPdfMent(int szla) {
    return PrintHooks().SzlaPdfMent ? PrintHooks().SzlaPdfMent(szla) : false;
}
inline void HookSzlaModositNyomtat(int szla, bool print, bool pdf) {
    if (PrintHooks().SzlaModositNyomtat)
        PrintHooks().SzlaModositNyomtat(szla, print, pdf);
}
inline void HookGarijegyNyomtat(int szla, bool print) {
    if (PrintHooks().GarijegyNyomtat)
        PrintHooks().GarijegyNyomtat(szla, print);
}
