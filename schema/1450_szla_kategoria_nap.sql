-- The booked lines' forint net per issue day, kind and item category
-- (szla_kategoria_nap) follows the documents, their lines and the items in
-- the statement that changes them, so the sums are committed or rolled back
-- with it.
--
-- A line counts while its document is booked, dated and not cancelled,
-- under the category its item has now (an empty one for a code no item
-- has). So the header's trigger adds a document's lines as it is booked and
-- takes them away as it is cancelled (its cancelling document counts under
-- its own kind); a booked document whose issue day or kind changes later has
-- them moved. The item renumbering changes booked lines' codes: the line's
-- trigger moves such a line from its old code's category to its new one's.
-- An item that comes, goes, changes its category or its code moves the lines
-- of its code from the category they counted under to the one they count
-- under now.
--
-- Each connection adds to and takes from the row of its own slot
-- (CONNECTION_ID() % 16), so concurrent bookings of one day, kind and
-- category do not queue on one row; a slot's row may go below zero when it
-- takes away what another connection added, and only a day's slots together
-- mean anything.
--
-- A booked header that comes in with its lines already there (a backup
-- coming back, a bulk load) brings this table's own rows, or has them made
-- by running schema/upgrade/4500_szla_kategoria_nap.sql once more.
--
-- The header's part is in the header's one trigger for its kept sums,
-- szla_osszeg_fej (schema/1430_szla_nap_osszeg.sql): a trigger run costs
-- every booking, so the header keeps one.
DROP TRIGGER IF EXISTS szla_kategoria_nap_fej;
DROP TRIGGER IF EXISTS szla_sor_kategoria_nap_modosit;
DROP TRIGGER IF EXISTS cikkszam_kategoria_nap_uj;
DROP TRIGGER IF EXISTS cikkszam_kategoria_nap_modosit;
DROP TRIGGER IF EXISTS cikkszam_kategoria_nap_torol;

DELIMITER //

-- Adds (psign 1) or takes away (psign -1) the booked lines of document
-- pszla under the given day and kind, each under its item's category. Not
-- the program's to call. The lines are summed per category first: a
-- document's lines share few categories, and each row is then written
-- once instead of once a line.
CREATE OR REPLACE PROCEDURE szla_kategoria_nap_ad(IN pszla INT, IN pnap DATE,
    IN pszlatip CHAR(1), IN psign INT)
  MODIFIES SQL DATA
BEGIN
  INSERT INTO szla_kategoria_nap (nap, szlatip, kategoria, resz, nettoft, sorok)
    SELECT pnap, pszlatip, COALESCE(c.kategoria, ''), CONNECTION_ID() % 16,
        psign * SUM(COALESCE(l.sornettoft, 0)), psign * COUNT(*)
    FROM szla_sor l LEFT JOIN cikkszam c ON (c.cikkszam = l.cikkszam)
    WHERE l.szla = pszla
    GROUP BY COALESCE(c.kategoria, '')
    ON DUPLICATE KEY UPDATE
      szla_kategoria_nap.nettoft = szla_kategoria_nap.nettoft + VALUES(nettoft),
      szla_kategoria_nap.sorok = szla_kategoria_nap.sorok + VALUES(sorok);
END //

-- The same for one booked line of document pszla with item code pcikkszam
-- and forint net pnettoft, when the document counts. Not the program's to
-- call.
CREATE OR REPLACE PROCEDURE szla_kategoria_nap_sor(IN pszla INT, IN pcikkszam VARCHAR(15),
    IN pnettoft DECIMAL(18,2), IN psign INT)
  MODIFIES SQL DATA
BEGIN
  INSERT INTO szla_kategoria_nap (nap, szlatip, kategoria, resz, nettoft, sorok)
    SELECT h.dat_kiadva, h.szlatip,
        COALESCE((SELECT c.kategoria FROM cikkszam c WHERE c.cikkszam = pcikkszam), ''),
        CONNECTION_ID() % 16, psign * COALESCE(pnettoft, 0), psign
    FROM szla h
    WHERE h.szla = pszla AND h.konyvelve = 'I' AND h.dat_kiadva IS NOT NULL
      AND h.storno = 'N'
    ON DUPLICATE KEY UPDATE
      szla_kategoria_nap.nettoft = szla_kategoria_nap.nettoft + VALUES(nettoft),
      szla_kategoria_nap.sorok = szla_kategoria_nap.sorok + VALUES(sorok);
END //

-- Moves the counted lines of item code pcikkszam from category pregi to
-- category puj (the item's lines, found by their code). Not the program's
-- to call.
CREATE OR REPLACE PROCEDURE szla_kategoria_nap_cikk(IN pcikkszam VARCHAR(15),
    IN pregi VARCHAR(10), IN puj VARCHAR(10))
  MODIFIES SQL DATA
BEGIN
  IF NOT (pregi = puj) THEN
    INSERT INTO szla_kategoria_nap (nap, szlatip, kategoria, resz, nettoft, sorok)
      SELECT h.dat_kiadva, h.szlatip, k.kategoria, CONNECTION_ID() % 16,
          k.elojel * COALESCE(l.sornettoft, 0), k.elojel
      FROM szla_sor l JOIN szla h ON (h.szla = l.szla)
        JOIN (SELECT pregi AS kategoria, -1 AS elojel UNION ALL SELECT puj, 1) k
      WHERE l.cikkszam = pcikkszam AND h.konyvelve = 'I' AND h.dat_kiadva IS NOT NULL
        AND h.storno = 'N'
      ON DUPLICATE KEY UPDATE
        szla_kategoria_nap.nettoft = szla_kategoria_nap.nettoft + VALUES(nettoft),
        szla_kategoria_nap.sorok = szla_kategoria_nap.sorok + VALUES(sorok);
  END IF;
END //

-- A booked line whose code or forint net changes (the item renumbering, an
-- older line's empty forint amount filled) is taken away from its row and
-- added to its new one. The job number changes nothing here.
CREATE TRIGGER szla_sor_kategoria_nap_modosit AFTER UPDATE ON szla_sor FOR EACH ROW
BEGIN
  IF NOT (NEW.szla <=> OLD.szla AND BINARY NEW.cikkszam = BINARY OLD.cikkszam
      AND NEW.sornettoft <=> OLD.sornettoft) THEN
    CALL szla_kategoria_nap_sor(OLD.szla, OLD.cikkszam, OLD.sornettoft, -1);
    CALL szla_kategoria_nap_sor(NEW.szla, NEW.cikkszam, NEW.sornettoft, 1);
  END IF;
END //

-- Lines whose code had no item count under an empty category until an item
-- takes that code.
CREATE TRIGGER cikkszam_kategoria_nap_uj AFTER INSERT ON cikkszam FOR EACH ROW
BEGIN
  CALL szla_kategoria_nap_cikk(NEW.cikkszam, '', NEW.kategoria);
END //

-- A new category moves the item's lines; a new code leaves the old code's
-- lines without an item (the renumbering moves them next, line by line) and
-- brings the new code's lines, if any, under the item's category.
CREATE TRIGGER cikkszam_kategoria_nap_modosit AFTER UPDATE ON cikkszam FOR EACH ROW
BEGIN
  IF BINARY NEW.cikkszam = BINARY OLD.cikkszam THEN
    CALL szla_kategoria_nap_cikk(NEW.cikkszam, OLD.kategoria, NEW.kategoria);
  ELSE
    CALL szla_kategoria_nap_cikk(OLD.cikkszam, OLD.kategoria, '');
    CALL szla_kategoria_nap_cikk(NEW.cikkszam, '', NEW.kategoria);
  END IF;
END //

CREATE TRIGGER cikkszam_kategoria_nap_torol AFTER DELETE ON cikkszam FOR EACH ROW
BEGIN
  CALL szla_kategoria_nap_cikk(OLD.cikkszam, OLD.kategoria, '');
END //

DELIMITER ;
