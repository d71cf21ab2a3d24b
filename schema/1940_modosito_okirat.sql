-- The data-only modifying document (kind "X") of an invoice: a copy of the
-- invoice's header, in which one datum is corrected, and of its lines with
-- no quantity (the report names the rates of the invoice, every amount 0). It is
-- booked (numbered, given its modification index, reported) like every
-- modifying document.

DELIMITER //

-- Makes the X document of a booked original invoice (kinds "S", "E", "K")
-- in one transaction on the invoice's locked row. Returns one row: the new
-- document's key.
CREATE OR REPLACE PROCEDURE sp_szlamodosit(IN pszla INT, IN pfelhasznalo VARCHAR(15))
BEGIN
  DECLARE v_uj INT DEFAULT 0;
  DECLARE v_tip CHAR(1) DEFAULT NULL;
  DECLARE v_konyvelve CHAR(1);
  DECLARE v_storno CHAR(1);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL jog_kell('szamlazhat');
  CALL szamozas_kezd();
  SELECT szlatip, konyvelve, storno INTO v_tip, v_konyvelve, v_storno
    FROM szla WHERE szla = pszla FOR UPDATE;
  IF v_tip IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A bizonylat nem létezik.';
  END IF;
  IF fn_szlatip_jel(v_tip, 'eredeti_szamla') <> 'I' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Módosítani csak az eredeti számlát lehet.';
  END IF;
  IF v_konyvelve <> 'I' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Még nem lezárt bizonylat.';
  END IF;
  IF v_storno = 'I' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A bizonylat már sztornózva lett!';
  END IF;
  CALL szla_masol(pszla, 'X', -1, pfelhasznalo, v_uj);
  -- Only data is corrected: the lines stay with no quantity, so every
  -- amount is 0.
  UPDATE szla_sor1 SET db = 0 WHERE szla = v_uj;
  CALL szla_osszesit(v_uj);
  UPDATE szla SET szlamodadat = 0, szlamodadat_nev = '', helyesertek = NULL, fizetve = 'I'
    WHERE szla = v_uj;
  COMMIT;
  SELECT v_uj AS szla;
END //

DELIMITER ;
