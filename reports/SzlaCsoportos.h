#pragma once
// Group printing ("Számla csoportos nyomtatás"): the documents of a period,
// from which the user marks some and prints every marked one in the list's
// order. The marks are this workstation's own.

#include "foundation/db/SqlBuilder.h"
#include "reports/ListaAblak.h"

#include <QDate>
#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QStatusBar;
class QTableView;
class TListDataset;

namespace docdata {
class SzlaJelolStore;
}

class Tfrm_SzlaLista : public TListaAblak {
    Q_OBJECT
public:
    Tfrm_SzlaLista(bool byIssueDate, const QDate& from, const QDate& to, QWidget* parent = nullptr);
    ~Tfrm_SzlaLista() override;

    QString heading() const;

    // The commands of the tool bar.
    void askPeriod();
    void setPeriod(bool byIssueDate, const QDate& from, const QDate& to);
    void toggleCurrent();
    void markAll();
    void unmarkAll();
    void invert();
    void importKeys(const QStringList& lines);
    void askImport();
    // Prints every marked row of the list in its order; the keys printed.
    QList<int> printMarked();
    void previewCurrent();
    void sortBy(const QString& field) override;
    void search(const QString& text) override;

protected:
    // Enter or a double click marks or unmarks the row.
    void rowCommand() override { toggleCurrent(); }

private:
    void build();
    void reopen();
    SqlCond periodCondition() const;

    std::unique_ptr<docdata::SzlaJelolStore> marks_;
    QLabel* heading_ = nullptr;
    bool byIssue_ = true;
    QDate from_, to_;
};

// Opens the window for the period (by issue or fulfilment date), modally.
// This workstation's earlier marks are cleared first.
void szlaCsoportosNyomtat(bool byIssueDate, const QDate& from, const QDate& to);
