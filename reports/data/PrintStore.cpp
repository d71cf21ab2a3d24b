// The bound statements of the document prints and the PDF copy.
#include "reports/data/PrintStore.h"

#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"
#include "reports/engine/DataSource.h"

#include <QSqlQuery>
#include <algorithm>

namespace printdata {

namespace {

QString headerText(const QString& column, int szla) {
    // The column comes from the callers below, never from input.
    return SqlStr(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM szla WHERE szla = ?"),
                  {szla}, QString());
}

} // namespace

bool PrintStore::hasSerialNumbers(int szla) const {
    return SqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_sor_gyszam WHERE szla = ?"), {szla},
                  0) > 0;
}

QString PrintStore::customerEmail(int szla) const {
    return SqlStr(QStringLiteral("SELECT ugyfel.emil FROM szla JOIN ugyfel ON (szla.ugyfel = "
                                 "ugyfel.ugyfel) WHERE szla.szla = ?"),
                  {szla}, QString());
}

int PrintStore::customerLanguage(int szla) const {
    return SqlInt(QStringLiteral("SELECT ugyfel.nyelv FROM szla JOIN ugyfel ON (szla.ugyfel = "
                                 "ugyfel.ugyfel) WHERE szla.szla = ?"),
                  {szla}, 0);
}

QString PrintStore::booked(int szla) const {
    return headerText(QStringLiteral("konyvelve"), szla);
}

QString PrintStore::cancelled(int szla) const {
    return headerText(QStringLiteral("storno"), szla);
}

QString PrintStore::kind(int szla) const {
    return headerText(QStringLiteral("szlatip"), szla);
}

int PrintStore::paymentType(int szla) const {
    return SqlInt(QStringLiteral("SELECT fiztip FROM szla WHERE szla = ?"), {szla}, -1);
}

bool PrintStore::chequePayment(int fiztip) const {
    return isYes(
        SqlStr(QStringLiteral("SELECT csekkes FROM fiztip WHERE fiztip = ?"), {fiztip}, QString()));
}

int PrintStore::printCount(int szla) const {
    return SqlInt(QStringLiteral("SELECT nyomtatva FROM szla WHERE szla = ?"), {szla}, 0);
}

void PrintStore::addPrints(int szla, int copies) {
    docdata::DocumentStore().addPrints(szla, copies,
                                       SzlaMunka(szla, QStringLiteral("nyomtatásának számolása")));
}

int PrintStore::newestDocumentOf(int ugyfel) const {
    return SqlInt(QStringLiteral("SELECT MAX(szla) FROM szla WHERE ugyfel = ?"), {ugyfel}, 0);
}

void PrintStore::recomputeTotals(int szla) {
    SqlExec(QStringLiteral("CALL sp_szlaosszbeall(?)"), {szla});
}

void PrintStore::storePdf(int szla, const QByteArray& pdf) {
    db::RunTransaction(SzlaMunka(szla, QStringLiteral("PDF másolatának mentése")), [&] {
        const bool exists =
            SqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_pdf WHERE szla = ? FOR UPDATE"),
                   {szla}, 0) > 0;
        // The copy of a booked document is final: the database refuses to
        // replace it, so the first one stays.
        const bool booked =
            SqlStr(QStringLiteral("SELECT konyvelve FROM szla WHERE szla = ? LOCK IN SHARE MODE"),
                   {szla}, QString()) == toSql(DocState::Booked);
        if (exists && booked)
            return;
        if (exists)
            SqlExec(QStringLiteral("UPDATE szla_pdf SET pdf = ?, rogzitve = NOW() WHERE szla = ?"),
                    {pdf, szla});
        else
            SqlExec(QStringLiteral("INSERT INTO szla_pdf (pdf, szla) VALUES (?, ?)"), {pdf, szla});
    });
}

void PrintStore::markSent(int szla) {
    docdata::DocumentStore().markSent(szla, SzlaMunka(szla, QStringLiteral("küldöttnek jelölése")));
}

std::shared_ptr<rpt::Table> PrintStore::serialNumbers(int szla) const {
    return ReadTableBound(QStringLiteral("SELECT sor, gyszam FROM szla_sor_gyszam WHERE szla = ? "
                                         "ORDER BY sor, szla_sor_gyszam"),
                          {szla});
}

std::shared_ptr<rpt::Table> ReadTableBound(const QString& sql, const QVariantList& values) {
    QSqlQuery q(MainDb());
    q.setForwardOnly(true);
    ExecBound(q, sql, values);
    auto t = std::make_shared<rpt::Table>(rpt::Table::fromQuery(q));
    q.finish();
    // A procedure's call leaves its status result behind its rows.
    while (q.nextResult()) {
    }
    return t;
}

} // namespace printdata
