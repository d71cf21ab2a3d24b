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

    std::function<void(int szla, bool printDirectly, bool pdf)> onSzlaNyomtat;
    std::function<bool(int szla)> onSzlaPdfMent;
    std::function<void(int szla, bool print)> onSzallevNyomtat;
    std::function<void(int szla)> onSzlaCmrKeszit;
    std::function<bool(int szla)> onPirelKell;
    // True: done; false: failed. onPirelSzlaFeltoltes, when set, answers
    // with every outcome instead.
    std::function<bool(int szla, QString& uzenet)> onPirelSzlaFeltolt;
    std::function<Feltoltes(int szla, QString& uzenet)> onPirelSzlaFeltoltes;
    std::function<int(int szla, QString& uzenet)> onPirelEllenoriz;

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
    Feltoltes pirelSzlaFeltolt(int szla, QString& uzenet) override {
        if (onPirelSzlaFeltoltes)
            return onPirelSzlaFeltoltes(szla, uzenet);
        if (onPirelSzlaFeltolt)
            return onPirelSzlaFeltolt(szla, uzenet) ? Feltoltes::Kesz : Feltoltes::Hiba;
        return DocumentOutput::pirelSzlaFeltolt(szla, uzenet);
    }
    int PirelEllenoriz(int szla, QString& uzenet) override {
        return onPirelEllenoriz ? onPirelEllenoriz(szla, uzenet)
                                : DocumentOutput::PirelEllenoriz(szla, uzenet);
    }
};
