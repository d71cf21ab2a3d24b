-- Invoices imported from the online invoice service: one row per invoice
-- (its issuer's tax number base, its number, and whether it is a received
-- invoice or one of our own), written in the transaction that imports it,
-- so two workstations that download the same period never import an invoice
-- twice.
CREATE TABLE IF NOT EXISTS pirel_letoltes (
  adoszam CHAR(8) NOT NULL,
  szamla VARCHAR(50) NOT NULL,
  bejovo CHAR(1) NOT NULL DEFAULT 'I',
  szla INT NOT NULL,
  letoltve DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (adoszam, szamla, bejovo),
  KEY pirel_letoltes_szla (szla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;
