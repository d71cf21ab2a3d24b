-- Documents: headers, draft and booked lines, stored PDF copies, serial
-- numbers, payments, the online invoice exchange log and the sent-mail log.

-- Document header. The header keeps a copy of the buyer's and the
-- seller's data as they were when it was made, so printing a document
-- never depends on later changes of the master data. The widths are at
-- least those of the source columns (ugyfel, tulajdonos) so the copy never
-- shortens a value.
CREATE TABLE szla (
  szla INT NOT NULL AUTO_INCREMENT,
  szlatip CHAR(1) NOT NULL DEFAULT 'S',
  szlaszam INT NOT NULL DEFAULT 0,
  szlabetu VARCHAR(3) NOT NULL DEFAULT '',
  szlastr VARCHAR(50) NOT NULL DEFAULT '',
  ugyfel INT NOT NULL DEFAULT 0,
  konyvelve CHAR(1) NOT NULL DEFAULT 'N',
  storno CHAR(1) NOT NULL DEFAULT 'N',
  teljesult CHAR(1) NOT NULL DEFAULT 'N',
  fa CHAR(1) NOT NULL DEFAULT 'N',
  afas CHAR(1) NOT NULL DEFAULT 'I',
  am CHAR(1) NOT NULL DEFAULT 'N',
  nemkellafaterhat CHAR(1) NOT NULL DEFAULT 'N',
  eredeti INT NOT NULL DEFAULT 0,
  eredetistr VARCHAR(50) NOT NULL DEFAULT '',
  modositdb INT NOT NULL DEFAULT 0,
  elozmenynelkul CHAR(1) NOT NULL DEFAULT 'N',
  felhasznalo VARCHAR(15) NOT NULL DEFAULT '',
  alkalmazott VARCHAR(15) NOT NULL DEFAULT '',
  host VARCHAR(64) NOT NULL DEFAULT '',
  telephely INT NOT NULL DEFAULT 1,
  letrehozva DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  dat_kiadva DATE NULL,
  dat_szallhat DATE NULL,
  dat_fizhat DATE NULL,
  dat_fizetve DATE NULL,
  dat_eloleg DATE NULL,
  dat_konyvelve DATETIME NULL,
  dat_konyvelve_utc DATETIME NULL,
  netto DECIMAL(18,2) NOT NULL DEFAULT 0,
  afa DECIMAL(18,2) NOT NULL DEFAULT 0,
  brutto DECIMAL(18,2) NOT NULL DEFAULT 0,
  afaft DECIMAL(18,2) NOT NULL DEFAULT 0,
  penzfizetve DECIMAL(18,2) NOT NULL DEFAULT 0,
  kedvezmeny DECIMAL(5,2) NOT NULL DEFAULT 0,
  vat CHAR(3) NOT NULL DEFAULT 'HUF',
  vatszorzo DECIMAL(12,6) NOT NULL DEFAULT 1,
  eloleg DECIMAL(18,2) NOT NULL DEFAULT 0,
  tm DECIMAL(18,2) NOT NULL DEFAULT 0,
  kerek DECIMAL(18,2) NOT NULL DEFAULT 0,
  fiztip INT NOT NULL DEFAULT 1,
  fiztip_nev VARCHAR(25) NOT NULL DEFAULT '',
  fizetve CHAR(1) NOT NULL DEFAULT 'N',
  fizbiz VARCHAR(50) NOT NULL DEFAULT '',
  penztarbiz INT NOT NULL DEFAULT 0,
  szallev INT NOT NULL DEFAULT 0,
  nyomtatva INT NOT NULL DEFAULT 0,
  kuldve CHAR(1) NOT NULL DEFAULT 'N',
  jelolve CHAR(1) NOT NULL DEFAULT 'N',
  kesz CHAR(1) NOT NULL DEFAULT 'N',
  figyelmeztet CHAR(1) NOT NULL DEFAULT 'N',
  figy_szoveg TEXT NULL,
  kellpirel CHAR(1) NOT NULL DEFAULT 'N',
  nav1 VARCHAR(15) NOT NULL DEFAULT '',
  nav2 VARCHAR(50) NOT NULL DEFAULT '',
  trid VARCHAR(30) NOT NULL DEFAULT '',
  pirelido DATETIME NULL,
  szlaimpid INT NOT NULL DEFAULT 0,
  -- buyer
  ugyfel_nev VARCHAR(100) NOT NULL DEFAULT '',
  szla_orsz VARCHAR(5) NOT NULL DEFAULT 'HU',
  szla_irsz VARCHAR(10) NOT NULL DEFAULT '',
  szla_varos VARCHAR(50) NOT NULL DEFAULT '',
  szla_kerulet VARCHAR(64) NOT NULL DEFAULT '',
  szla_cim VARCHAR(100) NOT NULL DEFAULT '',
  szla_kozterulet VARCHAR(64) NOT NULL DEFAULT '',
  szla_hazszam VARCHAR(64) NOT NULL DEFAULT '',
  szla_epulet VARCHAR(64) NOT NULL DEFAULT '',
  szla_lepcsohaz VARCHAR(64) NOT NULL DEFAULT '',
  szla_szint VARCHAR(64) NOT NULL DEFAULT '',
  szla_ajto VARCHAR(64) NOT NULL DEFAULT '',
  szla_hrsz VARCHAR(25) NOT NULL DEFAULT '',
  ugyfcimnev VARCHAR(100) NOT NULL DEFAULT '',
  ugyfcim VARCHAR(255) NOT NULL DEFAULT '',
  adoszam VARCHAR(20) NOT NULL DEFAULT '',
  adoszam2 VARCHAR(20) NOT NULL DEFAULT '',
  kozadoszam VARCHAR(30) NOT NULL DEFAULT '',
  idegenadoszam VARCHAR(30) NOT NULL DEFAULT '',
  engedelyszam VARCHAR(50) NOT NULL DEFAULT '',
  bankszamla VARCHAR(50) NOT NULL DEFAULT '',
  maganszemely CHAR(1) NOT NULL DEFAULT 'N',
  arkat INT NOT NULL DEFAULT 0,
  kellszallcim CHAR(1) NOT NULL DEFAULT 'N',
  -- seller
  ttulajdonos VARCHAR(100) NOT NULL DEFAULT '',
  tirsz VARCHAR(10) NOT NULL DEFAULT '',
  tvaros VARCHAR(50) NOT NULL DEFAULT '',
  tkerulet VARCHAR(10) NOT NULL DEFAULT '',
  tcim VARCHAR(100) NOT NULL DEFAULT '',
  tkozterulet VARCHAR(25) NOT NULL DEFAULT '',
  thazszam VARCHAR(15) NOT NULL DEFAULT '',
  tepulet VARCHAR(15) NOT NULL DEFAULT '',
  tlepcsohaz VARCHAR(15) NOT NULL DEFAULT '',
  tszint VARCHAR(15) NOT NULL DEFAULT '',
  tajto VARCHAR(15) NOT NULL DEFAULT '',
  thrsz VARCHAR(25) NOT NULL DEFAULT '',
  tadoszam VARCHAR(20) NOT NULL DEFAULT '',
  tkozadoszam VARCHAR(30) NOT NULL DEFAULT '',
  tbank VARCHAR(50) NOT NULL DEFAULT '',
  swift VARCHAR(50) NOT NULL DEFAULT '',
  iban VARCHAR(50) NOT NULL DEFAULT '',
  tvallig VARCHAR(30) NOT NULL DEFAULT '',
  tvallignev VARCHAR(100) NOT NULL DEFAULT '',
  tkata CHAR(1) NOT NULL DEFAULT 'N',
  tegyeni CHAR(1) NOT NULL DEFAULT 'N',
  telephely1 TEXT NULL,
  telephely2 TEXT NULL,
  -- texts and options
  megjegyzes TEXT NULL,
  mozgaz TEXT NULL,
  hmegj TEXT NULL,
  vantermdij CHAR(1) NOT NULL DEFAULT 'N',
  penzforgelsz CHAR(1) NOT NULL DEFAULT 'N',
  onszamla CHAR(1) NOT NULL DEFAULT 'N',
  idoszakoselszamolas CHAR(1) NOT NULL DEFAULT 'N',
  idoszak_tol VARCHAR(15) NOT NULL DEFAULT '',
  idoszak_ig VARCHAR(15) NOT NULL DEFAULT '',
  honap VARCHAR(25) NOT NULL DEFAULT '',
  vanfizetendo CHAR(1) NOT NULL DEFAULT 'I',
  afatipus INT NOT NULL DEFAULT 0,
  rendelesszam VARCHAR(25) NOT NULL DEFAULT '',
  szerzodesszam VARCHAR(25) NOT NULL DEFAULT '',
  rendszam VARCHAR(20) NOT NULL DEFAULT '',
  termdijszoveg TEXT NULL,
  vateuszoveg TEXT NULL,
  -- data-only modification (kind X)
  szlamodadat INT NOT NULL DEFAULT 0,
  szlamodadat_nev VARCHAR(50) NOT NULL DEFAULT '',
  helyesertek TEXT NULL,
  -- clauses; the zaradek table is keyed by these column names
  termekdij_szlas_atvallalasin CHAR(1) NOT NULL DEFAULT 'N',
  termekdij_szlas_atvallalas DECIMAL(18,2) NOT NULL DEFAULT 0,
  termekdij_szerzes_atvallalas CHAR(1) NOT NULL DEFAULT 'N',
  bekezdes_pontja VARCHAR(10) NOT NULL DEFAULT '',
  bekezdes_alpontja VARCHAR(10) NOT NULL DEFAULT '',
  vissz_igeny CHAR(1) NOT NULL DEFAULT 'N',
  kot_szla VARCHAR(50) NOT NULL DEFAULT '',
  kot_szla_kelte DATE NULL,
  kotelezett_neve VARCHAR(100) NOT NULL DEFAULT '',
  kotelezett_adoszama VARCHAR(50) NOT NULL DEFAULT '',
  kt_irsz VARCHAR(10) NOT NULL DEFAULT '',
  kt_varos VARCHAR(50) NOT NULL DEFAULT '',
  kt_kerulet VARCHAR(10) NOT NULL DEFAULT '',
  kt_cim VARCHAR(100) NOT NULL DEFAULT '',
  kt_kozterulet VARCHAR(25) NOT NULL DEFAULT '',
  kt_hazszam VARCHAR(15) NOT NULL DEFAULT '',
  kt_epulet VARCHAR(15) NOT NULL DEFAULT '',
  kt_lepcsohaz VARCHAR(15) NOT NULL DEFAULT '',
  kt_szint VARCHAR(15) NOT NULL DEFAULT '',
  kt_ajto VARCHAR(15) NOT NULL DEFAULT '',
  csomszer_forg_hoz CHAR(1) NOT NULL DEFAULT 'N',
  termek_dij DECIMAL(18,2) NOT NULL DEFAULT 0,
  reszenkent_forg_hoz CHAR(1) NOT NULL DEFAULT 'N',
  vevo_nyilatkozat CHAR(1) NOT NULL DEFAULT 'N',
  vevo_nem_fizet CHAR(1) NOT NULL DEFAULT 'N',
  iktatott_idoszak VARCHAR(25) NOT NULL DEFAULT '',
  reklam_papirin CHAR(1) NOT NULL DEFAULT 'N',
  reklam_papir DECIMAL(18,2) NOT NULL DEFAULT 0,
  jovedeki_vamtarifa CHAR(1) NOT NULL DEFAULT 'N',
  jov_eng_ker CHAR(1) NOT NULL DEFAULT 'N',
  jov_eng_keresk_jov_ert CHAR(1) NOT NULL DEFAULT 'N',
  eng_szam VARCHAR(30) NOT NULL DEFAULT '',
  vevo_szam VARCHAR(30) NOT NULL DEFAULT '',
  energia_adoin CHAR(1) NOT NULL DEFAULT 'N',
  energia_ado DECIMAL(18,2) NOT NULL DEFAULT 0,
  csomagk_jovedeki_adoin CHAR(1) NOT NULL DEFAULT 'N',
  csomagk_jovedeki_ado DECIMAL(18,2) NOT NULL DEFAULT 0,
  eng_import_adoin CHAR(1) NOT NULL DEFAULT 'N',
  eng_import_ado DECIMAL(18,2) NOT NULL DEFAULT 0,
  nem_jov_eng_keresk_szla CHAR(1) NOT NULL DEFAULT 'N',
  jov_eng_keresk_szla CHAR(1) NOT NULL DEFAULT 'N',
  import_vamtarifa CHAR(1) NOT NULL DEFAULT 'N',
  neta CHAR(1) NOT NULL DEFAULT 'N',
  adoment_hiv CHAR(1) NOT NULL DEFAULT 'N',
  -- Change counter of the header: the editor saves only over the state it
  -- read; booking and cancelling count as changes too.
  valtozat INT NOT NULL DEFAULT 0,
  -- Empty, except on a number an older version gave to two kinds at once
  -- (kept as it was booked): there it holds the kind letter, so the pair
  -- stays unique within its kind. New numbers never set it.
  szlastr_kozos VARCHAR(1) NOT NULL DEFAULT '',
  -- Backs the document number: no two documents of the issuer carry the
  -- same number, whatever their kinds. Received invoices ('B') and own
  -- invoices issued elsewhere ('K') carry their supplier's numbers, and a
  -- document still without a number is exempt; those get NULL here. A
  -- generated column reads only its own row, so the kinds are written out
  -- here rather than taken from the kind table.
  szlastr_egyedi VARCHAR(50)
    AS (IF(szlatip IN ('B', 'K') OR szlastr = '', NULL, szlastr)) VIRTUAL INVISIBLE,
  -- Backs the modification index (modositdb, given at booking): unique
  -- among the booked modifications of one original, or of one typed number
  -- when the original is not in this database. The kinds are those the kind
  -- table marks modosito, written out because a generated column reads only
  -- its own row; a kind added there needs this set changed too.
  modositas_egyedi VARCHAR(60)
    AS (IF(konyvelve = 'I' AND szlatip IN ('J', 'W', 'X') AND modositdb > 0,
           IF(eredeti > 0, CONCAT('#', eredeti), CONCAT('=', eredetistr)), NULL))
    VIRTUAL INVISIBLE,
  -- The VAT type as the header alone tells it (vw_kimutatas_fej): 4 reverse
  -- charge, 2 a buyer abroad (inside or outside the Union, which its
  -- country's row tells), 5 without VAT, 1 domestic. The summary by VAT
  -- type walks its index in its own order over a long period.
  afatipus_fej TINYINT
    AS (CASE WHEN fa = 'I' THEN 4 WHEN szla_orsz NOT IN ('', 'HU') THEN 2
             WHEN afas = 'N' THEN 5 ELSE 1 END) VIRTUAL INVISIBLE,
  PRIMARY KEY (szla),
  UNIQUE KEY szla_szlastr (szlastr_egyedi, szlastr_kozos),
  UNIQUE KEY szla_modositas (modositas_egyedi, modositdb),
  KEY szla_szlastr_keres (szlastr),
  KEY szla_tip_kiadva (szlatip, dat_kiadva),
  -- The summary by kind's order (kind, currency, number): its first page
  -- is read along this index instead of sorting every document of the period.
  KEY szla_tip_vat_szam (szlatip, vat, szlastr),
  -- The summaries by VAT type and by payment method over more than a year
  -- walk these in their own orders (type and currency, number; method,
  -- number) instead of sorting every document of the period.
  KEY szla_afatipus_vat_szam (afatipus_fej, vat, szlastr),
  KEY szla_fiztip_szam (fiztip_nev, fiztip, szlastr),
  -- The proformas and offers not yet fulfilled, newest first.
  KEY szla_tip_teljesult (szlatip, teljesult),
  KEY szla_kiadva (dat_kiadva),
  KEY szla_szallhat (dat_szallhat),
  KEY szla_ugyfel (ugyfel, dat_kiadva),
  -- Booked documents of some kinds issued in a period, and whether cancelled: the revenue
  -- charts find their documents in this index alone, without reading the wide headers.
  KEY szla_konyvelve (konyvelve, szlatip, dat_kiadva, storno),
  KEY szla_telephely (telephely, szlatip, dat_kiadva),
  KEY szla_szlaszam (szlatip, szlabetu, szlaszam),
  KEY szla_eredeti (eredeti),
  KEY szla_szallev (szallev),
  KEY szla_penztarbiz (penztarbiz),
  KEY szla_nav (kellpirel, nav1),
  KEY szla_ugyfel_nev (ugyfel_nev),
  -- The editor offers the seller's accounts used so far (SELECT DISTINCT
  -- tbank FROM szla): a short index scan on a large document table.
  KEY szla_tbank (tbank)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Draft lines (szla_sor1) and booked lines (szla_sor) have the same
-- columns, in the same order, so statements written for one work on the
-- other. The first two columns are the document and the line number, so
-- ORDER BY 1,2 gives line order. netto, afa and brutto are per unit.
CREATE TABLE szla_sor1 (
  szla INT NOT NULL,
  sor INT NOT NULL,
  cikkszam VARCHAR(15) NOT NULL DEFAULT '',
  cikkszam_nev VARCHAR(50) NOT NULL DEFAULT '',
  megjegyzes VARCHAR(255) NOT NULL DEFAULT '',
  megj2 VARCHAR(255) NOT NULL DEFAULT '',
  db DECIMAL(15,3) NOT NULL DEFAULT 0,
  egysar DECIMAL(18,6) NOT NULL DEFAULT 0,
  netto DECIMAL(18,6) NOT NULL DEFAULT 0,
  afa DECIMAL(18,6) NOT NULL DEFAULT 0,
  brutto DECIMAL(18,6) NOT NULL DEFAULT 0,
  ajanlottar DECIMAL(18,6) NULL DEFAULT 0,
  afakod INT NOT NULL DEFAULT 0,
  afakulcs DECIMAL(5,2) NOT NULL DEFAULT 0,
  vtsz VARCHAR(25) NOT NULL DEFAULT '',
  kodtipus VARCHAR(15) NOT NULL DEFAULT '',
  mert VARCHAR(25) NOT NULL DEFAULT '',
  tm CHAR(1) NOT NULL DEFAULT 'N',
  tipus VARCHAR(10) NOT NULL DEFAULT '',
  datum DATE NULL,
  suly DECIMAL(15,6) NOT NULL DEFAULT 0,
  eloleg CHAR(1) NOT NULL DEFAULT 'N',
  elolegszla INT NOT NULL DEFAULT 0,
  adattorlokod VARCHAR(25) NOT NULL DEFAULT '',
  mozgaz VARCHAR(255) NOT NULL DEFAULT '',
  munkaszam VARCHAR(20) NULL,
  -- 'I': the price was entered gross; brutto is the gross unit price as
  -- typed, and the line's amounts start from it (1100_penz.sql).
  bruttoalap CHAR(1) NOT NULL DEFAULT 'N',
  -- 'I': the line supplies a service (its item was marked "Szolgáltatás"
  -- or a mediated service when the line was made). The online invoice
  -- reports the line's nature from here, so a later change of the item
  -- does not change what a booked document reports.
  szolgaltatas CHAR(1) NOT NULL DEFAULT 'N',
  -- The line's forint net and VAT by the money rule (1100_penz.sql), kept
  -- when the line is booked: a booked line and its header never change, so
  -- the summaries over many documents sum these instead of working the rule
  -- out for every line again (its forint gross is their sum). Written by the
  -- insert trigger of szla_sor from the header's currency and rate; empty
  -- on a draft line, whose document may still change.
  sornettoft DECIMAL(18,2) NULL DEFAULT NULL,
  sorafaft DECIMAL(18,2) NULL DEFAULT NULL,
  PRIMARY KEY (szla, sor),
  KEY szla_sor1_cikkszam (cikkszam)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE szla_sor LIKE szla_sor1;
-- szla_sor_afakod: the VAT summary finds the booked lines on VAT codes it has
-- no column for without reading a period's lines.
ALTER TABLE szla_sor RENAME INDEX szla_sor1_cikkszam TO szla_sor_cikkszam,
  ADD KEY szla_sor_munkaszam (munkaszam), ADD KEY szla_sor_afakod (afakod, szla);

-- The booked lines of each document summed per VAT code: their net and VAT
-- in the document's currency and in forints (the lines' kept sornettoft and
-- sorafaft), and how many lines they are. The summaries over many documents
-- read these few rows a document instead of every line. Kept by the
-- triggers of szla_sor (1410_szla_afa_osszeg.sql) in the transaction that
-- writes the lines, so nothing else writes it: the program's role only
-- reads it. The widths leave room for a document of many lines whose
-- amounts each fill the amount columns.
CREATE TABLE szla_afa_osszeg (
  szla INT NOT NULL,
  afakod INT NOT NULL,
  netto DECIMAL(24,2) NOT NULL DEFAULT 0,
  afa DECIMAL(24,2) NOT NULL DEFAULT 0,
  nettoft DECIMAL(24,2) NOT NULL DEFAULT 0,
  afaft DECIMAL(24,2) NOT NULL DEFAULT 0,
  sorok INT NOT NULL DEFAULT 0,
  PRIMARY KEY (szla, afakod),
  KEY szla_afa_osszeg_afakod (afakod, szla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- The booked lines of booked documents summed per issue month (its first
-- day), kind, site, item code and name: the quantity, the forint net and
-- VAT (the lines' kept sornettoft and sorafaft) and how many lines they
-- are. The sales browser reads these rows for the whole months of its
-- period instead of every line. Kept by the routines and triggers of
-- 1420_szla_cikk_honap.sql in the transaction that books or changes a
-- document or its lines, so nothing else writes it: the program's role
-- only reads it. In item order, so the browser sums a long period's rows
-- per item as it reads them; a short period's months are found by date.
CREATE TABLE szla_cikk_honap (
  honap DATE NOT NULL,
  szlatip CHAR(1) NOT NULL,
  telephely INT NOT NULL,
  cikkszam VARCHAR(15) NOT NULL,
  cikkszam_nev VARCHAR(50) NOT NULL,
  db DECIMAL(24,3) NOT NULL DEFAULT 0,
  nettoft DECIMAL(24,2) NOT NULL DEFAULT 0,
  afaft DECIMAL(24,2) NOT NULL DEFAULT 0,
  sorok INT NOT NULL DEFAULT 0,
  PRIMARY KEY (cikkszam, cikkszam_nev, honap, szlatip, telephely),
  KEY szla_cikk_honap_honap (honap, szlatip, telephely)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- The kept forint sums per document (szla_afa_osszeg) of the booked, dated
-- documents added up per issue day and kind: the forint net and VAT and how
-- many documents they are. The revenue charts read a period's few rows of
-- it instead of every document of the period. Kept by the triggers and
-- routines of 1430_szla_nap_osszeg.sql in the transaction that books or
-- changes a document, so nothing else writes it: the program's role only
-- reads it. A booking adds to the row of its connection's slot (resz), so
-- bookings of the same day and kind on other connections do not wait for
-- each other; a day's figures are the sum of its slots' rows.
CREATE TABLE szla_nap_osszeg (
  nap DATE NOT NULL,
  szlatip CHAR(1) NOT NULL,
  resz TINYINT NOT NULL,
  nettoft DECIMAL(30,2) NOT NULL DEFAULT 0,
  afaft DECIMAL(30,2) NOT NULL DEFAULT 0,
  bizonylatok INT NOT NULL DEFAULT 0,
  PRIMARY KEY (nap, szlatip, resz)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- The booked lines' forint net of the booked, dated documents not cancelled,
-- added up per issue day, kind and the current category of each line's item
-- (an empty one for a code no item has), and how many lines they are. The
-- revenue by category chart reads a period's few rows of it instead of
-- every line of the period. Kept by the triggers and routines of
-- 1450_szla_kategoria_nap.sql in the transaction that books, cancels or
-- changes a document, renumbers an item or changes its category, so nothing
-- else writes it: the program's role only reads it. Spread over the
-- connections' slots (resz) as szla_nap_osszeg is; a day's figures are the
-- sum of its slots' rows.
CREATE TABLE szla_kategoria_nap (
  nap DATE NOT NULL,
  szlatip CHAR(1) NOT NULL,
  kategoria VARCHAR(10) NOT NULL,
  resz TINYINT NOT NULL,
  nettoft DECIMAL(30,2) NOT NULL DEFAULT 0,
  sorok INT NOT NULL DEFAULT 0,
  PRIMARY KEY (nap, szlatip, kategoria, resz)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- PDF copies of booked documents (a document may have several).
CREATE TABLE szla_pdf (
  szla_pdf INT NOT NULL AUTO_INCREMENT,
  szla INT NOT NULL,
  pdf LONGBLOB NULL,
  rogzitve DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (szla_pdf),
  KEY szla_pdf_szla (szla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Serial numbers of the goods on a line.
CREATE TABLE szla_sor_gyszam (
  szla_sor_gyszam INT NOT NULL AUTO_INCREMENT,
  szla INT NOT NULL,
  sor INT NOT NULL,
  gyszam VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (szla_sor_gyszam),
  KEY szla_sor_gyszam_sor (szla, sor),
  KEY szla_sor_gyszam_gyszam (gyszam)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Payments recorded against documents (positive) and withdrawals
-- (negative).
CREATE TABLE kifizetes (
  kifizetes INT NOT NULL AUTO_INCREMENT,
  szla INT NOT NULL,
  osszeg DECIMAL(18,2) NOT NULL DEFAULT 0,
  datum DATE NULL,
  bizonylat VARCHAR(50) NOT NULL DEFAULT '',
  felhasznalo VARCHAR(15) NOT NULL DEFAULT '',
  rogzitve DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (kifizetes),
  KEY kifizetes_szla (szla),
  KEY kifizetes_datum (datum)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Exchange log of the online invoice service: every request and answer.
-- tipus tells the operation; szla is -1 when not tied to a document.
-- The texts hold whole invoice XML and Base64 answers.
CREATE TABLE szla_pirel (
  szla_pirel INT NOT NULL AUTO_INCREMENT,
  szla INT NOT NULL DEFAULT -1,
  tipus INT NOT NULL DEFAULT 0,
  xmltext LONGTEXT NULL,
  rogzitve DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (szla_pirel),
  KEY szla_pirel_szla (szla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Who is reporting a document to the online invoice service right now: a
-- workstation claims the document here (in a transaction of its own) before
-- its request leaves, and only the claimer sends. jel is the claim's own
-- random mark, kapcsolat the claimer's server and connection, so a claim
-- left by a workstation that died can be told from a live one.
CREATE TABLE pirel_foglalas (
  szla INT NOT NULL,
  jel VARCHAR(64) NOT NULL,
  kapcsolat VARCHAR(100) NOT NULL DEFAULT '',
  ido DATETIME NOT NULL,
  PRIMARY KEY (szla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- The last modification index given per original invoice number for
-- modifications of invoices that are not in this database.
CREATE TABLE szla_modszamlalo (
  eredetistr VARCHAR(50) NOT NULL,
  utolso INT NOT NULL DEFAULT 0,
  PRIMARY KEY (eredetistr)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Documents sent by mail: which document, as an e-invoice or not, to whom.
CREATE TABLE mozgas_kuldve (
  mozgas_kuldve INT NOT NULL AUTO_INCREMENT,
  mozgas INT NOT NULL,
  ezszamla CHAR(1) NOT NULL DEFAULT 'I',
  emil VARCHAR(100) NOT NULL DEFAULT '',
  felhasznalo VARCHAR(15) NOT NULL DEFAULT '',
  rogzitve DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (mozgas_kuldve),
  KEY mozgas_kuldve_mozgas (mozgas, ezszamla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Work table of the monthly revenue chart: one row per month and
-- connection (kapcsolat = CONNECTION_ID()), so workstations never see or
-- clear each other's rows.
CREATE TABLE tmp_nyereseg (
  kapcsolat BIGINT UNSIGNED NOT NULL,
  idoszak CHAR(6) NOT NULL,
  netto DECIMAL(18,2) NOT NULL DEFAULT 0,
  brutto DECIMAL(18,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (kapcsolat, idoszak)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;
