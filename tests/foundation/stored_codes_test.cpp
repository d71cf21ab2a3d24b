// The stored letters of document kinds, yes/no flags, booked state and the
// online report states: each value maps to its letter and back, the seed's
// letters all map, and a text that is no value is refused.
#include "foundation/codes/CodeTable.h"
#include "foundation/codes/DocKind.h"
#include "foundation/codes/NavState.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/KozosDB.h"
#include "tests/support/TestDb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <set>

namespace {

// A stored letter and the document kind it stands for.
struct KindCase {
    const char* letter;
    DocKind kind;
};

// The kinds' letters as the documents and the kind table store them.
const KindCase kKindCases[] = {
    {"S", DocKind::Invoice},      {"W", DocKind::Cancelling},    {"J", DocKind::Corrective},
    {"E", DocKind::Advance},      {"X", DocKind::DataModifying}, {"K", DocKind::EditableInvoice},
    {"B", DocKind::Received},     {"P", DocKind::Proforma},      {"A", DocKind::Offer},
    {"N", DocKind::DeliveryNote}, {"D", DocKind::Voucher},
};

// Returns the first column of every row the query gives, through sqlFillList.
QStringList column(const QString& sql) {
    QStringList out;
    sqlFillList(out, sql);
    return out;
}

} // namespace

TEST(KindsCodes, EveryKindMapsToItsLetterAndBack) {
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(c.letter);
        // toSql gives the letter, docKindFromSql reads it back, and isKind compares a stored text
        // with a kind.
        EXPECT_EQ(toSql(c.kind), QString::fromLatin1(c.letter));
        const Result<DocKind> read = docKindFromSql(QString::fromLatin1(c.letter));
        ASSERT_TRUE(read.ok()) << read.error().toStdString();
        EXPECT_EQ(read.value(), c.kind);
        EXPECT_TRUE(isKind(QString::fromLatin1(c.letter), c.kind));
    }
    // The table lists distinct kinds, so equal sizes mean every kind is covered.
    EXPECT_EQ(allDocKinds().size(), qsizetype(std::size(kKindCases)));
}

TEST(KindsCodes, ATextThatIsNoKindIsRefused) {
    // Lower case, blanks, two letters, the empty text of a missing row, and
    // letters no kind carries.
    for (const char* t : {"", "s", " S", "S ", "SW", "Q", "M", "V", "Y", "*", "#"}) {
        SCOPED_TRACE(t);
        const QString text = QString::fromLatin1(t);
        const Result<DocKind> read = docKindFromSql(text);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.error(),
                  QStringLiteral("Ismeretlen bizonylattípus az adatbázisban: „%1”.").arg(text));
        // parseDocKind gives an empty optional, and isKindIn is false for any unknown text.
        EXPECT_FALSE(parseDocKind(text).has_value());
        EXPECT_FALSE(isKindIn(text, {DocKind::Invoice, DocKind::Offer}));
    }
    EXPECT_EQ(docKindFromSql(QStringLiteral("Q")).error(),
              QStringLiteral("Ismeretlen bizonylattípus az adatbázisban: „Q”."));
    // An older letter read as a kind alone is refused; read as a stored
    // letter it is the invoice it acts as.
    EXPECT_EQ(storedKindFromSql(QStringLiteral("Q")).error(),
              QStringLiteral("Ismeretlen bizonylattípus az adatbázisban: „Q”."));
    ASSERT_TRUE(storedKindFromSql(QStringLiteral("V")).ok());
    // The stored form carries a letter kind of its own: "V" reads as ReportedBooking.
    EXPECT_EQ(storedKindFromSql(QStringLiteral("V")).value().letter, LetterKind::ReportedBooking);
}

TEST(KindsCodes, YesNoFlagsAndTheBookedState) {
    // Yes is "I" and No is "N". Booked and draft states use the same two letters.
    EXPECT_EQ(toSql(YesNo::Yes), QStringLiteral("I"));
    EXPECT_EQ(toSql(YesNo::No), QStringLiteral("N"));
    EXPECT_EQ(parseYesNo(QStringLiteral("I")), YesNo::Yes);
    EXPECT_EQ(parseYesNo(QStringLiteral("N")), YesNo::No);
    EXPECT_EQ(yesNoSql(true), QStringLiteral("I"));
    EXPECT_EQ(toSql(DocState::Booked), QStringLiteral("I"));
    EXPECT_EQ(toSql(DocState::Draft), QStringLiteral("N"));
    // parseYesNo matches exactly and by case: lower case, other letters, "1" and two letters all
    // give no value.
    for (const char* t : {"", "i", "n", "Y", "1", "IN", "X"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(parseYesNo(QString::fromLatin1(t)), std::nullopt);
    }
}

TEST(KindsCodes, AFlagReadsTrueOnlyOnTheYesLetter) {
    struct Case {
        QVariant value;
        bool yes, no;
    };
    // Only "I" is yes and only "N" is no. A null string, an invalid QVariant, lower case and other
    // letters are neither. isBooked and isDraft follow isYes and isNo.
    const Case cases[] = {
        {QStringLiteral("I"), true, false},  {QStringLiteral("N"), false, true},
        {QString(), false, false},           {QVariant(), false, false},
        {QStringLiteral("i"), false, false}, {QStringLiteral("X"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(isYes(c.value), c.yes);
        EXPECT_EQ(isNo(c.value), c.no);
        EXPECT_EQ(isBooked(c.value), c.yes);
        EXPECT_EQ(isDraft(c.value), c.no);
    }
}

TEST(KindsCodes, OnlineReportStates) {
    // None is stored as the empty text, and the empty text reads back as None.
    const QList<QPair<NavSend, QString>> send = {{NavSend::None, ""},
                                                 {NavSend::Sending, "KULDES"},
                                                 {NavSend::Accepted, "OK"},
                                                 {NavSend::Refused, "ERROR"}};
    for (const auto& [v, text] : send) {
        EXPECT_EQ(toSql(v), text);
        EXPECT_EQ(parseNavSend(text), v);
    }
    const QList<QPair<NavResult, QString>> result = {{NavResult::None, ""},
                                                     {NavResult::Received, "RECEIVED"},
                                                     {NavResult::Processing, "PROCESSING"},
                                                     {NavResult::Saved, "SAVED"},
                                                     {NavResult::Done, "DONE"},
                                                     {NavResult::Aborted, "ABORTED"},
                                                     {NavResult::Error, "ERROR"}};
    for (const auto& [v, text] : result) {
        EXPECT_EQ(toSql(v), text);
        EXPECT_EQ(parseNavResult(text), v);
    }
    // Parsing is case-sensitive and takes only its own enum's texts: "DONE" is a result, not a
    // send state, and "KULDES" is the reverse.
    EXPECT_EQ(parseNavSend(QStringLiteral("ok")), std::nullopt);
    EXPECT_EQ(parseNavSend(QStringLiteral("DONE")), std::nullopt);
    EXPECT_EQ(parseNavResult(QStringLiteral("done")), std::nullopt);
    EXPECT_EQ(parseNavResult(QStringLiteral("KULDES")), std::nullopt);
    // A missing row's NULL reads as "never sent".
    EXPECT_TRUE(isNavSend(QString(), NavSend::None));
    // No trimming: a trailing blank makes the text differ.
    EXPECT_FALSE(isNavResult(QStringLiteral("DONE "), NavResult::Done));
}

// Runs against the seeded database.
class KindsSeed : public DbTest {};

// Every letter the seed writes into the kind table and into its flag
// columns maps to a value, and every kind has its row.
TEST_F(KindsSeed, EveryLetterOfTheSeedMaps) {
    std::set<DocKind> seen;
    for (const QString& letter : column(QStringLiteral("SELECT szlatip FROM szlatip"))) {
        SCOPED_TRACE(letter.toStdString());
        const Result<DocKind> read = docKindFromSql(letter);
        ASSERT_TRUE(read.ok()) << read.error().toStdString();
        const DocKind k = read.value();
        // Each seed letter is the canonical letter of its kind.
        EXPECT_EQ(toSql(k), letter);
        seen.insert(k);
    }
    // Every kind in the table appears in the seed.
    for (const KindCase& c : kKindCases)
        EXPECT_TRUE(seen.count(c.kind) == 1) << "no seed row for " << c.letter;
    // Gathers the distinct letters found across every flag column of the kind table; each must
    // read as yes or no.
    const QStringList flags = column(QStringLiteral(
        "SELECT DISTINCT x FROM (SELECT pirelkell AS x FROM szlatip UNION ALL "
        "SELECT szamozas_letrehozaskor FROM szlatip UNION ALL SELECT szamlalista FROM szlatip "
        "UNION ALL SELECT kozos_sorozat FROM szlatip UNION ALL SELECT modosito FROM szlatip "
        "UNION ALL SELECT tetelmodosito FROM szlatip UNION ALL SELECT eredeti_szamla FROM szlatip "
        "UNION ALL SELECT hatralek FROM szlatip UNION ALL SELECT proformanyomtato FROM szlatip "
        "UNION ALL SELECT ajanlat FROM szlatip UNION ALL SELECT evanev FROM szlatip) f"));
    ASSERT_FALSE(flags.isEmpty());
    for (const QString& f : flags)
        EXPECT_TRUE(parseYesNo(f).has_value()) << f.toStdString();
    // The document table's own defaults: kind and the flags a new header starts with.
    EXPECT_EQ(
        docKindFromSql(
            sqlStr(
                QStringLiteral(
                    "SELECT TRIM(BOTH '\\'' FROM column_default) FROM information_schema.columns "
                    "WHERE table_schema = DATABASE() AND table_name = 'szla' AND "
                    "column_name = 'szlatip'"),
                QString()))
            .valueOr(DocKind::Voucher),
        DocKind::Invoice);
    // Defaults come from information_schema with their single quotes trimmed. Above, szla's kind
    // default falls back to Voucher when it does not parse, so that comparison fails; here each
    // listed flag's default must be a yes/no letter.
    for (const QString& d : column(QStringLiteral(
             "SELECT TRIM(BOTH '\\'' FROM column_default) FROM information_schema.columns "
             "WHERE table_schema = DATABASE() AND table_name = 'szla' AND column_name IN "
             "('konyvelve', 'storno', 'teljesult', 'fizetve', 'kellpirel', 'fa', 'afas')")))
        EXPECT_TRUE(parseYesNo(d).has_value()) << d.toStdString();
}
