-- Combined invoice: several proformas, offers or delivery notes of one
-- customer fulfilled together by one invoice.
--
-- The marks are the document marks of szla_jelol, each workstation's own
-- (gep = machine and login) and shared with group printing and the courier
-- export: two workstations marking at once never see, take or clear each
-- other's marks. The invoice is made by one routine in one transaction on
-- the locked source rows; each source is fulfilled once, so of two
-- workstations combining the same document only the first makes an
-- invoice.

-- The documents that can be combined: those of the kinds the kind table
-- marks combinable (proformas, offers and delivery notes) not cancelled and
-- not fulfilled yet, with their stored totals.
CREATE OR REPLACE VIEW vw_osszevontszla AS
SELECT s.szla, s.szlaszam, s.szlatip, s.szlastr, s.ugyfel, s.dat_kiadva, s.vat, s.netto,
  s.brutto, s.konyvelve
FROM szla s
WHERE s.szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.osszevonhato = 'I')
  AND s.storno = 'N' AND s.teljesult = 'N';

DELIMITER //

-- Makes one draft invoice of the customer from the documents of kind
-- pszlatip that workstation pgep marked: a draft source is booked first,
-- the header is the first source's (as a fulfilment copies it), the lines
-- are every source's booked lines in key and line order, the totals come
-- from the lines (the money views), and every source is marked fulfilled
-- and its mark removed, all in one transaction on the locked source rows.
-- Returns one row: szla, the new invoice's key (0 when none was made), and
-- hiba: 0 made, 1 nothing marked, 2 a marked source was fulfilled or
-- cancelled meanwhile (by another workstation), 3 the marked documents are
-- in different currencies.
CREATE OR REPLACE PROCEDURE sp_szlakeszit_ossz(IN pugyfel INT, IN pgep VARCHAR(150),
    IN pszlatip CHAR(1), IN pfelhasznalo VARCHAR(15))
BEGIN
  DECLARE v_uj INT DEFAULT 0;
  DECLARE v_hiba INT DEFAULT 0;
  DECLARE v_db INT DEFAULT 0;
  DECLARE v_rossz INT DEFAULT 0;
  DECLARE v_deviza INT DEFAULT 0;
  DECLARE v_elso INT DEFAULT NULL;
  DECLARE v_kov INT DEFAULT 0;
  DECLARE v_konyvelt INT DEFAULT 0;
  DECLARE v_hiany INT DEFAULT 0;
  DECLARE v_proba INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmp_ossz_sor;
    ROLLBACK;
    RESIGNAL;
  END;
  DECLARE CONTINUE HANDLER FOR SQLSTATE '45001' SET v_hiany = 1;
  CALL jog_kell('szamlazhat');
  ujra: LOOP
    IF fn_szamozas_letrehozaskor(pszlatip) = 'I' THEN
      CALL szamlalo_keszit_tip(pszlatip);
    END IF;
    CALL szamozas_kezd();
    SET v_hiany = 0;
    SET v_uj = 0;
    SET v_hiba = 0;
    -- The marked sources, locked until the commit.
    SELECT COUNT(*), COALESCE(SUM(s.teljesult <> 'N' OR s.storno <> 'N'), 0),
        COUNT(DISTINCT IF(s.vat = '', 'HUF', s.vat)), MIN(s.szla)
      INTO v_db, v_rossz, v_deviza, v_elso
      FROM szla s JOIN szla_jelol j ON (j.szla = s.szla AND j.gep = pgep)
      WHERE s.ugyfel = pugyfel AND s.szlatip = pszlatip
      FOR UPDATE;
    IF v_db = 0 THEN
      SET v_hiba = 1;
    ELSEIF v_rossz > 0 THEN
      SET v_hiba = 2;
    ELSEIF v_deviza > 1 THEN
      SET v_hiba = 3;
    END IF;
    IF v_hiba <> 0 THEN
      COMMIT;
      LEAVE ujra;
    END IF;
    -- A draft source is booked first, so its lines are final.
    SET v_kov = 0;
    draftok: LOOP
      SET v_kov = (SELECT MIN(s.szla) FROM szla s
                     JOIN szla_jelol j ON (j.szla = s.szla AND j.gep = pgep)
                   WHERE s.ugyfel = pugyfel AND s.szlatip = pszlatip AND s.konyvelve = 'N'
                     AND s.szla > v_kov);
      IF v_kov IS NULL OR v_hiany <> 0 THEN
        LEAVE draftok;
      END IF;
      CALL szla_konyvel(v_kov, v_konyvelt);
    END LOOP;
    IF v_hiany = 0 THEN
      CALL szla_masol(v_elso, 'S', 1, pfelhasznalo, v_uj);
      -- The other sources' lines follow the first one's, numbered on.
      DROP TEMPORARY TABLE IF EXISTS tmp_ossz_sor;
      CREATE TEMPORARY TABLE tmp_ossz_sor
        SELECT l.* FROM szla_sor l
          JOIN szla s ON (s.szla = l.szla)
          JOIN szla_jelol j ON (j.szla = s.szla AND j.gep = pgep)
        WHERE s.ugyfel = pugyfel AND s.szlatip = pszlatip AND s.szla <> v_elso;
      SET @pennar_ossz_sor = (SELECT COALESCE(MAX(sor), 0) FROM szla_sor1 WHERE szla = v_uj);
      UPDATE tmp_ossz_sor SET sor = (@pennar_ossz_sor := @pennar_ossz_sor + 1)
        ORDER BY szla, sor;
      UPDATE tmp_ossz_sor SET szla = v_uj;
      -- The invoicing right was asked above for the whole work: the lines
      -- and the combined documents' flag go under the document mark (the
      -- handler's rollback takes it along).
      CALL eljaras_jel_be('bizonylat');
      INSERT INTO szla_sor1 SELECT * FROM tmp_ossz_sor;
      DROP TEMPORARY TABLE tmp_ossz_sor;
      UPDATE szla s JOIN szla_jelol j ON (j.szla = s.szla AND j.gep = pgep)
        SET s.teljesult = 'I', s.valtozat = s.valtozat + 1
        WHERE s.ugyfel = pugyfel AND s.szlatip = pszlatip;
      CALL eljaras_jel_ki('bizonylat');
      DELETE j FROM szla_jelol j JOIN szla s ON (s.szla = j.szla)
        WHERE j.gep = pgep AND s.ugyfel = pugyfel AND s.szlatip = pszlatip;
      CALL szla_osszesit(v_uj);
    END IF;
    IF v_hiany = 0 THEN
      COMMIT;
      LEAVE ujra;
    END IF;
    CALL szamozas_ujra(v_proba);
  END LOOP;
  SELECT IF(v_hiba = 0, v_uj, 0) AS szla, v_hiba AS hiba;
END //

DELIMITER ;
