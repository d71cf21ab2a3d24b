#pragma once
// The clause editor: the statements a Hungarian invoice carries in special
// cases (cash accounting, self-billing, product fee, excise goods...),
// edited in the document's own row.

#include <QDialog>
#include <QMap>

class QPushButton;

class Tfrm_Zaradek : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Zaradek(int szla, QWidget* parent = nullptr);

    // The clause-text key of a column: a check box ending in "in" shares the
    // key of its amount column.
    static QString kulcs(const QString& column);
    void setAktualis(const QString& column) { aktualis_ = kulcs(column); }
    // "Záradék szöveg": the clause-text list on the current key.
    void zaradekSzoveg();
    // "Kész, megjegyzés beszúr": writes the clause columns; closes with OK.
    bool kesz();

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    int szla_;
    bool szerkesztheto_ = false;
    QString aktualis_;
    QMap<QString, QWidget*> widgets_;
    QPushButton* kesz_;
};

// Edits the clauses of a document; Text is emptied on cancel and left as it
// was on OK (no remark is composed from the clauses).
void zaradekSzerkeszt(int szla, QString& text);
