-- Modification indexes that stay unique per original, claims of the online
-- report, the counter of modifications of invoices kept elsewhere, and the
-- pre-send check's text for a modification that credits too much.
-- Booked modifications get the index that was reported for them (the count
-- of the original's modifications up to them, as the views gave it); only a
-- repeated index of modifications without an original in this database is
-- made unique, so the new key holds.

UPDATE szla s
  JOIN (SELECT m.szla,
          (SELECT COUNT(*) FROM szla k
            WHERE k.eredeti = m.eredeti AND k.szla <= m.szla
              AND k.szlatip IN ('J', 'W', 'X')) AS idx
        FROM szla m
        WHERE m.eredeti > 0 AND m.konyvelve = 'I' AND m.szlatip IN ('J', 'W', 'X')) x
    ON (x.szla = s.szla)
  SET s.modositdb = x.idx;

UPDATE szla s
  JOIN (SELECT m.szla,
          ROW_NUMBER() OVER (PARTITION BY m.eredetistr ORDER BY m.szla) AS idx
        FROM szla m
        WHERE m.eredeti <= 0 AND m.konyvelve = 'I' AND m.szlatip IN ('J', 'W', 'X')) x
    ON (x.szla = s.szla)
  SET s.modositdb = x.idx;

ALTER TABLE szla
  ADD COLUMN modositas_egyedi VARCHAR(60)
    AS (IF(konyvelve = 'I' AND szlatip IN ('J', 'W', 'X') AND modositdb > 0,
           IF(eredeti > 0, CONCAT('#', eredeti), CONCAT('=', eredetistr)), NULL))
    VIRTUAL INVISIBLE,
  ADD UNIQUE KEY szla_modositas (modositas_egyedi, modositdb);

CREATE TABLE IF NOT EXISTS pirel_foglalas (
  szla INT NOT NULL,
  jel VARCHAR(64) NOT NULL,
  kapcsolat VARCHAR(100) NOT NULL DEFAULT '',
  ido DATETIME NOT NULL,
  PRIMARY KEY (szla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

CREATE TABLE IF NOT EXISTS szla_modszamlalo (
  eredetistr VARCHAR(50) NOT NULL,
  utolso INT NOT NULL DEFAULT 0,
  PRIMARY KEY (eredetistr)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

INSERT IGNORE INTO szla_modszamlalo (eredetistr, utolso)
  SELECT eredetistr, MAX(modositdb) FROM szla
  WHERE eredeti <= 0 AND konyvelve = 'I' AND szlatip IN ('J', 'W', 'X') AND eredetistr <> ''
  GROUP BY eredetistr;

INSERT IGNORE INTO pirelhiba (pirelhiba, pirelhiba_nev) VALUES
(28, 'A módosítás többet ír jóvá, mint amennyi a számlán és korábbi módosításain maradt.');
