-- The summaries by VAT type and by payment method over more than a year walk
-- an index in their own orders: the header's VAT type as the header alone
-- tells it, and the two indexes. Run again, it changes nothing.
ALTER TABLE szla
  ADD COLUMN IF NOT EXISTS afatipus_fej TINYINT
    AS (CASE WHEN fa = 'I' THEN 4 WHEN szla_orsz NOT IN ('', 'HU') THEN 2
             WHEN afas = 'N' THEN 5 ELSE 1 END) VIRTUAL INVISIBLE,
  ADD KEY IF NOT EXISTS szla_afatipus_vat_szam (afatipus_fej, vat, szlastr),
  ADD KEY IF NOT EXISTS szla_fiztip_szam (fiztip_nev, fiztip, szlastr);
