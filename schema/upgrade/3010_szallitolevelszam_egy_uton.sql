-- A delivery-note number is only ever given to its document
-- (sp_szallevszam); the routine that handed one out on its own goes.
DROP PROCEDURE IF EXISTS sp_szallevujszam;
