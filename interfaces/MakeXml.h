#pragma once
// A line-based XML text writer: one element (or element with value) per line,
// indented with one TAB per nesting depth. There is no document tree; a stack
// of open element names lets FinishNode close the newest element.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class Decimal;

class TXml {
public:
    TXml() = default;

    // Appends the line unchanged (the XML declaration).
    void AddHeader(const QString& line);
    // Opens an element; Attributes, when given, follow the name after a blank.
    void AddNode(const QString& name, const QString& attributes = {});
    // Closes the newest open element. Unbalanced calls are the caller's fault;
    // a FinishNode without an open element writes nothing.
    void FinishNode();
    // Nothing for an empty value; otherwise the element with the value escaped,
    // trimmed, and one trailing "." then one trailing "," removed.
    void AddStr(const QString& name, const QString& value);
    // "true" when Flag is set; a false flag is written as no element at all.
    void AddBool(const QString& name, bool flag);
    void AddInt(const QString& name, qint64 value);
    // Value in the number pattern Format ("#" optional, "0" required digit,
    // "." decimal point), or the shortest general form when Format is empty;
    // the decimal separator is always a point.
    void AddFloat(const QString& name, const QString& format, const Decimal& value);
    // Nothing for a null date; otherwise "yyyy-MM-dd".
    void AddDate(const QString& name, const QDate& date);
    // Nothing for a null value; otherwise "yyyy-MM-ddThh:mm:ss.zzzZ" of the
    // value as it is (no conversion to UTC).
    void AddDateTime(const QString& name, const QDateTime& moment);

    // Writes the lines as UTF-8 with CR LF after each. False when the file
    // cannot be written.
    bool Save(const QString& fileName) const;
    // Replaces the lines by the lines of a UTF-8 file.
    bool Load(const QString& fileName);

    // The lines joined by CR LF and trimmed; Compact also removes every TAB,
    // CR and LF (the form that is encoded for the upload).
    QString GetXml(bool compact) const;

    // Value search in Xml (or in the writer's own text when Xml is empty) after
    // the prefixes ns2: to ns5: and base: have been removed.
    bool ExistsNode(const QString& name, const QString& xml = {}) const;
    QString GetNode(const QString& name, const QString& xml = {}) const;

    const QStringList& lines() const { return FLines; }
    int depth() const { return FDepth; }

private:
    QString indent() const;
    void appendElement(const QString& name, const QString& text);

    QStringList FLines;
    QStringList FNodes; // open element names, newest first
    int FDepth = 0;
    QString FIndent = QStringLiteral("\t");
};
