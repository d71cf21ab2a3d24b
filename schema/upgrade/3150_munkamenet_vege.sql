-- Sessions end: a login is taken over to a new connection only by the same
-- database account, within a short grace after its connection's last sign
-- of life and within a day of the login. Rows of earlier versions carry no
-- account, so they are never taken over (their users log in again).
ALTER TABLE munkamenet
  ADD COLUMN IF NOT EXISTS fiok VARCHAR(128) NOT NULL DEFAULT '' AFTER letrehozva,
  ADD COLUMN IF NOT EXISTS belepve DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP AFTER fiok,
  ADD COLUMN IF NOT EXISTS elo DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP AFTER belepve;

-- No workstation stalls the others: the program's role locks no tables.
DELIMITER //
BEGIN NOT ATOMIC
  -- The role or its grant may be missing (a database never given to it).
  DECLARE CONTINUE HANDLER FOR 1141, 1147, 1403 BEGIN END;
  EXECUTE IMMEDIATE CONCAT('REVOKE LOCK TABLES ON `', DATABASE(), '`.* FROM pennar_felhasznalo');
END //
DELIMITER ;
