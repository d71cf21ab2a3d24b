#pragma once
// A line-based XML text writer: one element (or element with value) per line,
// indented with one TAB per nesting depth. There is no document tree; a stack
// of open element names lets FinishNode close the newest element.

#include <QDate>
#include <QString>
#include <QStringList>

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
    // Nothing for a null date; otherwise "yyyy-MM-dd".
    void AddDate(const QString& name, const QDate& date);

    // Writes the lines as UTF-8 with CR LF after each. False when the file
    // cannot be written.
    bool Save(const QString& fileName) const;

    // The lines joined by CR LF and trimmed; Compact also removes every TAB,
    // CR and LF (the form that is encoded for the upload).
    QString GetXml(bool compact) const;

private:
    QString indent() const;
    void appendElement(const QString& name, const QString& text);

    QStringList FLines;
    QStringList FNodes; // open element names, newest first
    int FDepth = 0;
    QString FIndent = QStringLiteral("\t");
};
