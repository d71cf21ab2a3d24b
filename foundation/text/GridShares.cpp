// Grid columns sized by their shares of the grid's width.
#include "foundation/text/GridShares.h"

#include <QEvent>
#include <QTableView>

namespace {

class ColumnShares : public QObject {
public:
    ColumnShares(QTableView* grid, QList<double> shares)
        : QObject(grid), grid_(grid), shares_(std::move(shares)) {
        grid->installEventFilter(this);
        // A model read again gives its columns the default width.
        connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] { apply(); });
        apply();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == grid_ && event->type() == QEvent::Resize)
            apply();
        return false;
    }

private:
    void apply() {
        const int room = grid_->width() - 44;
        int share = 0;
        for (int c = 0; c < grid_->model()->columnCount() && share < shares_.size(); ++c) {
            if (grid_->isColumnHidden(c))
                continue;
            grid_->setColumnWidth(c, qMax(0, int(room * shares_[share++])));
        }
    }
    QTableView* grid_;
    QList<double> shares_;
};

} // namespace

void gridColumnShares(QTableView* grid, const QList<double>& shares) {
    if (grid != nullptr && grid->model() != nullptr)
        new ColumnShares(grid, shares);
}
