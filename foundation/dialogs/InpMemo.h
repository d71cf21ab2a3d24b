#pragma once
// The multi-line text dialog: an editor with optional line numbers, file
// open and save, and a generator that appends a range of whole numbers.

#include <QDialog>
#include <QPlainTextEdit>
#include <QStringList>

class QAction;
class QLabel;
class QStatusBar;
class QWidget;
class TEditEx;

// A plain-text editor with the line numbers in a gutter on its left.
class TMemoEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemoEditor(QWidget* parent = nullptr);
    void setLineNumbers(bool on);
    int gutterWidth() const;
    void paintGutter(QPaintEvent* e);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void updateGutter();
    QWidget* gutter_;
    bool numbers_ = false;
};

class Tfrm_Memo : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Memo(QWidget* parent = nullptr);
    void setup(const QString& caption, const QStringList& lines, const QString& prompt,
               bool showRangeGenerator, bool showLineNumbers);
    QStringList lines() const;
    // "Generál": appends the numbers from the first to the second field.
    void generateRange(const QString& fromText, const QString& toText);
    bool loadFile(const QString& path);
    bool saveFile(const QString& path) const;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void updateStatus();
    QLabel* prompt_;
    QWidget* promptPanel_;
    QWidget* rangePanel_;
    TEditEx* rangeFrom_;
    TEditEx* rangeTo_;
    TMemoEditor* editor_;
    QStatusBar* status_;
    QLabel* posLabel_;
    QLabel* lenLabel_;
};

// true on OK: Lines then holds the edited text, one line per entry.
bool getMemoLines(const QString& caption, QStringList& lines, const QString& prompt = QString(),
                  bool showRangeGenerator = false, bool showLineNumbers = false);
