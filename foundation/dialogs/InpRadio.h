#pragma once
// The choice dialog: one of several items in a radio group.

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QPushButton;

class Tfrm_Radio : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Radio(QWidget* parent = nullptr);
    void setup(int defaultIndex, const QStringList& items, const QString& caption, int columns);
    int chosen() const;
    void setChosen(int index);
    QString chosenText() const;
    // Height from the number of items: rows of the group x 48 + 120.
    int designHeight() const;

    // The items of a text: split at "," and ";" (at most 20 fields), each
    // trimmed, the empty ones dropped.
    static QStringList splitItems(const QString& items);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QGroupBox* box_;
    QButtonGroup* group_;
    QPushButton* ok_;
    QStringList items_;
    int columns_ = 1;
};

// The chosen index, or -1 when cancelled.
int inpRadio(int defaultIndex, const QString& items, const QString& caption, int columns = 1);
int inpRadioList(int defaultIndex, const QStringList& items, const QString& caption,
                 int columns = 1);
// As above; Chosen receives the chosen item's text on OK.
int inpRadioText(int defaultIndex, const QString& items, const QString& caption, QString& chosen,
                 int columns = 1);
int inpRadioListText(int defaultIndex, const QStringList& items, const QString& caption,
                     QString& chosen, int columns = 1);
