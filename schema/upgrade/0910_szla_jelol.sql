-- Marks of group printing, per workstation: gep names the workstation (its
-- machine and its user), so two workstations printing at once never clear
-- or print each other's marks, and the marks of the combined invoice
-- (szla.jelolve) are left alone. fordit is the inverse command's work mark.
CREATE TABLE IF NOT EXISTS szla_jelol (
  gep VARCHAR(150) NOT NULL,
  szla INT NOT NULL,
  fordit CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (gep, szla),
  KEY szla_jelol_szla (szla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;
