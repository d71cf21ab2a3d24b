// The document record's description: the header columns of szla with their kinds, getters and
// setters.
#include "documents/data/DocumentColumns.h"

namespace docdata {

using namespace db;

namespace {

// szlatip: the letter as stored, read into the kind and the letter kind; a
// letter that is neither throws UnknownCode.
Column<Document> kindColumn() {
    return {{QStringLiteral("szlatip"), ColumnKind::Text, KeyKind::None},
            [](const Document& d) { return QVariant(toSql(d.kind, d.letterKind)); },
            [](Document& d, const QVariant& v) {
                const StoredKind k = storedKindFromSql(v.toString());
                d.kind = k.kind;
                d.letterKind = k.letter;
            }};
}

} // namespace

const Table<Document>& documentTable() {
    using D = Document;
    static const Table<Document> table(
        QStringLiteral("szla"),
        {
            intColumn<D>("szla", &D::key, KeyKind::Auto),
            kindColumn(),
            intColumn<D>("szlaszam", &D::number),
            textColumn<D>("szlabetu", &D::letters),
            textColumn<D>("szlastr", &D::numberText),
            intColumn<D>("ugyfel", &D::customer),
            textColumn<D>("ugyfel_nev", &D::customerName),
            textColumn<D>("szla_orsz", &D::country),
            textColumn<D>("adoszam", &D::taxNumber),
            flagColumnOf<D>("konyvelve", &D::booked),
            flagColumnOf<D>("storno", &D::cancelled),
            flagColumnOf<D>("fizetve", &D::paid),
            flagColumnOf<D>("fa", &D::reverseCharge),
            flagColumnOf<D>("afas", &D::vatLiable),
            flagColumnOf<D>("kellpirel", &D::mustReport),
            textColumn<D>("nav1", &D::report),
            textColumn<D>("felhasznalo", &D::user),
            intColumn<D>("telephely", &D::site),
            intColumn<D>("eredeti", &D::original),
            intColumn<D>("fiztip", &D::paymentType),
            textColumn<D>("fiztip_nev", &D::paymentTypeName),
            textColumn<D>("vat", &D::currency),
            numberColumn<D>("vatszorzo", &D::rate),
            numberColumn<D>("kedvezmeny", &D::discount),
            dateColumn<D>("dat_kiadva", &D::issued),
            dateColumn<D>("dat_szallhat", &D::fulfilled),
            dateColumn<D>("dat_fizhat", &D::due),
            dateColumn<D>("dat_fizetve", &D::paidOn),
            numberColumn<D>("netto", &D::net),
            numberColumn<D>("afa", &D::vat),
            numberColumn<D>("brutto", &D::gross),
            numberColumn<D>("afaft", &D::vatHuf),
            nullTextColumn<D>("megjegyzes", &D::remark),
            nullTextColumn<D>("mozgaz", &D::reference),
            intColumn<D>("valtozat", &D::version),
            textColumn<D>("szla_irsz", &D::postCode),
            textColumn<D>("szla_varos", &D::city),
            textColumn<D>("szla_kerulet", &D::district),
            textColumn<D>("szla_cim", &D::street),
            textColumn<D>("szla_kozterulet", &D::streetKind),
            textColumn<D>("szla_hazszam", &D::houseNumber),
            textColumn<D>("szla_epulet", &D::building),
            textColumn<D>("szla_lepcsohaz", &D::staircase),
            textColumn<D>("szla_szint", &D::floor),
            textColumn<D>("szla_ajto", &D::door),
            textColumn<D>("adoszam2", &D::groupTaxNumber),
            textColumn<D>("kozadoszam", &D::euTaxNumber),
            textColumn<D>("bankszamla", &D::bankAccount),
            intColumn<D>("arkat", &D::priceCategory),
            optionalFlagColumn<D>("maganszemely", &D::privatePerson),
            optionalFlagColumn<D>("idoszakoselszamolas", &D::periodicSettlement),
            optionalFlagColumn<D>("vanfizetendo", &D::showPayable),
            optionalFlagColumn<D>("kellszallcim", &D::postalAddress),
            textColumn<D>("tadoszam", &D::sellerTaxNumber),
            textColumn<D>("tirsz", &D::sellerPostCode),
            textColumn<D>("tvaros", &D::sellerCity),
            textColumn<D>("tkerulet", &D::sellerDistrict),
            textColumn<D>("tcim", &D::sellerStreet),
            textColumn<D>("tkozterulet", &D::sellerStreetKind),
            textColumn<D>("thazszam", &D::sellerHouseNumber),
            textColumn<D>("tepulet", &D::sellerBuilding),
            textColumn<D>("tlepcsohaz", &D::sellerStaircase),
            textColumn<D>("tszint", &D::sellerFloor),
            textColumn<D>("tajto", &D::sellerDoor),
            textColumn<D>("tbank", &D::sellerBank),
            textColumn<D>("swift", &D::swift),
            textColumn<D>("iban", &D::iban),
            numberColumn<D>("penzfizetve", &D::paidAmount),
            textColumn<D>("fizbiz", &D::paymentSlip),
            intColumn<D>("szallev", &D::deliveryNumber),
            dateColumn<D>("dat_eloleg", &D::advanceDate),
            textColumn<D>("eredetistr", &D::originalNumber),
            textColumn<D>("alkalmazott", &D::employee),
            textColumn<D>("idoszak_tol", &D::periodFrom),
            textColumn<D>("idoszak_ig", &D::periodTo),
            textColumn<D>("honap", &D::month),
            textColumn<D>("rendelesszam", &D::orderNumber),
            textColumn<D>("szerzodesszam", &D::contractNumber),
            nullTextColumn<D>("hmegj", &D::internalRemark),
        });
    return table;
}

} // namespace docdata
