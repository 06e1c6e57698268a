-- Texts that only grow (the interaction reports, fleet and race histories, a month's survey
-- lines, a ship's details) keep their entries as rows after the text in their own column, so that
-- an append costs one row however long the text has grown. Kind: 1 Game.CompareFleets,
-- 2 Fleet.History, 3 Race.RaceHistory, 4 ReportTurn.Survey (OwnerID the race, GameTurn the
-- month), 5 Ship.Details.
CREATE TABLE "TextLogEntry" (
    EntryID INTEGER PRIMARY KEY,
    Kind INTEGER NOT NULL,
    OwnerID INTEGER NOT NULL,
    GameTurn INTEGER NOT NULL DEFAULT 0,
    Entry TEXT NOT NULL
);
CREATE INDEX ix_TextLogEntry_Owner ON "TextLogEntry"("Kind", "OwnerID", "GameTurn");

CREATE TRIGGER Game_del_TextLogEntry AFTER DELETE ON "Game" BEGIN DELETE FROM "TextLogEntry" WHERE "Kind" = 1 AND "OwnerID" = OLD."GameID"; END;
CREATE TRIGGER Fleet_del_TextLogEntry AFTER DELETE ON "Fleet" BEGIN DELETE FROM "TextLogEntry" WHERE "Kind" = 2 AND "OwnerID" = OLD."FleetID"; END;
CREATE TRIGGER Race_del_TextLogEntry AFTER DELETE ON "Race" BEGIN DELETE FROM "TextLogEntry" WHERE "Kind" IN (3, 4) AND "OwnerID" = OLD."RaceID"; END;
CREATE TRIGGER ReportTurn_del_TextLogEntry AFTER DELETE ON "ReportTurn" BEGIN DELETE FROM "TextLogEntry" WHERE "Kind" = 4 AND "OwnerID" = OLD."RaceID" AND "GameTurn" = OLD."GameTurn"; END;
CREATE TRIGGER Ship_del_TextLogEntry AFTER DELETE ON "Ship" BEGIN DELETE FROM "TextLogEntry" WHERE "Kind" = 5 AND "OwnerID" = OLD."ShipID"; END;
