#pragma once
// The generic pick list: the rows of a query given by the caller, a search
// box that narrows them by any number of words, and the integer key of the
// chosen row as the result.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QSqlQueryModel;
class QStatusBar;
class QTableView;

struct SqlValasztOszlop {
    QString field;
    QString title;
    int percent = 0;
};

// The column entries "field,title,width;..." (at most 20), leaving out those
// with an empty text or a width of 0 or less.
QList<SqlValasztOszlop> SqlValasztOszlopok(const QString& columns);

class Tfrm_SqlValaszt : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_SqlValaszt(QWidget* parent = nullptr);
    ~Tfrm_SqlValaszt() override;

    // Runs the query (given as lines, one of them beginning with "WHERE");
    // a server error is thrown as SqlError. KeyField: the integer column
    // the window returns.
    void open(const QStringList& sql, const QString& keyField);
    int rowCount() const;
    // The key field of the current row; 0 when there is no row.
    int currentKey() const;
    // Columns, key, search fields, caption and the condition kept in front
    // of the search.
    void setup(const QString& columns, const QString& keyField, const QString& searchFields,
               const QString& caption, const QString& baseCondition);
    // The search: rebuilds the WHERE line and reopens the query.
    void keres(const QString& text);
    QString statusText() const;
    QString titleText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void reopen(const QString& sql, const QVariantList& values = {});
    void fitColumns();
    void updateStatus();
    void hookSelection();

    QTableView* grid_ = nullptr;
    QLineEdit* edKeres_ = nullptr;
    QLabel* title_ = nullptr;
    QStatusBar* status_ = nullptr;
    QSqlQueryModel* model_ = nullptr;
    QStringList sql_;
    QList<SqlValasztOszlop> columns_;
    QString keyField_;
    QString searchFields_;
    QString baseCondition_;
};

// Shows the rows of Sql and returns the key field of the chosen row, -1
// when cancelled. A query of at most one row shows nothing and returns that
// row's key (0 when there is no row).
int SqlValasztas(const QString& sql, const QString& columns, const QString& keyField,
                 const QString& searchFields, const QString& caption, const QString& baseCondition,
                 QWidget* parent = nullptr);
int SqlValasztasLista(const QStringList& sql, const QString& columns, const QString& keyField,
                      const QString& searchFields, const QString& caption,
                      const QString& baseCondition, QWidget* parent = nullptr);
