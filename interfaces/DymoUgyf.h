#pragma once
// The customer's address label: the name, the contact person (unless it is
// the name), the postcode, the city and the street on one address label,
// laid out by the report engine and sent to a label printer of the system
// (CUPS) or to the preview. Nothing of the label's text reaches a command
// line. The printer chosen is kept in the settings file (section "Dymo").

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;

namespace rpt {
class Report;
}

// The label of the customer: 89 x 36 mm (a large address label), one line a
// value. Null when the customer does not exist.
std::unique_ptr<rpt::Report> ugyfelCimke(int ugyfel);

class Tfrm_DymoUgyf : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_DymoUgyf(int ugyfel, QWidget* parent = nullptr);
    // "OK": prints the label on the chosen printer (empty: the preview).
    bool nyomtat();
    QComboBox* cbPrinter = nullptr;
    QLabel* lblMinta = nullptr;

protected:
    void done(int r) override;

private:
    int ugyfel_ = 0;
};

// The label window of the customer; -1 or 0: nothing to print.
void dymoUgyfAblak(int ugyfel, QWidget* parent = nullptr);
