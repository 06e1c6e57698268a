-- Each race's own combat log: the reports of the volleys its ships fired or took and the turn
-- headings of its battles, as its player's battle window shows them. Game.CombatLog stays the
-- referee's whole log. A race's row is made by its first report.
CREATE TABLE "RaceCombatLog" (
    RaceID INTEGER PRIMARY KEY,
    CombatLog TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);
