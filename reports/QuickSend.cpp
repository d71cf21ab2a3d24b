// The QuickSend list with its mail jobs and SMS export, and the sent-mail log.
#include "reports/QuickSend.h"

#include "exports/Hatarolt.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/dialogs/Inp.h"
#include "foundation/money/Decimal.h"
#include "foundation/text/GridShares.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "reports/SzlaNyomtat.h"
#include "reports/data/PrintStore.h"
#include "reports/engine/DataSource.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The rows of a CALL with its arguments bound.
void fillFromCall(QStandardItemModel* m, const QString& call, const QVariantList& values,
                  const QStringList& fields, const QStringList& titles) {
    // clear() drops the headers as well as the rows, so the titles are set again on every fill.
    m->clear();
    m->setHorizontalHeaderLabels(titles);
    const auto rows = printdata::readTableBound(call, values);
    for (int r = 0; r < rows->rowCount(); ++r) {
        QList<QStandardItem*> row;
        // Columns follow the order of fields, so titles must list their captions in that same
        // order.
        for (const QString& f : fields) {
            auto* i = new QStandardItem(rows->value(r, f).toString());
            i->setEditable(false);
            row << i;
        }
        m->appendRow(row);
    }
}

} // namespace

bool szamlaszamTartomany(const QString& firstPrompt, Decimal first, const QString& lastPrompt,
                         Decimal last, int& tol, int& ig) {
    const QString caption = QStringLiteral("Számlaszám tartomány");
    // A cancelled first question skips the second; tol and ig are written only when both were
    // answered.
    if (!inpFloat(caption, firstPrompt, first) || !inpFloat(caption, lastPrompt, last))
        return false;
    // A number typed with a fraction is taken as the nearest whole one; one
    // beyond every invoice number stands for the farthest one.
    auto whole = [](const Decimal& v) {
        // A half goes to the even number (4,5 is 4, 5,5 is 6).
        const Decimal nearest = v.rounded(0);
        // When rounded(0) takes a half up to an odd number, the gap is exactly half and u steps
        // back to the even one: 4,5 gives 5, then 4; -4,5 gives -5, then -4.
        Decimal::Units u = nearest.units();
        if (u % 2 != 0 && (v - nearest).abs() == Decimal::fromUnits(5, 1))
            u += v.isNegative() ? 1 : -1;
        // The result is clamped so it fits an int: 99999999999 becomes 2000000000.
        const Decimal::Units lim = 2000000000;
        return int(u > lim ? lim : u < -lim ? -lim : u);
    };
    tol = whole(first);
    ig = whole(last);
    return true;
}

bool quickSendTartomany(int& tol, int& ig) {
    return szamlaszamTartomany(QStringLiteral("Add meg a kezdő számlaszámot"), 1,
                               QStringLiteral("Add meg az utolsó számlaszámot"), 99999, tol, ig);
}

Tfrm_QuickSend::Tfrm_QuickSend(int tol, int ig, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tfrm_QuickSend"));
    setWindowTitle(QStringLiteral("QuickSend: E-mail, SMS küldés"));
    auto* main = new QVBoxLayout(this);
    model_ = new QStandardItemModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->horizontalHeader()->setStretchLastSection(true);
    main->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    // Each button is named, added to the row in call order, and runs its function on a click.
    auto button = [&](const char* name, const QString& caption, std::function<void()> run) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, run);
        return b;
    };
    // The list is read again only when both range questions were answered.
    button("Szamlaszamok", QStringLiteral("Számlaszámok"), [this] {
        int a = 0, b = 0;
        if (quickSendTartomany(a, b))
            megnyit(a, b);
    });
    button("Email", QStringLiteral("E-mail küldés"), [this] { emailKuldes(); });
    button("Sms", QStringLiteral("SMS küldés"), [this] { smsExport(); });
    // The Excel button runs the same delimited export as the SMS button.
    button("Excel", QStringLiteral("Excel export"), [this] { smsExport(); });
    auto* close = button("Bezar", QStringLiteral("Bezár"), [this] { reject(); });
    close->setShortcut(Qt::Key_Escape);
    main->addLayout(buttons);
    // The first fill uses the range passed to the constructor.
    megnyit(tol, ig);
    resize(820, 480);
}

void Tfrm_QuickSend::megnyit(int tol, int ig) {
    fillFromCall(model_, QStringLiteral("CALL sp_quicksend(?, ?)"), {tol, ig},
                 {QStringLiteral("szlaszam"), QStringLiteral("ugyfel_nev"), QStringLiteral("mobil"),
                  QStringLiteral("emil"), QStringLiteral("brutto"), QStringLiteral("szla")},
                 {QStringLiteral("Számla"), QStringLiteral("ügyfél"), QStringLiteral("mobil"),
                  QStringLiteral("E-mail"), QStringLiteral("Bruttó"), QStringLiteral("szla")});
    // Column 5 holds the document key (szla); it is hidden but emailKuldes reads it to name the
    // invoice.
    grid_->setColumnHidden(5, true);
}

int Tfrm_QuickSend::emailKuldes() {
    if (!msgYesNo(QStringLiteral("Valóban generáljam a QuickSend program részére az E-mail-eket?"),
                  QStringLiteral("Megerősítés"), this))
        return 0;
    int n = 0;
    for (int r = 0; r < model_->rowCount(); ++r) {
        // Column 3 is the e-mail address; rows without one write no job and are not counted.
        const QString emil = model_->item(r, 3)->text().trimmed();
        if (emil.isEmpty())
            continue;
        // The job names the listed invoice by its key, its number five digits wide.
        const QString szam =
            QStringLiteral("%1").arg(model_->item(r, 0)->text().toInt(), 5, 10, QLatin1Char('0'));
        const Result<void> sent = quickSendSzlaKuld(model_->item(r, 5)->text().toInt(), emil, szam);
        if (!sent.ok()) {
            msgError(sent.error(), this);
            // The first failed job is shown and stops the loop; jobs written before it remain, and
            // n counts only those.
            break;
        }
        ++n;
    }
    // Afterwards the cursor returns to the first row, whatever row was current before.
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
    return n;
}

void Tfrm_QuickSend::smsExport() {
    // The export takes the model's rows and columns as the grid shows them, proposing the file
    // name SMS-exp.csv.
    hataroltExport(model_, QStringLiteral("SMS-exp.csv"), false, this);
}

Tfrm_MozgasKuldve::Tfrm_MozgasKuldve(int mozgas, bool ezszamla, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tfrm_MozgasKuldve"));
    setWindowTitle(QStringLiteral("Levelek küldése"));
    auto* main = new QVBoxLayout(this);
    model_ = new QStandardItemModel(this);
    // The second argument is "I" when ezszamla is true, else "N".
    fillFromCall(model_, QStringLiteral("CALL sp_mozgaskuldve(?, ?)"),
                 {mozgas, ezszamla ? QStringLiteral("I") : QStringLiteral("N")},
                 {QStringLiteral("mozgas_kuldve"), QStringLiteral("emil"),
                  QStringLiteral("felhasznalo"), QStringLiteral("rogzitve")},
                 {QStringLiteral("Azonosító"), QStringLiteral("E-mail"),
                  QStringLiteral("Felhasználó"), QStringLiteral("Küldve")});
    for (int r = 0; r < model_->rowCount(); ++r) {
        // Send times that parse as ISO dates are shown as yyyy.MM.dd hh:mm; any other text is left
        // as it came.
        const QDateTime t = QDateTime::fromString(model_->item(r, 3)->text(), Qt::ISODate);
        if (t.isValid())
            model_->item(r, 3)->setText(t.toString(QStringLiteral("yyyy.MM.dd hh:mm")));
    }
    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setModel(model_);
    grid->setSortingEnabled(true);
    // The four columns share the width 10, 50, 20 and 20 percent.
    gridColumnShares(grid, {0.1, 0.5, 0.2, 0.2});
    gridMarkColumn(grid, 0);
    // The column sorted by is the marked one.
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid,
            [grid](int column) { gridMarkColumn(grid, column); });
    main->addWidget(grid, 1);
    auto* close = new QAction(QStringLiteral(" Bezárás "), this);
    close->setObjectName(QStringLiteral("aBezar"));
    close->setShortcut(Qt::Key_Escape);
    addAction(close);
    connect(close, &QAction::triggered, this, [this] {
        // LastAction records this window's name and the action before the dialog closes.
        LastAction = objectName() + QStringLiteral(".aBezar");
        reject();
    });
    auto* b = new QPushButton(close->text(), this);
    // The button triggers the same action, so a click and Escape both record LastAction.
    connect(b, &QPushButton::clicked, close, &QAction::trigger);
    main->addWidget(b);
    resize(640, 400);
}

void quickSendKuld() {
    int tol = 0, ig = 0;
    // A cancelled range question opens no window.
    if (!quickSendTartomany(tol, ig))
        return;
    Tfrm_QuickSend w(tol, ig, QApplication::activeWindow());
    w.exec();
}

void kuldesNaplo(int mozgas, bool ezszamla) {
    Tfrm_MozgasKuldve w(mozgas, ezszamla, QApplication::activeWindow());
    w.exec();
}
