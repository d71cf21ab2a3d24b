-- Exchange files: the views of the tax-audit invoice XML export (one row
-- per invoice, per line, per VAT rate and per invoice total) and of the
-- invoice interchange file (".szla": the header as key=value lines, then
-- one "sor=" line per document line).
--
-- The tax-audit views hold the booked invoices, modifying and cancelling
-- invoices (szlatipus 1, 3 and 4): the kinds whose booked lines count in the
-- sales (szlatip.ertekesites), as in the accounting exports below; a kind
-- that modifies items and amounts (szlatip.tetelmodosito) names the invoice
-- it modifies. Their first column is the document key,
-- so ordering by it keeps an invoice's rows together. Amounts come from the
-- money views. Flags the schema types as booleans are 'true' or NULL
-- (left out).

-- One row per exported invoice. dat_kiadva, dat_szallhat and fiztip are
-- the selection's filter columns.
CREATE OR REPLACE VIEW vw_navszla1 AS
SELECT h.szla,
  h.szlastr AS szlasorszam,
  CASE h.szlatip WHEN 'J' THEN 3 WHEN 'W' THEN 4 ELSE 1 END AS szlatipus,
  h.dat_kiadva AS szladatum,
  h.dat_szallhat AS teljdatum,
  h.tadoszam AS ki_adoszam,
  NULLIF(h.tkozadoszam, '') AS ki_kozadoszam,
  IF(h.tkata = 'I', 'true', NULL) AS ki_kisadozo,
  h.ttulajdonos AS ki_nev,
  h.tirsz AS ki_iranyitoszam,
  h.tvaros AS ki_telepules,
  h.tkerulet AS ki_kerulet,
  h.tcim AS ki_kozterulet_neve,
  h.tkozterulet AS ki_kozterulet_jellege,
  h.thazszam AS ki_hazszam,
  h.tepulet AS ki_epulet,
  h.tlepcsohaz AS ki_lepcsohaz,
  h.tszint AS ki_szint,
  h.tajto AS ki_ajto,
  IF(h.tegyeni = 'I', 'true', NULL) AS ki_egyeni_vallalkozo,
  h.tvallig AS ev_nyilv_tart_szam,
  h.tvallignev AS ev_neve,
  h.adoszam AS v_adoszam,
  h.kozadoszam AS v_kozadoszam,
  h.ugyfel_nev AS v_nev,
  h.szla_irsz AS v_iranyitoszam,
  h.szla_varos AS v_telepules,
  h.szla_kerulet AS v_kerulet,
  h.szla_cim AS v_kozterulet_neve,
  h.szla_kozterulet AS v_kozterulet_jellege,
  h.szla_hazszam AS v_hazszam,
  h.szla_epulet AS v_epulet,
  h.szla_lepcsohaz AS v_lepcsohaz,
  h.szla_szint AS v_szint,
  h.szla_ajto AS v_ajto,
  IF(h.szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.tetelmodosito = 'I'),
     COALESCE(NULLIF(h.eredetistr, ''), o.szlastr, ''), NULL)
    AS eredeti_sorszam,
  'N' AS gyujtoszla,
  IF(h.penzforgelsz = 'I', 'true', NULL) AS penzforgelsz,
  IF(h.onszamla = 'I', 'true', NULL) AS onszamla,
  -- A line of a reverse-charge VAT case (domestic, or in another member
  -- state where the buyer pays the tax) makes the invoice reverse-charged,
  -- a line of an exemption (TAM, AAM, KBAET ...) makes it refer to its
  -- exemption, whether or not the clause was ticked by hand.
  IF(h.fa = 'I' OR EXISTS (SELECT 1 FROM szla_sor l JOIN afakod k ON (k.afakod = l.afakod)
       WHERE l.szla = h.szla AND (fn_afaeset_fajta(k.pirel) = 'F'
         OR UPPER(TRIM(k.pirel)) IN ('EUFAD37', 'EUFADE'))),
     'true', NULL) AS ford_ado,
  IF(h.adoment_hiv = 'I' OR EXISTS (SELECT 1 FROM szla_sor l JOIN afakod k
       ON (k.afakod = l.afakod) WHERE l.szla = h.szla AND fn_afaeset_fajta(k.pirel) = 'M'),
     'true', NULL) AS adoment_hiv,
  0 AS kulonb_szer_szab,
  h.termekdij_szlas_atvallalasin,
  h.termekdij_szlas_atvallalas,
  h.termekdij_szerzes_atvallalas,
  h.bekezdes_pontja,
  h.bekezdes_alpontja,
  -- The product-fee reclaim needs its items (vw_navszla5), which the
  -- documents do not record.
  'N' AS vissz_igeny,
  h.kot_szla, h.kot_szla_kelte, h.kotelezett_neve, h.kt_irsz, h.kt_varos, h.kt_kerulet,
  h.kt_cim, h.kt_kozterulet, h.kt_hazszam, h.kt_epulet, h.kt_lepcsohaz, h.kt_szint, h.kt_ajto,
  h.kotelezett_adoszama,
  h.csomszer_forg_hoz,
  h.termek_dij,
  IF(h.reszenkent_forg_hoz = 'I', 'true', 'false') AS reszenkent_forg_hoz,
  h.vevo_nyilatkozat,
  IF(h.vevo_nem_fizet = 'I', 'true', 'false') AS vevo_nem_fizet,
  h.iktatott_idoszak,
  h.reklam_papirin, h.reklam_papir,
  h.energia_adoin, h.energia_ado,
  IF(h.neta = 'I', 'true', NULL) AS neta,
  h.csomagk_jovedeki_adoin, h.csomagk_jovedeki_ado,
  IF(h.jovedeki_vamtarifa = 'I', 'true', NULL) AS jovedeki_vamtarifa,
  h.eng_import_adoin, h.eng_import_ado,
  IF(h.jov_eng_ker = 'I', 'true', NULL) AS jov_eng_ker,
  h.jov_eng_keresk_jov_ert, h.eng_szam, h.vevo_szam,
  IF(h.jov_eng_keresk_szla = 'I', 'true', NULL) AS jov_eng_keresk_szla,
  IF(h.nem_jov_eng_keresk_szla = 'I', 'true', NULL) AS nem_jov_eng_keresk_szla,
  IF(h.import_vamtarifa = 'I', 'true', NULL) AS import_vamtarifa,
  0 AS betet_dij,
  h.dat_fizhat AS fiz_hatarido,
  h.fiztip_nev AS fiz_mod,
  IF(h.vat = '', 'HUF', h.vat) AS penznem,
  'papír' AS szla_forma,
  h.tbank AS kibocsato_bankszla,
  h.bankszamla AS befogado_bankszla,
  h.dat_kiadva, h.dat_szallhat, h.fiztip
FROM szla h
LEFT JOIN szla o ON (o.szla = h.eredeti AND h.eredeti > 0)
WHERE h.konyvelve = 'I'
  AND h.szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.ertekesites = 'I');

-- One row per booked line of those invoices, in line order within each.
CREATE OR REPLACE VIEW vw_navszla2 AS
SELECT l.szla, l.sor,
  l.cikkszam_nev AS termeknev,
  NULL AS gyujto_szla_csoport,
  NULL AS eloleg,
  l.vtsz AS besorszam,
  l.db AS menny,
  IF(l.mert = '', 'db', l.mert) AS mertekegys,
  IF(c.kozv_szolgaltatas = 'I', 'true', NULL) AS kozv_szolgaltatas,
  o.sornetto AS nettoar,
  l.egysar AS nettoegysar,
  l.afakulcs AS adokulcs,
  o.sorafa AS adoertek,
  o.sorbrutto AS bruttoar,
  0 AS arengedm
FROM szla h
JOIN szla_sor l ON (l.szla = h.szla)
JOIN vw_sorosszeg o ON (o.szla = l.szla AND o.sor = l.sor)
LEFT JOIN cikkszam c ON (c.cikkszam = l.cikkszam)
WHERE h.konyvelve = 'I'
  AND h.szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.ertekesites = 'I');

-- One row per VAT code of an invoice.
CREATE OR REPLACE VIEW vw_navszla3 AS
SELECT a.szla, a.netto AS nettoar, a.afakulcs AS adokulcs, a.afa AS adoertek,
  a.brutto AS bruttoar
FROM vw_afasor a JOIN szla h ON (h.szla = a.szla)
WHERE h.konyvelve = 'I'
  AND h.szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.ertekesites = 'I');

-- The invoice's totals.
CREATE OR REPLACE VIEW vw_navszla4 AS
SELECT t.szla, t.netto AS nettoarossz, t.afa AS afaertekossz, t.brutto AS bruttoarossz
FROM vw_szlaosszeg t JOIN szla h ON (h.szla = t.szla)
WHERE h.konyvelve = 'I'
  AND h.szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.ertekesites = 'I');

-- Product-fee reclaim items of an invoice: none are recorded.
CREATE OR REPLACE VIEW vw_navszla5 AS
SELECT 0 AS szla, '' AS csk, '' AS kt, CAST(0 AS DECIMAL(18,2)) AS termdij_osszeg
FROM DUAL WHERE FALSE;

-- The interchange file's header lines: every column after the key is one
-- finished "key=value" line. Line breaks inside a text become the two
-- characters "\r\n"; the reader turns them back.
CREATE OR REPLACE VIEW vw_szlaexp AS
SELECT h.szla,
  CONCAT('szlatip=', h.szlatip) AS szlatip,
  -- The file's identity: the same document gives the same one on every
  -- export, another issuer's or number another one.
  CONCAT('szlaimpid=', GREATEST(1, CRC32(CONCAT(h.tadoszam, '/', h.szlastr, '/', h.szla))
    & 2147483647)) AS szlaimpid,
  CONCAT('ugyfel=', CONCAT_WS(';', COALESCE(u.ugyfelkod, 0), h.ugyfel_nev,
    COALESCE(u.kapcsolat, ''), COALESCE(u.telefon, ''), COALESCE(u.emil, ''), h.szla_orsz,
    h.szla_irsz, h.szla_varos, h.szla_cim, COALESCE(u.cim_nev, ''), COALESCE(u.cim_irsz, ''),
    COALESCE(u.cim_varos, ''), COALESCE(u.cim_cim, ''), h.adoszam, h.kozadoszam, h.fiztip,
    h.kedvezmeny, h.arkat, h.vat, h.afas, h.maganszemely)) AS ugyfel,
  CONCAT('valuta=', h.vat, ';', h.vatszorzo) AS valuta,
  CONCAT('teljdatum=', COALESCE(DATE_FORMAT(h.dat_szallhat, '%Y-%m-%d'), '')) AS teljdatum,
  CONCAT('fizhatdatum=', COALESCE(DATE_FORMAT(h.dat_fizhat, '%Y-%m-%d'), '')) AS fizhatdatum,
  CONCAT('rendszam=', h.rendszam) AS rendszam,
  CONCAT('hivatkozas=', REPLACE(REPLACE(REPLACE(COALESCE(h.mozgaz, ''), '\r\n', '\\r\\n'),
    '\n', '\\r\\n'), '\r', '\\r\\n')) AS hivatkozas,
  CONCAT('fa=', h.fa) AS fa,
  CONCAT('eredeti=', GREATEST(h.eredeti, 0)) AS eredeti,
  CONCAT('pirelell=', IF(h.kellpirel = 'I', 1, 0)) AS pirelell,
  CONCAT('fiztip=', h.fiztip) AS fiztip,
  CONCAT('eredetistr=', h.eredetistr) AS eredetistr,
  CONCAT('megjegyzes=', REPLACE(REPLACE(REPLACE(COALESCE(h.megjegyzes, ''), '\r\n', '\\r\\n'),
    '\n', '\\r\\n'), '\r', '\\r\\n')) AS megjegyzes
FROM szla h LEFT JOIN ugyfel u ON (u.ugyfel = h.ugyfel);

-- The interchange file's line entries: the booked lines of a booked
-- document, the draft lines of a draft; sorszam orders them.
CREATE OR REPLACE VIEW vw_szlaexp_sor AS
SELECT x.szla, x.sor AS sorszam,
  CONCAT('sor=', CONCAT_WS(';', x.cikkszam, x.cikkszam_nev, x.db, x.egysar,
    REPLACE(REPLACE(REPLACE(x.megjegyzes, '\r\n', '\\r\\n'), '\n', '\\r\\n'), '\r', '\\r\\n'),
    COALESCE(x.ajanlottar, 0), x.megj2, x.mert, COALESCE(c.kategoria, ''), x.afakulcs)) AS sor
FROM (
  SELECT l.szla, l.sor, l.cikkszam, l.cikkszam_nev, l.db, l.egysar, l.megjegyzes, l.ajanlottar,
    l.megj2, l.mert, l.afakulcs
  FROM szla_sor l JOIN szla h ON (h.szla = l.szla AND h.konyvelve = 'I')
  UNION ALL
  SELECT l.szla, l.sor, l.cikkszam, l.cikkszam_nev, l.db, l.egysar, l.megjegyzes, l.ajanlottar,
    l.megj2, l.mert, l.afakulcs
  FROM szla_sor1 l JOIN szla h ON (h.szla = l.szla AND h.konyvelve = 'N')
) x LEFT JOIN cikkszam c ON (c.cikkszam = x.cikkszam);

-- Accounting exports. The Kulcs-Soft views carry the filter columns szla,
-- fiztip, dat_kiadva, dat_szallhat, telephely and tadoszam, which are never
-- written; every other column is one field, in this order. Dates are
-- written "yyyy.mm.dd", amounts as the money views give them, in forints:
-- the accounting programs book forints, so a document of another currency
-- is written converted at its own rate (its currency stays in penznem).

-- Kulcs-Soft, first file: one row per booked invoice.
CREATE OR REPLACE VIEW vw_kulcscsv AS
SELECT h.szlastr AS bizonylatszam,
  DATE_FORMAT(h.dat_kiadva, '%Y.%m.%d') AS kelt,
  DATE_FORMAT(h.dat_szallhat, '%Y.%m.%d') AS teljesites,
  DATE_FORMAT(h.dat_fizhat, '%Y.%m.%d') AS hatarido,
  h.ugyfel_nev AS partner, h.adoszam AS partner_adoszam, h.szla_irsz AS irsz,
  h.szla_varos AS varos, h.szla_cim AS cim,
  t.nettoft AS netto, t.afaft AS afa, t.bruttoft AS brutto, h.vat AS penznem,
  h.fiztip_nev AS fizmod,
  h.szla, h.fiztip, h.dat_kiadva, h.dat_szallhat, h.telephely, h.tadoszam
FROM szla h JOIN vw_szlaosszeg t ON (t.szla = h.szla)
WHERE h.konyvelve = 'I'
  AND h.szlatip IN (SELECT k.szlatip FROM szlatip k WHERE k.ertekesites = 'I');

-- Kulcs-Soft, second file: one row per VAT rate of those invoices.
CREATE OR REPLACE VIEW vw_kulcs001 AS
SELECT h.szlastr AS bizonylatszam, a.afakulcs AS afakulcs, a.nettoft AS netto, a.afaft AS afa,
  a.bruttoft AS brutto,
  h.szla, h.fiztip, h.dat_kiadva, h.dat_szallhat, h.telephely, h.tadoszam
FROM szla h JOIN vw_afasor a ON (a.szla = h.szla)
WHERE h.konyvelve = 'I'
  AND h.szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.ertekesites = 'I');

-- Kulcs-Soft, third file: one row per line of those invoices.
CREATE OR REPLACE VIEW vw_kulcs002 AS
SELECT h.szlastr AS bizonylatszam, o.sor AS sor, o.cikkszam AS cikkszam,
  o.cikkszam_nev AS megnevezes, o.db AS mennyiseg,
  IF(o.arfolyam = 1, o.egysar, ROUND(o.egysar * o.arfolyam, 2)) AS egysegar,
  o.afakulcs AS afakulcs, o.sornettoft AS netto, o.sorafaft AS afa, o.sorbruttoft AS brutto,
  h.szla, h.fiztip, h.dat_kiadva, h.dat_szallhat, h.telephely, h.tadoszam
FROM szla h JOIN vw_sorosszeg o ON (o.szla = h.szla)
WHERE h.konyvelve = 'I'
  AND h.szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.ertekesites = 'I');

-- Novitax: one row per booked invoice (dat_kiadva selects and is written
-- too), its amounts in forints as above, and one per customer.
CREATE OR REPLACE VIEW vw_novitax_szla AS
SELECT h.szlastr AS szamlaszam,
  DATE_FORMAT(h.dat_szallhat, '%Y.%m.%d') AS teljesites,
  DATE_FORMAT(h.dat_fizhat, '%Y.%m.%d') AS hatarido,
  h.ugyfel AS ugyfel, h.ugyfel_nev AS ugyfel_nev, h.adoszam AS adoszam,
  t.nettoft AS netto, t.afaft AS afa, t.bruttoft AS brutto, h.vat AS penznem,
  h.dat_kiadva
FROM szla h JOIN vw_szlaosszeg t ON (t.szla = h.szla)
WHERE h.konyvelve = 'I'
  AND h.szlatip IN (SELECT k.szlatip FROM szlatip k WHERE k.ertekesites = 'I');

CREATE OR REPLACE VIEW vw_novitax_ugyfel AS
SELECT u.ugyfel, u.ugyfel_nev, u.adoszam, u.szla_irsz, u.szla_varos, u.szla_cim
FROM ugyfel u WHERE u.torolve = 'N';

-- Rlb60 (an accounting program that reads a dBase table): one row per
-- booked invoice, its partner by code, and its first four VAT rows (in the
-- order of their VAT codes) in whole forints from the money views. kiegy is
-- 1 for a paid invoice, with the payment's date; penzkod is "F" for a
-- forint document and "D" for another currency; afadat is the VAT date
-- (the fulfilment date). The window selects the period by datum.
CREATE OR REPLACE VIEW vw_rlb60 AS
SELECT h.szla, 'I' AS konyvel, h.dat_kiadva AS kelt, h.dat_szallhat AS datum,
  h.dat_fizhat AS fizhat, h.szlastr AS bizszam, u.ugyfelkod AS partkod,
  h.ugyfel_nev AS cegnev, h.szla_irsz AS irszam, h.szla_varos AS varos, h.szla_cim AS cim,
  LEFT(t.szlatip_nev, 22) AS szoveg, h.fiztip AS fizmod,
  IF(h.vat IN ('', 'HUF'), 'F', 'D') AS penzkod,
  MAX(IF(a.n = 1, a.afakod, 0)) AS afakod1, MAX(IF(a.n = 2, a.afakod, 0)) AS afakod2,
  MAX(IF(a.n = 3, a.afakod, 0)) AS afakod3, MAX(IF(a.n = 4, a.afakod, 0)) AS afakod4,
  CAST(ROUND(SUM(IF(a.n = 1, a.nettoft, 0))) AS SIGNED) AS netto1,
  CAST(ROUND(SUM(IF(a.n = 2, a.nettoft, 0))) AS SIGNED) AS netto2,
  CAST(ROUND(SUM(IF(a.n = 3, a.nettoft, 0))) AS SIGNED) AS netto3,
  CAST(ROUND(SUM(IF(a.n = 4, a.nettoft, 0))) AS SIGNED) AS netto4,
  CAST(ROUND(SUM(IF(a.n = 1, a.afaft, 0))) AS SIGNED) AS afa1,
  CAST(ROUND(SUM(IF(a.n = 2, a.afaft, 0))) AS SIGNED) AS afa2,
  CAST(ROUND(SUM(IF(a.n = 3, a.afaft, 0))) AS SIGNED) AS afa3,
  CAST(ROUND(SUM(IF(a.n = 4, a.afaft, 0))) AS SIGNED) AS afa4,
  IF(h.fizetve = 'I', 1, 0) AS kiegy, IF(h.fizetve = 'I', h.szlastr, '') AS kiegybiz,
  IF(h.fizetve = 'I', h.dat_fizetve, NULL) AS kiegydat, h.dat_szallhat AS afadat,
  h.adoszam
FROM szla h
  JOIN szlatip t ON (t.szlatip = h.szlatip)
  LEFT JOIN ugyfel u ON (u.ugyfel = h.ugyfel)
  JOIN (SELECT r.szla, r.afakod, r.nettoft, r.afaft,
          ROW_NUMBER() OVER (PARTITION BY r.szla ORDER BY r.afakod) AS n
        FROM vw_afasor r) a ON (a.szla = h.szla)
WHERE h.konyvelve = 'I' AND t.ertekesites = 'I'
GROUP BY h.szla;

-- Courier export: the documents of the kinds marked for it
-- (szlatip.futarexport) in the list (with the stored total the server keeps
-- from the money views) and the courier's import layout of every document;
-- the export joins the workstation's marks (szla_jelol) to both (szla is
-- never written).
CREATE OR REPLACE VIEW vw_szlas AS
SELECT h.szla, h.dat_kiadva, h.fiztip_nev, h.ugyfel_nev, h.brutto, h.szlastr
FROM szla h
WHERE h.szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.futarexport = 'I')
  AND h.storno = 'N';

DELIMITER //

-- The cash-on-delivery amount the courier collects for a document: its
-- gross in forints (a document of another currency at its own rate, as the
-- money views give it) rounded to five forints as cash is (fn_kerekites).
CREATE OR REPLACE FUNCTION fn_utanvet_ft(pszla INT, pvat VARCHAR(3), pbrutto DECIMAL(18,2),
    pkonyvelve CHAR(1)) RETURNS DECIMAL(18,2) READS SQL DATA
BEGIN
  DECLARE v_ft DECIMAL(18,2) DEFAULT pbrutto;
  IF COALESCE(pvat, '') NOT IN ('', 'HUF') THEN
    IF pkonyvelve = 'I' THEN
      SELECT COALESCE(SUM(o.sorbruttoft), 0) INTO v_ft FROM vw_sorosszeg o WHERE o.szla = pszla;
    ELSE
      SELECT COALESCE(SUM(o.sorbruttoft), 0) INTO v_ft FROM vw_sorosszeg1 o WHERE o.szla = pszla;
    END IF;
  END IF;
  RETURN ROUND(v_ft) + fn_kerekites(v_ft);
END //

DELIMITER ;

-- The parcel goes to the customer's delivery address when its postcode,
-- city and street are all given, else to the document's billing address
-- (the street part with building, staircase, floor and door):
-- name, postcode, city, street and country always of the same address (a new
-- customer's delivery city is the default city, which must not join the
-- billing postcode).
CREATE OR REPLACE VIEW vw_gls AS
SELECT x.szla,
  IF(x.szallitasi = 1 AND COALESCE(x.cim_nev, '') <> '', x.cim_nev, x.ugyfel_nev) AS cimzett,
  IF(x.szallitasi = 1, x.cim_irsz, x.szla_irsz) AS irsz,
  IF(x.szallitasi = 1, x.cim_varos, x.szla_varos) AS varos,
  IF(x.szallitasi = 1,
     fn_csakcimstr(x.cim_cim, x.cim_kozterulet, x.cim_hazszam, x.cim_epulet, x.cim_lepcsohaz,
                   x.cim_szint, x.cim_ajto, x.cim_hrsz),
     fn_csakcimstr(x.szla_cim, x.szla_kozterulet, x.szla_hazszam, x.szla_epulet,
                   x.szla_lepcsohaz, x.szla_szint, x.szla_ajto, x.szla_hrsz)) AS cim,
  IF(x.szallitasi = 1, x.cim_orsz, x.szla_orsz) AS orszag,
  x.kapcsolat, x.telefon, x.email, x.utanvet, x.hivatkozas, x.csomag
FROM (
SELECT h.szla, u.cim_nev, h.ugyfel_nev,
  TRIM(COALESCE(u.cim_irsz, '')) <> '' AND TRIM(COALESCE(u.cim_varos, '')) <> ''
    AND TRIM(COALESCE(u.cim_cim, '')) <> '' AS szallitasi,
  u.cim_irsz, u.cim_varos, u.cim_cim, u.cim_kozterulet, u.cim_hazszam, u.cim_epulet,
  u.cim_lepcsohaz, u.cim_szint, u.cim_ajto, u.cim_hrsz,
  IF(COALESCE(u.cim_orsz, '') <> '', u.cim_orsz, h.szla_orsz) AS cim_orsz,
  h.szla_irsz, h.szla_varos, h.szla_cim, h.szla_kozterulet, h.szla_hazszam, h.szla_epulet,
  h.szla_lepcsohaz, h.szla_szint, h.szla_ajto, h.szla_hrsz, h.szla_orsz,
  COALESCE(u.kapcsolat, '') AS kapcsolat,
  COALESCE(u.telefon, '') AS telefon,
  COALESCE(u.emil, '') AS email,
  IF(f.ezutanvet = 'I', fn_utanvet_ft(h.szla, h.vat, h.brutto, h.konyvelve), 0) AS utanvet,
  h.szlastr AS hivatkozas,
  1 AS csomag
FROM szla h
LEFT JOIN ugyfel u ON (u.ugyfel = h.ugyfel)
LEFT JOIN fiztip f ON (f.fiztip = h.fiztip)) x;

-- The PTGSZLAH form: the booked invoices of the payment types marked for it
-- (fiztip.ptgszlah), one row each; nap is the issue day as "yyyymmdd".
CREATE OR REPLACE VIEW vw_ptgszlah AS
SELECT h.szla, h.dat_kiadva, h.szlastr,
  DATE_FORMAT(h.dat_kiadva, '%Y%m%d') AS nap,
  LEFT(h.ugyfel_nev, 75) AS ugyfel_nev,
  CONCAT_WS(' ', NULLIF(h.szla_irsz, ''), NULLIF(h.szla_varos, ''),
    NULLIF(TRIM(CONCAT_WS(' ', h.szla_cim, h.szla_kozterulet, h.szla_hazszam)), ''))
    AS irszvaroscim,
  LEFT(h.szla_irsz, 5) AS szla_irsz,
  CONCAT_WS(' ', NULLIF(h.szla_varos, ''),
    NULLIF(TRIM(CONCAT_WS(' ', h.szla_cim, h.szla_kozterulet, h.szla_hazszam)), ''))
    AS ugyfcimstr,
  h.vat, h.brutto,
  IF(h.szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.tetelmodosito = 'I'), h.eredetistr, '')
    AS eredetistr,
  CASE h.szlatip WHEN 'J' THEN 'HSZ' WHEN 'W' THEN 'SSZ' ELSE 'SZ' END AS szlatipstr
FROM szla h JOIN fiztip f ON (f.fiztip = h.fiztip AND f.ptgszlah = 'I')
WHERE h.konyvelve = 'I'
  AND h.szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.ertekesites = 'I');

DELIMITER //

-- One record of the AS400 receiver file: its 27 fields as text, the 11th
-- and 12th dates ('yyyy-mm-dd', empty for none). A date the server cannot
-- read raises an error, which the caller's transaction rolls back.
CREATE OR REPLACE PROCEDURE sp_as400_ins(IN p1 VARCHAR(255), IN p2 VARCHAR(255),
    IN p3 VARCHAR(255), IN p4 VARCHAR(255), IN p5 VARCHAR(255), IN p6 VARCHAR(255),
    IN p7 VARCHAR(255), IN p8 VARCHAR(255), IN p9 VARCHAR(255), IN p10 VARCHAR(255),
    IN p11 VARCHAR(255), IN p12 VARCHAR(255), IN p13 VARCHAR(255), IN p14 VARCHAR(255),
    IN p15 VARCHAR(255), IN p16 VARCHAR(255), IN p17 VARCHAR(255), IN p18 VARCHAR(255),
    IN p19 VARCHAR(255), IN p20 VARCHAR(255), IN p21 VARCHAR(255), IN p22 VARCHAR(255),
    IN p23 VARCHAR(255), IN p24 VARCHAR(255), IN p25 VARCHAR(255), IN p26 VARCHAR(255),
    IN p27 VARCHAR(255))
  MODIFIES SQL DATA
BEGIN
  INSERT INTO as400 (mezo1, mezo2, mezo3, mezo4, mezo5, mezo6, mezo7, mezo8, mezo9, mezo10,
      mezo11, mezo12, mezo13, mezo14, mezo15, mezo16, mezo17, mezo18, mezo19, mezo20, mezo21,
      mezo22, mezo23, mezo24, mezo25, mezo26, mezo27)
    VALUES (p1, p2, p3, p4, p5, p6, p7, p8, p9, p10,
      CAST(NULLIF(p11, '') AS DATE), CAST(NULLIF(p12, '') AS DATE),
      p13, p14, p15, p16, p17, p18, p19, p20, p21, p22, p23, p24, p25, p26, p27);
END //

DELIMITER ;
