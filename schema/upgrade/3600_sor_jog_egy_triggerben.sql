-- The rights check of a line's insert and of a draft line's delete moved
-- into the lines' own triggers (szla_sor_uj, szla_sor1_uj, szla_sor1_torol,
-- made again from 1400_bizonylat_eljarasok.sql after the steps), so a line
-- the document routines write runs one trigger instead of two. The
-- triggers that held the check alone go.
DROP TRIGGER IF EXISTS szla_sor_jog_uj;
DROP TRIGGER IF EXISTS szla_sor1_jog_uj;
DROP TRIGGER IF EXISTS szla_sor1_jog_torol;
