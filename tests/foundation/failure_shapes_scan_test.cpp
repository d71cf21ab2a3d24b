// Reads the program's sources for the two rules of its failures: below the
// windows a failure is answered as a result and never shown in a message
// box, and what is thrown is only the transaction guard's kinds (a server
// error, a unit given up) or a programming fault (std::logic_error).
#include "PennarPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>
#include <vector>

namespace {

// The text with comments blanked and the insides of string and character
// literals emptied, line breaks kept (so line numbers stay), so that a word
// in a message or a comment is not taken for code.
QString codeOnly(const QString& text) {
    QString out;
    out.reserve(text.size());
    enum { Code, Line, Block, Str, Chr, Raw } state = Code;
    QString rawEnd;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        switch (state) {
        case Code:
            if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                state = Line;
                ++i;
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = Block;
                ++i;
            } else if (c == QLatin1Char('R') && next == QLatin1Char('"') &&
                       (i == 0 ||
                        !(text[i - 1].isLetterOrNumber() || text[i - 1] == QLatin1Char('_')))) {
                const qsizetype open = text.indexOf(QLatin1Char('('), i + 2);
                rawEnd = QLatin1Char(')') + text.mid(i + 2, open - i - 2) + QLatin1Char('"');
                out += QStringLiteral("\"\"");
                state = Raw;
                i = open;
            } else if (c == QLatin1Char('"')) {
                out += c;
                state = Str;
            } else if (c == QLatin1Char('\'') &&
                       !(i > 0 && text[i - 1].isLetterOrNumber() && next.isDigit())) {
                out += c;
                state = Chr;
            } else {
                out += c;
            }
            break;
        case Line:
            if (c == QLatin1Char('\n')) {
                out += c;
                state = Code;
            }
            break;
        case Block:
            if (c == QLatin1Char('\n'))
                out += c;
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                state = Code;
                ++i;
            }
            break;
        case Str:
        case Chr:
            if (c == QLatin1Char('\\')) {
                ++i;
            } else if (c == (state == Str ? QLatin1Char('"') : QLatin1Char('\''))) {
                out += c;
                state = Code;
            } else if (c == QLatin1Char('\n')) {
                out += c;
            }
            break;
        case Raw:
            if (text.mid(i, rawEnd.size()) == rawEnd) {
                i += rawEnd.size() - 1;
                state = Code;
            } else if (c == QLatin1Char('\n')) {
                out += c;
            }
            break;
        }
    }
    return out;
}

int lineOf(const QString& text, qsizetype pos) {
    return int(text.left(pos).count(QLatin1Char('\n'))) + 1;
}

// The throws of a source that are not of the allowed kinds, as
// "line: what is thrown". Allowed: a rethrow, the server error and the
// guard's unit given up, a programming fault (std::logic_error and its
// standard kind std::invalid_argument), and a variable the same source
// declares as a server error.
QStringList foreignThrows(const QString& source) {
    const QString code = codeOnly(source);
    static const QRegularExpression throwRe(QStringLiteral("\\bthrow\\b\\s*([^;]*);"));
    static const QRegularExpression allowedKind(
        QStringLiteral("^(SqlError\\b|GivenUp\\b|std::logic_error\\b|std::invalid_argument\\b)"));
    static const QRegularExpression names(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\s*\\?\\s*\\*?"
                                                         "[A-Za-z_][A-Za-z0-9_]*\\s*:\\s*\\*?"
                                                         "[A-Za-z_][A-Za-z0-9_]*)?$"));
    QStringList out;
    auto it = throwRe.globalMatch(code);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString thrown = m.captured(1).simplified();
        if (thrown.isEmpty() || allowedKind.match(thrown).hasMatch())
            continue;
        bool declaredServerError = false;
        if (names.match(thrown).hasMatch()) {
            declaredServerError = true;
            static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
            auto words = word.globalMatch(thrown);
            while (words.hasNext()) {
                const QString name = words.next().captured();
                const QRegularExpression declared(QStringLiteral("\\bSqlError\\s*>?\\s*&?\\s*") +
                                                  name + QStringLiteral("\\b"));
                declaredServerError = declaredServerError && declared.match(code).hasMatch();
            }
        }
        if (!declaredServerError)
            out << QStringLiteral("%1: %2").arg(lineOf(code, m.capturedStart())).arg(thrown);
    }
    return out;
}

// The lines of a source that raise a message box, as "line: name".
QStringList messageBoxes(const QString& source) {
    const QString code = codeOnly(source);
    static const QRegularExpression box(QStringLiteral(
        "\\b(QMessageBox|showMsgBox|msgError|msgWarning|msgInfo|msgYesNo|msgYesNoCancel)\\b"));
    QStringList out;
    auto it = box.globalMatch(code);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out << QStringLiteral("%1: %2").arg(lineOf(code, m.capturedStart())).arg(m.captured(1));
    }
    return out;
}

// The program's own sources (the tests and benches are not the program),
// relative to the tree's top.
QStringList programSources() {
    const QDir root(QStringLiteral(PENNAR_SOURCE_DIR));
    QStringList out;
    for (const char* folder : {"app", "foundation", "exports", "admin", "master_data", "documents",
                               "reports", "charts", "sql_editor", "interfaces", "main_window"}) {
        QDirIterator it(root.filePath(QString::fromLatin1(folder)),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << root.relativeFilePath(it.next());
    }
    out.sort();
    return out;
}

QString readSource(const QString& relative) {
    QFile f(QDir(QStringLiteral(PENNAR_SOURCE_DIR)).filePath(relative));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Below the windows: the foundation and every data folder. The foundation's
// own windows (the common input dialogs), the message box itself with its
// short forms, and the last handler of failures that nothing caught are
// where a box belongs.
bool belowTheWindows(const QString& path) {
    if (path.contains(QStringLiteral("/data/")))
        return true;
    if (!path.startsWith(QStringLiteral("foundation/")))
        return false;
    static const QStringList boxPlaces = {
        QStringLiteral("foundation/dialogs/"),       QStringLiteral("foundation/text/MsgBox."),
        QStringLiteral("foundation/text/Seged.cpp"), QStringLiteral("foundation/text/Seged.h"),
        QStringLiteral("foundation/app/AppErr.cpp"),
    };
    for (const QString& p : boxPlaces)
        if (path.startsWith(p))
            return false;
    return true;
}

// The classes a source declares with their first base, as "class: base".
QStringList derivations(const QString& source) {
    static const QRegularExpression re(
        QStringLiteral("\\b(?:class|struct)\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(?:final\\s*)?:"
                       "\\s*(?:public\\s+|protected\\s+|private\\s+)?([A-Za-z_][A-Za-z0-9_:]*)"));
    QStringList out;
    auto it = re.globalMatch(codeOnly(source));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out << m.captured(1) + QStringLiteral(": ") + m.captured(2);
    }
    return out;
}

// Qt's widget classes, by the names Qt gives them.
bool qtWidget(const QString& name) {
    static const QRegularExpression re(QStringLiteral(
        "^Q[A-Za-z]*(Widget|Dialog|Window|View|Edit|Box|Bar|Button|Frame|Area|Label|Menu)$"));
    return re.match(name).hasMatch();
}

// The window classes of the sources: every class derived from a Qt widget,
// directly or through other classes of the tree.
QSet<QString> windowClasses(const QStringList& sources) {
    QList<QPair<QString, QString>> edges;
    for (const QString& source : sources)
        for (const QString& d : derivations(source))
            edges.append(
                {d.section(QStringLiteral(": "), 0, 0), d.section(QStringLiteral(": "), 1)});
    QSet<QString> windows;
    bool grown = true;
    while (grown) {
        grown = false;
        for (const auto& [cls, base] : edges)
            if (!windows.contains(cls) && (qtWidget(base) || windows.contains(base))) {
                windows.insert(cls);
                grown = true;
            }
    }
    return windows;
}

// A window file: one whose source or own header declares a window class.
bool windowFile(const QString& source, const QString& header, const QSet<QString>& windows) {
    for (const QString& d : derivations(source) + derivations(header))
        if (windows.contains(d.section(QStringLiteral(": "), 0, 0)))
            return true;
    return false;
}

} // namespace

// The scanner itself on small sources whose answer is known: it must find
// what is there and nothing in comments or texts.
TEST(FailureShapesScan, TheScannerFindsWhatIsThereAndNothingInTexts) {
    const struct {
        const char* source;
        QStringList throws;
        QStringList boxes;
    } cases[] = {
        {"void f() { throw std::runtime_error(\"x\"); }", {"1: std::runtime_error(\"\")"}, {}},
        {"void f() {\n  throw Mine{1};\n}", {"2: Mine{1}"}, {}},
        {"// throw std::runtime_error(\"x\");\nint a;", {}, {}},
        {"/* msgError(x);\n throw Bad(); */ int a;", {}, {}},
        {"QString t = \"throw Bad(); msgError\";", {}, {}},
        {"QString t = R\"(throw Bad(); \" msgInfo)\";", {}, {}},
        {"try { g(); } catch (...) { throw; }", {}, {}},
        {"void f() { throw SqlError::fromQt(q.lastError()); }", {}, {}},
        {"void f() { throw GivenUp(what, e); }", {}, {}},
        {"void f() { throw std::logic_error(\"no column\"); }", {}, {}},
        {"const SqlError e(m, 1);\nthrow e;", {}, {}},
        {"std::optional<SqlError> a;\nstd::optional<SqlError> b;\nthrow a ? *a : *b;", {}, {}},
        {"std::optional<SqlError> a;\nstd::optional<QString> b;\nthrow a ? *a : *b;",
         {"3: a ? *a : *b"},
         {}},
        {"const std::runtime_error e(\"x\");\nthrow e;", {"2: e"}, {}},
        {"char c = '\\''; throw Bad();", {"1: Bad()"}, {}},
        {"int n = 1'000; throw Bad();", {"1: Bad()"}, {}},
        {"void f() {\n  msgError(t, this);\n  QMessageBox::warning(0, a, b);\n}",
         {},
         {"2: msgError", "3: QMessageBox"}},
        {"int msgErrorCount = 0;", {}, {}},
    };
    for (const auto& c : cases) {
        const QString source = QString::fromUtf8(c.source);
        SCOPED_TRACE(c.source);
        EXPECT_EQ(foreignThrows(source), c.throws);
        EXPECT_EQ(messageBoxes(source), c.boxes);
    }
}

// Window files are told by their classes: a Qt widget's kind, directly or
// through a class of the tree, in the file or in its own header.
TEST(FailureShapesScan, WindowFilesAreThoseOfWindowClasses) {
    const QStringList tree = {
        "class TListaAblak : public QDialog {};",
        "class Tfrm_Bank final : public TListaAblak {};",
        "struct Helper : QObject {};",
        "// class Fake : public QDialog {};\nclass Printer : public QObject {};",
        "class Gate : public QPrintPreviewDialog {};",
    };
    const QSet<QString> windows = windowClasses(tree);
    EXPECT_EQ(windows, (QSet<QString>{"TListaAblak", "Tfrm_Bank", "Gate"}));
    const struct {
        const char* source;
        const char* header;
        bool window;
    } cases[] = {
        {"void Tfrm_Bank::f() {}", "class Tfrm_Bank final : public TListaAblak {};", true},
        {"class Gate : public QPrintPreviewDialog {};", "", true},
        {"void print() { msgError(t); }", "void print();", false},
        {"void f() {}", "struct Helper : QObject {};", false},
        {"/* class X : public QDialog */ void f();", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(windowFile(QString::fromUtf8(c.source), QString::fromUtf8(c.header), windows),
                  c.window);
    }
}

TEST(FailureShapesScan, NothingBelowTheWindowsRaisesAMessageBox) {
    const QStringList sources = programSources();
    ASSERT_GT(sources.size(), 100) << "the program's sources were not found";
    int scanned = 0;
    for (const QString& path : sources) {
        if (!belowTheWindows(path))
            continue;
        ++scanned;
        const QStringList found = messageBoxes(readSource(path));
        EXPECT_TRUE(found.isEmpty())
            << path.toStdString() << " shows a message box; return the text to the window:\n"
            << found.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_GT(scanned, 50);
}

namespace {

// Throws of other kinds that are still there, each with why it is not a
// result yet. The list only shrinks: an entry whose throw is gone fails the
// test, so that it is taken out.
struct KnownThrow {
    const char* file;
    const char* thrown; // the start of what is thrown
    const char* why;
};
const std::vector<KnownThrow> kKnownThrows = {};

} // namespace

TEST(FailureShapesScan, OnlyTheGuardsKindsAndProgrammingFaultsAreThrown) {
    const QStringList sources = programSources();
    ASSERT_GT(sources.size(), 100) << "the program's sources were not found";
    QSet<const KnownThrow*> used;
    for (const QString& path : sources) {
        QStringList found;
        for (const QString& t : foreignThrows(readSource(path))) {
            const QString thrown = t.section(QStringLiteral(": "), 1);
            const KnownThrow* known = nullptr;
            for (const KnownThrow& k : kKnownThrows)
                if (path == QLatin1String(k.file) && thrown.startsWith(QLatin1String(k.thrown)))
                    known = &k;
            if (known != nullptr)
                used.insert(known);
            else
                found << t;
        }
        EXPECT_TRUE(found.isEmpty())
            << path.toStdString()
            << " throws what a result should carry (a value or the Hungarian reason):\n"
            << found.join(QLatin1Char('\n')).toStdString();
    }
    for (const KnownThrow& k : kKnownThrows)
        EXPECT_TRUE(used.contains(&k))
            << k.file << " no longer throws " << k.thrown << ": take it off the list";
}

// The print and outside-interface layers run flows the windows call: such a
// flow answers with a result and the window (or the main window's command
// handler) shows its message. Only their window files raise a box.
TEST(FailureShapesScan, PrintAndInterfaceFlowsLeaveTheirMessagesToTheWindows) {
    const QStringList sources = programSources();
    ASSERT_GT(sources.size(), 100) << "the program's sources were not found";
    QStringList texts;
    for (const QString& path : sources)
        texts << readSource(path);
    const QSet<QString> windows = windowClasses(texts);
    ASSERT_TRUE(windows.contains(QStringLiteral("Tfrm_Main")))
        << "the window classes were not found";
    int scanned = 0;
    for (const QString& path : sources) {
        if (!(path.startsWith(QStringLiteral("reports/")) ||
              path.startsWith(QStringLiteral("interfaces/"))) ||
            !path.endsWith(QStringLiteral(".cpp")) || path.contains(QStringLiteral("/data/")))
            continue;
        ++scanned;
        const QString source = readSource(path);
        const QString header = readSource(path.chopped(4) + QStringLiteral(".h"));
        if (windowFile(source, header, windows))
            continue;
        const QStringList found = messageBoxes(source);
        EXPECT_TRUE(found.isEmpty())
            << path.toStdString()
            << " is no window and shows a message box; return a result and let the window show "
               "it:\n"
            << found.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_GT(scanned, 30);
}
