#pragma once
// Answers of the online invoice service, read by element local name: the
// service and other senders use varying namespace prefixes (ns2:, base:, ...),
// so a prefix never decides whether a value is found.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct PirelElem {
    QString name; // local name
    QString text; // own text, entities decoded
    QList<PirelElem> children;

    // The first element of that local name in document order (this one
    // included); nullptr when there is none.
    const PirelElem* find(const QString& localName) const;
    QList<const PirelElem*> findAll(const QString& localName) const;
    // Text of the first such element, empty when missing.
    QString value(const QString& localName) const;
};

struct PirelValasz {
    bool valid = false; // a well-formed XML document
    QString parseError;
    PirelElem root;
    QString funcCode;  // OK or ERROR
    QString errorCode; // the service's reason code of an ERROR
    QString message;   // its text

    bool ok() const { return funcCode == QLatin1String("OK"); }
    // Text of the first element of that local name.
    QString value(const QString& localName) const { return root.value(localName); }
};

PirelValasz pirelValaszElemez(const QByteArray& body);

// The answer text as the exchange log keeps it: UTF-8 decoded, the
// prefixes ns2: to ns5: removed.
QString pirelValaszSzoveg(const QByteArray& body);

struct PirelUzenet {
    QString resultCode; // technical: CRITICAL, ERROR; business: ERROR, WARN, INFO
    QString errorCode;
    QString message;
    bool business = false;
};

struct PirelFeldolgozas {
    int index = 0;
    QString invoiceStatus; // RECEIVED, PROCESSING, SAVED, DONE, ABORTED
    QList<PirelUzenet> messages;
    QString originalRequest; // Base64 invoice data, when it was asked for
};

// processingResult items of a status answer, in order.
QList<PirelFeldolgozas> pirelFeldolgozasok(const PirelValasz& v);

// The status kept in the document row for a status answer: ERROR when the
// service reports a blocking error, else the processing status. Warnings and notes do not replace
// the status. Empty when the answer holds no processing result.
QString pirelStatuszKod(const PirelValasz& v);

// The blocking "invoice number not unique" message of a status answer, if
// it holds one (the service already stores an invoice under the number:
// this one or another, which only a look at that invoice tells).
const PirelUzenet* pirelSzamNemEgyediUzenet(const QList<PirelFeldolgozas>& results);

struct PirelCim {
    QString type; // HQ, SITE, BRANCH
    QString countryCode, region, postalCode, city, streetName, publicPlaceCategory, number,
        building, staircase, floor, door, lotNumber;
};

struct PirelAdozo {
    bool valid = false; // taxpayerValidity
    QString name, shortName, taxpayerId, vatCode, countyCode, incorporation;
    QList<PirelCim> addresses;
    // The registered seat; the first address when no seat is listed, nullptr
    // when there is no address.
    const PirelCim* seat() const;
};

PirelAdozo pirelAdozoAdatok(const PirelValasz& v);

struct PirelTranzakcio {
    QString insDate, insCusUser, source, transactionId, requestStatus, originalRequestVersion;
    bool technicalAnnulment = false;
    int itemCount = 0;
};

struct PirelTranzakcioLista {
    int currentPage = 0;
    int availablePage = 0;
    QList<PirelTranzakcio> items;
};

PirelTranzakcioLista pirelTranzakciok(const PirelValasz& v);

// One invoice of a digest answer.
struct PirelDigestTetel {
    QString invoiceNumber, supplierTaxNumber, supplierName, invoiceIssueDate, invoiceOperation;
};

struct PirelDigestLista {
    int currentPage = 0;
    int availablePage = 0;
    QList<PirelDigestTetel> items;
};

PirelDigestLista pirelDigestek(const PirelValasz& v);
