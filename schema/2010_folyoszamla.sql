-- Account statement: the documents of a customer (or of every customer)
-- still open, with what was paid of them and the arrears.

-- One row per booked, not cancelled document of a kind that counts in
-- arrears (invoices, advance and corrective invoices; a credit shows with a
-- negative arrears) that is not paid: a cancelled invoice and its
-- cancelling document never show. The amounts are the header totals that
-- the booking stored from the money views and the paid total of the
-- payments (sp_kifizet).
CREATE OR REPLACE VIEW vw_folyoszamla AS
SELECT s.szla, IF(s.vat = '', 'HUF', s.vat) AS vat, s.ugyfel, s.ugyfel_nev, s.szlaszam,
  s.szlastr, s.szlatip, s.dat_kiadva, s.dat_szallhat, s.dat_fizhat, s.netto, s.brutto,
  s.penzfizetve, CAST(s.brutto + s.kerek - s.penzfizetve AS DECIMAL(18,2)) AS hatralek,
  s.szallev AS szallito, LEFT(s.fizbiz, 50) AS fizbiz
FROM szla s JOIN szlatip t ON (t.szlatip = s.szlatip)
WHERE s.konyvelve = 'I' AND s.storno = 'N' AND s.fizetve = 'N' AND t.hatralek = 'I';
