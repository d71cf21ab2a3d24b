-- CMR consignment notes, stock movements, the web document store and the
-- work tables of the bank statement, optician order and webshop imports.

-- CMR notes: one row per note, box numbers in the column names.
CREATE TABLE cmr (
  cmr INT NOT NULL AUTO_INCREMENT,
  sorszam INT NOT NULL DEFAULT 0,
  szla INT NOT NULL DEFAULT 0,
  ugyfel INT NOT NULL DEFAULT 0,
  felado1 TEXT NULL,
  atvevo_2 TEXT NULL,
  arukiszhely_3 TEXT NULL,
  aruatvethely_4 TEXT NULL,
  mellokmany_5 TEXT NULL,
  veszely_osztaly6 VARCHAR(5) NOT NULL DEFAULT '',
  veszely_szam6 VARCHAR(5) NOT NULL DEFAULT '',
  veszely_betu6 VARCHAR(5) NOT NULL DEFAULT '',
  rendelkezes_13 TEXT NULL,
  visszaterites_14 VARCHAR(25) NOT NULL DEFAULT '',
  bermentve_15 CHAR(1) NOT NULL DEFAULT 'N',
  bermentesitve_15 CHAR(1) NOT NULL DEFAULT 'N',
  cmr_fuvaros1 INT NOT NULL DEFAULT 0,
  fuvaros1_16 TEXT NULL,
  cmr_fuvaros2 INT NOT NULL DEFAULT 0,
  fuvaros2_17 TEXT NULL,
  fenntartas_18 TEXT NULL,
  fizpenznem_191 VARCHAR(3) NOT NULL DEFAULT '',
  fizpenznem_192 VARCHAR(3) NOT NULL DEFAULT '',
  fizetendo_1911 DOUBLE NOT NULL DEFAULT 0,
  fizetendo_1912 DOUBLE NOT NULL DEFAULT 0,
  fizetendo_1921 DOUBLE NOT NULL DEFAULT 0,
  fizetendo_1922 DOUBLE NOT NULL DEFAULT 0,
  fizetendo_1931 DOUBLE NOT NULL DEFAULT 0,
  fizetendo_1932 DOUBLE NOT NULL DEFAULT 0,
  fizetendo_1941 DOUBLE NOT NULL DEFAULT 0,
  fizetendo_1942 DOUBLE NOT NULL DEFAULT 0,
  fizetendo_1951 DOUBLE NOT NULL DEFAULT 0,
  fizetendo_1952 DOUBLE NOT NULL DEFAULT 0,
  fizetendo_1961 DOUBLE NOT NULL DEFAULT 0,
  fizetendo_1962 DOUBLE NOT NULL DEFAULT 0,
  kulmegall_20 TEXT NULL,
  kiallitas_hely_21 VARCHAR(50) NOT NULL DEFAULT '',
  kiallitas_ido_21 DATETIME NULL,
  jarmu_251 VARCHAR(25) NOT NULL DEFAULT '',
  rendszam_251 VARCHAR(20) NOT NULL DEFAULT '',
  raksuly_251 DOUBLE NOT NULL DEFAULT 0,
  jarmu_252 VARCHAR(25) NOT NULL DEFAULT '',
  rendszam_252 VARCHAR(20) NOT NULL DEFAULT '',
  raksuly_252 DOUBLE NOT NULL DEFAULT 0,
  rogzitve DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  felhasznalo VARCHAR(15) NOT NULL DEFAULT '',
  konyvelve CHAR(1) NOT NULL DEFAULT 'N',
  storno CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (cmr),
  UNIQUE KEY cmr_sorszam (sorszam),
  KEY cmr_szla (szla),
  KEY cmr_ugyfel (ugyfel)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Goods lines of a CMR note.
CREATE TABLE cmr_sor (
  cmr INT NOT NULL,
  sor INT NOT NULL,
  cikkszam VARCHAR(15) NOT NULL DEFAULT '',
  cikkszam_nev VARCHAR(50) NOT NULL DEFAULT '',
  db DOUBLE NOT NULL DEFAULT 0,
  csomagolas_nev VARCHAR(50) NOT NULL DEFAULT '',
  vtsz VARCHAR(25) NOT NULL DEFAULT '',
  suly DOUBLE NOT NULL DEFAULT 0,
  terfogat DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (cmr, sor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Stock movements (receipts 'B', issues 'K') and their lines.
CREATE TABLE mozgas (
  mozgas INT NOT NULL AUTO_INCREMENT,
  prntip CHAR(1) NOT NULL DEFAULT 'B',
  datum DATE NULL,
  ugyfel INT NOT NULL DEFAULT 0,
  bizszam VARCHAR(50) NOT NULL DEFAULT '',
  konyvelve CHAR(1) NOT NULL DEFAULT 'N',
  storno CHAR(1) NOT NULL DEFAULT 'N',
  telephely INT NOT NULL DEFAULT 1,
  felhasznalo VARCHAR(15) NOT NULL DEFAULT '',
  megjegyzes TEXT NULL,
  rogzitve DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (mozgas),
  KEY mozgas_datum (prntip, datum)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE mozgas_sorok (
  mozgas_sorok INT NOT NULL AUTO_INCREMENT,
  mozgas INT NOT NULL,
  sor INT NOT NULL DEFAULT 0,
  cikkszam VARCHAR(15) NOT NULL DEFAULT '',
  db DOUBLE NOT NULL DEFAULT 0,
  egysar DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (mozgas_sorok),
  KEY mozgas_sorok_mozgas (mozgas, sor),
  KEY mozgas_sorok_cikkszam (cikkszam)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Files uploaded to the web document store.
CREATE TABLE dokumentum (
  dokumentum INT NOT NULL AUTO_INCREMENT,
  ugyfel INT NOT NULL DEFAULT 0,
  leiras VARCHAR(50) NOT NULL DEFAULT '',
  eredetifilenev VARCHAR(255) NOT NULL DEFAULT '',
  ujfilenev VARCHAR(255) NOT NULL DEFAULT '',
  teljesfilenev VARCHAR(1024) NOT NULL DEFAULT '',
  tipus VARCHAR(100) NOT NULL DEFAULT '',
  filemeret BIGINT NOT NULL DEFAULT 0,
  szla INT NOT NULL DEFAULT -1,
  mozgas INT NOT NULL DEFAULT -1,
  ezszamla CHAR(1) NOT NULL DEFAULT 'N',
  ezmozgas CHAR(1) NOT NULL DEFAULT 'N',
  feldolgozva CHAR(1) NOT NULL DEFAULT 'N',
  datum DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  olvasva CHAR(1) NOT NULL DEFAULT 'N',
  olvasva_datum DATETIME NULL,
  jelolve CHAR(1) NOT NULL DEFAULT 'N',
  csaklevel CHAR(1) NOT NULL DEFAULT 'N',
  szervervalasz TEXT NULL,
  PRIMARY KEY (dokumentum),
  KEY dokumentum_ugyfel (ugyfel),
  KEY dokumentum_szla (szla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Credit lines of a loaded bank statement, matched to customers and
-- invoices before the payments are booked.
CREATE TABLE banktabla (
  banktabla INT NOT NULL AUTO_INCREMENT,
  erteknap DATE NULL,
  ugyfel_nev VARCHAR(100) NOT NULL DEFAULT '',
  bankszamla VARCHAR(50) NOT NULL DEFAULT '',
  osszeg DOUBLE NOT NULL DEFAULT 0,
  megjegyzes VARCHAR(255) NOT NULL DEFAULT '',
  eredetimegjegyzes VARCHAR(255) NOT NULL DEFAULT '',
  filenev VARCHAR(255) NOT NULL DEFAULT '',
  lehet CHAR(1) NOT NULL DEFAULT 'N',
  sikeres CHAR(1) NOT NULL DEFAULT 'N',
  ugyfel INT NOT NULL DEFAULT 0,
  sugyfel_nev VARCHAR(100) NOT NULL DEFAULT '',
  terheles VARCHAR(50) NOT NULL DEFAULT '',
  tipus VARCHAR(50) NOT NULL DEFAULT '',
  megjegyzes2 VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (banktabla),
  KEY banktabla_bankszamla (bankszamla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Optician order files fetched by FTP; betoltve 'N' waiting, 'I' loaded,
-- 'X' skipped.
CREATE TABLE opti (
  opti VARCHAR(100) NOT NULL,
  betoltve CHAR(1) NOT NULL DEFAULT 'N',
  szla INT NOT NULL DEFAULT 0,
  szlaszam VARCHAR(50) NOT NULL DEFAULT '',
  ugyfel_nev VARCHAR(100) NOT NULL DEFAULT '',
  rogzitve DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (opti)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Webshop order lines, one per ordered item. An order line imported again
-- (same order, item and item text) is skipped by the unique key.
CREATE TABLE unas (
  unas INT NOT NULL AUTO_INCREMENT,
  megrendelo VARCHAR(100) NOT NULL DEFAULT '',
  rendelesszam VARCHAR(50) NOT NULL DEFAULT '',
  cikkszam VARCHAR(50) NOT NULL DEFAULT '',
  termek_nev VARCHAR(255) NOT NULL DEFAULT '',
  mennyiseg DOUBLE NOT NULL DEFAULT 0,
  datum VARCHAR(30) NOT NULL DEFAULT '',
  penznem VARCHAR(10) NOT NULL DEFAULT '',
  netto DOUBLE NOT NULL DEFAULT 0,
  brutto DOUBLE NOT NULL DEFAULT 0,
  osszesen DOUBLE NOT NULL DEFAULT 0,
  szall_dij DOUBLE NOT NULL DEFAULT 0,
  kezelesi_ktg DOUBLE NOT NULL DEFAULT 0,
  kedvezmeny DOUBLE NOT NULL DEFAULT 0,
  kedvezmeny_szaz DOUBLE NOT NULL DEFAULT 0,
  tetel_statusz VARCHAR(100) NOT NULL DEFAULT '',
  megrendeles_statusz VARCHAR(100) NOT NULL DEFAULT '',
  szallitasi_mod VARCHAR(100) NOT NULL DEFAULT '',
  csomagszam VARCHAR(100) NOT NULL DEFAULT '',
  fizetesi_mod VARCHAR(100) NOT NULL DEFAULT '',
  cim_nev VARCHAR(100) NOT NULL DEFAULT '',
  cim_irsz VARCHAR(10) NOT NULL DEFAULT '',
  cim_varos VARCHAR(100) NOT NULL DEFAULT '',
  cim_cim VARCHAR(255) NOT NULL DEFAULT '',
  cim_orszag VARCHAR(100) NOT NULL DEFAULT '',
  ugyfel_nev VARCHAR(100) NOT NULL DEFAULT '',
  szla_irsz VARCHAR(10) NOT NULL DEFAULT '',
  szla_varos VARCHAR(100) NOT NULL DEFAULT '',
  szla_cim VARCHAR(255) NOT NULL DEFAULT '',
  szla_orszag VARCHAR(100) NOT NULL DEFAULT '',
  adoszam VARCHAR(30) NOT NULL DEFAULT '',
  kapcsolat VARCHAR(100) NOT NULL DEFAULT '',
  emil VARCHAR(100) NOT NULL DEFAULT '',
  telefon VARCHAR(50) NOT NULL DEFAULT '',
  mobil VARCHAR(50) NOT NULL DEFAULT '',
  szamlaszam VARCHAR(100) NOT NULL DEFAULT '',
  tranzakcio VARCHAR(100) NOT NULL DEFAULT '',
  fiz_statusz VARCHAR(100) NOT NULL DEFAULT '',
  fiz_osszeg DOUBLE NOT NULL DEFAULT 0,
  fuggo_osszeg DOUBLE NOT NULL DEFAULT 0,
  eredet VARCHAR(100) NOT NULL DEFAULT '',
  ip VARCHAR(64) NOT NULL DEFAULT '',
  kupon VARCHAR(100) NOT NULL DEFAULT '',
  megjegyzes TEXT NULL,
  sormegj VARCHAR(255) NOT NULL DEFAULT '',
  filenev VARCHAR(255) NOT NULL DEFAULT '',
  ugyfel INT NOT NULL DEFAULT 0,
  szla INT NOT NULL DEFAULT 0,
  kesz CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (unas),
  UNIQUE KEY unas_tetel (rendelesszam, cikkszam, termek_nev),
  KEY unas_kesz (kesz)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;
