-- The login log keeps how long each attempt was held back for the name's
-- earlier failures.
ALTER TABLE naplo ADD COLUMN IF NOT EXISTS varakozas SMALLINT NOT NULL DEFAULT 0 AFTER rogzitve;
