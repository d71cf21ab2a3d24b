#pragma once
// The window "OptiBetöltés": the optician order files registered from the
// order server, the command that registers new ones and the one that loads
// every waiting file as a draft document. The search box ("Opti
// betöltések") narrows the list to the file names holding the typed word
// and moves to the first name that starts with it.

#include "foundation/codes/DocKind.h"
#include "reports/ListaAblak.h"

#include <optional>

class QAction;
class QProgressBar;

class Tfrm_OptiBetoltes : public TListaAblak {
    Q_OBJECT
public:
    explicit Tfrm_OptiBetoltes(QWidget* parent = nullptr);
    // "Beolvasás", "Generál" (Kind none: asked), and the three filters
    // (0 waiting, 1 loaded, 2 all).
    void Beolvasas();
    void General(std::optional<DocKind> kind = std::nullopt);
    void Szures(int which);
    // Closing while work runs stops the work first.
    void reject() override;
    void sortBy(const QString& field) override;
    QProgressBar* progress = nullptr;

protected:
    void search(const QString& text) override;

private:
    void reread();
    QAction* aMegszakit_ = nullptr;
    bool running_ = false;
    bool stop_ = false;
};

void optiBetoltesAblak(QWidget* parent = nullptr);
