#pragma once
// Helpers of the exchange-file tests: documents made through the document store on the demo
// database, the schema check through xmllint, and files read back.

#include "PennarPaths.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/money/Decimal.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace exports {

inline QString schemaPath() {
    return QStringLiteral(PENNAR_SOURCE_DIR "/interfaces/schemas/tax-audit/23_2014_szamlasema.xsd");
}

// xmllint's verdict on a file: empty when it validates, else its output.
inline QString xsdValidationErrors(const QString& path) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                        QStringLiteral("--schema"), schemaPath(), path});
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    const QString out = QString::fromUtf8(p.readAll());
    return p.exitCode() == 0 ? QString() : out;
}

inline QByteArray readFileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline docdata::DocumentLine documentLine(const QString& item, const QString& name, const char* qty,
                                          const char* price, int vatCode) {
    docdata::DocumentLine l;
    l.item = item;
    l.name = name;
    l.quantity = *Decimal::parse(QString::fromLatin1(qty));
    l.unitPrice = *Decimal::parse(QString::fromLatin1(price));
    l.vatCode = vatCode;
    return l;
}

// A booked document of Kind for Customer, in Currency at Rate when given.
inline int makeBookedDocument(const QString& kind, int customer,
                              const QList<docdata::DocumentLine>& lines,
                              const QString& currency = QString(), const char* rate = "1") {
    docdata::DocumentStore store;
    docdata::NewDocument head;
    head.kind = kind;
    head.customer = customer;
    head.user = QStringLiteral("teszt");
    const int key = store.create(head, lines);
    if (!currency.isEmpty())
        store.setCurrency(key, currency, *Decimal::parse(QString::fromLatin1(rate)));
    store.prepareBooking(key);
    EXPECT_TRUE(store.book(key));
    return key;
}

// A new customer with the given name and billing address; its key.
inline int makeCustomer(const QString& name, const QString& postcode, const QString& city,
                        const QString& street, const QString& taxNumber = QString()) {
    sqlExec(QStringLiteral("INSERT INTO ugyfel (ugyfelkod, ugyfel_nev, szla_irsz, szla_varos, "
                           "szla_cim, szla_kozterulet, szla_hazszam, adoszam, fiztip, vat, afas) "
                           "VALUES (0, ?, ?, ?, ?, 'utca', '1.', ?, 2, 'HUF', 'I')"),
            {name, postcode, city, street, taxNumber});
    return sqlInt(QStringLiteral("SELECT MAX(ugyfel) FROM ugyfel"), 0);
}

} // namespace exports
