// The payment behaviour window of one customer.
#include "reports/FizHajl.h"

#include "exports/Hatarolt.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlText.h"
#include "foundation/text/Seged.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

Tfrm_FizHajl::Tfrm_FizHajl(int ugyfel, const QDate& from, const QDate& to, QWidget* parent)
    : TBongeszo(QStringLiteral("frm_FizHajl"), QStringLiteral("Fizetési hajlandóság"), parent) {
    // The list has no search: the box stays out of sight.
    search_->hide();
    // The export takes listSql(), the statement with its values written in, so it gets the grid's
    // condition and order.
    addCommand("aExcelbe", QStringLiteral("Excelbe..."), QStringLiteral("Ctrl+E"),
               [this] { hataroltExportSql(listSql(), QString(), QString(), false, this); });
    addCommand("aBezar", QStringLiteral("Bezár"), QStringLiteral("Esc"), [this] { reject(); });
    // The statement is given in its parts: the select, a base condition and the order. "szla" is
    // the row key. The column widths 6 × 0.15 + 0.10 fill the whole width.
    setList({QStringLiteral("SELECT * FROM vw_fizhajl"), QStringLiteral("WHERE ugyfel > 0"),
             QStringLiteral("ORDER BY szla;")},
            QStringLiteral("szla"),
            {{QStringLiteral("szlastr"), QStringLiteral("Számlaszám"), 0.15},
             {QStringLiteral("dat_kiadva"), QStringLiteral("Kiadás dátum"), 0.15},
             {QStringLiteral("fiztip_nev"), QStringLiteral("Fiz.típus"), 0.15},
             {QStringLiteral("dat_fizhat"), QStringLiteral("Fiz.hat."), 0.15},
             {QStringLiteral("dat_fizetve"), QStringLiteral("Fizetve"), 0.15},
             {QStringLiteral("brutto"), QStringLiteral("Bruttó"), 0.15, 0, TColKind::Money},
             {QStringLiteral("napok"), QStringLiteral("Napok"), 0.10}});
    // The sort field matches the statement's ORDER BY, so the first sort state agrees with the
    // rows as opened.
    sortField_ = QStringLiteral("szla");
    heading_->setText(
        sqlStr(QStringLiteral("SELECT ugyfel_nev FROM ugyfel WHERE ugyfel = ?;"), {ugyfel}, {}));
    period_->setText(periodText(from, to));
    // The BETWEEN is split over two add calls so that each date binds to its own placeholder, in
    // order after the customer. Both ends are included.
    list_->setWhere(SqlBuilder()
                        .add(QStringLiteral("(ugyfel = ?)"), ugyfel)
                        .add(QStringLiteral(" AND (dat_kiadva BETWEEN ?"), from)
                        .add(QStringLiteral(" AND ?)"), to)
                        .cond());
    // The list is opened only after the condition is set, so the first read is already limited to
    // the customer and the period.
    reopen();
}

void fizHajlAblak(int ugyfel, const QDate& from, const QDate& to) {
    Tfrm_FizHajl w(ugyfel, from, to, QApplication::activeWindow());
    w.exec();
}
