// The remaining helpers of the helper library.
#include "foundation/text/SegedUtil.h"

#include "foundation/text/IniFile.h"
#include "foundation/text/ProcessValues.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

QString iniWriteErrorText(const QString& path) {
    return QStringLiteral("A beállítások nem írhatók a fájlba: %1").arg(path);
}

// ---- Settings file and window placement --------------------------------------

QString iniReadStr(const QString& section, const QString& ident, const QString& def) {
    // A fresh IniFile on IniPath is built for each call; nothing here caches values between calls.
    return IniFile(IniPath).readString(section, ident, def);
}

Result<void> iniWriteStr(const QString& section, const QString& ident, const QString& value) {
    IniFile ini(IniPath);
    ini.writeString(section, ident, value);
    if (!ini.save())
        return Failure(iniWriteErrorText(IniPath));
    return {};
}

void formPosLoad(const QString& section, int& left, int& top) {
    IniFile ini(IniPath);
    left = ini.readInteger(section, QStringLiteral("Left"), 10);
    top = ini.readInteger(section, QStringLiteral("Top"), 10);
}

void formPosSave(const QString& section, int left, int top) {
    IniFile ini(IniPath);
    ini.writeInteger(section, QStringLiteral("Left"), left);
    ini.writeInteger(section, QStringLiteral("Top"), top);
    // The result of save() is dropped, so a failed write goes unnoticed by the caller.
    ini.save();
}

// The edges are absolute: right and bottom are the work area's far coordinates, and a position
// past them resets to 0, not to the area's origin.
void fitBoundsToWorkArea(const QRect& workArea, int& left, int& top, int& width, int& height) {
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    if (left > right)
        left = 0;
    if (top > bottom)
        top = 0;
    // With a work area of 0,0,1920x1040, left 1800 and width 400 overflow; since 400 < 1920, left
    // becomes 1520. A width of 2000 instead gives left 0 and width 1920.
    if (left + width > right) {
        if (width < right) {
            left = right - width;
        } else {
            left = 0;
            width = right;
        }
    }
    if (top + height > bottom) {
        if (height < bottom) {
            top = bottom - height;
        } else {
            top = 0;
            height = bottom;
        }
    }
}

void formBoundsLoad(const QString& section, int& left, int& top, int& width, int& height) {
    IniFile ini(IniPath);
    left = ini.readInteger(section, QStringLiteral("Left"), 10);
    top = ini.readInteger(section, QStringLiteral("Top"), 10);
    // Width and Height are in-out: the values passed in serve as defaults when the section lacks
    // them.
    width = ini.readInteger(section, QStringLiteral("Width"), width);
    height = ini.readInteger(section, QStringLiteral("Height"), height);
    fitBoundsToWorkArea(WorkArea, left, top, width, height);
}

Result<void> formBoundsSave(const QString& section, int left, int top, int width, int height) {
    IniFile ini(IniPath);
    ini.writeInteger(section, QStringLiteral("Left"), left);
    ini.writeInteger(section, QStringLiteral("Top"), top);
    ini.writeInteger(section, QStringLiteral("Width"), width);
    ini.writeInteger(section, QStringLiteral("Height"), height);
    if (!ini.save())
        return Failure(iniWriteErrorText(IniPath));
    return {};
}

QString formSection(const QWidget* form) {
    if (form == nullptr)
        return QString();
    if (!form->objectName().isEmpty())
        return form->objectName();
    // Without an object name the class name serves, with one leading "T" removed: "TSzamla" gives
    // "Szamla".
    QString name = QString::fromLatin1(form->metaObject()->className());
    if (name.startsWith(QLatin1Char('T')))
        name.remove(0, 1);
    return name;
}

void formPosRestore(QWidget* form) {
    if (form == nullptr)
        return;
    int left = 10, top = 10;
    formPosLoad(formSection(form), left, top);
    form->move(left, top);
}

void formPosStore(QWidget* form) {
    if (form != nullptr)
        formPosSave(formSection(form), form->x(), form->y());
}

void formBoundsRestore(QWidget* form) {
    if (form == nullptr)
        return;
    // The form's current size is the default when no width or height is saved.
    int left = 10, top = 10, width = form->width(), height = form->height();
    formBoundsLoad(formSection(form), left, top, width, height);
    form->move(left, top);
    form->resize(width, height);
}

Result<void> formBoundsStore(QWidget* form) {
    // A null form writes nothing and counts as success.
    if (form == nullptr)
        return {};
    return formBoundsSave(formSection(form), form->x(), form->y(), form->width(), form->height());
}

// ---- Grid marking ----------------------------------------------------------------

namespace {

// Name of the dynamic property that holds the marked column indexes; the delegate and
// gridColumnColor read it back from the view.
const char* const kMarkedColumns = "pennarMarkedColumns";

void setMarkedColumns(QTableView* grid, const QList<int>& columns) {
    QVariantList list;
    for (int c : columns)
        list << c;
    // The whole list is replaced, so earlier marks are cleared.
    grid->setProperty(kMarkedColumns, list);
    QAbstractItemDelegate* current = grid->itemDelegate();
    // The metaObject comparison matches only a plain QStyledItemDelegate, not subclasses, so a
    // grid's own delegate or an earlier GridMarkDelegate is kept rather than replaced; the new
    // delegate gets the grid as parent, which initStyleOption relies on.
    if (current == nullptr || current->metaObject() == &QStyledItemDelegate::staticMetaObject)
        grid->setItemDelegate(new GridMarkDelegate(grid));
    // Repainting the viewport makes the new colours show at once.
    grid->viewport()->update();
}

} // namespace

void gridMarkColumn(QTableView* grid, int column) {
    if (grid == nullptr)
        return;
    setMarkedColumns(grid, QList<int>{column});
}

void gridMarkField(QTableView* grid, const QString& fieldName) {
    if (grid == nullptr || grid->model() == nullptr)
        return;
    QList<int> columns;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (gridFieldName(grid, c) == fieldName)
            columns << c;
    // When no column matches, the list is empty, which clears every mark.
    setMarkedColumns(grid, columns);
}

QString gridFieldName(const QAbstractItemView* grid, int column) {
    const QAbstractItemModel* model = grid ? grid->model() : nullptr;
    if (model == nullptr)
        return QString();
    // The header role wins; the model chain is searched only when the header does not provide it.
    const QVariant named = model->headerData(column, Qt::Horizontal, kFieldNameRole);
    if (named.isValid())
        return named.toString();
    // Proxies are unwrapped to the innermost source model, and COLUMN is then read from that
    // model's record as given.
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model))
        model = proxy->sourceModel();
    if (const auto* sql = qobject_cast<const QSqlQueryModel*>(model))
        return sql->record().fieldName(column);
    return QString();
}

QColor gridColumnColor(const QAbstractItemView* grid, int column) {
    if (grid == nullptr)
        return QColor();
    const QVariantList marked = grid->property(kMarkedColumns).toList();
    // QVariant(column) matches the int entries stored by setMarkedColumns.
    if (marked.contains(QVariant(column)))
        return SelColor;
    // Unmarked columns report the palette's Base colour; a null grid gives an invalid QColor.
    return grid->palette().color(QPalette::Base);
}

void GridMarkDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // A colour the model gives a cell (a row rule) wins over the column mark.
    if (index.data(Qt::BackgroundRole).isValid())
        return;
    // parent() is the view only because setMarkedColumns creates the delegate with the grid as
    // parent; any other parent leaves the option unchanged.
    const auto* grid = qobject_cast<const QAbstractItemView*>(parent());
    if (grid != nullptr &&
        grid->property(kMarkedColumns).toList().contains(QVariant(index.column())))
        option->backgroundBrush = SelColor;
}
