// Item and customer import from delimited text: reading, checking and writing the rows in units.
#include "interfaces/TorzsImport.h"

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/OszlopHossz.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/money/Decimal.h"
#include "foundation/result/Result.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "master_data/CikkAlap.h"
#include "master_data/CikkArak.h"
#include "master_data/UgyfelAlap.h"
#include "master_data/data/Afakod.h"
#include "master_data/data/BulkStore.h"
#include "master_data/data/Cikk.h"
#include "master_data/data/Ugyfel.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <climits>
#include <optional>

using namespace masterdata;

QString torzsSzoveg(const QByteArray& bytes, bool utf8) {
    QString text = decodeCp1250(bytes);
    if (utf8) {
        text = utf8ToAnsiHungarian(text);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    }
    return text;
}

TorzsCsv torzsCsvFeldolgoz(const QString& text) {
    constexpr int kHeaderFields = 50;
    auto isSep = [](QChar c) {
        return c == QLatin1Char(';') || c == QLatin1Char('|') || c == QLatin1Char('\t');
    };
    TorzsCsv csv;
    bool header = true;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const int start = line;
        QStringList fields;
        QString field;
        bool quoted = false; // inside a quoted field
        bool wasQuoted = false;
        bool atFieldStart = true;
        for (; i < n; ++i) {
            const QChar c = text.at(i);
            if (quoted) {
                if (c == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        field += c;
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == QLatin1Char('\n'))
                        ++line;
                    field += c;
                }
                continue;
            }
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                break;
            if (isSep(c)) {
                fields << (wasQuoted ? field : field.trimmed());
                field.clear();
                wasQuoted = false;
                atFieldStart = true;
                continue;
            }
            if (atFieldStart && c == QLatin1Char('"')) {
                quoted = wasQuoted = true;
                atFieldStart = false;
                field.clear();
                continue;
            }
            if (!c.isSpace())
                atFieldStart = false;
            field += c;
        }
        fields << (wasQuoted ? field : field.trimmed());
        // The line end: CR LF, LF or CR.
        if (i < n && text.at(i) == QLatin1Char('\r'))
            ++i;
        if (i < n && text.at(i) == QLatin1Char('\n'))
            ++i;
        ++line;
        const bool empty = fields.size() == 1 && fields.constFirst().trimmed().isEmpty();
        if (header) {
            if (empty)
                continue;
            header = false;
            for (int f = 0; f < fields.size() && f < kHeaderFields; ++f) {
                const QString name = fields.at(f).trimmed().toLower();
                if (!name.isEmpty())
                    csv.oszlopok.append({name, f});
            }
            continue;
        }
        if (!empty)
            csv.sorok.append({start, fields});
    }
    return csv;
}

namespace {

// What the server allows in a column: the length of a text, the digits of a
// decimal.
struct ColumnLimits {
    int chars = -1;
    int intDigits = -1;
};

QHash<QString, ColumnLimits> columnLimits(const QString& table) {
    QHash<QString, ColumnLimits> out;
    for (const db::ColumnFact& f : db::tableColumns(table).columns) {
        ColumnLimits l;
        if (f.length >= 0)
            l.chars = static_cast<int>(std::min<qint64>(f.length, 1 << 30));
        if (f.type == QLatin1String("decimal"))
            l.intDigits = f.precision - f.scale;
        out.insert(f.name.toLower(), l);
    }
    return out;
}

QString shown(const QString& value) {
    return QStringLiteral("„") +
           (value.size() > 40 ? value.left(40) + QStringLiteral("…") : value) + QStringLiteral("”");
}

// A field's text as the value of a column of Kind; nothing, with the reason
// in Why, when the text does not fit the column.
std::optional<QVariant> columnValue(ColumnKind kind, const ColumnLimits& lim, const QString& name,
                                    const QString& text, QString& why) {
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::NullText:
        if (lim.chars >= 0 && text.size() > lim.chars) {
            why = QStringLiteral("[%1] túl hosszú: %2 karakter, legfeljebb %3 fér el")
                      .arg(name)
                      .arg(text.size())
                      .arg(lim.chars);
            return std::nullopt;
        }
        return QVariant(text);
    case ColumnKind::Integer: {
        bool ok = false;
        const qlonglong v = removeSpaces(text).toLongLong(&ok);
        if (!ok || v < INT_MIN || v > INT_MAX) {
            why = QStringLiteral("[%1] nem egész szám: %2").arg(name, shown(text));
            return std::nullopt;
        }
        return QVariant(static_cast<int>(v));
    }
    case ColumnKind::Number: {
        const auto d = Decimal::parse(removeSpaces(text));
        if (!d) {
            why = QStringLiteral("[%1] nem szám: %2").arg(name, shown(text));
            return std::nullopt;
        }
        const QString s = d->toString();
        qsizetype digits = s.indexOf(QLatin1Char('.'));
        if (digits < 0)
            digits = s.size();
        if (s.startsWith(QLatin1Char('-')))
            --digits;
        if (lim.intDigits >= 0 && digits > std::max(lim.intDigits, 1)) {
            why = QStringLiteral("[%1] túl nagy szám: %2").arg(name, shown(text));
            return std::nullopt;
        }
        return QVariant(s);
    }
    case ColumnKind::Flag:
    case ColumnKind::OptionalFlag: {
        const QString t = text.toUpper();
        if (t != QLatin1String("I") && t != QLatin1String("N")) {
            why = QStringLiteral("[%1] csak I vagy N lehet: %2").arg(name, shown(text));
            return std::nullopt;
        }
        return QVariant(t);
    }
    case ColumnKind::Date: {
        const QDate d = textToDate(text);
        if (!d.isValid()) {
            why = QStringLiteral("[%1] hibás dátum: %2").arg(name, shown(text));
            return std::nullopt;
        }
        return QVariant(d);
    }
    case ColumnKind::DateTime: {
        QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy.MM.dd HH:mm:ss"));
        if (!t.isValid())
            t = QDateTime::fromString(text, Qt::ISODate);
        if (!t.isValid()) {
            const QDate d = textToDate(text);
            if (d.isValid())
                t = d.startOfDay();
        }
        if (!t.isValid()) {
            why = QStringLiteral("[%1] hibás időpont: %2").arg(name, shown(text));
            return std::nullopt;
        }
        return QVariant(t);
    }
    }
    return std::nullopt;
}

// The rows written in one transaction: ten statements of the bulk store, so
// that a large file waits for the disk at a tenth of the commits.
constexpr qsizetype kUnitRows = 10 * BulkStore<Cikk>::kBulkRows;

// What differs between the item and the customer import.
template <class R> struct Target {
    const Table<R>& table;
    QString fileKey;                        // the key column of the file
    QStringList never;                      // columns no import writes
    std::function<R()> defaults;            // a new row
    bool bulkInsert = false;                // typed store key: many rows per INSERT
    QString what;                           // "cikk" / "ügyfél" in messages
    std::function<QString(const R&)> noted; // the line of a new row in the result
    QString pieceList;                      // the search pieces of the texts written
    QStringList pieceColumns;
    // A row made whole before it is written, when the file gives any of the
    // columns `derived` names: those columns are then all written, worked
    // out by `complete` from the row (the stored one of an existing key,
    // read by `current`, with the file's values over it). `complete` answers
    // why the row is refused, empty when it is whole; Given: the columns
    // the file line gave.
    QStringList derived;
    std::function<std::optional<R>(const QVariant& storeKey)> current;
    std::function<QString(R& row, const QSet<QString>& given)> complete;
};

// The key of a file row as the store's key is looked up: items by their
// code (the collation ignores letter case), customers by their number.
QString lookupKey(const QVariant& key) {
    return key.toString().toCaseFolded();
}

// One import of a file's rows into the item or the customer table: the file's
// columns mapped to the table's, each row checked and turned into a new or a
// changed row, and the rows written in units of the transaction guard.
template <class R> class RowImport {
public:
    RowImport(const Target<R>& t, const TorzsCsv& csv, TorzsModszer modszer,
              const TorzsHaladas& haladas)
        : t_(t), csv_(csv), modszer_(modszer), haladas_(haladas),
          fileKeyColumn_(t.table.column(t.fileKey)),
          unitName_(QStringLiteral("%1 import").arg(t.what)) {}

    TorzsEredmeny run(const QStringList& bejelolt) {
        keyField_ = fileKeyField();
        if (keyField_ < 0) {
            e_.hiba = t_.table.name() == QLatin1String("cikkszam")
                          ? QStringLiteral("Nem található cikkszám az állományban. [cikkszam]")
                          : QStringLiteral("Nem található ügyfélkód az állományban. [ugyfelkod]");
            return e_;
        }
        mapColumns(bejelolt);
        readStoredKeys();
        openStore();
        walkRows();
        return e_;
    }

private:
    // A written column and the field of the file it reads (-1: worked out).
    struct Loaded {
        const Column<R>* column;
        int field;
        ColumnLimits lim;
    };
    // The rows of the unit being gathered.
    struct Insert {
        int line;
        R row;
    };
    struct Update {
        int line;
        QVariant key;
        QVariantList values;
    };
    // A file row as checked: its key, the stored row's key when there is
    // one, the values of the written columns (any: one of them given), the
    // whole row when it was made whole, and why it is refused (empty when
    // it is not).
    struct Checked {
        std::optional<QVariant> key;
        std::optional<QVariant> storeKey;
        QVariantList values;
        bool any = false;
        std::optional<R> whole;
        QString why;
    };

    // The field of every data row that holds the file's key; -1 without one.
    int fileKeyField() const {
        for (const TorzsOszlop& o : csv_.oszlopok)
            if (o.nev == t_.fileKey)
                return o.mezo;
        return -1;
    }

    // The written columns in header order, with the field each reads: the
    // ticked ones that an import may write. A file that gives a price or the
    // VAT of an item writes every price and the VAT columns, worked out
    // together.
    void mapColumns(const QStringList& bejelolt) {
        limits_ = columnLimits(t_.table.name());
        QSet<QString> ticked;
        for (const QString& b : bejelolt)
            ticked.insert(b.trimmed().toLower());
        for (const TorzsOszlop& o : csv_.oszlopok) {
            if (!ticked.contains(o.nev) || o.nev == t_.fileKey || t_.never.contains(o.nev))
                continue;
            const Column<R>* c = t_.table.column(o.nev);
            if (c == nullptr || c->key != KeyKind::None || names_.contains(c->name))
                continue;
            loaded_.append({c, o.mezo, limits_.value(o.nev)});
            names_ << c->name;
        }
        for (const QString& d : t_.derived)
            completing_ = completing_ || names_.contains(d);
        if (completing_)
            for (const QString& d : t_.derived)
                if (!names_.contains(d)) {
                    loaded_.append({t_.table.column(d), -1, limits_.value(d)});
                    names_ << d;
                }
        keyLimits_ = limits_.value(t_.fileKey);
    }

    // The keys stored now: file key -> store key.
    void readStoredKeys() {
        const QString storeKey = t_.table.key().name;
        const QString sql =
            storeKey == t_.fileKey
                ? QStringLiteral("SELECT %1, %1 FROM %2").arg(storeKey, t_.table.name())
                : QStringLiteral("SELECT %1, MIN(%2) FROM %3 GROUP BY %1")
                      .arg(t_.fileKey, storeKey, t_.table.name());
        for (const QSqlRecord& r : sqlRows(sql))
            existing_.insert(lookupKey(r.value(0)), r.value(1));
    }

    // A new row is the fresh one with the file's columns: the rest need not
    // be sent where the server's defaults give the same.
    void openStore() {
        fresh_ = t_.defaults();
        store_.emplace(t_.table, t_.what);
        if (!t_.pieceColumns.isEmpty())
            store_->keepSearchPieces(t_.pieceList, t_.pieceColumns);
        if (t_.bulkInsert)
            store_->leaveServerDefaults(*fresh_, QStringList(names_) << fileKeyColumn_->name);
    }

    // Every data row checked and gathered, a unit written whenever it is full
    // or the caller asks to stop.
    void walkRows() {
        const int total = static_cast<int>(csv_.sorok.size());
        int done = 0;
        for (const TorzsSor& sor : csv_.sorok) {
            ++done;
            Checked c = check(sor);
            gather(sor.sorszam, c);
            const bool full = inserts_.size() + updates_.size() >= kUnitRows;
            const bool goOn = !haladas_ || done % 50 != 0 || haladas_(done, total);
            if (full || !goOn)
                flush();
            if (!goOn) {
                e_.megszakitva = done < total;
                break;
            }
        }
        flush();
        if (haladas_)
            haladas_(done, total);
    }

    // The row's key and values as their columns take them.
    Checked check(const TorzsSor& sor) {
        Checked c;
        const QString keyText = keyField_ < sor.mezok.size() ? sor.mezok.at(keyField_) : QString();
        if (keyText.isEmpty())
            c.why = QStringLiteral("hiányzik a kulcs [%1]").arg(t_.fileKey);
        else
            c.key = columnValue(fileKeyColumn_->kind, keyLimits_, t_.fileKey, keyText, c.why);
        if (!c.key)
            return c;
        // A key twice in one unit: the earlier row is written first.
        if (inUnit_.contains(lookupKey(*c.key)))
            flush();
        const auto it = existing_.constFind(lookupKey(*c.key));
        if (it != existing_.constEnd())
            c.storeKey = *it;
        readValues(sor, c);
        if (completing_ && c.why.isEmpty())
            makeWhole(c);
        return c;
    }

    // The values of the written columns; an empty field gives none.
    void readValues(const TorzsSor& sor, Checked& c) const {
        for (const Loaded& l : loaded_) {
            const QString text =
                l.field >= 0 && l.field < sor.mezok.size() ? sor.mezok.at(l.field) : QString();
            if (text.isEmpty()) {
                c.values << QVariant();
                continue;
            }
            const auto v = columnValue(l.column->kind, l.lim, l.column->name, text, c.why);
            if (!v)
                return;
            c.values << *v;
            c.any = true;
        }
    }

    // The row made whole: the stored one (or a fresh one) with the file's
    // values over it, the derived columns worked out.
    void makeWhole(Checked& c) const {
        c.whole = c.storeKey ? t_.current(*c.storeKey) : fresh_;
        if (!c.whole) {
            // Removed meanwhile: written as a new row.
            c.whole = fresh_;
            c.storeKey.reset();
        }
        fileKeyColumn_->set(*c.whole, *c.key);
        QSet<QString> given;
        for (qsizetype i = 0; i < loaded_.size(); ++i)
            if (!c.values.at(i).isNull()) {
                loaded_.at(i).column->set(*c.whole, c.values.at(i));
                given.insert(loaded_.at(i).column->name);
            }
        c.why = t_.complete(*c.whole, given);
        c.values.clear();
        for (const Loaded& l : loaded_)
            c.values << l.column->get(*c.whole);
        c.any = true;
    }

    // The checked row refused, skipped by the method, or put into the unit.
    void gather(int line, const Checked& c) {
        if (!c.why.isEmpty()) {
            e_.elutasitott.append({line, c.why});
            return;
        }
        if (c.storeKey ? modszer_ == TorzsModszer::CsakUj : modszer_ == TorzsModszer::CsakModosit) {
            ++e_.kihagyott;
            return;
        }
        inUnit_.insert(lookupKey(*c.key));
        if (c.storeKey) {
            if (c.any)
                updates_.append({line, *c.storeKey, c.values});
            else
                ++e_.modositott; // nothing to change
        } else if (c.whole) {
            inserts_.append({line, *c.whole});
        } else {
            R row = *fresh_;
            fileKeyColumn_->set(row, *c.key);
            for (qsizetype i = 0; i < loaded_.size(); ++i)
                if (!c.values.at(i).isNull())
                    loaded_.at(i).column->set(row, c.values.at(i));
            inserts_.append({line, row});
        }
    }

    // The unit gathered, written in one transaction. A row the checks let
    // through and the server refused (a code another workstation stored
    // meanwhile): the unit's rows again, a statement's rows to a unit, and
    // the rows of a refused one each in a unit of its own, so only that row
    // is left out.
    void flush() {
        if (inserts_.isEmpty() && updates_.isEmpty())
            return;
        const Result<void> written = writeUnit([this] {
            writeInserts(inserts_);
            writeUpdates(updates_);
        });
        if (written.ok()) {
            for (const Insert& ins : inserts_)
                inserted(ins.row);
            e_.modositott += static_cast<int>(updates_.size());
        } else {
            const QList<Insert> allInserts = inserts_;
            const QList<Update> allUpdates = updates_;
            inserts_.clear();
            updates_.clear();
            rewriteInserts(allInserts);
            rewriteUpdates(allUpdates);
        }
        inserts_.clear();
        updates_.clear();
        inUnit_.clear();
    }

    void rewriteInserts(const QList<Insert>& all) {
        constexpr qsizetype part = BulkStore<R>::kBulkRows;
        for (qsizetype from = 0; from < all.size(); from += part) {
            QList<Insert> some = all.mid(from, part);
            if (writeUnit([&] { writeInserts(some); }).ok()) {
                for (const Insert& ins : some)
                    inserted(ins.row);
                continue;
            }
            for (const Insert& ins : some) {
                QList<Insert> one{ins};
                const Result<void> written = writeUnit([&] { writeInserts(one); });
                if (written.ok()) {
                    inserted(one.constFirst().row);
                } else {
                    existing_.remove(lookupKey(fileKeyColumn_->get(ins.row)));
                    e_.elutasitott.append({ins.line, written.error()});
                }
            }
        }
    }

    void rewriteUpdates(const QList<Update>& all) {
        constexpr qsizetype part = BulkStore<R>::kBulkRows;
        for (qsizetype from = 0; from < all.size(); from += part) {
            const QList<Update> some = all.mid(from, part);
            if (writeUnit([&] { writeUpdates(some); }).ok()) {
                e_.modositott += static_cast<int>(some.size());
                continue;
            }
            for (const Update& u : some) {
                const Result<void> written = writeUnit([&] { writeUpdates({u}); });
                if (written.ok())
                    ++e_.modositott;
                else
                    e_.elutasitott.append({u.line, written.error()});
            }
        }
    }

    // One unit of work of the transaction guard; the server's refusal as
    // the failure.
    Result<void> writeUnit(const std::function<void()>& work) {
        try {
            db::runTransaction(unitName_, work);
            store_->unitDone(true);
            return {};
        } catch (const SqlError& err) {
            store_->unitDone(false);
            return Failure(err.message());
        }
    }

    // Runs inside the unit: a database-given key is read back into the
    // rows that the store inserts one by one.
    void writeInserts(QList<Insert>& list) const {
        if (t_.bulkInsert) {
            QList<R> rows;
            rows.reserve(list.size());
            for (const Insert& ins : list)
                rows << ins.row;
            store_->insertManyIn(rows);
        } else {
            for (Insert& ins : list)
                store_->insertIn(ins.row);
        }
    }

    void writeUpdates(const QList<Update>& list) const {
        QVariantList keys, values;
        for (const Update& u : list) {
            keys << u.key;
            values << u.values;
        }
        store_->updateColumnsManyIn(names_, keys, values);
    }

    // A row stored: counted, and its store key kept for later rows of the
    // same key (an auto-increment key is known only now).
    void inserted(const R& row) {
        ++e_.uj;
        e_.ujSorok << t_.noted(row);
        existing_.insert(lookupKey(fileKeyColumn_->get(row)), t_.table.key().get(row));
    }

    const Target<R>& t_;
    const TorzsCsv& csv_;
    const TorzsModszer modszer_;
    const TorzsHaladas& haladas_;
    const Column<R>* const fileKeyColumn_;
    const QString unitName_;
    TorzsEredmeny e_;
    int keyField_ = -1;
    QHash<QString, ColumnLimits> limits_;
    ColumnLimits keyLimits_;
    QList<Loaded> loaded_;
    QStringList names_;
    bool completing_ = false;
    // The keys stored: file key -> store key.
    QHash<QString, QVariant> existing_;
    std::optional<R> fresh_;
    std::optional<BulkStore<R>> store_;
    QList<Insert> inserts_;
    QList<Update> updates_;
    QSet<QString> inUnit_;
};

// The price and VAT columns of an item that are worked out together.
QStringList itemPriceColumns() {
    QStringList out{QStringLiteral("afakod"), QStringLiteral("afakulcs"), QStringLiteral("tm")};
    for (int level = 0; level < 5; ++level)
        out << cikkNettoMezo(level) << cikkAfaMezo(level) << cikkBruttoMezo(level);
    return out;
}

// An imported item made whole as the item editor makes it: the rate (and
// the margin flag) of its VAT code, and on each price level the price the
// file gave with the VAT and the other price worked out by the server's line
// rule: from the gross when the file gave a gross and no net, else from the
// net. A level whose net and gross the file both gave keeps them, its VAT
// their difference. A VAT code the database does not know refuses the line.
QString completeItem(Cikk& c, const QSet<QString>& given, const QHash<int, Afakod>& codes) {
    const auto code = codes.constFind(c.afakod);
    if (code == codes.constEnd())
        return QStringLiteral("[afakod] ismeretlen áfakód: %1")
            .arg(shown(QString::number(c.afakod)));
    c.tm = code->tm;
    c.afakulcs = c.tm ? Decimal(0) : code->afakulcs.rounded(2);
    CikkArak arak;
    for (int level = 0; level < 5; ++level) {
        arak[size_t(level)].Netto =
            Decimal::fromVariant(cikkTable().value(c, cikkNettoMezo(level)));
        arak[size_t(level)].Brutto =
            Decimal::fromVariant(cikkTable().value(c, cikkBruttoMezo(level)));
    }
    CikkArak fromNet = arak, fromGross = arak;
    pricesFromNet(fromNet, c.afakulcs);
    pricesFromGross(fromGross, c.afakulcs);
    for (int level = 0; level < 5; ++level) {
        const bool net = given.contains(cikkNettoMezo(level));
        const bool gross = given.contains(cikkBruttoMezo(level));
        CikkArSzint& a = arak[size_t(level)];
        if (net && gross)
            a.Afa = a.Brutto - a.Netto;
        else
            a = gross ? fromGross[size_t(level)] : fromNet[size_t(level)];
        cikkTable().setValue(c, cikkNettoMezo(level), a.Netto.toString());
        cikkTable().setValue(c, cikkAfaMezo(level), a.Afa.toString());
        cikkTable().setValue(c, cikkBruttoMezo(level), a.Brutto.toString());
    }
    return QString();
}

Target<Cikk> itemTarget() {
    // The VAT codes as they are now, read once for the file.
    QHash<int, Afakod> codes;
    for (const QSqlRecord& r : sqlRows(QStringLiteral("SELECT afakod FROM afakod")))
        if (const auto a = AfakodStore().read(r.value(0)))
            codes.insert(a->afakod, *a);
    return {cikkTable(),
            QStringLiteral("cikkszam"),
            {QStringLiteral("db"), QStringLiteral("foglalva"), QStringLiteral("bizomanyban")},
            [] {
                Cikk c;
                cikkAlapBeallit(c);
                return c;
            },
            true,
            QStringLiteral("cikk"),
            [](const Cikk& c) { return c.cikkszam + QLatin1Char(';') + c.cikkszam_nev; },
            QStringLiteral("C"),
            cikkKeresoOszlopok(),
            itemPriceColumns(),
            [](const QVariant& key) { return CikkStore().read(key); },
            [codes](Cikk& c, const QSet<QString>& given) { return completeItem(c, given, codes); }};
}

Target<Ugyfel> customerTarget() {
    return {ugyfelTable(),
            QStringLiteral("ugyfelkod"),
            {QStringLiteral("webpwd")},
            [] {
                Ugyfel u;
                ugyfelAlapBeallit(u, -1, QString(), QString());
                return u;
            },
            false,
            QStringLiteral("ügyfél"),
            [](const Ugyfel& u) {
                return QString::number(u.ugyfelkod) + QLatin1Char(';') + u.ugyfel_nev;
            },
            QString(),
            {},
            {},
            {},
            {}};
}

} // namespace

QString torzsKulcsOszlop(TorzsCel cel) {
    return cel == TorzsCel::Cikk ? QStringLiteral("cikkszam") : QStringLiteral("ugyfelkod");
}

QStringList torzsBetolthetoOszlopok(TorzsCel cel) {
    QStringList out;
    auto collect = [&](const auto& t) {
        for (const auto& c : t.table.columns())
            if (c.key == KeyKind::None && !t.never.contains(c.name))
                out << c.name;
    };
    if (cel == TorzsCel::Cikk)
        collect(itemTarget());
    else
        collect(customerTarget());
    if (!out.contains(torzsKulcsOszlop(cel)))
        out.prepend(torzsKulcsOszlop(cel));
    return out;
}

TorzsEredmeny torzsImport(TorzsCel cel, const TorzsCsv& csv, const QStringList& bejelolt,
                          TorzsModszer modszer, const TorzsHaladas& haladas) {
    if (cel == TorzsCel::Cikk)
        return RowImport<Cikk>(itemTarget(), csv, modszer, haladas).run(bejelolt);
    return RowImport<Ugyfel>(customerTarget(), csv, modszer, haladas).run(bejelolt);
}

QStringList torzsEredmenySzoveg(TorzsCel cel, const TorzsEredmeny& e) {
    const bool items = cel == TorzsCel::Cikk;
    const QString plural = items ? QStringLiteral("cikkek") : QStringLiteral("ügyfelek");
    QStringList out{serverDate().toString(QStringLiteral("yyyy.MM.dd")), QString()};
    if (e.megszakitva)
        out << QStringLiteral("Az import megszakítva; a megszakításig feldolgozott sorok "
                              "betöltve.")
            << QString();
    out << QStringLiteral("Frissített %1 száma: %2").arg(plural).arg(e.modositott)
        << QStringLiteral("Új %1 száma: %2").arg(plural).arg(e.uj)
        << QStringLiteral("Kihagyott sorok száma: %1").arg(e.kihagyott)
        << QStringLiteral("Hibás, be nem töltött sorok száma: %1").arg(e.elutasitott.size())
        << QString() << QStringLiteral("Új %1:").arg(plural) << QString();
    out << e.ujSorok;
    if (!e.elutasitott.isEmpty()) {
        out << QString() << QStringLiteral("Hibás sorok:") << QString();
        for (const TorzsElutasitott& r : e.elutasitott)
            out << QStringLiteral("%1. sor: %2").arg(r.sor).arg(r.ok);
    }
    return out;
}
