// The one registration point through which the lower subsystems reach the main window.
#include "foundation/app/MainWindowServices.h"

// Every picker of the base answers "cancelled" (-1 or an empty code), so an implementation that
// overrides only some pickers still gives callers a cancelled answer for the others.
int MainWindowServices::pickSite(int, bool) {
    return -1;
}

int MainWindowServices::pickPaymentType(int, bool) {
    return -1;
}

int MainWindowServices::pickPaymentTypeName(int, QString&) {
    return -1;
}

QString MainWindowServices::pickCurrency(const QString&) {
    return QString();
}

int MainWindowServices::pickVatCode(int, QString&, QString&) {
    return -1;
}

QString MainWindowServices::pickItem(QString&) {
    return QString();
}

QString adoszamFormatumHiba() {
    return QStringLiteral("Hibás adószám formátum.");
}

// The default query fails with a fixed reason rather than giving an empty record, so a caller that
// does not ask hasTaxpayerQuery first still has a message to show.
Result<UgyfelAdozo> MainWindowServices::queryTaxpayer(const QString&) {
    return Failure(QStringLiteral("Az adózó lekérdezése a NAV Online szerverről nem érhető el."));
}

namespace {

class NoMainWindow : public MainWindowServices {
public:
    bool documentListOpen() const override { return false; }
    void refreshDocumentList() override {}
    void startListRefresh(int) override {}
    void enableStatusPoll(bool) override {}
};

NoMainWindow none;
// Current starts at the static none, so windowServices() has an object to return even before any
// registration.
MainWindowServices* current = &none;

} // namespace

MainWindowServices& windowServices() {
    return *current;
}

void setMainWindowServices(MainWindowServices* services) {
    // Passing nullptr puts back none instead of storing null.
    current = services != nullptr ? services : &none;
}
