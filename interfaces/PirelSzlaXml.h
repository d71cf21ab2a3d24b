#pragma once
// The invoice data document the online invoice service receives for one
// invoice, written from the views vw_pirel1 (head), vw_pirel2/21 (lines),
// vw_pirel3/31 (VAT rates) and vw_pirel4/41 (totals), whose column names are
// the element names of the service's invoice data schema.

#include "foundation/result/Result.h"
#include "interfaces/MakeXml.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rows of one document as the views give them.
struct PirelSzlaAdat {
    QSqlRecord head;
    QList<QSqlRecord> lines;
    QList<QSqlRecord> rates;
    QSqlRecord totals;
};

// Reads the views of a document: the booked ones (vw_pirel21/31/41) when
// Booked, else the draft ones. False when the document has no head row.
bool pirelSzlaAdatBetolt(int szla, bool booked, PirelSzlaAdat& adat);

// Appends the whole document to Xml. Tax numbers, addresses, postal codes
// and the bank account are checked on the way; a failed check does not stop
// the writing, and the failure holds the message of each, one per line, in
// the order found.
Result<void> pirelSzlaXml(const PirelSzlaAdat& adat, TXml& xml);

// The supplier's bank account as the service writes it: two or three groups
// of 8 digits joined by "-", or an IBAN (upper case, without blanks).
QString bankszamlaFormaz(const QString& account);

// A line's product code: the category as one of the service's names and the
// value as upper-case letters and digits; both empty when either is empty or
// the category is no such name.
void termekkodTisztit(QString& category, QString& value);

// How a VAT rate of 0 is expressed, by the VAT code's case code (the code
// table's online code: TAM, AAM, KBAET ... for exemptions; ATK, EUFAD37,
// EUFADE, EUE, HO outside the scope of the VAT act; the margin schemes;
// domestic reverse charge).
enum class PirelAfaMod { Szazalek, Mentes, HatalyonKivul, Kulonbozeti, Forditott };
PirelAfaMod pirelAfaModja(int afakod, const QString& eset);

// A decimal value as text rounded half away from zero to Decimals places,
// computed on the digits (never through binary floating point for texts).
// Trim drops trailing zeros (and a bare point).
QString pirelTizedes(const QVariant& value, int decimals, bool trim = false);
