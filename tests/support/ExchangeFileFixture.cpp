// Documents, customers and schema checks of the exchange-file tests.
#include "tests/support/ExchangeFileFixture.h"

namespace exports {

QString schemaPath() {
    // The path is fixed at compile time from PENNAR_SOURCE_DIR.
    return QStringLiteral(PENNAR_SOURCE_DIR "/interfaces/schemas/tax-audit/23_2014_szamlasema.xsd");
}

QString xsdValidationErrors(const QString& path) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // --noout prints only the diagnostics and --nonet fetches nothing from the network. The merged
    // channels catch the verdict on stderr together with stdout.
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                        QStringLiteral("--schema"), schemaPath(), path});
    // This also covers xmllint failing to start, since waitForFinished then returns false.
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    const QString out = QString::fromUtf8(p.readAll());
    return p.exitCode() == 0 ? QString() : out;
}

QByteArray readFileBytes(const QString& path) {
    QFile f(path);
    // An unreadable file gives the same empty array as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

docdata::DocumentLine documentLine(const QString& item, const QString& name, const char* qty,
                                   const char* price, int vatCode) {
    docdata::DocumentLine l;
    l.item = item;
    l.name = name;
    // The parse results are dereferenced unchecked, so qty and price must be decimal literals such
    // as "2" or "1500.5".
    l.quantity = *Decimal::parse(QString::fromLatin1(qty));
    l.unitPrice = *Decimal::parse(QString::fromLatin1(price));
    l.vatCode = vatCode;
    return l;
}

int makeBookedDocument(DocKind kind, int customer, const QList<docdata::DocumentLine>& lines,
                       const QString& currency, const char* rate) {
    docdata::DocumentStore store;
    docdata::NewDocument head;
    head.kind = kind;
    head.customer = customer;
    head.user = QStringLiteral("teszt");
    const int key = store.create(head, lines);
    // Rate is used only with a currency; otherwise the document keeps what create gave it.
    if (!currency.isEmpty())
        store.setCurrency(key, currency, *Decimal::parse(QString::fromLatin1(rate)));
    store.prepareBooking(key);
    // A failed booking is a non-fatal failure, and the key is still returned.
    EXPECT_TRUE(store.book(key));
    return key;
}

int makeCustomer(const QString& name, const QString& postcode, const QString& city,
                 const QString& street, const QString& taxNumber) {
    // Street type 'utca', house number '1.', payment type 2, currency HUF and afas 'I' are the
    // same for every customer made here.
    sqlExec(QStringLiteral("INSERT INTO ugyfel (ugyfelkod, ugyfel_nev, szla_irsz, szla_varos, "
                           "szla_cim, szla_kozterulet, szla_hazszam, adoszam, fiztip, vat, afas) "
                           "VALUES (0, ?, ?, ?, ?, 'utca', '1.', ?, 2, 'HUF', 'I')"),
            {name, postcode, city, street, taxNumber});
    // The key is read back as the largest ugyfel after the insert, with 0 when the query gives
    // nothing.
    return sqlInt(QStringLiteral("SELECT MAX(ugyfel) FROM ugyfel"), 0);
}

} // namespace exports
