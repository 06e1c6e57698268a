-- Constant rules tables of research, planets, populations, ground forces, freight,
-- sensor nets, surveys, relations and movement. Shared by every game (no GameID).

CREATE TABLE "EconomicLevel" (
    "EconomicLevel" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Startup" REAL NOT NULL DEFAULT 0,
    "Monthly" REAL NOT NULL DEFAULT 0,
    "Points" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "ELResearchType" (
    "ELResearchTypeID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    -- multiplier of the start-up and monthly costs
    "CostMod" REAL NOT NULL DEFAULT 0,
    -- multiplier of the monthly research points
    "Modifier" REAL NOT NULL DEFAULT 0
);

CREATE TABLE "TechResearchType" (
    "ResearchTypeID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "CostMod" REAL NOT NULL DEFAULT 0,
    "Modifier" REAL NOT NULL DEFAULT 0
);

CREATE TABLE "EnvValue" (
    "EnvValueID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "Abbrev" TEXT COLLATE NOCASE,
    "Value" REAL NOT NULL DEFAULT 0,
    -- type codes the environment applies to, matched by substring (case-sensitive in code)
    "PlanetTypes" TEXT COLLATE NOCASE,
    "REIBonus" INTEGER NOT NULL DEFAULT 0,
    -- mineral content given without a roll; 0 = roll
    "AutoMCID" INTEGER NOT NULL DEFAULT 0,
    -- red + 256 * green + 65536 * blue
    "Colour" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "MinContent" (
    "MinContentID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "Abbrev" TEXT COLLATE NOCASE,
    "Value" REAL NOT NULL DEFAULT 0,
    -- inclusive band of mineral rolls giving this class
    "MinREI" INTEGER NOT NULL DEFAULT 0,
    "MaxREI" INTEGER NOT NULL DEFAULT 0,
    -- 1 = a class non-player races colonise
    "NPRColonize" INTEGER NOT NULL DEFAULT 0,
    "NPRColonizeMod" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "PlanetType" (
    "TypeCode" TEXT COLLATE NOCASE PRIMARY KEY,
    "Description" TEXT COLLATE NOCASE,
    "Moon" BOOLEAN NOT NULL DEFAULT 0
);

-- Rows ascend in both MaxPU and MaxPTU.
CREATE TABLE "PopulationLevel" (
    "MaxPU" REAL NOT NULL DEFAULT 0,
    "MaxPTU" REAL NOT NULL DEFAULT 0,
    "PreviousMaxPU" REAL NOT NULL DEFAULT 0,
    "PreviousMaxPTU" REAL NOT NULL DEFAULT 0,
    -- PTU per PU inside the level
    "Conversion" REAL NOT NULL DEFAULT 0,
    "BonusPTU" INTEGER NOT NULL DEFAULT 0,
    "PopType" TEXT COLLATE NOCASE,
    -- environment text whose maximum population this level's MaxPU is
    "PlanetDesc" TEXT COLLATE NOCASE,
    PRIMARY KEY ("MaxPU")
);

CREATE TABLE "PCF" (
    "PCFTypeID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "Cost" REAL NOT NULL DEFAULT 0
);

CREATE TABLE "CFNCost" (
    "CFNCostID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "Cost" REAL NOT NULL DEFAULT 0,
    -- cargo holds and quarters per transfer unit
    "NumH" REAL NOT NULL DEFAULT 0,
    "NumQ" REAL NOT NULL DEFAULT 0
);

CREATE TABLE "SensorNetType" (
    "SensorNetID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "NetOrder" INTEGER NOT NULL DEFAULT 0,
    "Number" INTEGER NOT NULL DEFAULT 0,
    -- buoy expendable: 7 = DSB-Xr, anything else DSB-Xr2
    "Type" INTEGER NOT NULL DEFAULT 0,
    "Ring1Dist" REAL NOT NULL DEFAULT 0,
    "Ring2Dist" REAL NOT NULL DEFAULT 0,
    "Ring3Dist" REAL NOT NULL DEFAULT 0,
    "Ring1Num" INTEGER NOT NULL DEFAULT 0,
    "Ring2Num" INTEGER NOT NULL DEFAULT 0,
    "Ring3Num" INTEGER NOT NULL DEFAULT 0
);

-- 1 warp point survey; 2-3 habitable bodies; 4-5 non-habitable bodies; 6-7 asteroids.
CREATE TABLE "SurveyOptions" (
    "SurveyID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE
);

-- States above 6 are friendly; 6 and states above 7 carry a trade agreement.
CREATE TABLE "PoliticalState" (
    "PoliticalStateID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "OfferedModifier" INTEGER NOT NULL DEFAULT 0,
    "CurrentModifier" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "RacialRelationStates" (
    "RacialRelationshipID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE
);

-- Moves a fleet of each speed makes in each of the six impulses of a month.
CREATE TABLE "MoveImpulses" (
    "Speed" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Impulse1" INTEGER NOT NULL DEFAULT 0,
    "Impulse2" INTEGER NOT NULL DEFAULT 0,
    "Impulse3" INTEGER NOT NULL DEFAULT 0,
    "Impulse4" INTEGER NOT NULL DEFAULT 0,
    "Impulse5" INTEGER NOT NULL DEFAULT 0,
    "Impulse6" INTEGER NOT NULL DEFAULT 0
);
