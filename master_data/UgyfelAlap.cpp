// Defaults of a new customer and the tax-number form the settings store.
#include "master_data/UgyfelAlap.h"

#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Digest.h"
#include "foundation/text/Seged.h"

namespace {

AdoszamLekerdezFn& registeredQuery() {
    static AdoszamLekerdezFn fn;
    return fn;
}

void setIfPresent(MemTable& mem, const QString& name, const QVariant& value) {
    if (mem.indexOf(name) >= 0)
        mem.setValue(name, value);
}

const QString kNemValaszol = QStringLiteral("NAV Online szerver nem");

} // namespace

void SetAdoszamLekerdez(AdoszamLekerdezFn fn) {
    registeredQuery() = std::move(fn);
}

bool AdoszamLekerdezElerheto() {
    return bool(registeredQuery());
}

bool AdoszamLekerdez(const QString& adoszam, UgyfelAdozo& adozo, QString& uzenet, QWidget* owner) {
    if (!registeredQuery()) {
        uzenet = QStringLiteral("Az adózó lekérdezése a NAV Online szerverről nem érhető el.");
        return false;
    }
    return registeredQuery()(adoszam, adozo, uzenet, owner);
}

QString AdoszamMaszkol(const QString& adoszam) {
    if (ExtractField(QStringLiteral(";"), Beall.Adoszammaszk, 2) == QLatin1String("0"))
        return OnlyDigits(adoszam);
    return adoszam;
}

QString UgyfelWebJelszoAlap() {
    return SqlStr(QStringLiteral("SELECT webjelszo_alap FROM beallit LIMIT 1;"), QString());
}

QString UgyfelWebJelszoDigest(const QString& jelszo) {
    if (jelszo.isEmpty())
        return QString();
    return Md5Hex(jelszo);
}

bool UgyfelAlapBeallit(MemTable& mem, int tipus, const QString& adoszam, const QString& orszag) {
    const int kod = NextId(QStringLiteral("ugyfelkod"), QStringLiteral("ugyfel"));
    UgyfelAdozo adozo;
    if (tipus == 0) {
        QString uzenet;
        if (!AdoszamLekerdezElerheto()) {
            MsgWarning(QStringLiteral("Az adózó lekérdezése a NAV Online szerverről nem érhető "
                                      "el.\r\nRögzítsd az ügyfél adatait."));
        } else if (!AdoszamLekerdez(adoszam, adozo, uzenet, nullptr)) {
            if (!uzenet.contains(kNemValaszol)) {
                MsgError(QStringLiteral("Hibás adószám, vagy hiba a lekérdezés közben.\r\n") +
                         uzenet);
                return false;
            }
            MsgWarning(QStringLiteral("NAV Online szerver nem válaszol, adatlekérés "
                                      "sikertelen.\r\nRögzítsd az ügyfél adatait."));
            adozo = UgyfelAdozo();
        }
    }
    const QString orsz = orszag.isEmpty() ? QStringLiteral("HU") : orszag;
    setIfPresent(mem, QStringLiteral("webpwd"), UgyfelWebJelszoDigest(UgyfelWebJelszoAlap()));
    setIfPresent(mem, QStringLiteral("csoport"), 0);
    setIfPresent(mem, QStringLiteral("torolve"), QStringLiteral("N"));
    setIfPresent(mem, QStringLiteral("cim_varos"), Beall.Alapvaros);
    setIfPresent(mem, QStringLiteral("cim_cim"), Beall.UgyfelCimDefault);
    setIfPresent(mem, QStringLiteral("ugyfel_nev"), Beall.UgyfelNevDefault);
    setIfPresent(mem, QStringLiteral("kedvezmeny"), 0.0);
    setIfPresent(mem, QStringLiteral("ugyfelkod"), kod);
    setIfPresent(mem, QStringLiteral("fiztip"), Beall.Alapfiztip);
    setIfPresent(mem, QStringLiteral("vat"), Beall.Alapvat);
    setIfPresent(mem, QStringLiteral("afas"), QStringLiteral("I"));
    setIfPresent(mem, QStringLiteral("arkat"), 0);
    setIfPresent(mem, QStringLiteral("nyelv"), 0);
    setIfPresent(mem, QStringLiteral("kellemil"), QStringLiteral("I"));
    setIfPresent(mem, QStringLiteral("kellsms"), QStringLiteral("I"));
    setIfPresent(mem, QStringLiteral("cim_orsz"), orsz);
    setIfPresent(mem, QStringLiteral("szla_orsz"), orsz);
    setIfPresent(mem, QStringLiteral("kellvestora"), QStringLiteral("N"));
    setIfPresent(mem, QStringLiteral("termekdij_szerzes_atvallalas"), QStringLiteral("N"));
    QString magan = QStringLiteral("N");
    if (tipus == -1)
        magan = Beall.Def_maganszemely;
    else if (tipus == 2)
        magan = QStringLiteral("I");
    setIfPresent(mem, QStringLiteral("maganszemely"), magan);
    if (tipus != 0)
        return true;

    setIfPresent(mem, QStringLiteral("adoszam"), AdoszamMaszkol(adoszam));
    setIfPresent(mem, QStringLiteral("ugyfel_nev"), adozo.Nev);
    // Without an answer the country the start dialog fixed stays, so only
    // the address is left to type.
    const QString adozoOrszag = adozo.Orszag.isEmpty() ? orsz : adozo.Orszag;
    setIfPresent(mem, QStringLiteral("szla_orsz"), adozoOrszag);
    setIfPresent(mem, QStringLiteral("cim_orsz"), adozoOrszag);
    setIfPresent(mem, QStringLiteral("szla_irsz"), adozo.Irsz);
    setIfPresent(mem, QStringLiteral("szla_varos"), adozo.Varos);
    setIfPresent(mem, QStringLiteral("szla_cim"), adozo.Cim);
    setIfPresent(mem, QStringLiteral("szla_kozterulet"), adozo.Kozterulet);
    setIfPresent(mem, QStringLiteral("szla_hazszam"), adozo.Hazszam);
    setIfPresent(mem, QStringLiteral("szla_epulet"), adozo.Epulet);
    setIfPresent(mem, QStringLiteral("szla_lepcsohaz"), adozo.Lepcsohaz);
    setIfPresent(mem, QStringLiteral("szla_szint"), adozo.Szint);
    setIfPresent(mem, QStringLiteral("szla_ajto"), adozo.Ajto);
    return true;
}
