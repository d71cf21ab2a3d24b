// The multi-line text input dialog.
#include "foundation/dialogs/InpMemo.h"
#include "foundation/i18n/QtForditas.h"

#include "foundation/app/MainShared.h"
#include "foundation/dialogs/FormCommand.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/dialogs/InpEditEx.h"
#include "foundation/text/PrivateFile.h"
#include "foundation/text/Seged.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextStream>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// A strip that holds no logic of its own: its width comes from TMemoEditor::gutterWidth and its
// painting from TMemoEditor::paintGutter, so all numbering rules live in the editor.
class Gutter : public QWidget {
public:
    explicit Gutter(TMemoEditor* editor) : QWidget(editor), editor_(editor) {}
    QSize sizeHint() const override { return QSize(editor_->gutterWidth(), 0); }

protected:
    void paintEvent(QPaintEvent* e) override { editor_->paintGutter(e); }

private:
    TMemoEditor* editor_;
};
} // namespace

TMemoEditor::TMemoEditor(QWidget* parent) : QPlainTextEdit(parent) {
    setFrameShape(QFrame::NoFrame);
    // The gutter is a child of the editor itself, not of its viewport, so it sits in the left
    // margin that updateGutter reserves; it starts hidden because numbers_ starts false.
    gutter_ = new Gutter(this);
    gutter_->setVisible(false);
    // A new block can add a digit to the highest line number (99 to 100 lines), which widens the
    // gutter.
    connect(this, &QPlainTextEdit::blockCountChanged, this, &TMemoEditor::updateGutter);
    // When the viewport scrolls, dy is nonzero and the gutter scrolls by the same amount so the
    // numbers stay level with their lines; otherwise only the band of r that changed is repainted.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& r, int dy) {
        if (dy)
            gutter_->scroll(0, dy);
        else
            gutter_->update(0, r.y(), gutter_->width(), r.height());
    });
}

// With numbers off, gutterWidth returns 0, so updateGutter also removes the left viewport margin.
void TMemoEditor::setLineNumbers(bool on) {
    numbers_ = on;
    gutter_->setVisible(on);
    updateGutter();
}

int TMemoEditor::gutterWidth() const {
    if (!numbers_)
        return 0;
    // Sized for the digits of the highest line number, at least two, plus 8 pixels: 5 lines give 8
    // + 2 digit widths, 150 lines give 8 + 3.
    const int digits = QString::number(qMax(1, blockCount())).size();
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * qMax(2, digits);
}

void TMemoEditor::updateGutter() {
    // The viewport margin keeps the text clear of the gutter, and the gutter then covers that same
    // left band of contentsRect over its full height.
    setViewportMargins(gutterWidth(), 0, 0, 0);
    const QRect cr = contentsRect();
    gutter_->setGeometry(QRect(cr.left(), cr.top(), gutterWidth(), cr.height()));
}

void TMemoEditor::resizeEvent(QResizeEvent* e) {
    // contentsRect changes with the size, so the gutter height must follow it.
    QPlainTextEdit::resizeEvent(e);
    updateGutter();
}

void TMemoEditor::paintGutter(QPaintEvent* e) {
    QPainter p(gutter_);
    p.fillRect(e->rect(), palette().color(QPalette::Window));
    // Walks the blocks from the first visible one, starting at its top in viewport coordinates,
    // and stops once a block starts below the area being repainted.
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= e->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        // Hidden blocks still advance top by their height but get no number; numbers are block
        // numbers plus one, right-aligned 4 pixels short of the gutter edge.
        if (block.isVisible())
            p.drawText(0, top, gutter_->width() - 4, fontMetrics().height(), Qt::AlignRight,
                       QString::number(block.blockNumber() + 1));
        top += height;
        block = block.next();
    }
}

Tfrm_Memo::Tfrm_Memo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Memo"));
    setSizeGripEnabled(true);
    resize(600, 450);
    // Top to bottom: tool bar, prompt panel, range panel, editor, status bar; only the editor has
    // stretch 1, so it takes all added height when the dialog grows.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);

    promptPanel_ = new QWidget(this);
    promptPanel_->setObjectName(QStringLiteral("pnlPrompt"));
    auto* pl = new QHBoxLayout(promptPanel_);
    prompt_ = new QLabel(promptPanel_);
    prompt_->setWordWrap(true);
    pl->addWidget(prompt_);
    layout->addWidget(promptPanel_);

    rangePanel_ = new QWidget(this);
    rangePanel_->setObjectName(QStringLiteral("pnlTartomany"));
    auto* rl = new QHBoxLayout(rangePanel_);
    rl->addWidget(new QLabel(QStringLiteral("Tartomány generálás"), rangePanel_));
    rangeFrom_ = new TNumEdit(rangePanel_);
    rangeTo_ = new TNumEdit(rangePanel_);
    rangeFrom_->setAlignmentEx(Qt::AlignRight);
    rangeTo_->setAlignmentEx(Qt::AlignRight);
    auto* gen = new QPushButton(QStringLiteral("Generál"), rangePanel_);
    // Not auto-default, so the Generál button does not become the dialog's default button when it
    // gets focus.
    gen->setAutoDefault(false);
    rl->addWidget(rangeFrom_);
    rl->addWidget(rangeTo_);
    rl->addWidget(gen);
    layout->addWidget(rangePanel_);
    // The two fields are read at click time; generateRange does the conversion to numbers.
    connect(gen, &QPushButton::clicked, this,
            [this] { generateRange(rangeFrom_->text(), rangeTo_->text()); });

    editor_ = new TMemoEditor(this);
    editor_->setObjectName(QStringLiteral("edMemo"));
    layout->addWidget(editor_, 1);
    status_ = new QStatusBar(this);
    posLabel_ = new QLabel(status_);
    lenLabel_ = new QLabel(status_);
    posLabel_->setObjectName(QStringLiteral("lbPozicio"));
    lenLabel_->setObjectName(QStringLiteral("lbHossz"));
    status_->addWidget(posLabel_);
    status_->addWidget(lenLabel_);
    layout->addWidget(status_);
    // Both signals refresh the labels, so position and character count stay current after cursor
    // moves and after edits that replace the whole text.
    connect(editor_, &QPlainTextEdit::cursorPositionChanged, this, &Tfrm_Memo::updateStatus);
    connect(editor_, &QPlainTextEdit::textChanged, this, &Tfrm_Memo::updateStatus);

    // Each entry gives the action name, caption, shortcut and handler; OK needs Ctrl because a
    // plain Return inserts a new line in the editor.
    bar->addActions(addFormCommands(
        this, objectName(),
        {
            {"aMegnyit", "Megnyit", QKeySequence(Qt::CTRL | Qt::Key_O),
             [this] {
                 // An empty name means the file dialog was cancelled, and the editor keeps its
                 // text.
                 const QString f = QFileDialog::getOpenFileName(
                     this, QString(), fajlDialogusMappa(),
                     QStringLiteral("Szöveges file-ok (*.txt *.csv);;Minden file (*)"));
                 if (!f.isEmpty())
                     loadFile(f);
             }},
            {"aMentes", "Mentés", QKeySequence(Qt::CTRL | Qt::Key_S),
             [this] {
                 // A dialog object instead of a static call, so a name typed without a suffix gets
                 // .txt added.
                 QFileDialog dlg(this, QString(), fajlDialogusMappa());
                 dlg.setAcceptMode(QFileDialog::AcceptSave);
                 dlg.setDefaultSuffix(QStringLiteral("txt"));
                 if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
                     saveFile(dlg.selectedFiles().first());
             }},
            {"aKivag", "Kivág", QKeySequence(Qt::CTRL | Qt::Key_X), [this] { editor_->cut(); }},
            {"aMasol", "Másol", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { editor_->copy(); }},
            {"aBeilleszt", "Beilleszt", QKeySequence(Qt::CTRL | Qt::Key_V),
             [this] { editor_->paste(); }},
            {"aMindet", "Mindet kijelöl", QKeySequence(Qt::CTRL | Qt::Key_A),
             [this] { editor_->selectAll(); }},
            {"aVisszavon", "Visszavon", QKeySequence(Qt::CTRL | Qt::Key_Z),
             [this] { editor_->undo(); }},
            {"aRendben", "Rendben", QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { accept(); }},
            {"aMegsem", "Mégsem", QKeySequence(Qt::Key_Escape), [this] { reject(); }},
        }));
    // "Rendben" takes either Enter key with Ctrl.
    if (auto* ok = findChild<QAction*>(QStringLiteral("aRendben")))
        ok->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    // Fills the labels for the empty editor before the first show: 1:1 and 0 characters.
    updateStatus();
}

void Tfrm_Memo::setup(const QString& caption, const QStringList& lines, const QString& prompt,
                      bool showRangeGenerator, bool showLineNumbers) {
    setWindowTitle(caption);
    prompt_->setText(prompt);
    // Without a prompt the panel takes no room.
    promptPanel_->setVisible(!prompt.isEmpty());
    rangePanel_->setVisible(showRangeGenerator);
    editor_->setLineNumbers(showLineNumbers);
    // Lines are joined with \n, so {"a", "b"} shows as two lines.
    editor_->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList Tfrm_Memo::lines() const {
    const QString t = editor_->toPlainText();
    // An empty editor gives an empty list, not one empty line; otherwise empty pieces are kept, so
    // "a\n" gives {"a", ""}.
    if (t.isEmpty())
        return {};
    return t.split(QLatin1Char('\n'));
}

void Tfrm_Memo::generateRange(const QString& fromText, const QString& toText) {
    const qint64 from = textToInt64(fromText);
    const qint64 to = textToInt64(toText);
    // A reversed range adds nothing and leaves the text as it was.
    if (to < from)
        return;
    QStringList add;
    for (qint64 n = from; n <= to; ++n)
        add << QString::number(n);
    // A new line is added only when the text is nonempty and does not already end in one: "x" with
    // 3 to 5 becomes "x\n3\n4\n5".
    QString text = editor_->toPlainText();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    editor_->setPlainText(text + add.join(QLatin1Char('\n')));
}

void Tfrm_Memo::updateStatus() {
    const QTextCursor c = editor_->textCursor();
    // Line and column are both counted from 1; the length counts every character, new lines
    // included.
    posLabel_->setText(
        QStringLiteral("%1:%2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
    lenLabel_->setText(QStringLiteral("%1 karakter").arg(editor_->toPlainText().size()));
}

bool Tfrm_Memo::loadFile(const QString& path) {
    QFile f(path);
    // On failure the editor keeps its text and the error names the path.
    if (!f.open(QIODevice::ReadOnly)) {
        msgError(QStringLiteral("A fájl nem nyitható meg: ") + path, this);
        return false;
    }
    // The whole file is read as UTF-8 and each CR LF pair becomes \n; a lone CR stays.
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    editor_->setPlainText(text);
    return true;
}

bool Tfrm_Memo::saveFile(const QString& path) const {
    QFile f(path);
    // Truncate replaces any earlier content; the text goes out as UTF-8 with the \n line ends the
    // editor holds.
    if (!openPrivate(f, QIODevice::WriteOnly | QIODevice::Truncate)) {
        msgError(QStringLiteral("A fájl nem írható: ") + path);
        return false;
    }
    f.write(editor_->toPlainText().toUtf8());
    return true;
}

void Tfrm_Memo::showEvent(QShowEvent* e) {
    // Font size and saved position are applied before the base handler shows the dialog.
    applyFontSize(this);
    dialogPosLoad(this, true);
    QDialog::showEvent(e);
}

void Tfrm_Memo::done(int r) {
    // accept and reject both end in done, so the position is saved however the dialog closes.
    dialogPosSave(this, true);
    QDialog::done(r);
}

bool getMemoLines(const QString& caption, QStringList& lines, const QString& prompt,
                  bool showRangeGenerator, bool showLineNumbers) {
    Tfrm_Memo f;
    f.setup(caption, lines, prompt, showRangeGenerator, showLineNumbers);
    // On cancel the caller's lines stay as they were.
    if (f.exec() != QDialog::Accepted)
        return false;
    lines = f.lines();
    return true;
}
