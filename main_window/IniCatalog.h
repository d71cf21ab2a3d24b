#pragma once
// The main window's part of the settings file Pennar.ini: every key it
// reads at start-up into the settings record and writes back at close.
// Other sections (window placement, the connection profiles, the keys of
// other windows) are left as they are.

#include <QRect>
#include <QString>

class IniFile;
struct TBeall;

// Search-box modes of the item, customer and invoice lists: true = filter
// ("Szűrés"), false = search ("Keresés").
struct TSzurMod {
    bool cikk = true; // SzurMod0
    bool vevo = true; // SzurMod2
    bool szla = true; // SzurMod3
};

class TIniCatalog {
public:
    // Reads every key of the catalogue (a missing key or a value that is no
    // number gives the default). Folders and logos that do not exist read as
    // empty.
    void beolvas(const IniFile& ini, TBeall& b, TSzurMod& szurMod);
    // Writes the keys back; Bounds are the main window's bounds. A folder or
    // logo that read as empty only because it was missing at start (a network
    // drive not mounted yet) keeps its stored text unless changed since.
    void kiir(IniFile& ini, const TBeall& b, const TSzurMod& szurMod, const QRect& bounds) const;

private:
    QString pdfPathStored_;
    QString pic1Stored_;
    QString pic2Stored_;
};

// "SHMezo" as read: padded with "N" to nine flags, a longer value kept.
QString shMezoPad(const QString& stored);
