-- The booked lines of each document summed per VAT code, which the
-- summaries over many documents read instead of the lines. A database made
-- before gets the table and its rows here, by the rule its triggers follow
-- from now on (1410_szla_afa_osszeg.sql, applied again after the steps):
-- the lines of documents whose header is there, their amounts in the
-- document's currency by the money rule of vw_sorosszeg_teljes (its
-- expressions written out, so the step does not depend on the view's
-- version) and in forints as each line keeps them.
CREATE TABLE IF NOT EXISTS szla_afa_osszeg (
  szla INT NOT NULL,
  afakod INT NOT NULL,
  netto DECIMAL(24,2) NOT NULL DEFAULT 0,
  afa DECIMAL(24,2) NOT NULL DEFAULT 0,
  nettoft DECIMAL(24,2) NOT NULL DEFAULT 0,
  afaft DECIMAL(24,2) NOT NULL DEFAULT 0,
  sorok INT NOT NULL DEFAULT 0,
  PRIMARY KEY (szla, afakod),
  KEY szla_afa_osszeg_afakod (afakod, szla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

DELETE FROM szla_afa_osszeg;

INSERT INTO szla_afa_osszeg (szla, afakod, netto, afa, nettoft, afaft, sorok)
SELECT b.szla, b.afakod, SUM(IF(b.bruttoalap = 'I', b.alap - b.afa, b.alap)), SUM(b.afa),
  SUM(b.sornettoft), SUM(b.sorafaft), COUNT(*)
FROM (
  SELECT a.*, CAST(IF(a.bruttoalap = 'I',
      ROUND(a.alap * a.afakulcs / (100 + a.afakulcs), a.tizedes),
      ROUND(a.alap * a.afakulcs * 0.01, a.tizedes)) AS DECIMAL(65,2)) AS afa
  FROM (
    SELECT l.szla, l.afakod, l.afakulcs, l.bruttoalap, l.sornettoft, l.sorafaft,
      IF(h.vat IN ('', 'HUF'), 0, 2) AS tizedes,
      CAST(ROUND(l.db * IF(l.bruttoalap = 'I', l.brutto, l.egysar),
                 IF(h.vat IN ('', 'HUF'), 0, 2)) AS DECIMAL(65,2)) AS alap
    FROM szla_sor l JOIN szla h ON (h.szla = l.szla)
    WHERE l.sornettoft IS NOT NULL AND l.sorafaft IS NOT NULL
  ) a
) b
WHERE ABS(IF(b.bruttoalap = 'I', b.alap - b.afa, b.alap)) < 10000000000000000
  AND ABS(b.afa) < 10000000000000000
GROUP BY b.szla, b.afakod;
