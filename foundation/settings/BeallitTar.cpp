// The settings rows of the settings form: described once, read by name, saved in one transaction.
#include "foundation/settings/BeallitTar.h"

#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using onerow::autoKey;
using onerow::decimal;
using onerow::flag;
using onerow::text;
using onerow::whole;

namespace beallit {

namespace {

// Runs a lookup with one bound parameter and returns the first column of the first row as text. It
// returns the empty text when no row matches. The SQL text itself is passed as the description
// that a thrown SqlError carries.
QString oneText(const QString& sql, const QVariant& key) {
    QSqlQuery q(mainDb());
    execBound(q, sql, QVariantList{key}, sql);
    return q.next() ? q.value(0).toString() : QString();
}

// A password through the routine that checks the right to it.
QString ftpPassword(const char* which) {
    // Stays empty if the call throws, so the return below is reached only after a successful read.
    QList<QSqlRecord> rows;
    try {
        // The routine is called through sqlRows so that its result set can be read. If the user
        // lacks the right, the server refuses and this throws SqlError.
        rows = sqlRows(QStringLiteral("CALL sp_ftp_jelszo(?, 0)"), {QString::fromLatin1(which)});
    } catch (const SqlError& e) {
        // Prefixes the server's message so the user sees which read failed, and keeps the original
        // error number for any caller that tests it.
        throw SqlError(QStringLiteral("az FTP jelszó olvasása: ") + QString::fromUtf8(e.what()),
                       e.number());
    }
    // A call that yields no row gives the empty password rather than an error, so the form opens
    // with an empty field.
    return rows.isEmpty() ? QString() : rows.first().value(0).toString();
}

// The secret column is changed only through the routine, never by an UPDATE. A failure throws
// SqlError with the save's description.
void saveFtpPassword(const char* which, const QString& password) {
    QSqlQuery q(mainDb());
    execBound(q, QStringLiteral("CALL sp_ftp_jelszo_ment(?, ?)"),
              QVariantList{QString::fromLatin1(which), password},
              QStringLiteral("az FTP jelszó mentése"));
}

} // namespace

// The description is built once, on the first call, and the same object is returned afterwards.
// Every read and write walks the same columns in the same order. A column of length 0 has no
// length limit when typed text is checked. A writtenBy column is skipped by write and sent through
// its routine by writeRoutines. Each decimal column rejects negatives, because decimal() sets its
// minimum to 0. For example, alapafakulcs accepts "27" and "27.5" and rejects "27.555" and "1000".
const onerow::Table& beallitTabla() {
    // autoKey marks the key as one the database assigns. It is read with the row but kept out of
    // the values the form edits and writes.
    static const onerow::Table t{QStringLiteral("beallit"),
                                 {
                                     autoKey("beallit"),
                                     // Általános beállítások
                                     text("formatdb", 30),
                                     text("formatft", 30),
                                     flag("teljeskep"),
                                     flag("vankilepkerdezszla"),
                                     flag("belepjelszo").writtenBy("sp_belepjelszo_allit"),
                                     text("alapvaros", 50),
                                     whole("alapfiztip"),
                                     text("alapvat", 3),
                                     flag("def_maganszemely"),
                                     flag("mapimail"),
                                     flag("vancmr"),
                                     flag("vanszb"),
                                     whole("arajanlatlejar"),
                                     flag("autochat"),
                                     // Cikktörzs, termékek
                                     text("szalldijcikk", 15),
                                     text("utanvetcikk", 15),
                                     text("kedvcikk", 15),
                                     flag("vansuly"),
                                     text("alapmert", 25),
                                     text("alapkategoria", 10),
                                     text("alapszarmazas", 10),
                                     text("alapvtsz", 25),
                                     flag("autocikkszam"),
                                     whole("autocikkszamhossz", 1, 15),
                                     flag("cikktorzslatszik"),
                                     flag("ugyfeltorzslatszik"),
                                     flag("szallevnyomar"),
                                     flag("vanepr"),
                                     flag("vantermdij"),
                                     // Számlák beállításai
                                     whole("indulszla"),
                                     text("szlabetu", 3),
                                     decimal("alapafakulcs", 2, 999),
                                     whole("alappld"),
                                     flag("egyeni"),
                                     flag("alapnetto"),
                                     flag("alaparmodosit"),
                                     flag("teljkiad"),
                                     flag("vanhonap"),
                                     flag("vanmentes"),
                                     flag("ujsorszam"),
                                     flag("vanszlacikkszam"),
                                     flag("vanszlaeuro"),
                                     flag("mindhozza"),
                                     flag("nemkellafaterhat"),
                                     flag("kellarfolyam"),
                                     flag("hatralekaszamlan"),
                                     flag("pdfszla"),
                                     flag("sztornocsakma"),
                                     flag("vallig2cegjegyzek"),
                                     whole("szlaforma", 0, 7),
                                     text("adoszammaszk", 50),
                                     text("bankmaszk", 50),
                                     text("szlaszabadmezo", 64),
                                     // ÁFA kulcsok
                                     whole("alapafakod"),
                                     whole("afakod_eu"),
                                     whole("afakod_nemeu"),
                                     whole("afakod_fa"),
                                     whole("afakod_szolgeu"),
                                     whole("afakod_szolgnemeu"),
                                     flag("adomentes"),
                                     flag("kata"),
                                     text("amtm", 5),
                                     text("tmszoveg", 25),
                                     flag("vanfa"),
                                     text("faszoveg", 255),
                                     // Záradékok
                                     flag("nem_jov_eng_keresk_szla"),
                                     flag("jov_eng_keresk_szla"),
                                     flag("penzforgelsz"),
                                     text("vateuszoveg", 255),
                                     text("eprszoveg1", 255),
                                     text("eprszoveg2", 255),
                                     // Egyéb modulok
                                     flag("vangari"),
                                     flag("autogarjegy"),
                                     text("garjegystr", 50),
                                     text("garjegystr2", 25),
                                     text("garimegjegyzes", 0),
                                     text("optihost", 100),
                                     text("optiusername", 50),
                                     whole("optiport", 0, 65535),
                                     flag("vanmunkaszam"),
                                     flag("mobilbolt"),
                                     // Nyomtatók
                                     whole("marginleft80"),
                                     // NAV online
                                     text("pirelutvonal", 255),
                                     text("pirelexe", 255),
                                     text("curlindit", 0).writtenBy("sp_curlindit_allit"),
                                     decimal("pirelminafa", 2, 999999999),
                                     flag("pirelteszt"),
                                     // Vestora
                                     flag("vanvestora"),
                                     flag("ujvestora"),
                                 }};
    return t;
}

// The document store's row is described the same way. Its FTP password is not a column here: olvas
// and ment handle it through the password routines.
const onerow::Table& vxBeallitTabla() {
    // whole("ftp_port", 0, 65535) makes parse reject a typed -1 as negative and 70000 as out of
    // range.
    static const onerow::Table t{QStringLiteral("vx_beallit"),
                                 {autoKey("vx_beallit"), text("targy", 100), text("felado", 50),
                                  text("szoveg", 0), text("ftp_host", 50), text("ftp_username", 50),
                                  text("ftp_mappa", 50), whole("ftp_port", 0, 65535),
                                  text("betoltphp", 100), text("torolphp", 100)}};
    return t;
}

// The reads run in a fixed order. The first SqlError leaves olvas, and no partly filled Adatok is
// returned. The result is what ment later receives as regi, so unchanged fields are detected
// against it.
Adatok olvas() {
    Adatok a;
    // A table with no row still yields a Row with exists false and a default for every edited
    // column, so the form can open on an empty database.
    a.beallit = onerow::read(beallitTabla(), mainDb());
    a.vx = onerow::read(vxBeallitTabla(), mainDb());
    // Both passwords are read through the right-checking routine. A user without that right makes
    // the whole read fail, not just the password fields.
    a.optiJelszo = ftpPassword("opti");
    a.vestoraJelszo = ftpPassword("vestora");
    return a;
}

void ment(const Adatok& regi, const Mentendo& uj) {
    // Every step below runs inside one transaction unit, in this order. Each step throws on
    // failure, so no later step runs after a failed one.
    db::runTransaction(QStringLiteral("a beállítások mentése"), [&] {
        // Only the columns whose values differ from the row as read are written. A table that had
        // no row gets one inserted first, and then all of its edited values are written.
        onerow::write(beallitTabla(), regi.beallit, uj.beallit, mainDb());
        onerow::write(vxBeallitTabla(), regi.vx, uj.vx, mainDb());
        // A password equal to the one read is not sent, so saving a form in which only other
        // fields changed calls no password routine.
        if (uj.optiJelszo != regi.optiJelszo)
            saveFtpPassword("opti", uj.optiJelszo);
        if (uj.vestoraJelszo != regi.vestoraJelszo)
            saveFtpPassword("vestora", uj.vestoraJelszo);
        // The login switch last: turned on, it takes effect on the rights
        // the steps above are checked by.
        onerow::writeRoutines(beallitTabla(), regi.beallit, uj.beallit, mainDb());
    });
}

// Returns the empty text for an unknown payment type code, so the form can show a blank name
// instead of failing.
QString fiztipNev(int fiztip) {
    return oneText(QStringLiteral("SELECT fiztip_nev FROM fiztip WHERE fiztip = ?"), fiztip);
}

QString afakodNev(int afakod) {
    return oneText(QStringLiteral("SELECT afakod_nev FROM afakod WHERE afakod = ?"), afakod);
}

// An empty item code skips the query and returns the empty name at once.
QString cikkNev(const QString& cikkszam) {
    if (cikkszam.isEmpty())
        return QString();
    return oneText(QStringLiteral("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam = ?"),
                   cikkszam);
}

// Written through its own routine in a separate transaction, apart from ment. The choice takes
// effect without saving the rest of the form.
void alapFiztipMent(int fiztip) {
    db::runTransaction(QStringLiteral("az alap fizetési mód mentése"), [fiztip] {
        sqlExec(QStringLiteral("CALL sp_alapfiztip_ment(?)"), {fiztip});
    });
}

// A one-call transaction like the one above. The version text is bound as the routine's only
// parameter.
void verzioElfogad(const QString& verzio) {
    db::runTransaction(QStringLiteral("a programváltozat elfogadása"), [&verzio] {
        sqlExec(QStringLiteral("CALL sp_verzio_elfogad(?)"), {verzio});
    });
}

// The news item id is bound as the routine's only parameter, in its own transaction.
void hirElfogad(int id) {
    db::runTransaction(QStringLiteral("a hír elfogadása"),
                       [id] { sqlExec(QStringLiteral("CALL sp_hir_elfogad(?)"), {id}); });
}

} // namespace beallit
