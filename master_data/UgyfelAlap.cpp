// Defaults of a new customer and the tax-number form the settings store.
#include "master_data/UgyfelAlap.h"

#include "foundation/codes/YesNo.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Digest.h"
#include "foundation/text/Seged.h"
#include "master_data/data/Ugyfel.h"

namespace {

// Matched as a substring of the query's error text. An error that contains it means the service
// did not answer, which only warns. Any other error makes ugyfelAlapBeallit fail.
const QString kNemValaszol = QStringLiteral("NAV Online szerver nem");

} // namespace

bool adoszamLekerdezElerheto() {
    return windowServices().hasTaxpayerQuery();
}

Result<UgyfelAdozo> adoszamLekerdez(const QString& adoszam) {
    return windowServices().queryTaxpayer(adoszam);
}

void adoszamHibaMutat(const QString& hiba, QWidget* owner) {
    const QString kerdes = QStringLiteral("Hibás adószám, vagy hiba a lekérdezés közben.\r\n");
    // A number of the wrong form gets its reason in a box of its own and then the general message.
    // Any other reason is appended to the general message in a single box.
    if (hiba == adoszamFormatumHiba()) {
        msgError(hiba, owner);
        msgError(kerdes, owner);
        return;
    }
    msgError(kerdes + hiba, owner);
}

QString adoszamMaszkol(const QString& adoszam) {
    // Field 2 of the ";"-separated mask setting decides. With a setting ending ";0;_",
    // "12345678-1-42" is stored as "12345678142"; otherwise the text keeps its separators.
    if (extractField(QStringLiteral(";"), Beall.Adoszammaszk, 2) == QLatin1String("0"))
        return onlyDigits(adoszam);
    return adoszam;
}

QString ugyfelWebJelszoAlap() {
    // The empty text when the settings table has no row, so the digest below is empty too.
    return sqlStr(QStringLiteral("SELECT webjelszo_alap FROM beallit LIMIT 1;"), QString());
}

QString ugyfelWebJelszoDigest(const QString& jelszo) {
    // An empty password stays empty rather than becoming the digest of the empty text.
    if (jelszo.isEmpty())
        return QString();
    return md5Hex(jelszo);
}

bool ugyfelAlapBeallit(masterdata::Ugyfel& u, int tipus, const QString& adoszam,
                       const QString& orszag) {
    // The customer code is taken before the query. A failed query therefore returns false with no
    // field of the record touched yet.
    const int kod = nextId(QStringLiteral("ugyfelkod"), QStringLiteral("ugyfel"));
    UgyfelAdozo adozo;
    if (tipus == 0) {
        // Only the domestic type queries. An unavailable query or a service that does not answer
        // only warns and leaves the taxpayer data as default-constructed; any other error aborts.
        if (!adoszamLekerdezElerheto()) {
            msgWarning(QStringLiteral("Az adózó lekérdezése a NAV Online szerverről nem érhető "
                                      "el.\r\nRögzítsd az ügyfél adatait."));
        } else if (const Result<UgyfelAdozo> found = adoszamLekerdez(adoszam); found.ok()) {
            adozo = found.value();
        } else {
            if (!found.error().contains(kNemValaszol)) {
                adoszamHibaMutat(found.error(), nullptr);
                return false;
            }
            msgWarning(QStringLiteral("NAV Online szerver nem válaszol, adatlekérés "
                                      "sikertelen.\r\nRögzítsd az ügyfél adatait."));
        }
    }
    const QString orsz = orszag.isEmpty() ? QStringLiteral("HU") : orszag;
    // The store login starts on the settings' default password, the one the
    // reset gives and the clerk tells the customer; only its digest is kept.
    u.webpwd = ugyfelWebJelszoDigest(ugyfelWebJelszoAlap());
    u.csoport = 0;
    u.torolve = false;
    u.cim_varos = Beall.Alapvaros;
    u.cim_cim = Beall.UgyfelCimDefault;
    u.ugyfel_nev = Beall.UgyfelNevDefault;
    u.kedvezmeny = Decimal(0);
    u.ugyfelkod = kod;
    u.fiztip = Beall.Alapfiztip;
    u.vat = Beall.Alapvat;
    u.afas = true;
    u.arkat = 0;
    u.nyelv = 0;
    u.kellemil = true;
    u.kellsms = true;
    u.cim_orsz = orsz;
    u.szla_orsz = orsz;
    u.kellvestora = false;
    u.termekdij_szerzes_atvallalas = false;
    // Type -1 takes the private-person mark from the settings; otherwise only type 2 is a private
    // person.
    if (tipus == -1)
        u.maganszemely = isYes(Beall.Def_maganszemely);
    else
        u.maganszemely = tipus == 2;
    // Types other than 0 keep the settings' default name and address and get no tax number.
    if (tipus != 0)
        return true;

    u.adoszam = adoszamMaszkol(adoszam);
    u.ugyfel_nev = adozo.Nev;
    // Without an answer the country the start dialog fixed stays, so only
    // the address is left to type.
    const QString adozoOrszag = adozo.Orszag.isEmpty() ? orsz : adozo.Orszag;
    u.szla_orsz = adozoOrszag;
    u.cim_orsz = adozoOrszag;
    u.szla_irsz = adozo.Irsz;
    u.szla_varos = adozo.Varos;
    u.szla_cim = adozo.Cim;
    u.szla_kozterulet = adozo.Kozterulet;
    u.szla_hazszam = adozo.Hazszam;
    u.szla_epulet = adozo.Epulet;
    u.szla_lepcsohaz = adozo.Lepcsohaz;
    u.szla_szint = adozo.Szint;
    u.szla_ajto = adozo.Ajto;
    return true;
}
