-- A routine's mark lives only inside the routine's own transaction; earlier
-- versions committed it for the length of a routine called outside a
-- transaction, so a server stopped just then kept it, and a later
-- connection given the same number would write around the rules under it.
-- No committed mark is a live one: they all go.
DELETE FROM eljaras_jel;
