-- Bulk item maintenance on the server: renumbering an item in every place
-- that keeps its code.

DELIMITER //

-- Renumbers item POld to PNew: the item itself and every row naming it
-- (document lines, booked ones too, stock movements, CMR lines, templates,
-- recurring lines, packaging, EPR categories, products and the special
-- items of the settings). Refused with nothing changed when the old code is
-- missing or the new one is empty or already used (also by a deleted item).
-- Runs inside the caller's transaction, or in one of its own when called
-- outside any, so a failure never leaves an item half renamed. Runs with
-- its definer's rights (the settings row is closed to the program's role)
-- and so checks the caller's right to write.
CREATE OR REPLACE PROCEDURE sp_cikkszamjavit(IN pregi VARCHAR(15), IN puj VARCHAR(15))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_sajat TINYINT DEFAULT 0;
  DECLARE v_regi VARCHAR(15) DEFAULT NULL;
  DECLARE v_uj VARCHAR(15) DEFAULT TRIM(COALESCE(puj, ''));
  DECLARE v_uzenet VARCHAR(200);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    CALL eljaras_jel_ki('atszamoz');
    CALL eljaras_jel_ki('beallit');
    IF v_sajat THEN
      ROLLBACK;
    END IF;
    RESIGNAL;
  END;
  CALL jog_kell('iras');
  IF @@in_transaction = 0 THEN
    SET v_sajat = 1;
    START TRANSACTION;
  END IF;
  SELECT cikkszam INTO v_regi FROM cikkszam WHERE cikkszam = pregi FOR UPDATE;
  IF v_regi IS NULL THEN
    SET v_uzenet = CONCAT('A cikkszám nem létezik: ', COALESCE(pregi, ''));
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_uzenet;
  END IF;
  IF v_uj = '' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Az új cikkszám nincs megadva.';
  END IF;
  IF EXISTS (SELECT 1 FROM cikkszam WHERE cikkszam = v_uj) THEN
    SET v_uzenet = CONCAT('Ez a cikkszám már használatban van: ', v_uj);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_uzenet;
  END IF;
  UPDATE cikkszam SET cikkszam = v_uj, ujcikkszam = NULL WHERE cikkszam = v_regi;
  -- Booked lines are final but for this rename, which the lines' triggers
  -- let through only while this transaction carries the routine's mark.
  CALL eljaras_jel_be('atszamoz');
  UPDATE szla_sor SET cikkszam = v_uj WHERE cikkszam = v_regi;
  UPDATE szla_sor1 SET cikkszam = v_uj WHERE cikkszam = v_regi;
  CALL eljaras_jel_ki('atszamoz');
  UPDATE mozgas_sorok SET cikkszam = v_uj WHERE cikkszam = v_regi;
  UPDATE cmr_sor SET cikkszam = v_uj WHERE cikkszam = v_regi;
  UPDATE minta_sor SET cikkszam = v_uj WHERE cikkszam = v_regi;
  UPDATE rendszeres SET cikkszam = v_uj WHERE cikkszam = v_regi;
  UPDATE cikkcsom SET cikkszam = v_uj WHERE cikkszam = v_regi;
  UPDATE cikkszam_epr_dijkat SET cikkszam = v_uj WHERE cikkszam = v_regi;
  UPDATE termek SET cikk = v_uj WHERE cikk = v_regi;
  -- The settings row changes outside its administrator's window only under
  -- a routine's mark (see the settings' trigger).
  CALL eljaras_jel_be('beallit');
  UPDATE beallit
    SET szalldijcikk = IF(szalldijcikk = v_regi, v_uj, szalldijcikk),
        utanvetcikk = IF(utanvetcikk = v_regi, v_uj, utanvetcikk),
        kedvcikk = IF(kedvcikk = v_regi, v_uj, kedvcikk)
    WHERE v_regi IN (szalldijcikk, utanvetcikk, kedvcikk);
  CALL eljaras_jel_ki('beallit');
  IF v_sajat THEN
    COMMIT;
  END IF;
END //

DELIMITER ;
