-- The pages of the summary by VAT type over a period longer than a year:
-- an index in the summary's order (szla_afatipus_vat_szam) is walked from
-- the row given instead of sorting the period's headers, so the first page
-- of ten years reads about as many headers as it shows.

DELIMITER //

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
