#pragma once
// Document search: asks for a document type and a document number.

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QLineEdit;
class QPushButton;

class Tfrm_BizKeres : public QDialog {
    Q_OBJECT
public:
    // Items are "code:name" texts, one per document type.
    explicit Tfrm_BizKeres(const QStringList& items, QWidget* parent = nullptr);
    // The document types as items, read from the database in table order.
    static QStringList loadItems();

    int itemCount() const;
    void setChosen(int index);
    // The letter before the first ":" of the chosen item.
    QString docType() const;
    // The typed number; -1 when it is 0 or not a whole number.
    int number() const;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QStringList items_;
    QButtonGroup* group_;
    QLineEdit* number_;
    QPushButton* ok_;
};

// The number typed, or -1 when cancelled or when the number is 0 or not a
// number; DocType gets the chosen type letter on OK.
int bizKeresValaszt(QString& docType);
