// The tax-audit invoice XML writer: the audit views streamed on connections of their own,
// each invoice checked against the schema's limits before it is written.
#include "interfaces/NavXml.h"

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/money/Decimal.h"
#include "foundation/transfer/ExportSource.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace navxml {

namespace {

// The fields of a streamed view by name.
class View {
public:
    // The rows stream on a connection of their own, which takes the
    // statement as text.
    explicit View(const SqlCond& sql) : src_(sqlExportSource(sqlWithLiterals(sql))) {
        // Each field is indexed by its lowercased name, so every literal passed to text() must be
        // written in lowercase to be found.
        const auto& fs = src_->fields();
        for (int i = 0; i < fs.size(); ++i)
            index_.insert(fs[i].name.toLower(), i);
        // Moves to the first row at once, so text() and key() read the first row straight after
        // construction, and more() is false for an empty result.
        more_ = src_->next();
    }
    bool more() const { return more_; }
    void next() { more_ = src_->next(); }
    // A null QString for NULL.
    QString text(const char* field) const { return src_->text(column(field)); }
    // The invoice key every view carries; a NULL or non-numeric value reads as 0 through
    // QString::toInt.
    int key() const { return text("szla").toInt(); }

private:
    // The fields are named by literals: each is looked up by its name once,
    // then by its address.
    int column(const char* field) const {
        // The cache is keyed by the literal's address, not its text: the same name at another
        // address is looked up by text once more and cached under that address too.
        if (const auto at = byAddress_.constFind(field); at != byAddress_.cend())
            return *at;
        const int i = index_.value(QString::fromLatin1(field), -1);
        // A name the view does not have is a programming error, not a data problem, so it throws
        // instead of being reported as one of the invoice's problems.
        if (i < 0)
            throw std::logic_error(std::string("the audit view lacks ") + field);
        byAddress_.insert(field, i);
        return i;
    }

    // The streaming source the rows come from; more_ records whether its last next() produced a
    // row.
    std::unique_ptr<TExportSource> src_;
    QHash<QString, int> index_;
    // Mutable so that the const text() can fill the cache on first use.
    mutable QHash<const char*, int> byAddress_;
    bool more_ = false;
};

// Text content: the five XML entities, and line breaks and tabs as
// character references so that every element stays on its line.
QString escaped(const QString& s) {
    // The same eight characters as the switch below; the two lists must be changed together.
    const auto special = [](QChar c) {
        switch (c.unicode()) {
        case '&':
        case '<':
        case '>':
        case '"':
        case '\'':
        case '\r':
        case '\n':
        case '\t':
            return true;
        default:
            return false;
        }
    };
    // Most values hold none of these, so the string is returned as it is, without building a copy.
    if (std::none_of(s.cbegin(), s.cend(), special))
        return s;
    // Each special character becomes a longer entity, so this reserve is only a lower bound; for
    // example "a\nb" becomes "a&#10;b".
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        case '\r':
            out += QLatin1String("&#13;");
            break;
        case '\n':
            out += QLatin1String("&#10;");
            break;
        case '\t':
            out += QLatin1String("&#9;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A character no XML 1.0 text may hold.
bool hasForbidden(const QString& s) {
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        // Tab, CR and LF are the only control characters below 0x20 that are let through, since
        // escaped() writes them as references; U+FFFE and U+FFFF are refused as well.
        if ((u < 0x20 && u != '\t' && u != '\r' && u != '\n') || u == 0xFFFE || u == 0xFFFF)
            return true;
    }
    return false;
}

// The server's text of a number with two decimals ("-12.30"), which
// rounding and writing again would give back as it is: no sign of a zero,
// no leading zero.
bool twoDecimals(const QString& text) {
    // A trace for "-12.30": n is 6, from is 1, text[3] is the dot, all other characters are digits
    // and not all zero, so it returns true.
    const qsizetype n = text.size();
    const qsizetype from = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Needs at least one digit, the dot and two decimals after any sign, so "1.5" and ".50" both
    // fail here.
    if (n - from < 4 || text[n - 3] != QLatin1Char('.'))
        return false;
    bool zero = true;
    for (qsizetype i = from; i < n; ++i) {
        if (i == n - 3)
            continue;
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        zero = zero && c == QLatin1Char('0');
    }
    // A leading zero is allowed only as the single digit before the dot: "0.50" passes, "012.30"
    // fails.
    if (text[from] == QLatin1Char('0') && n - 3 - from > 1)
        return false;
    // "-0.00" fails so that it is rewritten without the sign, while "0.00" passes as it is.
    return !(zero && from == 1);
}

// Text already in the written form is returned untouched; any other text is parsed and rounded to
// two decimals, and text that does not parse becomes the default Decimal.
QString amount(const QString& text) {
    if (twoDecimals(text))
        return text;
    const Decimal d = Decimal::parse(text.trimmed()).value_or(Decimal());
    QString s = d.rounded(2).toString();
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    // The rounded text is padded to exactly two decimals: "7" gives "7.00" and "12.5" gives
    // "12.50".
    if (dot < 0)
        return s + QLatin1String(".00");
    while (s.size() - dot - 1 < 2)
        s += QLatin1Char('0');
    return s;
}

// A date as the streamed views give it ("yyyy.MM.dd").
QDate dateOf(const QString& text) {
    // Only the first ten characters are used, so a time part after the date is dropped; the dots
    // become dashes for the ISO parse, and empty or other text gives an invalid date.
    QString t = text.left(10);
    t.replace(QLatin1Char('.'), QLatin1Char('-'));
    return QDate::fromString(t, Qt::ISODate);
}

// Only the exact text "I" is a yes; NULL, an empty string and any other value are a no.
bool yes(const QString& s) {
    return s == QLatin1String("I");
}

// What a value is, for the message of a problem: a text, or a text with
// the part that follows it (" megnevezése" after "A(z) 3. tétel"), put
// together only when there is a problem to tell.
class Label {
public:
    // Not explicit, so a plain QString converts to a Label where one is expected, as in the many
    // calls with QStringLiteral.
    Label(const QString& head, QStringView tail = {}) : head_(head), tail_(tail) {}
    // The head and the tail are joined only here, which is called only when a problem is recorded.
    QString text() const { return tail_.isEmpty() ? head_ : head_ + tail_.toString(); }

private:
    // Only a reference is kept, so the head text must live at least as long as the Label.
    const QString& head_;
    QStringView tail_;
};

// The lines of one invoice as the file's text (each line indented and
// ended with CR LF), and what the schema would refuse in them.
class Invoice {
public:
    // The invoice number is stored only to label its problems; the buffer is reserved up front to
    // limit reallocation while elements are appended.
    explicit Invoice(QString number) : number_(std::move(number)) { text_.reserve(8192); }

    // The depth grows after the opening tag is written and shrinks before the closing tag in
    // close(), so both tags of an element share one indentation; open and close calls must pair
    // up.
    void open(const char* tag) {
        start();
        text_ += QLatin1Char('<');
        text_ += QLatin1String(tag);
        text_ += QLatin1String(">\r\n");
        ++depth_;
    }
    void close(const char* tag) {
        --depth_;
        start();
        text_ += QLatin1String("</");
        text_ += QLatin1String(tag);
        text_ += QLatin1String(">\r\n");
    }
    // A leaf whose value is already in its written form.
    void leaf(const char* tag, const QString& value) {
        // The value goes in as given with no escaping or checks, so callers pass either escaped
        // text or text built from digits and dates.
        start();
        text_ += QLatin1Char('<');
        text_ += QLatin1String(tag);
        text_ += QLatin1Char('>');
        text_ += value;
        text_ += QLatin1String("</");
        text_ += QLatin1String(tag);
        text_ += QLatin1String(">\r\n");
    }
    // A text leaf of the schema's string type: 1 to Max characters.
    void text(const char* tag, const QString& value, const Label& what, int min = 1,
              int max = 100) {
        // A value that breaks a rule is still written, so the text stays complete while the
        // problem list decides whether it is kept.
        check(value, what, min, max);
        leaf(tag, escaped(value));
    }
    void amount(const char* tag, const QString& value, const Label& what) {
        const QString a = navxml::amount(value);
        // At most 12 digits, two of them decimals.
        if (a.size() - (a.startsWith(QLatin1Char('-')) ? 1 : 0) > 13)
            problem(what.text() + QStringLiteral(": túl nagy összeg (") + a + QLatin1Char(')'));
        leaf(tag, a);
    }
    void date(const char* tag, const QString& value, const Label& what) {
        const QDate d = dateOf(value);
        // An invalid date is written as the empty string that QDate::toString gives, alongside the
        // problem.
        if (!d.isValid())
            problem(what.text() + QStringLiteral(" hiányzik"));
        leaf(tag, d.toString(Qt::ISODate));
    }
    void check(const QString& value, const Label& what, int min = 1, int max = 100) {
        // The forbidden-character check and the length check are made separately, so one value can
        // add two problems.
        if (hasForbidden(value))
            problem(what.text() + QStringLiteral(": nem írható vezérlőkaraktert tartalmaz"));
        // Lengths are counted in UTF-16 units; an empty value reads as missing, while a short
        // non-empty one names the minimum.
        if (value.size() < min)
            problem(value.isEmpty()
                        ? what.text() + QStringLiteral(" hiányzik")
                        : what.text() + QStringLiteral(": legalább %1 karakter kell").arg(min));
        else if (value.size() > max)
            problem(
                what.text() +
                QStringLiteral(": legfeljebb %1 karakter lehet (%2)").arg(max).arg(value.size()));
    }
    // Each problem is tied to this invoice's number, or to an empty number for the file header.
    void problem(const QString& text) { problems_ << Problem{number_, text}; }

    const QString& text() const { return text_; }
    const QList<Problem>& problems() const { return problems_; }

private:
    // The file's indentation: two spaces a level, the invoices' own element
    // one level in.
    void start() {
        // The depth starts at 2, so the outermost opened element gets two spaces and each level
        // below it two more.
        for (int i = 1; i < depth_; ++i)
            text_ += QLatin1String("  ");
    }

    QString number_;
    QString text_;
    QList<Problem> problems_;
    // The top-level element written in writeNavXmlFile has no indentation; the elements of each
    // Invoice are written one level inside it.
    int depth_ = 2;
};

// The address block of the issuer ("ki_"), the buyer ("v_") or the product
// fee's obligor.
struct AddressColumns {
    // Column names of the view row, one for each part of the address.
    const char *irsz, *varos, *kerulet, *utca, *jelleg, *hazszam, *epulet, *lepcsohaz, *szint,
        *ajto;
};

void writeAddress(Invoice& inv, const View& v, const AddressColumns& c, const QString& who,
                  const char* tag = "cim") {
    inv.open(tag);
    // Only a NULL postcode or town is replaced by a placeholder that meets the length minimum; an
    // empty string is kept and reported as missing.
    const QString irsz = v.text(c.irsz);
    inv.text("iranyitoszam", irsz.isNull() ? QStringLiteral("XXXX") : irsz,
             Label(who, u" irányítószáma"), 4, 10);
    const QString varos = v.text(c.varos);
    inv.text("telepules", varos.isNull() ? QStringLiteral("XXX") : varos,
             Label(who, u" települése"));
    // Optional parts are left out when blank after trimming, but a part that is written keeps its
    // untrimmed text.
    auto optional = [&](const char* tag, const char* col, QStringView what) {
        const QString s = v.text(col);
        if (!s.trimmed().isEmpty())
            inv.text(tag, s, Label(who, what));
    };
    optional("kerulet", c.kerulet, u" kerülete");
    const QString utca = v.text(c.utca);
    // The street name is always written, so a blank one is reported as missing.
    inv.text("kozterulet_neve", utca.trimmed(), Label(who, u" címe (közterület neve)"));
    optional("kozterulet_jellege", c.jelleg, u" közterület jellege");
    optional("hazszam", c.hazszam, u" házszáma");
    optional("epulet", c.epulet, u" épülete");
    optional("lepcsohaz", c.lepcsohaz, u" lépcsőháza");
    optional("szint", c.szint, u" szintje");
    optional("ajto", c.ajto, u" ajtaja");
    inv.close(tag);
}

void writeTaxNumber(Invoice& inv, const char* tag, const QString& value, const Label& what) {
    // Tax numbers are trimmed before the check, and must be 8 to 20 characters long.
    inv.text(tag, value.trimmed(), what, 8, 20);
}

// One invoice from the current row of the header view and the matching
// rows of the other views (each is moved past the invoice's rows).
void writeInvoice(Invoice& inv, View& head, View& lines, View& rates, View& totals) {
    // The lines, rates and totals views span every key in the range, while the header view may be
    // narrowed to one payment type; the skip loops below pass over the rows of invoices that are
    // not written.
    const int key = head.key();
    inv.open("szamla");

    inv.open("fejlec");
    inv.text("szlasorszam", head.text("szlasorszam"), QStringLiteral("A számla sorszáma"));
    const QString tipus = head.text("szlatipus");
    // Both NULL and empty give "0", since isEmpty is true for both.
    inv.leaf("szlatipus", tipus.isEmpty() ? QStringLiteral("0") : tipus);
    inv.date("szladatum", head.text("szladatum"), QStringLiteral("A számla kelte"));
    inv.date("teljdatum", head.text("teljdatum"), QStringLiteral("A teljesítés dátuma"));
    inv.close("fejlec");

    inv.open("szamlakibocsato");
    writeTaxNumber(inv, "adoszam", head.text("ki_adoszam"), QStringLiteral("A kibocsátó adószáma"));
    if (const QString s = head.text("ki_kozadoszam"); !s.trimmed().isEmpty())
        writeTaxNumber(inv, "kozadoszam", s, QStringLiteral("A kibocsátó közösségi adószáma"));
    if (const QString s = head.text("ki_kisadozo"); !s.trimmed().isEmpty())
        inv.leaf("kisadozo", escaped(s.trimmed()));
    inv.text("nev", head.text("ki_nev"), QStringLiteral("A kibocsátó neve"));
    writeAddress(inv, head,
                 {"ki_iranyitoszam", "ki_telepules", "ki_kerulet", "ki_kozterulet_neve",
                  "ki_kozterulet_jellege", "ki_hazszam", "ki_epulet", "ki_lepcsohaz", "ki_szint",
                  "ki_ajto"},
                 QStringLiteral("A kibocsátó"));
    // The test is on NULL only, so an empty but non-NULL value still writes the whole sole-trader
    // block with its two required fields.
    if (const QString ev = head.text("ki_egyeni_vallalkozo"); !ev.isNull()) {
        inv.leaf("egyeni_vallalkozo", escaped(ev));
        inv.text("ev_nyilv_tart_szam", head.text("ev_nyilv_tart_szam"),
                 QStringLiteral("Az egyéni vállalkozó nyilvántartási száma"));
        inv.text("ev_neve", head.text("ev_neve"), QStringLiteral("Az egyéni vállalkozó neve"));
    }
    inv.close("szamlakibocsato");

    inv.open("vevo");
    if (const QString s = head.text("v_adoszam"); !s.trimmed().isEmpty())
        writeTaxNumber(inv, "adoszam", s, QStringLiteral("A vevő adószáma"));
    if (const QString s = head.text("v_kozadoszam"); !s.trimmed().isEmpty())
        writeTaxNumber(inv, "kozadoszam", s, QStringLiteral("A vevő közösségi adószáma"));
    inv.text("nev", head.text("v_nev"), QStringLiteral("A vevő neve"));
    writeAddress(inv, head,
                 {"v_iranyitoszam", "v_telepules", "v_kerulet", "v_kozterulet_neve",
                  "v_kozterulet_jellege", "v_hazszam", "v_epulet", "v_lepcsohaz", "v_szint",
                  "v_ajto"},
                 QStringLiteral("A vevő"));
    inv.close("vevo");

    // All views are sorted by szla, so a forward skip lands on this invoice's rows, or shows that
    // it has none.
    while (lines.more() && lines.key() < key)
        lines.next();
    int count = 0;
    for (; lines.more() && lines.key() == key; lines.next()) {
        ++count;
        // Items are numbered from 1 in row order, so a problem names "A(z) 1. tétel" for the
        // first.
        const QString what = QStringLiteral("A(z) %1. tétel").arg(count);
        inv.open("termek_szolgaltatas_tetelek");
        inv.text("termeknev", lines.text("termeknev"), Label(what, u" megnevezése"));
        if (const QString s = lines.text("gyujto_szla_csoport"); !s.trimmed().isEmpty())
            inv.text("gyujto_szla_csoport", s, Label(what, u" gyűjtőszámla csoportja"));
        if (const QString s = lines.text("eloleg"); !s.trimmed().isEmpty())
            inv.leaf("eloleg", escaped(s.trimmed()));
        if (const QString s = lines.text("besorszam"); !s.isEmpty())
            inv.text("besorszam", s, Label(what, u" besorolási száma"));
        inv.amount("menny", lines.text("menny"), Label(what, u" mennyisége"));
        inv.text("mertekegys", lines.text("mertekegys"), Label(what, u" mértékegysége"));
        if (const QString s = lines.text("kozv_szolgaltatas"); !s.isEmpty())
            inv.leaf("kozv_szolgaltatas", escaped(s));
        inv.amount("nettoar", lines.text("nettoar"), Label(what, u" nettó értéke"));
        inv.amount("nettoegysar", lines.text("nettoegysar"), Label(what, u" nettó egységára"));
        // The rate and the tax amount are written only for a positive rate; a rate that is blank
        // or does not parse leaves both out.
        const Decimal rate = Decimal::parse(lines.text("adokulcs").trimmed()).value_or(Decimal());
        if (rate > Decimal()) {
            inv.amount("adokulcs", lines.text("adokulcs"), Label(what, u" adókulcsa"));
            inv.amount("adoertek", lines.text("adoertek"), Label(what, u" adóértéke"));
        }
        inv.amount("bruttoar", lines.text("bruttoar"), Label(what, u" bruttó értéke"));
        inv.amount("arengedm", lines.text("arengedm"), Label(what, u" árengedménye"));
        inv.close("termek_szolgaltatas_tetelek");
    }
    // The item loop still writes all header blocks, and an invoice without items is reported,
    // never written silently.
    if (count == 0)
        inv.problem(QStringLiteral("A számlának nincs tétele"));

    // The block is opened only when there is an original number, so an ordinary invoice has no
    // empty modifying block.
    if (const QString s = head.text("eredeti_sorszam"); !s.trimmed().isEmpty()) {
        inv.open("modosito_szla");
        inv.text("eredeti_sorszam", s, QStringLiteral("Az eredeti számla sorszáma"));
        inv.close("modosito_szla");
    }

    inv.open("zaradekok");
    // Flags are written as they stand when non-empty, without trimming or a length check.
    auto flag = [&](const char* tag) {
        if (const QString s = head.text(tag); !s.isEmpty())
            inv.leaf(tag, escaped(s));
    };
    flag("penzforgelsz");
    flag("onszamla");
    flag("ford_ado");
    flag("adoment_hiv");
    // A value that is non-numeric or not positive reads as no more than 0 and is left out.
    if (const int n = head.text("kulonb_szer_szab").toInt(); n > 0)
        inv.leaf("kulonb_szer_szab", QString::number(n));
    if (yes(head.text("termekdij_szlas_atvallalasin")))
        inv.amount("termekdij_szlas_atvallalas", head.text("termekdij_szlas_atvallalas"),
                   QStringLiteral("A termékdíj átvállalás"));
    if (yes(head.text("termekdij_szerzes_atvallalas"))) {
        inv.open("termekdij_szerzes_atvallalas");
        inv.text("bekezdes_pontja", head.text("bekezdes_pontja"),
                 QStringLiteral("A termékdíj átvállalás bekezdésének pontja"));
        inv.text("bekezdes_alpontja", head.text("bekezdes_alpontja"),
                 QStringLiteral("A termékdíj átvállalás bekezdésének alpontja"));
        inv.close("termekdij_szerzes_atvallalas");
    }
    if (yes(head.text("vissz_igeny"))) {
        inv.open("vissz_igeny");
        // Runs a separate query filtered by this one key, on a new streaming connection for each
        // invoice that claims a refund, rather than merging with the sorted views.
        View items({QStringLiteral("SELECT * FROM vw_navszla5 WHERE szla = ?"), {key}});
        int n = 0;
        for (; items.more(); items.next(), ++n) {
            inv.open("vissz_igenytetel");
            if (const QString s = items.text("csk"); !s.isEmpty())
                inv.text("csk", s, QStringLiteral("A visszaigénylés csk kódja"));
            if (const QString s = items.text("kt"); !s.isEmpty())
                inv.text("kt", s, QStringLiteral("A visszaigénylés kt kódja"));
            inv.amount("termdij_osszeg", items.text("termdij_osszeg"),
                       QStringLiteral("A visszaigényelt termékdíj"));
            inv.close("vissz_igenytetel");
        }
        // A refund block with no items is reported, but its remaining required fields are still
        // written.
        if (n == 0)
            inv.problem(QStringLiteral("A termékdíj visszaigénylésnek nincs tétele"));
        inv.text("szla", head.text("kot_szla"), QStringLiteral("A kötelezett számlája"));
        inv.date("szla_kelte", head.text("kot_szla_kelte"),
                 QStringLiteral("A kötelezett számlájának kelte"));
        inv.text("kotelezett_neve", head.text("kotelezett_neve"),
                 QStringLiteral("A kötelezett neve"));
        writeAddress(inv, head,
                     {"kt_irsz", "kt_varos", "kt_kerulet", "kt_cim", "kt_kozterulet", "kt_hazszam",
                      "kt_epulet", "kt_lepcsohaz", "kt_szint", "kt_ajto"},
                     QStringLiteral("A kötelezett"), "kotelezett_cime");
        writeTaxNumber(inv, "kotelezett_adoszama", head.text("kotelezett_adoszama"),
                       QStringLiteral("A kötelezett adószáma"));
        inv.close("vissz_igeny");
    }
    if (yes(head.text("csomszer_forg_hoz"))) {
        inv.open("csomszer_forg_hoz");
        inv.amount("termek_dij", head.text("termek_dij"), QStringLiteral("A termékdíj"));
        inv.leaf("reszenkent_forg_hoz", escaped(head.text("reszenkent_forg_hoz")));
        if (yes(head.text("vevo_nyilatkozat"))) {
            inv.open("vevo_nyilatkozat");
            inv.leaf("vevo_nem_fizet", escaped(head.text("vevo_nem_fizet")));
            inv.text("iktatott_idoszak", head.text("iktatott_idoszak"),
                     QStringLiteral("A vevő nyilatkozatának iktatott időszaka"));
            inv.close("vevo_nyilatkozat");
        }
        inv.close("csomszer_forg_hoz");
    }
    if (yes(head.text("reklam_papirin")))
        inv.amount("reklam_papir", head.text("reklam_papir"), QStringLiteral("A reklámpapír"));
    if (yes(head.text("energia_adoin")))
        inv.amount("energia_ado", head.text("energia_ado"), QStringLiteral("Az energiaadó"));
    flag("neta");
    if (yes(head.text("csomagk_jovedeki_adoin")))
        inv.amount("csomagk_jovedeki_ado", head.text("csomagk_jovedeki_ado"),
                   QStringLiteral("A jövedéki adó"));
    flag("jovedeki_vamtarifa");
    if (yes(head.text("eng_import_adoin")))
        inv.amount("eng_import_ado", head.text("eng_import_ado"),
                   QStringLiteral("Az engedélyes importadó"));
    flag("jov_eng_ker");
    if (yes(head.text("jov_eng_keresk_jov_ert"))) {
        inv.open("jov_eng_keresk_jov_ert");
        inv.text("eng_szam", head.text("eng_szam"), QStringLiteral("Az engedély száma"));
        inv.text("vevo_szam", head.text("vevo_szam"), QStringLiteral("A vevő engedélyszáma"));
        inv.close("jov_eng_keresk_jov_ert");
    }
    flag("jov_eng_keresk_szla");
    flag("nem_jov_eng_keresk_szla");
    flag("import_vamtarifa");
    // The deposit fee is written only when it is non-zero after rounding to whole units, so "0.40"
    // is left out; a value that does not parse counts as the default Decimal.
    if (!Decimal::parse(head.text("betet_dij").trimmed()).value_or(Decimal()).rounded(0).isZero())
        inv.amount("betet_dij", head.text("betet_dij"), QStringLiteral("A betétdíj"));
    inv.close("zaradekok");

    inv.open("nem_kotelezo");
    // The optional data are written where they have a value: the schema
    // refuses an empty text or date.
    if (const QDate d = dateOf(head.text("fiz_hatarido")); d.isValid())
        inv.leaf("fiz_hatarido", d.toString(Qt::ISODate));
    // A second lambda named optional, unlike writeAddress's: it reads the header row and uses the
    // default length limits of 1 to 100.
    auto optional = [&](const char* tag, const QString& what) {
        if (const QString s = head.text(tag); !s.trimmed().isEmpty())
            inv.text(tag, s, what);
    };
    optional("fiz_mod", QStringLiteral("A fizetési mód"));
    optional("penznem", QStringLiteral("A pénznem"));
    optional("szla_forma", QStringLiteral("A számla formája"));
    optional("kibocsato_bankszla", QStringLiteral("A kibocsátó bankszámlája"));
    optional("befogado_bankszla", QStringLiteral("A vevő bankszámlája"));
    inv.close("nem_kotelezo");

    inv.open("osszesites");
    while (rates.more() && rates.key() < key)
        rates.next();
    // A missing rates row is reported with the key, but the block is still closed so the text
    // stays well-formed.
    if (!rates.more() || rates.key() != key)
        inv.problem(QStringLiteral("Nem létező számla (3: %1)").arg(key));
    for (; rates.more() && rates.key() == key; rates.next()) {
        const Decimal rate = Decimal::parse(rates.text("adokulcs").trimmed()).value_or(Decimal());
        // Rows with no positive rate get no VAT section of their own.
        if (!(rate > Decimal()))
            continue;
        inv.open("afarovat");
        inv.amount("nettoar", rates.text("nettoar"), QStringLiteral("Az áfarovat nettó értéke"));
        inv.amount("adokulcs", rates.text("adokulcs"), QStringLiteral("Az áfarovat kulcsa"));
        inv.amount("adoertek", rates.text("adoertek"), QStringLiteral("Az áfarovat adója"));
        inv.amount("bruttoar", rates.text("bruttoar"), QStringLiteral("Az áfarovat bruttó értéke"));
        inv.close("afarovat");
    }
    while (totals.more() && totals.key() < key)
        totals.next();
    // The totals are the last view; when nothing matches, an empty block is written and the
    // problem names the key.
    if (!totals.more() || totals.key() != key) {
        inv.problem(QStringLiteral("Nem létező számla (4: %1)").arg(key));
        // The schema wants the block in every invoice.
        inv.open("vegosszeg");
        inv.close("vegosszeg");
    }
    for (; totals.more() && totals.key() == key; totals.next()) {
        inv.open("vegosszeg");
        inv.amount("nettoarossz", totals.text("nettoarossz"), QStringLiteral("A nettó végösszeg"));
        inv.amount("afaertekossz", totals.text("afaertekossz"), QStringLiteral("Az áfa végösszeg"));
        inv.amount("bruttoarossz", totals.text("bruttoarossz"),
                   QStringLiteral("A bruttó végösszeg"));
        inv.close("vegosszeg");
    }
    inv.close("osszesites");
    inv.close("szamla");
}

// The file's bytes: UTF-8, or ISO-8859-2 with every character outside it
// as a character reference (only values hold such letters, and a reference
// stands for its letter in any XML text).
class Encoder {
public:
    explicit Encoder(bool utf8)
        : utf8_(utf8), enc_("ISO-8859-2", QStringConverter::Flag::Stateless),
          dec_("ISO-8859-2", QStringConverter::Flag::Stateless) {
        // Qt's own code pages hold ISO-8859-2 on every platform it builds for.
        if (!utf8_ && !enc_.isValid())
            throw std::logic_error("ISO-8859-2 code page missing");
    }
    // A UTF-8 file takes every character as it is; for ISO-8859-2 the whole string is encoded and
    // decoded back, and the fast path is used when nothing was lost.
    QByteArray bytes(const QString& s) {
        if (utf8_)
            return s.toUtf8();
        QByteArray b = enc_.encode(s);
        if (dec_.decode(b) == s)
            return b;
        QByteArray out;
        // On a mismatch the string is encoded again one code point at a time, with a surrogate
        // pair joined into one code point.
        for (qsizetype i = 0; i < s.size(); ++i) {
            char32_t u = s[i].unicode();
            qsizetype len = 1;
            if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
                u = QChar::surrogateToUcs4(s[i], s[i + 1]);
                len = 2;
            }
            const QString one = s.mid(i, len);
            const QByteArray e = enc_.encode(one);
            // A code point that survives the round trip keeps its byte; any other becomes a
            // decimal reference, so "€" is written as "&#8364;".
            if (dec_.decode(e) == one)
                out += e;
            else
                out += "&#" + QByteArray::number(quint32(u)) + ';';
            // Skips the low half of a surrogate pair that was already handled.
            i += len - 1;
        }
        return out;
    }

private:
    bool utf8_;
    QStringEncoder enc_;
    QStringDecoder dec_;
};

} // namespace

SqlCond keyCondition(int firstKey, int lastKey) {
    // Both ends are included, so equal first and last keys select one invoice.
    return {QStringLiteral("(szla BETWEEN ? AND ?)"), {firstKey, lastKey}};
}

QString problemText(const QList<Problem>& problems) {
    QString text = QStringLiteral("Az adóhatóság sémája nem fogadná el az alábbi számlákat, "
                                  "ezért az állomány nem készült el:");
    // At most 20 problems are listed; with 25, the last 5 are told only as a count in the closing
    // line.
    const int shown = int(std::min<qsizetype>(problems.size(), 20));
    for (int i = 0; i < shown; ++i)
        text += QLatin1Char('\n') + problems[i].invoice + QStringLiteral(": ") + problems[i].text;
    if (problems.size() > shown)
        text += QStringLiteral("\n... és további %1 hiba.").arg(problems.size() - shown);
    return text;
}

Result writeNavXmlFile(const Selection& sel, bool utf8, const QString& path, const QDate& today,
                       const Progress& progress) {
    Result result;
    const SqlCond keys = keyCondition(sel.firstKey, sel.lastKey);
    // The payment-type filter applies only to the header view; the other views and the counting
    // query use just the key range.
    const SqlCond headWhere = sel.paymentType >= 0
                                  ? SqlBuilder()
                                        .add(keys)
                                        .add(QStringLiteral(" AND (fiztip = ?)"), sel.paymentType)
                                        .cond()
                                  : keys;
    auto statement = [](const QString& head, const SqlCond& where, const QString& tail) {
        return SqlBuilder(head).add(where).add(tail).cond();
    };
    // The invoices to write, the issue dates and the keys of the range's
    // invoices, in one pass over the headers of the range (the invoices of
    // the payment method chosen are counted; the period and the first and
    // last numbers are the whole range's).
    SqlBuilder counts;
    // With a payment type, only matching invoices are counted; COALESCE turns the NULL sum of an
    // empty range into 0.
    if (sel.paymentType >= 0)
        counts.add(QStringLiteral("SELECT COALESCE(SUM(fiztip = ?), 0)"), sel.paymentType);
    else
        counts.add(QStringLiteral("SELECT COUNT(*)"));
    const SqlCond range =
        counts
            .add(QStringLiteral(", MIN(szladatum), MAX(szladatum), MIN(szla), MAX(szla) FROM "
                                "vw_navszla1 WHERE "))
            .add(keys)
            .cond();
    const QList<QSqlRecord> found = sqlRows(range.text, range.values);
    // No row or a zero count ends the export before any view is opened or any file is touched.
    const int total = found.isEmpty() ? 0 : found.first().value(0).toInt();
    if (total == 0) {
        result.problems << Problem{QString(), QStringLiteral("Nincs exportálható számla a "
                                                             "kiválasztott tartományban.")};
        return result;
    }
    // The period of the file: the one the user chose; by number, the issue
    // dates of the range's invoices (not of the offers, proformas and
    // delivery notes whose keys fall in the range).
    QDate firstDay = sel.periodFrom;
    QDate lastDay = sel.periodTo;
    // The chosen period is used only when both ends are valid; otherwise both ends come from the
    // range's smallest and largest issue dates.
    if (!firstDay.isValid() || !lastDay.isValid()) {
        firstDay = found.first().value(1).toDate();
        lastDay = found.first().value(2).toDate();
    }
    // The numbers of the range's first and last invoice (the schema wants
    // both, so a range that starts or ends with another kind names its
    // nearest invoice).
    const QString number = QStringLiteral("SELECT szlasorszam FROM vw_navszla1 WHERE szla = ?");
    // These read the keys from the MIN and MAX of the whole range; a key with no row gives an
    // empty number, which the header check then reports as missing.
    const QString firstNumber = sqlStr(number, {found.first().value(3)}, QString());
    const QString lastNumber = sqlStr(number, {found.first().value(4)}, QString());

    // The four views are opened before the file, each streaming its rows in key order, which
    // writeInvoice depends on.
    View head(statement(QStringLiteral("SELECT * FROM vw_navszla1 WHERE "), headWhere,
                        QStringLiteral(" ORDER BY szla")));
    View lines(statement(QStringLiteral("SELECT * FROM vw_navszla2 WHERE "), keys,
                         QStringLiteral(" ORDER BY szla, sor")));
    View rates(statement(QStringLiteral("SELECT * FROM vw_navszla3 WHERE "), keys,
                         QStringLiteral(" ORDER BY szla, adokulcs")));
    View totals(statement(QStringLiteral("SELECT * FROM vw_navszla4 WHERE "), keys,
                          QStringLiteral(" ORDER BY szla")));

    // QSaveFile writes to a temporary file, so the target is replaced only by commit();
    // cancelWriting() leaves any existing file as it was.
    QSaveFile file(path);
    // A file that cannot be written is the one problem told: nothing of it
    // is kept.
    auto cannotWrite = [&] {
        const QString why = file.errorString();
        file.cancelWriting();
        result.problems = {
            Problem{QString(), QStringLiteral("A fájl nem írható: %1 (%2)").arg(path, why)}};
        return result;
    };
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite();
    // The written file is limited to its owner's read and write access.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Encoder enc(utf8);
    bool writeFailed = false;
    // Lines already ended with CR LF; nothing more after a failed write.
    auto putText = [&](const QString& s) {
        if (writeFailed)
            return;
        const QByteArray b = enc.bytes(s);
        // A short write counts as a failure, and every later putText call writes nothing.
        writeFailed = file.write(b) != b.size();
    };
    auto put = [&](const QString& s) { putText(s + QLatin1String("\r\n")); };
    put(utf8 ? QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
             : QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>"));
    put(QStringLiteral("<szamlak xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
                       "xmlns='http://schemas.nav.gov.hu/2013/szamla'>"));
    // The file header is built with the same checks as an invoice; its problems have an empty
    // invoice number.
    Invoice doc{QString()};
    doc.leaf("export_datuma", today.toString(Qt::ISODate));
    doc.leaf("export_szla_db", QString::number(total));
    doc.leaf("kezdo_ido", firstDay.toString(Qt::ISODate));
    doc.leaf("zaro_ido", lastDay.toString(Qt::ISODate));
    doc.text("kezdo_szla_szam", firstNumber, QStringLiteral("Az első számla sorszáma"));
    doc.text("zaro_szla_szam", lastNumber, QStringLiteral("Az utolsó számla sorszáma"));
    // Header problems count like invoice problems, so a missing first or last number also keeps
    // the file from being committed.
    result.problems << doc.problems();
    putText(doc.text());

    int done = 0;
    // After a failed write the loop stops, since no more could reach the file.
    for (; head.more() && !writeFailed; head.next()) {
        const QString number = head.text("szlasorszam");
        // A progress callback returning false stops at once, discards the file and reports no
        // problems from the invoices not yet checked.
        if (progress && !progress(done, total, number)) {
            result.stopped = true;
            file.cancelWriting();
            return result;
        }
        // An invoice with an empty number is named by its key in parentheses, for example "(42)",
        // so its problems can still be found.
        Invoice inv(number.isEmpty() ? QStringLiteral("(%1)").arg(head.key()) : number);
        writeInvoice(inv, head, lines, rates, totals);
        result.problems << inv.problems();
        // Once any problem is known, later invoices are still checked so every problem is
        // collected, but none of them is written.
        if (result.problems.isEmpty())
            putText(inv.text());
        ++done;
    }
    // Written even after a failure, since putText then writes nothing and the file is discarded
    // anyway.
    put(QStringLiteral("</szamlak>"));
    if (writeFailed)
        return cannotWrite();
    // Schema problems discard the file and return the full list, which problemText can format.
    if (!result.problems.isEmpty()) {
        file.cancelWriting();
        return result;
    }
    // A failed commit is reported like a failed write, with the file's error text.
    if (!file.commit())
        return cannotWrite();
    // Only a committed file reports its invoice count; every earlier return leaves it at its
    // default.
    result.invoices = done;
    return result;
}

} // namespace navxml
