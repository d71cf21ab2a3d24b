-- Packaging materials, EPR fee categories and the packaging reports: the
-- packaging of one item, its EPR categories, and the fees of a period per
-- material, per item and per document.
--
-- Sales are the booked documents of the invoice kinds (szlatip.szamlalista
-- 'I'), dated by their issue date; a cancellation carries its original's
-- lines with negative quantities, so the two cancel out. Purchases are the
-- booked, not cancelled received movements (prntip 'B') dated by their
-- date. Fees are exact: quantity x kilograms per unit x fee per kilogram,
-- summed without rounding; the product fee reads cikkcsom and csomanyag,
-- the EPR fee cikkszam_epr_dijkat and epr_dijkat (the category stands where
-- the material does).

DROP TRIGGER IF EXISTS epr_dijkat_uj;
DROP TRIGGER IF EXISTS epr_dijkat_modosit;
DROP TRIGGER IF EXISTS epr_dijkat_atnevez;

DELIMITER //

-- The total fee of an EPR category is always the sum of its two fees; a
-- renamed category keeps its items.
CREATE TRIGGER epr_dijkat_uj BEFORE INSERT ON epr_dijkat FOR EACH ROW
BEGIN
  SET NEW.dij_ossz = NEW.dij_konc + NEW.dij_onk;
END //

CREATE TRIGGER epr_dijkat_modosit BEFORE UPDATE ON epr_dijkat FOR EACH ROW
BEGIN
  SET NEW.dij_ossz = NEW.dij_konc + NEW.dij_onk;
END //

CREATE TRIGGER epr_dijkat_atnevez AFTER UPDATE ON epr_dijkat FOR EACH ROW
BEGIN
  IF NEW.epr_dijkat <> OLD.epr_dijkat THEN
    UPDATE cikkszam_epr_dijkat SET epr_dijkat = NEW.epr_dijkat WHERE epr_dijkat = OLD.epr_dijkat;
  END IF;
END //

-- The packaging of one item, one row per material.
CREATE OR REPLACE PROCEDURE sp_cikkcsom(IN pcikkszam VARCHAR(15))
  READS SQL DATA
BEGIN
  SELECT cc.cikkszam, cc.csomanyag, cc.mennyiseg, a.csomanyag_nev, c.cikkszam_nev,
    a.termekdij, CAST(cc.mennyiseg * a.termekdij AS DECIMAL(24,6)) AS osszdij
  FROM cikkcsom cc
    JOIN csomanyag a ON (a.csomanyag = cc.csomanyag)
    LEFT JOIN cikkszam c ON (c.cikkszam = cc.cikkszam)
  WHERE cc.cikkszam = pcikkszam
  ORDER BY a.csomanyag_nev, cc.csomanyag;
END //

-- The EPR categories of one item.
CREATE OR REPLACE PROCEDURE sp_epr_dijkat(IN pcikkszam VARCHAR(15))
  READS SQL DATA
BEGIN
  SELECT ce.cikkszam, ce.epr_dijkat, ce.kg, k.epr_dijkat_nev, k.dij_konc, k.dij_onk, k.dij_ossz,
    CAST(ce.kg * k.dij_ossz AS DECIMAL(24,6)) AS fizetendo
  FROM cikkszam_epr_dijkat ce
    JOIN epr_dijkat k ON (k.epr_dijkat = ce.epr_dijkat)
  WHERE ce.cikkszam = pcikkszam
  ORDER BY ce.epr_dijkat;
END //

-- The item lines of a period behind the packaging reports: sales (pezszla
-- 'I') or purchases ('N'), one item or all (''), one document or all (-1).
-- Filled into the connection's temporary table csom_tetel.
CREATE OR REPLACE PROCEDURE csom_tetelek(IN pd1 DATE, IN pd2 DATE, IN pcikkszam VARCHAR(15),
    IN pbiz INT, IN pezszla CHAR(1))
  MODIFIES SQL DATA
BEGIN
  DROP TEMPORARY TABLE IF EXISTS csom_tetel;
  CREATE TEMPORARY TABLE csom_tetel (
    azon INT NOT NULL,
    bizstr VARCHAR(50) NOT NULL,
    datum DATE NULL,
    ugyfel_nev VARCHAR(100) NOT NULL,
    cikkszam VARCHAR(15) NOT NULL,
    db DECIMAL(18,4) NOT NULL,
    KEY (cikkszam)
  ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;
  IF pezszla = 'N' THEN
    INSERT INTO csom_tetel (azon, bizstr, datum, ugyfel_nev, cikkszam, db)
    SELECT m.mozgas, COALESCE(NULLIF(m.bizszam, ''), CAST(m.mozgas AS CHAR)), m.datum,
      COALESCE(u.ugyfel_nev, ''), s.cikkszam, s.db
    FROM mozgas m
      JOIN mozgas_sorok s ON (s.mozgas = m.mozgas)
      LEFT JOIN ugyfel u ON (u.ugyfel = m.ugyfel)
    WHERE m.prntip = 'B' AND m.konyvelve = 'I' AND m.storno = 'N'
      AND m.datum BETWEEN pd1 AND pd2
      AND (pcikkszam = '' OR s.cikkszam = pcikkszam)
      AND (pbiz = -1 OR m.mozgas = pbiz);
  ELSE
    INSERT INTO csom_tetel (azon, bizstr, datum, ugyfel_nev, cikkszam, db)
    SELECT h.szla, h.szlastr, h.dat_kiadva, h.ugyfel_nev, l.cikkszam, l.db
    FROM szla h
      JOIN szlatip t ON (t.szlatip = h.szlatip)
      JOIN szla_sor l ON (l.szla = h.szla)
    WHERE t.szamlalista = 'I' AND h.konyvelve = 'I'
      AND h.dat_kiadva BETWEEN pd1 AND pd2
      AND (pcikkszam = '' OR l.cikkszam = pcikkszam)
      AND (pbiz = -1 OR h.szla = pbiz);
  END IF;
END //

-- The fee rows of the lines in csom_tetel: one row per line and material
-- (pepr 'N') or EPR category (pepr 'I'), into csom_dij.
CREATE OR REPLACE PROCEDURE csom_dijak(IN pepr CHAR(1))
  MODIFIES SQL DATA
BEGIN
  DROP TEMPORARY TABLE IF EXISTS csom_dij;
  CREATE TEMPORARY TABLE csom_dij (
    azon INT NOT NULL,
    bizstr VARCHAR(50) NOT NULL,
    datum DATE NULL,
    ugyfel_nev VARCHAR(100) NOT NULL,
    cikkszam VARCHAR(15) NOT NULL,
    cikkmennyiseg DECIMAL(18,4) NOT NULL,
    csomanyag VARCHAR(10) NOT NULL,
    csomanyag_nev VARCHAR(150) NOT NULL,
    termekdij DECIMAL(18,6) NOT NULL,
    mennyiseg DECIMAL(30,9) NOT NULL,
    ossztermdij DECIMAL(36,12) NOT NULL
  ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;
  IF pepr = 'I' THEN
    INSERT INTO csom_dij
    SELECT t.azon, t.bizstr, t.datum, t.ugyfel_nev, t.cikkszam, t.db, k.epr_dijkat,
      k.epr_dijkat_nev, k.dij_ossz, t.db * ce.kg, t.db * ce.kg * k.dij_ossz
    FROM csom_tetel t
      JOIN cikkszam_epr_dijkat ce ON (ce.cikkszam = t.cikkszam)
      JOIN epr_dijkat k ON (k.epr_dijkat = ce.epr_dijkat);
  ELSE
    INSERT INTO csom_dij
    SELECT t.azon, t.bizstr, t.datum, t.ugyfel_nev, t.cikkszam, t.db, CAST(a.csomanyag AS CHAR),
      a.csomanyag_nev, a.termekdij, t.db * cc.mennyiseg, t.db * cc.mennyiseg * a.termekdij
    FROM csom_tetel t
      JOIN cikkcsom cc ON (cc.cikkszam = t.cikkszam)
      JOIN csomanyag a ON (a.csomanyag = cc.csomanyag);
  END IF;
END //

-- Sales of a period per material (or EPR category).
CREATE OR REPLACE PROCEDURE sp_rpt_cikkcsomszla(IN pepr CHAR(1), IN pd1 DATE, IN pd2 DATE)
  MODIFIES SQL DATA
BEGIN
  CALL csom_tetelek(pd1, pd2, '', -1, 'I');
  CALL csom_dijak(pepr);
  SELECT csomanyag_nev, csomanyag, termekdij, SUM(mennyiseg) AS mennyiseg,
    SUM(ossztermdij) AS ossztermdij
  FROM csom_dij
  GROUP BY csomanyag, csomanyag_nev, termekdij
  ORDER BY csomanyag_nev, csomanyag;
  DROP TEMPORARY TABLE IF EXISTS csom_dij;
  DROP TEMPORARY TABLE IF EXISTS csom_tetel;
END //

-- Sales or purchases of a period per item and material.
CREATE OR REPLACE PROCEDURE sp_rpt_cikkcsombesz2(IN pepr CHAR(1), IN pd1 DATE, IN pd2 DATE,
    IN pcikkszam VARCHAR(15), IN pezszla CHAR(1))
  MODIFIES SQL DATA
BEGIN
  CALL csom_tetelek(pd1, pd2, COALESCE(pcikkszam, ''), -1, pezszla);
  CALL csom_dijak(pepr);
  SELECT d.cikkszam, COALESCE(c.cikkszam_nev, '') AS cikkszam_nev, d.csomanyag, d.csomanyag_nev,
    d.termekdij, SUM(d.mennyiseg) AS mennyiseg, SUM(d.ossztermdij) AS ossztermdij,
    q.cikkmennyiseg
  FROM csom_dij d
    JOIN (SELECT cikkszam, SUM(db) AS cikkmennyiseg FROM csom_tetel GROUP BY cikkszam) q
      ON (q.cikkszam = d.cikkszam)
    LEFT JOIN cikkszam c ON (c.cikkszam = d.cikkszam)
  GROUP BY d.cikkszam, c.cikkszam_nev, d.csomanyag, d.csomanyag_nev, d.termekdij,
    q.cikkmennyiseg
  ORDER BY d.cikkszam, d.csomanyag_nev, d.csomanyag;
  DROP TEMPORARY TABLE IF EXISTS csom_dij;
  DROP TEMPORARY TABLE IF EXISTS csom_tetel;
END //

-- Sales or purchases of a period per document, item and material.
CREATE OR REPLACE PROCEDURE sp_rpt_cikkcsombesz3(IN pepr CHAR(1), IN pd1 DATE, IN pd2 DATE,
    IN pcikkszam VARCHAR(15), IN pbiz INT, IN pezszla CHAR(1))
  MODIFIES SQL DATA
BEGIN
  CALL csom_tetelek(pd1, pd2, COALESCE(pcikkszam, ''), COALESCE(pbiz, -1), pezszla);
  CALL csom_dijak(pepr);
  SELECT d.azon, d.bizstr, d.datum, d.ugyfel_nev, d.cikkszam,
    COALESCE(c.cikkszam_nev, '') AS cikkszam_nev, d.csomanyag, d.csomanyag_nev, d.termekdij,
    SUM(d.mennyiseg) AS mennyiseg, SUM(d.ossztermdij) AS ossztermdij, q.cikkmennyiseg
  FROM csom_dij d
    JOIN (SELECT azon, cikkszam, SUM(db) AS cikkmennyiseg FROM csom_tetel
          GROUP BY azon, cikkszam) q ON (q.azon = d.azon AND q.cikkszam = d.cikkszam)
    LEFT JOIN cikkszam c ON (c.cikkszam = d.cikkszam)
  GROUP BY d.azon, d.bizstr, d.datum, d.ugyfel_nev, d.cikkszam, c.cikkszam_nev, d.csomanyag,
    d.csomanyag_nev, d.termekdij, q.cikkmennyiseg
  ORDER BY d.datum, d.azon, d.cikkszam, d.csomanyag_nev, d.csomanyag;
  DROP TEMPORARY TABLE IF EXISTS csom_dij;
  DROP TEMPORARY TABLE IF EXISTS csom_tetel;
END //

DELIMITER ;
