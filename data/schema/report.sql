-- Report database: the location of the game database and the scratch tables
-- that each print command empties and refills for its report layout.

CREATE TABLE "EnvVar" (
    "MainDataPath" TEXT COLLATE NOCASE -- game database file; no row = default file
);

CREATE TABLE "ReportClass" (
    "ReportTitle" TEXT COLLATE NOCASE,
    "GroupID" INTEGER NOT NULL DEFAULT 0, -- 1 battle fleet, 2 fleet train, 3 fortress command, 4 installations
    "GroupName" TEXT COLLATE NOCASE,
    "NameAndType" TEXT COLLATE NOCASE,
    "HullMods" TEXT COLLATE NOCASE,
    "SpacesTL" TEXT COLLATE NOCASE,
    "Racks" TEXT COLLATE NOCASE,
    "Crew" TEXT COLLATE NOCASE,
    "FireMods" TEXT COLLATE NOCASE,
    "CostMaint" TEXT COLLATE NOCASE,
    "WeaponList" TEXT COLLATE NOCASE,
    "HullSpaces" INTEGER NOT NULL DEFAULT 0,
    "TL" REAL NOT NULL DEFAULT 0,
    "DesignCode" TEXT COLLATE NOCASE,
    "Notes" TEXT COLLATE NOCASE,
    "NotesTitle" TEXT COLLATE NOCASE
);

CREATE TABLE "ReportOOB" (
    "DatagroupName" TEXT COLLATE NOCASE,
    "DatagroupShips" TEXT COLLATE NOCASE,
    "DisplayOrder" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "ReportDeploy" (
    "FleetID" INTEGER NOT NULL DEFAULT 0,
    "FleetName" TEXT COLLATE NOCASE,
    "Location" TEXT COLLATE NOCASE,
    "CommanderName" TEXT COLLATE NOCASE,
    "ClassDetail" TEXT COLLATE NOCASE
);

CREATE TABLE "ReportFleet" (
    "DatagroupID" INTEGER NOT NULL DEFAULT 0,
    "DatagroupName" TEXT COLLATE NOCASE,
    "ReportTitle" TEXT COLLATE NOCASE,
    "ShipName" TEXT COLLATE NOCASE,
    "Crew" TEXT COLLATE NOCASE,
    "SmallCraft" TEXT COLLATE NOCASE,
    "DesignCode" TEXT COLLATE NOCASE,
    "HullMods" TEXT COLLATE NOCASE,
    "Racks" TEXT COLLATE NOCASE,
    "FireMods" TEXT COLLATE NOCASE,
    "CostMaint" TEXT COLLATE NOCASE,
    "WeaponList" TEXT COLLATE NOCASE,
    "HullSpaces" INTEGER NOT NULL DEFAULT 0,
    "TL" REAL NOT NULL DEFAULT 0
);

CREATE TABLE "ReportSY" (
    "ShipyardName" TEXT COLLATE NOCASE,
    "Description" TEXT COLLATE NOCASE,
    "Rate" REAL NOT NULL DEFAULT 0,
    "Completed" REAL NOT NULL DEFAULT 0,
    "UnitName" TEXT COLLATE NOCASE,
    "Fleet" TEXT COLLATE NOCASE
);

CREATE TABLE "ReportTech" (
    "TechSystemID" INTEGER NOT NULL DEFAULT 0,
    "Name" TEXT COLLATE NOCASE,
    "Code" TEXT COLLATE NOCASE,
    "TechLevel" INTEGER NOT NULL DEFAULT 0,
    "Cost" REAL NOT NULL DEFAULT 0,
    "Spaces" REAL NOT NULL DEFAULT 0,
    "DevelopCost" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "ReportCommander" (
    "Name" TEXT COLLATE NOCASE,
    "Rank" TEXT COLLATE NOCASE,
    "CmdrSeniority" INTEGER NOT NULL DEFAULT 0,
    "RankSeniority" INTEGER NOT NULL DEFAULT 0,
    "Battles" INTEGER NOT NULL DEFAULT 0,
    "Grade" TEXT COLLATE NOCASE,
    "FleetName" TEXT COLLATE NOCASE,
    "AdminName" TEXT COLLATE NOCASE
);

CREATE TABLE "ReportTurn" (
    "GameTurn" INTEGER NOT NULL DEFAULT 0,
    "RaceName" TEXT COLLATE NOCASE,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    -- money in the ledger's form, "355.10"
    "Income" TEXT COLLATE NOCASE,
    "Trade" TEXT COLLATE NOCASE,
    "Maintenance" TEXT COLLATE NOCASE,
    "Research" TEXT COLLATE NOCASE,
    "Balance" TEXT COLLATE NOCASE,
    "Notes" TEXT COLLATE NOCASE,
    "TechAdvance" TEXT COLLATE NOCASE,
    "Construction" TEXT COLLATE NOCASE,
    "Grade" TEXT COLLATE NOCASE,
    "MultiCFN" TEXT COLLATE NOCASE
);

CREATE TABLE "ReportLedger" (
    "LineNo" INTEGER NOT NULL DEFAULT 0,
    "ReportTitle" TEXT COLLATE NOCASE,
    "Label" TEXT COLLATE NOCASE,
    "Amount" TEXT COLLATE NOCASE
);

CREATE TABLE "ReportPopulation" (
    "LineNo" INTEGER NOT NULL DEFAULT 0,
    "ReportTitle" TEXT COLLATE NOCASE,
    "PlanetName" TEXT COLLATE NOCASE,
    "SystemName" TEXT COLLATE NOCASE,
    "Environment" TEXT COLLATE NOCASE,
    "Value" TEXT COLLATE NOCASE,
    "AstBelts" TEXT COLLATE NOCASE,
    "Population" TEXT COLLATE NOCASE,
    "IU" TEXT COLLATE NOCASE,
    "GPV" TEXT COLLATE NOCASE
);
