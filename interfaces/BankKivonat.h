#pragma once
// The account statement that OTP bank exports: ";"-separated text, fields
// in double quotes, Windows-1250 or UTF-8, one transaction a line. Field 2
// is the direction ("J" a credit), 3 the amount, 4 the currency code
// (forint when empty), 5 the value date, 8 the payer's account, 9 the
// payer's name, 10 the remark. Only credits are kept; amounts are read as
// exact decimals.

#include "interfaces/data/BankTabla.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A credit line that cannot be loaded: its line number and the reason.
struct BankKivonatHiba {
    int sor = 0;
    QString ok;
};

struct BankKivonat {
    QList<interfacesdata::BankKivonatSor> sorok;
    QList<BankKivonatHiba> hibak;
};

// The fields of one statement line (1-based: field n is at n - 1): quoted
// fields may hold ";"; a quoted field that ends in one of the bank's codes
// LANE, LAFO or LAJU (any case) loses the code and runs on into the next
// field (a field of the code alone is dropped, so the later fields move one
// place forward); double quotes are removed and two spaces become one.
QStringList bankSorMezok(const QString& line);

// Reads a statement file: the credit lines with their fingerprints (the
// line's text and how many equal lines came before it in the file), and
// the credit lines refused (a bad amount or value date, too few fields).
// Debit lines, the header and empty lines are skipped.
BankKivonat bankKivonatOlvas(const QByteArray& bytes, const QString& fileName);

// Loads a statement file into banktabla (lines loaded before are skipped)
// and matches its lines. Message: the counts and the refused lines, in
// Hungarian; Error: true when a line was refused or the file unreadable.
interfacesdata::BankBetoltes bankKivonatBetolt(const QString& path, QString& message, bool& error);
