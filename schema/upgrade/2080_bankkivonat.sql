-- Bank statements: the fingerprints of the statement lines loaded, and the
-- invoice proposed for a credit line with the reason of the match.
CREATE TABLE IF NOT EXISTS banksor (
  lenyomat CHAR(64) NOT NULL,
  filenev VARCHAR(255) NOT NULL DEFAULT '',
  sor INT NOT NULL DEFAULT 0,
  banktabla INT NOT NULL DEFAULT 0,
  betoltve DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (lenyomat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

ALTER TABLE banktabla ADD COLUMN IF NOT EXISTS szla INT NOT NULL DEFAULT 0;
ALTER TABLE banktabla ADD COLUMN IF NOT EXISTS egyezes VARCHAR(30) NOT NULL DEFAULT '';
