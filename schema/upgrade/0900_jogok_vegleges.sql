-- Rights the database holds for good: the marks of the routines that the
-- triggers of booked documents ask for, one-row settings tables, the
-- default password out of the role's reach, and stored passwords kept as
-- verifiers (a digest of what a workstation sends), so a stored value read
-- by anyone does not log in.

CREATE TABLE IF NOT EXISTS eljaras_jel (
  kapcsolat BIGINT UNSIGNED NOT NULL,
  jel VARCHAR(20) NOT NULL,
  PRIMARY KEY (kapcsolat, jel)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- The settings row the install made (key 1) stays, or the first by key
-- where there is none, under the key 1; a row added beside it (a second
-- row read first switched logins off) goes.
DELETE FROM beallit WHERE beallit <> (
  SELECT k FROM (SELECT IF(SUM(beallit = 1) > 0, 1, MIN(beallit)) AS k FROM beallit) x);
UPDATE beallit SET beallit = 1;
ALTER TABLE beallit ADD CONSTRAINT IF NOT EXISTS beallit_egy_sor CHECK (beallit = 1),
  MODIFY alapjelszo VARCHAR(50) NOT NULL DEFAULT 'kulpera' INVISIBLE;

DELETE FROM tulajdonos
WHERE tulajdonos > (SELECT m FROM (SELECT MIN(tulajdonos) AS m FROM tulajdonos) x);
ALTER TABLE tulajdonos ADD COLUMN IF NOT EXISTS egysor TINYINT NOT NULL DEFAULT 1 INVISIBLE,
  ADD UNIQUE KEY IF NOT EXISTS tulajdonos_egysor (egysor),
  ADD CONSTRAINT IF NOT EXISTS tulajdonos_egy_sor CHECK (egysor = 1);

DELETE FROM vx_beallit
WHERE vx_beallit > (SELECT m FROM (SELECT MIN(vx_beallit) AS m FROM vx_beallit) x);
ALTER TABLE vx_beallit ADD COLUMN IF NOT EXISTS egysor TINYINT NOT NULL DEFAULT 1 INVISIBLE,
  ADD UNIQUE KEY IF NOT EXISTS vx_beallit_egysor (egysor),
  ADD CONSTRAINT IF NOT EXISTS vx_beallit_egy_sor CHECK (egysor = 1);

-- As fn_jelszo_ellenorzo (defined with the routines, applied after the
-- steps) computes it.
UPDATE felhasznalo SET jelszomd5 = CASE
  WHEN jelszomd5 LIKE '$pbkdf2-sha256$%$%$%' THEN
    CONCAT('$pbkdf2-sha256-k$', SUBSTRING_INDEX(SUBSTRING_INDEX(jelszomd5, '$', 3), '$', -1), '$',
           SUBSTRING_INDEX(SUBSTRING_INDEX(jelszomd5, '$', 4), '$', -1), '$',
           SHA2(TRIM(TRAILING '=' FROM SUBSTRING_INDEX(jelszomd5, '$', -1)), 256))
  WHEN jelszomd5 REGEXP '^[0-9A-Fa-f]{32}$' THEN CONCAT('$md5-k$', SHA2(LOWER(jelszomd5), 256))
  ELSE jelszomd5 END;
