-- Ship designs with their components and damage order, ship classes with their
-- standard loadouts, class copies between races, and each race's tech systems.

CREATE TABLE "ShipDesign" (
    "ShipDesignID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "Name" TEXT COLLATE NOCASE,
    "DesignTypeID" INTEGER NOT NULL DEFAULT 0,
    "HullTypeID" INTEGER NOT NULL DEFAULT 0,
    "ControlSheet" TEXT COLLATE NOCASE,
    "AtmosCap" BOOLEAN NOT NULL DEFAULT 0,
    "AdvMan" BOOLEAN NOT NULL DEFAULT 0,
    "AdvMan2" BOOLEAN NOT NULL DEFAULT 0,
    "AdvMan3" BOOLEAN NOT NULL DEFAULT 0,
    "EngTune2" BOOLEAN NOT NULL DEFAULT 0,
    "EngTune3" BOOLEAN NOT NULL DEFAULT 0,
    "EngTune4" BOOLEAN NOT NULL DEFAULT 0,
    "Cloak" BOOLEAN NOT NULL DEFAULT 0,
    "Armoured" BOOLEAN NOT NULL DEFAULT 0,
    "XORacks" INTEGER NOT NULL DEFAULT 0,
    "XOGRacks" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_ShipDesign_RaceID ON "ShipDesign"("RaceID");
CREATE INDEX ix_ShipDesign_DesignTypeID ON "ShipDesign"("DesignTypeID");
CREATE INDEX ix_ShipDesign_HullTypeID ON "ShipDesign"("HullTypeID");

CREATE TABLE "ShipComponent" (
    "ShipDesignID" INTEGER NOT NULL DEFAULT 0,
    "TechSystemID" INTEGER NOT NULL DEFAULT 0,
    "NumberOfSystems" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_ShipComponent_ShipDesignID ON "ShipComponent"("ShipDesignID");
CREATE INDEX ix_ShipComponent_TechSystemID ON "ShipComponent"("TechSystemID");

CREATE TABLE "DesignCompOrder" (
    "DesignCompOrderID" INTEGER PRIMARY KEY AUTOINCREMENT, -- ascending ids give the damage order
    "ShipDesignID" INTEGER NOT NULL DEFAULT 0,
    "TechSystemID" INTEGER NOT NULL DEFAULT 0,
    "NumberOfSystems" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_DesignCompOrder_ShipDesignID ON "DesignCompOrder"("ShipDesignID");
CREATE INDEX ix_DesignCompOrder_TechSystemID ON "DesignCompOrder"("TechSystemID");

CREATE TABLE "ShipClass" (
    "ShipClassID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "DesignID" INTEGER NOT NULL DEFAULT 0,
    "DesignTypeID" INTEGER NOT NULL DEFAULT 0,
    "HullTypeID" INTEGER NOT NULL DEFAULT 0,
    "NameTypeID" INTEGER NOT NULL DEFAULT 0,
    "CommandClassID" INTEGER NOT NULL DEFAULT 0, -- 0 = no command ship class
    "RefitClassID" INTEGER NOT NULL DEFAULT 0, -- 0 = no refit class
    "PrefabID" INTEGER NOT NULL DEFAULT 0, -- class whose prefabricated parts this is, 0 = ordinary class
    "ClassName" TEXT COLLATE NOCASE,
    "NameAndType" TEXT COLLATE NOCASE,
    "HullType" TEXT COLLATE NOCASE,
    "TL" REAL NOT NULL DEFAULT 0,
    "HullSpaces" INTEGER NOT NULL DEFAULT 0,
    "Cost" REAL NOT NULL DEFAULT 0,
    "MaintenanceCost" REAL NOT NULL DEFAULT 0,
    "Speed" REAL NOT NULL DEFAULT 0,
    "TurnMode" INTEGER NOT NULL DEFAULT 0,
    "AtmosphereCapable" INTEGER NOT NULL DEFAULT 0,
    "AvailableQuarters" INTEGER NOT NULL DEFAULT 0,
    "AvailableHolds" INTEGER NOT NULL DEFAULT 0,
    "HangarBays" INTEGER NOT NULL DEFAULT 0,
    "BoatBayPoints" INTEGER NOT NULL DEFAULT 0,
    "MagazineCapacity" REAL NOT NULL DEFAULT 0,
    "MagazineCapacitySF" REAL NOT NULL DEFAULT 0,
    "AmmoCost" REAL NOT NULL DEFAULT 0,
    "AmmoCostSF" REAL NOT NULL DEFAULT 0,
    "Resupply" REAL NOT NULL DEFAULT 0, -- reload priority, higher first
    "SurveyCapable" INTEGER NOT NULL DEFAULT 0,
    "BodySurveyCapable" INTEGER NOT NULL DEFAULT 0,
    "PrefabCargoPts" REAL NOT NULL DEFAULT 0,
    "TotalNumber" INTEGER NOT NULL DEFAULT 0,
    "Collier" INTEGER NOT NULL DEFAULT 0,
    "NoReplenishment" INTEGER NOT NULL DEFAULT 0,
    "Obsolete" INTEGER NOT NULL DEFAULT 0,
    "SupplyShip" INTEGER NOT NULL DEFAULT 0,
    "XOG" BOOLEAN NOT NULL DEFAULT 0,
    "Notes" TEXT COLLATE NOCASE,
    "DesignCode" TEXT COLLATE NOCASE,
    "HullMods" TEXT COLLATE NOCASE,
    "Racks" TEXT COLLATE NOCASE,
    "SpacesTL" TEXT COLLATE NOCASE,
    "Crew" TEXT COLLATE NOCASE,
    "FireMods" TEXT COLLATE NOCASE,
    "CostMaint" TEXT COLLATE NOCASE,
    "WeaponList" TEXT COLLATE NOCASE,
    "ControlSheetA" TEXT COLLATE NOCASE,
    "ControlSheetB" TEXT COLLATE NOCASE,
    "Loadout" TEXT COLLATE NOCASE
);
CREATE INDEX ix_ShipClass_RaceID ON "ShipClass"("RaceID");
CREATE INDEX ix_ShipClass_DesignID ON "ShipClass"("DesignID");
CREATE INDEX ix_ShipClass_DesignTypeID ON "ShipClass"("DesignTypeID");
CREATE INDEX ix_ShipClass_HullTypeID ON "ShipClass"("HullTypeID");
CREATE INDEX ix_ShipClass_PrefabID ON "ShipClass"("PrefabID");

CREATE TABLE "ClassSC" (
    "ClassSCID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "ClassID" INTEGER NOT NULL DEFAULT 0,
    "ExpendID" INTEGER NOT NULL DEFAULT 0,
    "Number" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_ClassSC_ClassID ON "ClassSC"("ClassID");
CREATE INDEX ix_ClassSC_ExpendID ON "ClassSC"("ExpendID");

CREATE TABLE "ClassOrdnance" (
    "ClassOrdnanceID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "ShipClassID" INTEGER NOT NULL DEFAULT 0,
    "OrdnanceID" INTEGER NOT NULL DEFAULT 0,
    "WeaponID" INTEGER NOT NULL DEFAULT 0,
    "ModID" INTEGER NOT NULL DEFAULT 0, -- missile modification of the weapon
    "OrdnanceName" TEXT COLLATE NOCASE,
    "Number" INTEGER NOT NULL DEFAULT 0,
    "Cost" REAL NOT NULL DEFAULT 0,
    "MgSpace" REAL NOT NULL DEFAULT 0,
    "LauncherType" INTEGER NOT NULL DEFAULT 0,
    "Defensive" BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX ix_ClassOrdnance_ShipClassID ON "ClassOrdnance"("ShipClassID");
CREATE INDEX ix_ClassOrdnance_WeaponID ON "ClassOrdnance"("WeaponID");

CREATE TABLE "ClassXO" (
    "ShipClassID" INTEGER NOT NULL DEFAULT 0,
    "OrdnanceID" INTEGER NOT NULL DEFAULT 0,
    "WeaponID" INTEGER NOT NULL DEFAULT 0,
    "ModID" INTEGER NOT NULL DEFAULT 0, -- missile modification of the weapon
    "OrdnanceName" TEXT COLLATE NOCASE,
    "Number" INTEGER NOT NULL DEFAULT 0,
    "Cost" REAL NOT NULL DEFAULT 0,
    "MgSpace" REAL NOT NULL DEFAULT 0,
    "LauncherType" INTEGER NOT NULL DEFAULT 0,
    "Defensive" BOOLEAN NOT NULL DEFAULT 0,
    "XOSize" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_ClassXO_ShipClassID ON "ClassXO"("ShipClassID");
CREATE INDEX ix_ClassXO_WeaponID ON "ClassXO"("WeaponID");

-- A fixed cost of refitting one class into another, one row per ordered pair.
CREATE TABLE "RefitCost" (
    "RefitCostID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "OldClassID" INTEGER NOT NULL DEFAULT 0,
    "NewClassID" INTEGER NOT NULL DEFAULT 0,
    "Cost" REAL NOT NULL DEFAULT 0,
    UNIQUE ("OldClassID", "NewClassID")
);

CREATE TABLE "AssociatedClasses" (
    "OriginalClassID" INTEGER NOT NULL DEFAULT 0,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "AssociatedClassID" INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY ("OriginalClassID", "RaceID")
);
CREATE INDEX ix_AssociatedClasses_AssociatedClassID ON "AssociatedClasses"("AssociatedClassID");

CREATE TABLE "RaceTech" (
    "RaceTechID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "TechID" INTEGER NOT NULL DEFAULT 0,
    "Researching" INTEGER NOT NULL DEFAULT 0, -- 0 known, 3 ordered this month, 1 under way, 2 completed this month
    "Points" REAL NOT NULL DEFAULT 0, -- research completes at 25
    "Paid" REAL NOT NULL DEFAULT 0,
    "Type" INTEGER NOT NULL DEFAULT 1, -- research type; a bare row names type 1
    "SystemID" INTEGER NOT NULL DEFAULT 0, -- 0 = not specified
    "ShowExp" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_RaceTech_RaceID ON "RaceTech"("RaceID");
CREATE INDEX ix_RaceTech_TechID ON "RaceTech"("TechID");
CREATE INDEX ix_RaceTech_SystemID ON "RaceTech"("SystemID");

CREATE TABLE "AvailTech" (
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "TechSystemID" INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY ("RaceID", "TechSystemID")
);
CREATE INDEX ix_AvailTech_TechSystemID ON "AvailTech"("TechSystemID");


-- Deleting a design removes the classes built on it, and deleting a class removes
-- its ships (the design and class windows delete only the parent row).
CREATE TRIGGER ShipDesign_del_ShipClass AFTER DELETE ON "ShipDesign" BEGIN DELETE FROM "ShipClass" WHERE "DesignID" = OLD."ShipDesignID"; END;

CREATE TRIGGER ShipClass_del_Ship AFTER DELETE ON "ShipClass" BEGIN DELETE FROM "Ship" WHERE "ShipClassID" = OLD."ShipClassID"; END;
