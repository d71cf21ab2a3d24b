-- Rights held by the document tables. Every write of a document's header
-- (szla) and every change of its draft lines (szla_sor1) on one of the
-- program's accounts asks what the document routines ask
-- (bizonylat_jog_kell): the right of the user logged in on the connection
-- to the document's kind, as szlatip names it; with logins off every
-- connection holds every right. Booked rows are written only by the
-- booking and cancelling routines (mark 'bizonylat'), whoever is logged in:
-- a booked header or line is not inserted, and a draft is not marked
-- booked, by any other statement of a program account; a draft closed as
-- cancelled (an expired offer) is the exception, with the kind's right.
-- Draft lines are put in and removed only by the document routines, under
-- the same mark after they asked the kind's right once (the lines' own
-- triggers refuse any other insert or delete of a program account).
--
-- Cheap per row: a routine that asked the kind's right once for the whole
-- document (the lines' writer, the booking) marks its statements with
-- 'bizonylat', and the triggers see the mark (one read of the
-- connection's mark row, which the role cannot write) instead of asking
-- again line by line. The checks of a line's insert and of a draft line's
-- delete, which the document routines run for every line, stand in the
-- lines' own triggers (szla_sor_uj, szla_sor1_uj, szla_sor1_torol of
-- 1400_bizonylat_eljarasok.sql), so such a line runs one trigger, not two;
-- those hold no call into the rights chain, so a statement that writes
-- lines does not open the tables the chain reads. The payment routines ('kifizet'), the cancel
-- ('sztorno'), the voucher number ('penztarbiz') and the item renumbering
-- ('atszamoz') check their own rights.
--
-- Of a booked header the payment reference (fizbiz) changes only through
-- the payment routines, or in the editor of a kind whose booked documents
-- stay editable ("K"); the cash voucher's number (penztarbiz) only through
-- sp_penztarbiz. A refused write answers as jog_kell does: SQLSTATE
-- 42000, error 1142.

DELIMITER //

-- Refuses a write of a document of kind Tip on a program account unless
-- the user logged in holds the kind's right; the database's administrator
-- (installing, upgrading, restoring a backup) is not asked.
CREATE OR REPLACE PROCEDURE bizonylat_tabla_jog_kell(IN ptip CHAR(1))
  READS SQL DATA
BEGIN
  IF fn_belepes_kell() AND fn_program_fiok() THEN
    CALL bizonylat_jog_kell(ptip);
  END IF;
END //

-- The kind's right for a line of document Pszla (its header's kind).
CREATE OR REPLACE PROCEDURE bizonylat_sor_jog_kell(IN pszla INT)
  READS SQL DATA
BEGIN
  IF fn_belepes_kell() AND fn_program_fiok() THEN
    CALL bizonylat_jog_kell((SELECT szlatip FROM szla WHERE szla = pszla));
  END IF;
END //

-- A booked row written outside the booking routines.
CREATE OR REPLACE PROCEDURE bizonylat_konyvelt_kell()
  NO SQL
BEGIN
  SIGNAL SQLSTATE '42000' SET MYSQL_ERRNO = 1142,
    MESSAGE_TEXT = 'Könyvelt bizonylatot csak a könyvelés írhat.';
END //

-- A draft line put in or removed outside the document routines.
CREATE OR REPLACE PROCEDURE bizonylat_sor1_jel_kell()
  NO SQL
BEGIN
  SIGNAL SQLSTATE '42000' SET MYSQL_ERRNO = 1142,
    MESSAGE_TEXT = 'Bizonylat tételét csak a bizonylat eljárásai vehetik fel vagy törölhetik.';
END //

-- The triggers read the login switch and the connection's mark in their own
-- body (no routine call: the line triggers run once per line of every
-- document written or booked); the column comparisons come first, so the
-- usual write reads nothing more.
DROP TRIGGER IF EXISTS szla_jog_uj //
CREATE TRIGGER szla_jog_uj BEFORE INSERT ON szla FOR EACH ROW
BEGIN
  IF NOT EXISTS (SELECT 1 FROM eljaras_jel WHERE kapcsolat = CONNECTION_ID() AND jel = 'bizonylat')
  THEN
    IF NOT (NEW.konyvelve <=> 'N') AND fn_program_fiok() THEN
      CALL bizonylat_konyvelt_kell();
    END IF;
    CALL bizonylat_tabla_jog_kell(NEW.szlatip);
  END IF;
END //

-- A header's update under the document mark is a document routine's (the
-- booking, the totals of a draft, its number), which asked the kind's
-- right once for the whole document: the mark alone is read, nothing of
-- the chain below runs. Without the mark the columns are compared first,
-- so the usual write reads the login switch and the connection's marks in
-- one statement and nothing more.
DROP TRIGGER IF EXISTS szla_jog_modosit //
CREATE TRIGGER szla_jog_modosit BEFORE UPDATE ON szla FOR EACH ROW
BEGIN
  IF NOT EXISTS (SELECT 1 FROM eljaras_jel WHERE kapcsolat = CONNECTION_ID() AND jel = 'bizonylat')
  THEN
    BEGIN
      DECLARE v_jel VARCHAR(20) DEFAULT NULL;
      DECLARE v_konyvel TINYINT DEFAULT OLD.konyvelve <=> 'N' AND NOT (NEW.konyvelve <=> 'N')
        AND NOT (NEW.storno <=> 'I');
      DECLARE v_penztarbiz TINYINT DEFAULT NOT (NEW.penztarbiz <=> OLD.penztarbiz);
      DECLARE v_fizbiz TINYINT DEFAULT OLD.konyvelve <=> 'I' AND NOT (OLD.szlatip <=> 'K')
        AND NOT (BINARY NEW.fizbiz <=> BINARY OLD.fizbiz);
      DECLARE v_belepes TINYINT DEFAULT NULL;
      -- The login switch and the routine whose mark the connection holds, if
      -- any (a routine sets one at a time), in one statement; the switch is
      -- not asked when a column compared above asks for the mark anyway.
      IF v_konyvel OR v_penztarbiz OR v_fizbiz THEN
        SET v_jel = (SELECT MIN(jel) FROM eljaras_jel WHERE kapcsolat = CONNECTION_ID());
      ELSE
        SELECT EXISTS (SELECT 1 FROM beallit WHERE beallit = 1 AND belepjelszo = 'I'),
            (SELECT MIN(jel) FROM eljaras_jel WHERE kapcsolat = CONNECTION_ID())
          INTO v_belepes, v_jel;
      END IF;
      IF (v_konyvel OR v_penztarbiz OR v_fizbiz OR v_belepes) AND fn_program_fiok() THEN
        IF v_konyvel THEN
          CALL bizonylat_konyvelt_kell();
        END IF;
        IF v_penztarbiz AND NOT (v_jel <=> 'penztarbiz') THEN
          SIGNAL SQLSTATE '42000' SET MYSQL_ERRNO = 1142,
            MESSAGE_TEXT = 'A pénztárbizonylat számát csak a pénztárbizonylat nyomtatása adja.';
        END IF;
        IF v_fizbiz AND NOT (v_jel <=> 'kifizet' OR v_jel <=> 'sztorno') THEN
          SIGNAL SQLSTATE '42000' SET MYSQL_ERRNO = 1142,
            MESSAGE_TEXT = 'Könyvelt bizonylat befizetési bizonylata csak kifizetéssel változik.';
        END IF;
        IF v_jel IS NULL AND COALESCE(v_belepes, fn_belepes_kell()) THEN
          CALL bizonylat_jog_kell(OLD.szlatip);
          IF NOT (BINARY NEW.szlatip <=> BINARY OLD.szlatip) THEN
            CALL bizonylat_jog_kell(NEW.szlatip);
          END IF;
        END IF;
      END IF;
    END;
  END IF;
END //

DROP TRIGGER IF EXISTS szla_jog_torol //
CREATE TRIGGER szla_jog_torol BEFORE DELETE ON szla FOR EACH ROW
BEGIN
  IF NOT EXISTS (SELECT 1 FROM eljaras_jel WHERE kapcsolat = CONNECTION_ID() AND jel = 'bizonylat')
  THEN
    CALL bizonylat_tabla_jog_kell(OLD.szlatip);
  END IF;
END //

-- Draft lines: the editor changes them one by one (the kind's right per
-- statement), the routines in bulk under the mark. With logins off nothing
-- more is read. An insert and a delete are the routines' alone (the lines'
-- own triggers, see above).
DROP TRIGGER IF EXISTS szla_sor1_jog_modosit //
CREATE TRIGGER szla_sor1_jog_modosit BEFORE UPDATE ON szla_sor1 FOR EACH ROW
BEGIN
  IF EXISTS (SELECT 1 FROM beallit WHERE beallit = 1 AND belepjelszo = 'I')
     AND NOT EXISTS (SELECT 1 FROM eljaras_jel WHERE kapcsolat = CONNECTION_ID()
                                               AND jel IN ('bizonylat', 'atszamoz')) THEN
    CALL bizonylat_sor_jog_kell(OLD.szla);
    IF NEW.szla <> OLD.szla THEN
      CALL bizonylat_sor_jog_kell(NEW.szla);
    END IF;
  END IF;
END //

-- Booked lines: put in only by the booking routines (checked by the line's
-- insert trigger, see above). What may still change of them (the job a
-- line is costed to, the renumbered item) moves no money.
DROP TRIGGER IF EXISTS szla_sor_jog_torol //
CREATE TRIGGER szla_sor_jog_torol BEFORE DELETE ON szla_sor FOR EACH ROW
BEGIN
  IF NOT EXISTS (SELECT 1 FROM eljaras_jel WHERE kapcsolat = CONNECTION_ID() AND jel = 'bizonylat')
     AND fn_program_fiok() THEN
    CALL bizonylat_konyvelt_kell();
  END IF;
END //

DELIMITER ;
