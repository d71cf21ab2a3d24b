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
-- A line whose price was entered gross (bruttoalap = 'I') keeps the gross
-- the user typed:
--   line gross = quantity x gross unit price, rounded to the currency's decimals
--   line VAT   = line gross x rate / (100 + rate), rounded to the currency's decimals
--   line net   = line gross - line VAT
-- so a gross price of 1 000 Ft at 27 % is 787 + 213 = 1 000 Ft. The VAT
-- then differs from line net x rate / 100 by less than one unit of the
-- currency (at most half a unit times 1 + rate / 100).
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

-- The per-unit amounts a new or repriced line stores, from the price given
-- and whether it is gross (pbrutto = 'I'): the net unit price (egysar and
-- netto), its VAT and the gross unit price, each to six decimals. A gross
-- price is kept as given in brutto.
CREATE OR REPLACE FUNCTION fn_egysar_netto(par DECIMAL(18,6), pbrutto CHAR(1), pkulcs DECIMAL(5,2))
  RETURNS DECIMAL(18,6)
  DETERMINISTIC NO SQL
BEGIN
  RETURN IF(pbrutto = 'I', ROUND(par * 100 / (100 + COALESCE(pkulcs, 0)), 6), par);
END //

CREATE OR REPLACE FUNCTION fn_egysar_brutto(par DECIMAL(18,6), pbrutto CHAR(1), pkulcs DECIMAL(5,2))
  RETURNS DECIMAL(18,6)
  DETERMINISTIC NO SQL
BEGIN
  RETURN IF(pbrutto = 'I', par, ROUND(par * (1 + COALESCE(pkulcs, 0) / 100), 6));
END //

CREATE OR REPLACE FUNCTION fn_egysar_afa(par DECIMAL(18,6), pbrutto CHAR(1), pkulcs DECIMAL(5,2))
  RETURNS DECIMAL(18,6)
  DETERMINISTIC NO SQL
BEGIN
  RETURN fn_egysar_brutto(par, pbrutto, pkulcs) - fn_egysar_netto(par, pbrutto, pkulcs);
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
  SELECT g.*, CAST(IF(g.bruttoalap = 'I', g.alapbrutto - g.sorafa, g.alapnetto) AS DECIMAL(18,2))
    AS sornetto
  FROM (
    SELECT m.*, CAST(IF(m.bruttoalap = 'I',
        ROUND(m.alapbrutto * m.afakulcs / (100 + m.afakulcs), m.tizedes),
        ROUND(m.alapnetto * m.afakulcs / 100, m.tizedes)) AS DECIMAL(18,2)) AS sorafa
    FROM (
      SELECT l.szla, l.sor, l.cikkszam, l.cikkszam_nev, l.afakod, l.afakulcs, l.db, l.egysar,
        l.bruttoalap, h.vat, IF(h.vat IN ('', 'HUF'), 0, 2) AS tizedes,
        CAST(IF(h.vat IN ('', 'HUF') OR h.vatszorzo <= 0, 1, h.vatszorzo) AS DECIMAL(12,6))
          AS arfolyam,
        CAST(ROUND(l.db * l.egysar, IF(h.vat IN ('', 'HUF'), 0, 2)) AS DECIMAL(18,2)) AS alapnetto,
        CAST(ROUND(l.db * l.brutto, IF(h.vat IN ('', 'HUF'), 0, 2)) AS DECIMAL(18,2)) AS alapbrutto
      FROM szla_sor l JOIN szla h ON (h.szla = l.szla)
    ) m
  ) g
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
  SELECT g.*, CAST(IF(g.bruttoalap = 'I', g.alapbrutto - g.sorafa, g.alapnetto) AS DECIMAL(18,2))
    AS sornetto
  FROM (
    SELECT m.*, CAST(IF(m.bruttoalap = 'I',
        ROUND(m.alapbrutto * m.afakulcs / (100 + m.afakulcs), m.tizedes),
        ROUND(m.alapnetto * m.afakulcs / 100, m.tizedes)) AS DECIMAL(18,2)) AS sorafa
    FROM (
      SELECT l.szla, l.sor, l.cikkszam, l.cikkszam_nev, l.afakod, l.afakulcs, l.db, l.egysar,
        l.bruttoalap, h.vat, IF(h.vat IN ('', 'HUF'), 0, 2) AS tizedes,
        CAST(IF(h.vat IN ('', 'HUF') OR h.vatszorzo <= 0, 1, h.vatszorzo) AS DECIMAL(12,6))
          AS arfolyam,
        CAST(ROUND(l.db * l.egysar, IF(h.vat IN ('', 'HUF'), 0, 2)) AS DECIMAL(18,2)) AS alapnetto,
        CAST(ROUND(l.db * l.brutto, IF(h.vat IN ('', 'HUF'), 0, 2)) AS DECIMAL(18,2)) AS alapbrutto
      FROM szla_sor1 l JOIN szla h ON (h.szla = l.szla)
    ) m
  ) g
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
