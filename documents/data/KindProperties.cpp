// The kinds' flags, read from the kind table once per connection.
#include "documents/data/KindProperties.h"

#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ConnectionOpens.h"

#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <array>
#include <bitset>
#include <map>

namespace {

// Pairs a flag with the szlatip column that holds it; the pair's position in kColumns is also the
// flag's bit number, both in Flags and in KindFlags.
struct FlagColumn {
    KindFlag flag;
    const char* column;
};

// This order fixes the SELECT's column order in readKinds and each flag's bit, so moving an entry
// renumbers the bits, and a flag left out makes flagIndex throw.
constexpr std::array<FlagColumn, 15> kColumns{{
    {KindFlag::Reportable, "pirelkell"},
    {KindFlag::NumberedAtCreation, "szamozas_letrehozaskor"},
    {KindFlag::InvoiceList, "szamlalista"},
    {KindFlag::SharedSeries, "kozos_sorozat"},
    {KindFlag::Modifying, "modosito"},
    {KindFlag::ModifiesItems, "tetelmodosito"},
    {KindFlag::OriginalInvoice, "eredeti_szamla"},
    {KindFlag::Arrears, "hatralek"},
    {KindFlag::ProformaPrinter, "proformanyomtato"},
    {KindFlag::OfferLike, "ajanlat"},
    {KindFlag::BookedSameDay, "aznapi_lezaras"},
    {KindFlag::Sales, "ertekesites"},
    {KindFlag::CategoryRevenue, "bevetel_kategoria"},
    {KindFlag::StoredWhenBooked, "dokutar_konyvelve"},
    {KindFlag::StoredInAnyState, "dokutar_mindig"},
}};

using Flags = std::bitset<kColumns.size()>;
// A kind's flags travel as the bits of a KindFlags.
static_assert(kColumns.size() <= 32);

// Linear search over the entries; a KindFlag with no entry throws std::logic_error rather than
// returning an index. Modifying is entry 4, so its bit is 4.
size_t flagIndex(KindFlag flag) {
    for (size_t i = 0; i < kColumns.size(); ++i)
        if (kColumns[i].flag == flag)
            return i;
    throw std::logic_error("kind flag without a column");
}

// Process-wide copy of the table, filled by flagsOf under mutex and replaced whole whenever the
// connection identity changes.
struct Cache {
    QString connection; // which connection the rows were read on
    std::map<DocKind, Flags> kinds;
};

// Guards cache; flagsOf holds it through readKinds, so a slow query makes other threads' lookups
// wait.
QMutex mutex;
Cache cache;

// The connection as it is now: each opening of the main connection (it may
// reach another database) reads the table again.
QString connectionIdentity(const QSqlDatabase& db) {
    // Joins the open count and the database name, so "3|shop" becomes "4|shop" after a reopen and
    // a reopen to the same database still forces a fresh read.
    return QString::number(mainConnectionOpens()) + QLatin1Char('|') + db.databaseName();
}

std::map<DocKind, Flags> readKinds(const QSqlDatabase& db) {
    QStringList cols;
    for (const FlagColumn& c : kColumns)
        cols << QString::fromLatin1(c.column);
    // Column 0 of each row is the kind's name and column i + 1 is kColumns[i]'s flag, which the
    // loop below relies on.
    const QString sql = QStringLiteral("SELECT szlatip, ") + cols.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM szlatip;");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A failed query throws rather than returning a Failure, so the exception passes out through
    // flagsOf to every public caller.
    if (!q.exec(sql))
        throw SqlError::fromQt(q.lastError(), sql);
    std::map<DocKind, Flags> out;
    while (q.next()) {
        // A row the program has no kind for (a name added by hand) is not
        // one of its kinds; it is left to the name lists.
        const std::optional<DocKind> kind = parseDocKind(q.value(0).toString());
        if (!kind)
            continue;
        Flags flags;
        // Bit i takes whatever isYes makes of column i + 1.
        for (size_t i = 0; i < kColumns.size(); ++i)
            flags.set(i, isYes(q.value(int(i) + 1)));
        // If two rows parse to the same kind, the later row's flags replace the earlier ones.
        out[*kind] = flags;
    }
    return out;
}

Result<Flags> flagsOf(DocKind kind) {
    QSqlDatabase db = mainDb();
    // The identity is taken before the lock; the lock then covers the compare, the read and the
    // lookup, so only one thread at a time fills the cache.
    const QString id = connectionIdentity(db);
    QMutexLocker lock(&mutex);
    // An empty map counts as unread, so a table holding none of the program's kinds is queried
    // again on every call.
    if (cache.connection != id || cache.kinds.empty()) {
        cache.kinds = readKinds(db);
        cache.connection = id;
    }
    const auto it = cache.kinds.find(kind);
    // A kind without a row is a returned Failure carrying its toSql text, unlike the thrown SQL
    // error.
    if (it == cache.kinds.end())
        return Failure(
            QStringLiteral("A(z) „%1” bizonylattípus hiányzik a bizonylattípusok táblájából.")
                .arg(toSql(kind)));
    return it->second;
}

} // namespace

// Goes through flagIndex, so a flag without a column throws here too.
QString kindFlagColumn(KindFlag flag) {
    return QString::fromLatin1(kColumns[flagIndex(flag)].column);
}

bool KindFlags::has(KindFlag flag) const {
    // Rebuilding a Flags from the 32 stored bits keeps the low fifteen, the same bit numbers
    // readKinds set.
    return Flags(bits_).test(flagIndex(flag));
}

Result<KindFlags> kindFlags(DocKind kind) {
    const Result<Flags> flags = flagsOf(kind);
    if (!flags)
        return Failure(flags.error());
    // to_ulong cannot overflow here: the fifteen bits fit, and the static_assert keeps the count
    // at 32 or fewer.
    return KindFlags(quint32(flags.value().to_ulong()));
}

Result<bool> letterKindHas(const QString& letter, KindFlag flag) {
    // An empty letter answers false, without a Failure and without touching the table.
    if (letter.isEmpty())
        return false;
    const Result<DocKind> kind = docKindFromSql(letter);
    if (!kind)
        return Failure(kind.error());
    const Result<KindFlags> flags = kindFlags(kind.value());
    if (!flags)
        return Failure(flags.error());
    return flags.value().has(flag);
}

Result<QList<DocKind>> kindsWith(KindFlag flag) {
    QList<DocKind> out;
    // Each kind goes through flagsOf, taking the lock once per kind; the first kind without a row
    // ends the loop with its Failure, and the kinds already collected are dropped.
    for (DocKind k : allDocKinds()) {
        const Result<Flags> flags = flagsOf(k);
        if (!flags)
            return Failure(flags.error());
        if (flags.value().test(flagIndex(flag)))
            out << k;
    }
    return out;
}

SqlCond sqlKindIn(const QString& column, const QList<DocKind>& kinds, bool notIn) {
    if (kinds.isEmpty())
        return {notIn ? QStringLiteral("(1 = 1)") : QStringLiteral("(1 = 0)"), {}};
    SqlBuilder b(QStringLiteral("(") + column +
                 (notIn ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")));
    // One placeholder per kind, bound to its toSql text, so two kinds give "(col IN (?, ?))" with
    // two values; the column text is pasted in, not bound.
    for (qsizetype i = 0; i < kinds.size(); ++i)
        b.add(i == 0 ? QStringLiteral("?") : QStringLiteral(", ?"), toSql(kinds[i]));
    return b.add(QStringLiteral("))")).cond();
}

Result<SqlCond> sqlKindWith(const QString& column, KindFlag flag, bool notIn) {
    const Result<QList<DocKind>> kinds = kindsWith(flag);
    if (!kinds)
        return Failure(kinds.error());
    return sqlKindIn(column, kinds.value(), notIn);
}

bool bookedAsReported(const std::optional<LetterKind>& letter, const KindFlags& flags) {
    // A present letter decides on its own and the flags are not consulted.
    if (letter)
        return *letter == LetterKind::ReportedBooking;
    return flags.has(KindFlag::Reportable);
}
