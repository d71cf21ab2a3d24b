// The SQL of the document lists and outputs that the document store hands out.
#include "documents/data/DocumentLists.h"

#include "documents/data/KindProperties.h"
#include "foundation/db/KozosDB.h"

#include <QList>
#include <QSqlRecord>

namespace docdata {

QStringList documentListLines() {
    return {QStringLiteral("SELECT"), QStringLiteral(" szla.*,"),
            QStringLiteral(" fiztip.pirel pirelfiztip,"),
            // A cancelled document and one of a kind that cancels owe nothing.
            QStringLiteral(" IF((szla.storno = 'I') OR szla.szlatip IN (SELECT t.szlatip FROM "
                           "szlatip t WHERE t.sztorno = 'I'), 0, szla.brutto + szla.kerek - "
                           "szla.penzfizetve) "
                           "AS hatralek"),
            QStringLiteral("FROM szla"),
            QStringLiteral(" LEFT JOIN fiztip ON (szla.fiztip = fiztip.fiztip)"),
            // Replaced by the view's condition before the list opens.
            QStringLiteral("WHERE (szla.szla > 0)"), QStringLiteral("ORDER BY szla DESC;")};
}

// Without the bound the server passes every newer document (this year's,
// when last year's numbers are typed) before the first one found. Every
// number that starts with the text has a head (table szla_szamfej) that
// starts with the text or that the text starts with; the heads are few, and
// the server reads the bound while it plans the statement, as a range of the
// key. No bound (the highest key there can be) when a name starts with the
// text or the text may stand inside a name or a number; none at all for a
// text shorter than a search piece or one with a wildcard, which the search
// reads as it did.
SqlCond numberStartBound(const QString& list, const QString& text) {
    const QString lead = leadPiece(text);
    if (lead.isEmpty() || list.isEmpty() || text.contains(QLatin1Char('%')) ||
        text.contains(QLatin1Char('_')))
        return SqlCond();
    SqlBuilder b;
    b.add(QStringLiteral("szla.szla <= (CASE WHEN EXISTS (SELECT 1 FROM kereso_belso "
                         "WHERE lista = ?"),
          list)
        .add(QStringLiteral(" AND harmas = ?)"), lead)
        .add(QStringLiteral(" OR EXISTS (SELECT 1 FROM szla n WHERE n.ugyfel_nev LIKE ?)"),
             likeStarts(text))
        .add(QStringLiteral(" THEN 2147483647 ELSE (SELECT COALESCE(MAX(f.szla_max), 0) "
                            "FROM szla_szamfej f WHERE (f.fej LIKE ?)"),
             likeStarts(text));
    // The heads that the text starts with: each shorter start of the text as
    // a whole head (a head holds at most the 50 characters of a number).
    const QList<uint> cps = text.toUcs4();
    for (qsizetype n = 1; n < cps.size() && n <= 50; ++n) {
        QString start = QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()), n);
        start.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        b.add(QStringLiteral(" OR (f.fej LIKE ?)"), start);
    }
    b.add(QStringLiteral(") END)"));
    return b.cond();
}

QStringList storeUploadLines() {
    // Which kinds go to the store, once booked or in any state, is read from
    // the columns of the document's kind row.
    return {QStringLiteral("SELECT szla.szla, szla.szlastr, szla.ugyfel, szla.ugyfel_nev, "
                           "COALESCE(o.netto, 0) AS netto, COALESCE(o.brutto, 0) AS brutto, "
                           "szlatip.szlatip_nev AS leiras"),
            QStringLiteral("FROM szla JOIN ugyfel ON (szla.ugyfel = ugyfel.ugyfel) JOIN szlatip ON "
                           "(szla.szlatip = szlatip.szlatip) LEFT JOIN vw_szlaosszeg o ON (o.szla "
                           "= szla.szla)"),
            QStringLiteral("WHERE (ugyfel.kellvestora = 'I') AND (((szla.konyvelve = "
                           "'I') AND (szlatip.%1 = 'I')) OR (szlatip.%2 = 'I'))")
                .arg(kindFlagColumn(KindFlag::StoredWhenBooked),
                     kindFlagColumn(KindFlag::StoredInAnyState)),
            QStringLiteral("ORDER BY szla;")};
}

QString itemHistorySource() {
    return QStringLiteral(
        "(SELECT h.szla * 100000 + l.sor AS kulcs, h.szla, h.szlastr, "
        "h.ugyfel_nev, h.szlatip, h.szlaszam, h.dat_kiadva, t.szlatip_nev, l.sor, "
        "l.cikkszam, l.cikkszam_nev, l.db, l.egysar, l.sornetto AS netto, "
        "l.sorafa AS afa, l.sorbrutto AS brutto, h.telephely FROM szla h "
        "JOIN vw_sorosszeg l ON (l.szla = h.szla) JOIN szlatip t ON "
        "(t.szlatip = h.szlatip)) x");
}

Result<SqlCond> vatSummarySource(const QStringList& columns, bool byFulfilment, const QDate& from,
                                 const QDate& to, const QString& currency, const QString& payment) {
    const Result<SqlCond> kinds = sqlKindWith(QStringLiteral("h.szlatip"), KindFlag::InvoiceList);
    if (!kinds)
        return kinds;
    // A period of up to a year is picked by the date's index; a longer one
    // covers much of the table, and a walk of the headers is then the
    // cheaper way.
    const QString hint = from.daysTo(to) <= 366
                             ? QStringLiteral(" FORCE INDEX (%1)")
                                   .arg(byFulfilment ? QStringLiteral("szla_szallhat")
                                                     : QStringLiteral("szla_kiadva"))
                             : QString();
    SqlBuilder b(QStringLiteral("(SELECT ") + columns.join(QStringLiteral(", ")) +
                 QStringLiteral(" FROM szla h") + hint +
                 QStringLiteral(" WHERE h.konyvelve = 'I' AND "));
    b.add(kinds.value())
        .add(QStringLiteral(" AND EXISTS (SELECT 1 FROM szla_afa_osszeg e WHERE e.szla = h.szla) "
                            "AND "))
        .add(byFulfilment ? QStringLiteral("h.dat_szallhat BETWEEN ?")
                          : QStringLiteral("h.dat_kiadva BETWEEN ?"),
             from)
        .add(QStringLiteral(" AND ?"), to);
    if (!currency.isEmpty())
        b.add(QStringLiteral(" AND h.vat = ?"), currency);
    if (!payment.isEmpty())
        b.add(QStringLiteral(" AND h.fiztip_nev = ?"), payment);
    b.add(QStringLiteral(") x"));
    return b.cond();
}

QString buyerCopyQuery() {
    return QStringLiteral(
        "SELECT szla.ugyfel_nev, ugyfel.ugyfelkod, szla.vat, szla.afas, szla.fiztip, "
        "ugyfel.telefon, ugyfel.fax, ugyfel.mobil, ugyfel.emil, ugyfel.kapcsolat, "
        "szla.szla_orsz, szla.szla_irsz, szla.szla_varos, szla.szla_kerulet, "
        "szla.szla_cim, szla.szla_kozterulet, szla.szla_hazszam, szla.szla_epulet, "
        "szla.szla_lepcsohaz, szla.szla_szint, szla.szla_ajto, szla.adoszam, "
        "szla.kozadoszam FROM szla JOIN ugyfel ON (szla.ugyfel = ugyfel.ugyfel) "
        "WHERE szla.szla = ?");
}

std::pair<QVariant, QVariant> keysIssuedBetween(const QDate& first, const QDate& last) {
    const QList<QSqlRecord> r = sqlRows(
        QStringLiteral("SELECT MIN(szla), MAX(szla) FROM szla WHERE dat_kiadva BETWEEN ? AND ?"),
        {first, last});
    if (r.isEmpty())
        return {};
    return {r.first().value(0), r.first().value(1)};
}

} // namespace docdata
