-- CMR consignment notes made from documents, and the warning text of a
-- list's row.

DELIMITER //

-- Why no CMR note can be made from a document: the message, or the empty
-- text when one can. The main window asks it before the carrier is chosen;
-- sp_ujcmr asks it again on the locked document.
CREATE OR REPLACE FUNCTION fn_cmr_hiba(pszla INT) RETURNS VARCHAR(100)
  READS SQL DATA
BEGIN
  DECLARE v_tip CHAR(1) DEFAULT NULL;
  DECLARE v_konyvelve CHAR(1);
  DECLARE v_storno CHAR(1);
  DECLARE v_sorok INT DEFAULT 0;
  SELECT szlatip, konyvelve, storno INTO v_tip, v_konyvelve, v_storno
    FROM szla WHERE szla = pszla;
  IF v_tip IS NULL THEN
    RETURN 'A bizonylat nem létezik.';
  END IF;
  IF v_storno = 'I' THEN
    RETURN 'Sztornózott bizonylatból nem készíthető CMR.';
  END IF;
  IF v_konyvelve <> 'I' THEN
    RETURN 'Könyveletlen bizonylatból nem készíthető CMR.';
  END IF;
  IF COALESCE((SELECT t.fuvarlevel FROM szlatip t WHERE t.szlatip = v_tip), 'N') <> 'I' THEN
    RETURN 'Ebből a bizonylatfajtából nem készíthető CMR.';
  END IF;
  SELECT COUNT(*) INTO v_sorok FROM szla_sor l
    WHERE l.szla = pszla AND l.cikkszam NOT IN (SELECT fn_cmr_dijcikk(1) UNION ALL
                                                SELECT fn_cmr_dijcikk(2) UNION ALL
                                                SELECT fn_cmr_dijcikk(3));
  IF v_sorok = 0 THEN
    RETURN 'A bizonylaton nincs szállítandó áru, nem készíthető belőle CMR.';
  END IF;
  RETURN '';
END //

-- The item codes of the settings that are charges, not goods: 1 carriage,
-- 2 cash on delivery, 3 discount. An unset one gives a text no item code
-- equals.
CREATE OR REPLACE FUNCTION fn_cmr_dijcikk(pmelyik INT) RETURNS VARCHAR(16)
  READS SQL DATA
BEGIN
  DECLARE v VARCHAR(15) DEFAULT '';
  SELECT CASE pmelyik WHEN 1 THEN szalldijcikk WHEN 2 THEN utanvetcikk ELSE kedvcikk END
    INTO v FROM beallit WHERE beallit = 1;
  RETURN IF(COALESCE(v, '') = '', CHAR(1), v);
END //

-- Makes the CMR note of a booked document for a carrier, in one
-- transaction on the document's locked row, and returns one row: the new
-- note's key. The boxes come from the document: sender (1) the issuer as
-- the document holds it, consignee (2) the buyer, place of delivery (3) the
-- delivery address (else the buyer's), place and date of taking over (4)
-- the issuer's address and today, documents attached (5) the document's
-- kind and number, carrier (16), the currency of both payer columns of box
-- 19 and, in the sender's column, the carriage (row 1) and cash-on-delivery
-- charges (other charges, row 5) of the document's charge lines as the
-- money views give them, with the balance (row 3) and total (row 6) by the
-- editor's rule; place and time of issue (21) the issuer's city and now.
-- The goods lines are the document's other lines, with their packing (the
-- item's packaging, else the unit) and weight. The note is numbered from
-- the locked counter row last, just before the commit.
CREATE OR REPLACE PROCEDURE sp_ujcmr(IN pszla INT, IN pfuvaros INT, IN pfelhasznalo VARCHAR(15))
BEGIN
  DECLARE v_cmr INT DEFAULT 0;
  DECLARE v_hiba VARCHAR(100) DEFAULT NULL;
  DECLARE v_szam INT DEFAULT NULL;
  DECLARE v_fuvar DECIMAL(18,2) DEFAULT 0;
  DECLARE v_utanvet DECIMAL(18,2) DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  -- The document's row stays locked until the note is made: it cannot be
  -- cancelled in between.
  SELECT szla INTO v_cmr FROM szla WHERE szla = pszla FOR UPDATE;
  SET v_cmr = 0;
  SET v_hiba = fn_cmr_hiba(pszla);
  IF v_hiba <> '' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_hiba;
  END IF;
  IF COALESCE(pfuvaros, 0) <= 0
      OR (SELECT COUNT(*) FROM cmr_fuvaros WHERE cmr_fuvaros = pfuvaros) = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A fuvarozó nem létezik.';
  END IF;
  SELECT COALESCE(SUM(IF(cikkszam = fn_cmr_dijcikk(1), sornetto, 0)), 0),
         COALESCE(SUM(IF(cikkszam = fn_cmr_dijcikk(2), sornetto, 0)), 0)
    INTO v_fuvar, v_utanvet
    FROM vw_sorosszeg WHERE szla = pszla;
  -- Last: the counter row, never below the numbers in use.
  BEGIN
    DECLARE EXIT HANDLER FOR 1205
      RESIGNAL SET MESSAGE_TEXT = 'A sorozat számlálóját más munkaállomás tartja foglalva.';
    SELECT utolso INTO v_szam FROM cmr_szamlalo WHERE sorozat = 1 FOR UPDATE;
  END;
  IF v_szam IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A CMR számlálója nem létezik.';
  END IF;
  SET v_szam = GREATEST(v_szam, (SELECT COALESCE(MAX(sorszam), 0) FROM cmr)) + 1;
  UPDATE cmr_szamlalo SET utolso = v_szam WHERE sorozat = 1;
  INSERT INTO cmr (sorszam, szla, ugyfel, felado1, atvevo_2, arukiszhely_3, aruatvethely_4,
      mellokmany_5, cmr_fuvaros1, fuvaros1_16, fizpenznem_191, fizpenznem_192,
      fizetendo_1911, fizetendo_1931, fizetendo_1951, fizetendo_1961,
      kiallitas_hely_21, kiallitas_ido_21, rogzitve, felhasznalo, konyvelve, storno)
  SELECT v_szam, s.szla, s.ugyfel,
    CONCAT_WS(CHAR(10), s.ttulajdonos,
              NULLIF(fn_cimstr(s.tirsz, s.tvaros, s.tkerulet, s.tcim, s.tkozterulet, s.thazszam,
                               s.tepulet, s.tlepcsohaz, s.tszint, s.tajto, s.thrsz), ''),
              NULLIF((SELECT t.orszag FROM tulajdonos t LIMIT 1), '')),
    CONCAT_WS(CHAR(10), s.ugyfel_nev,
              NULLIF(fn_cimstr(s.szla_irsz, s.szla_varos, s.szla_kerulet, s.szla_cim,
                               s.szla_kozterulet, s.szla_hazszam, s.szla_epulet,
                               s.szla_lepcsohaz, s.szla_szint, s.szla_ajto, s.szla_hrsz), ''),
              NULLIF(s.szla_orsz, '')),
    IF(TRIM(s.ugyfcim) <> '',
       CONCAT_WS(CHAR(10), NULLIF(TRIM(s.ugyfcimnev), ''), TRIM(s.ugyfcim)),
       CONCAT_WS(CHAR(10),
                 NULLIF(fn_cimstr(s.szla_irsz, s.szla_varos, s.szla_kerulet, s.szla_cim,
                                  s.szla_kozterulet, s.szla_hazszam, s.szla_epulet,
                                  s.szla_lepcsohaz, s.szla_szint, s.szla_ajto, s.szla_hrsz), ''),
                 NULLIF(s.szla_orsz, ''))),
    CONCAT_WS(CHAR(10),
              NULLIF(fn_cimstr(s.tirsz, s.tvaros, s.tkerulet, s.tcim, s.tkozterulet, s.thazszam,
                               s.tepulet, s.tlepcsohaz, s.tszint, s.tajto, s.thrsz), ''),
              DATE_FORMAT(CURDATE(), '%Y.%m.%d')),
    CONCAT(COALESCE(k.szlatip_nev, s.szlatip), ': ', s.szlastr),
    f.cmr_fuvaros,
    CONCAT_WS(CHAR(10), f.cmr_fuvaros_nev, NULLIF(f.cim, ''), NULLIF(f.orszag, '')),
    s.vat, s.vat,
    v_fuvar, v_fuvar, v_utanvet, v_fuvar + v_utanvet,
    LEFT(s.tvaros, 50), NOW(), NOW(), LEFT(COALESCE(pfelhasznalo, ''), 15), 'N', 'N'
  FROM szla s
    JOIN cmr_fuvaros f ON (f.cmr_fuvaros = pfuvaros)
    LEFT JOIN szlatip k ON (k.szlatip = s.szlatip)
  WHERE s.szla = pszla;
  SET v_cmr = LAST_INSERT_ID();
  INSERT INTO cmr_sor (cmr, sor, cikkszam, cikkszam_nev, db, csomagolas_nev, vtsz, suly, terfogat)
  SELECT v_cmr, ROW_NUMBER() OVER (ORDER BY l.sor), l.cikkszam, l.cikkszam_nev, l.db,
    LEFT(COALESCE(NULLIF(p.csomagolas_nev, ''), l.mert), 50), l.vtsz, ROUND(l.suly * l.db, 3), 0
  FROM szla_sor l
    LEFT JOIN cikkszam c ON (c.cikkszam = l.cikkszam)
    LEFT JOIN csomagolas p ON (p.csomagolas = c.csomagolas AND c.csomagolas > 0)
  WHERE l.szla = pszla AND l.cikkszam NOT IN (SELECT fn_cmr_dijcikk(1) UNION ALL
                                              SELECT fn_cmr_dijcikk(2) UNION ALL
                                              SELECT fn_cmr_dijcikk(3));
  COMMIT;
  SELECT v_cmr AS cmr;
END //

-- Sets (pjel 'I') or clears (pjel 'N') the warning text of a list's row:
-- list 0 the item pkod, list 1 the customer pkulcs, lists 2 to 6 the
-- document pkulcs; the other lists have none.
CREATE OR REPLACE PROCEDURE sp_figy(IN plista INT, IN pkulcs INT, IN pkod VARCHAR(15),
    IN pjel CHAR(1), IN pszoveg TEXT)
BEGIN
  DECLARE v_jel CHAR(1) DEFAULT IF(pjel = 'I' AND TRIM(COALESCE(pszoveg, '')) <> '', 'I', 'N');
  DECLARE v_szoveg TEXT DEFAULT IF(v_jel = 'I', pszoveg, NULL);
  IF plista = 0 THEN
    UPDATE cikkszam SET figyelmeztet = v_jel, figy_szoveg = v_szoveg WHERE cikkszam = pkod;
  ELSEIF plista = 1 THEN
    UPDATE ugyfel SET figyelmeztet = v_jel, figy_szoveg = v_szoveg,
        figy_dat = IF(v_jel = 'I', NOW(), NULL)
      WHERE ugyfel = pkulcs;
  ELSEIF plista BETWEEN 2 AND 6 THEN
    -- A document's warning is anyone's, as the list's command is: it goes
    -- under the document mark, which the header's trigger lets pass.
    -- Called outside a transaction, in one of its own (the mark is never
    -- committed).
    BEGIN
      DECLARE v_sajat TINYINT DEFAULT @@in_transaction = 0;
      DECLARE EXIT HANDLER FOR SQLEXCEPTION
      BEGIN
        IF v_sajat THEN
          ROLLBACK;
        ELSE
          CALL eljaras_jel_ki('bizonylat');
        END IF;
        RESIGNAL;
      END;
      IF v_sajat THEN
        START TRANSACTION;
      END IF;
      CALL eljaras_jel_be('bizonylat');
      UPDATE szla SET figyelmeztet = v_jel, figy_szoveg = v_szoveg WHERE szla = pkulcs;
      CALL eljaras_jel_ki('bizonylat');
      IF v_sajat THEN
        COMMIT;
      END IF;
    END;
  END IF;
END //

DELIMITER ;
