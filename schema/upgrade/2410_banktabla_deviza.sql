-- The currency of the bank statement lines; lines loaded before were read
-- as forints.
ALTER TABLE banktabla ADD COLUMN IF NOT EXISTS deviza VARCHAR(3) NOT NULL DEFAULT 'HUF';
