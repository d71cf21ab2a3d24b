// The invoice annex, the envelope and the registered-mail coupon.
#include "reports/rptDokuNyomtat.h"

#include "foundation/codes/YesNo.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "reports/NyomKozos.h"
#include "reports/NyomValaszt.h"
#include "reports/SzlaLayouts.h"
#include "reports/data/PrintStore.h"

#include <QDateTime>
#include <QFile>

using namespace rpt;

namespace {

// Values of a description: Extra first, then the first row of Header.
Bindings rowBindings(std::shared_ptr<const Table> header, QHash<QString, QVariant> extra) {
    Bindings b;
    // A name found in extra wins over a header column of the same name. A missing or empty header
    // gives an invalid QVariant.
    b.value = [header, extra](const QString& name) -> QVariant {
        const auto it = extra.constFind(name);
        if (it != extra.constEnd())
            return *it;
        return header && header->rowCount() ? header->value(0, name) : QVariant();
    };
    // Only the name logo1 resolves, and only when the settings' picture file exists; any other
    // name yields a null image.
    b.image = [](const QString& name) {
        if (name == QLatin1String("logo1") && QFile::exists(Beall.Pic1))
            return QImage(Beall.Pic1);
        return QImage();
    };
    b.format = &layoutFormat;
    return b;
}

QHash<QString, QVariant> pageFurniture(const QString& title, const QString& name) {
    // The printed time is taken when the bindings are built, not when the page is painted.
    return {{"product", QString::fromUtf8(kProductName)},
            {"credit", QString::fromUtf8(kCreditLine)},
            {"web", QString::fromUtf8(kWebAddress)},
            {"printed", QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm"))},
            {"reporttitle", title},
            {"layoutname", name}};
}

} // namespace

Result<std::unique_ptr<Report>> buildSzlaMellekletReport(int szla, int lang,
                                                         std::shared_ptr<Table>& rows) {
    const Result<QString> read = printdata::PrintStore().booked(szla);
    if (!read.ok())
        return Failure(read.error());
    const bool booked = isBooked(read.value());
    // A booked document reads vw_szlaprint, and a draft reads vw_szlaprint1.
    const QString view = booked ? QStringLiteral("vw_szlaprint") : QStringLiteral("vw_szlaprint1");
    // Rows go into the caller's rows before the report is built. COALESCE puts lines with a null
    // code or unit in the same group as empty ones. Lines with a null sor are left out, and ORDER
    // BY 3, 4 sorts by code, then unit.
    rows = printdata::readTableBound(
        QStringLiteral("SELECT szla, MAX(szlastr) AS szlastr, COALESCE(vtsz, '') AS vtsz, "
                       "COALESCE(mert, '') AS mert, SUM(db) AS db, SUM(sornetto) AS netto FROM ") +
            view +
            QStringLiteral(" WHERE szla = ? AND sor IS NOT NULL GROUP BY szla, COALESCE(vtsz, ''), "
                           "COALESCE(mert, '') ORDER BY 3, 4;"),
        {szla});
    const auto header = printdata::readTableBound(
        QStringLiteral("SELECT szlastr, ttulajdonos, tirszvaroscim, dat_kiadva FROM ") + view +
            QStringLiteral(" WHERE szla = ? LIMIT 1;"),
        {szla});
    // With no header row, the title is just "-melleklet".
    const QString title =
        (header->rowCount() ? header->value(0, QStringLiteral("szlastr")).toString() : QString()) +
        QStringLiteral("-melleklet");
    // nyelv lives until the function returns, so it spans both describedReport and
    // translateReport.
    const NyelvScope nyelv(lang);
    auto r =
        describedReport(QStringLiteral("szlamell"),
                        rowBindings(header, pageFurniture(title, QStringLiteral("QrSzlaMell"))));
    r->title = title;
    r->setData(rows);
    translateReport(*r, lang);
    return r;
}

Result<void> szlaMellekletNyomtat(int szla) {
    const Result<int> lang = printdata::PrintStore().customerLanguage(szla);
    if (!lang.ok())
        return Failure(lang.error());
    std::shared_ptr<Table> rows;
    const Result<std::unique_ptr<Report>> r = buildSzlaMellekletReport(szla, lang.value(), rows);
    if (!r.ok())
        return Failure(r.error());
    // The list report runs over the same summed rows the build read.
    runListReport(*r.value(), *rows);
    return {};
}

std::shared_ptr<Table> boritekSorok(const QList<int>& ugyfelek) {
    // The sender with an empty recipient for a customer that is not there.
    const QString sql = QStringLiteral(
        "SELECT t.tulajdonos, t.irszvaros AS tirszvaros, t.csakcim AS tcim, b.ugyfel, "
        "b.ugyfel_nev, b.kapcsolat2, b.cim_varos, b.cimstr, b.cim_irsz FROM vw_tulajdonos t "
        "LEFT JOIN vw_boritek b ON b.ugyfel = ? LIMIT 1;");
    std::shared_ptr<Table> rows;
    // One query runs per customer, and the results are appended in the given order, so a customer
    // listed twice adds two rows.
    for (const int ugyfel : ugyfelek) {
        const auto one = printdata::readTableBound(sql, {ugyfel});
        // The combined table takes its columns from the first result.
        if (!rows)
            rows = std::make_shared<Table>(one->columns());
        for (int r = 0; r < one->rowCount(); ++r) {
            QVariantList values;
            for (int c = 0; c < one->columns().size(); ++c)
                values << one->value(r, c);
            rows->addRow(values);
        }
    }
    // An empty list yields an empty table with no columns.
    return rows ? rows : std::make_shared<Table>();
}

std::unique_ptr<Report> buildBoritekokReport(std::shared_ptr<const Table> rows, bool szamla,
                                             bool kozepre) {
    // There is no header row here; the only extra value is szamla, so the other fields come from
    // the report's own data.
    auto r = describedReport(QStringLiteral("boritek"), rowBindings(nullptr, {{"szamla", szamla}}));
    r->title = QStringLiteral("Boríték");
    r->setData(std::move(rows));
    // Kozepre shifts every element 24 mm to the right and leaves it vertically unchanged.
    if (kozepre)
        r->shiftAll(24, 0);
    return r;
}

std::unique_ptr<Report> buildBoritekokReport(const QList<int>& ugyfelek, bool szamla) {
    // A missing setting keeps the envelope as designed.
    const bool kozepre =
        isYes(sqlStr(QStringLiteral("SELECT boritekkozepre FROM beallit LIMIT 1;"), QString()));
    return buildBoritekokReport(boritekSorok(ugyfelek), szamla, kozepre);
}

Result<void> boritekNyomtat(int ugyfel, bool print, bool szamla, const MsgAsker& kerdez) {
    return boritekokNyomtat({ugyfel}, print, szamla, kerdez);
}

Result<void> boritekokNyomtat(const QList<int>& ugyfelek, bool print, bool szamla,
                              const MsgAsker& kerdez) {
    // An empty list returns success without reading or building anything.
    if (ugyfelek.isEmpty())
        return {};
    auto r = buildBoritekokReport(ugyfelek, szamla);
    // Envelopes are never written to PDF and use the printer of the other prints.
    return reportOutput(*r, kerdez, print, false, Beall.PrnEgyeb);
}

std::unique_ptr<Report> buildAjanlottReport(int ugyfel) {
    const auto row = printdata::readTableBound(
        QStringLiteral("SELECT t.tulajdonos, t.irszvaros AS tirszvaros, t.csakcim AS tcim, "
                       "b.ugyfel_nev, b.irszvaros, b.cimstr AS cim FROM vw_tulajdonos t "
                       "LEFT JOIN vw_boritek b ON b.ugyfel = ? LIMIT 1;"),
        {ugyfel});
    // The coupon takes its values from the single joined row, bound as the header.
    auto r = describedReport(QStringLiteral("ajanlott"), rowBindings(row, {}));
    r->title = QStringLiteral("Ajánlott szelvény");
    return r;
}

Result<void> ajanlottNyomtat(int ugyfel, bool print, const MsgAsker& kerdez) {
    auto r = buildAjanlottReport(ugyfel);
    return reportOutput(*r, kerdez, print, false, Beall.PrnEgyeb);
}
