-- Fulfilment: an offer, proforma, delivery note or advance invoice becomes
-- the next document (a draft copy with its lines), and several of a
-- customer's documents become one combined invoice.

DELIMITER //

-- Fulfils a booked document once: marks it fulfilled and makes the draft of
-- kind pszlatip from it, in one transaction on its locked row. A document
-- already fulfilled makes nothing (returns 0) unless pujra is 'I' (the user
-- was asked and wants another one, as for an advance invoice settled in
-- parts), so two workstations fulfilling it at once make one document.
-- Returns one row: the new document's key, 0 when none was made.
CREATE OR REPLACE PROCEDURE sp_teljesul(IN pszla INT, IN pszlatip CHAR(1), IN pujra CHAR(1),
    IN pfelhasznalo VARCHAR(15))
BEGIN
  DECLARE v_uj INT DEFAULT 0;
  DECLARE v_teljesult CHAR(1) DEFAULT NULL;
  DECLARE v_konyvelve CHAR(1) DEFAULT NULL;
  DECLARE v_hiany INT DEFAULT 0;
  DECLARE v_proba INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE CONTINUE HANDLER FOR SQLSTATE '45001' SET v_hiany = 1;
  CALL jog_kell('szamlazhat');
  ujra: LOOP
    IF fn_szamozas_letrehozaskor(pszlatip) = 'I' THEN
      CALL szamlalo_keszit_tip(pszlatip);
    END IF;
    CALL szamozas_kezd();
    SET v_hiany = 0;
    SET v_uj = 0;
    SET v_teljesult = NULL;
    SELECT teljesult, konyvelve INTO v_teljesult, v_konyvelve
      FROM szla WHERE szla = pszla FOR UPDATE;
    IF v_teljesult IS NULL THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A bizonylat nem létezik.';
    END IF;
    IF v_konyvelve <> 'I' THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Még nem lezárt bizonylat.';
    END IF;
    IF v_teljesult = 'I' AND COALESCE(pujra, 'N') <> 'I' THEN
      COMMIT;
      LEAVE ujra;
    END IF;
    -- The source's flag under the document mark, the invoicing right asked
    -- above (the handler's rollback takes the mark along).
    CALL eljaras_jel_be('bizonylat');
    UPDATE szla SET teljesult = 'I', valtozat = valtozat + 1 WHERE szla = pszla;
    CALL eljaras_jel_ki('bizonylat');
    CALL szla_masol(pszla, pszlatip, 1, pfelhasznalo, v_uj);
    IF v_hiany = 0 THEN
      COMMIT;
      LEAVE ujra;
    END IF;
    CALL szamozas_ujra(v_proba);
  END LOOP;
  SELECT v_uj AS szla;
END //

DELIMITER ;
