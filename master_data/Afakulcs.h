#pragma once
// The window of the bulk VAT rate change: every item of a rate gets a new
// rate, keeping either its net or its gross prices.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSqlQueryModel;
class QTableView;

class Tfrm_Afakulcs : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Afakulcs(QWidget* parent = nullptr);
    ~Tfrm_Afakulcs() override;

    // Fills the rate drop-down and the rate summary.
    void frissit();
    // "Áfa kulcs beállítása": checks the rates, asks with the number of
    // items that change, and changes them in one transaction.
    void Beallit();
    // "Súgó": the maker's help page of the topic.
    void Sugo();

private:
    QComboBox* cbRegi_ = nullptr;
    QLineEdit* edUj_ = nullptr;
    QRadioButton* rbNetto_ = nullptr;
    QRadioButton* rbBrutto_ = nullptr;
    QTableView* grid_ = nullptr;
    QSqlQueryModel* model_ = nullptr;
};

void afakulcsAblak(QWidget* parent = nullptr);
