-- The upgrade steps of schema/upgrade/ applied to this database, by file
-- name (scripts/upgrade-schema applies each once; a fresh install records
-- them all, its tables being the latest already).
CREATE TABLE schema_lepes (
  lepes VARCHAR(100) NOT NULL,
  alkalmazva DATETIME NOT NULL,
  PRIMARY KEY (lepes)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;
