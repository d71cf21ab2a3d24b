#pragma once
// Invoice templates ("Minta számlák"): the templates and the lines of the
// current one on two tabs, new/edit/delete through the input dialogs, the
// grid print of either tab, and in pick mode the choice of one template.

#include "foundation/result/Result.h"

#include <QDialog>

class QSqlQueryModel;
class TListDataset;
class QTabWidget;
class QTableView;

class Tfrm_Minta : public QDialog {
    Q_OBJECT
public:
    Tfrm_Minta(bool pickMode, QWidget* parent = nullptr);
    // The current template's key; -1 when none.
    int aktualis() const;
    void uj();
    void szerkeszt();
    void torol();
    void nyomtat(bool print);

private:
    void reread(int keepTemplate, int keepLine);
    void readLines(int keepLine);
    int aktualisSor() const;
    QTabWidget* tabs_;
    // The templates, a page at a time around the rows shown.
    TListDataset* templatesModel_;
    QSqlQueryModel* linesModel_;
    QTableView* templates_;
    QTableView* lines_;
};

// The chosen template's key ("Elfogad"), -1 otherwise; in pick mode a
// database of exactly one template returns it without the window.
int mintaValaszt(bool pickMode);
// A new invoice of the customer from the template: its key, or the error.
Result<int> szlaMintabol(int minta, int ugyfel, bool fa);
