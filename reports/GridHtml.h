#pragma once
// Export of a list grid as a simple HTML page ("HTML export"): the title,
// a table of the grid's columns and every row of its list as displayed, the
// group headings and totals asked for, the row count, the time and the
// program's title; written in Windows-1250, which the page declares.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractItemView;
class QCheckBox;
class QIODevice;
class QLineEdit;
class QProgressBar;
class QTableView;
class TExportSource;

struct THtmlOszlop {
    QString title;
    int source = -1; // the field of the row source
    int percent = 0; // of the grid's width
    Qt::Alignment align = Qt::AlignLeft;
    QString name; // the field's name (sum and group fields are named)
    // The value as the grid displays it; empty: the source's text.
    std::function<QString(const QString&)> display;
};

struct THtmlLap {
    QString title;
    QString subtitle;
    QString groupField;
    QStringList sumFields;
    QString appTitle;
    QList<THtmlOszlop> columns;
};

// Writes the page of the rows to Out. Progress is called every 10 rows with
// the rows written so far. Texts are escaped for HTML (titles and values
// taken from imports or typed by users must not become markup), and a
// character Windows-1250 lacks is written as a numeric character reference.
void htmlLapIr(QIODevice& out, const THtmlLap& page, TExportSource& rows,
               const std::function<void(qint64)>& progress = {});

// The columns of a grid (each bound to a field of Rows by name or title),
// their widths as percentages of the grid's width, their alignment and
// display format.
QList<THtmlOszlop> gridHtmlOszlopok(const QTableView* grid, const TExportSource& rows);

class Tfrm_Grid2Html : public QDialog {
    Q_OBJECT
public:
    Tfrm_Grid2Html(const THtmlLap& page, std::function<std::unique_ptr<TExportSource>()> rows,
                   QWidget* parent = nullptr);

    QString path() const;
    void setPath(const QString& path);
    bool openAfter() const;
    void setOpenAfter(bool open);
    // Writes the page to the path; false (after a message) when it cannot.
    bool write();
    void mail();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    THtmlLap page_;
    std::function<std::unique_ptr<TExportSource>()> rows_;
    QLineEdit* path_ = nullptr;
    QCheckBox* open_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

// The export dialog for a grid. Rows gives the rows of its list (streamed
// from the server for a long list); SumFields ";"-separated.
void gridHtmlExport(QTableView* grid, const QString& title,
                    std::function<std::unique_ptr<TExportSource>()> rows,
                    const QString& subtitle = QString(), const QString& sumFields = QString(),
                    const QString& groupField = QString());
// The same over the grid's own model.
void gridHtmlExport(QTableView* grid, const QString& title);
