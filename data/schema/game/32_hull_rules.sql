-- Constant rules tables of hulls, design types, shipyard task kinds, governments, crews and ordinals.
-- Shared by every game in the database (no GameID).

CREATE TABLE "HullType" (
    "HullTypeID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "HullTypeDesc" TEXT COLLATE NOCASE,
    "HullAbbr" TEXT COLLATE NOCASE,
    "DisplayOrder" INTEGER NOT NULL DEFAULT 0,
    "DesignTypeID" INTEGER NOT NULL DEFAULT 0,
    "HullSpaces" INTEGER NOT NULL DEFAULT 0,
    "HullCost" REAL NOT NULL DEFAULT 0,
    "HullTechLevel" INTEGER NOT NULL DEFAULT 0,
    -- the hull's own engine system: 22 military, 19 commercial
    "EngineTypeID" INTEGER NOT NULL DEFAULT 0,
    "EngPerMP" REAL NOT NULL DEFAULT 0,
    "JEngPerMP" REAL NOT NULL DEFAULT 0,
    "JcEngPerMP" REAL NOT NULL DEFAULT 0,
    "MaxMilSpeed" INTEGER NOT NULL DEFAULT 0,
    "MaxCommSpeed" INTEGER NOT NULL DEFAULT 0,
    "MaxJSpeed" INTEGER NOT NULL DEFAULT 0,
    "MaxJcSpeed" INTEGER NOT NULL DEFAULT 0,
    "MaxMilEngines" INTEGER NOT NULL DEFAULT 0,
    "MaxCommEngines" INTEGER NOT NULL DEFAULT 0,
    "MaxJEngines" INTEGER NOT NULL DEFAULT 0,
    "MaxEngines" INTEGER NOT NULL DEFAULT 0,
    -- engine rooms of each kind (military, commercial, J) used by automatic design
    "NumIRooms" INTEGER NOT NULL DEFAULT 0,
    "NumIcRooms" INTEGER NOT NULL DEFAULT 0,
    "NumJRooms" INTEGER NOT NULL DEFAULT 0,
    "TurnMode" INTEGER NOT NULL DEFAULT 0,
    -- 1 gives hold system 4, else 3
    "HoldType" INTEGER NOT NULL DEFAULT 0,
    -- quarters on small hulls: -1 gives system 8, 0 gives 7, else 10
    "QType" INTEGER NOT NULL DEFAULT 0,
    "EngineRoom" INTEGER NOT NULL DEFAULT 0,
    "EngineRoomAlt" INTEGER NOT NULL DEFAULT 0,
    "JEngineRoom" INTEGER NOT NULL DEFAULT 0,
    "JEngineRoomAlt" INTEGER NOT NULL DEFAULT 0,
    "AM3Loss" INTEGER NOT NULL DEFAULT 0,
    "AM3JLoss" INTEGER NOT NULL DEFAULT 0,
    "Base" BOOLEAN NOT NULL DEFAULT 0
);

-- 1 warships, 2 freighters, 3 bases, 4 stations, 5 carriers, 6-7 PDCs, 8 asteroid forts
CREATE TABLE "DesignType" (
    "DesignTypeID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "DesignTypeDesc" TEXT COLLATE NOCASE,
    -- 1 = mobile ship
    "Ship" INTEGER NOT NULL DEFAULT 0,
    -- fraction of cost per month
    "Maintenance" REAL NOT NULL DEFAULT 0,
    "XOSpaces" INTEGER NOT NULL DEFAULT 0,
    "XOgSpaces" INTEGER NOT NULL DEFAULT 0,
    "HBCostFactor" INTEGER NOT NULL DEFAULT 0,
    "AddOffMilFactor" REAL NOT NULL DEFAULT 0,
    "MaxMilPercent" REAL NOT NULL DEFAULT 0,
    "EngineType" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "TaskType" (
    "TaskTypeID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Type" TEXT COLLATE NOCASE,
    "Description" TEXT COLLATE NOCASE,
    -- 0 = not offered in the shipyard's task list
    "DisplayOrder" INTEGER NOT NULL DEFAULT 0,
    "Rate" REAL NOT NULL DEFAULT 0,
    "MajorUnit" BOOLEAN NOT NULL DEFAULT 0,
    "ShowObsolete" BOOLEAN NOT NULL DEFAULT 0,
    "Edit" BOOLEAN NOT NULL DEFAULT 0
);

CREATE TABLE "BuildRates" (
    "TechLevelID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "ModuleRate" REAL NOT NULL DEFAULT 0,
    "MobileRate" REAL NOT NULL DEFAULT 0,
    "PlanetaryRate" REAL NOT NULL DEFAULT 0
);

CREATE TABLE "GovType" (
    "GovTypeID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "GovName" TEXT COLLATE NOCASE,
    -- characteristic letters in rank order ("X" none); "UD" user defined
    "SuccessStats" TEXT COLLATE NOCASE,
    -- upper bound of the d100 band among rows of one SuccessStats
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "UserDefined" BOOLEAN NOT NULL DEFAULT 0,
    "ResearchRate" REAL NOT NULL DEFAULT 0,
    "ResearchCost" REAL NOT NULL DEFAULT 0,
    "GrowthMod" REAL NOT NULL DEFAULT 0,
    "IM" REAL NOT NULL DEFAULT 0,
    "MedIM" REAL NOT NULL DEFAULT 0,
    "LargeIM" REAL NOT NULL DEFAULT 0,
    "VLargeIM" REAL NOT NULL DEFAULT 0,
    "PTUSize" REAL NOT NULL DEFAULT 0,
    -- up to 1 a fraction of the race's chauvinism, above 1 the number itself
    "ICN" REAL NOT NULL DEFAULT 0,
    "ConstMod" REAL NOT NULL DEFAULT 0,
    "Maintenance" REAL NOT NULL DEFAULT 0,
    "Military" INTEGER NOT NULL DEFAULT 0,
    "Trade" INTEGER NOT NULL DEFAULT 0,
    "Partnership" INTEGER NOT NULL DEFAULT 0,
    "Amalgamate" INTEGER NOT NULL DEFAULT 0,
    "Warship" REAL NOT NULL DEFAULT 0,
    "Defences" REAL NOT NULL DEFAULT 0,
    "Industrial" REAL NOT NULL DEFAULT 0,
    "PopEmp" REAL NOT NULL DEFAULT 0,
    "BaseGradeID" INTEGER NOT NULL DEFAULT 0,
    "StaticGradeID" INTEGER NOT NULL DEFAULT 0
);

-- Consecutive identifiers from the lowest grade.
CREATE TABLE "CrewGrade" (
    "CrewGradeID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "CrewGrade" TEXT COLLATE NOCASE,
    "AttackMod" INTEGER NOT NULL DEFAULT 0,
    "SWMod" INTEGER NOT NULL DEFAULT 0,
    "SysFailureMod" REAL NOT NULL DEFAULT 0
);

-- 1 peace, 2 war, 3 drill
CREATE TABLE "CrewGradeAdvance" (
    "CrewGradeAdvanceID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "CrewGradeAdvance" TEXT COLLATE NOCASE
);

-- Per-cent chances of advancing one grade, by effective grade (grade - base grade + 4).
CREATE TABLE "GradeAdvancement" (
    "EffectiveGradeID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Peace" INTEGER NOT NULL DEFAULT 0,
    "War" INTEGER NOT NULL DEFAULT 0,
    "Drilled" INTEGER NOT NULL DEFAULT 0,
    -- chances after a recorded battle of each difficulty
    "Cakewalk" INTEGER NOT NULL DEFAULT 0,
    "Easy" INTEGER NOT NULL DEFAULT 0,
    "Average" INTEGER NOT NULL DEFAULT 0,
    "Hard" INTEGER NOT NULL DEFAULT 0,
    "Impossible" INTEGER NOT NULL DEFAULT 0
);

-- 1 = mothballed; above 1 active
CREATE TABLE "ReadinessState" (
    "ReadinessID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "ReadinessState" TEXT COLLATE NOCASE,
    "Modifier" REAL NOT NULL DEFAULT 0
);

CREATE TABLE "NumOrder" (
    "BasicNumber" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Extension" TEXT COLLATE NOCASE,
    "Full" TEXT COLLATE NOCASE
);
