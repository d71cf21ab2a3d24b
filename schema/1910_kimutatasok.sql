-- Reports: the VAT summary's work table filled per connection, the period
-- summaries of the invoices, the customer history and the marks of group
-- printing, the monthly revenue behind the charts. Every amount is a sum of
-- booked lines as the money views of 1100_penz.sql compute them (a cancelled
-- invoice and its cancelling document, a corrective invoice and the invoice
-- it corrects each count with their own signed lines).
--
-- Documents of a summary: the kinds shown in the invoice list
-- (szlatip.szamlalista) once booked. Kinds numbered when made (proformas,
-- offers, delivery notes) count from their making, with their draft lines
-- while they are not booked.

-- The VAT summary's rows of this workstation: tmp_szlaafa is shared by all
-- connections, each filling and reading only the rows of its own key, which
-- the list names in its condition (the list's row count runs on a
-- connection of its own, so the key cannot come from CONNECTION_ID() here).
CREATE OR REPLACE VIEW vw_tmp_szlaafa AS
SELECT kapcsolat, szla, szlastr, dat_kiadva, dat_szallhat, ugyfel_nev, adoszam, fiztip_nev, vat,
    n1, b1,
    n2, b2,
    n3, b3,
    n4, b4,
    n5, b5,
    n6, b6,
    n7, b7,
    n8, b8,
    n9, b9,
    n10, b10,
    n11, b11,
    n12, b12,
    n13, b13,
    n14, b14,
    n15, b15,
    n16, b16,
    n17, b17,
    n18, b18,
    n19, b19,
    n20, b20,
    n21, b21,
    n22, b22,
    n23, b23,
    n24, b24,
    n25, b25
FROM tmp_szlaafa;

-- The sums of the absolute net amounts of each VAT-code slot of a run: a
-- slot whose sum is 0 gets no column.
CREATE OR REPLACE VIEW vw_tmp_szlaafa_oszlop AS
SELECT kapcsolat,
  SUM(ABS(n1)) AS n1,
  SUM(ABS(n2)) AS n2,
  SUM(ABS(n3)) AS n3,
  SUM(ABS(n4)) AS n4,
  SUM(ABS(n5)) AS n5,
  SUM(ABS(n6)) AS n6,
  SUM(ABS(n7)) AS n7,
  SUM(ABS(n8)) AS n8,
  SUM(ABS(n9)) AS n9,
  SUM(ABS(n10)) AS n10,
  SUM(ABS(n11)) AS n11,
  SUM(ABS(n12)) AS n12,
  SUM(ABS(n13)) AS n13,
  SUM(ABS(n14)) AS n14,
  SUM(ABS(n15)) AS n15,
  SUM(ABS(n16)) AS n16,
  SUM(ABS(n17)) AS n17,
  SUM(ABS(n18)) AS n18,
  SUM(ABS(n19)) AS n19,
  SUM(ABS(n20)) AS n20,
  SUM(ABS(n21)) AS n21,
  SUM(ABS(n22)) AS n22,
  SUM(ABS(n23)) AS n23,
  SUM(ABS(n24)) AS n24,
  SUM(ABS(n25)) AS n25
FROM tmp_szlaafa GROUP BY kapcsolat;

-- One row per document that the period summaries count, with its totals:
-- the sums of its booked lines, or of its draft lines while a document
-- numbered when made (proforma, offer, delivery note) is not booked. The
-- sums are grouped per document beside the header, so a condition on any
-- header column reaches the documents first and only their lines are summed
-- (a period reads only its own days), and no work table holds the header's
-- texts.
CREATE OR REPLACE VIEW vw_kimutatas_szla AS
SELECT h.szla, h.szlatip, t.szlatip_nev, t.szamlalista, h.szlaszam, h.szlastr, h.storno,
  h.konyvelve, h.vat, fn_arfolyam(h.vat, h.vatszorzo) AS vatszorzo, h.ugyfel, h.ugyfel_nev,
  h.adoszam, h.dat_kiadva, h.dat_szallhat, h.dat_fizhat, h.fiztip, h.fiztip_nev, h.fa, h.afas,
  h.szla_orsz, h.telephely, COALESCE(tp.telephely_nev, '') AS telephely_nev,
  CASE
    WHEN h.fa = 'I' THEN 4
    WHEN h.szla_orsz NOT IN ('', 'HU') AND COALESCE(o.unios, 'N') = 'I' THEN 2
    WHEN h.szla_orsz NOT IN ('', 'HU') THEN 3
    WHEN h.afas = 'N' THEN 5
    ELSE 1 END AS afatipus,
  COALESCE(s.netto, d.netto, 0) AS netto,
  COALESCE(s.afa, d.afa, 0) AS afa,
  COALESCE(s.brutto, d.brutto, 0) AS brutto,
  COALESCE(s.nettoft, d.nettoft, 0) AS nettoft,
  COALESCE(s.afaft, d.afaft, 0) AS afaft,
  COALESCE(s.bruttoft, d.bruttoft, 0) AS bruttoft
FROM szla h
  JOIN szlatip t ON (t.szlatip = h.szlatip)
  LEFT JOIN telephely tp ON (tp.telephely = h.telephely)
  LEFT JOIN orszag o ON (o.orszag = h.szla_orsz)
  LEFT JOIN (SELECT szla, SUM(sornetto) AS netto, SUM(sorafa) AS afa, SUM(sorbrutto) AS brutto,
      SUM(sornettoft) AS nettoft, SUM(sorafaft) AS afaft, SUM(sorbruttoft) AS bruttoft
    FROM vw_sorosszeg GROUP BY szla) s ON (s.szla = h.szla AND h.konyvelve = 'I')
  LEFT JOIN (SELECT szla, SUM(sornetto) AS netto, SUM(sorafa) AS afa, SUM(sorbrutto) AS brutto,
      SUM(sornettoft) AS nettoft, SUM(sorafaft) AS afaft, SUM(sorbruttoft) AS bruttoft
    FROM vw_sorosszeg1 GROUP BY szla) d ON (d.szla = h.szla AND h.konyvelve <> 'I')
WHERE (t.szamlalista = 'I' AND h.konyvelve = 'I') OR t.szamozas_letrehozaskor = 'I';

-- The VAT types of the summaries by VAT type.
CREATE OR REPLACE VIEW vw_afatipus AS
SELECT 1 AS afatipus, 'Belföldi' AS afatipus_nev UNION ALL
SELECT 2, 'EU' UNION ALL
SELECT 3, 'EU kívül' UNION ALL
SELECT 4, 'FA' UNION ALL
SELECT 5, 'Teljes mentes';

-- Per document for the customer history and group printing: the unpaid
-- part (tartozas) and the unpaid part past its due date (lejart).
CREATE OR REPLACE VIEW vw_vevotortenet AS
SELECT h.szla, h.dat_kiadva, h.dat_szallhat, h.ugyfel, h.ugyfel_nev, h.szlatip, h.szlastr,
  t.szlatip_nev, h.szlaszam, h.netto, h.brutto, h.storno,
  IF(h.fizetve = 'I' OR h.storno = 'I', 0, h.brutto - h.penzfizetve) AS tartozas,
  IF(h.fizetve = 'I' OR h.storno = 'I' OR h.dat_fizhat IS NULL OR h.dat_fizhat >= CURDATE(), 0,
     h.brutto - h.penzfizetve) AS lejart,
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
-- (pk_szla NULL: from the first row). A page's rows are summed only as far
-- as the page goes, so the first page of a long period comes at once, where
-- the whole period is summed before its first row is sent.
CREATE OR REPLACE PROCEDURE sp_szamlaossz_lap(IN d1 DATE, IN d2 DATE, IN pszlatip CHAR(1),
    IN ptelephely INT, IN pkiad CHAR(1), IN pk_szlatip CHAR(1), IN pk_vat CHAR(3),
    IN pk_szlastr VARCHAR(50), IN pk_szla INT, IN plimit INT)
  READS SQL DATA
BEGIN
  DECLARE v_sql TEXT;
  -- The limit is a number, the rest bound values.
  SET v_sql = CONCAT(
    'SELECT szla, szlastr, szlatip, szlatip_nev, szlaszam, storno, vat, ugyfel_nev, dat_kiadva,',
    ' dat_fizhat, netto, afa, brutto, vatszorzo, nettoft, afaft, bruttoft, telephely,',
    ' telephely_nev FROM vw_kimutatas_szla WHERE ', fn_kimut_datum(pkiad), ' BETWEEN ? AND ?',
    ' AND (? = ''X'' OR szlatip = ?) AND (? = -1 OR telephely = ?)',
    ' AND (? IS NULL OR (szlatip, vat, szlastr, szla) > (?, ?, ?, ?))',
    ' ORDER BY szlatip, vat, szlastr, szla',
    IF(plimit IS NULL, '', CONCAT(' LIMIT ', GREATEST(1, plimit))));
  EXECUTE IMMEDIATE v_sql USING d1, d2, pszlatip, pszlatip, ptelephely, ptelephely,
    pk_szla, pk_szlatip, pk_vat, pk_szlastr, pk_szla;
END //

-- Invoices of a period by currency and VAT type (pafatipus -1: all), in
-- the document's currency; sp_rpt_afatipus2 the same in forints.
CREATE OR REPLACE PROCEDURE rpt_afatipus(IN pd1 DATE, IN pd2 DATE, IN pafatipus INT,
    IN ptelephely INT, IN pkiad CHAR(1), IN pft CHAR(1))
  READS SQL DATA
BEGIN
  DECLARE v_sql TEXT;
  SET v_sql = CONCAT(
    'SELECT k.szla, k.szlaszam, k.szlastr, k.szlatip, k.dat_szallhat AS teljesules,',
    ' k.ugyfel_nev, k.adoszam, k.afatipus, a.afatipus_nev,',
    IF(pft = 'I', ' k.nettoft AS netto, k.afaft AS afa, k.bruttoft AS brutto,',
                  ' k.netto, k.afa, k.brutto,'),
    ' k.vat, k.vatszorzo, k.telephely, k.telephely_nev',
    ' FROM vw_kimutatas_szla k JOIN vw_afatipus a ON (a.afatipus = k.afatipus)',
    ' WHERE k.', fn_kimut_datum(pkiad), ' BETWEEN ? AND ? AND k.szamlalista = ''I''',
    ' AND k.konyvelve = ''I'' AND (? = -1 OR k.afatipus = ?) AND (? = -1 OR k.telephely = ?)',
    ' ORDER BY k.vat, k.afatipus, k.szlastr, k.szla');
  EXECUTE IMMEDIATE v_sql USING pd1, pd2, pafatipus, pafatipus, ptelephely, ptelephely;
END //

CREATE OR REPLACE PROCEDURE sp_rpt_afatipus(IN pd1 DATE, IN pd2 DATE, IN pafatipus INT,
    IN ptelephely INT, IN pkiad CHAR(1))
  READS SQL DATA
BEGIN
  CALL rpt_afatipus(pd1, pd2, pafatipus, ptelephely, pkiad, 'N');
END //

CREATE OR REPLACE PROCEDURE sp_rpt_afatipus2(IN pd1 DATE, IN pd2 DATE, IN pafatipus INT,
    IN ptelephely INT, IN pkiad CHAR(1))
  READS SQL DATA
BEGIN
  CALL rpt_afatipus(pd1, pd2, pafatipus, ptelephely, pkiad, 'I');
END //

-- Invoices of a period by payment method (pfiztip -1: all); with pfa 'I'
-- only the reverse-charge ones.
CREATE OR REPLACE PROCEDURE rpt_szamla_fizmod(IN d1 DATE, IN d2 DATE, IN pfiztip INT,
    IN ptelephely INT, IN pkiad CHAR(1), IN pfa CHAR(1))
  READS SQL DATA
BEGIN
  DECLARE v_sql TEXT;
  SET v_sql = CONCAT(
    'SELECT szla, fiztip, fiztip_nev, szlastr, vat, ugyfel_nev, adoszam, dat_kiadva, dat_fizhat,',
    ' netto, afa, brutto, vatszorzo, nettoft, afaft, bruttoft, telephely, telephely_nev',
    ' FROM vw_kimutatas_szla WHERE ', fn_kimut_datum(pkiad), ' BETWEEN ? AND ?',
    ' AND szamlalista = ''I'' AND konyvelve = ''I'' AND (? = -1 OR telephely = ?)',
    ' AND (? = -1 OR fiztip = ?)',
    IF(pfa = 'I', ' AND fa = ''I'' ORDER BY szlastr, szla',
                  ' ORDER BY fiztip_nev, fiztip, szlastr, szla'));
  EXECUTE IMMEDIATE v_sql USING d1, d2, ptelephely, ptelephely, pfiztip, pfiztip;
END //

CREATE OR REPLACE PROCEDURE sp_szamlafiztip(IN d1 DATE, IN d2 DATE, IN ptelephely INT,
    IN pkiad CHAR(1))
  READS SQL DATA
BEGIN
  CALL rpt_szamla_fizmod(d1, d2, -1, ptelephely, pkiad, 'N');
END //

-- The same for one payment method (pfiztip, its key).
CREATE OR REPLACE PROCEDURE sp_szamlafiztip_egy(IN d1 DATE, IN d2 DATE, IN pfiztip INT,
    IN ptelephely INT, IN pkiad CHAR(1))
  READS SQL DATA
BEGIN
  CALL rpt_szamla_fizmod(d1, d2, pfiztip, ptelephely, pkiad, 'N');
END //

CREATE OR REPLACE PROCEDURE sp_szamlafa(IN d1 DATE, IN d2 DATE, IN ptelephely INT,
    IN pkiad CHAR(1))
  READS SQL DATA
BEGIN
  CALL rpt_szamla_fizmod(d1, d2, -1, ptelephely, pkiad, 'I');
END //

-- Fills the VAT summary of the calling connection for a period: ptelj 'N'
-- by issue date, 'I' by fulfilment date. One row per booked invoice-list
-- document, its net and gross amounts split by VAT code key 1 to 25 (the
-- sums of its booked lines). Returns one row: kapcsolat, the key of the
-- rows (the connection id), and kimaradt, the documents of the period with
-- lines on VAT codes above 25, which have no slot.
CREATE OR REPLACE PROCEDURE sp_tmp_szlaafa(IN pd1 DATE, IN pd2 DATE, IN ptelj CHAR(1))
  MODIFIES SQL DATA
BEGIN
  DECLARE v_kapcsolat BIGINT UNSIGNED DEFAULT CONNECTION_ID();
  DECLARE v_datum VARCHAR(20) DEFAULT IF(ptelj = 'I', 'h.dat_szallhat', 'h.dat_kiadva');
  DECLARE v_szerver VARCHAR(80) DEFAULT LEFT(CONCAT(@@hostname, ':', @@port), 80);
  DECLARE v_sql TEXT;
  DELETE FROM tmp_szlaafa WHERE kapcsolat = v_kapcsolat;
  -- The rows of this server's connections that ended (a workstation that
  -- closed or lost its connection leaves its rows behind). The routine runs
  -- with its definer's rights, which see every connection of the server;
  -- the other nodes of a cluster clear their own.
  DELETE FROM tmp_szlaafa WHERE szerver IN (v_szerver, '')
    AND kapcsolat NOT IN (SELECT ID FROM information_schema.PROCESSLIST);
  -- The period's column is one of two fixed names; the values are bound.
  SET v_sql = CONCAT(
    'INSERT INTO tmp_szlaafa (kapcsolat, szerver, szla, szlastr, dat_kiadva, dat_szallhat, ugyfel_nev, ',
    'adoszam, fiztip_nev, vat, n1, b1, n2, b2, n3, b3, n4, b4, n5, b5, n6, b6, n7, b7, n8, b8, n9, b9, n10, b10, n11, b11, n12, b12, n13, b13, n14, b14, n15, b15, n16, b16, n17, b17, n18, b18, n19, b19, n20, b20, n21, b21, n22, b22, n23, b23, n24, b24, n25, b25) ',
    'SELECT ?, ?, h.szla, h.szlastr, h.dat_kiadva, h.dat_szallhat, h.ugyfel_nev, h.adoszam, ',
    'h.fiztip_nev, h.vat, ',
    'SUM(IF(s.afakod = 1, s.sornetto, 0)), SUM(IF(s.afakod = 1, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 2, s.sornetto, 0)), SUM(IF(s.afakod = 2, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 3, s.sornetto, 0)), SUM(IF(s.afakod = 3, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 4, s.sornetto, 0)), SUM(IF(s.afakod = 4, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 5, s.sornetto, 0)), SUM(IF(s.afakod = 5, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 6, s.sornetto, 0)), SUM(IF(s.afakod = 6, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 7, s.sornetto, 0)), SUM(IF(s.afakod = 7, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 8, s.sornetto, 0)), SUM(IF(s.afakod = 8, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 9, s.sornetto, 0)), SUM(IF(s.afakod = 9, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 10, s.sornetto, 0)), SUM(IF(s.afakod = 10, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 11, s.sornetto, 0)), SUM(IF(s.afakod = 11, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 12, s.sornetto, 0)), SUM(IF(s.afakod = 12, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 13, s.sornetto, 0)), SUM(IF(s.afakod = 13, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 14, s.sornetto, 0)), SUM(IF(s.afakod = 14, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 15, s.sornetto, 0)), SUM(IF(s.afakod = 15, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 16, s.sornetto, 0)), SUM(IF(s.afakod = 16, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 17, s.sornetto, 0)), SUM(IF(s.afakod = 17, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 18, s.sornetto, 0)), SUM(IF(s.afakod = 18, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 19, s.sornetto, 0)), SUM(IF(s.afakod = 19, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 20, s.sornetto, 0)), SUM(IF(s.afakod = 20, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 21, s.sornetto, 0)), SUM(IF(s.afakod = 21, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 22, s.sornetto, 0)), SUM(IF(s.afakod = 22, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 23, s.sornetto, 0)), SUM(IF(s.afakod = 23, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 24, s.sornetto, 0)), SUM(IF(s.afakod = 24, s.sorbrutto, 0)),',
    'SUM(IF(s.afakod = 25, s.sornetto, 0)), SUM(IF(s.afakod = 25, s.sorbrutto, 0)) ',
    'FROM szla h JOIN szlatip t ON (t.szlatip = h.szlatip AND t.szamlalista = ''I'') ',
    'JOIN vw_sorosszeg s ON (s.szla = h.szla) ',
    'WHERE h.konyvelve = ''I'' AND ', v_datum, ' BETWEEN ? AND ? GROUP BY h.szla');
  EXECUTE IMMEDIATE v_sql USING v_kapcsolat, v_szerver, pd1, pd2;
  SET v_sql = CONCAT(
    'SELECT ? AS kapcsolat, COUNT(DISTINCT h.szla) AS kimaradt FROM szla h ',
    'JOIN szlatip t ON (t.szlatip = h.szlatip AND t.szamlalista = ''I'') ',
    'JOIN szla_sor l ON (l.szla = h.szla AND l.afakod > 25) ',
    'WHERE h.konyvelve = ''I'' AND ', v_datum, ' BETWEEN ? AND ?');
  EXECUTE IMMEDIATE v_sql USING v_kapcsolat, pd1, pd2;
END //

-- The revenue chart's months: the forint net and gross of the booked
-- invoice-list documents issued in the period, per month ("yyyymm"), in the
-- calling connection's rows of tmp_nyereseg (its earlier rows go first).
CREATE OR REPLACE PROCEDURE sp_tmp_nyereseg(IN pd1 DATE, IN pd2 DATE)
  MODIFIES SQL DATA
BEGIN
  DELETE FROM tmp_nyereseg WHERE kapcsolat = CONNECTION_ID();
  INSERT INTO tmp_nyereseg (kapcsolat, idoszak, netto, brutto)
    SELECT CONNECTION_ID(), DATE_FORMAT(dat_kiadva, '%Y%m'), SUM(nettoft), SUM(bruttoft)
    FROM vw_kimutatas_szla
    WHERE dat_kiadva BETWEEN pd1 AND pd2 AND szamlalista = 'I' AND konyvelve = 'I'
    GROUP BY DATE_FORMAT(dat_kiadva, '%Y%m');
END //

DELIMITER ;
