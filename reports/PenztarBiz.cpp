// The cash receipt voucher of a paid document.
#include "reports/PenztarBiz.h"

#include "documents/data/DocumentStore.h"
#include "foundation/money/Amounts.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "reports/NyomKozos.h"
#include "reports/SzlaLayouts.h"
#include "reports/SzlaOsszeg.h"
#include "reports/data/PrintStore.h"

#include <QDate>
#include <QDateTime>

using namespace rpt;

// Builds the voucher of document szla from its one row in vw_penztarbiz; when that row is missing,
// every field reads as an empty value, so the voucher still builds with blank fields.
std::unique_ptr<Report> buildPenztarbizReport(int szla) {
    const auto row = printdata::readTableBound(
        QStringLiteral("SELECT szla, szlastr, ugyfel_nev, osszeg, dat_fizetve, penztarbiz, "
                       "tulajdonos FROM vw_penztarbiz WHERE szla = ?;"),
        {szla});
    auto value = [row](const char* name) {
        return row->rowCount() ? row->value(0, QString::fromLatin1(name)) : QVariant();
    };
    const Decimal osszeg = Decimal::fromVariant(value("osszeg"));
    const QDate kelt = value("dat_fizetve").toDate();
    // The voucher number is shown only when it is above 0; an unnumbered voucher prints with an
    // empty number.
    QHash<QString, QVariant> values{
        {"penztarbiz", value("penztarbiz").toInt() > 0 ? value("penztarbiz") : QVariant()},
        {"peldany0", QStringLiteral("1. példány")},
        {"peldany1", QStringLiteral("2. példány")},
        {"tulajdonos", value("tulajdonos")},
        {"kelt", kelt.isValid() ? kelt.toString(QStringLiteral("yyyy.MM.dd")) : QString()},
        {"osszeg", shownNumberWidened(Beall.Formatft, osszeg)},
        {"betuvel", szamBetuvel(osszeg).trimmed()},
        {"szoveg",
         value("szlastr").toString() + QStringLiteral(", ") + value("ugyfel_nev").toString()},
        {"product", QString::fromUtf8(kProductName)},
        {"credit", QString::fromUtf8(kCreditLine)},
        {"printed", QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm"))}};
    Bindings b;
    b.value = [values](const QString& name) { return values.value(name); };
    // Only the "peldany" band repeats, twice, once for each of the keys peldany0 and peldany1.
    b.count = [](const QString& name) { return name == QLatin1String("peldany") ? 2 : 0; };
    auto r = describedReport(QStringLiteral("penztarbiz"), b);
    // describedReport can return no report; the title is set only on one that was built.
    if (r)
        r->title = QStringLiteral("Bevételi pénztárbizonylat ") + value("penztarbiz").toString();
    return r;
}

Result<void> penztarbizNyomtat(int szla, bool print, const MsgAsker& kerdez) {
    // The number is given before the report is built, so the voucher reads the number it has just
    // received.
    docdata::DocumentStore().voucherNumber(szla);
    auto r = buildPenztarbizReport(szla);
    if (!r)
        return {};
    return reportOutput(*r, kerdez, print, false, Beall.PrnEgyeb);
}
