// The PTGSZLAH form-import file written from the owner row and the form's view, and its window.
#include "interfaces/Ptgszlah.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "interfaces/FajlValaszt.h"
#include "interfaces/Konyveles.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace {

// A value inside the form: every character XML gives a meaning escaped.
QString esc(const QVariant& v) {
    // A null value becomes empty. '&' is replaced first so the '&' of the later entities is not
    // escaped a second time.
    QString s = v.isNull() ? QString() : v.toString();
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return s;
}

// Value is inserted as it is, so callers pass it through esc. The result is a line such as <mezo
// eazon="0A0001C001A">value</mezo>.
QString field(const QString& id, const QString& value) {
    return QStringLiteral("      <mezo eazon=\"") + id + QStringLiteral("\">") + value +
           QStringLiteral("</mezo>");
}

} // namespace

Result<int> ptgSzlahFajl(const QDate& from, const QDate& to, const QString& path) {
    QSqlQuery owner = konyvelesLekerdezes(
        QStringLiteral("SELECT tulajdonos, adoszam, irsz, varos, cim, kozterulet, "
                       "hazszam, ugyvez, telefon FROM tulajdonos ORDER BY "
                       "tulajdonos LIMIT 1"),
        {});
    // The result of next() is not checked. With no owner row, each o(i) is built from an invalid
    // value, which esc turns into an empty string.
    owner.next();
    const auto o = [&](int i) { return esc(owner.value(i)); };
    QStringList lines = {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
        QStringLiteral("  <nyomtatvanyok xmlns=\"http://www.apeh.hu/abev/nyomtatvanyok/2005/01\">"),
        QStringLiteral("  <nyomtatvany>"),
        QStringLiteral("    <nyomtatvanyinformacio>"),
        QStringLiteral("      <nyomtatvanyazonosito>PTGSZLAH</nyomtatvanyazonosito>"),
        QStringLiteral("      <nyomtatvanyverzio>2.0</nyomtatvanyverzio>"),
        QStringLiteral("      <adozo>"),
        QStringLiteral("        <nev>") + o(0) + QStringLiteral("</nev>"),
        QStringLiteral("        <adoszam>") + o(1) + QStringLiteral("</adoszam>"),
        QStringLiteral("      </adozo>"),
        QStringLiteral("      <megjegyzes></megjegyzes>"),
        QStringLiteral("    </nyomtatvanyinformacio>"),
        QStringLiteral("    <mezok>"),
    };
    // Field code suffix and owner column of the main sheet. Columns 2 to 6 are listed twice
    // (C007A–C011A and C018A–C022A), so the address fills two groups. C001A, for example, becomes
    // "0A0001C001A" with the tax number.
    const struct {
        const char* code;
        int col;
    } main[] = {{"C001A", 1}, {"C004A", 0}, {"C007A", 2}, {"C008A", 3}, {"C009A", 4},
                {"C010A", 5}, {"C011A", 6}, {"C018A", 2}, {"C019A", 3}, {"C020A", 4},
                {"C021A", 5}, {"C022A", 6}, {"C027A", 7}, {"C028A", 8}};
    for (const auto& m : main)
        lines << field(QStringLiteral("0A0001") + QLatin1String(m.code), o(m.col));
    lines << field(QStringLiteral("0A0001D001A"), from.toString(QStringLiteral("yyyyMMdd")))
          << field(QStringLiteral("0A0001D002A"), to.toString(QStringLiteral("yyyyMMdd")));
    // Index of two placeholder lines. The first becomes the page-count field once the loop knows
    // the count; the second stays an empty line.
    const qsizetype pagesLine = lines.size();
    lines << QString() << QString();

    QSqlQuery q = konyvelesLekerdezes(
        QStringLiteral("SELECT * FROM vw_ptgszlah WHERE dat_kiadva BETWEEN ? AND ? "
                       "ORDER BY 1"),
        {from, to});
    int page = 0, row = 0;
    QString day = QStringLiteral("20000101");
    // Gross amounts use the system's decimal separator: "1234.5" becomes "1234,5" where the locale
    // uses a comma.
    const QChar point = QLocale::system().decimalPoint().front();
    while (q.next()) {
        const QString nap = q.value(QStringLiteral("nap")).toString();
        // A page opens when the day changes or 30 rows are full. Example: 31 rows of one day give
        // page 1 with rows 1 to 30 and page 2 with row 1. Pages follow the query order, so a day
        // that appears again after another day opens a new page.
        if (nap != day || row >= 30) {
            day = nap;
            ++page;
            row = 0;
            // Page prefix, "0B0001" for page 1. Each page repeats the owner's data, and B005A and
            // B006A both take the name.
            const QString head = QStringLiteral("0B%1").arg(page, 4, 10, QLatin1Char('0'));
            lines << field(head + QStringLiteral("B001A"), esc(day))
                  << field(head + QStringLiteral("B002A"), QString::number(page))
                  << field(head + QStringLiteral("B003A"), o(1))
                  << field(head + QStringLiteral("B005A"), o(0))
                  << field(head + QStringLiteral("B006A"), o(0))
                  << field(head + QStringLiteral("B007A"), o(2))
                  << field(head + QStringLiteral("B008A"), o(3))
                  << field(head + QStringLiteral("B009A"), o(4))
                  << field(head + QStringLiteral("B010A"), o(5))
                  << field(head + QStringLiteral("B011A"), o(6)) << QString();
        }
        ++row;
        // Row field prefix such as "0B0001C0001". The column letters AA to GA are appended to it,
        // e.g. "0B0001C0001AA".
        const QString id = QStringLiteral("0B%1C%2")
                               .arg(page, 4, 10, QLatin1Char('0'))
                               .arg(row, 4, 10, QLatin1Char('0'));
        lines << field(id + QStringLiteral("AA"), esc(q.value(QStringLiteral("szlastr"))))
              << field(id + QStringLiteral("BA"), esc(q.value(QStringLiteral("szlatipstr"))));
        // The CA field is written only when eredetistr is non-empty; other rows leave it out.
        if (const QString e = q.value(QStringLiteral("eredetistr")).toString(); !e.isEmpty())
            lines << field(id + QStringLiteral("CA"), esc(e));
        QString gross = Decimal::fromVariant(q.value(QStringLiteral("brutto"))).toShortString();
        gross.replace(QLatin1Char('.'), point);
        lines << field(id + QStringLiteral("DA"), esc(q.value(QStringLiteral("ugyfel_nev"))))
              << field(id + QStringLiteral("EA"), esc(q.value(QStringLiteral("ugyfcimstr"))))
              << field(id + QStringLiteral("FA"), esc(q.value(QStringLiteral("vat"))))
              << field(id + QStringLiteral("GA"), gross) << QString();
    }
    // Total of continuation pages, the last page number; 0 when the period has no rows.
    lines[pagesLine] = field(QStringLiteral("0A0001D005A"), QString::number(page));
    lines << QStringLiteral("    </mezok>") << QStringLiteral("  </nyomtatvany>")
          << QStringLiteral("</nyomtatvanyok>");
    // QSaveFile writes to a temporary file and replaces Path only on commit(). A failed open or
    // write leaves an existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Failure(QStringLiteral("A fájl nem írható: %1 (%2)").arg(path, f.errorString()));
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Lines are joined with CRLF and closed by a final CRLF, encoded as UTF-8 to match the XML
    // declaration.
    const QByteArray bytes = lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    if (f.write(bytes) != bytes.size() || !f.commit())
        return Failure(QStringLiteral("A fájl nem írható: %1 (%2)").arg(path, f.errorString()));
    return page;
}

Tfrm_PTGSZLAH::Tfrm_PTGSZLAH(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_PTGSZLAH"));
    setWindowTitle(QStringLiteral("PTGSZLAH nyomtatvány kitöltő"));
    auto* g = new QGridLayout(this);
    // Both period ends start at today's date with a calendar popup.
    for (QDateEdit** d : {&dtTol, &dtIg}) {
        *d = new QDateEdit(QDate::currentDate(), this);
        (*d)->setCalendarPopup(true);
        (*d)->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    }
    dtTol->setObjectName(QStringLiteral("dtTol"));
    dtIg->setObjectName(QStringLiteral("dtIg"));
    g->addWidget(new QLabel(QStringLiteral("Időszak"), this), 0, 0);
    g->addWidget(dtTol, 0, 1);
    g->addWidget(dtIg, 0, 2);
    auto* buttons = new QDialogButtonBox(this);
    auto* run = buttons->addButton(QStringLiteral("Export indítás"), QDialogButtonBox::ActionRole);
    run->setObjectName(QStringLiteral("Button1"));
    buttons->addButton(QStringLiteral("Bezár"), QDialogButtonBox::RejectRole);
    // LastAction is set before exporting so it names this button even if the export throws.
    connect(run, &QPushButton::clicked, this, [this] {
        LastAction = QStringLiteral("frm_PTGSZLAH.Button1");
        exportRows();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    g->addWidget(buttons, 1, 0, 1, 3);
    applyFontSize(this);
}

// The suggested name is "PTGSZLAH-" plus both dates as yyyyMMdd plus ".xml". An empty path means
// the dialog was cancelled and nothing is written.
void Tfrm_PTGSZLAH::exportRows() {
    const QString path = fajlMentesNev(
        this, QString(),
        QStringLiteral("PTGSZLAH-") + dtTol->date().toString(QStringLiteral("yyyyMMdd")) +
            QLatin1Char('-') + dtIg->date().toString(QStringLiteral("yyyyMMdd")) +
            QStringLiteral(".xml"),
        QStringLiteral("xml"),
        {QStringLiteral("XML file-ok (*.xml)"), QStringLiteral("Minden file (*)")});
    if (path.isEmpty())
        return;
    // SQL errors thrown by ptgSzlahFajl are shown the same way as a refused write, and neither
    // reports success.
    try {
        const Result<int> written = ptgSzlahFajl(dtTol->date(), dtIg->date(), path);
        if (!written.ok()) {
            msgError(written.error(), this);
            return;
        }
    } catch (const std::exception& e) {
        msgError(QString::fromUtf8(e.what()), this);
        return;
    }
    msgInfo(QStringLiteral("File létrehozás (") + path + QStringLiteral(") kész."), this);
}

// Modal; the dialog lives on the stack until exec() returns.
void ptgSzlahAblak(QWidget* parent) {
    Tfrm_PTGSZLAH frm(parent);
    frm.exec();
}
