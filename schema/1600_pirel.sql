-- Online invoice reporting: the views the invoice data document is written
-- from (column names are the element names of the service's invoice data
-- schema, values already in its codes), the reports awaiting a status, and
-- the checks and counts the client asks the server for.

-- Literal columns of the views take the connection's collation: the same
-- Hungarian one as every text column.
SET NAMES utf8mb4 COLLATE utf8mb4_hungarian_ci;

-- Digits of a tax number ('12345678-2-41' -> '12345678241').
DELIMITER //
CREATE OR REPLACE FUNCTION fn_pirel_szamjegy(p VARCHAR(100)) RETURNS VARCHAR(100)
  DETERMINISTIC
BEGIN
  RETURN REGEXP_REPLACE(COALESCE(p, ''), '[^0-9]', '');
END //

-- Street part of an address: the non-empty parts joined with blanks.
CREATE OR REPLACE FUNCTION fn_pirel_utca(pcim VARCHAR(255), pkozterulet VARCHAR(64),
    phazszam VARCHAR(64), pepulet VARCHAR(64), plepcsohaz VARCHAR(64), pszint VARCHAR(64),
    pajto VARCHAR(64)) RETURNS VARCHAR(255)
  DETERMINISTIC
BEGIN
  RETURN TRIM(CONCAT_WS(' ', NULLIF(TRIM(pcim), ''), NULLIF(TRIM(pkozterulet), ''),
    NULLIF(TRIM(phazszam), ''), NULLIF(TRIM(pepulet), ''), NULLIF(TRIM(plepcsohaz), ''),
    NULLIF(TRIM(pszint), ''), NULLIF(TRIM(pajto), '')));
END //

-- A period bound typed as yyyy.mm.dd, yyyy-mm-dd or yyyymmdd as the
-- service's date text; empty when it is no such date.
CREATE OR REPLACE FUNCTION fn_pirel_datumszoveg(p VARCHAR(30)) RETURNS VARCHAR(10)
  DETERMINISTIC
BEGIN
  DECLARE v VARCHAR(30) DEFAULT REGEXP_REPLACE(COALESCE(p, ''), '[^0-9]', '');
  IF LENGTH(v) <> 8 OR STR_TO_DATE(v, '%Y%m%d') IS NULL THEN
    RETURN '';
  END IF;
  RETURN DATE_FORMAT(STR_TO_DATE(v, '%Y%m%d'), '%Y-%m-%d');
END //
-- Whether a line supplies goods or a service: a service code (SZJ), a VAT
-- case that only services have, or an item marked as a service ("Szolgáltatás")
-- or as a mediated service; else goods.
CREATE OR REPLACE FUNCTION fn_pirel_jelleg(pkodtipus VARCHAR(15), pvtsz VARCHAR(25),
    peset VARCHAR(30), pszolg CHAR(1)) RETURNS VARCHAR(10)
  DETERMINISTIC
BEGIN
  IF UPPER(TRIM(COALESCE(pkodtipus, ''))) IN ('SZJ', 'TESZOR')
      OR UPPER(TRIM(COALESCE(peset, ''))) IN ('EUFAD37', 'EUFADE', 'TRAVEL_AGENCY')
      OR COALESCE(pszolg, 'N') = 'I' THEN
    RETURN 'SERVICE';
  END IF;
  RETURN 'PRODUCT';
END //

-- Lines reported before a modifying document in its chain: the lines of
-- the original and of the modifications booked before it (lower index).
-- Its own lines continue the numbering after these. A modification of an
-- invoice not in this database counts the earlier ones of the same number.
CREATE OR REPLACE FUNCTION fn_pirel_sorkezdet(pszla INT) RETURNS INT
  READS SQL DATA
BEGIN
  DECLARE v_tip CHAR(1) DEFAULT NULL;
  DECLARE v_eredeti INT DEFAULT 0;
  DECLARE v_str VARCHAR(50) DEFAULT '';
  DECLARE v_idx INT DEFAULT 0;
  DECLARE v_db INT DEFAULT 0;
  SELECT szlatip, eredeti, eredetistr, modositdb INTO v_tip, v_eredeti, v_str, v_idx
    FROM szla WHERE szla = pszla;
  IF v_tip IS NULL OR fn_szlatip_jel(v_tip, 'modosito') <> 'I' THEN
    RETURN 0;
  END IF;
  IF v_eredeti > 0 THEN
    SELECT COUNT(*) INTO v_db FROM szla_sor WHERE szla = v_eredeti;
    RETURN v_db + (SELECT COUNT(*) FROM szla m JOIN szla_sor l ON (l.szla = m.szla)
                   WHERE m.eredeti = v_eredeti AND m.konyvelve = 'I'
                     AND m.szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.modosito = 'I')
                     AND m.modositdb > 0
                     AND m.modositdb < v_idx);
  END IF;
  RETURN (SELECT COUNT(*) FROM szla m JOIN szla_sor l ON (l.szla = m.szla)
          WHERE m.eredeti <= 0 AND m.eredetistr = v_str AND m.konyvelve = 'I'
            AND m.szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.modosito = 'I')
            AND m.modositdb > 0 AND m.modositdb < v_idx);
END //

-- Gives a modifying document being booked its modification index: the
-- next one among the booked modifications of its original, counted under
-- the original's row lock (so two workstations never give the same one;
-- the unique key szla_modositas backs it). Without an original in this
-- database, the next one of the typed original number, from its own
-- counter row. Called by the booking with the document's row locked,
-- before its number is given (lock order: document, original, counter).
CREATE OR REPLACE PROCEDURE szla_modindex_kiad(IN pszla INT)
BEGIN
  DECLARE v_tip CHAR(1) DEFAULT NULL;
  DECLARE v_eredeti INT DEFAULT 0;
  DECLARE v_str VARCHAR(50) DEFAULT '';
  DECLARE v_zar INT;
  DECLARE v_idx INT DEFAULT 0;
  SELECT szlatip, eredeti, TRIM(eredetistr) INTO v_tip, v_eredeti, v_str
    FROM szla WHERE szla = pszla FOR UPDATE;
  IF fn_szlatip_jel(v_tip, 'modosito') = 'I' THEN
    IF v_eredeti > 0 THEN
      SELECT szla INTO v_zar FROM szla WHERE szla = v_eredeti FOR UPDATE;
      -- A locking read of the booked modifications only, through their
      -- unique key: it sees the latest ones and never waits for a draft
      -- that another booking holds.
      SELECT COALESCE(MAX(modositdb), 0) + 1 INTO v_idx FROM szla
        WHERE modositas_egyedi = CONCAT('#', v_eredeti)
        LOCK IN SHARE MODE;
    ELSEIF v_str <> '' THEN
      INSERT INTO szla_modszamlalo (eredetistr, utolso) VALUES (v_str, 1)
        ON DUPLICATE KEY UPDATE utolso = utolso + 1;
      SELECT utolso INTO v_idx FROM szla_modszamlalo WHERE eredetistr = v_str FOR UPDATE;
    ELSEIF fn_kellpirel_tip(v_tip) = 'I' THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'A módosító bizonylaton nincs megadva az eredeti számla száma.';
    END IF;
    UPDATE szla SET modositdb = v_idx WHERE szla = pszla;
  END IF;
END //

-- A modifying or cancelling copy of an invoice starts from its chain's
-- current state: after the invoice's own lines (already in tmp_masol_sor)
-- come the lines of its booked modifications, in their index order and
-- numbered after those, so the copy negates the whole chain and never
-- credits more than the chain holds.
CREATE OR REPLACE PROCEDURE szla_lanc_sorok(IN pszla INT)
BEGIN
  DECLARE v_kesz INT DEFAULT 0;
  DECLARE v_m INT;
  DECLARE v_max INT DEFAULT 0;
  DECLARE c CURSOR FOR
    SELECT szla FROM szla
    WHERE eredeti = pszla AND konyvelve = 'I'
      AND szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.tetelmodosito = 'I')
    ORDER BY modositdb, szla;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_kesz = 1;
  OPEN c;
  sorok: LOOP
    FETCH c INTO v_m;
    IF v_kesz = 1 THEN
      LEAVE sorok;
    END IF;
    SELECT COALESCE(MAX(sor), 0) INTO v_max FROM tmp_masol_sor;
    INSERT INTO tmp_masol_sor SELECT * FROM szla_sor WHERE szla = v_m;
    UPDATE tmp_masol_sor SET sor = sor + v_max WHERE szla = v_m;
  END LOOP;
  CLOSE c;
END //

DELIMITER ;

-- The document head: one row per document.
CREATE OR REPLACE VIEW vw_pirel1 AS
SELECT s.szla, s.szlatip,
  CASE WHEN s.szlatip IN (SELECT k.szlatip FROM szlatip k WHERE k.sztorno = 'I')
         THEN 'STORNO'
       WHEN s.szlatip IN (SELECT k.szlatip FROM szlatip k WHERE k.modosito = 'I')
         THEN 'MODIFY'
       ELSE 'CREATE' END AS operation,
  s.szlastr AS invoiceNumber,
  s.dat_kiadva AS invoiceIssueDate,
  COALESCE(NULLIF(e.szlastr, ''), s.eredetistr) AS originalInvoiceNumber,
  IF(s.elozmenynelkul = 'I', 'I', 'N') AS modifyWithoutMaster,
  s.modositdb AS modificationIndex,
  fn_pirel_sorkezdet(s.szla) AS lineNumberBase,
  LEFT(fn_pirel_szamjegy(s.tadoszam), 8) AS taxpayerId,
  SUBSTRING(fn_pirel_szamjegy(s.tadoszam), 9, 1) AS vatCode,
  SUBSTRING(fn_pirel_szamjegy(s.tadoszam), 10, 2) AS countyCode,
  UPPER(REGEXP_REPLACE(s.tkozadoszam, '[^0-9A-Za-z]', '')) AS tcommunityVatNumber,
  -- The names go whole, as the document carries them: a name cut short
  -- in the invoice data would no longer name the party of the invoice.
  s.ttulajdonos AS supplierName,
  UPPER(TRIM(t.orszag)) AS countryCode,
  TRIM(s.tirsz) AS postalCode,
  TRIM(s.tvaros) AS city,
  fn_pirel_utca(s.tcim, s.tkozterulet, s.thazszam, s.tepulet, s.tlepcsohaz, s.tszint, s.tajto)
    AS tstreetName,
  IF(s.vat <> 'HUF' AND COALESCE(v.bankszamlaszam, '') <> '', v.bankszamlaszam, s.tbank)
    AS supplierBankAccountNumber,
  CASE WHEN s.maganszemely = 'I' THEN 'PRIVATE_PERSON'
       WHEN UPPER(TRIM(s.szla_orsz)) IN ('HU', '') AND LENGTH(fn_pirel_szamjegy(s.adoszam)) >= 8
         THEN 'DOMESTIC'
       ELSE 'OTHER' END AS customerVatStatus,
  IF(UPPER(TRIM(s.szla_orsz)) NOT IN ('HU', '') AND COALESCE(o.unios, 'N') = 'I', 'I', 'N')
    AS unios,
  UPPER(REGEXP_REPLACE(s.kozadoszam, '[^0-9A-Za-z]', '')) AS communityVatNumber,
  LEFT(fn_pirel_szamjegy(s.adoszam), 8) AS vtaxpayerId,
  SUBSTRING(fn_pirel_szamjegy(s.adoszam), 9, 1) AS vvatCode,
  SUBSTRING(fn_pirel_szamjegy(s.adoszam), 10, 2) AS vcountyCode,
  LEFT(fn_pirel_szamjegy(s.adoszam2), 8) AS vtaxpayerId2,
  SUBSTRING(fn_pirel_szamjegy(s.adoszam2), 9, 1) AS vvatCode2,
  SUBSTRING(fn_pirel_szamjegy(s.adoszam2), 10, 2) AS vcountyCode2,
  s.ugyfel_nev AS customerName,
  UPPER(TRIM(s.szla_orsz)) AS vcountryCode,
  TRIM(s.szla_irsz) AS vpostalCode,
  TRIM(s.szla_varos) AS vcity,
  fn_pirel_utca(s.szla_cim, s.szla_kozterulet, s.szla_hazszam, s.szla_epulet, s.szla_lepcsohaz,
    s.szla_szint, s.szla_ajto) AS vstreetName,
  'NORMAL' AS invoiceCategory,
  s.dat_szallhat AS invoiceDeliveryDate,
  IF(s.idoszakoselszamolas = 'I', fn_pirel_datumszoveg(s.idoszak_tol), '')
    AS invoiceDeliveryPeriodStart,
  IF(s.idoszakoselszamolas = 'I', fn_pirel_datumszoveg(s.idoszak_ig), '')
    AS invoiceDeliveryPeriodEnd,
  CAST(NULL AS DATE) AS invoiceAccountingDeliveryDate,
  IF(s.idoszakoselszamolas = 'I', 'I', 'N') AS periodicalSettlement,
  IF(s.tkata = 'I', 'I', 'N') AS smallBusinessIndicator,
  IF(s.penzforgelsz = 'I', 'I', 'N') AS cashAccountingIndicator,
  s.vat AS currencyCode,
  fn_arfolyam(s.vat, s.vatszorzo) AS exchangeRate,
  COALESCE(NULLIF(f.pirel, ''), 'OTHER') AS paymentMethod,
  s.dat_fizhat AS paymentDate,
  'PAPER' AS invoiceAppearance,
  IF(TRIM(s.rendelesszam) <> '' OR TRIM(s.szerzodesszam) <> '', 1, 0) AS vankiegadat,
  TRIM(s.rendelesszam) AS orderNumber,
  TRIM(s.szerzodesszam) AS contractNumber,
  '' AS ekaerId,
  'A00001_MEGJEGYZES' AS dataName,
  'Megjegyzés' AS dataDescription,
  COALESCE(s.megjegyzes, '') AS dataValue
FROM szla s
  JOIN (SELECT orszag FROM tulajdonos LIMIT 1) t
  LEFT JOIN szla e ON (e.szla = s.eredeti AND s.eredeti > 0)
  LEFT JOIN fiztip f ON (f.fiztip = s.fiztip)
  LEFT JOIN orszag o ON (o.orszag = s.szla_orsz)
  LEFT JOIN vat v ON (v.vat = s.vat);

-- Lines: vw_pirel2 of a draft (szla_sor1), vw_pirel21 of a booked document
-- (szla_sor). Amounts are the money views' (1100_penz.sql).
CREATE OR REPLACE VIEW vw_pirel2 AS
SELECT l.szla, l.sor AS lineNumber,
  IF(l.eloleg = 'I', 'I', 'N') AS advanceIndicator,
  COALESCE(el.szlastr, '') AS advanceOriginalInvoice,
  COALESCE(el.dat_fizetve, el.dat_szallhat, el.dat_kiadva) AS advancePaymentDate,
  fn_arfolyam(el.vat, el.vatszorzo) AS advanceExchangeRate,
  COALESCE(NULLIF(TRIM(l.kodtipus), ''), IF(TRIM(l.vtsz) <> '', 'VTSZ', '')) AS productCodeCategory,
  l.vtsz AS productCodeValue,
  'I' AS lineExpressionIndicator,
  fn_pirel_jelleg(l.kodtipus, l.vtsz, a.pirel, l.szolgaltatas) AS lineNatureIndicator,
  TRIM(CONCAT_WS(' ', NULLIF(TRIM(l.cikkszam_nev), ''), NULLIF(TRIM(l.megjegyzes), '')))
    AS lineDescription,
  l.db AS quantity,
  m.navmert AS unitOfMeasure,
  COALESCE(NULLIF(TRIM(l.mert), ''), 'db') AS unitOfMeasureOwn,
  l.egysar AS unitPrice,
  l.egysar * o.arfolyam AS unitPriceHUF,
  o.sornetto AS lineNetAmount,
  o.sornettoft AS lineNetAmountHUF,
  l.afakulcs / 100 AS vatPercentage,
  l.afakod,
  COALESCE(a.pirel, '') AS vatExemption,
  COALESCE(a.pirel_nev, '') AS vatExemption_reason,
  COALESCE(a.pirel, '') AS marginSchemeIndicator,
  o.sorafa AS lineVatAmount,
  o.sorafaft AS lineVatAmountHUF,
  o.sorbrutto AS lineGrossAmountNormal,
  o.sorbruttoft AS lineGrossAmountNormalHUF,
  'N' AS intermediatedService,
  'N' AS depositIndicator,
  'N' AS netaDeclaration,
  l.adattorlokod
FROM szla_sor1 l
  JOIN vw_sorosszeg1 o ON (o.szla = l.szla AND o.sor = l.sor)
  LEFT JOIN szla el ON (el.szla = l.elolegszla AND l.elolegszla > 0)
  LEFT JOIN mert m ON (m.mert = l.mert)
  LEFT JOIN afakod a ON (a.afakod = l.afakod);

CREATE OR REPLACE VIEW vw_pirel21 AS
SELECT l.szla, l.sor AS lineNumber,
  IF(l.eloleg = 'I', 'I', 'N') AS advanceIndicator,
  COALESCE(el.szlastr, '') AS advanceOriginalInvoice,
  COALESCE(el.dat_fizetve, el.dat_szallhat, el.dat_kiadva) AS advancePaymentDate,
  fn_arfolyam(el.vat, el.vatszorzo) AS advanceExchangeRate,
  COALESCE(NULLIF(TRIM(l.kodtipus), ''), IF(TRIM(l.vtsz) <> '', 'VTSZ', '')) AS productCodeCategory,
  l.vtsz AS productCodeValue,
  'I' AS lineExpressionIndicator,
  fn_pirel_jelleg(l.kodtipus, l.vtsz, a.pirel, l.szolgaltatas) AS lineNatureIndicator,
  TRIM(CONCAT_WS(' ', NULLIF(TRIM(l.cikkszam_nev), ''), NULLIF(TRIM(l.megjegyzes), '')))
    AS lineDescription,
  l.db AS quantity,
  m.navmert AS unitOfMeasure,
  COALESCE(NULLIF(TRIM(l.mert), ''), 'db') AS unitOfMeasureOwn,
  l.egysar AS unitPrice,
  l.egysar * o.arfolyam AS unitPriceHUF,
  o.sornetto AS lineNetAmount,
  o.sornettoft AS lineNetAmountHUF,
  l.afakulcs / 100 AS vatPercentage,
  l.afakod,
  COALESCE(a.pirel, '') AS vatExemption,
  COALESCE(a.pirel_nev, '') AS vatExemption_reason,
  COALESCE(a.pirel, '') AS marginSchemeIndicator,
  o.sorafa AS lineVatAmount,
  o.sorafaft AS lineVatAmountHUF,
  o.sorbrutto AS lineGrossAmountNormal,
  o.sorbruttoft AS lineGrossAmountNormalHUF,
  'N' AS intermediatedService,
  'N' AS depositIndicator,
  'N' AS netaDeclaration,
  l.adattorlokod
FROM szla_sor l
  JOIN vw_sorosszeg o ON (o.szla = l.szla AND o.sor = l.sor)
  LEFT JOIN szla el ON (el.szla = l.elolegszla AND l.elolegszla > 0)
  LEFT JOIN mert m ON (m.mert = l.mert)
  LEFT JOIN afakod a ON (a.afakod = l.afakod);

-- One row per VAT code of a document: the sums of its lines.
CREATE OR REPLACE VIEW vw_pirel3 AS
SELECT p.szla, s.szlatip, MAX(p.vatPercentage) AS vatPercentage, p.afakod,
  MAX(p.vatExemption) AS vatExemption, MAX(p.vatExemption_reason) AS vatExemption_reason,
  MAX(p.marginSchemeIndicator) AS marginSchemeIndicator,
  SUM(p.lineNetAmount) AS vatRateNetAmount, SUM(p.lineNetAmountHUF) AS vatRateNetAmountHUF,
  SUM(p.lineVatAmount) AS vatRateVatAmount, SUM(p.lineVatAmountHUF) AS vatRateVatAmountHUF,
  SUM(p.lineGrossAmountNormal) AS vatRateGrossAmount,
  SUM(p.lineGrossAmountNormalHUF) AS vatRateGrossAmountHUF
FROM vw_pirel2 p JOIN szla s ON (s.szla = p.szla)
GROUP BY p.szla, s.szlatip, p.afakod;

CREATE OR REPLACE VIEW vw_pirel31 AS
SELECT p.szla, s.szlatip, MAX(p.vatPercentage) AS vatPercentage, p.afakod,
  MAX(p.vatExemption) AS vatExemption, MAX(p.vatExemption_reason) AS vatExemption_reason,
  MAX(p.marginSchemeIndicator) AS marginSchemeIndicator,
  SUM(p.lineNetAmount) AS vatRateNetAmount, SUM(p.lineNetAmountHUF) AS vatRateNetAmountHUF,
  SUM(p.lineVatAmount) AS vatRateVatAmount, SUM(p.lineVatAmountHUF) AS vatRateVatAmountHUF,
  SUM(p.lineGrossAmountNormal) AS vatRateGrossAmount,
  SUM(p.lineGrossAmountNormalHUF) AS vatRateGrossAmountHUF
FROM vw_pirel21 p JOIN szla s ON (s.szla = p.szla)
GROUP BY p.szla, s.szlatip, p.afakod;

-- The invoice totals: the sums of the rate rows, so the summary adds up.
CREATE OR REPLACE VIEW vw_pirel4 AS
SELECT szla, SUM(lineNetAmount) AS invoiceNetAmount, SUM(lineNetAmountHUF) AS invoiceNetAmountHUF,
  SUM(lineVatAmount) AS invoiceVatAmount, SUM(lineVatAmountHUF) AS invoiceVatAmountHUF,
  SUM(lineGrossAmountNormal) AS invoiceGrossAmount,
  SUM(lineGrossAmountNormalHUF) AS invoiceGrossAmountHUF
FROM vw_pirel2 GROUP BY szla;

CREATE OR REPLACE VIEW vw_pirel41 AS
SELECT szla, SUM(lineNetAmount) AS invoiceNetAmount, SUM(lineNetAmountHUF) AS invoiceNetAmountHUF,
  SUM(lineVatAmount) AS invoiceVatAmount, SUM(lineVatAmountHUF) AS invoiceVatAmountHUF,
  SUM(lineGrossAmountNormal) AS invoiceGrossAmount,
  SUM(lineGrossAmountNormalHUF) AS invoiceGrossAmountHUF
FROM vw_pirel21 GROUP BY szla;

-- Booked documents that must be reported and whose report never reached the
-- service or whose answer was lost: the status poll and the report command
-- (re)send them, each through the claim below.
CREATE OR REPLACE VIEW vw_pirelkuldendo AS
SELECT szla, nav1 FROM szla
WHERE nav1 IN ('', 'KULDES') AND konyvelve = 'I' AND kellpirel = 'I'
  AND szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.pirelkell = 'I');

-- Reports accepted by the service whose processing has not ended yet.
CREATE OR REPLACE VIEW vw_pirelstatusz AS
SELECT szla, trid FROM szla
WHERE nav1 = 'OK' AND trid <> '' AND nav2 IN ('', 'RECEIVED', 'PROCESSING', 'SAVED');

DELIMITER //

-- 'I' when the document must be reported: a reportable kind of a
-- Hungarian issuer, and at least the settings' minimum VAT (none set: all).
CREATE OR REPLACE FUNCTION fn_kellpirel(pszla INT) RETURNS CHAR(1)
  READS SQL DATA
BEGIN
  DECLARE v_tip CHAR(1) DEFAULT NULL;
  DECLARE v_afa DECIMAL(18,2) DEFAULT 0;
  DECLARE v_min DECIMAL(18,2) DEFAULT 0;
  SELECT szlatip, ABS(afaft) INTO v_tip, v_afa FROM szla WHERE szla = pszla;
  IF v_tip IS NULL OR fn_kellpirel_tip(v_tip) <> 'I' THEN
    RETURN 'N';
  END IF;
  SELECT COALESCE(pirelminafa, 0) INTO v_min FROM beallit WHERE beallit = 1;
  RETURN IF(v_min <= 0 OR v_afa >= v_min, 'I', 'N');
END //

-- Booked documents that must be reported and were not accepted yet.
CREATE OR REPLACE FUNCTION fn_vanmegpirel() RETURNS INT
  READS SQL DATA
BEGIN
  RETURN (SELECT COUNT(*) FROM szla
          WHERE kellpirel = 'I' AND nav1 <> 'OK' AND konyvelve = 'I'
            AND szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.pirelkell = 'I'));
END //

-- 'I' when a modifying document would take an item of its chain (the
-- original and its other booked modifications) below zero in value: it
-- credits more than the invoice still holds. The document's own lines count
-- from both line tables (a document created and booked at once writes its
-- lines straight into the booked one), so the pre-send check and the
-- booking apply the same rule. Advance deductions are negative by nature
-- and left out.
CREATE OR REPLACE PROCEDURE szla_lanc_alatt(IN pszla INT, IN peredeti INT, OUT palatt CHAR(1))
  READS SQL DATA
BEGIN
  SET palatt = 'N';
  SELECT 'I' INTO palatt FROM (
      SELECT l.cikkszam, l.db * l.netto AS ertek FROM szla_sor l
        WHERE l.eloleg <> 'I'
          AND (l.szla IN (peredeti, pszla)
               OR l.szla IN (SELECT m.szla FROM szla m
                             WHERE m.eredeti = peredeti AND m.konyvelve = 'I'
                               AND m.szla <> pszla
                               AND m.szlatip IN (SELECT t.szlatip FROM szlatip t
                                                  WHERE t.tetelmodosito = 'I')))
      UNION ALL
      SELECT l.cikkszam, l.db * l.netto FROM szla_sor1 l
        WHERE l.szla = pszla AND l.eloleg <> 'I') x
    GROUP BY x.cikkszam HAVING SUM(x.ertek) < -0.005 LIMIT 1;
END //

-- The same for the pre-send check's expression. The booking calls the
-- procedure itself: a function's reads would lock the rows they read, and
-- wait for the other workstations' bookings of the same chain.
CREATE OR REPLACE FUNCTION fn_pirel_lanc_alatt(pszla INT, peredeti INT) RETURNS CHAR(1)
  READS SQL DATA
BEGIN
  DECLARE v CHAR(1) DEFAULT 'N';
  CALL szla_lanc_alatt(pszla, peredeti, v);
  RETURN v;
END //

-- The pre-send check of a draft: one row, the first failing code of table
-- pirelhiba and its text, or -1 when the document may be sent.
CREATE OR REPLACE PROCEDURE sp_pirelell(IN pszla INT)
BEGIN
  DECLARE v_kod INT DEFAULT -1;
  DECLARE v_tip CHAR(1);
  DECLARE v_magan CHAR(1);
  DECLARE v_orsz VARCHAR(5);
  DECLARE v_adoszam VARCHAR(100);
  DECLARE v_irsz VARCHAR(10);
  DECLARE v_varos VARCHAR(50);
  DECLARE v_cim VARCHAR(255);
  DECLARE v_vat CHAR(3);
  DECLARE v_szorzo DECIMAL(12,6);
  DECLARE v_eredeti INT;
  DECLARE v_eredetistr VARCHAR(50);
  DECLARE v_elozmeny CHAR(1);
  DECLARE v_szallhat DATE;
  DECLARE v_fizhat DATE;
  DECLARE v_tadoszam VARCHAR(100);
  DECLARE v_tirsz VARCHAR(10);
  DECLARE v_tvaros VARCHAR(50);
  DECLARE v_tcim VARCHAR(100);
  DECLARE v_fiztip INT;
  DECLARE v_sorok INT DEFAULT 0;
  SELECT szlatip, maganszemely, UPPER(TRIM(szla_orsz)), fn_pirel_szamjegy(adoszam),
      TRIM(szla_irsz), TRIM(szla_varos), TRIM(szla_cim), vat, vatszorzo, eredeti, eredetistr,
      elozmenynelkul, dat_szallhat, dat_fizhat, fn_pirel_szamjegy(tadoszam), TRIM(tirsz),
      TRIM(tvaros), TRIM(tcim), fiztip
    INTO v_tip, v_magan, v_orsz, v_adoszam, v_irsz, v_varos, v_cim, v_vat, v_szorzo, v_eredeti,
      v_eredetistr, v_elozmeny, v_szallhat, v_fizhat, v_tadoszam, v_tirsz, v_tvaros, v_tcim,
      v_fiztip
    FROM szla WHERE szla = pszla;
  SELECT COUNT(*) INTO v_sorok FROM szla_sor1 WHERE szla = pszla;
  IF v_tip IS NULL THEN
    SET v_kod = 8;
  ELSEIF LENGTH(v_tadoszam) <> 11 THEN
    SET v_kod = 15;
  ELSEIF v_tirsz = '' OR v_tvaros = '' OR v_tcim = '' THEN
    SET v_kod = 16;
  ELSEIF v_magan <> 'I' AND v_orsz IN ('HU', '') AND LENGTH(v_adoszam) NOT IN (0, 11) THEN
    SET v_kod = 1;
  ELSEIF v_magan <> 'I' AND NOT (v_orsz REGEXP '^[A-Z]{2}$') THEN
    SET v_kod = 5;
  ELSEIF v_magan <> 'I' AND v_irsz = '' THEN
    SET v_kod = 2;
  ELSEIF v_magan <> 'I' AND v_varos = '' THEN
    SET v_kod = 3;
  ELSEIF v_magan <> 'I' AND v_cim = '' THEN
    SET v_kod = 4;
  ELSEIF v_sorok = 0 AND v_tip <> 'X' THEN
    SET v_kod = 6;
  ELSEIF v_vat <> 'HUF' AND COALESCE(v_szorzo, 0) <= 0 THEN
    SET v_kod = 7;
  ELSEIF fn_szlatip_jel(v_tip, 'modosito') = 'I' AND v_eredeti <= 0 AND v_elozmeny <> 'I'
      AND TRIM(v_eredetistr) = '' THEN
    SET v_kod = 8;
  ELSEIF fn_szlatip_jel(v_tip, 'modosito') = 'I' AND v_eredeti > 0
      AND (SELECT COUNT(*) FROM szla WHERE szla = v_eredeti) = 0 THEN
    SET v_kod = 8;
  ELSEIF v_szallhat IS NULL THEN
    SET v_kod = 10;
  ELSEIF v_fizhat IS NULL THEN
    SET v_kod = 11;
  ELSEIF (SELECT COUNT(*) FROM fiztip WHERE fiztip = v_fiztip) = 0 THEN
    SET v_kod = 17;
  ELSEIF (SELECT COUNT(*) FROM szla_sor1 l LEFT JOIN afakod a ON (a.afakod = l.afakod)
          WHERE l.szla = pszla AND (a.afakod IS NULL OR a.afakod = 0)) > 0 THEN
    SET v_kod = 13;
  -- A cancelling document repeats the lines of the booked original, whose
  -- VAT codes it cannot change; every other document must name the case
  -- of each 0 % line.
  ELSEIF v_tip <> 'W' AND fn_afakod_esetnelkul(pszla) <> '' THEN
    SET v_kod = 29;
  ELSEIF (SELECT COUNT(*) FROM szla_sor1 WHERE szla = pszla AND TRIM(cikkszam_nev) = '') > 0 THEN
    SET v_kod = 24;
  ELSEIF (SELECT COUNT(*) FROM vw_pireleloleg WHERE szla = pszla) > 0 THEN
    SET v_kod = 25;
  ELSEIF fn_szlatip_jel(v_tip, 'tetelmodosito') = 'I' AND v_eredeti > 0
      AND fn_pirel_lanc_alatt(pszla, v_eredeti) = 'I' THEN
    SET v_kod = 28;
  END IF;
  -- Code 29 names the VAT code in its text.
  SELECT v_kod AS pirelhiba,
    REPLACE(COALESCE((SELECT pirelhiba_nev FROM pirelhiba WHERE pirelhiba = v_kod), ''), '%1',
            IF(v_kod = 29, fn_afakod_esetnelkul(pszla), '%1')) AS pirelhiba_nev;
END //

DELIMITER ;

DELIMITER //

-- This connection as a claim records it: server and connection id.
CREATE OR REPLACE FUNCTION fn_pirel_kapcsolat() RETURNS VARCHAR(100)
  NOT DETERMINISTIC NO SQL
BEGIN
  RETURN CONCAT(@@hostname, ':', @@port, '#', CONNECTION_ID());
END //

-- Whether a claim's holder is gone: its lease (plejarat seconds since it
-- last acted) ran out, or it held a connection of this server that is
-- closed now. A holder on another server is judged by the lease alone.
CREATE OR REPLACE FUNCTION fn_pirel_foglalo_halott(pkapcsolat VARCHAR(100), pido DATETIME,
    plejarat INT) RETURNS CHAR(1)
  NOT DETERMINISTIC READS SQL DATA
BEGIN
  IF pido < NOW() - INTERVAL plejarat SECOND THEN
    RETURN 'I';
  END IF;
  IF SUBSTRING_INDEX(pkapcsolat, '#', 1) = SUBSTRING_INDEX(fn_pirel_kapcsolat(), '#', 1)
      AND NOT EXISTS (SELECT 1 FROM information_schema.PROCESSLIST
                      WHERE ID = CAST(SUBSTRING_INDEX(pkapcsolat, '#', -1) AS UNSIGNED)) THEN
    RETURN 'I';
  END IF;
  RETURN 'N';
END //

-- Claims a document for reporting, in a transaction of its own, when its
-- report state (nav1) is still the one the caller read. One row,
-- foglalas: 1 claimed; 2 the claim of a workstation that is gone was taken
-- over (the caller must learn from the service what it holds before it
-- sends anything); 0 not claimed (another live claim, or the state moved
-- on): the caller sends nothing.
CREATE OR REPLACE PROCEDURE sp_pirel_foglal(IN pszla INT, IN pjel VARCHAR(64),
    IN pnav1 VARCHAR(15), IN plejarat INT)
BEGIN
  DECLARE v_nav1 VARCHAR(15) DEFAULT NULL;
  DECLARE v_jel VARCHAR(64) DEFAULT NULL;
  DECLARE v_kapcsolat VARCHAR(100) DEFAULT '';
  DECLARE v_ido DATETIME DEFAULT NULL;
  DECLARE v_eredmeny INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_jel = v_jel;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  SELECT nav1 INTO v_nav1 FROM szla WHERE szla = pszla FOR UPDATE;
  SELECT jel, kapcsolat, ido INTO v_jel, v_kapcsolat, v_ido
    FROM pirel_foglalas WHERE szla = pszla FOR UPDATE;
  IF v_nav1 IS NULL OR v_nav1 <> pnav1 THEN
    SET v_eredmeny = 0;
  ELSEIF v_jel IS NULL THEN
    INSERT INTO pirel_foglalas (szla, jel, kapcsolat, ido)
      VALUES (pszla, pjel, fn_pirel_kapcsolat(), NOW());
    SET v_eredmeny = IF(ROW_COUNT() = 1, 1, 0);
  ELSEIF fn_pirel_foglalo_halott(v_kapcsolat, v_ido, plejarat) = 'I' THEN
    UPDATE pirel_foglalas SET jel = pjel, kapcsolat = fn_pirel_kapcsolat(), ido = NOW()
      WHERE szla = pszla AND jel = v_jel;
    SET v_eredmeny = IF(ROW_COUNT() = 1, 2, 0);
  END IF;
  COMMIT;
  SELECT v_eredmeny AS foglalas;
END //

-- Right before the request leaves: the claim must still be the caller's;
-- then the document is marked sent-without-answer ("KULDES"; an accepted
-- report keeps "OK") and the claim's lease renewed. One row, kuldheto: 1
-- when the caller may send, 0 when its claim was taken over.
CREATE OR REPLACE PROCEDURE sp_pirel_kuldes(IN pszla INT, IN pjel VARCHAR(64))
BEGIN
  DECLARE v_jel VARCHAR(64) DEFAULT NULL;
  DECLARE v_eredmeny INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_jel = NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  SELECT jel INTO v_jel FROM pirel_foglalas WHERE szla = pszla FOR UPDATE;
  IF v_jel = pjel THEN
    UPDATE szla SET nav1 = IF(nav1 = 'OK', nav1, 'KULDES'), pirelido = NOW()
      WHERE szla = pszla;
    UPDATE pirel_foglalas SET ido = NOW() WHERE szla = pszla;
    SET v_eredmeny = 1;
  END IF;
  COMMIT;
  SELECT v_eredmeny AS kuldheto;
END //

DELIMITER ;
