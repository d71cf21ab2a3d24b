-- Workstation accounts: each workstation logs in to the server with a
-- database account of its own, all of them holding only the role
-- pennar_felhasznalo, so no workstation sees another's statements in the
-- process list or ends its connection (the role holds neither PROCESS nor
-- CONNECTION ADMIN). An administrator logged in on the connection makes,
-- lists and removes them here; scripts/program-account does the same from
-- the server's side.
--
-- The routines run with the rights of their definer (the account that
-- installs the schema: it creates users and holds the role with its admin
-- option, as scripts/program-account made it). Names are checked strictly
-- before they go into a statement. The password never reaches the server:
-- the workstation sends the account's verifier ("*" and 40 hexadecimal
-- digits, what the server itself keeps), and only that is written (and so
-- replicated to the other nodes of a cluster and kept in the binary log).

DELIMITER //

-- Refuses unless an administrator is logged in on this connection. The login
-- switch does not matter here: with logins off no one is logged in, and no
-- connection may make or remove accounts.
CREATE OR REPLACE PROCEDURE munkaallomas_jog_kell()
  READS SQL DATA
BEGIN
  IF NOT COALESCE((SELECT rendszergazda = 'I' FROM felhasznalo
                   WHERE felhasznalo = fn_munkamenet_felhasznalo()), 0) THEN
    SIGNAL SQLSTATE '42000' SET MYSQL_ERRNO = 1142,
      MESSAGE_TEXT = 'Munkaállomás fiókot csak bejelentkezett rendszergazda kezelhet.';
  END IF;
END //

-- Refuses a name or host part that is not of the plain form an account of
-- a workstation has: letters of the English alphabet, digits and "_" (at
-- most 32) for the name; "localhost", "%" or an address pattern for the
-- host. Names of the server's own accounts and of the role are refused.
CREATE OR REPLACE PROCEDURE munkaallomas_nev_kell(IN pnev VARCHAR(80), IN phost VARCHAR(80))
  NO SQL
BEGIN
  IF NOT COALESCE(BINARY pnev REGEXP '^[A-Za-z0-9_]{1,32}$', 0)
     OR COALESCE(LOWER(pnev) IN ('root', 'pennar_felhasznalo', 'public', 'mysql'), 1) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
      'Érvénytelen fióknév: csak az angol ábécé betűi, számjegyek és „_” állhatnak benne (legfeljebb 32).';
  END IF;
  IF NOT COALESCE(BINARY phost REGEXP '^[A-Za-z0-9._%:-]{1,60}$', 0) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Érvénytelen gépnév a fiókhoz.';
  END IF;
END //

-- The account name Name@Host as a statement names it (both already checked).
CREATE OR REPLACE FUNCTION fn_munkaallomas_fiok(pnev VARCHAR(80), phost VARCHAR(80))
  RETURNS VARCHAR(200) DETERMINISTIC NO SQL
BEGIN
  RETURN CONCAT(QUOTE(pnev), '@', QUOTE(phost));
END //

-- The workstation accounts: every account the role is granted to (not its
-- creator, who holds it to grant it). Sajat 'I' marks the account of the
-- calling connection.
CREATE OR REPLACE PROCEDURE sp_munkaallomas_lista()
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  CALL munkaallomas_jog_kell();
  SELECT CONVERT(User USING utf8mb4) AS fiok, CONVERT(Host USING utf8mb4) AS gep,
         IF(BINARY User = BINARY SUBSTRING_INDEX(SESSION_USER(), '@', 1), 'I', 'N') AS sajat
    FROM mysql.roles_mapping
    WHERE Role = 'pennar_felhasznalo' AND Host <> '' AND Admin_option = 'N'
    ORDER BY User, Host;
END //

-- Makes a workstation account: Name@Host with the verifier Jelszo
-- ("*" and 40 hexadecimal digits), the role as its default and only grant.
-- A name that any account of the server has is refused.
CREATE OR REPLACE PROCEDURE sp_munkaallomas_keszit(IN pnev VARCHAR(80), IN phost VARCHAR(80),
    IN pjelszo VARCHAR(64))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_fiok VARCHAR(200);
  DECLARE v_kesz TINYINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    -- No account is left half made (without its role).
    IF v_kesz THEN
      EXECUTE IMMEDIATE CONCAT('DROP USER IF EXISTS ', v_fiok);
    END IF;
    RESIGNAL;
  END;
  CALL munkaallomas_jog_kell();
  CALL munkaallomas_nev_kell(pnev, phost);
  IF NOT COALESCE(BINARY pjelszo REGEXP '^[*][0-9A-F]{40}$', 0) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A fiók jelszava nem a várt alakú.';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM mysql.global_priv WHERE User = 'pennar_felhasznalo' AND Host = '') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
      'A pennar_felhasznalo szerep nincs meg: futtassa a scripts/program-account parancsot.';
  END IF;
  IF EXISTS (SELECT 1 FROM mysql.global_priv WHERE BINARY User = BINARY pnev) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Ilyen nevű adatbázis-fiók már van.';
  END IF;
  SET v_fiok = fn_munkaallomas_fiok(pnev, phost);
  EXECUTE IMMEDIATE CONCAT('CREATE USER ', v_fiok, ' IDENTIFIED BY PASSWORD ', QUOTE(pjelszo));
  SET v_kesz = 1;
  EXECUTE IMMEDIATE CONCAT('GRANT pennar_felhasznalo TO ', v_fiok);
  EXECUTE IMMEDIATE CONCAT('SET DEFAULT ROLE pennar_felhasznalo FOR ', v_fiok);
END //

-- Removes a workstation account: only one whose one grant is the role, and
-- not the account of the calling connection.
CREATE OR REPLACE PROCEDURE sp_munkaallomas_torol(IN pnev VARCHAR(80), IN phost VARCHAR(80))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_grantee VARCHAR(200);
  CALL munkaallomas_jog_kell();
  CALL munkaallomas_nev_kell(pnev, phost);
  IF BINARY pnev = BINARY SUBSTRING_INDEX(SESSION_USER(), '@', 1) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
      'Ezen a fiókon fut a program: a saját munkaállomás fiókja nem törölhető.';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM mysql.roles_mapping
                 WHERE BINARY User = BINARY pnev AND BINARY Host = BINARY phost
                   AND Role = 'pennar_felhasznalo' AND Admin_option = 'N') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nincs ilyen munkaállomás fiók.';
  END IF;
  SET v_grantee = CONCAT('''', pnev, '''@''', phost, '''');
  IF EXISTS (SELECT 1 FROM mysql.roles_mapping
             WHERE BINARY User = BINARY pnev AND BINARY Host = BINARY phost
               AND (Role <> 'pennar_felhasznalo' OR Admin_option <> 'N'))
     OR EXISTS (SELECT 1 FROM information_schema.USER_PRIVILEGES
                WHERE GRANTEE = v_grantee AND PRIVILEGE_TYPE <> 'USAGE')
     OR EXISTS (SELECT 1 FROM information_schema.SCHEMA_PRIVILEGES WHERE GRANTEE = v_grantee)
     OR EXISTS (SELECT 1 FROM information_schema.TABLE_PRIVILEGES WHERE GRANTEE = v_grantee)
     OR EXISTS (SELECT 1 FROM information_schema.COLUMN_PRIVILEGES WHERE GRANTEE = v_grantee)
     OR EXISTS (SELECT 1 FROM mysql.procs_priv
                WHERE BINARY User = BINARY pnev AND BINARY Host = BINARY phost) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT =
      'Ez a fiók több jogot is kapott, mint egy munkaállomás: a kiszolgálón törölhető.';
  END IF;
  SET v_grantee = fn_munkaallomas_fiok(pnev, phost);
  EXECUTE IMMEDIATE CONCAT('DROP USER ', v_grantee);
END //

DELIMITER ;
