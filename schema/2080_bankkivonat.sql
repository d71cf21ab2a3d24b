-- Bank statements: every statement line ever loaded, kept by its
-- fingerprint so that a statement loaded again (or a later statement that
-- repeats a day) adds none of its lines twice; the invoice proposed for a
-- credit line and why; and the matching of the open lines to customers and
-- invoices. Payments are booked only by the user, through sp_kifizet.

CREATE TABLE IF NOT EXISTS banksor (
  lenyomat CHAR(64) NOT NULL,
  filenev VARCHAR(255) NOT NULL DEFAULT '',
  sor INT NOT NULL DEFAULT 0,
  banktabla INT NOT NULL DEFAULT 0,
  betoltve DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (lenyomat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

ALTER TABLE banktabla ADD COLUMN IF NOT EXISTS szla INT NOT NULL DEFAULT 0;
ALTER TABLE banktabla ADD COLUMN IF NOT EXISTS egyezes VARCHAR(30) NOT NULL DEFAULT '';
-- The currency of the line as the statement gives it: a line pays only
-- documents of its own currency.
ALTER TABLE banktabla ADD COLUMN IF NOT EXISTS deviza VARCHAR(3) NOT NULL DEFAULT 'HUF';

-- The lines of the bank window with the number of the proposed invoice.
CREATE OR REPLACE VIEW vw_banktabla AS
SELECT b.banktabla, b.erteknap, b.ugyfel_nev, b.bankszamla, b.osszeg, b.megjegyzes,
  b.eredetimegjegyzes, b.filenev, b.lehet, b.sikeres, b.ugyfel, b.sugyfel_nev, b.szla,
  b.egyezes, b.deviza, LEFT(COALESCE(s.szlastr, ''), 50) AS szlastr
FROM banktabla b LEFT JOIN szla s ON (s.szla = b.szla);

-- The documents a bank line may pay: those with a balance of at least one
-- forint, a cancelled one never.
CREATE OR REPLACE VIEW vw_bankkeres AS
SELECT s.szla, s.szlastr, s.dat_kiadva, s.ugyfel, s.ugyfel_nev,
  CAST(s.brutto + s.kerek - s.penzfizetve AS DECIMAL(18,2)) AS hatralek
FROM szla s
WHERE ROUND(s.brutto + s.kerek - s.penzfizetve) > 0 AND s.storno = 'N';

DELIMITER //

-- An account number as digits only; a 24-digit Hungarian account that ends
-- in eight zeros is the same account as its first 16 digits.
CREATE OR REPLACE FUNCTION fn_bankszamla_kulcs(pszamla VARCHAR(100)) RETURNS VARCHAR(100)
  DETERMINISTIC NO SQL
BEGIN
  DECLARE v VARCHAR(100) DEFAULT REGEXP_REPLACE(COALESCE(pszamla, ''), '[^0-9]', '');
  IF CHAR_LENGTH(v) = 24 AND RIGHT(v, 8) = '00000000' THEN
    RETURN LEFT(v, 16);
  END IF;
  RETURN v;
END //

-- A remark as words: the separators a payer writes between invoice
-- numbers become blanks.
CREATE OR REPLACE FUNCTION fn_banktabla_szavak(pszoveg VARCHAR(255)) RETURNS VARCHAR(255)
  DETERMINISTIC NO SQL
BEGIN
  RETURN TRIM(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(pszoveg, ''),
    ',', ' '), ';', ' '), ':', ' '), '(', ' '), ')', ' '), '\t', ' '));
END //

-- The currency of a document: its code, forint when it names none.
CREATE OR REPLACE FUNCTION fn_szla_deviza(pvat VARCHAR(10)) RETURNS VARCHAR(10)
  DETERMINISTIC NO SQL
BEGIN
  RETURN IF(COALESCE(pvat, '') = '', 'HUF', pvat);
END //

-- Matches the open lines of banktabla (not settled) to customers and to
-- one open invoice each, and marks them; it books nothing. In this order:
--   1. a word of the remark (a full stop after it left off) that is the
--      number of an open invoice gives the invoice and its customer
--      ("Számlaszám"), unless the user gave the line another customer;
--   2. a line still without a customer gets the one customer (not deleted)
--      with the payer's account ("Bankszámla"), else the one whose tax
--      number's first eight digits stand in the remark ("Adószám"), else the
--      one of the payer's exact name ("Név");
--   3. a line with a customer but no invoice gets the customer's open
--      invoice whose number stands in the remark inside other text, or whose
--      number's digits are the remark's digits ("+ számlaszám"), else the
--      customer's oldest open invoice whose balance is the line's amount
--      ("+ összeg").
-- An invoice proposed earlier that is no longer open is dropped first; a
-- line whose amount is used up counts as settled. Only the first step
-- looks at every open invoice, through the index of the numbers. An invoice
-- is proposed only for a line of its own currency.
CREATE OR REPLACE PROCEDURE sp_banktablaellenor()
BEGIN
  UPDATE banktabla SET sikeres = 'I', szla = 0
    WHERE sikeres = 'N' AND osszeg <= 0;
  UPDATE banktabla b SET b.szla = 0,
      b.egyezes = REPLACE(REPLACE(b.egyezes, ' + összeg', ''), ' + számlaszám', '')
    WHERE b.sikeres = 'N' AND b.szla <> 0
      AND NOT EXISTS (SELECT 1 FROM vw_kifizetendo k WHERE k.szla = b.szla
                      AND fn_szla_deviza(k.vat) = b.deviza);

  -- 1. A word of the remark that is an invoice number, looked up word by
  -- word in the numbers' index (assignments run left to right: the mark
  -- sees the invoice found).
  UPDATE banktabla b SET b.szla = COALESCE((
      SELECT MIN(k.szla) FROM seq_1_to_60 n
        STRAIGHT_JOIN szla s ON (s.szlastr = TRIM(TRAILING '.' FROM SUBSTRING_INDEX(SUBSTRING_INDEX(
               fn_banktabla_szavak(b.eredetimegjegyzes), ' ', n.seq), ' ', -1)))
        JOIN vw_kifizetendo k ON (k.szla = s.szla)
      WHERE s.szlastr <> '' AND (b.lehet = 'N' OR k.ugyfel = b.ugyfel)
        AND fn_szla_deviza(k.vat) = b.deviza), 0),
      b.egyezes = IF(b.szla <> 0, 'Számlaszám', b.egyezes)
    WHERE b.sikeres = 'N' AND b.szla = 0 AND b.eredetimegjegyzes <> '';
  UPDATE banktabla b JOIN szla s ON (s.szla = b.szla)
    SET b.ugyfel = s.ugyfel, b.lehet = 'I'
    WHERE b.sikeres = 'N' AND b.szla <> 0 AND b.egyezes = 'Számlaszám';

  -- 2. The customer by account, tax number or name.
  UPDATE banktabla b
    JOIN (SELECT fn_bankszamla_kulcs(bankszamla) AS kulcs, MIN(ugyfel) AS ugyfel, COUNT(*) AS db
          FROM ugyfel WHERE bankszamla <> '' AND torolve = 'N'
          GROUP BY fn_bankszamla_kulcs(bankszamla)) a
      ON (a.kulcs = fn_bankszamla_kulcs(b.bankszamla) AND a.kulcs <> '')
    SET b.ugyfel = a.ugyfel, b.lehet = 'I', b.egyezes = 'Bankszámla'
    WHERE b.sikeres = 'N' AND b.lehet = 'N' AND a.db = 1;
  UPDATE banktabla b
    JOIN (SELECT LEFT(REGEXP_REPLACE(adoszam, '[^0-9]', ''), 8) AS torzs, MIN(ugyfel) AS ugyfel,
            COUNT(*) AS db
          FROM ugyfel WHERE torolve = 'N' AND adoszam <> ''
          GROUP BY LEFT(REGEXP_REPLACE(adoszam, '[^0-9]', ''), 8)) a
      ON (CHAR_LENGTH(a.torzs) = 8 AND LOCATE(a.torzs, b.megjegyzes) > 0
          AND b.eredetimegjegyzes REGEXP CONCAT('(?<![0-9])', a.torzs, '(?![0-9])'))
    SET b.ugyfel = a.ugyfel, b.lehet = 'I', b.egyezes = 'Adószám'
    WHERE b.sikeres = 'N' AND b.lehet = 'N' AND a.db = 1;
  UPDATE banktabla b
    JOIN (SELECT ugyfel_nev, MIN(ugyfel) AS ugyfel, COUNT(*) AS db FROM ugyfel
          WHERE torolve = 'N' AND ugyfel_nev <> '' GROUP BY ugyfel_nev) a
      ON (a.ugyfel_nev = b.ugyfel_nev)
    SET b.ugyfel = a.ugyfel, b.lehet = 'I', b.egyezes = 'Név'
    WHERE b.sikeres = 'N' AND b.lehet = 'N' AND a.db = 1;
  UPDATE banktabla b JOIN ugyfel u ON (u.ugyfel = b.ugyfel)
    SET b.sugyfel_nev = LEFT(u.ugyfel_nev, 100)
    WHERE b.sikeres = 'N' AND b.lehet = 'I';

  -- 3. The customer's invoice named in other words, or of the amount.
  UPDATE banktabla b SET
      b.szla = COALESCE((
        SELECT MIN(k.szla) FROM vw_kifizetendo k
        WHERE k.ugyfel = b.ugyfel AND k.szlastr <> '' AND fn_szla_deviza(k.vat) = b.deviza
          AND ((LOCATE(k.szlastr, b.eredetimegjegyzes) > 0
                AND b.eredetimegjegyzes REGEXP CONCAT('(?<![0-9A-Za-z])\\Q',
                      REPLACE(k.szlastr, '\\E', ''), '\\E(?![0-9A-Za-z])'))
               OR (CHAR_LENGTH(b.megjegyzes) >= 4
                   AND REGEXP_REPLACE(k.szlastr, '[^0-9]', '') = b.megjegyzes))), 0),
      b.egyezes = IF(b.szla <> 0, LEFT(CONCAT(b.egyezes, ' + számlaszám'), 30), b.egyezes)
    WHERE b.sikeres = 'N' AND b.lehet = 'I' AND b.szla = 0 AND b.ugyfel > 0
      AND b.eredetimegjegyzes <> '';
  UPDATE banktabla b SET
      b.szla = COALESCE((SELECT MIN(k.szla) FROM vw_kifizetendo k
                         WHERE k.ugyfel = b.ugyfel AND k.hatralek = b.osszeg
                           AND fn_szla_deviza(k.vat) = b.deviza), 0),
      b.egyezes = IF(b.szla <> 0, LEFT(CONCAT(b.egyezes, ' + összeg'), 30), b.egyezes)
    WHERE b.sikeres = 'N' AND b.lehet = 'I' AND b.szla = 0 AND b.ugyfel > 0;
END //

DELIMITER ;
