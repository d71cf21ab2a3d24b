-- Whether the search pieces of a series' numbers are recorded: the routines
-- record them for every counter still in use (szamlalo_kereso_mind) and set
-- the flag.
ALTER TABLE szlasorszam ADD COLUMN IF NOT EXISTS darabok CHAR(1) NOT NULL DEFAULT 'N';
