-- The totals routine (szla_osszeg_sorokbol) checks that a document's amounts
-- fit their columns in the pass that sums its lines; the routine of the
-- separate second pass goes.
DROP PROCEDURE IF EXISTS szla_osszeg_ellenoriz;
