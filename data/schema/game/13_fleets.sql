-- Fleets, ships and what they carry, datagroups, the government freighter pool,
-- officer ranks, commanders and administrative commands.

CREATE TABLE "Fleet" (
    "FleetID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "FleetName" TEXT COLLATE NOCASE DEFAULT 'Enter Fleet Name',
    "SystemID" INTEGER NOT NULL DEFAULT 0,
    "HigherFleetID" INTEGER NOT NULL DEFAULT 0, -- 0 = no superior fleet
    "HigherCommandID" INTEGER NOT NULL DEFAULT 0, -- 0 = no administrative command
    "ReadinessID" INTEGER NOT NULL DEFAULT 3,
    "Orders" TEXT COLLATE NOCASE DEFAULT 'Enter Fleet Orders',
    "History" TEXT COLLATE NOCASE,
    "Speed" REAL NOT NULL DEFAULT 0,
    "Patrol" INTEGER NOT NULL DEFAULT 0, -- 1 = plotted moves repeat as a patrol route
    "ArrivalMessage" INTEGER NOT NULL DEFAULT 0,
    "AutoSurveyWP" INTEGER NOT NULL DEFAULT 0,
    "AutoSurveyHab" INTEGER NOT NULL DEFAULT 0,
    "AutoSurveyNonHab" INTEGER NOT NULL DEFAULT 0,
    "AutoSurveyAst" INTEGER NOT NULL DEFAULT 0,
    "Importance" REAL NOT NULL DEFAULT 0,
    "Visible" INTEGER NOT NULL DEFAULT 0, -- 1 = shown to allies
    "ShowFleet" INTEGER NOT NULL DEFAULT 1, -- map symbol 0-8, 0 = not displayed; a new fleet is a combat fleet
    "OBMaint" REAL NOT NULL DEFAULT 0, -- maintenance money carried on board (MCr)
    "OutOfSupply" REAL NOT NULL DEFAULT 0,
    "TotalDatagroups" INTEGER NOT NULL DEFAULT 0,
    "Immobile" BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX ix_Fleet_RaceID ON "Fleet"("RaceID");
CREATE INDEX ix_Fleet_SystemID ON "Fleet"("SystemID");
-- Most fleets are top-level (0): only subordinate fleets are indexed, found with
-- "HigherFleetID = ? AND HigherFleetID <> 0".
CREATE INDEX ix_Fleet_HigherFleetID ON "Fleet"("HigherFleetID") WHERE "HigherFleetID" <> 0;
CREATE INDEX ix_Fleet_HigherCommandID ON "Fleet"("HigherCommandID");
-- The fleets under one command, found with "HigherCommandID = ? AND HigherCommandID <> 0".
CREATE INDEX ix_Fleet_HigherCommandID_set ON "Fleet"("HigherCommandID") WHERE "HigherCommandID" <> 0;

CREATE TABLE "FleetMove" (
    "FleetID" INTEGER NOT NULL DEFAULT 0,
    "MoveOrder" INTEGER NOT NULL DEFAULT 0,
    "SystemID" INTEGER NOT NULL DEFAULT 0, -- 0 = pause for one move
    PRIMARY KEY ("FleetID", "MoveOrder")
);
CREATE INDEX ix_FleetMove_SystemID ON "FleetMove"("SystemID");

CREATE TABLE "MapGroup" (
    "MapGroupID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "FleetID" INTEGER NOT NULL DEFAULT 0,
    "SystemID" INTEGER NOT NULL DEFAULT 0,
    "MapGroupName" TEXT COLLATE NOCASE,
    "MainGroup" BOOLEAN NOT NULL DEFAULT 0,
    "Xcor" INTEGER NOT NULL DEFAULT 0,
    "Ycor" INTEGER NOT NULL DEFAULT 0,
    "Course" REAL NOT NULL DEFAULT 0, -- degrees 0-359
    "NewCourse" INTEGER NOT NULL DEFAULT 0,
    "Speed" INTEGER NOT NULL DEFAULT 0,
    "DestX" INTEGER NOT NULL DEFAULT 0,
    "DestY" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_MapGroup_FleetID ON "MapGroup"("FleetID");
CREATE INDEX ix_MapGroup_SystemID ON "MapGroup"("SystemID");

CREATE TABLE "Ship" (
    "ShipID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "FleetID" INTEGER NOT NULL DEFAULT 0,
    "MapGroupID" INTEGER NOT NULL DEFAULT 0,
    "DatagroupID" INTEGER NOT NULL DEFAULT 0, -- 0 = none
    "ShipClassID" INTEGER NOT NULL DEFAULT 0,
    "ShipName" TEXT COLLATE NOCASE,
    "CrewGradeID" INTEGER NOT NULL DEFAULT 0,
    "CrewGradeAdvanceID" INTEGER NOT NULL DEFAULT 0,
    "Grade" TEXT COLLATE NOCASE,
    "GradeMod" INTEGER NOT NULL DEFAULT 0, -- grade change applied when the shakedown ends
    "Shakedown" BOOLEAN NOT NULL DEFAULT 0,
    "NewShakedown" BOOLEAN NOT NULL DEFAULT 0,
    "Battles" INTEGER NOT NULL DEFAULT 0,
    "Constructed" INTEGER NOT NULL DEFAULT 0, -- turn built
    "Details" TEXT COLLATE NOCASE,
    "Magazine" TEXT COLLATE NOCASE,
    "CurrentControl" TEXT COLLATE NOCASE, -- control sheet; second character is the turn mode
    "Prefab" BOOLEAN NOT NULL DEFAULT 0,
    "Transit" BOOLEAN NOT NULL DEFAULT 0,
    "Active" BOOLEAN NOT NULL DEFAULT 0,
    "LastFired" INTEGER NOT NULL DEFAULT 0,
    "Destroyed" BOOLEAN NOT NULL DEFAULT 0,
    "DamageTurn" INTEGER NOT NULL DEFAULT 0,
    "DamagedHull" REAL NOT NULL DEFAULT 0,
    "RepairCost" REAL NOT NULL DEFAULT 0,
    "DamagedXO" INTEGER NOT NULL DEFAULT 0,
    "DamagedXOG" INTEGER NOT NULL DEFAULT 0,
    "EDM1" INTEGER NOT NULL DEFAULT 0, -- battle turn the EDM stops protecting, 0 = free slot
    "EDM2" INTEGER NOT NULL DEFAULT 0,
    "EDM3" INTEGER NOT NULL DEFAULT 0,
    "MaxSupply" REAL NOT NULL DEFAULT 0,
    "OBSupplies" REAL NOT NULL DEFAULT 0,
    "NoMaintTurns" REAL NOT NULL DEFAULT 0, -- months without maintenance, fractions of a month included
    "NoRep" INTEGER NOT NULL DEFAULT 0, -- 1 = no automatic magazine replenishment
    "TurnsAsFlagship" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_Ship_RaceID ON "Ship"("RaceID");
-- A race's ships with their class and fleet, so that the analyses count them from the index alone.
-- The narrower index above stays: statements that read the whole row keep to it, and so keep
-- adding up a race's ships in the order they were built.
CREATE INDEX ix_Ship_RaceID_ShipClassID ON "Ship"("RaceID", "ShipClassID", "FleetID");
-- A fleet's own ships are those of no datagroup: both columns, so that the lookup stays within the fleet.
CREATE INDEX ix_Ship_FleetID_DatagroupID ON "Ship"("FleetID", "DatagroupID");
CREATE INDEX ix_Ship_MapGroupID ON "Ship"("MapGroupID");
-- Most ships are in no datagroup (0): only the others are indexed, found with
-- "DatagroupID = ? AND DatagroupID <> 0"; the fleet's own ships through the index above.
CREATE INDEX ix_Ship_DatagroupID ON "Ship"("DatagroupID") WHERE "DatagroupID" <> 0;
CREATE INDEX ix_Ship_ShipClassID ON "Ship"("ShipClassID");
-- The few ships in shakedown or marked by a battle, which the month's crew grades change.
CREATE INDEX ix_Ship_Shakedown ON "Ship"("RaceID") WHERE "Shakedown" <> 0;
CREATE INDEX ix_Ship_BattleMark ON "Ship"("RaceID") WHERE "CrewGradeAdvanceID" = 4;
-- The live ships with their class, so that the month's battle fleet worth reads no ship row (the
-- planner takes a partial index as covering only when it holds the columns of its condition).
CREATE INDEX ix_Ship_Live ON "Ship"("RaceID", "ShipClassID", "Destroyed") WHERE "Destroyed" = 0;
-- The few live ships whose control sheet gives speed 0 (yard modules, hulls without engines): each
-- holds its fleet in the movement impulse, which finds them here instead of reading every sheet.
-- The condition is supply/controlsheet.h's kSpeedZeroSheetSql, word for word.
CREATE INDEX ix_Ship_Stalled ON "Ship"("FleetID") WHERE "Destroyed" = 0 AND "CurrentControl" <> '' AND (substr("CurrentControl", -3) = '[0]' OR (substr("CurrentControl", -1) <> ']' AND substr("CurrentControl", -2, 1) NOT GLOB '[1-9]'));

CREATE TABLE "ShipSC" (
    "ShipSCID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "ShipID" INTEGER NOT NULL DEFAULT 0,
    "ExpendID" INTEGER NOT NULL DEFAULT 0,
    "Number" INTEGER NOT NULL DEFAULT 0,
    "Destroyed" BOOLEAN NOT NULL DEFAULT 0,
    "NumExpend" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_ShipSC_ShipID ON "ShipSC"("ShipID");
CREATE INDEX ix_ShipSC_ExpendID ON "ShipSC"("ExpendID");

CREATE TABLE "ShipItem" (
    "ShipItemID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "ShipID" INTEGER NOT NULL DEFAULT 0,
    "ExpendID" INTEGER NOT NULL DEFAULT 0,
    "NumExpend" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_ShipItem_ShipID ON "ShipItem"("ShipID");
CREATE INDEX ix_ShipItem_ExpendID ON "ShipItem"("ExpendID");

CREATE TABLE "ShipWeapon" (
    "ShipWeaponID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "ShipID" INTEGER NOT NULL DEFAULT 0,
    "WeaponID" INTEGER NOT NULL DEFAULT 0,
    "Number" INTEGER NOT NULL DEFAULT 0,
    "MgSpace" REAL NOT NULL DEFAULT 0,
    "Cost" REAL NOT NULL DEFAULT 0,
    "OrdnanceName" TEXT COLLATE NOCASE,
    "LauncherType" INTEGER NOT NULL DEFAULT 0,
    "CurrentType" BOOLEAN NOT NULL DEFAULT 0,
    "SprintMode" BOOLEAN NOT NULL DEFAULT 0,
    "Defensive" BOOLEAN NOT NULL DEFAULT 0, -- unused for magazine rows
    "XOSize" REAL NOT NULL DEFAULT 0 -- unused for magazine rows
);
CREATE INDEX ix_ShipWeapon_ShipID ON "ShipWeapon"("ShipID");
CREATE INDEX ix_ShipWeapon_WeaponID ON "ShipWeapon"("WeaponID");

CREATE TABLE "ShipXO" (
    "ShipXOID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "ShipID" INTEGER NOT NULL DEFAULT 0,
    "WeaponID" INTEGER NOT NULL DEFAULT 0,
    "Number" INTEGER NOT NULL DEFAULT 0,
    "XOSize" REAL NOT NULL DEFAULT 0,
    "Cost" REAL NOT NULL DEFAULT 0,
    "OrdnanceName" TEXT COLLATE NOCASE,
    "Defensive" BOOLEAN NOT NULL DEFAULT 0,
    "LauncherType" INTEGER NOT NULL DEFAULT 0, -- unused for rack rows
    "MgSpace" REAL NOT NULL DEFAULT 0 -- unused for rack rows
);
CREATE INDEX ix_ShipXO_ShipID ON "ShipXO"("ShipID");
CREATE INDEX ix_ShipXO_WeaponID ON "ShipXO"("WeaponID");

CREATE TABLE "DamagedDesignComp" (
    "ShipID" INTEGER NOT NULL DEFAULT 0,
    "DesignCompOrderID" INTEGER NOT NULL DEFAULT 0,
    "NumberDamaged" INTEGER NOT NULL DEFAULT 0,
    "SubDamage" INTEGER NOT NULL DEFAULT 0, -- damage points on the next system of the slot
    PRIMARY KEY ("ShipID", "DesignCompOrderID")
);
CREATE INDEX ix_DamagedDesignComp_DesignCompOrderID ON "DamagedDesignComp"("DesignCompOrderID");

CREATE TABLE "DamagedComponent" (
    "ShipID" INTEGER NOT NULL DEFAULT 0,
    "ComponentID" INTEGER NOT NULL DEFAULT 0, -- a TechSystemID
    "Number" INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY ("ShipID", "ComponentID")
);

CREATE TABLE "Datagroups" (
    "DatagroupID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "FleetID" INTEGER NOT NULL DEFAULT 0,
    "DatagroupName" TEXT COLLATE NOCASE,
    "ShortName" TEXT COLLATE NOCASE,
    "HullSize" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_Datagroups_FleetID ON "Datagroups"("FleetID");

CREATE TABLE "GovtPool" (
    "GovtPoolID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "ShipClassID" INTEGER NOT NULL DEFAULT 0,
    "NumShips" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_GovtPool_RaceID ON "GovtPool"("RaceID");
CREATE INDEX ix_GovtPool_ShipClassID ON "GovtPool"("ShipClassID");

CREATE TABLE "Ranks" (
    "RankID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "RankName" TEXT COLLATE NOCASE,
    "Priority" INTEGER NOT NULL DEFAULT 0 -- 1 = most senior rank
);
CREATE INDEX ix_Ranks_RaceID ON "Ranks"("RaceID");

CREATE TABLE "Commander" (
    "CommanderID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "Name" TEXT COLLATE NOCASE,
    "RankID" INTEGER NOT NULL DEFAULT 0,
    "Seniority" INTEGER NOT NULL DEFAULT 0, -- 1 = most senior within the rank
    "DatePromoted" INTEGER NOT NULL DEFAULT 0,
    "GradeID" INTEGER NOT NULL DEFAULT 0,
    "FleetID" INTEGER NOT NULL DEFAULT 0, -- with DatagroupID 0: the fleet's commander
    "DatagroupID" INTEGER NOT NULL DEFAULT 0,
    "ACID" INTEGER NOT NULL DEFAULT 0, -- administrative command headed, 0 = none
    "FlagshipID" INTEGER NOT NULL DEFAULT 0,
    "Battles" INTEGER NOT NULL DEFAULT 0,
    "Grade" TEXT COLLATE NOCASE,
    "Orders" TEXT COLLATE NOCASE,
    "Notes" TEXT COLLATE NOCASE,
    "WavFile" TEXT COLLATE NOCASE
);
CREATE INDEX ix_Commander_RaceID ON "Commander"("RaceID");
CREATE INDEX ix_Commander_RankID ON "Commander"("RankID");
CREATE INDEX ix_Commander_FleetID_DatagroupID ON "Commander"("FleetID", "DatagroupID");
CREATE INDEX ix_Commander_DatagroupID ON "Commander"("DatagroupID") WHERE "DatagroupID" <> 0;
CREATE INDEX ix_Commander_ACID ON "Commander"("ACID");
CREATE INDEX ix_Commander_FlagshipID ON "Commander"("FlagshipID");

CREATE TABLE "AdminCommand" (
    "AdminCommandID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "ACDescription" TEXT COLLATE NOCASE DEFAULT 'Enter Admin Command Name',
    "SystemID" INTEGER NOT NULL DEFAULT 0,
    "HigherCommandID" INTEGER NOT NULL DEFAULT 0, -- 0 = top of the command tree
    "Orders" TEXT COLLATE NOCASE DEFAULT 'Enter Admininstrative Command Orders',
    "Sector" BOOLEAN NOT NULL DEFAULT 0,
    "Red" INTEGER NOT NULL DEFAULT 0,
    "Green" INTEGER NOT NULL DEFAULT 0,
    "Blue" INTEGER NOT NULL DEFAULT 0,
    "Isolated" INTEGER NOT NULL DEFAULT 0,
    "CommanderID" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_AdminCommand_RaceID ON "AdminCommand"("RaceID");
CREATE INDEX ix_AdminCommand_SystemID ON "AdminCommand"("SystemID");
CREATE INDEX ix_AdminCommand_HigherCommandID ON "AdminCommand"("HigherCommandID");


-- The database removes a deleted fleet's ships and a deleted rank's officers;
-- the program deletes only the parent row and relies on this.
CREATE TRIGGER Fleet_del_Ship AFTER DELETE ON "Fleet" BEGIN DELETE FROM "Ship" WHERE "FleetID" = OLD."FleetID"; END;

CREATE TRIGGER Ranks_del_Commander AFTER DELETE ON "Ranks" BEGIN DELETE FROM "Commander" WHERE "RankID" = OLD."RankID"; END;
