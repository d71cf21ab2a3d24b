-- Code tables: VAT codes, payment types, currencies, countries, units,
-- sites, document kinds, issuer identities, banks and the small lists the
-- item, customer and document forms pick from.

-- VAT codes. The numbers are fixed (lines and settings refer to them), so
-- the key is given, not generated.
CREATE TABLE afakod (
  afakod INT NOT NULL,
  afakod_nev VARCHAR(50) NOT NULL DEFAULT '',
  afakulcs DECIMAL(5,2) NOT NULL DEFAULT 0,
  tm CHAR(1) NOT NULL DEFAULT 'N',
  valaszthato CHAR(1) NOT NULL DEFAULT 'I',
  rlb INT NOT NULL DEFAULT 0,
  pirel VARCHAR(30) NOT NULL DEFAULT '',
  pirel_nev VARCHAR(255) NOT NULL DEFAULT '',
  pgepafa INT NOT NULL DEFAULT 0,
  molsoft VARCHAR(1) NOT NULL DEFAULT '',
  torolve CHAR(1) NOT NULL DEFAULT 'N',
  ntak VARCHAR(10) NOT NULL DEFAULT '',
  PRIMARY KEY (afakod),
  KEY afakod_afakulcs (afakulcs)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Payment types. pirel is the online invoice payment method
-- (TRANSFER, CASH, CARD, VOUCHER, OTHER); fizetve 'I' means paid at once.
CREATE TABLE fiztip (
  fiztip INT NOT NULL AUTO_INCREMENT,
  fiztip_nev VARCHAR(25) NOT NULL DEFAULT '',
  fizhat INT NOT NULL DEFAULT 0,
  fizetve CHAR(1) NOT NULL DEFAULT 'N',
  kellkerek CHAR(1) NOT NULL DEFAULT 'N',
  csekkes CHAR(1) NOT NULL DEFAULT 'N',
  ezutanvet CHAR(1) NOT NULL DEFAULT 'N',
  vanatvet CHAR(1) NOT NULL DEFAULT 'N',
  ptgszlah CHAR(1) NOT NULL DEFAULT 'N',
  csakmaganszemely CHAR(1) NOT NULL DEFAULT 'N',
  torolve CHAR(1) NOT NULL DEFAULT 'N',
  pirel VARCHAR(10) NOT NULL DEFAULT 'OTHER',
  megjegyzes TEXT NULL,
  kasszak INT NOT NULL DEFAULT 0,
  cassaba CHAR(1) NOT NULL DEFAULT 'N',
  vangomb CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (fiztip),
  KEY fiztip_nev (fiztip_nev)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Reference list of ISO 4217 currency codes.
CREATE TABLE deviza (
  deviza CHAR(3) NOT NULL,
  deviza_nev VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (deviza)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Currencies in use: forints per unit, the seller's account in that
-- currency, the sign and the decimals shown.
CREATE TABLE vat (
  vat CHAR(3) NOT NULL,
  vat_nev VARCHAR(50) NOT NULL DEFAULT '',
  bankszamlaszam VARCHAR(50) NOT NULL DEFAULT '',
  swift VARCHAR(50) NOT NULL DEFAULT '',
  iban VARCHAR(50) NOT NULL DEFAULT '',
  vatszorzo DECIMAL(12,6) NOT NULL DEFAULT 1,
  jel VARCHAR(5) NOT NULL DEFAULT '',
  ecovat INT NOT NULL DEFAULT 0,
  tizedesjegy INT NOT NULL DEFAULT 0,
  PRIMARY KEY (vat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Countries; unios 'I' for members of the European Union.
CREATE TABLE orszag (
  orszag VARCHAR(3) NOT NULL,
  orszag_nev VARCHAR(50) NOT NULL DEFAULT '',
  unios CHAR(1) NOT NULL DEFAULT 'I',
  PRIMARY KEY (orszag)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Units of measure with their online invoice unit (OWN when none fits).
CREATE TABLE mert (
  mert VARCHAR(25) NOT NULL,
  csakegesz CHAR(1) NOT NULL DEFAULT 'N',
  navmert VARCHAR(20) NOT NULL DEFAULT 'OWN',
  PRIMARY KEY (mert)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Customs tariff numbers and service classification numbers.
CREATE TABLE vtsz (
  vtsz VARCHAR(25) NOT NULL,
  vtsz_nev VARCHAR(255) NOT NULL DEFAULT '',
  vtsz_mert VARCHAR(8) NOT NULL DEFAULT '',
  PRIMARY KEY (vtsz)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE szj (
  szj VARCHAR(12) NOT NULL,
  szj_nev VARCHAR(255) NOT NULL DEFAULT '',
  szj_tipus VARCHAR(5) NOT NULL DEFAULT '',
  PRIMARY KEY (szj)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Sites (premises). Site 1 is the head office and always exists.
CREATE TABLE telephely (
  telephely INT NOT NULL AUTO_INCREMENT,
  telephely_nev VARCHAR(50) NOT NULL DEFAULT '',
  telephely_cim VARCHAR(100) NOT NULL DEFAULT '',
  torolve CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (telephely)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Document kinds, one letter each, with their names in three languages.
-- The yes/no columns after evanev say what a kind does; the program (one
-- read per connection) and the server's routines and views (fn_szlatip_jel,
-- or a subquery on the column) both take the sets of kinds from them:
--   pirelkell               reported to the online invoice service
--   szamozas_letrehozaskor  numbered when created (sent as a draft)
--   szamlalista             shown in the invoice list
--   kozos_sorozat           numbered in the continuous series when it is on
--   modosito                modifies an issued invoice
--   tetelmodosito           modifies its items and amounts (lines negated)
--   eredeti_szamla          an original invoice: cancelled and modified
--   hatralek                counts in a customer's arrears
--   proformanyomtato        printed on the proforma printer
--   ajanlat                 sent as a draft, never booked in the editor
--   aznapi_lezaras          booked the day it is issued: a draft of the last
--                           30 days is named when the program closes
--   ertekesites             its booked lines count in the sales by item and
--                           it goes to the tax-audit and accounting exports
--   bevetel_kategoria       counts in the revenue shared out by item category
--   dokutar_konyvelve       sent to the document store once booked
--   dokutar_mindig          sent to the document store in any state
--   sztorno                 cancels an invoice: reported as its cancellation,
--                           and its row in the invoice list owes nothing
--   osszevonhato            combined with others of its kind into one invoice
--   futarexport             listed in the courier export
CREATE TABLE szlatip (
  szlatip CHAR(1) NOT NULL,
  szlatip_nev VARCHAR(30) NOT NULL DEFAULT '',
  szlatip_nev1 VARCHAR(30) NOT NULL DEFAULT '',
  szlatip_nev2 VARCHAR(30) NOT NULL DEFAULT '',
  tipus INT NOT NULL DEFAULT 0,
  szorzo INT NOT NULL DEFAULT 1,
  osszegszoveg VARCHAR(50) NOT NULL DEFAULT '',
  evanev CHAR(1) NOT NULL DEFAULT 'I',
  pirelkell CHAR(1) NOT NULL DEFAULT 'N',
  szamozas_letrehozaskor CHAR(1) NOT NULL DEFAULT 'N',
  szamlalista CHAR(1) NOT NULL DEFAULT 'N',
  kozos_sorozat CHAR(1) NOT NULL DEFAULT 'N',
  modosito CHAR(1) NOT NULL DEFAULT 'N',
  tetelmodosito CHAR(1) NOT NULL DEFAULT 'N',
  eredeti_szamla CHAR(1) NOT NULL DEFAULT 'N',
  hatralek CHAR(1) NOT NULL DEFAULT 'N',
  proformanyomtato CHAR(1) NOT NULL DEFAULT 'N',
  ajanlat CHAR(1) NOT NULL DEFAULT 'N',
  aznapi_lezaras CHAR(1) NOT NULL DEFAULT 'N',
  ertekesites CHAR(1) NOT NULL DEFAULT 'N',
  bevetel_kategoria CHAR(1) NOT NULL DEFAULT 'N',
  dokutar_konyvelve CHAR(1) NOT NULL DEFAULT 'N',
  dokutar_mindig CHAR(1) NOT NULL DEFAULT 'N',
  sztorno CHAR(1) NOT NULL DEFAULT 'N',
  osszevonhato CHAR(1) NOT NULL DEFAULT 'N',
  futarexport CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (szlatip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Number counters: one row per series and year (ev 0: a series that never
-- restarts). szlatip is the kind numbered on its own, '*' the continuous
-- series the kinds share under the settings' continuous numbering, '#' the
-- delivery-note numbers. A routine that numbers locks its row by primary
-- key and takes utolso + 1; rows are made beforehand, in a transaction of
-- their own (szamlalo_keszit), never by the routine that numbers.
-- utolso_datum is the issue date of the last number: a later number never
-- carries an earlier date. darabok 'I': the search pieces every number of
-- the series can hold are recorded (szamlalo_kereso_darabok).
CREATE TABLE szlasorszam (
  szlatip CHAR(1) NOT NULL,
  szlabetu VARCHAR(3) NOT NULL DEFAULT '',
  ev INT NOT NULL,
  utolso INT NOT NULL DEFAULT 0,
  utolso_datum DATE NULL,
  darabok CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (szlatip, szlabetu, ev)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Issuer identities: further tax numbers the owner may invoice under,
-- with their accounting ledger codes and address.
CREATE TABLE adoszam (
  adoszam VARCHAR(15) NOT NULL,
  adoszam_nev VARCHAR(50) NOT NULL DEFAULT '',
  torolve CHAR(1) NOT NULL DEFAULT 'N',
  foszla_huf_utvet VARCHAR(10) NOT NULL DEFAULT '',
  foszla_huf VARCHAR(10) NOT NULL DEFAULT '',
  foszla_nemhuf VARCHAR(10) NOT NULL DEFAULT '',
  foszla_kulf_huf VARCHAR(10) NOT NULL DEFAULT '',
  foszla_kulf_nemhuf VARCHAR(10) NOT NULL DEFAULT '',
  fkszam_utvet VARCHAR(10) NOT NULL DEFAULT '',
  fkszam_belf VARCHAR(10) NOT NULL DEFAULT '',
  fkszam_eu VARCHAR(10) NOT NULL DEFAULT '',
  fkszam_nemeu VARCHAR(10) NOT NULL DEFAULT '',
  fokszamafa VARCHAR(10) NOT NULL DEFAULT '',
  bankszamla VARCHAR(50) NOT NULL DEFAULT '',
  irsz VARCHAR(10) NOT NULL DEFAULT '',
  varos VARCHAR(25) NOT NULL DEFAULT '',
  kerulet VARCHAR(10) NOT NULL DEFAULT '',
  cim VARCHAR(50) NOT NULL DEFAULT '',
  kozterulet VARCHAR(15) NOT NULL DEFAULT '',
  hazszam VARCHAR(15) NOT NULL DEFAULT '',
  epulet VARCHAR(15) NOT NULL DEFAULT '',
  lepcsohaz VARCHAR(15) NOT NULL DEFAULT '',
  szint VARCHAR(15) NOT NULL DEFAULT '',
  ajto VARCHAR(15) NOT NULL DEFAULT '',
  PRIMARY KEY (adoszam)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- The seller's bank accounts.
CREATE TABLE bank (
  bank INT NOT NULL AUTO_INCREMENT,
  bank_nev VARCHAR(50) NOT NULL DEFAULT '',
  vat CHAR(3) NOT NULL DEFAULT 'HUF',
  bankszamlaszam VARCHAR(50) NOT NULL DEFAULT '',
  swift VARCHAR(50) NOT NULL DEFAULT '',
  iban VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (bank)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Mail texts.
CREATE TABLE levelszoveg (
  levelszoveg INT NOT NULL AUTO_INCREMENT,
  levelszoveg_nev VARCHAR(50) NOT NULL DEFAULT '',
  targysor VARCHAR(255) NOT NULL DEFAULT '',
  szoveg TEXT NULL,
  ezhtml CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (levelszoveg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Stock remarks for documents.
CREATE TABLE szlamegj (
  szlamegj INT NOT NULL AUTO_INCREMENT,
  rovid VARCHAR(50) NOT NULL DEFAULT '',
  szlamegj_nev TEXT NULL,
  PRIMARY KEY (szlamegj)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Clauses; the key is the name of the clause's column in szla.
CREATE TABLE zaradek (
  zaradek VARCHAR(30) NOT NULL,
  zaradek_szoveg TEXT NULL,
  PRIMARY KEY (zaradek)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Salespeople and their commission in percent.
CREATE TABLE uzletkoto (
  uzletkoto INT NOT NULL AUTO_INCREMENT,
  uzletkoto_nev VARCHAR(25) NOT NULL DEFAULT '',
  jutalek DECIMAL(5,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (uzletkoto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Small lists with a text key: item origin and category, product-fee
-- classification parts, product-fee takeover modes.
CREATE TABLE szarmazas (
  szarmazas VARCHAR(10) NOT NULL,
  szarmazas_nev VARCHAR(50) NOT NULL DEFAULT '',
  torolve CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (szarmazas)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE kategoria (
  kategoria VARCHAR(10) NOT NULL,
  kategoria_nev VARCHAR(50) NOT NULL DEFAULT '',
  torolve CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (kategoria)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE csk1 (
  csk1 CHAR(1) NOT NULL,
  csk1_nev VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (csk1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE csk23 (
  csk23 CHAR(2) NOT NULL,
  csk23_nev VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (csk23)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE csk45 (
  csk45 CHAR(2) NOT NULL,
  csk45_nev VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (csk45)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE csk67 (
  csk67 CHAR(2) NOT NULL,
  csk67_nev VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (csk67)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE kt13 (
  kt13 CHAR(3) NOT NULL,
  kt13_nev VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (kt13)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE kt45 (
  kt45 CHAR(2) NOT NULL,
  kt45_nev VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (kt45)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE kt67 (
  kt67 CHAR(2) NOT NULL,
  kt67_nev VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (kt67)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE termdijatvallal (
  termdijatvallal VARCHAR(5) NOT NULL,
  termdijatvallal_nev VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (termdijatvallal)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Small lists with a generated key: customer groups, packagings, job
-- statuses, the data items a data-only modifying document corrects.
CREATE TABLE csoport (
  csoport INT NOT NULL AUTO_INCREMENT,
  csoport_nev VARCHAR(50) NOT NULL DEFAULT '',
  torolve CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (csoport)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE csomagolas (
  csomagolas INT NOT NULL AUTO_INCREMENT,
  csomagolas_nev VARCHAR(50) NOT NULL DEFAULT '',
  torolve CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (csomagolas)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE munkaszam_statusz (
  munkaszam_statusz INT NOT NULL AUTO_INCREMENT,
  munkaszam_statusz_nev VARCHAR(50) NOT NULL DEFAULT '',
  torolve CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (munkaszam_statusz)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE szlamodadat (
  szlamodadat INT NOT NULL AUTO_INCREMENT,
  szlamodadat_nev VARCHAR(50) NOT NULL DEFAULT '',
  torolve CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (szlamodadat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Postal codes and their towns (several towns may share a code).
CREATE TABLE irsz (
  irsz VARCHAR(10) NOT NULL,
  varos VARCHAR(50) NOT NULL,
  PRIMARY KEY (irsz, varos),
  KEY irsz_varos (varos)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Packaging materials with their product fee per kilogram and fee codes.
CREATE TABLE csomanyag (
  csomanyag INT NOT NULL AUTO_INCREMENT,
  csomanyag_nev VARCHAR(50) NOT NULL DEFAULT '',
  termekdij DECIMAL(18,6) NOT NULL DEFAULT 0,
  csk1 CHAR(1) NOT NULL DEFAULT '',
  csk23 CHAR(2) NOT NULL DEFAULT '',
  csk45 CHAR(2) NOT NULL DEFAULT '',
  csk67 CHAR(2) NOT NULL DEFAULT '',
  kt13 CHAR(3) NOT NULL DEFAULT '',
  kt45 CHAR(2) NOT NULL DEFAULT '',
  kt67 CHAR(2) NOT NULL DEFAULT '',
  PRIMARY KEY (csomanyag)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Extended producer responsibility fee categories (fees per kilogram).
CREATE TABLE epr_dijkat (
  epr_dijkat VARCHAR(10) NOT NULL,
  epr_dijkat_nev VARCHAR(150) NOT NULL DEFAULT '',
  dij_konc DECIMAL(18,6) NOT NULL DEFAULT 0,
  dij_onk DECIMAL(18,6) NOT NULL DEFAULT 0,
  dij_ossz DECIMAL(18,6) NOT NULL DEFAULT 0,
  PRIMARY KEY (epr_dijkat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Carriers of CMR notes. Row 0 stands for "none" and is never listed.
CREATE TABLE cmr_fuvaros (
  cmr_fuvaros INT NOT NULL AUTO_INCREMENT,
  cmr_fuvaros_nev VARCHAR(100) NOT NULL DEFAULT '',
  cim VARCHAR(100) NOT NULL DEFAULT '',
  orszag CHAR(2) NOT NULL DEFAULT '',
  PRIMARY KEY (cmr_fuvaros)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Error codes of the check that runs before a document is reported online.
CREATE TABLE pirelhiba (
  pirelhiba INT NOT NULL,
  pirelhiba_nev VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (pirelhiba)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- User-defined exports and lists: SQL text, delimiters, target file or
-- FTP server, column names, sums and chart settings.
CREATE TABLE csvexp (
  csvexp INT NOT NULL AUTO_INCREMENT,
  csvexp_nev VARCHAR(50) NOT NULL DEFAULT '',
  kategoria VARCHAR(45) NOT NULL DEFAULT '',
  szoveg_sql TEXT NULL,
  hatarolo INT NOT NULL DEFAULT 0,
  szovegjelolo INT NOT NULL DEFAULT 0,
  file_local VARCHAR(100) NOT NULL DEFAULT '',
  ftp_kell CHAR(1) NOT NULL DEFAULT 'N',
  host_ftp VARCHAR(100) NOT NULL DEFAULT '',
  ftp_user VARCHAR(50) NOT NULL DEFAULT '',
  ftp_jelszo VARCHAR(50) NOT NULL DEFAULT '' INVISIBLE,
  file_ftp VARCHAR(100) NOT NULL DEFAULT '',
  mezonevek VARCHAR(255) NOT NULL DEFAULT '',
  mezocimkek VARCHAR(255) NOT NULL DEFAULT '',
  csopmezok VARCHAR(100) NOT NULL DEFAULT '',
  summezok VARCHAR(100) NOT NULL DEFAULT '',
  parameterek VARCHAR(50) NOT NULL DEFAULT '',
  ezgrafikon CHAR(1) NOT NULL DEFAULT 'N',
  grafikonparam VARCHAR(100) NOT NULL DEFAULT '',
  keresmezok VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (csvexp),
  KEY csvexp_kategoria (kategoria)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;
