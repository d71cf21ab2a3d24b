// The further invoice layouts: their shared values and their run routines.
#include "reports/SzlaLayouts.h"

#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "documents/data/KindProperties.h"
#include "foundation/codes/DocKind.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/money/Amounts.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "reports/NyomKozos.h"
#include "reports/SzlaOsszeg.h"
#include "reports/engine/DataSource.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

#include <stdexcept>

using namespace rpt;

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this file-scope function, which
// layoutDescription calls once.
static void initLayoutResources() {
    Q_INIT_RESOURCE(layouts);
}

QString layoutDescription(const QString& name) {
    // Every name read is cached, a missing resource as empty text, so each description file is
    // opened at most once. The resources are registered on the first uncached call.
    static QHash<QString, QString> cache;
    const auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    static const bool init = (initLayoutResources(), true);
    (void)init;
    QFile f(QStringLiteral(":/layouts/") + name + QStringLiteral(".lay"));
    QString text;
    if (f.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(f.readAll());
    cache.insert(name, text);
    return text;
}

std::unique_ptr<Report> describedReport(const QString& name, const Bindings& bindings) {
    auto r = std::make_unique<Report>();
    const QString err = describeReport(*r, name, &layoutDescription, bindings);
    // The descriptions are built into the program: one that does not read
    // is a fault of the program, not of anything the user did.
    if (!err.isEmpty())
        throw std::logic_error(("report description " + err).toStdString());
    return r;
}

FormatFn layoutFormat(const QString& name) {
    // Each known format name gives a formatter that prints a null value as empty text and any
    // other value through Decimal. An unknown name returns an empty FormatFn.
    auto dec = [](const QVariant& v) { return Decimal::fromVariant(v); };
    if (name == QLatin1String("ft"))
        return [dec](const QVariant& v) { return v.isNull() ? QString() : formatFt(dec(v)); };
    if (name == QLatin1String("ar"))
        return [dec](const QVariant& v) { return v.isNull() ? QString() : formatAr(dec(v)); };
    if (name == QLatin1String("db"))
        return [dec](const QVariant& v) { return v.isNull() ? QString() : formatDb(dec(v)); };
    if (name == QLatin1String("int"))
        return [dec](const QVariant& v) {
            return v.isNull() ? QString() : shownNumber(QStringLiteral("### ### ##0"), dec(v));
        };
    if (name == QLatin1String("pct"))
        return [dec](const QVariant& v) {
            return v.isNull() ? QString() : shownNumber(QStringLiteral("##0.##"), dec(v));
        };
    // These two names are themselves the pattern handed to formatFloatDelphi.
    if (name == QLatin1String("00") || name == QLatin1String("00000"))
        return [name, dec](const QVariant& v) {
            return v.isNull() ? QString() : formatFloatDelphi(name, dec(v));
        };
    return {};
}

// Digits are read from the right, doubling the first one and then every second one. A doubled
// digit above 9 loses 9, and other characters are skipped without changing the turn. For "12": 2
// doubles to 4, 1 stays, the sum is 5 and the digit is 5; "125" then sums to 10.
int luhnDigit(const QString& text) {
    int sum = 0;
    bool twice = true; // the rightmost digit of the payload is doubled
    for (int i = text.size() - 1; i >= 0; --i) {
        if (!text[i].isDigit())
            continue;
        int d = text[i].digitValue();
        if (twice) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
        twice = !twice;
    }
    return (10 - sum % 10) % 10;
}

QString chequeReferenceOf(int year, qint64 serial) {
    // The year is followed by the serial, zero-padded to at least six digits: serial 42 gives the
    // year followed by 000042. A longer serial is kept whole.
    return QString::number(year) + QStringLiteral("%1").arg(serial, 6, 10, QLatin1Char('0'));
}

namespace {

// Row columns that some layouts print and the print view does not hold:
// the list price falling back to the unit price and the discount against it.
class ListPriceRows : public DataSource {
public:
    // The two added columns answer to indices 100000 and 100001, which the base's own column
    // indices must stay below. Every other column, and the row count, come from the base
    // unchanged.
    explicit ListPriceRows(std::shared_ptr<const DataSource> base) : base_(std::move(base)) {}
    int rowCount() const override { return base_->rowCount(); }
    int columnIndex(const QString& column) const override {
        if (column.compare(QLatin1String("ajanlottar2"), Qt::CaseInsensitive) == 0)
            return kAjanlottar2;
        if (column.compare(QLatin1String("kedvszaz"), Qt::CaseInsensitive) == 0)
            return kKedvszaz;
        return base_->columnIndex(column);
    }
    QVariant value(int row, int column) const override {
        if (column != kAjanlottar2 && column != kKedvszaz)
            return base_->value(row, column);
        // Rows without a sor value give null for both added columns.
        if (base_->value(row, QStringLiteral("sor")).isNull())
            return {};
        // ajanlottar2 is the list price, or the unit price when the list price is zero. kedvszaz
        // is the discount against the list price, to two decimals: list 200 and unit price 150
        // give (200 - 150) * 100 / 200 = 25.00. A zero list price gives zero.
        const Decimal lista = Decimal::fromVariant(base_->value(row, QStringLiteral("ajanlottar")));
        const Decimal egysar = Decimal::fromVariant(base_->value(row, QStringLiteral("egysar")));
        if (column == kAjanlottar2)
            return (lista.isZero() ? egysar : lista).toString();
        if (lista.isZero())
            return Decimal().toString();
        return ((lista - egysar) * Decimal(100)).dividedBy(lista, 2).toString();
    }
    using DataSource::value;

private:
    static constexpr int kAjanlottar2 = 100000;
    static constexpr int kKedvszaz = 100001;
    std::shared_ptr<const DataSource> base_;
};

bool isForint(const QString& vat) {
    // The currency code is compared to HUF ignoring case, so "huf" also counts.
    return vat.compare(QStringLiteral("HUF"), Qt::CaseInsensitive) == 0;
}

QImage imageFile(const QString& path) {
    // An empty or missing path gives a null image rather than a failed load.
    if (path.isEmpty() || !QFile::exists(path))
        return {};
    return QImage(path);
}

// Every value a layout description can bind, computed once per print.
class InvoiceValues {
public:
    // Only references to the data and the run are kept, and bindings() captures this, so the
    // object, the data and the run must outlive every use of the bindings. v_ is computed first
    // because the totals below read it.
    InvoiceValues(const SzlaPrintData& data, const SzlaLayoutRun& run, const QString& layoutName)
        : d_(data), run_(run) {
        const TSzla& ctx = d_.ctx;
        const bool huf = isForint(ctx.vat);
        v_ = szlaVegosszegSzamol(d_.afa, d_.szlaBrutto, ctx.vat, h("kellkerek").toString() == "I",
                                 Decimal::fromVariant(h("kerek")));
        const QString kind = h("szlatip").toString();
        QString title = s("szlatip_nev");
        // Languages 1 and 2 pick the translated titles; any other value keeps the Hungarian one.
        if (run.lang == 1)
            title = s("szlatip_nev1");
        else if (run.lang == 2)
            title = s("szlatip_nev2");
        set("title", title);
        set("title_hu", s("szlatip_nev"));
        set("kind_s", isKind(kind, DocKind::Invoice));
        // Offer-like kinds never carry the unbooked mark, and a kind whose flag cannot be read
        // counts as not offer-like. The unbooked mark wins over the cancellation mark when both
        // hold.
        const bool draftMark =
            run.draft && !letterKindHas(kind, KindFlag::OfferLike).valueOr(false);
        set("mark", draftMark    ? QStringLiteral("Könyveletlen bizonylat")
                    : run.storno ? QStringLiteral("Sztornózott bizonylat")
                                 : QString());
        set("mark_short", draftMark    ? QStringLiteral("Könyveletlen bizonylat")
                          : run.storno ? QStringLiteral("Sztornó bizonylat")
                                       : QString());
        set("mark_storno", run.storno ? QStringLiteral("Sztornó bizonylat") : QString());
        set("kata", isYes(s("tkata")));
        set("teng", d_.engedelyszam);
        set("nyilv", isYes(s("tegyeni")) || Beall.Vallig2cegjegyzek);
        set("cegj", Beall.Vallig2cegjegyzek);
        // The delivery address prints when kellszallcim is yes or empty and the customer address
        // is not empty.
        const QString kellSzall = s("kellszallcim");
        set("szall", (isYes(kellSzall) || kellSzall.isEmpty()) && !s("ugyfcim").isEmpty());
        // The discount shows only when it rounds to a nonzero whole number, so 0.4 rounds to 0 and
        // is hidden.
        const Decimal kedvezmeny = Decimal::fromVariant(h("kedvezmeny"));
        set("kedv", !kedvezmeny.rounded(0).isZero());
        set("kedvezmeny", shownNumber(QStringLiteral("##0.##"), kedvezmeny));
        set("honap", Beall.Vanhonap);
        set("arf", !huf && Beall.Kellarfolyam);
        set("arf_any", Beall.Kellarfolyam);
        set("deviza", !huf);
        set("vatszorzo_t",
            shownNumber(QStringLiteral("####0.00"), Decimal::fromVariant(h("vatszorzo"))));
        set("idegen", !s("idegenadoszam").isEmpty());
        set("suly", Beall.Vansuly);
        set("cikkszam", Beall.Vanszlacikkszam);
        Decimal weight, lista;
        // Weight and list price are summed over every row. A list total that rounds to zero turns
        // listar off.
        for (int i = 0; i < d_.rows->rowCount(); ++i) {
            weight += Decimal::fromVariant(d_.rows->value(i, QStringLiteral("suly")));
            lista += Decimal::fromVariant(d_.rows->value(i, QStringLiteral("ajanlottar")));
        }
        set("osszsuly", formatDb(weight) + QStringLiteral(" kg"));
        set("listar", !lista.rounded(0).isZero());
        // The buyer's community VAT number after the others.
        QString adoszamKoz = maskDisplay(Beall.Adoszammaszk, s("adoszamstr"));
        // The separator is added only when a masked tax number comes first, so a buyer with only a
        // community number shows it alone.
        if (!s("kozadoszam").trimmed().isEmpty())
            adoszamKoz += (adoszamKoz.isEmpty() ? QString() : QStringLiteral(", ")) +
                          s("kozadoszam").trimmed();
        set("adoszamstr_koz", adoszamKoz);
        QString tadoszam = maskDisplay(Beall.Adoszammaszk, s("tadoszam"));
        // Here the separator is added whenever the issuer's community number is set, even after an
        // empty tax number.
        if (!s("tkozadoszamstr").isEmpty())
            tadoszam += QStringLiteral(", ") + s("tkozadoszamstr");
        set("tadoszam_koz", tadoszam);
        set("mozgaz_t", sqlUnescape(s("mozgaz")).simplified());
        const QString remark = sqlUnescape(s("megjegyzes")).trimmed();
        set("megjegyzes_t", remark);
        set("megj_small", remark.size() > 100);
        set("termdij", sqlUnescape(s("termdijszoveg")).trimmed());
        set("vanatvet", isYes(s("vanatvet")));

        // Totals: the one computation of every layout.
        const int dec = v_.decimals;
        // Each VAT row sets four values, afa0nev, afa0n, afa0a, afa0b and so on. Only the first
        // row can show AM as its name or FA in place of its VAT.
        for (size_t i = 0; i < d_.afa.size(); ++i) {
            const SzlaAfaSor& row = d_.afa[i];
            const QString n = QStringLiteral("afa") + QString::number(i);
            set(n + "nev", i == 0 && isYes(s("am")) ? QStringLiteral("AM") : row.nev);
            set(n + "n", szlaOsszegText(row.netto, dec));
            set(n + "a", i == 0 && ctx.fa ? QStringLiteral("FA") : szlaOsszegText(row.afa, dec));
            set(n + "b", szlaOsszegText(row.brutto, dec));
        }
        set("ossz_n", szlaOsszegText(v_.netto, dec));
        set("ossz_a", ctx.fa ? QStringLiteral("FA") : szlaOsszegText(v_.afa, dec));
        set("ossz_b", szlaOsszegText(v_.brutto, dec));
        set("fa", ctx.fa);
        // fxRow covers a foreign-currency document with VAT charged. abroadText covers a document
        // with no VAT to a buyer outside HU and takes the stored EU text as caption; fa overrides
        // both captions. fxnums holds for fxRow alone, so only that case prints forint figures.
        const bool fxRow = !huf && ctx.afas && !ctx.nemkellafaterhat;
        const bool abroadText =
            !ctx.afas && !ctx.fa && ctx.szla_orsz != QStringLiteral("HU") && !ctx.nemkellafaterhat;
        QString fxCaption = QStringLiteral("Áthárított ÁFA Forintban");
        if (abroadText)
            fxCaption = sqlUnescape(s("vateuszoveg"));
        if (ctx.fa)
            fxCaption = Beall.Faszoveg;
        set("fxrow", fxRow || abroadText || ctx.fa);
        set("fxnums", fxRow);
        set("fxcap", fxCaption);
        set("fxsmall", abroadText || ctx.fa);
        set("fxrate", QStringLiteral("(") + value("vatszorzo_t").toString() + QStringLiteral(")"));
        set("fxft", szlaOsszegText(d_.afaft, 0));
        // Anything but an explicit no counts as payable, and rounding shows only on a payable
        // document.
        const bool payable = !isNo(s("vanfizetendo"));
        set("payable", payable);
        set("kerek", payable && v_.kerekit);
        set("kerekites", v_.kerekitesText);
        set("fizetendo", v_.fizetendoText);
        set("betuvel", v_.betuvel);
        // The closing clauses take the same fa or EU text as the forint row's caption, or none.
        const QString printed = ctx.fa       ? Beall.Faszoveg
                                : abroadText ? sqlUnescape(s("vateuszoveg"))
                                             : QString();
        set("zaradek", szlaZaradekSorok(d_.zaradek, printed).join(QLatin1Char('\n')));

        // The postal cheque: the forint amount between asterisks, in words,
        // and the reference with its check digit. A cheque is paid in
        // forints: a document in another currency leaves its amounts blank.
        const QString digits = formatFloatDelphi(QStringLiteral("0"), v_.fizetendo);
        set("csekkosszeg",
            huf ? QStringLiteral("***") + digits + QStringLiteral("***") : QString());
        set("csekkszoveg", huf ? QStringLiteral("*azaz ") + szamBetuvel(v_.fizetendo).trimmed() +
                                     QStringLiteral("*")
                               : QString());
        // An invalid issue date puts year 0 in front of the serial, so a reference and its check
        // digit are still produced.
        const QDate kiadva = h("dat_kiadva").toDate();
        const QString ref =
            chequeReferenceOf(kiadva.isValid() ? kiadva.year() : 0, h("szlaszam").toLongLong());
        set("luhn", QString::number(luhnDigit(ref)));
        set("szlastr2", s("szlabetu") + QStringLiteral("%1").arg(h("szlaszam").toLongLong(), 7, 10,
                                                                 QLatin1Char('0')));

        // Page furniture.
        set("product", QString::fromUtf8(kProductName));
        set("credit", QString::fromUtf8(kCreditLine));
        set("web", QString::fromUtf8(kWebAddress));
        set("regulation", QString::fromUtf8(kRegulation));
        set("printed", QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm")));
        set("reporttitle", s("szlastr").replace(QLatin1Char('/'), QLatin1Char('-')));
        set("layoutname", layoutName);
        set("first", run.printed == 0);
        set("hatralek", d_.hatralek != nullptr);
        // The arrears values take the first row's document numbers and the amounts of rows 0 and
        // 1.
        if (d_.hatralek) {
            const auto& q = d_.hatralek;
            set("hatralek_lista", q->value(0, QStringLiteral("szlastr")).toString());
            for (int r = 0; r < 2; ++r)
                set(QStringLiteral("hatralek") + QString::number(r),
                    shownNumber(QStringLiteral("### ### ##0"),
                                Decimal::fromVariant(q->value(r, QStringLiteral("hatralek")))));
        }
    }

    Bindings bindings() const {
        Bindings b;
        b.value = [this](const QString& name) { return value(name); };
        // Only the afa band repeats, once per VAT row; any other name counts 0.
        b.count = [this](const QString& name) {
            return name == QLatin1String("afa") ? int(d_.afa.size()) : 0;
        };
        // Each logo is read from its configured file when the report asks for it; a missing file
        // leaves the image empty.
        b.image = [](const QString& name) {
            if (name == QLatin1String("logo1"))
                return imageFile(Beall.Pic1);
            if (name == QLatin1String("logo2"))
                return imageFile(Beall.Pic2);
            if (name == QLatin1String("logoprog"))
                return imageFile(ProgDir + QStringLiteral("/logo.bmp"));
            return QImage();
        };
        b.format = &layoutFormat;
        return b;
    }

    // A computed value, else the header column of that name (tax numbers
    // and bank accounts through their display masks).
    QVariant value(const QString& name) const {
        // Because computed values are looked up first, a computed name such as reporttitle hides
        // any header column of the same name.
        const auto it = values_.constFind(name);
        if (it != values_.constEnd())
            return *it;
        static const QStringList taxNumbers{"adoszam", "tadoszam", "adoszamstr"};
        static const QStringList accounts{"bankszamla", "tbank", "tulbankszamla"};
        if (taxNumbers.contains(name))
            return maskDisplay(Beall.Adoszammaszk, s(name.toLatin1().constData()));
        if (accounts.contains(name))
            return maskDisplay(Beall.Bankmaszk, s(name.toLatin1().constData()));
        return h(name);
    }

private:
    QVariant h(const QString& column) const {
        // Header values are those of the first row of the print data; with no rows every header
        // value is null.
        return d_.rows->rowCount() ? d_.rows->value(0, column) : QVariant();
    }
    QString s(const char* column) const { return h(QString::fromLatin1(column)).toString(); }
    void set(const QString& name, const QVariant& v) { values_.insert(name, v); }

    const SzlaPrintData& d_;
    const SzlaLayoutRun& run_;
    SzlaVegosszeg v_;
    QHash<QString, QVariant> values_;
};

// Each row holds a layout key szlaLayoutValaszt may return, the description it is drawn from, and
// how its captions, copies, totals, arrears and amount in words behave.
struct LayoutDef {
    const char* layout;      // Szlaforma value, or "csekk"
    const char* description; // reports/layouts/<description>.lay
    const char* name;        // the layout's name in the footer
    enum Captions { None, CaptionFile, Translation, TitleOnly } captions;
    bool separateCopies;
    bool freshTotals;
    bool chequePrinter;
    bool arrears;
    bool words;     // the payable amount in words under the figure
    bool everyCopy; // each copy counted as a print, the logo on the first only
};

// Layout 7 alone carries arrears and fresh totals, only "csekk" uses the cheque printer, and
// layouts 1 and 7 print no amount in words.
const LayoutDef kLayouts[] = {
    {"1", "szla2", "QrSzla2", LayoutDef::CaptionFile, false, false, false, false, false, false},
    {"2", "szla3", "QrSzla3", LayoutDef::None, true, false, false, false, true, false},
    {"3", "szla4", "QrSzla4", LayoutDef::CaptionFile, false, false, false, false, true, false},
    {"4", "szla5", "QrSzla5", LayoutDef::CaptionFile, false, false, false, false, true, false},
    {"5", "szla6", "QrSzla6", LayoutDef::TitleOnly, true, false, false, false, true, true},
    {"6", "ablakos", "QrSzlaAblakos", LayoutDef::None, false, false, false, false, true, false},
    {"7", "szla7", "qrSzla7", LayoutDef::Translation, false, true, false, true, false, false},
    {"csekk", "csekk", "QrSzlaCsekk", LayoutDef::CaptionFile, false, false, true, false, true,
     false},
};

const LayoutDef* findLayout(const QString& layout) {
    // The keys are searched in order; an unknown key gives null.
    for (const LayoutDef& l : kLayouts)
        if (layout == QLatin1String(l.layout))
            return &l;
    return nullptr;
}

} // namespace

std::unique_ptr<Report> buildSzlaLayout(const QString& layout, const SzlaPrintData& data,
                                        const SzlaLayoutRun& run) {
    const LayoutDef* def = findLayout(layout);
    // An unknown key gives no report rather than an error.
    if (!def)
        return nullptr;
    // The language is cut to 0 on a copy before the values are built, so the title as well as the
    // captions come out Hungarian.
    SzlaLayoutRun r = run;
    if (def->captions == LayoutDef::None)
        r.lang = 0; // these layouts print Hungarian only
    const InvoiceValues values(data, r, QString::fromLatin1(def->name));
    // Only Translation layouts pass the run's language to NyelvScope; all others pass 0.
    const NyelvScope nyelv(def->captions == LayoutDef::Translation ? r.lang : 0);
    Bindings bindings = values.bindings();
    // Layouts without words get betuvel as empty text; every other name passes to the original
    // lookup.
    if (!def->words) {
        const auto base = bindings.value;
        bindings.value = [base](const QString& name) -> QVariant {
            return name == QLatin1String("betuvel") ? QVariant(QString()) : base(name);
        };
    }
    auto report = describedReport(QString::fromLatin1(def->description), bindings);
    report->title = values.value(QStringLiteral("reporttitle")).toString();
    // A copy count below 1 still prints one copy.
    report->copies = std::max(1, run.copies);
    std::shared_ptr<const DataSource> rows = data.rows;
    // The rows are wrapped so the description can bind ajanlottar2 and kedvszaz.
    report->setData(std::make_shared<ListPriceRows>(rows));
    // Layout 2 takes its left margin from Marginleft80, and a negative setting counts as 0.
    if (layout == QLatin1String("2"))
        report->margins.setLeft(std::max(0, Beall.Marginleft80));
    if (def->captions == LayoutDef::CaptionFile)
        loadCaptionFile(*report, r.lang);
    else if (def->captions == LayoutDef::Translation)
        translateReport(*report, r.lang);
    return report;
}

bool szlaLayoutVan(const QString& layout) {
    return findLayout(layout) != nullptr;
}

Result<void> szlaLayoutNyomtat(const QString& layout, int id, const QString& storno,
                               bool printDirectly, bool pdf, int lang, const MsgAsker& kerdez) {
    // The caller must pass a key that szlaLayoutVan accepts; any other key throws. The frame's
    // flags come from the layout's table row.
    const LayoutDef* def = findLayout(layout);
    if (!def)
        throw std::logic_error("invoice layout without a description");
    SzlaLayoutFrame frame;
    frame.separateCopies = def->separateCopies;
    frame.freshTotals = def->freshTotals;
    frame.chequePrinter = def->chequePrinter;
    frame.countEveryCopy = def->everyCopy;
    return szlaLayoutFuttat(
        id, storno, printDirectly, pdf, lang, frame,
        [&](const SzlaLayoutRun& run) -> Result<std::unique_ptr<Report>> {
            Result<SzlaPrintData> read = readSzlaPrintData(id, false);
            if (!read.ok())
                return Failure(read.error());
            SzlaPrintData& data = read.value();
            if (!def->arrears)
                data.hatralek.reset();
            return buildSzlaLayout(layout, data, run);
        },
        kerdez);
}

// ---- delivery notes ---------------------------------------------------------------

std::unique_ptr<Report> buildSzallevReport(const SzlaPrintData& data,
                                           std::shared_ptr<const Table> issuer, bool roll) {
    SzlaLayoutRun run;
    run.id = data.ctx.szla;
    const InvoiceValues values(data, run,
                               roll ? QStringLiteral("qrSzallev3") : QStringLiteral("qrSzallev"));
    const QString number = QString::number(values.value(QStringLiteral("szallev")).toLongLong());
    // The title is szall followed by the document number padded to seven digits, so 123 gives
    // szall0000123.
    const QString title =
        QStringLiteral("szall") +
        QStringLiteral("%1").arg(values.value(QStringLiteral("szlaszam")).toLongLong(), 7, 10,
                                 QLatin1Char('0'));
    Bindings b = values.bindings();
    const auto base = b.value;
    // Names beginning iss_ read the rest of the name from the issuer's first row, with the tax
    // number and bank account masked; with no issuer row they give null. Other names fall through
    // to the invoice values.
    b.value = [=](const QString& name) -> QVariant {
        if (name == QLatin1String("arak"))
            return Beall.Szallevnyomar;
        if (name == QLatin1String("szallevstr"))
            return number;
        if (name == QLatin1String("reporttitle"))
            return title;
        if (name.startsWith(QLatin1String("iss_"))) {
            const QString col = name.mid(4);
            const QVariant v = issuer && issuer->rowCount() ? issuer->value(0, col) : QVariant();
            if (col == QLatin1String("adoszam"))
                return maskDisplay(Beall.Adoszammaszk, v.toString());
            if (col == QLatin1String("bankszamlaszam"))
                return maskDisplay(Beall.Bankmaszk, v.toString());
            return v;
        }
        return base(name);
    };
    auto report = describedReport(roll ? QStringLiteral("szallev3") : QStringLiteral("szallev"), b);
    report->title = title;
    // Unlike the invoice layouts, the rows are bound as they are, without the list-price columns.
    report->setData(data.rows);
    if (roll)
        report->margins.setLeft(std::max(0, Beall.Marginleft80));
    return report;
}

Result<std::unique_ptr<Report>> buildSzallevReport(int szla, bool roll) {
    Result<SzlaPrintData> read = readSzlaPrintData(szla, false);
    if (!read.ok())
        return Failure(read.error());
    SzlaPrintData& data = read.value();
    // Delivery notes never print arrears.
    data.hatralek.reset();
    // The issuer as it is now (the note is not an invoice: no stored copy).
    const auto issuer = readTable(QStringLiteral("SELECT * FROM vw_tulajdonos LIMIT 1;"));
    return buildSzallevReport(data, issuer, roll);
}

Result<void> szallevNyomtat(int szla, bool print, const MsgAsker& kerdez) {
    const docdata::DocumentRead read = docdata::DocumentStore().read(szla);
    if (!read.ok())
        return Failure(read.error());
    const std::optional<docdata::Document>& d = read.value();
    // A document that cannot be found, or has no delivery number yet, goes through szallevSzamKiad
    // first. The note then reads the document again when it is built.
    if (!d || d->deliveryNumber == 0)
        szallevSzamKiad(szla);
    // Szlaforma 2 selects the roll layout with its own margin.
    const Result<std::unique_ptr<Report>> report = buildSzallevReport(szla, Beall.Szlaforma == 2);
    if (!report.ok())
        return Failure(report.error());
    return reportOutput(*report.value(), kerdez, print, false, Beall.PrnSzallLev);
}
