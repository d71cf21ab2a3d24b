// The settings file in the Windows INI shape.
#include "foundation/text/IniFile.h"

#include "foundation/text/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// A UTF-8 byte-order mark is stripped. Otherwise the bytes are tried as strict UTF-8, and a single
// invalid sequence makes the whole file read as Windows-1250.
QString decodeSettingsText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1250("windows-1250");
    return cp1250.decode(bytes);
}

// Section and key names match without regard to case, as "Main" and "MAIN" do.
bool sameName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// "[name]" (blanks around allowed); the name is what stands before "]".
bool sectionHeader(const QString& trimmed, QString& name) {
    // For example, "[ Main ]" gives "Main", and "[Main" with no closing bracket also gives "Main".
    if (!trimmed.startsWith(QLatin1Char('[')))
        return false;
    qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        close = trimmed.size();
    name = trimmed.mid(1, close - 1).trimmed();
    return true;
}

} // namespace

// A missing or unreadable file leaves no sections; the path is still kept, so writes and save
// build the file anew.
IniFile::IniFile(const QString& path) : path_(path) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        parse(decodeSettingsText(f.readAll()));
}

void IniFile::parse(const QString& text) {
    sections_.clear();
    // A single CRLF anywhere makes every line of the saved text end in CRLF.
    lineEnd_ =
        text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList rawLines = normalized.split(QLatin1Char('\n'));
    // The final line break would leave an empty last piece; dropping it keeps text(), which ends
    // every line with a break, from adding a blank line at each save.
    if (!rawLines.isEmpty() && rawLines.last().isEmpty())
        rawLines.removeLast();

    // Lines before the first header go into a section without a header, which no name lookup ever
    // finds.
    sections_.append(Section{});
    for (const QString& raw : rawLines) {
        const QString trimmed = raw.trimmed();
        QString name;
        if (sectionHeader(trimmed, name)) {
            Section s;
            s.name = name;
            s.hasHeader = true;
            // The header line is kept raw as the section's first line, so text() writes it back as
            // read.
            s.lines.append(Line{raw, {}, {}, false});
            sections_.append(s);
            continue;
        }
        Line line{raw, {}, {}, false};
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        // A line is an entry unless it starts with ";", has no "=", or has a blank key: "=x" and "
        // =x" stay plain lines. The raw text is kept too, so unchanged entries are written back
        // with their own spacing.
        if (!trimmed.startsWith(QLatin1Char(';')) && eq > 0 && !raw.left(eq).trimmed().isEmpty()) {
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1).trimmed();
            line.isEntry = true;
        }
        sections_.last().lines.append(line);
    }
}

// The first section of that name wins; later sections of the same name are never read or written.
const IniFile::Section* IniFile::findSection(const QString& name) const {
    for (const Section& s : sections_)
        if (s.hasHeader && sameName(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name) {
    for (Section& s : sections_)
        if (s.hasHeader && sameName(s.name, name))
            return &s;
    return nullptr;
}

// A new section goes at the end of the file, with a header line built from the name.
IniFile::Section& IniFile::sectionForWrite(const QString& name) {
    if (Section* s = findSection(name))
        return *s;
    Section s;
    s.name = name;
    s.hasHeader = true;
    s.lines.append(Line{QLatin1Char('[') + name + QLatin1Char(']'), {}, {}, false});
    sections_.append(s);
    return sections_.last();
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const Section* s = findSection(section);
    if (s == nullptr)
        return def;
    for (const Line& l : s->lines)
        if (l.isEntry && sameName(l.key, key))
            return l.value;
    return def;
}

// For example, "$1F" and "0x1F" both give 31; "abc" or a missing key fails the conversion and
// gives def.
int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    const QString text = readString(section, key, QString());
    bool ok = false;
    int n = 0;
    // Hexadecimal values were written as "$1F" or "0x1F" by some versions.
    if (text.startsWith(QLatin1Char('$')))
        n = text.mid(1).toInt(&ok, 16);
    else if (text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        n = text.mid(2).toInt(&ok, 16);
    else
        n = text.toInt(&ok);
    return ok ? n : def;
}

// Any non-zero integer reads as true; a text such as "yes" is not an integer, so def is returned.
bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    Section& s = sectionForWrite(section);
    // A line break inside a value would start a new line of the file.
    QString flat = value;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (Line& l : s.lines) {
        if (l.isEntry && sameName(l.key, key)) {
            l.value = flat;
            // Clearing raw makes text() rebuild this line as key=value, losing the spacing of this
            // line only.
            l.raw.clear();
            return;
        }
    }
    // New keys go after the section's last non-blank line.
    qsizetype at = s.lines.size();
    // Stepping back over trailing blank lines, though never past the header at index 0, so with
    // lines [header, a=1, "", ""] the new key goes in at position 2 and the blank lines stay after
    // it.
    while (at > 1 && s.lines.at(at - 1).raw.trimmed().isEmpty() && !s.lines.at(at - 1).isEntry)
        --at;
    s.lines.insert(at, Line{QString(), key, flat, true});
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    const Section* s = findSection(section);
    if (s == nullptr)
        return false;
    for (const Line& l : s->lines)
        if (l.isEntry && sameName(l.key, key))
            return true;
    return false;
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const Section& s : sections_)
        if (s.hasHeader)
            out << s.name;
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    if (const Section* s = findSection(section))
        for (const Line& l : s->lines)
            if (l.isEntry)
                out << l.key;
    return out;
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    Section* s = findSection(section);
    if (s == nullptr)
        return;
    // Every entry of that key is removed, duplicates included.
    s->lines.removeIf([&](const Line& l) { return l.isEntry && sameName(l.key, key); });
}

// Entries with no raw text, whether new or changed, are rebuilt; every other line goes out as
// read, each followed by the file's line end.
QString IniFile::text() const {
    QString out;
    for (const Section& s : sections_) {
        for (const Line& l : s.lines) {
            if (l.isEntry && l.raw.isEmpty())
                out += l.key + QLatin1Char('=') + l.value;
            else
                out += l.raw;
            out += lineEnd_;
        }
    }
    return out;
}

// Creates the folder when it is missing. QSaveFile replaces the file only on commit, so a failed
// write returns before the old file is touched. The text is always written as UTF-8 without a
// byte-order mark.
bool IniFile::save() const {
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QSaveFile f(path_);
    if (!openPrivate(f, QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text().toUtf8();
    if (f.write(bytes) != bytes.size())
        return false;
    return f.commit();
}
