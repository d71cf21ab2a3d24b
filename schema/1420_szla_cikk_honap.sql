-- The sums per issue month, kind, site, item code and name of the booked
-- lines of booked documents (szla_cikk_honap) follow the documents as they
-- are booked and changed, in the statement that books or changes them, so
-- the sums are committed or rolled back with it.
--
-- A document's lines count from the update that books it: its booked lines
-- are all in place then (a booked document takes no more lines and loses
-- none), and its issue date is final (a draft is dated when it is numbered,
-- after its lines have moved). So the header's trigger (szla_osszeg_fej of
-- 1430_szla_nap_osszeg.sql, which keeps the day sums too) adds them, whichever
-- routine books: a new document booked in one call, a draft, a draft that
-- already held booked lines, a modifying or cancelling document. A booked
-- document whose issue month, kind or site changes later (a kind whose
-- booked documents stay editable) has its lines moved from the old row to
-- the new one. The item renumbering changes booked lines' codes and names:
-- the line's trigger moves such a line's figures.
--
-- A booked header that comes in with its lines already there (a backup
-- coming back, a bulk load) brings the sums' own rows, or has them made by
-- running schema/upgrade/3810_szla_cikk_honap.sql once more.
DROP TRIGGER IF EXISTS szla_cikk_honap_fej;
DROP TRIGGER IF EXISTS szla_sor_cikk_honap_modosit;

DELIMITER //

-- Adds (psign 1) or takes away (psign -1) the booked lines of document
-- pszla under the given month, kind and site; rows left with no line go.
-- Not the program's to call. Line by line, not grouped first: lines of one
-- row meet in the row's key as the grouping would have put them together,
-- and the statement, run with every booking, needs no temporary table.
CREATE OR REPLACE PROCEDURE szla_cikk_honap_ad(IN pszla INT, IN phonap DATE,
    IN pszlatip CHAR(1), IN ptelephely INT, IN psign INT)
  MODIFIES SQL DATA
BEGIN
  INSERT INTO szla_cikk_honap (honap, szlatip, telephely, cikkszam, cikkszam_nev, db, nettoft,
      afaft, sorok)
    SELECT phonap, pszlatip, ptelephely, l.cikkszam, l.cikkszam_nev, psign * l.db,
        psign * COALESCE(l.sornettoft, 0), psign * COALESCE(l.sorafaft, 0), psign
    FROM szla_sor l
    WHERE l.szla = pszla
    ON DUPLICATE KEY UPDATE szla_cikk_honap.db = szla_cikk_honap.db + VALUES(db),
      szla_cikk_honap.nettoft = szla_cikk_honap.nettoft + VALUES(nettoft),
      szla_cikk_honap.afaft = szla_cikk_honap.afaft + VALUES(afaft),
      szla_cikk_honap.sorok = szla_cikk_honap.sorok + VALUES(sorok);
  IF psign < 0 THEN
    DELETE FROM szla_cikk_honap
      WHERE honap = phonap AND szlatip = pszlatip AND telephely = ptelephely AND sorok = 0;
  END IF;
END //

-- The same for one line.
CREATE OR REPLACE PROCEDURE szla_cikk_honap_sor(IN phonap DATE, IN pszlatip CHAR(1),
    IN ptelephely INT, IN pcikkszam VARCHAR(15), IN pnev VARCHAR(50), IN pdb DECIMAL(15,3),
    IN pnettoft DECIMAL(18,2), IN pafaft DECIMAL(18,2), IN psign INT)
  MODIFIES SQL DATA
BEGIN
  INSERT INTO szla_cikk_honap (honap, szlatip, telephely, cikkszam, cikkszam_nev, db, nettoft,
      afaft, sorok)
    VALUES (phonap, pszlatip, ptelephely, pcikkszam, pnev, psign * pdb,
      psign * COALESCE(pnettoft, 0), psign * COALESCE(pafaft, 0), psign)
    ON DUPLICATE KEY UPDATE db = db + VALUES(db), nettoft = nettoft + VALUES(nettoft),
      afaft = afaft + VALUES(afaft), sorok = sorok + VALUES(sorok);
  IF psign < 0 THEN
    DELETE FROM szla_cikk_honap
      WHERE honap = phonap AND szlatip = pszlatip AND telephely = ptelephely
        AND cikkszam = pcikkszam AND cikkszam_nev = pnev AND sorok = 0;
  END IF;
END //

-- The first day of a date's month.
CREATE OR REPLACE FUNCTION fn_honap_eleje(pdatum DATE) RETURNS DATE
  DETERMINISTIC NO SQL
BEGIN
  RETURN pdatum - INTERVAL (DAYOFMONTH(pdatum) - 1) DAY;
END //

-- A booked line whose code, name or figures change (the item renumbering,
-- an older line's empty forint amounts filled) is taken away from its row
-- and added to its new one. The job number changes nothing here.
CREATE TRIGGER szla_sor_cikk_honap_modosit AFTER UPDATE ON szla_sor FOR EACH ROW
BEGIN
  DECLARE v_konyvelve CHAR(1) DEFAULT NULL;
  DECLARE v_datum DATE DEFAULT NULL;
  DECLARE v_tip CHAR(1) DEFAULT NULL;
  DECLARE v_telephely INT DEFAULT NULL;
  IF NOT (NEW.szla <=> OLD.szla AND BINARY NEW.cikkszam = BINARY OLD.cikkszam
      AND BINARY NEW.cikkszam_nev = BINARY OLD.cikkszam_nev AND NEW.db <=> OLD.db
      AND NEW.sornettoft <=> OLD.sornettoft AND NEW.sorafaft <=> OLD.sorafaft) THEN
    SELECT konyvelve, dat_kiadva, szlatip, telephely
      INTO v_konyvelve, v_datum, v_tip, v_telephely
      FROM szla WHERE szla = OLD.szla;
    IF v_konyvelve = 'I' AND v_datum IS NOT NULL THEN
      CALL szla_cikk_honap_sor(fn_honap_eleje(v_datum), v_tip, v_telephely, OLD.cikkszam,
        OLD.cikkszam_nev, OLD.db, OLD.sornettoft, OLD.sorafaft, -1);
    END IF;
    IF NEW.szla <> OLD.szla THEN
      SET v_konyvelve = NULL;
      SELECT konyvelve, dat_kiadva, szlatip, telephely
        INTO v_konyvelve, v_datum, v_tip, v_telephely
        FROM szla WHERE szla = NEW.szla;
    END IF;
    IF v_konyvelve = 'I' AND v_datum IS NOT NULL THEN
      CALL szla_cikk_honap_sor(fn_honap_eleje(v_datum), v_tip, v_telephely, NEW.cikkszam,
        NEW.cikkszam_nev, NEW.db, NEW.sornettoft, NEW.sorafaft, 1);
    END IF;
  END IF;
END //

DELIMITER ;
