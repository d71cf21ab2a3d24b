// The document record's column table: names, kinds, getters and setters of the header columns.
#include "documents/data/DocumentColumns.h"

#include <QHash>

namespace docdata {

namespace {

HeaderColumn text(const char* name, QString Document::*m) {
    return {QString::fromLatin1(name), HeaderKind::Text,
            [m](const Document& d) { return QVariant(d.*m); },
            [m](Document& d, const QVariant& v) { d.*m = v.isNull() ? QString() : v.toString(); }};
}

HeaderColumn nullText(const char* name, std::optional<QString> Document::*m) {
    return {QString::fromLatin1(name), HeaderKind::NullText,
            [m](const Document& d) {
                return (d.*m) ? QVariant(*(d.*m)) : QVariant(QMetaType::fromType<QString>());
            },
            [m](Document& d, const QVariant& v) {
                d.*m = v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
            }};
}

HeaderColumn integer(const char* name, int Document::*m) {
    return {QString::fromLatin1(name), HeaderKind::Integer,
            [m](const Document& d) { return QVariant(d.*m); },
            [m](Document& d, const QVariant& v) { d.*m = v.isNull() ? 0 : v.toInt(); }};
}

HeaderColumn number(const char* name, Decimal Document::*m) {
    return {QString::fromLatin1(name), HeaderKind::Number,
            [m](const Document& d) { return QVariant((d.*m).ToString()); },
            [m](Document& d, const QVariant& v) { d.*m = Decimal::FromVariant(v); }};
}

HeaderColumn flag(const char* name, bool Document::*m) {
    return {QString::fromLatin1(name), HeaderKind::Flag,
            [m](const Document& d) {
                return QVariant(d.*m ? QStringLiteral("I") : QStringLiteral("N"));
            },
            [m](Document& d, const QVariant& v) { d.*m = v.toString() == QLatin1String("I"); }};
}

HeaderColumn undecided(const char* name, std::optional<bool> Document::*m) {
    return {QString::fromLatin1(name), HeaderKind::Undecided,
            [m](const Document& d) {
                if (!(d.*m))
                    return QVariant(QMetaType::fromType<QString>());
                return QVariant(*(d.*m) ? QStringLiteral("I") : QStringLiteral("N"));
            },
            [m](Document& d, const QVariant& v) {
                const QString t = v.toString();
                d.*m = t == QLatin1String("I")   ? std::optional<bool>(true)
                       : t == QLatin1String("N") ? std::optional<bool>(false)
                                                 : std::nullopt;
            }};
}

HeaderColumn date(const char* name, QDate Document::*m) {
    return {QString::fromLatin1(name), HeaderKind::Date,
            [m](const Document& d) {
                return (d.*m).isValid() ? QVariant(d.*m) : QVariant(QMetaType::fromType<QDate>());
            },
            [m](Document& d, const QVariant& v) { d.*m = v.isNull() ? QDate() : v.toDate(); }};
}

QList<HeaderColumn> makeColumns() {
    using D = Document;
    return {
        integer("szla", &D::key),
        text("szlatip", &D::kind),
        integer("szlaszam", &D::number),
        text("szlabetu", &D::letters),
        text("szlastr", &D::numberText),
        integer("ugyfel", &D::customer),
        text("ugyfel_nev", &D::customerName),
        text("szla_orsz", &D::country),
        text("adoszam", &D::taxNumber),
        flag("konyvelve", &D::booked),
        flag("storno", &D::cancelled),
        flag("fizetve", &D::paid),
        flag("fa", &D::reverseCharge),
        flag("afas", &D::vatLiable),
        flag("kellpirel", &D::mustReport),
        text("nav1", &D::report),
        text("felhasznalo", &D::user),
        integer("telephely", &D::site),
        integer("eredeti", &D::original),
        integer("fiztip", &D::paymentType),
        text("fiztip_nev", &D::paymentTypeName),
        text("vat", &D::currency),
        number("vatszorzo", &D::rate),
        number("kedvezmeny", &D::discount),
        date("dat_kiadva", &D::issued),
        date("dat_szallhat", &D::fulfilled),
        date("dat_fizhat", &D::due),
        date("dat_fizetve", &D::paidOn),
        number("netto", &D::net),
        number("afa", &D::vat),
        number("brutto", &D::gross),
        number("afaft", &D::vatHuf),
        nullText("megjegyzes", &D::remark),
        nullText("mozgaz", &D::reference),
        integer("valtozat", &D::version),
        text("szla_irsz", &D::postCode),
        text("szla_varos", &D::city),
        text("szla_kerulet", &D::district),
        text("szla_cim", &D::street),
        text("szla_kozterulet", &D::streetKind),
        text("szla_hazszam", &D::houseNumber),
        text("szla_epulet", &D::building),
        text("szla_lepcsohaz", &D::staircase),
        text("szla_szint", &D::floor),
        text("szla_ajto", &D::door),
        text("adoszam2", &D::groupTaxNumber),
        text("kozadoszam", &D::euTaxNumber),
        text("bankszamla", &D::bankAccount),
        integer("arkat", &D::priceCategory),
        undecided("maganszemely", &D::privatePerson),
        undecided("idoszakoselszamolas", &D::periodicSettlement),
        undecided("vanfizetendo", &D::showPayable),
        undecided("kellszallcim", &D::postalAddress),
        text("tadoszam", &D::sellerTaxNumber),
        text("tirsz", &D::sellerPostCode),
        text("tvaros", &D::sellerCity),
        text("tkerulet", &D::sellerDistrict),
        text("tcim", &D::sellerStreet),
        text("tkozterulet", &D::sellerStreetKind),
        text("thazszam", &D::sellerHouseNumber),
        text("tepulet", &D::sellerBuilding),
        text("tlepcsohaz", &D::sellerStaircase),
        text("tszint", &D::sellerFloor),
        text("tajto", &D::sellerDoor),
        text("tbank", &D::sellerBank),
        text("swift", &D::swift),
        text("iban", &D::iban),
        number("penzfizetve", &D::paidAmount),
        text("fizbiz", &D::paymentSlip),
        integer("szallev", &D::deliveryNumber),
        date("dat_eloleg", &D::advanceDate),
        text("eredetistr", &D::originalNumber),
        text("alkalmazott", &D::employee),
        text("idoszak_tol", &D::periodFrom),
        text("idoszak_ig", &D::periodTo),
        text("honap", &D::month),
        text("rendelesszam", &D::orderNumber),
        text("szerzodesszam", &D::contractNumber),
        nullText("hmegj", &D::internalRemark),
    };
}

} // namespace

const QList<HeaderColumn>& headerColumns() {
    static const QList<HeaderColumn> columns = makeColumns();
    return columns;
}

const HeaderColumn* headerColumn(const QString& name) {
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> h;
        for (qsizetype i = 0; i < headerColumns().size(); ++i)
            h.insert(headerColumns().at(i).name, i);
        return h;
    }();
    const auto it = index.constFind(name);
    return it == index.constEnd() ? nullptr : &headerColumns().at(*it);
}

QVariant headerValue(const Document& d, const QString& name) {
    const HeaderColumn* c = headerColumn(name);
    return c ? c->get(d) : QVariant();
}

void setHeaderValue(Document& d, const QString& name, const QVariant& value) {
    if (const HeaderColumn* c = headerColumn(name))
        c->set(d, value);
}

} // namespace docdata
