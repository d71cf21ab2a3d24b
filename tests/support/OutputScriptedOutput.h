/*
 * Lets a test replace, one member at a time, what the document layer does when it prints, saves or
 * reports a document online. The constructor installs the object through setDocumentOutput and the
 * destructor clears it, so the scripted behaviour lasts exactly as long as the object. Each
 * override calls the test's function when one is set. Otherwise the members that return a value
 * fall back on the base class, and the printing, delivery note and CMR members do nothing.
 */
#pragma once
// A document output for tests: each member runs the function a test gives it
// and otherwise does what the document layer does on its own. It installs
// itself while it lives.

#include "documents/DocumentOutput.h"

#include <functional>

class ScriptedOutput : public DocumentOutput {
public:
    ScriptedOutput() { setDocumentOutput(this); }
    ~ScriptedOutput() override { setDocumentOutput(nullptr); }
    // Copies are deleted because each copy would install itself and clear the installed output
    // when destroyed.
    ScriptedOutput(const ScriptedOutput&) = delete;
    ScriptedOutput& operator=(const ScriptedOutput&) = delete;

    std::function<void(int szla, bool printDirectly, bool pdf)> onSzlaNyomtat;
    std::function<bool(int szla)> onSzlaPdfMent;
    std::function<void(int szla, bool print)> onSzallevNyomtat;
    std::function<void(int szla)> onSzlaCmrKeszit;
    std::function<bool(int szla)> onPirelKell;
    std::function<Result<Feltoltes>(int szla)> onPirelSzlaFeltoltes;
    std::function<Result<void>(int szla)> onPirelEllenoriz;

    void szlaNyomtat(int szla, bool printDirectly, bool pdf) override {
        if (onSzlaNyomtat)
            onSzlaNyomtat(szla, printDirectly, pdf);
    }
    bool SzlaPdfMent(int szla) override {
        return onSzlaPdfMent ? onSzlaPdfMent(szla) : DocumentOutput::SzlaPdfMent(szla);
    }
    void szallevNyomtat(int szla, bool print) override {
        if (onSzallevNyomtat)
            onSzallevNyomtat(szla, print);
    }
    void SzlaCmrKeszit(int szla) override {
        if (onSzlaCmrKeszit)
            onSzlaCmrKeszit(szla);
    }
    bool PirelKell(int szla) override {
        return onPirelKell ? onPirelKell(szla) : DocumentOutput::PirelKell(szla);
    }
    Result<Feltoltes> pirelSzlaFeltolt(int szla) override {
        return onPirelSzlaFeltoltes ? onPirelSzlaFeltoltes(szla)
                                    : DocumentOutput::pirelSzlaFeltolt(szla);
    }
    Result<void> PirelEllenoriz(int szla) override {
        return onPirelEllenoriz ? onPirelEllenoriz(szla) : DocumentOutput::PirelEllenoriz(szla);
    }
};
