-- CMR consignment notes made from documents: which kinds may have one, and
-- the counter of the notes' numbers.

-- fuvarlevel 'I': the kind's goods travel on a CMR note made from it
-- (invoices, proformas, offers and delivery notes; not the documents that
-- modify, cancel or advance an invoice, nor received invoices or vouchers).
ALTER TABLE szlatip ADD COLUMN IF NOT EXISTS fuvarlevel CHAR(1) NOT NULL DEFAULT 'N';
UPDATE szlatip SET fuvarlevel = IF(szlatip IN ('S', 'K', 'P', 'A', 'N'), 'I', 'N');

-- The one counter row (sorozat 1) of the CMR notes' numbers (cmr.sorszam):
-- sp_ujcmr locks it last and takes utolso + 1; the row exists from the
-- start, so the numbering never has to make it. It starts after the numbers
-- in use.
CREATE TABLE IF NOT EXISTS cmr_szamlalo (
  sorozat INT NOT NULL,
  utolso INT NOT NULL DEFAULT 0,
  PRIMARY KEY (sorozat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;
INSERT IGNORE INTO cmr_szamlalo (sorozat, utolso)
  SELECT 1, COALESCE(MAX(sorszam), 0) FROM cmr;
