-- The kind table of an older database gains the columns that say which
-- kinds the windows' sets take, with the values a new database is seeded
-- with: booked the same day (the question at closing), counted in the sales
-- by item, counted in the revenue by category, sent to the document store
-- once booked or in any state. Only the rows of the seeded kinds are set; a
-- row added by hand keeps 'N' until its owner decides.
ALTER TABLE szlatip
  ADD COLUMN IF NOT EXISTS aznapi_lezaras CHAR(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS ertekesites CHAR(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS bevetel_kategoria CHAR(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS dokutar_konyvelve CHAR(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS dokutar_mindig CHAR(1) NOT NULL DEFAULT 'N';

UPDATE szlatip SET
  aznapi_lezaras = IF(szlatip IN ('S', 'E', 'J', 'W'), 'I', 'N'),
  ertekesites = IF(szlatip IN ('S', 'K', 'E', 'J', 'W'), 'I', 'N'),
  bevetel_kategoria = IF(szlatip IN ('S', 'K'), 'I', 'N'),
  dokutar_konyvelve = IF(szlatip IN ('S', 'J', 'W'), 'I', 'N'),
  dokutar_mindig = IF(szlatip = 'P', 'I', 'N')
WHERE szlatip IN ('S', 'K', 'E', 'J', 'W', 'X', 'P', 'A', 'N', 'B', 'D');
