// Defaults of a new item and the currency multiplier of the item picker.
#include "master_data/CikkAlap.h"

#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/CikkArak.h"
#include "master_data/data/Afakod.h"
#include "master_data/data/Cikk.h"
#include "master_data/data/Deviza.h"
#include "master_data/data/Fiztip.h"

// Only codes of exactly the set length count; "0" is passed as the fallback when there are none.
// With length 5 and a largest code of 00042 the result is "00043". With length 3 and 999 the next
// number, 1000, no longer fits, so a warning is shown and the result is empty.
QString autoCikkszam() {
    if (!Beall.Autocikkszam)
        return QString();
    const int length = Beall.Autocikkszamhossz;
    const QString max =
        sqlStr(QStringLiteral("SELECT MAX(CAST(cikkszam AS UNSIGNED)) FROM cikkszam WHERE "
                              "LENGTH(cikkszam) = ?;"),
               {length}, QStringLiteral("0"));
    QString code;
    if (!kovetkezoCikkszam(max.toLongLong(), length, code)) {
        msgWarning(QStringLiteral("Elfogytak a %1 jegyű automatikus cikkszámok.\r\n"
                                  "Add meg a cikkszámot.")
                       .arg(length));
        return QString();
    }
    return code;
}

// When automatic codes are on, the code may still come back empty, after the warning of
// autoCikkszam. The rate is taken from the default VAT code's row, and is 0 when that row cannot
// be read.
void cikkAlapBeallit(masterdata::Cikk& c) {
    if (Beall.Autocikkszam)
        c.cikkszam = autoCikkszam();
    c.afakod = Beall.Alapafakod;
    const auto afakod = masterdata::AfakodStore().read(c.afakod);
    c.afakulcs = afakod ? afakod->afakulcs : Decimal(0);
    c.mert = Beall.Alapmert;
    c.kategoria = Beall.Alapkategoria;
    c.szarmazas = Beall.Alapszarmazas;
    c.vtsz = Beall.Alapvtsz;
    for (bool* flag : {&c.torolve, &c.eloleg, &c.tm, &c.osszarmegad, &c.fiktiv, &c.neta,
                       &c.jovedeki, &c.kozv_szolgaltatas, &c.csomszer_forg_hoz,
                       &c.reszenkent_forg_hoz, &c.termdijas, &c.eprdijas})
        *flag = false;
    c.ugyfel = 0;
    c.kulonb_szer_szab = 0;
    for (Decimal* price :
         {&c.netto, &c.afa, &c.brutto, &c.netto1, &c.afa1, &c.brutto1, &c.netto2, &c.afa2,
          &c.brutto2, &c.netto3, &c.afa3, &c.brutto3, &c.netto4, &c.afa4, &c.brutto4})
        *price = Decimal(0);
}

// "HUF" returns 1 without reading table vat.
Decimal devizaSzorzo(const QString& vat) {
    if (vat == QLatin1String("HUF"))
        return 1;
    const auto row = masterdata::DevizaStore().read(vat);
    // A zero multiplier would turn every converted price into nothing.
    if (!row || row->vatszorzo <= Decimal(0))
        return 1;
    return row->vatszorzo;
}

// A missing payment type gives an empty name, not an error.
QString fiztipNev(int fiztip) {
    const auto row = masterdata::FiztipStore().read(fiztip);
    return row ? row->fiztip_nev : QString();
}
