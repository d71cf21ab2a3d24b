// The settings window: its pages, pickers, checks and the one save of OK.
#include "admin/BeallitForm.h"
#include "foundation/i18n/QtForditas.h"

#include "foundation/app/AppErr.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/codes/YesNo.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/load/PrintService.h"
#include "foundation/money/Amounts.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/MsgBox.h"
#include "foundation/text/Seged.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shown after each successful save.
const QString kRestart =
    QStringLiteral("Indítsa újra a programot a beállítások érvénybe lépéséhez.");

// The value of a bound widget as the column description reads it.
QString widgetText(QWidget* w) {
    // Check boxes are read as the yes/no text yesNoSql gives. A group box made by radios() is read
    // through the QButtonGroup it owns, as the checked button's id. No checked button gives -1,
    // clamped to "0".
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return yesNoSql(c->isChecked());
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* g = w->findChild<QButtonGroup*>())
        return QString::number(qMax(0, g->checkedId()));
    // Any other kind of widget reads as empty text.
    return QString();
}

void setWidgetText(QWidget* w, const QString& v) {
    // This is the reverse of widgetText: isYes decides the check box, and for a radio group the
    // text is read as a button id.
    if (auto* c = qobject_cast<QCheckBox*>(w))
        c->setChecked(isYes(v));
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(v);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A stored value outside the list stays what it is.
        if (!c->isEditable() && c->findText(v) < 0)
            c->addItem(v);
        c->setCurrentText(v);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(v);
    else if (auto* g = w->findChild<QButtonGroup*>()) {
        // A value that names no button leaves the previous choice as it was.
        if (QAbstractButton* b = g->button(v.toInt()))
            b->setChecked(true);
    }
}

// An id with no button falls back to button 0. For example, AktivFul 9 on a six-button group
// selects the first button.
void checkId(QButtonGroup* g, int id) {
    if (QAbstractButton* b = g->button(id))
        b->setChecked(true);
    else if (QAbstractButton* first = g->button(0))
        first->setChecked(true);
}

// A column name of the invoice list: the list puts it into its query.
bool plainColumnName(const QString& s) {
    // The name must begin with a letter or underscore and be at most 64 characters of letters,
    // digits and underscores. "dat_fizhat" passes; "dat fizhat" and "1abc" fail.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return re.match(s).hasMatch();
}

} // namespace

// Each build step adds its tab in call order and appends its bindings to kotesek_. The constructor
// loads no values: betolt must run before the dialog is shown, as beallitSzerkeszt does.
Tfrm_Beallit::Tfrm_Beallit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Beallit"));
    setWindowTitle(QStringLiteral("Beállítások"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    buildGeneral();
    buildItems();
    buildInvoices();
    buildVat();
    buildClauses();
    buildModules();
    buildPictures();
    buildPrinters();
    buildOnline();
    buildVestora();

    // mentes is handed in as the save step; it returns false when any value is refused or when
    // storing fails.
    saveCancelLayout(this, tabs_, [this] { return mentes(); });
    // The pages scroll, so their own size hint says little: a size that
    // shows a page whole on a 1366 x 768 screen.
    resize(900, 680);
}

// ---- building ----

QWidget* Tfrm_Beallit::newPage(const QString& title, QVBoxLayout*& layout) {
    // The caller receives the page's layout through the reference parameter; the inner widget is
    // returned.
    auto* inner = new QWidget;
    layout = new QVBoxLayout(inner);
    auto* scroll = new QScrollArea;
    // widgetResizable lets the inner page take the scroll area's width, so only vertical scrolling
    // is needed.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(inner);
    tabs_->addTab(scroll, title);
    return inner;
}

// An empty title gives an untitled box.
QFormLayout* Tfrm_Beallit::group(QVBoxLayout* page, const QString& title) {
    auto* box = new QGroupBox(title);
    auto* form = new QFormLayout(box);
    page->addWidget(box);
    return form;
}

void Tfrm_Beallit::bind(const onerow::Table& t, const char* column, const QString& caption,
                        QWidget* w) {
    // The object name becomes the column name, so field() and findChild can find a bound edit by
    // its column. The pickers rely on this for names such as "alapfiztip" and "alapvat".
    w->setObjectName(QString::fromLatin1(column));
    // A binding holds the address of the table, which is compared by identity in betolt and
    // mentes. The order of bindings is the order of loading and of validation.
    kotesek_.append({&t, QString::fromLatin1(column), caption, w});
}

// A check box on the main settings table; its caption is on the box itself, not beside it in the
// form.
QCheckBox* Tfrm_Beallit::flag(QFormLayout* f, const char* column, const QString& caption) {
    auto* c = new QCheckBox(caption);
    bind(beallit::beallitTabla(), column, caption, c);
    f->addRow(c);
    return c;
}

QLineEdit* Tfrm_Beallit::edit(QFormLayout* f, const char* column, const QString& caption) {
    auto* e = new QLineEdit;
    bind(beallit::beallitTabla(), column, caption, e);
    f->addRow(caption, e);
    return e;
}

// Non-editable combos still accept stored values outside items, through setWidgetText.
QComboBox* Tfrm_Beallit::combo(QFormLayout* f, const char* column, const QString& caption,
                               const QStringList& items, bool editable) {
    auto* c = new QComboBox;
    c->setEditable(editable);
    c->addItems(items);
    bind(beallit::beallitTabla(), column, caption, c);
    f->addRow(caption, c);
    return c;
}

QButtonGroup* Tfrm_Beallit::radios(QFormLayout* f, const QString& name, const QString& caption,
                                   const QStringList& items, int columns) {
    auto* box = new QGroupBox(caption);
    box->setObjectName(name);
    auto* grid = new QGridLayout(box);
    // The group is owned by the box, so widgetText and setWidgetText find it from the box. The
    // szlaforma binding binds that box.
    auto* g = new QButtonGroup(box);
    // Rows are items divided by columns, rounded up, and items fill down each column first. For
    // example, 6 items in 2 columns make 3 rows: item i goes to row i%3, column i/3. Each button's
    // id is its item index.
    const int rows = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items.at(i));
        r->setObjectName(name + QString::number(i));
        g->addButton(r, i);
        grid->addWidget(r, i % rows, i / rows);
    }
    f->addRow(box);
    return g;
}

// The edit is read-only, so its text changes only through the pick and clear callbacks. An empty
// clear callback, written {}, gives no delete button.
QLineEdit* Tfrm_Beallit::pickField(QFormLayout* f, const QString& name, const QString& caption,
                                   const std::function<void()>& pick,
                                   const std::function<void()>& clear) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setReadOnly(true);
    auto* row = new QHBoxLayout;
    row->addWidget(e, 1);
    auto* bt = new QToolButton;
    bt->setObjectName(QStringLiteral("btValaszt_") + name);
    bt->setText(QStringLiteral("..."));
    bt->setToolTip(QStringLiteral("Választás"));
    connect(bt, &QToolButton::clicked, this, pick);
    row->addWidget(bt);
    if (clear) {
        auto* del = new QToolButton;
        del->setObjectName(QStringLiteral("btTorol_") + name);
        del->setText(QStringLiteral("X"));
        del->setToolTip(QStringLiteral("Törlés"));
        connect(del, &QToolButton::clicked, this, clear);
        row->addWidget(del);
    }
    f->addRow(caption, row);
    return e;
}

// Unlike pickField the edit stays editable; the button passes that edit to browse, which fills it.
QLineEdit* Tfrm_Beallit::browseField(QFormLayout* f, const QString& name, const QString& caption,
                                     const std::function<void(QLineEdit*)>& browse) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    auto* row = new QHBoxLayout;
    row->addWidget(e, 1);
    auto* bt = new QToolButton;
    bt->setObjectName(QStringLiteral("btTalloz_") + name);
    bt->setText(QStringLiteral("..."));
    bt->setToolTip(QStringLiteral("Tallózás"));
    connect(bt, &QToolButton::clicked, this, [e, browse] { browse(e); });
    row->addWidget(bt);
    f->addRow(caption, row);
    return e;
}

// Secret fields are not bound. betolt and mentes move their text through adatok_ and the new
// values by name, masked and capped at 50 characters.
QLineEdit* Tfrm_Beallit::secretField(QFormLayout* f, const QString& name, const QString& caption) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(50);
    f->addRow(caption, e);
    return e;
}

void Tfrm_Beallit::buildGeneral() {
    QVBoxLayout* page = nullptr;
    newPage(QStringLiteral("Általános beállítások"), page);
    QFormLayout* g = group(page, QStringLiteral("Formátumok"));
    edit(g, "formatdb", QStringLiteral("Mennyiség formátum"));
    edit(g, "formatft", QStringLiteral("Pénz formátum"));
    g = group(page, QStringLiteral("Képernyő"));
    flag(g, "teljeskep", QStringLiteral("Megnyitáskor teljes képernyő"));
    flag(g, "vankilepkerdezszla",
         QStringLiteral("Figyelmeztetés nem lezárt bizonylatra kilépéskor"));
    g = group(page, QStringLiteral("Adatbázis"));
    flag(g, "belepjelszo", QStringLiteral("Belépésnél jelszót kér"));
    g = group(page, QString());
    // Not bound; the chosen id goes to the workstation settings (Beall) in mentes.
    szures_ = radios(g, QStringLiteral("BizonylatSzures"), QStringLiteral("Bizonylatok szűrése"),
                     {QStringLiteral("Csak a mai nap"), QStringLiteral("Utolsó hónap")}, 2);
    g = group(page, QStringLiteral("Ügyfél"));
    edit(g, "alapvaros", QStringLiteral("Alapértelmezett város"));
    // The hidden edit holds the numeric payment-type code bound to alapfiztip, and the visible
    // read-only field shows its name. It is parented to the dialog so that field() finds it,
    // though it is in no layout.
    auto* fiztip = new QLineEdit(this);
    fiztip->hide();
    bind(beallit::beallitTabla(), "alapfiztip", QStringLiteral("Alapértelmezett fizetési típus"),
         fiztip);
    pickField(g, QStringLiteral("alapfiztip_nev"), QStringLiteral("Alapértelmezett fizetési típus"),
              [this] { pickPaymentType(); }, {});
    // Here the read-only pick field itself is bound, so the currency code is shown and saved as it
    // is.
    QLineEdit* vat =
        pickField(g, QStringLiteral("alapvat"), QStringLiteral("Alapértelmezett devizanem"),
                  [this] { pickCurrency(); }, {});
    bind(beallit::beallitTabla(), "alapvat", QStringLiteral("Alapértelmezett devizanem"), vat);
    flag(g, "def_maganszemely", QStringLiteral("Alapérték: Magánszemély?"));
    g = group(page, QStringLiteral("E-Mail"));
    flag(g, "mapimail", QStringLiteral("Saját levelezőprogramom használom"));
    g = group(page, QStringLiteral("Egyéb bizonylattípus"));
    flag(g, "vancmr", QStringLiteral("CMR (Nemzetközi fuvarlevél)"));
    flag(g, "vanszb", QStringLiteral("Számviteli bizonylatok kiadhatóak"));
    g = group(page, QString());
    aktivFul_ = radios(g, QStringLiteral("AktivFul"), QStringLiteral("Megnyitáskor aktív fül"),
                       {QStringLiteral("Termékek"), QStringLiteral("Vevők"),
                        QStringLiteral("Számlák"), QStringLiteral("Proformák"),
                        QStringLiteral("Árajánlatok"), QStringLiteral("Szállítók")},
                       2);
    g = group(page, QStringLiteral("Árajánlat, proforma"));
    edit(g, "arajanlatlejar",
         QStringLiteral("Árajánlat, proforma elévülés (nap),\nvagy 0 akkor soha"));
    g = group(page, QStringLiteral("Chat program"));
    flag(g, "autochat", QStringLiteral("Chat automatikusan indul"));
    page->addStretch();
}

void Tfrm_Beallit::buildItems() {
    QVBoxLayout* page = nullptr;
    newPage(QStringLiteral("Cikktörzs, termékek"), page);
    QFormLayout* g = group(page, QStringLiteral("Speciális cikkek"));
    const std::pair<const char*, QString> special[] = {
        {"szalldijcikk", QStringLiteral("Szállítási díj")},
        {"utanvetcikk", QStringLiteral("Utánvét díj")},
        {"kedvcikk", QStringLiteral("Kedvezmény")}};
    // Each special item gets a hidden bound edit for its code and a visible name field named
    // column + "_nev".
    for (const auto& [column, caption] : special) {
        auto* code = new QLineEdit(this);
        code->hide();
        bind(beallit::beallitTabla(), column, caption, code);
        // The pointer is copied into the callbacks; it points at a string literal, which lives for
        // the whole program.
        const char* c = column;
        pickField(
            g, QString::fromLatin1(column) + QStringLiteral("_nev"), caption,
            [this, c] { pickItem(c); }, [this, c] { clearItem(c); });
    }
    g = group(page, QStringLiteral("További lehetőség"));
    flag(g, "vansuly", QStringLiteral("Súly adatok nyilvántartása"));
    g = group(page, QStringLiteral("Alapértékek"));
    edit(g, "alapmert", QStringLiteral("Mértékegység"));
    edit(g, "alapkategoria", QStringLiteral("Kategória"));
    edit(g, "alapszarmazas", QStringLiteral("Származás"));
    edit(g, "alapvtsz", QStringLiteral("KN kód"));
    g = group(page, QStringLiteral("Automatikus cikkszám"));
    flag(g, "autocikkszam", QStringLiteral("Automatikus cikkszám generálás"));
    edit(g, "autocikkszamhossz", QStringLiteral("Generált cikkszám hossza (max 15)"));
    g = group(page, QStringLiteral("Megjelenő adatok szűrése"));
    flag(g, "cikktorzslatszik", QStringLiteral("Termékek látszanak a listában"));
    flag(g, "ugyfeltorzslatszik", QStringLiteral("Ügyfelek látszanak a listában"));
    auto* note = new QLabel(QStringLiteral(
        "Ha ki van kapcsolva, akkor az adatok eléréséhez a keresőmezőbe legalább három "
        "karaktert kell begépelni."));
    note->setWordWrap(true);
    g->addRow(note);
    g = group(page, QStringLiteral("Szállítólevél"));
    flag(g, "szallevnyomar", QStringLiteral("Ár megjelenítése szállítón"));
    g = group(page, QStringLiteral("EPR, termékdíj"));
    flag(g, "vanepr", QStringLiteral("Van EPR követés"));
    flag(g, "vantermdij", QStringLiteral("Van termékdíj követés"));
    page->addStretch();
}

void Tfrm_Beallit::buildInvoices() {
    QVBoxLayout* page = nullptr;
    newPage(QStringLiteral("Számlák beállításai"), page);
    QFormLayout* g = group(page, QStringLiteral("Általános számla beállítások"));
    edit(g, "indulszla", QStringLiteral("Induló számlaszám"));
    edit(g, "szlabetu", QStringLiteral("Betűjel"));
    // The name shown here belongs to the alapafakod code edited on the VAT page; pickVatCode fills
    // the code, the rate in alapafakulcs and this name.
    pickField(g, QStringLiteral("alapafakod_nev"), QStringLiteral("Alapért. áfakód"),
              [this] { pickVatCode(); }, {});
    edit(g, "alapafakulcs", QStringLiteral("Alapért. áfa"));
    edit(g, "alappld", QStringLiteral("Nyomtatási pld."));
    g = group(page, QStringLiteral("Opciók"));
    const std::pair<const char*, const char*> options[] = {
        {"egyeni", "Egyéni vállalkozó?"},
        {"alapnetto", "Nettó alapú számlázás"},
        {"alaparmodosit", "Ár módosítható számla kiadás közben"},
        {"teljkiad", "Teljesítés dátum megegyezik a kiadással"},
        {"vanhonap", "Van időszak jelölés számlán"},
        {"vanmentes", "Áfamentes szlaformátum használható (Hulladék kereskedők)"},
        {"ujsorszam", "Folyamatos sorszámozásnál nincs típus betűjel"},
        {"vanszlacikkszam", "Cikkszám kijelzése számlán"},
        {"vanszlaeuro", "Forintos számlán végösszeg kijelzése EUR-ban is"},
        {"mindhozza", "Mind hozzá: összes cikk hozzá gyors számlakiadás"},
        {"nemkellafaterhat", "Nem kell \"Ter.hat.kív.\" szöveg (CSAK külföldi kibocsátónál)"},
        {"kellarfolyam", "Árfolyam megjelenítése mindig"},
        {"hatralekaszamlan", "Hátralék megjelenítése a számlán"},
        {"pdfszla", "Számla archívum"},
        {"sztornocsakma", "Csak az aznapi számlák sztornózhatóak"},
        {"vallig2cegjegyzek", "Cégj. szám feltüntetés"}};
    // The captions are UTF-8 byte strings, read with fromUtf8 so their accented letters stay
    // intact.
    for (const auto& [column, caption] : options)
        flag(g, column, QString::fromUtf8(caption));
    g = group(page, QString());
    szlaforma_ =
        radios(g, QStringLiteral("szlaforma_valaszto"), QStringLiteral("Számla külleme"),
               {QStringLiteral("Design 1."), QStringLiteral("Design 2."),
                QStringLiteral("80mm blokknyomtatóra"), QStringLiteral("Tömör"),
                QStringLiteral("Nettó alapú import"), QStringLiteral("Speciális többnyelvű"),
                QStringLiteral("Ablakos"), QStringLiteral("Hosszú szöveg")},
               2);
    // The box that owns the button group is bound, so szlaforma is stored as the id of the checked
    // design, for example "2" for the 80 mm layout.
    bind(beallit::beallitTabla(), "szlaforma", QStringLiteral("Számla külleme"),
         static_cast<QWidget*>(szlaforma_->parent()));
    g = group(page, QStringLiteral("Adószám, bankszámla formátum"));
    edit(g, "adoszammaszk", QStringLiteral("Adószám formátuma"));
    edit(g, "bankmaszk", QStringLiteral("Bankszámla formátuma"));
    g = group(page, QStringLiteral("Képernyő"));
    // The combo is editable, so any text can be typed; mentes accepts only a plain column name.
    combo(g, "szlaszabadmezo", QStringLiteral("Szabad mező a képernyőn"),
          {QStringLiteral("dat_szallhat"), QStringLiteral("dat_fizhat"),
           QStringLiteral("dat_fizetve"), QStringLiteral("eredetistr"), QStringLiteral("adoszam")},
          true);
    page->addStretch();
}

void Tfrm_Beallit::buildVat() {
    QVBoxLayout* page = nullptr;
    newPage(QStringLiteral("ÁFA kulcsok"), page);
    QFormLayout* g = group(page, QStringLiteral("Áfa kódok"));
    QLineEdit* code = edit(g, "alapafakod", QStringLiteral("Új terméknél alapértelmezett áfa kód"));
    // After the code is edited, showVatName refreshes the read-only name field on the invoices
    // page.
    connect(code, &QLineEdit::editingFinished, this, [this] { showVatName(); });
    edit(g, "afakod_eu", QStringLiteral("Áfa mentes únión belüli értékesítés áfa kódja"));
    edit(g, "afakod_nemeu", QStringLiteral("Áfa mentes únión kívüli értékesítés áfa kódja"));
    edit(g, "afakod_fa", QStringLiteral("Fordított adózó áfa kódja"));
    edit(g, "afakod_szolgeu", QStringLiteral("Áfa mentes únión belüli szolgáltatás áfa kódja"));
    edit(g, "afakod_szolgnemeu", QStringLiteral("Áfa mentes únión kívüli szolgáltatás áfa kódja"));
    g = group(page, QStringLiteral("Adómentesség"));
    auto* note = new QLabel(QStringLiteral("Alanyi mentesség esetén állítsa az ÁFA kulcsokat nulla "
                                           "százalékra minden termék/cikk adatlapján"));
    note->setWordWrap(true);
    g->addRow(note);
    flag(g, "adomentes", QStringLiteral("Alanyi mentesség"));
    flag(g, "kata", QStringLiteral("KATA"));
    combo(g, "amtm", QStringLiteral("Alanyi mentes betűjele"), {QString(), QStringLiteral("AM")},
          false);
    combo(g, "tmszoveg", QStringLiteral("Volt tárgyi mentesség helyett"),
          {QString(), QStringLiteral("AAM 85§"), QStringLiteral("AAM 86§")}, false);
    flag(g, "vanfa", QStringLiteral("Fordított adózás (FA) lehetőség használható"));
    edit(g, "faszoveg", QStringLiteral("FA szöveg (hivatkozás a törvényre)"));
    page->addStretch();
}

void Tfrm_Beallit::buildClauses() {
    QVBoxLayout* page = nullptr;
    newPage(QStringLiteral("Záradékok"), page);
    QFormLayout* g = group(page, QStringLiteral("Jövedéki"));
    flag(g, "nem_jov_eng_keresk_szla",
         QStringLiteral("Nem jövedéki engedélyes kereskedő jövedéki értékesítése"));
    flag(g, "jov_eng_keresk_szla",
         QStringLiteral("Jövedéki engedélyes kereskedő jövedéki értékesítése"));
    g = group(page, QStringLiteral("Egyéb záradék, beállítás"));
    flag(g, "penzforgelsz", QStringLiteral("Pénzforgalmi elszámolás (XSD: penzforgelsz)"));
    g = group(page, QStringLiteral("EU értékesítés"));
    edit(g, "vateuszoveg", QStringLiteral("EU értékesítés záradék szövege"));
    g = group(page, QStringLiteral("EPR"));
    edit(g, "eprszoveg1", QStringLiteral("EPR szöveg 1."));
    edit(g, "eprszoveg2", QStringLiteral("EPR szöveg 2."));
    page->addStretch();
}

void Tfrm_Beallit::buildModules() {
    QVBoxLayout* page = nullptr;
    newPage(QStringLiteral("Egyéb modulok"), page);
    QFormLayout* g = group(page, QStringLiteral("Garanciajegy"));
    flag(g, "vangari", QStringLiteral("Van garanciajegy készítés"));
    flag(g, "autogarjegy", QStringLiteral("Garanciajegy automatikus nyomtatása (ha van tétel)"));
    edit(g, "garjegystr", QStringLiteral("Garanciajegy megnevezése"));
    edit(g, "garjegystr2", QStringLiteral("Garanciajegy gomb a képernyőn"));
    auto* memo = new QPlainTextEdit;
    bind(beallit::beallitTabla(), "garimegjegyzes", QStringLiteral("Megjegyzés a garanciajegyen"),
         memo);
    g->addRow(QStringLiteral("Megjegyzés a garanciajegyen"), memo);
    g = group(page, QStringLiteral("Opti Interface"));
    edit(g, "optihost", QStringLiteral("Host"));
    edit(g, "optiusername", QStringLiteral("User"));
    secretField(g, QStringLiteral("optipassword"), QStringLiteral("Password"));
    edit(g, "optiport", QStringLiteral("Port"));
    g = group(page, QStringLiteral("Munkaszámok"));
    flag(g, "vanmunkaszam", QStringLiteral("Munkaszámok kezelése (számla soronként)"));
    g = group(page, QStringLiteral("Adattörlő kód"));
    flag(g, "mobilbolt", QStringLiteral("Mobiltelefon bolt: adattörlő kód megadás lehetőség"));
    page->addStretch();
}

void Tfrm_Beallit::buildPictures() {
    QVBoxLayout* page = nullptr;
    newPage(QStringLiteral("Kép a bizonylatokon"), page);
    QFormLayout* g = group(page, QString());
    // The dialog opens in the folder given by the current text and accepts only an existing file.
    const auto browsePicture = [this](QLineEdit* e) {
        QFileDialog dlg(this, QString(), fajlDialogusMappa(e->text()),
                        QStringLiteral("Bitmap képek (*.bmp)"));
        dlg.setDefaultSuffix(QStringLiteral("bmp"));
        dlg.setFileMode(QFileDialog::ExistingFile);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            e->setText(dlg.selectedFiles().constFirst());
    };
    browseField(g, QStringLiteral("Pic1"),
                QStringLiteral("Kép a design 1. számlán, és szállítólevélen (205x41px, bitmap)"),
                browsePicture);
    browseField(g, QStringLiteral("Pic2"),
                QStringLiteral("Kép a design 2. számlán (136x138px, bitmap)"), browsePicture);
    page->addStretch();
}

void Tfrm_Beallit::buildPrinters() {
    QVBoxLayout* page = nullptr;
    newPage(QStringLiteral("Nyomtatók"), page);
    QFormLayout* g = group(page, QStringLiteral("Nyomtatványok hozzárendelése nyomtatóhoz"));
    const std::pair<const char*, const char*> list[] = {
        {"PrnSzla", "Számla nyomtatója"},
        {"PrnSzallLev", "Szállítólevél nyomtatója"},
        {"PrnProforma", "Proforma nyomtatója"},
        {"PrnEgyeb", "Egyéb nyomtatások nyomtatója"},
        {"PrnPdf", "Elektronikus másolat nyomtatója"}};
    // The list is copied into the callback below, which fills every printer combo when the answer
    // comes.
    QList<QComboBox*> combos;
    for (const auto& [name, caption] : list) {
        auto* c = new QComboBox;
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        g->addRow(QString::fromUtf8(caption), c);
        combos << c;
    }
    // The printing system is asked off the window's thread: the window opens
    // at once, and the lists fill when it answers (a printer name can be
    // typed meanwhile).
    auto* state = new QLabel(QStringLiteral("A nyomtatók lekérdezése…"));
    state->setObjectName(QStringLiteral("lblNyomtatok"));
    state->setWordWrap(true);
    g->addRow(state);
    askInstalledPrinters(this, [combos, state](const InstalledPrinters& printers) {
        for (QComboBox* c : combos) {
            // The text typed while waiting is read before the names are added and set back
            // afterwards, so the answer does not overwrite it.
            const QString typed = c->currentText();
            c->addItems(printers.names);
            c->setCurrentText(typed);
        }
        // Only one message is shown, in this order of precedence: no answer, service down, no
        // printers; otherwise the label is hidden.
        if (!printers.answered)
            state->setText(printServiceSilentText());
        else if (!printers.serviceRunning)
            state->setText(printServiceDownText());
        else if (printers.names.isEmpty())
            state->setText(QStringLiteral("Nincs nyomtató beállítva ezen a gépen."));
        else
            state->hide();
    });
    const auto browseFolder = [this](QLineEdit* e) {
        const QString dir =
            QFileDialog::getExistingDirectory(this, QString(), fajlDialogusMappa(e->text()));
        if (!dir.isEmpty())
            e->setText(dir);
    };
    // Not bound: PdfPath, PdfDelay and the printers live in the workstation settings (Beall), not
    // in the table.
    browseField(g, QStringLiteral("PdfPath"), QStringLiteral("Elektronikus másolatok mappája"),
                browseFolder);
    g = group(page, QStringLiteral("80mm"));
    edit(g, "marginleft80", QStringLiteral("Bal margó"));
    g = group(page, QStringLiteral("80mm"));
    // The delay is checked in mentes as a whole number before anything is stored.
    auto* delay = new QLineEdit;
    delay->setObjectName(QStringLiteral("PdfDelay"));
    delay->setAlignment(Qt::AlignCenter);
    g->addRow(QStringLiteral("Várakozás PDF nyomtatóra (ms)"), delay);
    page->addStretch();
}

void Tfrm_Beallit::buildOnline() {
    QVBoxLayout* page = nullptr;
    newPage(QStringLiteral("NAV online"), page);
    QFormLayout* g = group(page, QStringLiteral("Pirel"));
    // browseField returns the edit, which is then bound to the column of the same name, so it is
    // loaded and saved with the table.
    QLineEdit* dir = browseField(g, QStringLiteral("pirelutvonal"),
                                 QStringLiteral("Curl export mappája"), [this](QLineEdit* e) {
                                     const QString d = QFileDialog::getExistingDirectory(
                                         this, QString(), fajlDialogusMappa(e->text()));
                                     if (!d.isEmpty())
                                         e->setText(d);
                                 });
    bind(beallit::beallitTabla(), "pirelutvonal", QStringLiteral("Curl export mappája"), dir);
    QLineEdit* exe = browseField(
        g, QStringLiteral("pirelexe"), QStringLiteral("Curl.exe indítás"), [this](QLineEdit* e) {
            const QString f =
                QFileDialog::getOpenFileName(this, QString(), fajlDialogusFajl(e->text()),
                                             QStringLiteral("Indítható állományok (*.exe)"));
            if (!f.isEmpty())
                e->setText(f);
        });
    bind(beallit::beallitTabla(), "pirelexe", QStringLiteral("Curl.exe indítás"), exe);
    auto* curl = new QPlainTextEdit;
    curl->setMaximumHeight(60);
    bind(beallit::beallitTabla(), "curlindit",
         QStringLiteral("Curl parancssor (NE MÓDOSÍTSD, CSAK A FEJLESZTŐ KÜLÖN KÉRÉSÉRE!)"), curl);
    g->addRow(QStringLiteral("Curl parancssor (NE MÓDOSÍTSD, CSAK A FEJLESZTŐ KÜLÖN KÉRÉSÉRE!)"),
              curl);
    edit(g, "pirelminafa", QStringLiteral("Minimum áfa érték"));
    flag(g, "pirelteszt",
         QStringLiteral("A NAV teszt felületét akarom kipróbálni\nEzt csak tesztelés módban "
                        "kapcsolja be, a számlái így nem az éles környezetbe kerülnek "
                        "feltöltésre."));
    // The check boxes below are not bound; they are read into Beall.KellPirelFigyelo and
    // Beall.CurlDownload.
    auto* watcher = new QCheckBox(
        QStringLiteral("Pirel Figyelő indítása\nFeltöltendő számlák ellenőrzése, és feltöltése\n"
                       "Ha kikapcsolja, a program akkor is feltölti, viszont feltöltésnél meg "
                       "kell várnia a NAV feltöltés eredményét."));
    watcher->setObjectName(QStringLiteral("KellPirelFigyelo"));
    g->addRow(watcher);
    auto* curlDownload = new QCheckBox(
        QStringLiteral("Curl használata a titkosított kapcsolathoz a fejlesztő webszerveréhez\n"
                       "Csak a fejlesztő kérésére módosítsa, hibás működéshez vezethet."));
    curlDownload->setObjectName(QStringLiteral("CurlDownload"));
    g->addRow(curlDownload);
    page->addStretch();
}

void Tfrm_Beallit::buildVestora() {
    QVBoxLayout* page = nullptr;
    newPage(QStringLiteral("Vestora"), page);
    QFormLayout* g = group(page, QString());
    flag(g, "vanvestora", QStringLiteral("Vestora dokumentumtár használata"));
    flag(g, "ujvestora", QStringLiteral("Vestora V2.0"));
    // Edits bound to this table are routed to the vx row in betolt and to uj.vx in mentes, by
    // comparing the table's address.
    const onerow::Table& vx = beallit::vxBeallitTabla();
    // The lambda captures g and vx by reference, so it is usable only while this function runs.
    const auto vxEdit = [&](const char* column, const char* caption) {
        auto* e = new QLineEdit;
        bind(vx, column, QString::fromUtf8(caption), e);
        g->addRow(QString::fromUtf8(caption), e);
    };
    vxEdit("targy", "Tárgy (E-mail tárgy sora)");
    vxEdit("felado", "Feladó e-mail cím");
    auto* text = new QPlainTextEdit;
    bind(vx, "szoveg", QStringLiteral("E-mail szövege"), text);
    g->addRow(QStringLiteral("E-mail szövege"), text);
    vxEdit("ftp_host", "FTP - kiszolgáló");
    vxEdit("ftp_username", "Felhasználó név");
    secretField(g, QStringLiteral("ftp_password"), QStringLiteral("Jelszó"));
    vxEdit("ftp_mappa", "Távoli mappa");
    vxEdit("ftp_port", "Port");
    vxEdit("betoltphp", "Betöltés linkje");
    vxEdit("torolphp", "Törlés linkje");
    page->addStretch();
}

// ---- loading ----

void Tfrm_Beallit::betolt() {
    // The rows read here are kept in adatok_ and passed to beallit::ment together with the new
    // values.
    adatok_ = beallit::olvas();
    for (const Kotes& k : kotesek_) {
        const onerow::Row& sor =
            k.tabla == &beallit::vxBeallitTabla() ? adatok_.vx : adatok_.beallit;
        // The column is looked up by the bound name, and asText turns the stored value into the
        // text the widget shows.
        const onerow::Column* o = k.tabla->column(k.oszlop);
        QString text = onerow::asText(*o, sor.values.value(k.oszlop));
        // Amounts and rates with the decimal mark the user reads and types.
        if (o->kind == db::ColumnKind::Number)
            text.replace(QLatin1Char('.'), shownDecimalMark());
        setWidgetText(k.widget, text);
    }
    // The secrets come from the read data, not through the bindings.
    field(QStringLiteral("optipassword"))->setText(adatok_.optiJelszo);
    field(QStringLiteral("ftp_password"))->setText(adatok_.vestoraJelszo);

    // The printers come from the workstation settings, not from a table. Each combo is found by
    // the object name buildPrinters gave it.
    const std::pair<const char*, const QString*> printers[] = {{"PrnPdf", &Beall.PrnPdf},
                                                               {"PrnSzallLev", &Beall.PrnSzallLev},
                                                               {"PrnSzla", &Beall.PrnSzla},
                                                               {"PrnProforma", &Beall.PrnProforma},
                                                               {"PrnEgyeb", &Beall.PrnEgyeb}};
    for (const auto& [name, value] : printers)
        findChild<QComboBox*>(QString::fromLatin1(name))->setCurrentText(*value);
    field(QStringLiteral("PdfPath"))->setText(Beall.PdfPath);
    field(QStringLiteral("PdfDelay"))->setText(QString::number(Beall.PdfDelay));
    // A stored index with no button selects the first button.
    checkId(aktivFul_, Beall.AktivFul);
    checkId(szures_, Beall.BizonylatSzures);
    findChild<QCheckBox*>(QStringLiteral("KellPirelFigyelo"))->setChecked(Beall.KellPirelFigyelo);
    findChild<QCheckBox*>(QStringLiteral("CurlDownload"))->setChecked(Beall.CurlDownload);
    field(QStringLiteral("Pic1"))->setText(Beall.Pic1);
    field(QStringLiteral("Pic2"))->setText(Beall.Pic2);

    // The payment-type name is looked up from the stored code, which the hidden alapfiztip edit
    // also received above.
    field(QStringLiteral("alapfiztip_nev"))
        ->setText(
            beallit::fiztipNev(adatok_.beallit.values.value(QStringLiteral("alapfiztip")).toInt()));
    // showVatName runs after the bindings are loaded, because it reads the alapafakod edit filled
    // above.
    showVatName();
    // The names are looked up from the codes just loaded into the hidden edits, and written to the
    // matching _nev fields.
    for (const char* c : {"szalldijcikk", "utanvetcikk", "kedvcikk"})
        field(QString::fromLatin1(c) + QStringLiteral("_nev"))
            ->setText(beallit::cikkNev(field(QString::fromLatin1(c))->text()));
}

// The lookup is by object name and returns the first matching QLineEdit, or null if none has that
// name, so names must stay unique.
QLineEdit* Tfrm_Beallit::field(const QString& name) const {
    return findChild<QLineEdit*>(name);
}

// ---- pickers ----

void Tfrm_Beallit::pickPaymentType() {
    QString name;
    // The picker starts from the current code and fills name. A result of zero or less means
    // nothing was chosen, and both fields stay as they were.
    const int chosen = windowServices().pickPaymentTypeName(
        field(QStringLiteral("alapfiztip"))->text().toInt(), name);
    if (chosen <= 0)
        return;
    field(QStringLiteral("alapfiztip"))->setText(QString::number(chosen));
    field(QStringLiteral("alapfiztip_nev"))->setText(name);
}

void Tfrm_Beallit::pickCurrency() {
    // An empty result means nothing was chosen, and the current code stays.
    const QString chosen = windowServices().pickCurrency(field(QStringLiteral("alapvat"))->text());
    if (!chosen.isEmpty())
        field(QStringLiteral("alapvat"))->setText(chosen);
}

void Tfrm_Beallit::pickVatCode() {
    QString name, rate;
    // Here only a negative result means nothing was chosen; code 0 is accepted. Code, rate and
    // name are written together.
    const int chosen = windowServices().pickVatCode(
        field(QStringLiteral("alapafakod"))->text().toInt(), name, rate);
    if (chosen < 0)
        return;
    field(QStringLiteral("alapafakod"))->setText(QString::number(chosen));
    field(QStringLiteral("alapafakulcs"))->setText(rate);
    field(QStringLiteral("alapafakod_nev"))->setText(name);
}

void Tfrm_Beallit::pickItem(const char* column) {
    QString name;
    // An empty code means nothing was chosen, and both the code and the name stay.
    const QString chosen = windowServices().pickItem(name);
    if (chosen.isEmpty())
        return;
    field(QString::fromLatin1(column))->setText(chosen);
    field(QString::fromLatin1(column) + QStringLiteral("_nev"))->setText(name);
}

// Both the hidden code and its shown name are cleared, so the column is saved empty.
void Tfrm_Beallit::clearItem(const char* column) {
    field(QString::fromLatin1(column))->clear();
    field(QString::fromLatin1(column) + QStringLiteral("_nev"))->clear();
}

void Tfrm_Beallit::showVatName() {
    bool ok = false;
    // Empty or non-numeric text clears the name. For example, "27" shows afakodNev(27), and "x"
    // shows nothing.
    const int code = field(QStringLiteral("alapafakod"))->text().trimmed().toInt(&ok);
    field(QStringLiteral("alapafakod_nev"))->setText(ok ? beallit::afakodNev(code) : QString());
}

// ---- saving ----

void Tfrm_Beallit::refuse(QWidget* w, const QString& message) {
    // The tab whose page contains w is selected first, so that the focus and the message land on a
    // visible field.
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->widget(i)->isAncestorOf(w))
            tabs_->setCurrentIndex(i);
    w->setFocus();
    msgError(message, this);
}

bool Tfrm_Beallit::folderReady(QLineEdit* w, const QString& caption) {
    const QString path = w->text().trimmed();
    // An empty path counts as ready. mkpath also creates missing parent folders and succeeds when
    // the folder already exists.
    if (path.isEmpty() || QDir().mkpath(path))
        return true;
    refuse(w, QStringLiteral("„%1”: a mappa nem hozható létre: %2").arg(caption, path));
    return false;
}

// The steps run in this order: bindings, the free-field name, secrets, delay, folders, then the
// database write, then Beall. The first refusal returns false with nothing stored.
bool Tfrm_Beallit::mentes() {
    // Every value is checked before anything is stored.
    beallit::Mentendo uj;
    for (const Kotes& k : kotesek_) {
        const onerow::Column* o = k.tabla->column(k.oszlop);
        QVariant value;
        // parse turns the widget's text into the column's value; a non-empty result is the message
        // to show, which names the field by its caption.
        const QString error = onerow::parse(*o, k.felirat, widgetText(k.widget), value);
        if (!error.isEmpty()) {
            refuse(k.widget, error);
            return false;
        }
        (k.tabla == &beallit::vxBeallitTabla() ? uj.vx : uj.beallit).insert(k.oszlop, value);
    }
    // The parsed value of the free-field combo is checked against the plain column-name pattern.
    if (!plainColumnName(uj.beallit.value(QStringLiteral("szlaszabadmezo")).toString())) {
        refuse(findChild<QWidget*>(QStringLiteral("szlaszabadmezo")),
               QStringLiteral("„Szabad mező a képernyőn”: a számla egy mezőjének neve adható meg "
                              "(betűk, számjegyek és aláhúzás)."));
        return false;
    }
    uj.optiJelszo = field(QStringLiteral("optipassword"))->text();
    uj.vestoraJelszo = field(QStringLiteral("ftp_password"))->text();

    // The delay is parsed with a whole-number column description under the name "PdfDelay".
    QVariant delay;
    const QString delayError =
        onerow::parse(onerow::whole("PdfDelay"), QStringLiteral("Várakozás PDF nyomtatóra (ms)"),
                      field(QStringLiteral("PdfDelay"))->text(), delay);
    if (!delayError.isEmpty()) {
        refuse(field(QStringLiteral("PdfDelay")), delayError);
        return false;
    }
    // The || stops at the first failure: the pirelutvonal folder is tried only after the PdfPath
    // folder is ready.
    if (!folderReady(field(QStringLiteral("PdfPath")),
                     QStringLiteral("Elektronikus másolatok mappája")) ||
        !folderReady(field(QStringLiteral("pirelutvonal")), QStringLiteral("Curl export mappája")))
        return false;

    // A failed write is logged and shown, and returns false before any workstation setting
    // changes.
    try {
        beallit::ment(adatok_, uj);
    } catch (const std::exception& e) {
        // The statements carry their values bound, so the text names no secret.
        const QString detail = QString::fromUtf8(e.what());
        appErrLogWrite(QStringLiteral("Hiba az adatok mentése során: ") + detail);
        msgError(QStringLiteral("Hiba az adatok mentése során\n") + detail, this);
        return false;
    }

    // The workstation's values reach the settings file when the program closes.
    Beall.BizonylatSzures = qMax(0, szures_->checkedId());
    Beall.PdfDelay = delay.toInt();
    Beall.CurlDownload = findChild<QCheckBox*>(QStringLiteral("CurlDownload"))->isChecked();
    Beall.KellPirelFigyelo = findChild<QCheckBox*>(QStringLiteral("KellPirelFigyelo"))->isChecked();
    Beall.PrnSzla = findChild<QComboBox*>(QStringLiteral("PrnSzla"))->currentText();
    Beall.PrnSzallLev = findChild<QComboBox*>(QStringLiteral("PrnSzallLev"))->currentText();
    Beall.PrnProforma = findChild<QComboBox*>(QStringLiteral("PrnProforma"))->currentText();
    Beall.PrnEgyeb = findChild<QComboBox*>(QStringLiteral("PrnEgyeb"))->currentText();
    Beall.PrnPdf = findChild<QComboBox*>(QStringLiteral("PrnPdf"))->currentText();
    Beall.PdfPath = field(QStringLiteral("PdfPath"))->text().trimmed();
    Beall.AktivFul = qMax(0, aktivFul_->checkedId());
    Beall.Pic1 = field(QStringLiteral("Pic1"))->text().trimmed();
    Beall.Pic2 = field(QStringLiteral("Pic2"))->text().trimmed();
    // The warning is shown after every save that succeeds, whether or not anything changed.
    msgWarning(kRestart, this);
    return true;
}

// The dialog lives on the stack for this one call. A failure while reading shows the error and
// returns before the dialog opens.
void beallitSzerkeszt(QWidget* parent) {
    Tfrm_Beallit dlg(parent);
    try {
        dlg.betolt();
    } catch (const std::exception& e) {
        msgError(QStringLiteral("Hiba a beállítások olvasása során: ") +
                     QString::fromUtf8(e.what()),
                 parent);
        return;
    }
    execPlaced(&dlg, true);
}
