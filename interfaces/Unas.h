#pragma once
// The window "UNAS import": the open webshop order lines, the candidate
// customers of the current order, loading an export, assigning or creating
// the customer and invoicing an order.

#include <QDialog>

class QTableView;
class TListDataset;

class Tfrm_Unas : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Unas(QWidget* parent = nullptr);
    // "File betölt" with the chosen file (empty: asked).
    void FileBetolt(const QString& path = QString());
    // "Számláz", "Töröl", "Ez a jó", "Új ügyfél ide" (also "Nincs itt").
    void Szamlaz();
    void Torol();
    void EzAJo();
    void UjUgyfel();
    // "Cikk adatlap": the line's item in its editor, created first when the
    // order brings it new; "Ügyfél adatlap": the order's customer in its
    // editor, or a new one from the order when it has none.
    void CikkAdatlap();
    void UgyfelAdatlap();
    TListDataset* list() const { return list_; }
    QTableView* grid = nullptr;
    QTableView* candidateGrid = nullptr;

private:
    void currentChanged();
    QString currentOrder() const;
    TListDataset* list_ = nullptr;
    TListDataset* candidates_ = nullptr;
};

void unasAblak(QWidget* parent = nullptr);
