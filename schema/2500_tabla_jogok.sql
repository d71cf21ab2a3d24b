-- Rights held by the tables themselves. The tables that hold money, the
-- settings, the issuer, the document kinds, the VAT codes, the exchange
-- rates and the online exchange log check every write against the right
-- of the user logged in on the connection (fn_jog: with logins off every
-- connection holds every right), whoever writes: the program's stores, a
-- routine, or a plain client on the program's account. The right each
-- table asks for is the one the window that writes it asks for (see the
-- table of 1790_szerep_lista.sql). A refused write answers as jog_kell
-- does: SQLSTATE 42000, error 1142, "Nincs jogosultság a művelethez.".
--
-- The settings row's few changes that any user's program makes (the
-- accepted version and news item, a missing default payment type) and the
-- online download's day go through the routines below, which mark their
-- transaction (eljaras_jel, which the role cannot write) for the row's
-- trigger; so does the item renumbering for the special items. Called
-- outside a transaction, each runs in one of its own (a mark is never
-- committed).

DELIMITER //

-- The program version whose offer is not to be shown again (any user).
CREATE OR REPLACE PROCEDURE sp_verzio_elfogad(IN pverzio VARCHAR(20))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_sajat TINYINT DEFAULT @@in_transaction = 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_sajat THEN
      ROLLBACK;
    ELSE
      CALL eljaras_jel_ki('beallit');
    END IF;
    RESIGNAL;
  END;
  IF v_sajat THEN
    START TRANSACTION;
  END IF;
  CALL eljaras_jel_be('beallit');
  UPDATE beallit SET verzioelfogadva = pverzio;
  CALL eljaras_jel_ki('beallit');
  IF v_sajat THEN
    COMMIT;
  END IF;
END //

-- The newest news item not to be shown again (any user; never lowered).
CREATE OR REPLACE PROCEDURE sp_hir_elfogad(IN pid INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_sajat TINYINT DEFAULT @@in_transaction = 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_sajat THEN
      ROLLBACK;
    ELSE
      CALL eljaras_jel_ki('beallit');
    END IF;
    RESIGNAL;
  END;
  IF v_sajat THEN
    START TRANSACTION;
  END IF;
  CALL eljaras_jel_be('beallit');
  UPDATE beallit SET hirelfogadva = pid WHERE hirelfogadva < pid;
  CALL eljaras_jel_ki('beallit');
  IF v_sajat THEN
    COMMIT;
  END IF;
END //

-- The default payment type: any user sets it while the stored one names
-- no payment type (the program asks for it at its start then), otherwise
-- only an administrator. Pfiztip must name a payment type.
CREATE OR REPLACE PROCEDURE sp_alapfiztip_ment(IN pfiztip INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_sajat TINYINT DEFAULT @@in_transaction = 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_sajat THEN
      ROLLBACK;
    ELSE
      CALL eljaras_jel_ki('beallit');
    END IF;
    RESIGNAL;
  END;
  IF EXISTS (SELECT 1 FROM beallit b JOIN fiztip f ON (f.fiztip = b.alapfiztip)) THEN
    CALL jog_kell('rendszergazda');
  END IF;
  IF NOT EXISTS (SELECT 1 FROM fiztip WHERE fiztip = pfiztip) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Hiányos adat megadás';
  END IF;
  IF v_sajat THEN
    START TRANSACTION;
  END IF;
  CALL eljaras_jel_be('beallit');
  UPDATE beallit SET alapfiztip = pfiztip;
  CALL eljaras_jel_ki('beallit');
  IF v_sajat THEN
    COMMIT;
  END IF;
END //

-- The last day the online download took in (users who report invoices,
-- as they hold the service's keys); never moved back.
CREATE OR REPLACE PROCEDURE sp_szlabetoltve_ment(IN pnap DATE)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v_sajat TINYINT DEFAULT @@in_transaction = 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_sajat THEN
      ROLLBACK;
    ELSE
      CALL eljaras_jel_ki('beallit');
    END IF;
    RESIGNAL;
  END;
  CALL jog_kell('szamlazhat');
  IF v_sajat THEN
    START TRANSACTION;
  END IF;
  CALL eljaras_jel_be('beallit');
  UPDATE beallit SET szlabetoltve = pnap WHERE szlabetoltve IS NULL OR szlabetoltve < pnap;
  CALL eljaras_jel_ki('beallit');
  IF v_sajat THEN
    COMMIT;
  END IF;
END //

-- 1 when this connection's account is one of the program's (it holds the
-- role pennar_felhasznalo), 0 for the database's administrator (who made
-- the role and so holds it with the right to grant it).
CREATE OR REPLACE FUNCTION fn_program_fiok() RETURNS TINYINT
  NOT DETERMINISTIC READS SQL DATA
BEGIN
  RETURN EXISTS (SELECT 1 FROM mysql.roles_mapping
                 WHERE Role = 'pennar_felhasznalo' AND Admin_option = 'N'
                   AND BINARY User = BINARY SUBSTRING_INDEX(SESSION_USER(), '@', 1));
END //

-- Refuses a write of a guarded table unless the user logged in on this
-- connection holds the right (jog_kell), when the connection is one of the
-- program's accounts (holding the role pennar_felhasznalo). The database's
-- administrator (installing, upgrading, restoring a backup) is not asked.
-- With logins off nothing is looked up.
CREATE OR REPLACE PROCEDURE tabla_jog_kell(IN pjog VARCHAR(20))
  READS SQL DATA
BEGIN
  IF fn_belepes_kell() AND fn_program_fiok() THEN
    CALL jog_kell(pjog);
  END IF;
END //

-- The settings row: the administrator's, but for the routines' marks.
CREATE OR REPLACE PROCEDURE beallit_jog_kell()
  READS SQL DATA
BEGIN
  IF fn_belepes_kell() AND fn_program_fiok()
     AND NOT (fn_eljaras_jel('beallit') OR fn_eljaras_jel('atszamoz')) THEN
    CALL jog_kell('rendszergazda');
  END IF;
END //

DROP TRIGGER IF EXISTS beallit_jog_uj //
CREATE TRIGGER beallit_jog_uj BEFORE INSERT ON beallit FOR EACH ROW
BEGIN
  CALL beallit_jog_kell();
END //
DROP TRIGGER IF EXISTS beallit_jog_modosit //
CREATE TRIGGER beallit_jog_modosit BEFORE UPDATE ON beallit FOR EACH ROW
BEGIN
  CALL beallit_jog_kell();
END //
DROP TRIGGER IF EXISTS beallit_jog_torol //
CREATE TRIGGER beallit_jog_torol BEFORE DELETE ON beallit FOR EACH ROW
BEGIN
  CALL beallit_jog_kell();
END //

-- The issuer (its bank account, tax number and address go on every
-- document) and the document store's settings: the administrator's.
DROP TRIGGER IF EXISTS tulajdonos_jog_uj //
CREATE TRIGGER tulajdonos_jog_uj BEFORE INSERT ON tulajdonos FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('rendszergazda');
END //
DROP TRIGGER IF EXISTS tulajdonos_jog_modosit //
CREATE TRIGGER tulajdonos_jog_modosit BEFORE UPDATE ON tulajdonos FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('rendszergazda');
END //
DROP TRIGGER IF EXISTS tulajdonos_jog_torol //
CREATE TRIGGER tulajdonos_jog_torol BEFORE DELETE ON tulajdonos FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('rendszergazda');
END //
DROP TRIGGER IF EXISTS vx_beallit_jog_uj //
CREATE TRIGGER vx_beallit_jog_uj BEFORE INSERT ON vx_beallit FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('rendszergazda');
END //
DROP TRIGGER IF EXISTS vx_beallit_jog_modosit //
CREATE TRIGGER vx_beallit_jog_modosit BEFORE UPDATE ON vx_beallit FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('rendszergazda');
END //
DROP TRIGGER IF EXISTS vx_beallit_jog_torol //
CREATE TRIGGER vx_beallit_jog_torol BEFORE DELETE ON vx_beallit FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('rendszergazda');
END //

-- The VAT codes and the currencies' rates and accounts: the code tables'
-- editors, users who write the master data.
DROP TRIGGER IF EXISTS afakod_jog_uj //
CREATE TRIGGER afakod_jog_uj BEFORE INSERT ON afakod FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('iras');
END //
DROP TRIGGER IF EXISTS afakod_jog_modosit //
CREATE TRIGGER afakod_jog_modosit BEFORE UPDATE ON afakod FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('iras');
END //
DROP TRIGGER IF EXISTS afakod_jog_torol //
CREATE TRIGGER afakod_jog_torol BEFORE DELETE ON afakod FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('iras');
END //
DROP TRIGGER IF EXISTS vat_jog_uj //
CREATE TRIGGER vat_jog_uj BEFORE INSERT ON vat FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('iras');
END //
DROP TRIGGER IF EXISTS vat_jog_modosit //
CREATE TRIGGER vat_jog_modosit BEFORE UPDATE ON vat FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('iras');
END //
DROP TRIGGER IF EXISTS vat_jog_torol //
CREATE TRIGGER vat_jog_torol BEFORE DELETE ON vat FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('iras');
END //

-- The document kinds: their names (the kinds' list, users who write the
-- master data); what a kind does (its list and so the right it asks for,
-- its online reporting, its sign, its series ...) only the administrator.
DROP TRIGGER IF EXISTS szlatip_jog_modosit //
CREATE TRIGGER szlatip_jog_modosit BEFORE UPDATE ON szlatip FOR EACH ROW
BEGIN
  IF NEW.szlatip <=> OLD.szlatip AND NEW.tipus <=> OLD.tipus AND NEW.szorzo <=> OLD.szorzo
     AND BINARY NEW.osszegszoveg <=> BINARY OLD.osszegszoveg AND NEW.evanev <=> OLD.evanev
     AND NEW.pirelkell <=> OLD.pirelkell
     AND NEW.szamozas_letrehozaskor <=> OLD.szamozas_letrehozaskor
     AND NEW.szamlalista <=> OLD.szamlalista AND NEW.kozos_sorozat <=> OLD.kozos_sorozat
     AND NEW.modosito <=> OLD.modosito AND NEW.tetelmodosito <=> OLD.tetelmodosito
     AND NEW.eredeti_szamla <=> OLD.eredeti_szamla AND NEW.hatralek <=> OLD.hatralek
     AND NEW.proformanyomtato <=> OLD.proformanyomtato AND NEW.ajanlat <=> OLD.ajanlat
     AND NEW.aznapi_lezaras <=> OLD.aznapi_lezaras AND NEW.ertekesites <=> OLD.ertekesites
     AND NEW.bevetel_kategoria <=> OLD.bevetel_kategoria
     AND NEW.dokutar_konyvelve <=> OLD.dokutar_konyvelve
     AND NEW.dokutar_mindig <=> OLD.dokutar_mindig AND NEW.sztorno <=> OLD.sztorno
     AND NEW.osszevonhato <=> OLD.osszevonhato AND NEW.futarexport <=> OLD.futarexport
     AND NEW.fuvarlevel <=> OLD.fuvarlevel THEN
    CALL tabla_jog_kell('iras');
  ELSE
    CALL tabla_jog_kell('rendszergazda');
  END IF;
END //
DROP TRIGGER IF EXISTS szlatip_jog_uj //
CREATE TRIGGER szlatip_jog_uj BEFORE INSERT ON szlatip FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('rendszergazda');
END //
DROP TRIGGER IF EXISTS szlatip_jog_torol //
CREATE TRIGGER szlatip_jog_torol BEFORE DELETE ON szlatip FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('rendszergazda');
END //

-- The online exchange log and the record of downloaded invoices: added by
-- the online service's flow, which the users who report invoices run (they
-- hold the service's keys); never changed or removed by the program.
DROP TRIGGER IF EXISTS szla_pirel_jog_uj //
CREATE TRIGGER szla_pirel_jog_uj BEFORE INSERT ON szla_pirel FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('szamlazhat');
END //
DROP TRIGGER IF EXISTS szla_pirel_jog_modosit //
CREATE TRIGGER szla_pirel_jog_modosit BEFORE UPDATE ON szla_pirel FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('rendszergazda');
END //
DROP TRIGGER IF EXISTS szla_pirel_jog_torol //
CREATE TRIGGER szla_pirel_jog_torol BEFORE DELETE ON szla_pirel FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('rendszergazda');
END //
DROP TRIGGER IF EXISTS pirel_letoltes_jog_uj //
CREATE TRIGGER pirel_letoltes_jog_uj BEFORE INSERT ON pirel_letoltes FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('szamlazhat');
END //
DROP TRIGGER IF EXISTS pirel_letoltes_jog_modosit //
CREATE TRIGGER pirel_letoltes_jog_modosit BEFORE UPDATE ON pirel_letoltes FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('rendszergazda');
END //
DROP TRIGGER IF EXISTS pirel_letoltes_jog_torol //
CREATE TRIGGER pirel_letoltes_jog_torol BEFORE DELETE ON pirel_letoltes FOR EACH ROW
BEGIN
  CALL tabla_jog_kell('rendszergazda');
END //

-- A booked document's paid total, paid flag and payment date change only
-- inside the payment routines (sp_kifizet, sp_fizetve_rendez,
-- sp_fillermaradek_rendez: mark 'kifizet') and the cancel (mark 'sztorno'),
-- which also log the amount, on the program's accounts (the database's
-- administrator, loading the demo data or a backup, is not asked); the
-- booking itself sets a paid-at-once
-- document's paid total in the statement that books it (OLD is a draft
-- there). Compared by value, so a statement that writes them unchanged
-- passes.
DROP TRIGGER IF EXISTS szla_fizetes_modosit //
CREATE TRIGGER szla_fizetes_modosit BEFORE UPDATE ON szla FOR EACH ROW
BEGIN
  IF OLD.konyvelve = 'I'
     AND NOT (NEW.penzfizetve <=> OLD.penzfizetve AND NEW.fizetve <=> OLD.fizetve
              AND NEW.dat_fizetve <=> OLD.dat_fizetve)
     AND NOT (fn_eljaras_jel('kifizet') OR fn_eljaras_jel('sztorno')) AND fn_program_fiok() THEN
    SIGNAL SQLSTATE '42000' SET MYSQL_ERRNO = 1142,
      MESSAGE_TEXT = 'Könyvelt bizonylat fizetése csak kifizetésként rögzíthető.';
  END IF;
END //

DELIMITER ;
