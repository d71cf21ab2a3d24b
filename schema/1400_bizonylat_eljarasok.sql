-- Document routines of the server: new headers, draft lines, totals,
-- booking, copying and cancelling.
--
-- Several workstations share the database, so everything that hands out a
-- key or a number, or moves a document from draft to booked, runs inside a
-- transaction and locks the rows it decides on: the document header
-- (SELECT ... FOR UPDATE) and the number counter of its series in
-- szlasorszam. New keys are AUTO_INCREMENT values read back with
-- LAST_INSERT_ID(), never the table's maximum.
--
-- Document numbers. Kinds that are booked (invoices, advance, modifying
-- and cancelling invoices, data-only modifying documents, accounting
-- vouchers) get their number when they are booked, so the booked
-- documents of a series carry consecutive numbers without gaps even when
-- a draft is abandoned. Proformas, offers and delivery notes are printed
-- and sent while they are drafts, so they are numbered when created.
-- Received invoices carry their supplier's number. Every kind has its own
-- series per year; a number is the settings' series letters, "-", the
-- year, "/" and six digits: "SA-2026/000123".

-- The editor offers the seller's accounts used so far (SELECT DISTINCT
-- tbank FROM szla); the index keeps that a short index scan on a large
-- document table.
ALTER TABLE szla ADD KEY szla_tbank (tbank);

DELIMITER //

-- Procedures that work inside a caller's transaction have names without
-- the sp_ prefix; the sp_ procedures are the ones the program calls, and
-- each of them is one transaction.

-- The home currency of the settings ("HUF" when empty).
CREATE OR REPLACE FUNCTION fn_alapvat() RETURNS VARCHAR(3)
  READS SQL DATA
BEGIN
  DECLARE v VARCHAR(3) DEFAULT NULL;
  SELECT alapvat INTO v FROM beallit LIMIT 1;
  RETURN IF(v IS NULL OR v = '', 'HUF', v);
END //

-- Kinds numbered at creation.
CREATE OR REPLACE FUNCTION fn_szamozas_letrehozaskor(ptip CHAR(1)) RETURNS CHAR(1)
  DETERMINISTIC
BEGIN
  RETURN IF(ptip IN ('P', 'A', 'N'), 'I', 'N');
END //

-- Whether a document of this kind must be reported to the online invoice
-- service: the reportable kinds of a Hungarian issuer.
CREATE OR REPLACE FUNCTION fn_kellpirel_tip(ptip CHAR(1)) RETURNS CHAR(1)
  READS SQL DATA
BEGIN
  DECLARE v_orszag VARCHAR(3) DEFAULT 'HU';
  SELECT orszag INTO v_orszag FROM tulajdonos LIMIT 1;
  RETURN IF(v_orszag = 'HU' AND ptip IN ('S', 'E', 'J', 'W', 'X'), 'I', 'N');
END //

-- Gives the (locked) document its number when it has none. The counter row
-- of the series is locked until the caller's transaction ends, so the next
-- workstation waits for this one's number to be used or rolled back.
CREATE OR REPLACE PROCEDURE szla_sorszam_kiad(IN pszla INT)
BEGIN
  DECLARE v_tip CHAR(1);
  DECLARE v_str VARCHAR(50);
  DECLARE v_betu VARCHAR(3) DEFAULT '';
  DECLARE v_ev INT DEFAULT YEAR(CURDATE());
  DECLARE v_szam INT DEFAULT NULL;
  SELECT szlatip, szlastr INTO v_tip, v_str FROM szla WHERE szla = pszla;
  IF v_tip IS NOT NULL AND v_str = '' AND v_tip <> 'B' THEN
    SELECT COALESCE(szlabetu, '') INTO v_betu FROM beallit LIMIT 1;
    SELECT utolso INTO v_szam FROM szlasorszam
      WHERE szlatip = v_tip AND szlabetu = v_betu AND ev = v_ev FOR UPDATE;
    IF v_szam IS NULL THEN
      INSERT IGNORE INTO szlasorszam (szlatip, szlabetu, ev, utolso)
        VALUES (v_tip, v_betu, v_ev, 0);
      SELECT utolso INTO v_szam FROM szlasorszam
        WHERE szlatip = v_tip AND szlabetu = v_betu AND ev = v_ev FOR UPDATE;
    END IF;
    SET v_szam = v_szam + 1;
    UPDATE szlasorszam SET utolso = v_szam
      WHERE szlatip = v_tip AND szlabetu = v_betu AND ev = v_ev;
    UPDATE szla SET szlaszam = v_szam, szlabetu = v_betu,
        szlastr = CONCAT(v_betu, '-', v_ev, '/', LPAD(v_szam, 6, '0'))
      WHERE szla = pszla;
  END IF;
END //

-- Stored totals of a header from its lines (draft or booked by its state).
-- Line amounts are per unit; a line's totals are its quantity times them.
-- afaft is the VAT in the home currency. A paid-at-once document keeps
-- its paid amount equal to the total; cash payments that are rounded to
-- five forints carry the rounding correction in kerek.
CREATE OR REPLACE PROCEDURE szla_osszesit(IN pszla INT)
BEGIN
  DECLARE v_konyvelve CHAR(1);
  DECLARE v_netto DOUBLE DEFAULT 0;
  DECLARE v_afa DOUBLE DEFAULT 0;
  DECLARE v_brutto DOUBLE DEFAULT 0;
  DECLARE v_r BIGINT;
  DECLARE v_m INT;
  SELECT konyvelve INTO v_konyvelve FROM szla WHERE szla = pszla;
  IF v_konyvelve = 'I' THEN
    SELECT COALESCE(SUM(netto * db), 0), COALESCE(SUM(afa * db), 0), COALESCE(SUM(brutto * db), 0)
      INTO v_netto, v_afa, v_brutto FROM szla_sor WHERE szla = pszla;
  ELSE
    SELECT COALESCE(SUM(netto * db), 0), COALESCE(SUM(afa * db), 0), COALESCE(SUM(brutto * db), 0)
      INTO v_netto, v_afa, v_brutto FROM szla_sor1 WHERE szla = pszla;
  END IF;
  SET v_r = ROUND(v_brutto + SIGN(v_brutto) * 0.001);
  SET v_m = MOD(v_r, 5);
  UPDATE szla s LEFT JOIN fiztip f ON (s.fiztip = f.fiztip)
    SET s.netto = v_netto, s.afa = v_afa, s.brutto = v_brutto,
        s.afaft = IF(s.vat = fn_alapvat(), v_afa, v_afa * s.vatszorzo),
        s.penzfizetve = IF(s.fizetve = 'I' AND f.fizetve = 'I', v_brutto, s.penzfizetve),
        s.kerek = IF(f.kellkerek = 'I' AND s.vat = 'HUF',
                     CASE v_m WHEN 1 THEN -1 WHEN -4 THEN -1 WHEN 2 THEN -2 WHEN -3 THEN -2
                              WHEN 3 THEN 2 WHEN -2 THEN 2 WHEN 4 THEN 1 WHEN -1 THEN 1
                              ELSE 0 END,
                     0)
    WHERE s.szla = pszla;
END //

CREATE OR REPLACE PROCEDURE sp_szlaosszar(IN pszla INT)
BEGIN
  CALL szla_osszesit(pszla);
END //

CREATE OR REPLACE PROCEDURE sp_szlaosszbeall(IN pszla INT)
BEGIN
  CALL szla_osszesit(pszla);
END //

-- A new draft header for a customer. The buyer's data, payment type,
-- currency and price level come from the customer, the seller's data from
-- the owner row. Returns one row: szla, the new key.
CREATE OR REPLACE PROCEDURE sp_szlafej(IN pugyfel INT, IN pszlatip CHAR(1), IN pfa CHAR(1),
    IN pvantermdij CHAR(1), IN pfelhasznalo VARCHAR(15), IN ptelephely INT)
BEGIN
  DECLARE v_szla INT;
  DECLARE v_fiztip INT DEFAULT NULL;
  DECLARE v_fizhat INT DEFAULT 0;
  DECLARE v_azonnal CHAR(1) DEFAULT 'N';
  DECLARE v_teljkiad CHAR(1) DEFAULT 'I';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  SELECT u.fiztip INTO v_fiztip FROM ugyfel u JOIN fiztip f ON (f.fiztip = u.fiztip)
    WHERE u.ugyfel = pugyfel;
  IF v_fiztip IS NULL THEN
    SELECT alapfiztip INTO v_fiztip FROM beallit LIMIT 1;
  END IF;
  SELECT fizhat, fizetve INTO v_fizhat, v_azonnal FROM fiztip WHERE fiztip = v_fiztip;
  SELECT teljkiad INTO v_teljkiad FROM beallit LIMIT 1;
  INSERT INTO szla (szlatip, ugyfel, konyvelve, storno, teljesult, fa, afas, vantermdij,
      felhasznalo, alkalmazott, telephely, host, letrehozva, dat_kiadva, dat_szallhat, dat_fizhat,
      dat_fizetve, fiztip, fiztip_nev, fizetve, megjegyzes, kellpirel, nemkellafaterhat, tkata)
  SELECT pszlatip, pugyfel, 'N', 'N', 'N', IF(pfa = 'I', 'I', 'N'), 'I',
      IF(pvantermdij = 'I', 'I', 'N'), COALESCE(pfelhasznalo, ''), COALESCE(pfelhasznalo, ''),
      COALESCE(ptelephely, 1), SUBSTRING_INDEX(USER(), '@', -1), NOW(), CURDATE(),
      IF(v_teljkiad = 'I', CURDATE(), CURDATE() + INTERVAL COALESCE(v_fizhat, 0) DAY),
      CURDATE() + INTERVAL COALESCE(v_fizhat, 0) DAY,
      IF(v_azonnal = 'I', CURDATE(), NULL), COALESCE(v_fiztip, 1),
      COALESCE((SELECT fiztip_nev FROM fiztip WHERE fiztip = v_fiztip), ''),
      IF(v_azonnal = 'I', 'I', 'N'), b.alapmegjegyzes, fn_kellpirel_tip(pszlatip),
      b.nemkellafaterhat, b.kata
    FROM beallit b LIMIT 1;
  SET v_szla = LAST_INSERT_ID();
  CALL szla_vevo_beallit(v_szla, pugyfel);
  UPDATE szla s JOIN tulajdonos t
    SET s.ttulajdonos = t.tulajdonos, s.tirsz = t.irsz, s.tvaros = t.varos,
        s.tkerulet = t.kerulet, s.tcim = t.cim, s.tkozterulet = t.kozterulet,
        s.thazszam = t.hazszam, s.tepulet = t.epulet, s.tlepcsohaz = t.lepcsohaz,
        s.tszint = t.szint, s.tajto = t.ajto, s.thrsz = t.hrsz, s.tadoszam = t.adoszam,
        s.tkozadoszam = t.kozadoszam, s.tbank = t.bankszamlaszam, s.tvallig = t.vallig,
        s.tvallignev = t.vallignev
    WHERE s.szla = v_szla;
  UPDATE szla SET afas = 'N' WHERE szla = v_szla AND fa = 'I';
  IF fn_szamozas_letrehozaskor(pszlatip) = 'I' THEN
    CALL szla_sorszam_kiad(v_szla);
  END IF;
  COMMIT;
  SELECT v_szla AS szla;
END //

-- Copies the buyer's data of a customer into a header (draft or not; the
-- callers decide).
CREATE OR REPLACE PROCEDURE szla_vevo_beallit(IN pszla INT, IN pugyfel INT)
BEGIN
  UPDATE szla s JOIN ugyfel u ON (u.ugyfel = pugyfel)
    LEFT JOIN vat v ON (v.vat = u.vat)
    SET s.ugyfel = u.ugyfel, s.ugyfel_nev = u.ugyfel_nev, s.szla_orsz = u.szla_orsz,
        s.szla_irsz = u.szla_irsz, s.szla_varos = u.szla_varos,
        s.szla_kerulet = u.szla_kerulet, s.szla_cim = u.szla_cim,
        s.szla_kozterulet = u.szla_kozterulet, s.szla_hazszam = u.szla_hazszam,
        s.szla_epulet = u.szla_epulet, s.szla_lepcsohaz = u.szla_lepcsohaz,
        s.szla_szint = u.szla_szint, s.szla_ajto = u.szla_ajto, s.szla_hrsz = u.szla_hrsz,
        s.adoszam = u.adoszam, s.adoszam2 = u.adoszam2, s.kozadoszam = u.kozadoszam,
        s.idegenadoszam = u.idegenadoszam, s.bankszamla = u.bankszamla,
        s.kedvezmeny = u.kedvezmeny, s.arkat = u.arkat, s.maganszemely = u.maganszemely,
        s.kellszallcim = u.kellszallcim,
        s.afas = IF(s.fa = 'I', 'N', u.afas),
        s.vat = IF(u.vat = '', fn_alapvat(), u.vat),
        s.vatszorzo = IF(u.vat = '' OR u.vat = fn_alapvat() OR v.vatszorzo IS NULL
                         OR v.vatszorzo <= 0, 1, v.vatszorzo)
    WHERE s.szla = pszla;
END //

CREATE OR REPLACE PROCEDURE sp_setugyfel(IN pszla INT, IN pugyfel INT)
BEGIN
  CALL szla_vevo_beallit(pszla, pugyfel);
END //

-- Currency and multiplier of a document; a multiplier that is not
-- positive is refused, since the home-currency VAT would become 0.
CREATE OR REPLACE PROCEDURE sp_setvat(IN pszla INT, IN pvat VARCHAR(3), IN pszorzo DOUBLE)
BEGIN
  IF pszorzo IS NULL OR pszorzo <= 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Az árfolyam nem lehet nulla vagy negatív.';
  END IF;
  UPDATE szla SET vat = pvat, vatszorzo = IF(pvat = fn_alapvat(), 1, pszorzo),
      afaft = IF(pvat = fn_alapvat(), afa, afa * pszorzo)
    WHERE szla = pszla;
END //

-- Appends one draft line after the document's last one. The header row is
-- locked while the line number is chosen, so two workstations adding lines
-- to one document never pick the same number. Per unit: netto = egysar,
-- afa = egysar * rate / 100, brutto = egysar * (1 + rate / 100). An empty
-- name takes the item's name; VAT code 0 takes the item's code.
CREATE OR REPLACE PROCEDURE szla_sor_hozzaad(IN pszla INT, IN pcikkszam VARCHAR(15),
    IN pnev VARCHAR(50), IN pmegj VARCHAR(255), IN pdb DOUBLE, IN par DOUBLE, IN pafakod INT)
BEGIN
  DECLARE v_sor INT;
  DECLARE v_afakod INT DEFAULT pafakod;
  DECLARE v_kulcs DOUBLE DEFAULT 0;
  DECLARE v_fej INT DEFAULT NULL;
  SELECT szla INTO v_fej FROM szla WHERE szla = pszla FOR UPDATE;
  IF v_fej IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A bizonylat nem létezik.';
  END IF;
  IF COALESCE(v_afakod, 0) = 0 THEN
    SELECT afakod INTO v_afakod FROM cikkszam WHERE cikkszam = pcikkszam;
  END IF;
  SELECT afakulcs INTO v_kulcs FROM afakod WHERE afakod = v_afakod;
  SELECT COALESCE(MAX(sor), 0) + 1 INTO v_sor FROM szla_sor1 WHERE szla = pszla;
  INSERT INTO szla_sor1 (szla, sor, cikkszam, cikkszam_nev, megjegyzes, db, egysar, netto, afa,
      brutto, afakod, afakulcs, vtsz, kodtipus, mert, tm, tipus, datum, suly, eloleg)
  SELECT pszla, v_sor, COALESCE(pcikkszam, ''),
      IF(COALESCE(pnev, '') = '', COALESCE(c.cikkszam_nev, ''), pnev), COALESCE(pmegj, ''),
      COALESCE(pdb, 0), COALESCE(par, 0), COALESCE(par, 0),
      COALESCE(par, 0) * COALESCE(v_kulcs, 0) / 100,
      COALESCE(par, 0) * (1 + COALESCE(v_kulcs, 0) / 100),
      COALESCE(v_afakod, 0), COALESCE(v_kulcs, 0), COALESCE(c.vtsz, ''),
      COALESCE(c.kodtipus, ''), COALESCE(c.mert, ''), COALESCE(c.tm, 'N'), '', CURDATE(),
      COALESCE(c.suly, 0), COALESCE(c.eloleg, 'N')
    FROM (SELECT 1) x LEFT JOIN cikkszam c ON (c.cikkszam = pcikkszam);
END //

-- The editor's line: code, name, remark, quantity, net unit price, whether
-- the VAT code is imposed ('I': imported or forced) and the VAT code.
CREATE OR REPLACE PROCEDURE sp_sorhozza2(IN pszla INT, IN pcikkszam VARCHAR(15),
    IN pnev VARCHAR(50), IN pmegj VARCHAR(255), IN pdb DOUBLE, IN par DOUBLE,
    IN pafakodkell CHAR(1), IN pafakod INT)
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  CALL szla_sor_hozzaad(pszla, pcikkszam, pnev, pmegj, pdb, par, pafakod);
  COMMIT;
END //

-- The routines' line: code, name, quantity, net unit price, flag, VAT
-- code, remark.
CREATE OR REPLACE PROCEDURE sp_sorhozza3(IN pszla INT, IN pcikkszam VARCHAR(15),
    IN pnev VARCHAR(50), IN pdb DOUBLE, IN par DOUBLE, IN pflag CHAR(1), IN pafakod INT,
    IN pmegj VARCHAR(255))
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  CALL szla_sor_hozzaad(pszla, pcikkszam, pnev, pmegj, pdb, par, pafakod);
  COMMIT;
END //

-- The quick lines' line: code, quantity, the given net unit price, flag,
-- VAT code; the name is the item's.
CREATE OR REPLACE PROCEDURE sp_sorhozza(IN pszla INT, IN pcikkszam VARCHAR(15), IN pdb DOUBLE,
    IN par DOUBLE, IN pflag CHAR(1), IN pafakod INT)
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  CALL szla_sor_hozzaad(pszla, pcikkszam, '', '', pdb, par, pafakod);
  COMMIT;
END //

-- Deletes a draft line with its serial numbers; the later lines (and their
-- serial numbers) move up one, so lines stay numbered 1..n.
CREATE OR REPLACE PROCEDURE sp_sortorol(IN pszla INT, IN psor INT)
BEGIN
  DECLARE v_fej INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  SELECT szla INTO v_fej FROM szla WHERE szla = pszla FOR UPDATE;
  IF (SELECT COUNT(*) FROM szla_sor1 WHERE szla = pszla AND sor = psor) > 0 THEN
    DELETE FROM szla_sor1 WHERE szla = pszla AND sor = psor;
    DELETE FROM szla_sor_gyszam WHERE szla = pszla AND sor = psor;
    UPDATE szla_sor1 SET sor = sor - 1 WHERE szla = pszla AND sor > psor ORDER BY sor;
    UPDATE szla_sor_gyszam SET sor = sor - 1 WHERE szla = pszla AND sor > psor;
  END IF;
  COMMIT;
END //

-- Swaps two draft lines; their serial numbers go with them.
CREATE OR REPLACE PROCEDURE sp_sorcsere(IN pszla INT, IN psor1 INT, IN psor2 INT)
BEGIN
  DECLARE v_fej INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  SELECT szla INTO v_fej FROM szla WHERE szla = pszla FOR UPDATE;
  IF psor1 <> psor2 AND (SELECT COUNT(*) FROM szla_sor1
                         WHERE szla = pszla AND sor IN (psor1, psor2)) = 2 THEN
    UPDATE szla_sor1 SET sor = 9999 WHERE szla = pszla AND sor = psor1;
    UPDATE szla_sor1 SET sor = psor1 WHERE szla = pszla AND sor = psor2;
    UPDATE szla_sor1 SET sor = psor2 WHERE szla = pszla AND sor = 9999;
    UPDATE szla_sor_gyszam
      SET sor = IF(sor = psor1, psor2, psor1)
      WHERE szla = pszla AND sor IN (psor1, psor2);
  END IF;
  COMMIT;
END //

-- Packaging product-fee data of the lines. Items carry no packaging fee
-- rates yet, so there is nothing to adjust.
CREATE OR REPLACE PROCEDURE sp_szlasetcsom(IN pszla INT)
BEGIN
  DO pszla;
END //

-- Moves a document's draft lines to the booked line table. Booked lines
-- already there stay; the moved ones follow them.
CREATE OR REPLACE PROCEDURE szla_sorok_atmozgat(IN pszla INT)
BEGIN
  DECLARE v_max INT DEFAULT 0;
  SELECT COALESCE(MAX(sor), 0) INTO v_max FROM szla_sor WHERE szla = pszla;
  IF v_max > 0 THEN
    UPDATE szla_sor1 SET sor = sor + v_max WHERE szla = pszla ORDER BY sor DESC;
  END IF;
  INSERT INTO szla_sor SELECT * FROM szla_sor1 WHERE szla = pszla;
  DELETE FROM szla_sor1 WHERE szla = pszla;
END //

CREATE OR REPLACE PROCEDURE sp_sor12sor(IN pszla INT)
BEGIN
  DECLARE v_fej INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  SELECT szla INTO v_fej FROM szla WHERE szla = pszla FOR UPDATE;
  CALL szla_sorok_atmozgat(pszla);
  COMMIT;
END //

-- Books a draft: the number (when it has none yet), the lines moved to the
-- booked table, the booked flag and time, the totals. The header row is
-- locked first, so of two workstations booking one document only the first
-- books it; the second finds it booked and changes nothing. Returns one
-- row: konyvelt = 1 when this call booked the document, 0 when it was
-- booked already or does not exist.
CREATE OR REPLACE PROCEDURE sp_konyveles(IN pszla INT)
BEGIN
  DECLARE v_konyvelve CHAR(1) DEFAULT NULL;
  DECLARE v_kesz INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  SELECT konyvelve INTO v_konyvelve FROM szla WHERE szla = pszla FOR UPDATE;
  IF v_konyvelve = 'N' THEN
    CALL szla_modindex_kiad(pszla);
    CALL szla_sorszam_kiad(pszla);
    CALL szla_sorok_atmozgat(pszla);
    UPDATE szla SET konyvelve = 'I', dat_konyvelve = NOW() WHERE szla = pszla;
    CALL szla_osszesit(pszla);
    SET v_kesz = 1;
  END IF;
  COMMIT;
  SELECT v_kesz AS konyvelt;
END //

-- A new draft made from a document: its header (kind changed, state and
-- online-report columns reset) and its lines (booked or draft, by the
-- source's state) with the quantities multiplied by pn. A cancelling or
-- modifying copy (pn < 0) points back to its source in eredeti and keeps
-- the source's fulfilment and due dates; a plain copy is dated today.
CREATE OR REPLACE PROCEDURE szla_masol(IN pszla INT, IN pszlatip CHAR(1), IN pn INT,
    IN pfelhasznalo VARCHAR(15), OUT puj INT)
BEGIN
  DECLARE v_konyvelve CHAR(1) DEFAULT NULL;
  DECLARE v_fizhat INT DEFAULT 0;
  DECLARE v_teljkiad CHAR(1) DEFAULT 'I';
  SET puj = 0;
  SELECT konyvelve INTO v_konyvelve FROM szla WHERE szla = pszla;
  IF v_konyvelve IS NOT NULL THEN
    SELECT COALESCE(f.fizhat, 0) INTO v_fizhat
      FROM szla s LEFT JOIN fiztip f ON (f.fiztip = s.fiztip) WHERE s.szla = pszla;
    SELECT teljkiad INTO v_teljkiad FROM beallit LIMIT 1;
    DROP TEMPORARY TABLE IF EXISTS tmp_masol_fej;
    DROP TEMPORARY TABLE IF EXISTS tmp_masol_sor;
    CREATE TEMPORARY TABLE tmp_masol_fej SELECT * FROM szla WHERE szla = pszla;
    UPDATE tmp_masol_fej
      -- Left to right: the source's number is read before it is cleared.
      SET eredeti = IF(pn < 0, pszla, 0), eredetistr = IF(pn < 0, szlastr, ''),
          szla = 0, szlatip = pszlatip, szlaszam = 0, szlabetu = '', szlastr = '',
          konyvelve = 'N', storno = 'N', teljesult = 'N', fizetve = 'N', dat_fizetve = NULL,
          penzfizetve = 0, fizbiz = '', penztarbiz = 0, szallev = 0, nyomtatva = 0,
          kuldve = 'N', jelolve = 'N', kesz = 'N', nav1 = '', nav2 = '', trid = '',
          pirelido = NULL, szlaimpid = 0, dat_konyvelve = NULL, dat_konyvelve_utc = NULL,
          letrehozva = NOW(), dat_kiadva = CURDATE(), felhasznalo = COALESCE(pfelhasznalo, ''),
          kellpirel = fn_kellpirel_tip(pszlatip), elozmenynelkul = 'N', modositdb = 0,
          dat_szallhat = IF(pn < 0, dat_szallhat,
                            IF(v_teljkiad = 'I', CURDATE(), CURDATE() + INTERVAL v_fizhat DAY)),
          dat_fizhat = IF(pn < 0, dat_fizhat, CURDATE() + INTERVAL v_fizhat DAY);
    INSERT INTO szla SELECT * FROM tmp_masol_fej;
    SET puj = LAST_INSERT_ID();
    IF v_konyvelve = 'I' THEN
      CREATE TEMPORARY TABLE tmp_masol_sor SELECT * FROM szla_sor WHERE szla = pszla;
      IF pn < 0 THEN
        CALL szla_lanc_sorok(pszla);
      END IF;
    ELSE
      CREATE TEMPORARY TABLE tmp_masol_sor SELECT * FROM szla_sor1 WHERE szla = pszla;
    END IF;
    UPDATE tmp_masol_sor SET szla = puj, db = db * pn;
    INSERT INTO szla_sor1 SELECT * FROM tmp_masol_sor;
    DROP TEMPORARY TABLE tmp_masol_fej;
    DROP TEMPORARY TABLE tmp_masol_sor;
    IF fn_szamozas_letrehozaskor(pszlatip) = 'I' THEN
      CALL szla_sorszam_kiad(puj);
    END IF;
    CALL szla_osszesit(puj);
  END IF;
END //

-- Returns one row: the new document's key (0 when the source is missing).
CREATE OR REPLACE PROCEDURE sp_szlamasol(IN pszla INT, IN pszlatip CHAR(1), IN pn INT,
    IN pfelhasznalo VARCHAR(15))
BEGIN
  DECLARE v_uj INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  CALL szla_masol(pszla, pszlatip, pn, pfelhasznalo, v_uj);
  COMMIT;
  SELECT v_uj AS szla;
END //

-- Cancels a booked invoice: marks it cancelled (fulfilled, paid, booked)
-- and makes its cancelling draft of kind "W" (quantities negated, marked
-- paid), all in one transaction: either both halves are done or neither.
-- The invoice row stays locked meanwhile, so two workstations cannot
-- cancel it twice. Returns one row: the cancelling document's key.
CREATE OR REPLACE PROCEDURE sp_szlasztorno(IN pszla INT, IN pfelhasznalo VARCHAR(15))
BEGIN
  DECLARE v_storno CHAR(1) DEFAULT NULL;
  DECLARE v_konyvelve CHAR(1);
  DECLARE v_uj INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  SELECT storno, konyvelve INTO v_storno, v_konyvelve FROM szla WHERE szla = pszla FOR UPDATE;
  IF v_storno IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A bizonylat nem létezik.';
  END IF;
  IF v_storno = 'I' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A bizonylat már sztornózva lett!';
  END IF;
  IF v_konyvelve <> 'I' THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'A bizonylat még nem lett lezárva, nem sztornózható!';
  END IF;
  UPDATE szla SET teljesult = 'I', fizetve = 'I', storno = 'I', konyvelve = 'I'
    WHERE szla = pszla;
  CALL szla_masol(pszla, 'W', -1, pfelhasznalo, v_uj);
  UPDATE szla SET fizetve = 'I' WHERE szla = v_uj;
  COMMIT;
  SELECT v_uj AS szla;
END //

-- The next delivery-note number, shared by all documents, from a locked
-- counter row (szlatip '#'), never below the highest number in use.
CREATE OR REPLACE PROCEDURE sp_szallevujszam()
BEGIN
  DECLARE v_szam INT DEFAULT NULL;
  DECLARE v_max INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  INSERT IGNORE INTO szlasorszam (szlatip, szlabetu, ev, utolso) VALUES ('#', '', 0, 0);
  SELECT utolso INTO v_szam FROM szlasorszam
    WHERE szlatip = '#' AND szlabetu = '' AND ev = 0 FOR UPDATE;
  SELECT COALESCE(MAX(szallev), 0) INTO v_max FROM szla;
  SET v_szam = GREATEST(v_szam, v_max) + 1;
  UPDATE szlasorszam SET utolso = v_szam WHERE szlatip = '#' AND szlabetu = '' AND ev = 0;
  COMMIT;
  SELECT v_szam AS szallev;
END //

DELIMITER ;

-- The customer's own net price of an item: the item's price at the
-- customer's price level (0 the base price).
CREATE OR REPLACE VIEW vw_getar AS
SELECT u.ugyfel, c.cikkszam,
       CASE u.arkat WHEN 1 THEN c.netto1 WHEN 2 THEN c.netto2 WHEN 3 THEN c.netto3
                    WHEN 4 THEN c.netto4 ELSE c.netto END AS netto
FROM ugyfel u CROSS JOIN cikkszam c;

-- Advance-deduction lines of drafts that still need their advance invoice:
-- a line of an advance item with a negative amount and no link yet. A line
-- leaves the view as soon as its link is stored.
CREATE OR REPLACE VIEW vw_pireleloleg AS
SELECT l.szla, s.ugyfel, l.sor, l.eloleg, l.elolegszla, l.cikkszam_nev, l.db, l.egysar
FROM szla_sor1 l JOIN szla s ON (s.szla = l.szla)
WHERE l.eloleg = 'I' AND l.db * l.egysar < 0 AND l.elolegszla = 0;

-- Lines of booked, not cancelled advance invoices that a deduction can settle.
CREATE OR REPLACE VIEW vw_pirelelolegkeres AS
SELECT s.szla, s.ugyfel, s.szlastr, s.dat_kiadva, l.sor, l.eloleg, l.cikkszam_nev, l.db,
       l.egysar
FROM szla s JOIN szla_sor l ON (l.szla = s.szla)
WHERE s.szlatip = 'E' AND s.konyvelve = 'I' AND s.storno = 'N' AND s.szla > 0;

DELIMITER //

-- Cancels a received invoice, proforma, offer, delivery note or voucher:
-- its draft lines move to the booked table and it is marked cancelled and
-- booked, in one transaction.
CREATE OR REPLACE PROCEDURE sp_bizsztorno(IN pszla INT)
BEGIN
  DECLARE v_storno CHAR(1) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  SELECT storno INTO v_storno FROM szla WHERE szla = pszla FOR UPDATE;
  IF v_storno = 'I' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A bizonylat már sztornózva lett!';
  END IF;
  IF v_storno IS NOT NULL THEN
    CALL szla_sorok_atmozgat(pszla);
    UPDATE szla SET storno = 'I', konyvelve = 'I' WHERE szla = pszla;
  END IF;
  COMMIT;
END //

DELIMITER ;
