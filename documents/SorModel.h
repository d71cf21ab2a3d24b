#pragma once
// The document editor's line grid: a model over the line records the
// document store reads, with the rate, the prices and the totals in the
// money format of the document and the quantity in the quantity format.

#include "documents/data/Document.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// Columns: line number, name, VAT rate, unit price (the gross one when
// prices are kept gross), quantity, net total, gross total. The display
// role gives the formatted text, the edit role the exact decimal.
class SorModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setLines(QList<docdata::DocumentLine> lines, bool grossPrices);
    void setFormats(const QString& penz, const QString& mennyiseg);
    const QList<docdata::DocumentLine>& lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<docdata::DocumentLine> lines_;
    // The shown text of the numeric cells (rate, price, quantity, net,
    // gross) of each row, made when first asked for and dropped with the
    // lines or the formats: a repaint formats nothing again.
    mutable QList<QString> shown_;
    bool grossPrices_ = false;
    QString penz_ = QStringLiteral("### ### ##0.##");
    QString mennyiseg_ = QStringLiteral("### ### ##0.###");
};
