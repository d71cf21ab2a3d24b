// The document record's description: the header columns of szla with their kinds, getters and
// setters.
#include "documents/data/DocumentColumns.h"

#include "foundation/codes/DocKind.h"

namespace docdata {

using namespace db;

namespace {

// szlatip: the letter as stored, read into the kind and the letter kind.
// The store's read answers a letter that is neither with its failure before
// it fills a record, so only a letter of a kind is set here; any other
// leaves the record's kind as it was.
Column<Document> kindColumn() {
    // The record's kind and its letter kind share this one text column. The getter joins the two
    // into a single value through toSql, and the setter splits a read value back into both, so
    // neither field has a column of its own.
    return {{QStringLiteral("szlatip"), ColumnKind::Text, KeyKind::None},
            [](const Document& d) { return QVariant(toSql(d.kind, d.letterKind)); },
            [](Document& d, const QVariant& v) {
                // The stored text is parsed into a StoredKind that carries both the kind and the
                // letter. A Result that is not ok stands for a letter that names no kind.
                const Result<StoredKind> k = storedKindFromSql(v.toString());
                // Q_ASSERT_X stops a debug build on a letter that reached the setter without the
                // store's check. In a release build it does nothing, and the check below decides.
                Q_ASSERT_X(k.ok(), "szlatip", "a kind letter set unchecked");
                // Returning before either assignment means a letter of no kind changes neither
                // field.
                if (!k.ok())
                    return;
                // Both fields come from the same parsed value, so after a successful read the kind
                // and its letter always belong together.
                d.kind = k.value().kind;
                // The letter is kept beside the kind so that the getter can write the same letter
                // back through toSql.
                d.letterKind = k.value().letter;
            }};
}

// pirelido: the time of the last exchange with the online service.
Column<Document> askedColumn() {
    // A DateTime column with no key role. It is built by hand, unlike the table's other dated
    // columns, so that an unset time can be stored as NULL.
    return {{QStringLiteral("pirelido"), ColumnKind::DateTime, KeyKind::None},
            [](const Document& d) {
                // A record that has never exchanged with the service holds an invalid QDateTime.
                // It is written as a null QVariant typed as QDateTime, so the column gets NULL
                // while the value still carries the DateTime type.
                return d.reportAsked.isValid() ? QVariant(d.reportAsked)
                                               : QVariant(QMetaType::fromType<QDateTime>());
            },
            [](Document& d, const QVariant& v) {
                // NULL reads back as a default QDateTime, which is invalid, so a NULL survives a
                // read and a write unchanged: invalid in the record, null in the column, invalid
                // again after the next read.
                d.reportAsked = v.isNull() ? QDateTime() : v.toDateTime();
            }};
}

// Builds a column that has no field of its own in Document. Its value is kept through heldColumn
// in the record's further member, and only the name and the kind vary from one call to the next.
Column<Document> held(const char* name, ColumnKind kind) {
    // &Document::further is the same member pointer for every held column, so held values are told
    // apart only by the name each column is given.
    return heldColumn<Document>(name, kind, &Document::further);
}

// A clause column: the column of the clause record, read and written in the
// document's clauses, in the clause editor's set.
Column<Document> clause(const Column<DocumentClauses>& c) {
    // Starts from an empty Document column; each part is then taken from the clause record's
    // column c.
    Column<Document> out;
    // Assigning through the ColumnInfo base copies only the description (the name, the column kind
    // and the key kind) and leaves get and set to the next two lines.
    static_cast<ColumnInfo&>(out) = c;
    // The getter is captured by value because c is a temporary in documentTable's list, and a
    // lambda that referred to c would outlive it. This one reads the field from the document's
    // clauses member.
    out.get = [get = c.get](const Document& d) { return get(d.clauses); };
    // The setter likewise owns its copy and writes into d.clauses, so the clause record stays the
    // one place the value lives.
    out.set = [set = c.set](Document& d, const QVariant& v) { set(d.clauses, v); };
    // The Clauses set lets the store write every clause column together when the clause editor
    // saves.
    return out.in(DocumentColumns::Clauses);
}

} // namespace

// The table is built on the first call only, and every later call returns the same object. C++
// makes that first initialisation safe even when two threads call at once.
const Table<Document>& documentTable() {
    using D = Document;
    using C = DocumentClauses;
    using S = DocumentColumns;
    // A column's .in() flags name the saves that write it, and flags combine. For example,
    // ugyfel_nev is HeaderEditor | CorrectedData, which is 1 | 4 = 5, so both the header editor
    // and a data-correcting document write it. A column with no .in(), such as szlaszam, belongs
    // to none of these sets. The key column szla alone is KeyKind::Auto.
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
            clause(flagColumnOf<C>("penzforgelsz", &C::cashAccounting)),
            clause(flagColumnOf<C>("onszamla", &C::selfBilling)),
            clause(flagColumnOf<C>("termekdij_szlas_atvallalasin", &C::productFeeOnInvoice)),
            clause(numberColumn<C>("termekdij_szlas_atvallalas", &C::productFeeOnInvoiceAmount)),
            clause(flagColumnOf<C>("termekdij_szerzes_atvallalas", &C::productFeeByContract)),
            clause(flagColumnOf<C>("vissz_igeny", &C::refundClaim)),
            clause(flagColumnOf<C>("csomszer_forg_hoz", &C::packagingPutOnMarket)),
            clause(flagColumnOf<C>("reszenkent_forg_hoz", &C::putOnMarketAsPart)),
            clause(flagColumnOf<C>("vevo_nyilatkozat", &C::buyerStatement)),
            clause(flagColumnOf<C>("vevo_nem_fizet", &C::buyerDoesNotPay)),
            clause(flagColumnOf<C>("reklam_papirin", &C::advertisingPaper)),
            clause(numberColumn<C>("reklam_papir", &C::advertisingPaperAmount)),
            clause(flagColumnOf<C>("jovedeki_vamtarifa", &C::exciseTariff)),
            clause(flagColumnOf<C>("jov_eng_ker", &C::exciseLicensedTrader)),
            clause(flagColumnOf<C>("jov_eng_keresk_jov_ert", &C::exciseGoodsSale)),
            clause(flagColumnOf<C>("energia_adoin", &C::energyTax)),
            clause(numberColumn<C>("energia_ado", &C::energyTaxAmount)),
            clause(flagColumnOf<C>("csomagk_jovedeki_adoin", &C::mailOrderExcise)),
            clause(numberColumn<C>("csomagk_jovedeki_ado", &C::mailOrderExciseAmount)),
            clause(flagColumnOf<C>("eng_import_adoin", &C::exciseInPrice)),
            clause(numberColumn<C>("eng_import_ado", &C::exciseInPriceAmount)),
            clause(flagColumnOf<C>("nem_jov_eng_keresk_szla", &C::unlicensedTraderAboveValue)),
            clause(flagColumnOf<C>("import_vamtarifa", &C::importTariff)),
            clause(flagColumnOf<C>("neta", &C::neta)),
            clause(flagColumnOf<C>("adoment_hiv", &C::exemptionReference)),
            clause(flagColumnOf<C>("jov_eng_keresk_szla", &C::exciseOriginUnfit)),
            clause(textColumn<C>("bekezdes_pontja", &C::paragraphPoint)),
            clause(textColumn<C>("bekezdes_alpontja", &C::paragraphSubpoint)),
            clause(textColumn<C>("kot_szla", &C::obligedInvoice)),
            clause(dateColumn<C>("kot_szla_kelte", &C::obligedInvoiceIssued)),
            clause(textColumn<C>("kotelezett_neve", &C::obligedName)),
            clause(textColumn<C>("kotelezett_adoszama", &C::obligedTaxNumber)),
            clause(numberColumn<C>("termek_dij", &C::productFee)),
            clause(textColumn<C>("iktatott_idoszak", &C::filedPeriod)),
            clause(textColumn<C>("eng_szam", &C::licenceNumber)),
            clause(textColumn<C>("vevo_szam", &C::buyerNumber)),
            clause(textColumn<C>("kt_irsz", &C::obligedPostCode)),
            clause(textColumn<C>("kt_varos", &C::obligedCity)),
            clause(textColumn<C>("kt_kerulet", &C::obligedDistrict)),
            clause(textColumn<C>("kt_cim", &C::obligedStreet)),
            clause(textColumn<C>("kt_kozterulet", &C::obligedStreetKind)),
            clause(textColumn<C>("kt_hazszam", &C::obligedHouseNumber)),
            clause(textColumn<C>("kt_epulet", &C::obligedBuilding)),
            clause(textColumn<C>("kt_lepcsohaz", &C::obligedStaircase)),
            clause(textColumn<C>("kt_szint", &C::obligedFloor)),
            clause(textColumn<C>("kt_ajto", &C::obligedDoor)),
        });
    // A reference to the static table stays valid for the rest of the program, so callers may keep
    // it.
    return table;
}

} // namespace docdata
