#pragma once
// Whether the invoice the online invoice service holds under a number is
// this very document: the service's copy is fetched by its number
// (queryInvoiceData) and its identifying data compared with the document's.
// Used when the service calls a number not unique and before a report left
// unfinished by a workstation that died is sent again.

#include "foundation/result/Result.h"
#include "interfaces/PirelKeres.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

// What identifies an invoice for this comparison.
struct PirelSzlaKivonat {
    QString number;
    QString issueDate;   // yyyy-MM-dd
    QString supplierTax; // 8-digit base
    QString customerTax; // 8-digit base, or the community VAT number, or empty
    QString currency;
    QString gross; // invoiceGrossAmount as an exact decimal text
};

// From an invoice data document (the service's copy).
PirelSzlaKivonat pirelKivonatXmlbol(const QByteArray& invoiceXml);
// From the document as it is reported (the invoice data views); a failure
// names the kind letter of a row the program cannot read.
Result<PirelSzlaKivonat> pirelKivonatSzlabol(int szla);
// One Hungarian line per datum that differs; empty when they match.
QStringList pirelElteresek(const PirelSzlaKivonat& sajat, const PirelSzlaKivonat& nav);

enum class PirelTartja {
    Azonos,     // the service holds this document
    Mas,        // it holds another invoice under the number
    Nincs,      // it holds nothing under the number
    Ismeretlen, // it could not be asked
};

// Asks the service for the document's number (logged under the document's
// key) and compares. Leiras: the differences (Mas), or the transport's
// message or why the document cannot be read (Ismeretlen, nothing asked). TransactionId: the
// transaction that brought the invoice the service holds (Azonos).
PirelTartja pirelSzolgaltatasTartja(const PirelBeallitas& b, int szla, QString& leiras,
                                    QString* transactionId = nullptr);

// The service answered a report of the document with "number not unique"
// (Code and Text its error code and message). Same invoice: nav2 "DONE" and
// the customer's tax number dated confirmed, a success. Another one: nav2
// "ERROR", the code, text and differences logged under the document (kind
// PirelElteres) and the failure's text. Not asked: nothing changes, the
// failure holds the transport's message (the poll asks again).
Result<void> pirelSzamNemEgyedi(const PirelBeallitas& b, int szla, const QString& code,
                                const QString& text);
