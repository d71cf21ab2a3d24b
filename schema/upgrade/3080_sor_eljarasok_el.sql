-- The program writes a document's lines with szla_sorok_beir and moves the
-- lines of an expired offer in its own transaction (szla_sorok_atmozgat);
-- the older line routines go, and their grants with them.
DROP PROCEDURE IF EXISTS sp_sorhozza;
DROP PROCEDURE IF EXISTS sp_sorhozza2;
DROP PROCEDURE IF EXISTS sp_sor12sor;
