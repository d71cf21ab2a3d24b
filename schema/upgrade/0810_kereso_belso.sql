-- The search pieces that the rows an older version wrote hold past the first
-- character of a text (the triggers of 1800_kereso.sql keep them from here
-- on). Gathered like the pieces of 0700_kereso.sql.
CREATE TABLE IF NOT EXISTS kereso_belso (
  lista CHAR(1) NOT NULL,
  harmas VARCHAR(3) NOT NULL,
  PRIMARY KEY (lista, harmas)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TEMPORARY TABLE kereso_szovegek (
  lista CHAR(1) NOT NULL,
  t VARCHAR(800) NOT NULL,
  n INT NOT NULL,
  KEY (n)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

INSERT INTO kereso_szovegek (lista, t, n)
SELECT 'S', x.t, CHAR_LENGTH(x.t)
FROM (SELECT ugyfel_nev AS t FROM szla UNION SELECT szlastr FROM szla) x
WHERE CHAR_LENGTH(x.t) >= 4;

INSERT INTO kereso_szovegek (lista, t, n)
SELECT 'C', x.t, CHAR_LENGTH(x.t)
FROM (SELECT cikkszam AS t FROM cikkszam UNION SELECT cikkszam_nev FROM cikkszam
      UNION SELECT cikkszam_nev2 FROM cikkszam UNION SELECT termekszam FROM cikkszam) x
WHERE CHAR_LENGTH(x.t) >= 4;

INSERT INTO kereso_szovegek (lista, t, n)
SELECT 'U', x.t, CHAR_LENGTH(x.t)
FROM (SELECT ugyfel_nev AS t FROM ugyfel UNION SELECT CAST(ugyfelkod AS CHAR) FROM ugyfel
      UNION SELECT emil FROM ugyfel UNION SELECT adoszam FROM ugyfel
      UNION SELECT mobil FROM ugyfel
      UNION SELECT CONCAT_WS(' ', NULLIF(szla_irsz, ''), NULLIF(szla_varos, ''),
                             NULLIF(szla_cim, '')) FROM ugyfel
      UNION SELECT csoport_nev FROM csoport UNION SELECT fiztip_nev FROM fiztip) x
WHERE CHAR_LENGTH(x.t) >= 4;

INSERT IGNORE INTO kereso_belso (lista, harmas)
SELECT DISTINCT k.lista, LOWER(SUBSTRING(k.t, s.seq, 3))
FROM seq_2_to_800 s STRAIGHT_JOIN kereso_szovegek k ON k.n >= s.seq + 2;

DROP TEMPORARY TABLE kereso_szovegek;

-- The item list looks a typed text up at the start of each searched column
-- through that column's index.
ALTER TABLE cikkszam ADD INDEX IF NOT EXISTS cikkszam_nev2 (cikkszam_nev2);
