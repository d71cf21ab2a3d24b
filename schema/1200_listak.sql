-- The main window's lists: items, CMR notes, the lines of a document, the
-- reports awaiting their result, and the per-item summaries of each view.

-- Items of the item list; the list itself filters torolve.
CREATE OR REPLACE VIEW vw_cikkszam AS
SELECT c.cikkszam, c.cikkszam_nev, c.cikkszam_nev2, c.termekszam, c.kategoria, c.mert,
       c.afakod, c.afakulcs, c.netto, c.brutto, c.tm, c.eloleg, c.osszarmegad,
       c.figyelmeztet, c.figy_szoveg, c.torolve, c.letrehozva
FROM cikkszam c;

-- CMR notes with one-line display texts of their boxes.
CREATE OR REPLACE VIEW vw_cmr AS
SELECT c.cmr, c.sorszam, CAST(c.sorszam AS CHAR CHARACTER SET utf8mb4) COLLATE utf8mb4_hungarian_ci AS sorszamstr, c.szla, c.ugyfel,
       c.kiallitas_ido_21, c.atvevo_2,
       SUBSTRING_INDEX(COALESCE(c.atvevo_2, ''), '\n', 1) AS atvevo_2str,
       c.aruatvethely_4,
       SUBSTRING_INDEX(COALESCE(c.aruatvethely_4, ''), '\n', 1) AS aruatvethely_4str,
       c.fuvaros1_16,
       SUBSTRING_INDEX(COALESCE(c.fuvaros1_16, ''), '\n', 1) AS fuvaros1_16str,
       c.jarmu_251, c.rendszam_251, c.raksuly_251, c.storno, c.konyvelve, c.rogzitve
FROM cmr c;

-- Lines of drafts and of booked documents alike; netto and brutto are the
-- line's amounts (1100_penz.sql); a price entered gross shows as typed.
CREATE OR REPLACE VIEW vw_betekinto AS
SELECT s.szla, s.sor, s.cikkszam, s.cikkszam_nev, s.egysar,
       IF(s.bruttoalap = 'I', s.brutto, ROUND(s.egysar * (1 + s.afakulcs / 100), 2))
         AS brutegysar, s.db, o.sornetto AS netto,
       o.sorbrutto AS brutto, s.megjegyzes
FROM szla_sor1 s JOIN vw_sorosszeg1 o ON (o.szla = s.szla AND o.sor = s.sor)
UNION ALL
SELECT s.szla, s.sor, s.cikkszam, s.cikkszam_nev, s.egysar,
       IF(s.bruttoalap = 'I', s.brutto, ROUND(s.egysar * (1 + s.afakulcs / 100), 2))
         AS brutegysar, s.db, o.sornetto AS netto,
       o.sorbrutto AS brutto, s.megjegyzes
FROM szla_sor s JOIN vw_sorosszeg o ON (o.szla = s.szla AND o.sor = s.sor);

-- Uploaded reports whose processing result is not known yet. Answers that
-- are final (done, or refused) leave the view, so the poll does not ask
-- about them for ever.
CREATE OR REPLACE VIEW vw_pirelstatusz AS
SELECT s.szla, s.trid
FROM szla s
WHERE s.kellpirel = 'I' AND s.nav1 = 'OK' AND s.trid <> ''
  AND COALESCE(s.nav2, '') NOT IN ('DONE', 'ERROR', 'ABORTED');

-- Per item and currency totals of a view's documents in a period: detail
-- rows 'A' and one total row 'B' per currency. Amounts are the sums of the
-- line amounts (quantity x price, 1100_penz.sql), never of unit prices. A
-- cancelled document is left out, and so is the document that cancels it:
-- a sale that was undone moves nothing. The period's lines are read once:
-- the total of a currency is the roll-up of its items' rows.
DELIMITER //
CREATE OR REPLACE PROCEDURE sp_osszesito_kozos(IN pd1 DATE, IN pd2 DATE, IN pfeltetel INT,
                                               IN pcikkszam VARCHAR(15), IN pugyfel INT)
BEGIN
  SELECT IF(g.cikkszam IS NULL, 'B', 'A') AS sor, COALESCE(g.cikkszam, '') AS cikkszam,
         IF(g.cikkszam IS NULL, 'Összesen', g.cikkszam_nev) AS cikkszam_nev, g.db, g.netto,
         g.brutto, g.vat
  FROM (
    SELECT h.vat, l.cikkszam, MAX(l.cikkszam_nev) AS cikkszam_nev, SUM(l.db) AS db,
           SUM(l.sornetto) AS netto, SUM(l.sorbrutto) AS brutto
    FROM szla h JOIN vw_sorosszeg l ON l.szla = h.szla
    WHERE h.dat_kiadva BETWEEN pd1 AND pd2 AND h.storno = 'N'
      AND h.szlatip NOT IN (SELECT t.szlatip FROM szlatip t WHERE t.sztorno = 'I')
      AND (pcikkszam = '' OR l.cikkszam = pcikkszam)
      AND (pugyfel = 0 OR h.ugyfel = pugyfel)
      AND CASE pfeltetel
            WHEN 2 THEN h.szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.szamlalista = 'I')
            WHEN 3 THEN h.szlatip = 'B'
            WHEN 4 THEN h.szlatip = 'P'
            WHEN 5 THEN h.szlatip = 'A'
            WHEN 6 THEN h.szallev > 0
            WHEN 8 THEN h.szlatip = 'D'
            ELSE h.szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.szamlalista = 'I')
                 AND h.szlatip <> 'X'
          END
    GROUP BY h.vat, l.cikkszam WITH ROLLUP
  ) g
  -- The roll-up's grand total over every currency is no figure of the list.
  WHERE g.vat IS NOT NULL
  ORDER BY g.vat, g.cikkszam IS NULL, g.cikkszam;
END //
CREATE OR REPLACE PROCEDURE sp_osszesito0(IN pd1 DATE, IN pd2 DATE, IN pcikkszam VARCHAR(15), IN pugyfel INT)
BEGIN CALL sp_osszesito_kozos(pd1, pd2, 0, pcikkszam, 0); END //
CREATE OR REPLACE PROCEDURE sp_osszesito1(IN pd1 DATE, IN pd2 DATE, IN pcikkszam VARCHAR(15), IN pugyfel INT)
BEGIN CALL sp_osszesito_kozos(pd1, pd2, 1, '', pugyfel); END //
CREATE OR REPLACE PROCEDURE sp_osszesito2(IN pd1 DATE, IN pd2 DATE, IN pcikkszam VARCHAR(15), IN pugyfel INT)
BEGIN CALL sp_osszesito_kozos(pd1, pd2, 2, '', 0); END //
CREATE OR REPLACE PROCEDURE sp_osszesito3(IN pd1 DATE, IN pd2 DATE, IN pcikkszam VARCHAR(15), IN pugyfel INT)
BEGIN CALL sp_osszesito_kozos(pd1, pd2, 3, '', 0); END //
CREATE OR REPLACE PROCEDURE sp_osszesito4(IN pd1 DATE, IN pd2 DATE, IN pcikkszam VARCHAR(15), IN pugyfel INT)
BEGIN CALL sp_osszesito_kozos(pd1, pd2, 4, '', 0); END //
CREATE OR REPLACE PROCEDURE sp_osszesito5(IN pd1 DATE, IN pd2 DATE, IN pcikkszam VARCHAR(15), IN pugyfel INT)
BEGIN CALL sp_osszesito_kozos(pd1, pd2, 5, '', 0); END //
CREATE OR REPLACE PROCEDURE sp_osszesito6(IN pd1 DATE, IN pd2 DATE, IN pcikkszam VARCHAR(15), IN pugyfel INT)
BEGIN CALL sp_osszesito_kozos(pd1, pd2, 6, '', 0); END //
CREATE OR REPLACE PROCEDURE sp_osszesito7(IN pd1 DATE, IN pd2 DATE, IN pcikkszam VARCHAR(15), IN pugyfel INT)
BEGIN CALL sp_osszesito_kozos(pd1, pd2, 7, '', 0); END //
CREATE OR REPLACE PROCEDURE sp_osszesito8(IN pd1 DATE, IN pd2 DATE, IN pcikkszam VARCHAR(15), IN pugyfel INT)
BEGIN CALL sp_osszesito_kozos(pd1, pd2, 8, '', 0); END //
DELIMITER ;

-- Customers of the customer list (the items' schema may define it first
-- with the same columns).
CREATE VIEW IF NOT EXISTS vw_vevo AS
SELECT u.ugyfel, u.ugyfel_nev, u.kedvezmeny, u.ugyfelkod, u.afas, u.vat,
       CONCAT_WS(' ', NULLIF(u.szla_irsz, ''), NULLIF(u.szla_varos, ''),
                 NULLIF(u.szla_cim, '')) AS irszvaroscim,
       COALESCE(o.orszag_nev, '') AS orszag_nev,
       COALESCE(f.fiztip_nev, '') AS fiztip_nev,
       u.adoszam, u.maganszemely, u.mobil AS mobtel, u.szla_orsz, u.letrehozva, u.emil,
       COALESCE(cs.csoport_nev, '') AS csoport_nev,
       u.figyelmeztet, u.figy_dat, u.figy_szoveg, u.kapcsolat
FROM ugyfel u
LEFT JOIN orszag o ON o.orszag = u.szla_orsz
LEFT JOIN fiztip f ON f.fiztip = u.fiztip
LEFT JOIN csoport cs ON cs.csoport = u.csoport
WHERE u.torolve = 'N';
