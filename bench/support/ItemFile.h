#pragma once
// The item file the import benchmarks read: N items with a code ("IMPB" and
// eight digits), two names, a price (Price after the digits, e.g. ",5"), a
// unit and a VAT code, in Windows-1250 with a header line, CR LF line ends.

#include <QByteArray>

inline QByteArray benchItemFile(int n, const char* price, const QByteArray& name) {
    QByteArray out = "cikkszam;cikkszam_nev;cikkszam_nev2;netto;mert;afakod\r\n";
    out.reserve(n * 64);
    for (int i = 0; i < n; ++i)
        out += "IMPB" + QByteArray::number(i).rightJustified(8, '0') + ";" + name + " " +
               QByteArray::number(i) + ";M\xe1sodik n\xe9v;" + QByteArray::number(i % 1000) +
               price + ";db;1\r\n";
    return out;
}
