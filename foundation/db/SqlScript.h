#pragma once
// Cutting a script typed into the SQL console into the statements sent to
// the server one by one: a statement ends on a line that ends with the
// delimiter in force, and a "delimiter" line changes it (so a routine body
// written between "delimiter $$" lines goes to the server whole).

#include <QList>
#include <QString>

struct SqlScriptStatement {
    QString text; // without the final delimiter, trimmed
    int line = 0; // the script line (from 1) where the statement begins
};

struct SqlScript {
    QList<SqlScriptStatement> statements;
    // Text after the last delimiter, which is not sent; empty when none.
    QString rest;
    int restLine = 0;
    // Lines of the script, for the progress of a run.
    int lineCount = 0;
};

// Cuts Text: lines are trimmed and empty ones skipped; a line whose first
// word is "delimiter" (any case) sets the delimiter to its second word and
// is not sent; every other line joins the pending statement, which is
// closed by a line ending with the delimiter. The delimiter starts as ";".
SqlScript sqlScriptSplit(const QString& text);
