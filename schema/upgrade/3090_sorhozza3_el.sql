-- The program adds a draft's lines with szla_sorok_beir, in the document
-- store's transaction that recomputes the totals too; the last of the older
-- line routines goes, and its grant with it.
DROP PROCEDURE IF EXISTS sp_sorhozza3;
