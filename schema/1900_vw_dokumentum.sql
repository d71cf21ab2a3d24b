-- The files of the document store with their number as a 7-character text
-- and the customer's name, for the browser.
CREATE OR REPLACE VIEW vw_dokumentum AS
SELECT d.dokumentum, d.ugyfel, d.leiras, d.teljesfilenev, d.eredetifilenev, d.ujfilenev, d.tipus,
  d.datum, d.olvasva, d.olvasva_datum, d.filemeret, d.jelolve, d.feldolgozva, d.csaklevel,
  d.szervervalasz, d.szla, d.mozgas, LPAD(d.dokumentum, 7, '0') AS dokumentumstr,
  COALESCE(u.ugyfel_nev, '') AS ugyfel_nev
FROM dokumentum d LEFT JOIN ugyfel u ON (u.ugyfel = d.ugyfel);
