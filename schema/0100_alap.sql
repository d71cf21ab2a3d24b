-- Program-wide settings, the owner, users and their log, caption
-- translations and notices. Yes/no columns hold 'I' or 'N'.

-- One row: the settings every workstation shares. Columns read by the
-- settings loader must all exist, or the program refuses to start.
CREATE TABLE beallit (
  beallit INT NOT NULL DEFAULT 1,
  mobilbolt CHAR(1) NOT NULL DEFAULT 'N',
  vanszb CHAR(1) NOT NULL DEFAULT 'N',
  vanvestora CHAR(1) NOT NULL DEFAULT 'N',
  ujvestora CHAR(1) NOT NULL DEFAULT 'N',
  pirelserver CHAR(1) NOT NULL DEFAULT 'N',
  pirelserver_lnk VARCHAR(255) NOT NULL DEFAULT '',
  pirelserver_id VARCHAR(100) NOT NULL DEFAULT '',
  ugyfeltorzslatszik CHAR(1) NOT NULL DEFAULT 'I',
  cikktorzslatszik CHAR(1) NOT NULL DEFAULT 'I',
  sztornocsakma CHAR(1) NOT NULL DEFAULT 'N',
  marginleft80 INT NOT NULL DEFAULT 0,
  vanmunkaszam CHAR(1) NOT NULL DEFAULT 'N',
  pdfszla CHAR(1) NOT NULL DEFAULT 'N',
  autochat CHAR(1) NOT NULL DEFAULT 'N',
  szlaszabadmezo VARCHAR(64) NOT NULL DEFAULT 'dat_szallhat',
  hatralekaszamlan CHAR(1) NOT NULL DEFAULT 'N',
  arajanlatlejar INT NOT NULL DEFAULT 0,
  vallig2cegjegyzek CHAR(1) NOT NULL DEFAULT 'N',
  def_maganszemely CHAR(1) NOT NULL DEFAULT 'N',
  pirelminafa DECIMAL(18,2) NOT NULL DEFAULT 0,
  pirelteszt CHAR(1) NOT NULL DEFAULT 'N',
  pirelutvonal VARCHAR(255) NOT NULL DEFAULT '',
  pirelexe VARCHAR(255) NOT NULL DEFAULT '',
  nemkellafaterhat CHAR(1) NOT NULL DEFAULT 'N',
  kellarfolyam CHAR(1) NOT NULL DEFAULT 'N',
  alapvat VARCHAR(3) NULL DEFAULT 'HUF',
  garjegystr VARCHAR(50) NULL DEFAULT 'Garanciajegy',
  garjegystr2 VARCHAR(25) NULL DEFAULT 'Gar.jegy',
  adoszammaszk VARCHAR(50) NOT NULL DEFAULT '',
  bankmaszk VARCHAR(50) NOT NULL DEFAULT '',
  vancmr CHAR(1) NOT NULL DEFAULT 'N',
  autogarjegy CHAR(1) NOT NULL DEFAULT 'N',
  szalldijcikk VARCHAR(15) NOT NULL DEFAULT '',
  utanvetcikk VARCHAR(15) NOT NULL DEFAULT '',
  kedvcikk VARCHAR(15) NOT NULL DEFAULT '',
  vansuly CHAR(1) NOT NULL DEFAULT 'N',
  mapimail CHAR(1) NOT NULL DEFAULT 'N',
  ujsorszam CHAR(1) NOT NULL DEFAULT 'N',
  vanszlacikkszam CHAR(1) NOT NULL DEFAULT 'N',
  kata CHAR(1) NOT NULL DEFAULT 'N',
  vanszlaeuro CHAR(1) NOT NULL DEFAULT 'N',
  folytsorszam CHAR(1) NOT NULL DEFAULT 'N',
  szlaforma INT NOT NULL DEFAULT 0,
  tmszoveg VARCHAR(25) NOT NULL DEFAULT '',
  vanhonap CHAR(1) NOT NULL DEFAULT 'N',
  faszoveg VARCHAR(255) NOT NULL DEFAULT '',
  vanfa CHAR(1) NOT NULL DEFAULT 'N',
  vantermdij CHAR(1) NOT NULL DEFAULT 'N',
  termdijszoveg VARCHAR(255) NOT NULL DEFAULT '',
  vanepr CHAR(1) NOT NULL DEFAULT 'N',
  egyeni CHAR(1) NOT NULL DEFAULT 'N',
  teljeskep CHAR(1) NOT NULL DEFAULT 'N',
  alapvaros VARCHAR(50) NOT NULL DEFAULT '',
  alaparmodosit CHAR(1) NOT NULL DEFAULT 'N',
  alapfiztip INT NOT NULL DEFAULT 1,
  alapszallhat INT NOT NULL DEFAULT 0,
  alapfizhat INT NOT NULL DEFAULT 0,
  vankilepkerdezszla CHAR(1) NOT NULL DEFAULT 'N',
  autocikkszam CHAR(1) NOT NULL DEFAULT 'N',
  autocikkszamhossz INT NOT NULL DEFAULT 6,
  alapmegjegyzes TEXT NULL,
  alapnetto CHAR(1) NOT NULL DEFAULT 'I',
  alapafakulcs DECIMAL(5,2) NOT NULL DEFAULT 27,
  alapmert VARCHAR(25) NOT NULL DEFAULT 'db',
  alapkategoria VARCHAR(10) NOT NULL DEFAULT '',
  alapszarmazas VARCHAR(10) NOT NULL DEFAULT '',
  alapvtsz VARCHAR(25) NOT NULL DEFAULT '',
  afa0 DECIMAL(5,2) NOT NULL DEFAULT 27,
  afa1 DECIMAL(5,2) NOT NULL DEFAULT 18,
  afa2 DECIMAL(5,2) NOT NULL DEFAULT 5,
  alappld INT NOT NULL DEFAULT 1,
  indulszla INT NOT NULL DEFAULT 1,
  formatft VARCHAR(30) NOT NULL DEFAULT '### ### ##0',
  formatdb VARCHAR(30) NOT NULL DEFAULT '### ### ##0.###',
  szlabetu VARCHAR(3) NOT NULL DEFAULT 'SA',
  vanmentes CHAR(1) NOT NULL DEFAULT 'N',
  belepjelszo CHAR(1) NOT NULL DEFAULT 'N',
  vangari CHAR(1) NOT NULL DEFAULT 'N',
  garimegjegyzes TEXT NULL,
  vanevado CHAR(1) NOT NULL DEFAULT 'N',
  evautvonal VARCHAR(255) NOT NULL DEFAULT '',
  teljkiad CHAR(1) NOT NULL DEFAULT 'I',
  vanafa0 CHAR(1) NOT NULL DEFAULT 'I',
  vanafa1 CHAR(1) NOT NULL DEFAULT 'I',
  vanafa2 CHAR(1) NOT NULL DEFAULT 'I',
  adomentes CHAR(1) NOT NULL DEFAULT 'N',
  alapafakod INT NOT NULL DEFAULT 1,
  szallevnyomar CHAR(1) NOT NULL DEFAULT 'I',
  afakod_fa INT NOT NULL DEFAULT 0,
  afakod_eu INT NOT NULL DEFAULT 0,
  afakod_nemeu INT NOT NULL DEFAULT 0,
  afakod_szolgeu INT NOT NULL DEFAULT 0,
  afakod_szolgnemeu INT NOT NULL DEFAULT 0,
  mindhozza CHAR(1) NOT NULL DEFAULT 'N',
  amtm VARCHAR(5) NOT NULL DEFAULT 'AM',
  letolteslink VARCHAR(255) NOT NULL DEFAULT '',
  nem_jov_eng_keresk_szla CHAR(1) NOT NULL DEFAULT 'N',
  jov_eng_keresk_szla CHAR(1) NOT NULL DEFAULT 'N',
  penzforgelsz CHAR(1) NOT NULL DEFAULT 'N',
  vateuszoveg VARCHAR(255) NOT NULL DEFAULT '',
  eprszoveg1 VARCHAR(255) NOT NULL DEFAULT '',
  eprszoveg2 VARCHAR(255) NOT NULL DEFAULT '',
  optihost VARCHAR(100) NOT NULL DEFAULT '',
  optiusername VARCHAR(50) NOT NULL DEFAULT '',
  optipassword VARCHAR(50) NOT NULL DEFAULT '' INVISIBLE,
  optiport INT NOT NULL DEFAULT 0,
  curlindit TEXT NULL,
  verzioelfogadva VARCHAR(20) NOT NULL DEFAULT '24.0.1.1388',
  hirelfogadva INT NOT NULL DEFAULT 0,
  szlabetoltve DATE NULL,
  boritekkozepre CHAR(1) NOT NULL DEFAULT 'N',
  -- The password that new users get and that a reset sets (shown on the
  -- user editor). Kept as a setting so that an installation can choose its
  -- own; read and written only through the administrator's routines.
  alapjelszo VARCHAR(50) NOT NULL DEFAULT 'kulpera' INVISIBLE,
  -- Password every new customer's document-store user starts with (and the
  -- one a reset gives). Empty: new customers get no password.
  webjelszo_alap VARCHAR(50) NOT NULL DEFAULT 'kulpera',
  PRIMARY KEY (beallit),
  -- The one row has the key 1: a second row cannot exist.
  CONSTRAINT beallit_egy_sor CHECK (beallit = 1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- One row: the seller. Its name is the key, as the printed documents and
-- the owner form address it.
CREATE TABLE tulajdonos (
  tulajdonos VARCHAR(100) NOT NULL,
  telefon VARCHAR(25) NOT NULL DEFAULT '',
  mobil VARCHAR(25) NOT NULL DEFAULT '',
  fax VARCHAR(25) NOT NULL DEFAULT '',
  emil VARCHAR(100) NOT NULL DEFAULT '',
  irsz VARCHAR(10) NOT NULL DEFAULT '',
  varos VARCHAR(50) NOT NULL DEFAULT '',
  kerulet VARCHAR(10) NOT NULL DEFAULT '',
  cim VARCHAR(100) NOT NULL DEFAULT '',
  kozterulet VARCHAR(25) NOT NULL DEFAULT '',
  hazszam VARCHAR(15) NOT NULL DEFAULT '',
  epulet VARCHAR(15) NOT NULL DEFAULT '',
  lepcsohaz VARCHAR(15) NOT NULL DEFAULT '',
  szint VARCHAR(15) NOT NULL DEFAULT '',
  ajto VARCHAR(15) NOT NULL DEFAULT '',
  hrsz VARCHAR(25) NOT NULL DEFAULT '',
  telephely1 VARCHAR(255) NOT NULL DEFAULT '',
  telephely2 VARCHAR(255) NOT NULL DEFAULT '',
  ugyvez VARCHAR(100) NOT NULL DEFAULT '',
  adoszam VARCHAR(20) NOT NULL DEFAULT '',
  kozadoszam VARCHAR(30) NOT NULL DEFAULT '',
  vallig VARCHAR(30) NOT NULL DEFAULT '',
  vallignev VARCHAR(100) NOT NULL DEFAULT '',
  jovedeki CHAR(1) NOT NULL DEFAULT 'N',
  engedelyszam VARCHAR(50) NOT NULL DEFAULT '',
  bankszamlaszam VARCHAR(50) NOT NULL DEFAULT '',
  ekaer VARCHAR(50) NOT NULL DEFAULT '',
  orszag VARCHAR(3) NOT NULL DEFAULT 'HU',
  pirel_login VARCHAR(100) NOT NULL DEFAULT '',
  -- Service credentials: invisible, so SELECT * and the views built on it
  -- leave them out; they are read through the routines that check the
  -- reader's right. The same holds for every password column below.
  pirel_pwd VARCHAR(255) NOT NULL DEFAULT '' INVISIBLE,
  pirel_xmlsign VARCHAR(255) NOT NULL DEFAULT '' INVISIBLE,
  pirel_exchange VARCHAR(255) NOT NULL DEFAULT '' INVISIBLE,
  sha VARCHAR(255) NOT NULL DEFAULT '',
  -- Keeps the table at one row: every row would carry the same unique 1.
  egysor TINYINT NOT NULL DEFAULT 1 INVISIBLE,
  PRIMARY KEY (tulajdonos),
  UNIQUE KEY tulajdonos_egysor (egysor),
  CONSTRAINT tulajdonos_egy_sor CHECK (egysor = 1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Logins. The name is the key (compared without regard to letter case).
-- jelszomd5 holds either a legacy 32-character MD5 hex digest or the
-- program's salted slow digest, hence the width.
CREATE TABLE felhasznalo (
  felhasznalo VARCHAR(15) NOT NULL,
  felhasznalo_nev VARCHAR(50) NOT NULL DEFAULT '',
  jelszomd5 VARCHAR(255) NOT NULL DEFAULT '',
  telephely INT NULL DEFAULT NULL,
  rendszergazda CHAR(1) NOT NULL DEFAULT 'N',
  iras CHAR(1) NOT NULL DEFAULT 'N',
  olvasas CHAR(1) NOT NULL DEFAULT 'N',
  cikkszerkeszt CHAR(1) NOT NULL DEFAULT 'N',
  nyomtathat CHAR(1) NOT NULL DEFAULT 'N',
  visszanezhet CHAR(1) NOT NULL DEFAULT 'N',
  szamlazhat CHAR(1) NOT NULL DEFAULT 'N',
  proformazhat CHAR(1) NOT NULL DEFAULT 'N',
  szb CHAR(1) NOT NULL DEFAULT 'N',
  excelbe CHAR(1) NOT NULL DEFAULT 'N',
  adoszmodosithat CHAR(1) NOT NULL DEFAULT 'N',
  globalnezet CHAR(1) NOT NULL DEFAULT 'N',
  csaksajat CHAR(1) NOT NULL DEFAULT 'N',
  bejovotlathat CHAR(1) NOT NULL DEFAULT 'I',
  tuvo CHAR(1) NOT NULL DEFAULT 'N',
  -- 'I': the password was set by an administrator (or is the default) and
  -- must be changed at the next login.
  jelszocsere CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (felhasznalo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Login attempts. felhasznalo is the name as typed, so it is wider than
-- the login names and has no reference to them.
CREATE TABLE naplo (
  naplo INT NOT NULL AUTO_INCREMENT,
  felhasznalo VARCHAR(100) NOT NULL DEFAULT '',
  datum DATE NULL,
  sikeres CHAR(1) NOT NULL DEFAULT 'N',
  rogzitve DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  -- Seconds the attempt was held back for the name's earlier failures
  -- before it was judged.
  varakozas SMALLINT NOT NULL DEFAULT 0,
  PRIMARY KEY (naplo),
  KEY naplo_datum (datum),
  -- The failed attempts of a name in the last minutes slow its next login.
  KEY naplo_nev_ido (felhasznalo, rogzitve)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Caption translations: the Hungarian text and up to five languages.
-- The unique text makes INSERT IGNORE of a known caption a no-op.
CREATE TABLE nyelv (
  ny INT NOT NULL AUTO_INCREMENT,
  nyelv VARCHAR(255) NOT NULL,
  nyelv1 VARCHAR(255) NULL,
  nyelv2 VARCHAR(255) NULL,
  nyelv3 VARCHAR(255) NULL,
  nyelv4 VARCHAR(255) NULL,
  nyelv5 VARCHAR(255) NULL,
  PRIMARY KEY (ny),
  UNIQUE KEY nyelv_nyelv (nyelv)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Web document store settings (one row, made by its form when missing).
CREATE TABLE vx_beallit (
  vx_beallit INT NOT NULL AUTO_INCREMENT,
  targy VARCHAR(100) NOT NULL DEFAULT '',
  felado VARCHAR(50) NOT NULL DEFAULT '',
  szoveg TEXT NULL,
  ftp_host VARCHAR(50) NOT NULL DEFAULT '',
  ftp_username VARCHAR(50) NOT NULL DEFAULT '',
  ftp_password VARCHAR(50) NOT NULL DEFAULT '' INVISIBLE,
  ftp_mappa VARCHAR(50) NOT NULL DEFAULT '',
  ftp_port INT NOT NULL DEFAULT 21,
  betoltphp VARCHAR(100) NOT NULL DEFAULT '',
  torolphp VARCHAR(100) NOT NULL DEFAULT '',
  reklam TEXT NULL,
  -- Keeps the table at one row, as in tulajdonos.
  egysor TINYINT NOT NULL DEFAULT 1 INVISIBLE,
  PRIMARY KEY (vx_beallit),
  UNIQUE KEY vx_beallit_egysor (egysor),
  CONSTRAINT vx_beallit_egy_sor CHECK (egysor = 1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

-- Notices shown to the users at start.
CREATE TABLE uzenet (
  uzenet INT NOT NULL AUTO_INCREMENT,
  szoveg TEXT NULL,
  link VARCHAR(255) NOT NULL DEFAULT '',
  csakegyszer CHAR(1) NOT NULL DEFAULT 'N',
  olvasva CHAR(1) NOT NULL DEFAULT 'N',
  dat_olvasva DATETIME NULL,
  rogzitve DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (uzenet)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;
