-- The forint sums per issue day and kind of the booked, dated documents
-- (szla_nap_osszeg) follow the documents' kept sums per VAT code
-- (szla_afa_osszeg) in the statement that books or changes a document, so
-- they are committed or rolled back with it.
--
-- A document counts from the update that books it: its booked lines and
-- their kept sums are all in place then (the booked lines' insert trigger
-- refuses a booked header, so no line and no kept sum is added to a booked
-- document), and its issue date is final. So the header's trigger adds the
-- document's kept sums, whichever routine books; a booked document whose
-- issue date or kind changes later has them moved from the old row to the
-- new one. The one writer that changes a booked document's kept sums,
-- szla_afa_osszeg_ujra (a booked line changed or removed by a repair),
-- takes the document's old sums away and adds its new ones.
--
-- Each connection adds to and takes from the row of its own slot
-- (CONNECTION_ID() % 16), so concurrent bookings of one day and kind do
-- not queue on one row; a slot's row may even go below zero when it takes
-- away what another connection added, and only a day's slots together
-- mean anything.
--
-- A booked header that comes in with its kept sums already there (a backup
-- coming back, a bulk load) brings this table's own rows, or has them made
-- by running schema/upgrade/4200_szla_nap_osszeg.sql once more.
DROP TRIGGER IF EXISTS szla_nap_osszeg_fej;
DROP TRIGGER IF EXISTS szla_osszeg_fej;

DELIMITER //

-- Adds (psign 1) or takes away (psign -1) the kept sums of document pszla,
-- and the document itself, under the given day and kind. Not the
-- program's to call.
CREATE OR REPLACE PROCEDURE szla_nap_osszeg_ad(IN pszla INT, IN pnap DATE, IN pszlatip CHAR(1),
    IN psign INT)
  MODIFIES SQL DATA
BEGIN
  INSERT INTO szla_nap_osszeg (nap, szlatip, resz, nettoft, afaft, bizonylatok)
    SELECT pnap, pszlatip, CONNECTION_ID() % 16, psign * COALESCE(SUM(o.nettoft), 0),
        psign * COALESCE(SUM(o.afaft), 0), psign
    FROM szla_afa_osszeg o
    WHERE o.szla = pszla
    ON DUPLICATE KEY UPDATE nettoft = nettoft + VALUES(nettoft),
      afaft = afaft + VALUES(afaft), bizonylatok = bizonylatok + VALUES(bizonylatok);
END //

-- A header counts while it is booked and dated, in its issue day's and
-- kind's row here and in its issue month's, kind's and site's rows of the
-- sums per item (szla_cikk_honap_ad of 1420_szla_cikk_honap.sql): one
-- trigger for both, as every booking runs it. Any other update (a payment,
-- a mark, the cancelled flag) compares five columns and does nothing more;
-- a booked document moved to another day of the same month, or to another
-- site, is taken away from both and added again (the same sums).
CREATE TRIGGER szla_osszeg_fej AFTER UPDATE ON szla FOR EACH ROW
BEGIN
  IF NOT (NEW.konyvelve <=> OLD.konyvelve AND NEW.dat_kiadva <=> OLD.dat_kiadva
      AND BINARY NEW.szlatip = BINARY OLD.szlatip AND NEW.szla <=> OLD.szla
      AND NEW.telephely <=> OLD.telephely) THEN
    IF OLD.konyvelve = 'I' AND OLD.dat_kiadva IS NOT NULL THEN
      CALL szla_cikk_honap_ad(OLD.szla, fn_honap_eleje(OLD.dat_kiadva), OLD.szlatip,
        OLD.telephely, -1);
      CALL szla_nap_osszeg_ad(OLD.szla, OLD.dat_kiadva, OLD.szlatip, -1);
    END IF;
    IF NEW.konyvelve = 'I' AND NEW.dat_kiadva IS NOT NULL THEN
      CALL szla_cikk_honap_ad(NEW.szla, fn_honap_eleje(NEW.dat_kiadva), NEW.szlatip,
        NEW.telephely, 1);
      CALL szla_nap_osszeg_ad(NEW.szla, NEW.dat_kiadva, NEW.szlatip, 1);
    END IF;
  END IF;
  -- The lines' forint net per day, kind and category
  -- (szla_kategoria_nap_ad, schema/1450_szla_kategoria_nap.sql) counts
  -- only documents that are not cancelled.
  IF NOT (NEW.konyvelve <=> OLD.konyvelve AND NEW.storno <=> OLD.storno
      AND NEW.dat_kiadva <=> OLD.dat_kiadva AND BINARY NEW.szlatip = BINARY OLD.szlatip
      AND NEW.szla <=> OLD.szla) THEN
    IF OLD.konyvelve = 'I' AND OLD.dat_kiadva IS NOT NULL AND OLD.storno = 'N' THEN
      CALL szla_kategoria_nap_ad(OLD.szla, OLD.dat_kiadva, OLD.szlatip, -1);
    END IF;
    IF NEW.konyvelve = 'I' AND NEW.dat_kiadva IS NOT NULL AND NEW.storno = 'N' THEN
      CALL szla_kategoria_nap_ad(NEW.szla, NEW.dat_kiadva, NEW.szlatip, 1);
    END IF;
  END IF;
END //

DELIMITER ;
