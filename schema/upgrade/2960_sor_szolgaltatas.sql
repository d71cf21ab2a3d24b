-- Every line keeps whether it supplies a service, as its item said when
-- the line was made; the online invoice reports the nature from the line.
-- Both line tables get the column last, so they keep the same columns in
-- the same order. The lines already made take their item's flags as they
-- stand now, the best the older database knows.
ALTER TABLE szla_sor1 ADD COLUMN IF NOT EXISTS szolgaltatas CHAR(1) NOT NULL DEFAULT 'N';
ALTER TABLE szla_sor ADD COLUMN IF NOT EXISTS szolgaltatas CHAR(1) NOT NULL DEFAULT 'N';

UPDATE szla_sor1 l JOIN cikkszam c ON (c.cikkszam = l.cikkszam)
  SET l.szolgaltatas = 'I'
  WHERE c.fiktiv = 'I' OR c.kozv_szolgaltatas = 'I';
UPDATE szla_sor l JOIN cikkszam c ON (c.cikkszam = l.cikkszam)
  SET l.szolgaltatas = 'I'
  WHERE c.fiktiv = 'I' OR c.kozv_szolgaltatas = 'I';
