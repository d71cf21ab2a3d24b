-- The document store's sending: which documents reached the store, and the
-- claims of the workstations sending them now (the routines are in
-- schema/2060_vestora_kuldes.sql).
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
