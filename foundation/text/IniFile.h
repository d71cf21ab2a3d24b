#pragma once
// The settings file in the Windows INI shape: "[section]" lines and
// "key=value" lines. Section and key names compare without regard to letter
// case; values are kept raw (no quoting, no escaping), only the blanks around
// them are dropped. The file is read as UTF-8 when it is valid UTF-8, else as
// Windows-1250 (files carried over from Windows), and always written as
// UTF-8. Lines the program does not know (other sections, keys, comments)
// are written back as they were.

#include <QList>
#include <QString>
#include <QStringList>

class IniFile {
public:
    // Reads PATH when it exists; a missing file reads as empty.
    explicit IniFile(const QString& path);

    const QString& path() const { return path_; }

    QString readString(const QString& section, const QString& key, const QString& def) const;
    // Default when the key is missing or its value is not an integer.
    int readInteger(const QString& section, const QString& key, int def) const;
    // A non-zero integer is true ("1" as written by writeBool).
    bool readBool(const QString& section, const QString& key, bool def) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    void deleteKey(const QString& section, const QString& key);

    // Writes the file (UTF-8, through a temporary file), creating its folder
    // when missing. False when it cannot be written.
    bool save() const;

    // The whole text as it would be saved.
    QString text() const;
    // Replaces the content from text (what a file read gives).
    void parse(const QString& text);

private:
    struct Line {
        QString raw; // the line as read, for lines that are not key=value
        QString key; // empty for section headers, comments and blanks
        QString value;
        bool isEntry = false;
    };
    struct Section {
        QString name; // empty for the lines before the first section
        QList<Line> lines;
        bool hasHeader = false;
    };

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    Section& sectionForWrite(const QString& name);

    QString path_;
    QList<Section> sections_;
    QString lineEnd_ = QStringLiteral("\n");
};
