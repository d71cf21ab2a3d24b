-- The document marks, per workstation, that the combined invoice, group
-- printing and the courier export share: gep names the workstation (its
-- machine and its user), so two workstations marking at once never clear,
-- print, combine or export each other's marks. fordit is the inverse
-- command's work mark.
CREATE TABLE IF NOT EXISTS szla_jelol (
  gep VARCHAR(150) NOT NULL,
  szla INT NOT NULL,
  fordit CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (gep, szla),
  KEY szla_jelol_szla (szla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;
