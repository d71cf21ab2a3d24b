#pragma once
// The reads and writes of the document prints and the PDF copy: every value
// travels bound beside the statement, writes run inside the transaction
// guard. It alone writes the PDF copies (szla_pdf); the print count and the
// sent mark of a document go through docdata::DocumentStore.

#include "foundation/result/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace rpt {
class StreamTable;
class Table;
} // namespace rpt

namespace printdata {

class PrintStore {
public:
    // Whether the document has serial numbers (szla_sor_gyszam).
    bool hasSerialNumbers(int szla) const;
    // The reads of the document's header below fail with the text that names
    // the letter of a row whose kind the program cannot read.
    // The e-mail address of the document's customer; empty when none.
    Result<QString> customerEmail(int szla) const;
    // The language of the document's customer; 0 when none.
    Result<int> customerLanguage(int szla) const;
    // Columns of the document's header as the text the row holds (empty for
    // NULL or no document): konyvelve, storno, szlatip. The kind is read
    // first by every print.
    Result<QString> booked(int szla) const;
    Result<QString> cancelled(int szla) const;
    Result<QString> kind(int szla) const;
    // The payment type of the document (fiztip); -1 for no document.
    Result<int> paymentType(int szla) const;
    // Whether the payment type prints a postal cheque (fiztip.csekkes).
    bool chequePayment(int fiztip) const;
    // How many paper prints the document has had (nyomtatva).
    Result<int> printCount(int szla) const;
    // Counts Copies more paper prints (at least one).
    void addPrints(int szla, int copies);
    // The newest document of the customer; 0 when none.
    int newestDocumentOf(int ugyfel) const;
    // Brings a draft's header totals up to its lines (the document store's).
    void recomputeTotals(int szla);
    // Stores the PDF copy: one row per document; a new copy replaces the
    // stored one of a draft, a booked document keeps its first copy. The
    // test and the write are one unit, so two workstations storing at once
    // do not both insert.
    void storePdf(int szla, const QByteArray& pdf);
    // Marks the document sent by mail (kuldve).
    void markSent(int szla);
    // The serial numbers of the document, line by line (sor, gyszam).
    std::shared_ptr<rpt::Table> serialNumbers(int szla) const;
};

// A report's rows read with bound values.
std::shared_ptr<rpt::Table> readTableBound(const QString& sql, const QVariantList& values);

// A report's rows streamed from the server on a connection of their own as
// the layout reaches them (a statement or a procedure's call, its values
// written in as quoted literals): the statement runs now and the first row
// is waited for; the connection closes at the last row or when the rows are
// dropped. Values are the server's text (dates "yyyy.MM.dd", numbers
// exact), NULL a null value. A server error is thrown as SqlError.
std::shared_ptr<rpt::StreamTable> streamRows(const QString& sql, const QVariantList& values);

// A report's rows read a page at a time on the main connection as the
// layout reaches them, from a procedure's call that takes after Values the
// values of KeyColumns of the last row read (nulls for the first page) and
// the page's size: the first page 100 rows, each next one twice the last,
// up to 6 400. The first page is read now. A server error is thrown as
// SqlError.
std::shared_ptr<rpt::StreamTable> pagedRows(const QString& sql, const QVariantList& values,
                                            const QStringList& keyColumns);

} // namespace printdata
