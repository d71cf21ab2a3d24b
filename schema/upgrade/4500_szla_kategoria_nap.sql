-- The booked lines' forint net per issue day, kind and item category, which
-- the revenue by category chart reads for its period. A database made
-- before gets the table and its rows here, by the rule its triggers follow
-- from now on (1450_szla_kategoria_nap.sql, applied again after the steps):
-- every line of a booked, dated document not cancelled, under its header's
-- issue day and kind and its item's category (an empty one for a code no
-- item has), in slot 0. Run again, it sums the rows afresh.
CREATE TABLE IF NOT EXISTS szla_kategoria_nap (
  nap DATE NOT NULL,
  szlatip CHAR(1) NOT NULL,
  kategoria VARCHAR(10) NOT NULL,
  resz TINYINT NOT NULL,
  nettoft DECIMAL(30,2) NOT NULL DEFAULT 0,
  sorok INT NOT NULL DEFAULT 0,
  PRIMARY KEY (nap, szlatip, kategoria, resz)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

DELETE FROM szla_kategoria_nap;

INSERT INTO szla_kategoria_nap (nap, szlatip, kategoria, resz, nettoft, sorok)
SELECT h.dat_kiadva, h.szlatip, COALESCE(c.kategoria, ''), 0, COALESCE(SUM(l.sornettoft), 0),
  COUNT(*)
FROM szla h
  JOIN szla_sor l ON (l.szla = h.szla)
  LEFT JOIN cikkszam c ON (c.cikkszam = l.cikkszam)
WHERE h.konyvelve = 'I' AND h.dat_kiadva IS NOT NULL AND h.storno = 'N'
GROUP BY h.dat_kiadva, h.szlatip, COALESCE(c.kategoria, '');
