-- Printing: address helpers, the invoice print views (pairs: booked lines
-- and, with the suffix 1, draft lines), the print procedures of the invoice
-- layouts, the data-modifying document and the warranty card, and the
-- issuer view of the list and document prints.
--
-- The address helpers may already exist (other subsystems use them too);
-- the first definition stays.

DELIMITER //

-- The kind of an online VAT case, as the invoice data sorts it: 'F'
-- domestic reverse charge, 'D' margin scheme, 'K' outside the scope of the
-- VAT act, 'M' exemption (any other case), '' no case.
CREATE OR REPLACE FUNCTION fn_afaeset_fajta(peset VARCHAR(30)) RETURNS CHAR(1) DETERMINISTIC
BEGIN
  DECLARE e VARCHAR(30) DEFAULT UPPER(TRIM(COALESCE(peset, '')));
  RETURN CASE
    WHEN e = '' THEN ''
    WHEN e = 'DOMESTIC_REVERSE_CHARGE' THEN 'F'
    WHEN e IN ('TRAVEL_AGENCY', 'SECOND_HAND', 'ARTWORK', 'ANTIQUES') THEN 'D'
    WHEN e IN ('ATK', 'EUFAD37', 'EUFADE', 'EUE', 'HO') THEN 'K'
    ELSE 'M' END;
END //

-- What a 0 % line of a VAT code prints in place of "0%": the case of an
-- exempt, out-of-scope or margin-scheme code ("AAM", "KBAET", "ATK",
-- "SECOND_HAND"...), "FA" for domestic reverse charge; '' when the rate
-- itself prints.
CREATE OR REPLACE FUNCTION fn_afaeset_jel(pafakod INT) RETURNS VARCHAR(30)
  READS SQL DATA
BEGIN
  DECLARE v_eset VARCHAR(30)
    DEFAULT COALESCE((SELECT UPPER(TRIM(pirel)) FROM afakod WHERE afakod = pafakod), '');
  RETURN CASE fn_afaeset_fajta(v_eset)
    WHEN 'M' THEN v_eset WHEN 'K' THEN v_eset WHEN 'D' THEN v_eset WHEN 'F' THEN 'FA'
    ELSE '' END;
END //

-- "postcode city[, district]".
CREATE FUNCTION IF NOT EXISTS fn_varosstr(pirsz VARCHAR(10), pvaros VARCHAR(50),
                                          pkerulet VARCHAR(64))
  RETURNS VARCHAR(255) DETERMINISTIC
BEGIN
  RETURN TRIM(CONCAT_WS(', ',
    NULLIF(TRIM(CONCAT_WS(' ', NULLIF(TRIM(pirsz), ''), NULLIF(TRIM(pvaros), ''))), ''),
    NULLIF(TRIM(pkerulet), '')));
END //

-- Street part: "name kind number building staircase floor door", or the
-- lot number ("hrsz. ...") when there is no street.
CREATE FUNCTION IF NOT EXISTS fn_csakcimstr(pcim VARCHAR(100), pkozterulet VARCHAR(64),
    phazszam VARCHAR(64), pepulet VARCHAR(64), plepcsohaz VARCHAR(64), pszint VARCHAR(64),
    pajto VARCHAR(64), phrsz VARCHAR(25))
  RETURNS VARCHAR(255) DETERMINISTIC
BEGIN
  DECLARE s VARCHAR(255);
  SET s = TRIM(CONCAT_WS(' ', NULLIF(TRIM(pcim), ''), NULLIF(TRIM(pkozterulet), ''),
    NULLIF(TRIM(phazszam), ''), NULLIF(TRIM(pepulet), ''), NULLIF(TRIM(plepcsohaz), ''),
    NULLIF(TRIM(pszint), ''), NULLIF(TRIM(pajto), '')));
  IF s = '' AND TRIM(COALESCE(phrsz, '')) <> '' THEN
    SET s = CONCAT('hrsz. ', TRIM(phrsz));
  END IF;
  RETURN s;
END //

-- The whole address on one line: "postcode city, street part".
CREATE FUNCTION IF NOT EXISTS fn_cimstr(pirsz VARCHAR(10), pvaros VARCHAR(50),
    pkerulet VARCHAR(64), pcim VARCHAR(100), pkozterulet VARCHAR(64), phazszam VARCHAR(64),
    pepulet VARCHAR(64), plepcsohaz VARCHAR(64), pszint VARCHAR(64), pajto VARCHAR(64),
    phrsz VARCHAR(25))
  RETURNS VARCHAR(255) DETERMINISTIC
BEGIN
  RETURN TRIM(CONCAT_WS(', ', NULLIF(fn_varosstr(pirsz, pvaros, pkerulet), ''),
    NULLIF(fn_csakcimstr(pcim, pkozterulet, phazszam, pepulet, plepcsohaz, pszint, pajto,
                         phrsz), '')));
END //

DELIMITER ;

-- One row per line of a booked document (a document without lines gives
-- one row with empty line columns), the header repeated, with the texts
-- the invoice layouts print. The line amounts are the money views'; the
-- unit prices (egysar net, begysar gross) are the line's own, as stored.
CREATE OR REPLACE VIEW vw_szlaprint AS
SELECT szla.*,
  CONCAT(COALESCE(szla.adoszam, ''),
         IF(COALESCE(szla.adoszam2, '') <> '', CONCAT(', ', szla.adoszam2), '')) AS adoszamstr,
  CONCAT(COALESCE(szla.idoszak_tol, ''),
         IF(COALESCE(szla.idoszak_ig, '') <> '', CONCAT(' - ', szla.idoszak_ig), '')) AS honap2,
  IF(COALESCE(szla.eredetistr, '') = '', NULL,
     CONCAT('Eredeti bizonylat: ', szla.eredetistr)) AS eredetistr2,
  fn_varosstr(szla.tirsz, szla.tvaros, szla.tkerulet) AS tirszvaros,
  fn_cimstr(szla.tirsz, szla.tvaros, szla.tkerulet, szla.tcim, szla.tkozterulet, szla.thazszam,
            szla.tepulet, szla.tlepcsohaz, szla.tszint, szla.tajto, szla.thrsz) AS tirszvaroscim,
  szlatip.szlatip_nev, szlatip.szlatip_nev1, szlatip.szlatip_nev2, szlatip.osszegszoveg,
  szla.tbank AS tulbankszamla,
  fiztip.kellkerek, fiztip.vanatvet,
  fn_cimstr(szla.szla_irsz, szla.szla_varos, szla.szla_kerulet, szla.szla_cim,
            szla.szla_kozterulet, szla.szla_hazszam, szla.szla_epulet, szla.szla_lepcsohaz,
            szla.szla_szint, szla.szla_ajto, szla.szla_hrsz) AS irszvaroscim,
  fn_csakcimstr(szla.szla_cim, szla.szla_kozterulet, szla.szla_hazszam, szla.szla_epulet,
                szla.szla_lepcsohaz, szla.szla_szint, szla.szla_ajto, szla.szla_hrsz) AS csakcim,
  CONCAT(IF(szla.szla_orsz <> 'HU' AND COALESCE(orszag.orszag_nev, '') <> '',
            CONCAT(orszag.orszag_nev, ' '), ''),
         fn_cimstr(szla.szla_irsz, szla.szla_varos, szla.szla_kerulet, szla.szla_cim,
                   szla.szla_kozterulet, szla.szla_hazszam, szla.szla_epulet,
                   szla.szla_lepcsohaz, szla.szla_szint, szla.szla_ajto,
                   szla.szla_hrsz)) AS szlacim,
  s.sor, s.cikkszam, s.cikkszam_nev, s.vtsz, s.megj2, s.mert, s.db,
  COALESCE(s.ajanlottar, 0) AS ajanlottar, s.afakulcs, s.kodtipus,
  s.suly * s.db AS suly,
  s.netto AS egysar, s.brutto AS begysar, o.sornetto, o.sorafa, o.sorbrutto,
  LEFT(IF(COALESCE(s.adattorlokod, '') <> '',
          CONCAT('ATK: ', s.adattorlokod, ' ', COALESCE(s.megjegyzes, '')),
          COALESCE(s.megjegyzes, '')), 512) AS sormegj,
  IF(szla.fa = 'I', 'FA', IF(szla.am = 'I', 'AM', IF(s.sor IS NULL, '',
     COALESCE(NULLIF(IF(s.afakulcs = 0, fn_afaeset_jel(s.afakod), ''), ''),
       CONCAT(TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM
         CAST(s.afakulcs AS CHAR CHARACTER SET utf8mb4) COLLATE utf8mb4_hungarian_ci)), '%'))))) AS afakulcsstr,
  IF(szla.fa = 'I' OR szla.am = 'I' OR s.sor IS NULL OR s.afakulcs <> 0, '',
     fn_afaeset_jel(s.afakod)) AS afaeset,
  -- The issuer's community VAT number; on a supply to another member state
  -- the issuer's current one when the header has none.
  COALESCE(NULLIF(TRIM(szla.tkozadoszam), ''),
           IF(szla.szla_orsz <> 'HU' AND orszag.unios = 'I',
              (SELECT TRIM(kozadoszam) FROM tulajdonos LIMIT 1), ''), '') AS tkozadoszamstr
FROM szla
  LEFT JOIN szla_sor s ON (s.szla = szla.szla)
  LEFT JOIN vw_sorosszeg o ON (o.szla = s.szla AND o.sor = s.sor)
  LEFT JOIN szlatip ON (szlatip.szlatip = szla.szlatip)
  LEFT JOIN fiztip ON (fiztip.fiztip = szla.fiztip)
  LEFT JOIN orszag ON (orszag.orszag = szla.szla_orsz);

-- The same over the draft lines.
CREATE OR REPLACE VIEW vw_szlaprint1 AS
SELECT szla.*,
  CONCAT(COALESCE(szla.adoszam, ''),
         IF(COALESCE(szla.adoszam2, '') <> '', CONCAT(', ', szla.adoszam2), '')) AS adoszamstr,
  CONCAT(COALESCE(szla.idoszak_tol, ''),
         IF(COALESCE(szla.idoszak_ig, '') <> '', CONCAT(' - ', szla.idoszak_ig), '')) AS honap2,
  IF(COALESCE(szla.eredetistr, '') = '', NULL,
     CONCAT('Eredeti bizonylat: ', szla.eredetistr)) AS eredetistr2,
  fn_varosstr(szla.tirsz, szla.tvaros, szla.tkerulet) AS tirszvaros,
  fn_cimstr(szla.tirsz, szla.tvaros, szla.tkerulet, szla.tcim, szla.tkozterulet, szla.thazszam,
            szla.tepulet, szla.tlepcsohaz, szla.tszint, szla.tajto, szla.thrsz) AS tirszvaroscim,
  szlatip.szlatip_nev, szlatip.szlatip_nev1, szlatip.szlatip_nev2, szlatip.osszegszoveg,
  szla.tbank AS tulbankszamla,
  fiztip.kellkerek, fiztip.vanatvet,
  fn_cimstr(szla.szla_irsz, szla.szla_varos, szla.szla_kerulet, szla.szla_cim,
            szla.szla_kozterulet, szla.szla_hazszam, szla.szla_epulet, szla.szla_lepcsohaz,
            szla.szla_szint, szla.szla_ajto, szla.szla_hrsz) AS irszvaroscim,
  fn_csakcimstr(szla.szla_cim, szla.szla_kozterulet, szla.szla_hazszam, szla.szla_epulet,
                szla.szla_lepcsohaz, szla.szla_szint, szla.szla_ajto, szla.szla_hrsz) AS csakcim,
  CONCAT(IF(szla.szla_orsz <> 'HU' AND COALESCE(orszag.orszag_nev, '') <> '',
            CONCAT(orszag.orszag_nev, ' '), ''),
         fn_cimstr(szla.szla_irsz, szla.szla_varos, szla.szla_kerulet, szla.szla_cim,
                   szla.szla_kozterulet, szla.szla_hazszam, szla.szla_epulet,
                   szla.szla_lepcsohaz, szla.szla_szint, szla.szla_ajto,
                   szla.szla_hrsz)) AS szlacim,
  s.sor, s.cikkszam, s.cikkszam_nev, s.vtsz, s.megj2, s.mert, s.db,
  COALESCE(s.ajanlottar, 0) AS ajanlottar, s.afakulcs, s.kodtipus,
  s.suly * s.db AS suly,
  s.netto AS egysar, s.brutto AS begysar, o.sornetto, o.sorafa, o.sorbrutto,
  LEFT(IF(COALESCE(s.adattorlokod, '') <> '',
          CONCAT('ATK: ', s.adattorlokod, ' ', COALESCE(s.megjegyzes, '')),
          COALESCE(s.megjegyzes, '')), 512) AS sormegj,
  IF(szla.fa = 'I', 'FA', IF(szla.am = 'I', 'AM', IF(s.sor IS NULL, '',
     COALESCE(NULLIF(IF(s.afakulcs = 0, fn_afaeset_jel(s.afakod), ''), ''),
       CONCAT(TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM
         CAST(s.afakulcs AS CHAR CHARACTER SET utf8mb4) COLLATE utf8mb4_hungarian_ci)), '%'))))) AS afakulcsstr,
  IF(szla.fa = 'I' OR szla.am = 'I' OR s.sor IS NULL OR s.afakulcs <> 0, '',
     fn_afaeset_jel(s.afakod)) AS afaeset,
  -- The issuer's community VAT number; on a supply to another member state
  -- the issuer's current one when the header has none.
  COALESCE(NULLIF(TRIM(szla.tkozadoszam), ''),
           IF(szla.szla_orsz <> 'HU' AND orszag.unios = 'I',
              (SELECT TRIM(kozadoszam) FROM tulajdonos LIMIT 1), ''), '') AS tkozadoszamstr
FROM szla
  LEFT JOIN szla_sor1 s ON (s.szla = szla.szla)
  LEFT JOIN vw_sorosszeg1 o ON (o.szla = s.szla AND o.sor = s.sor)
  LEFT JOIN szlatip ON (szlatip.szlatip = szla.szlatip)
  LEFT JOIN fiztip ON (fiztip.fiztip = szla.fiztip)
  LEFT JOIN orszag ON (orszag.orszag = szla.szla_orsz);

-- The issuer's row with its address on one line.
CREATE OR REPLACE VIEW vw_tulajdonos AS
SELECT tulajdonos.*,
  fn_varosstr(irsz, varos, kerulet) AS irszvaros,
  fn_cimstr(irsz, varos, kerulet, cim, kozterulet, hazszam, epulet, lepcsohaz, szint, ajto,
            hrsz) AS irszvaroscim,
  fn_cimstr(irsz, varos, kerulet, cim, kozterulet, hazszam, epulet, lepcsohaz, szint, ajto,
            hrsz) AS tcimstr,
  fn_csakcimstr(cim, kozterulet, hazszam, epulet, lepcsohaz, szint, ajto, hrsz) AS csakcim
FROM tulajdonos;

-- Where mail to a customer goes, one row per customer: the postal address
-- when it has been given (it has a postcode: the defaults of a new
-- customer fill in only a city and a street) or when there is no billing
-- address at all, else the billing address, however the customer was
-- entered. cim_irsz is the postcode, cim_varos the city with its district,
-- cimstr the street part (or the lot number), irszvaros "postcode city";
-- kapcsolat2 the contact person unless it is the name itself.
CREATE OR REPLACE VIEW vw_boritek AS
SELECT u.ugyfel, u.ugyfel_nev,
  IF(u.kapcsolat = u.ugyfel_nev, '', u.kapcsolat) AS kapcsolat2,
  TRIM(IF(u.posta, u.cim_irsz, u.szla_irsz)) AS cim_irsz,
  fn_varosstr('', IF(u.posta, u.cim_varos, u.szla_varos),
              IF(u.posta, u.cim_kerulet, u.szla_kerulet)) AS cim_varos,
  IF(u.posta,
     fn_csakcimstr(u.cim_cim, u.cim_kozterulet, u.cim_hazszam, u.cim_epulet, u.cim_lepcsohaz,
                   u.cim_szint, u.cim_ajto, u.cim_hrsz),
     fn_csakcimstr(u.szla_cim, u.szla_kozterulet, u.szla_hazszam, u.szla_epulet,
                   u.szla_lepcsohaz, u.szla_szint, u.szla_ajto, u.szla_hrsz)) AS cimstr,
  IF(u.posta, fn_varosstr(u.cim_irsz, u.cim_varos, u.cim_kerulet),
     fn_varosstr(u.szla_irsz, u.szla_varos, u.szla_kerulet)) AS irszvaros
FROM (SELECT ugyfel.*,
        TRIM(cim_irsz) <> '' OR CONCAT(TRIM(szla_irsz), TRIM(szla_varos), TRIM(szla_cim),
                                       TRIM(szla_hrsz)) = '' AS posta
      FROM ugyfel) u;

-- Data-only modifying document: one row per document.
CREATE OR REPLACE VIEW vw_szlamodosit AS
SELECT szla.szla, szlatip.szlatip_nev, szla.dat_kiadva, szla.szlastr, szla.eredetistr,
  szla.ttulajdonos,
  fn_cimstr(szla.tirsz, szla.tvaros, szla.tkerulet, szla.tcim, szla.tkozterulet, szla.thazszam,
            szla.tepulet, szla.tlepcsohaz, szla.tszint, szla.tajto, szla.thrsz) AS tcimstr,
  szla.tadoszam, szla.ugyfel_nev,
  fn_cimstr(szla.szla_irsz, szla.szla_varos, szla.szla_kerulet, szla.szla_cim,
            szla.szla_kozterulet, szla.szla_hazszam, szla.szla_epulet, szla.szla_lepcsohaz,
            szla.szla_szint, szla.szla_ajto, szla.szla_hrsz) AS cimstr,
  szla.adoszam, szla.szlamodadat_nev, szla.helyesertek, szla.megjegyzes
FROM szla
  LEFT JOIN szlatip ON (szlatip.szlatip = szla.szlatip);

-- Warranty card: one row per line with the item's warranty period and the
-- card's name from the settings.
CREATE OR REPLACE VIEW vw_rptgari AS
SELECT szla.szla, szla.dat_kiadva, LEFT(szla.szlastr, 50) AS szlastr,
  LEFT(szla.ugyfel_nev, 100) AS ugyfel_nev,
  LEFT(fn_cimstr(szla.szla_irsz, szla.szla_varos, szla.szla_kerulet, szla.szla_cim,
                 szla.szla_kozterulet, szla.szla_hazszam, szla.szla_epulet,
                 szla.szla_lepcsohaz, szla.szla_szint, szla.szla_ajto, szla.szla_hrsz),
       255) AS ugyfelcim,
  s.sor, s.cikkszam, s.cikkszam_nev,
  LEFT(COALESCE(c.gariido, ''), 10) AS gariido, s.db,
  LEFT(COALESCE(NULLIF((SELECT garjegystr FROM beallit WHERE beallit = 1), ''), 'Garanciajegy'),
       50) AS garjegystr
FROM szla
  JOIN szla_sor s ON (s.szla = szla.szla)
  LEFT JOIN cikkszam c ON (c.cikkszam = s.cikkszam);

CREATE OR REPLACE VIEW vw_rptgari1 AS
SELECT szla.szla, szla.dat_kiadva, LEFT(szla.szlastr, 50) AS szlastr,
  LEFT(szla.ugyfel_nev, 100) AS ugyfel_nev,
  LEFT(fn_cimstr(szla.szla_irsz, szla.szla_varos, szla.szla_kerulet, szla.szla_cim,
                 szla.szla_kozterulet, szla.szla_hazszam, szla.szla_epulet,
                 szla.szla_lepcsohaz, szla.szla_szint, szla.szla_ajto, szla.szla_hrsz),
       255) AS ugyfelcim,
  s.sor, s.cikkszam, s.cikkszam_nev,
  LEFT(COALESCE(c.gariido, ''), 10) AS gariido, s.db,
  LEFT(COALESCE(NULLIF((SELECT garjegystr FROM beallit WHERE beallit = 1), ''), 'Garanciajegy'),
       50) AS garjegystr
FROM szla
  JOIN szla_sor1 s ON (s.szla = szla.szla)
  LEFT JOIN cikkszam c ON (c.cikkszam = s.cikkszam);

DELIMITER //

-- The default invoice layout's rows: the print view of the document's
-- state (draft lines until it is booked), in line order.
CREATE OR REPLACE PROCEDURE sp_rpt_szla(IN pszla INT)
BEGIN
  IF (SELECT konyvelve FROM szla WHERE szla = pszla) = 'I' THEN
    SELECT * FROM vw_szlaprint WHERE szla = pszla ORDER BY sor;
  ELSE
    SELECT * FROM vw_szlaprint1 WHERE szla = pszla ORDER BY sor;
  END IF;
END //

-- VAT breakdown of a document: one row per VAT code with the code's sums
-- and, on every row, the document totals and its VAT in forints, all from
-- the money views. Highest rate first, so the first row is the main rate.
CREATE OR REPLACE PROCEDURE sp_szlaossz(IN pszla INT)
BEGIN
  IF (SELECT konyvelve FROM szla WHERE szla = pszla) = 'I' THEN
    SELECT t.afakod, t.afakulcs,
           COALESCE(NULLIF(a.afakod_nev, ''),
                    CONCAT(TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM
                      CAST(t.afakulcs AS CHAR CHARACTER SET utf8mb4) COLLATE utf8mb4_hungarian_ci)), '%')) AS afakod_nev,
           t.netto, t.afa, t.brutto,
           tot.netto AS szlanetto, tot.afa AS szlaafa, tot.brutto AS szlabrutto,
           tot.afaft AS afaft
    FROM vw_afasor t
      JOIN vw_szlaosszeg tot ON (tot.szla = t.szla)
      LEFT JOIN afakod a ON (a.afakod = t.afakod)
    WHERE t.szla = pszla
    ORDER BY t.afakulcs DESC, t.afakod;
  ELSE
    SELECT t.afakod, t.afakulcs,
           COALESCE(NULLIF(a.afakod_nev, ''),
                    CONCAT(TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM
                      CAST(t.afakulcs AS CHAR CHARACTER SET utf8mb4) COLLATE utf8mb4_hungarian_ci)), '%')) AS afakod_nev,
           t.netto, t.afa, t.brutto,
           tot.netto AS szlanetto, tot.afa AS szlaafa, tot.brutto AS szlabrutto,
           tot.afaft AS afaft
    FROM vw_afasor1 t
      JOIN vw_szlaosszeg1 tot ON (tot.szla = t.szla)
      LEFT JOIN afakod a ON (a.afakod = t.afakod)
    WHERE t.szla = pszla
    ORDER BY t.afakulcs DESC, t.afakod;
  END IF;
END //

-- Arrears of the document's customer in the document's own currency: two
-- rows when the customer has other booked, unpaid invoices of that currency:
-- first the list of their numbers and what is still due on them, then the
-- total including this document. No row otherwise. What is due on a
-- document is its gross plus its cash rounding less what was paid.
CREATE OR REPLACE PROCEDURE sp_hatralek(IN pszla INT)
BEGIN
  DECLARE vugyfel INT;
  DECLARE vvat VARCHAR(3);
  DECLARE vdarab INT;
  SELECT ugyfel, IF(vat = '', 'HUF', vat) INTO vugyfel, vvat FROM szla WHERE szla = pszla;
  SELECT COUNT(*) INTO vdarab FROM szla
  WHERE ugyfel = vugyfel AND szla <> pszla AND konyvelve = 'I' AND storno = 'N'
    AND fizetve = 'N' AND szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.hatralek = 'I')
    AND IF(vat = '', 'HUF', vat) = vvat
    AND ROUND(brutto + kerek - penzfizetve) > 0;
  IF vdarab > 0 THEN
    SELECT vugyfel AS ugyfel,
      LEFT(GROUP_CONCAT(szlastr ORDER BY szla SEPARATOR ', '), 255) AS szlastr,
      SUM(brutto + kerek - penzfizetve) AS hatralek
    FROM szla
    WHERE ugyfel = vugyfel AND szla <> pszla AND konyvelve = 'I' AND storno = 'N'
      AND fizetve = 'N' AND szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.hatralek = 'I')
      AND IF(vat = '', 'HUF', vat) = vvat
      AND ROUND(brutto + kerek - penzfizetve) > 0
    UNION ALL
    SELECT vugyfel, 'Összesen',
      SUM(brutto + kerek - penzfizetve)
    FROM szla
    WHERE ugyfel = vugyfel AND konyvelve = 'I' AND storno = 'N' AND fizetve = 'N'
      AND szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.hatralek = 'I')
      AND IF(vat = '', 'HUF', vat) = vvat
      AND (szla = pszla OR ROUND(brutto + kerek - penzfizetve) > 0);
  END IF;
END //

DELIMITER ;

DELIMITER //

-- The statements a document's VAT cases require, one row each in print
-- order: reverse charge, the legal basis of every exempt or out-of-scope
-- case of its 0 % lines, the margin schemes, cash accounting, self-billing
-- and the reference to an exemption. The texts are the clauses of table
-- zaradek (the legal wording when a clause text is empty) and the legal
-- references of the VAT codes.
CREATE OR REPLACE PROCEDURE sp_szlazaradek(IN pszla INT)
BEGIN
  DECLARE v_konyvelve CHAR(1)
    DEFAULT COALESCE((SELECT konyvelve FROM szla WHERE szla = pszla), 'N');
  WITH eset AS (
    SELECT DISTINCT UPPER(TRIM(a.pirel)) AS eset, fn_afaeset_fajta(a.pirel) AS fajta,
      COALESCE(NULLIF(TRIM(a.pirel_nev), ''), a.afakod_nev) AS alap
    FROM (SELECT afakod FROM szla_sor WHERE szla = pszla AND v_konyvelve = 'I' AND afakulcs = 0
          UNION
          SELECT afakod FROM szla_sor1 WHERE szla = pszla AND v_konyvelve <> 'I' AND afakulcs = 0
         ) l
      JOIN afakod a ON (a.afakod = l.afakod)),
  zar AS (
    SELECT zaradek, NULLIF(TRIM(zaradek_szoveg), '') AS szoveg FROM zaradek)
  SELECT szoveg FROM (
    SELECT 1 AS sorrend, '' AS eset,
      COALESCE((SELECT szoveg FROM zar WHERE zaradek = 'fa'), 'Fordított adózás') AS szoveg
    FROM szla s
    WHERE s.szla = pszla AND (s.fa = 'I' OR EXISTS (SELECT 1 FROM eset WHERE fajta = 'F'))
    UNION
    SELECT 2, eset, CONCAT(eset, ': ', alap) FROM eset WHERE fajta IN ('M', 'K')
    UNION
    SELECT 3, eset, alap FROM eset WHERE fajta = 'D'
    UNION
    SELECT 4, '',
      COALESCE((SELECT szoveg FROM zar WHERE zaradek = 'penzforgelsz'), 'Pénzforgalmi elszámolás')
    FROM szla WHERE szla = pszla AND penzforgelsz = 'I'
    UNION
    SELECT 5, '', COALESCE((SELECT szoveg FROM zar WHERE zaradek = 'onszamla'), 'Önszámlázás')
    FROM szla WHERE szla = pszla AND onszamla = 'I'
    UNION
    SELECT 6, '', z.szoveg
    FROM szla s JOIN zar z ON (z.zaradek = 'adoment_hiv')
    WHERE s.szla = pszla AND s.adoment_hiv = 'I' AND z.szoveg IS NOT NULL
  ) t
  ORDER BY sorrend, eset;
END //

-- The first VAT code of a document's lines (as its state keeps them) that
-- is charged at 0 % without an online case, as "code "name""; '' when
-- every 0 % line names its case. Such a line cannot be reported: the
-- invoice data has no way to say why no VAT is charged.
CREATE OR REPLACE FUNCTION fn_afakod_esetnelkul(pszla INT) RETURNS VARCHAR(80)
  READS SQL DATA
BEGIN
  DECLARE v_konyvelve CHAR(1)
    DEFAULT COALESCE((SELECT konyvelve FROM szla WHERE szla = pszla), 'N');
  RETURN COALESCE((
    SELECT CONCAT(a.afakod, ' "', a.afakod_nev, '"')
    FROM (SELECT afakod, afakulcs FROM szla_sor WHERE szla = pszla AND v_konyvelve = 'I'
          UNION ALL
          SELECT afakod, afakulcs FROM szla_sor1 WHERE szla = pszla AND v_konyvelve <> 'I') l
      JOIN afakod a ON (a.afakod = l.afakod)
    WHERE l.afakulcs = 0 AND a.afakod <> 0 AND TRIM(a.pirel) = ''
    ORDER BY a.afakod LIMIT 1), '');
END //

DELIMITER ;
