-- The VAT summary reads its rows a page at a time from vw_szlaafa and its
-- columns from sp_szlaafa_oszlopok; the work table it filled for the whole
-- period before its first row, the routine that filled it and its views go.
DROP PROCEDURE IF EXISTS sp_tmp_szlaafa;
DROP VIEW IF EXISTS vw_tmp_szlaafa;
DROP VIEW IF EXISTS vw_tmp_szlaafa_oszlop;
DROP TABLE IF EXISTS tmp_szlaafa;
-- The summaries by VAT type page through sp_rpt_afatipus_lap, which their
-- whole forms call too.
DROP PROCEDURE IF EXISTS rpt_afatipus;
