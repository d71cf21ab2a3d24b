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
-- A table is read only to the role unless fn_szerep_tabla names it with
-- more; a new table that the program writes goes into it in the same change,
-- with the right of the users' table (felhasznalo, fn_jog) that the work
-- asks for written beside it.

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
    'sp_alapfiztip_ment',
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
    'sp_fillermaradek_rendez',
    'sp_fizetve_rendez',
    'sp_ftp_jelszo',
    'sp_ftp_jelszo_ment',
    'sp_genrendszeres',
    'sp_gyszam_add',
    'sp_gyszam_del',
    'sp_hatralek',
    'sp_hir_elfogad',
    'sp_jelszo_csere',
    'sp_jelszo_frissit',
    'sp_kereso_szovegek',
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
    'sp_szamlafiztip_lap',
    'sp_szamlaossz',
    'sp_szamlaossz_lap',
    'sp_szlaafa_oszlopok',
    'sp_szlabetoltve_ment',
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
    'sp_triggerek_ujratolt',
    'sp_ujcmr',
    'sp_verzio_elfogad',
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

-- The rights of the role on a table, as a GRANT names them ('' none), and
-- beside each table it may write, who writes it in the program and the right
-- (column of felhasznalo, fn_jog) that work asks for. Where the table itself
-- checks that right on every write (its trigger, 2500_tabla_jogok.sql and
-- 2510_bizonylat_jogok.sql) the right is starred; the others are the
-- everyday data whose rights the windows check, the routines that write
-- them checking their own.
--
--   none: felhasznalo, munkamenet, naplo, jelszo_titok, eljaras_jel
--     (users, sessions, the login log, the salt secret and the routines'
--     marks: only through the routines that check the caller's right)
--   SELECT only (the default): the counters (szlasorszam, szla_modszamlalo,
--     cmr_szamlalo, penztarbiz_szamlalo: the numbering routines),
--     schema_lepes, verzio, vestora_kuldes, kifizetes (sp_kifizet,
--     szamlazhat), the search index kereso_harmas, kereso_belso and
--     szla_szamfej (the triggers of the searched tables), deviza (the
--     currency codes: the database's administrator), szla_afa_osszeg (the
--     booked lines' sums per document and VAT code: the booking routines
--     and the triggers of szla_sor), szla_cikk_honap (the booked lines'
--     sums per month, kind, site and item: the triggers of szla and
--     szla_sor), szla_nap_osszeg (the booked documents' forint sums per
--     day and kind: the trigger of szla and the kept sums' routines),
--     szla_kategoria_nap (the booked lines' forint net per day, kind and
--     item category: the triggers of szla, szla_sor and cikkszam)
--
--   table            writer in the program                       right
--   beallit          settings window (aBeallit)                  rendszergazda*
--                    accepted version/news, missing default
--                    payment type (routines)                     any user
--                    online download's day (routine)             szamlazhat
--   tulajdonos       issuer form (aReg)                          rendszergazda*
--   vx_beallit       settings window                             rendszergazda*
--   afakod           VAT codes (aAfakod)                         iras*
--   vat              currencies, rates, accounts (aValuta)       iras*
--   szlatip          kinds' names (aSzlaTip)                     iras*
--                    what a kind does                            rendszergazda*
--   szla_pirel       online sending log (insert only)            szamlazhat*
--   pirel_letoltes   online download record (insert only)        szamlazhat*
--   szla             document editor, document routines          the kind's*
--                                                                (szamlazhat /
--                                                                proformazhat)
--                    booked, its payment reference               booking and
--                                                                payment
--                                                                routines*
--                    paid total, flag, date of a booked one      sp_kifizet*
--                    cash voucher number                         sp_penztarbiz*
--   szla_sor1        document editor (changes), document
--                    routines (insert, delete: routines only*)   the kind's*
--   szla_sor         the booking routines (insert)               the kind's*
--   szla_pdf, szla_jelol, szla_sor_gyszam, szlamodadat
--                    PDF copy, marks, warranty numbers, the
--                    modification data                           szamlazhat /
--                                                                proformazhat
--   minta, minta_sor, rendszeres
--                    document templates, recurring items         iras
--   cmr, cmr_sor     CMR editor (sp_ujcmr)                       szamlazhat
--   banksor, banktabla
--                    bank statement load and pairing              szamlazhat
--   cikkszam, termek, cikkcsom, cikkszam_epr_dijkat, csomagolas, kategoria,
--   csoport, mert, szarmazas, vtsz, szj, zaradek, szlamegj, levelszoveg,
--   uzletkoto, fiztip, orszag, irsz, adoszam, bank, epr_dijkat, csomanyag,
--   csk1, csk23, csk45, csk67, kt13, kt45, kt67, cmr_fuvaros, munkaszam,
--   munkaszam_statusz, mszam_dok, termdijatvallal
--                    master data editors and item maintenance    iras
--   ugyfel           customer editor, documents' new customers   iras
--   telephely        sites (aTelephely)                          rendszergazda
--   csvexp           export definitions                          excelbe
--   mozgas, mozgas_sorok, mozgas_kuldve, dokumentum, unas, opti, as400
--                    stock movements, document store, web shop,
--                    optician and AS400 imports                  iras
--   pirel_foglalas   online sending claims (sp_pirel_foglal)     szamlazhat
--   pirelhiba        online error texts (read)                   iras
--   nyelv, uzenet, adatjavitas, tmp_nyereseg
--                    translations, messages read, start-up
--                    repairs, profit report's work table         any user
CREATE OR REPLACE FUNCTION fn_szerep_tabla(ptabla VARCHAR(64)) RETURNS VARCHAR(64)
  DETERMINISTIC NO SQL
BEGIN
  RETURN CASE
    WHEN ptabla IN ('eljaras_jel', 'felhasznalo', 'jelszo_titok', 'munkamenet', 'naplo') THEN ''
    -- changed, never added or removed; the settings row and the kinds check
    -- the right per column group themselves
    WHEN ptabla IN ('beallit', 'szlatip') THEN 'SELECT,UPDATE'
    -- logs: added only
    WHEN ptabla IN ('pirel_letoltes', 'szla_pirel') THEN 'SELECT,INSERT'
    -- one-row tables never emptied; the fingerprints of the bank statement
    -- lines loaded never removed
    WHEN ptabla IN ('banksor', 'tulajdonos', 'vx_beallit') THEN 'SELECT,INSERT,UPDATE'
    WHEN ptabla IN (
        'adatjavitas', 'adoszam', 'afakod', 'as400', 'bank', 'banktabla', 'cikkcsom',
        'cikkszam', 'cikkszam_epr_dijkat', 'cmr', 'cmr_fuvaros', 'cmr_sor', 'csk1', 'csk23',
        'csk45', 'csk67', 'csomagolas', 'csomanyag', 'csoport', 'csvexp', 'dokumentum',
        'epr_dijkat', 'fiztip', 'irsz', 'kategoria', 'kt13', 'kt45', 'kt67', 'levelszoveg',
        'mert', 'minta', 'minta_sor', 'mozgas', 'mozgas_kuldve', 'mozgas_sorok', 'mszam_dok',
        'munkaszam', 'munkaszam_statusz', 'nyelv', 'opti', 'orszag', 'pirel_foglalas',
        'pirelhiba', 'rendszeres', 'szarmazas', 'szj', 'szla', 'szla_jelol', 'szla_pdf',
        'szla_sor', 'szla_sor1', 'szla_sor_gyszam', 'szlamegj', 'szlamodadat', 'telephely',
        'termdijatvallal', 'termek', 'tmp_nyereseg', 'ugyfel', 'unas', 'uzenet', 'uzletkoto',
        'vat', 'vtsz', 'zaradek') THEN 'SELECT,INSERT,UPDATE,DELETE'
    ELSE 'SELECT' END;
END //

DELIMITER ;
