-- Rights held by the database. The program's account holds only the role
-- pennar_felhasznalo (granted by szerep_jogok, see scripts/program-account):
-- it reads through the tables and views every user may read and writes the
-- everyday data, but users, rights, the login switch, the login log, the
-- sessions and the service credentials only through the SQL SECURITY
-- DEFINER routines below. Each of them checks the right of the user logged
-- in on the calling connection, whom only the login routine records.
--
-- Passwords: the program computes the slow salted digest (PBKDF2) of what
-- the user typed with the salt the server hands out (its proof), and the
-- server compares a digest of that proof with the stored verifier
-- (fn_jelszo_ellenorzo): the password itself never leaves the workstation,
-- and a stored value read by anyone is not a proof that logs in. A name
-- without a user gets a stand-in salt that stays the same for that name,
-- so it costs and answers as a known one does. Every attempt is logged;
-- after three failures of a name in a quarter of an hour (since its last
-- success) each further attempt waits 1, 2, 4 ... at most 30 seconds before
-- it is checked. The time is the server's own clock (SYSDATE), which a
-- session's timestamp setting does not move; a log row dated in the future
-- (written so by an older version) slows no one.

DELIMITER //

-- The server node of this connection (connection numbers are per node).
CREATE OR REPLACE FUNCTION fn_csomopont() RETURNS VARCHAR(100)
  NOT DETERMINISTIC NO SQL
BEGIN
  RETURN CONCAT(@@hostname, ':', @@port);
END //

-- The user logged in on this connection; '' when none.
CREATE OR REPLACE FUNCTION fn_munkamenet_felhasznalo() RETURNS VARCHAR(15)
  NOT DETERMINISTIC READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_inditva DATETIME;
  SET v_inditva = SYSDATE() - INTERVAL (SELECT CAST(VARIABLE_VALUE AS UNSIGNED)
                                     FROM information_schema.GLOBAL_STATUS
                                     WHERE VARIABLE_NAME = 'UPTIME') SECOND
                  - INTERVAL 1 SECOND;
  RETURN COALESCE((SELECT felhasznalo FROM munkamenet
                   WHERE kapcsolat = CONNECTION_ID() AND csomopont = fn_csomopont()
                     AND letrehozva >= v_inditva
                   LIMIT 1), '');
END //

-- When this server started (a second early, as the uptime is whole
-- seconds): a session row of this node bound before it belongs to a
-- connection that ended with the server.
CREATE OR REPLACE FUNCTION fn_szerver_indult() RETURNS DATETIME
  NOT DETERMINISTIC READS SQL DATA
BEGIN
  RETURN SYSDATE() - INTERVAL (SELECT CAST(VARIABLE_VALUE AS UNSIGNED)
                               FROM information_schema.GLOBAL_STATUS
                               WHERE VARIABLE_NAME = 'UPTIME') SECOND
         - INTERVAL 1 SECOND;
END //

-- The database account of this connection (the user name it connected
-- with; the host part may differ when a workstation comes over to another
-- cluster node).
CREATE OR REPLACE FUNCTION fn_munkamenet_fiok() RETURNS VARCHAR(128)
  NOT DETERMINISTIC NO SQL
BEGIN
  RETURN SUBSTRING_INDEX(USER(), '@', 1);
END //

-- Seconds after its connection's last sign of life that a login whose
-- connection ended without a logout may still be taken over: the time
-- budget of the program's transaction guard, within which it opens its
-- connection again (on another cluster node, when its own is gone) and
-- runs the interrupted work anew.
CREATE OR REPLACE FUNCTION fn_munkamenet_turelem() RETURNS INT
  DETERMINISTIC NO SQL
BEGIN
  RETURN 120;
END //

-- Whether logins are required (the login switch of the settings).
CREATE OR REPLACE FUNCTION fn_belepes_kell() RETURNS TINYINT
  NOT DETERMINISTIC READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN COALESCE((SELECT belepjelszo = 'I' FROM beallit WHERE beallit = 1), 0);
END //

-- 1 when the user of this connection holds the right: a column of
-- felhasznalo. An administrator holds every right except the restrictions
-- and the view flags that do not follow the administrator flag. Without
-- required logins every connection holds every right, as the program gives
-- them at a start without login.
CREATE OR REPLACE FUNCTION fn_jog(pjog VARCHAR(20)) RETURNS TINYINT
  NOT DETERMINISTIC READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_nev VARCHAR(15);
  IF NOT COALESCE(fn_belepes_kell(), 1) THEN
    RETURN 1;
  END IF;
  SET v_nev = fn_munkamenet_felhasznalo();
  IF pjog IS NULL OR v_nev IS NULL OR v_nev = '' THEN
    RETURN 0;
  END IF;
  RETURN COALESCE((SELECT CASE
      WHEN pjog IN ('csaksajat', 'globalnezet', 'adoszmodosithat', 'tuvo', 'olvasas') THEN
        CASE pjog WHEN 'csaksajat' THEN csaksajat = 'I' WHEN 'globalnezet' THEN globalnezet = 'I'
                  WHEN 'adoszmodosithat' THEN adoszmodosithat = 'I' WHEN 'tuvo' THEN tuvo = 'I'
                  ELSE olvasas = 'I' END
      WHEN rendszergazda = 'I' THEN 1
      ELSE CASE pjog WHEN 'iras' THEN iras = 'I' WHEN 'cikkszerkeszt' THEN cikkszerkeszt = 'I'
                     WHEN 'nyomtathat' THEN nyomtathat = 'I'
                     WHEN 'visszanezhet' THEN visszanezhet = 'I'
                     WHEN 'szamlazhat' THEN szamlazhat = 'I'
                     WHEN 'proformazhat' THEN proformazhat = 'I' WHEN 'szb' THEN szb = 'I'
                     WHEN 'excelbe' THEN excelbe = 'I'
                     WHEN 'bejovotlathat' THEN bejovotlathat = 'I' ELSE 0 END
      END
    FROM felhasznalo WHERE felhasznalo = v_nev), 0);
END //

-- Refuses the work unless the user of this connection holds the right.
CREATE OR REPLACE PROCEDURE jog_kell(IN pjog VARCHAR(20))
  READS SQL DATA
BEGIN
  IF NOT COALESCE(fn_jog(pjog), 0) THEN
    SIGNAL SQLSTATE '42000' SET MYSQL_ERRNO = 1142,
      MESSAGE_TEXT = 'Nincs jogosultság a művelethez.';
  END IF;
END //

-- Refuses work on a document of kind Tip unless the user of this
-- connection holds the right its list asks for: the invoice kinds
-- (szamlalista) the invoicing right, the other kinds (offers, proformas,
-- delivery notes, incoming invoices, accounting vouchers) the proforma
-- right, an accounting voucher also its own right. Every document routine
-- the program runs asks this (or jog_kell) first, so the program's account
-- writes no document that its user could not write through the windows.
-- Without required logins every right is held (fn_jog), so the kind is not
-- looked up then.
CREATE OR REPLACE PROCEDURE bizonylat_jog_kell(IN ptip CHAR(1))
  READS SQL DATA
BEGIN
  IF fn_belepes_kell() THEN
    IF fn_szlatip_jel(ptip, 'szamlalista') = 'I' THEN
      CALL jog_kell('szamlazhat');
    ELSEIF NOT COALESCE(fn_jog('proformazhat') OR (ptip <=> 'D' AND fn_jog('szb')), 0) THEN
      CALL jog_kell('proformazhat');
    END IF;
  END IF;
END //

-- The stored verifier of what a workstation sends: the program's digest
-- "$pbkdf2-sha256$iterations$salt$digest" is kept as
-- "$pbkdf2-sha256-k$iterations$salt$" and the SHA-256 of the digest, an
-- old 32-digit MD5 digest as "$md5-k$" and the SHA-256 of it. A verifier
-- (or an empty text) is left as it is. The users' trigger stores every
-- password through this, whoever writes it.
CREATE OR REPLACE FUNCTION fn_jelszo_ellenorzo(p VARCHAR(255)) RETURNS VARCHAR(255)
  DETERMINISTIC NO SQL
BEGIN
  IF p LIKE '$pbkdf2-sha256$%$%$%' THEN
    RETURN CONCAT('$pbkdf2-sha256-k$', SUBSTRING_INDEX(SUBSTRING_INDEX(p, '$', 3), '$', -1), '$',
                  SUBSTRING_INDEX(SUBSTRING_INDEX(p, '$', 4), '$', -1), '$',
                  SHA2(TRIM(TRAILING '=' FROM SUBSTRING_INDEX(p, '$', -1)), 256));
  ELSEIF p REGEXP '^[0-9A-Fa-f]{32}$' THEN
    RETURN CONCAT('$md5-k$', SHA2(LOWER(p), 256));
  END IF;
  RETURN p;
END //

-- The stored verifier of an exactly matching login name; a stand-in of the
-- same shape for any other name (also one that differs only in case).
CREATE OR REPLACE FUNCTION fn_jelszo_tarolt(pnev VARCHAR(100)) RETURNS VARCHAR(255)
  NOT DETERMINISTIC READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v VARCHAR(255) DEFAULT NULL;
  SET v = (SELECT jelszomd5 FROM felhasznalo
           WHERE felhasznalo = pnev AND CAST(felhasznalo AS BINARY) = CAST(pnev AS BINARY)
           LIMIT 1);
  IF v IS NULL OR v = '' THEN
    SET v = CONCAT('$pbkdf2-sha256-k$600000$',
                   TRIM(TRAILING '=' FROM TO_BASE64(UNHEX(LEFT(SHA2(CONCAT(
                     (SELECT ertek FROM jelszo_titok LIMIT 1), '|', LOWER(pnev)), 256), 32)))),
                   '$', SHA2(RANDOM_BYTES(32), 256));
  END IF;
  RETURN v;
END //

-- Whether Proof (what the program computed from the typed password)
-- matches the stored verifier: 1 or 0, never NULL. Only a proof of the
-- program's form counts (the Base64 PBKDF2 digest, 43 characters, or an
-- old 32-digit MD5 digest), and only against a verifier whose digest is
-- whole; a missing, empty or malformed proof or verifier matches nothing.
CREATE OR REPLACE FUNCTION fn_jelszo_egyezik(ptarolt VARCHAR(255), pproba VARCHAR(255))
  RETURNS TINYINT DETERMINISTIC NO SQL
BEGIN
  DECLARE v_tarolt VARBINARY(255);
  IF ptarolt IS NULL OR pproba IS NULL THEN
    RETURN 0;
  END IF;
  SET v_tarolt = CAST(SUBSTRING_INDEX(ptarolt, '$', -1) AS BINARY);
  IF CAST(v_tarolt AS BINARY) NOT REGEXP '^[0-9a-f]{64}$' THEN
    RETURN 0;
  END IF;
  IF ptarolt LIKE '$pbkdf2-sha256-k$%' THEN
    RETURN COALESCE(CAST(pproba AS BINARY) REGEXP '^[A-Za-z0-9+/]{43}=?$'
                    AND v_tarolt = CAST(SHA2(TRIM(TRAILING '=' FROM pproba), 256) AS BINARY), 0);
  ELSEIF ptarolt LIKE '$md5-k$%' THEN
    RETURN COALESCE(CAST(pproba AS BINARY) REGEXP '^[0-9A-Fa-f]{32}$'
                    AND v_tarolt = CAST(SHA2(LOWER(pproba), 256) AS BINARY), 0);
  END IF;
  RETURN 0;
END //

-- Whether P has the form of a new password digest as the program makes it
-- ("$pbkdf2-sha256$iterations$salt$digest": at least 100,000 and at most
-- 6,000,000 iterations, a salt of Base64 letters, a 43-letter digest).
-- Anything else, NULL and '' too, is no password to store.
CREATE OR REPLACE FUNCTION fn_jelszo_uj_ervenyes(p VARCHAR(255)) RETURNS TINYINT
  DETERMINISTIC NO SQL
BEGIN
  IF p IS NULL OR CAST(p AS BINARY) NOT REGEXP
      '^\\$pbkdf2-sha256\\$[0-9]{6,7}\\$[A-Za-z0-9+/]{16,86}\\$[A-Za-z0-9+/]{43}$' THEN
    RETURN 0;
  END IF;
  RETURN CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(p, '$', 3), '$', -1) AS UNSIGNED)
         BETWEEN 100000 AND 6000000;
END //

-- Logs one attempt of a name after the wait its recent failures earned,
-- with the wait. Returns through Ok whether Proof matched.
CREATE OR REPLACE PROCEDURE belepes_probal(IN pnev VARCHAR(100), IN pproba VARCHAR(255),
    OUT pok TINYINT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_hibak INT DEFAULT 0;
  DECLARE v_var INT DEFAULT 0;
  DECLARE v_most DATETIME DEFAULT SYSDATE();
  SET pnev = COALESCE(pnev, '');
  SELECT COUNT(*) INTO v_hibak FROM naplo
    WHERE felhasznalo = pnev AND sikeres = 'N'
      AND rogzitve BETWEEN v_most - INTERVAL 15 MINUTE AND v_most
      AND rogzitve > COALESCE((SELECT MAX(s.rogzitve) FROM naplo s
                               WHERE s.felhasznalo = pnev AND s.sikeres = 'I'), '1000-01-01');
  IF v_hibak >= 3 THEN
    SET v_var = LEAST(POW(2, v_hibak - 3), 30);
    DO SLEEP(v_var);
  END IF;
  -- No name, no proof or a proof of no known form is a failure like any
  -- other (logged, and counted against the name).
  SET pok = IF(pnev = '', 0, COALESCE(fn_jelszo_egyezik(fn_jelszo_tarolt(pnev), pproba), 0));
  INSERT INTO naplo (felhasznalo, datum, sikeres, rogzitve, varakozas) VALUES (LEFT(pnev, 100),
    DATE(SYSDATE()), IF(pok = 1, 'I', 'N'), SYSDATE(), v_var);
END //

-- Scheme, iterations and salt that the program digests the typed password
-- with. One row for every name.
CREATE OR REPLACE PROCEDURE sp_belepes_so(IN pnev VARCHAR(100))
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v VARCHAR(255);
  SET v = fn_jelszo_tarolt(pnev);
  IF v LIKE '$pbkdf2-sha256-k$%' THEN
    SELECT 'pbkdf2-sha256' AS sema,
           CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(v, '$', 3), '$', -1) AS UNSIGNED) AS iteracio,
           SUBSTRING_INDEX(SUBSTRING_INDEX(v, '$', 4), '$', -1) AS so;
  ELSE
    SELECT 'md5' AS sema, 0 AS iteracio, '' AS so;
  END IF;
END //

-- The login. On success ('I') the connection's session row names the user
-- and the row carries his rights; a password that must be changed first
-- answers 'C' and opens no session; a failure answers 'N'. Every call is
-- logged.
CREATE OR REPLACE PROCEDURE sp_belepes(IN pnev VARCHAR(100), IN pproba VARCHAR(255))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_ok TINYINT DEFAULT 0;
  DECLARE v_csere CHAR(1) DEFAULT 'N';
  DECLARE v_token CHAR(64);
  DECLARE v_hash CHAR(64);
  DECLARE v_indult DATETIME;
  CALL belepes_probal(pnev, pproba, v_ok);
  DELETE FROM munkamenet WHERE kapcsolat = CONNECTION_ID() AND csomopont = fn_csomopont();
  IF NOT COALESCE(v_ok = 1, FALSE) THEN
    SELECT 'N' AS sikeres;
  ELSE
    SET v_csere = (SELECT jelszocsere FROM felhasznalo WHERE felhasznalo = pnev);
    -- Only a password that is known to be the user's own opens a session.
    IF NOT COALESCE(v_csere = 'N', FALSE) THEN
      SELECT 'C' AS sikeres;
    ELSE
      -- Rows of this node that no connection can take over any more: bound
      -- before the server started, or of a connection gone past the grace
      -- or the login's day.
      SET v_indult = fn_szerver_indult();
      DELETE FROM munkamenet WHERE csomopont = fn_csomopont()
        AND (letrehozva < v_indult
             OR ((elo < SYSDATE() - INTERVAL fn_munkamenet_turelem() SECOND
                  OR belepve < SYSDATE() - INTERVAL 1 DAY)
                 AND kapcsolat NOT IN (SELECT ID FROM information_schema.PROCESSLIST)));
      -- Only the digest is written (and so replicated and logged).
      SET v_token = LOWER(HEX(RANDOM_BYTES(32)));
      SET v_hash = SHA2(v_token, 256);
      INSERT INTO munkamenet (kapcsolat, csomopont, felhasznalo, token, letrehozva, fiok,
                              belepve, elo)
        VALUES (CONNECTION_ID(), fn_csomopont(), pnev, v_hash, SYSDATE(), fn_munkamenet_fiok(),
                SYSDATE(), SYSDATE());
      SELECT 'I' AS sikeres, v_token AS token, felhasznalo, felhasznalo_nev, telephely,
             rendszergazda, iras, olvasas, cikkszerkeszt, nyomtathat, visszanezhet, szamlazhat,
             proformazhat, szb, excelbe, adoszmodosithat, globalnezet, csaksajat, bejovotlathat,
             tuvo
        FROM felhasznalo WHERE felhasznalo = pnev;
    END IF;
  END IF;
END //

-- Takes the login of a lost connection over to this one after the
-- program reconnected, by the token its login returned. 'I' when taken.
-- Only a connection of the database account that logged in takes it, and
-- only while the login's connection lives on (a network that dropped it
-- without the server noticing) or within the grace after its last sign of
-- life (a crash, a lost network, a cluster node gone), and within a day of
-- the login. A login of this node bound before the server started ended
-- with the server. A login that can no longer be taken stays ended: its
-- row goes.
CREATE OR REPLACE PROCEDURE sp_munkamenet_folytat(IN ptoken CHAR(64))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_db INT DEFAULT 0;
  DECLARE v_hash CHAR(64);
  DECLARE v_most DATETIME;
  DECLARE v_kapcsolat BIGINT UNSIGNED DEFAULT NULL;
  DECLARE v_csomopont VARCHAR(100) DEFAULT NULL;
  DECLARE v_fiok VARCHAR(128);
  DECLARE v_letrehozva DATETIME;
  DECLARE v_belepve DATETIME;
  DECLARE v_elo DATETIME;
  DECLARE v_el TINYINT DEFAULT 0;
  DECLARE v_ervenyes TINYINT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_csomopont = NULL;
  -- Only a token of the form the login hands out (64 lower-case
  -- hexadecimal digits) is looked up, and its digest compared byte for
  -- byte with a stored one that is not empty.
  IF ptoken IS NOT NULL AND CAST(ptoken AS BINARY) REGEXP '^[0-9a-f]{64}$' THEN
    SET v_hash = SHA2(ptoken, 256);
    SET v_most = SYSDATE();
    SELECT kapcsolat, csomopont, fiok, letrehozva, belepve, elo
      INTO v_kapcsolat, v_csomopont, v_fiok, v_letrehozva, v_belepve, v_elo
      FROM munkamenet
      WHERE token = v_hash AND token <> '' AND CAST(token AS BINARY) = CAST(v_hash AS BINARY)
      LIMIT 1 FOR UPDATE;
  END IF;
  IF v_csomopont IS NOT NULL THEN
    IF v_csomopont = fn_csomopont() THEN
      SET v_el = v_letrehozva >= fn_szerver_indult()
                 AND v_kapcsolat IN (SELECT ID FROM information_schema.PROCESSLIST);
    END IF;
    SET v_ervenyes = NOT (v_csomopont = fn_csomopont() AND v_letrehozva < fn_szerver_indult())
                     AND v_belepve >= v_most - INTERVAL 1 DAY
                     AND (v_el OR v_elo >= v_most - INTERVAL fn_munkamenet_turelem() SECOND);
    IF NOT v_ervenyes THEN
      -- Ended for good; a live connection keeps its login, whoever asks.
      DELETE FROM munkamenet WHERE token = v_hash AND NOT v_el;
    ELSEIF v_fiok <> '' AND CAST(v_fiok AS BINARY) = CAST(fn_munkamenet_fiok() AS BINARY) THEN
      DELETE FROM munkamenet WHERE kapcsolat = CONNECTION_ID() AND csomopont = fn_csomopont()
        AND token <> v_hash;
      UPDATE munkamenet SET kapcsolat = CONNECTION_ID(), csomopont = fn_csomopont(),
          letrehozva = v_most, elo = v_most
        WHERE token = v_hash;
      SET v_db = 1;
    END IF;
  END IF;
  SELECT IF(v_db > 0, 'I', 'N') AS sikeres;
END //

-- The sign of life of this connection's login, which the program gives
-- while it runs: written at most every half minute.
CREATE OR REPLACE PROCEDURE sp_munkamenet_el()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  UPDATE munkamenet SET elo = SYSDATE()
    WHERE kapcsolat = CONNECTION_ID() AND csomopont = fn_csomopont()
      AND elo < SYSDATE() - INTERVAL 30 SECOND;
END //

-- The logout: this connection's login ends, and its token with it.
CREATE OR REPLACE PROCEDURE sp_kilepes()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DELETE FROM munkamenet WHERE kapcsolat = CONNECTION_ID() AND csomopont = fn_csomopont();
END //

-- A user's own password change: the current password's proof is checked
-- (and logged, and slowed, as a login is), the new digest must have the
-- program's form. A connection logged in as someone else changes no one
-- else's password. Answers 'I' when changed, 'N' when the proof failed.
CREATE OR REPLACE PROCEDURE sp_jelszo_csere(IN pnev VARCHAR(100), IN pproba VARCHAR(255),
    IN puj VARCHAR(255))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_ok TINYINT DEFAULT 0;
  IF NOT fn_jelszo_uj_ervenyes(puj) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Érvénytelen új jelszó.';
  END IF;
  IF pnev IS NULL OR pnev = '' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Hiányos adat megadás';
  END IF;
  IF NOT COALESCE(fn_munkamenet_felhasznalo() IN ('', pnev), FALSE) THEN
    SIGNAL SQLSTATE '42000' SET MYSQL_ERRNO = 1142,
      MESSAGE_TEXT = 'Más felhasználó jelszava nem változtatható meg.';
  END IF;
  CALL belepes_probal(pnev, pproba, v_ok);
  SET v_ok = COALESCE(v_ok = 1, FALSE);
  IF v_ok THEN
    UPDATE felhasznalo SET jelszomd5 = puj, jelszocsere = 'N' WHERE felhasznalo = pnev;
  END IF;
  SELECT IF(v_ok, 'I', 'N') AS sikeres;
END //

-- Replaces an old MD5 digest of the logged-in user by the program's digest
-- of the same password, right after the login that proved it.
CREATE OR REPLACE PROCEDURE sp_jelszo_frissit(IN pproba VARCHAR(255), IN puj VARCHAR(255))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_nev VARCHAR(15);
  SET v_nev = fn_munkamenet_felhasznalo();
  IF COALESCE(v_nev <> '', FALSE) AND fn_jelszo_uj_ervenyes(puj) THEN
    UPDATE felhasznalo SET jelszomd5 = puj
      WHERE felhasznalo = v_nev AND jelszomd5 LIKE '$md5-k$%'
        AND fn_jelszo_egyezik(jelszomd5, pproba);
  END IF;
END //

-- The users as an administrator sees them (others see only their own
-- row), without the password digests.
CREATE OR REPLACE SQL SECURITY DEFINER VIEW vw_felhasznalo AS
SELECT felhasznalo, felhasznalo_nev, telephely, rendszergazda, iras, olvasas, cikkszerkeszt,
  nyomtathat, visszanezhet, szamlazhat, proformazhat, szb, excelbe, adoszmodosithat,
  globalnezet, csaksajat, bejovotlathat, tuvo, jelszocsere
FROM felhasznalo
WHERE fn_jog('rendszergazda') OR felhasznalo = fn_munkamenet_felhasznalo() //

-- Saves a user (administrators only). An empty Original inserts. A given
-- digest (a new user's first password, or a new one the administrator
-- gives) must have the program's form and be changed by the user at the
-- next login; a new user must get one.
CREATE OR REPLACE PROCEDURE sp_felhasznalo_ment(IN peredeti VARCHAR(15), IN pnev VARCHAR(15),
    IN pteljes VARCHAR(50), IN ptelephely INT, IN pjogok VARCHAR(15), IN pjelszo VARCHAR(255))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_j VARCHAR(15);
  CALL jog_kell('rendszergazda');
  SET peredeti = COALESCE(peredeti, '');
  IF pnev IS NULL OR TRIM(pnev) = '' OR pjogok IS NULL OR CHAR_LENGTH(pjogok) <> 15
     OR CAST(pjogok AS BINARY) REGEXP '[^IN]'
     OR (peredeti = '' AND NOT fn_jelszo_uj_ervenyes(pjelszo))
     OR (COALESCE(pjelszo, '') <> '' AND NOT fn_jelszo_uj_ervenyes(pjelszo)) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Hiányos adat megadás';
  END IF;
  SET v_j = pjogok;
  -- Flags in the order: rendszergazda iras olvasas cikkszerkeszt nyomtathat
  -- visszanezhet szamlazhat proformazhat szb excelbe adoszmodosithat
  -- globalnezet csaksajat bejovotlathat tuvo.
  IF peredeti = '' THEN
    INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev, jelszomd5, jelszocsere, telephely,
      rendszergazda, iras, olvasas, cikkszerkeszt, nyomtathat, visszanezhet, szamlazhat,
      proformazhat, szb, excelbe, adoszmodosithat, globalnezet, csaksajat, bejovotlathat, tuvo)
    VALUES (pnev, COALESCE(pteljes, ''), pjelszo, 'I', ptelephely,
      SUBSTR(v_j, 1, 1), SUBSTR(v_j, 2, 1), SUBSTR(v_j, 3, 1), SUBSTR(v_j, 4, 1),
      SUBSTR(v_j, 5, 1), SUBSTR(v_j, 6, 1), SUBSTR(v_j, 7, 1), SUBSTR(v_j, 8, 1),
      SUBSTR(v_j, 9, 1), SUBSTR(v_j, 10, 1), SUBSTR(v_j, 11, 1), SUBSTR(v_j, 12, 1),
      SUBSTR(v_j, 13, 1), SUBSTR(v_j, 14, 1), SUBSTR(v_j, 15, 1));
  ELSE
    UPDATE felhasznalo SET felhasznalo = pnev, felhasznalo_nev = COALESCE(pteljes, ''),
      telephely = ptelephely,
      rendszergazda = SUBSTR(v_j, 1, 1), iras = SUBSTR(v_j, 2, 1), olvasas = SUBSTR(v_j, 3, 1),
      cikkszerkeszt = SUBSTR(v_j, 4, 1), nyomtathat = SUBSTR(v_j, 5, 1),
      visszanezhet = SUBSTR(v_j, 6, 1), szamlazhat = SUBSTR(v_j, 7, 1),
      proformazhat = SUBSTR(v_j, 8, 1), szb = SUBSTR(v_j, 9, 1), excelbe = SUBSTR(v_j, 10, 1),
      adoszmodosithat = SUBSTR(v_j, 11, 1), globalnezet = SUBSTR(v_j, 12, 1),
      csaksajat = SUBSTR(v_j, 13, 1), bejovotlathat = SUBSTR(v_j, 14, 1),
      tuvo = SUBSTR(v_j, 15, 1)
    WHERE felhasznalo = peredeti;
    IF COALESCE(pjelszo, '') <> '' THEN
      UPDATE felhasznalo SET jelszomd5 = pjelszo, jelszocsere = 'I' WHERE felhasznalo = pnev;
    END IF;
  END IF;
END //

-- Deletes a user (administrators only).
CREATE OR REPLACE PROCEDURE sp_felhasznalo_torol(IN pnev VARCHAR(15))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  CALL jog_kell('rendszergazda');
  DELETE FROM felhasznalo WHERE felhasznalo = pnev;
END //

-- The settings that steer every workstation change only here
-- (administrators only): the login switch and the online service's address
-- (where every workstation sends its signed invoices). The download link
-- and the default password of new users the program does not change: the
-- database's administrator sets them.
CREATE OR REPLACE PROCEDURE sp_belepjelszo_allit(IN pertek CHAR(1))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  CALL jog_kell('rendszergazda');
  UPDATE beallit SET belepjelszo = IF(pertek = 'I', 'I', 'N') WHERE beallit = 1;
END //

CREATE OR REPLACE PROCEDURE sp_curlindit_allit(IN pertek TEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  CALL jog_kell('rendszergazda');
  UPDATE beallit SET curlindit = pertek WHERE beallit = 1;
END //

-- The default password of new users, for the administrator who sets up a
-- user or resets one (no other user may read it, so no one but the user
-- the administrator tells it to can take a new login over).
CREATE OR REPLACE PROCEDURE sp_alapjelszo()
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  CALL jog_kell('rendszergazda');
  SELECT alapjelszo FROM beallit WHERE beallit = 1;
END //

-- The online service credentials for the users who report invoices
-- (empty texts for the others).
CREATE OR REPLACE PROCEDURE sp_pirel_titkok()
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  IF fn_jog('szamlazhat') THEN
    SELECT pirel_login, pirel_pwd, pirel_xmlsign, pirel_exchange FROM tulajdonos LIMIT 1;
  ELSE
    SELECT pirel_login, '' AS pirel_pwd, '' AS pirel_xmlsign, '' AS pirel_exchange
      FROM tulajdonos LIMIT 1;
  END IF;
END //

-- Stores the online service credentials (administrators only). The
-- technical user's password is kept only as the SHA-512 digest the service
-- asks for (128 hexadecimal digits, stored in upper case): anything else is
-- refused, so a password never lands here in clear; NULL keeps the stored
-- digest, '' removes it.
CREATE OR REPLACE PROCEDURE sp_pirel_titkok_ment(IN plogin VARCHAR(100), IN ppwd VARCHAR(255),
    IN pxmlsign VARCHAR(255), IN pexchange VARCHAR(255))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  CALL jog_kell('rendszergazda');
  IF ppwd IS NOT NULL AND ppwd <> '' AND NOT ppwd REGEXP '^[0-9A-Fa-f]{128}$' THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'A technikai felhasználó jelszavának csak a kivonata tárolható.';
  END IF;
  UPDATE tulajdonos SET pirel_login = plogin, pirel_pwd = COALESCE(UPPER(ppwd), pirel_pwd),
    pirel_xmlsign = pxmlsign, pirel_exchange = pexchange;
END //

-- Stores an FTP password of the settings (administrators only): 'vestora'
-- the document store's, 'opti' the optician order import's.
CREATE OR REPLACE PROCEDURE sp_ftp_jelszo_ment(IN pmi VARCHAR(10), IN pjelszo VARCHAR(50))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  CALL jog_kell('rendszergazda');
  CASE pmi
    WHEN 'vestora' THEN
      UPDATE vx_beallit SET ftp_password = COALESCE(pjelszo, '');
    WHEN 'opti' THEN
      UPDATE beallit SET optipassword = COALESCE(pjelszo, '');
    ELSE
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Ismeretlen jelszó.';
  END CASE;
END //

-- An FTP password for the work that needs it: 'vestora' (document store,
-- users who issue invoices), 'csvexp' (an export definition by its key,
-- users who export), 'opti' (the optician order import, users who keep the
-- master data). Refused for anyone else.
CREATE OR REPLACE PROCEDURE sp_ftp_jelszo(IN pmi VARCHAR(10), IN pkulcs INT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  CASE pmi
    WHEN 'vestora' THEN
      CALL jog_kell('szamlazhat');
      SELECT ftp_password AS jelszo FROM vx_beallit LIMIT 1;
    WHEN 'csvexp' THEN
      CALL jog_kell('excelbe');
      SELECT ftp_jelszo AS jelszo FROM csvexp WHERE csvexp = pkulcs;
    WHEN 'opti' THEN
      CALL jog_kell('iras');
      SELECT optipassword AS jelszo FROM beallit WHERE beallit = 1;
    ELSE
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Ismeretlen jelszó.';
  END CASE;
END //

-- How the role may use a column: 2 a secret (neither read nor written;
-- such a column is INVISIBLE, so SELECT * leaves it out), 1 read only
-- (written through the routines above or by the database's administrator),
-- 0 freely.
CREATE OR REPLACE FUNCTION fn_oszlop_vedelem(ptabla VARCHAR(64), poszlop VARCHAR(64))
  RETURNS TINYINT DETERMINISTIC NO SQL
BEGIN
  RETURN CASE
    WHEN (ptabla, poszlop) IN (('tulajdonos', 'pirel_pwd'), ('tulajdonos', 'pirel_xmlsign'),
                               ('tulajdonos', 'pirel_exchange'), ('beallit', 'optipassword'),
                               ('vx_beallit', 'ftp_password'), ('csvexp', 'ftp_jelszo'),
                               ('beallit', 'alapjelszo')) THEN 2
    WHEN (ptabla, poszlop) IN (('beallit', 'belepjelszo'), ('beallit', 'curlindit'),
                               ('beallit', 'letolteslink')) THEN 1
    ELSE 0 END;
END //

-- Grants the role pennar_felhasznalo what every user may do in this
-- database, from the two lists of 1790_szerep_lista.sql: EXECUTE on each
-- routine fn_szerep_rutin names, one by one (every other routine is
-- revoked: helpers, the counters' and the marks' routines, this one), and
-- on each table what fn_szerep_tabla allows; for tables with secret or
-- read-only columns only the other columns. Temporary tables are not
-- granted: one named like a table would hide the table from the triggers
-- of this session. Run again after an upgrade, so new tables and routines
-- are covered.
CREATE OR REPLACE PROCEDURE szerep_jogok()
  MODIFIES SQL DATA
BEGIN
  DECLARE v_vege INT DEFAULT 0;
  DECLARE v_tabla VARCHAR(64);
  DECLARE v_tipus VARCHAR(64);
  DECLARE v_jog VARCHAR(64);
  DECLARE v_lathato TEXT;
  DECLARE v_irhato TEXT;
  DECLARE v_vedett INT;
  DECLARE v_lista TEXT;
  DECLARE c CURSOR FOR
    SELECT TABLE_NAME, TABLE_TYPE FROM information_schema.TABLES
    WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME;
  DECLARE r CURSOR FOR
    SELECT ROUTINE_NAME, ROUTINE_TYPE FROM information_schema.ROUTINES
    WHERE ROUTINE_SCHEMA = DATABASE() ORDER BY ROUTINE_NAME;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_vege = 1;
  -- Revoking a grant that does not exist.
  DECLARE CONTINUE HANDLER FOR 1141, 1147, 1403 BEGIN END;
  SET SESSION group_concat_max_len = 1000000;
  EXECUTE IMMEDIATE 'CREATE ROLE IF NOT EXISTS pennar_felhasznalo';
  -- What older versions granted on the whole database.
  EXECUTE IMMEDIATE CONCAT('REVOKE EXECUTE, CREATE TEMPORARY TABLES ON `', DATABASE(),
                           '`.* FROM pennar_felhasznalo');
  -- Locking tables would let one workstation hold every other's work.
  EXECUTE IMMEDIATE CONCAT('REVOKE LOCK TABLES ON `', DATABASE(), '`.* FROM pennar_felhasznalo');
  OPEN r;
  rutinok: LOOP
    FETCH r INTO v_tabla, v_tipus;
    IF v_vege THEN
      LEAVE rutinok;
    END IF;
    SET v_lista = IF(fn_szerep_rutin(v_tabla),
                     CONCAT('GRANT EXECUTE ON ', v_tipus, ' `', DATABASE(), '`.`', v_tabla,
                            '` TO pennar_felhasznalo'),
                     CONCAT('REVOKE EXECUTE ON ', v_tipus, ' `', DATABASE(), '`.`', v_tabla,
                            '` FROM pennar_felhasznalo'));
    EXECUTE IMMEDIATE v_lista;
  END LOOP;
  CLOSE r;
  SET v_vege = 0;
  OPEN c;
  tablak: LOOP
    FETCH c INTO v_tabla, v_tipus;
    IF v_vege THEN
      LEAVE tablak;
    END IF;
    SET v_jog = IF(v_tipus = 'VIEW', 'SELECT', fn_szerep_tabla(v_tabla));
    SET v_vedett = (SELECT COUNT(*) FROM information_schema.COLUMNS
                    WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = v_tabla
                      AND fn_oszlop_vedelem(v_tabla, COLUMN_NAME) > 0);
    IF v_tipus <> 'VIEW' THEN
      EXECUTE IMMEDIATE CONCAT('REVOKE ALL PRIVILEGES ON `', DATABASE(), '`.`', v_tabla,
                               '` FROM pennar_felhasznalo');
    END IF;
    IF v_jog = '' THEN
      ITERATE tablak;
    END IF;
    IF v_tipus <> 'VIEW' AND v_vedett > 0 THEN
      SELECT GROUP_CONCAT(IF(fn_oszlop_vedelem(v_tabla, COLUMN_NAME) < 2,
                             CONCAT('`', COLUMN_NAME, '`'), NULL) ORDER BY ORDINAL_POSITION),
             GROUP_CONCAT(IF(fn_oszlop_vedelem(v_tabla, COLUMN_NAME) = 0,
                             CONCAT('`', COLUMN_NAME, '`'), NULL) ORDER BY ORDINAL_POSITION)
        INTO v_lathato, v_irhato
        FROM information_schema.COLUMNS
        WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = v_tabla;
      SET v_lista = CONCAT('SELECT (', v_lathato, ')',
                           IF(FIND_IN_SET('INSERT', v_jog), CONCAT(', INSERT (', v_irhato, ')'), ''),
                           IF(FIND_IN_SET('UPDATE', v_jog), CONCAT(', UPDATE (', v_irhato, ')'), ''));
    ELSE
      SET v_lista = v_jog;
    END IF;
    EXECUTE IMMEDIATE CONCAT('GRANT ', v_lista, ' ON `', DATABASE(), '`.`', v_tabla,
                             '` TO pennar_felhasznalo');
  END LOOP;
  CLOSE c;
  -- The number sequences (the Sequence engine's tables, no data of their own)
  -- that the search-piece routines of the triggers read: the server checks
  -- them on the caller's rights in a prepared UPDATE over several tables
  -- (the item import's).
  EXECUTE IMMEDIATE CONCAT('GRANT SELECT ON `', DATABASE(),
                           '`.`seq_1_to_70000` TO pennar_felhasznalo');
  EXECUTE IMMEDIATE CONCAT('GRANT SELECT ON `', DATABASE(),
                           '`.`seq_2_to_70000` TO pennar_felhasznalo');
END //

DELIMITER ;

-- Every password is stored as its verifier, whoever writes it (the
-- routines above, an administrator's console, an older program).
DROP TRIGGER IF EXISTS felhasznalo_jelszo_uj;
DROP TRIGGER IF EXISTS felhasznalo_jelszo_modosit;

DELIMITER //

CREATE TRIGGER felhasznalo_jelszo_uj BEFORE INSERT ON felhasznalo FOR EACH ROW
BEGIN
  SET NEW.jelszomd5 = fn_jelszo_ellenorzo(NEW.jelszomd5);
END //

CREATE TRIGGER felhasznalo_jelszo_modosit BEFORE UPDATE ON felhasznalo FOR EACH ROW
BEGIN
  SET NEW.jelszomd5 = fn_jelszo_ellenorzo(NEW.jelszomd5);
END //

DELIMITER ;
