-- Every booked line keeps its forint net and VAT, worked out when it is
-- booked (the insert trigger of szla_sor), and the summaries over many
-- documents sum them. Both line tables get the columns last, so they keep
-- the same columns in the same order; the draft lines leave them empty.
-- The lines booked before the upgrade get theirs here, by the same rule as
-- the money view vw_sorosszeg_teljes works them out (its expressions and
-- types, written out so the step does not depend on the view's version).
ALTER TABLE szla_sor1 ADD COLUMN IF NOT EXISTS sornettoft DECIMAL(18,2) NULL DEFAULT NULL,
  ADD COLUMN IF NOT EXISTS sorafaft DECIMAL(18,2) NULL DEFAULT NULL;
ALTER TABLE szla_sor ADD COLUMN IF NOT EXISTS sornettoft DECIMAL(18,2) NULL DEFAULT NULL,
  ADD COLUMN IF NOT EXISTS sorafaft DECIMAL(18,2) NULL DEFAULT NULL;

CREATE TEMPORARY TABLE tmp_sor_forint (
  szla INT NOT NULL,
  sor INT NOT NULL,
  sornettoft DECIMAL(65,2) NULL,
  sorafaft DECIMAL(65,2) NULL,
  PRIMARY KEY (szla, sor)
) ENGINE=InnoDB;

INSERT INTO tmp_sor_forint (szla, sor, sornettoft, sorafaft)
SELECT b.szla, b.sor,
  IF(b.arfolyam = 1, b.netto, ROUND(b.netto * b.arfolyam, 2)),
  IF(b.arfolyam = 1, b.afa, ROUND(b.afa * b.arfolyam, 2))
FROM (
  SELECT a.szla, a.sor, a.arfolyam, a.afa,
    IF(a.bruttoalap = 'I', a.alap - a.afa, a.alap) AS netto
  FROM (
    SELECT x.*, CAST(IF(x.bruttoalap = 'I',
        ROUND(x.alap * x.afakulcs / (100 + x.afakulcs), x.tizedes),
        ROUND(x.alap * x.afakulcs * 0.01, x.tizedes)) AS DECIMAL(65,2)) AS afa
    FROM (
      SELECT l.szla, l.sor, l.afakulcs, l.bruttoalap,
        IF(h.vat IN ('', 'HUF'), 0, 2) AS tizedes,
        IF(h.vat IN ('', 'HUF') OR h.vatszorzo <= 0, 1, h.vatszorzo) AS arfolyam,
        CAST(ROUND(l.db * IF(l.bruttoalap = 'I', l.brutto, l.egysar),
                   IF(h.vat IN ('', 'HUF'), 0, 2)) AS DECIMAL(65,2)) AS alap
      FROM szla_sor l JOIN szla h ON (h.szla = l.szla)
      WHERE l.sornettoft IS NULL OR l.sorafaft IS NULL
    ) x
  ) a
) b;

UPDATE szla_sor l JOIN tmp_sor_forint t ON (t.szla = l.szla AND t.sor = l.sor)
  SET l.sornettoft = IF(ABS(t.sornettoft) < 10000000000000000, t.sornettoft, NULL),
    l.sorafaft = IF(ABS(t.sorafaft) < 10000000000000000, t.sorafaft, NULL);

DROP TEMPORARY TABLE tmp_sor_forint;
