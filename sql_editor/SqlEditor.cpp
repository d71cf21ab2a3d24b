// The SQL editor module: QScintilla with the SQL lexer, line numbers and UTF-8 text.
#include "sql_editor/SqlEditor.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

namespace {

// Each method of the interface forwards to the QsciScintilla member of the same name, so the
// editor object is itself the widget.
class Editor final : public QsciScintilla, public sqleditor::SqlEditor {
public:
    explicit Editor(QWidget* parent) : QsciScintilla(parent) {
        // The lexer is a child of the editor, so it is deleted along with it.
        setLexer(new QsciLexerSQL(this));
        setUtf8(true);
        setMarginType(0, QsciScintilla::NumberMargin);
        // Margin 0 is made as wide as the text "00000", so line numbers of up to five digits fit.
        setMarginWidth(0, QStringLiteral("00000"));
    }

    QWidget* widget() override { return this; }
    QString text() const override { return QsciScintilla::text(); }
    QString text(int line) const override { return QsciScintilla::text(line); }
    void setText(const QString& text) override { QsciScintilla::setText(text); }
    void clear() override { QsciScintilla::clear(); }
    QString selectedText() const override { return QsciScintilla::selectedText(); }
    void getSelection(int* lineFrom, int* indexFrom, int* lineTo, int* indexTo) const override {
        QsciScintilla::getSelection(lineFrom, indexFrom, lineTo, indexTo);
    }
    void setAutoIndent(bool on) override { QsciScintilla::setAutoIndent(on); }
};

} // namespace

// extern "C" keeps the name unmangled, so it can be found by newSqlEditorSymbol. The new editor
// belongs to Parent through Qt's parent ownership.
extern "C" Q_DECL_EXPORT sqleditor::SqlEditor* pennarNewSqlEditor(QWidget* parent) {
    return new Editor(parent);
}
