// Recurring items: the list window, the edit dialog and the monthly invoice run.
#include "documents/Rendszeres.h"

#include "documents/BizValaszto.h"
#include "documents/Kozos.h"
#include "documents/data/Rendszeres.h"
#include "foundation/app/MainShared.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/dialogs/InpRadio.h"
#include "foundation/money/Amounts.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Semicolon-separated columns that likeWordsCondition searches for each word typed in the search
// box.
const QString kFields =
    QStringLiteral("cikkszam;cikkszam_nev;ugyfel_nev;sormegj;kovetkezo;legutobb");

// Today's month as "yyyyMM", e.g. "202403"; it is the default period in each prompt.
QString currentPeriod() {
    return QDate::currentDate().toString(QStringLiteral("yyyyMM"));
}

// "yyyymm" read as the last day of that month; invalid when it is none.
QDate periodEnd(const QString& period) {
    // Example: "202402" gives y 2024 and m 2; 2024-02-01 plus one month is 2024-03-01, minus one
    // day is 2024-02-29. "2024" fails because mid is empty, and "202413" fails on the month.
    bool okY = false, okM = false;
    const int y = period.left(4).toInt(&okY);
    const int m = period.mid(4, 2).toInt(&okM);
    // Only the first six characters are read, so "2024021" also passes as February 2024; ment
    // keeps only left(6).
    if (period.size() < 6 || !okY || !okM || m < 1 || m > 12 || y < 1900)
        return {};
    const QDate first(y, m, 1);
    return first.addMonths(1).addDays(-1);
}

} // namespace

Tfrm_Rendszeres::Tfrm_Rendszeres(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tfrm_Rendszeres"));
    setWindowTitle(QStringLiteral("Rendszeres tételek"));
    auto* main = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    main->addWidget(bar);
    // Makes a named action, adds it to the dialog so its shortcut works in the whole window, and
    // writes "Tfrm_Rendszeres.<name>" to LastAction before the slot runs. With a null slot it only
    // writes LastAction.
    auto add = [&](const char* name, const QString& caption, const QKeySequence& key,
                   void (Tfrm_Rendszeres::*slot)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        addAction(a);
        const QString n = a->objectName();
        connect(a, &QAction::triggered, this, [this, n, slot] {
            LastAction = objectName() + QLatin1Char('.') + n;
            if (slot)
                (this->*slot)();
        });
        return a;
    };
    bar->addAction(
        add("aFrissit", QStringLiteral("Frissít"), Qt::Key_F5, &Tfrm_Rendszeres::reopen));
    auto* szuresGomb = new QToolButton(this);
    szuresGomb->setText(QStringLiteral("Szűrés"));
    szuresGomb->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(szuresGomb);
    auto* s0 = add("aSzur0", QStringLiteral("Nincs szűrés"), {}, nullptr);
    auto* s1 = add("aSzur1", QStringLiteral("Időszak szűrés"), {}, nullptr);
    auto* s2 = add("aSzur2", QStringLiteral("Termék szűrés"), {}, nullptr);
    // The three filter actions are checkable but not grouped; szures ticks exactly one of them by
    // name.
    for (QAction* a : {s0, s1, s2}) {
        a->setCheckable(true);
        menu->addAction(a);
    }
    s0->setChecked(true);
    szuresGomb->setMenu(menu);
    bar->addWidget(szuresGomb);
    connect(s0, &QAction::triggered, this,
            [this] { szures(QString(), {}, QStringLiteral("aSzur0")); });
    // The period typed here goes into the filter as it was entered, with no periodEnd check.
    connect(s1, &QAction::triggered, this, [this] {
        QString p = currentPeriod();
        if (!bekerSzoveg(QStringLiteral("Időszak"),
                         QStringLiteral("Add meg az időszakot ééééhh formában"), p, true, -1))
            return;
        szures(QStringLiteral("(kovetkezo = ?)"), {p}, QStringLiteral("aSzur1"));
    });
    // The product filter is left unchanged when the chooser is cancelled or returns an empty code.
    connect(s2, &QAction::triggered, this, [this] {
        TCikk c;
        QString kod;
        if (valasztCikk(QString(), c, 1, QStringLiteral("HUF"), kod) < 0 || kod.isEmpty())
            return;
        szures(QStringLiteral("(cikkszam = ?)"), {kod}, QStringLiteral("aSzur2"));
    });
    bar->addAction(add("aUj", QStringLiteral("Új"), Qt::Key_Insert, &Tfrm_Rendszeres::uj));
    bar->addAction(
        add("aSzerkeszt", QStringLiteral("Szerkeszt"), Qt::Key_F2, &Tfrm_Rendszeres::szerkeszt));
    bar->addAction(add("aTorol", QStringLiteral("Töröl"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                       &Tfrm_Rendszeres::torol));
    bar->addAction(
        add("aGeneral", QStringLiteral("Generál"), Qt::Key_F3, &Tfrm_Rendszeres::general));
    // Bezár gets a null slot, so the shared handler only writes LastAction; the separate
    // connection then closes the dialog.
    bar->addAction(add("aBezar", QStringLiteral("Bezár"), Qt::Key_Escape, nullptr));
    connect(action(QStringLiteral("aBezar")), &QAction::triggered, this, &QDialog::reject);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Edit1"));
    search_->setPlaceholderText(QStringLiteral("Keresés"));
    main->addWidget(search_);
    // The dataset is built from select, where and order parts, with rendszeres as its key column.
    list_ = new TListDataset(QStringLiteral("rendszeres"),
                             {QStringLiteral("SELECT * FROM vw_rendszeres"),
                              QStringLiteral("WHERE rendszeres>0"),
                              QStringLiteral("ORDER BY ugyfel_nev;")},
                             QStringLiteral("rendszeres"), QString(), this);
    list_->setFormats(Beall.Formatft, Beall.Formatdb);
    list_->setColumns(
        {TListColumn(QStringLiteral("ugyfel_nev"), QStringLiteral("Ügyfél"), 0.23),
         TListColumn(QStringLiteral("cikkszam_nev"), QStringLiteral("Cikk"), 0.2),
         TListColumn(QStringLiteral("sormegj"), QStringLiteral("Sor megjegyzés"), 0.2),
         TListColumn(QStringLiteral("netto"), QStringLiteral("Nettó egységár"), 0.09, 0,
                     TColKind::Money),
         TListColumn(QStringLiteral("dat_legutobb"), QStringLiteral("Legutóbb"), 0.1),
         TListColumn(QStringLiteral("kovetkezo"), QStringLiteral("Következő"), 0.06),
         TListColumn(QStringLiteral("intervallum"), QStringLiteral("Intervallum (hónap)"), 0.06),
         TListColumn(QStringLiteral("db"), QStringLiteral("Mennyiség"), 0.06, 0,
                     TColKind::Quantity)},
        44);
    // Column 0 is ugyfel_nev, which matches the initial ORDER BY; a header click later moves both
    // the order and the marked column.
    list_->setMarkedColumn(0);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(list_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    main->addWidget(grid_, 1);
    progress_ = new QProgressBar(this);
    progress_->hide();
    main->addWidget(progress_);
    auto* status = new QStatusBar(this);
    count_ = new QLabel(status);
    total_ = new QLabel(status);
    total_->setObjectName(QStringLiteral("Osszesen"));
    status->addWidget(count_);
    status->addWidget(total_, 1);
    main->addWidget(status);

    connect(search_, &QLineEdit::textChanged, this, &Tfrm_Rendszeres::keres);
    connect(grid_, &QTableView::doubleClicked, this, [this] { szerkeszt(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                list_->setCurrent(i.row());
                count_->setText(list_->countText());
            });
    // A column with no field behind it is ignored; otherwise the list is reordered by that field
    // and reopened.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        const QString f = list_->columnField(col);
        if (f.isEmpty())
            return;
        sqlSetOrder(list_->sql(), f);
        list_->setMarkedColumn(col);
        reopen();
    });
    reopen();
    resize(900, 560);
    search_->setFocus();
}

QAction* Tfrm_Rendszeres::action(const QString& name) const {
    return findChild<QAction*>(name);
}

// The active filter (baseCond_ with its values) and the search words are combined with allOf, so
// both narrow the list.
void Tfrm_Rendszeres::reopen() {
    SqlCond words = likeWordsCondition(kFields, search_->text());
    SqlCond base{baseCond_, baseValues_};
    list_->setSearch(SqlBuilder::allOf({base, words}));
    if (list_->isOpen())
        list_->refresh();
    else
        list_->open();
    // The count and the total are refreshed after each reopen, so they describe the rows just
    // read.
    count_->setText(list_->countText());
    updateTotal();
}

// The list's own condition is reused, so the total covers exactly the filtered rows: the sum of
// quantity times net unit price. With no result row it shows zero.
void Tfrm_Rendszeres::updateTotal() {
    const SqlCond c = list_->condition();
    QString sql = QStringLiteral("SELECT SUM(db * netto) FROM vw_rendszeres");
    if (!c.text.isEmpty())
        sql += QStringLiteral(" WHERE ") + c.text;
    const QList<QSqlRecord> rows = sqlRows(sql, c.values);
    const Decimal sum = rows.isEmpty() ? Decimal() : Decimal::fromVariant(rows.first().value(0));
    total_->setText(QStringLiteral("Összesen: ") +
                    listNumberText(sum.toString(), Beall.Formatft, 2));
}

// An empty condition restores the default "(rendszeres > 0)"; the values replace the previous ones
// in full, so a filter from s1 never keeps a value from s2.
void Tfrm_Rendszeres::szures(const QString& cond, const QVariantList& values,
                             const QString& actionName) {
    baseCond_ = cond.isEmpty() ? QStringLiteral("(rendszeres > 0)") : cond;
    baseValues_ = values;
    for (const char* n : {"aSzur0", "aSzur1", "aSzur2"})
        action(QString::fromLatin1(n))->setChecked(actionName == QLatin1String(n));
    reopen();
}

// The cursor jumps to the first row whose value in the ordering field starts with the typed text;
// the field is the part of the order before the first space, e.g. "ugyfel_nev" from "ugyfel_nev
// DESC".
void Tfrm_Rendszeres::keres(const QString& text) {
    reopen();
    if (!text.isEmpty())
        list_->locatePrefix(list_->order().section(QLatin1Char(' '), 0, 0), text);
}

// A new item needs a customer and then a product; the product's net price is passed on as the
// default unit price. On success the cursor moves to the new row.
void Tfrm_Rendszeres::uj() {
    QString nev;
    const int ugyfel = valasztUgyfel(-1, nev);
    if (ugyfel <= 0)
        return;
    TCikk c;
    QString kod;
    if (valasztCikk(QString(), c, 1, QStringLiteral("HUF"), kod) < 0 || kod.isEmpty())
        return;
    const int key = rendszeresSzerkeszt(-1, kod, ugyfel, c.Netto.toString());
    reopen();
    if (key > 0)
        list_->locateKey(key);
}

// For an existing row only the key is passed; the dialog reads product, customer and price from
// the stored row.
void Tfrm_Rendszeres::szerkeszt() {
    const QVariant k = list_->currentKey();
    if (!k.isValid())
        return;
    const int key = rendszeresSzerkeszt(k.toInt(), QString(), -1, QString());
    reopen();
    if (key > 0)
        list_->locateKey(key);
}

void Tfrm_Rendszeres::torol() {
    const QVariant k = list_->currentKey();
    if (!k.isValid())
        return;
    // reopen runs even when the deletion is declined.
    if (msgYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
        docdata::RendszeresStore().remove(k);
    reopen();
}

// Asks, in order, for the period, the mode and the document kind, and then for confirmation; the
// period is checked before any further question.
void Tfrm_Rendszeres::general() {
    QString period = currentPeriod();
    // After a run, this list is reread, and so is the main window's document list when it is open,
    // so that new documents show there too.
    auto after = [this] {
        reopen();
        if (windowServices().documentListOpen())
            windowServices().refreshDocumentList();
    };
    if (!bekerSzoveg(QStringLiteral("Időszak"),
                     QStringLiteral("Add meg az időszakot ééééhh formában"), period, true, -1))
        return;
    if (!periodEnd(period).isValid()) {
        msgError(QStringLiteral("Érvénytelen időszak: ") + period, this);
        return;
    }
    // Index 0 is one invoice per customer with several lines, 1 is one invoice per row; a
    // cancelled choice returns before anything is done.
    const int mode = inpRadioList(0,
                                  {QStringLiteral("Ügyfelenként egy számla több tétellel"),
                                   QStringLiteral("Minden sor külön számla")},
                                  QStringLiteral("Generálás módja"));
    if (mode < 0)
        return;
    QString kind;
    szlaTipBeker(kind);
    // An empty kind or a declined confirmation still runs after(), so the list is refreshed on
    // these paths too.
    if (kind.isEmpty() || !msgYesNo(QStringLiteral("Valóban generálod a rendszeres tételeket?"),
                                    QStringLiteral("Megerősítés"), this)) {
        after();
        return;
    }
    generalIdoszak(period, mode == 1, kind);
    after();
}

// Returns how many documents were made; general does not use the count.
int Tfrm_Rendszeres::generalIdoszak(const QString& period, bool perRow, const QString& kind) {
    const QDate end = periodEnd(period);
    if (!end.isValid())
        return 0;
    // The customers (or rows) due in the period, of items not deleted and
    // customers that exist; each gets its document in a transaction of its own.
    const QList<QSqlRecord> rows =
        sqlRows(QStringLiteral("SELECT DISTINCT r.ugyfel, %1 AS kulcs FROM rendszeres r "
                               "JOIN cikkszam c ON (r.cikkszam = c.cikkszam) AND (c.torolve = 'N') "
                               "JOIN ugyfel u ON (r.ugyfel = u.ugyfel) "
                               "WHERE (r.kesz = 'N') AND (r.kovetkezo = ?) ORDER BY 1, 2")
                    .arg(perRow ? QStringLiteral("r.rendszeres") : QStringLiteral("-1")),
                {period});
    progress_->setMaximum(int(rows.size()));
    progress_->setValue(0);
    progress_->show();
    int made = 0;
    const docdata::RendszeresStore store;
    for (int i = 0; i < rows.size(); ++i) {
        progress_->setValue(i + 1);
        // Lets the progress bar repaint between documents, since the loop runs on the GUI thread.
        QApplication::processEvents();
        // The generate call counts as made only when it returns a positive value; a customer or
        // row that makes nothing does not stop the loop.
        if (store.generate(rows.at(i).value(0).toInt(), kind, end, Beall.Felhasznalo,
                           rows.at(i).value(1).toInt()) > 0)
            ++made;
    }
    progress_->hide();
    return made;
}

// ---- the edit dialog ----

Tfrm_Rendszeres_Szerkeszt::Tfrm_Rendszeres_Szerkeszt(int id, const QString& cikkszam, int ugyfel,
                                                     const QString& netto, QWidget* parent)
    : QDialog(parent), id_(id), ugyfel_(ugyfel), cikkszam_(cikkszam) {
    setObjectName(QStringLiteral("Tfrm_Rendszeres_Szerkeszt"));
    setWindowTitle(QStringLiteral("Rendszeres tétel szerkesztés"));
    docdata::Rendszeres r;
    const docdata::RendszeresStore store;
    // When editing, customer and product come from the stored row and override the arguments; if
    // the read fails, r keeps its defaults.
    if (id > 0) {
        if (auto read = store.read(id))
            r = *read;
        ugyfel_ = r.ugyfel;
        cikkszam_ = r.cikkszam;
        sor_ = r.sor;
    } else {
        // A new row's defaults.
        sor_ = store.nextSor(ugyfel);
        r.netto = Decimal::parse(netto).value_or(Decimal());
        r.db = 1;
        r.intervallum = 1;
        r.kovetkezo = currentPeriod();
        r.sormegj = sqlStr(QStringLiteral("SELECT cikkszam_nev2 FROM cikkszam WHERE cikkszam = ?"),
                           {cikkszam}, QString());
    }
    auto* form = new QFormLayout(this);
    cikkNev_ = new QLabel(cikkszam_ + QStringLiteral("  ") + cikkNev(cikkszam_), this);
    ugyfelNev_ = new QLabel(ugyfelNev(ugyfel_), this);
    auto* cikkGomb = new QPushButton(QStringLiteral("..."), this);
    auto* ugyfelGomb = new QPushButton(QStringLiteral("..."), this);
    auto row = [&](QWidget* a, QWidget* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(a, 1);
        h->addWidget(b);
        return h;
    };
    form->addRow(QStringLiteral("Cikk"), row(cikkNev_, cikkGomb));
    form->addRow(QStringLiteral("Ügyfél"), row(ugyfelNev_, ugyfelGomb));
    // Each editor's object name is its column name, and ment finds the editors again by that name
    // through mezo.
    auto edit = [&](const char* column, const QString& caption, const QString& value) {
        auto* e = new QLineEdit(value, this);
        e->setObjectName(QString::fromLatin1(column));
        form->addRow(caption, e);
    };
    edit("netto", QStringLiteral("Nettó egységár"), shownNumber(QString(), r.netto));
    edit("db", QStringLiteral("Mennyiség"), shownNumber(QString(), r.db));
    edit("intervallum", QStringLiteral("Intervallum (hónap)"), QString::number(r.intervallum));
    edit("kovetkezo", QStringLiteral("Következő"), r.kovetkezo);
    edit("sormegj", QStringLiteral("Megjegyzés a cikkhez"), r.sormegj);
    edit("megjegyzes", QStringLiteral("Megjegyzés"), r.megjegyzes);
    edit("adatb", QStringLiteral("Hivatkozás"), QString::number(r.adatb));
    edit("reszlet", QStringLiteral("Részletek száma vagy 0"), QString::number(r.reszlet));
    form->addRow(QStringLiteral("Legutóbb"),
                 new QLabel(r.dat_legutobb ? r.dat_legutobb->toString(QStringLiteral("yyyy.MM.dd."))
                                           : QString(),
                            this));
    form->addRow(QStringLiteral("Részletek eddig"),
                 new QLabel(QString::number(r.reszletmost), this));
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    // The dialog closes only when ment returns a key; on an input error it stays open and keeps
    // what was typed.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (ment() > 0)
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(cikkGomb, &QPushButton::clicked, this, [this] {
        TCikk c;
        QString kod;
        // The chooser opens at the current product; when cancelled or empty, the product stays.
        if (valasztCikk(cikkszam_, c, 1, QStringLiteral("HUF"), kod) < 0 || kod.isEmpty())
            return;
        cikkszam_ = kod;
        cikkNev_->setText(kod + QStringLiteral("  ") + cikkNev(kod));
    });
    connect(ugyfelGomb, &QPushButton::clicked, this, [this] {
        QString nev;
        const int u = valasztUgyfel(-1, nev);
        if (u <= 0)
            return;
        ugyfel_ = u;
        ugyfelNev_->setText(ugyfelNev(u));
    });
}

// Finds an editor by the column name that edit gave it.
QLineEdit* Tfrm_Rendszeres_Szerkeszt::mezo(const QString& column) const {
    return findChild<QLineEdit*>(column);
}

int Tfrm_Rendszeres_Szerkeszt::ment() {
    const docdata::RendszeresStore store;
    docdata::Rendszeres r;
    // The stored row is read again, so fields not on the form keep their stored values on update.
    if (id_ > 0) {
        if (auto read = store.read(id_))
            r = *read;
    }
    // Spaces are removed and commas become dots before parsing: "1 234,5" becomes "1234.5"; an
    // empty field counts as 0.
    auto number = [&](const char* col, Decimal& out) {
        QString t = mezo(QString::fromLatin1(col))->text().trimmed();
        t.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
        const auto d = Decimal::parse(t.isEmpty() ? QStringLiteral("0") : t);
        if (!d)
            msgError(QStringLiteral("Nem szám: ") + mezo(QString::fromLatin1(col))->text(), this);
        else
            out = *d;
        return d.has_value();
    };
    // An empty field gives 0 and is accepted; text that is not an integer shows an error and
    // fails.
    auto whole = [&](const char* col, int& out) {
        bool ok = false;
        const QString t = mezo(QString::fromLatin1(col))->text().trimmed();
        out = t.isEmpty() ? 0 : t.toInt(&ok);
        if (!t.isEmpty() && !ok)
            msgError(QStringLiteral("Nem egész szám: ") + t, this);
        return t.isEmpty() || ok;
    };
    // The checks short-circuit, so only the first bad field reports an error and nothing is saved.
    if (!number("netto", r.netto) || !number("db", r.db) || !whole("intervallum", r.intervallum) ||
        !whole("adatb", r.adatb) || !whole("reszlet", r.reszlet))
        return -1;
    const QString kov = mezo(QStringLiteral("kovetkezo"))->text().trimmed();
    if (!periodEnd(kov).isValid()) {
        msgError(QStringLiteral("A következő időszak ééééhh formájú legyen: ") + kov, this);
        return -1;
    }
    // Only the six-character period is kept; the notes are cut to 100 and 255 characters.
    r.kovetkezo = kov.left(6);
    r.sormegj = mezo(QStringLiteral("sormegj"))->text().left(100);
    r.megjegyzes = mezo(QStringLiteral("megjegyzes"))->text().left(255);
    r.cikkszam = cikkszam_;
    r.ugyfel = ugyfel_;
    // An existing row is updated under its own key; a new one gets the line number from the
    // constructor, and its key is read from r.rendszeres after the insert.
    if (id_ > 0) {
        store.update(r);
        return id_;
    }
    r.sor = sor_;
    store.insert(r);
    id_ = r.rendszeres;
    return id_;
}

// Runs the list window modally over the active window.
void rendszeresAblak() {
    Tfrm_Rendszeres w(QApplication::activeWindow());
    w.exec();
}

// The key of the saved row when the dialog is accepted, otherwise -1.
int rendszeresSzerkeszt(int id, const QString& cikkszam, int ugyfel, const QString& netto) {
    Tfrm_Rendszeres_Szerkeszt d(id, cikkszam, ugyfel, netto, QApplication::activeWindow());
    return d.exec() == QDialog::Accepted ? d.kulcs() : -1;
}
