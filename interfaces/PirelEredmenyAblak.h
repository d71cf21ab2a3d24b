#pragma once
// The exchange log of one document with the online invoice service: every
// row of szla_pirel kept for it, the chosen row's text in an XML view with
// colouring; the previous and next document of the main list without
// closing the window. Credentials were masked when the rows were written.

#include <QDialog>

class QAction;
class QLabel;
class QPlainTextEdit;
class QTableView;
class TListDataset;

class Tfrm_PirelEredmeny : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_PirelEredmeny(int szla, QWidget* parent = nullptr);

    TListDataset* list() const { return list_; }
    QTableView* grid() const { return grid_; }
    QPlainTextEdit* text() const { return text_; }
    QAction* action(const QString& name) const;

    void Frissit();
    // -1: the previous document of the main list, 1: the next one.
    void Lep(int delta);

private:
    void open(int keepRow);
    void showRow();

    int szla_;
    TListDataset* list_;
    QTableView* grid_;
    QPlainTextEdit* text_;
    QLabel* count_;
};

// Opens the window modally on the document's log.
void pirelEredmenyAblak(int szla, QWidget* parent = nullptr);
