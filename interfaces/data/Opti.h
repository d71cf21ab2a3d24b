#pragma once
// An optician order file: one row of table opti, with its column table and
// store. A row is registered when its file is seen on the order server
// ("N"), and marked loaded ("I", with its document) or skipped ("X"). The
// server's FTP password is not among the columns: it is read for a
// connection through sp_ftp_jelszo. Its store alone writes opti.

#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Table.h"

#include <QString>
#include <QStringList>

namespace interfacesdata {

struct Opti {
    QString opti; // the file name
    QString betoltve = QStringLiteral("N");
    int szla = 0;
    QString szlaszam;
    QString ugyfel_nev;
};

const db::Table<Opti>& optiTable();

// The order server as the settings row names it.
struct OptiSzerver {
    QString host;
    QString user;
    int port = 0; // 0: the FTP default
    QString password;
};

class OptiStore : public db::Store<Opti> {
public:
    explicit OptiStore(QSqlDatabase db = mainDb())
        : Store(optiTable(), QStringLiteral("az optikai rendelés"), std::move(db)) {}

    // Registers the file names not registered yet, in one unit; returns how
    // many were new.
    int registerNames(const QStringList& names) const;
    // Marks a waiting file loaded with its document; false when the row was
    // no longer waiting (another workstation loaded it), so the caller's
    // unit must not keep its document.
    bool markLoaded(const QString& name, int document, const QString& number,
                    const QString& customerName) const;
    // Marks a waiting file skipped.
    void markSkipped(const QString& name) const;
    // The names still waiting, in name order; with a list's condition, only
    // those the list shows.
    QStringList waiting(const SqlCond& listed = SqlCond()) const;
    // The server's settings and password (for the connection only).
    OptiSzerver server() const;
};

} // namespace interfacesdata
