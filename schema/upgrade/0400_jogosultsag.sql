-- Rights held by the database: the sessions of the logged-in users, the
-- secret behind the stand-in salts of unknown login names, the forced
-- password change, and the secret columns that a plain SELECT * never
-- returns. Written so that applying it again changes nothing.

-- Who is logged in on which connection. Only the login routine writes it;
-- the routines that check a right find the user by CONNECTION_ID() and
-- the server node (connection numbers restart with the server, so a row
-- older than the server's start counts for nothing).
CREATE TABLE IF NOT EXISTS munkamenet (
  kapcsolat BIGINT UNSIGNED NOT NULL,
  csomopont VARCHAR(100) NOT NULL,
  felhasznalo VARCHAR(15) NOT NULL,
  -- Digest of the token the program keeps to take its login over to a new
  -- connection after a reconnect.
  token CHAR(64) NOT NULL DEFAULT '',
  letrehozva DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (kapcsolat, csomopont),
  KEY munkamenet_token (token)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- One row: a random value that makes the stand-in salt of an unknown login
-- name stable but unguessable, so an unknown name answers like a known one.
CREATE TABLE IF NOT EXISTS jelszo_titok (
  jelszo_titok INT NOT NULL AUTO_INCREMENT,
  ertek CHAR(64) NOT NULL,
  PRIMARY KEY (jelszo_titok)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;
INSERT IGNORE INTO jelszo_titok (jelszo_titok, ertek)
VALUES (1, SHA2(CONCAT(UUID(), RAND(), NOW(6), CONNECTION_ID()), 256));

-- 'I': the password was set by an administrator (or is the default) and
-- must be changed at the next login.
ALTER TABLE felhasznalo ADD COLUMN IF NOT EXISTS jelszocsere CHAR(1) NOT NULL DEFAULT 'N';
UPDATE felhasznalo SET jelszocsere = 'I'
WHERE jelszomd5 IN (MD5('kulpera'),
  '$pbkdf2-sha256$600000$fVTBE9g2u6GwAD71vIcPng$rCpjFprY6iPo5xtutopRNFHUX3OLDiSy/KsTqsuU7Bc');

-- The failed attempts of a name in the last minutes slow its next login.
ALTER TABLE naplo ADD KEY IF NOT EXISTS naplo_nev_ido (felhasznalo, rogzitve);

-- Service credentials and FTP passwords: invisible, so SELECT * and the
-- views built on it leave them out; they are read through the routines
-- that check the reader's right.
ALTER TABLE tulajdonos
  MODIFY pirel_pwd VARCHAR(255) NOT NULL DEFAULT '' INVISIBLE,
  MODIFY pirel_xmlsign VARCHAR(255) NOT NULL DEFAULT '' INVISIBLE,
  MODIFY pirel_exchange VARCHAR(255) NOT NULL DEFAULT '' INVISIBLE;
ALTER TABLE beallit MODIFY optipassword VARCHAR(50) NOT NULL DEFAULT '' INVISIBLE;
ALTER TABLE vx_beallit MODIFY ftp_password VARCHAR(50) NOT NULL DEFAULT '' INVISIBLE;
ALTER TABLE csvexp MODIFY ftp_jelszo VARCHAR(50) NOT NULL DEFAULT '' INVISIBLE;
