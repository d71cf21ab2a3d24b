-- Document routines of the server: new headers, draft lines, totals,
-- numbering, booking, copying and cancelling.
--
-- Several workstations share the database, so everything that hands out a
-- key or a number, or moves a document from draft to booked, runs inside a
-- transaction and locks the rows it decides on. New keys are
-- AUTO_INCREMENT values read back with LAST_INSERT_ID(), never the table's
-- maximum.
--
-- Lock order, the one order of every routine here (a routine takes a
-- prefix of it, never another order):
--   1. document headers (szla rows, SELECT ... FOR UPDATE by key): the
--      document, then the invoice it modifies; a cancel locks the cancelled
--      invoice before the header it creates (a row no one else can wait on);
--   2. the rest: lines (moved, inserted, renumbered), the totals written
--      into the locked header, other documents' rows;
--   3. last, the number counter of the series (szlasorszam, one existing
--      row, locked by its primary key), just before the commit.
-- Every booking and every numbered creation does all of its other work
-- first and takes the counter row last, so the one row that all
-- workstations of a series share is held for the few statements between
-- the lock and the commit, never while lines are moved or totals summed.
-- A counter row is never made inside such a transaction: szamlalo_keszit
-- makes it beforehand in a statement committed on its own (an INSERT IGNORE
-- of a missing row, no gap lock held afterwards). Should the series change
-- between the two (a new year at midnight, new settings), the routine rolls
-- back, makes the row and starts again.
--
-- Document numbers. Kinds that are booked get their number when they are
-- booked, so the booked documents of a series carry consecutive numbers
-- without gaps even when a draft is abandoned; their issue date is the
-- booking date, never earlier than the series' last number. Proformas,
-- offers and delivery notes are printed and sent while they are drafts, so
-- they are numbered when created. Received invoices carry their supplier's
-- number. The number text (fn_szlaszam) makes every number unique across
-- kinds: a kind numbered on its own carries its letter ("SA-E-2026/000004");
-- under continuous numbering the kinds S, N, E, J, W, X, D share one
-- series per year without a kind letter ("SA-2026/000123"), or one series
-- that never restarts ("SA/00123") with the settings' "no kind letter" flag.

DELIMITER //

-- Procedures that work inside a caller's transaction have names without
-- the sp_ prefix; the sp_ procedures are the ones the program calls, and
-- each of them is one transaction.

-- The home currency of the settings ("HUF" when empty).
CREATE OR REPLACE FUNCTION fn_alapvat() RETURNS VARCHAR(3)
  READS SQL DATA
BEGIN
  DECLARE v VARCHAR(3) DEFAULT NULL;
  SELECT alapvat INTO v FROM beallit WHERE beallit = 1;
  RETURN IF(v IS NULL OR v = '', 'HUF', v);
END //

-- 'I' when the kind has the flag that the kind table's column of that name
-- holds ('N' for a kind without a row): the one place the routines learn
-- what a kind does. A name that is no flag column is an error.
CREATE OR REPLACE FUNCTION fn_szlatip_jel(ptip CHAR(1), pjel VARCHAR(30)) RETURNS CHAR(1)
  READS SQL DATA
BEGIN
  DECLARE v CHAR(1) DEFAULT NULL;
  IF pjel IS NULL OR pjel NOT IN ('pirelkell', 'szamozas_letrehozaskor', 'szamlalista',
      'kozos_sorozat', 'modosito', 'tetelmodosito', 'eredeti_szamla', 'hatralek',
      'proformanyomtato', 'ajanlat', 'aznapi_lezaras', 'ertekesites', 'bevetel_kategoria',
      'dokutar_konyvelve', 'dokutar_mindig') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Ismeretlen bizonylattípus-jelző.';
  END IF;
  SELECT CASE pjel
           WHEN 'pirelkell' THEN pirelkell
           WHEN 'szamozas_letrehozaskor' THEN szamozas_letrehozaskor
           WHEN 'szamlalista' THEN szamlalista
           WHEN 'kozos_sorozat' THEN kozos_sorozat
           WHEN 'modosito' THEN modosito
           WHEN 'tetelmodosito' THEN tetelmodosito
           WHEN 'eredeti_szamla' THEN eredeti_szamla
           WHEN 'hatralek' THEN hatralek
           WHEN 'proformanyomtato' THEN proformanyomtato
           WHEN 'ajanlat' THEN ajanlat
           WHEN 'aznapi_lezaras' THEN aznapi_lezaras
           WHEN 'ertekesites' THEN ertekesites
           WHEN 'bevetel_kategoria' THEN bevetel_kategoria
           WHEN 'dokutar_konyvelve' THEN dokutar_konyvelve
           WHEN 'dokutar_mindig' THEN dokutar_mindig
         END INTO v
    FROM szlatip WHERE szlatip = ptip;
  RETURN IF(v = 'I', 'I', 'N');
END //

-- Kinds numbered at creation.
CREATE OR REPLACE FUNCTION fn_szamozas_letrehozaskor(ptip CHAR(1)) RETURNS CHAR(1)
  READS SQL DATA
BEGIN
  RETURN fn_szlatip_jel(ptip, 'szamozas_letrehozaskor');
END //

-- Whether a document of this kind must be reported to the online invoice
-- service: the reportable kinds of a Hungarian issuer.
CREATE OR REPLACE FUNCTION fn_kellpirel_tip(ptip CHAR(1)) RETURNS CHAR(1)
  READS SQL DATA
BEGIN
  DECLARE v_orszag VARCHAR(3) DEFAULT 'HU';
  SELECT orszag INTO v_orszag FROM tulajdonos LIMIT 1;
  RETURN IF(v_orszag = 'HU' AND fn_szlatip_jel(ptip, 'pirelkell') = 'I', 'I', 'N');
END //

-- The series letters of the settings ("SA" when empty).
CREATE OR REPLACE FUNCTION fn_szlabetu() RETURNS VARCHAR(3)
  READS SQL DATA
BEGIN
  DECLARE v VARCHAR(3) DEFAULT NULL;
  SELECT szlabetu INTO v FROM beallit WHERE beallit = 1;
  RETURN IF(v IS NULL OR v = '', 'SA', v);
END //

-- The counter a kind numbers from: '*' for the kinds that share the
-- continuous series when the settings ask for one, else the kind itself.
CREATE OR REPLACE FUNCTION fn_szlasorozat(ptip CHAR(1)) RETURNS CHAR(1)
  READS SQL DATA
BEGIN
  DECLARE v_folyt CHAR(1) DEFAULT 'N';
  SELECT folytsorszam INTO v_folyt FROM beallit WHERE beallit = 1;
  RETURN IF(v_folyt = 'I' AND fn_szlatip_jel(ptip, 'kozos_sorozat') = 'I', '*', ptip);
END //

-- The counter year of a series on a date: 0 for the continuous series
-- without a kind letter, whose numbers carry no year and never restart.
CREATE OR REPLACE FUNCTION fn_szlasorozat_ev(psorozat CHAR(1), pdatum DATE) RETURNS INT
  READS SQL DATA
BEGIN
  DECLARE v_uj CHAR(1) DEFAULT 'N';
  SELECT ujsorszam INTO v_uj FROM beallit WHERE beallit = 1;
  RETURN IF(psorozat = '*' AND v_uj = 'I', 0, YEAR(pdatum));
END //

-- A new line's nature from its item's flags: 'I' (a service) when the item
-- is marked "Szolgáltatás" (fiktiv) or as a mediated service, else 'N'.
-- The line keeps it from then on.
CREATE OR REPLACE FUNCTION fn_sor_szolgaltatas(pfiktiv CHAR(1), pkozv CHAR(1)) RETURNS CHAR(1)
  DETERMINISTIC NO SQL
BEGIN
  RETURN IF(COALESCE(pfiktiv, 'N') = 'I' OR COALESCE(pkozv, 'N') = 'I', 'I', 'N');
END //

-- A number padded to a width, never cut (LPAD would cut a longer one).
CREATE OR REPLACE FUNCTION fn_szampad(pszam INT, phossz INT) RETURNS VARCHAR(20)
  DETERMINISTIC
BEGIN
  RETURN IF(LENGTH(pszam) >= phossz, CAST(pszam AS CHAR), LPAD(pszam, phossz, '0'));
END //

-- The number text of a document of a kind: "SA-S-2026/000123" for a kind
-- numbered on its own, "SA-2026/000123" in the continuous series,
-- "SA/00123" in the continuous series without a kind letter.
CREATE OR REPLACE FUNCTION fn_szlaszam(pszam INT, ptip CHAR(1), pbetu VARCHAR(3), pdatum DATE)
  RETURNS VARCHAR(50)
  READS SQL DATA
BEGIN
  DECLARE v_sorozat CHAR(1) DEFAULT fn_szlasorozat(ptip);
  IF v_sorozat <> '*' THEN
    RETURN CONCAT(pbetu, '-', ptip, '-', YEAR(pdatum), '/', fn_szampad(pszam, 6));
  ELSEIF fn_szlasorozat_ev(v_sorozat, pdatum) = 0 THEN
    RETURN CONCAT(pbetu, '/', fn_szampad(pszam, 5));
  END IF;
  RETURN CONCAT(pbetu, '-', YEAR(pdatum), '/', fn_szampad(pszam, 6));
END //

-- The search pieces every number of a new series can hold (the text before
-- the digits, the pieces that end in its first digits, and every three
-- digits), recorded before its counter row is made: a booking, which gives
-- the number while it holds the counter row, then finds its number's
-- pieces there and writes none. A number wider than six digits has its
-- pieces added by the trigger as any other text. Only writes the pieces;
-- not the program's to call.
CREATE OR REPLACE PROCEDURE szamlalo_darabok_ir(IN psorozat CHAR(1), IN pbetu VARCHAR(3),
    IN pev INT)
BEGIN
  DECLARE v_elotag VARCHAR(20) DEFAULT LOWER(CASE
    WHEN psorozat <> '*' THEN CONCAT(pbetu, '-', psorozat, '-', pev, '/')
    WHEN pev = 0 THEN CONCAT(pbetu, '/')
    ELSE CONCAT(pbetu, '-', pev, '/') END);
  DECLARE v_hossz INT DEFAULT CHAR_LENGTH(v_elotag);
  CALL sp_kereso_harmas('S', v_elotag);
  INSERT IGNORE INTO kereso_harmas (lista, harmas)
    SELECT 'S', CONCAT(RIGHT(v_elotag, 2), seq) FROM seq_0_to_9 WHERE v_hossz >= 2
    UNION ALL SELECT 'S', CONCAT(RIGHT(v_elotag, 1), LPAD(seq, 2, '0')) FROM seq_0_to_99
    UNION ALL SELECT 'S', LPAD(seq, 3, '0') FROM seq_0_to_999;
  -- The same pieces stand inside the number, past its first character
  -- (the piece that ends in the first digit only when the text before the
  -- digits is longer than two characters).
  INSERT IGNORE INTO kereso_belso (lista, harmas)
    SELECT 'S', CONCAT(RIGHT(v_elotag, 2), seq) FROM seq_0_to_9 WHERE v_hossz >= 3
    UNION ALL SELECT 'S', CONCAT(RIGHT(v_elotag, 1), LPAD(seq, 2, '0')) FROM seq_0_to_99
    UNION ALL SELECT 'S', LPAD(seq, 3, '0') FROM seq_0_to_999;
END //

-- The same pieces for a counter row that is there already (one made before
-- the pieces were recorded with the counter), and the row's flag set.
CREATE OR REPLACE PROCEDURE szamlalo_kereso_darabok(IN psorozat CHAR(1), IN pbetu VARCHAR(3),
    IN pev INT)
BEGIN
  CALL szamlalo_darabok_ir(psorozat, pbetu, pev);
  UPDATE szlasorszam SET darabok = 'I'
    WHERE szlatip = psorozat AND szlabetu = pbetu AND ev = pev;
END //

-- The pieces of the numbers of every counter that still gives numbers (this
-- year's and later, and the series without a year): for the counters the
-- installation makes and those of a database made before the pieces were
-- recorded with the counter. Adds only what is missing.
CREATE OR REPLACE PROCEDURE szamlalo_kereso_mind()
BEGIN
  DECLARE v_kesz INT DEFAULT 0;
  DECLARE v_sorozat CHAR(1);
  DECLARE v_betu VARCHAR(3);
  DECLARE v_ev INT;
  DECLARE c CURSOR FOR
    SELECT szlatip, szlabetu, ev FROM szlasorszam
    WHERE szlatip <> '#' AND darabok <> 'I' AND (ev = 0 OR ev >= YEAR(CURDATE()));
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_kesz = 1;
  OPEN c;
  sorozatok: LOOP
    FETCH c INTO v_sorozat, v_betu, v_ev;
    IF v_kesz = 1 THEN
      LEAVE sorozatok;
    END IF;
    CALL szamlalo_kereso_darabok(v_sorozat, v_betu, v_ev);
  END LOOP;
  CLOSE c;
END //

-- Makes the counter row of a series when it is missing. Called outside any
-- transaction that locks documents: the INSERT IGNORE is its own short
-- transaction, so a waiting workstation holds nothing another one needs.
-- A yearly continuous series starts after the numbers of the same text an
-- older version gave (each kind counted on its own then, with the same
-- text as the continuous series has now).
CREATE OR REPLACE PROCEDURE szamlalo_keszit(IN psorozat CHAR(1), IN pbetu VARCHAR(3), IN pev INT)
BEGIN
  DECLARE v_van INT DEFAULT 0;
  DECLARE v_kezdo INT DEFAULT 0;
  SELECT COUNT(*) INTO v_van FROM szlasorszam
    WHERE szlatip = psorozat AND szlabetu = pbetu AND ev = pev;
  IF v_van = 0 THEN
    IF psorozat = '*' AND pev > 0 THEN
      SELECT COALESCE(MAX(szlaszam), 0) INTO v_kezdo FROM szla
        WHERE szlabetu = pbetu
          AND szlatip IN (SELECT t.szlatip FROM szlatip t WHERE t.kozos_sorozat = 'I')
          AND szlastr LIKE CONCAT(pbetu, '-', pev, '/%');
    ELSEIF psorozat = '#' THEN
      SELECT COALESCE(MAX(szallev), 0) INTO v_kezdo FROM szla;
    END IF;
    -- The number pieces go in before the counter row, which comes with its
    -- flag set: no booking takes the row while they are being written (its
    -- header's trigger would wait for them, holding the row and every
    -- workstation queued behind it), and the row is not written again for
    -- the flag (which would wait behind those bookings). Workstations that
    -- found the row missing at once each write them; the later ones add
    -- nothing.
    IF psorozat <> '#' THEN
      CALL szamlalo_darabok_ir(psorozat, pbetu, pev);
    END IF;
    INSERT IGNORE INTO szlasorszam (szlatip, szlabetu, ev, utolso, darabok) VALUES
      (psorozat, pbetu, pev, v_kezdo, IF(psorozat = '#', 'N', 'I'));
  END IF;
END //

-- The counter row a document of a kind numbers from today.
CREATE OR REPLACE PROCEDURE szamlalo_keszit_tip(IN ptip CHAR(1))
BEGIN
  DECLARE v_sorozat CHAR(1) DEFAULT fn_szlasorozat(ptip);
  CALL szamlalo_keszit(v_sorozat, fn_szlabetu(), fn_szlasorozat_ev(v_sorozat, CURDATE()));
END //

-- The cash rounding of a forint gross total to five forints: the
-- correction added to it (-2 .. 2).
CREATE OR REPLACE FUNCTION fn_kerekites(pbrutto DECIMAL(18,2)) RETURNS DECIMAL(18,2)
  DETERMINISTIC NO SQL
BEGIN
  RETURN CASE MOD(ROUND(pbrutto), 5)
    WHEN 1 THEN -1 WHEN -4 THEN -1 WHEN 2 THEN -2 WHEN -3 THEN -2
    WHEN 3 THEN 2 WHEN -2 THEN 2 WHEN 4 THEN 1 WHEN -1 THEN 1
    ELSE 0 END;
END //

-- Gives a document its number and issue date from its series' counter row,
-- unless it has a number already or is a kind without one. The counter row
-- stays locked until the caller's transaction ends, and every other
-- workstation waits for this number to be used or rolled back: the caller
-- calls it as the last step before its commit. A missing counter row
-- raises SQLSTATE 45001 (error number 45001): the caller rolls back, makes
-- it and starts again. With pkonyvel = 'I' the same one header update also
-- marks the document booked and stores its totals, summed from its booked
-- lines before the counter row is locked, so the counter row is held for
-- two single-row updates only.
CREATE OR REPLACE PROCEDURE szla_sorszam_kiad_zar(IN pszla INT, IN pkonyvel CHAR(1))
BEGIN
  DECLARE v_tip CHAR(1);
  DECLARE v_str VARCHAR(50);
  DECLARE v_betu VARCHAR(3);
  DECLARE v_folyt CHAR(1) DEFAULT 'N';
  DECLARE v_uj CHAR(1) DEFAULT 'N';
  DECLARE v_sorozat CHAR(1);
  DECLARE v_ev INT;
  DECLARE v_szam INT DEFAULT NULL;
  DECLARE v_datum DATE;
  DECLARE v_konyvel TINYINT DEFAULT pkonyvel = 'I';
  DECLARE v_fizetve CHAR(1) DEFAULT 'N';
  DECLARE v_kerek CHAR(1) DEFAULT 'N';
  DECLARE v_netto DECIMAL(18,2) DEFAULT 0;
  DECLARE v_afa DECIMAL(18,2) DEFAULT 0;
  DECLARE v_brutto DECIMAL(18,2) DEFAULT 0;
  DECLARE v_afaft DECIMAL(18,2) DEFAULT 0;
  DECLARE v_darabok CHAR(1) DEFAULT 'N';
  DECLARE v_kozos CHAR(1) DEFAULT 'N';
  DECLARE v_szoveg VARCHAR(50);
  DECLARE v_kerekites DECIMAL(18,2) DEFAULT 0;
  DECLARE v_jel TINYINT DEFAULT 0;
  DECLARE v_jelolt TINYINT DEFAULT 0;
  -- The booking's header update runs under the document mark (booked rows
  -- are written only so), set before the counter row is locked (the
  -- booking that calls this mostly set it already); a mark set here goes
  -- however the routine ends.
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_jel THEN
      CALL eljaras_jel_ki('bizonylat');
    END IF;
    RESIGNAL;
  END;
  -- The header is locked by the booking that calls this, so what is read
  -- here still holds at the update. The kind's series flag and the
  -- settings come in the same read, not through a function per value, and
  -- so does the connection's document mark (the booking that calls this
  -- mostly holds it): every booking asks it.
  SELECT s.szlatip, s.szlastr, IF(s.fizetve = 'I' AND f.fizetve = 'I', 'I', 'N'),
      IF(f.kellkerek = 'I' AND s.vat = 'HUF', 'I', 'N'), t.kozos_sorozat,
      IF(b.szlabetu IS NULL OR b.szlabetu = '', 'SA', b.szlabetu), b.folytsorszam, b.ujsorszam,
      EXISTS (SELECT 1 FROM eljaras_jel WHERE kapcsolat = CONNECTION_ID() AND jel = 'bizonylat')
    INTO v_tip, v_str, v_fizetve, v_kerek, v_kozos, v_betu, v_folyt, v_uj, v_jelolt
    FROM szla s LEFT JOIN fiztip f ON (f.fiztip = s.fiztip)
      LEFT JOIN szlatip t ON (t.szlatip = s.szlatip)
      LEFT JOIN (SELECT szlabetu, folytsorszam, ujsorszam FROM beallit WHERE beallit = 1) b ON (TRUE)
    WHERE s.szla = pszla;
  IF v_konyvel AND NOT v_jelolt THEN
    CALL eljaras_jel_be('bizonylat');
    SET v_jel = 1;
  END IF;
  IF v_konyvel THEN
    -- The totals as szla_osszesit_sorokbol stores them, from the booked
    -- lines, and the cash rounding of their gross: all of it before the
    -- counter row is taken.
    CALL szla_osszeg_sorokbol(pszla, 'I', v_netto, v_afa, v_brutto, v_afaft);
    SET v_kerekites = IF(v_kerek = 'I', fn_kerekites(v_brutto), 0);
  END IF;
  IF v_tip IS NOT NULL AND v_str = '' AND v_tip <> 'B' THEN
    SET v_betu = COALESCE(v_betu, 'SA');
    SET v_sorozat = IF(v_folyt = 'I' AND v_kozos = 'I', '*', v_tip);
    SET v_ev = IF(v_sorozat = '*' AND v_uj = 'I', 0, YEAR(CURDATE()));
    -- The counter row is locked, moved on and read in one statement: the
    -- row's new number, date and pieces flag come back through session
    -- variables the statement itself sets. The row found sets all three,
    -- so nothing a client left in them counts; without the row they are
    -- not read.
    BEGIN
      -- A counter row held past the lock wait: the program tells the user
      -- that the series' number is taken for now, not the document.
      DECLARE EXIT HANDLER FOR 1205
        RESIGNAL SET MESSAGE_TEXT = 'A sorozat számlálóját más munkaállomás tartja foglalva.';
      UPDATE szlasorszam
        SET utolso = (@pennar_sorszam := utolso + 1),
            utolso_datum = (@pennar_sorszam_datum :=
                            GREATEST(CURDATE(), COALESCE(utolso_datum, CURDATE()))),
            darabok = (@pennar_sorszam_darabok := darabok)
        WHERE szlatip = v_sorozat AND szlabetu = v_betu AND ev = v_ev;
    END;
    IF ROW_COUNT() = 0 THEN
      SIGNAL SQLSTATE '45001'
        SET MESSAGE_TEXT = 'A sorszám számlálója még nem létezik.', MYSQL_ERRNO = 45001;
    END IF;
    SET v_szam = @pennar_sorszam, v_datum = @pennar_sorszam_datum,
      v_darabok = @pennar_sorszam_darabok;
    -- The text fn_szlaszam gives, from the series already known; the
    -- number padded as fn_szampad pads it, without a call while the row
    -- is held.
    SET v_szoveg = CASE
      WHEN v_sorozat <> '*' THEN
        CONCAT(v_betu, '-', v_tip, '-', YEAR(v_datum), '/',
               IF(LENGTH(v_szam) >= 6, CAST(v_szam AS CHAR), LPAD(v_szam, 6, '0')))
      WHEN v_ev = 0 THEN
        CONCAT(v_betu, '/', IF(LENGTH(v_szam) >= 5, CAST(v_szam AS CHAR), LPAD(v_szam, 5, '0')))
      ELSE CONCAT(v_betu, '-', YEAR(v_datum), '/',
                  IF(LENGTH(v_szam) >= 6, CAST(v_szam AS CHAR), LPAD(v_szam, 6, '0'))) END;
    -- A number of the width and year its counter's recorded pieces cover
    -- needs no piece look-up by the header's trigger (szla_kereso_modosit),
    -- which would otherwise run while the counter row is held.
    SET @pennar_szam_darabok = IF(v_darabok = 'I'
        AND v_szam <= IF(v_sorozat = '*' AND v_ev = 0, 99999, 999999)
        AND (v_ev = 0 OR YEAR(v_datum) = v_ev), v_szoveg, NULL);
    -- The due date keeps its distance from the issue date: a draft made on
    -- the 1st with 8 days to pay and numbered on the 20th is due on the
    -- 28th. Left to right, so the old issue date is read before it moves.
    UPDATE szla SET szlaszam = v_szam, szlabetu = v_betu,
        dat_fizhat = dat_fizhat + INTERVAL COALESCE(DATEDIFF(v_datum, dat_kiadva), 0) DAY,
        dat_kiadva = v_datum, szlastr = v_szoveg,
        netto = IF(v_konyvel, v_netto, netto), afa = IF(v_konyvel, v_afa, afa),
        brutto = IF(v_konyvel, v_brutto, brutto), afaft = IF(v_konyvel, v_afaft, afaft),
        penzfizetve = IF(v_konyvel AND v_fizetve = 'I', v_brutto + v_kerekites, penzfizetve),
        kerek = IF(v_konyvel, v_kerekites, kerek),
        konyvelve = IF(v_konyvel, 'I', konyvelve),
        dat_konyvelve = IF(v_konyvel, NOW(), dat_konyvelve),
        valtozat = valtozat + v_konyvel
      WHERE szla = pszla;
    SET @pennar_szam_darabok = NULL;
  ELSEIF v_konyvel THEN
    UPDATE szla SET netto = v_netto, afa = v_afa, brutto = v_brutto, afaft = v_afaft,
        penzfizetve = IF(v_fizetve = 'I', v_brutto + v_kerekites, penzfizetve),
        kerek = v_kerekites,
        konyvelve = 'I', dat_konyvelve = NOW(), valtozat = valtozat + 1
      WHERE szla = pszla;
  END IF;
  IF v_jel THEN
    CALL eljaras_jel_ki('bizonylat');
  END IF;
END //

CREATE OR REPLACE PROCEDURE szla_sorszam_kiad(IN pszla INT)
BEGIN
  CALL szla_sorszam_kiad_zar(pszla, 'N');
END //

-- A document's totals from its lines, as the money views compute them: the
-- sums of the VAT rows, gross = net + VAT, afaft the VAT in forints.
-- pkonyvelt_sorok: 'I' sums the booked line table, else the draft one. The
-- sums of the VAT rows are the sums of their lines: the lines' amounts of
-- the money views are summed straight, without grouping them by VAT code
-- first (the same figures, read without two temporary tables), and the
-- gross is the net plus the VAT, line by line and so in the sum.
--
-- A document whose amounts do not fit the amount columns (DECIMAL(18,2)) is
-- refused, never cut. The lines are read in full width
-- (vw_sorosszeg_teljes), and the pass that sums them also sums a bound of
-- every amount of each line: its gross is at most its entered amount times
-- 1 + rate / 100 plus a rounding unit, and its forint gross at most that
-- times the exchange rate plus a fillér; the net and the VAT have the
-- gross's sign and are not larger. While the bound of the whole document
-- fits, every line and every sum fits; only a document past it (amounts
-- near 10^16) is read a second time for its exact largest amounts.
CREATE OR REPLACE PROCEDURE szla_osszeg_sorokbol(IN pszla INT, IN pkonyvelt_sorok CHAR(1),
    OUT pnetto DECIMAL(18,2), OUT pafa DECIMAL(18,2), OUT pbrutto DECIMAL(18,2),
    OUT pafaft DECIMAL(18,2))
BEGIN
  DECLARE v_netto DECIMAL(65,2) DEFAULT 0;
  DECLARE v_afa DECIMAL(65,2) DEFAULT 0;
  DECLARE v_afaft DECIMAL(65,2) DEFAULT 0;
  DECLARE v_korlat DECIMAL(65,6) DEFAULT 0;
  DECLARE v_legnagyobb DECIMAL(65,2) DEFAULT 0;
  IF pkonyvelt_sorok = 'I' THEN
    SELECT COALESCE(SUM(sornetto), 0), COALESCE(SUM(sorafa), 0), COALESCE(SUM(sorafaft), 0),
        COALESCE(SUM((ABS(soralap) * (100 + ABS(afakulcs)) * 0.01 + 1)
                     * GREATEST(arfolyam, 1) + 0.01), 0)
      INTO v_netto, v_afa, v_afaft, v_korlat FROM vw_sorosszeg_teljes WHERE szla = pszla;
  ELSE
    SELECT COALESCE(SUM(sornetto), 0), COALESCE(SUM(sorafa), 0), COALESCE(SUM(sorafaft), 0),
        COALESCE(SUM((ABS(soralap) * (100 + ABS(afakulcs)) * 0.01 + 1)
                     * GREATEST(arfolyam, 1) + 0.01), 0)
      INTO v_netto, v_afa, v_afaft, v_korlat FROM vw_sorosszeg1_teljes WHERE szla = pszla;
  END IF;
  IF v_korlat > 9999999999999999.99 THEN
    IF pkonyvelt_sorok = 'I' THEN
      SELECT GREATEST(COALESCE(MAX(GREATEST(ABS(sorbrutto), ABS(sorbruttoft))), 0),
                      ABS(COALESCE(SUM(sornettoft), 0)), ABS(COALESCE(SUM(sorbruttoft), 0)))
        INTO v_legnagyobb FROM vw_sorosszeg_teljes WHERE szla = pszla;
    ELSE
      SELECT GREATEST(COALESCE(MAX(GREATEST(ABS(sorbrutto), ABS(sorbruttoft))), 0),
                      ABS(COALESCE(SUM(sornettoft), 0)), ABS(COALESCE(SUM(sorbruttoft), 0)))
        INTO v_legnagyobb FROM vw_sorosszeg1_teljes WHERE szla = pszla;
    END IF;
    IF GREATEST(v_legnagyobb, ABS(v_netto), ABS(v_afa), ABS(v_netto + v_afa), ABS(v_afaft))
        > 9999999999999999.99 THEN
      SIGNAL SQLSTATE '22003' SET MYSQL_ERRNO = 1264,
        MESSAGE_TEXT = 'Az összeg túl nagy: a bizonylat összegei legfeljebb 9 999 999 999 999 999,99 lehetnek.';
    END IF;
  END IF;
  SET pnetto = v_netto, pafa = v_afa, pbrutto = v_netto + v_afa, pafaft = v_afaft;
END //

-- Stored totals of a header from its lines (szla_osszeg_sorokbol). A
-- paid-at-once document keeps its paid amount equal to what is paid for it:
-- the total plus its cash rounding. Any other draft's paid amount is what
-- its payments (sp_kifizet, logged in kifizetes) recorded, so a change of
-- payment type on a draft never makes or loses a payment. Cash payments
-- that are rounded to five forints carry the rounding correction in kerek.
-- pkonyvelt_sorok: 'I' sums the booked line table, else the draft one.
CREATE OR REPLACE PROCEDURE szla_osszesit_sorokbol(IN pszla INT, IN pkonyvelt_sorok CHAR(1))
BEGIN
  DECLARE v_netto DECIMAL(18,2) DEFAULT 0;
  DECLARE v_afa DECIMAL(18,2) DEFAULT 0;
  DECLARE v_brutto DECIMAL(18,2) DEFAULT 0;
  DECLARE v_afaft DECIMAL(18,2) DEFAULT 0;
  DECLARE v_kerekites DECIMAL(18,2) DEFAULT 0;
  CALL szla_osszeg_sorokbol(pszla, pkonyvelt_sorok, v_netto, v_afa, v_brutto, v_afaft);
  SELECT IF(f.kellkerek = 'I' AND s.vat = 'HUF', fn_kerekites(v_brutto), 0) INTO v_kerekites
    FROM szla s LEFT JOIN fiztip f ON (s.fiztip = f.fiztip) WHERE s.szla = pszla;
  UPDATE szla s LEFT JOIN fiztip f ON (s.fiztip = f.fiztip)
    SET s.netto = v_netto, s.afa = v_afa, s.brutto = v_brutto, s.afaft = v_afaft,
        s.penzfizetve = IF(s.fizetve = 'I' AND f.fizetve = 'I', v_brutto + v_kerekites,
                           IF(s.konyvelve = 'N', (SELECT COALESCE(SUM(k.osszeg), 0)
                                                  FROM kifizetes k WHERE k.szla = pszla),
                              s.penzfizetve)),
        s.kerek = v_kerekites
    WHERE s.szla = pszla;
END //

CREATE OR REPLACE PROCEDURE szla_osszesit(IN pszla INT)
BEGIN
  DECLARE v_konyvelve CHAR(1);
  SELECT konyvelve INTO v_konyvelve FROM szla WHERE szla = pszla;
  CALL szla_osszesit_sorokbol(pszla, v_konyvelve);
END //

CREATE OR REPLACE PROCEDURE sp_szlaosszar(IN pszla INT)
BEGIN
  CALL szla_osszesit(pszla);
END //

-- Starts a numbering transaction: whatever the caller had open ends first
-- (as START TRANSACTION would end it), and the transaction reads committed
-- rows without gap locks, so copying lines locks only the rows it writes.
-- Every decision is taken on a row locked by key.
CREATE OR REPLACE PROCEDURE szamozas_kezd()
BEGIN
  COMMIT;
  SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
  START TRANSACTION;
END //

-- A numbering transaction found its counter row missing: rolls back and
-- counts the try; the caller makes the row and starts again.
CREATE OR REPLACE PROCEDURE szamozas_ujra(INOUT pproba INT)
BEGIN
  ROLLBACK;
  SET pproba = pproba + 1;
  IF pproba >= 5 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A bizonylat sorszáma nem adható ki.';
  END IF;
END //

-- A new draft header for a customer, inside the caller's transaction,
-- without its number. The buyer's data, payment type, currency and price
-- level come from the customer, the seller's data from the owner row; all
-- of it in the one INSERT, so the new row is written (and its triggers run)
-- once. A customer key without a row leaves the buyer's columns at their
-- defaults. The payment type is the customer's when it exists, else the
-- settings' default.
CREATE OR REPLACE PROCEDURE szla_fej_keszit(IN pugyfel INT, IN pszlatip CHAR(1), IN pfa CHAR(1),
    IN pvantermdij CHAR(1), IN pfelhasznalo VARCHAR(15), IN ptelephely INT, OUT pszla INT)
BEGIN
  CALL bizonylat_jog_kell(pszlatip);
  CALL szla_fej_beir(pugyfel, pszlatip, pfa, pvantermdij, pfelhasznalo, ptelephely, pszla);
END //

-- The header's INSERT of szla_fej_keszit without the rights check, for the
-- routines that ask it once for the whole document (szla_uj_zar); not the
-- program's to call.
CREATE OR REPLACE PROCEDURE szla_fej_beir(IN pugyfel INT, IN pszlatip CHAR(1), IN pfa CHAR(1),
    IN pvantermdij CHAR(1), IN pfelhasznalo VARCHAR(15), IN ptelephely INT, OUT pszla INT)
BEGIN
  INSERT INTO szla (szlatip, ugyfel, konyvelve, storno, teljesult, fa, afas, vantermdij,
      felhasznalo, alkalmazott, telephely, host, letrehozva, dat_kiadva, dat_szallhat, dat_fizhat,
      dat_fizetve, fiztip, fiztip_nev, fizetve, megjegyzes, kellpirel, nemkellafaterhat, tkata,
      ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_kerulet, szla_cim, szla_kozterulet,
      szla_hazszam, szla_epulet, szla_lepcsohaz, szla_szint, szla_ajto, szla_hrsz, adoszam,
      adoszam2, kozadoszam, idegenadoszam, bankszamla, kedvezmeny, arkat, maganszemely,
      kellszallcim, vat, vatszorzo,
      ttulajdonos, tirsz, tvaros, tkerulet, tcim, tkozterulet, thazszam, tepulet, tlepcsohaz,
      tszint, tajto, thrsz, tadoszam, tkozadoszam, tbank, tvallig, tvallignev)
  SELECT pszlatip, pugyfel, 'N', 'N', 'N', IF(pfa = 'I', 'I', 'N'),
      IF(pfa = 'I', 'N', COALESCE(u.afas, 'I')),
      IF(pvantermdij = 'I', 'I', 'N'), COALESCE(pfelhasznalo, ''), COALESCE(pfelhasznalo, ''),
      COALESCE(ptelephely, 1), SUBSTRING_INDEX(USER(), '@', -1), NOW(), CURDATE(),
      IF(b.teljkiad = 'I', CURDATE(), CURDATE() + INTERVAL COALESCE(f.fizhat, 0) DAY),
      CURDATE() + INTERVAL COALESCE(f.fizhat, 0) DAY,
      IF(f.fizetve = 'I', CURDATE(), NULL), COALESCE(uf.fiztip, b.alapfiztip, 1),
      COALESCE(f.fiztip_nev, ''), IF(f.fizetve = 'I', 'I', 'N'), b.alapmegjegyzes,
      -- Reported to the online service: the reportable kinds of a Hungarian
      -- issuer (an owner without a row counts as Hungarian).
      IF((t.tulajdonos IS NULL OR t.orszag = 'HU') AND k.pirelkell = 'I', 'I', 'N'),
      b.nemkellafaterhat, b.kata,
      COALESCE(u.ugyfel_nev, ''), COALESCE(u.szla_orsz, 'HU'), COALESCE(u.szla_irsz, ''),
      COALESCE(u.szla_varos, ''), COALESCE(u.szla_kerulet, ''), COALESCE(u.szla_cim, ''),
      COALESCE(u.szla_kozterulet, ''), COALESCE(u.szla_hazszam, ''),
      COALESCE(u.szla_epulet, ''), COALESCE(u.szla_lepcsohaz, ''), COALESCE(u.szla_szint, ''),
      COALESCE(u.szla_ajto, ''), COALESCE(u.szla_hrsz, ''), COALESCE(u.adoszam, ''),
      COALESCE(u.adoszam2, ''), COALESCE(u.kozadoszam, ''), COALESCE(u.idegenadoszam, ''),
      COALESCE(u.bankszamla, ''), COALESCE(u.kedvezmeny, 0), COALESCE(u.arkat, 0),
      COALESCE(u.maganszemely, 'N'), COALESCE(u.kellszallcim, 'N'),
      -- The customer's currency, the home one when it has none; the rate
      -- 1 for the home currency and for a rate that is missing or not
      -- positive.
      CASE WHEN u.ugyfel IS NULL THEN 'HUF'
           WHEN u.vat = '' THEN IF(b.alapvat IS NULL OR b.alapvat = '', 'HUF', b.alapvat)
           ELSE u.vat END,
      IF(u.ugyfel IS NULL OR u.vat = ''
         OR u.vat = IF(b.alapvat IS NULL OR b.alapvat = '', 'HUF', b.alapvat)
         OR v.vatszorzo IS NULL OR v.vatszorzo <= 0, 1, v.vatszorzo),
      COALESCE(t.tulajdonos, ''), COALESCE(t.irsz, ''), COALESCE(t.varos, ''),
      COALESCE(t.kerulet, ''), COALESCE(t.cim, ''), COALESCE(t.kozterulet, ''),
      COALESCE(t.hazszam, ''), COALESCE(t.epulet, ''), COALESCE(t.lepcsohaz, ''),
      COALESCE(t.szint, ''), COALESCE(t.ajto, ''), COALESCE(t.hrsz, ''),
      COALESCE(t.adoszam, ''), COALESCE(t.kozadoszam, ''), COALESCE(t.bankszamlaszam, ''),
      COALESCE(t.vallig, ''), COALESCE(t.vallignev, '')
    FROM beallit b
    LEFT JOIN ugyfel u ON (u.ugyfel = pugyfel)
    LEFT JOIN vat v ON (v.vat = u.vat)
    LEFT JOIN fiztip uf ON (uf.fiztip = u.fiztip)
    LEFT JOIN fiztip f ON (f.fiztip = COALESCE(uf.fiztip, b.alapfiztip))
    LEFT JOIN szlatip k ON (k.szlatip = pszlatip)
    LEFT JOIN tulajdonos t ON (TRUE)
    WHERE b.beallit = 1
    LIMIT 1;
  -- Without the settings row nothing was inserted, and LAST_INSERT_ID()
  -- would name another document.
  IF ROW_COUNT() <> 1 THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'A beállítások hiányoznak az adatbázisból, bizonylat nem készíthető.';
  END IF;
  SET pszla = LAST_INSERT_ID();
END //

-- A draft line written or removed under the document mark: the routine
-- that holds the header (pvan: it is there; pkonyvelve: its flag) refuses
-- a booked one, and on a program account one that is not there, as the
-- draft lines' triggers refuse them to a write without the mark (under the
-- mark they read the mark alone). Not the program's to call.
CREATE OR REPLACE PROCEDURE szla_sor1_fej_ellenoriz(IN pvan TINYINT, IN pkonyvelve CHAR(1))
BEGIN
  IF pkonyvelve = 'I' THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Könyvelt bizonylat tételei nem módosíthatók.';
  ELSEIF NOT pvan AND fn_program_fiok() THEN
    CALL bizonylat_sor1_jel_kell();
  END IF;
END //

-- Writes a document's lines, numbered from pelso on, into the booked line
-- table (pkonyvelt = 'I', for a document booked in the same transaction)
-- or the draft one, in one statement. The lines come as one JSON array,
-- one array a line: item code, name, remark, quantity, unit price (both as
-- text, read into DECIMAL columns exactly), VAT code, tariff number, date,
-- data-erasure code, job number, 'I' when the unit price is a gross one,
-- then optionally the list price, the second remark and the line's nature
-- ('I' a service, 'N' goods; missing: the item's flags decide, see
-- fn_sor_szolgaltatas). The item's data and the VAT rate are joined in here, and the
-- per-unit amounts follow from the price (fn_egysar_netto and its
-- companions of 1100_penz.sql). An empty
-- name takes the item's, VAT code 0 the item's code, a missing date today's.
-- Called outside a transaction, it writes the lines in one of its own.
CREATE OR REPLACE PROCEDURE szla_sorok_beir(IN pszla INT, IN pelso INT, IN psorok LONGTEXT,
    IN pkonyvelt CHAR(1))
BEGIN
  DECLARE v_sajat TINYINT DEFAULT @@in_transaction = 0;
  DECLARE v_tip CHAR(1) DEFAULT NULL;
  DECLARE v_konyvelve CHAR(1) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_sajat THEN
      ROLLBACK;
    END IF;
    RESIGNAL;
  END;
  IF v_sajat THEN
    START TRANSACTION;
  END IF;
  -- The header held for the lines (szla_sor1_fej_ellenoriz).
  SELECT MIN(szlatip), MIN(konyvelve) INTO v_tip, v_konyvelve
    FROM szla WHERE szla = pszla LOCK IN SHARE MODE;
  CALL bizonylat_jog_kell(v_tip);
  IF NOT (pkonyvelt <=> 'I') THEN
    CALL szla_sor1_fej_ellenoriz(v_konyvelve IS NOT NULL, v_konyvelve);
  END IF;
  CALL szla_sorok_ir(pszla, pelso, psorok, pkonyvelt);
  IF v_sajat THEN
    COMMIT;
  END IF;
END //

-- The lines' INSERT of szla_sorok_beir without the rights check (see
-- szla_fej_beir). The per-unit amounts are fn_egysar_netto's, _afa's and
-- _brutto's and the nature fn_sor_szolgaltatas's, written out in the
-- statement (the same types, so the same values) rather than called four
-- times a line: the price comes as DECIMAL(18,6) and the rate as the VAT
-- table's DECIMAL(5,2), as the functions take them. A line's number is its
-- place in the array, so the rows go in as the array is read, unsorted.
CREATE OR REPLACE PROCEDURE szla_sorok_ir(IN pszla INT, IN pelso INT, IN psorok LONGTEXT,
    IN pkonyvelt CHAR(1))
BEGIN
  -- The callers asked the user's right to the kind: the lines' triggers
  -- see the mark and do not ask it again line by line (a caller that set
  -- the mark already keeps it).
  DECLARE v_jel TINYINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_jel THEN
      CALL eljaras_jel_ki('bizonylat');
    END IF;
    RESIGNAL;
  END;
  IF NOT EXISTS (SELECT 1 FROM eljaras_jel
                 WHERE kapcsolat = CONNECTION_ID() AND jel = 'bizonylat') THEN
    CALL eljaras_jel_be('bizonylat');
    SET v_jel = 1;
  END IF;
  IF pkonyvelt = 'I' THEN
    INSERT INTO szla_sor (szla, sor, cikkszam, cikkszam_nev, megjegyzes, db, egysar, netto,
        afa, brutto, afakod, afakulcs, vtsz, kodtipus, mert, tm, tipus, datum, suly, eloleg,
        adattorlokod, munkaszam, bruttoalap, ajanlottar, megj2, szolgaltatas)
      SELECT pszla, pelso + x.n - 1, x.cikkszam,
          IF(x.nev = '', COALESCE(c.cikkszam_nev, ''), x.nev), x.megj, x.db,
          IF(x.bruttoalap = 'I', ROUND(x.ar * 100 / (100 + COALESCE(a.afakulcs, 0)), 6), x.ar),
          IF(x.bruttoalap = 'I', ROUND(x.ar * 100 / (100 + COALESCE(a.afakulcs, 0)), 6), x.ar),
          IF(x.bruttoalap = 'I', x.ar - ROUND(x.ar * 100 / (100 + COALESCE(a.afakulcs, 0)), 6),
             ROUND(x.ar * (1 + COALESCE(a.afakulcs, 0) / 100), 6) - x.ar),
          IF(x.bruttoalap = 'I', x.ar, ROUND(x.ar * (1 + COALESCE(a.afakulcs, 0) / 100), 6)),
          COALESCE(a.afakod, x.afakod, 0), COALESCE(a.afakulcs, 0),
          IF(x.vtsz = '', COALESCE(c.vtsz, ''), x.vtsz), COALESCE(c.kodtipus, ''),
          COALESCE(c.mert, ''), COALESCE(c.tm, 'N'), '', COALESCE(x.datum, CURDATE()),
          COALESCE(c.suly, 0), COALESCE(c.eloleg, 'N'), x.torlo, x.munka,
          IF(x.bruttoalap = 'I', 'I', 'N'), COALESCE(x.listaar, 0), COALESCE(x.megj2, ''),
          COALESCE(x.szolg, IF(COALESCE(c.fiktiv, 'N') = 'I'
              OR COALESCE(c.kozv_szolgaltatas, 'N') = 'I', 'I', 'N'))
      FROM JSON_TABLE(psorok, '$[*]' COLUMNS (n FOR ORDINALITY,
          cikkszam VARCHAR(15) PATH '$[0]', nev VARCHAR(50) PATH '$[1]',
          megj VARCHAR(255) PATH '$[2]', db DECIMAL(15,3) PATH '$[3]',
          ar DECIMAL(18,6) PATH '$[4]', afakod INT PATH '$[5]', vtsz VARCHAR(25) PATH '$[6]',
          datum DATE PATH '$[7]', torlo VARCHAR(25) PATH '$[8]',
          munka VARCHAR(20) PATH '$[9]', bruttoalap CHAR(1) PATH '$[10]',
          listaar DECIMAL(18,6) PATH '$[11]', megj2 VARCHAR(255) PATH '$[12]',
          szolg CHAR(1) PATH '$[13]')) x
      LEFT JOIN cikkszam c ON (c.cikkszam = x.cikkszam)
      LEFT JOIN afakod a ON (a.afakod = IF(x.afakod = 0, c.afakod, x.afakod));
    -- Written under the document mark: their VAT sums in one statement.
    CALL szla_afa_osszeg_hozzaad(pszla, pelso - 1);
  ELSE
    INSERT INTO szla_sor1 (szla, sor, cikkszam, cikkszam_nev, megjegyzes, db, egysar, netto,
        afa, brutto, afakod, afakulcs, vtsz, kodtipus, mert, tm, tipus, datum, suly, eloleg,
        adattorlokod, munkaszam, bruttoalap, ajanlottar, megj2, szolgaltatas)
      SELECT pszla, pelso + x.n - 1, x.cikkszam,
          IF(x.nev = '', COALESCE(c.cikkszam_nev, ''), x.nev), x.megj, x.db,
          IF(x.bruttoalap = 'I', ROUND(x.ar * 100 / (100 + COALESCE(a.afakulcs, 0)), 6), x.ar),
          IF(x.bruttoalap = 'I', ROUND(x.ar * 100 / (100 + COALESCE(a.afakulcs, 0)), 6), x.ar),
          IF(x.bruttoalap = 'I', x.ar - ROUND(x.ar * 100 / (100 + COALESCE(a.afakulcs, 0)), 6),
             ROUND(x.ar * (1 + COALESCE(a.afakulcs, 0) / 100), 6) - x.ar),
          IF(x.bruttoalap = 'I', x.ar, ROUND(x.ar * (1 + COALESCE(a.afakulcs, 0) / 100), 6)),
          COALESCE(a.afakod, x.afakod, 0), COALESCE(a.afakulcs, 0),
          IF(x.vtsz = '', COALESCE(c.vtsz, ''), x.vtsz), COALESCE(c.kodtipus, ''),
          COALESCE(c.mert, ''), COALESCE(c.tm, 'N'), '', COALESCE(x.datum, CURDATE()),
          COALESCE(c.suly, 0), COALESCE(c.eloleg, 'N'), x.torlo, x.munka,
          IF(x.bruttoalap = 'I', 'I', 'N'), COALESCE(x.listaar, 0), COALESCE(x.megj2, ''),
          COALESCE(x.szolg, IF(COALESCE(c.fiktiv, 'N') = 'I'
              OR COALESCE(c.kozv_szolgaltatas, 'N') = 'I', 'I', 'N'))
      FROM JSON_TABLE(psorok, '$[*]' COLUMNS (n FOR ORDINALITY,
          cikkszam VARCHAR(15) PATH '$[0]', nev VARCHAR(50) PATH '$[1]',
          megj VARCHAR(255) PATH '$[2]', db DECIMAL(15,3) PATH '$[3]',
          ar DECIMAL(18,6) PATH '$[4]', afakod INT PATH '$[5]', vtsz VARCHAR(25) PATH '$[6]',
          datum DATE PATH '$[7]', torlo VARCHAR(25) PATH '$[8]',
          munka VARCHAR(20) PATH '$[9]', bruttoalap CHAR(1) PATH '$[10]',
          listaar DECIMAL(18,6) PATH '$[11]', megj2 VARCHAR(255) PATH '$[12]',
          szolg CHAR(1) PATH '$[13]')) x
      LEFT JOIN cikkszam c ON (c.cikkszam = x.cikkszam)
      LEFT JOIN afakod a ON (a.afakod = IF(x.afakod = 0, c.afakod, x.afakod));
  END IF;
  IF v_jel THEN
    CALL eljaras_jel_ki('bizonylat');
  END IF;
END //

-- A whole new document in one call and one transaction of its own: the
-- header, its lines (szla_sorok_beir's array), then either the booking
-- (pkonyvel = 'I': the lines go straight into the booked table) or the
-- draft's totals and, for the kinds numbered when made, its number; the
-- counter row is locked last and the commit follows at once. Any error
-- leaves the transaction open for the client to roll back; a missing
-- counter row raises SQLSTATE 45001 as szla_sorszam_kiad_zar does.
CREATE OR REPLACE PROCEDURE szla_uj_zar(IN pugyfel INT, IN pszlatip CHAR(1), IN pfa CHAR(1),
    IN pvantermdij CHAR(1), IN pfelhasznalo VARCHAR(15), IN ptelephely INT,
    IN psorok LONGTEXT, IN pkonyvel CHAR(1), OUT pszla INT)
BEGIN
  DECLARE v_kesz INT DEFAULT 0;
  -- An error leaves the transaction open without the document mark.
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    CALL eljaras_jel_ki('bizonylat');
    RESIGNAL;
  END;
  CALL szamozas_kezd();
  -- The user's right to the kind, asked once for the header, the lines
  -- and the booking, which then write under the document mark.
  CALL bizonylat_jog_kell(pszlatip);
  CALL eljaras_jel_be('bizonylat');
  CALL szla_fej_beir(pugyfel, pszlatip, pfa, pvantermdij, pfelhasznalo, ptelephely, pszla);
  CALL szla_sorok_ir(pszla, 1, psorok, IF(pkonyvel = 'I', 'I', 'N'));
  IF pkonyvel = 'I' THEN
    -- The header is this transaction's own, locked by its INSERT, not yet
    -- booked, and its lines went straight into the booked table: of
    -- szla_konyvel_jog's steps only a modifying kind needs more than the
    -- number and the totals (its modification index and chain check).
    IF (SELECT t.modosito FROM szlatip t WHERE t.szlatip = pszlatip) <=> 'I' THEN
      CALL szla_konyvel_jog(pszla, 'N', v_kesz);
    ELSE
      CALL szla_sorszam_kiad_zar(pszla, 'I');
    END IF;
  ELSE
    CALL szla_uj_lezar(pszla);
  END IF;
  CALL eljaras_jel_ki('bizonylat');
  COMMIT;
END //

-- Starts a client's numbering transaction (szamozas_kezd) and makes a new
-- draft header in it: the client's first round trip of a new document. The
-- client rolls back on any error; the transaction ends with
-- szla_uj_lezar_zar, which commits it.
CREATE OR REPLACE PROCEDURE szla_uj_kezd(IN pugyfel INT, IN pszlatip CHAR(1), IN pfa CHAR(1),
    IN pvantermdij CHAR(1), IN pfelhasznalo VARCHAR(15), IN ptelephely INT, OUT pszla INT)
BEGIN
  CALL szamozas_kezd();
  CALL szla_fej_keszit(pugyfel, pszlatip, pfa, pvantermdij, pfelhasznalo, ptelephely, pszla);
END //

-- The end of a new document's transaction, after its lines are in: the
-- stored totals from the lines, then (for the kinds numbered at creation)
-- its number from the counter row, locked last.
CREATE OR REPLACE PROCEDURE szla_uj_lezar(IN pszla INT)
BEGIN
  DECLARE v_konyvelve CHAR(1) DEFAULT NULL;
  DECLARE v_szamoz CHAR(1) DEFAULT NULL;
  -- The header's state (as szla_osszesit reads it) and its kind's flag (as
  -- fn_szamozas_letrehozaskor reads it) in one read, without the calls:
  -- every new draft runs this.
  SELECT s.konyvelve, t.szamozas_letrehozaskor INTO v_konyvelve, v_szamoz
    FROM szla s LEFT JOIN szlatip t ON (t.szlatip = s.szlatip) WHERE s.szla = pszla;
  CALL szla_osszesit_sorokbol(pszla, v_konyvelve);
  IF v_szamoz <=> 'I' THEN
    CALL szla_sorszam_kiad(pszla);
  END IF;
END //

-- A new draft header for a customer, one transaction. Returns one row:
-- szla, the new key.
CREATE OR REPLACE PROCEDURE sp_szlafej(IN pugyfel INT, IN pszlatip CHAR(1), IN pfa CHAR(1),
    IN pvantermdij CHAR(1), IN pfelhasznalo VARCHAR(15), IN ptelephely INT)
BEGIN
  DECLARE v_szla INT;
  DECLARE v_szamoz CHAR(1) DEFAULT fn_szamozas_letrehozaskor(pszlatip);
  DECLARE v_hiany INT DEFAULT 0;
  DECLARE v_proba INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE CONTINUE HANDLER FOR SQLSTATE '45001' SET v_hiany = 1;
  ujra: LOOP
  IF v_szamoz = 'I' THEN
    CALL szamlalo_keszit_tip(pszlatip);
  END IF;
  CALL szamozas_kezd();
  SET v_hiany = 0;
  CALL szla_fej_keszit(pugyfel, pszlatip, pfa, pvantermdij, pfelhasznalo, ptelephely, v_szla);
  IF v_szamoz = 'I' THEN
    CALL szla_sorszam_kiad(v_szla);
  END IF;
  IF v_hiany = 0 THEN
    COMMIT;
    LEAVE ujra;
  END IF;
  CALL szamozas_ujra(v_proba);
  END LOOP;
  SELECT v_szla AS szla;
END //

-- Copies the buyer's data of a customer into a header (draft or not; the
-- callers decide).
CREATE OR REPLACE PROCEDURE szla_vevo_beallit(IN pszla INT, IN pugyfel INT)
BEGIN
  UPDATE szla s JOIN ugyfel u ON (u.ugyfel = pugyfel)
    LEFT JOIN vat v ON (v.vat = u.vat)
    SET s.ugyfel = u.ugyfel, s.ugyfel_nev = u.ugyfel_nev, s.szla_orsz = u.szla_orsz,
        s.szla_irsz = u.szla_irsz, s.szla_varos = u.szla_varos,
        s.szla_kerulet = u.szla_kerulet, s.szla_cim = u.szla_cim,
        s.szla_kozterulet = u.szla_kozterulet, s.szla_hazszam = u.szla_hazszam,
        s.szla_epulet = u.szla_epulet, s.szla_lepcsohaz = u.szla_lepcsohaz,
        s.szla_szint = u.szla_szint, s.szla_ajto = u.szla_ajto, s.szla_hrsz = u.szla_hrsz,
        s.adoszam = u.adoszam, s.adoszam2 = u.adoszam2, s.kozadoszam = u.kozadoszam,
        s.idegenadoszam = u.idegenadoszam, s.bankszamla = u.bankszamla,
        s.kedvezmeny = u.kedvezmeny, s.arkat = u.arkat, s.maganszemely = u.maganszemely,
        s.kellszallcim = u.kellszallcim,
        s.afas = IF(s.fa = 'I', 'N', u.afas),
        s.vat = IF(u.vat = '', fn_alapvat(), u.vat),
        s.vatszorzo = IF(u.vat = '' OR u.vat = fn_alapvat() OR v.vatszorzo IS NULL
                         OR v.vatszorzo <= 0, 1, v.vatszorzo)
    WHERE s.szla = pszla;
END //

CREATE OR REPLACE PROCEDURE sp_setugyfel(IN pszla INT, IN pugyfel INT)
BEGIN
  CALL szla_vevo_beallit(pszla, pugyfel);
END //

-- Currency and multiplier of a document; a multiplier that is not
-- positive is refused, since the home-currency VAT would become 0. The
-- totals follow (the amounts' decimals and forint figures depend on both).
CREATE OR REPLACE PROCEDURE sp_setvat(IN pszla INT, IN pvat VARCHAR(3), IN pszorzo DECIMAL(12,6))
BEGIN
  IF pszorzo IS NULL OR pszorzo <= 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Az árfolyam nem lehet nulla vagy negatív.';
  END IF;
  UPDATE szla SET vat = pvat, vatszorzo = IF(pvat = fn_alapvat(), 1, pszorzo)
    WHERE szla = pszla;
  CALL szla_osszesit(pszla);
END //

-- Appends one draft line after the document's last one. The header row is
-- locked while the line number is chosen, so two workstations adding lines
-- to one document never pick the same number. Per unit: netto = egysar,
-- afa = egysar * rate / 100, brutto = egysar * (1 + rate / 100); the line's
-- amounts are the money views' (1100_penz.sql). An empty
-- name takes the item's name; VAT code 0 takes the item's code.
CREATE OR REPLACE PROCEDURE szla_sor_hozzaad(IN pszla INT, IN pcikkszam VARCHAR(15),
    IN pnev VARCHAR(50), IN pmegj VARCHAR(255), IN pdb DECIMAL(15,3), IN par DECIMAL(18,6), IN pafakod INT)
BEGIN
  DECLARE v_sor INT;
  DECLARE v_afakod INT DEFAULT pafakod;
  DECLARE v_kulcs DECIMAL(5,2) DEFAULT 0;
  DECLARE v_fej INT DEFAULT NULL;
  DECLARE v_tip CHAR(1) DEFAULT NULL;
  DECLARE v_jel TINYINT DEFAULT 0;
  DECLARE v_konyvelve CHAR(1) DEFAULT NULL;
  SELECT szla, szlatip, konyvelve,
      NOT EXISTS (SELECT 1 FROM eljaras_jel WHERE kapcsolat = CONNECTION_ID() AND jel = 'bizonylat')
    INTO v_fej, v_tip, v_konyvelve, v_jel FROM szla WHERE szla = pszla FOR UPDATE;
  IF v_fej IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A bizonylat nem létezik.';
  END IF;
  -- The right asked, the line goes in under the document mark (a caller
  -- that set it already keeps it; the caller rolls back on an error, which
  -- takes the mark along).
  CALL bizonylat_jog_kell(v_tip);
  CALL szla_sor1_fej_ellenoriz(1, v_konyvelve);
  IF v_jel THEN
    CALL eljaras_jel_be('bizonylat');
  END IF;
  IF COALESCE(v_afakod, 0) = 0 THEN
    SELECT afakod INTO v_afakod FROM cikkszam WHERE cikkszam = pcikkszam;
  END IF;
  SELECT afakulcs INTO v_kulcs FROM afakod WHERE afakod = v_afakod;
  SELECT COALESCE(MAX(sor), 0) + 1 INTO v_sor FROM szla_sor1 WHERE szla = pszla;
  INSERT INTO szla_sor1 (szla, sor, cikkszam, cikkszam_nev, megjegyzes, db, egysar, netto, afa,
      brutto, afakod, afakulcs, vtsz, kodtipus, mert, tm, tipus, datum, suly, eloleg,
      szolgaltatas)
  SELECT pszla, v_sor, COALESCE(pcikkszam, ''),
      IF(COALESCE(pnev, '') = '', COALESCE(c.cikkszam_nev, ''), pnev), COALESCE(pmegj, ''),
      COALESCE(pdb, 0), COALESCE(par, 0), COALESCE(par, 0),
      COALESCE(par, 0) * COALESCE(v_kulcs, 0) / 100,
      COALESCE(par, 0) * (1 + COALESCE(v_kulcs, 0) / 100),
      COALESCE(v_afakod, 0), COALESCE(v_kulcs, 0), COALESCE(c.vtsz, ''),
      COALESCE(c.kodtipus, ''), COALESCE(c.mert, ''), COALESCE(c.tm, 'N'), '', CURDATE(),
      COALESCE(c.suly, 0), COALESCE(c.eloleg, 'N'),
      fn_sor_szolgaltatas(c.fiktiv, c.kozv_szolgaltatas)
    FROM (SELECT 1) x LEFT JOIN cikkszam c ON (c.cikkszam = pcikkszam);
  IF v_jel THEN
    CALL eljaras_jel_ki('bizonylat');
  END IF;
END //

-- Deletes a draft line with its serial numbers; the later lines (and their
-- serial numbers) move up one, so lines stay numbered 1..n. The user's
-- right to the document's kind is asked once, and the lines are written
-- under the document mark (the rollback of an error takes it along).
CREATE OR REPLACE PROCEDURE sp_sortorol(IN pszla INT, IN psor INT)
BEGIN
  DECLARE v_fej INT;
  DECLARE v_tip CHAR(1) DEFAULT NULL;
  DECLARE v_konyvelve CHAR(1) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  SELECT szla, szlatip, konyvelve INTO v_fej, v_tip, v_konyvelve
    FROM szla WHERE szla = pszla FOR UPDATE;
  IF (SELECT COUNT(*) FROM szla_sor1 WHERE szla = pszla AND sor = psor) > 0 THEN
    CALL bizonylat_jog_kell(v_tip);
    CALL szla_sor1_fej_ellenoriz(v_fej IS NOT NULL, v_konyvelve);
    CALL eljaras_jel_be('bizonylat');
    DELETE FROM szla_sor1 WHERE szla = pszla AND sor = psor;
    DELETE FROM szla_sor_gyszam WHERE szla = pszla AND sor = psor;
    UPDATE szla_sor1 SET sor = sor - 1 WHERE szla = pszla AND sor > psor ORDER BY sor;
    UPDATE szla_sor_gyszam SET sor = sor - 1 WHERE szla = pszla AND sor > psor;
    CALL eljaras_jel_ki('bizonylat');
  END IF;
  COMMIT;
END //

-- Swaps two draft lines; their serial numbers go with them.
CREATE OR REPLACE PROCEDURE sp_sorcsere(IN pszla INT, IN psor1 INT, IN psor2 INT)
BEGIN
  DECLARE v_fej INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  SELECT szla INTO v_fej FROM szla WHERE szla = pszla FOR UPDATE;
  IF psor1 <> psor2 AND (SELECT COUNT(*) FROM szla_sor1
                         WHERE szla = pszla AND sor IN (psor1, psor2)) = 2 THEN
    UPDATE szla_sor1 SET sor = 9999 WHERE szla = pszla AND sor = psor1;
    UPDATE szla_sor1 SET sor = psor1 WHERE szla = pszla AND sor = psor2;
    UPDATE szla_sor1 SET sor = psor2 WHERE szla = pszla AND sor = 9999;
    UPDATE szla_sor_gyszam
      SET sor = IF(sor = psor1, psor2, psor1)
      WHERE szla = pszla AND sor IN (psor1, psor2);
  END IF;
  COMMIT;
END //

-- Packaging product-fee data of the lines. Items carry no packaging fee
-- rates yet, so there is nothing to adjust.
CREATE OR REPLACE PROCEDURE sp_szlasetcsom(IN pszla INT)
BEGIN
  DO pszla;
END //

-- Moves a document's draft lines to the booked line table. Booked lines
-- already there stay; the moved ones follow them. Called outside a
-- transaction, it moves them in one of its own.
CREATE OR REPLACE PROCEDURE szla_sorok_atmozgat(IN pszla INT)
BEGIN
  DECLARE v_max INT DEFAULT 0;
  DECLARE v_jel TINYINT DEFAULT 0;
  DECLARE v_sorok TINYINT DEFAULT 0;
  DECLARE v_jelolt TINYINT DEFAULT 0;
  DECLARE v_sajat TINYINT DEFAULT @@in_transaction = 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_sajat THEN
      ROLLBACK;
    ELSEIF v_jel THEN
      CALL eljaras_jel_ki('bizonylat');
    END IF;
    RESIGNAL;
  END;
  IF v_sajat THEN
    START TRANSACTION;
  END IF;
  -- Whether there are draft lines, whether the caller holds the document
  -- mark, and the last booked line's number: one statement.
  SELECT EXISTS (SELECT 1 FROM szla_sor1 WHERE szla = pszla),
      EXISTS (SELECT 1 FROM eljaras_jel WHERE kapcsolat = CONNECTION_ID() AND jel = 'bizonylat'),
      (SELECT COALESCE(MAX(sor), 0) FROM szla_sor WHERE szla = pszla)
    INTO v_sorok, v_jelolt, v_max;
  IF v_sorok THEN
    -- Booked lines are written under the document mark only, after the
    -- user's right to the kind was asked once for the document (by the
    -- booking that set the mark, or here).
    IF NOT v_jelolt THEN
      CALL bizonylat_jog_kell((SELECT szlatip FROM szla WHERE szla = pszla));
      CALL eljaras_jel_be('bizonylat');
      SET v_jel = 1;
    END IF;
    IF v_max > 0 THEN
      UPDATE szla_sor1 SET sor = sor + v_max WHERE szla = pszla ORDER BY sor DESC;
    END IF;
    -- The booked lines' insert trigger refuses a booked header and locks
    -- it, so the removal below (its trigger reads only the mark) removes
    -- the lines of a header held and not booked.
    INSERT INTO szla_sor SELECT * FROM szla_sor1 WHERE szla = pszla;
    -- The moved lines' VAT sums, one statement for the document (the line
    -- trigger leaves lines written under the mark to it).
    CALL szla_afa_osszeg_hozzaad(pszla, v_max);
    DELETE FROM szla_sor1 WHERE szla = pszla;
    IF v_jel THEN
      CALL eljaras_jel_ki('bizonylat');
    END IF;
  END IF;
  IF v_sajat THEN
    COMMIT;
  END IF;
END //

-- Books a draft whose header the caller's numbering transaction locks
-- here. The work comes first: the modification index (under the original's
-- header lock), the lines moved to the booked table (a document created
-- and booked at once has written them there already) and the totals summed
-- from them once; then, last before the caller's commit, the number and
-- issue date from the locked counter row (when it has none yet), the
-- totals and the booked flag in one header update, so nothing of a booked
-- document changes after its flag is set and the counter row is held only
-- for the counter's and the header's single-row updates.
-- Pkonyvelt: 1 when this call booked it, 0 when it was booked already or
-- does not exist.
-- Called outside a transaction, it books in one of its own.
CREATE OR REPLACE PROCEDURE szla_konyvel(IN pszla INT, OUT pkonyvelt INT)
BEGIN
  DECLARE v_sajat TINYINT DEFAULT @@in_transaction = 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_sajat THEN
      ROLLBACK;
    END IF;
    RESIGNAL;
  END;
  IF v_sajat THEN
    START TRANSACTION;
  END IF;
  CALL szla_konyvel_jog(pszla, 'I', pkonyvelt);
  IF v_sajat THEN
    COMMIT;
  END IF;
END //

-- szla_konyvel, the rights check asked only with pjog = 'I': the routines
-- that asked it for the whole document already pass 'N'. Not the
-- program's to call.
CREATE OR REPLACE PROCEDURE szla_konyvel_jog(IN pszla INT, IN pjog CHAR(1), OUT pkonyvelt INT)
BEGIN
  DECLARE v_konyvelve CHAR(1) DEFAULT NULL;
  DECLARE v_tip CHAR(1) DEFAULT NULL;
  DECLARE v_eredeti INT DEFAULT 0;
  DECLARE v_uzenet VARCHAR(255);
  DECLARE v_alatt CHAR(1) DEFAULT 'N';
  DECLARE v_jel TINYINT DEFAULT 0;
  DECLARE v_jelolt TINYINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_jel THEN
      CALL eljaras_jel_ki('bizonylat');
    END IF;
    RESIGNAL;
  END;
  SET pkonyvelt = 0;
  -- The header locked, and whether the caller holds the document mark
  -- already, in one statement.
  SELECT konyvelve, szlatip, eredeti,
      EXISTS (SELECT 1 FROM eljaras_jel WHERE kapcsolat = CONNECTION_ID() AND jel = 'bizonylat')
    INTO v_konyvelve, v_tip, v_eredeti, v_jelolt
    FROM szla WHERE szla = pszla FOR UPDATE;
  IF v_konyvelve = 'N' THEN
    IF pjog = 'I' THEN
      CALL bizonylat_jog_kell(v_tip);
    END IF;
    -- The right asked, the booking's writes go under the document mark.
    IF NOT v_jelolt THEN
      CALL eljaras_jel_be('bizonylat');
      SET v_jel = 1;
    END IF;
    -- The kind's flag as fn_szlatip_jel reads it, without the call.
    IF (SELECT t.modosito FROM szlatip t WHERE t.szlatip = v_tip) <=> 'I' THEN
      CALL szla_modindex_kiad(pszla);
      -- With the original locked: a modification never credits more than
      -- its chain still holds (the pre-send check's rule and text, code 28).
      IF v_eredeti > 0 AND fn_szlatip_jel(v_tip, 'tetelmodosito') = 'I' THEN
        CALL szla_lanc_alatt(pszla, v_eredeti, v_alatt);
      END IF;
      IF v_alatt = 'I' THEN
        SET v_uzenet = COALESCE((SELECT pirelhiba_nev FROM pirelhiba WHERE pirelhiba = 28),
          'A módosítás többet ír jóvá, mint amennyi a számlán és korábbi módosításain maradt.');
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_uzenet;
      END IF;
    END IF;
    -- The draft lines, if any (szla_sorok_atmozgat looks): a document
    -- created and booked at once has none.
    CALL szla_sorok_atmozgat(pszla);
    CALL szla_sorszam_kiad_zar(pszla, 'I');
    SET pkonyvelt = 1;
    IF v_jel THEN
      CALL eljaras_jel_ki('bizonylat');
    END IF;
  END IF;
END //

-- The last step of a client's transaction that made a new draft: totals,
-- the number of a kind numbered when made, and the commit.
CREATE OR REPLACE PROCEDURE szla_uj_lezar_zar(IN pszla INT)
BEGIN
  CALL szla_uj_lezar(pszla);
  COMMIT;
END //

-- The counter row a draft will number from at booking, made beforehand.
CREATE OR REPLACE PROCEDURE szla_szamlalo_elore(IN pszla INT)
BEGIN
  DECLARE v_tip CHAR(1) DEFAULT NULL;
  DECLARE v_str VARCHAR(50) DEFAULT NULL;
  SELECT szlatip, szlastr INTO v_tip, v_str FROM szla WHERE szla = pszla;
  IF v_tip IS NOT NULL AND v_tip <> 'B' AND v_str = '' THEN
    CALL szamlalo_keszit_tip(v_tip);
  END IF;
END //

-- Books a draft in one transaction. Of two workstations booking one
-- document only the first books it; the second finds it booked and
-- changes nothing. Returns one row: konyvelt = 1 when this call booked the
-- document, 0 when it was booked already or does not exist.
CREATE OR REPLACE PROCEDURE sp_konyveles(IN pszla INT)
BEGIN
  DECLARE v_kesz INT DEFAULT 0;
  DECLARE v_hiany INT DEFAULT 0;
  DECLARE v_proba INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE CONTINUE HANDLER FOR SQLSTATE '45001' SET v_hiany = 1;
  ujra: LOOP
    CALL szamozas_kezd();
    SET v_hiany = 0;
    -- In the numbering transaction just started: szla_konyvel's own
    -- transaction would never be opened, so its step is left out.
    CALL szla_konyvel_jog(pszla, 'I', v_kesz);
    IF v_hiany = 0 THEN
      COMMIT;
      LEAVE ujra;
    END IF;
    -- The counter row was missing: rolled back, it is made (in a
    -- transaction of its own) and the booking runs again.
    CALL szamozas_ujra(v_proba);
    CALL szla_szamlalo_elore(pszla);
  END LOOP;
  SELECT v_kesz AS konyvelt;
END //

-- A new draft made from a document: its header (kind changed, state and
-- online-report columns reset) and its lines (booked or draft, by the
-- source's state) with the quantities multiplied by pn. A cancelling or
-- modifying copy (pn < 0) points back to its source in eredeti and keeps
-- the source's fulfilment and due dates; a plain copy is dated today.
CREATE OR REPLACE PROCEDURE szla_masol(IN pszla INT, IN pszlatip CHAR(1), IN pn INT,
    IN pfelhasznalo VARCHAR(15), OUT puj INT)
BEGIN
  DECLARE v_konyvelve CHAR(1) DEFAULT NULL;
  DECLARE v_fizhat INT DEFAULT 0;
  DECLARE v_teljkiad CHAR(1) DEFAULT 'I';
  DECLARE v_jel TINYINT DEFAULT 0;
  SET puj = 0;
  CALL bizonylat_jog_kell(pszlatip);
  SELECT konyvelve INTO v_konyvelve FROM szla WHERE szla = pszla;
  IF v_konyvelve IS NOT NULL THEN
    SELECT COALESCE(f.fizhat, 0) INTO v_fizhat
      FROM szla s LEFT JOIN fiztip f ON (f.fiztip = s.fiztip) WHERE s.szla = pszla;
    SELECT teljkiad INTO v_teljkiad FROM beallit WHERE beallit = 1;
    DROP TEMPORARY TABLE IF EXISTS tmp_masol_fej;
    DROP TEMPORARY TABLE IF EXISTS tmp_masol_sor;
    CREATE TEMPORARY TABLE tmp_masol_fej SELECT * FROM szla WHERE szla = pszla;
    UPDATE tmp_masol_fej
      -- Left to right: the source's number is read before it is cleared.
      SET eredeti = IF(pn < 0, pszla, 0), eredetistr = IF(pn < 0, szlastr, ''),
          szla = 0, szlatip = pszlatip, szlaszam = 0, szlabetu = '', szlastr = '',
          konyvelve = 'N', storno = 'N', teljesult = 'N', fizetve = 'N', dat_fizetve = NULL,
          penzfizetve = 0, fizbiz = '', penztarbiz = 0, szallev = 0, nyomtatva = 0,
          kuldve = 'N', jelolve = 'N', kesz = 'N', nav1 = '', nav2 = '', trid = '',
          pirelido = NULL, szlaimpid = 0, dat_konyvelve = NULL, dat_konyvelve_utc = NULL,
          letrehozva = NOW(), dat_kiadva = CURDATE(), felhasznalo = COALESCE(pfelhasznalo, ''),
          kellpirel = fn_kellpirel_tip(pszlatip), elozmenynelkul = 'N', modositdb = 0,
          valtozat = 0, szlastr_kozos = '',
          dat_szallhat = IF(pn < 0, dat_szallhat,
                            IF(v_teljkiad = 'I', CURDATE(), CURDATE() + INTERVAL v_fizhat DAY)),
          dat_fizhat = IF(pn < 0, dat_fizhat, CURDATE() + INTERVAL v_fizhat DAY);
    INSERT INTO szla SELECT * FROM tmp_masol_fej;
    SET puj = LAST_INSERT_ID();
    IF v_konyvelve = 'I' THEN
      CREATE TEMPORARY TABLE tmp_masol_sor SELECT * FROM szla_sor WHERE szla = pszla;
      IF pn < 0 THEN
        CALL szla_lanc_sorok(pszla);
      END IF;
    ELSE
      CREATE TEMPORARY TABLE tmp_masol_sor SELECT * FROM szla_sor1 WHERE szla = pszla;
    END IF;
    UPDATE tmp_masol_sor SET szla = puj, db = db * pn;
    -- The right to the new kind was asked above: the lines go in under the
    -- document mark (a caller that set it already keeps it; every caller
    -- rolls back on an error, which takes the mark along).
    SET v_jel = NOT EXISTS (SELECT 1 FROM eljaras_jel
                            WHERE kapcsolat = CONNECTION_ID() AND jel = 'bizonylat');
    IF v_jel THEN
      CALL eljaras_jel_be('bizonylat');
    END IF;
    INSERT INTO szla_sor1 SELECT * FROM tmp_masol_sor;
    IF v_jel THEN
      CALL eljaras_jel_ki('bizonylat');
    END IF;
    DROP TEMPORARY TABLE tmp_masol_fej;
    DROP TEMPORARY TABLE tmp_masol_sor;
    CALL szla_osszesit(puj);
    IF fn_szamozas_letrehozaskor(pszlatip) = 'I' THEN
      CALL szla_sorszam_kiad(puj);
    END IF;
  END IF;
END //

-- Returns one row: the new document's key (0 when the source is missing).
CREATE OR REPLACE PROCEDURE sp_szlamasol(IN pszla INT, IN pszlatip CHAR(1), IN pn INT,
    IN pfelhasznalo VARCHAR(15))
BEGIN
  DECLARE v_uj INT DEFAULT 0;
  DECLARE v_hiany INT DEFAULT 0;
  DECLARE v_proba INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE CONTINUE HANDLER FOR SQLSTATE '45001' SET v_hiany = 1;
  ujra: LOOP
    IF fn_szamozas_letrehozaskor(pszlatip) = 'I' THEN
      CALL szamlalo_keszit_tip(pszlatip);
    END IF;
    CALL szamozas_kezd();
    SET v_hiany = 0;
    CALL szla_masol(pszla, pszlatip, pn, pfelhasznalo, v_uj);
    IF v_hiany = 0 THEN
      COMMIT;
      LEAVE ujra;
    END IF;
    CALL szamozas_ujra(v_proba);
  END LOOP;
  SELECT v_uj AS szla;
END //

-- Cancels a booked invoice in one transaction that never waits for the
-- online service: its cancelling document of kind "W" is made (quantities
-- negated, marked paid), numbered and booked, and the invoice is marked
-- cancelled (fulfilled, paid). Either all of it is done or nothing. The
-- invoice row stays locked meanwhile, so two workstations cannot cancel it
-- twice. Reporting follows; until it succeeds the cancelling document is
-- listed among the documents to send (vw_pirelkuldendo). Returns one row:
-- the cancelling document's key.
CREATE OR REPLACE PROCEDURE sp_szlasztorno(IN pszla INT, IN pfelhasznalo VARCHAR(15))
BEGIN
  DECLARE v_storno CHAR(1) DEFAULT NULL;
  DECLARE v_konyvelve CHAR(1);
  DECLARE v_tip CHAR(1);
  DECLARE v_uj INT DEFAULT 0;
  DECLARE v_kesz INT DEFAULT 0;
  DECLARE v_hiany INT DEFAULT 0;
  DECLARE v_proba INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE CONTINUE HANDLER FOR SQLSTATE '45001' SET v_hiany = 1;
  CALL jog_kell('szamlazhat');
  ujra: LOOP
    CALL szamlalo_keszit_tip('W');
    CALL szamozas_kezd();
    -- Only this routine marks an invoice cancelled (the header's trigger
    -- asks for the mark), and only with its cancelling document.
    CALL eljaras_jel_be('sztorno');
    SET v_hiany = 0;
    SET v_storno = NULL;
    SELECT storno, konyvelve, szlatip INTO v_storno, v_konyvelve, v_tip
      FROM szla WHERE szla = pszla FOR UPDATE;
    IF v_storno IS NULL THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A bizonylat nem létezik.';
    END IF;
    IF v_storno = 'I' THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A bizonylat már sztornózva lett!';
    END IF;
    IF v_konyvelve <> 'I' THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'A bizonylat még nem lett lezárva, nem sztornózható!';
    END IF;
    IF fn_szlatip_jel(v_tip, 'eredeti_szamla') <> 'I' THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Csak eredeti számla sztornózható!';
    END IF;
    IF (SELECT COUNT(*) FROM szla WHERE eredeti = pszla) > 0 THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'Ebből a számlából már módosítás készült, nem sztornózható.';
    END IF;
    UPDATE szla SET teljesult = 'I', fizetve = 'I', storno = 'I', valtozat = valtozat + 1
      WHERE szla = pszla;
    CALL szla_masol(pszla, 'W', -1, pfelhasznalo, v_uj);
    UPDATE szla SET fizetve = 'I' WHERE szla = v_uj;
    CALL szla_konyvel(v_uj, v_kesz);
    IF v_hiany = 0 THEN
      CALL eljaras_jel_ki('sztorno');
      COMMIT;
      LEAVE ujra;
    END IF;
    CALL szamozas_ujra(v_proba);
  END LOOP;
  SELECT v_uj AS szla;
END //

-- The next delivery-note number from the locked counter row ('#'), never
-- below the highest number in use. Raises 45001 when the row is missing.
CREATE OR REPLACE PROCEDURE szallev_kiad(OUT pszam INT)
BEGIN
  DECLARE v_szam INT DEFAULT NULL;
  DECLARE EXIT HANDLER FOR 1205
    RESIGNAL SET MESSAGE_TEXT = 'A sorozat számlálóját más munkaállomás tartja foglalva.';
  SELECT utolso INTO v_szam FROM szlasorszam
    WHERE szlatip = '#' AND szlabetu = '' AND ev = 0 FOR UPDATE;
  IF v_szam IS NULL THEN
    SIGNAL SQLSTATE '45001'
      SET MESSAGE_TEXT = 'A szállítólevél számlálója még nem létezik.', MYSQL_ERRNO = 45001;
  END IF;
  SET pszam = GREATEST(v_szam, (SELECT COALESCE(MAX(szallev), 0) FROM szla)) + 1;
  UPDATE szlasorszam SET utolso = pszam, utolso_datum = CURDATE()
    WHERE szlatip = '#' AND szlabetu = '' AND ev = 0;
END //

-- Gives a document its delivery-note number in the same transaction that
-- stores it, so a number is never handed out and then lost; a document
-- that has one keeps it. Returns one row: the document's number (0 when
-- the document does not exist).
CREATE OR REPLACE PROCEDURE sp_szallevszam(IN pszla INT)
BEGIN
  DECLARE v_szam INT DEFAULT NULL;
  DECLARE v_hiany INT DEFAULT 0;
  DECLARE v_proba INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  DECLARE CONTINUE HANDLER FOR SQLSTATE '45001' SET v_hiany = 1;
  ujra: LOOP
    CALL szamlalo_keszit('#', '', 0);
    CALL szamozas_kezd();
    SET v_hiany = 0;
    SET v_szam = NULL;
    SELECT szallev INTO v_szam FROM szla WHERE szla = pszla FOR UPDATE;
    IF v_szam = 0 THEN
      CALL szallev_kiad(v_szam);
      IF v_hiany = 0 THEN
        UPDATE szla SET szallev = v_szam WHERE szla = pszla;
      END IF;
    END IF;
    IF v_hiany = 0 THEN
      COMMIT;
      LEAVE ujra;
    END IF;
    CALL szamozas_ujra(v_proba);
  END LOOP;
  SELECT COALESCE(v_szam, 0) AS szallev;
END //

DELIMITER ;

-- The customer's own net price of an item: the item's price at the
-- customer's price level (0 the base price).
CREATE OR REPLACE VIEW vw_getar AS
SELECT u.ugyfel, c.cikkszam,
       CASE u.arkat WHEN 1 THEN c.netto1 WHEN 2 THEN c.netto2 WHEN 3 THEN c.netto3
                    WHEN 4 THEN c.netto4 ELSE c.netto END AS netto
FROM ugyfel u CROSS JOIN cikkszam c;

-- Advance-deduction lines of drafts that still need their advance invoice:
-- a line of an advance item with a negative amount and no link yet. A line
-- leaves the view as soon as its link is stored.
CREATE OR REPLACE VIEW vw_pireleloleg AS
SELECT l.szla, s.ugyfel, l.sor, l.eloleg, l.elolegszla, l.cikkszam_nev, l.db, l.egysar
FROM szla_sor1 l JOIN szla s ON (s.szla = l.szla)
WHERE l.eloleg = 'I' AND l.db * l.egysar < 0 AND l.elolegszla = 0;

-- Lines of booked, not cancelled advance invoices that a deduction can settle.
CREATE OR REPLACE VIEW vw_pirelelolegkeres AS
SELECT s.szla, s.ugyfel, s.szlastr, s.dat_kiadva, l.sor, l.eloleg, l.cikkszam_nev, l.db,
       l.egysar
FROM szla s JOIN szla_sor l ON (l.szla = s.szla)
WHERE s.szlatip = 'E' AND s.konyvelve = 'I' AND s.storno = 'N' AND s.szla > 0;

DELIMITER //

-- Cancels a received invoice, proforma, offer, delivery note or voucher:
-- its draft lines move to the booked table and it is marked cancelled and
-- booked, in one transaction. An invoice of a kind that is cancelled by a
-- cancelling document is cancelled as sp_szlasztorno does it (and its one
-- row names the cancelling document); a modifying document is not
-- cancelled at all.
CREATE OR REPLACE PROCEDURE sp_bizsztorno(IN pszla INT)
BEGIN
  DECLARE v_storno CHAR(1) DEFAULT NULL;
  DECLARE v_tip CHAR(1) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SELECT szlatip INTO v_tip FROM szla WHERE szla = pszla;
  CALL bizonylat_jog_kell(v_tip);
  IF fn_szlatip_jel(v_tip, 'eredeti_szamla') = 'I' THEN
    CALL sp_szlasztorno(pszla, fn_munkamenet_felhasznalo());
  ELSE
    START TRANSACTION;
    SELECT storno, szlatip INTO v_storno, v_tip FROM szla WHERE szla = pszla FOR UPDATE;
    IF v_storno = 'I' THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'A bizonylat már sztornózva lett!';
    END IF;
    -- The kind read again under the lock: a draft's kind may have changed.
    IF fn_szlatip_jel(v_tip, 'eredeti_szamla') = 'I' OR fn_szlatip_jel(v_tip, 'modosito') = 'I' THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'Ez a bizonylat csak sztornó számlával sztornózható.';
    END IF;
    IF v_storno IS NOT NULL THEN
      CALL szla_sorok_atmozgat(pszla);
      CALL eljaras_jel_be('bizonylat');
      UPDATE szla SET storno = 'I', konyvelve = 'I', valtozat = valtozat + 1
        WHERE szla = pszla;
      CALL eljaras_jel_ki('bizonylat');
    END IF;
    COMMIT;
  END IF;
END //

DELIMITER ;

-- A booked document is final, whoever writes to the database: its key
-- and its lines cannot change, and of its header only the columns that
-- fn_konyvelt_valtozhat names may: payment state, report state, marks,
-- print count, remarks, the fulfilled and cancelled marks (never taken
-- back), the change counter, a delivery-note number not given yet, and the
-- dates of kind "K", whose dates stay editable. Every other column is
-- compared by the header's trigger: texts as bytes (an empty text and none
-- count as the same), numbers and dates by value (a test changes every
-- column outside the list on its own). A line's header is read under a shared
-- lock (a statement that reads szla itself may still write lines), so a
-- line written while another workstation books the document waits and then
-- sees it booked. A stored PDF copy of a booked document is kept as it is.
--
-- Two changes only a routine makes, which marks its own transaction in
-- eljaras_jel (a table the program's role cannot write): a booked invoice
-- (or one booked by the same statement) marked cancelled (sp_szlasztorno,
-- with its cancelling document) and an item code renamed in booked lines
-- (sp_cikkszamjavit).
DROP TRIGGER IF EXISTS szla_konyvelt_modosit;
DROP TRIGGER IF EXISTS szla_konyvelt_torol;
DROP TRIGGER IF EXISTS szla_sor_uj;
DROP TRIGGER IF EXISTS szla_sor_modosit;
DROP TRIGGER IF EXISTS szla_sor_torol;
DROP TRIGGER IF EXISTS szla_sor1_uj;
DROP TRIGGER IF EXISTS szla_sor1_modosit;
DROP TRIGGER IF EXISTS szla_sor1_torol;
DROP TRIGGER IF EXISTS szla_pdf_uj;
DROP TRIGGER IF EXISTS szla_pdf_modosit;
DROP TRIGGER IF EXISTS szla_pdf_torol;
DROP FUNCTION IF EXISTS fn_cikk_atszamozva;

DELIMITER //

-- The header columns of a booked document that may still change (see
-- above); the trigger compares all the others.
CREATE OR REPLACE FUNCTION fn_konyvelt_valtozhat(poszlop VARCHAR(64)) RETURNS TINYINT
  DETERMINISTIC NO SQL
BEGIN
  RETURN poszlop IN (
    -- state
    'konyvelve', 'storno', 'teljesult', 'valtozat',
    -- payment
    'fizetve', 'dat_fizetve', 'penzfizetve', 'fizbiz', 'penztarbiz',
    -- report state
    'kellpirel', 'nav1', 'nav2', 'trid', 'pirelido', 'kesz', 'dat_konyvelve_utc',
    -- marks and print count
    'jelolve', 'kuldve', 'figyelmeztet', 'figy_szoveg', 'nyomtatva',
    -- remarks
    'megjegyzes', 'hmegj',
    -- given once (szallev) or for kind "K" only (the dates)
    'szallev', 'dat_kiadva', 'dat_szallhat', 'dat_fizhat');
END //

-- Whether the routine named by the mark runs in this connection's
-- transaction (eljaras_jel_be .. eljaras_jel_ki).
CREATE OR REPLACE FUNCTION fn_eljaras_jel(pjel VARCHAR(20)) RETURNS TINYINT
  NOT DETERMINISTIC READS SQL DATA
BEGIN
  RETURN EXISTS (SELECT 1 FROM eljaras_jel WHERE kapcsolat = CONNECTION_ID() AND jel = pjel);
END //

-- Marks the caller's transaction; the mark is removed before the routine
-- returns (or rolled back with it), so it is never committed: a routine
-- called outside a transaction opens its own before it sets a mark, as a
-- mark committed on its own would let the same connection number write
-- around the rules on every node of a cluster, and after a crash.
-- A statement the client gave a time limit is refused before any mark: the
-- limit may end the routine between two of its steps, where no handler
-- runs, and leave the mark in the client's open transaction.
CREATE OR REPLACE PROCEDURE eljaras_jel_be(IN pjel VARCHAR(20))
  MODIFIES SQL DATA
BEGIN
  IF @@max_statement_time <> 0 THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Ez a művelet időkorláttal (max_statement_time) nem futtatható.';
  END IF;
  IF @@in_transaction = 0 THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Belső hiba: eljárásjel tranzakción kívül.';
  END IF;
  INSERT IGNORE INTO eljaras_jel (kapcsolat, jel) VALUES (CONNECTION_ID(), pjel);
END //

-- A removal cut short (the client's statement ran out of its time just
-- then, or was killed) must not leave the mark to the client's next
-- statement: the transaction is rolled back instead, and its marks, never
-- committed, go with it.
CREATE OR REPLACE PROCEDURE eljaras_jel_ki(IN pjel VARCHAR(20))
  MODIFIES SQL DATA
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    ROLLBACK;
    RESIGNAL;
  END;
  DELETE FROM eljaras_jel WHERE kapcsolat = CONNECTION_ID() AND jel = pjel;
END //

-- Refuses the change of a line of a booked document. The insert and
-- delete triggers, which run once per line of every document written or
-- booked, do the same read in their own body, without a routine call.
CREATE OR REPLACE PROCEDURE szla_sor_ellenoriz(IN pszla INT)
BEGIN
  DECLARE v_konyvelve CHAR(1) DEFAULT NULL;
  SELECT konyvelve INTO v_konyvelve FROM szla WHERE szla = pszla LOCK IN SHARE MODE;
  IF v_konyvelve = 'I' THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Könyvelt bizonylat tételei nem módosíthatók.';
  END IF;
END //

CREATE TRIGGER szla_konyvelt_modosit BEFORE UPDATE ON szla FOR EACH ROW
BEGIN
  IF OLD.konyvelve = 'I' THEN
    IF NEW.konyvelve <> 'I' OR (OLD.storno = 'I' AND NEW.storno <> 'I') THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'Könyvelt bizonylat könyvelése és sztornója nem vonható vissza.';
    END IF;
    IF NOT (
        NEW.szla <=> OLD.szla
        AND BINARY COALESCE(NEW.szlatip, '') = BINARY COALESCE(OLD.szlatip, '')
        AND NEW.szlaszam <=> OLD.szlaszam
        AND BINARY COALESCE(NEW.szlabetu, '') = BINARY COALESCE(OLD.szlabetu, '')
        AND BINARY COALESCE(NEW.szlastr, '') = BINARY COALESCE(OLD.szlastr, '')
        AND NEW.ugyfel <=> OLD.ugyfel
        AND BINARY COALESCE(NEW.fa, '') = BINARY COALESCE(OLD.fa, '')
        AND BINARY COALESCE(NEW.afas, '') = BINARY COALESCE(OLD.afas, '')
        AND BINARY COALESCE(NEW.am, '') = BINARY COALESCE(OLD.am, '')
        AND BINARY COALESCE(NEW.nemkellafaterhat, '') = BINARY COALESCE(OLD.nemkellafaterhat, '')
        AND NEW.eredeti <=> OLD.eredeti
        AND BINARY COALESCE(NEW.eredetistr, '') = BINARY COALESCE(OLD.eredetistr, '')
        AND NEW.modositdb <=> OLD.modositdb
        AND BINARY COALESCE(NEW.elozmenynelkul, '') = BINARY COALESCE(OLD.elozmenynelkul, '')
        AND BINARY COALESCE(NEW.felhasznalo, '') = BINARY COALESCE(OLD.felhasznalo, '')
        AND BINARY COALESCE(NEW.alkalmazott, '') = BINARY COALESCE(OLD.alkalmazott, '')
        AND BINARY COALESCE(NEW.host, '') = BINARY COALESCE(OLD.host, '')
        AND NEW.telephely <=> OLD.telephely AND NEW.letrehozva <=> OLD.letrehozva
        AND NEW.dat_eloleg <=> OLD.dat_eloleg AND NEW.dat_konyvelve <=> OLD.dat_konyvelve
        AND NEW.netto <=> OLD.netto AND NEW.afa <=> OLD.afa AND NEW.brutto <=> OLD.brutto
        AND NEW.afaft <=> OLD.afaft AND NEW.kedvezmeny <=> OLD.kedvezmeny
        AND BINARY COALESCE(NEW.vat, '') = BINARY COALESCE(OLD.vat, '')
        AND NEW.vatszorzo <=> OLD.vatszorzo AND NEW.eloleg <=> OLD.eloleg AND NEW.tm <=> OLD.tm
        AND NEW.kerek <=> OLD.kerek AND NEW.fiztip <=> OLD.fiztip
        AND BINARY COALESCE(NEW.fiztip_nev, '') = BINARY COALESCE(OLD.fiztip_nev, '')
        AND NEW.szlaimpid <=> OLD.szlaimpid
        AND BINARY COALESCE(NEW.ugyfel_nev, '') = BINARY COALESCE(OLD.ugyfel_nev, '')
        AND BINARY COALESCE(NEW.szla_orsz, '') = BINARY COALESCE(OLD.szla_orsz, '')
        AND BINARY COALESCE(NEW.szla_irsz, '') = BINARY COALESCE(OLD.szla_irsz, '')
        AND BINARY COALESCE(NEW.szla_varos, '') = BINARY COALESCE(OLD.szla_varos, '')
        AND BINARY COALESCE(NEW.szla_kerulet, '') = BINARY COALESCE(OLD.szla_kerulet, '')
        AND BINARY COALESCE(NEW.szla_cim, '') = BINARY COALESCE(OLD.szla_cim, '')
        AND BINARY COALESCE(NEW.szla_kozterulet, '') = BINARY COALESCE(OLD.szla_kozterulet, '')
        AND BINARY COALESCE(NEW.szla_hazszam, '') = BINARY COALESCE(OLD.szla_hazszam, '')
        AND BINARY COALESCE(NEW.szla_epulet, '') = BINARY COALESCE(OLD.szla_epulet, '')
        AND BINARY COALESCE(NEW.szla_lepcsohaz, '') = BINARY COALESCE(OLD.szla_lepcsohaz, '')
        AND BINARY COALESCE(NEW.szla_szint, '') = BINARY COALESCE(OLD.szla_szint, '')
        AND BINARY COALESCE(NEW.szla_ajto, '') = BINARY COALESCE(OLD.szla_ajto, '')
        AND BINARY COALESCE(NEW.szla_hrsz, '') = BINARY COALESCE(OLD.szla_hrsz, '')
        AND BINARY COALESCE(NEW.ugyfcimnev, '') = BINARY COALESCE(OLD.ugyfcimnev, '')
        AND BINARY COALESCE(NEW.ugyfcim, '') = BINARY COALESCE(OLD.ugyfcim, '')
        AND BINARY COALESCE(NEW.adoszam, '') = BINARY COALESCE(OLD.adoszam, '')
        AND BINARY COALESCE(NEW.adoszam2, '') = BINARY COALESCE(OLD.adoszam2, '')
        AND BINARY COALESCE(NEW.kozadoszam, '') = BINARY COALESCE(OLD.kozadoszam, '')
        AND BINARY COALESCE(NEW.idegenadoszam, '') = BINARY COALESCE(OLD.idegenadoszam, '')
        AND BINARY COALESCE(NEW.engedelyszam, '') = BINARY COALESCE(OLD.engedelyszam, '')
        AND BINARY COALESCE(NEW.bankszamla, '') = BINARY COALESCE(OLD.bankszamla, '')
        AND BINARY COALESCE(NEW.maganszemely, '') = BINARY COALESCE(OLD.maganszemely, '')
        AND NEW.arkat <=> OLD.arkat
        AND BINARY COALESCE(NEW.kellszallcim, '') = BINARY COALESCE(OLD.kellszallcim, '')
        AND BINARY COALESCE(NEW.ttulajdonos, '') = BINARY COALESCE(OLD.ttulajdonos, '')
        AND BINARY COALESCE(NEW.tirsz, '') = BINARY COALESCE(OLD.tirsz, '')
        AND BINARY COALESCE(NEW.tvaros, '') = BINARY COALESCE(OLD.tvaros, '')
        AND BINARY COALESCE(NEW.tkerulet, '') = BINARY COALESCE(OLD.tkerulet, '')
        AND BINARY COALESCE(NEW.tcim, '') = BINARY COALESCE(OLD.tcim, '')
        AND BINARY COALESCE(NEW.tkozterulet, '') = BINARY COALESCE(OLD.tkozterulet, '')
        AND BINARY COALESCE(NEW.thazszam, '') = BINARY COALESCE(OLD.thazszam, '')
        AND BINARY COALESCE(NEW.tepulet, '') = BINARY COALESCE(OLD.tepulet, '')
        AND BINARY COALESCE(NEW.tlepcsohaz, '') = BINARY COALESCE(OLD.tlepcsohaz, '')
        AND BINARY COALESCE(NEW.tszint, '') = BINARY COALESCE(OLD.tszint, '')
        AND BINARY COALESCE(NEW.tajto, '') = BINARY COALESCE(OLD.tajto, '')
        AND BINARY COALESCE(NEW.thrsz, '') = BINARY COALESCE(OLD.thrsz, '')
        AND BINARY COALESCE(NEW.tadoszam, '') = BINARY COALESCE(OLD.tadoszam, '')
        AND BINARY COALESCE(NEW.tkozadoszam, '') = BINARY COALESCE(OLD.tkozadoszam, '')
        AND BINARY COALESCE(NEW.tbank, '') = BINARY COALESCE(OLD.tbank, '')
        AND BINARY COALESCE(NEW.swift, '') = BINARY COALESCE(OLD.swift, '')
        AND BINARY COALESCE(NEW.iban, '') = BINARY COALESCE(OLD.iban, '')
        AND BINARY COALESCE(NEW.tvallig, '') = BINARY COALESCE(OLD.tvallig, '')
        AND BINARY COALESCE(NEW.tvallignev, '') = BINARY COALESCE(OLD.tvallignev, '')
        AND BINARY COALESCE(NEW.tkata, '') = BINARY COALESCE(OLD.tkata, '')
        AND BINARY COALESCE(NEW.tegyeni, '') = BINARY COALESCE(OLD.tegyeni, '')
        AND BINARY COALESCE(NEW.telephely1, '') = BINARY COALESCE(OLD.telephely1, '')
        AND BINARY COALESCE(NEW.telephely2, '') = BINARY COALESCE(OLD.telephely2, '')
        AND BINARY COALESCE(NEW.mozgaz, '') = BINARY COALESCE(OLD.mozgaz, '')
        AND BINARY COALESCE(NEW.vantermdij, '') = BINARY COALESCE(OLD.vantermdij, '')
        AND BINARY COALESCE(NEW.penzforgelsz, '') = BINARY COALESCE(OLD.penzforgelsz, '')
        AND BINARY COALESCE(NEW.onszamla, '') = BINARY COALESCE(OLD.onszamla, '')
        AND BINARY COALESCE(NEW.idoszakoselszamolas, '') = BINARY COALESCE(OLD.idoszakoselszamolas, '')
        AND BINARY COALESCE(NEW.idoszak_tol, '') = BINARY COALESCE(OLD.idoszak_tol, '')
        AND BINARY COALESCE(NEW.idoszak_ig, '') = BINARY COALESCE(OLD.idoszak_ig, '')
        AND BINARY COALESCE(NEW.honap, '') = BINARY COALESCE(OLD.honap, '')
        AND BINARY COALESCE(NEW.vanfizetendo, '') = BINARY COALESCE(OLD.vanfizetendo, '')
        AND NEW.afatipus <=> OLD.afatipus
        AND BINARY COALESCE(NEW.rendelesszam, '') = BINARY COALESCE(OLD.rendelesszam, '')
        AND BINARY COALESCE(NEW.szerzodesszam, '') = BINARY COALESCE(OLD.szerzodesszam, '')
        AND BINARY COALESCE(NEW.rendszam, '') = BINARY COALESCE(OLD.rendszam, '')
        AND BINARY COALESCE(NEW.termdijszoveg, '') = BINARY COALESCE(OLD.termdijszoveg, '')
        AND BINARY COALESCE(NEW.vateuszoveg, '') = BINARY COALESCE(OLD.vateuszoveg, '')
        AND NEW.szlamodadat <=> OLD.szlamodadat
        AND BINARY COALESCE(NEW.szlamodadat_nev, '') = BINARY COALESCE(OLD.szlamodadat_nev, '')
        AND BINARY COALESCE(NEW.helyesertek, '') = BINARY COALESCE(OLD.helyesertek, '')
        AND BINARY COALESCE(NEW.termekdij_szlas_atvallalasin, '') = BINARY COALESCE(OLD.termekdij_szlas_atvallalasin, '')
        AND NEW.termekdij_szlas_atvallalas <=> OLD.termekdij_szlas_atvallalas
        AND BINARY COALESCE(NEW.termekdij_szerzes_atvallalas, '') = BINARY COALESCE(OLD.termekdij_szerzes_atvallalas, '')
        AND BINARY COALESCE(NEW.bekezdes_pontja, '') = BINARY COALESCE(OLD.bekezdes_pontja, '')
        AND BINARY COALESCE(NEW.bekezdes_alpontja, '') = BINARY COALESCE(OLD.bekezdes_alpontja, '')
        AND BINARY COALESCE(NEW.vissz_igeny, '') = BINARY COALESCE(OLD.vissz_igeny, '')
        AND BINARY COALESCE(NEW.kot_szla, '') = BINARY COALESCE(OLD.kot_szla, '')
        AND NEW.kot_szla_kelte <=> OLD.kot_szla_kelte
        AND BINARY COALESCE(NEW.kotelezett_neve, '') = BINARY COALESCE(OLD.kotelezett_neve, '')
        AND BINARY COALESCE(NEW.kotelezett_adoszama, '') = BINARY COALESCE(OLD.kotelezett_adoszama, '')
        AND BINARY COALESCE(NEW.kt_irsz, '') = BINARY COALESCE(OLD.kt_irsz, '')
        AND BINARY COALESCE(NEW.kt_varos, '') = BINARY COALESCE(OLD.kt_varos, '')
        AND BINARY COALESCE(NEW.kt_kerulet, '') = BINARY COALESCE(OLD.kt_kerulet, '')
        AND BINARY COALESCE(NEW.kt_cim, '') = BINARY COALESCE(OLD.kt_cim, '')
        AND BINARY COALESCE(NEW.kt_kozterulet, '') = BINARY COALESCE(OLD.kt_kozterulet, '')
        AND BINARY COALESCE(NEW.kt_hazszam, '') = BINARY COALESCE(OLD.kt_hazszam, '')
        AND BINARY COALESCE(NEW.kt_epulet, '') = BINARY COALESCE(OLD.kt_epulet, '')
        AND BINARY COALESCE(NEW.kt_lepcsohaz, '') = BINARY COALESCE(OLD.kt_lepcsohaz, '')
        AND BINARY COALESCE(NEW.kt_szint, '') = BINARY COALESCE(OLD.kt_szint, '')
        AND BINARY COALESCE(NEW.kt_ajto, '') = BINARY COALESCE(OLD.kt_ajto, '')
        AND BINARY COALESCE(NEW.csomszer_forg_hoz, '') = BINARY COALESCE(OLD.csomszer_forg_hoz, '')
        AND NEW.termek_dij <=> OLD.termek_dij
        AND BINARY COALESCE(NEW.reszenkent_forg_hoz, '') = BINARY COALESCE(OLD.reszenkent_forg_hoz, '')
        AND BINARY COALESCE(NEW.vevo_nyilatkozat, '') = BINARY COALESCE(OLD.vevo_nyilatkozat, '')
        AND BINARY COALESCE(NEW.vevo_nem_fizet, '') = BINARY COALESCE(OLD.vevo_nem_fizet, '')
        AND BINARY COALESCE(NEW.iktatott_idoszak, '') = BINARY COALESCE(OLD.iktatott_idoszak, '')
        AND BINARY COALESCE(NEW.reklam_papirin, '') = BINARY COALESCE(OLD.reklam_papirin, '')
        AND NEW.reklam_papir <=> OLD.reklam_papir
        AND BINARY COALESCE(NEW.jovedeki_vamtarifa, '') = BINARY COALESCE(OLD.jovedeki_vamtarifa, '')
        AND BINARY COALESCE(NEW.jov_eng_ker, '') = BINARY COALESCE(OLD.jov_eng_ker, '')
        AND BINARY COALESCE(NEW.jov_eng_keresk_jov_ert, '') = BINARY COALESCE(OLD.jov_eng_keresk_jov_ert, '')
        AND BINARY COALESCE(NEW.eng_szam, '') = BINARY COALESCE(OLD.eng_szam, '')
        AND BINARY COALESCE(NEW.vevo_szam, '') = BINARY COALESCE(OLD.vevo_szam, '')
        AND BINARY COALESCE(NEW.energia_adoin, '') = BINARY COALESCE(OLD.energia_adoin, '')
        AND NEW.energia_ado <=> OLD.energia_ado
        AND BINARY COALESCE(NEW.csomagk_jovedeki_adoin, '') = BINARY COALESCE(OLD.csomagk_jovedeki_adoin, '')
        AND NEW.csomagk_jovedeki_ado <=> OLD.csomagk_jovedeki_ado
        AND BINARY COALESCE(NEW.eng_import_adoin, '') = BINARY COALESCE(OLD.eng_import_adoin, '')
        AND NEW.eng_import_ado <=> OLD.eng_import_ado
        AND BINARY COALESCE(NEW.nem_jov_eng_keresk_szla, '') = BINARY COALESCE(OLD.nem_jov_eng_keresk_szla, '')
        AND BINARY COALESCE(NEW.jov_eng_keresk_szla, '') = BINARY COALESCE(OLD.jov_eng_keresk_szla, '')
        AND BINARY COALESCE(NEW.import_vamtarifa, '') = BINARY COALESCE(OLD.import_vamtarifa, '')
        AND BINARY COALESCE(NEW.neta, '') = BINARY COALESCE(OLD.neta, '')
        AND BINARY COALESCE(NEW.adoment_hiv, '') = BINARY COALESCE(OLD.adoment_hiv, '')
        AND BINARY COALESCE(NEW.szlastr_kozos, '') = BINARY COALESCE(OLD.szlastr_kozos, ''))
      OR (OLD.szlatip <> 'K' AND NOT (NEW.dat_kiadva <=> OLD.dat_kiadva
        AND NEW.dat_szallhat <=> OLD.dat_szallhat AND NEW.dat_fizhat <=> OLD.dat_fizhat))
      OR (OLD.szallev <> 0 AND NOT NEW.szallev <=> OLD.szallev)
    THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'Könyvelt bizonylat adatai nem módosíthatók.';
    END IF;
  END IF;
  IF NEW.storno = 'I' AND OLD.storno <> 'I' AND 'I' IN (OLD.konyvelve, NEW.konyvelve)
     AND (fn_szlatip_jel(OLD.szlatip, 'eredeti_szamla') = 'I'
          OR fn_szlatip_jel(OLD.szlatip, 'modosito') = 'I')
     AND NOT fn_eljaras_jel('sztorno') THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Ez a bizonylat csak sztornó számlával sztornózható.';
  END IF;
END //

CREATE TRIGGER szla_konyvelt_torol BEFORE DELETE ON szla FOR EACH ROW
BEGIN
  IF OLD.konyvelve = 'I' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Könyvelt bizonylat nem törölhető.';
  END IF;
END //

-- A line goes into szla_sor while its document is being booked, so the
-- header's currency and rate read here are the booked document's: the
-- trigger keeps the line's forint net and VAT by the rule of
-- vw_sorosszeg_teljes (its expressions and types, so the same values). An
-- amount past the width of the column is left empty: its document's totals
-- routine refuses such a document, and the booking is rolled back. A line
-- whose header is not there (a backup coming back puts the lines in before
-- the headers) keeps the amounts it brings.
--
-- Booked lines are put in on a program account only by the booking
-- routines, under the document mark (2510_bizonylat_jogok.sql): checked in
-- this one trigger of the line, and the connection's mark row read in the
-- same statement as the header, so a line the booking moves runs one
-- statement for both. Without the header (no row read) the line counts as
-- unmarked.
CREATE TRIGGER szla_sor_uj BEFORE INSERT ON szla_sor FOR EACH ROW
BEGIN
  DECLARE v_konyvelve CHAR(1) DEFAULT NULL;
  DECLARE v_jel TINYINT DEFAULT 0;
  DECLARE v_arfolyam DECIMAL(12,6);
  DECLARE v_tizedes TINYINT;
  DECLARE v_alap DECIMAL(65,2);
  DECLARE v_afa DECIMAL(65,2);
  -- The mark also goes into @pennar_sor_jel, in the same statement, for the
  -- line's sums trigger (szla_sor_osszeg_uj), which runs right after this
  -- one for the same line: set for every line whose header is there, so
  -- nothing a client left in the variable counts (a line without its
  -- header adds no sums whatever the variable says).
  SELECT konyvelve,
      @pennar_sor_jel := EXISTS (SELECT 1 FROM eljaras_jel
                                 WHERE kapcsolat = CONNECTION_ID() AND jel = 'bizonylat'),
      IF(vat IN ('', 'HUF') OR vatszorzo <= 0, 1, vatszorzo), IF(vat IN ('', 'HUF'), 0, 2)
    INTO v_konyvelve, v_jel, v_arfolyam, v_tizedes
    FROM szla WHERE szla = NEW.szla LOCK IN SHARE MODE;
  IF NOT v_jel OR v_konyvelve = 'I' THEN
    IF NOT v_jel AND fn_program_fiok() THEN
      CALL bizonylat_konyvelt_kell();
    END IF;
    IF v_konyvelve = 'I' THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'Könyvelt bizonylat tételei nem módosíthatók.';
    END IF;
  END IF;
  -- The amount and its VAT in the document's currency, each in a variable
  -- of the rule's type (DECIMAL(65,2)); the net is the amount, less the VAT
  -- for a gross price; each is taken at the rate in forints unless the rate
  -- is 1. Every step runs once per line of every booking: a step of a few
  -- terms costs less than one long expression that repeats them (each term
  -- is set up again whenever the trigger runs), so the gross and the net
  -- price take a branch each rather than a choice in every step.
  IF v_konyvelve IS NOT NULL THEN
    IF NEW.bruttoalap = 'I' THEN
      SET v_alap = ROUND(NEW.db * NEW.brutto, v_tizedes);
      SET v_afa = ROUND(v_alap * NEW.afakulcs / (100 + NEW.afakulcs), v_tizedes);
      SET v_alap = v_alap - v_afa;
    ELSE
      SET v_alap = ROUND(NEW.db * NEW.egysar, v_tizedes);
      SET v_afa = ROUND(v_alap * NEW.afakulcs * 0.01, v_tizedes);
    END IF;
    IF NOT (v_arfolyam <=> 1) THEN
      SET v_alap = ROUND(v_alap * v_arfolyam, 2), v_afa = ROUND(v_afa * v_arfolyam, 2);
    END IF;
    SET NEW.sornettoft = IF(ABS(v_alap) < 10000000000000000, v_alap, NULL),
      NEW.sorafaft = IF(ABS(v_afa) < 10000000000000000, v_afa, NULL);
  END IF;
END //

CREATE TRIGGER szla_sor_modosit BEFORE UPDATE ON szla_sor FOR EACH ROW
BEGIN
  -- Outside the item renumbering only the job number of a booked line may
  -- change (lines are moved between jobs in the job costing).
  IF NOT (fn_eljaras_jel('atszamoz')
      OR (NEW.cikkszam <=> OLD.cikkszam
      AND NEW.szla <=> OLD.szla AND NEW.sor <=> OLD.sor
      AND NEW.cikkszam_nev <=> OLD.cikkszam_nev AND NEW.megjegyzes <=> OLD.megjegyzes
      AND NEW.megj2 <=> OLD.megj2 AND NEW.db <=> OLD.db AND NEW.egysar <=> OLD.egysar
      AND NEW.netto <=> OLD.netto AND NEW.afa <=> OLD.afa AND NEW.brutto <=> OLD.brutto
      AND NEW.ajanlottar <=> OLD.ajanlottar AND NEW.afakod <=> OLD.afakod
      AND NEW.afakulcs <=> OLD.afakulcs AND NEW.vtsz <=> OLD.vtsz
      AND NEW.kodtipus <=> OLD.kodtipus AND NEW.mert <=> OLD.mert AND NEW.tm <=> OLD.tm
      AND NEW.tipus <=> OLD.tipus AND NEW.datum <=> OLD.datum AND NEW.suly <=> OLD.suly
      AND NEW.eloleg <=> OLD.eloleg AND NEW.elolegszla <=> OLD.elolegszla
      AND NEW.adattorlokod <=> OLD.adattorlokod AND NEW.mozgaz <=> OLD.mozgaz
      AND NEW.bruttoalap <=> OLD.bruttoalap AND NEW.szolgaltatas <=> OLD.szolgaltatas
      -- The kept forint amounts are final once written; an older line's
      -- empty ones are filled by the upgrade that added them.
      AND (OLD.sornettoft IS NULL OR NEW.sornettoft <=> OLD.sornettoft)
      AND (OLD.sorafaft IS NULL OR NEW.sorafaft <=> OLD.sorafaft))) THEN
    CALL szla_sor_ellenoriz(OLD.szla);
    IF NEW.szla <> OLD.szla THEN
      CALL szla_sor_ellenoriz(NEW.szla);
    END IF;
  END IF;
END //

CREATE TRIGGER szla_sor_torol BEFORE DELETE ON szla_sor FOR EACH ROW
BEGIN
  DECLARE v_konyvelve CHAR(1) DEFAULT NULL;
  SELECT konyvelve INTO v_konyvelve FROM szla WHERE szla = OLD.szla LOCK IN SHARE MODE;
  IF v_konyvelve = 'I' THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Könyvelt bizonylat tételei nem módosíthatók.';
  END IF;
END //

-- A draft line is put in and removed on a program account only under the
-- document mark (2510_bizonylat_jogok.sql), by the routines that asked the
-- user's right to the document's kind once for the whole work: the lines'
-- writer (szla_sorok_beir, szla_sor_hozzaad), the line's removal
-- (sp_sortorol), the copies and the booking. Any other insert or delete of
-- a program account is refused, so no call into the rights chain stands
-- here: the tables that chain could read are not opened for every
-- statement that writes draft lines. Under the mark a line reads the mark
-- alone: the routines hold the header and refuse a booked or missing one
-- themselves (the lines' writer and the single line's insert lock it and
-- look; the copies and the new document write under a header they have just
-- made), so only a write without the mark reads the header. The database's
-- administrator (loading a backup, a repair) is not asked.
CREATE TRIGGER szla_sor1_uj BEFORE INSERT ON szla_sor1 FOR EACH ROW
BEGIN
  DECLARE v_konyvelve CHAR(1) DEFAULT NULL;
  IF NOT EXISTS (SELECT 1 FROM eljaras_jel
                 WHERE kapcsolat = CONNECTION_ID() AND jel = 'bizonylat') THEN
    SELECT konyvelve INTO v_konyvelve FROM szla WHERE szla = NEW.szla LOCK IN SHARE MODE;
    IF v_konyvelve = 'I' THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'Könyvelt bizonylat tételei nem módosíthatók.';
    END IF;
    IF fn_program_fiok() THEN
      CALL bizonylat_sor1_jel_kell();
    END IF;
  END IF;
  -- A draft line copied from a booked one does not keep its forint amounts.
  SET NEW.sornettoft = NULL, NEW.sorafaft = NULL;
END //

CREATE TRIGGER szla_sor1_modosit BEFORE UPDATE ON szla_sor1 FOR EACH ROW
BEGIN
  IF NOT fn_eljaras_jel('atszamoz') THEN
    CALL szla_sor_ellenoriz(OLD.szla);
    IF NEW.szla <> OLD.szla THEN
      CALL szla_sor_ellenoriz(NEW.szla);
    END IF;
  END IF;
END //

-- A draft line's removal under the mark reads the mark alone: its two
-- removers hold the header and know it is not booked (the line's removal
-- locks it and looks; the booking's move removes only after the same lines
-- went into the booked table, whose trigger read the header with a lock),
-- so the header is read only for a removal without the mark.
CREATE TRIGGER szla_sor1_torol BEFORE DELETE ON szla_sor1 FOR EACH ROW
BEGIN
  DECLARE v_konyvelve CHAR(1) DEFAULT NULL;
  IF NOT EXISTS (SELECT 1 FROM eljaras_jel
                 WHERE kapcsolat = CONNECTION_ID() AND jel = 'bizonylat') THEN
    SELECT konyvelve INTO v_konyvelve FROM szla WHERE szla = OLD.szla LOCK IN SHARE MODE;
    IF v_konyvelve = 'I' THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = 'Könyvelt bizonylat tételei nem módosíthatók.';
    END IF;
    IF fn_program_fiok() THEN
      CALL bizonylat_sor1_jel_kell();
    END IF;
  END IF;
END //

-- The stored PDF copy of a booked document: a first copy may be stored,
-- never replaced, moved or removed. Pszla: the copy's document (0: none);
-- pmasik: 1 when the document already has a copy.
CREATE OR REPLACE PROCEDURE szla_pdf_ellenoriz(IN pszla INT, IN pmasik TINYINT)
BEGIN
  DECLARE v_konyvelve CHAR(1) DEFAULT NULL;
  SELECT konyvelve INTO v_konyvelve FROM szla WHERE szla = pszla LOCK IN SHARE MODE;
  IF v_konyvelve = 'I' AND pmasik THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Könyvelt bizonylat tárolt PDF másolata nem cserélhető.';
  END IF;
END //

CREATE TRIGGER szla_pdf_uj BEFORE INSERT ON szla_pdf FOR EACH ROW
BEGIN
  CALL szla_pdf_ellenoriz(NEW.szla, EXISTS (SELECT 1 FROM szla_pdf WHERE szla = NEW.szla));
END //

CREATE TRIGGER szla_pdf_modosit BEFORE UPDATE ON szla_pdf FOR EACH ROW
BEGIN
  CALL szla_pdf_ellenoriz(OLD.szla, 1);
  CALL szla_pdf_ellenoriz(NEW.szla, 1);
END //

CREATE TRIGGER szla_pdf_torol BEFORE DELETE ON szla_pdf FOR EACH ROW
BEGIN
  CALL szla_pdf_ellenoriz(OLD.szla, 1);
END //

DELIMITER ;
