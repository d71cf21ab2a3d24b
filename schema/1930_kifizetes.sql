-- Payments of documents: the one routine that records a payment or its
-- withdrawal (sp_kifizet), the customer's open invoices that a debt
-- repayment walks, and the payment behaviour of a customer.
--
-- A payment moves the paid total (penzfizetve) of one document, keeps its
-- paid flag, payment date and reference in step and logs the amount in
-- kifizetes, all in one transaction on the locked header row. The paid total
-- never leaves 0 .. gross (plus the cash rounding of a document paid in
-- cash): an amount above what is still due records only
-- the open amount (the rest is returned to the caller, never booked), a
-- withdrawal never takes back more than was paid. Two workstations paying
-- the same document wait for each other on the row, so nothing is counted
-- twice.

DELIMITER //

-- Records a payment (pamount >= 0) or a withdrawal (pamount < 0) on a
-- document. Runs inside the caller's transaction when one is open (a debt
-- repayment over several invoices is one unit), else in its own. Returns
-- one row: the amount recorded (kifizetve), the part of a payment that was
-- not due (maradek) and the paid flag after (fizetve).
CREATE OR REPLACE PROCEDURE sp_kifizet(IN pszla INT, IN posszeg DECIMAL(18,2), IN pdatum DATE,
    IN pbizonylat VARCHAR(50), IN pfelhasznalo VARCHAR(15))
BEGIN
  DECLARE v_sajat TINYINT DEFAULT 0;
  DECLARE v_brutto DECIMAL(18,2) DEFAULT NULL;
  DECLARE v_fizetett DECIMAL(18,2) DEFAULT 0;
  DECLARE v_nyitott DECIMAL(18,2) DEFAULT 0;
  DECLARE v_rogzit DECIMAL(18,2) DEFAULT 0;
  DECLARE v_uj DECIMAL(18,2) DEFAULT 0;
  DECLARE v_jel CHAR(1) DEFAULT 'N';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    CALL eljaras_jel_ki('kifizet');
    IF v_sajat = 1 THEN
      ROLLBACK;
    END IF;
    RESIGNAL;
  END;
  CALL jog_kell('szamlazhat');
  IF posszeg IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Hibás összeg.';
  END IF;
  IF @@in_transaction = 0 THEN
    SET v_sajat = 1;
    START TRANSACTION;
  END IF;
  -- What is paid for a document is its gross plus its cash rounding (kerek,
  -- 0 unless it is paid in cash rounded to five forints).
  SELECT brutto + kerek, penzfizetve INTO v_brutto, v_fizetett
    FROM szla WHERE szla = pszla FOR UPDATE;
  IF v_brutto IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A bizonylat nem létezik.';
  END IF;
  SET v_nyitott = v_brutto - v_fizetett;
  IF posszeg >= 0 THEN
    SET v_rogzit = LEAST(posszeg, GREATEST(v_nyitott, 0));
  ELSE
    SET v_rogzit = GREATEST(posszeg, -GREATEST(v_fizetett, 0));
  END IF;
  SET v_uj = v_fizetett + v_rogzit;
  -- A document of no positive total counts as settled by a payment call
  -- and as open again after a withdrawal.
  SET v_jel = IF(v_brutto > 0, IF(v_uj >= v_brutto, 'I', 'N'), IF(posszeg >= 0, 'I', 'N'));
  -- A booked document's paid total, flag and date change only under this
  -- mark (the header's trigger asks for it), removed before the routine
  -- returns.
  CALL eljaras_jel_be('kifizet');
  UPDATE szla SET
      penzfizetve = v_uj,
      fizetve = v_jel,
      dat_fizetve = IF(v_jel = 'I' OR v_rogzit > 0, COALESCE(pdatum, CURDATE()),
                       IF(v_uj = 0, NULL, dat_fizetve)),
      fizbiz = IF(posszeg >= 0, IF(COALESCE(pbizonylat, '') <> '', pbizonylat, fizbiz),
                  IF(v_jel = 'N' AND v_uj = 0, '', fizbiz)),
      valtozat = valtozat + 1
    WHERE szla = pszla;
  CALL eljaras_jel_ki('kifizet');
  IF v_rogzit <> 0 THEN
    INSERT INTO kifizetes (szla, osszeg, datum, bizonylat, felhasznalo)
      VALUES (pszla, v_rogzit, COALESCE(pdatum, CURDATE()), COALESCE(pbizonylat, ''),
              COALESCE(pfelhasznalo, ''));
  END IF;
  IF v_sajat = 1 THEN
    COMMIT;
  END IF;
  SELECT v_rogzit AS kifizetve, IF(posszeg > v_rogzit, posszeg - v_rogzit, 0) AS maradek,
    v_jel AS fizetve;
END //

-- A forint remainder under one forint left by a payment counts as paid
-- (against the gross with its cash rounding).
-- Only a booked forint document that was paid is settled: a remainder under
-- one unit of another currency is money still owed, an unpaid document was
-- not paid at all, and a draft's total still changes with its lines. Any
-- workstation runs this once per version at its start, outside a
-- transaction: the routine then runs in one of its own.
CREATE OR REPLACE PROCEDURE sp_fillermaradek_rendez()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_sajat TINYINT DEFAULT @@in_transaction = 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_sajat THEN
      ROLLBACK;
    ELSE
      CALL eljaras_jel_ki('kifizet');
    END IF;
    RESIGNAL;
  END;
  IF v_sajat THEN
    START TRANSACTION;
  END IF;
  CALL eljaras_jel_be('kifizet');
  UPDATE szla SET penzfizetve = brutto + kerek
    WHERE ABS(brutto + kerek - penzfizetve) > 0 AND ABS(brutto + kerek - penzfizetve) < 1
      AND penzfizetve <> 0 AND vat = 'HUF' AND konyvelve = 'I';
  CALL eljaras_jel_ki('kifizet');
  IF v_sajat THEN
    COMMIT;
  END IF;
END //

-- Marks paid the booked, not cancelled documents of the kinds that count in
-- arrears whose payments cover them (rounded to the currency's decimals):
-- of customer Pugyfel, or of every customer when it is negative. The
-- account statement runs this before it lists (users who print). Returns
-- one row: how many were marked (rendezve). Called outside a transaction,
-- it runs in one of its own.
CREATE OR REPLACE PROCEDURE sp_fizetve_rendez(IN pugyfel INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_db INT DEFAULT 0;
  DECLARE v_sajat TINYINT DEFAULT @@in_transaction = 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_sajat THEN
      ROLLBACK;
    ELSE
      CALL eljaras_jel_ki('kifizet');
    END IF;
    RESIGNAL;
  END;
  CALL jog_kell('nyomtathat');
  IF v_sajat THEN
    START TRANSACTION;
  END IF;
  CALL eljaras_jel_be('kifizet');
  UPDATE szla s JOIN szlatip t ON (t.szlatip = s.szlatip)
    SET s.fizetve = 'I', s.dat_fizetve = COALESCE(s.dat_fizetve, CURDATE()),
        s.valtozat = s.valtozat + 1
    WHERE s.konyvelve = 'I' AND s.storno = 'N' AND s.fizetve = 'N' AND t.hatralek = 'I'
      AND ROUND(s.brutto + s.kerek, IF(s.vat IN ('', 'HUF'), 0, 2))
          = ROUND(s.penzfizetve, IF(s.vat IN ('', 'HUF'), 0, 2))
      AND (COALESCE(pugyfel, -1) < 0 OR s.ugyfel = pugyfel);
  SET v_db = ROW_COUNT();
  CALL eljaras_jel_ki('kifizet');
  IF v_sajat THEN
    COMMIT;
  END IF;
  SELECT v_db AS rendezve;
END //

DELIMITER ;

-- The invoices a debt repayment pays, in key order: the customer's booked,
-- not cancelled documents of the kinds that count in arrears with an open
-- amount.
CREATE OR REPLACE VIEW vw_kifizetendo AS
SELECT s.szla, s.ugyfel, s.szlatip, s.szlastr, s.vat, s.brutto, s.penzfizetve,
  CAST(s.brutto + s.kerek - s.penzfizetve AS DECIMAL(18,2)) AS hatralek
FROM szla s JOIN szlatip t ON (t.szlatip = s.szlatip)
WHERE s.konyvelve = 'I' AND s.storno = 'N' AND s.fizetve = 'N' AND t.hatralek = 'I'
  AND s.brutto + s.kerek - s.penzfizetve > 0;

-- Payment behaviour: one row per invoice with its due and payment dates and
-- the days between them (negative: paid before the deadline; empty while
-- unpaid or without a deadline).
CREATE OR REPLACE VIEW vw_fizhajl AS
SELECT s.szla, s.szlastr, s.szlaszam, s.dat_kiadva, s.fiztip_nev, s.ugyfel, s.ugyfel_nev,
  s.dat_fizhat, IF(s.fizetve = 'I', s.dat_fizetve, NULL) AS dat_fizetve,
  IF(s.fizetve = 'I', DATEDIFF(s.dat_fizetve, s.dat_fizhat), NULL) AS napok, s.brutto
FROM szla s JOIN szlatip t ON (t.szlatip = s.szlatip)
WHERE s.konyvelve = 'I' AND s.storno = 'N' AND t.hatralek = 'I';
