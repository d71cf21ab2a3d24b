-- The technical user's password of the online invoice service is kept only
-- as the SHA-512 digest the service asks for: a password an earlier version
-- stored in clear becomes its digest.
UPDATE tulajdonos SET pirel_pwd = UPPER(SHA2(pirel_pwd, 512))
WHERE pirel_pwd <> '' AND NOT pirel_pwd REGEXP '^[0-9A-Fa-f]{128}$';
