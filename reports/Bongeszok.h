#pragma once
// The browsers: the history of one item ("Cikktörténet"), of one customer
// ("Ügyféltörténet") and the sales of a period per item ("Értékesítések
// böngésző"). Each is a list window with a search box, sorting by a column
// title, its print, delimited export and HTML export.

#include "foundation/codes/DocKind.h"
#include "foundation/db/SqlBuilder.h"
#include "reports/ListaAblak.h"

#include <QDate>
#include <QDialog>
#include <QList>

class QAction;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStatusBar;
class QTableView;
class TListDataset;
struct TListColumn;

// What the browsers share besides the list window's grid and search: the
// tool bar, the heading and the period.
class TBongeszo : public TListaAblak {
    Q_OBJECT
public:
    QAction* action(const QString& name) const;
    void sortBy(const QString& field) override;
    // The rows of the list as one statement with its values bound, in its
    // order.
    SqlCond listStatement() const;
    // The same as one text, the values written in through the quoting
    // routine, for the consumers that take a statement as text (the exports).
    QString listSql() const;

protected:
    TBongeszo(const QString& objectName, const QString& caption, QWidget* parent);
    QAction* addCommand(const char* name, const QString& text, const QString& key,
                        const std::function<void()>& fn);
    void setList(const QStringList& sql, const QString& key, const QList<TListColumn>& cols);
    void reopen();
    void locate(const QString& text);
    // Enter or a double click on a row: "Ugrás" where the browser has it.
    void rowCommand() override;

    QLabel* heading_ = nullptr;
    QLabel* period_ = nullptr;
};

class Tfrm_UgyfelTortenet : public TBongeszo {
    Q_OBJECT
public:
    Tfrm_UgyfelTortenet(int ugyfel, bool byIssueDate, const QDate& from, const QDate& to,
                        QWidget* parent = nullptr);
    void setCustomer(int ugyfel);
    void setPeriod(bool byIssueDate, const QDate& from, const QDate& to);
    QString periodText() const;
    // The key chosen with "Ugrás"; 0 when the window was closed otherwise.
    int jumpKey() const { return jump_; }
    void jump();
    void print();

protected:
    void search(const QString& text) override;

private:
    void rebuild();
    int ugyfel_ = 0;
    bool byIssue_ = true;
    QDate from_, to_;
    int jump_ = 0;
};

class Tfrm_CikkKarton : public TBongeszo {
    Q_OBJECT
public:
    Tfrm_CikkKarton(const QString& cikkszam, QWidget* parent = nullptr);
    void setItem(const QString& cikkszam);
    int result() const { return result_; }
    void jump();

protected:
    void search(const QString& text) override;

private:
    QString cikkszam_;
    int result_ = -1;
};

class Tfrm_Keszletvaltozas : public TBongeszo {
    Q_OBJECT
public:
    Tfrm_Keszletvaltozas(const QDate& from, const QDate& to, QWidget* parent = nullptr);
    void setPeriod(const QDate& from, const QDate& to);
    // True: one row per item code; false: per code and name.
    void setGroupByCode(bool byCode);
    // Sorted again, the list opens at its first row.
    void sortBy(const QString& field) override;
    QString mailText() const;
    void print();
    void mail();
    void itemSheet();

protected:
    void search(const QString& text) override;

private:
    void rebuild();
    // Sets the list's statement for the period, grouping, order and site.
    void setSource();
    // By code in the order of the code over whole months: the list is read
    // an item at a time.
    bool pagedByCode() const;
    // The whole list in its order with the list's condition, for the print,
    // the mail and the export.
    SqlCond wholeStatement() const;
    QDate from_, to_;
    // The kinds that count in the sales, read with each rebuild.
    QList<DocKind> salesKinds_;
    bool byCode_ = true;
    QRadioButton* byCodeButton_ = nullptr;
    QRadioButton* byNameButton_ = nullptr;
};

// The customer's documents of the period (Ugyfel -1: the picker asks
// first); a jump shows the chosen document in the main window through
// Jump.
void ugyfelTortenetAblak(int ugyfel, bool byIssueDate, const QDate& from, const QDate& to,
                         const std::function<void(int szla)>& jump);
// The item's booked lines (an empty code: the picker asks first); the key
// of the document chosen with "Ugrás", or -1.
int cikkTortenet(const QString& cikkszam);
void ertekesitesBongeszo(const QDate& from, const QDate& to);
