// Links a final invoice to the advance invoices it settles.
#include "documents/ElolegKeres.h"

#include "documents/data/BoundQuery.h"
#include "documents/data/DocumentStore.h"
#include "foundation/money/Amounts.h"
#include "foundation/money/Decimal.h"

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/text/Seged.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

Tfrm_ElolegKeres::Tfrm_ElolegKeres(int szla, QWidget* parent) : QDialog(parent), szla_(szla) {
    setObjectName(QStringLiteral("frm_ElolegKeres"));
    setWindowTitle(QStringLiteral("Eredeti előlegszámla kiválasztás"));
    auto* lay = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Előleg sor"), this);
    auto* boxLay = new QVBoxLayout(box);
    line_ = new QLabel(box);
    boxLay->addWidget(line_);
    lay->addWidget(box);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("search"));
    lay->addWidget(search_);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    model_ = new QSqlQueryModel(this);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    lay->addWidget(grid_);
    cut_ = new QLabel(
        QStringLiteral("Csak az első %1 sor látszik, a keresés szűkíti a listát.").arg(kMaxRows),
        this);
    cut_->setObjectName(QStringLiteral("lbKorlat"));
    cut_->hide();
    lay->addWidget(cut_);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Rendben"), this);
    ok->setObjectName(QStringLiteral("btRendben"));
    auto* cancel = new QPushButton(QStringLiteral("Mégsem"), this);
    cancel->setObjectName(QStringLiteral("btMegsem"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { rendben(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableView::doubleClicked, this, [this] { rendben(); });
    connect(search_, &QLineEdit::textChanged, this, &Tfrm_ElolegKeres::search);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int col) { sortBy(model_->record().fieldName(col)); });

    // Reads the first deduction line of the draft to get its line number and customer. If the
    // draft has none, sor_ and ugyfel_ stay 0 and the list is filtered on customer 0.
    QSqlQuery q(mainDb());
    // HighPrecision keeps the quantity and unit price exact for Decimal::fromVariant instead of
    // passing them through double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    execBound(q, QStringLiteral("SELECT * FROM vw_pireleloleg WHERE szla = ? ORDER BY 1;"),
              QVariantList{szla_}, QString());
    if (q.next()) {
        sor_ = q.value(QStringLiteral("sor")).toInt();
        ugyfel_ = q.value(QStringLiteral("ugyfel")).toInt();
        line_->setText(
            QStringLiteral("Sor: %1   Megnevezés: %2   Mennyiség: %3   Egységár: %4")
                .arg(sor_)
                .arg(q.value(QStringLiteral("cikkszam_nev")).toString())
                .arg(shownNumber(QString(), Decimal::fromVariant(q.value(QStringLiteral("db")))))
                .arg(shownNumber(QString(),
                                 Decimal::fromVariant(q.value(QStringLiteral("egysar"))))));
    }
    sql_ = {QStringLiteral("SELECT szla, ugyfel, szlastr, dat_kiadva, sor, eloleg, cikkszam_nev, "
                           "db, egysar FROM vw_pirelelolegkeres"),
            QStringLiteral("WHERE (1=1)"), QStringLiteral("ORDER BY 1, 2")};
    // Before any search, the only filter is the customer, bound as a value rather than pasted into
    // the text.
    where_ = SqlBuilder().add(QStringLiteral("(ugyfel = ?)"), ugyfel_).cond();
    sqlSetWhere(sql_, where_.text, true);
    reopen();
}

void Tfrm_ElolegKeres::reopen() {
    // The search words and the customer travel as bound values; a customer
    // with very many advance lines shows the first ones of the order, and
    // the search finds the rest.
    QString text = sql_.join(QLatin1Char('\n')).trimmed();
    // Trailing semicolons are cut so that the LIMIT clause can be appended to the statement.
    while (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    QSqlQuery q(mainDb());
    // Asks for one row more than is shown. That extra row only signals that the list was cut: with
    // kMaxRows 200, getting 201 rows sets cut, and row index 200 is hidden.
    execBound(q, text + QStringLiteral(" LIMIT ") + QString::number(kMaxRows + 1), where_.values);
    model_->setQuery(std::move(q));
    if (model_->lastError().isValid())
        throw SqlError::fromQt(model_->lastError());
    // Everything fetched is loaded, so rowCount() gives the real number (at most kMaxRows + 1)
    // that cut() and rowCount() rely on.
    while (model_->canFetchMore())
        model_->fetchMore();
    const bool cut = model_->rowCount() > kMaxRows;
    grid_->setRowHidden(kMaxRows, cut);
    cut_->setVisible(cut);
    // The nine captions follow the column order of the SELECT. Columns 0, 1 and 5 (szla, ugyfel,
    // eloleg) have no caption and are hidden below.
    static const char* captions[] = {"", "",       "Számlaszám", "Dátum",   "Sor",
                                     "", "Előleg", "Mennyiség",  "Egységár"};
    for (int i = 0; i < 9; ++i)
        model_->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(captions[i]));
    grid_->setColumnHidden(0, true);
    grid_->setColumnHidden(1, true);
    grid_->setColumnHidden(5, true);
    if (model_->rowCount() > 0)
        setCurrentRow(0);
}

void Tfrm_ElolegKeres::search(const QString& text) {
    // The word filter on szlastr and cikkszam_nev is added to the customer condition, so a search
    // never reaches other customers.
    where_ = SqlBuilder::allOf({SqlBuilder().add(QStringLiteral("ugyfel = ?"), ugyfel_).cond(),
                                likeWordsCondition(QStringLiteral("szlastr;cikkszam_nev"), text)});
    sqlSetWhere(sql_, where_.text, true);
    reopen();
    // After filtering, it moves to the first shown row whose sort column starts with the typed
    // text. It stops at rowCount(), so the hidden extra row is never chosen.
    for (int r = 0; r < rowCount(); ++r) {
        if (model_->record(r).value(sortField_).toString().startsWith(text, Qt::CaseInsensitive)) {
            setCurrentRow(r);
            break;
        }
    }
}

void Tfrm_ElolegKeres::sortBy(const QString& field) {
    // A header click outside the record's fields gives an empty name and is ignored.
    if (field.isEmpty())
        return;
    sortField_ = field;
    sqlSetOrder(sql_, field);
    reopen();
}

int Tfrm_ElolegKeres::rowCount() const {
    return qMin(model_->rowCount(), kMaxRows);
}

bool Tfrm_ElolegKeres::cut() const {
    return model_->rowCount() > kMaxRows;
}

void Tfrm_ElolegKeres::setCurrentRow(int row) {
    // Column 2 is used because columns 0 and 1 are hidden.
    grid_->setCurrentIndex(model_->index(row, 2));
}

int Tfrm_ElolegKeres::currentSzla() const {
    const int row = grid_->currentIndex().row();
    // With no current row it returns 0, which rendben() treats as no choice.
    if (row < 0)
        return 0;
    return model_->record(row).value(QStringLiteral("szla")).toInt();
}

bool Tfrm_ElolegKeres::rendben() {
    if (currentSzla() == 0)
        return false;
    accept();
    return true;
}

bool elolegSzlaValaszt(int szla) {
    // There is one window per deduction line. Each pass builds a new window, which reads the
    // view's first line again. With no lines the loop does not run and the result is true.
    const int n = docdata::firstInt(
        QStringLiteral("SELECT COUNT(*) FROM vw_pireleloleg WHERE szla = ?"), {szla}, 0);
    for (int i = 0; i < n; ++i) {
        Tfrm_ElolegKeres w(szla);
        // On a cancel it stops at once. Links stored in earlier passes are kept.
        if (w.exec() != QDialog::Accepted)
            return false;
        docdata::DocumentStore().setAdvanceLink(szla, w.sor(), w.currentSzla());
    }
    return true;
}
