-- Shipyard complexes and their tasks, the monthly ledger with its histories,
-- money transfers, freight network tasks and the per-race turn record.

CREATE TABLE "Shipyards" (
    "ShipyardID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "ShipyardName" TEXT COLLATE NOCASE,
    "ComplexFleetID" INTEGER NOT NULL DEFAULT 0, -- fleet whose modules form the complex
    "FleetID" INTEGER NOT NULL DEFAULT 0, -- default fleet for new units
    "SystemID" INTEGER NOT NULL DEFAULT 0,
    "Modules" INTEGER NOT NULL DEFAULT 0,
    "Mobiles" INTEGER NOT NULL DEFAULT 0,
    "Machines" INTEGER NOT NULL DEFAULT 0,
    "PlanetaryBuild" INTEGER NOT NULL DEFAULT 0,
    "TempSYCap" REAL NOT NULL DEFAULT 0 -- spare capacity left this month
);
CREATE INDEX ix_Shipyards_RaceID ON "Shipyards"("RaceID");
CREATE INDEX ix_Shipyards_ComplexFleetID ON "Shipyards"("ComplexFleetID");
CREATE INDEX ix_Shipyards_FleetID ON "Shipyards"("FleetID");
CREATE INDEX ix_Shipyards_SystemID ON "Shipyards"("SystemID");

CREATE TABLE "ShipyardTask" (
    "TaskID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "GameID" INTEGER NOT NULL DEFAULT 0,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "ShipyardID" INTEGER NOT NULL DEFAULT 0,
    "SystemID" INTEGER NOT NULL DEFAULT 0,
    "TaskTypeID" INTEGER NOT NULL DEFAULT 0,
    "FleetID" INTEGER NOT NULL DEFAULT 0,
    "ShipID" INTEGER NOT NULL DEFAULT 0,
    "ClassID" INTEGER NOT NULL DEFAULT 0,
    "RefitID" INTEGER NOT NULL DEFAULT 0,
    "SCID" INTEGER NOT NULL DEFAULT 0, -- ExpendID of the item built
    "Number" INTEGER NOT NULL DEFAULT 0,
    "ParentTaskID" INTEGER DEFAULT 0, -- parent of a small craft or ordnance task
    "UnitName" TEXT COLLATE NOCASE,
    "TaskDescription" TEXT COLLATE NOCASE,
    "Cost" REAL NOT NULL DEFAULT 0,
    "TotalSpaces" REAL NOT NULL DEFAULT 0,
    "CompletedSpaces" REAL NOT NULL DEFAULT 0,
    "BuildRate" REAL NOT NULL DEFAULT 0,
    "PlanetaryBuild" INTEGER NOT NULL DEFAULT 0,
    "BuildSC" INTEGER NOT NULL DEFAULT 0,
    "BuildMissiles" INTEGER NOT NULL DEFAULT 0,
    "SupplyDrawn" REAL NOT NULL DEFAULT 0 -- system supply the task drew when added; given back when deleted that month
);
CREATE INDEX ix_ShipyardTask_GameID ON "ShipyardTask"("GameID");
CREATE INDEX ix_ShipyardTask_RaceID ON "ShipyardTask"("RaceID");
CREATE INDEX ix_ShipyardTask_ShipyardID ON "ShipyardTask"("ShipyardID");
CREATE INDEX ix_ShipyardTask_SystemID ON "ShipyardTask"("SystemID");
CREATE INDEX ix_ShipyardTask_FleetID ON "ShipyardTask"("FleetID");
CREATE INDEX ix_ShipyardTask_ShipID ON "ShipyardTask"("ShipID");
CREATE INDEX ix_ShipyardTask_ClassID ON "ShipyardTask"("ClassID");
CREATE INDEX ix_ShipyardTask_ParentTaskID ON "ShipyardTask"("ParentTaskID");

CREATE TABLE "ConHistory" (
    "ConHistoryID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "Turn" INTEGER NOT NULL DEFAULT 0,
    "TaskID" INTEGER NOT NULL DEFAULT 0,
    "TaskTypeID" INTEGER NOT NULL DEFAULT 0,
    "ShipyardID" INTEGER NOT NULL DEFAULT 0,
    "ShipyardName" TEXT COLLATE NOCASE,
    "Description" TEXT COLLATE NOCASE,
    "Cost" REAL NOT NULL DEFAULT 0
);
CREATE INDEX ix_ConHistory_RaceID ON "ConHistory"("RaceID");
CREATE INDEX ix_ConHistory_Turn ON "ConHistory"("Turn");
CREATE INDEX ix_ConHistory_TaskID ON "ConHistory"("TaskID");
CREATE INDEX ix_ConHistory_ShipyardID ON "ConHistory"("ShipyardID");

CREATE TABLE "EconomicTurns" (
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "StartingBalance" REAL NOT NULL DEFAULT 0,
    "Income" REAL NOT NULL DEFAULT 0,
    "Occupied" REAL NOT NULL DEFAULT 0,
    "Trade" REAL NOT NULL DEFAULT 0,
    "CFNIncome" REAL NOT NULL DEFAULT 0,
    "CFNSales" REAL NOT NULL DEFAULT 0,
    "TransferIn" REAL NOT NULL DEFAULT 0,
    "ScrapShips" REAL NOT NULL DEFAULT 0,
    "MiscIncome" REAL NOT NULL DEFAULT 0,
    "Maintenance" REAL NOT NULL DEFAULT 0,
    "Construction" REAL NOT NULL DEFAULT 0,
    "NewPCF" REAL NOT NULL DEFAULT 0,
    "UpgradePCF" REAL NOT NULL DEFAULT 0,
    "Research" REAL NOT NULL DEFAULT 0,
    "Colonisation" REAL NOT NULL DEFAULT 0,
    "CFNCosts" REAL NOT NULL DEFAULT 0,
    "Industry" REAL NOT NULL DEFAULT 0,
    "GrowthCost" REAL NOT NULL DEFAULT 0,
    "TransferOut" REAL NOT NULL DEFAULT 0,
    "MiscExp" REAL NOT NULL DEFAULT 0,
    "SCBuildCost" REAL NOT NULL DEFAULT 0,
    "MissileConstruction" REAL NOT NULL DEFAULT 0,
    "OldMFBalance" REAL NOT NULL DEFAULT 0,
    "OldFFBalance" REAL NOT NULL DEFAULT 0,
    "StartingTurn" BOOLEAN NOT NULL DEFAULT 0, -- set-up month: purchases are not charged
    "BaseCFN" REAL NOT NULL DEFAULT 0,
    "LastBaseCFN" REAL NOT NULL DEFAULT 0,
    "ExtraCFNH" REAL NOT NULL DEFAULT 0,
    "ExtraCFNQ" REAL NOT NULL DEFAULT 0,
    "GovtCFNH" REAL NOT NULL DEFAULT 0,
    "GovtCFNQ" REAL NOT NULL DEFAULT 0,
    PRIMARY KEY ("RaceID")
);

CREATE TABLE "HistoricalData" (
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "GameTurn" INTEGER NOT NULL DEFAULT 0,
    "Production" REAL NOT NULL DEFAULT 0,
    "Trade" REAL NOT NULL DEFAULT 0,
    "Occupation" REAL NOT NULL DEFAULT 0,
    "BattleFleetCost" REAL NOT NULL DEFAULT 0,
    PRIMARY KEY ("RaceID", "GameTurn")
);

CREATE TABLE "MaintenanceHistory" (
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "GameTurn" INTEGER NOT NULL DEFAULT 0,
    "Description" TEXT COLLATE NOCASE,
    "Maintenance" REAL NOT NULL DEFAULT 0
);
CREATE INDEX ix_MaintenanceHistory_RaceID ON "MaintenanceHistory"("RaceID");
CREATE INDEX ix_MaintenanceHistory_GameTurn ON "MaintenanceHistory"("GameTurn");

CREATE TABLE "ScrapHistory" (
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "GameTurn" INTEGER NOT NULL DEFAULT 0,
    "ShipName" TEXT COLLATE NOCASE,
    "ScrapValue" REAL NOT NULL DEFAULT 0
);
CREATE INDEX ix_ScrapHistory_RaceID ON "ScrapHistory"("RaceID");
CREATE INDEX ix_ScrapHistory_GameTurn ON "ScrapHistory"("GameTurn");

CREATE TABLE "TradeHistory" (
    "Race1ID" INTEGER NOT NULL DEFAULT 0, -- race receiving the income
    "Race2ID" INTEGER NOT NULL DEFAULT 0,
    "TradeIncome" REAL NOT NULL DEFAULT 0,
    "GameTurn" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_TradeHistory_Race1ID ON "TradeHistory"("Race1ID");
CREATE INDEX ix_TradeHistory_Race2ID ON "TradeHistory"("Race2ID");
CREATE INDEX ix_TradeHistory_GameTurn ON "TradeHistory"("GameTurn");

CREATE TABLE "CFNSales" (
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "GameTurn" INTEGER NOT NULL DEFAULT 0,
    "ShipClassName" TEXT COLLATE NOCASE,
    "SellingAmount" REAL NOT NULL DEFAULT 0
);
CREATE INDEX ix_CFNSales_RaceID ON "CFNSales"("RaceID");
CREATE INDEX ix_CFNSales_GameTurn ON "CFNSales"("GameTurn");

CREATE TABLE "FundTransfer" (
    "SendingRaceID" INTEGER NOT NULL DEFAULT 0,
    "ReceivingRaceID" INTEGER NOT NULL DEFAULT 0,
    "Amount" REAL NOT NULL DEFAULT 0,
    PRIMARY KEY ("SendingRaceID", "ReceivingRaceID")
);
CREATE INDEX ix_FundTransfer_ReceivingRaceID ON "FundTransfer"("ReceivingRaceID");

CREATE TABLE "CFNTasks" (
    "CFNTaskID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "GameID" INTEGER NOT NULL DEFAULT 0,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "TaskType" INTEGER NOT NULL DEFAULT 0, -- 0 colonists, 1 system items, 2 prefab unit, 3 money, 4 ground forces
    "ItemTypeID" INTEGER NOT NULL DEFAULT 0, -- item or ground force id; ShipID for a prefab unit
    "ItemAmount" REAL NOT NULL DEFAULT 0,
    "InSysPTU" INTEGER NOT NULL DEFAULT 0,
    "StartTurn" INTEGER NOT NULL DEFAULT 0,
    "Duration" REAL NOT NULL DEFAULT 0,
    "EndTurn" REAL NOT NULL DEFAULT 0,
    "MultiTurn" INTEGER NOT NULL DEFAULT 0,
    "StartSystemID" INTEGER NOT NULL DEFAULT 0,
    "DestSystemID" INTEGER NOT NULL DEFAULT 0,
    "StartSysName" TEXT COLLATE NOCASE,
    "DestSysName" TEXT COLLATE NOCASE,
    "BodyType" BOOLEAN NOT NULL DEFAULT 0, -- True = planet (or the start system's spare PTU with BodyID 0), False = moon
    "BodyID" INTEGER NOT NULL DEFAULT 0,
    "DestBodyType" BOOLEAN NOT NULL DEFAULT 0, -- True = planet or belt (0 for new O1 or O2 colonies), False = moon
    "DestBodyID" INTEGER NOT NULL DEFAULT 0,
    "O1Bodies" BOOLEAN NOT NULL DEFAULT 0,
    "O2Bodies" BOOLEAN NOT NULL DEFAULT 0,
    "Asteroids" BOOLEAN NOT NULL DEFAULT 0,
    "NumAst" REAL NOT NULL DEFAULT 0,
    "Prefab" BOOLEAN NOT NULL DEFAULT 0,
    "NewFleetID" INTEGER NOT NULL DEFAULT 0,
    "Holds" REAL NOT NULL DEFAULT 0,
    "Quarters" REAL NOT NULL DEFAULT 0,
    "Distance" REAL NOT NULL DEFAULT 0,
    "ColCost" REAL NOT NULL DEFAULT 0,
    "CFNCost" REAL NOT NULL DEFAULT 0,
    "Description" TEXT COLLATE NOCASE
);
CREATE INDEX ix_CFNTasks_GameID ON "CFNTasks"("GameID");
CREATE INDEX ix_CFNTasks_RaceID ON "CFNTasks"("RaceID");
CREATE INDEX ix_CFNTasks_StartSystemID ON "CFNTasks"("StartSystemID");
CREATE INDEX ix_CFNTasks_DestSystemID ON "CFNTasks"("DestSystemID");

CREATE TABLE "ReportTurn" (
    "GameID" INTEGER NOT NULL DEFAULT 0,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "GameTurn" INTEGER NOT NULL DEFAULT 0,
    "RaceName" TEXT COLLATE NOCASE,
    "Income" REAL NOT NULL DEFAULT 0,
    "Trade" REAL NOT NULL DEFAULT 0,
    -- the ledger's lines as the month left them, for the turn report
    "Maintenance" REAL NOT NULL DEFAULT 0,
    "Research" REAL NOT NULL DEFAULT 0,
    "Balance" REAL NOT NULL DEFAULT 0,
    "Survey" TEXT COLLATE NOCASE,
    "Grade" TEXT COLLATE NOCASE,
    "Construction" TEXT COLLATE NOCASE,
    "MultiCFN" TEXT COLLATE NOCASE,
    "TechAdvance" TEXT COLLATE NOCASE,
    "Notes" TEXT COLLATE NOCASE,
    PRIMARY KEY ("RaceID", "GameTurn")
);
CREATE INDEX ix_ReportTurn_GameID ON "ReportTurn"("GameID");
CREATE INDEX ix_ReportTurn_GameTurn ON "ReportTurn"("GameTurn");
