-- The customers' names among the document list's search pieces: a new
-- document that carries its customer's current name looks up none of its
-- pieces (the customers' triggers of 1800_kereso.sql add them from here
-- on). Gathered like the pieces of 0700_kereso.sql.
CREATE TEMPORARY TABLE kereso_nevek (
  t VARCHAR(800) NOT NULL,
  n INT NOT NULL,
  KEY (n)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

INSERT INTO kereso_nevek (t, n)
SELECT DISTINCT ugyfel_nev, CHAR_LENGTH(ugyfel_nev) FROM ugyfel
WHERE CHAR_LENGTH(ugyfel_nev) >= 3;

INSERT IGNORE INTO kereso_harmas (lista, harmas)
SELECT DISTINCT 'S', LOWER(SUBSTRING(k.t, s.seq, 3))
FROM seq_1_to_800 s STRAIGHT_JOIN kereso_nevek k ON k.n >= s.seq + 2;

INSERT IGNORE INTO kereso_belso (lista, harmas)
SELECT DISTINCT 'S', LOWER(SUBSTRING(k.t, s.seq, 3))
FROM seq_2_to_800 s STRAIGHT_JOIN kereso_nevek k ON k.n >= s.seq + 2;

DROP TEMPORARY TABLE kereso_nevek;
