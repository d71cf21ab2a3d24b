-- Users an earlier version set up (or reset) and who have not logged in
-- since are still on the default password of the settings, which every
-- user could know: anyone knowing it could choose their password before
-- they do. Such a first password is taken back (an empty stored password
-- lets no one in); an administrator gives each of them a first password of
-- his own in the users window ("Jelszó visszaállítás"). The seeded
-- administrator on the seeded password ("kulpera", to be changed at the
-- first login) keeps it, so an installation never loses its way in.
UPDATE felhasznalo SET jelszomd5 = ''
WHERE jelszocsere = 'I'
  AND NOT (BINARY felhasznalo = BINARY 'rendszergazda'
           AND jelszomd5 IN (
             MD5('kulpera'),
             CONCAT('$md5-k$', SHA2(MD5('kulpera'), 256)),
             '$pbkdf2-sha256$600000$fVTBE9g2u6GwAD71vIcPng$rCpjFprY6iPo5xtutopRNFHUX3OLDiSy/KsTqsuU7Bc',
             CONCAT('$pbkdf2-sha256-k$600000$fVTBE9g2u6GwAD71vIcPng$',
                    SHA2('rCpjFprY6iPo5xtutopRNFHUX3OLDiSy/KsTqsuU7Bc', 256))));
