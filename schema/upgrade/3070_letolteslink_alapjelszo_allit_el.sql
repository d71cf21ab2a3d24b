-- The program never changes the download link or the default password of
-- new users (the database's administrator sets them); the routines that
-- changed them go, and their grants with them.
DROP PROCEDURE IF EXISTS sp_letolteslink_allit;
DROP PROCEDURE IF EXISTS sp_alapjelszo_allit;
