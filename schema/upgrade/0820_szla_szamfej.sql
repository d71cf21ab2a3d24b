-- The heads of the document numbers that an older version wrote, each with
-- the highest key that bore it (the triggers of 1800_kereso.sql keep the
-- table from here on; the head is the one of fn_szamfej there).
CREATE TABLE IF NOT EXISTS szla_szamfej (
  fej_pontos VARBINARY(200) NOT NULL,
  fej VARCHAR(50) NOT NULL,
  szla_max INT NOT NULL,
  PRIMARY KEY (fej_pontos),
  KEY szla_szamfej_fej (fej)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

INSERT INTO szla_szamfej (fej_pontos, fej, szla_max)
SELECT CAST(x.fej AS BINARY), MAX(x.fej), MAX(x.szla)
FROM (SELECT IF(CHAR_LENGTH(h.fej) = 0, LEFT(h.szlastr, 1), h.fej) AS fej, h.szla
      FROM (SELECT szla, szlastr, LEFT(szlastr, CHAR_LENGTH(szlastr) - LEAST(4,
                     CHAR_LENGTH(szlastr) - CHAR_LENGTH(REGEXP_REPLACE(szlastr, '[0-9]+$', ''))))
                   AS fej
            FROM szla WHERE CHAR_LENGTH(szlastr) > 0) h) x
GROUP BY CAST(x.fej AS BINARY)
ON DUPLICATE KEY UPDATE szla_max = GREATEST(szla_max, VALUES(szla_max));
