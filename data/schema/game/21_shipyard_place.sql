-- A complex lies where its complex fleet is. The month's search for a yard with spare capacity
-- and the fleet window's shipyard button select complexes by Shipyards.SystemID, so the database
-- keeps it equal to the complex fleet's system however the complex is made or the fleet moves
-- (a complex whose fleet is gone keeps the system it had).
CREATE TRIGGER Shipyards_place_ins AFTER INSERT ON "Shipyards" BEGIN
    UPDATE "Shipyards" SET "SystemID" = COALESCE((SELECT "SystemID" FROM "Fleet" WHERE "FleetID" = NEW."ComplexFleetID"), NEW."SystemID")
    WHERE "ShipyardID" = NEW."ShipyardID";
END;

CREATE TRIGGER Shipyards_place_upd AFTER UPDATE OF "ComplexFleetID" ON "Shipyards" BEGIN
    UPDATE "Shipyards" SET "SystemID" = COALESCE((SELECT "SystemID" FROM "Fleet" WHERE "FleetID" = NEW."ComplexFleetID"), NEW."SystemID")
    WHERE "ShipyardID" = NEW."ShipyardID";
END;

CREATE TRIGGER Fleet_place_Shipyards AFTER UPDATE OF "SystemID" ON "Fleet" WHEN NEW."SystemID" IS NOT OLD."SystemID" BEGIN
    UPDATE "Shipyards" SET "SystemID" = NEW."SystemID" WHERE "ComplexFleetID" = NEW."FleetID";
END;
