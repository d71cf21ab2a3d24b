-- Items and customers: the customer list view of the pickers, and the
-- default password of new customers' document-store access.

-- Password every new customer's document-store user starts with (and the
-- one a reset gives). Empty: new customers get no password.
ALTER TABLE beallit ADD COLUMN webjelszo_alap VARCHAR(50) NOT NULL DEFAULT 'kulpera';

-- Customers not marked deleted, with the names of their billing country,
-- payment type and group (empty when the code is unknown: the picker refuses
-- such a customer).
CREATE OR REPLACE VIEW vw_vevo AS
SELECT u.ugyfel, u.ugyfel_nev, u.kedvezmeny, u.ugyfelkod, u.afas, u.vat,
       CONCAT_WS(' ', NULLIF(u.szla_irsz, ''), NULLIF(u.szla_varos, ''),
                 NULLIF(u.szla_cim, '')) AS irszvaroscim,
       COALESCE(o.orszag_nev, '') AS orszag_nev,
       COALESCE(f.fiztip_nev, '') AS fiztip_nev,
       u.adoszam, u.maganszemely, u.mobil AS mobtel, u.szla_orsz, u.letrehozva, u.emil,
       COALESCE(cs.csoport_nev, '') AS csoport_nev,
       u.figyelmeztet, u.figy_dat, u.figy_szoveg, u.kapcsolat
FROM ugyfel u
LEFT JOIN orszag o ON o.orszag = u.szla_orsz
LEFT JOIN fiztip f ON f.fiztip = u.fiztip
LEFT JOIN csoport cs ON cs.csoport = u.csoport
WHERE u.torolve = 'N';
