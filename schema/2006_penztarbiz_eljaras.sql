-- Cash receipt vouchers: the voucher number of a paid document and the row
-- the voucher prints.

DELIMITER //

-- The voucher number of a paid document: the one it has, or the next one
-- from the locked counter row (locked last, in one transaction with the
-- document's row), so two workstations never give one number twice and no
-- number is skipped. Returns one row: penztarbiz. The only writer of a
-- document's voucher number.
CREATE OR REPLACE PROCEDURE sp_penztarbiz(IN pszla INT)
BEGIN
  DECLARE v_szam INT DEFAULT NULL;
  DECLARE v_fizetve CHAR(1) DEFAULT NULL;
  DECLARE v_utolso INT DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  SELECT COALESCE(penztarbiz, 0), fizetve INTO v_szam, v_fizetve
    FROM szla WHERE szla = pszla FOR UPDATE;
  IF v_fizetve IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A bizonylat nem létezik.';
  END IF;
  IF v_fizetve <> 'I' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Bizonylat még nincs kifizetve';
  END IF;
  IF v_szam <= 0 THEN
    BEGIN
      DECLARE EXIT HANDLER FOR 1205
        RESIGNAL SET MESSAGE_TEXT = 'A sorozat számlálóját más munkaállomás tartja foglalva.';
      SELECT utolso INTO v_utolso FROM penztarbiz_szamlalo WHERE szamlalo = 1 FOR UPDATE;
    END;
    IF v_utolso IS NULL THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A pénztárbizonylat számlálója hiányzik.';
    END IF;
    SET v_szam = v_utolso + 1;
    UPDATE penztarbiz_szamlalo SET utolso = v_szam WHERE szamlalo = 1;
    -- The document's voucher number is written under this routine's mark
    -- only (the header's trigger refuses it otherwise); the rollback of
    -- the handler takes the mark along.
    CALL eljaras_jel_be('penztarbiz');
    UPDATE szla SET penztarbiz = v_szam WHERE szla = pszla;
    CALL eljaras_jel_ki('penztarbiz');
  END IF;
  COMMIT;
  SELECT v_szam AS penztarbiz;
END //

DELIMITER ;

-- One row per document as its voucher prints it: brutto is the gross in
-- forints (a foreign-currency document's from the money views), osszeg the
-- amount the voucher shows, that gross rounded to five forints as cash is
-- (fn_kerekites); the issuer's data from the owner row.
CREATE OR REPLACE VIEW vw_penztarbiz AS
SELECT v.*, CAST(ROUND(v.brutto) + fn_kerekites(v.brutto) AS DECIMAL(18,2)) AS osszeg
FROM (SELECT s.szla, s.szlaszam, s.szlatip, s.vat,
  CAST(IF(s.vat IN ('', 'HUF'), s.brutto,
          (SELECT COALESCE(SUM(o.sorbruttoft), 0) FROM vw_sorosszeg o WHERE o.szla = s.szla))
       AS DECIMAL(18,2)) AS brutto,
  s.dat_fizetve, s.penztarbiz, s.ugyfel_nev, s.szlastr,
  t.tulajdonos, t.telefon, t.mobil, t.fax, t.irsz, t.varos, t.cim, t.adoszam, t.bankszamlaszam
FROM szla s LEFT JOIN tulajdonos t ON (TRUE)) v;
