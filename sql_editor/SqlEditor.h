#pragma once
// The SQL editor with syntax colouring (QScintilla), used by the SQL console
// and the export definitions' query page. It is built as a module of its own
// (libpennar_sqleditor.so, beside the program) that the program opens when
// the first of those windows is opened, so QScintilla is loaded by no start.
// The module holds none of the program's code or state; only Qt types cross
// between the two.

#include <QString>

class QWidget;

namespace sqleditor {

// An SQL editor on a widget. The widget is a child of the parent it was made
// with and goes with it; the editor is the widget, so it is never deleted apart.
class SqlEditor {
public:
    virtual QWidget* widget() = 0;
    // The whole text, and the text of one line (from 0, with its line end).
    virtual QString text() const = 0;
    virtual QString text(int line) const = 0;
    virtual void setText(const QString& text) = 0;
    virtual void clear() = 0;
    // The selected text, and the selection's ends (line and index from 0;
    // all -1 without a selection).
    virtual QString selectedText() const = 0;
    virtual void getSelection(int* lineFrom, int* indexFrom, int* lineTo, int* indexTo) const = 0;
    // A new line starts at the indentation of the line before.
    virtual void setAutoIndent(bool on) = 0;

protected:
    ~SqlEditor() = default;
};

// The module's one entry: a new empty editor, a child of Parent.
using NewSqlEditor = SqlEditor* (*)(QWidget* parent);
inline constexpr const char* newSqlEditorSymbol = "pennarNewSqlEditor";
inline constexpr const char* moduleFileName = "libpennar_sqleditor.so";

} // namespace sqleditor
