-- The password that new users get and that a reset sets (shown on the user
-- editor). Kept as a setting so that an installation can choose its own.
ALTER TABLE beallit ADD alapjelszo VARCHAR(50) NOT NULL DEFAULT 'kulpera';
