-- Master data: items, customers and what hangs on them (packaging, EPR
-- categories, job numbers, templates, recurring invoices).

-- Items. Inserts that name only a few columns rely on the defaults: not
-- deleted, every flag 'N', every price 0. No column may be called kesz
-- (a query joins this table with rendszeres and names kesz unqualified).
CREATE TABLE cikkszam (
  cikkszam VARCHAR(15) NOT NULL,
  cikkszam_nev VARCHAR(50) NOT NULL DEFAULT '',
  cikkszam_nev2 VARCHAR(255) NOT NULL DEFAULT '',
  termekszam VARCHAR(25) NOT NULL DEFAULT '',
  kategoria VARCHAR(10) NOT NULL DEFAULT '',
  szarmazas VARCHAR(10) NOT NULL DEFAULT '',
  mert VARCHAR(25) NOT NULL DEFAULT 'db',
  megjegyzes VARCHAR(500) NOT NULL DEFAULT '',
  vtsz VARCHAR(25) NOT NULL DEFAULT '',
  kodtipus VARCHAR(15) NOT NULL DEFAULT '',
  afakod INT NOT NULL DEFAULT 0,
  afakulcs DECIMAL(5,2) NOT NULL DEFAULT 0,
  netto DECIMAL(18,6) NOT NULL DEFAULT 0,
  afa DECIMAL(18,6) NOT NULL DEFAULT 0,
  brutto DECIMAL(18,6) NOT NULL DEFAULT 0,
  netto1 DECIMAL(18,6) NOT NULL DEFAULT 0,
  afa1 DECIMAL(18,6) NOT NULL DEFAULT 0,
  brutto1 DECIMAL(18,6) NOT NULL DEFAULT 0,
  netto2 DECIMAL(18,6) NOT NULL DEFAULT 0,
  afa2 DECIMAL(18,6) NOT NULL DEFAULT 0,
  brutto2 DECIMAL(18,6) NOT NULL DEFAULT 0,
  netto3 DECIMAL(18,6) NOT NULL DEFAULT 0,
  afa3 DECIMAL(18,6) NOT NULL DEFAULT 0,
  brutto3 DECIMAL(18,6) NOT NULL DEFAULT 0,
  netto4 DECIMAL(18,6) NOT NULL DEFAULT 0,
  afa4 DECIMAL(18,6) NOT NULL DEFAULT 0,
  brutto4 DECIMAL(18,6) NOT NULL DEFAULT 0,
  nyilv_ar DECIMAL(18,6) NOT NULL DEFAULT 0,
  kisker_ar DECIMAL(18,6) NOT NULL DEFAULT 0,
  torolve CHAR(1) NOT NULL DEFAULT 'N',
  eloleg CHAR(1) NOT NULL DEFAULT 'N',
  osszarmegad CHAR(1) NOT NULL DEFAULT 'N',
  tm CHAR(1) NOT NULL DEFAULT 'N',
  fiktiv CHAR(1) NOT NULL DEFAULT 'N',
  kozv_szolgaltatas CHAR(1) NOT NULL DEFAULT 'N',
  neta CHAR(1) NOT NULL DEFAULT 'N',
  csomszer_forg_hoz CHAR(1) NOT NULL DEFAULT 'N',
  reszenkent_forg_hoz CHAR(1) NOT NULL DEFAULT 'N',
  jovedeki CHAR(1) NOT NULL DEFAULT 'N',
  termdijas CHAR(1) NOT NULL DEFAULT 'N',
  eprdijas CHAR(1) NOT NULL DEFAULT 'N',
  ugyfel INT NOT NULL DEFAULT 0,
  gariido VARCHAR(50) NOT NULL DEFAULT '',
  gariszoveg VARCHAR(100) NOT NULL DEFAULT '',
  kulonb_szer_szab INT NOT NULL DEFAULT 0,
  suly DECIMAL(15,6) NOT NULL DEFAULT 0,
  csomagolas INT NOT NULL DEFAULT 0,
  ujcikkszam VARCHAR(15) NULL,
  db DECIMAL(15,3) NOT NULL DEFAULT 0,
  foglalva DECIMAL(15,3) NOT NULL DEFAULT 0,
  bizomanyban DECIMAL(15,3) NOT NULL DEFAULT 0,
  figyelmeztet CHAR(1) NOT NULL DEFAULT 'N',
  figy_szoveg TEXT NULL,
  letrehozva DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (cikkszam),
  KEY cikkszam_nev (cikkszam_nev),
  KEY cikkszam_nev2 (cikkszam_nev2),
  KEY cikkszam_kategoria (kategoria),
  KEY cikkszam_termekszam (termekszam),
  KEY cikkszam_torolve (torolve, cikkszam)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Customers (and suppliers). Keys above 0 are real customers. Billing
-- address in szla_*, postal address in cim_*. No column may be called
-- kesz (see cikkszam).
CREATE TABLE ugyfel (
  ugyfel INT NOT NULL AUTO_INCREMENT,
  ugyfelkod INT NOT NULL DEFAULT 0,
  ugyfel_nev VARCHAR(100) NOT NULL DEFAULT '',
  kapcsolat VARCHAR(50) NOT NULL DEFAULT '',
  telefon VARCHAR(25) NOT NULL DEFAULT '',
  fax VARCHAR(25) NOT NULL DEFAULT '',
  mobil VARCHAR(25) NOT NULL DEFAULT '',
  emil VARCHAR(100) NOT NULL DEFAULT '',
  szla_orsz VARCHAR(5) NOT NULL DEFAULT 'HU',
  szla_irsz VARCHAR(10) NOT NULL DEFAULT '',
  szla_varos VARCHAR(50) NOT NULL DEFAULT '',
  szla_kerulet VARCHAR(50) NOT NULL DEFAULT '',
  szla_cim VARCHAR(100) NOT NULL DEFAULT '',
  szla_kozterulet VARCHAR(50) NOT NULL DEFAULT '',
  szla_hazszam VARCHAR(50) NOT NULL DEFAULT '',
  szla_epulet VARCHAR(50) NOT NULL DEFAULT '',
  szla_lepcsohaz VARCHAR(50) NOT NULL DEFAULT '',
  szla_szint VARCHAR(50) NOT NULL DEFAULT '',
  szla_ajto VARCHAR(50) NOT NULL DEFAULT '',
  szla_hrsz VARCHAR(25) NOT NULL DEFAULT '',
  cim_nev VARCHAR(100) NOT NULL DEFAULT '',
  cim_orsz VARCHAR(5) NOT NULL DEFAULT 'HU',
  cim_irsz VARCHAR(10) NOT NULL DEFAULT '',
  cim_varos VARCHAR(50) NOT NULL DEFAULT '',
  cim_kerulet VARCHAR(50) NOT NULL DEFAULT '',
  cim_cim VARCHAR(100) NOT NULL DEFAULT '',
  cim_kozterulet VARCHAR(50) NOT NULL DEFAULT '',
  cim_hazszam VARCHAR(50) NOT NULL DEFAULT '',
  cim_epulet VARCHAR(50) NOT NULL DEFAULT '',
  cim_lepcsohaz VARCHAR(50) NOT NULL DEFAULT '',
  cim_szint VARCHAR(50) NOT NULL DEFAULT '',
  cim_ajto VARCHAR(50) NOT NULL DEFAULT '',
  cim_hrsz VARCHAR(25) NOT NULL DEFAULT '',
  adoszam VARCHAR(20) NOT NULL DEFAULT '',
  adoszam2 VARCHAR(20) NOT NULL DEFAULT '',
  adoszamellenorizve DATE NULL,
  kozadoszam VARCHAR(30) NOT NULL DEFAULT '',
  idegenadoszam VARCHAR(30) NOT NULL DEFAULT '',
  bankszamla VARCHAR(50) NOT NULL DEFAULT '',
  engedelyszam VARCHAR(50) NOT NULL DEFAULT '',
  torolve CHAR(1) NOT NULL DEFAULT 'N',
  fiztip INT NOT NULL DEFAULT 1,
  kedvezmeny DECIMAL(5,2) NOT NULL DEFAULT 0,
  arkat INT NOT NULL DEFAULT 0,
  vat CHAR(3) NOT NULL DEFAULT 'HUF',
  afas CHAR(1) NOT NULL DEFAULT 'I',
  nyelv INT NOT NULL DEFAULT 0,
  maganszemely CHAR(1) NOT NULL DEFAULT 'N',
  termekdij_szerzes_atvallalas CHAR(1) NOT NULL DEFAULT 'N',
  bekezdes_pontja VARCHAR(10) NOT NULL DEFAULT '',
  bekezdes_alpontja VARCHAR(10) NOT NULL DEFAULT '',
  termdijatvallal VARCHAR(5) NOT NULL DEFAULT '',
  webuser VARCHAR(50) NOT NULL DEFAULT '',
  webpwd VARCHAR(255) NOT NULL DEFAULT '',
  kellvestora CHAR(1) NOT NULL DEFAULT 'N',
  kellszallcim CHAR(1) NOT NULL DEFAULT 'N',
  kellemil CHAR(1) NOT NULL DEFAULT 'N',
  kellsms CHAR(1) NOT NULL DEFAULT 'N',
  csoport INT NOT NULL DEFAULT 0,
  figyelmeztet CHAR(1) NOT NULL DEFAULT 'N',
  figy_dat DATETIME NULL,
  figy_szoveg TEXT NULL,
  letrehozva DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (ugyfel),
  KEY ugyfel_nev (ugyfel_nev),
  KEY ugyfel_ugyfelkod (ugyfelkod),
  KEY ugyfel_adoszam (adoszam),
  KEY ugyfel_bankszamla (bankszamla),
  KEY ugyfel_szla_varos (szla_varos),
  -- The distinct public-place kinds read at every start.
  KEY ugyfel_kozterulet (szla_kozterulet)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Products built from items (only their item codes matter to the program).
CREATE TABLE termek (
  termek INT NOT NULL AUTO_INCREMENT,
  termek_nev VARCHAR(100) NOT NULL DEFAULT '',
  cikk VARCHAR(15) NOT NULL DEFAULT '',
  db DECIMAL(15,3) NOT NULL DEFAULT 0,
  PRIMARY KEY (termek),
  KEY termek_cikk (cikk)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Packaging of an item: kilograms of each material per unit.
CREATE TABLE cikkcsom (
  cikkszam VARCHAR(15) NOT NULL,
  csomanyag INT NOT NULL,
  mennyiseg DECIMAL(15,6) NOT NULL DEFAULT 0,
  PRIMARY KEY (cikkszam, csomanyag),
  KEY cikkcsom_csomanyag (csomanyag)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- EPR categories of an item: kilograms per unit.
CREATE TABLE cikkszam_epr_dijkat (
  cikkszam VARCHAR(15) NOT NULL,
  epr_dijkat VARCHAR(10) NOT NULL,
  kg DECIMAL(15,6) NOT NULL DEFAULT 0,
  PRIMARY KEY (cikkszam, epr_dijkat),
  KEY cikkszam_epr_dijkat_kat (epr_dijkat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Job numbers (projects) and the documents filed under them. statusz is
-- set to 4 when a job is closed.
CREATE TABLE munkaszam (
  munkaszam VARCHAR(20) NOT NULL,
  munkaszam_nev VARCHAR(50) NOT NULL DEFAULT '',
  szerzodes VARCHAR(20) NOT NULL DEFAULT '',
  ugyfel INT NOT NULL DEFAULT 0,
  datum DATE NULL,
  dat_tervhatid DATE NULL,
  dat_hatid DATE NULL,
  lezarva CHAR(1) NOT NULL DEFAULT 'N',
  dat_lezar DATE NULL,
  munkaszam_statusz INT NOT NULL DEFAULT 0,
  statusz INT NOT NULL DEFAULT 0,
  megjegyzes TEXT NULL,
  rogzitve DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (munkaszam),
  KEY munkaszam_ugyfel (ugyfel)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE mszam_dok (
  mszam_dok INT NOT NULL AUTO_INCREMENT,
  munkaszam VARCHAR(20) NOT NULL DEFAULT '',
  doknev VARCHAR(255) NOT NULL DEFAULT '',
  doknev_rovid VARCHAR(75) NOT NULL DEFAULT '',
  datum DATE NULL,
  PRIMARY KEY (mszam_dok),
  KEY mszam_dok_munkaszam (munkaszam)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Document templates and their lines. kedvezmeny 'I' applies the
-- customer's discount; kellcikkar 'N' uses the template's price.
CREATE TABLE minta (
  minta INT NOT NULL AUTO_INCREMENT,
  minta_nev VARCHAR(50) NOT NULL DEFAULT '',
  kedvezmeny CHAR(1) NOT NULL DEFAULT 'N',
  vat CHAR(3) NOT NULL DEFAULT 'HUF',
  PRIMARY KEY (minta)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE minta_sor (
  minta INT NOT NULL,
  sor INT NOT NULL,
  cikkszam VARCHAR(15) NOT NULL DEFAULT '',
  megjegyzes VARCHAR(255) NOT NULL DEFAULT '',
  kellcikkar CHAR(1) NOT NULL DEFAULT 'I',
  ar DECIMAL(18,6) NOT NULL DEFAULT 0,
  db DECIMAL(15,3) NOT NULL DEFAULT 0,
  PRIMARY KEY (minta, sor),
  KEY minta_sor_cikkszam (cikkszam)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Recurring invoice lines per customer; kovetkezo and legutobb are
-- periods "yyyymm".
CREATE TABLE rendszeres (
  rendszeres INT NOT NULL AUTO_INCREMENT,
  sor INT NOT NULL DEFAULT 1,
  ugyfel INT NOT NULL DEFAULT 0,
  cikkszam VARCHAR(15) NOT NULL DEFAULT '',
  netto DECIMAL(18,6) NOT NULL DEFAULT 0,
  db DECIMAL(15,3) NOT NULL DEFAULT 0,
  dat_legutobb DATE NULL,
  legutobb VARCHAR(6) NOT NULL DEFAULT '',
  kovetkezo VARCHAR(6) NOT NULL DEFAULT '',
  intervallum INT NOT NULL DEFAULT 1,
  megjegyzes VARCHAR(255) NOT NULL DEFAULT '',
  sormegj VARCHAR(100) NOT NULL DEFAULT '',
  adatb INT NOT NULL DEFAULT 0,
  uzletkoto INT NOT NULL DEFAULT 0,
  jutalek DECIMAL(18,2) NOT NULL DEFAULT 0,
  reszlet INT NOT NULL DEFAULT 0,
  reszletmost INT NOT NULL DEFAULT 0,
  kesz CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (rendszeres),
  KEY rendszeres_ugyfel (ugyfel, sor),
  KEY rendszeres_kovetkezo (kovetkezo),
  KEY rendszeres_cikkszam (cikkszam)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;
