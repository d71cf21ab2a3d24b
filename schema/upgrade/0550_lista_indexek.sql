-- The indexes the lists page through: the proformas and offers not yet
-- fulfilled, newest first, and the distinct public-place kinds read at every
-- start.
ALTER TABLE szla ADD INDEX IF NOT EXISTS szla_tip_teljesult (szlatip, teljesult);
ALTER TABLE ugyfel ADD INDEX IF NOT EXISTS ugyfel_kozterulet (szla_kozterulet);
