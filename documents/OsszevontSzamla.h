#pragma once
// The combined invoice ("Összevont számla készítése"): the user marks a
// customer's proformas, offers or delivery notes (marks of this workstation
// only), sees the marked and the markable totals, and makes one draft
// invoice of the marked documents.

#include "documents/data/OsszJelolStore.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/money/Decimal.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class TListDataset;
class QStatusBar;
class QTableView;

class Tfrm_OsszevontSzamla : public QDialog {
    Q_OBJECT
public:
    // Kind: the main window's view index (4 proformas, 5 offers, 6 delivery
    // notes; any other counts as proformas).
    Tfrm_OsszevontSzamla(int kind, int ugyfel, const QString& name, QWidget* parent = nullptr);
    ~Tfrm_OsszevontSzamla() override;

    // "Számlázásra jelöl": the current row's mark turns over; the cursor
    // moves to the next row.
    void jelol();
    // "Összes" and "Egyik sem": every listed row marked or unmarked.
    void osszes(bool mark);
    // "Számla készítése": checks, questions, then the invoice; closes with
    // OK when one was made.
    void keszit();
    void search(const QString& text);

    int rowCount() const;
    void setCurrentRow(int row);
    int currentRow() const;
    int currentSzla() const;
    bool marked(int row) const;
    // The new invoice's key, -1 until one is made.
    int result() const { return result_; }
    // The list shown: pages of the customer's documents read by key.
    TListDataset* list() const { return list_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The columns share the grid's width; the document number is never cut.
    void fitColumns();
    void reopen();
    void refreshTotals();
    void showCount();

    DocKind kind_;
    int ugyfel_;
    docdata::OsszJelolStore marks_;
    SqlCond search_;
    int result_ = -1;
    QLineEdit* searchBox_;
    QTableView* grid_;
    TListDataset* list_;
    QLabel* markedLabel_;
    QLabel* allLabel_;
    QStatusBar* status_;
};

// Opens the window for the customer's documents of the view's kind; the key
// of the combined invoice made, or -1.
int osszevontSzlaKeszit(int kind, int ugyfel, const QString& name);
