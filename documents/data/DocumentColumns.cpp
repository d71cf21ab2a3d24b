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

// pirelido: the time of the last exchange with the online service.
Column<Document> askedColumn() {
    return {{QStringLiteral("pirelido"), ColumnKind::DateTime, KeyKind::None},
            [](const Document& d) {
                return d.reportAsked.isValid() ? QVariant(d.reportAsked)
                                               : QVariant(QMetaType::fromType<QDateTime>());
            },
            [](Document& d, const QVariant& v) {
                d.reportAsked = v.isNull() ? QDateTime() : v.toDateTime();
            }};
}

Column<Document> held(const char* name, ColumnKind kind) {
    return heldColumn<Document>(name, kind, &Document::further);
}

} // namespace

const Table<Document>& documentTable() {
    using D = Document;
    using S = DocumentColumns;
    static const Table<Document> table(
        QStringLiteral("szla"),
        {
            intColumn<D>("szla", &D::key, KeyKind::Auto),
            kindColumn(),
            intColumn<D>("szlaszam", &D::number),
            textColumn<D>("szlabetu", &D::letters),
            textColumn<D>("szlastr", &D::numberText),
            intColumn<D>("ugyfel", &D::customer).in(S::HeaderEditor),
            textColumn<D>("ugyfel_nev", &D::customerName).in(S::HeaderEditor | S::CorrectedData),
            textColumn<D>("szla_orsz", &D::country).in(S::HeaderEditor),
            textColumn<D>("adoszam", &D::taxNumber).in(S::HeaderEditor | S::CorrectedData),
            flagColumnOf<D>("konyvelve", &D::booked),
            flagColumnOf<D>("storno", &D::cancelled),
            flagColumnOf<D>("fizetve", &D::paid).in(S::HeaderEditor),
            flagColumnOf<D>("fa", &D::reverseCharge),
            flagColumnOf<D>("afas", &D::vatLiable),
            flagColumnOf<D>("kellpirel", &D::mustReport),
            textColumn<D>("nav1", &D::report).in(S::ReportState),
            textColumn<D>("felhasznalo", &D::user),
            intColumn<D>("telephely", &D::site),
            intColumn<D>("eredeti", &D::original),
            intColumn<D>("fiztip", &D::paymentType).in(S::HeaderEditor | S::CorrectedData),
            textColumn<D>("fiztip_nev", &D::paymentTypeName).in(S::HeaderEditor | S::CorrectedData),
            textColumn<D>("vat", &D::currency).in(S::HeaderEditor),
            numberColumn<D>("vatszorzo", &D::rate).in(S::HeaderEditor),
            numberColumn<D>("kedvezmeny", &D::discount).in(S::HeaderEditor),
            dateColumn<D>("dat_kiadva", &D::issued),
            dateColumn<D>("dat_szallhat", &D::fulfilled).in(S::HeaderEditor | S::CorrectedData),
            dateColumn<D>("dat_fizhat", &D::due).in(S::HeaderEditor | S::CorrectedData),
            dateColumn<D>("dat_fizetve", &D::paidOn).in(S::HeaderEditor),
            numberColumn<D>("netto", &D::net),
            numberColumn<D>("afa", &D::vat),
            numberColumn<D>("brutto", &D::gross),
            numberColumn<D>("afaft", &D::vatHuf),
            nullTextColumn<D>("megjegyzes", &D::remark).in(S::HeaderEditor | S::CorrectedData),
            nullTextColumn<D>("mozgaz", &D::reference).in(S::HeaderEditor),
            intColumn<D>("valtozat", &D::version),
            textColumn<D>("szla_irsz", &D::postCode).in(S::HeaderEditor | S::CorrectedData),
            textColumn<D>("szla_varos", &D::city).in(S::HeaderEditor | S::CorrectedData),
            textColumn<D>("szla_kerulet", &D::district).in(S::HeaderEditor | S::CorrectedData),
            textColumn<D>("szla_cim", &D::street).in(S::HeaderEditor | S::CorrectedData),
            textColumn<D>("szla_kozterulet", &D::streetKind).in(S::HeaderEditor | S::CorrectedData),
            textColumn<D>("szla_hazszam", &D::houseNumber).in(S::HeaderEditor | S::CorrectedData),
            textColumn<D>("szla_epulet", &D::building).in(S::HeaderEditor | S::CorrectedData),
            textColumn<D>("szla_lepcsohaz", &D::staircase).in(S::HeaderEditor | S::CorrectedData),
            textColumn<D>("szla_szint", &D::floor).in(S::HeaderEditor | S::CorrectedData),
            textColumn<D>("szla_ajto", &D::door).in(S::HeaderEditor | S::CorrectedData),
            textColumn<D>("adoszam2", &D::groupTaxNumber).in(S::HeaderEditor),
            textColumn<D>("kozadoszam", &D::euTaxNumber).in(S::HeaderEditor | S::CorrectedData),
            textColumn<D>("bankszamla", &D::bankAccount).in(S::HeaderEditor),
            intColumn<D>("arkat", &D::priceCategory).in(S::HeaderEditor),
            optionalFlagColumn<D>("maganszemely", &D::privatePerson).in(S::HeaderEditor),
            optionalFlagColumn<D>("idoszakoselszamolas", &D::periodicSettlement)
                .in(S::HeaderEditor),
            optionalFlagColumn<D>("vanfizetendo", &D::showPayable).in(S::HeaderEditor),
            optionalFlagColumn<D>("kellszallcim", &D::postalAddress),
            textColumn<D>("ttulajdonos", &D::sellerName),
            textColumn<D>("tadoszam", &D::sellerTaxNumber).in(S::HeaderEditor),
            textColumn<D>("tirsz", &D::sellerPostCode).in(S::HeaderEditor),
            textColumn<D>("tvaros", &D::sellerCity).in(S::HeaderEditor),
            textColumn<D>("tkerulet", &D::sellerDistrict).in(S::HeaderEditor),
            textColumn<D>("tcim", &D::sellerStreet).in(S::HeaderEditor),
            textColumn<D>("tkozterulet", &D::sellerStreetKind).in(S::HeaderEditor),
            textColumn<D>("thazszam", &D::sellerHouseNumber).in(S::HeaderEditor),
            textColumn<D>("tepulet", &D::sellerBuilding).in(S::HeaderEditor),
            textColumn<D>("tlepcsohaz", &D::sellerStaircase).in(S::HeaderEditor),
            textColumn<D>("tszint", &D::sellerFloor).in(S::HeaderEditor),
            textColumn<D>("tajto", &D::sellerDoor).in(S::HeaderEditor),
            textColumn<D>("tbank", &D::sellerBank).in(S::HeaderEditor),
            textColumn<D>("swift", &D::swift).in(S::HeaderEditor),
            textColumn<D>("iban", &D::iban).in(S::HeaderEditor),
            numberColumn<D>("penzfizetve", &D::paidAmount),
            textColumn<D>("fizbiz", &D::paymentSlip).in(S::HeaderEditor),
            intColumn<D>("szallev", &D::deliveryNumber).in(S::HeaderEditor),
            dateColumn<D>("dat_eloleg", &D::advanceDate).in(S::HeaderEditor),
            textColumn<D>("eredetistr", &D::originalNumber).in(S::HeaderEditor),
            textColumn<D>("alkalmazott", &D::employee),
            textColumn<D>("idoszak_tol", &D::periodFrom).in(S::HeaderEditor),
            textColumn<D>("idoszak_ig", &D::periodTo).in(S::HeaderEditor),
            textColumn<D>("honap", &D::month).in(S::HeaderEditor),
            textColumn<D>("rendelesszam", &D::orderNumber).in(S::HeaderEditor),
            textColumn<D>("szerzodesszam", &D::contractNumber).in(S::HeaderEditor),
            nullTextColumn<D>("hmegj", &D::internalRemark).in(S::HeaderEditor),
            // The further columns, held by name.
            held("kuldve", ColumnKind::Flag),
            held("nemkellafaterhat", ColumnKind::Flag),
            flagColumnOf<D>("kesz", &D::done),
            held("nyomtatva", ColumnKind::Integer),
            held("dat_konyvelve_utc", ColumnKind::DateTime),
            textColumn<D>("nav2", &D::reportStatus).in(S::ReportState),
            textColumn<D>("trid", &D::transaction).in(S::ReportState),
            askedColumn(),
            held("elozmenynelkul", ColumnKind::Flag),
            held("modositdb", ColumnKind::Integer),
            held("szlaimpid", ColumnKind::Integer),
            held("rendszam", ColumnKind::Text),
            intColumn<D>("szlamodadat", &D::correctedCode),
            textColumn<D>("szlamodadat_nev", &D::correctedName),
            nullTextColumn<D>("helyesertek", &D::correctValue),
            // The clauses, in the order their editor lists them.
            held("penzforgelsz", ColumnKind::Flag).in(S::Clauses),
            held("onszamla", ColumnKind::Flag).in(S::Clauses),
            held("termekdij_szlas_atvallalasin", ColumnKind::Flag).in(S::Clauses),
            held("termekdij_szlas_atvallalas", ColumnKind::Number).in(S::Clauses),
            held("termekdij_szerzes_atvallalas", ColumnKind::Flag).in(S::Clauses),
            held("vissz_igeny", ColumnKind::Flag).in(S::Clauses),
            held("csomszer_forg_hoz", ColumnKind::Flag).in(S::Clauses),
            held("reszenkent_forg_hoz", ColumnKind::Flag).in(S::Clauses),
            held("vevo_nyilatkozat", ColumnKind::Flag).in(S::Clauses),
            held("vevo_nem_fizet", ColumnKind::Flag).in(S::Clauses),
            held("reklam_papirin", ColumnKind::Flag).in(S::Clauses),
            held("reklam_papir", ColumnKind::Number).in(S::Clauses),
            held("jovedeki_vamtarifa", ColumnKind::Flag).in(S::Clauses),
            held("jov_eng_ker", ColumnKind::Flag).in(S::Clauses),
            held("jov_eng_keresk_jov_ert", ColumnKind::Flag).in(S::Clauses),
            held("energia_adoin", ColumnKind::Flag).in(S::Clauses),
            held("energia_ado", ColumnKind::Number).in(S::Clauses),
            held("csomagk_jovedeki_adoin", ColumnKind::Flag).in(S::Clauses),
            held("csomagk_jovedeki_ado", ColumnKind::Number).in(S::Clauses),
            held("eng_import_adoin", ColumnKind::Flag).in(S::Clauses),
            held("eng_import_ado", ColumnKind::Number).in(S::Clauses),
            held("nem_jov_eng_keresk_szla", ColumnKind::Flag).in(S::Clauses),
            held("import_vamtarifa", ColumnKind::Flag).in(S::Clauses),
            held("neta", ColumnKind::Flag).in(S::Clauses),
            held("adoment_hiv", ColumnKind::Flag).in(S::Clauses),
            held("jov_eng_keresk_szla", ColumnKind::Flag).in(S::Clauses),
            held("bekezdes_pontja", ColumnKind::Text).in(S::Clauses),
            held("bekezdes_alpontja", ColumnKind::Text).in(S::Clauses),
            held("kot_szla", ColumnKind::Text).in(S::Clauses),
            held("kot_szla_kelte", ColumnKind::Date).in(S::Clauses),
            held("kotelezett_neve", ColumnKind::Text).in(S::Clauses),
            held("kotelezett_adoszama", ColumnKind::Text).in(S::Clauses),
            held("termek_dij", ColumnKind::Number).in(S::Clauses),
            held("iktatott_idoszak", ColumnKind::Text).in(S::Clauses),
            held("eng_szam", ColumnKind::Text).in(S::Clauses),
            held("vevo_szam", ColumnKind::Text).in(S::Clauses),
            held("kt_irsz", ColumnKind::Text).in(S::Clauses),
            held("kt_varos", ColumnKind::Text).in(S::Clauses),
            held("kt_kerulet", ColumnKind::Text).in(S::Clauses),
            held("kt_cim", ColumnKind::Text).in(S::Clauses),
            held("kt_kozterulet", ColumnKind::Text).in(S::Clauses),
            held("kt_hazszam", ColumnKind::Text).in(S::Clauses),
            held("kt_epulet", ColumnKind::Text).in(S::Clauses),
            held("kt_lepcsohaz", ColumnKind::Text).in(S::Clauses),
            held("kt_szint", ColumnKind::Text).in(S::Clauses),
            held("kt_ajto", ColumnKind::Text).in(S::Clauses),
        });
    return table;
}

} // namespace docdata
