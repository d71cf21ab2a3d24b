-- Search pieces of rows written in bulk. A bulk load (the item import) sends
-- the texts of the rows it is about to write here, in the same transaction:
-- their pieces are added once for the whole statement, and each text is
-- recorded whole (kereso_szoveg), so the item triggers of 1800_kereso.sql
-- find it there with one key read instead of reading every piece. What a
-- client sends can only add pieces; a row whose text was not sent gets its
-- pieces from the triggers as any other.

DROP PROCEDURE IF EXISTS sp_kereso_darabok;

DELIMITER //
-- Adds to the pieces of List (and to its inner pieces, those past a text's
-- first character) every piece of the texts of Szovegek (a JSON array of
-- texts), and records each text whole. Like sp_kereso_harmas, a plain read
-- finds the missing pieces first, so pieces already there are neither
-- written nor locked; the pieces are told apart by the index's own
-- collation, as its key tells them apart.
CREATE OR REPLACE PROCEDURE sp_kereso_szovegek(IN plista CHAR(1), IN pszovegek LONGTEXT)
BEGIN
  DECLARE v_harmas VARCHAR(3);
  DECLARE v_belso TINYINT;
  DECLARE v_vege TINYINT DEFAULT 0;
  DECLARE c CURSOR FOR
    SELECT DISTINCT p.h, 0
    FROM (SELECT LOWER(SUBSTRING(j.t, s.seq, 3)) COLLATE utf8mb4_hungarian_ci AS h
          FROM JSON_TABLE(COALESCE(pszovegek, '[]'), '$[*]'
                          COLUMNS (t VARCHAR(800) CHARACTER SET utf8mb4 PATH '$')) j
          JOIN seq_1_to_70000 s ON (s.seq <= CHAR_LENGTH(j.t) - 2)) p
    WHERE NOT EXISTS (SELECT 1 FROM kereso_harmas k
                      WHERE k.lista = plista AND k.harmas = p.h)
    UNION ALL
    SELECT DISTINCT p.h, 1
    FROM (SELECT LOWER(SUBSTRING(j.t, s.seq, 3)) COLLATE utf8mb4_hungarian_ci AS h
          FROM JSON_TABLE(COALESCE(pszovegek, '[]'), '$[*]'
                          COLUMNS (t VARCHAR(800) CHARACTER SET utf8mb4 PATH '$')) j
          JOIN seq_2_to_70000 s ON (s.seq <= CHAR_LENGTH(j.t) - 2)) p
    WHERE NOT EXISTS (SELECT 1 FROM kereso_belso k
                      WHERE k.lista = plista AND k.harmas = p.h);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_vege = 1;
  IF plista IS NULL OR plista NOT IN ('C', 'S', 'U') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Ismeretlen keresőlista.';
  END IF;
  OPEN c;
  darab: LOOP
    FETCH c INTO v_harmas, v_belso;
    IF v_vege THEN
      LEAVE darab;
    END IF;
    IF v_belso THEN
      INSERT IGNORE INTO kereso_belso (lista, harmas) VALUES (plista, v_harmas);
    ELSE
      INSERT IGNORE INTO kereso_harmas (lista, harmas) VALUES (plista, v_harmas);
    END IF;
  END LOOP;
  CLOSE c;
  INSERT IGNORE INTO kereso_szoveg (lista, kivonat)
  SELECT DISTINCT plista, UNHEX(SHA2(j.t, 256))
  FROM JSON_TABLE(COALESCE(pszovegek, '[]'), '$[*]'
                  COLUMNS (t VARCHAR(800) CHARACTER SET utf8mb4 PATH '$')) j
  WHERE CHAR_LENGTH(j.t) >= 3;
END //
DELIMITER ;
