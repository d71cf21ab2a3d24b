-- The VAT summary's work table records the server each connection's rows
-- were filled on, so a fill removes the rows of connections that ended;
-- the rows of ended connections that older versions left behind go now.
ALTER TABLE tmp_szlaafa ADD COLUMN IF NOT EXISTS szerver VARCHAR(80) NOT NULL DEFAULT ''
  AFTER szla;
DELETE FROM tmp_szlaafa
WHERE kapcsolat NOT IN (SELECT ID FROM information_schema.PROCESSLIST);
