-- The webshop order lines as the window lists them: whether a customer is
-- assigned, and the billing and delivery addresses as one text each.
CREATE OR REPLACE VIEW vw_unas AS
SELECT u.*, IF(u.ugyfel > 0, 'I', 'N') AS vanugyfel,
  CONCAT_WS(' ', u.szla_irsz, u.szla_varos, u.szla_cim) AS szlacimstr,
  CONCAT_WS(' ', u.cim_irsz, u.cim_varos, u.cim_cim) AS cimcimstr
FROM unas u;
