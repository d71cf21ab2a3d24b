-- Recurring items and their invoice run, warranty serial numbers and their
-- search, the CMR note's print views, and the rows of the mail windows.

-- Recurring items with their gross price and the names the list shows.
CREATE OR REPLACE VIEW vw_rendszeres AS
SELECT r.rendszeres, r.sor, r.ugyfel, r.cikkszam, r.netto, r.db, r.dat_legutobb, r.legutobb,
  r.kovetkezo, r.intervallum, r.megjegyzes, r.sormegj, r.adatb, r.uzletkoto, r.jutalek,
  r.reszlet, r.reszletmost, r.kesz,
  ROUND(r.netto * (1 + COALESCE(a.afakulcs, 0) / 100), 2) AS brutto,
  LEFT(COALESCE(u.ugyfel_nev, ''), 100) AS ugyfel_nev,
  LEFT(COALESCE(c.cikkszam_nev, ''), 50) AS cikkszam_nev,
  LEFT(COALESCE(k.uzletkoto_nev, ''), 9) AS uzletkoto_nev
FROM rendszeres r
  LEFT JOIN ugyfel u ON (u.ugyfel = r.ugyfel)
  LEFT JOIN cikkszam c ON (c.cikkszam = r.cikkszam)
  LEFT JOIN afakod a ON (a.afakod = c.afakod)
  LEFT JOIN uzletkoto k ON (k.uzletkoto = r.uzletkoto);

-- The count of serial numbers of each document line.
CREATE OR REPLACE VIEW vw_szlasorgyszam AS
SELECT szla, sor, COUNT(*) AS db FROM szla_sor_gyszam GROUP BY szla, sor;

-- One row per serial number with the document and the line that sold it
-- (the draft line while the document is a draft).
CREATE OR REPLACE VIEW vw_garikeres AS
SELECT g.gyszam, s.dat_kiadva, g.szla, LEFT(COALESCE(s.szlastr, ''), 50) AS szlastr,
  LEFT(s.ugyfel_nev, 100) AS ugyfel_nev, g.sor,
  COALESCE(b.cikkszam, d.cikkszam, '') AS cikkszam,
  LEFT(COALESCE(b.cikkszam_nev, d.cikkszam_nev, ''), 50) AS cikkszam_nev,
  LEFT(COALESCE(c.gariido, ''), 10) AS gariido, g.szla_sor_gyszam
FROM szla_sor_gyszam g
  JOIN szla s ON (s.szla = g.szla)
  LEFT JOIN szla_sor b ON (b.szla = g.szla AND b.sor = g.sor AND s.konyvelve = 'I')
  LEFT JOIN szla_sor1 d ON (d.szla = g.szla AND d.sor = g.sor AND s.konyvelve <> 'I')
  LEFT JOIN cikkszam c ON (c.cikkszam = COALESCE(b.cikkszam, d.cikkszam));

-- The CMR note's boxes, as its print shows them on every page.
CREATE OR REPLACE VIEW vw_cmrfej AS
SELECT c.cmr, LEFT(CONCAT('CMR', LPAD(c.sorszam, 7, '0')), 10) AS sorszamstr,
  c.felado1, c.atvevo_2, c.arukiszhely_3, c.aruatvethely_4, c.mellokmany_5,
  c.rendelkezes_13, c.visszaterites_14, c.bermentve_15, c.bermentesitve_15,
  c.fuvaros1_16, c.fuvaros2_17, c.fenntartas_18, c.fizpenznem_191, c.fizpenznem_192,
  c.fizetendo_1911, c.fizetendo_1912, c.fizetendo_1921, c.fizetendo_1922,
  c.fizetendo_1931, c.fizetendo_1932, c.fizetendo_1941, c.fizetendo_1942,
  c.fizetendo_1951, c.fizetendo_1952, c.fizetendo_1961, c.fizetendo_1962,
  c.kulmegall_20, c.kiallitas_hely_21, c.kiallitas_ido_21,
  c.jarmu_251, c.rendszam_251, c.raksuly_251, c.jarmu_252, c.rendszam_252, c.raksuly_252
FROM cmr c;

-- The CMR note's print: one row per goods line, each with the note's boxes.
CREATE OR REPLACE VIEW vw_cmrprint AS
SELECT f.*, s.sor, s.cikkszam, s.db, s.csomagolas_nev, s.cikkszam_nev, s.vtsz, s.suly,
  s.terfogat
FROM vw_cmrfej f
  LEFT JOIN cmr_sor s ON (s.cmr = f.cmr);

-- A long note (above 17 goods lines) prints its goods by statistical number
-- and method of packing, summed (the count of lines as the marks), so the
-- goods area keeps to the form.
CREATE OR REPLACE VIEW vw_cmrprint1 AS
SELECT f.*, g.sor, g.cikkszam, g.db, g.csomagolas_nev, g.cikkszam_nev, g.vtsz, g.suly,
  g.terfogat
FROM vw_cmrfej f
  JOIN (SELECT cmr, MIN(sor) AS sor,
          CAST(COUNT(*) AS CHAR CHARACTER SET utf8mb4) COLLATE utf8mb4_hungarian_ci AS cikkszam,
          SUM(db) AS db,
          csomagolas_nev, LEFT(MIN(cikkszam_nev), 50) AS cikkszam_nev, vtsz,
          SUM(suly) AS suly, SUM(terfogat) AS terfogat
        FROM cmr_sor GROUP BY cmr, vtsz, csomagolas_nev) g ON (g.cmr = f.cmr);

DELIMITER //

-- Adds one serial number to a document line.
CREATE OR REPLACE PROCEDURE sp_gyszam_add(IN pszla INT, IN psor INT, IN pgyszam VARCHAR(50))
BEGIN
  INSERT INTO szla_sor_gyszam (szla, sor, gyszam) VALUES (pszla, psor, COALESCE(pgyszam, ''));
END //

-- Removes one serial number (one row, when the same number was given twice).
CREATE OR REPLACE PROCEDURE sp_gyszam_del(IN pszla INT, IN psor INT, IN pgyszam VARCHAR(50))
BEGIN
  DELETE FROM szla_sor_gyszam
    WHERE szla = pszla AND sor = psor AND gyszam = COALESCE(pgyszam, '')
    ORDER BY szla_sor_gyszam LIMIT 1;
END //

-- Invoices the recurring items of a customer due in the period of the date
-- pdatum ("yyyymm"): with prendszeres -1 every due row in one document, else
-- only that row. One transaction: the due rows are locked first, each row
-- is advanced to its next period (only when it is still due, read after the
-- lock) in the same transaction that adds its line, so a second run for the
-- period, on this or another workstation, finds nothing left to invoice.
-- The document's number (for the kinds numbered when made) comes from the
-- counter row made beforehand and locked last. Returns one row: szla, the
-- new key, 0 when nothing was due.
CREATE OR REPLACE PROCEDURE sp_genrendszeres(IN pugyfel INT, IN pszlatip CHAR(1), IN pdatum DATE,
    IN pfelhasznalo VARCHAR(15), IN prendszeres INT)
BEGIN
  DECLARE v_idoszak VARCHAR(6) DEFAULT DATE_FORMAT(pdatum, '%Y%m');
  DECLARE v_szla INT DEFAULT 0;
  DECLARE v_db INT DEFAULT 0;
  DECLARE v_id INT;
  DECLARE v_cikk VARCHAR(15);
  DECLARE v_megj VARCHAR(255);
  DECLARE v_menny DECIMAL(15,3);
  DECLARE v_ar DECIMAL(18,6);
  DECLARE v_vege INT DEFAULT 0;
  DECLARE v_hiany INT DEFAULT 0;
  DECLARE v_proba INT DEFAULT 0;
  DECLARE v_szamoz CHAR(1) DEFAULT fn_szamozas_letrehozaskor(pszlatip);
  DECLARE cur CURSOR FOR
    SELECT r.rendszeres, r.cikkszam, r.sormegj, r.db, r.netto
    FROM rendszeres r
      JOIN cikkszam c ON (c.cikkszam = r.cikkszam AND c.torolve = 'N')
    WHERE r.ugyfel = pugyfel AND r.kesz = 'N' AND r.kovetkezo = v_idoszak
      AND (prendszeres = -1 OR r.rendszeres = prendszeres)
    ORDER BY r.sor, r.rendszeres;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_vege = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE CONTINUE HANDLER FOR SQLSTATE '45001' SET v_hiany = 1;
  IF pdatum IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Érvénytelen időszak.';
  END IF;
  ujra: LOOP
    IF v_szamoz = 'I' THEN
      CALL szamlalo_keszit_tip(pszlatip);
    END IF;
    CALL szamozas_kezd();
    SET v_hiany = 0, v_szla = 0, v_vege = 0;
    -- The due rows, locked: a run waiting here reads them again once the
    -- other has committed, and finds them advanced.
    SELECT COUNT(*) INTO v_db FROM rendszeres r
      JOIN cikkszam c ON (c.cikkszam = r.cikkszam AND c.torolve = 'N')
      JOIN ugyfel u ON (u.ugyfel = r.ugyfel)
      WHERE r.ugyfel = pugyfel AND r.kesz = 'N' AND r.kovetkezo = v_idoszak
        AND (prendszeres = -1 OR r.rendszeres = prendszeres)
      FOR UPDATE;
    IF v_db = 0 THEN
      COMMIT;
      LEAVE ujra;
    END IF;
    CALL szla_fej_keszit(pugyfel, pszlatip, 'N', 'N', pfelhasznalo, 1, v_szla);
    SET v_db = 0, v_vege = 0;
    OPEN cur;
    sorok: LOOP
      FETCH cur INTO v_id, v_cikk, v_megj, v_menny, v_ar;
      IF v_vege = 1 THEN
        LEAVE sorok;
      END IF;
      UPDATE rendszeres
        SET legutobb = kovetkezo, dat_legutobb = CURDATE(),
            kovetkezo = DATE_FORMAT(DATE_ADD(STR_TO_DATE(CONCAT(kovetkezo, '01'), '%Y%m%d'),
                                             INTERVAL GREATEST(intervallum, 1) MONTH), '%Y%m'),
            reszletmost = reszletmost + 1,
            kesz = IF(reszlet > 0 AND reszletmost + 1 >= reszlet, 'I', 'N')
        WHERE rendszeres = v_id AND kesz = 'N' AND kovetkezo = v_idoszak;
      IF ROW_COUNT() = 1 THEN
        CALL szla_sor_hozzaad(v_szla, v_cikk, '', v_megj, v_menny, v_ar, 0);
        SET v_db = v_db + 1;
      END IF;
      -- A lookup without a row inside the line routine is no end of rows.
      SET v_vege = 0;
    END LOOP;
    CLOSE cur;
    IF v_db = 0 THEN
      ROLLBACK;
      SET v_szla = 0;
      LEAVE ujra;
    END IF;
    CALL szla_uj_lezar(v_szla);
    IF v_hiany = 0 THEN
      COMMIT;
      LEAVE ujra;
    END IF;
    CALL szamozas_ujra(v_proba);
  END LOOP;
  SELECT v_szla AS szla;
END //

-- The booked invoices numbered from ptol to pig with their customers'
-- mobile numbers and e-mail addresses, for the outside mail sender.
CREATE OR REPLACE PROCEDURE sp_quicksend(IN ptol INT, IN pig INT)
BEGIN
  SELECT s.szla, s.szlaszam, LEFT(COALESCE(s.szlastr, ''), 50) AS szlastr,
    COALESCE(o.brutto, 0) AS brutto, LEFT(s.ugyfel_nev, 50) AS ugyfel_nev,
    LEFT(COALESCE(u.mobil, ''), 25) AS mobil, LEFT(COALESCE(u.emil, ''), 100) AS emil
  FROM szla s
    JOIN szlatip t ON (t.szlatip = s.szlatip AND t.szamlalista = 'I')
    LEFT JOIN ugyfel u ON (u.ugyfel = s.ugyfel)
    LEFT JOIN vw_szlaosszeg o ON (o.szla = s.szla)
  WHERE s.konyvelve = 'I' AND s.szlaszam BETWEEN ptol AND pig
  ORDER BY s.szlaszam, s.szla;
END //

-- The log of the mails sent about one document.
CREATE OR REPLACE PROCEDURE sp_mozgaskuldve(IN pmozgas INT, IN pezszamla CHAR(1))
BEGIN
  SELECT mozgas_kuldve, mozgas, emil, felhasznalo, rogzitve
  FROM mozgas_kuldve
  WHERE mozgas = pmozgas AND ezszamla = pezszamla
  ORDER BY mozgas_kuldve;
END //

DELIMITER ;
