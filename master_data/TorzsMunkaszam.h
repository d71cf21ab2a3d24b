#pragma once
// Job numbers: the list and picker with their closing, status and attached
// files, the edit dialog, and the window of the files attached to a job.

#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

#include <functional>

class Tfrm_TorzsMunkaszam : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    // Customer -1: every customer's job numbers.
    Tfrm_TorzsMunkaszam(bool pickMode, int customer, QWidget* parent = nullptr);

    QAction* aSzur = nullptr; // "Csak élő"
    QAction* aLezar = nullptr;
    QAction* aStatusz = nullptr;
    QAction* aCsatolt = nullptr;
    QAction* aNyomtat = nullptr;
    QAction* aKoltseg = nullptr;
    QAction* aKoltsegLatszik = nullptr;

    void setOnlyOpen(bool on);

private:
    void lezar();
    void statusz();
    SqlCond baseCondition() const;
    int customer_;
};

class Tfrm_MSzamDok : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    Tfrm_MSzamDok(const QString& job, QWidget* parent = nullptr);
    QAction* aMegnyit = nullptr;
    // Attaches a file (the path as chosen in the file dialog) and makes its
    // row current; the new row's key.
    int attach(const QString& path);
    void openCurrent();

private:
    QString job_;
};

// The job-number prints of the printing subsystem, set by the program at
// start: the list and the costing list; OnlyOpen as "Csak élő", a non-empty
// Where the list's whole current condition (with its bound values) and
// Order its sort column instead of the default ones.
struct TMunkaszamNyomtatok {
    std::function<void(bool onlyOpen)> lista;
    std::function<void(bool onlyOpen, const QString& where, const QVariantList& values,
                       const QString& order)>
        koltseg;
};
TMunkaszamNyomtatok& munkaszamNyomtatok();

TorzsSzerkesztDef munkaszamSzerkesztDef();

// On OK the chosen job number (also in Job), otherwise the empty text.
QString munkaszamValaszt(const QString& current, bool pickMode, int customer, QString& job,
                         QWidget* parent = nullptr);
// The saved job number, or the empty text when cancelled; empty Job: a new one.
QString munkaszamSzerkeszt(const QString& job, QWidget* parent = nullptr);
void munkaszamDokAblak(const QString& job, QWidget* parent = nullptr);
