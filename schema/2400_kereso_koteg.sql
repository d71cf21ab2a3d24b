-- Search pieces of rows written in bulk. A bulk load (the item import)
-- writes its rows with @pennar_kereso_koteg set, so the item triggers of
-- 1800_kereso.sql add no pieces row by row; after each statement it sends
-- the distinct pieces of the texts it wrote here, in the same transaction.

DELIMITER //
-- Adds to the pieces of List those of Harmas (a JSON array of the
-- three-character pieces, lower-cased) and to its inner pieces those of
-- Belso (the pieces that stand past a text's first character). Like
-- sp_kereso_harmas, a plain read finds the missing ones first, so pieces
-- already there are neither written nor locked.
CREATE OR REPLACE PROCEDURE sp_kereso_darabok(IN plista CHAR(1), IN pharmas LONGTEXT,
                                              IN pbelso LONGTEXT)
BEGIN
  DECLARE v_harmas VARCHAR(3);
  DECLARE v_belso TINYINT;
  DECLARE v_vege TINYINT DEFAULT 0;
  DECLARE c CURSOR FOR
    SELECT j.h, 0 FROM JSON_TABLE(COALESCE(pharmas, '[]'), '$[*]'
                                  COLUMNS (h VARCHAR(3) CHARACTER SET utf8mb4 PATH '$')) j
    WHERE CHAR_LENGTH(j.h) = 3
      AND NOT EXISTS (SELECT 1 FROM kereso_harmas k
                      WHERE k.lista = plista AND k.harmas = j.h COLLATE utf8mb4_hungarian_ci)
    UNION ALL
    SELECT j.h, 1 FROM JSON_TABLE(COALESCE(pbelso, '[]'), '$[*]'
                                  COLUMNS (h VARCHAR(3) CHARACTER SET utf8mb4 PATH '$')) j
    WHERE CHAR_LENGTH(j.h) = 3
      AND NOT EXISTS (SELECT 1 FROM kereso_belso k
                      WHERE k.lista = plista AND k.harmas = j.h COLLATE utf8mb4_hungarian_ci);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_vege = 1;
  OPEN c;
  darab: LOOP
    FETCH c INTO v_harmas, v_belso;
    IF v_vege THEN
      LEAVE darab;
    END IF;
    IF v_belso THEN
      INSERT IGNORE INTO kereso_belso (lista, harmas) VALUES (plista, LOWER(v_harmas));
    ELSE
      INSERT IGNORE INTO kereso_harmas (lista, harmas) VALUES (plista, LOWER(v_harmas));
    END IF;
  END LOOP;
  CLOSE c;
END //
DELIMITER ;
