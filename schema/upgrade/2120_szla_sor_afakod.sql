-- The VAT summary finds the booked lines on VAT codes it has no column for
-- through this index instead of reading every line of the period.
ALTER TABLE szla_sor ADD KEY IF NOT EXISTS szla_sor_afakod (afakod, szla);
