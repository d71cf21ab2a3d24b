// Grid columns sized by their shares of the grid's width, and kept as wide as their headings.
#include "foundation/text/GridShares.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPointer>
#include <QTableView>
#include <QToolTip>

namespace {

// Keeps a grid's columns as wide as their headings and shows cut cells
// whole on hover.
class HeadingsWhole : public QObject {
public:
    // The header and the viewport are kept apart from the grid: they still
    // answer while the grid itself is being taken down (its header then
    // loses the model and says so).
    explicit HeadingsWhole(QTableView* grid)
        : QObject(grid), grid_(grid), header_(grid->horizontalHeader()),
          viewport_(grid->viewport()) {
        // gridHeadingsWhole looks for this object name among the grid's children, to keep a grid
        // from getting a second filter.
        setObjectName(QStringLiteral("HeadingsWhole"));
        QHeaderView* header = header_;
        grid->installEventFilter(this);
        header->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
        connect(header, &QHeaderView::sectionResized, this,
                [this](int section, int, int size) { keep(section, size); });
        connect(header, &QHeaderView::sectionCountChanged, this, [this] { fitAll(); });
        watchModel();
        fitAll();
    }
    // Once the header is gone, every event passes untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (header_ == nullptr)
            return false;
        if (watched == viewport_.data() && event->type() == QEvent::ToolTip && grid_ != nullptr)
            return cutCellTip(static_cast<QHelpEvent*>(event));
        const QEvent::Type t = event->type();
        // A heading's size hint depends on the header's font and style, so these events and the
        // grid's first showing refit every column.
        if ((watched == grid_.data() && t == QEvent::Show) ||
            (watched == header_.data() &&
             (t == QEvent::FontChange || t == QEvent::StyleChange || t == QEvent::Polish)))
            fitAll();
        return false;
    }

private:
    // A model set later, or read again, brings new headings.
    void watchModel() {
        // Connects each new model only once; a repeated fitAll on the same model adds no duplicate
        // connections.
        QAbstractItemModel* m = header_->model();
        if (m == nullptr || m == model_.data())
            return;
        model_ = m;
        connect(m, &QAbstractItemModel::headerDataChanged, this, [this] { fitAll(); });
        connect(m, &QAbstractItemModel::modelReset, this, [this] { fitAll(); });
        connect(m, &QAbstractItemModel::columnsInserted, this, [this] { fitAll(); });
    }
    // A hidden section wants 0, so it is never widened.
    int headingWidth(int section) const {
        QHeaderView* header = header_;
        if (header->isSectionHidden(section))
            return 0;
        return header->sectionSizeHint(section);
    }
    // resizeSection emits sectionResized, which calls keep again, so busy_ stops that re-entry.
    // Stretch and ResizeToContents columns are left to the header. For example, with a heading
    // hint of 80, a column dragged to 50 goes back to 80, while one dragged to 100 stays.
    void keep(int section, int size) {
        if (busy_ || header_ == nullptr || header_->model() == nullptr)
            return;
        QHeaderView* header = header_;
        if (header->sectionResizeMode(section) == QHeaderView::Stretch ||
            header->sectionResizeMode(section) == QHeaderView::ResizeToContents)
            return;
        const int wanted = headingWidth(section);
        if (size > 0 && size < wanted) {
            busy_ = true;
            header->resizeSection(section, wanted);
            busy_ = false;
        }
    }
    void fitAll() {
        if (header_ == nullptr)
            return;
        watchModel();
        QHeaderView* header = header_;
        // Each section is checked at its current width, as if it had just been resized to it.
        for (int s = 0; s < header->count(); ++s)
            keep(s, header->sectionSize(s));
    }
    // The whole text of a cell its column cuts.
    bool cutCellTip(QHelpEvent* e) {
        // A tip of the model's own is left to the default handling (false); otherwise the event is
        // always taken here.
        const QModelIndex i = grid_->indexAt(e->pos());
        if (!i.isValid() || i.data(Qt::ToolTipRole).isValid())
            return false;
        const QString text = i.data(Qt::DisplayRole).toString();
        const QRect cell = grid_->visualRect(i);
        // The cell's size hint against its shown width decides whether the text is cut; passing
        // the cell's rectangle hides the tip once the mouse leaves that cell.
        if (!text.isEmpty() && grid_->sizeHintForIndex(i).width() > cell.width()) {
            QToolTip::showText(e->globalPos(), text, grid_->viewport(), cell);
        } else {
            QToolTip::hideText();
            e->ignore();
        }
        return true;
    }

    // QPointer turns null when its object is destroyed; the checks above rely on that during
    // teardown.
    QPointer<QTableView> grid_;
    QPointer<QHeaderView> header_;
    QPointer<QWidget> viewport_;
    QPointer<QAbstractItemModel> model_;
    bool busy_ = false;
};

// Gives every grid its HeadingsWhole as the grid is first shown.
class EveryGrid : public QObject {
public:
    using QObject::QObject;
    // Installed on the application, this filter sees every object's Polish, which comes before a
    // widget is first shown; only table views get a HeadingsWhole, and repeated Polish events add
    // nothing.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish)
            if (auto* grid = qobject_cast<QTableView*>(watched))
                gridHeadingsWhole(grid);
        return false;
    }
};

class ColumnShares : public QObject {
public:
    // Parented to the grid, so it is deleted with it; the reset connection is made to the model
    // the grid has at this moment.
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
        // For example, a width of 644 with shares {0.5, 0.25} gives room 600: the first shown
        // column gets 300 and the second 150. A hidden column uses up no share, and columns after
        // the last share keep their width.
        const int room = grid_->width() - 44;
        int share = 0;
        for (int c = 0; c < grid_->model()->columnCount() && share < shares_.size(); ++c) {
            if (grid_->isColumnHidden(c))
                continue;
            // qMax keeps the width from going negative when the grid is narrower than 44 pixels.
            grid_->setColumnWidth(c, qMax(0, int(room * shares_[share++])));
        }
    }
    QTableView* grid_;
    QList<double> shares_;
};

} // namespace

// Without a grid or a model nothing is set up.
void gridColumnShares(QTableView* grid, const QList<double>& shares) {
    if (grid != nullptr && grid->model() != nullptr) {
        new ColumnShares(grid, shares);
        gridHeadingsWhole(grid);
    }
}

void gridHeadingsWhole(QTableView* grid) {
    // Only direct children are searched, by the object name HeadingsWhole sets.
    if (grid == nullptr || grid->findChild<QObject*>(QStringLiteral("HeadingsWhole"),
                                                     Qt::FindDirectChildrenOnly) != nullptr)
        return;
    new HeadingsWhole(grid);
}

// Installs one filter per application; later calls find it by its name and return.
void gridHeadingsEverywhere() {
    auto* app = QCoreApplication::instance();
    if (app == nullptr || app->findChild<QObject*>(QStringLiteral("EveryGrid"),
                                                   Qt::FindDirectChildrenOnly) != nullptr)
        return;
    auto* filter = new EveryGrid(app);
    filter->setObjectName(QStringLiteral("EveryGrid"));
    app->installEventFilter(filter);
}
