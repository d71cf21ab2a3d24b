#pragma once
// The advance invoice link: for every advance-deduction line of a draft the
// user chooses the advance invoice it settles.

#include "foundation/db/SqlBuilder.h"
#include <QDialog>

#include <QStringList>

class QLabel;
class QLineEdit;
class QSqlQueryModel;
class QTableView;

class Tfrm_ElolegKeres : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_ElolegKeres(int szla, QWidget* parent = nullptr);

    // The deduction line handled by this window (the view's first row).
    int sor() const { return sor_; }
    // The search box changed: word filter behind the customer condition.
    void search(const QString& text);
    // Sorts by a column of the choice list.
    void sortBy(const QString& field);
    // The rows shown: those of the customer's advance lines meeting the
    // search, at most kMaxRows of them.
    static constexpr int kMaxRows = 200;
    int rowCount() const;
    // More rows meet the search than are shown.
    bool cut() const;
    void setCurrentRow(int row);
    // Key of the advance invoice of the current row; 0 without one.
    int currentSzla() const;
    // "Rendben": closes with OK when the current row has an advance invoice.
    bool rendben();
    QSqlQueryModel* model() const { return model_; }

private:
    void reopen();

    int szla_;
    int sor_ = 0;
    int ugyfel_ = 0;
    QStringList sql_;
    // The WHERE line's text and its bound values.
    SqlCond where_;
    QString sortField_ = QStringLiteral("szlastr");
    QLabel* line_;
    QLabel* cut_;
    QLineEdit* search_;
    QTableView* grid_;
    QSqlQueryModel* model_;
};

// True when every deduction line got its advance invoice (or there was
// none); false when the user cancelled (earlier links stay).
bool elolegSzlaValaszt(int szla);
