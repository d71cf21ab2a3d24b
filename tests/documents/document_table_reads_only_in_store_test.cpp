// The document headers (szla) are read only by the document store: no statement of the program's
// sources outside documents/data names szla after FROM or JOIN; the other windows, lists and
// outputs ask the store (its read functions, or the list SQL it hands out).
#include "tests/support/SourceLiterals.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A read of the header table itself: FROM or JOIN szla as a whole word
// (szla_sor, szla_afa and the views are other tables).
const QRegularExpression kReadsHeaders(QStringLiteral("\\b(?:FROM|JOIN)\\s+`?szla\\b(?!`?\\.)"),
                                       QRegularExpression::CaseInsensitiveOption);

bool readsHeaders(const QString& sql) {
    return kReadsHeaders.match(sql).hasMatch();
}

// The program's literals that read the headers, in the files that Owned
// (true) or does not own them.
QStringList readsIn(bool owned) {
    QStringList out;
    for (const testsrc::Literal& l : testsrc::programLiterals()) {
        if (l.file.startsWith(QLatin1String("documents/data/")) != owned)
            continue;
        if (readsHeaders(l.text))
            out << l.file + QLatin1Char(':') + QString::number(l.line) + QStringLiteral(": ") +
                       l.text.left(120);
    }
    return out;
}

struct SourceCase {
    const char* name;
    const char* source; // C++ source text
    bool reads;
};

const SourceCase kCases[] = {
    {"select of the headers", "q(\"SELECT szla FROM szla WHERE szla = ?\");", true},
    {"join of the headers", "q(\"SELECT 1 FROM vw_pirelkuldendo k JOIN szla s ON (1)\");", true},
    {"lower case", "q(\"select max(szla) from szla\");", true},
    {"quoted name", "q(\"SELECT * FROM `szla` WHERE 1\");", true},
    {"split over adjacent literals", "q(\"SELECT a FROM \"\n  \"szla WHERE b = ?\");", true},
    {"line breaks in the statement", "q(\"SELECT a\\nFROM\\nszla\");", true},
    {"booked lines", "q(\"SELECT * FROM szla_sor WHERE szla = ?\");", false},
    {"stored VAT sums", "q(\"SELECT * FROM szla_afa_osszeg o\");", false},
    {"a view of the documents", "q(\"SELECT szla FROM vw_szlaosszeg\");", false},
    {"the PDF copies", "q(\"DELETE FROM szla_pdf WHERE szla = ?\");", false},
    {"a column named szla", "q(\"SELECT szla FROM szla_pdf\");", false},
    {"a comment", "// SELECT szla FROM szla\nq(\"SELECT 1\");", false},
    {"two literals with code between", "q(\"FROM \") + t + q(\"szla\");", false},
};

TEST(DocumentTableReads, TheScanFindsReadsOfTheHeadersAndNothingElse) {
    for (const SourceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        bool reads = false;
        for (const testsrc::Literal& l :
             testsrc::literalsOf(QStringLiteral("x.cpp"), QString::fromUtf8(c.source)))
            reads = reads || readsHeaders(l.text);
        EXPECT_EQ(reads, c.reads);
    }
}

TEST(DocumentTableReads, OnlyTheDocumentStoreReadsTheHeaders) {
    // The store's own reads are found: the scan reads the tree it is meant to.
    EXPECT_FALSE(readsIn(true).isEmpty());
    const QStringList outside = readsIn(false);
    EXPECT_TRUE(outside.isEmpty()) << outside.join(QLatin1Char('\n')).toStdString();
}

} // namespace
