-- Export definitions: their FTP password is a secret of the table csvexp
-- (see fn_oszlop_vedelem), which the program's role can neither read nor
-- write, and so cannot delete rows of either; both go through these
-- routines, for administrators only. The password is read for an export
-- through sp_ftp_jelszo('csvexp', key).

DELIMITER //

-- Stores the FTP password of an export definition; NULL keeps the stored one.
CREATE OR REPLACE PROCEDURE sp_csvexp_jelszo_ment(IN pcsvexp INT, IN pjelszo VARCHAR(50))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  CALL jog_kell('rendszergazda');
  UPDATE csvexp SET ftp_jelszo = COALESCE(pjelszo, ftp_jelszo) WHERE csvexp = pcsvexp;
END //

-- Whether an export definition has an FTP password (the editor shows a mask).
CREATE OR REPLACE FUNCTION fn_csvexp_van_jelszo(pcsvexp INT) RETURNS TINYINT
  NOT DETERMINISTIC READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN COALESCE((SELECT ftp_jelszo <> '' FROM csvexp WHERE csvexp = pcsvexp), 0);
END //

-- Deletes an export definition.
CREATE OR REPLACE PROCEDURE sp_csvexp_torol(IN pcsvexp INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  CALL jog_kell('rendszergazda');
  DELETE FROM csvexp WHERE csvexp = pcsvexp;
END //

DELIMITER ;
