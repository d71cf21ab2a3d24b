-- The first pages of the summaries by payment method and by VAT type over a
-- long period. Each reads a page of documents in the summary's own order
-- after the row whose order columns it is given, and only that page's kept
-- sums: over up to a year the period's headers are picked by the date's
-- index and sorted, over a longer one an index in the summary's order is
-- walked from the row given (szla_fiztip_szam, szla_afatipus_vat_szam), so
-- the first page of ten years reads about as many headers as it shows.

DELIMITER //

-- Invoices of a period by payment method (pfiztip -1: all), a page at a
-- time: the plimit rows (NULL: all) after the row whose order columns were
-- pk_fiztip_nev, pk_fiztip, pk_szlastr and pk_szla (pk_szla NULL: from the
-- first row); the columns and order of sp_szamlafiztip.
CREATE OR REPLACE PROCEDURE sp_szamlafiztip_lap(IN d1 DATE, IN d2 DATE, IN pfiztip INT,
    IN ptelephely INT, IN pkiad CHAR(1), IN pk_fiztip_nev VARCHAR(25), IN pk_fiztip INT,
    IN pk_szlastr VARCHAR(50), IN pk_szla INT, IN plimit INT)
  READS SQL DATA
BEGIN
  DECLARE v_sql TEXT;
  -- The first page starts before every row: no name is less than the empty
  -- one, no key less than the least integer.
  DECLARE v_nev VARCHAR(25) DEFAULT IF(pk_szla IS NULL, '', pk_fiztip_nev);
  DECLARE v_tip INT DEFAULT IF(pk_szla IS NULL, -2147483648, pk_fiztip);
  DECLARE v_szam VARCHAR(50) DEFAULT IF(pk_szla IS NULL, '', pk_szlastr);
  DECLARE v_szla INT DEFAULT COALESCE(pk_szla, -2147483648);
  -- The index and the limit are fixed texts and a number, the rest bound
  -- values; the order's condition is written out column by column, so the
  -- walk starts at the row given.
  SET v_sql = CONCAT(
    'SELECT h.szla, h.fiztip, h.fiztip_nev, h.szlastr, h.vat, h.ugyfel_nev, h.adoszam,',
    ' h.dat_kiadva, h.dat_fizhat, COALESCE(s.netto, 0) AS netto, COALESCE(s.afa, 0) AS afa,',
    ' COALESCE(s.brutto, 0) AS brutto, fn_arfolyam(h.vat, h.vatszorzo) AS vatszorzo,',
    ' COALESCE(s.nettoft, 0) AS nettoft, COALESCE(s.afaft, 0) AS afaft,',
    ' COALESCE(s.bruttoft, 0) AS bruttoft, h.telephely,',
    ' COALESCE(tp.telephely_nev, '''') AS telephely_nev',
    ' FROM (SELECT f.szla FROM szla f FORCE INDEX (',
    IF(DATEDIFF(d2, d1) > 366, 'szla_fiztip_szam',
       IF(pkiad = 'N', 'szla_szallhat', 'szla_kiadva')), ')',
    ' STRAIGHT_JOIN szlatip t ON (t.szlatip = f.szlatip AND t.szamlalista = ''I'')',
    ' WHERE f.', fn_kimut_datum(pkiad), ' BETWEEN ? AND ? AND f.konyvelve = ''I''',
    ' AND (? = -1 OR f.telephely = ?) AND (? = -1 OR f.fiztip = ?)',
    ' AND (f.fiztip_nev > ? OR (f.fiztip_nev = ? AND (f.fiztip > ? OR (f.fiztip = ?',
    ' AND (f.szlastr > ? OR (f.szlastr = ? AND f.szla > ?))))))',
    ' ORDER BY f.fiztip_nev, f.fiztip, f.szlastr, f.szla',
    IF(plimit IS NULL, '', CONCAT(' LIMIT ', GREATEST(1, plimit))), ') p',
    ' JOIN szla h ON (h.szla = p.szla)',
    ' LEFT JOIN telephely tp ON (tp.telephely = h.telephely)',
    ' LEFT JOIN (SELECT szla, SUM(netto) AS netto, SUM(afa) AS afa, SUM(netto + afa) AS brutto,',
    ' SUM(nettoft) AS nettoft, SUM(afaft) AS afaft, SUM(nettoft + afaft) AS bruttoft',
    ' FROM szla_afa_osszeg GROUP BY szla) s ON (s.szla = h.szla)',
    ' ORDER BY h.fiztip_nev, h.fiztip, h.szlastr, h.szla');
  EXECUTE IMMEDIATE v_sql USING d1, d2, ptelephely, ptelephely, pfiztip, pfiztip,
    v_nev, v_nev, v_tip, v_tip, v_szam, v_szam, v_szla;
END //

-- A page of the summary by VAT type (sp_rpt_afatipus_lap) over a period
-- longer than a year: the plimit documents after the row whose order
-- columns were pk_vat, pk_afatipus, pk_szlastr and pk_szla, each VAT type's
-- in the order of currency and number along szla_afatipus_vat_szam (a buyer
-- abroad is of the Union or not by its country's row, as vw_kimutatas_fej
-- tells it), then the page's sums. A VAT type not asked for reads nothing.
CREATE OR REPLACE PROCEDURE rpt_afatipus_lap_sorban(IN pd1 DATE, IN pd2 DATE,
    IN pafatipus INT, IN ptelephely INT, IN pkiad CHAR(1), IN pft CHAR(1), IN pk_vat CHAR(3),
    IN pk_afatipus INT, IN pk_szlastr VARCHAR(50), IN pk_szla INT, IN plimit INT)
  READS SQL DATA
BEGIN
  -- The first page starts before every row.
  DECLARE v_vat CHAR(3) DEFAULT IF(pk_szla IS NULL, '', pk_vat);
  DECLARE v_tip INT DEFAULT IF(pk_szla IS NULL, 0, pk_afatipus);
  DECLARE v_szam VARCHAR(50) DEFAULT IF(pk_szla IS NULL, '', pk_szlastr);
  DECLARE v_szla INT DEFAULT COALESCE(pk_szla, -2147483648);
  DECLARE v_n INT DEFAULT GREATEST(1, plimit);
  -- Each type's limit: none for a type not asked for.
  DECLARE v_n1 INT DEFAULT IF(pafatipus IN (-1, 1), v_n, 0);
  DECLARE v_n2 INT DEFAULT IF(pafatipus IN (-1, 2), v_n, 0);
  DECLARE v_n3 INT DEFAULT IF(pafatipus IN (-1, 3), v_n, 0);
  DECLARE v_n4 INT DEFAULT IF(pafatipus IN (-1, 4), v_n, 0);
  DECLARE v_n5 INT DEFAULT IF(pafatipus IN (-1, 5), v_n, 0);
  SELECT k.szla, k.szlaszam, k.szlastr, k.szlatip, k.dat_szallhat AS teljesules,
    k.ugyfel_nev, k.adoszam, k.afatipus, a.afatipus_nev,
    IF(pft = 'I', k.nettoft, k.netto) AS netto, IF(pft = 'I', k.afaft, k.afa) AS afa,
    IF(pft = 'I', k.bruttoft, k.brutto) AS brutto,
    k.vat, k.vatszorzo, k.telephely, k.telephely_nev
  FROM (
    (SELECT h.szla FROM szla h FORCE INDEX (szla_afatipus_vat_szam)
       STRAIGHT_JOIN szlatip t ON (t.szlatip = h.szlatip AND t.szamlalista = 'I')
     WHERE h.afatipus_fej = 1 AND h.konyvelve = 'I'
       AND IF(pkiad = 'N', h.dat_szallhat, h.dat_kiadva) BETWEEN pd1 AND pd2
       AND (ptelephely = -1 OR h.telephely = ptelephely)
       AND (h.vat > v_vat OR (h.vat = v_vat AND (1 > v_tip OR (1 = v_tip
         AND (h.szlastr > v_szam OR (h.szlastr = v_szam AND h.szla > v_szla))))))
     ORDER BY h.vat, h.szlastr, h.szla LIMIT v_n1)
    UNION ALL
    (SELECT h.szla FROM szla h FORCE INDEX (szla_afatipus_vat_szam)
       STRAIGHT_JOIN szlatip t ON (t.szlatip = h.szlatip AND t.szamlalista = 'I')
       LEFT JOIN orszag o ON (o.orszag = h.szla_orsz)
     WHERE h.afatipus_fej = 2 AND COALESCE(o.unios, 'N') = 'I' AND h.konyvelve = 'I'
       AND IF(pkiad = 'N', h.dat_szallhat, h.dat_kiadva) BETWEEN pd1 AND pd2
       AND (ptelephely = -1 OR h.telephely = ptelephely)
       AND (h.vat > v_vat OR (h.vat = v_vat AND (2 > v_tip OR (2 = v_tip
         AND (h.szlastr > v_szam OR (h.szlastr = v_szam AND h.szla > v_szla))))))
     ORDER BY h.vat, h.szlastr, h.szla LIMIT v_n2)
    UNION ALL
    (SELECT h.szla FROM szla h FORCE INDEX (szla_afatipus_vat_szam)
       STRAIGHT_JOIN szlatip t ON (t.szlatip = h.szlatip AND t.szamlalista = 'I')
       LEFT JOIN orszag o ON (o.orszag = h.szla_orsz)
     WHERE h.afatipus_fej = 2 AND COALESCE(o.unios, 'N') <> 'I' AND h.konyvelve = 'I'
       AND IF(pkiad = 'N', h.dat_szallhat, h.dat_kiadva) BETWEEN pd1 AND pd2
       AND (ptelephely = -1 OR h.telephely = ptelephely)
       AND (h.vat > v_vat OR (h.vat = v_vat AND (3 > v_tip OR (3 = v_tip
         AND (h.szlastr > v_szam OR (h.szlastr = v_szam AND h.szla > v_szla))))))
     ORDER BY h.vat, h.szlastr, h.szla LIMIT v_n3)
    UNION ALL
    (SELECT h.szla FROM szla h FORCE INDEX (szla_afatipus_vat_szam)
       STRAIGHT_JOIN szlatip t ON (t.szlatip = h.szlatip AND t.szamlalista = 'I')
     WHERE h.afatipus_fej = 4 AND h.konyvelve = 'I'
       AND IF(pkiad = 'N', h.dat_szallhat, h.dat_kiadva) BETWEEN pd1 AND pd2
       AND (ptelephely = -1 OR h.telephely = ptelephely)
       AND (h.vat > v_vat OR (h.vat = v_vat AND (4 > v_tip OR (4 = v_tip
         AND (h.szlastr > v_szam OR (h.szlastr = v_szam AND h.szla > v_szla))))))
     ORDER BY h.vat, h.szlastr, h.szla LIMIT v_n4)
    UNION ALL
    (SELECT h.szla FROM szla h FORCE INDEX (szla_afatipus_vat_szam)
       STRAIGHT_JOIN szlatip t ON (t.szlatip = h.szlatip AND t.szamlalista = 'I')
     WHERE h.afatipus_fej = 5 AND h.konyvelve = 'I'
       AND IF(pkiad = 'N', h.dat_szallhat, h.dat_kiadva) BETWEEN pd1 AND pd2
       AND (ptelephely = -1 OR h.telephely = ptelephely)
       AND (h.vat > v_vat OR (h.vat = v_vat AND (5 > v_tip OR (5 = v_tip
         AND (h.szlastr > v_szam OR (h.szlastr = v_szam AND h.szla > v_szla))))))
     ORDER BY h.vat, h.szlastr, h.szla LIMIT v_n5)) p
    JOIN vw_kimutatas_szla k ON (k.szla = p.szla)
    JOIN vw_afatipus a ON (a.afatipus = k.afatipus)
  ORDER BY k.vat, k.afatipus, k.szlastr, k.szla
  LIMIT v_n;
END //

DELIMITER ;
