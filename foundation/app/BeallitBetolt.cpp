// Loads the one-row settings table into the settings record.
#include "foundation/app/BeallitBetolt.h"

#include "foundation/app/AppErr.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/OszlopHossz.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace {

// The settings row as read; with no row every column reads as NULL, but a
// column missing from the table is an error.
class SettingsRow {
public:
    explicit SettingsRow(const QSqlQuery& q) : record_(q.record()), hasRow_(q.isValid()) {}

    bool has(const QString& column) const { return record_.indexOf(column) >= 0; }

    QVariant value(const char* column) const {
        const int i = record_.indexOf(QLatin1String(column));
        // The server's own answer to a column the table lacks (1054), with
        // the column named in the user's words; the reading stops there.
        if (i < 0)
            throw SqlError(QStringLiteral("A beallit tábla mezője hiányzik: ") +
                               QString::fromUtf8(column),
                           1054);
        return hasRow_ ? record_.value(i) : QVariant();
    }
    bool flag(const char* c) const { return beallFlag(value(c)); }
    QString text(const char* c, const QString& def = QString()) const {
        return varStrDef(value(c), def);
    }
    // A column that holds no number stops the reading as a missing one does;
    // the wording is the one the error handler turns into its input advice.
    int integer(const char* c) const {
        const QVariant v = value(c);
        const Result<int> n = varIntDef(v, 0);
        if (!n)
            throw SqlError(QStringLiteral("'%1' is not a valid integer value (beallit.%2)")
                               .arg(v.toString(), QString::fromUtf8(c)),
                           0);
        return n.value();
    }
    // A DECIMAL column as its exact value; NULL (no row) is 0.
    Decimal decimal(const char* c) const {
        const QVariant v = value(c);
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d : Decimal();
    }

private:
    QSqlRecord record_;
    bool hasRow_;
};

// An item code that names no item (or an item without a name) is dropped.
QString existingItem(const QString& code) {
    if (code.isEmpty())
        return code;
    return lookupNameStr(code, QStringLiteral("cikkszam"), QString()).isEmpty() ? QString() : code;
}

void readFirstBlock(const SettingsRow& r, TBeall& b) {
    b.Vanszb = r.flag("vanszb");
    b.Vanvestora = r.flag("vanvestora");
    b.Ujvestora = r.flag("ujvestora");
    b.Pirelserver = r.flag("pirelserver");
    b.Pirelserver_lnk = r.text("pirelserver_lnk");
    b.Pirelserver_id = r.text("pirelserver_id");
    b.Ugyfeltorzslatszik = r.flag("ugyfeltorzslatszik");
    b.Cikktorzslatszik = r.flag("cikktorzslatszik");
    b.Sztornocsakma = r.flag("sztornocsakma");
    b.Marginleft80 = r.integer("marginleft80");
    b.Vanmunkaszam = r.flag("vanmunkaszam");
    b.Pdfszla = r.flag("pdfszla");
    b.Autochat = r.flag("autochat");
    b.Szlaszabadmezo = r.text("szlaszabadmezo");
    b.Hatralekaszamlan = r.flag("hatralekaszamlan");
    b.Arajanlatlejar = r.integer("arajanlatlejar");
    b.Vallig2cegjegyzek = r.flag("vallig2cegjegyzek");
    b.Def_maganszemely = r.text("def_maganszemely");
    b.Pirelminafa = r.decimal("pirelminafa");
    b.Pirelteszt = r.flag("pirelteszt");
    b.Pirelutvonal = r.text("pirelutvonal");
    b.Pirelexe = r.text("pirelexe");
    b.Nemkellafaterhat = r.flag("nemkellafaterhat");
    b.Kellarfolyam = r.flag("kellarfolyam");
    b.Alapvat = r.text("alapvat", QStringLiteral("HUF"));
    b.Garjegystr = r.text("garjegystr", QStringLiteral("Garanciajegy"));
    b.Garjegystr2 = r.text("garjegystr2", QStringLiteral("Gar.jegy"));
    b.Adoszammaszk = r.text("adoszammaszk");
    b.Bankmaszk = r.text("bankmaszk");
    b.Vancmr = r.flag("vancmr");
    b.Autogarjegy = r.flag("autogarjegy");
    b.Szalldijcikk = r.text("szalldijcikk");
    b.Utanvetcikk = r.text("utanvetcikk");
    b.Kedvcikk = r.text("kedvcikk");
}

void readSecondBlock(const SettingsRow& r, TBeall& b) {
    b.Vansuly = r.flag("vansuly");
    b.Mapimail = r.flag("mapimail");
    b.Ujsorszam = r.flag("ujsorszam");
    b.Vanszlacikkszam = r.flag("vanszlacikkszam");
    b.Kata = r.flag("kata");
    b.Vanszlaeuro = r.flag("vanszlaeuro");
    b.Folytsorszam = r.flag("folytsorszam");
    b.Szlaforma = r.integer("szlaforma");
    b.Tmszoveg = r.text("tmszoveg");
    b.Vanhonap = r.flag("vanhonap");
    b.Faszoveg = r.text("faszoveg");
    b.Vanfa = r.flag("vanfa");
    b.Vantermdij = r.flag("vantermdij");
    b.Termdijszoveg = r.text("termdijszoveg");
    b.Vanepr = r.flag("vanepr");
    b.Egyeni = r.flag("egyeni");
    b.Teljeskep = r.flag("teljeskep");
    b.Alapvaros = r.text("alapvaros");
    b.Alaparmodosit = r.flag("alaparmodosit");
    b.Alapfiztip = r.integer("alapfiztip");
    b.Alapszallhat = r.integer("alapszallhat");
    b.Alapfizhat = r.integer("alapfizhat");
    b.Vankilepkerdezszla = r.flag("vankilepkerdezszla");
    b.Autocikkszam = r.flag("autocikkszam");
    b.Autocikkszamhossz = r.integer("autocikkszamhossz");
    b.Alapmegjegyzes = r.text("alapmegjegyzes");
    b.Alapnetto = r.flag("alapnetto");
    b.Alapafakulcs = r.decimal("alapafakulcs");
    b.Alapmert = r.text("alapmert");
    b.Alapkategoria = r.text("alapkategoria");
    b.Alapszarmazas = r.text("alapszarmazas");
    b.Alapvtsz = r.text("alapvtsz");
    b.Afa0 = r.decimal("afa0");
    b.Afa1 = r.decimal("afa1");
    b.Afa2 = r.decimal("afa2");
    b.Alappld = r.integer("alappld");
    b.Indulszla = r.integer("indulszla");
    b.Formatft = r.text("formatft");
    b.Formatdb = r.text("formatdb");
    b.Szlabetu = r.text("szlabetu");
    b.Vanmentes = r.flag("vanmentes");
    if (b.Szlabetu.isEmpty())
        b.Szlabetu = QStringLiteral("SA");
    b.Belepjelszo = r.flag("belepjelszo");
    b.Vangari = r.flag("vangari");
    b.Garimegjegyzes = r.text("garimegjegyzes");
    b.Vanevado = r.flag("vanevado");
    b.Evautvonal = r.text("evautvonal");
    b.Teljkiad = r.flag("teljkiad");
    b.Vanafa0 = r.flag("vanafa0");
    b.Vanafa1 = r.flag("vanafa1");
    b.Vanafa2 = r.flag("vanafa2");
    b.Adomentes = r.flag("adomentes");
    b.Alapafakod = r.integer("alapafakod");
    b.Szallevnyomar = r.flag("szallevnyomar");
    b.Afakod_fa = r.integer("afakod_fa");
    b.Afakod_eu = r.integer("afakod_eu");
    b.Mindhozza = r.flag("mindhozza");
    b.Amtm = r.text("amtm");
    if (b.Amtm.isEmpty())
        b.Amtm = QStringLiteral("AM");
    b.Letolteslink = letoltesLink(r.text("letolteslink"));
}

// The settings file may force another default payment type on this
// workstation; its days then become the default deadline.
void paymentTypeFromSettingsFile(TBeall& b) {
    if (iniReadStr(QStringLiteral("fiztip"), QStringLiteral("update"), QStringLiteral("0")) !=
        QLatin1String("1"))
        return;
    b.Alapfiztip = textToInt(
        iniReadStr(QStringLiteral("fiztip"), QStringLiteral("fiztip"), QStringLiteral("0")));
    b.Alapfizhat =
        sqlInt(QStringLiteral("SELECT fizhat FROM fiztip WHERE fiztip = ?;"), {b.Alapfiztip}, 0);
}

void load(QSqlQuery& table) {
    // The columns this account may read, named one by one: the program's own
    // account may not read the secret (invisible) ones, and a star would be
    // refused as a whole. The table as it is now: a column may have been
    // added since the last read.
    QStringList columns;
    for (const db::ColumnFact& f :
         db::tableColumns(QStringLiteral("beallit"), mainDb(), db::CatalogueRead::Fresh).columns)
        if (!f.invisible)
            columns << QLatin1Char('`') + f.name + QLatin1Char('`');
    if (!table.exec(QStringLiteral("SELECT ") +
                    (columns.isEmpty() ? QStringLiteral("*") : columns.join(QLatin1Char(','))) +
                    QStringLiteral(" FROM beallit WHERE beallit = 1")))
        throw SqlError::fromQt(table.lastError());
    table.next();
    const SettingsRow row(table);
    // The schema holds the column (an upgrade step adds it to an older
    // database); the program never changes the schema itself, and a table
    // without it leaves the mode off.
    Beall.Mobilbolt = row.has(QStringLiteral("mobilbolt")) && row.flag("mobilbolt");
    readFirstBlock(row, Beall);
    Beall.Szalldijcikk = existingItem(Beall.Szalldijcikk);
    Beall.Utanvetcikk = existingItem(Beall.Utanvetcikk);
    Beall.Kedvcikk = existingItem(Beall.Kedvcikk);
    readSecondBlock(row, Beall);
    paymentTypeFromSettingsFile(Beall);
}

} // namespace

QString letoltesLink(const QString& raw) {
    const QString major = QString::fromLatin1(kProgramVersion).section(QLatin1Char('.'), 0, 0);
    QString link = raw;
    link.replace(QStringLiteral("{ev}"), QStringLiteral("20") + major, Qt::CaseInsensitive);
    return link;
}

Result<void> kapcsoltProgramEll(TBeall& b) {
    if (!b.Vanevado || QDir(b.Evautvonal).exists())
        return {};
    b.Vanevado = false;
    return Failure(QStringLiteral("A kapcsolt program adatbázisa nem létezik: ") + b.Evautvonal);
}

void beallitBetolt() {
    QSqlQuery table(mainDb());
    // DECIMAL columns as their text, never through a double.
    table.setNumericalPrecisionPolicy(QSql::HighPrecision);
    table.setForwardOnly(true);
    try {
        load(table);
    } catch (const std::exception& e) {
        StartFailed = true;
        table.finish();
        appErrHandle(QString::fromUtf8(e.what()));
    }
    table.finish();
}
