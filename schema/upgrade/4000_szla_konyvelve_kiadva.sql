-- The revenue charts find a period's booked documents of their kinds, and
-- whether they were cancelled, in this index alone instead of reading every
-- header of the period.
ALTER TABLE szla DROP INDEX IF EXISTS szla_konyvelve,
  ADD INDEX szla_konyvelve (konyvelve, szlatip, dat_kiadva, storno);
