-- A cash invoice rounded to five forints records what was paid for it: its
-- gross plus the rounding (306 rounded by -1 was paid 305), so nothing is
-- owed on it and the money received agrees with the cash book. Documents
-- paid in full before this step still hold their unrounded gross.
UPDATE szla SET penzfizetve = brutto + kerek
  WHERE kerek <> 0 AND fizetve = 'I' AND penzfizetve = brutto;

-- The settings column of the mobile-shop mode, which the program once added
-- itself at start-up: the program's account may not change the schema.
ALTER TABLE beallit ADD COLUMN IF NOT EXISTS mobilbolt CHAR(1) NOT NULL DEFAULT 'N';
