-- The booked lines of booked documents summed per issue month, kind, site,
-- item code and name, which the sales browser reads for the whole months
-- of its period. A database made before gets the table and its rows here,
-- by the rule its triggers follow from now on (1420_szla_cikk_honap.sql,
-- applied again after the steps): every line of a booked, dated document,
-- under the first day of its header's issue month. Run again, it sums the
-- rows afresh.
CREATE TABLE IF NOT EXISTS szla_cikk_honap (
  honap DATE NOT NULL,
  szlatip CHAR(1) NOT NULL,
  telephely INT NOT NULL,
  cikkszam VARCHAR(15) NOT NULL,
  cikkszam_nev VARCHAR(50) NOT NULL,
  db DECIMAL(24,3) NOT NULL DEFAULT 0,
  nettoft DECIMAL(24,2) NOT NULL DEFAULT 0,
  afaft DECIMAL(24,2) NOT NULL DEFAULT 0,
  sorok INT NOT NULL DEFAULT 0,
  PRIMARY KEY (cikkszam, cikkszam_nev, honap, szlatip, telephely),
  KEY szla_cikk_honap_honap (honap, szlatip, telephely)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

DELETE FROM szla_cikk_honap;

INSERT INTO szla_cikk_honap (honap, szlatip, telephely, cikkszam, cikkszam_nev, db, nettoft,
    afaft, sorok)
SELECT h.dat_kiadva - INTERVAL (DAYOFMONTH(h.dat_kiadva) - 1) DAY, h.szlatip, h.telephely,
  l.cikkszam, MIN(l.cikkszam_nev), SUM(l.db), COALESCE(SUM(l.sornettoft), 0),
  COALESCE(SUM(l.sorafaft), 0), COUNT(*)
FROM szla_sor l JOIN szla h ON (h.szla = l.szla)
WHERE h.konyvelve = 'I' AND h.dat_kiadva IS NOT NULL
GROUP BY 1, h.szlatip, h.telephely, l.cikkszam, l.cikkszam_nev;
