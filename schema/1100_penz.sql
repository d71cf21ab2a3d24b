-- Money: the one place where the amounts of document lines, VAT rows and
-- document totals are computed. The stored totals of the headers, the
-- editor, the prints, the lists, the summaries and the online invoice data
-- all read these views, so every figure of a document agrees
-- with every other to the last unit.
--
-- The rule (the program's foundation/money/SorOsszeg follows it):
--   line net   = quantity x net unit price, rounded to the currency's decimals
--   line VAT   = line net x rate / 100, rounded to the currency's decimals
--   line gross = line net + line VAT
--   VAT row    = the sums of its lines; document total = the sums of its rows
-- Roundings are halves away from zero (ROUND on DECIMAL). Forint documents
-- count in whole forints, other currencies in two decimals.
--
-- Forint amounts of a foreign-currency document: each line's net and VAT
-- are multiplied by the exchange rate and rounded to the fillér, the line's
-- forint gross is their sum, and the forint VAT rows and totals are sums of
-- the lines' forint amounts. A forint document's forint amounts are its
-- amounts.
--
-- The per-unit netto, afa and brutto of the line tables describe a unit's
-- price; they are never multiplied and summed.

DELIMITER //

-- The exchange rate that converts a document's amounts to forints (1 for a
-- forint document, and for a rate that was never set).
CREATE OR REPLACE FUNCTION fn_arfolyam(pvat VARCHAR(3), pszorzo DECIMAL(12,6))
  RETURNS DECIMAL(12,6)
  DETERMINISTIC NO SQL
BEGIN
  RETURN IF(COALESCE(pvat, '') IN ('', 'HUF') OR COALESCE(pszorzo, 0) <= 0, 1, pszorzo);
END //

DELIMITER ;

-- Line amounts: vw_sorosszeg of booked lines (szla_sor), vw_sorosszeg1 of
-- draft lines (szla_sor1). The two are the same text over the two tables;
-- the rule is written in plain expressions (no routine call per line), so
-- summaries over many documents stay fast. tizedes: decimals of the
-- currency; arfolyam: the rate to forints.
CREATE OR REPLACE VIEW vw_sorosszeg AS
SELECT n.szla, n.sor, n.cikkszam, n.cikkszam_nev, n.afakod, n.afakulcs, n.db, n.egysar, n.vat,
  n.tizedes, n.arfolyam, n.sornetto, n.sorafa,
  CAST(n.sornetto + n.sorafa AS DECIMAL(18,2)) AS sorbrutto,
  CAST(ROUND(n.sornetto * n.arfolyam, 2) AS DECIMAL(18,2)) AS sornettoft,
  CAST(ROUND(n.sorafa * n.arfolyam, 2) AS DECIMAL(18,2)) AS sorafaft,
  CAST(ROUND(n.sornetto * n.arfolyam, 2) + ROUND(n.sorafa * n.arfolyam, 2) AS DECIMAL(18,2))
    AS sorbruttoft
FROM (
  SELECT m.*, CAST(ROUND(m.sornetto * m.afakulcs / 100, m.tizedes) AS DECIMAL(18,2)) AS sorafa
  FROM (
    SELECT l.szla, l.sor, l.cikkszam, l.cikkszam_nev, l.afakod, l.afakulcs, l.db, l.egysar,
      h.vat, IF(h.vat IN ('', 'HUF'), 0, 2) AS tizedes,
      CAST(IF(h.vat IN ('', 'HUF') OR h.vatszorzo <= 0, 1, h.vatszorzo) AS DECIMAL(12,6))
        AS arfolyam,
      CAST(ROUND(l.db * l.egysar, IF(h.vat IN ('', 'HUF'), 0, 2)) AS DECIMAL(18,2)) AS sornetto
    FROM szla_sor l JOIN szla h ON (h.szla = l.szla)
  ) m
) n;

CREATE OR REPLACE VIEW vw_sorosszeg1 AS
SELECT n.szla, n.sor, n.cikkszam, n.cikkszam_nev, n.afakod, n.afakulcs, n.db, n.egysar, n.vat,
  n.tizedes, n.arfolyam, n.sornetto, n.sorafa,
  CAST(n.sornetto + n.sorafa AS DECIMAL(18,2)) AS sorbrutto,
  CAST(ROUND(n.sornetto * n.arfolyam, 2) AS DECIMAL(18,2)) AS sornettoft,
  CAST(ROUND(n.sorafa * n.arfolyam, 2) AS DECIMAL(18,2)) AS sorafaft,
  CAST(ROUND(n.sornetto * n.arfolyam, 2) + ROUND(n.sorafa * n.arfolyam, 2) AS DECIMAL(18,2))
    AS sorbruttoft
FROM (
  SELECT m.*, CAST(ROUND(m.sornetto * m.afakulcs / 100, m.tizedes) AS DECIMAL(18,2)) AS sorafa
  FROM (
    SELECT l.szla, l.sor, l.cikkszam, l.cikkszam_nev, l.afakod, l.afakulcs, l.db, l.egysar,
      h.vat, IF(h.vat IN ('', 'HUF'), 0, 2) AS tizedes,
      CAST(IF(h.vat IN ('', 'HUF') OR h.vatszorzo <= 0, 1, h.vatszorzo) AS DECIMAL(12,6))
        AS arfolyam,
      CAST(ROUND(l.db * l.egysar, IF(h.vat IN ('', 'HUF'), 0, 2)) AS DECIMAL(18,2)) AS sornetto
    FROM szla_sor1 l JOIN szla h ON (h.szla = l.szla)
  ) m
) n;

-- VAT rows: one per VAT code of a document, the sums of its lines.
CREATE OR REPLACE VIEW vw_afasor AS
SELECT szla, afakod, MAX(afakulcs) AS afakulcs,
  SUM(sornetto) AS netto, SUM(sorafa) AS afa, SUM(sorbrutto) AS brutto,
  SUM(sornettoft) AS nettoft, SUM(sorafaft) AS afaft, SUM(sorbruttoft) AS bruttoft
FROM vw_sorosszeg GROUP BY szla, afakod;

CREATE OR REPLACE VIEW vw_afasor1 AS
SELECT szla, afakod, MAX(afakulcs) AS afakulcs,
  SUM(sornetto) AS netto, SUM(sorafa) AS afa, SUM(sorbrutto) AS brutto,
  SUM(sornettoft) AS nettoft, SUM(sorafaft) AS afaft, SUM(sorbruttoft) AS bruttoft
FROM vw_sorosszeg1 GROUP BY szla, afakod;

-- Document totals: the sums of the VAT rows (which are sums of lines).
CREATE OR REPLACE VIEW vw_szlaosszeg AS
SELECT szla, SUM(netto) AS netto, SUM(afa) AS afa, SUM(brutto) AS brutto,
  SUM(nettoft) AS nettoft, SUM(afaft) AS afaft, SUM(bruttoft) AS bruttoft
FROM vw_afasor GROUP BY szla;

CREATE OR REPLACE VIEW vw_szlaosszeg1 AS
SELECT szla, SUM(netto) AS netto, SUM(afa) AS afa, SUM(brutto) AS brutto,
  SUM(nettoft) AS nettoft, SUM(afaft) AS afaft, SUM(bruttoft) AS bruttoft
FROM vw_afasor1 GROUP BY szla;
