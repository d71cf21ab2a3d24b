-- Rights held by the database: the sessions of the logged-in users, the
-- secret behind the stand-in salts of unknown login names, and the forced
-- change of the seeded default password. Written so that applying it again
-- changes nothing.

-- Who is logged in on which connection. Only the login routines write it;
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
  -- When the row was bound to its connection (the login, or a takeover).
  letrehozva DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  -- The database account (its user name) that logged in: only a connection
  -- of the same account takes the login over.
  fiok VARCHAR(128) NOT NULL DEFAULT '',
  -- When the user logged in: a login older than a day is not taken over.
  belepve DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  -- The last sign of life of the login's connection (the login, a takeover,
  -- the program's clock every half minute): a connection that ended without
  -- a logout has its login taken over only within a short grace after it.
  elo DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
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

-- Marks of the routines running in a connection's transaction, which the
-- triggers of booked documents ask for (a cancel, an item renumbering).
-- Written and removed inside the routine's own transaction, so a mark is
-- never committed; the program's role has no right on it.
CREATE TABLE IF NOT EXISTS eljaras_jel (
  kapcsolat BIGINT UNSIGNED NOT NULL,
  jel VARCHAR(20) NOT NULL,
  PRIMARY KEY (kapcsolat, jel)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- The seeded default password must be changed at the first login.
UPDATE felhasznalo SET jelszocsere = 'I'
WHERE jelszomd5 IN (MD5('kulpera'),
  '$pbkdf2-sha256$600000$fVTBE9g2u6GwAD71vIcPng$rCpjFprY6iPo5xtutopRNFHUX3OLDiSy/KsTqsuU7Bc');
