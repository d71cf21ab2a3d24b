-- The per-document VAT sums of booked lines (szla_afa_osszeg) follow every
-- write of szla_sor, whoever makes it: the program's booking, the routines
-- that cancel and modify, a bulk INSERT ... SELECT or LOAD DATA. They are
-- written in the statement or routine that writes the lines, so the sums
-- are committed or rolled back with the lines.
--
-- The booking routines write a document's booked lines under the document
-- mark ('bizonylat' in eljaras_jel, which the program's role cannot write)
-- and add the sums of those lines with one statement for the document
-- (szla_afa_osszeg_hozzaad); the line trigger leaves such lines to them.
-- Any other writer of booked lines (the administrator's bulk load, a
-- repair) has each line added to its document's row of its VAT code by the
-- trigger as the line goes in.
--
-- A line's amounts are the money views' (the rule of vw_sorosszeg_teljes
-- for the document's currency, the kept sornettoft and sorafaft for
-- forints). A line
-- whose header is not there (a backup coming back puts the lines in before
-- the headers, and brings the sums' own rows) adds nothing, and neither does
-- a line whose amounts do not fit the amount columns: the totals routine
-- refuses its document, and the booking is rolled back.
--
-- A booked line never changes its amounts and is never removed; should a
-- line change or go anyway (a draft booking rolled back row by row, the
-- administrator's repairs), its document's rows are summed again from its
-- lines.
DROP TRIGGER IF EXISTS szla_sor_osszeg_uj;
DROP TRIGGER IF EXISTS szla_sor_osszeg_modosit;
DROP TRIGGER IF EXISTS szla_sor_osszeg_torol;

DELIMITER //

-- Sums the document's rows again from its booked lines (only a document whose
-- header is there, and lines that fit the amount columns). A booked, dated
-- document's sums per day (1430_szla_nap_osszeg.sql) lose its old rows and
-- take its new ones.
CREATE OR REPLACE PROCEDURE szla_afa_osszeg_ujra(IN pszla INT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_nap DATE DEFAULT NULL;
  DECLARE v_tip CHAR(1) DEFAULT NULL;
  SELECT dat_kiadva, szlatip INTO v_nap, v_tip
    FROM szla WHERE szla = pszla AND konyvelve = 'I' AND dat_kiadva IS NOT NULL;
  IF v_nap IS NOT NULL THEN
    CALL szla_nap_osszeg_ad(pszla, v_nap, v_tip, -1);
  END IF;
  DELETE FROM szla_afa_osszeg WHERE szla = pszla;
  INSERT INTO szla_afa_osszeg (szla, afakod, netto, afa, nettoft, afaft, sorok)
    SELECT v.szla, v.afakod, SUM(v.sornetto), SUM(v.sorafa), SUM(l.sornettoft),
      SUM(l.sorafaft), COUNT(*)
    FROM vw_sorosszeg_teljes v
      JOIN szla_sor l ON (l.szla = v.szla AND l.sor = v.sor)
    WHERE v.szla = pszla AND l.sornettoft IS NOT NULL AND l.sorafaft IS NOT NULL
      AND ABS(v.sornetto) < 10000000000000000 AND ABS(v.sorafa) < 10000000000000000
    GROUP BY v.szla, v.afakod;
  IF v_nap IS NOT NULL THEN
    CALL szla_nap_osszeg_ad(pszla, v_nap, v_tip, 1);
  END IF;
END //

-- Adds to the kept sums of document Pszla its booked lines numbered above
-- Psor: the lines a booking routine has just written under the document
-- mark, in one statement for the document. Each line's amounts follow the
-- rule the line trigger below follows (a line without its forint amounts,
-- or whose amounts do not fit, adds nothing); not the program's to call.
--
-- The lines were written in the caller's transaction, with the header
-- locked, so their kept forint amounts are this header's: at a rate of 1
-- (forints, or a currency at 1) the line's net and VAT in the document's
-- currency are its kept forint ones (the insert trigger of szla_sor keeps
-- them so, and leaves one empty when it does not fit), and only a document
-- at another rate works the rule out, in one flat expression: nested
-- derived tables, and even an expression that is not evaluated, cost a
-- statement run with every booking about as much as the rest of its work.
CREATE OR REPLACE PROCEDURE szla_afa_osszeg_hozzaad(IN pszla INT, IN psor INT)
  MODIFIES SQL DATA
BEGIN
  IF EXISTS (SELECT 1 FROM szla WHERE szla = pszla
             AND (vat IN ('', 'HUF') OR vatszorzo <= 0 OR vatszorzo = 1)) THEN
    INSERT INTO szla_afa_osszeg (szla, afakod, netto, afa, nettoft, afaft, sorok)
      SELECT l.szla, l.afakod, SUM(l.sornettoft), SUM(l.sorafaft), SUM(l.sornettoft),
          SUM(l.sorafaft), COUNT(*)
      FROM szla_sor l
      WHERE l.szla = pszla AND l.sor > psor
        AND l.sornettoft IS NOT NULL AND l.sorafaft IS NOT NULL
      GROUP BY l.szla, l.afakod
      ON DUPLICATE KEY UPDATE netto = netto + VALUES(netto), afa = afa + VALUES(afa),
        nettoft = nettoft + VALUES(nettoft), afaft = afaft + VALUES(afaft),
        sorok = sorok + VALUES(sorok);
  ELSE
    -- Not a forint header (two decimals), or no header at all (nothing
    -- is added).
    INSERT INTO szla_afa_osszeg (szla, afakod, netto, afa, nettoft, afaft, sorok)
      SELECT l.szla, l.afakod,
          SUM(IF(l.bruttoalap = 'I',
                 CAST(ROUND(l.db * l.brutto, 2) AS DECIMAL(65,2))
                   - ROUND(CAST(ROUND(l.db * l.brutto, 2) AS DECIMAL(65,2)) * l.afakulcs
                           / (100 + l.afakulcs), 2),
                 CAST(ROUND(l.db * l.egysar, 2) AS DECIMAL(65,2)))),
          SUM(IF(l.bruttoalap = 'I',
                 ROUND(CAST(ROUND(l.db * l.brutto, 2) AS DECIMAL(65,2)) * l.afakulcs
                       / (100 + l.afakulcs), 2),
                 ROUND(CAST(ROUND(l.db * l.egysar, 2) AS DECIMAL(65,2)) * l.afakulcs * 0.01,
                       2))),
          SUM(l.sornettoft), SUM(l.sorafaft), COUNT(*)
      FROM szla h JOIN szla_sor l ON (l.szla = h.szla)
      WHERE h.szla = pszla AND l.sor > psor
        AND l.sornettoft IS NOT NULL AND l.sorafaft IS NOT NULL
        AND ABS(IF(l.bruttoalap = 'I',
                   CAST(ROUND(l.db * l.brutto, 2) AS DECIMAL(65,2))
                     - ROUND(CAST(ROUND(l.db * l.brutto, 2) AS DECIMAL(65,2)) * l.afakulcs
                             / (100 + l.afakulcs), 2),
                   CAST(ROUND(l.db * l.egysar, 2) AS DECIMAL(65,2)))) < 10000000000000000
        AND ABS(IF(l.bruttoalap = 'I',
                   ROUND(CAST(ROUND(l.db * l.brutto, 2) AS DECIMAL(65,2)) * l.afakulcs
                         / (100 + l.afakulcs), 2),
                   ROUND(CAST(ROUND(l.db * l.egysar, 2) AS DECIMAL(65,2)) * l.afakulcs * 0.01,
                         2))) < 10000000000000000
      GROUP BY l.szla, l.afakod
      ON DUPLICATE KEY UPDATE netto = netto + VALUES(netto), afa = afa + VALUES(afa),
        nettoft = nettoft + VALUES(nettoft), afaft = afaft + VALUES(afaft),
        sorok = sorok + VALUES(sorok);
  END IF;
END //

-- Adds one booked line to its document's row of its VAT code: the line's
-- amounts in the document's currency by the rule of vw_sorosszeg_teljes,
-- written out here as the insert trigger of szla_sor writes it (reading the
-- view for every line would make a bulk load of lines several times
-- slower), and its kept forint amounts. The parameters are the line's
-- columns in their own types, so the values are the line's. A line whose
-- header is not there, or without its forint amounts, adds nothing. Called
-- by the line trigger below only; not the program's to call.
CREATE OR REPLACE PROCEDURE szla_afa_osszeg_sor(IN pszla INT, IN pafakod INT,
    IN pdb DECIMAL(15,3), IN pegysar DECIMAL(18,6), IN pbrutto DECIMAL(18,6),
    IN pbruttoalap CHAR(1), IN pafakulcs DECIMAL(5,2), IN psornettoft DECIMAL(18,2),
    IN psorafaft DECIMAL(18,2))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_van TINYINT DEFAULT 0;
  DECLARE v_vat CHAR(3) DEFAULT NULL;
  DECLARE v_tizedes TINYINT;
  DECLARE v_alap DECIMAL(65,2);
  DECLARE v_afa DECIMAL(65,2);
  DECLARE v_netto DECIMAL(65,2);
  SELECT 1, vat INTO v_van, v_vat FROM szla WHERE szla = pszla;
  IF v_van = 1 AND psornettoft IS NOT NULL AND psorafaft IS NOT NULL THEN
    SET v_tizedes = IF(v_vat IN ('', 'HUF'), 0, 2);
    SET v_alap = ROUND(pdb * IF(pbruttoalap = 'I', pbrutto, pegysar), v_tizedes);
    SET v_afa = IF(pbruttoalap = 'I',
        ROUND(v_alap * pafakulcs / (100 + pafakulcs), v_tizedes),
        ROUND(v_alap * pafakulcs * 0.01, v_tizedes));
    SET v_netto = IF(pbruttoalap = 'I', v_alap - v_afa, v_alap);
    IF ABS(v_netto) < 10000000000000000 AND ABS(v_afa) < 10000000000000000 THEN
      INSERT INTO szla_afa_osszeg (szla, afakod, netto, afa, nettoft, afaft, sorok)
        VALUES (pszla, pafakod, v_netto, v_afa, psornettoft, psorafaft, 1)
        ON DUPLICATE KEY UPDATE netto = netto + VALUES(netto), afa = afa + VALUES(afa),
          nettoft = nettoft + VALUES(nettoft), afaft = afaft + VALUES(afaft),
          sorok = sorok + 1;
    END IF;
  END IF;
END //

-- A line written under the document mark is the booking routine's to add:
-- the line's insert trigger (szla_sor_uj), which runs just before this one,
-- read the mark with the header and left it in @pennar_sor_jel, so such a
-- line costs one comparison here and nothing more. The work of any other
-- line is a routine's, so this trigger holds no variables of its own: a
-- trigger's variables are made whenever it runs, and it runs for every line
-- of every booking. The line trigger sets the variable for every line whose
-- header is there (a line without one adds nothing anyway), and a line it
-- refused never reaches this one.
CREATE TRIGGER szla_sor_osszeg_uj AFTER INSERT ON szla_sor FOR EACH ROW
BEGIN
  IF NOT (@pennar_sor_jel <=> 1) THEN
    CALL szla_afa_osszeg_sor(NEW.szla, NEW.afakod, NEW.db, NEW.egysar, NEW.brutto,
      NEW.bruttoalap, NEW.afakulcs, NEW.sornettoft, NEW.sorafaft);
  END IF;
END //

CREATE TRIGGER szla_sor_osszeg_modosit AFTER UPDATE ON szla_sor FOR EACH ROW
BEGIN
  -- Only what the amounts depend on; a renamed item code or a line moved to
  -- another job leaves the sums as they are.
  IF NOT (NEW.szla <=> OLD.szla AND NEW.afakod <=> OLD.afakod AND NEW.db <=> OLD.db
      AND NEW.egysar <=> OLD.egysar AND NEW.brutto <=> OLD.brutto
      AND NEW.bruttoalap <=> OLD.bruttoalap AND NEW.afakulcs <=> OLD.afakulcs
      AND NEW.sornettoft <=> OLD.sornettoft AND NEW.sorafaft <=> OLD.sorafaft) THEN
    IF EXISTS (SELECT 1 FROM szla WHERE szla = OLD.szla) THEN
      CALL szla_afa_osszeg_ujra(OLD.szla);
    END IF;
    IF NEW.szla <> OLD.szla AND EXISTS (SELECT 1 FROM szla WHERE szla = NEW.szla) THEN
      CALL szla_afa_osszeg_ujra(NEW.szla);
    END IF;
  END IF;
END //

CREATE TRIGGER szla_sor_osszeg_torol AFTER DELETE ON szla_sor FOR EACH ROW
BEGIN
  IF EXISTS (SELECT 1 FROM szla WHERE szla = OLD.szla) THEN
    CALL szla_afa_osszeg_ujra(OLD.szla);
  END IF;
END //

DELIMITER ;
