// The CMR consignment note print.
#include "reports/rptCmr.h"

#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "reports/NyomKozos.h"
#include "reports/data/PrintStore.h"

#include <QDateTime>

using namespace rpt;

namespace {

const QString kArial = QStringLiteral("Arial");
constexpr double kW = 190;

} // namespace

std::unique_ptr<Report> buildCmrReport(int cmr) {
    // COUNT(*) always returns one row, so value(0, "n") is the number of goods lines on the note.
    const int lines = printdata::readTableBound(
                          QStringLiteral("SELECT COUNT(*) AS n FROM cmr_sor WHERE cmr = ?"), {cmr})
                          ->value(0, QStringLiteral("n"))
                          .toInt();
    // A long note prints its goods summed, so they keep to the goods area.
    auto rows = printdata::readTableBound(
        lines > 17 ? QStringLiteral("SELECT * FROM vw_cmrprint1 WHERE cmr = ? ORDER BY sor")
                   : QStringLiteral("SELECT * FROM vw_cmrprint WHERE cmr = ? ORDER BY sor"),
        {cmr});
    // Header fields come from a separate read; with no header row, hv returns an invalid QVariant,
    // so text() gives an empty string.
    auto head =
        printdata::readTableBound(QStringLiteral("SELECT * FROM vw_cmrfej WHERE cmr = ?"), {cmr});
    auto hv = [head](const char* c) {
        return head->rowCount() ? head->value(0, QString::fromLatin1(c)) : QVariant();
    };
    auto r = std::make_unique<Report>();
    r->pageSize = Report::a4();
    r->margins = QMarginsF(10, 8, 10, 8);
    r->title = hv("sorszamstr").toString();
    r->setData(rows);
    // With no goods rows the report is not printed.
    r->printIfEmpty = false;

    // A numbered box: its number, Hungarian and English caption and its value.
    auto boxIn = [&](Band& b, const QString& no, const QString& hu, const QString& en,
                     const QString& value, const QRectF& rc) {
        b.add(boxElement(rc));
        b.add(labelElement(QStringLiteral("N") + no, no, {rc.x() + 0.5, rc.y() + 0.3, 7, 5}))
            .setFont(kArial, 11, true);
        b.add(labelElement(QStringLiteral("C") + no, hu + QStringLiteral(" / ") + en,
                           {rc.x() + 7, rc.y() + 0.5, rc.width() - 7.5, 3}))
            .setFont(kArial, 5.5);
        b.add(textElement(value, {rc.x() + 7, rc.y() + 4, rc.width() - 7.5, rc.height() - 4.5}))
            .setFont(kArial, 8)
            .wrap();
    };
    auto text = [&](const char* c) { return hv(c).toString(); };

    Band& p = r->pageHeader;
    // The header repeats on each page and holds boxes 1–5, 16–18 and the goods column heads, which
    // end at 104 + 18 = 122 mm.
    p.height = 124;
    p.add(textElement(text("sorszamstr"), {0, 0, 50, 6})).setFont(kArial, 12, true);
    p.add(labelElement(QStringLiteral("Cim1"), QStringLiteral("NEMZETKÖZI FUVARLEVÉL"),
                       {55, 0, 100, 6}))
        .setFont(kArial, 12, true)
        .align(Qt::AlignHCenter);
    p.add(labelElement(QStringLiteral("Cim2"), QStringLiteral("INTERNATIONAL CONSIGNEMENT"),
                       {55, 6, 100, 5}))
        .setFont(kArial, 10, true)
        .align(Qt::AlignHCenter);
    p.add(labelElement(QStringLiteral("Embl"), QStringLiteral("CMR"), {165, 0, 25, 11}))
        .setFont(kArial, 18, true)
        .setFrame(FrameAll, 0.5)
        .align(Qt::AlignCenter);
    // The two convention texts fill the right column from 12 to 24 mm, above box 16 at 30.
    p.add(labelElement(QStringLiteral("Egyezm"),
                       QStringLiteral("A fuvarozásra eltérő megállapodás esetén is a Nemzetközi "
                                      "Árufuvarozási Egyezmény (CMR) rendelkezései az irányadók"),
                       {95, 12, 95, 6}))
        .setFont(kArial, 5.5)
        .wrap();
    p.add(labelElement(
              QStringLiteral("Convention"),
              QStringLiteral("This carriage is subject, notwithstanding any clause to the "
                             "contrary to the Convention on the Contract for the International "
                             "Carriage of Goods by Road (CMR)"),
              {95, 18, 95, 6}))
        .setFont(kArial, 5.5)
        .wrap();
    // The left boxes stack 18 mm apart from 12 to 102. On the right, boxes 16 and 17 sit at 30 and
    // 48, and box 18 (36 mm tall) also ends at 102. A 2 mm gutter separates the columns, since 96
    // + 94 = 190.
    const double h = 18;
    boxIn(p, QStringLiteral("1"), QStringLiteral("Feladó (Név, cím, ország)"),
          QStringLiteral("Sender (Name, address, country)"), text("felado1"), {0, 12, 94, h});
    boxIn(p, QStringLiteral("2"), QStringLiteral("Átvevő (Név, cím, ország)"),
          QStringLiteral("Consignee (Name, address, country)"), text("atvevo_2"), {0, 30, 94, h});
    boxIn(p, QStringLiteral("3"), QStringLiteral("Az áru kiszolgálási helye (Helység, ország)"),
          QStringLiteral("Place of delivery of the goods (Place, country)"), text("arukiszhely_3"),
          {0, 48, 94, h});
    boxIn(p, QStringLiteral("4"),
          QStringLiteral("Az áru átvételének helye, és időpontja (Helység, ország, időpont)"),
          QStringLiteral("Place and date of taking over the goods (Place, country, date)"),
          text("aruatvethely_4"), {0, 66, 94, h});
    boxIn(p, QStringLiteral("5"), QStringLiteral("Mellékelt okmányok"),
          QStringLiteral("Annexed documents"), text("mellokmany_5"), {0, 84, 94, h});
    boxIn(p, QStringLiteral("16"), QStringLiteral("Fuvarozó (Név, cím, ország)"),
          QStringLiteral("Carrier (Name, address, country)"), text("fuvaros1_16"), {96, 30, 94, h});
    boxIn(p, QStringLiteral("17"), QStringLiteral("További fuvarozók (Név, cím, ország)"),
          QStringLiteral("Successive carriers (Name, address, country)"), text("fuvaros2_17"),
          {96, 48, 94, h});
    boxIn(p, QStringLiteral("18"), QStringLiteral("A fuvarozó fenntartásai, és bejegyzései"),
          QStringLiteral("Carrier's reservations and observations"), text("fenntartas_18"),
          {96, 66, 94, 36});
    // Each x is the previous x plus its width (0, 28, 46, 74, 126, 148, 170, ending at 170 + 20 =
    // 190), so the seven columns fill the 190 mm width exactly.
    const struct {
        const char* no;
        const char* hu;
        const char* en;
        double x, w;
    } cols[] = {{"6", "Jel és szám", "Marks and Nos", 0, 28},
                {"7", "Darabszám", "Num. of pack.", 28, 18},
                {"8", "Csomagolás módja", "Method of packing", 46, 28},
                {"9", "Áru megnevezése", "Name of goods", 74, 52},
                {"10", "Stat. szám", "Stat.number", 126, 22},
                {"11", "Bruttó súly (kg)", "Gross weight", 148, 22},
                {"12", "Térfogat", "Volume", 170, 20}};
    for (const auto& c : cols) {
        p.add(boxElement({c.x, 104, c.w, 18}));
        p.add(labelElement(QStringLiteral("N") + QString::fromLatin1(c.no),
                           QString::fromLatin1(c.no), {c.x + 0.5, 104.5, 7, 5}))
            .setFont(kArial, 10, true);
        // The Hungarian and English captions sit on separate lines, starting 6 mm below the box
        // top to clear the number.
        p.add(labelElement(QStringLiteral("K") + QString::fromLatin1(c.no),
                           QString::fromUtf8(c.hu) + QStringLiteral("\n") + QString::fromUtf8(c.en),
                           {c.x + 0.5, 110, c.w - 1, 8}))
            .setFont(kArial, 5.5)
            .wrap();
    }

    Band& d = r->detail();
    // Each goods line is 5 mm tall. The left-aligned fields start 0.5 mm inside their column. The
    // right-aligned ones (db ending at 45, suly at 169 and terfogat at 189.5) end just before the
    // next column's border.
    d.height = 5;
    // Quantities, weights and volumes are printed in Decimal's short form, not with a fixed number
    // of decimals.
    auto num = [](const QVariant& v) { return Decimal::fromVariant(v).toShortString(); };
    d.add(fieldElement(QStringLiteral("cikkszam"), {0.5, 0.5, 27, 4})).setFont(kArial, 7.5);
    d.add(fieldElement(QStringLiteral("db"), {28, 0.5, 17, 4}))
        .setFont(kArial, 7.5)
        .align(Qt::AlignRight)
        .formatWith(num);
    d.add(fieldElement(QStringLiteral("csomagolas_nev"), {46.5, 0.5, 27, 4})).setFont(kArial, 7.5);
    d.add(fieldElement(QStringLiteral("cikkszam_nev"), {74.5, 0.5, 51, 4})).setFont(kArial, 7.5);
    d.add(fieldElement(QStringLiteral("vtsz"), {126.5, 0.5, 21, 4})).setFont(kArial, 7.5);
    d.add(fieldElement(QStringLiteral("suly"), {148, 0.5, 21, 4}))
        .setFont(kArial, 7.5)
        .align(Qt::AlignRight)
        .formatWith(num);
    d.add(fieldElement(QStringLiteral("terfogat"), {170, 0.5, 19.5, 4}))
        .setFont(kArial, 7.5)
        .align(Qt::AlignRight)
        .formatWith(num);

    Band& f = r->pageFooter;
    // The footer repeats on each page and holds boxes 13–25, the signature boxes and the product
    // line at 95 mm.
    f.height = 100;
    boxIn(f, QStringLiteral("13"),
          QStringLiteral("A feladó rendelkezései (Vám, és egyéb hivatalos kezelés)"),
          QStringLiteral("Sender's instructions (Custom and other formalities"),
          text("rendelkezes_13"), {0, 0, 94, 22});
    // Box 19: rows n = 1..6, sender's column fizetendo_19n1, consignee's 19n2.
    f.add(boxElement({96, 0, 94, 40}));
    f.add(labelElement(QStringLiteral("N19"), QStringLiteral("19"), {96.5, 0.3, 7, 5}))
        .setFont(kArial, 11, true);
    f.add(labelElement(QStringLiteral("C19"), QStringLiteral("Fizetendő / To be paid by"),
                       {104, 0.5, 40, 3}))
        .setFont(kArial, 6);
    const QStringList heads = {QStringLiteral("Feladó / Sender"),
                               QStringLiteral("Pénznem / Currency"),
                               QStringLiteral("Átvevő / Consignee")};
    // The three column heads sit at x 120, 143 and 166, each 23 mm wide, and so end at 189.
    for (int i = 0; i < 3; ++i)
        f.add(
             labelElement(QStringLiteral("H19_%1").arg(i), heads.at(i), {120 + i * 23.0, 4, 23, 3}))
            .setFont(kArial, 5.5)
            .align(Qt::AlignRight);
    const QStringList rowNames = {QStringLiteral("Fuvardíj"), QStringLiteral("Kedvezmény"),
                                  QStringLiteral("Egyenleg"), QStringLiteral("Kiegészítő"),
                                  QStringLiteral("Egyéb"),    QStringLiteral("Összesen")};
    // Row n sits at 7.5 + (n − 1) × 5.2 mm: row 1 at 7.5 and row 6 at 33.5, ending at 37.5 inside
    // the 40 mm box. Only row 6, the total, is bold.
    for (int n = 1; n <= 6; ++n) {
        const double y = 7.5 + (n - 1) * 5.2;
        f.add(labelElement(QStringLiteral("R19_%1").arg(n), rowNames.at(n - 1), {97, y, 22, 4}))
            .setFont(kArial, 7, n == 6);
        // The column name is fizetendo_19, then the row, then the side; for example, row 3 of the
        // sender gives fizetendo_1931. The temporary QByteArray lasts until the end of the full
        // expression, so its pointer is valid inside hv. Amounts print with two decimals.
        f.add(textElement(
                  Decimal::fromVariant(
                      hv(QStringLiteral("fizetendo_19%1%2").arg(n).arg(1).toLatin1().constData()))
                      .toString(2),
                  {120, y, 23, 4}))
            .setFont(kArial, 7.5, n == 6)
            .align(Qt::AlignRight);
        // Every row shows the same currency column.
        f.add(textElement(text("fizpenznem_191"), {143, y, 23, 4}))
            .setFont(kArial, 7)
            .align(Qt::AlignHCenter);
        f.add(textElement(
                  Decimal::fromVariant(
                      hv(QStringLiteral("fizetendo_19%1%2").arg(n).arg(2).toLatin1().constData()))
                      .toString(2),
                  {166, y, 23, 4}))
            .setFont(kArial, 7.5, n == 6)
            .align(Qt::AlignRight);
    }
    boxIn(f, QStringLiteral("14"), QStringLiteral("Visszatérítés"), QStringLiteral("Reimbursement"),
          text("visszaterites_14"), {0, 22, 94, 9});
    f.add(boxElement({0, 31, 94, 11}));
    f.add(labelElement(QStringLiteral("N15"), QStringLiteral("15"), {0.5, 31.3, 7, 5}))
        .setFont(kArial, 11, true);
    f.add(labelElement(
              QStringLiteral("C15"),
              QStringLiteral("Fuvardíjfizetési rendelkezések / Directions as to freight payment"),
              {7, 31.5, 86, 3}))
        .setFont(kArial, 5.5);
    // Each freight flag prints only when its column holds "I", and each is tested on its own, so
    // both can appear.
    if (text("bermentve_15") == QLatin1String("I"))
        f.add(labelElement(QStringLiteral("B15"), QStringLiteral("Bérmentve / freight paid"),
                           {7, 35, 40, 4}))
            .setFont(kArial, 8, true);
    if (text("bermentesitve_15") == QLatin1String("I"))
        f.add(labelElement(QStringLiteral("BT15"),
                           QStringLiteral("Bérmentesítve / freight to be paid"), {48, 35, 45, 4}))
            .setFont(kArial, 8, true);
    boxIn(f, QStringLiteral("20"), QStringLiteral("Különleges megállapodások"),
          QStringLiteral("Special agreements"), text("kulmegall_20"), {96, 42, 94, 14});
    // The issue time follows the place after two spaces, and only when it converts to a valid
    // date-time.
    const QDateTime ido = hv("kiallitas_ido_21").toDateTime();
    boxIn(f, QStringLiteral("21"), QStringLiteral("Kiállítás helye, időpontja"),
          QStringLiteral("Established in"),
          text("kiallitas_hely_21") + QStringLiteral("  ") +
              (ido.isValid() ? ido.toString(QStringLiteral("yyyy.MM.dd hh:mm")) : QString()),
          {0, 42, 94, 14});
    // Box 25 spans the full width from 56 to 72 mm. Its captions sit at x 10, 70 and 130, and the
    // two vehicle rows at 60 and 65.5.
    f.add(boxElement({0, 56, 190, 16}));
    f.add(labelElement(QStringLiteral("N25"), QStringLiteral("25"), {0.5, 56.3, 7, 5}))
        .setFont(kArial, 11, true);
    const QStringList vcap = {QStringLiteral("Jármű / vehicle"),
                              QStringLiteral("Rendszám / Reg. num"),
                              QStringLiteral("Raksúly / Useful load")};
    for (int i = 0; i < 3; ++i)
        f.add(labelElement(QStringLiteral("V25_%1").arg(i), vcap.at(i), {10 + i * 60.0, 57, 58, 3}))
            .setFont(kArial, 5.5);
    for (int v = 1; v <= 2; ++v) {
        const double y = 60 + (v - 1) * 5.5;
        // Vehicle 1 reads the _251 columns and vehicle 2 the _252 ones.
        f.add(textElement(text(v == 1 ? "jarmu_251" : "jarmu_252"), {10, y, 58, 4}))
            .setFont(kArial, 8);
        f.add(textElement(text(v == 1 ? "rendszam_251" : "rendszam_252"), {70, y, 58, 4}))
            .setFont(kArial, 8);
        f.add(textElement(
                  Decimal::fromVariant(hv(v == 1 ? "raksuly_251" : "raksuly_252")).toShortString(),
                  {130, y, 58, 4}))
            .setFont(kArial, 8);
    }
    // Three 62 mm signature boxes at x 0, 64 and 128 end at 190, with 2 mm gaps, spanning 72–94
    // mm.
    const struct {
        const char* no;
        const char* cap;
        double x;
    } signs[] = {{"22", "Feladó aláírása, bélyegzője / Signature and stamp of the sender", 0},
                 {"23", "Fuvarozó aláírása, bélyegzője / Signature and stamp of the carrier", 64},
                 {"24", "Az áru átvétele, dátum, aláírás / Goods received: Date on", 128}};
    for (const auto& s : signs) {
        f.add(boxElement({s.x, 72, 62, 22}));
        f.add(labelElement(QStringLiteral("N") + QString::fromLatin1(s.no),
                           QString::fromLatin1(s.no), {s.x + 0.5, 72.3, 7, 5}))
            .setFont(kArial, 11, true);
        f.add(labelElement(QStringLiteral("S") + QString::fromLatin1(s.no),
                           QString::fromUtf8(s.cap), {s.x + 7, 72.5, 54, 6}))
            .setFont(kArial, 5.5)
            .wrap();
    }
    f.add(labelElement(QStringLiteral("F1"), QString::fromUtf8(kProductName), {0, 95, 40, 3}))
        .setFont(kArial, 6)
        .setTag(999);
    f.add(labelElement(QStringLiteral("F2"), QStringLiteral("QrCmr"), {150, 95, 40, 3}))
        .setFont(kArial, 6)
        .setTag(999)
        .align(Qt::AlignRight);
    (void)kW;
    return r;
}

Result<void> cmrNyomtat(int cmr, bool print, const MsgAsker& kerdez) {
    auto report = buildCmrReport(cmr);
    // The CMR is never written to PDF and always goes to the printer of the other prints.
    return reportOutput(*report, kerdez, print, false, Beall.PrnEgyeb);
}
