-- Invoices imported from the online invoice service: one row per invoice
-- (its issuer's tax number base, its number, the direction: B received, K
-- own), written in the transaction that imports it, so two workstations
-- that download the same period never import an invoice twice.
CREATE TABLE IF NOT EXISTS pirel_letoltes (
  adoszam CHAR(8) NOT NULL,
  szamla VARCHAR(50) COLLATE utf8mb4_bin NOT NULL,
  irany CHAR(1) NOT NULL,
  szla INT NOT NULL,
  letoltve DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (adoszam, szamla, irany),
  KEY pirel_letoltes_szla (szla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;
