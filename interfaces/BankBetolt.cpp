// The bank statement window and its invoice picker: loading, matching, booking and splitting lines.
#include "interfaces/BankBetolt.h"

#include "documents/data/DocumentStore.h"
#include "foundation/app/MainShared.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/dialogs/Inp.h"
#include "foundation/money/Amounts.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "interfaces/AblakParancs.h"
#include "interfaces/BankKivonat.h"
#include "interfaces/FajlValaszt.h"
#include "interfaces/data/BankTabla.h"
#include "master_data/UgyfelValaszt.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Used as the window's object name and as the form name given to each toolbar command, so each
// command records itself under this name.
const QString kFormName = QStringLiteral("frm_BankBetolt");
const QString kPickerName = QStringLiteral("frm_BankKeres");
constexpr int kReserved = 108;
constexpr int kPickerReserved = 44;

QString money(const Decimal& d) {
    return shownNumberWidened(Beall.Formatft, d);
}

// A list over one of the bank views, in key order.
TListDataset* viewList(QObject* parent, const QString& name, const QString& view,
                       const QString& key) {
    // The key column serves both as the list's key and as its ORDER BY column, so rows always come
    // back in key order. The always-true WHERE gives any added condition a WHERE clause to join.
    return new TListDataset(name,
                            {QStringLiteral("SELECT *"), QStringLiteral("FROM ") + view,
                             QStringLiteral("WHERE (1=1)"),
                             QStringLiteral("ORDER BY ") + key + QLatin1Char(';')},
                            key, QString(), parent);
}

// Refreshes the document list only when it is open, so a booking made here shows up there without
// reopening it.
void refreshDocuments() {
    if (windowServices().documentListOpen())
        windowServices().refreshDocumentList();
}

} // namespace

Tfrm_BankBetolt::Tfrm_BankBetolt(QWidget* parent) : TListaAblak(parent) {
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Banki file betöltés"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto add = [&](const char* name, const char* caption, const QKeySequence& key,
                   std::function<void()> fn) {
        return ablakParancs(this, bar, kFormName, name, caption, key, std::move(fn));
    };
    add("aMegnyit", "Megnyit", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { Megnyit(); });
    QAction* ugyfel =
        add("aBankUgyfel", "Bank.ügyfélhez", QKeySequence(Qt::Key_F4), [this] { BankUgyfelhez(); });
    // Hidden on the bar and in the menu; its key works.
    QAction* torleszt =
        add("aTorleszt", "Törleszt", QKeySequence(Qt::Key_F6), [this] { Torleszt(); });
    // Taken off the toolbar after it was added. It is also left out of the context menu below, so
    // only its F6 key runs it.
    bar->removeAction(torleszt);
    add("aKifizet", "Kifizet", QKeySequence(Qt::Key_F11), [this] { Kifizet(); });
    QAction* split =
        add("aUjSor", "Új sor ebből", QKeySequence(Qt::Key_Insert), [this] { UjSorEbbol(); });
    QAction* refresh = add("aFrissit", "Frissít", QKeySequence(Qt::Key_F5), [this] { Frissit(); });
    add("aBezar", "Bezár", QKeySequence(Qt::Key_Escape), [this] { reject(); });
    layout->addWidget(bar);

    makeLabelledSearchBox(layout, QStringLiteral("Banki file betöltés"));
    makeGrid(QStringLiteral("Grid"));
    fitColumnsOnResize();
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The context menu lists only the split, customer and refresh commands; opening, paying and
    // closing are on the toolbar alone.
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this, split, ugyfel, refresh](const QPoint& p) {
                QMenu menu(this);
                menu.addActions({split, ugyfel, refresh});
                menu.exec(grid_->viewport()->mapToGlobal(p));
            });
    list_ = viewList(this, kFormName, QStringLiteral("vw_banktabla"), QStringLiteral("banktabla"));
    // The fractional widths of the first nine columns add up to 1.0 (0.05 + 0.08 + 0.14 + 0.14 +
    // 0.14 + 0.08 + 0.2 + 0.1 + 0.07).
    list_->setColumns(
        {{QStringLiteral("banktabla"), QStringLiteral("#"), 0.05},
         {QStringLiteral("erteknap"), QStringLiteral("Dátum"), 0.08},
         {QStringLiteral("ugyfel_nev"), QStringLiteral("Ügyfél"), 0.14},
         {QStringLiteral("sugyfel_nev"), QStringLiteral("Saját ügyfél"), 0.14},
         {QStringLiteral("bankszamla"), QStringLiteral("Bankszámla"), 0.14},
         {QStringLiteral("osszeg"), QStringLiteral("Összeg"), 0.08, 0, TColKind::Money},
         {QStringLiteral("eredetimegjegyzes"), QStringLiteral("Megjegyzés"), 0.2},
         {QStringLiteral("szlastr"), QStringLiteral("Számla"), 0.1},
         {QStringLiteral("egyezes"), QStringLiteral("Egyezés"), 0.07},
         {QStringLiteral("lehet"), QStringLiteral("Lehet?"), 0, 32, true},
         {QStringLiteral("sikeres"), QStringLiteral("Sikeres?"), 0, 32, true}},
        kReserved);
    list_->setFormats(Beall.Formatft, Beall.Formatdb);
    list_->setMarkedColumn(0);
    // A line with a customer is light green, a settled one light blue,
    // except the current row and the first column.
    list_->roleHook = [](const TListDataset& l, int row, int column, int role) -> QVariant {
        // An empty QVariant leaves the default look, so the colours never cover the current row or
        // column 0.
        if (role != Qt::BackgroundRole || column == 0 || row == l.current())
            return {};
        // "sikeres" is tested before "lehet", so a row with both set to "I" is blue rather than
        // green.
        if (l.value(row, QStringLiteral("sikeres")).toString() == QLatin1String("I"))
            return QColor(0xC4, 0xE0, 0xFF);
        if (l.value(row, QStringLiteral("lehet")).toString() == QLatin1String("I"))
            return QColor(0xC1, 0xFF, 0xE0);
        return {};
    };
    bindList(list_);
    sortField_ = QStringLiteral("banktabla");
    // The remark label follows the current row through this, because showStatus rereads
    // "megjegyzes" on each row change.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showStatus(); });
    layout->addWidget(grid_, 1);
    layout->addWidget(makeStatusBar());
    remark_ = new QLabel(this);
    remark_->setObjectName(QStringLiteral("lblMegjegyzes"));
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("lblOsszesen"));
    status_->addPermanentWidget(remark_);
    status_->addPermanentWidget(total_);
    resize(1000, 560);
    // The list is opened only after its columns, colours and grid binding are set. The first row
    // is made current so the remark label has a row to show.
    list_->open();
    if (list_->rowCount() > 0)
        grid_->setCurrentIndex(list_->index(0, 0));
    showStatus();
}

// Panel 0 is the row count and 1 the current remark. Every other panel number gets the total.
QString Tfrm_BankBetolt::statusText(int panel) const {
    switch (panel) {
    case 0:
        return list_->countText();
    case 1:
        return remark_->text();
    default:
        return total_->text();
    }
}

void Tfrm_BankBetolt::showStatus() {
    updateStatus();
    remark_->setText(list_->rowCount() > 0 ? list_->value(QStringLiteral("megjegyzes")).toString()
                                           : QString());
    // The total comes from the store, not from the listed rows, so typing in the search box does
    // not change it.
    total_->setText(QStringLiteral("Összesen: ") + money(interfacesdata::BankTablaStore().total()));
}

// Unlike Megnyit, this keeps the current row after the refresh when one is still current, instead
// of jumping to the first row.
void Tfrm_BankBetolt::reread() {
    list_->refresh();
    if (list_->rowCount() > 0 && list_->current() >= 0)
        grid_->setCurrentIndex(list_->index(list_->current(), 0));
    showStatus();
}

void Tfrm_BankBetolt::Megnyit(const QString& chosen) {
    QString path = chosen;
    // An empty argument asks for a file. If the dialog also gives an empty path, it was cancelled
    // and nothing is loaded.
    if (path.isEmpty())
        path = fajlMegnyitasNev(
            this, {QStringLiteral("CSV állományok (*.csv)"), QStringLiteral("Minden file (*)")});
    if (path.isEmpty())
        return;
    QString message;
    bool error = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        bankKivonatBetolt(path, message, error);
    } catch (...) {
        // The wait cursor is restored before the exception goes on; otherwise it would stay over
        // the whole application.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    list_->refresh();
    if (list_->rowCount() > 0)
        grid_->setCurrentIndex(list_->index(0, 0));
    showStatus();
    // The loader sets the error flag when any line was refused or the file could not be opened.
    // The same message text then shows as an error instead of as information.
    if (error)
        msgError(message, this);
    else
        msgInfo(message, this);
}

void Tfrm_BankBetolt::BankUgyfelhez() {
    // An invalid key means there is no current row, so every command below returns quietly in that
    // case.
    const QVariant line = list_->currentKey();
    if (!line.isValid())
        return;
    QString name;
    const int customer = ugyfelValasztNev(-1, true, name);
    // A result of zero or less from the customer picker is taken as cancel, and the line keeps its
    // customer.
    if (customer <= 0)
        return;
    interfacesdata::BankTablaStore().setCustomer(line.toInt(), customer, name);
    reread();
}

void Tfrm_BankBetolt::afterBooking(const QString& what, const Decimal& booked, const Decimal& left,
                                   bool gone) {
    reread();
    refreshDocuments();
    QString text = QStringLiteral("Kifizetve: %1 %2.").arg(money(booked), what);
    // Any remainder left on the bank line turns the report into a warning. For example, booking 10
    // 000 with 2 500 left tells both sums. With nothing left, the "settled" sentence is added only
    // when gone is false.
    if (left > Decimal()) {
        text +=
            QStringLiteral("\nA banki tételen maradt (nem került számlára): %1.").arg(money(left));
        msgWarning(text, this);
    } else {
        if (!gone)
            text += QStringLiteral("\nA banki tétel rendezve.");
        msgInfo(text, this);
    }
}

void Tfrm_BankBetolt::Kifizet() {
    const QVariant line = list_->currentKey();
    if (!line.isValid())
        return;
    // A line whose amount is zero or less has been used up by earlier bookings, so the invoice
    // picker is not opened for it.
    if (Decimal::fromVariant(list_->value(QStringLiteral("osszeg"))) <= Decimal()) {
        msgError(QStringLiteral("A banki tétel összege már felhasználásra került."), this);
        return;
    }
    Decimal open;
    // The picker lists the line's customer's invoices and starts on the invoice that matching
    // proposed in "szla".
    const int document = bankSzlaValaszt(list_->value(QStringLiteral("ugyfel")).toInt(), open,
                                         list_->value(QStringLiteral("szla")).toInt(), this);
    if (document < 0)
        return;
    // The invoice is read before the payment: a row the program cannot read
    // is told, and nothing is booked.
    const docdata::DocumentRead d = docdata::DocumentStore().read(document);
    if (!d.ok()) {
        msgError(d.error(), this);
        return;
    }
    // A successful read that has no document gives an empty number in the messages.
    const QString number = d.value() ? d.value()->numberText : QString();
    const interfacesdata::BankKonyveles k =
        interfacesdata::BankTablaStore().payInvoice(line.toInt(), document, Beall.Felhasznalo);
    // megvan false means the store no longer found the bank line. The list is reread so that the
    // line disappears before the error is shown.
    if (!k.megvan) {
        reread();
        msgError(QStringLiteral("A banki tétel közben megszűnt (egy másik munkaállomás "
                                "felhasználta)."),
                 this);
        return;
    }
    // A non-empty elteroDeviza is the invoice's currency when it differs from the line's. The
    // window reports it and stops, without rereading or calling afterBooking.
    if (!k.elteroDeviza.isEmpty()) {
        msgError(
            QStringLiteral("A banki tétel devizaneme (%1) eltér a(z) %2 számláétól (%3): "
                           "a tétel nem könyvelhető erre a számlára.")
                .arg(list_->value(QStringLiteral("deviza")).toString(), number, k.elteroDeviza),
            this);
        return;
    }
    afterBooking(QStringLiteral("a(z) %1 számlán").arg(number), k.kifizetve, k.maradt, false);
}

void Tfrm_BankBetolt::Torleszt() {
    const QVariant line = list_->currentKey();
    // Repaying needs a customer on the line; without one, F6 does nothing and shows no message.
    if (!line.isValid() || list_->value(QStringLiteral("ugyfel")).toInt() <= 0)
        return;
    const interfacesdata::BankKonyveles k =
        interfacesdata::BankTablaStore().repay(line.toInt(), Beall.Felhasznalo);
    if (!k.megvan) {
        reread();
        msgError(QStringLiteral("A banki tétel közben megszűnt (egy másik munkaállomás "
                                "felhasználta)."),
                 this);
        return;
    }
    // The message names how many invoices the repayment touched. gone comes from the store, so the
    // "settled" sentence is left out when elfogyott is set.
    afterBooking(QStringLiteral("%1 számlán").arg(k.szamlak.size()), k.kifizetve, k.maradt,
                 k.elfogyott);
}

void Tfrm_BankBetolt::UjSorEbbol() {
    const QVariant line = list_->currentKey();
    if (!line.isValid())
        return;
    const Decimal amount = Decimal::fromVariant(list_->value(QStringLiteral("osszeg")));
    // The input starts at the line's full amount. The store refuses any value that is not above
    // zero and below that amount, as the message says.
    Decimal v = amount;
    if (!inpMoney(QStringLiteral("Összeg bontás"), QStringLiteral("Add meg a levonandó összeget"),
                  v))
        return;
    if (!interfacesdata::BankTablaStore().split(line.toInt(), v)) {
        msgError(QStringLiteral("A levonandó összegnek nullánál nagyobbnak és a tétel "
                                "összegénél kisebbnek kell lennie."),
                 this);
        return;
    }
    reread();
}

void Tfrm_BankBetolt::Frissit() {
    // Settled lines are dropped in the store first, so the reread list no longer shows them.
    interfacesdata::BankTablaStore().dropSettled();
    reread();
}

void Tfrm_BankBetolt::sortBy(const QString& field) {
    orderBy(field);
    reread();
}

void Tfrm_BankBetolt::search(const QString& text) {
    // Typing only moves to a matching row here. The picker's search filters the rows instead.
    locateTyped(text);
}

Tfrm_BankKeres::Tfrm_BankKeres(int customer, int proposed, QWidget* parent) : TListaAblak(parent) {
    setObjectName(kPickerName);
    setWindowTitle(QStringLiteral("Ügyfél keresés"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    makeLabelledSearchBox(layout, QStringLiteral("Ügyfél beazonosítás"));
    makeGrid(QStringLiteral("Grid"));
    fitColumnsOnResize();
    list_ = viewList(this, kPickerName, QStringLiteral("vw_bankkeres"), QStringLiteral("szla"));
    list_->setColumns(
        {{QStringLiteral("szla"), QStringLiteral("Gépi kód"), 0.1},
         {QStringLiteral("szlastr"), QStringLiteral("Számlaszám"), 0.2},
         {QStringLiteral("dat_kiadva"), QStringLiteral("Kiadva"), 0.2},
         {QStringLiteral("ugyfel_nev"), QStringLiteral("Ügyfél"), 0.35},
         {QStringLiteral("hatralek"), QStringLiteral("Hátralék"), 0.15, 0, TColKind::Money}},
        kPickerReserved);
    list_->setFormats(Beall.Formatft, Beall.Formatdb);
    list_->setMarkedColumn(0);
    // The customer's documents; typing searches all of them.
    list_->setSearch(SqlBuilder().add(QStringLiteral("ugyfel = ?"), customer).cond());
    bindList(list_);
    sortField_ = QStringLiteral("szla");
    layout->addWidget(grid_, 1);
    auto* box = new QDialogButtonBox(this);
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btOK"));
    QPushButton* cancel = box->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btMegsem"));
    connect(ok, &QPushButton::clicked, this, [this] { rowCommand(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(box);
    layout->addWidget(makeStatusBar());
    resize(720, 420);
    list_->open();
    // The proposed document is made current only when it is in the list; otherwise the first row
    // is used, and an empty list gets no current row.
    if (proposed > 0 && list_->locateKey(proposed))
        grid_->setCurrentIndex(list_->index(list_->current(), 0));
    else if (list_->rowCount() > 0)
        grid_->setCurrentIndex(list_->index(0, 0));
    updateStatus();
    grid_->setFocus();
}

void Tfrm_BankKeres::reopen() {
    refreshKeepingRow();
}

void Tfrm_BankKeres::search(const QString& text) {
    // The words typed are matched against both the invoice number and the customer name.
    list_->setSearch(likeWordsCondition(QStringLiteral("szlastr;ugyfel_nev"), text));
    reopen();
    locateTyped(text);
}

void Tfrm_BankKeres::sortBy(const QString& field) {
    orderBy(field);
    reopen();
}

void Tfrm_BankKeres::rowCommand() {
    const QVariant key = list_->currentKey();
    // With no current row, OK leaves the dialog open and chosen stays -1.
    if (!key.isValid())
        return;
    LastAction = objectName() + QStringLiteral(".aOK");
    chosen_ = key.toInt();
    // The balance is read from the same row before accept, so chosen and chosenOpen always belong
    // to one document.
    open_ = Decimal::fromVariant(list_->value(QStringLiteral("hatralek")));
    accept();
}

int bankSzlaValaszt(int customer, Decimal& open, int proposed, QWidget* parent) {
    Tfrm_BankKeres frm(customer, proposed, parent);
    // On cancel the function returns -1 and leaves open as the caller passed it.
    if (frm.exec() != QDialog::Accepted)
        return -1;
    open = frm.chosenOpen();
    return frm.chosen();
}

void bankBetoltAblak(QWidget* parent) {
    Tfrm_BankBetolt frm(parent);
    frm.exec();
}
