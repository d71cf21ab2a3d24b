-- The kind table of an older database gains the columns that say which
-- kinds the views' sets take, with the values a new database is seeded
-- with: cancels an invoice, combined into one invoice, listed in the
-- courier export. Only the rows of the seeded kinds are set; a row added by
-- hand keeps 'N' until its owner decides.
ALTER TABLE szlatip
  ADD COLUMN IF NOT EXISTS sztorno CHAR(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS osszevonhato CHAR(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS futarexport CHAR(1) NOT NULL DEFAULT 'N';

UPDATE szlatip SET
  sztorno = IF(szlatip = 'W', 'I', 'N'),
  osszevonhato = IF(szlatip IN ('P', 'A', 'N'), 'I', 'N'),
  futarexport = IF(szlatip IN ('S', 'K', 'E', 'N', 'P'), 'I', 'N')
WHERE szlatip IN ('S', 'K', 'E', 'J', 'W', 'X', 'P', 'A', 'N', 'B', 'D');
