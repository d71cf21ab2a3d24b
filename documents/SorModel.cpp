// The document editor's line grid: the line records in the money and quantity formats of the
// document, each shown text made once.
#include "documents/SorModel.h"

#include "foundation/money/Amounts.h"

void SorModel::setLines(QList<docdata::DocumentLine> lines, bool grossPrices) {
    beginResetModel();
    lines_ = std::move(lines);
    grossPrices_ = grossPrices;
    shown_.clear();
    endResetModel();
}

void SorModel::setFormats(const QString& penz, const QString& mennyiseg) {
    if (penz == penz_ && mennyiseg == mennyiseg_)
        return;
    penz_ = penz;
    mennyiseg_ = mennyiseg;
    shown_.clear();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int SorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(lines_.size());
}

int SorModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 7;
}

QVariant SorModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= lines_.size())
        return QVariant();
    const docdata::DocumentLine& l = lines_.at(index.row());
    const int col = index.column();
    const bool szam = col >= 2 && col <= 6;
    if (role == Qt::TextAlignmentRole)
        return szam ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    if (col == 0)
        return l.line;
    if (col == 1)
        return l.name;
    const Decimal& x = col == 2   ? l.vatRate
                       : col == 3 ? (grossPrices_ ? l.gross : l.unitPrice)
                       : col == 4 ? l.quantity
                       : col == 5 ? l.lineNet
                                  : l.lineGross;
    // The values are exact: the edit role gives them as stored.
    if (role == Qt::EditRole)
        return x.toString();
    constexpr int numeric = 5;
    if (shown_.isEmpty())
        shown_.resize(lines_.size() * numeric);
    QString& text = shown_[index.row() * numeric + col - 2];
    if (text.isNull())
        // A stored unit price and a quantity show every decimal they have
        // (1 234,5 under a whole-forint pattern); the amounts, and a gross
        // unit price worked out from the net one, keep the currency's
        // pattern.
        text = col == 2                    ? shownNumber(QStringLiteral("0.##"), x)
               : col == 3 && !grossPrices_ ? shownNumberWidened(penz_, x)
               : col == 4                  ? shownNumberWidened(mennyiseg_, x)
                                           : shownNumber(penz_, x);
    return text;
}

QVariant SorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* captions[] = {"Sor",       "Megnevezés", "Áfakulcs", "Egységár",
                                     "Mennyiség", "Nettó",      "Bruttó"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 7)
        return QString::fromUtf8(captions[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}
