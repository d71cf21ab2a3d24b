// The packaging and EPR fee reports and their print dialog.
#include "reports/CsomagolasNyomtat.h"

#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/Inp.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/money/Decimal.h"
#include "foundation/text/Seged.h"
#include "master_data/CikkValaszt.h"
#include "reports/NyomKozos.h"
#include "reports/NyomValaszt.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <cmath>

using namespace rpt;

namespace {

// The same three-decimal pattern with digits grouped by three is passed as both patterns of
// formatWithPattern in weight(), for the material quantities.
const QString kWeight = QStringLiteral("### ### ##0.000");

// The flags are passed to the stored procedures as "I" or "N", the same letters the purchases
// statement tests on mozgas.konyvelve and mozgas.storno.
QString yn(bool b) {
    return b ? QStringLiteral("I") : QStringLiteral("N");
}

// The rows of a statement with the exact totals: per key of Inner (item),
// of Outer (document) and of the whole list.
Table withTotals(const QString& sql, const QVariantList& values, const QString& outer,
                 const QString& inner) {
    Table src = readTableExact(sql, values);
    QStringList cols = src.columns();
    // The three total columns come after the source's own columns, in this order; the second pass
    // appends the values to each row in the same order.
    cols << QStringLiteral("cikkossz") << QStringLiteral("bizossz") << QStringLiteral("mindossz");
    Table t(cols);
    QHash<QString, Decimal> innerSum, outerSum;
    Decimal all;
    // Joins the values of columns A and B with a \x01 between them, so "1","23" and "12","3" stay
    // apart. An empty column name adds an empty part. With Outer "azon" and Inner "cikkszam", a
    // row of document 12 and item A1 sums into inner key "12\x01A1" and outer key "12\x01". With
    // Outer empty, every row has outer key "\x01", so bizossz equals the grand total. With both
    // empty, cikkossz does too.
    auto keyOf = [&src](int r, const QString& a, const QString& b) {
        return (a.isEmpty() ? QString() : src.value(r, a).toString()) + QChar(1) +
               (b.isEmpty() ? QString() : src.value(r, b).toString());
    };
    // The first pass only adds up ossztermdij per key; a row's total can be written only after
    // every row has been read, hence the second pass.
    for (int r = 0; r < src.rowCount(); ++r) {
        const Decimal fee = Decimal::fromVariant(src.value(r, QStringLiteral("ossztermdij")));
        innerSum[keyOf(r, outer, inner)] = innerSum.value(keyOf(r, outer, inner)) + fee;
        outerSum[keyOf(r, outer, QString())] = outerSum.value(keyOf(r, outer, QString())) + fee;
        all = all + fee;
    }
    // Each row is copied and gets its groups' totals, so every row of one item or document carries
    // the same figures. The group footers and the summary can then read them from any row of the
    // group.
    for (int r = 0; r < src.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < src.columns().size(); ++c)
            row << src.value(r, c);
        // The sums go in as Decimal text, so no floating-point rounding comes between the exact
        // sum and the print.
        row << innerSum.value(keyOf(r, outer, inner)).toString()
            << outerSum.value(keyOf(r, outer, QString())).toString() << all.toString();
        t.addRow(row);
    }
    return t;
}

// The direction only chooses the caption's word; the dates are always written as yyyy.MM.dd.
QString periodCaption(bool purchases, const QDate& from, const QDate& to) {
    return (purchases ? QStringLiteral("Beszerzési időszak: ")
                      : QStringLiteral("Értékesítési időszak: ")) +
           from.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" - ") +
           to.toString(QStringLiteral("yyyy.MM.dd"));
}

QString titleOf(bool epr) {
    return epr ? QStringLiteral("Gyártói felelősség (EPR)")
               : QStringLiteral("Csomagolóanyag felhasználás");
}

QString ft(const QVariant& v) {
    return formatFt(Decimal::fromVariant(v));
}

QString weight(const QVariant& v) {
    return formatWithPattern(kWeight, kWeight, Decimal::fromVariant(v));
}

// The report's frame: furniture, period caption, column captions, detail.
// X positions: material, quantity, fee per unit, total.
void frame(Report& r, const QString& title, const QString& name, const QString& period,
           const QString& lastCaption) {
    listReportFurniture(r, title, name, 24);
    const double w = r.bodyWidth();
    Band& h = r.pageHeader;
    h.add(labelElement(QStringLiteral("lblIdoszak"), period, {0, 12, w, 4}))
        .setFont(QStringLiteral("Arial"), 9, true)
        .setTag(999);
    const QString captions[4] = {QStringLiteral("Csomagolóanyag"), QStringLiteral("Mennyiség"),
                                 QStringLiteral("Egységre"), lastCaption};
    // Each column starts where the previous one ends, and the widths 0.45 + 0.17 + 0.17 + 0.21
    // make up the whole body width.
    const double xs[4] = {0, w * 0.45, w * 0.62, w * 0.79};
    const double ws[4] = {w * 0.45, w * 0.17, w * 0.17, w * 0.21};
    // Only the material caption is left-aligned; the three numeric captions are right-aligned to
    // sit over their right-aligned fields.
    for (int i = 0; i < 4; ++i)
        h.add(labelElement(QStringLiteral("lblFej%1").arg(i), captions[i], {xs[i], 18, ws[i], 4}))
            .setBold()
            .align(i == 0 ? Qt::AlignLeft : Qt::AlignRight);
    h.add(lineElement(0, 23, w, 23));
    // The detail fields reuse the captions' x positions and widths, so each value falls under its
    // own caption.
    Band& d = r.detail();
    d.height = 4.5;
    d.add(fieldElement(QStringLiteral("csomanyag_nev"), {xs[0], 0, ws[0], 4}));
    d.add(fieldElement(QStringLiteral("mennyiseg"), {xs[1], 0, ws[1], 4}))
        .align(Qt::AlignRight)
        .formatWith(weight);
    d.add(fieldElement(QStringLiteral("termekdij"), {xs[2], 0, ws[2], 4}))
        .align(Qt::AlignRight)
        .formatWith(ft);
    d.add(fieldElement(QStringLiteral("ossztermdij"), {xs[3], 0, ws[3], 4}))
        .align(Qt::AlignRight)
        .formatWith(ft);
}

// A total line: caption at the left, the exact total of Column at the right.
void totalLine(Band& b, double w, const QString& caption, const QString& column) {
    // The rule and the total take the right 40% of the width, under the fee columns; the caption
    // takes the left 60%.
    b.height = 6;
    b.add(lineElement(w * 0.6, 0.5, w, 0.5));
    b.add(labelElement(QStringLiteral("lbl") + column, caption, {0, 1, w * 0.6, 4})).setBold();
    b.add(fieldElement(column, {w * 0.6, 1, w * 0.4, 4}))
        .setBold()
        .align(Qt::AlignRight)
        .formatWith(ft);
}

// The grand total comes from "mindossz" of the first row, since withTotals writes the same value
// on every row. With no rows, it prints 0. It is formatted here as fixed text, not as a field.
void summary(Report& r, const Table& rows, const QString& caption) {
    const double w = r.bodyWidth();
    Band& s = r.summary;
    s.height = 7;
    s.add(lineElement(0, 0.5, w, 0.5));
    s.add(labelElement(QStringLiteral("lblOsszesen"), caption, {0, 1.5, w * 0.6, 4.5}))
        .setBold()
        .setSize(10);
    const QVariant total =
        rows.rowCount() ? rows.value(0, QStringLiteral("mindossz")) : QVariant(0);
    s.add(textElement(ft(total), {w * 0.6, 1.5, w * 0.4, 4.5}))
        .setBold()
        .setSize(10)
        .align(Qt::AlignRight);
}

// The group breaks on the Key column. Its header shows the item's code, name and quantity, and its
// footer shows the item's exact total from "cikkossz".
void itemHeader(Report& r, const QString& key) {
    const double w = r.bodyWidth();
    Group& g = r.master.addGroupByColumn(QStringLiteral("grCikk"), key);
    g.header.height = 7;
    g.header.add(fieldElement(QStringLiteral("cikkszam"), {0, 1, w * 0.2, 5})).setBold();
    g.header.add(fieldElement(QStringLiteral("cikkszam_nev"), {w * 0.2, 1, w * 0.45, 5})).setBold();
    g.header.add(labelElement(QStringLiteral("lblCikkMenny"), QStringLiteral("Mennyiség"),
                              {w * 0.65, 1.5, w * 0.15, 4}));
    g.header.add(fieldElement(QStringLiteral("cikkmennyiseg"), {w * 0.8, 0, w * 0.2, 6}))
        .setBold()
        .setSize(14)
        .align(Qt::AlignRight)
        .formatWith([](const QVariant& v) { return formatDb(Decimal::fromVariant(v)); });
    totalLine(g.footer, w, QStringLiteral("Cikk összesen"), QStringLiteral("cikkossz"));
}

} // namespace

// Purchases are read with a direct statement. It takes booked, non-cancelled movements of kind 'B'
// in the period. Their lines are multiplied by each item's packaging quantities and summed per
// material: mennyiseg = db × cikkcsom.mennyiseg, and ossztermdij multiplies that by the material's
// termekdij. Sales come from sp_rpt_cikkcsomszla with the EPR flag. Both calls pass no outer or
// inner column, so only "mindossz" differs from a flat sum.
Table csomagolasSorok(bool epr, bool purchases, const QDate& from, const QDate& to) {
    if (purchases)
        return withTotals(
            QStringLiteral(
                "SELECT csomanyag.csomanyag_nev, csomanyag.csomanyag, csomanyag.termekdij, "
                "SUM(mozgas_sorok.db * cikkcsom.mennyiseg) AS mennyiseg, "
                "SUM(mozgas_sorok.db * cikkcsom.mennyiseg * csomanyag.termekdij) AS ossztermdij "
                "FROM mozgas JOIN mozgas_sorok ON (mozgas.mozgas = mozgas_sorok.mozgas) "
                "JOIN cikkcsom ON (mozgas_sorok.cikkszam = cikkcsom.cikkszam) "
                "JOIN csomanyag ON (cikkcsom.csomanyag = csomanyag.csomanyag) "
                "WHERE (mozgas.prntip = 'B') AND (mozgas.konyvelve = 'I') AND (mozgas.storno = "
                "'N') AND (mozgas.datum BETWEEN ? AND ?) "
                "GROUP BY csomanyag.csomanyag, csomanyag.csomanyag_nev, csomanyag.termekdij "
                "ORDER BY 1;"),
            {from, to}, QString(), QString());
    return withTotals(QStringLiteral("CALL sp_rpt_cikkcsomszla(?, ?, ?)"), {yn(epr), from, to},
                      QString(), QString());
}

// With Inner "cikkszam", "cikkossz" is the item's total, and "bizossz" is the whole list. The last
// argument is "I" for sales. An empty Item is what the dialog passes for every item.
Table csomagolasCikkSorok(bool epr, bool purchases, const QString& item, const QDate& from,
                          const QDate& to) {
    return withTotals(QStringLiteral("CALL sp_rpt_cikkcsombesz2(?, ?, ?, ?, ?)"),
                      {yn(epr), from, to, item, yn(!purchases)}, QString(),
                      QStringLiteral("cikkszam"));
}

// "cikkossz" is per document and item, and "bizossz" is per document ("azon"). The dialog passes
// -1 as Document when no single document was asked for.
Table csomagolasBizSorok(bool epr, bool purchases, const QString& item, const QDate& from,
                         const QDate& to, int document) {
    return withTotals(QStringLiteral("CALL sp_rpt_cikkcsombesz3(?, ?, ?, ?, ?, ?)"),
                      {yn(epr), from, to, item, document, yn(!purchases)}, QStringLiteral("azon"),
                      QStringLiteral("cikkszam"));
}

void csomagolasNyomtat(bool epr, bool purchases, const QDate& from, const QDate& to) {
    const Table rows = csomagolasSorok(epr, purchases, from, to);
    Report r;
    // A purchases report always gets the packaging-material title, whatever the EPR choice; only
    // the sales reports switch title by EPR.
    frame(r, purchases ? titleOf(false) : titleOf(epr),
          purchases ? QStringLiteral("QrCikkCsom") : QStringLiteral("qrCikkCsom"),
          periodCaption(purchases, from, to), QStringLiteral("Összesen (Ft)"));
    summary(r, rows, QStringLiteral("Összesen"));
    // The report gets its own copy of the rows as its data; runListReport also receives the rows.
    r.setData(std::make_shared<Table>(rows));
    runListReport(r, rows);
}

void csomagolasCikkNyomtat(bool epr, bool purchases, const QString& item, const QDate& from,
                           const QDate& to) {
    const Table rows = csomagolasCikkSorok(epr, purchases, item, from, to);
    Report r;
    frame(r, titleOf(epr), QStringLiteral("QrCikkCsom2"), periodCaption(purchases, from, to),
          QStringLiteral("Összesen (Ft)"));
    // Between the frame's page header and its detail lines, each item gets a header with its
    // quantity and a footer with its total.
    itemHeader(r, QStringLiteral("cikkszam"));
    summary(r, rows, QStringLiteral("Mindösszesen"));
    r.setData(std::make_shared<Table>(rows));
    runListReport(r, rows);
}

void csomagolasBizNyomtat(bool epr, bool purchases, const QString& item, const QDate& from,
                          const QDate& to, int document) {
    const Table rows = csomagolasBizSorok(epr, purchases, item, from, to, document);
    Report r;
    frame(r, titleOf(epr), QStringLiteral("QrCikkCsom3"), periodCaption(purchases, from, to),
          QStringLiteral("összesen (Ft)"));
    const double w = r.bodyWidth();
    // The outer group breaks on the document id. Its header shows the document string, the
    // customer and the issue date, and its footer shows "bizossz".
    Group& doc = r.master.addGroupByColumn(QStringLiteral("grBiz"), QStringLiteral("azon"));
    doc.header.height = 8;
    doc.header.add(fieldElement(QStringLiteral("bizstr"), {0, 1, w * 0.3, 6}))
        .setBold()
        .setSize(14);
    doc.header.add(fieldElement(QStringLiteral("ugyfel_nev"), {w * 0.3, 2, w * 0.4, 5}));
    doc.header.add(labelElement(QStringLiteral("lblKiadas"), QStringLiteral("Kiadás dátuma"),
                                {w * 0.7, 2, w * 0.15, 5}));
    doc.header.add(fieldElement(QStringLiteral("datum"), {w * 0.85, 1, w * 0.15, 6}))
        .setBold()
        .setSize(14)
        .align(Qt::AlignRight);
    totalLine(doc.footer, w, QStringLiteral("Bizonylat összesen"), QStringLiteral("bizossz"));
    // The item group breaks with the document too.
    Group& item2 = r.master.addGroup(QStringLiteral("grCikk"), [](const Context& c) {
        return QVariant(c.value(QStringLiteral("azon")).toString() + QChar(1) +
                        c.value(QStringLiteral("cikkszam")).toString());
    });
    item2.header.height = 7;
    item2.header.add(fieldElement(QStringLiteral("cikkszam"), {0, 1, w * 0.2, 5})).setBold();
    item2.header.add(fieldElement(QStringLiteral("cikkszam_nev"), {w * 0.2, 1, w * 0.45, 5}))
        .setBold();
    // Unlike itemHeader, the quantity here has normal size and no bold, in a 5 mm high field.
    item2.header.add(fieldElement(QStringLiteral("cikkmennyiseg"), {w * 0.8, 1, w * 0.2, 5}))
        .align(Qt::AlignRight)
        .formatWith([](const QVariant& v) { return formatDb(Decimal::fromVariant(v)); });
    totalLine(item2.footer, w, QStringLiteral("Cikk összesen"), QStringLiteral("cikkossz"));
    summary(r, rows, QStringLiteral("Mindösszesen"));
    r.setData(std::make_shared<Table>(rows));
    runListReport(r, rows);
}

Tfrm_CikkCsomNyom::Tfrm_CikkCsomNyom(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_CikkCsomNyom"));
    setWindowTitle(QStringLiteral("Termékdíjak - csomagoló anyagok nyomtatás"));
    auto* layout = new QVBoxLayout(this);
    auto* type = new QGroupBox(QStringLiteral("Típus"), this);
    auto* typeLayout = new QVBoxLayout(type);
    auto* fee = new QRadioButton(QStringLiteral("Termékdíj"), type);
    epr_ = new QRadioButton(QStringLiteral("EPR - Gyártói felelősség"), type);
    epr_->setObjectName(QStringLiteral("rbEpr"));
    fee->setChecked(true);
    typeLayout->addWidget(fee);
    typeLayout->addWidget(epr_);
    layout->addWidget(type);
    auto* dir = new QGroupBox(QStringLiteral("Irány"), this);
    auto* dirLayout = new QVBoxLayout(dir);
    purchases_ = new QRadioButton(QStringLiteral("Beszerzés (bevétjegyek)"), dir);
    auto* sales = new QRadioButton(QStringLiteral("Értékesítés (számlák)"), dir);
    sales->setChecked(true);
    dirLayout->addWidget(purchases_);
    // Sales is checked and the group is then disabled, so purchases_ stays unchecked from the
    // dialog and run() always passes purchases as false.
    dirLayout->addWidget(sales);
    // Every report of this dialog is a sales report.
    dir->setEnabled(false);
    layout->addWidget(dir);
    auto* kindBox = new QGroupBox(QStringLiteral("Típus"), this);
    auto* kindLayout = new QVBoxLayout(kindBox);
    // The button ids run 0 to 5 in the order of the captions below, and run() switches on exactly
    // these ids.
    kinds_ = new QButtonGroup(this);
    const QStringList kinds = {QStringLiteral("Összegző lista"),
                               QStringLiteral("Összegzés cikkenként"),
                               QStringLiteral("Összegzés egy cikkre"),
                               QStringLiteral("Bizonylatra részletes"),
                               QStringLiteral("Bizonylatra részletes, egy cikk"),
                               QStringLiteral("Bizonylatra részletes, egy bizonylat")};
    for (int i = 0; i < kinds.size(); ++i) {
        auto* b = new QRadioButton(kinds[i], kindBox);
        kinds_->addButton(b, i);
        kindLayout->addWidget(b);
    }
    // The first kind starts checked, so checkedId() has a valid id from the start.
    kinds_->button(0)->setChecked(true);
    layout->addWidget(kindBox);
    auto* period = new QGroupBox(QStringLiteral("Időszak"), this);
    auto* pl = new QGridLayout(period);
    from_ = new QDateEdit(QDate::currentDate(), period);
    to_ = new QDateEdit(QDate::currentDate(), period);
    from_->setObjectName(QStringLiteral("dtTol"));
    to_->setObjectName(QStringLiteral("dtIg"));
    for (QDateEdit* e : {from_, to_}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    }
    pl->addWidget(from_, 0, 0);
    pl->addWidget(to_, 0, 1);
    // Each button fills both date editors from today's date through setPeriod.
    const std::pair<const char*, Period> buttons[] = {{"Csak a mai nap", Period::Today},
                                                      {"Ez a hét", Period::Week},
                                                      {"Ez a hónap", Period::Month},
                                                      {"Múlt hónap", Period::LastMonth},
                                                      {"Idén", Period::Year}};
    int col = 0;
    for (const auto& [caption, p] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(caption), period);
        b->setAutoDefault(false);
        // Structured bindings cannot be captured by a lambda before C++20, so the period is copied
        // into a plain variable for the capture.
        const Period which = p;
        connect(b, &QPushButton::clicked, this,
                [this, which] { setPeriod(which, QDate::currentDate()); });
        // The buttons start at row 1, under the dates, three to a row: the five go to (1,0),
        // (1,1), (1,2), (2,0) and (2,1).
        pl->addWidget(b, 1 + col / 3, col % 3);
        ++col;
    }
    layout->addWidget(period);
    auto* box = new QDialogButtonBox(this);
    // OK has the action role, not the accept role, so a click runs the report without closing the
    // dialog. Only Bezár closes it.
    auto* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::ActionRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* close = box->addButton(QStringLiteral("Bezár"), QDialogButtonBox::RejectRole);
    // With auto-default off, Enter in a date editor does not press either button.
    ok->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &Tfrm_CikkCsomNyom::run);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(box);
    installDialogKeys(this, ok);
}

// Qt's dayOfWeek runs from Monday = 1 to Sunday = 7. On a Thursday (4), Week goes back 3 days to
// Monday and ends 6 days later on Sunday. Month ends a day before the next month's first day, so
// it spans 28 to 31 days as the month has. LastMonth starts a month before this month's first day
// and ends the day before it; in January, this crosses into December of the previous year.
void Tfrm_CikkCsomNyom::setPeriod(Period p, const QDate& today) {
    QDate from = today, to = today;
    switch (p) {
    case Period::Today:
        break;
    case Period::Week:
        from = today.addDays(1 - today.dayOfWeek());
        to = from.addDays(6);
        break;
    case Period::Month:
        from = QDate(today.year(), today.month(), 1);
        to = from.addMonths(1).addDays(-1);
        break;
    case Period::LastMonth:
        from = QDate(today.year(), today.month(), 1).addMonths(-1);
        to = QDate(today.year(), today.month(), 1).addDays(-1);
        break;
    case Period::Year:
        from = QDate(today.year(), 1, 1);
        to = QDate(today.year(), 12, 31);
        break;
    }
    from_->setDate(from);
    to_->setDate(to);
}

// Every choice is read when OK is pressed, so changes made after a report are taken by the next
// one.
void Tfrm_CikkCsomNyom::run() {
    const bool epr = epr_->isChecked();
    const bool purchases = purchases_->isChecked();
    const QDate from = from_->date(), to = to_->date();
    // This gives the code chosen in the item picker; it stays empty when none is chosen, and the
    // cases that need an item then print nothing.
    auto pickItem = [] {
        QString chosen;
        cikkValasztKod(QString(), 0, QStringLiteral("HUF"), chosen);
        return chosen;
    };
    switch (kinds_->checkedId()) {
    case 0:
        csomagolasNyomtat(epr, purchases, from, to);
        break;
    case 1:
        // No item code is given here, so every item is listed, grouped by item.
        csomagolasCikkNyomtat(epr, purchases, QString(), from, to);
        break;
    case 2:
        if (const QString item = pickItem(); !item.isEmpty())
            csomagolasCikkNyomtat(epr, purchases, item, from, to);
        break;
    case 3:
        csomagolasBizNyomtat(epr, purchases, QString(), from, to, -1);
        break;
    case 4:
        if (const QString item = pickItem(); !item.isEmpty())
            csomagolasBizNyomtat(epr, purchases, item, from, to, -1);
        break;
    case 5: {
        // A cancelled prompt prints nothing. The entered number is rounded to no decimals and
        // reaches the report as an int through its text.
        Decimal id(0);
        if (inpQty(QStringLiteral("Bizonylat azonosító"),
                   QStringLiteral("Add meg a bizonylat azonosítót!"), id, true))
            csomagolasBizNyomtat(epr, purchases, QString(), from, to,
                                 id.rounded(0).toString().toInt());
        break;
    }
    default:
        break;
    }
}

// The saved position is restored before the dialog is first shown.
void Tfrm_CikkCsomNyom::showEvent(QShowEvent* e) {
    dialogPosLoad(this);
    QDialog::showEvent(e);
}

// done() is the common exit of accept, reject and close, so the position is saved however the
// dialog ends.
void Tfrm_CikkCsomNyom::done(int r) {
    dialogPosSave(this);
    QDialog::done(r);
}

// Modal: it returns only when the dialog is closed with Bezár or Escape.
void cikkCsomNyomAblak(QWidget* parent) {
    Tfrm_CikkCsomNyom f(parent);
    f.exec();
}
