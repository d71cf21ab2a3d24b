-- The combined invoice keeps its marks among the document marks that group
-- printing and the courier export share (szla_jelol): each workstation's
-- marks move there and their own table goes.
INSERT IGNORE INTO szla_jelol (gep, szla) SELECT gep, szla FROM szla_osszjelol;
DROP TABLE IF EXISTS szla_osszjelol;
