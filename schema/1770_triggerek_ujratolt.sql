-- A cluster node may keep a table's triggers in its table cache as it read
-- them when a replicated transaction cut that read short (the server aborts
-- a local statement that stands in its way, even while the statement parses
-- the triggers): every later session that gets that cached copy of the
-- table is answered "Trigger ... has an error in its body", although the
-- triggers themselves are sound. The transaction guard calls this after such
-- an answer, so the node reads the triggers again from their definitions.
--
-- It closes the cached copies of this database's tables that have triggers
-- on this server only (not replicated, not written to the binary log), with
-- the rights of its definer: the program's account holds no RELOAD right.
-- It takes no input; the table names come from the server's own catalog.
-- It waits at most a second for work that holds one of the tables (the
-- copies in use are closed when that work ends).

DELIMITER //

CREATE OR REPLACE PROCEDURE sp_triggerek_ujratolt()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE tablak TEXT;
  DECLARE varakozas BIGINT DEFAULT @@SESSION.lock_wait_timeout;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    SET SESSION lock_wait_timeout = varakozas;
    RESIGNAL;
  END;
  SELECT GROUP_CONCAT(DISTINCT CONCAT('`', REPLACE(EVENT_OBJECT_TABLE, '`', '``'), '`'))
    INTO tablak
    FROM information_schema.TRIGGERS
    WHERE TRIGGER_SCHEMA = DATABASE();
  -- Only a cluster node is asked, and only while no statement of another
  -- connection has run for a second or more: the flush makes the statements
  -- that open those tables wait until the running ones end, so a long one
  -- would hold the whole node (a caller could make it so on purpose).
  IF tablak IS NOT NULL
     AND (SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_VARIABLES
          WHERE VARIABLE_NAME = 'WSREP_ON') = 'ON'
     AND NOT EXISTS (SELECT 1 FROM information_schema.PROCESSLIST
                     WHERE ID <> CONNECTION_ID() AND COMMAND NOT IN ('Sleep', 'Daemon')
                       AND TIME >= 1 AND INFO IS NOT NULL
                       AND USER NOT IN ('system user', 'event_scheduler')) THEN
    SET SESSION lock_wait_timeout = 1;
    EXECUTE IMMEDIATE CONCAT('FLUSH LOCAL TABLES ', tablak);
    SET SESSION lock_wait_timeout = varakozas;
  END IF;
END //

DELIMITER ;
