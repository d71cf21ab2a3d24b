-- The passwords seeded above are stored as their verifiers too (the users'
-- trigger does it for every later write).
UPDATE felhasznalo SET jelszomd5 = fn_jelszo_ellenorzo(jelszomd5);
