-- VAT codes of an older database: every 0 % code must carry its online
-- case. A bare 0 % code fits no case, so it is withdrawn (its lines on
-- booked documents stay as they were; a draft still using it is refused
-- before sending). The seeded legal references gain the legal basis the
-- invoice prints; a reference the user changed is left alone. The pre-send
-- check gains its text for such a line.
UPDATE afakod SET torolve = 'I', valaszthato = 'N'
WHERE afakulcs = 0 AND TRIM(pirel) = '' AND afakod <> 0;

UPDATE afakod SET pirel_nev = CASE pirel_nev
    WHEN 'Alanyi adómentes' THEN 'Alanyi adómentes az Áfa tv. XIII. fejezete alapján'
    WHEN 'Adómentes Közösségen belüli termékértékesítés'
      THEN 'Adómentes Közösségen belüli termékértékesítés az Áfa tv. 89. §-a alapján'
    WHEN 'Adómentes Közösségen belüli új közlekedési eszköz értékesítés'
      THEN 'Adómentes Közösségen belüli új közlekedési eszköz értékesítés az Áfa tv. 89. §-a alapján'
    WHEN 'Adómentes termékértékesítés a Közösség területén kívülre'
      THEN 'Adómentes termékértékesítés a Közösség területén kívülre az Áfa tv. 98. §-a alapján'
    WHEN 'Különbözeti adózás - utazási irodák' THEN 'Különbözet szerinti szabályozás - utazási irodák'
    WHEN 'Különbözeti adózás - műalkotások' THEN 'Különbözet szerinti szabályozás - műalkotások'
    WHEN 'Különbözeti adózás - használt cikkek' THEN 'Különbözet szerinti szabályozás - használt cikkek'
    WHEN 'Különbözeti adózás - gyűjteménydarabok és régiségek'
      THEN 'Különbözet szerinti szabályozás - gyűjteménydarabok és régiségek'
    ELSE pirel_nev END
WHERE pirel IN ('AAM', 'KBAET', 'KBAUK', 'EAM', 'TRAVEL_AGENCY', 'ARTWORK', 'SECOND_HAND',
                'ANTIQUES');

INSERT IGNORE INTO pirelhiba (pirelhiba, pirelhiba_nev) VALUES
(29, 'A(z) %1 áfakód 0%-os, de nincs online esete (mentesség vagy hatályon kívüli ügylet), a bizonylat nem küldhető be. Adja meg az áfakód „NAV Online betűjel” mezőjét, vagy válasszon másik áfakódot.');
