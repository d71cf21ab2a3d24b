-- Numbers unique across kinds, counters locked by primary key, the header's
-- change counter. No booked document is renumbered: a number an older
-- version gave to two kinds at once keeps its text and is marked with its
-- kind (szlastr_kozos), so it stays unique within its kind; new numbers
-- carry the kind letter or continue the series after the old ones.

ALTER TABLE szla
  ADD COLUMN valtozat INT NOT NULL DEFAULT 0,
  ADD COLUMN szlastr_kozos VARCHAR(1) NOT NULL DEFAULT '';

UPDATE szla s
JOIN (SELECT szlastr_egyedi AS szoveg, MIN(szla) AS elso FROM szla
      WHERE szlastr_egyedi IS NOT NULL
      GROUP BY szlastr_egyedi HAVING COUNT(*) > 1) d
  ON s.szlastr_egyedi = d.szoveg AND s.szla <> d.elso
SET s.szlastr_kozos = s.szlatip;

ALTER TABLE szla
  DROP KEY szla_szlastr,
  ADD UNIQUE KEY szla_szlastr (szlastr_egyedi, szlastr_kozos),
  ADD KEY IF NOT EXISTS szla_tbank (tbank);

ALTER TABLE szlasorszam
  DROP COLUMN szlasorszam,
  DROP KEY szlasorszam_sorozat,
  ADD PRIMARY KEY (szlatip, szlabetu, ev),
  ADD COLUMN utolso_datum DATE NULL;

-- Each counter continues after the highest number its kind carries in
-- that year, and no later number gets an earlier date than the last one.
UPDATE szlasorszam c SET
  c.utolso = GREATEST(c.utolso, COALESCE((SELECT MAX(s.szlaszam) FROM szla s
    WHERE s.szlatip = c.szlatip AND s.szlabetu = c.szlabetu AND YEAR(s.dat_kiadva) = c.ev
      AND s.szlastr <> ''), 0)),
  c.utolso_datum = (SELECT MAX(s.dat_kiadva) FROM szla s
    WHERE s.szlatip = c.szlatip AND s.szlabetu = c.szlabetu AND YEAR(s.dat_kiadva) = c.ev
      AND s.szlastr <> '')
WHERE c.szlatip NOT IN ('#', '*');
UPDATE szlasorszam c SET
  c.utolso = GREATEST(c.utolso, (SELECT COALESCE(MAX(szallev), 0) FROM szla))
WHERE c.szlatip = '#';
