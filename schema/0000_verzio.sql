-- Statements below compare texts in the schema's own collation.
SET NAMES utf8mb4 COLLATE utf8mb4_hungarian_ci;

-- Schema version: the program refuses to start on any other value.
CREATE TABLE verzio (
  verzio VARCHAR(20) NOT NULL,
  PRIMARY KEY (verzio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_hungarian_ci;

INSERT INTO verzio (verzio) VALUES ('24.0.1.1388');
