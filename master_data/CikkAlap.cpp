// Defaults of a new item and the currency multiplier of the item picker.
#include "master_data/CikkAlap.h"

#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/CikkArak.h"

namespace {

void setIfPresent(MemTable& mem, const QString& name, const QVariant& value) {
    if (mem.indexOf(name) >= 0)
        mem.setValue(name, value);
}

const char* const kItemFlags[] = {
    "torolve",
    "eloleg",
    "tm",
    "osszarmegad",
    "fiktiv",
    "neta",
    "jovedeki",
    "kozv_szolgaltatas",
    "csomszer_forg_hoz",
    "reszenkent_forg_hoz",
    "termdijas",
    "eprdijas",
};

} // namespace

QString AutoCikkszam() {
    if (!Beall.Autocikkszam)
        return QString();
    const int length = Beall.Autocikkszamhossz;
    const QString max =
        SqlStr(QStringLiteral("SELECT MAX(CAST(cikkszam AS UNSIGNED)) FROM cikkszam WHERE "
                              "LENGTH(cikkszam) = ") +
                   QString::number(length) + QStringLiteral(";"),
               QStringLiteral("0"));
    QString code;
    if (!KovetkezoCikkszam(max.toLongLong(), length, code)) {
        MsgWarning(QStringLiteral("Elfogytak a %1 jegyű automatikus cikkszámok.\r\n"
                                  "Add meg a cikkszámot.")
                       .arg(length));
        return QString();
    }
    return code;
}

void CikkAlapBeallit(MemTable& mem) {
    if (Beall.Autocikkszam)
        setIfPresent(mem, QStringLiteral("cikkszam"), AutoCikkszam());
    const int afakod = Beall.Alapafakod;
    setIfPresent(mem, QStringLiteral("afakod"), afakod);
    setIfPresent(mem, QStringLiteral("afakulcs"),
                 SqlFloat(QStringLiteral("SELECT afakulcs FROM afakod WHERE afakod = ") +
                              QString::number(afakod) + QStringLiteral(";"),
                          0));
    setIfPresent(mem, QStringLiteral("mert"), Beall.Alapmert);
    setIfPresent(mem, QStringLiteral("kategoria"), Beall.Alapkategoria);
    setIfPresent(mem, QStringLiteral("szarmazas"), Beall.Alapszarmazas);
    setIfPresent(mem, QStringLiteral("vtsz"), Beall.Alapvtsz);
    for (const char* flag : kItemFlags)
        setIfPresent(mem, QString::fromLatin1(flag), QStringLiteral("N"));
    setIfPresent(mem, QStringLiteral("ugyfel"), 0);
    setIfPresent(mem, QStringLiteral("kulonb_szer_szab"), 0);
    for (int level = 0; level < 5; ++level) {
        setIfPresent(mem, CikkNettoMezo(level), 0.0);
        setIfPresent(mem, CikkAfaMezo(level), 0.0);
        setIfPresent(mem, CikkBruttoMezo(level), 0.0);
    }
}

double DevizaSzorzo(const QString& vat) {
    if (vat == QLatin1String("HUF"))
        return 1;
    const double m = SqlFloat(QStringLiteral("SELECT vatszorzo FROM vat WHERE vat=") +
                                  SqlQuote(vat) + QStringLiteral(";"),
                              1);
    // A zero multiplier would turn every converted price into nothing.
    return m > 0 ? m : 1;
}

QString FiztipNev(int fiztip) {
    return SqlStr(QStringLiteral("SELECT fiztip_nev FROM fiztip WHERE fiztip=") +
                      QString::number(fiztip) + QStringLiteral(";"),
                  QString());
}
