-- The native peoples that generation settles on bodies. The rules data names them by RaceID
-- (Civilization: 2 to 5; HighTech: 8 to 27, one per native tech level), so every file holds their
-- rows, left out of every race list (Default 1) and of every game (GameID 0). Their ids also set the
-- key sequence past 27, so a player race never takes one.
INSERT INTO "Race" (RaceID, GameID, RaceTitle, RaceName, "Default", SelectRace) VALUES
    (2, 0, 'Pre-Industrial Natives', 'PI Natives', 1, 0),
    (3, 0, 'Early-Industrial Natives', 'EI Natives', 1, 0),
    (4, 0, 'Late Industrial Natives', 'LI Natives', 1, 0),
    (5, 0, 'High-Tech Natives', 'HT Natives', 1, 0),
    (8, 0, 'High-Tech Natives of TL 1', 'HT Natives TL1', 1, 0),
    (9, 0, 'High-Tech Natives of TL 2', 'HT Natives TL2', 1, 0),
    (10, 0, 'High-Tech Natives of TL 3', 'HT Natives TL3', 1, 0),
    (11, 0, 'High-Tech Natives of TL 4', 'HT Natives TL4', 1, 0),
    (12, 0, 'High-Tech Natives of TL 5', 'HT Natives TL5', 1, 0),
    (13, 0, 'High-Tech Natives of TL 6', 'HT Natives TL6', 1, 0),
    (14, 0, 'High-Tech Natives of TL 7', 'HT Natives TL7', 1, 0),
    (15, 0, 'High-Tech Natives of TL 8', 'HT Natives TL8', 1, 0),
    (16, 0, 'High-Tech Natives of TL 9', 'HT Natives TL9', 1, 0),
    (17, 0, 'High-Tech Natives of TL 10', 'HT Natives TL10', 1, 0),
    (18, 0, 'High-Tech Natives of TL 11', 'HT Natives TL11', 1, 0),
    (19, 0, 'High-Tech Natives of TL 12', 'HT Natives TL12', 1, 0),
    (20, 0, 'High-Tech Natives of TL 13', 'HT Natives TL13', 1, 0),
    (21, 0, 'High-Tech Natives of TL 14', 'HT Natives TL14', 1, 0),
    (22, 0, 'High-Tech Natives of TL 15', 'HT Natives TL15', 1, 0),
    (23, 0, 'High-Tech Natives of TL 16', 'HT Natives TL16', 1, 0),
    (24, 0, 'High-Tech Natives of TL 17', 'HT Natives TL17', 1, 0),
    (25, 0, 'High-Tech Natives of TL 18', 'HT Natives TL18', 1, 0),
    (26, 0, 'High-Tech Natives of TL 19', 'HT Natives TL19', 1, 0),
    (27, 0, 'High-Tech Natives of TL 20 and above', 'HT Natives TL20+', 1, 0);
