-- Reports: the VAT summary's rows and columns, the period summaries of
-- the invoices, the customer history and the marks of group printing, the
-- monthly revenue behind the charts. Every amount is a sum of
-- booked lines as the money views of 1100_penz.sql compute them (a cancelled
-- invoice and its cancelling document, a corrective invoice and the invoice
-- it corrects each count with their own signed lines).
--
-- Documents of a summary: the kinds shown in the invoice list
-- (szlatip.szamlalista) once booked. Kinds numbered when made (proformas,
-- offers, delivery notes) count from their making, with their draft lines
-- while they are not booked.

-- The VAT summary's rows: one per booked invoice-list document with lines,
-- its own net and gross totals in its own currency (netto, brutto; vat names
-- the currency), and its net and gross amounts split by VAT code key 1 to 25
-- (the sums of its booked lines), in forints: a document of another currency is converted at
-- its own rate line by line, as the money views convert it, so the columns
-- add up to the forint figures of a VAT return whatever the currencies (vat
-- names the document's currency). The sums are grouped per document beside
-- the header, so a page of the list (a period, in the list's order, 200
-- rows) sums only its own documents' sums per VAT code kept at booking
-- (szla_afa_osszeg: the forint net and VAT its lines keep, the amounts of
-- the money views), the gross being the net plus the VAT.
CREATE OR REPLACE VIEW vw_szlaafa AS
SELECT h.szla, h.szlastr, h.dat_kiadva, h.dat_szallhat, h.ugyfel_nev, h.adoszam, h.fiztip_nev,
  h.vat, h.netto, h.brutto,
  s.n1, s.b1,
  s.n2, s.b2,
  s.n3, s.b3,
  s.n4, s.b4,
  s.n5, s.b5,
  s.n6, s.b6,
  s.n7, s.b7,
  s.n8, s.b8,
  s.n9, s.b9,
  s.n10, s.b10,
  s.n11, s.b11,
  s.n12, s.b12,
  s.n13, s.b13,
  s.n14, s.b14,
  s.n15, s.b15,
  s.n16, s.b16,
  s.n17, s.b17,
  s.n18, s.b18,
  s.n19, s.b19,
  s.n20, s.b20,
  s.n21, s.b21,
  s.n22, s.b22,
  s.n23, s.b23,
  s.n24, s.b24,
  s.n25, s.b25
FROM szla h
  JOIN szlatip t ON (t.szlatip = h.szlatip AND t.szamlalista = 'I')
  JOIN (SELECT szla,
    SUM(IF(afakod = 1, nettoft, 0)) AS n1,
      SUM(IF(afakod = 1, nettoft + afaft, 0)) AS b1,
    SUM(IF(afakod = 2, nettoft, 0)) AS n2,
      SUM(IF(afakod = 2, nettoft + afaft, 0)) AS b2,
    SUM(IF(afakod = 3, nettoft, 0)) AS n3,
      SUM(IF(afakod = 3, nettoft + afaft, 0)) AS b3,
    SUM(IF(afakod = 4, nettoft, 0)) AS n4,
      SUM(IF(afakod = 4, nettoft + afaft, 0)) AS b4,
    SUM(IF(afakod = 5, nettoft, 0)) AS n5,
      SUM(IF(afakod = 5, nettoft + afaft, 0)) AS b5,
    SUM(IF(afakod = 6, nettoft, 0)) AS n6,
      SUM(IF(afakod = 6, nettoft + afaft, 0)) AS b6,
    SUM(IF(afakod = 7, nettoft, 0)) AS n7,
      SUM(IF(afakod = 7, nettoft + afaft, 0)) AS b7,
    SUM(IF(afakod = 8, nettoft, 0)) AS n8,
      SUM(IF(afakod = 8, nettoft + afaft, 0)) AS b8,
    SUM(IF(afakod = 9, nettoft, 0)) AS n9,
      SUM(IF(afakod = 9, nettoft + afaft, 0)) AS b9,
    SUM(IF(afakod = 10, nettoft, 0)) AS n10,
      SUM(IF(afakod = 10, nettoft + afaft, 0)) AS b10,
    SUM(IF(afakod = 11, nettoft, 0)) AS n11,
      SUM(IF(afakod = 11, nettoft + afaft, 0)) AS b11,
    SUM(IF(afakod = 12, nettoft, 0)) AS n12,
      SUM(IF(afakod = 12, nettoft + afaft, 0)) AS b12,
    SUM(IF(afakod = 13, nettoft, 0)) AS n13,
      SUM(IF(afakod = 13, nettoft + afaft, 0)) AS b13,
    SUM(IF(afakod = 14, nettoft, 0)) AS n14,
      SUM(IF(afakod = 14, nettoft + afaft, 0)) AS b14,
    SUM(IF(afakod = 15, nettoft, 0)) AS n15,
      SUM(IF(afakod = 15, nettoft + afaft, 0)) AS b15,
    SUM(IF(afakod = 16, nettoft, 0)) AS n16,
      SUM(IF(afakod = 16, nettoft + afaft, 0)) AS b16,
    SUM(IF(afakod = 17, nettoft, 0)) AS n17,
      SUM(IF(afakod = 17, nettoft + afaft, 0)) AS b17,
    SUM(IF(afakod = 18, nettoft, 0)) AS n18,
      SUM(IF(afakod = 18, nettoft + afaft, 0)) AS b18,
    SUM(IF(afakod = 19, nettoft, 0)) AS n19,
      SUM(IF(afakod = 19, nettoft + afaft, 0)) AS b19,
    SUM(IF(afakod = 20, nettoft, 0)) AS n20,
      SUM(IF(afakod = 20, nettoft + afaft, 0)) AS b20,
    SUM(IF(afakod = 21, nettoft, 0)) AS n21,
      SUM(IF(afakod = 21, nettoft + afaft, 0)) AS b21,
    SUM(IF(afakod = 22, nettoft, 0)) AS n22,
      SUM(IF(afakod = 22, nettoft + afaft, 0)) AS b22,
    SUM(IF(afakod = 23, nettoft, 0)) AS n23,
      SUM(IF(afakod = 23, nettoft + afaft, 0)) AS b23,
    SUM(IF(afakod = 24, nettoft, 0)) AS n24,
      SUM(IF(afakod = 24, nettoft + afaft, 0)) AS b24,
    SUM(IF(afakod = 25, nettoft, 0)) AS n25,
      SUM(IF(afakod = 25, nettoft + afaft, 0)) AS b25
    FROM szla_afa_osszeg GROUP BY szla) s ON (s.szla = h.szla)
WHERE h.konyvelve = 'I';

-- The header of every document as the period summaries see it, with its
-- VAT type; no amounts, so a page of a summary is picked and sorted from
-- the headers alone before its documents' lines are summed.
CREATE OR REPLACE VIEW vw_kimutatas_fej AS
SELECT h.szla, h.szlatip, t.szlatip_nev, t.szamlalista, t.szamozas_letrehozaskor, h.szlaszam,
  h.szlastr, h.storno, h.konyvelve, h.vat, h.vatszorzo, h.ugyfel, h.ugyfel_nev, h.adoszam,
  h.dat_kiadva, h.dat_szallhat, h.dat_fizhat, h.fiztip, h.fiztip_nev, h.fa, h.afas, h.szla_orsz,
  h.telephely,
  CASE
    WHEN h.fa = 'I' THEN 4
    WHEN h.szla_orsz NOT IN ('', 'HU') AND COALESCE(o.unios, 'N') = 'I' THEN 2
    WHEN h.szla_orsz NOT IN ('', 'HU') THEN 3
    WHEN h.afas = 'N' THEN 5
    ELSE 1 END AS afatipus
FROM szla h
  JOIN szlatip t ON (t.szlatip = h.szlatip)
  LEFT JOIN orszag o ON (o.orszag = h.szla_orsz);

-- One row per document that the period summaries count, with its totals:
-- the sums of its booked lines (the few rows per VAT code of
-- szla_afa_osszeg, kept at booking), or of its draft lines while a document
-- numbered when made (proforma, offer, delivery note) is not booked. The
-- sums are grouped per document beside the header, so a condition on any
-- header column reaches the documents first and only their lines are summed
-- (a period reads only its own days), and no work table holds the header's
-- texts.
CREATE OR REPLACE VIEW vw_kimutatas_szla AS
SELECT f.szla, f.szlatip, f.szlatip_nev, f.szamlalista, f.szlaszam, f.szlastr, f.storno,
  f.konyvelve, f.vat, fn_arfolyam(f.vat, f.vatszorzo) AS vatszorzo, f.ugyfel, f.ugyfel_nev,
  f.adoszam, f.dat_kiadva, f.dat_szallhat, f.dat_fizhat, f.fiztip, f.fiztip_nev, f.fa, f.afas,
  f.szla_orsz, f.telephely, COALESCE(tp.telephely_nev, '') AS telephely_nev, f.afatipus,
  COALESCE(s.netto, d.netto, 0) AS netto,
  COALESCE(s.afa, d.afa, 0) AS afa,
  COALESCE(s.brutto, d.brutto, 0) AS brutto,
  COALESCE(s.nettoft, d.nettoft, 0) AS nettoft,
  COALESCE(s.afaft, d.afaft, 0) AS afaft,
  COALESCE(s.bruttoft, d.bruttoft, 0) AS bruttoft
FROM vw_kimutatas_fej f
  LEFT JOIN telephely tp ON (tp.telephely = f.telephely)
  LEFT JOIN (SELECT szla, SUM(netto) AS netto, SUM(afa) AS afa, SUM(netto + afa) AS brutto,
      SUM(nettoft) AS nettoft, SUM(afaft) AS afaft, SUM(nettoft + afaft) AS bruttoft
    FROM szla_afa_osszeg GROUP BY szla) s ON (s.szla = f.szla AND f.konyvelve = 'I')
  LEFT JOIN (SELECT szla, SUM(sornetto) AS netto, SUM(sorafa) AS afa, SUM(sorbrutto) AS brutto,
      SUM(sornettoft) AS nettoft, SUM(sorafaft) AS afaft, SUM(sorbruttoft) AS bruttoft
    FROM vw_sorosszeg1 GROUP BY szla) d ON (d.szla = f.szla AND f.konyvelve <> 'I')
WHERE (f.szamlalista = 'I' AND f.konyvelve = 'I') OR f.szamozas_letrehozaskor = 'I';

-- The VAT types of the summaries by VAT type.
CREATE OR REPLACE VIEW vw_afatipus AS
SELECT 1 AS afatipus, 'Belföldi' AS afatipus_nev UNION ALL
SELECT 2, 'EU' UNION ALL
SELECT 3, 'EU kívül' UNION ALL
SELECT 4, 'FA' UNION ALL
SELECT 5, 'Teljes mentes';

-- Per document for the customer history and group printing: its amounts in
-- its own currency (vat), the same in forints at its own rate (nettoft,
-- bruttoft: the money views' forint sums of its lines, kept at booking in
-- szla_afa_osszeg for a booked one), the unpaid part
-- (tartozas) and the unpaid part past its due date (lejart), both in its
-- own currency; what is due is the gross plus the cash rounding. Only a
-- booked document is owed: a draft (a credit note not yet issued) is listed
-- with no debt.
CREATE OR REPLACE VIEW vw_vevotortenet AS
SELECT h.szla, h.dat_kiadva, h.dat_szallhat, h.ugyfel, h.ugyfel_nev, h.szlatip, h.szlastr,
  t.szlatip_nev, h.szlaszam, h.netto, h.brutto, h.storno,
  CAST(IF(h.vat IN ('', 'HUF'), h.netto,
          IF(h.konyvelve = 'I',
             (SELECT COALESCE(SUM(o.nettoft), 0) FROM szla_afa_osszeg o WHERE o.szla = h.szla),
             (SELECT COALESCE(SUM(o.sornettoft), 0) FROM vw_sorosszeg1 o WHERE o.szla = h.szla)))
       AS DECIMAL(18,2)) AS nettoft,
  CAST(IF(h.vat IN ('', 'HUF'), h.brutto,
          IF(h.konyvelve = 'I',
             (SELECT COALESCE(SUM(o.nettoft + o.afaft), 0) FROM szla_afa_osszeg o
              WHERE o.szla = h.szla),
             (SELECT COALESCE(SUM(o.sorbruttoft), 0) FROM vw_sorosszeg1 o WHERE o.szla = h.szla)))
       AS DECIMAL(18,2)) AS bruttoft,
  IF(h.konyvelve <> 'I' OR h.fizetve = 'I' OR h.storno = 'I', 0,
     h.brutto + h.kerek - h.penzfizetve) AS tartozas,
  IF(h.konyvelve <> 'I' OR h.fizetve = 'I' OR h.storno = 'I' OR h.dat_fizhat IS NULL OR
     h.dat_fizhat >= CURDATE(), 0, h.brutto + h.kerek - h.penzfizetve) AS lejart,
  h.fiztip_nev, h.konyvelve, h.telephely, h.vat
FROM szla h JOIN szlatip t ON (t.szlatip = h.szlatip);

DELIMITER //

-- The period condition of the summaries: pkiad 'I' by issue date, 'N' by
-- fulfilment date; the column is one of two fixed names.
CREATE OR REPLACE FUNCTION fn_kimut_datum(pkiad CHAR(1)) RETURNS VARCHAR(20) DETERMINISTIC
BEGIN
  RETURN IF(pkiad = 'N', 'dat_szallhat', 'dat_kiadva');
END //

-- Documents of one kind (pszlatip; 'X' every kind) of a period, for one
-- site or all (ptelephely -1), by kind and currency.
CREATE OR REPLACE PROCEDURE sp_szamlaossz(IN d1 DATE, IN d2 DATE, IN pszlatip CHAR(1),
    IN ptelephely INT, IN pkiad CHAR(1))
  READS SQL DATA
BEGIN
  CALL sp_szamlaossz_lap(d1, d2, pszlatip, ptelephely, pkiad, NULL, NULL, NULL, NULL, NULL);
END //

-- The same a page at a time: the plimit rows (NULL: all) after the row
-- whose order columns were pk_szlatip, pk_vat, pk_szlastr and pk_szla
-- (pk_szla NULL: from the first row). A page's documents are picked and
-- sorted by their headers first and only their sums read, so the first page
-- of a long period comes at once, where the whole period would be summed
-- before its first row is sent.
CREATE OR REPLACE PROCEDURE sp_szamlaossz_lap(IN d1 DATE, IN d2 DATE, IN pszlatip CHAR(1),
    IN ptelephely INT, IN pkiad CHAR(1), IN pk_szlatip CHAR(1), IN pk_vat CHAR(3),
    IN pk_szlastr VARCHAR(50), IN pk_szla INT, IN plimit INT)
  READS SQL DATA
BEGIN
  DECLARE v_sql TEXT;
  -- The limit is a number, the rest bound values.
  SET v_sql = CONCAT(
    'SELECT k.szla, k.szlastr, k.szlatip, k.szlatip_nev, k.szlaszam, k.storno, k.vat,',
    ' k.ugyfel_nev, k.dat_kiadva, k.dat_fizhat, k.netto, k.afa, k.brutto, k.vatszorzo,',
    ' k.nettoft, k.afaft, k.bruttoft, k.telephely, k.telephely_nev',
    ' FROM (SELECT h.szla FROM szla h JOIN szlatip t ON (t.szlatip = h.szlatip)',
    ' WHERE h.', fn_kimut_datum(pkiad), ' BETWEEN ? AND ?',
    ' AND ((t.szamlalista = ''I'' AND h.konyvelve = ''I'') OR t.szamozas_letrehozaskor = ''I'')',
    ' AND (? = ''X'' OR h.szlatip = ?) AND (? = -1 OR h.telephely = ?)',
    ' AND (? IS NULL OR (h.szlatip, h.vat, h.szlastr, h.szla) > (?, ?, ?, ?))',
    ' ORDER BY h.szlatip, h.vat, h.szlastr, h.szla',
    IF(plimit IS NULL, '', CONCAT(' LIMIT ', GREATEST(1, plimit))), ') p',
    ' JOIN vw_kimutatas_szla k ON (k.szla = p.szla)',
    ' ORDER BY k.szlatip, k.vat, k.szlastr, k.szla');
  EXECUTE IMMEDIATE v_sql USING d1, d2, pszlatip, pszlatip, ptelephely, ptelephely,
    pk_szla, pk_szlatip, pk_vat, pk_szlastr, pk_szla;
END //

-- Invoices of a period by currency and VAT type (pafatipus -1: all), in
-- forints when pft is 'I', else in the document's currency: the plimit rows
-- (NULL: all) after the row whose order columns were pk_vat, pk_afatipus,
-- pk_szlastr and pk_szla (pk_szla NULL: from the first row). A page's
-- documents are picked and sorted by their headers first and only their
-- lines summed, so the first page of a long period comes at once. A page of
-- a period longer than a year walks the documents in this order instead of
-- sorting the period's (rpt_afatipus_lap_sorban).
CREATE OR REPLACE PROCEDURE sp_rpt_afatipus_lap(IN pd1 DATE, IN pd2 DATE, IN pafatipus INT,
    IN ptelephely INT, IN pkiad CHAR(1), IN pft CHAR(1), IN pk_vat CHAR(3), IN pk_afatipus INT,
    IN pk_szlastr VARCHAR(50), IN pk_szla INT, IN plimit INT)
  READS SQL DATA
main: BEGIN
  DECLARE v_sql TEXT;
  IF plimit IS NOT NULL AND DATEDIFF(pd2, pd1) > 366 THEN
    CALL rpt_afatipus_lap_sorban(pd1, pd2, pafatipus, ptelephely, pkiad, pft, pk_vat,
      pk_afatipus, pk_szlastr, pk_szla, plimit);
    LEAVE main;
  END IF;
  -- The limit is a number, the rest bound values.
  SET v_sql = CONCAT(
    'SELECT k.szla, k.szlaszam, k.szlastr, k.szlatip, k.dat_szallhat AS teljesules,',
    ' k.ugyfel_nev, k.adoszam, k.afatipus, a.afatipus_nev,',
    IF(pft = 'I', ' k.nettoft AS netto, k.afaft AS afa, k.bruttoft AS brutto,',
                  ' k.netto, k.afa, k.brutto,'),
    ' k.vat, k.vatszorzo, k.telephely, k.telephely_nev',
    ' FROM (SELECT szla FROM vw_kimutatas_fej',
    ' WHERE ', fn_kimut_datum(pkiad), ' BETWEEN ? AND ? AND szamlalista = ''I''',
    ' AND konyvelve = ''I'' AND (? = -1 OR afatipus = ?) AND (? = -1 OR telephely = ?)',
    ' AND (? IS NULL OR (vat, afatipus, szlastr, szla) > (?, ?, ?, ?))',
    ' ORDER BY vat, afatipus, szlastr, szla',
    IF(plimit IS NULL, '', CONCAT(' LIMIT ', GREATEST(1, plimit))), ') p',
    ' JOIN vw_kimutatas_szla k ON (k.szla = p.szla)',
    ' JOIN vw_afatipus a ON (a.afatipus = k.afatipus)',
    ' ORDER BY k.vat, k.afatipus, k.szlastr, k.szla');
  EXECUTE IMMEDIATE v_sql USING pd1, pd2, pafatipus, pafatipus, ptelephely, ptelephely,
    pk_szla, pk_vat, pk_afatipus, pk_szlastr, pk_szla;
END //

CREATE OR REPLACE PROCEDURE sp_rpt_afatipus(IN pd1 DATE, IN pd2 DATE, IN pafatipus INT,
    IN ptelephely INT, IN pkiad CHAR(1))
  READS SQL DATA
BEGIN
  CALL sp_rpt_afatipus_lap(pd1, pd2, pafatipus, ptelephely, pkiad, 'N', NULL, NULL, NULL, NULL,
    NULL);
END //

CREATE OR REPLACE PROCEDURE sp_rpt_afatipus2(IN pd1 DATE, IN pd2 DATE, IN pafatipus INT,
    IN ptelephely INT, IN pkiad CHAR(1))
  READS SQL DATA
BEGIN
  CALL sp_rpt_afatipus_lap(pd1, pd2, pafatipus, ptelephely, pkiad, 'I', NULL, NULL, NULL, NULL,
    NULL);
END //

-- Invoices of a period by payment method (pfiztip -1: all); with pfa 'I'
-- only the reverse-charge ones. Only booked documents are listed, so only
-- the sums kept at booking (szla_afa_osszeg) are read, each document's own
-- rows beside its header: no draft line of any period is summed.
--
-- With plimit (by payment method only) a page: the plimit rows after the
-- row whose order columns were pk_fiztip_nev, pk_fiztip, pk_szlastr and
-- pk_szla (pk_szla NULL: from the first row), picked from the headers
-- before their sums are read. Over up to a year the period's headers are
-- picked by the date's index and sorted, over a longer one the index in
-- the summary's order (szla_fiztip_szam) is walked from the row given, so
-- the first page of ten years reads about as many headers as it shows.
CREATE OR REPLACE PROCEDURE rpt_szamla_fizmod(IN d1 DATE, IN d2 DATE, IN pfiztip INT,
    IN ptelephely INT, IN pkiad CHAR(1), IN pfa CHAR(1), IN pk_fiztip_nev VARCHAR(25),
    IN pk_fiztip INT, IN pk_szlastr VARCHAR(50), IN pk_szla INT, IN plimit INT)
  READS SQL DATA
BEGIN
  DECLARE v_sql TEXT;
  DECLARE v_hol TEXT;
  -- The first page starts before every row: no name is less than the empty
  -- one, no key less than the least integer.
  DECLARE v_nev VARCHAR(25) DEFAULT IF(pk_szla IS NULL, '', pk_fiztip_nev);
  DECLARE v_tip INT DEFAULT IF(pk_szla IS NULL, -2147483648, pk_fiztip);
  DECLARE v_szam VARCHAR(50) DEFAULT IF(pk_szla IS NULL, '', pk_szlastr);
  DECLARE v_szla INT DEFAULT COALESCE(pk_szla, -2147483648);
  -- The headers of the period (alias h; f for a page's pick).
  SET v_hol = CONCAT(
    ' STRAIGHT_JOIN szlatip t ON (t.szlatip = h.szlatip AND t.szamlalista = ''I'')',
    ' WHERE h.', fn_kimut_datum(pkiad), ' BETWEEN ? AND ? AND h.konyvelve = ''I''',
    ' AND (? = -1 OR h.telephely = ?) AND (? = -1 OR h.fiztip = ?)',
    IF(pfa = 'I', ' AND h.fa = ''I''', ''));
  -- A page: the index and the limit are fixed texts and a number, the rest
  -- bound values; the order's condition is written out column by column,
  -- so the walk starts at the row given.
  SET v_sql = CONCAT(
    'SELECT h.szla, h.fiztip, h.fiztip_nev, h.szlastr, h.vat, h.ugyfel_nev, h.adoszam,',
    ' h.dat_kiadva, h.dat_fizhat, COALESCE(s.netto, 0) AS netto, COALESCE(s.afa, 0) AS afa,',
    ' COALESCE(s.brutto, 0) AS brutto, fn_arfolyam(h.vat, h.vatszorzo) AS vatszorzo,',
    ' COALESCE(s.nettoft, 0) AS nettoft, COALESCE(s.afaft, 0) AS afaft,',
    ' COALESCE(s.bruttoft, 0) AS bruttoft, h.telephely,',
    ' COALESCE(tp.telephely_nev, '''') AS telephely_nev',
    IF(plimit IS NULL, ' FROM szla h',
       CONCAT(' FROM (SELECT f.szla FROM szla f FORCE INDEX (',
         IF(DATEDIFF(d2, d1) > 366, 'szla_fiztip_szam',
            IF(pkiad = 'N', 'szla_szallhat', 'szla_kiadva')), ')',
         REPLACE(v_hol, 'h.', 'f.'),
         ' AND (f.fiztip_nev > ? OR (f.fiztip_nev = ? AND (f.fiztip > ? OR (f.fiztip = ?',
         ' AND (f.szlastr > ? OR (f.szlastr = ? AND f.szla > ?))))))',
         ' ORDER BY f.fiztip_nev, f.fiztip, f.szlastr, f.szla LIMIT ', GREATEST(1, plimit),
         ') p JOIN szla h ON (h.szla = p.szla)')),
    ' LEFT JOIN telephely tp ON (tp.telephely = h.telephely)',
    ' LEFT JOIN (SELECT szla, SUM(netto) AS netto, SUM(afa) AS afa, SUM(netto + afa) AS brutto,',
    ' SUM(nettoft) AS nettoft, SUM(afaft) AS afaft, SUM(nettoft + afaft) AS bruttoft',
    ' FROM szla_afa_osszeg GROUP BY szla) s ON (s.szla = h.szla)',
    IF(plimit IS NULL, v_hol, ''),
    IF(pfa = 'I', ' ORDER BY h.szlastr, h.szla',
                  ' ORDER BY h.fiztip_nev, h.fiztip, h.szlastr, h.szla'));
  IF plimit IS NULL THEN
    EXECUTE IMMEDIATE v_sql USING d1, d2, ptelephely, ptelephely, pfiztip, pfiztip;
  ELSE
    EXECUTE IMMEDIATE v_sql USING d1, d2, ptelephely, ptelephely, pfiztip, pfiztip,
      v_nev, v_nev, v_tip, v_tip, v_szam, v_szam, v_szla;
  END IF;
END //

CREATE OR REPLACE PROCEDURE sp_szamlafiztip(IN d1 DATE, IN d2 DATE, IN ptelephely INT,
    IN pkiad CHAR(1))
  READS SQL DATA
BEGIN
  CALL rpt_szamla_fizmod(d1, d2, -1, ptelephely, pkiad, 'N', NULL, NULL, NULL, NULL, NULL);
END //

-- The same for one payment method (pfiztip, its key).
CREATE OR REPLACE PROCEDURE sp_szamlafiztip_egy(IN d1 DATE, IN d2 DATE, IN pfiztip INT,
    IN ptelephely INT, IN pkiad CHAR(1))
  READS SQL DATA
BEGIN
  CALL rpt_szamla_fizmod(d1, d2, pfiztip, ptelephely, pkiad, 'N', NULL, NULL, NULL, NULL,
    NULL);
END //

-- The same a page at a time (pfiztip -1: every method): the plimit rows
-- after the row whose order columns were pk_fiztip_nev, pk_fiztip,
-- pk_szlastr and pk_szla (pk_szla NULL: from the first row).
CREATE OR REPLACE PROCEDURE sp_szamlafiztip_lap(IN d1 DATE, IN d2 DATE, IN pfiztip INT,
    IN ptelephely INT, IN pkiad CHAR(1), IN pk_fiztip_nev VARCHAR(25), IN pk_fiztip INT,
    IN pk_szlastr VARCHAR(50), IN pk_szla INT, IN plimit INT)
  READS SQL DATA
BEGIN
  CALL rpt_szamla_fizmod(d1, d2, pfiztip, ptelephely, pkiad, 'N', pk_fiztip_nev, pk_fiztip,
    pk_szlastr, pk_szla, plimit);
END //

CREATE OR REPLACE PROCEDURE sp_szamlafa(IN d1 DATE, IN d2 DATE, IN ptelephely INT,
    IN pkiad CHAR(1))
  READS SQL DATA
BEGIN
  CALL rpt_szamla_fizmod(d1, d2, -1, ptelephely, pkiad, 'I', NULL, NULL, NULL, NULL, NULL);
END //

-- The VAT columns of the VAT summary of a period (ptelj 'N' by issue
-- date, 'I' by fulfilment date), one row: oszlopok, the VAT code keys 1 to
-- 25 on which a document of vw_szlaafa in the period has a net amount
-- other than 0 ("1,3,6"; empty for none), and kimaradt, the documents of
-- the period with lines on VAT codes above 25, which have no column. Each
-- code's sums kept at booking (szla_afa_osszeg, a row per document and VAT
-- code) are read through its index (afakod, szla) within the keys of the
-- period's documents, up to the first document with an amount on it, so no
-- line of the period is read before the list shows its first page. A third
-- column, elso, is the least key of a document of the period (NULL for
-- none): the list in number order starts its walk of the keys there instead
-- of at the oldest document stored.
CREATE OR REPLACE PROCEDURE sp_szlaafa_oszlopok(IN pd1 DATE, IN pd2 DATE, IN ptelj CHAR(1))
  READS SQL DATA
BEGIN
  DECLARE v_tol INT;
  DECLARE v_ig INT;
  DECLARE v_kod INT DEFAULT 0;
  DECLARE v_oszlopok VARCHAR(100) DEFAULT '';
  IF ptelj = 'I' THEN
    SELECT MIN(szla), MAX(szla) INTO v_tol, v_ig FROM szla WHERE dat_szallhat BETWEEN pd1 AND pd2;
  ELSE
    SELECT MIN(szla), MAX(szla) INTO v_tol, v_ig FROM szla WHERE dat_kiadva BETWEEN pd1 AND pd2;
  END IF;
  IF v_tol IS NOT NULL THEN
    kodok: LOOP
      SET v_kod = (SELECT MIN(afakod) FROM szla_afa_osszeg
                   WHERE afakod > v_kod AND afakod <= 25);
      IF v_kod IS NULL THEN
        LEAVE kodok;
      END IF;
      IF EXISTS (
          SELECT 1 FROM szla_afa_osszeg l
            STRAIGHT_JOIN szla h ON (h.szla = l.szla)
            JOIN szlatip t ON (t.szlatip = h.szlatip AND t.szamlalista = 'I')
          WHERE l.afakod = v_kod AND l.szla BETWEEN v_tol AND v_ig AND h.konyvelve = 'I'
            AND IF(ptelj = 'I', h.dat_szallhat, h.dat_kiadva) BETWEEN pd1 AND pd2
            AND l.netto <> 0) THEN
        SET v_oszlopok = CONCAT(v_oszlopok, IF(v_oszlopok = '', '', ','), v_kod);
      END IF;
    END LOOP;
  END IF;
  SELECT v_oszlopok AS oszlopok,
    (SELECT COUNT(DISTINCT l.szla) FROM szla_afa_osszeg l
       JOIN szla h ON (h.szla = l.szla)
       JOIN szlatip t ON (t.szlatip = h.szlatip AND t.szamlalista = 'I')
     WHERE l.afakod > 25 AND l.szla BETWEEN v_tol AND v_ig AND h.konyvelve = 'I'
       AND IF(ptelj = 'I', h.dat_szallhat, h.dat_kiadva) BETWEEN pd1 AND pd2) AS kimaradt,
    v_tol AS elso;
END //

-- The revenue chart's months: the forint net and gross of the booked
-- invoice-list documents issued in the period, per month ("yyyymm"), in the
-- calling connection's rows of tmp_nyereseg (its earlier rows go first). A
-- month of such documents has its row even when they have no lines; the
-- amounts are the sums of their booked lines' forint net and VAT kept at
-- booking per document and VAT code (szla_afa_osszeg, the amounts of the
-- money views). A forint gross is the forint net plus the forint VAT.
-- They are read from those sums added up per issue day and kind at booking
-- (szla_nap_osszeg), a few rows a day whatever the documents of the day,
-- so ten years read about as little as one.
CREATE OR REPLACE PROCEDURE sp_tmp_nyereseg(IN pd1 DATE, IN pd2 DATE)
  MODIFIES SQL DATA
BEGIN
  DELETE FROM tmp_nyereseg WHERE kapcsolat = CONNECTION_ID();
  INSERT INTO tmp_nyereseg (kapcsolat, idoszak, netto, brutto)
    SELECT CONNECTION_ID(), DATE_FORMAT(n.nap, '%Y%m'), SUM(n.nettoft),
      SUM(n.nettoft) + SUM(n.afaft)
    FROM szla_nap_osszeg n
      JOIN szlatip t ON (t.szlatip = n.szlatip AND t.szamlalista = 'I')
    WHERE n.nap BETWEEN pd1 AND pd2
    GROUP BY DATE_FORMAT(n.nap, '%Y%m')
    HAVING SUM(n.bizonylatok) > 0;
END //

DELIMITER ;
