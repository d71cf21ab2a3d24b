#pragma once
// The tax-audit invoice XML (the tax authority's 2013 "szamla" schema): the
// invoices of a key range, optionally of one payment type, written from the
// audit views in ANSI or UTF-8. Every invoice is checked against what the
// schema accepts while the file is written into a temporary file; the file
// is put in place only when no invoice was refused.

#include "foundation/db/SqlBuilder.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace navxml {

struct Selection {
    int firstKey = 0;
    int lastKey = 0;
    // Only invoices of this payment type; -1 for every one.
    int paymentType = -1;
    // The period the user chose when the invoices were collected by date
    // (the file's kezdo_ido and zaro_ido); null dates when they were
    // collected by number: the file then names the first and the last issue
    // date of the invoices it holds.
    QDate periodFrom{};
    QDate periodTo{};
};

// An invoice the schema would refuse, and why.
struct Problem {
    QString invoice;
    QString text;
};

struct Result {
    // Invoices written; 0 when nothing was written.
    int invoices = 0;
    // Everything that kept the file from being written.
    QList<Problem> problems;
    // The user stopped the export; nothing was written.
    bool stopped = false;
    bool written() const { return invoices > 0 && problems.isEmpty() && !stopped; }
};

// Called before each invoice with the invoices done, their number in all
// and the invoice's number; false stops the export.
using Progress = std::function<bool(int done, int total, const QString& invoice)>;

// The condition of a key range: "(szla BETWEEN ? AND ?)" with the keys.
SqlCond keyCondition(int firstKey, int lastKey);

// Writes the invoices of the selection to Path (replacing it only when the
// whole file is sound), the file readable by the user only. Utf8 chooses
// UTF-8; otherwise the file is ISO-8859-2, letters outside it written as
// character references. A file that cannot be written is the one problem
// told ("A fájl nem írható: ..."). Throws SqlError on a server error.
Result writeNavXmlFile(const Selection& sel, bool utf8, const QString& path, const QDate& today,
                       const Progress& progress = {});

// One message naming the refused invoices (at most the first 20).
QString problemText(const QList<Problem>& problems);

} // namespace navxml
