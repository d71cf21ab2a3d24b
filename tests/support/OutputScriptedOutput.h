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
    ScriptedOutput(const ScriptedOutput&) = delete;
    ScriptedOutput& operator=(const ScriptedOutput&) = delete;

    std::function<void(int szla, bool printDirectly, bool pdf)> szlaNyomtat;
    std::function<bool(int szla)> szlaPdfMent;
    std::function<void(int szla, bool print)> szallevNyomtat;
    std::function<void(int szla)> szlaCmrKeszit;
    std::function<bool(int szla)> pirelKell;
    // True: done; false: failed. pirelSzlaFeltoltes, when set, answers
    // with every outcome instead.
    std::function<bool(int szla, QString& uzenet)> pirelSzlaFeltolt;
    std::function<Feltoltes(int szla, QString& uzenet)> pirelSzlaFeltoltes;
    std::function<int(int szla, QString& uzenet)> pirelEllenoriz;

    void SzlaNyomtat(int szla, bool printDirectly, bool pdf) override {
        if (szlaNyomtat)
            szlaNyomtat(szla, printDirectly, pdf);
    }
    bool SzlaPdfMent(int szla) override {
        return szlaPdfMent ? szlaPdfMent(szla) : DocumentOutput::SzlaPdfMent(szla);
    }
    void SzallevNyomtat(int szla, bool print) override {
        if (szallevNyomtat)
            szallevNyomtat(szla, print);
    }
    void SzlaCmrKeszit(int szla) override {
        if (szlaCmrKeszit)
            szlaCmrKeszit(szla);
    }
    bool PirelKell(int szla) override {
        return pirelKell ? pirelKell(szla) : DocumentOutput::PirelKell(szla);
    }
    Feltoltes PirelSzlaFeltolt(int szla, QString& uzenet) override {
        if (pirelSzlaFeltoltes)
            return pirelSzlaFeltoltes(szla, uzenet);
        if (pirelSzlaFeltolt)
            return pirelSzlaFeltolt(szla, uzenet) ? Feltoltes::Kesz : Feltoltes::Hiba;
        return DocumentOutput::PirelSzlaFeltolt(szla, uzenet);
    }
    int PirelEllenoriz(int szla, QString& uzenet) override {
        return pirelEllenoriz ? pirelEllenoriz(szla, uzenet)
                              : DocumentOutput::PirelEllenoriz(szla, uzenet);
    }
};
