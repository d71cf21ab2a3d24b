-- Items and customers: the default password of new customers'
-- document-store access.

-- Password every new customer's document-store user starts with (and the
-- one a reset gives). Empty: new customers get no password.
ALTER TABLE beallit ADD COLUMN webjelszo_alap VARCHAR(50) NOT NULL DEFAULT 'kulpera';
