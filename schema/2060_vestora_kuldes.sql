-- The document store's sending: one row per document handed to the store
-- (kuldve set) or being handed over by a workstation right now (its claim:
-- jel, the claimer's server and connection in kapcsolat, and when it last
-- acted). Two workstations that send the same day's documents send each one
-- once; a send that failed leaves its reason in hiba and no claim, so the
-- next run sends it.
CREATE TABLE IF NOT EXISTS vestora_kuldes (
  szla INT NOT NULL,
  jel VARCHAR(64) NULL,
  kapcsolat VARCHAR(100) NOT NULL DEFAULT '',
  ido DATETIME NULL,
  kuldve DATETIME NULL,
  dokumentum INT NOT NULL DEFAULT 0,
  hiba VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (szla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

DELIMITER //

-- Claims a document for sending, in a transaction of its own. One row,
-- foglalas: 1 claimed (also a claim taken over from a workstation that is
-- gone); 0 not claimed: the document reached the store already, or another
-- workstation is sending it now.
CREATE OR REPLACE PROCEDURE sp_vestora_foglal(IN pszla INT, IN pjel VARCHAR(64),
    IN plejarat INT)
BEGIN
  DECLARE v_van INT DEFAULT 0;
  DECLARE v_jel VARCHAR(64) DEFAULT NULL;
  DECLARE v_kapcsolat VARCHAR(100) DEFAULT '';
  DECLARE v_ido DATETIME DEFAULT NULL;
  DECLARE v_kuldve DATETIME DEFAULT NULL;
  DECLARE v_eredmeny INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_van = 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  SELECT 1, jel, kapcsolat, ido, kuldve INTO v_van, v_jel, v_kapcsolat, v_ido, v_kuldve
    FROM vestora_kuldes WHERE szla = pszla FOR UPDATE;
  IF v_van = 0 THEN
    INSERT INTO vestora_kuldes (szla, jel, kapcsolat, ido)
      VALUES (pszla, pjel, fn_pirel_kapcsolat(), NOW());
    SET v_eredmeny = 1;
  ELSEIF v_kuldve IS NULL AND (v_jel IS NULL
      OR fn_pirel_foglalo_halott(v_kapcsolat, v_ido, plejarat) = 'I') THEN
    UPDATE vestora_kuldes SET jel = pjel, kapcsolat = fn_pirel_kapcsolat(), ido = NOW()
      WHERE szla = pszla;
    SET v_eredmeny = 1;
  END IF;
  COMMIT;
  SELECT v_eredmeny AS foglalas;
END //

-- The document reached the store: marked sent with the row of its stored
-- file (0 when the store's web script took it), in the caller's
-- transaction. With a claim mark only while the claim is still the
-- caller's; without one (a document sent by hand) in any case. One row,
-- kesz: 1 marked, 0 the claim was taken over (the caller rolls back).
CREATE OR REPLACE PROCEDURE sp_vestora_kesz(IN pszla INT, IN pjel VARCHAR(64),
    IN pdokumentum INT)
BEGIN
  IF pjel IS NULL OR pjel = '' THEN
    INSERT INTO vestora_kuldes (szla, jel, kapcsolat, ido, kuldve, dokumentum)
      VALUES (pszla, NULL, fn_pirel_kapcsolat(), NOW(), NOW(), pdokumentum)
      ON DUPLICATE KEY UPDATE jel = NULL, ido = NOW(), kuldve = NOW(),
        dokumentum = pdokumentum, hiba = '';
    SELECT 1 AS kesz;
  ELSE
    UPDATE vestora_kuldes SET jel = NULL, ido = NOW(), kuldve = NOW(),
        dokumentum = pdokumentum, hiba = ''
      WHERE szla = pszla AND jel = pjel;
    SELECT IF(ROW_COUNT() = 1, 1, 0) AS kesz;
  END IF;
END //

-- A send that failed: the caller's claim goes, the reason stays for the
-- list of the next run.
CREATE OR REPLACE PROCEDURE sp_vestora_hiba(IN pszla INT, IN pjel VARCHAR(64),
    IN phiba VARCHAR(255))
BEGIN
  UPDATE vestora_kuldes SET jel = NULL, ido = NOW(), hiba = LEFT(COALESCE(phiba, ''), 255)
    WHERE szla = pszla AND jel = pjel;
END //

-- Logs that a document was sent: by whom, to which address.
CREATE OR REPLACE PROCEDURE sp_mozgas_kuldve(IN pmozgas INT, IN pezszamla CHAR(1),
    IN pfelhasznalo VARCHAR(15), IN pemil VARCHAR(100))
BEGIN
  INSERT INTO mozgas_kuldve (mozgas, ezszamla, emil, felhasznalo, rogzitve)
    VALUES (pmozgas, IF(pezszamla = 'I', 'I', 'N'), LEFT(COALESCE(pemil, ''), 100),
      LEFT(COALESCE(pfelhasznalo, ''), 15), NOW());
END //

DELIMITER ;
