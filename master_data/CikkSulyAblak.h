#pragma once
// The windows that give items their weighted categories: the packaging
// materials of the items liable to the product fee and the EPR fee
// categories of the items liable to the EPR fee. The items are listed above,
// the current item's categories below; a category is added with its
// kilograms per unit of the item or removed (a weight is changed by removing
// and adding again).

#include <QDialog>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QStandardItemModel;
class QStatusBar;
class QTableView;
class TorzsPanel;
class QLineEdit;

namespace masterdata {
struct CikkSulyTabla;
}

struct CikkSulyDef {
    QString formName;
    QString caption;
    QString flagColumn; // termdijas or eprdijas
    const masterdata::CikkSulyTabla* tabla;
    QString procedure; // sp_cikkcsom or sp_epr_dijkat
    struct Col {
        QString field;
        QString title;
        double share;
        bool weight; // shown as "### ### ##0.00000"
    };
    QList<Col> columns;
    QString newCaption; // "Új csom.anyag"
    QString prompt;     // the weight's prompt
    // Picks a category: its key and the caption of the weight's dialog;
    // a null key when cancelled.
    std::function<QVariant(QWidget* parent, QString& caption)> pick;
    bool showItemHeading = false;
};

class Tfrm_CikkSuly : public QDialog {
    Q_OBJECT
public:
    Tfrm_CikkSuly(const CikkSulyDef& def, QWidget* parent = nullptr);
    // Opens the item list on Item (the first item when empty or unknown).
    void open(const QString& item);

    QString statusText() const;

    QAction* aUj = nullptr;
    QAction* aTorol = nullptr;
    QAction* aBezar = nullptr;

    void aUjExecute();
    void aTorolExecute();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void itemChanged();
    void reloadCategories();
    QAction* makeAction(const QString& name, const QString& caption, const QKeySequence& key,
                        void (Tfrm_CikkSuly::*slot)());

    CikkSulyDef def_;
    TorzsPanel* items_;
    QLineEdit* search_;
    QTableView* lower_;
    QStandardItemModel* model_;
    QLabel* itemCode_ = nullptr;
    QLabel* itemName_ = nullptr;
    QStatusBar* status_;
    QString item_;
};

// The packaging materials of the product-fee items, on Item.
void cikkCsomAblak(const QString& item, QWidget* parent = nullptr);
// The EPR fee categories of the EPR-liable items, on Item.
void cikkEprAblak(const QString& item, QWidget* parent = nullptr);
CikkSulyDef cikkCsomDef();
CikkSulyDef cikkEprDef();
