-- The combined invoice's marks, per workstation (see schema/2000_osszevont_szamla.sql).
CREATE TABLE IF NOT EXISTS szla_osszjelol (
  gep VARCHAR(150) NOT NULL,
  szla INT NOT NULL,
  PRIMARY KEY (gep, szla),
  KEY szla_osszjelol_szla (szla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;
