#pragma once
// The document editor's line grid: how the lines show (formats and
// alignment of the numbers), over the rows the document store's line query
// reads.

#include <QIdentityProxyModel>
#include <QString>

// The line grid shows the rate, the prices and the totals in the money
// format of the document and the quantity in the quantity format, right
// aligned; the values behind stay as the query read them.
class SorFormatModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    void setFormats(const QString& penz, const QString& mennyiseg);

    QVariant data(const QModelIndex& index, int role) const override;

private:
    QString penz_ = QStringLiteral("### ### ##0.##");
    QString mennyiseg_ = QStringLiteral("### ### ##0.###");
};
