#pragma once
// The document editor: the header of one document in its record, shown and
// stored through the field binding, its lines in a model over the records
// the store reads, each line command one unit of the store, and the
// commands that book, print and close it.

#include "documents/data/Document.h"
#include "foundation/codes/DocKind.h"
#include "foundation/codes/YesNo.h"
#include "foundation/dialogs/FieldBinding.h"
#include "foundation/money/Decimal.h"
#include "foundation/text/Tipusok.h"

#include <QDialog>
#include <QMap>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;
class SorModel;
namespace docdata {
class DocumentStore;
}

class Tfrm_Mozgas : public QDialog {
    Q_OBJECT
public:
    Tfrm_Mozgas(const QString& szlatip, int szla, QWidget* parent = nullptr);

    // Reads the header into its record and the lines; applies the state
    // rules. A failure names the kind letter of a row the program cannot
    // read; nothing is shown then.
    Result<void> betolt();

    // ---- header ----
    bool FejMent();
    void AllapotBeallit(DocState allapot);
    void ugyfelValaszt();
    void fiztipValaszt();
    void szallevGeneral();
    void megjegyzesValaszt();
    void sajatAdoszam();
    void devizaValaszt();
    void bankValaszt();
    void adoszamEllenoriz();
    void ezFa();
    void zaradek();
    void ment();

    // ---- lines ----
    // Ar is the net unit price, or the gross one as typed when brutto.
    bool SorFelvesz(const QString& cikkszam, const QString& nev, const QString& megj,
                    const Decimal& db, const Decimal& ar, bool afakodKell, int afakod,
                    const QString& vtsz, const QString& kategoria, const QString& gariido,
                    bool brutto = false);
    bool UjSor();
    void OsszegFrissit();
    void ujSorok();
    void torol();
    void megjegyzes();
    void nevAtiras();
    void ujAr();
    void ujMennyiseg();
    void fel();
    void le();
    void szalldij();
    void utanvet();
    void kedvSzazalek();
    void kedvOsszeg();
    void adattorloKod();
    QString vagolapSzoveg() const;
    void masol();
    // "Sorok import": the import dialog, then every line read added; returns
    // the lines that could not be added (shown as "Hibás sorok").
    QStringList sorImport();
    // "Excelbe...": the delimited-text export window over the line query.
    void excelbe();
    // The line query: every column of the document's lines (the draft ones
    // of a draft), the item's category and the unit gross and line totals.
    QString sorLekerdezes() const;

    // ---- booking, printing, closing ----
    void konyvel();
    void nyomtat(bool print);
    void szallevNyom();
    void cmr();
    void bezar();

    // ---- state for callers and tests ----
    // The document's szlatip letter, as stored.
    QString szlatip() const { return toSql(kind_, letterKind_); }
    // One column of the header, as the window holds it, by name.
    QVariant fej(const QString& field) const;
    int sorCount() const;
    // Current line's number (0 without one); moving to a line by its number.
    int currentSor() const;
    void setCurrentSor(int sor);
    // The line shown in a row of the grid (nullptr outside the lines).
    const docdata::DocumentLine* sorRekord(int row) const;
    SorModel* lines() const { return lines_; }
    QTableView* grid() const { return grid_; }
    bool cmrResult() const { return cmrResult_; }
    // Texts shown for the totals ("Nettó", "Bruttó").
    QString nettoText() const;
    QString bruttoText() const;
    // Money display format of this document (its currency keeps its cents).
    QString penzFormat() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Writes the header over the state it read (with the totals recomputed
    // from the lines when Osszesit); false (with the message shown) on a
    // conflict.
    bool fejIras(bool osszesit);
    // Work done in the same transaction as the next header save (the
    // booking that follows it), or nothing.
    std::function<void()> mentesUtan_;
    void build();
    void buildActions();
    QLineEdit* addEdit(QWidget* parent, const QString& field, bool readOnly);
    // Binds every field to its column once the fields are made.
    void kotesekBeallit();
    // The header read afresh (and shown); a failure leaves the record as it was.
    Result<void> fejBetolt();
    Result<void> fejOlvas();
    void hosszakBeallit();
    void mutat();
    void tarol();
    void onPost();
    void sorokNyit(int locateSor);
    bool mentElotte();
    void foglaltLett();
    // Whether a header command may change the header: the document is a
    // draft as stored now. One booked meanwhile is shown read-only, one whose
    // row cannot be read is told; false for both.
    bool fejValtoztathato();
    Result<bool> konyveltDb() const;
    void setActionState(const QString& name, bool on);
    void resizeColumns();

    // The document's kind; for a row holding one of the older letters, the
    // kind it acts as and the letter kind (taken from the record once read).
    DocKind kind_;
    std::optional<LetterKind> letterKind_;
    int szla_;
    int ugyfel_ = 0;
    bool fa_ = false;
    bool afas_ = true;
    TFiztip fiztip_;
    DocState allapot_ = DocState::Draft;
    // Whether the grid shows the booked lines (a booked document's).
    bool konyveltSorok_ = true;
    bool cmrResult_ = false;
    bool hosszakKesz_ = false;
    docdata::Document doc_;
    // The store of the line commands, kept for the window's life so that
    // its statements stay prepared from one line to the next.
    std::shared_ptr<docdata::DocumentStore> lineStore_;

    struct Kotes {
        QWidget* w;
        QString field;
        bool editable;
        // Edit mask in the settings' notation; empty for none.
        QString maszk = QString();
    };
    void maszkol(QWidget* w, const QString& field, const QString& maszk);
    std::vector<Kotes> kotesek_;
    // The fields the user edits, and those that only show a column.
    FieldBinding kotes_;
    FieldBinding mutato_;
    QMap<QString, QAction*> actions_;
    QList<QWidget*> tagged_;
    QList<QPushButton*> buttons_;

    QLabel* szlastr_;
    QLabel* tipNev_;
    QLabel* vatMode_;
    QLabel* netto_;
    QLabel* brutto_;
    QLabel* status_;
    QCheckBox* konyvelve_;
    QCheckBox* fizetve_;
    QCheckBox* afasBox_;
    QCheckBox* storno_;
    QCheckBox* maganszemely_;
    QDateEdit* teljPicker_;
    QDateEdit* hataridoPicker_;
    QComboBox* tbank_;
    QPushButton* ugyfelGomb_;
    QPushButton* fiztipGomb_;
    QPushButton* devizaGomb_;
    QPushButton* adoszamGomb_;
    QPushButton* sajatAdoszamGomb_;
    QWidget* detail_;
    QTableView* grid_;
    QMenu* sorMenu_ = nullptr;
    SorModel* lines_;
};

// Opens the editor on a document, or on a new one made for the customer
// when Szla is -1. Returns the document's key; -1 when the header could not
// be made; 0 when a new received invoice's supplier number was not given.
int szlaSzerkeszt(const QString& szlatip, int szla, int ugyfel, bool fa);
