#pragma once
// The period summaries of the invoices: the invoice list by kind and
// currency, the summaries by VAT type (in the documents' currency and in
// forints), by payment method, the reverse-charge invoices, and the revenue
// per month behind the revenue chart. Each asks the print-type choice.

#include <QDate>
#include <QString>

// Kind: one document-kind letter, "X" for every kind.
void szlaOsszesitoNyomtat(const QString& kind, bool byIssueDate, const QDate& from,
                          const QDate& to);
// VatType: 1 domestic, 2 EU, 3 outside the EU, 4 reverse charge, 5 fully
// exempt; -1 every type.
void afatipusNyomtat(int vatType, bool byIssueDate, const QDate& from, const QDate& to);
void afatipusFtNyomtat(int vatType, bool byIssueDate, const QDate& from, const QDate& to);
// PaymentType: a payment-type key, -1 every type.
void fizmodNyomtat(int paymentType, bool byIssueDate, const QDate& from, const QDate& to);
void faSzlaNyomtat(bool byIssueDate, const QDate& from, const QDate& to);
// The months ("yyyymm") from From to To of the revenue work table that the
// revenue chart filled on this connection.
void arbevetelNyomtat(const QString& from, const QString& to);

// The period caption of the summaries: "Kiadás dátuma: " or "Teljesítés
// dátuma: " and the period.
QString kimutatasIdoszak(bool byIssueDate, const QDate& from, const QDate& to);
