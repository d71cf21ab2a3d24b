-- What the list searches may find: every three-character piece (lower-cased)
-- of the searched texts of the item, customer and document lists, one row
-- per list and piece. A search word with a piece missing here is held by no
-- row, so the list answers it without reading its table. Pieces are only
-- added, never removed: a piece left over from a changed row only costs a
-- search that reads the table and finds nothing. The triggers keep it in
-- the same transaction as the row they come from.
CREATE TABLE IF NOT EXISTS kereso_harmas (
  lista CHAR(1) NOT NULL,
  harmas VARCHAR(3) NOT NULL,
  PRIMARY KEY (lista, harmas)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- The pieces that some searched text holds past its first character. A word
-- whose first piece is missing here starts every text that holds it, so the
-- list finds it through index ranges of its columns (LIKE 'word%') and reads
-- nothing else. Kept like kereso_harmas, by the same triggers.
CREATE TABLE IF NOT EXISTS kereso_belso (
  lista CHAR(1) NOT NULL,
  harmas VARCHAR(3) NOT NULL,
  PRIMARY KEY (lista, harmas)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Texts every piece of which (and every inner piece) stands in the index of
-- the list: the SHA-256 of the text. Written only by sp_kereso_szovegek in
-- the same transaction as the pieces it adds, so a row here is true once
-- committed (pieces are never removed); the item triggers then skip the
-- text's pieces. A bulk load sends its texts there before it writes its
-- rows; nothing a client sets in its session lets a text skip the index.
CREATE TABLE IF NOT EXISTS kereso_szoveg (
  lista CHAR(1) NOT NULL,
  kivonat BINARY(32) NOT NULL,
  PRIMARY KEY (lista, kivonat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- The heads of the document numbers and the highest document key that bore
-- a number with that head. A head is the number without the digits at its
-- end, or without the last four of them when it ends in more (at least its
-- first character): it stands for at most ten thousand numbers of a series.
-- Every document whose number starts with a typed text has a head that
-- starts with the text or that the text starts with, so the highest key of
-- those heads bounds the keys that the document list reads newest first. A
-- key is only ever raised, and may stand above the newest key (see
-- sp_szla_szamfej): a bound left high only costs reading further. Kept by
-- the triggers of szla in the same transaction as the number.
CREATE TABLE IF NOT EXISTS szla_szamfej (
  fej_pontos VARBINARY(200) NOT NULL,
  fej VARCHAR(50) NOT NULL,
  szla_max INT NOT NULL,
  PRIMARY KEY (fej_pontos),
  KEY szla_szamfej_fej (fej)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Start-up repairs run once per program version and schema step; the first
-- workstation that claims the key runs them.
CREATE TABLE IF NOT EXISTS adatjavitas (
  kulcs VARCHAR(150) NOT NULL,
  lefutott DATETIME NOT NULL,
  PRIMARY KEY (kulcs)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

DELIMITER //
-- Nearly every piece of a new text is there already (a new document
-- number shares all but a few with the ones before it): a plain read finds
-- the missing ones first, so the usual case writes nothing and locks no
-- piece row; a booking runs this while it holds its series' counter row.
CREATE OR REPLACE PROCEDURE sp_kereso_harmas(IN plista CHAR(1), IN pszoveg TEXT)
BEGIN
  IF CHAR_LENGTH(COALESCE(pszoveg, '')) >= 3 AND EXISTS (
      SELECT 1 FROM seq_1_to_70000 s
      WHERE s.seq <= CHAR_LENGTH(pszoveg) - 2
        AND NOT EXISTS (SELECT 1 FROM kereso_harmas k
                        WHERE k.lista = plista AND k.harmas = LOWER(SUBSTRING(pszoveg, s.seq, 3))))
  THEN
    INSERT IGNORE INTO kereso_harmas (lista, harmas)
    SELECT DISTINCT plista, LOWER(SUBSTRING(pszoveg, seq, 3))
    FROM seq_1_to_70000
    WHERE seq <= CHAR_LENGTH(pszoveg) - 2;
    INSERT IGNORE INTO kereso_belso (lista, harmas)
    SELECT DISTINCT plista, LOWER(SUBSTRING(pszoveg, seq, 3))
    FROM seq_2_to_70000
    WHERE seq <= CHAR_LENGTH(pszoveg) - 2;
  END IF;
END //

-- 1 when the pieces of Pszoveg need no adding: it is shorter than a piece,
-- or sp_kereso_szovegek recorded it whole (kereso_szoveg).
CREATE OR REPLACE FUNCTION fn_kereso_kesz(plista CHAR(1), pszoveg TEXT) RETURNS TINYINT
  NOT DETERMINISTIC READS SQL DATA
BEGIN
  RETURN CHAR_LENGTH(COALESCE(pszoveg, '')) < 3
    OR EXISTS (SELECT 1 FROM kereso_szoveg
               WHERE lista = plista AND kivonat = UNHEX(SHA2(pszoveg, 256)));
END //

-- The head of a document number (see szla_szamfej): the number without
-- its last digits (0-9), at most four of them. Plain string functions, no
-- pattern: a booking runs this while it holds its series' counter row.
CREATE OR REPLACE FUNCTION fn_szamfej(pszlastr VARCHAR(50)) RETURNS VARCHAR(50) DETERMINISTIC
BEGIN
  DECLARE n INT DEFAULT CHAR_LENGTH(pszlastr);
  DECLARE k INT DEFAULT
    IF(n >= 1 AND ASCII(SUBSTRING(pszlastr, n, 1)) BETWEEN 48 AND 57,
      IF(n >= 2 AND ASCII(SUBSTRING(pszlastr, n - 1, 1)) BETWEEN 48 AND 57,
        IF(n >= 3 AND ASCII(SUBSTRING(pszlastr, n - 2, 1)) BETWEEN 48 AND 57,
          IF(n >= 4 AND ASCII(SUBSTRING(pszlastr, n - 3, 1)) BETWEEN 48 AND 57, 4, 3), 2), 1), 0);
  RETURN IF(n - k = 0, LEFT(pszlastr, 1), LEFT(pszlastr, n - k));
END //

-- A new number of a series has the head of the ones before it and a higher
-- key. The key is raised 50 past the document's, so the next numbers of
-- the head (booked while the series' counter row is held) mostly find their
-- key covered by a plain read and write nothing; the bound is looser by at
-- most those 50 keys, which a search reads in well under a millisecond.
CREATE OR REPLACE PROCEDURE sp_szla_szamfej(IN pszlastr VARCHAR(50), IN pszla INT)
BEGIN
  DECLARE f VARCHAR(50);
  IF CHAR_LENGTH(pszlastr) > 0 THEN
    SET f = fn_szamfej(pszlastr);
    IF NOT EXISTS (SELECT 1 FROM szla_szamfej
                   WHERE fej_pontos = CAST(f AS BINARY) AND szla_max >= pszla) THEN
      INSERT INTO szla_szamfej (fej_pontos, fej, szla_max)
        VALUES (CAST(f AS BINARY), f, LEAST(pszla + 50, 2147483647))
      ON DUPLICATE KEY UPDATE szla_max = GREATEST(szla_max, VALUES(szla_max));
    END IF;
  END IF;
END //

-- The customer list searches the address as one text.
CREATE OR REPLACE FUNCTION fn_ugyfel_cim(pirsz VARCHAR(255), pvaros VARCHAR(255),
                                         pcim VARCHAR(255)) RETURNS VARCHAR(800) DETERMINISTIC
BEGIN
  RETURN CONCAT_WS(' ', NULLIF(pirsz, ''), NULLIF(pvaros, ''), NULLIF(pcim, ''));
END //

-- 1 when every search piece of document number Pszlastr stands in the
-- index because a counter recorded them (szamlalo_kereso_darabok): the
-- number is exactly the text the counter of its kind, letters and year (or
-- of the continuous series) gives for Pszam, within the width the recorded
-- pieces cover, and that counter row has its pieces recorded. One key read
-- of the counter row, which the booking holds already.
CREATE OR REPLACE FUNCTION fn_szam_darabok_rogzitve(pszlastr VARCHAR(50), ptip CHAR(1),
    pbetu VARCHAR(3), pszam INT, pdatum DATE) RETURNS TINYINT
  NOT DETERMINISTIC READS SQL DATA
BEGIN
  DECLARE v_ev INT DEFAULT YEAR(pdatum);
  DECLARE v_sorozat CHAR(1);
  DECLARE v_ev_sor INT;
  IF pszlastr IS NULL OR pszam IS NULL OR pszam < 0 OR pbetu IS NULL OR v_ev IS NULL THEN
    RETURN 0;
  END IF;
  IF pszam <= 999999 AND BINARY pszlastr = BINARY CONCAT(pbetu, '-', ptip, '-', v_ev, '/',
                                                         LPAD(pszam, 6, '0')) THEN
    SET v_sorozat = ptip, v_ev_sor = v_ev;
  ELSEIF pszam <= 999999 AND BINARY pszlastr = BINARY CONCAT(pbetu, '-', v_ev, '/',
                                                            LPAD(pszam, 6, '0')) THEN
    SET v_sorozat = '*', v_ev_sor = v_ev;
  ELSEIF pszam <= 99999 AND BINARY pszlastr = BINARY CONCAT(pbetu, '/', LPAD(pszam, 5, '0')) THEN
    SET v_sorozat = '*', v_ev_sor = 0;
  ELSE
    RETURN 0;
  END IF;
  RETURN EXISTS (SELECT 1 FROM szlasorszam
                 WHERE szlatip = v_sorozat AND szlabetu = pbetu AND ev = v_ev_sor
                   AND darabok = 'I');
END //

DROP TRIGGER IF EXISTS szla_kereso_uj //
CREATE TRIGGER szla_kereso_uj AFTER INSERT ON szla FOR EACH ROW
BEGIN
  -- The customer's own name is in the document list's pieces already (the
  -- customer's triggers put it there); only another name is looked up.
  IF NOT (BINARY NEW.ugyfel_nev <=> BINARY (SELECT u.ugyfel_nev FROM ugyfel u
                                            WHERE u.ugyfel = NEW.ugyfel)) THEN
    CALL sp_kereso_harmas('S', NEW.ugyfel_nev);
  END IF;
  -- A new document mostly has no number yet: nothing to record for it.
  IF CHAR_LENGTH(NEW.szlastr) > 0 THEN
    CALL sp_kereso_harmas('S', NEW.szlastr);
    CALL sp_szla_szamfej(NEW.szlastr, NEW.szla);
  END IF;
END //
DROP TRIGGER IF EXISTS szla_kereso_modosit //
CREATE TRIGGER szla_kereso_modosit AFTER UPDATE ON szla FOR EACH ROW
BEGIN
  IF NOT (BINARY NEW.ugyfel_nev <=> BINARY OLD.ugyfel_nev)
     AND NOT (BINARY NEW.ugyfel_nev <=> BINARY (SELECT u.ugyfel_nev FROM ugyfel u
                                                WHERE u.ugyfel = NEW.ugyfel)) THEN
    CALL sp_kereso_harmas('S', NEW.ugyfel_nev);
  END IF;
  IF NOT (BINARY NEW.szlastr <=> BINARY OLD.szlastr) THEN
    -- A number whose pieces its counter recorded (szla_sorszam_kiad_zar
    -- names it) is not looked up; its head is kept all the same. The name
    -- in the session variable is only a hint: the counter row is read to
    -- see that it did record them, so a client setting the variable skips
    -- nothing.
    IF NOT (BINARY NEW.szlastr <=> BINARY @pennar_szam_darabok
            AND fn_szam_darabok_rogzitve(NEW.szlastr, NEW.szlatip, NEW.szlabetu, NEW.szlaszam,
                                         NEW.dat_kiadva)) THEN
      CALL sp_kereso_harmas('S', NEW.szlastr);
    END IF;
    CALL sp_szla_szamfej(NEW.szlastr, NEW.szla);
  END IF;
END //

DROP TRIGGER IF EXISTS cikkszam_kereso_uj //
CREATE TRIGGER cikkszam_kereso_uj AFTER INSERT ON cikkszam FOR EACH ROW
BEGIN
  -- A text a bulk load sent to sp_kereso_szovegek has its pieces already
  -- (one key read of kereso_szoveg instead of a read per piece).
  IF NOT fn_kereso_kesz('C', NEW.cikkszam) THEN
    CALL sp_kereso_harmas('C', NEW.cikkszam);
  END IF;
  IF NOT fn_kereso_kesz('C', NEW.cikkszam_nev) THEN
    CALL sp_kereso_harmas('C', NEW.cikkszam_nev);
  END IF;
  IF NOT fn_kereso_kesz('C', NEW.cikkszam_nev2) THEN
    CALL sp_kereso_harmas('C', NEW.cikkszam_nev2);
  END IF;
  IF NOT fn_kereso_kesz('C', NEW.termekszam) THEN
    CALL sp_kereso_harmas('C', NEW.termekszam);
  END IF;
END //
DROP TRIGGER IF EXISTS cikkszam_kereso_modosit //
CREATE TRIGGER cikkszam_kereso_modosit AFTER UPDATE ON cikkszam FOR EACH ROW
BEGIN
  -- As for new rows: only a changed text not known whole.
  IF NOT (BINARY NEW.cikkszam <=> BINARY OLD.cikkszam) AND NOT fn_kereso_kesz('C', NEW.cikkszam) THEN
    CALL sp_kereso_harmas('C', NEW.cikkszam);
  END IF;
  IF NOT (BINARY NEW.cikkszam_nev <=> BINARY OLD.cikkszam_nev)
     AND NOT fn_kereso_kesz('C', NEW.cikkszam_nev) THEN
    CALL sp_kereso_harmas('C', NEW.cikkszam_nev);
  END IF;
  IF NOT (BINARY NEW.cikkszam_nev2 <=> BINARY OLD.cikkszam_nev2)
     AND NOT fn_kereso_kesz('C', NEW.cikkszam_nev2) THEN
    CALL sp_kereso_harmas('C', NEW.cikkszam_nev2);
  END IF;
  IF NOT (BINARY NEW.termekszam <=> BINARY OLD.termekszam)
     AND NOT fn_kereso_kesz('C', NEW.termekszam) THEN
    CALL sp_kereso_harmas('C', NEW.termekszam);
  END IF;
END //

DROP TRIGGER IF EXISTS ugyfel_kereso_uj //
CREATE TRIGGER ugyfel_kereso_uj AFTER INSERT ON ugyfel FOR EACH ROW
BEGIN
  -- The name goes into the document list's pieces too: the documents made
  -- for the customer carry it, and their trigger then needs no look-up.
  CALL sp_kereso_harmas('U', NEW.ugyfel_nev);
  CALL sp_kereso_harmas('S', NEW.ugyfel_nev);
  CALL sp_kereso_harmas('U', CAST(NEW.ugyfelkod AS CHAR));
  CALL sp_kereso_harmas('U', NEW.emil);
  CALL sp_kereso_harmas('U', NEW.adoszam);
  CALL sp_kereso_harmas('U', NEW.mobil);
  CALL sp_kereso_harmas('U', fn_ugyfel_cim(NEW.szla_irsz, NEW.szla_varos, NEW.szla_cim));
END //
DROP TRIGGER IF EXISTS ugyfel_kereso_modosit //
CREATE TRIGGER ugyfel_kereso_modosit AFTER UPDATE ON ugyfel FOR EACH ROW
BEGIN
  IF NOT (BINARY NEW.ugyfel_nev <=> BINARY OLD.ugyfel_nev) THEN
    CALL sp_kereso_harmas('U', NEW.ugyfel_nev);
    CALL sp_kereso_harmas('S', NEW.ugyfel_nev);
  END IF;
  IF NEW.ugyfelkod <> OLD.ugyfelkod THEN
    CALL sp_kereso_harmas('U', CAST(NEW.ugyfelkod AS CHAR));
  END IF;
  IF NOT (BINARY NEW.emil <=> BINARY OLD.emil) THEN
    CALL sp_kereso_harmas('U', NEW.emil);
  END IF;
  IF NOT (BINARY NEW.adoszam <=> BINARY OLD.adoszam) THEN
    CALL sp_kereso_harmas('U', NEW.adoszam);
  END IF;
  IF NOT (BINARY NEW.mobil <=> BINARY OLD.mobil) THEN
    CALL sp_kereso_harmas('U', NEW.mobil);
  END IF;
  IF NOT (BINARY fn_ugyfel_cim(NEW.szla_irsz, NEW.szla_varos, NEW.szla_cim)
          <=> BINARY fn_ugyfel_cim(OLD.szla_irsz, OLD.szla_varos, OLD.szla_cim)) THEN
    CALL sp_kereso_harmas('U', fn_ugyfel_cim(NEW.szla_irsz, NEW.szla_varos, NEW.szla_cim));
  END IF;
END //

-- The customer list shows and searches the names of the group and of the
-- payment type too.
DROP TRIGGER IF EXISTS csoport_kereso_uj //
CREATE TRIGGER csoport_kereso_uj AFTER INSERT ON csoport FOR EACH ROW
BEGIN
  CALL sp_kereso_harmas('U', NEW.csoport_nev);
END //
DROP TRIGGER IF EXISTS csoport_kereso_modosit //
CREATE TRIGGER csoport_kereso_modosit AFTER UPDATE ON csoport FOR EACH ROW
BEGIN
  CALL sp_kereso_harmas('U', NEW.csoport_nev);
END //
DROP TRIGGER IF EXISTS fiztip_kereso_uj //
CREATE TRIGGER fiztip_kereso_uj AFTER INSERT ON fiztip FOR EACH ROW
BEGIN
  CALL sp_kereso_harmas('U', NEW.fiztip_nev);
END //
DROP TRIGGER IF EXISTS fiztip_kereso_modosit //
CREATE TRIGGER fiztip_kereso_modosit AFTER UPDATE ON fiztip FOR EACH ROW
BEGIN
  CALL sp_kereso_harmas('U', NEW.fiztip_nev);
END //
DELIMITER ;

-- The number pieces of the counters made before the triggers' tables (the
-- installation's own counters) or by an older version.
CALL szamlalo_kereso_mind();
