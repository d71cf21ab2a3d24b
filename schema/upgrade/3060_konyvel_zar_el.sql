-- A document is booked in a transaction of its own (sp_konyveles), after
-- the draft that made it is committed; the routine that booked in the
-- draft's transaction goes, and its grant with it.
DROP PROCEDURE IF EXISTS szla_konyvel_zar;
