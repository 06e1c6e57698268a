-- Texts that only grow (the interaction reports, fleet and race histories, a month's survey
-- lines, a ship's details) keep their entries as rows after the text in their own column, so that
-- an append costs one row however long the text has grown. Kind: 1 Game.CompareFleets,
-- 2 Fleet.History, 3 Race.RaceHistory, 4 ReportTurn.Survey (OwnerID the race, GameTurn the
-- month), 5 Ship.Details.
-- The owner index leads with the entry's batch (EntryID >> 12, every 4,096 entries), so an
-- impulse's entries for thousands of fleets land in the newest batches' few pages instead of one
-- page per fleet across the whole log, which made each impulse write more than the one before.
-- Inside a batch the entries go by owner, so each round of entries is spread over the batch's
-- earlier ones: a batch of 65,536 grew to hundreds of pages that every impulse wrote again
-- before the next batch began; 4,096 entries hold a few dozen pages.
-- Look-ups by owner name every batch (TextLogBatch, filled as entries come).
-- Written to run again over a file that has the table from before the batches or with the
-- batches of 65,536.
CREATE TABLE IF NOT EXISTS "TextLogEntry" (
    EntryID INTEGER PRIMARY KEY,
    Kind INTEGER NOT NULL,
    OwnerID INTEGER NOT NULL,
    GameTurn INTEGER NOT NULL DEFAULT 0,
    Entry TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS "TextLogBatch" (Batch INTEGER PRIMARY KEY);
DROP INDEX IF EXISTS ix_TextLogEntry_Owner;
DROP INDEX IF EXISTS ix_TextLogEntry_BatchOwner;
CREATE INDEX IF NOT EXISTS ix_TextLogEntry_BatchOwner4K ON "TextLogEntry"("Kind", ("EntryID" >> 12), "OwnerID", "GameTurn");
DELETE FROM "TextLogBatch";
INSERT INTO "TextLogBatch" (Batch) SELECT DISTINCT "EntryID" >> 12 FROM "TextLogEntry";
DROP TRIGGER IF EXISTS TextLogEntry_ins_Batch;
CREATE TRIGGER TextLogEntry_ins_Batch AFTER INSERT ON "TextLogEntry" BEGIN INSERT OR IGNORE INTO "TextLogBatch" (Batch) VALUES (NEW."EntryID" >> 12); END;

DROP TRIGGER IF EXISTS Game_del_TextLogEntry;
DROP TRIGGER IF EXISTS Fleet_del_TextLogEntry;
DROP TRIGGER IF EXISTS Race_del_TextLogEntry;
DROP TRIGGER IF EXISTS ReportTurn_del_TextLogEntry;
DROP TRIGGER IF EXISTS Ship_del_TextLogEntry;
CREATE TRIGGER Game_del_TextLogEntry AFTER DELETE ON "Game" BEGIN DELETE FROM "TextLogEntry" WHERE "Kind" = 1 AND ("EntryID" >> 12) IN (SELECT Batch FROM "TextLogBatch") AND "OwnerID" = OLD."GameID"; END;
CREATE TRIGGER Fleet_del_TextLogEntry AFTER DELETE ON "Fleet" BEGIN DELETE FROM "TextLogEntry" WHERE "Kind" = 2 AND ("EntryID" >> 12) IN (SELECT Batch FROM "TextLogBatch") AND "OwnerID" = OLD."FleetID"; END;
CREATE TRIGGER Race_del_TextLogEntry AFTER DELETE ON "Race" BEGIN DELETE FROM "TextLogEntry" WHERE "Kind" IN (3, 4) AND ("EntryID" >> 12) IN (SELECT Batch FROM "TextLogBatch") AND "OwnerID" = OLD."RaceID"; END;
CREATE TRIGGER ReportTurn_del_TextLogEntry AFTER DELETE ON "ReportTurn" BEGIN DELETE FROM "TextLogEntry" WHERE "Kind" = 4 AND ("EntryID" >> 12) IN (SELECT Batch FROM "TextLogBatch") AND "OwnerID" = OLD."RaceID" AND "GameTurn" = OLD."GameTurn"; END;
CREATE TRIGGER Ship_del_TextLogEntry AFTER DELETE ON "Ship" BEGIN DELETE FROM "TextLogEntry" WHERE "Kind" = 5 AND ("EntryID" >> 12) IN (SELECT Batch FROM "TextLogBatch") AND "OwnerID" = OLD."ShipID"; END;
