-- What the program's role pennar_felhasznalo may use, kept beside the
-- routines and tables: szerep_jogok (scripts/program-account) grants from
-- these two lists and revokes everything else.
--
-- A new routine that the program calls goes into fn_szerep_rutin, in
-- alphabetical order, in the same change that adds the routine (and the
-- account is granted again by scripts/program-account). A routine that
-- only other routines, views or triggers call stays off the list: it runs
-- with its definer's rights from the listed ones. A routine that writes
-- what the role may not write (users, the log, counters, settings that
-- steer every workstation) is listed only when it checks the caller's
-- right itself.
--
-- A new table gets every right (read, insert, change, delete) unless
-- fn_szerep_tabla names it with less.

DELIMITER //

-- 1 for a routine the role may run.
CREATE OR REPLACE FUNCTION fn_szerep_rutin(pnev VARCHAR(64)) RETURNS TINYINT
  DETERMINISTIC NO SQL
BEGIN
  RETURN pnev IN (
    'fn_cimstr',
    'fn_cmr_hiba',
    'fn_csakcimstr',
    'fn_csvexp_van_jelszo',
    'fn_egysar_afa',
    'fn_egysar_brutto',
    'fn_egysar_netto',
    'fn_jog',
    'fn_kellpirel',
    'fn_sor_afa',
    'fn_szla_deviza',
    'fn_vanmegpirel',
    'fn_varosstr',
    'sp_alapjelszo',
    'sp_as400_ins',
    'sp_banktablaellenor',
    'sp_belepes',
    'sp_belepes_so',
    'sp_belepjelszo_allit',
    'sp_bizsztorno',
    'sp_cikkcsom',
    'sp_cikkszamjavit',
    'sp_csvexp_jelszo_ment',
    'sp_csvexp_torol',
    'sp_curlindit_allit',
    'sp_epr_dijkat',
    'sp_felhasznalo_ment',
    'sp_felhasznalo_torol',
    'sp_figy',
    'sp_ftp_jelszo',
    'sp_ftp_jelszo_ment',
    'sp_genrendszeres',
    'sp_gyszam_add',
    'sp_gyszam_del',
    'sp_hatralek',
    'sp_jelszo_csere',
    'sp_jelszo_frissit',
    'sp_kereso_darabok',
    'sp_kilepes',
    'sp_kifizet',
    'sp_konyveles',
    'sp_mozgas_kuldve',
    'sp_mozgaskuldve',
    'sp_munkaallomas_keszit',
    'sp_munkaallomas_lista',
    'sp_munkaallomas_torol',
    'sp_munkamenet_el',
    'sp_munkamenet_folytat',
    'sp_munkaszam_sorok',
    'sp_munkaszam_urit',
    'sp_osszesito0',
    'sp_osszesito1',
    'sp_osszesito2',
    'sp_osszesito3',
    'sp_osszesito4',
    'sp_osszesito5',
    'sp_osszesito6',
    'sp_osszesito7',
    'sp_osszesito8',
    'sp_penztarbiz',
    'sp_pirel_foglal',
    'sp_pirel_kuldes',
    'sp_pirel_titkok',
    'sp_pirel_titkok_ment',
    'sp_pirelell',
    'sp_quicksend',
    'sp_rpt_afatipus',
    'sp_rpt_afatipus2',
    'sp_rpt_afatipus_lap',
    'sp_rpt_cikkcsombesz2',
    'sp_rpt_cikkcsombesz3',
    'sp_rpt_cikkcsomszla',
    'sp_rpt_szla',
    'sp_setugyfel',
    'sp_setvat',
    'sp_sorcsere',
    'sp_sortorol',
    'sp_szallevszam',
    'sp_szamlafa',
    'sp_szamlafiztip',
    'sp_szamlafiztip_egy',
    'sp_szamlaossz',
    'sp_szamlaossz_lap',
    'sp_szlaafa_oszlopok',
    'sp_szlafej',
    'sp_szlakeszit_ossz',
    'sp_szlamasol',
    'sp_szlamodosit',
    'sp_szlaossz',
    'sp_szlaosszar',
    'sp_szlasetcsom',
    'sp_szlasztorno',
    'sp_szlazaradek',
    'sp_teljesul',
    'sp_tmp_nyereseg',
    'sp_ujcmr',
    'sp_vestora_foglal',
    'sp_vestora_hiba',
    'sp_vestora_kesz',
    'szamlalo_keszit_tip',
    'szla_fej_keszit',
    'szla_konyvel',
    'szla_osszesit',
    'szla_sorok_atmozgat',
    'szla_sorok_beir',
    'szla_szamlalo_elore',
    'szla_uj_kezd',
    'szla_uj_lezar',
    'szla_uj_lezar_zar',
    'szla_uj_zar');
END //

-- The rights of the role on a table, as a GRANT names them ('' none):
-- users, the login log, the sessions, the salt secret and the routines'
-- marks only through the routines; the upgrade record, the version and the
-- counters read only (the numbering routines write the counters); the
-- settings row changed but never removed or doubled, the one-row tables
-- never emptied, the fingerprints of the bank statement lines loaded never
-- removed.
CREATE OR REPLACE FUNCTION fn_szerep_tabla(ptabla VARCHAR(64)) RETURNS VARCHAR(64)
  DETERMINISTIC NO SQL
BEGIN
  RETURN CASE
    WHEN ptabla IN ('eljaras_jel', 'felhasznalo', 'jelszo_titok', 'munkamenet', 'naplo') THEN ''
    WHEN ptabla IN ('cmr_szamlalo', 'penztarbiz_szamlalo', 'schema_lepes', 'szla_modszamlalo',
                    'szlasorszam', 'verzio') THEN 'SELECT'
    WHEN ptabla IN ('vestora_kuldes') THEN 'SELECT'
    WHEN ptabla IN ('beallit') THEN 'SELECT,UPDATE'
    WHEN ptabla IN ('banksor') THEN 'SELECT,INSERT,UPDATE'
    WHEN ptabla IN ('tulajdonos', 'vx_beallit') THEN 'SELECT,INSERT,UPDATE'
    ELSE 'SELECT,INSERT,UPDATE,DELETE' END;
END //

DELIMITER ;
