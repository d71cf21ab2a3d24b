-- The counter of cash receipt voucher numbers (see schema/2005_penztarbiz.sql),
-- continuing from the numbers already given.
CREATE TABLE IF NOT EXISTS penztarbiz_szamlalo (
  szamlalo TINYINT NOT NULL,
  utolso INT NOT NULL DEFAULT 0,
  PRIMARY KEY (szamlalo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

INSERT IGNORE INTO penztarbiz_szamlalo (szamlalo, utolso)
  SELECT 1, COALESCE(MAX(penztarbiz), 0) FROM szla;
