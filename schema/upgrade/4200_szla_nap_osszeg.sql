-- The kept forint sums per document added up per issue day and kind, which
-- the revenue charts read for their period. A database made before gets the
-- table and its rows here, by the rule its triggers follow from now on
-- (1430_szla_nap_osszeg.sql, applied again after the steps): the kept sums
-- of every booked, dated document under its issue day and kind, in slot 0.
-- Run again, it sums the rows afresh.
CREATE TABLE IF NOT EXISTS szla_nap_osszeg (
  nap DATE NOT NULL,
  szlatip CHAR(1) NOT NULL,
  resz TINYINT NOT NULL,
  nettoft DECIMAL(30,2) NOT NULL DEFAULT 0,
  afaft DECIMAL(30,2) NOT NULL DEFAULT 0,
  bizonylatok INT NOT NULL DEFAULT 0,
  PRIMARY KEY (nap, szlatip, resz)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

DELETE FROM szla_nap_osszeg;

INSERT INTO szla_nap_osszeg (nap, szlatip, resz, nettoft, afaft, bizonylatok)
SELECT h.dat_kiadva, h.szlatip, 0, COALESCE(SUM(o.nettoft), 0), COALESCE(SUM(o.afaft), 0),
  COUNT(*)
FROM szla h
  LEFT JOIN (SELECT szla, SUM(nettoft) AS nettoft, SUM(afaft) AS afaft
             FROM szla_afa_osszeg GROUP BY szla) o ON (o.szla = h.szla)
WHERE h.konyvelve = 'I' AND h.dat_kiadva IS NOT NULL
GROUP BY h.dat_kiadva, h.szlatip;
