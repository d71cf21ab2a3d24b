-- The kind table of an older database gains the columns that say what each
-- kind does, with the values a new database is seeded with. The program
-- and the server's routines read these columns instead of lists of kind
-- letters of their own. A kind row an older database lacks is added first.
ALTER TABLE szlatip
  ADD COLUMN IF NOT EXISTS pirelkell CHAR(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS szamozas_letrehozaskor CHAR(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS szamlalista CHAR(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS kozos_sorozat CHAR(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS modosito CHAR(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS tetelmodosito CHAR(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS eredeti_szamla CHAR(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS hatralek CHAR(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS proformanyomtato CHAR(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS ajanlat CHAR(1) NOT NULL DEFAULT 'N';

INSERT IGNORE INTO szlatip (szlatip, szlatip_nev, szlatip_nev1, szlatip_nev2, szorzo, osszegszoveg) VALUES
('S', 'Számla', 'Invoice', 'Rechnung', 1, 'Fizetendő végösszeg'),
('K', 'Számla (módosítható)', 'Invoice', 'Rechnung', 1, 'Fizetendő végösszeg'),
('E', 'Előlegszámla', 'Advance invoice', 'Anzahlungsrechnung', 1, 'Fizetendő végösszeg'),
('J', 'Helyesbítő számla', 'Corrective invoice', 'Korrekturrechnung', 1, 'Különbözet összesen'),
('W', 'Sztornó számla', 'Cancellation invoice', 'Stornorechnung', -1, 'Sztornózott összeg'),
('X', 'Módosító okirat', 'Modifying document', 'Änderungsbeleg', 1, ''),
('P', 'Díjbekérő', 'Proforma invoice', 'Proformarechnung', 1, 'Fizetendő végösszeg'),
('A', 'Árajánlat', 'Quotation', 'Angebot', 1, 'Ajánlat összesen'),
('N', 'Szállítólevél', 'Delivery note', 'Lieferschein', 1, 'Összesen'),
('B', 'Bejövő számla', 'Incoming invoice', 'Eingangsrechnung', 1, 'Fizetendő végösszeg'),
('D', 'Számviteli bizonylat', 'Accounting voucher', 'Buchungsbeleg', 1, 'Összesen');

UPDATE szlatip t JOIN (
  SELECT 'S' AS tip, 'I' AS pirelkell, 'N' AS szamozas_letrehozaskor, 'I' AS szamlalista,
         'I' AS kozos_sorozat, 'N' AS modosito, 'N' AS tetelmodosito, 'I' AS eredeti_szamla,
         'I' AS hatralek, 'N' AS proformanyomtato, 'N' AS ajanlat
  UNION ALL SELECT 'K', 'N', 'N', 'I', 'N', 'N', 'N', 'I', 'I', 'N', 'N'
  UNION ALL SELECT 'E', 'I', 'N', 'I', 'I', 'N', 'N', 'I', 'I', 'N', 'N'
  UNION ALL SELECT 'J', 'I', 'N', 'I', 'I', 'I', 'I', 'N', 'I', 'N', 'N'
  UNION ALL SELECT 'W', 'I', 'N', 'I', 'I', 'I', 'I', 'N', 'N', 'N', 'N'
  UNION ALL SELECT 'X', 'I', 'N', 'I', 'I', 'I', 'N', 'N', 'N', 'N', 'N'
  UNION ALL SELECT 'P', 'N', 'I', 'N', 'N', 'N', 'N', 'N', 'N', 'I', 'I'
  UNION ALL SELECT 'A', 'N', 'I', 'N', 'N', 'N', 'N', 'N', 'N', 'I', 'I'
  UNION ALL SELECT 'N', 'N', 'I', 'N', 'I', 'N', 'N', 'N', 'N', 'I', 'N'
  UNION ALL SELECT 'B', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N'
  UNION ALL SELECT 'D', 'N', 'N', 'N', 'I', 'N', 'N', 'N', 'N', 'N', 'N'
) v ON (v.tip = t.szlatip)
SET t.pirelkell = v.pirelkell, t.szamozas_letrehozaskor = v.szamozas_letrehozaskor,
    t.szamlalista = v.szamlalista, t.kozos_sorozat = v.kozos_sorozat, t.modosito = v.modosito,
    t.tetelmodosito = v.tetelmodosito, t.eredeti_szamla = v.eredeti_szamla,
    t.hatralek = v.hatralek, t.proformanyomtato = v.proformanyomtato, t.ajanlat = v.ajanlat;
