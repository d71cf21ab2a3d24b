#pragma once
// The string literals of the program's C++ sources, for the tests that read
// what SQL the program sends: adjacent literals (the compiler joins them) are
// one, comments and character literals skipped, raw strings read whole.

#include <QList>
#include <QString>

namespace testsrc {

// A string literal of a source file (its path from the top of the tree) and
// the line it starts on.
struct Literal {
    QString file;
    int line = 0;
    QString text;
};

// The string literals of C++ source text.
QList<Literal> literalsOf(const QString& file, const QString& src);

// The string literals of the program's own sources: everything but the
// tests, the benchmarks and build folders.
QList<Literal> programLiterals();

} // namespace testsrc
