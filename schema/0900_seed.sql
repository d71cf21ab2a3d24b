-- What a new database needs before it can issue its first invoice: the
-- settings and owner rows, the administrator login, VAT codes, payment
-- types, currencies, countries, units, the head office site, document
-- kinds and their number counters, and the fixed code lists.

-- VAT codes. 1-3 are the Hungarian rates; 5-15 are the exemption and
-- out-of-scope cases with their online invoice case codes and the legal
-- basis the invoice prints; 16-19 the margin schemes with the statement
-- the invoice carries; 21 domestic reverse charge. Every 0 % code carries
-- its case: 4, a bare 0 % that fits no case, is withdrawn (lines of older
-- documents may still name it). Code 0 is the placeholder of lines whose
-- code the document decides later.
INSERT INTO afakod (afakod, afakod_nev, afakulcs, tm, valaszthato, rlb, pirel, pirel_nev, pgepafa) VALUES
(0, 'Nincs megadva', 0, 'N', 'N', 0, '', '', 0),
(1, '27%', 27, 'N', 'I', 1, '', '', 1),
(2, '18%', 18, 'N', 'I', 2, '', '', 2),
(3, '5%', 5, 'N', 'I', 3, '', '', 3),
(4, '0%', 0, 'N', 'N', 4, '', '', 4),
(5, 'Tárgyi adómentes (TAM)', 0, 'I', 'I', 5, 'TAM', 'Az Áfa tv. 85. vagy 86. §-a szerint tárgyi adómentes', 5),
(6, 'Alanyi adómentes (AAM)', 0, 'I', 'I', 5, 'AAM', 'Alanyi adómentes az Áfa tv. XIII. fejezete alapján', 5),
(7, 'Áfa tv. hatályán kívüli (ATK)', 0, 'I', 'I', 5, 'ATK', 'Az Áfa tv. tárgyi hatályán kívüli ügylet', 5),
(8, 'EU-n belüli termékértékesítés (KBAET)', 0, 'I', 'I', 5, 'KBAET', 'Adómentes Közösségen belüli termékértékesítés az Áfa tv. 89. §-a alapján', 5),
(9, 'EU új közlekedési eszköz (KBAUK)', 0, 'I', 'I', 5, 'KBAUK', 'Adómentes Közösségen belüli új közlekedési eszköz értékesítés az Áfa tv. 89. §-a alapján', 5),
(10, 'Termékexport EU-n kívülre (EAM)', 0, 'I', 'I', 5, 'EAM', 'Adómentes termékértékesítés a Közösség területén kívülre az Áfa tv. 98. §-a alapján', 5),
(11, 'Nemzetközi ügylet mentes (NAM)', 0, 'I', 'I', 5, 'NAM', 'Egyéb nemzetközi ügyletekhez kapcsolódó jogcímen megállapított adómentesség', 5),
(12, 'EU szolgáltatás, fordított (EUFAD37)', 0, 'I', 'I', 5, 'EUFAD37', 'Áfa tv. 37. § (1) bekezdése alapján másik tagállamban teljesített, fordítottan adózó ügylet', 5),
(13, 'EU-ban teljesített, fordított (EUFADE)', 0, 'I', 'I', 5, 'EUFADE', 'Másik tagállamban teljesített, nem az Áfa tv. 37. §-a alá tartozó, fordítottan adózó ügylet', 5),
(14, 'EU-ban teljesített (EUE)', 0, 'I', 'I', 5, 'EUE', 'Másik tagállamban teljesített, nem fordítottan adózó ügylet', 5),
(15, 'Harmadik országban teljesített (HO)', 0, 'I', 'I', 5, 'HO', 'Harmadik országban teljesített ügylet', 5),
(16, 'Különbözeti: utazási iroda', 0, 'N', 'I', 5, 'TRAVEL_AGENCY', 'Különbözet szerinti szabályozás - utazási irodák', 5),
(17, 'Különbözeti: műalkotás', 0, 'N', 'I', 5, 'ARTWORK', 'Különbözet szerinti szabályozás - műalkotások', 5),
(18, 'Különbözeti: használt cikk', 0, 'N', 'I', 5, 'SECOND_HAND', 'Különbözet szerinti szabályozás - használt cikkek', 5),
(19, 'Különbözeti: gyűjtemény, régiség', 0, 'N', 'I', 5, 'ANTIQUES', 'Különbözet szerinti szabályozás - gyűjteménydarabok és régiségek', 5),
(21, 'Fordított adózás (FA)', 0, 'N', 'I', 5, 'DOMESTIC_REVERSE_CHARGE', 'Belföldi fordított adózás', 5);
UPDATE afakod SET torolve = 'I' WHERE afakod = 4;

-- Payment types: key 1 (cash) is the default of the settings row.
INSERT INTO fiztip (fiztip, fiztip_nev, fizhat, fizetve, kellkerek, pirel) VALUES
(1, 'Készpénz', 0, 'I', 'I', 'CASH'),
(2, 'Átutalás', 8, 'N', 'N', 'TRANSFER'),
(3, 'Bankkártya', 0, 'I', 'N', 'CARD');
INSERT INTO fiztip (fiztip, fiztip_nev, fizhat, fizetve, ezutanvet, csakmaganszemely, pirel) VALUES
(4, 'Utánvét', 0, 'N', 'I', 'N', 'CASH');

INSERT INTO deviza (deviza, deviza_nev) VALUES
('HUF', 'Magyar forint'), ('EUR', 'Euró'), ('USD', 'Amerikai dollár'),
('GBP', 'Angol font'), ('CHF', 'Svájci frank'), ('CZK', 'Cseh korona'),
('PLN', 'Lengyel zloty'), ('RON', 'Román lej'), ('BGN', 'Bolgár leva'),
('SEK', 'Svéd korona'), ('DKK', 'Dán korona'), ('NOK', 'Norvég korona'),
('ISK', 'Izlandi korona'), ('RSD', 'Szerb dinár'), ('UAH', 'Ukrán hrivnya'),
('BAM', 'Bosnyák konvertibilis márka'), ('MKD', 'Macedón dénár'),
('TRY', 'Török líra'), ('RUB', 'Orosz rubel'), ('JPY', 'Japán jen'),
('CNY', 'Kínai jüan'), ('CAD', 'Kanadai dollár'), ('AUD', 'Ausztrál dollár'),
('NZD', 'Új-zélandi dollár'), ('HKD', 'Hongkongi dollár'), ('SGD', 'Szingapúri dollár'),
('KRW', 'Dél-koreai won'), ('INR', 'Indiai rúpia'), ('ILS', 'Izraeli sékel'),
('AED', 'Egyesült arab emírségekbeli dirham'), ('ZAR', 'Dél-afrikai rand'),
('MXN', 'Mexikói peso'), ('BRL', 'Brazil real');

-- Currencies in use. The multipliers of EUR and USD are a starting point
-- until the user enters the day's rate.
INSERT INTO vat (vat, vat_nev, vatszorzo, jel, tizedesjegy) VALUES
('HUF', 'Magyar forint', 1, 'Ft', 0),
('EUR', 'Euró', 400, '€', 2),
('USD', 'Amerikai dollár', 370, '$', 2);

-- Countries by two-letter code; unios 'I' for the member states.
INSERT INTO orszag (orszag, orszag_nev, unios) VALUES
('HU', 'Magyarország', 'I'), ('AT', 'Ausztria', 'I'), ('BE', 'Belgium', 'I'),
('BG', 'Bulgária', 'I'), ('CY', 'Ciprus', 'I'), ('CZ', 'Csehország', 'I'),
('DE', 'Németország', 'I'), ('DK', 'Dánia', 'I'), ('EE', 'Észtország', 'I'),
('ES', 'Spanyolország', 'I'), ('FI', 'Finnország', 'I'), ('FR', 'Franciaország', 'I'),
('GR', 'Görögország', 'I'), ('HR', 'Horvátország', 'I'), ('IE', 'Írország', 'I'),
('IT', 'Olaszország', 'I'), ('LT', 'Litvánia', 'I'), ('LU', 'Luxemburg', 'I'),
('LV', 'Lettország', 'I'), ('MT', 'Málta', 'I'), ('NL', 'Hollandia', 'I'),
('PL', 'Lengyelország', 'I'), ('PT', 'Portugália', 'I'), ('RO', 'Románia', 'I'),
('SE', 'Svédország', 'I'), ('SI', 'Szlovénia', 'I'), ('SK', 'Szlovákia', 'I'),
('GB', 'Egyesült Királyság', 'N'), ('CH', 'Svájc', 'N'), ('NO', 'Norvégia', 'N'),
('IS', 'Izland', 'N'), ('LI', 'Liechtenstein', 'N'), ('RS', 'Szerbia', 'N'),
('UA', 'Ukrajna', 'N'), ('BA', 'Bosznia-Hercegovina', 'N'), ('ME', 'Montenegró', 'N'),
('MK', 'Észak-Macedónia', 'N'), ('AL', 'Albánia', 'N'), ('MD', 'Moldova', 'N'),
('TR', 'Törökország', 'N'), ('RU', 'Oroszország', 'N'), ('US', 'Amerikai Egyesült Államok', 'N'),
('CA', 'Kanada', 'N'), ('CN', 'Kína', 'N'), ('JP', 'Japán', 'N'),
('KR', 'Dél-Korea', 'N'), ('IN', 'India', 'N'), ('IL', 'Izrael', 'N'),
('AE', 'Egyesült Arab Emírségek', 'N'), ('AU', 'Ausztrália', 'N');

-- Units with their online invoice counterparts.
INSERT INTO mert (mert, csakegesz, navmert) VALUES
('db', 'I', 'PIECE'), ('kg', 'N', 'KILOGRAM'), ('t', 'N', 'TON'),
('g', 'N', 'OWN'), ('l', 'N', 'LITER'), ('m', 'N', 'METER'),
('fm', 'N', 'LINEAR_METER'), ('m2', 'N', 'OWN'), ('m3', 'N', 'CUBIC_METER'),
('km', 'N', 'KILOMETER'), ('kWh', 'N', 'KWH'), ('óra', 'N', 'HOUR'),
('perc', 'N', 'MINUTE'), ('nap', 'N', 'DAY'), ('hó', 'N', 'MONTH'),
('karton', 'I', 'CARTON'), ('csomag', 'I', 'PACK'), ('doboz', 'I', 'OWN'),
('pár', 'I', 'OWN'), ('alkalom', 'I', 'OWN'), ('szolgáltatás', 'N', 'OWN');

INSERT INTO telephely (telephely, telephely_nev, telephely_cim) VALUES
(1, 'Központ', '');

-- Document kinds with their names in Hungarian, English and German, and
-- what each does (the columns are described with the table).
INSERT INTO szlatip (szlatip, szlatip_nev, szlatip_nev1, szlatip_nev2, szorzo, osszegszoveg,
  pirelkell, szamozas_letrehozaskor, szamlalista, kozos_sorozat, modosito, tetelmodosito,
  eredeti_szamla, hatralek, proformanyomtato, ajanlat) VALUES
('S', 'Számla', 'Invoice', 'Rechnung', 1, 'Fizetendő végösszeg', 'I','N','I','I','N','N','I','I','N','N'),
('K', 'Számla (módosítható)', 'Invoice', 'Rechnung', 1, 'Fizetendő végösszeg', 'N','N','I','N','N','N','I','I','N','N'),
('E', 'Előlegszámla', 'Advance invoice', 'Anzahlungsrechnung', 1, 'Fizetendő végösszeg', 'I','N','I','I','N','N','I','I','N','N'),
('J', 'Helyesbítő számla', 'Corrective invoice', 'Korrekturrechnung', 1, 'Különbözet összesen', 'I','N','I','I','I','I','N','I','N','N'),
('W', 'Sztornó számla', 'Cancellation invoice', 'Stornorechnung', -1, 'Sztornózott összeg', 'I','N','I','I','I','I','N','N','N','N'),
('X', 'Módosító okirat', 'Modifying document', 'Änderungsbeleg', 1, '', 'I','N','I','I','I','N','N','N','N','N'),
('P', 'Díjbekérő', 'Proforma invoice', 'Proformarechnung', 1, 'Fizetendő végösszeg', 'N','I','N','N','N','N','N','N','I','I'),
('A', 'Árajánlat', 'Quotation', 'Angebot', 1, 'Ajánlat összesen', 'N','I','N','N','N','N','N','N','I','I'),
('N', 'Szállítólevél', 'Delivery note', 'Lieferschein', 1, 'Összesen', 'N','I','N','I','N','N','N','N','I','N'),
('B', 'Bejövő számla', 'Incoming invoice', 'Eingangsrechnung', 1, 'Fizetendő végösszeg', 'N','N','N','N','N','N','N','N','N','N'),
('D', 'Számviteli bizonylat', 'Accounting voucher', 'Buchungsbeleg', 1, 'Összesen', 'N','N','N','I','N','N','N','N','N','N');

-- Which kinds the windows' sets take: booked the same day (invoices,
-- advance, modifying and cancelling invoices), counted in the sales by item
-- (the same with the invoice whose dates stay editable), counted in the
-- revenue by category (the two invoices), sent to the document store once
-- booked (invoices, modifying and cancelling invoices) or in any state
-- (proformas).
UPDATE szlatip SET
  aznapi_lezaras = IF(szlatip IN ('S', 'E', 'J', 'W'), 'I', 'N'),
  ertekesites = IF(szlatip IN ('S', 'K', 'E', 'J', 'W'), 'I', 'N'),
  bevetel_kategoria = IF(szlatip IN ('S', 'K'), 'I', 'N'),
  dokutar_konyvelve = IF(szlatip IN ('S', 'J', 'W'), 'I', 'N'),
  dokutar_mindig = IF(szlatip = 'P', 'I', 'N');

-- The cancelling invoice; the kinds the combined invoice is made of
-- (proformas, offers, delivery notes); the kinds of the courier export (the
-- two invoices, advance invoices, delivery notes and proformas).
UPDATE szlatip SET
  sztorno = IF(szlatip = 'W', 'I', 'N'),
  osszevonhato = IF(szlatip IN ('P', 'A', 'N'), 'I', 'N'),
  futarexport = IF(szlatip IN ('S', 'K', 'E', 'N', 'P'), 'I', 'N');

-- The data items a data-only modifying document may correct; the program
-- gives codes 1-8 their meaning.
INSERT INTO szlamodadat (szlamodadat, szlamodadat_nev) VALUES
(1, 'Vevő neve'), (2, 'Vevő adószáma'), (3, 'Vevő közösségi adószáma'),
(4, 'Vevő címe'), (5, 'Teljesítés dátuma'), (6, 'Fizetési mód'),
(7, 'Fizetési határidő'), (8, 'Megjegyzés');

-- Job statuses; 4 is the status of a closed job.
INSERT INTO munkaszam_statusz (munkaszam_statusz, munkaszam_statusz_nev) VALUES
(1, 'Nyitott'), (2, 'Folyamatban'), (3, 'Felfüggesztve'), (4, 'Lezárva');

-- Reasons of a product-fee takeover, with the codes the online invoice
-- data uses (points of section 14 of the product-fee act).
INSERT INTO termdijatvallal (termdijatvallal, termdijatvallal_nev) VALUES
('01', 'Ktdt. 14. § (4) bekezdés szerinti átvállalás'),
('02_aa', 'Ktdt. 14. § (5) aa) pont szerinti átvállalás'),
('02_ab', 'Ktdt. 14. § (5) ab) pont szerinti átvállalás'),
('02_b', 'Ktdt. 14. § (5) b) pont szerinti átvállalás'),
('02_c', 'Ktdt. 14. § (5) c) pont szerinti átvállalás'),
('02_d', 'Ktdt. 14. § (5) d) pont szerinti átvállalás'),
('02_ea', 'Ktdt. 14. § (5) ea) pont szerinti átvállalás'),
('02_eb', 'Ktdt. 14. § (5) eb) pont szerinti átvállalás'),
('02_fa', 'Ktdt. 14. § (5) fa) pont szerinti átvállalás'),
('02_fb', 'Ktdt. 14. § (5) fb) pont szerinti átvállalás'),
('02_ga', 'Ktdt. 14. § (5) ga) pont szerinti átvállalás'),
('02_gb', 'Ktdt. 14. § (5) gb) pont szerinti átvállalás');

-- Clause texts, keyed by the clause's column in szla.
INSERT INTO zaradek (zaradek, zaradek_szoveg) VALUES
('penzforgelsz', 'Pénzforgalmi elszámolás'),
('onszamla', 'Önszámlázás'),
('termekdij_szlas_atvallalas', 'A termékdíj-kötelezettség átvállalása számla alapján.'),
('termekdij_szerzes_atvallalas', 'A termékdíj-kötelezettség átvállalása szerződés alapján.'),
('vissz_igeny', 'A termékdíj visszaigénylésére jogosító adatok.'),
('csomszer_forg_hoz', 'A csomagolószer, illetve egyéb kőolajtermék forgalomba hozatalára vonatkozó termékdíj megfizetve.'),
('reszenkent_forg_hoz', 'A termék más termék részeként kerül forgalomba.'),
('vevo_nyilatkozat', 'A vevő nyilatkozata alapján a termékdíj-kötelezettség nem az eladót terheli.'),
('vevo_nem_fizet', 'A vevő termékdíjat nem fizet.'),
('reklam_papir', 'A reklámhordozó papír termékdíja.'),
('jovedeki_vamtarifa', 'Jövedéki termék vámtarifaszáma a számlán feltüntetve.'),
('jov_eng_ker', 'Jövedéki engedélyes kereskedő részére történő értékesítés.'),
('jov_eng_keresk_jov_ert', 'Jövedéki engedélyes kereskedő jövedéki termék értékesítése.'),
('energia_ado', 'A termék árában foglalt energiaadó.'),
('csomagk_jovedeki_ado', 'Csomagküldő kereskedő által értékesített jövedéki termék adója.'),
('eng_import_ado', 'A jövedéki termék vételárában felszámított adó.'),
('nem_jov_eng_keresk_szla', 'Nem jövedéki engedélyes kereskedő jövedéki termék értékesítése.'),
('jov_eng_keresk_szla', 'A jövedéki termék származásának igazolására nem alkalmas.'),
('import_vamtarifa', 'Import termék vámtarifaszáma a számlán feltüntetve.'),
('fa', 'Fordított adózás'),
('neta', 'A népegészségügyi termékadó megfizetése a termék korábbi forgalmazásakor megtörtént.'),
('adoment_hiv', 'Adómentességre hivatkozás.');

-- Errors of the check that runs before a document is reported online.
-- Negative codes mean the document may be booked.
INSERT INTO pirelhiba (pirelhiba, pirelhiba_nev) VALUES
(-1, 'Rendben, a bizonylat beküldhető.'),
(1, 'A vevő adószáma hiányzik vagy hibás.'),
(2, 'A vevő irányítószáma hiányzik.'),
(3, 'A vevő települése hiányzik.'),
(4, 'A vevő címe hiányzik.'),
(5, 'A vevő országkódja hiányzik vagy hibás.'),
(6, 'A bizonylatnak nincs tétele.'),
(7, 'Hiányzó vagy hibás árfolyam.'),
(8, 'A módosított számla nem található.'),
(9, 'A módosított számla még nincs beküldve.'),
(10, 'Hiányzó teljesítési dátum.'),
(11, 'Hiányzó fizetési határidő.'),
(12, 'Adómentes tételhez nincs mentességi ok megadva.'),
(13, 'Hibás áfakód a tételen.'),
(14, 'Hiányzó mértékegység a tételen.'),
(15, 'A tulajdonos adószáma hiányzik vagy hibás.'),
(16, 'A tulajdonos címe hiányos.'),
(17, 'Hiányzó fizetési mód.'),
(18, 'Közösségen belüli vevőnél a közösségi adószám kötelező.'),
(19, 'Magánszemély vevőnél nem adható meg adószám.'),
(20, 'Fordított adózású számlán csak fordított adózású áfakód szerepelhet.'),
(21, 'A számla kelte a jövőben van.'),
(22, 'A teljesítés dátuma hibás.'),
(23, 'Hiányzó devizanem.'),
(24, 'A tétel megnevezése hiányzik.'),
(25, 'Az előleg levonását tartalmazó tétel nincs előlegszámlához rendelve.'),
(26, 'Az előlegszámla hozzárendelése megszakadt, a bizonylat nem küldhető be.'),
(27, 'A bizonylat már be van küldve.'),
(28, 'A módosítás többet ír jóvá, mint amennyi a számlán és korábbi módosításain maradt.'),
(29, 'A(z) %1 áfakód 0%-os, de nincs online esete (mentesség vagy hatályon kívüli ügylet), a bizonylat nem küldhető be. Adja meg az áfakód „NAV Online betűjel” mezőjét, vagy válasszon másik áfakódot.');

-- Carrier 0 means "none"; the zero key must be stored as given.
SET @pennar_mode = @@SESSION.sql_mode;
SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',NO_AUTO_VALUE_ON_ZERO');
INSERT INTO cmr_fuvaros (cmr_fuvaros, cmr_fuvaros_nev) VALUES (0, '');
SET SESSION sql_mode = @pennar_mode;

-- A few postal codes; the full list is loaded by the user.
INSERT INTO irsz (irsz, varos) VALUES
('1011', 'Budapest'), ('1051', 'Budapest'), ('1061', 'Budapest'), ('1072', 'Budapest'),
('1085', 'Budapest'), ('1095', 'Budapest'), ('1114', 'Budapest'), ('1134', 'Budapest'),
('1138', 'Budapest'), ('1148', 'Budapest'), ('1173', 'Budapest'), ('1191', 'Budapest'),
('2000', 'Szentendre'), ('2100', 'Gödöllő'), ('2400', 'Dunaújváros'), ('2800', 'Tatabánya'),
('3300', 'Eger'), ('3500', 'Miskolc'), ('4024', 'Debrecen'), ('4400', 'Nyíregyháza'),
('5000', 'Szolnok'), ('5600', 'Békéscsaba'), ('6000', 'Kecskemét'), ('6720', 'Szeged'),
('7100', 'Szekszárd'), ('7400', 'Kaposvár'), ('7621', 'Pécs'), ('8000', 'Székesfehérvár'),
('8200', 'Veszprém'), ('8900', 'Zalaegerszeg'), ('9021', 'Győr'), ('9400', 'Sopron'),
('9700', 'Szombathely');

-- The owner: the user fills in the real data on the owner form.
INSERT INTO tulajdonos (tulajdonos, orszag) VALUES ('Saját cég', 'HU');

-- The administrator. The password is "kulpera" (stored as the program's
-- salted digest), which the README gives; it must be changed at the first
-- login. Every other user gets a first password of his own.
INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev, jelszomd5, telephely,
  rendszergazda, iras, olvasas, cikkszerkeszt, nyomtathat, visszanezhet, szamlazhat,
  proformazhat, szb, excelbe, adoszmodosithat, globalnezet, csaksajat, bejovotlathat, tuvo)
VALUES ('rendszergazda', 'Rendszergazda',
  '$pbkdf2-sha256$600000$fVTBE9g2u6GwAD71vIcPng$rCpjFprY6iPo5xtutopRNFHUX3OLDiSy/KsTqsuU7Bc', 1,
  'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'N', 'I', 'N');

-- The settings row. Tax-number and bank-account masks follow the forms'
-- own masks; the VAT codes point at the rows above.
INSERT INTO beallit (beallit, alapfiztip, alapafakod, alapafakulcs, afakod_fa, afakod_eu,
  afakod_nemeu, afakod_szolgeu, afakod_szolgnemeu, alapvat, szlabetu, formatft, formatdb,
  adoszammaszk, bankmaszk, faszoveg, vateuszoveg, garjegystr, garjegystr2, amtm, alapmert,
  alappld, indulszla, szlaforma, letolteslink, curlindit)
VALUES (1, 1, 1, 27, 21, 8,
  10, 12, 15, 'HUF', 'SA', '### ### ##0', '### ### ##0.###',
  '99999999-9-99;1;_', '99999999-99999999-99999999;1;_', 'Fordított adózás',
  'Adómentes Közösségen belüli termékértékesítés', 'Garanciajegy', 'Gar.jegy', 'AM', 'db',
  1, 1, 0, '', 'https://%API%.onlineszamla.nav.gov.hu/invoiceService/v3/%SERVICE%');

-- Number counters of the current year for the kinds numbered here, under
-- the settings' series letters (the creating routine adds the row of a new
-- year or series itself).
INSERT INTO szlasorszam (szlatip, szlabetu, ev, utolso)
SELECT szlatip, (SELECT szlabetu FROM beallit), YEAR(CURDATE()), 0
FROM szlatip WHERE szlatip NOT IN ('B', 'K');
