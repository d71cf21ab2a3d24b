-- Job numbers and job costing: the job list with its customer and status,
-- the booked lines that can be given a job and those a job has, and each
-- job's cost (received invoices), revenue (issued invoices) and balance,
-- all in forints from the line amounts of vw_sorosszeg.

-- A job number with its customer's name and its status name.
CREATE OR REPLACE VIEW vw_munkaszam AS
SELECT m.*, COALESCE(u.ugyfel_nev, '') AS ugyfel_nev,
  COALESCE(s.munkaszam_statusz_nev, '') AS munkaszam_statusz_nev
FROM munkaszam m
  LEFT JOIN ugyfel u ON (u.ugyfel = m.ugyfel)
  LEFT JOIN munkaszam_statusz s ON (s.munkaszam_statusz = m.munkaszam_statusz);

-- Every booked line of a received invoice ('B', incoming) or of an issued
-- invoice kind ('K', outgoing), with its job number (NULL for none).
CREATE OR REPLACE VIEW vw_kontir_sor AS
SELECT l.szla, l.sor, IF(h.szlatip = 'B', 'B', 'K') AS irany, h.szlastr, h.ugyfel_nev,
  l.cikkszam_nev, l.egysar, l.brutto AS brut_egysar, o.sornettoft AS netto,
  o.sorbruttoft AS brutto, l.db, NULLIF(l.munkaszam, '') AS munkaszam
FROM szla h
  JOIN szlatip t ON (t.szlatip = h.szlatip)
  JOIN szla_sor l ON (l.szla = h.szla)
  JOIN vw_sorosszeg o ON (o.szla = l.szla AND o.sor = l.sor)
WHERE h.konyvelve = 'I' AND (h.szlatip = 'B' OR t.szamlalista = 'I');

-- The lines that have no job yet.
CREATE OR REPLACE VIEW vw_kontir1 AS
SELECT szla, sor, irany, szlastr, ugyfel_nev, cikkszam_nev, egysar, brut_egysar, netto, brutto,
  db
FROM vw_kontir_sor WHERE munkaszam IS NULL;

-- The lines of a job.
CREATE OR REPLACE VIEW vw_kontir2 AS
SELECT * FROM vw_kontir_sor WHERE munkaszam IS NOT NULL;

-- Cost, revenue and balance (revenue less cost) per job, net in forints.
CREATE OR REPLACE VIEW vw_kontir AS
SELECT munkaszam,
  CAST(SUM(IF(irany = 'B', netto, 0)) AS DECIMAL(18,2)) AS bekerules,
  CAST(SUM(IF(irany = 'K', netto, 0)) AS DECIMAL(18,2)) AS bevetel,
  CAST(SUM(IF(irany = 'K', netto, -netto)) AS DECIMAL(18,2)) AS egyenleg
FROM vw_kontir_sor WHERE munkaszam IS NOT NULL
GROUP BY munkaszam;

-- The job list: the job numbers with their costing columns.
CREATE OR REPLACE VIEW vw_munkaszam_kontir AS
SELECT vw_munkaszam.*, vw_kontir.bekerules, vw_kontir.bevetel, vw_kontir.egyenleg
FROM vw_munkaszam LEFT JOIN vw_kontir ON (vw_munkaszam.munkaszam = vw_kontir.munkaszam);

DROP TRIGGER IF EXISTS munkaszam_atnevez;

DELIMITER //

-- A renamed job number keeps its attached files and its lines.
CREATE TRIGGER munkaszam_atnevez AFTER UPDATE ON munkaszam FOR EACH ROW
BEGIN
  IF NEW.munkaszam <> OLD.munkaszam THEN
    UPDATE mszam_dok SET munkaszam = NEW.munkaszam WHERE munkaszam = OLD.munkaszam;
    UPDATE szla_sor SET munkaszam = NEW.munkaszam WHERE munkaszam = OLD.munkaszam;
  END IF;
END //

-- Gives the booked lines of psorok (a JSON array of [document, line]
-- pairs) the job pmunkaszam, or takes their job away when it is NULL. Only
-- the lines of the costing (vw_kontir_sor) are touched; an unknown job is
-- refused. One transaction: all lines or none.
CREATE OR REPLACE PROCEDURE sp_munkaszam_sorok(IN pmunkaszam VARCHAR(20), IN psorok LONGTEXT)
  MODIFIES SQL DATA
BEGIN
  DECLARE v_sajat TINYINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_sajat THEN
      ROLLBACK;
    END IF;
    RESIGNAL;
  END;
  IF @@in_transaction = 0 THEN
    SET v_sajat = 1;
    START TRANSACTION;
  END IF;
  IF pmunkaszam IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM munkaszam WHERE munkaszam = pmunkaszam) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nincs ilyen munkaszám.';
  END IF;
  UPDATE szla_sor l
    JOIN JSON_TABLE(psorok, '$[*]' COLUMNS (szla INT PATH '$[0]', sor INT PATH '$[1]')) j
      ON (j.szla = l.szla AND j.sor = l.sor)
    JOIN szla h ON (h.szla = l.szla)
    JOIN szlatip t ON (t.szlatip = h.szlatip)
  SET l.munkaszam = pmunkaszam
  WHERE h.konyvelve = 'I' AND (h.szlatip = 'B' OR t.szamlalista = 'I');
  IF v_sajat THEN
    COMMIT;
  END IF;
END //

-- Takes the job pmunkaszam away from every line that has it.
CREATE OR REPLACE PROCEDURE sp_munkaszam_urit(IN pmunkaszam VARCHAR(20))
  MODIFIES SQL DATA
BEGIN
  UPDATE szla_sor SET munkaszam = NULL WHERE munkaszam = pmunkaszam;
END //

DELIMITER ;
