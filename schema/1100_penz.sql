-- Money: the one place where the amounts of document lines, VAT rows and
-- document totals are computed. The stored totals of the headers, the
-- editor, the prints, the lists, the summaries and the online invoice data
-- all read these views, so every figure of a document agrees
-- with every other to the last unit.
--
-- The rule (fn_sor_afa gives the VAT of one line by it):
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
-- price is kept as given in brutto. The VAT is the gross less the net unit
-- price; its function works both out itself rather than calling the other
-- two, as each call of a stored function costs the server more than the
-- arithmetic. The lines' INSERT of szla_sorok_ir writes the same
-- expressions out rather than calling these four times a line: a change
-- here goes there too.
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
  RETURN IF(pbrutto = 'I', par - ROUND(par * 100 / (100 + COALESCE(pkulcs, 0)), 6),
            ROUND(par * (1 + COALESCE(pkulcs, 0) / 100), 6) - par);
END //

-- The VAT of one line by the line rule below, from its values: alap is the
-- quantity times the price the line is entered with (the gross unit price
-- when pbrutto = 'I', else the net one), rounded to ptizedes decimals; the
-- VAT is taken from it; the line's net is alap - VAT for a gross line, alap
-- for a net one, and its gross their sum. The money views write the same
-- expressions inline (a stored function called per line would slow the
-- summaries over many documents); this is for a figure that has no line
-- yet: the item editor's price levels ask it for the VAT of one unit.
CREATE OR REPLACE FUNCTION fn_sor_afa(pdb DECIMAL(15,3), par DECIMAL(18,6), pbrutto CHAR(1),
                                      pkulcs DECIMAL(5,2), ptizedes TINYINT)
  RETURNS DECIMAL(65,2)
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v_alap DECIMAL(65,2) DEFAULT CAST(ROUND(pdb * par, ptizedes) AS DECIMAL(65,2));
  DECLARE v_kulcs DECIMAL(5,2) DEFAULT COALESCE(pkulcs, 0);
  RETURN CAST(IF(pbrutto = 'I', ROUND(v_alap * v_kulcs / (100 + v_kulcs), ptizedes),
                 ROUND(v_alap * v_kulcs * 0.01, ptizedes)) AS DECIMAL(65,2));
END //

DELIMITER ;

-- Line amounts, in full width: vw_sorosszeg_teljes of booked lines
-- (szla_sor), vw_sorosszeg1_teljes of draft lines (szla_sor1). This is the
-- line rule; every other view reads it. The two are the same text over the
-- two tables; the rule is written in plain expressions (no routine call per
-- line), so summaries over many documents stay fast, and each line is
-- multiplied once: alap is the quantity times the price the line was entered
-- with (the gross unit price of a line entered gross, else the net one),
-- rounded to the currency's decimals; the VAT is taken from it once. The
-- amounts are not cut to the width of the amount columns, so the totals
-- routine can refuse a document whose amounts do not fit
-- (szla_osszeg_sorokbol). tizedes: decimals of the currency; arfolyam: the
-- rate to forints (a forint amount of a forint document is the amount
-- itself); soralap: the quantity times the price the line was entered with.
-- The header columns that the summaries over many documents choose their
-- lines by (booked, kind, cancelled, issue date, site) come along, so such a
-- summary reads each line's header once, in the view's own join, and sums
-- the amounts in full width: a booked line always fits the amount columns
-- (szla_osszeg_sorokbol refused any that did not), so its sums are those of
-- vw_sorosszeg, without narrowing every line of a year first.
CREATE OR REPLACE VIEW vw_sorosszeg_teljes AS
SELECT b.szla, b.sor, b.cikkszam, b.cikkszam_nev, b.afakod, b.afakulcs, b.db, b.egysar, b.vat,
  b.tizedes, b.arfolyam, b.alap AS soralap, b.konyvelve, b.szlatip, b.storno, b.dat_kiadva,
  b.telephely,
  IF(b.bruttoalap = 'I', b.alap - b.afa, b.alap) AS sornetto, b.afa AS sorafa,
  IF(b.bruttoalap = 'I', b.alap, b.alap + b.afa) AS sorbrutto,
  IF(b.arfolyam = 1, IF(b.bruttoalap = 'I', b.alap - b.afa, b.alap),
     ROUND(IF(b.bruttoalap = 'I', b.alap - b.afa, b.alap) * b.arfolyam, 2)) AS sornettoft,
  IF(b.arfolyam = 1, b.afa, ROUND(b.afa * b.arfolyam, 2)) AS sorafaft,
  IF(b.arfolyam = 1, IF(b.bruttoalap = 'I', b.alap, b.alap + b.afa),
     ROUND(IF(b.bruttoalap = 'I', b.alap - b.afa, b.alap) * b.arfolyam, 2)
       + ROUND(b.afa * b.arfolyam, 2)) AS sorbruttoft
FROM (
  SELECT a.*, CAST(IF(a.bruttoalap = 'I',
      ROUND(a.alap * a.afakulcs / (100 + a.afakulcs), a.tizedes),
      ROUND(a.alap * a.afakulcs * 0.01, a.tizedes)) AS DECIMAL(65,2)) AS afa
  FROM (
    SELECT l.szla, l.sor, l.cikkszam, l.cikkszam_nev, l.afakod, l.afakulcs, l.db, l.egysar,
      l.bruttoalap, h.vat, h.konyvelve, h.szlatip, h.storno, h.dat_kiadva, h.telephely,
      IF(h.vat IN ('', 'HUF'), 0, 2) AS tizedes,
      IF(h.vat IN ('', 'HUF') OR h.vatszorzo <= 0, 1, h.vatszorzo) AS arfolyam,
      CAST(ROUND(l.db * IF(l.bruttoalap = 'I', l.brutto, l.egysar),
                 IF(h.vat IN ('', 'HUF'), 0, 2)) AS DECIMAL(65,2)) AS alap
    FROM szla_sor l JOIN szla h ON (h.szla = l.szla)
  ) a
) b;

-- Booked lines' forint amounts as kept when each line was booked (the
-- insert trigger of szla_sor works them out by the rule above; a booked line
-- and its header never change, so they are vw_sorosszeg_teljes's
-- sornettoft and sorafaft), with the header columns that the summaries over
-- many documents choose their lines by. The sales browser and the category
-- pie sum these rather than working the rule out again for every line of a
-- period; a line's forint gross is its forint net plus its forint VAT.
CREATE OR REPLACE VIEW vw_sorosszeg_ft AS
SELECT l.szla, l.sor, l.cikkszam, l.cikkszam_nev, l.afakod, l.db, l.sornettoft, l.sorafaft,
  l.sornettoft + l.sorafaft AS sorbruttoft, h.konyvelve, h.szlatip, h.storno, h.dat_kiadva,
  h.telephely
FROM szla_sor l JOIN szla h ON (h.szla = l.szla);

CREATE OR REPLACE VIEW vw_sorosszeg1_teljes AS
SELECT b.szla, b.sor, b.cikkszam, b.cikkszam_nev, b.afakod, b.afakulcs, b.db, b.egysar, b.vat,
  b.tizedes, b.arfolyam, b.alap AS soralap, b.konyvelve, b.szlatip, b.storno, b.dat_kiadva,
  b.telephely,
  IF(b.bruttoalap = 'I', b.alap - b.afa, b.alap) AS sornetto, b.afa AS sorafa,
  IF(b.bruttoalap = 'I', b.alap, b.alap + b.afa) AS sorbrutto,
  IF(b.arfolyam = 1, IF(b.bruttoalap = 'I', b.alap - b.afa, b.alap),
     ROUND(IF(b.bruttoalap = 'I', b.alap - b.afa, b.alap) * b.arfolyam, 2)) AS sornettoft,
  IF(b.arfolyam = 1, b.afa, ROUND(b.afa * b.arfolyam, 2)) AS sorafaft,
  IF(b.arfolyam = 1, IF(b.bruttoalap = 'I', b.alap, b.alap + b.afa),
     ROUND(IF(b.bruttoalap = 'I', b.alap - b.afa, b.alap) * b.arfolyam, 2)
       + ROUND(b.afa * b.arfolyam, 2)) AS sorbruttoft
FROM (
  SELECT a.*, CAST(IF(a.bruttoalap = 'I',
      ROUND(a.alap * a.afakulcs / (100 + a.afakulcs), a.tizedes),
      ROUND(a.alap * a.afakulcs * 0.01, a.tizedes)) AS DECIMAL(65,2)) AS afa
  FROM (
    SELECT l.szla, l.sor, l.cikkszam, l.cikkszam_nev, l.afakod, l.afakulcs, l.db, l.egysar,
      l.bruttoalap, h.vat, h.konyvelve, h.szlatip, h.storno, h.dat_kiadva, h.telephely,
      IF(h.vat IN ('', 'HUF'), 0, 2) AS tizedes,
      IF(h.vat IN ('', 'HUF') OR h.vatszorzo <= 0, 1, h.vatszorzo) AS arfolyam,
      CAST(ROUND(l.db * IF(l.bruttoalap = 'I', l.brutto, l.egysar),
                 IF(h.vat IN ('', 'HUF'), 0, 2)) AS DECIMAL(65,2)) AS alap
    FROM szla_sor1 l JOIN szla h ON (h.szla = l.szla)
  ) a
) b;

-- Line amounts in the width of the amount columns (DECIMAL(18,2)): what the
-- headers, prints, lists and exports read.
CREATE OR REPLACE VIEW vw_sorosszeg AS
SELECT szla, sor, cikkszam, cikkszam_nev, afakod, afakulcs, db, egysar, vat, tizedes,
  CAST(arfolyam AS DECIMAL(12,6)) AS arfolyam, CAST(sornetto AS DECIMAL(18,2)) AS sornetto,
  CAST(sorafa AS DECIMAL(18,2)) AS sorafa, CAST(sorbrutto AS DECIMAL(18,2)) AS sorbrutto,
  CAST(sornettoft AS DECIMAL(18,2)) AS sornettoft, CAST(sorafaft AS DECIMAL(18,2)) AS sorafaft,
  CAST(sorbruttoft AS DECIMAL(18,2)) AS sorbruttoft
FROM vw_sorosszeg_teljes;

CREATE OR REPLACE VIEW vw_sorosszeg1 AS
SELECT szla, sor, cikkszam, cikkszam_nev, afakod, afakulcs, db, egysar, vat, tizedes,
  CAST(arfolyam AS DECIMAL(12,6)) AS arfolyam, CAST(sornetto AS DECIMAL(18,2)) AS sornetto,
  CAST(sorafa AS DECIMAL(18,2)) AS sorafa, CAST(sorbrutto AS DECIMAL(18,2)) AS sorbrutto,
  CAST(sornettoft AS DECIMAL(18,2)) AS sornettoft, CAST(sorafaft AS DECIMAL(18,2)) AS sorafaft,
  CAST(sorbruttoft AS DECIMAL(18,2)) AS sorbruttoft
FROM vw_sorosszeg1_teljes;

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

-- Document totals: the sums of the VAT rows, which are the sums of the
-- lines; summed from the lines straight, so the figures are the same and
-- the server groups once.
CREATE OR REPLACE VIEW vw_szlaosszeg AS
SELECT szla, SUM(sornetto) AS netto, SUM(sorafa) AS afa, SUM(sorbrutto) AS brutto,
  SUM(sornettoft) AS nettoft, SUM(sorafaft) AS afaft, SUM(sorbruttoft) AS bruttoft
FROM vw_sorosszeg GROUP BY szla;

CREATE OR REPLACE VIEW vw_szlaosszeg1 AS
SELECT szla, SUM(sornetto) AS netto, SUM(sorafa) AS afa, SUM(sorbrutto) AS brutto,
  SUM(sornettoft) AS nettoft, SUM(sorafaft) AS afaft, SUM(sorbruttoft) AS bruttoft
FROM vw_sorosszeg1 GROUP BY szla;
