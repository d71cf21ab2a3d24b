#pragma once
// The item picker, the item record it hands back, and the two routines that
// load an item into the record by its code and insert a new item from one.

#include "foundation/money/Decimal.h"
#include "foundation/result/Result.h"
#include "master_data/TorzsValaszt.h"

#include <QString>

class QSqlRecord;

// The chosen item. Netto, Afa and Brutto are the chosen price level in the
// chosen currency; Netto1..Brutto4 are the stored levels (home currency),
// filled only by cikkBetolt.
struct TCikk {
    QString Mert;
    QString Vtsz;
    Decimal Netto;
    Decimal Afa;
    Decimal Brutto;
    Decimal Afakulcs;
    Decimal Netto1, Afa1, Brutto1;
    Decimal Netto2, Afa2, Brutto2;
    Decimal Netto3, Afa3, Brutto3;
    Decimal Netto4, Afa4, Brutto4;
    QString Cikkszam;
    QString Cikkszam_nev;
    QString Cikkszam_nev2;
    bool Tm = false;
    bool Osszarmegad = false;
    qint32 Afakod = 0;
    QString Kategoria;
    Decimal Eredetinetto;
};

class Tfrm_CikkValaszt : public TorzsValaszt {
    Q_OBJECT
public:
    // Level: price level 0..4; Vat: currency the prices are shown in.
    Tfrm_CikkValaszt(int level, const QString& vat, QWidget* parent = nullptr);

    // Builds the query and opens the list on the current code.
    void open(const QString& current);
    void search(const QString& text) override;
    void sortBy(const QString& field) override;

    // Commands. Elfogad: false (with the message) when no row is current.
    bool elfogad() override;
    void uj();
    void szerkeszt() override;
    void torol();
    // After the item editor created an item: it becomes the choice and the
    // picker closes with OK.
    void ujUtan(const QString& saved);

    // Code of the current row (empty without one) and the choice after OK.
    QString currentCode() const;
    QString chosenCode() const { return chosen_; }
    // The record of the current row (or of the item made with "Új sor"); a
    // row whose VAT code is no number is a failure and leaves Item as it was.
    Result<void> fillRecord(TCikk& item) const;

    QString priceColumns() const;

protected:
    void done(int r) override;

private:
    void applyWhere(const QString& text);
    void reopen(const QString& locateCode);
    QString orderColumn(const QString& field) const;
    Result<void> fillFrom(const QSqlRecord& r, TCikk& item) const;

    int level_;
    QString vat_;
    Decimal szorzo_ = 1;
    QString sortField_ = QStringLiteral("cikkszam");
    QString chosen_;
    QString created_; // code of an item made in the picker
};

// Entry routines. Chosen is the accepted item's code, empty when cancelled;
// the record holds the row under the cursor in either case. The result is 1
// when an item was chosen, -1 when cancelled.
int cikkValasztas(const QString& current, TCikk& item, int level, const QString& vat,
                  QString& chosen);
// Only the code comes back.
int cikkValasztKod(const QString& current, int level, const QString& vat, QString& chosen);
// The code, and the name of the row under the cursor (also after a cancel).
int cikkValasztNev(const QString& current, QString& name, int level, const QString& vat,
                   QString& chosen);

// Reads the item with this code (deleted or not) into Item, prices as
// stored; false, Item untouched, when there is none.
bool cikkBetolt(const QString& cikkszam, TCikk& item);
