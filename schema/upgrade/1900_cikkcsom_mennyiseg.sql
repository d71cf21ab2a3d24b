-- The kilograms of a packaging material in one unit of an item are kept to
-- six decimals, like the kilograms of the EPR categories.
ALTER TABLE cikkcsom MODIFY mennyiseg DECIMAL(15,6) NOT NULL DEFAULT 0;
