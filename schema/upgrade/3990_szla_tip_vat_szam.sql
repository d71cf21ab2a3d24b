-- The summary by kind reads its first page along its own order (kind,
-- currency, number) instead of sorting every document of the period.
ALTER TABLE szla ADD KEY IF NOT EXISTS szla_tip_vat_szam (szlatip, vat, szlastr);
