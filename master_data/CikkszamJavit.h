#pragma once
// The renumbering window: a new code is entered beside any number of
// items, and one run renumbers all of them everywhere they are used.

#include "foundation/db/ListDataset.h"

#include <QDialog>
#include <QHash>
#include <QTableView>

class QLineEdit;
class QProgressBar;
class QStatusBar;

// The grid of the new codes; it tells whether a cell is being edited.
class CikkszamJavitGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    bool editing() const { return state() == QAbstractItemView::EditingState; }
};

// The live items with their entered new codes, read a page at a time
// around the rows shown; only the new code is editable, and an entered code
// is checked and stored at once.
class CikkszamJavitModel : public TListDataset {
    Q_OBJECT
public:
    explicit CikkszamJavitModel(QObject* parent = nullptr);
    static constexpr int kUjOszlop = 3;
    // Reads the items again in the given order (a column of the list).
    void open(const QString& orderField);
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QWidget* owner = nullptr;

private:
    // The codes entered since the list was read, by item.
    QHash<QString, QString> entered_;
};

class Tfrm_CikkszamJavit : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_CikkszamJavit(QWidget* parent = nullptr);
    ~Tfrm_CikkszamJavit() override;

    // "Frissít" (F5): reads the items again, staying on the current one.
    void Frissit();
    // "Módosít" (F3): renumbers every item that has a new code.
    void Modosit();
    // The search box: locates its text in the sort column.
    void keres(const QString& text);
    void rendez(int column);
    CikkszamJavitModel* model() const { return model_; }
    QString statusText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();
    void updateStatus();
    void locate(const QString& code);

    QLineEdit* edKeres_ = nullptr;
    CikkszamJavitGrid* grid_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QStatusBar* status_ = nullptr;
    CikkszamJavitModel* model_ = nullptr;
    QString sortField_ = QStringLiteral("cikkszam");
};

void cikkszamJavitAblak(QWidget* parent = nullptr);
