-- Demo data for trying the program: a small trading company with a dozen
-- customers, a few dozen items and a handful of draft and booked
-- documents. Dates are relative to the day of installation.

UPDATE tulajdonos SET tulajdonos = 'Példa Kereskedelmi Kft.', telefon = '+36 1 234 5678',
  mobil = '+36 30 123 4567', emil = 'iroda@peldakft.hu', irsz = '1134', varos = 'Budapest',
  cim = 'Váci', kozterulet = 'út', hazszam = '45.', epulet = 'B', szint = '2', ajto = '7',
  ugyvez = 'Kovács Péter', adoszam = '12345676-2-41', kozadoszam = 'HU12345676',
  vallig = 'Cg. 01-09-123456', vallignev = 'Fővárosi Törvényszék Cégbírósága',
  bankszamlaszam = '11700024-20112233-00000000', orszag = 'HU';

UPDATE beallit SET alapvaros = 'Budapest', vanfa = 'I', vanszlacikkszam = 'I', vansuly = 'I',
  szalldijcikk = 'SZALLITAS', kedvcikk = 'KEDVEZMENY', faszoveg = 'Fordított adózás - Áfa tv. 142. §',
  pirelteszt = 'I', curlindit = 'https://api-test.onlineszamla.nav.gov.hu/invoiceService/v3/%SERVICE%';

UPDATE vat SET bankszamlaszam = '11700024-20112233-00000001', iban = 'HU42117000242011223300000001',
  swift = 'OTPVHUHB' WHERE vat = 'EUR';

INSERT INTO telephely (telephely, telephely_nev, telephely_cim) VALUES
(2, 'Debreceni raktár', '4024 Debrecen, Piac utca 12.');

INSERT INTO kategoria (kategoria, kategoria_nev) VALUES
('IRODA', 'Irodaszer'), ('PAPIR', 'Papíráru'), ('IT', 'Informatika'),
('BUTOR', 'Bútor'), ('SZOLG', 'Szolgáltatás'), ('KONYV', 'Könyv'), ('ELELM', 'Élelmiszer');

INSERT INTO szarmazas (szarmazas, szarmazas_nev) VALUES
('HU', 'Magyarország'), ('EU', 'Európai Unió'), ('IMPORT', 'Import');

INSERT INTO csoport (csoport, csoport_nev) VALUES
(1, 'Viszonteladó'), (2, 'Közület'), (3, 'Magánszemély');

INSERT INTO uzletkoto (uzletkoto, uzletkoto_nev, jutalek) VALUES
(1, 'Szabó Anna', 3), (2, 'Tóth Gábor', 2.5);

INSERT INTO ugyfel (ugyfel, ugyfelkod, ugyfel_nev, kapcsolat, telefon, emil, szla_orsz, szla_irsz, szla_varos, szla_cim, szla_kozterulet, szla_hazszam, cim_nev, cim_orsz, cim_irsz, cim_varos, cim_cim, cim_kozterulet, cim_hazszam, adoszam, kozadoszam, maganszemely, fiztip, vat, afas, kedvezmeny, csoport, webpwd) VALUES
(1, 1001, 'Alfa Irodatechnika Kft.', 'Horváth Judit', '+36 1 311 2233', 'beszerzes@alfairoda.hu', 'HU', '1051', 'Budapest', 'Nádor', 'utca', '21.', 'Alfa Irodatechnika Kft.', 'HU', '1051', 'Budapest', 'Nádor', 'utca', '21.', '23456787-2-41', 'HU23456787', 'N', 2, 'HUF', 'I', 5, 1, MD5('kulpera')),
(2, 1002, 'Béta Építő Zrt.', 'Varga István', '+36 52 411 222', 'penzugy@betaepito.hu', 'HU', '4024', 'Debrecen', 'Piac', 'utca', '5.', 'Béta Építő Zrt.', 'HU', '4024', 'Debrecen', 'Piac', 'utca', '5.', '10987656-2-09', '', 'N', 2, 'HUF', 'I', 0, 0, MD5('kulpera')),
(3, 1003, 'Gamma Könyvelőiroda Bt.', 'Molnár Éva', '+36 62 555 666', 'info@gammakonyv.hu', 'HU', '6720', 'Szeged', 'Kárász', 'utca', '9.', 'Gamma Könyvelőiroda Bt.', 'HU', '6720', 'Szeged', 'Kárász', 'utca', '9.', '24680132-1-06', '', 'N', 2, 'HUF', 'I', 0, 0, MD5('kulpera')),
(4, 1004, 'Delta Papír Nagykereskedés Kft.', 'Farkas Zoltán', '+36 96 510 510', 'rendeles@deltapapir.hu', 'HU', '9021', 'Győr', 'Baross Gábor', 'út', '33.', 'Delta Papír Nagykereskedés Kft.', 'HU', '9021', 'Győr', 'Baross Gábor', 'út', '33.', '13579241-2-08', '', 'N', 2, 'HUF', 'I', 10, 1, MD5('kulpera')),
(5, 1005, 'Epszilon Oktatási Központ Nonprofit Kft.', 'Balogh Katalin', '+36 72 333 444', 'titkarsag@epszilon.hu', 'HU', '7621', 'Pécs', 'Király', 'utca', '14.', 'Epszilon Oktatási Központ Nonprofit Kft.', 'HU', '7621', 'Pécs', 'Király', 'utca', '14.', '25801475-2-02', '', 'N', 2, 'HUF', 'I', 0, 2, MD5('kulpera')),
(6, 1006, 'Zéta Ügyvédi Iroda', 'Papp László', '+36 1 450 4500', 'iroda@zetaugyved.hu', 'HU', '1138', 'Budapest', 'Váci', 'út', '178.', 'Zéta Ügyvédi Iroda', 'HU', '1138', 'Budapest', 'Váci', 'út', '178.', '14702585-2-41', '', 'N', 1, 'HUF', 'I', 0, 0, MD5('kulpera')),
(7, 1007, 'Éta Építőanyag Kereskedés Kft.', 'Takács Ildikó', '+36 36 412 412', 'eger@etaepito.hu', 'HU', '3300', 'Eger', 'Szvorényi', 'út', '60.', 'Éta Építőanyag Kereskedés Kft.', 'HU', '3300', 'Eger', 'Szvorényi', 'út', '60.', '23690145-2-10', '', 'N', 2, 'HUF', 'I', 0, 0, MD5('kulpera')),
(8, 1008, 'Théta Informatikai Szolgáltató Kft.', 'Juhász Attila', '+36 22 300 300', 'helpdesk@theta-it.hu', 'HU', '8000', 'Székesfehérvár', 'Fő', 'utca', '2.', 'Théta Informatikai Szolgáltató Kft.', 'HU', '8000', 'Székesfehérvár', 'Fő', 'utca', '2.', '11223346-2-07', '', 'N', 3, 'HUF', 'I', 0, 0, MD5('kulpera')),
(9, 1009, 'Nagy Erzsébet', '', '+36 20 987 6543', 'nagy.erzsebet@example.hu', 'HU', '2100', 'Gödöllő', 'Szabadság', 'tér', '6.', 'Nagy Erzsébet', 'HU', '2100', 'Gödöllő', 'Szabadság', 'tér', '6.', '', '', 'I', 1, 'HUF', 'I', 0, 3, MD5('kulpera')),
(10, 1010, 'Kiss Tamás egyéni vállalkozó', '', '+36 30 222 3344', 'kiss.tamas@example.hu', 'HU', '5000', 'Szolnok', 'Kossuth Lajos', 'utca', '11.', 'Kiss Tamás egyéni vállalkozó', 'HU', '5000', 'Szolnok', 'Kossuth Lajos', 'utca', '11.', '22334457-1-16', '', 'N', 1, 'HUF', 'I', 0, 0, MD5('kulpera')),
(11, 1011, 'Müller Bürobedarf GmbH', 'Hans Müller', '+49 89 123456', 'einkauf@mueller-buero.de', 'DE', '80331', 'München', 'Sendlinger', 'Straße', '8.', 'Müller Bürobedarf GmbH', 'DE', '80331', 'München', 'Sendlinger', 'Straße', '8.', '', 'DE123456789', 'N', 2, 'EUR', 'N', 0, 0, MD5('kulpera')),
(12, 1012, 'Alpenland Handels AG', 'Urs Keller', '+41 44 555 1234', 'office@alpenland.ch', 'CH', '8001', 'Zürich', 'Bahnhofstrasse', '', '42.', 'Alpenland Handels AG', 'CH', '8001', 'Zürich', 'Bahnhofstrasse', '', '42.', '', '', 'N', 2, 'EUR', 'N', 0, 0, MD5('kulpera'));

INSERT INTO cikkszam (cikkszam, cikkszam_nev, kategoria, szarmazas, mert, netto, afa, brutto, netto1, afa1, brutto1, afakod, afakulcs, vtsz, suly, kodtipus) VALUES
('A4-80', 'Másolópapír A4 80g 500 lap', 'PAPIR', 'HU', 'csomag', 1890, 510.3, 2400.3, 1701, 459.27, 2160.27, 1, 27, '48025620', 2.5, 'VTSZ'),
('A3-80', 'Másolópapír A3 80g 500 lap', 'PAPIR', 'HU', 'csomag', 3990, 1077.3, 5067.3, 3591, 969.57, 4560.57, 1, 27, '48025690', 5, 'VTSZ'),
('BORITEK-LC5', 'Boríték LC/5 öntapadós 50 db', 'PAPIR', 'HU', 'csomag', 690, 186.3, 876.3, 621, 167.67, 788.67, 1, 27, '48171000', 0.3, 'VTSZ'),
('JEGYZET-A5', 'Spirálfüzet A5 kockás', 'PAPIR', 'HU', 'db', 450, 121.5, 571.5, 405, 109.35, 514.35, 1, 27, '48202000', 0.2, 'VTSZ'),
('POSTIT-76', 'Öntapadós jegyzettömb 76x76', 'IRODA', 'HU', 'db', 390, 105.3, 495.3, 351, 94.77, 445.77, 1, 27, '48209000', 0.1, 'VTSZ'),
('TOLL-KEK', 'Golyóstoll kék', 'IRODA', 'HU', 'db', 120, 32.4, 152.4, 108, 29.16, 137.16, 1, 27, '96081010', 0.01, 'VTSZ'),
('TOLL-PIROS', 'Golyóstoll piros', 'IRODA', 'HU', 'db', 120, 32.4, 152.4, 108, 29.16, 137.16, 1, 27, '96081010', 0.01, 'VTSZ'),
('CERUZA-HB', 'Grafitceruza HB', 'IRODA', 'HU', 'db', 80, 21.6, 101.6, 72, 19.44, 91.44, 1, 27, '96091010', 0.01, 'VTSZ'),
('KAPOCS-24', 'Tűzőkapocs 24/6 1000 db', 'IRODA', 'HU', 'doboz', 250, 67.5, 317.5, 225, 60.75, 285.75, 1, 27, '83052000', 0.1, 'VTSZ'),
('TUZOGEP', 'Tűzőgép asztali 30 lapos', 'IRODA', 'HU', 'db', 2490, 672.3, 3162.3, 2241, 605.07, 2846.07, 1, 27, '84729090', 0.4, 'VTSZ'),
('IRATTARTO', 'Iratrendező A4 75 mm', 'IRODA', 'HU', 'db', 890, 240.3, 1130.3, 801, 216.27, 1017.27, 1, 27, '48203000', 0.5, 'VTSZ'),
('GEMKAPOCS', 'Gemkapocs 28 mm 100 db', 'IRODA', 'HU', 'doboz', 190, 51.3, 241.3, 171, 46.17, 217.17, 1, 27, '83053000', 0.05, 'VTSZ'),
('OLLO', 'Irodai olló 21 cm', 'IRODA', 'HU', 'db', 990, 267.3, 1257.3, 891, 240.57, 1131.57, 1, 27, '82130000', 0.1, 'VTSZ'),
('TONER-HP', 'Toner HP 85A fekete', 'IT', 'HU', 'db', 18900, 5103, 24003, 17010, 4592.7, 21602.7, 1, 27, '84433990', 0.8, 'VTSZ'),
('EGER-USB', 'Optikai egér USB', 'IT', 'HU', 'db', 3490, 942.3, 4432.3, 3141, 848.07, 3989.07, 1, 27, '84716070', 0.15, 'VTSZ'),
('BILL-HU', 'Billentyűzet USB magyar', 'IT', 'HU', 'db', 6990, 1887.3, 8877.3, 6291, 1698.57, 7989.57, 1, 27, '84716060', 0.7, 'VTSZ'),
('PENDRIVE-64', 'Pendrive 64 GB', 'IT', 'HU', 'db', 3990, 1077.3, 5067.3, 3591, 969.57, 4560.57, 1, 27, '85235110', 0.02, 'VTSZ'),
('MONITOR-24', 'Monitor 24" Full HD', 'IT', 'HU', 'db', 49900, 13473, 63373, 44910, 12125.7, 57035.7, 1, 27, '85285210', 4.5, 'VTSZ'),
('KABEL-HDMI', 'HDMI kábel 2 m', 'IT', 'HU', 'db', 1990, 537.3, 2527.3, 1791, 483.57, 2274.57, 1, 27, '85444290', 0.1, 'VTSZ'),
('SZEK-IRODA', 'Irodai forgószék', 'BUTOR', 'HU', 'db', 39900, 10773, 50673, 35910, 9695.7, 45605.7, 1, 27, '94013000', 14, 'VTSZ'),
('ASZTAL-160', 'Íróasztal 160x80', 'BUTOR', 'HU', 'db', 59900, 16173, 76073, 53910, 14555.7, 68465.7, 1, 27, '94033011', 35, 'VTSZ'),
('POLC-5', 'Fém polc 5 polcos', 'BUTOR', 'HU', 'db', 24900, 6723, 31623, 22410, 6050.7, 28460.7, 1, 27, '94032080', 18, 'VTSZ'),
('KONYV-SZAMV', 'Számviteli kézikönyv 2026', 'KONYV', 'HU', 'db', 8500, 425, 8925, 7650, 382.5, 8032.5, 3, 5, '49019900', 1.2, 'VTSZ'),
('KONYV-ADO', 'Adózási zsebkönyv', 'KONYV', 'HU', 'db', 4200, 210, 4410, 3780, 189, 3969, 3, 5, '49019900', 0.5, 'VTSZ'),
('KAVE-1KG', 'Szemes kávé 1 kg', 'ELELM', 'HU', 'csomag', 6490, 1752.3, 8242.3, 5841, 1577.07, 7418.07, 1, 27, '09012100', 1, 'VTSZ'),
('TEJ-1L', 'Tartós tej 1 l', 'ELELM', 'HU', 'l', 390, 19.5, 409.5, 351, 17.55, 368.55, 3, 5, '04012099', 1, 'VTSZ'),
('KIFLI', 'Vajas kifli', 'ELELM', 'HU', 'db', 90, 16.2, 106.2, 81, 14.58, 95.58, 2, 18, '19059080', 0.05, 'VTSZ'),
('ASVANYVIZ', 'Ásványvíz 1,5 l', 'ELELM', 'HU', 'db', 190, 51.3, 241.3, 171, 46.17, 217.17, 1, 27, '22011011', 1.5, 'VTSZ'),
('SZERVIZ-ORA', 'Informatikai szerviz munkadíj', 'SZOLG', 'HU', 'óra', 12000, 3240, 15240, 10800, 2916, 13716, 1, 27, '', 0, ''),
('TELEPITES', 'Szoftvertelepítés', 'SZOLG', 'HU', 'alkalom', 15000, 4050, 19050, 13500, 3645, 17145, 1, 27, '', 0, ''),
('TANACSADAS', 'Szaktanácsadás', 'SZOLG', 'HU', 'óra', 20000, 5400, 25400, 18000, 4860, 22860, 1, 27, '', 0, ''),
('SZALLITAS', 'Szállítási díj', 'SZOLG', 'HU', 'alkalom', 2500, 675, 3175, 2250, 607.5, 2857.5, 1, 27, '', 0, ''),
('KEDVEZMENY', 'Kedvezmény', 'SZOLG', 'HU', 'db', 0, 0, 0, 0, 0, 0, 1, 27, '', 0, '');

UPDATE cikkszam SET szarmazas = 'IMPORT' WHERE kategoria = 'IT';
UPDATE cikkszam SET gariido = '12 hónap' WHERE kategoria IN ('IT', 'BUTOR');

INSERT INTO csomanyag (csomanyag, csomanyag_nev, termekdij, csk1, csk23, csk45) VALUES
(1, 'Papír csomagolás', 19, '1', '01', '01'), (2, 'Műanyag csomagolás', 57, '1', '02', '01'),
(3, 'Fa raklap', 19, '1', '05', '01');
INSERT INTO cikkcsom (cikkszam, csomanyag, mennyiseg) VALUES
('A4-80', 1, 0.05), ('A3-80', 1, 0.08), ('MONITOR-24', 1, 0.6), ('MONITOR-24', 2, 0.2),
('SZEK-IRODA', 2, 0.4), ('ASZTAL-160', 1, 1.2);

-- Headers take the buyer's data from the customer and the seller's from
-- the owner, as the program does when it creates a document.
INSERT INTO szla (szla, szlatip, szlaszam, szlabetu, szlastr, ugyfel, konyvelve, fa, afas, vat, vatszorzo,
  fiztip, fiztip_nev, dat_kiadva, dat_szallhat, dat_fizhat, dat_konyvelve, felhasznalo, telephely, megjegyzes,
  kedvezmeny, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, szla_kozterulet, szla_hazszam, adoszam,
  kozadoszam, maganszemely, ttulajdonos, tirsz, tvaros, tcim, tkozterulet, thazszam, tepulet, tszint, tajto,
  tadoszam, tkozadoszam, tbank, tvallig, tvallignev, kellpirel, nav1, nav2)
SELECT 1, 'S', 1, 'SA', CONCAT('SA-S-', YEAR(CURDATE() - INTERVAL 40 DAY), '/', LPAD(1, 6, '0')), u.ugyfel,
  'N', 'N', IF('N' = 'I', 'N', u.afas), u.vat, 1, 2, 'Átutalás',
  CURDATE() - INTERVAL 40 DAY, CURDATE() - INTERVAL 40 DAY, CURDATE() - INTERVAL 32 DAY,
  IF('I' = 'I', NOW() - INTERVAL 40 DAY, NULL), 'rendszergazda', 1, 'Köszönjük a vásárlást!',
  u.kedvezmeny, u.ugyfel_nev, u.szla_orsz, u.szla_irsz, u.szla_varos, u.szla_cim, u.szla_kozterulet, u.szla_hazszam, u.adoszam,
  u.kozadoszam, u.maganszemely, t.tulajdonos, t.irsz, t.varos, t.cim, t.kozterulet, t.hazszam, t.epulet, t.szint, t.ajto,
  t.adoszam, t.kozadoszam, t.bankszamlaszam, t.vallig, t.vallignev,
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'I', 'N'),
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'OK', ''),
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'DONE', '')
FROM ugyfel u, tulajdonos t WHERE u.ugyfel = 1;
INSERT INTO szla_sor (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, brutto, afakod, afakulcs, vtsz, mert, datum, suly) VALUES
(1, 1, 'A4-80', 'Másolópapír A4 80g 500 lap', 20, 1890, 1890, 510.3, 2400.3, 1, 27, '48025620', 'csomag', CURDATE() - INTERVAL 40 DAY, 2.5),
(1, 2, 'TOLL-KEK', 'Golyóstoll kék', 50, 120, 120, 32.4, 152.4, 1, 27, '96081010', 'db', CURDATE() - INTERVAL 40 DAY, 0.01),
(1, 3, 'IRATTARTO', 'Iratrendező A4 75 mm', 10, 890, 890, 240.3, 1130.3, 1, 27, '48203000', 'db', CURDATE() - INTERVAL 40 DAY, 0.5);
INSERT INTO szla (szla, szlatip, szlaszam, szlabetu, szlastr, ugyfel, konyvelve, fa, afas, vat, vatszorzo,
  fiztip, fiztip_nev, dat_kiadva, dat_szallhat, dat_fizhat, dat_konyvelve, felhasznalo, telephely, megjegyzes,
  kedvezmeny, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, szla_kozterulet, szla_hazszam, adoszam,
  kozadoszam, maganszemely, ttulajdonos, tirsz, tvaros, tcim, tkozterulet, thazszam, tepulet, tszint, tajto,
  tadoszam, tkozadoszam, tbank, tvallig, tvallignev, kellpirel, nav1, nav2)
SELECT 2, 'S', 2, 'SA', CONCAT('SA-S-', YEAR(CURDATE() - INTERVAL 32 DAY), '/', LPAD(2, 6, '0')), u.ugyfel,
  'N', 'N', IF('N' = 'I', 'N', u.afas), u.vat, 1, 2, 'Átutalás',
  CURDATE() - INTERVAL 32 DAY, CURDATE() - INTERVAL 32 DAY, CURDATE() - INTERVAL 24 DAY,
  IF('I' = 'I', NOW() - INTERVAL 32 DAY, NULL), 'rendszergazda', 1, '',
  u.kedvezmeny, u.ugyfel_nev, u.szla_orsz, u.szla_irsz, u.szla_varos, u.szla_cim, u.szla_kozterulet, u.szla_hazszam, u.adoszam,
  u.kozadoszam, u.maganszemely, t.tulajdonos, t.irsz, t.varos, t.cim, t.kozterulet, t.hazszam, t.epulet, t.szint, t.ajto,
  t.adoszam, t.kozadoszam, t.bankszamlaszam, t.vallig, t.vallignev,
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'I', 'N'),
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'OK', ''),
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'DONE', '')
FROM ugyfel u, tulajdonos t WHERE u.ugyfel = 2;
INSERT INTO szla_sor (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, brutto, afakod, afakulcs, vtsz, mert, datum, suly) VALUES
(2, 1, 'MONITOR-24', 'Monitor 24" Full HD', 2, 49900, 49900, 13473, 63373, 1, 27, '85285210', 'db', CURDATE() - INTERVAL 32 DAY, 4.5),
(2, 2, 'KABEL-HDMI', 'HDMI kábel 2 m', 2, 1990, 1990, 537.3, 2527.3, 1, 27, '85444290', 'db', CURDATE() - INTERVAL 32 DAY, 0.1),
(2, 3, 'SZALLITAS', 'Szállítási díj', 1, 2500, 2500, 675, 3175, 1, 27, '', 'alkalom', CURDATE() - INTERVAL 32 DAY, 0);
INSERT INTO szla (szla, szlatip, szlaszam, szlabetu, szlastr, ugyfel, konyvelve, fa, afas, vat, vatszorzo,
  fiztip, fiztip_nev, dat_kiadva, dat_szallhat, dat_fizhat, dat_konyvelve, felhasznalo, telephely, megjegyzes,
  kedvezmeny, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, szla_kozterulet, szla_hazszam, adoszam,
  kozadoszam, maganszemely, ttulajdonos, tirsz, tvaros, tcim, tkozterulet, thazszam, tepulet, tszint, tajto,
  tadoszam, tkozadoszam, tbank, tvallig, tvallignev, kellpirel, nav1, nav2)
SELECT 3, 'S', 3, 'SA', CONCAT('SA-S-', YEAR(CURDATE() - INTERVAL 25 DAY), '/', LPAD(3, 6, '0')), u.ugyfel,
  'N', 'N', IF('N' = 'I', 'N', u.afas), u.vat, 1, 1, 'Készpénz',
  CURDATE() - INTERVAL 25 DAY, CURDATE() - INTERVAL 25 DAY, CURDATE() - INTERVAL 25 DAY,
  IF('I' = 'I', NOW() - INTERVAL 25 DAY, NULL), 'rendszergazda', 1, '',
  u.kedvezmeny, u.ugyfel_nev, u.szla_orsz, u.szla_irsz, u.szla_varos, u.szla_cim, u.szla_kozterulet, u.szla_hazszam, u.adoszam,
  u.kozadoszam, u.maganszemely, t.tulajdonos, t.irsz, t.varos, t.cim, t.kozterulet, t.hazszam, t.epulet, t.szint, t.ajto,
  t.adoszam, t.kozadoszam, t.bankszamlaszam, t.vallig, t.vallignev,
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'I', 'N'),
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'OK', ''),
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'DONE', '')
FROM ugyfel u, tulajdonos t WHERE u.ugyfel = 9;
INSERT INTO szla_sor (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, brutto, afakod, afakulcs, vtsz, mert, datum, suly) VALUES
(3, 1, 'KAVE-1KG', 'Szemes kávé 1 kg', 2, 6490, 6490, 1752.3, 8242.3, 1, 27, '09012100', 'csomag', CURDATE() - INTERVAL 25 DAY, 1),
(3, 2, 'TEJ-1L', 'Tartós tej 1 l', 6, 390, 390, 19.5, 409.5, 3, 5, '04012099', 'l', CURDATE() - INTERVAL 25 DAY, 1),
(3, 3, 'KIFLI', 'Vajas kifli', 10, 90, 90, 16.2, 106.2, 2, 18, '19059080', 'db', CURDATE() - INTERVAL 25 DAY, 0.05);
INSERT INTO szla (szla, szlatip, szlaszam, szlabetu, szlastr, ugyfel, konyvelve, fa, afas, vat, vatszorzo,
  fiztip, fiztip_nev, dat_kiadva, dat_szallhat, dat_fizhat, dat_konyvelve, felhasznalo, telephely, megjegyzes,
  kedvezmeny, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, szla_kozterulet, szla_hazszam, adoszam,
  kozadoszam, maganszemely, ttulajdonos, tirsz, tvaros, tcim, tkozterulet, thazszam, tepulet, tszint, tajto,
  tadoszam, tkozadoszam, tbank, tvallig, tvallignev, kellpirel, nav1, nav2)
SELECT 4, 'S', 4, 'SA', CONCAT('SA-S-', YEAR(CURDATE() - INTERVAL 20 DAY), '/', LPAD(4, 6, '0')), u.ugyfel,
  'N', 'N', IF('N' = 'I', 'N', u.afas), u.vat, 400, 2, 'Átutalás',
  CURDATE() - INTERVAL 20 DAY, CURDATE() - INTERVAL 20 DAY, CURDATE() - INTERVAL 12 DAY,
  IF('I' = 'I', NOW() - INTERVAL 20 DAY, NULL), 'rendszergazda', 1, 'Közösségen belüli adómentes értékesítés.',
  u.kedvezmeny, u.ugyfel_nev, u.szla_orsz, u.szla_irsz, u.szla_varos, u.szla_cim, u.szla_kozterulet, u.szla_hazszam, u.adoszam,
  u.kozadoszam, u.maganszemely, t.tulajdonos, t.irsz, t.varos, t.cim, t.kozterulet, t.hazszam, t.epulet, t.szint, t.ajto,
  t.adoszam, t.kozadoszam, t.bankszamlaszam, t.vallig, t.vallignev,
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'I', 'N'),
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'OK', ''),
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'DONE', '')
FROM ugyfel u, tulajdonos t WHERE u.ugyfel = 11;
INSERT INTO szla_sor (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, brutto, afakod, afakulcs, vtsz, mert, datum, suly) VALUES
(4, 1, 'TONER-HP', 'Toner HP 85A fekete', 5, 47.25, 47.25, 0, 47.25, 8, 0, '84433990', 'db', CURDATE() - INTERVAL 20 DAY, 0.8),
(4, 2, 'PENDRIVE-64', 'Pendrive 64 GB', 10, 9.975, 9.975, 0, 9.975, 8, 0, '85235110', 'db', CURDATE() - INTERVAL 20 DAY, 0.02);
INSERT INTO szla (szla, szlatip, szlaszam, szlabetu, szlastr, ugyfel, konyvelve, fa, afas, vat, vatszorzo,
  fiztip, fiztip_nev, dat_kiadva, dat_szallhat, dat_fizhat, dat_konyvelve, felhasznalo, telephely, megjegyzes,
  kedvezmeny, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, szla_kozterulet, szla_hazszam, adoszam,
  kozadoszam, maganszemely, ttulajdonos, tirsz, tvaros, tcim, tkozterulet, thazszam, tepulet, tszint, tajto,
  tadoszam, tkozadoszam, tbank, tvallig, tvallignev, kellpirel, nav1, nav2)
SELECT 5, 'S', 5, 'SA', CONCAT('SA-S-', YEAR(CURDATE() - INTERVAL 12 DAY), '/', LPAD(5, 6, '0')), u.ugyfel,
  'N', 'N', IF('N' = 'I', 'N', u.afas), u.vat, 1, 3, 'Bankkártya',
  CURDATE() - INTERVAL 12 DAY, CURDATE() - INTERVAL 12 DAY, CURDATE() - INTERVAL 12 DAY,
  IF('I' = 'I', NOW() - INTERVAL 12 DAY, NULL), 'rendszergazda', 1, 'Havi rendszergazdai szolgáltatás',
  u.kedvezmeny, u.ugyfel_nev, u.szla_orsz, u.szla_irsz, u.szla_varos, u.szla_cim, u.szla_kozterulet, u.szla_hazszam, u.adoszam,
  u.kozadoszam, u.maganszemely, t.tulajdonos, t.irsz, t.varos, t.cim, t.kozterulet, t.hazszam, t.epulet, t.szint, t.ajto,
  t.adoszam, t.kozadoszam, t.bankszamlaszam, t.vallig, t.vallignev,
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'I', 'N'),
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'OK', ''),
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'DONE', '')
FROM ugyfel u, tulajdonos t WHERE u.ugyfel = 8;
INSERT INTO szla_sor (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, brutto, afakod, afakulcs, vtsz, mert, datum, suly) VALUES
(5, 1, 'SZERVIZ-ORA', 'Informatikai szerviz munkadíj', 6, 12000, 12000, 3240, 15240, 1, 27, '', 'óra', CURDATE() - INTERVAL 12 DAY, 0),
(5, 2, 'TELEPITES', 'Szoftvertelepítés', 2, 15000, 15000, 4050, 19050, 1, 27, '', 'alkalom', CURDATE() - INTERVAL 12 DAY, 0);
INSERT INTO szla (szla, szlatip, szlaszam, szlabetu, szlastr, ugyfel, konyvelve, fa, afas, vat, vatszorzo,
  fiztip, fiztip_nev, dat_kiadva, dat_szallhat, dat_fizhat, dat_konyvelve, felhasznalo, telephely, megjegyzes,
  kedvezmeny, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, szla_kozterulet, szla_hazszam, adoszam,
  kozadoszam, maganszemely, ttulajdonos, tirsz, tvaros, tcim, tkozterulet, thazszam, tepulet, tszint, tajto,
  tadoszam, tkozadoszam, tbank, tvallig, tvallignev, kellpirel, nav1, nav2)
SELECT 6, 'S', 6, 'SA', CONCAT('SA-S-', YEAR(CURDATE() - INTERVAL 5 DAY), '/', LPAD(6, 6, '0')), u.ugyfel,
  'N', 'I', IF('I' = 'I', 'N', u.afas), u.vat, 1, 2, 'Átutalás',
  CURDATE() - INTERVAL 5 DAY, CURDATE() - INTERVAL 5 DAY, CURDATE() - INTERVAL -3 DAY,
  IF('I' = 'I', NOW() - INTERVAL 5 DAY, NULL), 'rendszergazda', 1, '',
  u.kedvezmeny, u.ugyfel_nev, u.szla_orsz, u.szla_irsz, u.szla_varos, u.szla_cim, u.szla_kozterulet, u.szla_hazszam, u.adoszam,
  u.kozadoszam, u.maganszemely, t.tulajdonos, t.irsz, t.varos, t.cim, t.kozterulet, t.hazszam, t.epulet, t.szint, t.ajto,
  t.adoszam, t.kozadoszam, t.bankszamlaszam, t.vallig, t.vallignev,
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'I', 'N'),
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'OK', ''),
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'I' = 'I', 'DONE', '')
FROM ugyfel u, tulajdonos t WHERE u.ugyfel = 7;
INSERT INTO szla_sor (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, brutto, afakod, afakulcs, vtsz, mert, datum, suly) VALUES
(6, 1, 'POLC-5', 'Fém polc 5 polcos', 4, 24900, 24900, 0, 24900, 21, 0, '94032080', 'db', CURDATE() - INTERVAL 5 DAY, 18),
(6, 2, 'ASZTAL-160', 'Íróasztal 160x80', 2, 59900, 59900, 0, 59900, 21, 0, '94033011', 'db', CURDATE() - INTERVAL 5 DAY, 35);
INSERT INTO szla (szla, szlatip, szlaszam, szlabetu, szlastr, ugyfel, konyvelve, fa, afas, vat, vatszorzo,
  fiztip, fiztip_nev, dat_kiadva, dat_szallhat, dat_fizhat, dat_konyvelve, felhasznalo, telephely, megjegyzes,
  kedvezmeny, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, szla_kozterulet, szla_hazszam, adoszam,
  kozadoszam, maganszemely, ttulajdonos, tirsz, tvaros, tcim, tkozterulet, thazszam, tepulet, tszint, tajto,
  tadoszam, tkozadoszam, tbank, tvallig, tvallignev, kellpirel, nav1, nav2)
SELECT 7, 'S', 0, 'SA', '', u.ugyfel,
  'N', 'N', IF('N' = 'I', 'N', u.afas), u.vat, 1, 2, 'Átutalás',
  CURDATE() - INTERVAL 2 DAY, CURDATE() - INTERVAL 2 DAY, CURDATE() - INTERVAL -6 DAY,
  IF('N' = 'I', NOW() - INTERVAL 2 DAY, NULL), 'rendszergazda', 1, '',
  u.kedvezmeny, u.ugyfel_nev, u.szla_orsz, u.szla_irsz, u.szla_varos, u.szla_cim, u.szla_kozterulet, u.szla_hazszam, u.adoszam,
  u.kozadoszam, u.maganszemely, t.tulajdonos, t.irsz, t.varos, t.cim, t.kozterulet, t.hazszam, t.epulet, t.szint, t.ajto,
  t.adoszam, t.kozadoszam, t.bankszamlaszam, t.vallig, t.vallignev,
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'N' = 'I', 'I', 'N'),
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'N' = 'I', 'OK', ''),
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'N' = 'I', 'DONE', '')
FROM ugyfel u, tulajdonos t WHERE u.ugyfel = 3;
INSERT INTO szla_sor1 (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, brutto, afakod, afakulcs, vtsz, mert, datum, suly) VALUES
(7, 1, 'KONYV-SZAMV', 'Számviteli kézikönyv 2026', 3, 8500, 8500, 425, 8925, 3, 5, '49019900', 'db', CURDATE() - INTERVAL 2 DAY, 1.2),
(7, 2, 'KONYV-ADO', 'Adózási zsebkönyv', 5, 4200, 4200, 210, 4410, 3, 5, '49019900', 'db', CURDATE() - INTERVAL 2 DAY, 0.5);
INSERT INTO szla (szla, szlatip, szlaszam, szlabetu, szlastr, ugyfel, konyvelve, fa, afas, vat, vatszorzo,
  fiztip, fiztip_nev, dat_kiadva, dat_szallhat, dat_fizhat, dat_konyvelve, felhasznalo, telephely, megjegyzes,
  kedvezmeny, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, szla_kozterulet, szla_hazszam, adoszam,
  kozadoszam, maganszemely, ttulajdonos, tirsz, tvaros, tcim, tkozterulet, thazszam, tepulet, tszint, tajto,
  tadoszam, tkozadoszam, tbank, tvallig, tvallignev, kellpirel, nav1, nav2)
SELECT 8, 'S', 0, 'SA', '', u.ugyfel,
  'N', 'N', IF('N' = 'I', 'N', u.afas), u.vat, 1, 1, 'Készpénz',
  CURDATE() - INTERVAL 1 DAY, CURDATE() - INTERVAL 1 DAY, CURDATE() - INTERVAL 1 DAY,
  IF('N' = 'I', NOW() - INTERVAL 1 DAY, NULL), 'rendszergazda', 1, '',
  u.kedvezmeny, u.ugyfel_nev, u.szla_orsz, u.szla_irsz, u.szla_varos, u.szla_cim, u.szla_kozterulet, u.szla_hazszam, u.adoszam,
  u.kozadoszam, u.maganszemely, t.tulajdonos, t.irsz, t.varos, t.cim, t.kozterulet, t.hazszam, t.epulet, t.szint, t.ajto,
  t.adoszam, t.kozadoszam, t.bankszamlaszam, t.vallig, t.vallignev,
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'N' = 'I', 'I', 'N'),
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'N' = 'I', 'OK', ''),
  IF(fn_szlatip_jel('S', 'pirelkell') = 'I' AND 'N' = 'I', 'DONE', '')
FROM ugyfel u, tulajdonos t WHERE u.ugyfel = 10;
INSERT INTO szla_sor1 (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, brutto, afakod, afakulcs, vtsz, mert, datum, suly) VALUES
(8, 1, 'EGER-USB', 'Optikai egér USB', 1, 3490, 3490, 942.3, 4432.3, 1, 27, '84716070', 'db', CURDATE() - INTERVAL 1 DAY, 0.15),
(8, 2, 'BILL-HU', 'Billentyűzet USB magyar', 1, 6990, 6990, 1887.3, 8877.3, 1, 27, '84716060', 'db', CURDATE() - INTERVAL 1 DAY, 0.7);
INSERT INTO szla (szla, szlatip, szlaszam, szlabetu, szlastr, ugyfel, konyvelve, fa, afas, vat, vatszorzo,
  fiztip, fiztip_nev, dat_kiadva, dat_szallhat, dat_fizhat, dat_konyvelve, felhasznalo, telephely, megjegyzes,
  kedvezmeny, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, szla_kozterulet, szla_hazszam, adoszam,
  kozadoszam, maganszemely, ttulajdonos, tirsz, tvaros, tcim, tkozterulet, thazszam, tepulet, tszint, tajto,
  tadoszam, tkozadoszam, tbank, tvallig, tvallignev, kellpirel, nav1, nav2)
SELECT 9, 'P', 1, 'SA', CONCAT('SA-P-', YEAR(CURDATE() - INTERVAL 8 DAY), '/', LPAD(1, 6, '0')), u.ugyfel,
  'N', 'N', IF('N' = 'I', 'N', u.afas), u.vat, 1, 2, 'Átutalás',
  CURDATE() - INTERVAL 8 DAY, CURDATE() - INTERVAL 8 DAY, CURDATE() - INTERVAL 0 DAY,
  IF('N' = 'I', NOW() - INTERVAL 8 DAY, NULL), 'rendszergazda', 1, 'Díjbekérő előre utaláshoz',
  u.kedvezmeny, u.ugyfel_nev, u.szla_orsz, u.szla_irsz, u.szla_varos, u.szla_cim, u.szla_kozterulet, u.szla_hazszam, u.adoszam,
  u.kozadoszam, u.maganszemely, t.tulajdonos, t.irsz, t.varos, t.cim, t.kozterulet, t.hazszam, t.epulet, t.szint, t.ajto,
  t.adoszam, t.kozadoszam, t.bankszamlaszam, t.vallig, t.vallignev,
  IF(fn_szlatip_jel('P', 'pirelkell') = 'I' AND 'N' = 'I', 'I', 'N'),
  IF(fn_szlatip_jel('P', 'pirelkell') = 'I' AND 'N' = 'I', 'OK', ''),
  IF(fn_szlatip_jel('P', 'pirelkell') = 'I' AND 'N' = 'I', 'DONE', '')
FROM ugyfel u, tulajdonos t WHERE u.ugyfel = 5;
INSERT INTO szla_sor1 (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, brutto, afakod, afakulcs, vtsz, mert, datum, suly) VALUES
(9, 1, 'SZEK-IRODA', 'Irodai forgószék', 10, 39900, 39900, 10773, 50673, 1, 27, '94013000', 'db', CURDATE() - INTERVAL 8 DAY, 14),
(9, 2, 'ASZTAL-160', 'Íróasztal 160x80', 5, 59900, 59900, 16173, 76073, 1, 27, '94033011', 'db', CURDATE() - INTERVAL 8 DAY, 35);
INSERT INTO szla (szla, szlatip, szlaszam, szlabetu, szlastr, ugyfel, konyvelve, fa, afas, vat, vatszorzo,
  fiztip, fiztip_nev, dat_kiadva, dat_szallhat, dat_fizhat, dat_konyvelve, felhasznalo, telephely, megjegyzes,
  kedvezmeny, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, szla_kozterulet, szla_hazszam, adoszam,
  kozadoszam, maganszemely, ttulajdonos, tirsz, tvaros, tcim, tkozterulet, thazszam, tepulet, tszint, tajto,
  tadoszam, tkozadoszam, tbank, tvallig, tvallignev, kellpirel, nav1, nav2)
SELECT 10, 'A', 1, 'SA', CONCAT('SA-A-', YEAR(CURDATE() - INTERVAL 15 DAY), '/', LPAD(1, 6, '0')), u.ugyfel,
  'N', 'N', IF('N' = 'I', 'N', u.afas), u.vat, 1, 2, 'Átutalás',
  CURDATE() - INTERVAL 15 DAY, CURDATE() - INTERVAL 15 DAY, CURDATE() - INTERVAL 7 DAY,
  IF('N' = 'I', NOW() - INTERVAL 15 DAY, NULL), 'rendszergazda', 1, 'Ajánlatunk 30 napig érvényes.',
  u.kedvezmeny, u.ugyfel_nev, u.szla_orsz, u.szla_irsz, u.szla_varos, u.szla_cim, u.szla_kozterulet, u.szla_hazszam, u.adoszam,
  u.kozadoszam, u.maganszemely, t.tulajdonos, t.irsz, t.varos, t.cim, t.kozterulet, t.hazszam, t.epulet, t.szint, t.ajto,
  t.adoszam, t.kozadoszam, t.bankszamlaszam, t.vallig, t.vallignev,
  IF(fn_szlatip_jel('A', 'pirelkell') = 'I' AND 'N' = 'I', 'I', 'N'),
  IF(fn_szlatip_jel('A', 'pirelkell') = 'I' AND 'N' = 'I', 'OK', ''),
  IF(fn_szlatip_jel('A', 'pirelkell') = 'I' AND 'N' = 'I', 'DONE', '')
FROM ugyfel u, tulajdonos t WHERE u.ugyfel = 4;
INSERT INTO szla_sor1 (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, brutto, afakod, afakulcs, vtsz, mert, datum, suly) VALUES
(10, 1, 'A4-80', 'Másolópapír A4 80g 500 lap', 200, 1890, 1890, 510.3, 2400.3, 1, 27, '48025620', 'csomag', CURDATE() - INTERVAL 15 DAY, 2.5),
(10, 2, 'A3-80', 'Másolópapír A3 80g 500 lap', 20, 3990, 3990, 1077.3, 5067.3, 1, 27, '48025690', 'csomag', CURDATE() - INTERVAL 15 DAY, 5),
(10, 3, 'BORITEK-LC5', 'Boríték LC/5 öntapadós 50 db', 40, 690, 690, 186.3, 876.3, 1, 27, '48171000', 'csomag', CURDATE() - INTERVAL 15 DAY, 0.3);
INSERT INTO szla (szla, szlatip, szlaszam, szlabetu, szlastr, ugyfel, konyvelve, fa, afas, vat, vatszorzo,
  fiztip, fiztip_nev, dat_kiadva, dat_szallhat, dat_fizhat, dat_konyvelve, felhasznalo, telephely, megjegyzes,
  kedvezmeny, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, szla_kozterulet, szla_hazszam, adoszam,
  kozadoszam, maganszemely, ttulajdonos, tirsz, tvaros, tcim, tkozterulet, thazszam, tepulet, tszint, tajto,
  tadoszam, tkozadoszam, tbank, tvallig, tvallignev, kellpirel, nav1, nav2)
SELECT 11, 'N', 1, 'SA', CONCAT('SA-N-', YEAR(CURDATE() - INTERVAL 10 DAY), '/', LPAD(1, 6, '0')), u.ugyfel,
  'N', 'N', IF('N' = 'I', 'N', u.afas), u.vat, 1, 1, 'Készpénz',
  CURDATE() - INTERVAL 10 DAY, CURDATE() - INTERVAL 10 DAY, CURDATE() - INTERVAL 10 DAY,
  IF('I' = 'I', NOW() - INTERVAL 10 DAY, NULL), 'rendszergazda', 1, '',
  u.kedvezmeny, u.ugyfel_nev, u.szla_orsz, u.szla_irsz, u.szla_varos, u.szla_cim, u.szla_kozterulet, u.szla_hazszam, u.adoszam,
  u.kozadoszam, u.maganszemely, t.tulajdonos, t.irsz, t.varos, t.cim, t.kozterulet, t.hazszam, t.epulet, t.szint, t.ajto,
  t.adoszam, t.kozadoszam, t.bankszamlaszam, t.vallig, t.vallignev,
  IF(fn_szlatip_jel('N', 'pirelkell') = 'I' AND 'I' = 'I', 'I', 'N'),
  IF(fn_szlatip_jel('N', 'pirelkell') = 'I' AND 'I' = 'I', 'OK', ''),
  IF(fn_szlatip_jel('N', 'pirelkell') = 'I' AND 'I' = 'I', 'DONE', '')
FROM ugyfel u, tulajdonos t WHERE u.ugyfel = 6;
INSERT INTO szla_sor (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, brutto, afakod, afakulcs, vtsz, mert, datum, suly) VALUES
(11, 1, 'IRATTARTO', 'Iratrendező A4 75 mm', 20, 890, 890, 240.3, 1130.3, 1, 27, '48203000', 'db', CURDATE() - INTERVAL 10 DAY, 0.5),
(11, 2, 'POSTIT-76', 'Öntapadós jegyzettömb 76x76', 30, 390, 390, 105.3, 495.3, 1, 27, '48209000', 'db', CURDATE() - INTERVAL 10 DAY, 0.1);
INSERT INTO szla (szla, szlatip, szlaszam, szlabetu, szlastr, ugyfel, konyvelve, fa, afas, vat, vatszorzo,
  fiztip, fiztip_nev, dat_kiadva, dat_szallhat, dat_fizhat, dat_konyvelve, felhasznalo, telephely, megjegyzes,
  kedvezmeny, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, szla_kozterulet, szla_hazszam, adoszam,
  kozadoszam, maganszemely, ttulajdonos, tirsz, tvaros, tcim, tkozterulet, thazszam, tepulet, tszint, tajto,
  tadoszam, tkozadoszam, tbank, tvallig, tvallignev, kellpirel, nav1, nav2)
SELECT 12, 'A', 2, 'SA', CONCAT('SA-A-', YEAR(CURDATE() - INTERVAL 3 DAY), '/', LPAD(2, 6, '0')), u.ugyfel,
  'N', 'N', IF('N' = 'I', 'N', u.afas), u.vat, 400, 2, 'Átutalás',
  CURDATE() - INTERVAL 3 DAY, CURDATE() - INTERVAL 3 DAY, CURDATE() - INTERVAL -5 DAY,
  IF('N' = 'I', NOW() - INTERVAL 3 DAY, NULL), 'rendszergazda', 1, 'Angebot / Árajánlat',
  u.kedvezmeny, u.ugyfel_nev, u.szla_orsz, u.szla_irsz, u.szla_varos, u.szla_cim, u.szla_kozterulet, u.szla_hazszam, u.adoszam,
  u.kozadoszam, u.maganszemely, t.tulajdonos, t.irsz, t.varos, t.cim, t.kozterulet, t.hazszam, t.epulet, t.szint, t.ajto,
  t.adoszam, t.kozadoszam, t.bankszamlaszam, t.vallig, t.vallignev,
  IF(fn_szlatip_jel('A', 'pirelkell') = 'I' AND 'N' = 'I', 'I', 'N'),
  IF(fn_szlatip_jel('A', 'pirelkell') = 'I' AND 'N' = 'I', 'OK', ''),
  IF(fn_szlatip_jel('A', 'pirelkell') = 'I' AND 'N' = 'I', 'DONE', '')
FROM ugyfel u, tulajdonos t WHERE u.ugyfel = 12;
INSERT INTO szla_sor1 (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, brutto, afakod, afakulcs, vtsz, mert, datum, suly) VALUES
(12, 1, 'TANACSADAS', 'Szaktanácsadás', 8, 50, 50, 0, 50, 15, 0, '', 'óra', CURDATE() - INTERVAL 3 DAY, 0);

-- Header totals from the lines, as the server's recomputation keeps them
-- (the money views of 1100_penz.sql).
UPDATE szla s JOIN (
  SELECT szla, netto, afa, brutto, afaft FROM vw_szlaosszeg
  UNION ALL
  SELECT szla, netto, afa, brutto, afaft FROM vw_szlaosszeg1
) t ON t.szla = s.szla
SET s.netto = t.netto, s.afa = t.afa, s.brutto = t.brutto, s.afaft = t.afaft;
-- The booked ones are booked now that their lines and totals are in place
-- (a booked document's lines and amounts cannot change any more).
UPDATE szla SET konyvelve = 'I' WHERE dat_konyvelve IS NOT NULL;

UPDATE szla SET fizetve = 'I', penzfizetve = brutto, dat_fizetve = dat_kiadva WHERE szla IN (1, 3);
INSERT INTO kifizetes (szla, osszeg, datum, bizonylat, felhasznalo)
SELECT szla, brutto, dat_fizetve, '', 'rendszergazda' FROM szla WHERE fizetve = 'I';
UPDATE szla SET szallev = 1 WHERE szla = 11;
UPDATE szla SET teljesult = 'I' WHERE konyvelve = 'I' AND szlatip = 'S';

-- The counters continue after the demo documents.
INSERT INTO szlasorszam (szlatip, szlabetu, ev, utolso, utolso_datum)
SELECT szlatip, szlabetu, YEAR(dat_kiadva), MAX(szlaszam), MAX(dat_kiadva) FROM szla WHERE szlastr <> ''
GROUP BY szlatip, szlabetu, YEAR(dat_kiadva)
ON DUPLICATE KEY UPDATE utolso = GREATEST(utolso, VALUES(utolso)), utolso_datum = VALUES(utolso_datum);

INSERT INTO minta (minta, minta_nev, kedvezmeny, vat) VALUES (1, 'Havi irodaszer csomag', 'I', 'HUF');
INSERT INTO minta_sor (minta, sor, cikkszam, megjegyzes, kellcikkar, ar, db) VALUES
(1, 1, 'A4-80', '', 'I', 0, 10), (1, 2, 'TOLL-KEK', '', 'I', 0, 20), (1, 3, 'POSTIT-76', '', 'I', 0, 10);

INSERT INTO rendszeres (sor, ugyfel, cikkszam, netto, db, kovetkezo, intervallum, megjegyzes, sormegj, uzletkoto, jutalek)
VALUES (1, 8, 'SZERVIZ-ORA', 12000, 6, DATE_FORMAT(CURDATE() + INTERVAL 1 MONTH, '%Y%m'), 1,
  'Rendszergazdai átalány', 'Havi átalánydíj', 1, 2160);

INSERT INTO uzenet (szoveg, csakegyszer) VALUES
('Üdvözöljük! Ez egy bemutató adatbázis: a törzsadatokat a Törzsadattárak menüben, a felhasználókat és a telephelyeket a Rendszer menüben tekintheti át és bővítheti.', 'I');
