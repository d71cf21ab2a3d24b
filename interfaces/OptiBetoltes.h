#pragma once
// The window "OptiBetöltés": the optician order files registered from the
// order server, the command that registers new ones and the one that loads
// every waiting file as a draft document.

#include <QDialog>

class QAction;
class QProgressBar;
class QTableView;
class TListDataset;

class Tfrm_OptiBetoltes : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_OptiBetoltes(QWidget* parent = nullptr);
    // "Beolvasás", "Generál" (Kind empty: asked), and the three filters
    // (0 waiting, 1 loaded, 2 all).
    void Beolvasas();
    void General(const QString& kind = QString());
    void Szures(int which);
    // Closing while work runs stops the work first.
    void reject() override;
    TListDataset* list() const { return list_; }
    QTableView* grid = nullptr;
    QProgressBar* progress = nullptr;

private:
    TListDataset* list_ = nullptr;
    QAction* aMegszakit_ = nullptr;
    bool running_ = false;
    bool stop_ = false;
};

void OptiBetoltesAblak(QWidget* parent = nullptr);
