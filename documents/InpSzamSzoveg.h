#pragma once
// Line entry dialogs: the quantity with the line's name and remark, the
// unit price entered net or gross, and the VAT-content choice of a new
// invoice for a Hungarian company.

#include "foundation/dialogs/InpEditEx.h"
#include "foundation/money/Decimal.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// Display format of money in a document of the currency: the settings'
// money format; a foreign currency keeps its cents (two decimals at least).
QString bizPenzFormatum(const QString& vat);
// Display format of quantities (the settings' quantity format).
QString bizMennyisegFormatum();

// A number typed into a field of these dialogs: spaces removed, "," or "."
// as the decimal mark; nothing when the text is no number (letters, two
// marks, a sign inside).
std::optional<Decimal> beirtSzam(const QString& text);
// The check of a number field on leaving it and on OK: true when it holds a
// number; otherwise the error box "Nem megfelelő érték.", the focus back in
// the field with its text selected, and false.
bool szamMezoRendben(QLineEdit* field, QWidget* parent);

// A unit price as the user entered it: the net one, or the gross one as
// typed (a line entered gross keeps its gross).
struct BeirtAr {
    Decimal ar;
    bool brutto = false;
    // The net unit price it stands for at the rate, to six decimals.
    Decimal netto(const Decimal& kulcs) const;
};

class Tfrm_InpSzamSzoveg : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_InpSzamSzoveg(QWidget* parent = nullptr);
    void setup(const QString& caption, const QString& prompt, const Decimal& qty,
               const QString& name, const QString& remark, const QString& nameLabel,
               const QString& remarkLabel);
    // "OK": refuses a quantity that the locale cannot read, with the message.
    bool elfogad();
    // Ctrl+Enter: closes with OK without the locale's check, but never with
    // a text that is no number.
    void elfogadAzonnal();
    Decimal qty() const;
    QString name() const;
    QString remark() const;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QLabel* prompt_;
    TNumEdit* qty_;
    QLabel* nameLabel_;
    QLineEdit* name_;
    QLabel* remarkLabel_;
    QLineEdit* remark_;
};

bool inpSzamSzovegAblak(const QString& caption, const QString& prompt, Decimal& qty, QString& name,
                        QString& remark, const QString& nameLabel, const QString& remarkLabel);

class Tfrm_InpBrutNet : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_InpBrutNet(QWidget* parent = nullptr);
    // Second: the inpBrutNetAr2 form (prompts with the caller's text, no
    // special case of a zero rate).
    // PenzFormat: the money format of the document (empty: the settings').
    void setup(const QString& caption, const QString& prompt, const Decimal& price,
               const Decimal& rate, bool netEntry, bool second,
               const QString& penzFormat = QString());
    // The user typed into the net or the gross field.
    void netTyped(const QString& text);
    void grossTyped(const QString& text);
    // "- %" on the tab shown.
    void minusPercent();
    // The user chose a tab (0 net, 1 gross).
    void tabChosen(int index);
    // The price on OK: the net field's value, or the gross one as typed
    // (with the gross tab the only one, the typed amount counts as net).
    BeirtAr result() const;
    // OK: refuses a price or percentage that is no number.
    void elfogad();
    bool netEntry() const { return netEntry_; }
    bool grossOnly() const { return grossOnly_; }
    QTabWidget* tabs() const { return tabs_; }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The price field of the tab shown.
    QLineEdit* priceField() const;
    QString fmt(const Decimal& x) const;
    // A value written into a number field: the money format's digits only.
    QString mezo(const Decimal& x) const;
    Decimal gross0() const;
    void refreshFromNet(const Decimal& n);
    void refreshFromGross(const Decimal& g);
    // The two prices with their discounts from the list price, under the fields.
    void showPrices(const Decimal& n, const Decimal& g);

    QString penzFormat_;
    Decimal rate_;
    Decimal price_;
    bool netEntry_ = true;
    bool grossOnly_ = false;
    bool filling_ = false;
    QTabWidget* tabs_;
    QLabel* netPrompt_;
    QLabel* grossPrompt_;
    TNumEdit* net_;
    TNumEdit* gross_;
    TNumEdit* netPct_;
    TNumEdit* grossPct_;
    QPushButton* ok_;
    QAction* minusz_;
    QLabel* netGrossLine_;
    QLabel* netOrig_;
    QLabel* netDisc_;
    QLabel* grossNetLine_;
    QLabel* grossOrig_;
    QLabel* grossDisc_;
};

// Price: the net unit price shown first; on OK Result holds the price as
// entered. PenzFormat: the money format of the document the price is for
// (empty: the settings' money format).
bool inpBrutNetAr(const QString& caption, const Decimal& price, BeirtAr& result, bool& netEntry,
                  const Decimal& rate, const QString& penzFormat = QString());
bool inpBrutNetAr2(const QString& caption, const QString& prompt, const Decimal& price,
                   BeirtAr& result, const Decimal& rate, bool& netEntry,
                   const QString& penzFormat = QString());

class Tfrm_Afa : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Afa(QWidget* parent = nullptr);
    QRadioButton* reverse() const { return reverse_; }

private:
    QRadioButton* normal_;
    QRadioButton* reverse_;
};

// Whether the customer gets the question: reverse charge is on in the
// settings and the customer is a Hungarian company ("HUN").
bool afaTartalomKerdes(int ugyfel);
// False only when the user cancelled; Fa true when reverse charge was chosen.
bool afaTartalomValaszt(bool& fa, int ugyfel);
