-- A document's header totals come from one routine, sp_szlaosszar; its
-- twin goes.
DROP PROCEDURE IF EXISTS sp_szlaosszbeall;
