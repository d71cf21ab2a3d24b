// The main window's part of the settings file.
#include "main_window/IniCatalog.h"

#include "foundation/settings/Beall.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Section names used by more than one key; a section written in only one place appears as a
// literal at its call.
const QString sPrinters = QStringLiteral("Printers");
const QString sPirel = QStringLiteral("Pirel");
const QString sSzurMod = QStringLiteral("SzurMod");
const QString sMax = QStringLiteral("Max");
const QString sDefaults = QStringLiteral("Defaults");
const QString sQuickSend = QStringLiteral("QuickSend");
const QString sUgyfel = QStringLiteral("tblugyfel");
const QString sScreen = QStringLiteral("Screen");

// The number exactly as written; one written on Windows may carry a decimal
// comma, which counts as the point.
Decimal readNumber(const IniFile& ini, const QString& section, const QString& key,
                   const Decimal& def) {
    // The key is read as text so that Decimal::parse decides what counts as a number; whenever
    // parse gives no value, def is returned instead.
    const std::optional<Decimal> v = Decimal::parse(ini.readString(section, key, QString()));
    return v ? *v : def;
}

// The short form written here is the text readNumber parses again at the next start.
QString numberText(const Decimal& v) {
    return v.toShortString();
}

// An empty path gives an empty string without asking QFileInfo; so does a path that is not an
// existing directory now.
QString existingDir(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

// The same test for files: a directory at the path also reads as empty.
QString existingFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

// What goes back into the file: the value of the run, or the stored text
// when the run only blanked it because it was missing at start.
QString keepStored(const QString& current, const QString& stored) {
    // An empty current value is taken as blanked by the existence test, so the stored text goes
    // back; any non-empty value of the run wins.
    return current.isEmpty() ? stored : current;
}

} // namespace

// Example: "IN" becomes "INNNNNNNN" with seven "N" added, an empty value becomes nine "N", and a
// twelve-character value is returned unchanged, so the result always has at least nine characters.
QString shMezoPad(const QString& stored) {
    return stored.size() >= 9 ? stored : stored + QString(9 - stored.size(), QLatin1Char('N'));
}

// Besides filling b and szurMod, it keeps the raw text of PdfPath, Pic1 and Pic2 in the members,
// which kiir needs later; beolvas must therefore run on the same object before kiir.
void TIniCatalog::beolvas(const IniFile& ini, TBeall& b, TSzurMod& szurMod) {
    b.BizonylatSzures =
        ini.readInteger(QStringLiteral("BizonylatSzures"), QStringLiteral("BizonylatSzures"),
                        BeallDefault::BizonylatSzures);
    b.PdfDelay = ini.readInteger(sPrinters, QStringLiteral("PdfDelay"), BeallDefault::PdfDelay);
    b.CurlDownload = ini.readBool(sPirel, QStringLiteral("CurlDownload"), false);
    b.KellPirelFigyelo = ini.readBool(sPirel, QStringLiteral("KellPirelFigyelo"), false);
    b.SzlaImpMappa = ini.readString(QStringLiteral("SzlaImpMappa"), QStringLiteral("SzlaImpMappa"),
                                    BeallDefault::szlaImpMappa());
    b.AktivFul =
        ini.readInteger(QStringLiteral("Ful"), QStringLiteral("AktivFul"), BeallDefault::AktivFul);

    // The three flags default to true, the filter mode; the keys are numbered 0, 2 and 3.
    szurMod.cikk = ini.readBool(sSzurMod, QStringLiteral("SzurMod0"), true);
    szurMod.vevo = ini.readBool(sSzurMod, QStringLiteral("SzurMod2"), true);
    szurMod.szla = ini.readBool(sSzurMod, QStringLiteral("SzurMod3"), true);

    b.MaxDb = readNumber(ini, sMax, QStringLiteral("MaxDb"), BeallDefault::MaxDb);
    b.MaxAr = readNumber(ini, sMax, QStringLiteral("MaxAr"), BeallDefault::MaxAr);
    b.PrnSzallLev = ini.readString(sPrinters, QStringLiteral("SzallLev"), QString());
    b.PrnPdf = ini.readString(sPrinters, QStringLiteral("Pdf"), QString());
    // The raw text is kept before the existence check, so pdfPathStored_ holds what the file said
    // even when b.PdfPath reads as empty.
    pdfPathStored_ = ini.readString(sPrinters, QStringLiteral("PdfPath"), QString());
    b.PdfPath = existingDir(pdfPathStored_);
    b.PrnSzla = ini.readString(sPrinters, QStringLiteral("Szla"), QString());
    b.PrnProforma = ini.readString(sPrinters, QStringLiteral("Proforma"), QString());
    b.PrnEgyeb = ini.readString(sPrinters, QStringLiteral("Egyeb"), QString());

    // Padding happens on reading, so b.SHMezo always holds at least nine characters.
    b.SHMezo = shMezoPad(ini.readString(sDefaults, QStringLiteral("SHMezo"), QString()));
    b.SHImpRend = ini.readInteger(sDefaults, QStringLiteral("SHImpRend"), BeallDefault::SHImpRend);
    b.SHUjUtvonal = ini.readString(sDefaults, QStringLiteral("SHUjUtvonal"), QString());
    b.SHAtnevez = ini.readBool(sDefaults, QStringLiteral("SHAtnevez"), false);
    b.QuickSendEmil = ini.readString(sQuickSend, QStringLiteral("Emil"), QString());
    b.QuickSendSMS = ini.readString(sQuickSend, QStringLiteral("SMS"), QString());
    // These two default to BeallDefault's pictures rather than to empty; their existence check
    // waits until the end of beolvas.
    pic1Stored_ = ini.readString(sDefaults, QStringLiteral("Pic1"), BeallDefault::pic1());
    pic2Stored_ = ini.readString(sDefaults, QStringLiteral("Pic2"), BeallDefault::pic2());
    b.Html = ini.readString(sDefaults, QStringLiteral("Html"), BeallDefault::html());
    b.FontSize = ini.readInteger(sDefaults, QStringLiteral("FontSize"), BeallDefault::FontSize);
    // Both defaults come from the tblugyfel section; kiir never writes them, so their stored text
    // stays as it is.
    b.UgyfelCimDefault = ini.readString(sUgyfel, QStringLiteral("cim_cim.defaultvalue"), QString());
    b.UgyfelNevDefault =
        ini.readString(sUgyfel, QStringLiteral("ugyfel_nev.defaultvalue"), QString());
    b.CF_locfile = ini.readString(sDefaults, QStringLiteral("CF_locfile"), QString());
    b.CF_http = ini.readString(sDefaults, QStringLiteral("CF_http"), QString());
    b.CF_local = ini.readString(sDefaults, QStringLiteral("CF_local"), QString());
    // These four are read into b, but kiir writes Left, Top, Width and Height from its bounds
    // argument, so what b holds for them at close is not saved.
    b.ScreenLeft = ini.readInteger(sScreen, QStringLiteral("Left"), BeallDefault::ScreenLeft);
    b.ScreenTop = ini.readInteger(sScreen, QStringLiteral("Top"), BeallDefault::ScreenTop);
    b.ScreenWidth = ini.readInteger(sScreen, QStringLiteral("Width"), BeallDefault::ScreenWidth);
    b.ScreenHeight = ini.readInteger(sScreen, QStringLiteral("Height"), BeallDefault::ScreenHeight);
    b.SLeft = ini.readInteger(sScreen, QStringLiteral("SLeft"), 0);
    b.STop = ini.readInteger(sScreen, QStringLiteral("STop"), 0);
    b.KEmil = ini.readString(sDefaults, QStringLiteral("KEmil"), QString());

    b.Pic1 = existingFile(pic1Stored_);
    b.Pic2 = existingFile(pic2Stored_);
}

// Every key is written on each call, changed or not, in an order of its own; only the three stored
// members decide anything beyond the values passed in.
void TIniCatalog::kiir(IniFile& ini, const TBeall& b, const TSzurMod& szurMod,
                       const QRect& bounds) const {
    ini.writeInteger(QStringLiteral("BizonylatSzures"), QStringLiteral("BizonylatSzures"),
                     b.BizonylatSzures);
    ini.writeInteger(sPrinters, QStringLiteral("PdfDelay"), b.PdfDelay);
    ini.writeBool(sPirel, QStringLiteral("CurlDownload"), b.CurlDownload);
    ini.writeBool(sPirel, QStringLiteral("KellPirelFigyelo"), b.KellPirelFigyelo);
    ini.writeString(QStringLiteral("SzlaImpMappa"), QStringLiteral("SzlaImpMappa"), b.SzlaImpMappa);
    ini.writeInteger(QStringLiteral("Ful"), QStringLiteral("AktivFul"), b.AktivFul);
    // The same short form that readNumber parses back.
    ini.writeString(sMax, QStringLiteral("MaxDb"), numberText(b.MaxDb));
    ini.writeString(sMax, QStringLiteral("MaxAr"), numberText(b.MaxAr));
    ini.writeBool(sSzurMod, QStringLiteral("SzurMod0"), szurMod.cikk);
    ini.writeBool(sSzurMod, QStringLiteral("SzurMod2"), szurMod.vevo);
    ini.writeBool(sSzurMod, QStringLiteral("SzurMod3"), szurMod.szla);
    ini.writeString(sPrinters, QStringLiteral("SzallLev"), b.PrnSzallLev);
    ini.writeString(sPrinters, QStringLiteral("Szla"), b.PrnSzla);
    ini.writeString(sPrinters, QStringLiteral("Proforma"), b.PrnProforma);
    ini.writeString(sPrinters, QStringLiteral("Egyeb"), b.PrnEgyeb);
    ini.writeString(sPrinters, QStringLiteral("Pdf"), b.PrnPdf);
    // Example: a PdfPath on a drive not mounted at start read as empty, so the stored text is
    // written back; a folder chosen during the run is written instead.
    ini.writeString(sPrinters, QStringLiteral("PdfPath"), keepStored(b.PdfPath, pdfPathStored_));
    ini.writeString(sDefaults, QStringLiteral("SHMezo"), b.SHMezo);
    ini.writeInteger(sDefaults, QStringLiteral("SHImpRend"), b.SHImpRend);
    ini.writeString(sDefaults, QStringLiteral("SHUjUtvonal"), b.SHUjUtvonal);
    ini.writeBool(sDefaults, QStringLiteral("SHAtnevez"), b.SHAtnevez);
    ini.writeString(sQuickSend, QStringLiteral("Emil"), b.QuickSendEmil);
    ini.writeString(sQuickSend, QStringLiteral("SMS"), b.QuickSendSMS);
    ini.writeString(sDefaults, QStringLiteral("Pic1"), keepStored(b.Pic1, pic1Stored_));
    ini.writeString(sDefaults, QStringLiteral("Pic2"), keepStored(b.Pic2, pic2Stored_));
    ini.writeString(sDefaults, QStringLiteral("Html"), b.Html);
    ini.writeInteger(sDefaults, QStringLiteral("FontSize"), b.FontSize);
    ini.writeString(sDefaults, QStringLiteral("CF_locfile"), b.CF_locfile);
    ini.writeString(sDefaults, QStringLiteral("CF_http"), b.CF_http);
    ini.writeString(sDefaults, QStringLiteral("CF_local"), b.CF_local);
    // The window's placement comes from bounds, not from b.
    ini.writeInteger(sScreen, QStringLiteral("Left"), bounds.x());
    ini.writeInteger(sScreen, QStringLiteral("Top"), bounds.y());
    ini.writeInteger(sScreen, QStringLiteral("Width"), bounds.width());
    ini.writeInteger(sScreen, QStringLiteral("Height"), bounds.height());
    ini.writeInteger(sScreen, QStringLiteral("SLeft"), b.SLeft);
    ini.writeInteger(sScreen, QStringLiteral("STop"), b.STop);
    ini.writeString(sDefaults, QStringLiteral("KEmil"), b.KEmil);
}
