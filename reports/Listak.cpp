// Item, customer and history lists, the movement summary and the price lists with their window.
#include "reports/Listak.h"

#include "documents/data/DocumentLists.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/SegedUtil.h"
#include "reports/ListaRiport.h"
#include "reports/NyomKozos.h"
#include "reports/SzlaOsszeg.h"
#include "reports/data/PrintStore.h"
#include "reports/engine/Report.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace rpt;
using printdata::readTableBound;

namespace {

using O = TRiportOszlop;
using F = TRiportFormat;

// The rows of the price lists for a range of categories, bound.
std::shared_ptr<Table> priceRows(const QString& first, const QString& last, const QString& order) {
    // The category bounds are bound values and both are inclusive, so First "A" and Last "C" take
    // the items of categories A to C. Order is pasted after ORDER BY as text; every caller here
    // passes a fixed column list. Only rows whose torolve is 'N' are read.
    return readTableBound(
        QStringLiteral("SELECT cikkszam.cikkszam, cikkszam.cikkszam_nev, cikkszam.kategoria, "
                       "kategoria.kategoria_nev, cikkszam.mert, cikkszam.netto AS kisker_ar, "
                       "cikkszam.brutto AS br_kisker FROM cikkszam INNER JOIN kategoria ON "
                       "(cikkszam.kategoria = kategoria.kategoria) WHERE (cikkszam.torolve = 'N') "
                       "AND (cikkszam.kategoria >= ?) AND (cikkszam.kategoria <= ?) ORDER BY ") +
            order + QLatin1Char(';'),
        {first, last});
}

// Builds the part that every price list shares: heading, job title, the Name shown in the page
// footer, and the print date. When Range is set, the categories appear as a caption, e.g. "A - C".
// The caller then adds the columns and any groups.
TRiportLeiras priceList(const QString& name, const QString& first, const QString& last,
                        bool range) {
    TRiportLeiras d;
    d.title = QStringLiteral("Árlista");
    d.jobTitle = QStringLiteral("Árlista nyomtatás");
    d.name = name;
    d.printDate = true;
    if (range)
        d.captions << first + QStringLiteral(" - ") + last;
    return d;
}

// A category group whose header is the code, two spaces, then the name, e.g. "01  Italok". Its
// footerText is empty, so the group prints no sum footer. Its key is empty, so the rows change
// group where the kategoria column changes, which the ORDER BY on cikkszam.kategoria keeps
// contiguous.
TRiportCsoport categoryGroup() {
    return TRiportCsoport{QStringLiteral("grpKategoria"),
                          QStringLiteral("kategoria"),
                          [](const Context& c) {
                              return c.value(QStringLiteral("kategoria")).toString() +
                                     QStringLiteral("  ") +
                                     c.value(QStringLiteral("kategoria_nev")).toString();
                          },
                          QString(),
                          QString(),
                          {}};
}

void twoColumns(const QString& name, const QString& first, const QString& last, bool net,
                bool byCategory) {
    TRiportLeiras d = priceList(name, first, last, true);
    d.pageColumns = 2;
    d.columns = {O{QStringLiteral("cikkszam_nev"), QStringLiteral("Megnevezés"), 0, 65},
                 O{net ? QStringLiteral("kisker_ar") : QStringLiteral("br_kisker"),
                   net ? QStringLiteral("nettó") : QStringLiteral("bruttó"), 66, 24, F::Money}};
    if (byCategory) {
        TRiportCsoport g = categoryGroup();
        // In the narrow page column the header shows only the category name, not the code and name
        // of categoryGroup.
        g.header = [](const Context& c) {
            return c.value(QStringLiteral("kategoria_nev")).toString();
        };
        d.groups << g;
    }
    runListaRiport(d,
                   priceRows(first, last, QStringLiteral("cikkszam.kategoria, cikkszam.cikkszam")));
}

} // namespace

// Reads every item not deleted, sorted by category so that the group below changes cleanly. The
// columns sit 1 mm apart, and the last one ends at 167 + 23 = 190 mm.
void cikkListaNyomtat() {
    auto rows = readTableBound(QStringLiteral("SELECT * FROM cikkszam WHERE torolve = 'N' "
                                              "ORDER BY kategoria, cikkszam;"),
                               {});
    TRiportLeiras d;
    d.title = QStringLiteral("Cikktörzs");
    d.jobTitle = QStringLiteral("Raktári készletek");
    d.name = QStringLiteral("qrCikkszam");
    d.columns = {O{QStringLiteral("cikkszam"), QStringLiteral("Cikkszám"), 0, 30},
                 O{QStringLiteral("cikkszam_nev"), QStringLiteral("Megnevezés"), 31, 75},
                 O{QStringLiteral("mert"), QStringLiteral("M.e."), 107, 15},
                 O{QStringLiteral("netto"), QStringLiteral("Nettó"), 123, 22, F::Money},
                 O{QStringLiteral("afa"), QStringLiteral("áfa"), 146, 20, F::Money},
                 O{QStringLiteral("brutto"), QStringLiteral("Bruttó"), 167, 23, F::Money}};
    // The header function is empty, so the header is the kategoria value itself. footerText is
    // empty, so there are no group sums.
    d.groups << TRiportCsoport{
        QStringLiteral("grpKategoria"), QStringLiteral("kategoria"), {}, QString(), QString(), {}};
    runListaRiport(d, rows);
}

// Unlike the other lists, this one lays out its own report and hands it straight to reportOutput.
// There is no print-type choice, and the result goes back to the caller. Customers only chooses
// the caption line.
Result<void> ugyfelListaNyomtat(bool customers, bool print, const MsgAsker& kerdez) {
    auto rows = readTableBound(
        QStringLiteral("SELECT * FROM ugyfel WHERE torolve = 'N' ORDER BY ugyfel_nev;"), {});
    TRiportLeiras d;
    d.title = QStringLiteral("Ügyféltörzs");
    d.jobTitle = QStringLiteral("qrUgyfel");
    d.name = QStringLiteral("qrUgyfel");
    d.captions << (customers ? QStringLiteral("Vevők") : QStringLiteral("Beszállítók"));
    d.columns = {
        O{QStringLiteral("ugyfel_nev"), QStringLiteral("Ügyfél"), 0, 70},
        O{QStringLiteral("telefon"), QStringLiteral("Telefon"), 71, 30},
        O{QStringLiteral("cim_irsz"), QStringLiteral("Cím"), 102, 12},
        O{QStringLiteral("cim_varos"), QString(), 115, 30},
        O{QStringLiteral("bankszamla"), QStringLiteral("Bankszámla"), 146, 44},
        O{QString(), QStringLiteral("Kapcsolattartó"), 0, 22, F::Text, 1, false, false, true},
        O{QStringLiteral("kapcsolat"), QString(), 23, 47, F::Text, 1},
        O{QStringLiteral("fax"), QString(), 71, 30, F::Text, 1},
        O{QStringLiteral("cim_cim"), QString(), 102, 43, F::Text, 1},
        O{QString(), QStringLiteral("Adószám"), 146, 14, F::Text, 1, false, false, true},
        O{QStringLiteral("adoszam"), QString(), 160, 30, F::Text, 1},
        O{QString(), QStringLiteral("E-mail"), 0, 22, F::Text, 2, false, false, true},
        O{QStringLiteral("emil"), QString(), 23, 47, F::Text, 2},
        O{QStringLiteral("mobil"), QString(), 71, 30, F::Text, 2}};
    // Only the first column, the customer name, prints bold.
    d.columns[0].bold = true;
    // Tax numbers and bank accounts as the settings' edit masks show them.
    for (int row = 0; row < rows->rowCount(); ++row) {
        rows->setValue(row, QStringLiteral("adoszam"),
                       maskDisplay(Beall.Adoszammaszk,
                                   rows->value(row, QStringLiteral("adoszam")).toString()));
        rows->setValue(row, QStringLiteral("bankszamla"),
                       maskDisplay(Beall.Bankmaszk,
                                   rows->value(row, QStringLiteral("bankszamla")).toString()));
    }
    // A group per first letter of the name.
    d.groups << TRiportCsoport{
        QStringLiteral("grpBetu"),
        QString(),
        [](const Context& c) { return c.value(QStringLiteral("ugyfel_nev")).toString().left(1); },
        QString(),
        QString(),
        [](const Context& c) -> QVariant {
            return c.value(QStringLiteral("ugyfel_nev")).toString().left(1);
        }};
    std::unique_ptr<Report> r = listaRiport(d, rows);
    // Print false opens the preview and Print true sends the list to paper; pdf is false. The
    // printer is the list printer from the settings if it is installed, otherwise reportOutput's
    // default choice.
    return reportOutput(*r, kerdez, print, false, nyomtatoKeres(Beall.PrnEgyeb));
}

void cikkKartonNyomtat(const QString& cikkszam, const QDate& from, const QDate& to) {
    // A user who sees one site gets that site's documents only.
    const int site = Beall.Globalnezet ? -1 : Beall.Telephely;
    // itemHistorySource supplies the FROM source as text; the item, the dates and the site are
    // bound. Sorting by szla then sor keeps each document's lines together in line order.
    auto rows = readTableBound(
        QStringLiteral("SELECT szla, ugyfel_nev, szlatip, szlaszam, szlastr, dat_kiadva, "
                       "szlatip_nev, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, brutto, "
                       "telephely FROM ") +
            docdata::itemHistorySource() +
            QStringLiteral(" WHERE cikkszam = ? AND dat_kiadva BETWEEN ? AND ? "
                           "AND (? = -1 OR telephely = ?) ORDER BY szla, sor;"),
        {cikkszam, from, to, site, site});
    TRiportLeiras d;
    d.title = QStringLiteral("Cikktörténet");
    d.name = QStringLiteral("qrCikkKarton");
    d.captions << riportIdoszak(from, to);
    d.columns = {O{QStringLiteral("szlastr"), QStringLiteral("Bizonylat"), 0, 30},
                 O{QStringLiteral("szlatip_nev"), QStringLiteral("Típus"), 31, 22},
                 O{QStringLiteral("dat_kiadva"), QStringLiteral("Dátum"), 54, 17, F::Date},
                 O{QStringLiteral("ugyfel_nev"), QStringLiteral("ügyfél"), 72, 38},
                 O{QStringLiteral("egysar"), QStringLiteral("Egys.ár"), 111, 18, F::Money},
                 O{QStringLiteral("netto"), QStringLiteral("Nettó"), 130, 20, F::Money},
                 O{QStringLiteral("afa"), QStringLiteral("áfa"), 151, 18, F::Money},
                 O{QStringLiteral("brutto"), QStringLiteral("Bruttó"), 170, 20, F::Money}};
    // The header shows the cikkszam value and, at the right, the item's name. The statement
    // selects a single item code, so the report has a single group.
    d.groups << TRiportCsoport{QStringLiteral("grpCikk"),
                               QStringLiteral("cikkszam"),
                               {},
                               QStringLiteral("cikkszam_nev"),
                               QString(),
                               {}};
    runListaRiport(d, rows);
}

void cikkMozgasNyomtat(const QString& cikkszam, int ugyfel, int viewIndex, const QDate& from,
                       const QDate& to, const QString& caption) {
    // Only the procedures sp_osszesito0 to sp_osszesito8 exist for the views. Any other index
    // returns without printing and without a message.
    if (viewIndex < 0 || viewIndex > 8)
        return;
    // The index is formatted into the procedure name. The four values go through readCall, which
    // writes them into the statement as quoted literals.
    auto rows = readCall(QStringLiteral("CALL sp_osszesito%1(?, ?, ?, ?);").arg(viewIndex),
                         {from, to, cikkszam, ugyfel});
    TRiportLeiras d;
    d.title = QStringLiteral("Forgalom összesítés");
    d.jobTitle = QStringLiteral("Cikkek mozgásai raktáranként");
    d.name = QStringLiteral("qrMozogCikk");
    d.captions << caption << riportIdoszak(from, to);
    d.columns = {O{QStringLiteral("cikkszam"), QStringLiteral("Azonosító"), 0, 30},
                 O{QStringLiteral("cikkszam_nev"), QStringLiteral("Megnevezés"), 31, 70},
                 O{QStringLiteral("vat"), QStringLiteral("Devizanem"), 102, 16},
                 O{QStringLiteral("db"), QStringLiteral("Mennyiség"), 119, 20, F::Quantity},
                 O{QStringLiteral("netto"), QStringLiteral("Nettó"), 140, 24, F::Money},
                 O{QStringLiteral("brutto"), QStringLiteral("Bruttó"), 165, 25, F::Money}};
    // Rows whose sor is "A" print plain. Any other value, including an empty one, prints the first
    // line bold.
    d.boldWhen = [](const Context& c) {
        return c.value(QStringLiteral("sor")).toString() != QLatin1String("A");
    };
    runListaRiport(d, rows);
}

// Sql is the browser's whole statement with a ';' added. The netto and brutto columns have sum
// set. There are no groups, so their totals appear only in the "Összesen" summary band.
void ertekesitesNyomtat(const QString& sql, const QString& caption) {
    auto rows = readTableBound(sql + QLatin1Char(';'), {});
    TRiportLeiras d;
    d.title = QStringLiteral("Értékesítések");
    d.name = QStringLiteral("qrKeszletValtozas");
    d.captions << caption;
    d.columns = {O{QStringLiteral("cikkszam"), QStringLiteral("Cikkszám"), 0, 30},
                 O{QStringLiteral("cikkszam_nev"), QStringLiteral("Megnevezés"), 31, 75},
                 O{QStringLiteral("odb"), QStringLiteral("Mennyiség"), 107, 25, F::Quantity},
                 O{QStringLiteral("netto"), QStringLiteral("Nettó"), 133, 28, F::Money, 0, true},
                 O{QStringLiteral("brutto"), QStringLiteral("Bruttó"), 162, 28, F::Money, 0, true}};
    d.summaryText = QStringLiteral("Összesen");
    runListaRiport(d, rows);
}

// ---- price lists --------------------------------------------------------------------

void arlistaNyomtat(const QString& first, const QString& last) {
    // The detailed list grouped by category, each group headed by code and name.
    TRiportLeiras d = priceList(QStringLiteral("QrArlista"), first, last, true);
    d.columns = {O{QStringLiteral("cikkszam"), QStringLiteral("Cikkszám"), 0, 30},
                 O{QStringLiteral("cikkszam_nev"), QStringLiteral("Megnevezés"), 31, 90},
                 O{QStringLiteral("mert"), QStringLiteral("Mért.egys."), 122, 18},
                 O{QStringLiteral("kisker_ar"), QStringLiteral("Nettó"), 141, 24, F::Money},
                 O{QStringLiteral("br_kisker"), QStringLiteral("Bruttó"), 166, 24, F::Money}};
    d.groups << categoryGroup();
    runListaRiport(d,
                   priceRows(first, last, QStringLiteral("cikkszam.kategoria, cikkszam.cikkszam")));
}

// Without groups, the item code and the category name go on a second detail line under the name.
// secondLineWhen is empty, so that line prints for every row.
void arlistaNevNyomtat(const QString& first, const QString& last) {
    TRiportLeiras d = priceList(QStringLiteral("QrArlista_nev"), first, last, true);
    d.columns = {O{QStringLiteral("cikkszam_nev"), QStringLiteral("Megnevezés"), 0, 110},
                 O{QStringLiteral("mert"), QStringLiteral("M.e."), 111, 20},
                 O{QStringLiteral("kisker_ar"), QStringLiteral("ár (nettó)"), 132, 28, F::Money},
                 O{QStringLiteral("br_kisker"), QStringLiteral("ár (bruttó)"), 161, 29, F::Money},
                 O{QStringLiteral("cikkszam"), QString(), 0, 30, F::Text, 1},
                 O{QStringLiteral("kategoria_nev"), QString(), 31, 79, F::Text, 1}};
    runListaRiport(d,
                   priceRows(first, last, QStringLiteral("cikkszam.kategoria, cikkszam.cikkszam")));
}

void arlista2Nyomtat(const QString& first, const QString& last, bool net) {
    twoColumns(QStringLiteral("QrArlista2"), first, last, net, true);
}

void arlista2NevNyomtat(const QString& first, const QString& last, bool net) {
    twoColumns(QStringLiteral("QrArlista2_nev"), first, last, net, false);
}

// Range is false, so no category caption prints. Clearing jobTitle leaves the heading as the print
// job's title. Four landscape page columns of 65 mm each hold name, net and gross. Without
// byCategory the captions are blank and the rows are sorted by name.
void arlista3Nyomtat(const QString& first, const QString& last, bool byCategory) {
    TRiportLeiras d = priceList(QStringLiteral("QrArlista3"), first, last, false);
    d.jobTitle.clear();
    d.landscape = true;
    d.pageColumns = 4;
    d.columns = {O{QStringLiteral("cikkszam_nev"),
                   byCategory ? QStringLiteral("Megnevezés") : QString(), 0, 36},
                 O{QStringLiteral("kisker_ar"), byCategory ? QStringLiteral("Nettó") : QString(),
                   37, 13, F::Money},
                 O{QStringLiteral("br_kisker"), byCategory ? QStringLiteral("Bruttó") : QString(),
                   51, 14, F::Money}};
    if (byCategory) {
        TRiportCsoport g = categoryGroup();
        g.header = [](const Context& c) {
            return c.value(QStringLiteral("kategoria_nev")).toString();
        };
        d.groups << g;
    }
    runListaRiport(d, priceRows(first, last,
                                byCategory ? QStringLiteral("cikkszam.kategoria, cikkszam.cikkszam")
                                           : QStringLiteral("cikkszam.cikkszam_nev")));
}

namespace {

// Three tabs, each with its own First/Last category pair and check box. The net/gross choice
// exists only on tab 1. The combos are editable, so run reads the typed text rather than a list
// index.
class Tfrm_NyomArlista : public QDialog {
public:
    explicit Tfrm_NyomArlista(QWidget* parent) : QDialog(parent) {
        setObjectName(QStringLiteral("frm_NyomArlista"));
        setWindowTitle(QStringLiteral("Árlista nyomtatás"));
        auto* layout = new QVBoxLayout(this);
        auto* tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("pcArlista"));
        layout->addWidget(tabs);
        QStringList categories;
        for (const QSqlRecord& r :
             sqlRows(QStringLiteral("SELECT kategoria FROM kategoria ORDER BY kategoria;")))
            categories << r.value(0).toString();
        const QStringList tabNames = {QStringLiteral("Részletes"),
                                      QStringLiteral("Csak kisker (2 oszlop)"),
                                      QStringLiteral("Tömör (4 oszlop)")};
        for (int t = 0; t < 3; ++t) {
            auto* page = new QWidget(tabs);
            auto* pl = new QVBoxLayout(page);
            auto* box = new QGroupBox(QStringLiteral("Kategóriák"), page);
            auto* bl = new QFormLayout(box);
            for (int k = 0; k < 2; ++k) {
                auto* c = new QComboBox(box);
                c->setObjectName(QStringLiteral("cbKat%1%2").arg(t).arg(k));
                c->setEditable(true);
                c->addItems(categories);
                // The defaults select the first and the last category, so the proposed range
                // covers every category. With no categories, no index is set.
                if (!categories.isEmpty())
                    c->setCurrentIndex(k == 0 ? 0 : int(categories.size()) - 1);
                bl->addRow(k == 0 ? QStringLiteral("Első") : QStringLiteral("Utolsó"), c);
                // The combos are kept per tab and per bound so that run(t) reads only tab t's
                // pair.
                combos_[t][k] = c;
            }
            pl->addWidget(box);
            // net_ is created here only, on tab 1. run reads it only for tab 1, so it is never
            // null there.
            if (t == 1) {
                auto* type = new QGroupBox(QStringLiteral("Típus"), page);
                auto* tl = new QVBoxLayout(type);
                net_ = new QRadioButton(QStringLiteral("Nettó"), type);
                net_->setObjectName(QStringLiteral("rbNetto"));
                auto* gross = new QRadioButton(QStringLiteral("Bruttó"), type);
                gross->setObjectName(QStringLiteral("rbBrutto"));
                net_->setChecked(true);
                tl->addWidget(net_);
                tl->addWidget(gross);
                pl->addWidget(type);
            }
            byCategory_[t] = new QCheckBox(QStringLiteral("Kategóriánként sorba"), page);
            byCategory_[t]->setObjectName(QStringLiteral("cbKategoriankent%1").arg(t));
            pl->addWidget(byCategory_[t]);
            auto* buttons = new QDialogButtonBox(page);
            QPushButton* ok =
                buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
            ok->setObjectName(QStringLiteral("btnOK%1").arg(t));
            buttons->addButton(QStringLiteral("Bezár"), QDialogButtonBox::RejectRole);
            // OK runs that tab's print and leaves the window open, so several lists can be printed
            // in a row. Only "Bezár" closes it.
            connect(buttons, &QDialogButtonBox::accepted, this, [this, t] { run(t); });
            connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
            pl->addWidget(buttons);
            tabs->addTab(page, tabNames[t]);
        }
    }

    // Tab 0's box chooses between the grouped detailed list and the list with a second line. Tab
    // 1's box chooses between the two-column list with or without category headers. Tab 2 passes
    // the box through to arlista3Nyomtat.
    void run(int tab) {
        const QString first = combos_[tab][0]->currentText();
        const QString last = combos_[tab][1]->currentText();
        const bool byCategory = byCategory_[tab]->isChecked();
        switch (tab) {
        case 0:
            byCategory ? arlistaNyomtat(first, last) : arlistaNevNyomtat(first, last);
            break;
        case 1:
            byCategory ? arlista2Nyomtat(first, last, net_->isChecked())
                       : arlista2NevNyomtat(first, last, net_->isChecked());
            break;
        default:
            arlista3Nyomtat(first, last, byCategory);
        }
    }

protected:
    // The font size and the stored position are applied before the window first appears.
    void showEvent(QShowEvent* e) override {
        applyFontSize(this);
        formPosRestore(this);
        QDialog::showEvent(e);
    }
    // done is reached on every close, by button or by the window's close, so the position is
    // stored each time.
    void done(int r) override {
        formPosStore(this);
        QDialog::done(r);
    }

private:
    // Zero-initialised, so every pointer is null until the constructor fills all three tabs.
    QComboBox* combos_[3][2] = {};
    QCheckBox* byCategory_[3] = {};
    QRadioButton* net_ = nullptr;
};

} // namespace

// Modal, parented to the active window, and destroyed when exec returns.
void arlistaAblak() {
    Tfrm_NyomArlista w(QApplication::activeWindow());
    w.exec();
}
