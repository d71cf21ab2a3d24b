#pragma once
// The one settings and login record of the running program: the settings row
// of table `beallit`, the values of the settings file, the owner's data, the
// chosen connection, the logged-in user with his rights and the current site.
// Every form reads the one instance `Beall` directly; none keeps a copy.
//
// At program start every field is empty (flags false, numbers 0, texts
// empty); the start-up fills it in a fixed order: settings file and
// connection, settings table (beallitBetolt), login, owner row.

#include "foundation/money/Decimal.h"

#include <QString>
#include <QVariant>

struct TBeall {
    bool Mobilbolt = false;
    int BizonylatSzures = 0;
    QString Letolteslink;
    QString Tulajdonos;
    int PdfDelay = 0;
    bool OrszagHU = false;
    bool Vanszb = false;
    bool CurlDownload = false;
    bool Vanvestora = false;
    bool Ujvestora = false;
    bool Pirelserver = false;
    QString Pirelserver_lnk;
    QString Pirelserver_id;
    bool Cikktorzslatszik = false;
    bool Ugyfeltorzslatszik = false;
    bool Sztornocsakma = false;
    int Marginleft80 = 0;
    bool Vanmunkaszam = false;
    bool Pdfszla = false;
    QString Szlaszabadmezo;
    bool Autochat = false;
    bool Hatralekaszamlan = false;
    int Arajanlatlejar = 0;
    bool Vallig2cegjegyzek = false;
    QString Def_maganszemely;
    int ConStrIndex = 0;
    bool KellPirelFigyelo = false;
    QString Pirel_login;
    QString Pirel_pwd;
    QString Pirel_xmlsign;
    QString Pirel_exchange;
    QString Adoszam8;
    QString Pirelutvonal;
    QString Pirelexe;
    bool Pirelteszt = false;
    bool Vankilepkerdezszla = false;
    QString SzlaImpMappa;
    int AktivFul = 0;
    QString Alapvat;
    bool Kellarfolyam = false;
    QString Garjegystr;
    QString Garjegystr2;
    bool Vancmr = false;
    bool Autogarjegy = false;
    QString Adoszammaszk;
    QString Bankmaszk;
    QString Szalldijcikk;
    QString Utanvetcikk;
    QString Kedvcikk;
    bool Vansuly = false;
    int Telephely = 0;
    bool Globalnezet = false;
    int Alapafakod = 0;
    int Afakod_fa = 0;
    int Afakod_eu = 0;
    QString PrnPdf;
    QString PdfPath;
    QString PrnSzallLev;
    QString PrnSzla;
    QString PrnProforma;
    QString PrnEgyeb;
    bool Szallevnyomar = false;
    bool Vanszlacikkszam = false;
    bool Ujsorszam = false;
    QString SHMezo;
    int SHImpRend = 0;
    QString SHUjUtvonal;
    bool Folytsorszam = false;
    QString QuickSendEmil;
    QString ConStr;
    QString AdatbazisNev;
    QString Pic1;
    QString Pic2;
    int Szlaforma = 0;
    bool Vanhonap = false;
    QString Faszoveg;
    bool Vanfa = false;
    QString Html;
    bool Teljeskep = false;
    QString Alapvaros;
    bool Alaparmodosit = false;
    int Alapfiztip = 0;
    bool Autocikkszam = false;
    int Autocikkszamhossz = 0;
    bool Alapnetto = false;
    QString Alapmert;
    QString Alapkategoria;
    QString Alapszarmazas;
    QString Alapvtsz;
    int Alappld = 0;
    QString UgyfelCimDefault;
    QString UgyfelNevDefault;
    int ScreenLeft = 0;
    int ScreenTop = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    bool Vantermdij = false;
    bool Vanepr = false;
    QString Formatdb;
    QString Formatft;
    QString Szlabetu;
    bool Belepjelszo = false;
    bool Teljkiad = false;
    bool Rendszergazda = false;
    bool Iras = false;
    bool Cikkszerkeszt = false;
    bool Nyomtathat = false;
    bool Visszanezhet = false;
    bool Szamlazhat = false;
    bool Proformazhat = false;
    bool Excelbe = false;
    bool Szb = false;
    bool Adoszmodosithat = false;
    bool Csaksajat = false;
    bool Bejovotlathat = false;
    QString Felhasznalo;
    int FontSize = 0;
    QString CF_locfile;
    QString CF_http;
    QString CF_local;
    QString KEmil;
    bool Vangari = false;
    QString Garimegjegyzes;
    bool Vanevado = false;
    QString Evautvonal;
    bool Adomentes = false;

    // Filled but read by no function: copies of settings columns, the owner's
    // bank account and settings-file values kept from one run to the next.
    Decimal Pirelminafa;
    bool Nemkellafaterhat = false;
    bool Mindhozza = false;
    bool Kata = false;
    bool Vanszlaeuro = false;
    bool Mapimail = false;
    QString Tmszoveg;
    int Alapszallhat = 0;
    int Alapfizhat = 0;
    QString Alapmegjegyzes;
    Decimal Alapafakulcs;
    Decimal Afa0;
    Decimal Afa1;
    Decimal Afa2;
    int Indulszla = 0;
    bool Egyeni = false;
    bool Vanmentes = false;
    QString Termdijszoveg;
    bool Vanafa0 = false;
    bool Vanafa1 = false;
    bool Vanafa2 = false;
    QString Amtm;
    QString Bankszamlaszam;
    Decimal MaxDb;
    Decimal MaxAr;
    bool SHAtnevez = false;
    QString QuickSendSMS;
    int SLeft = 0;
    int STop = 0;
};

extern TBeall Beall;

// Defaults of the settings-file values, for the settings-file reader to use
// when a key is missing.
namespace BeallDefault {
inline constexpr int BizonylatSzures = 1;
inline constexpr int PdfDelay = 200;
inline constexpr int AktivFul = 0;
inline constexpr int SHImpRend = 0;
inline constexpr int ScreenLeft = 0;
inline constexpr int ScreenTop = 0;
inline constexpr int ScreenWidth = 770;
inline constexpr int ScreenHeight = 550;
inline constexpr int FontSize = 9;
inline const Decimal MaxDb{1000000};
inline const Decimal MaxAr{1000000};
inline constexpr char SHMezo[] = "NNNNNNNNN";
// DataDir: the invoice import folder.
QString szlaImpMappa();
// ProgDir + "/logo.bmp", ProgDir + "/logo2.bmp", ProgDir + "/Html".
QString pic1();
QString pic2();
QString html();
} // namespace BeallDefault

// Without logins: every right on, not limited to own documents, the
// administrator user "rendszergazda", site 1, all sites visible.
void beallNoLogin(TBeall& b);

// A settings flag column: true exactly when it holds "I".
bool beallFlag(const QVariant& v);

// Display format of a real-number field by its Tag: 0 the money format of
// the settings, 1 the quantity format, 2 "### ### ##0.000", without spaces
// when Compact. Empty for any other Tag (the field keeps its format).
QString floatFormatOfTag(int tag, bool compact);
