#pragma once
// A stand-in for the main window's services in tests of the lower subsystems: it records what
// they asked for. Registered while it lives.

#include "foundation/app/MainWindowServices.h"

#include <QList>
#include <QStringList>
#include <functional>

class MainwinFakeServices : public MainWindowServices {
public:
    MainwinFakeServices() { setMainWindowServices(this); }
    ~MainwinFakeServices() override { setMainWindowServices(nullptr); }
    MainwinFakeServices(const MainwinFakeServices&) = delete;
    MainwinFakeServices& operator=(const MainwinFakeServices&) = delete;

    bool documentListOpen() const override { return listOpen; }
    void refreshDocumentList() override { ++refreshes; }
    void startListRefresh(int ms) override { refreshDelays.append(ms); }
    void enableStatusPoll(bool on) override { pollOn = on; }
    // The pickers and the taxpayer query answer through the functions a
    // test sets; one left unset answers as the program without it does.
    bool hasSitePicker() const override { return bool(sitePick); }
    int pickSite(int current, bool pick) override {
        return sitePick ? sitePick(current, pick) : -1;
    }
    int pickPaymentType(int current, bool pick) override {
        return paymentTypePick ? paymentTypePick(current, pick) : -1;
    }
    int pickPaymentTypeName(int current, QString& name) override {
        return paymentTypeNamePick ? paymentTypeNamePick(current, name) : -1;
    }
    QString pickCurrency(const QString& current) override {
        return currencyPick ? currencyPick(current) : QString();
    }
    int pickVatCode(int current, QString& name, QString& rate) override {
        return vatCodePick ? vatCodePick(current, name, rate) : -1;
    }
    QString pickItem(QString& name) override { return itemPick ? itemPick(name) : QString(); }
    bool hasTaxpayerQuery() const override { return bool(taxpayerQuery); }
    Result<UgyfelAdozo> queryTaxpayer(const QString& adoszam) override {
        if (!taxpayerQuery)
            return MainWindowServices::queryTaxpayer(adoszam);
        return taxpayerQuery(adoszam);
    }

    void openHelp(const QString& page) override { helpPages.append(page); }

    bool listOpen = true;
    int refreshes = 0;
    QList<int> refreshDelays; // milliseconds, in the order asked
    QStringList helpPages;    // the help pages opened, in order
    bool pollOn = false;
    std::function<int(int, bool)> sitePick;
    std::function<int(int, bool)> paymentTypePick;
    std::function<int(int, QString&)> paymentTypeNamePick;
    std::function<QString(const QString&)> currencyPick;
    std::function<int(int, QString&, QString&)> vatCodePick;
    std::function<QString(QString&)> itemPick;
    using TaxpayerFn = std::function<Result<UgyfelAdozo>(const QString&)>;
    TaxpayerFn taxpayerQuery;
};
