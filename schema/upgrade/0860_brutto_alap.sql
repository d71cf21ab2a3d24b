-- Lines whose price was entered gross keep the typed gross unit price and
-- say so: their amounts start from the gross (1100_penz.sql). Both line
-- tables get the column last, so they keep the same columns in the same
-- order.
ALTER TABLE szla_sor1 ADD COLUMN IF NOT EXISTS bruttoalap CHAR(1) NOT NULL DEFAULT 'N';
ALTER TABLE szla_sor ADD COLUMN IF NOT EXISTS bruttoalap CHAR(1) NOT NULL DEFAULT 'N';
