#pragma once
// The mail windows of the documents: the QuickSend list (the invoices of a
// number range with their customers' mobile numbers and e-mail addresses,
// one mail-job file per invoice for the outside sender, the SMS export)
// and the log of the mails sent about one document.

#include "foundation/money/Decimal.h"

#include <QDialog>

class QStandardItemModel;
class QTableView;

class Tfrm_QuickSend : public QDialog {
    Q_OBJECT
public:
    Tfrm_QuickSend(int tol, int ig, QWidget* parent = nullptr);
    QStandardItemModel* model() const { return model_; }
    void megnyit(int tol, int ig);
    // "E-mail küldés": a job file for every listed invoice with an address
    // (after the question); the number of jobs written. A job that cannot
    // be written is shown and ends the run.
    int emailKuldes();
    void smsExport();

private:
    QStandardItemModel* model_;
    QTableView* grid_;
};

class Tfrm_MozgasKuldve : public QDialog {
    Q_OBJECT
public:
    Tfrm_MozgasKuldve(int mozgas, bool ezszamla, QWidget* parent = nullptr);
    QStandardItemModel* model() const { return model_; }

private:
    QStandardItemModel* model_;
};

// An invoice-number range asked in two questions of the caption
// "Számlaszám tartomány" with the prompts and defaults given, rounded to
// whole numbers (a half to the even one); false when a question was
// cancelled.
bool szamlaszamTartomany(const QString& firstPrompt, Decimal first, const QString& lastPrompt,
                         Decimal last, int& tol, int& ig);
// The QuickSend range: "kezdő" from 1, "utolsó" from 99999.
bool quickSendTartomany(int& tol, int& ig);
void quickSendKuld();
void kuldesNaplo(int mozgas, bool ezszamla);
