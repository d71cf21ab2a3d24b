-- Texts recorded whole in the search index (see 1800_kereso.sql): a bulk
-- load's texts let the item triggers skip their pieces; nothing in a
-- client's session does any more.
CREATE TABLE IF NOT EXISTS kereso_szoveg (
  lista CHAR(1) NOT NULL,
  kivonat BINARY(32) NOT NULL,
  PRIMARY KEY (lista, kivonat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;
