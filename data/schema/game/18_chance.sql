-- Chance tables: constant rules data shared by every game (no GameID).
-- A range column holds the upper bound of each row's band of a roll; a lookup
-- takes the first row, by ascending range value, whose bound reaches the roll.

CREATE TABLE "StarType" (
    "StarTypeID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "StarTypeName" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    -- 1 = stars of this type can have planets
    "PlanetsPossible" INTEGER NOT NULL DEFAULT 0,
    -- orbit distances: life zone, outer limit of rocky planets and of gas giants, outermost planet
    "BioStart" INTEGER NOT NULL DEFAULT 0,
    "BioEnd" INTEGER NOT NULL DEFAULT 0,
    "Rocky" INTEGER NOT NULL DEFAULT 0,
    "Gas" INTEGER NOT NULL DEFAULT 0,
    "MaxOrbit" INTEGER NOT NULL DEFAULT 0,
    -- orders the two stars of a pair: the heavier is the primary
    "mass" INTEGER NOT NULL DEFAULT 0,
    "DefaultWPM" REAL NOT NULL DEFAULT 0,
    "WPModifier" REAL NOT NULL DEFAULT 0,
    -- stem of the star's bitmap file name
    "Picture" TEXT COLLATE NOCASE
);

CREATE TABLE "BinaryDistances" (
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "Distance" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "SystemType" (
    "SystemTypeID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "SystemTypeName" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    -- 1 = a single star, 2 = a binary pair, anything else = no star
    "StarsPossible" INTEGER NOT NULL DEFAULT 0,
    "DefaultWPM" REAL NOT NULL DEFAULT 0,
    "WPModifier" REAL NOT NULL DEFAULT 0
);

CREATE TABLE "TotalWarpPoints" (
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "NumWarpPoints" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "WarpPointType" (
    "WarpPointType" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Name" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "Capacity" INTEGER NOT NULL DEFAULT 0,
    "Closed" INTEGER NOT NULL DEFAULT 0 -- 1 = closed: a new race does not chart it in its home system
);

-- One distance column per warp point type, named by the type's number.
CREATE TABLE "WarpPointDistance" (
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "1" INTEGER NOT NULL DEFAULT 0,
    "2" INTEGER NOT NULL DEFAULT 0,
    "3" INTEGER NOT NULL DEFAULT 0,
    "4" INTEGER NOT NULL DEFAULT 0,
    "5" INTEGER NOT NULL DEFAULT 0,
    "6" INTEGER NOT NULL DEFAULT 0,
    "7" INTEGER NOT NULL DEFAULT 0,
    "8" INTEGER NOT NULL DEFAULT 0,
    "9" INTEGER NOT NULL DEFAULT 0,
    "10" INTEGER NOT NULL DEFAULT 0,
    "11" INTEGER NOT NULL DEFAULT 0,
    "12" INTEGER NOT NULL DEFAULT 0,
    "13" INTEGER NOT NULL DEFAULT 0,
    "14" INTEGER NOT NULL DEFAULT 0,
    "15" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "MoonChance" (
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "Number" INTEGER NOT NULL DEFAULT 0
);

-- Rocky planets: mass and type code by the orbit's zone; Mass also finds a picked row again.
CREATE TABLE "Inhabited" (
    "Chance" INTEGER NOT NULL DEFAULT 0,
    "Mass" INTEGER NOT NULL DEFAULT 0,
    "Inside" TEXT COLLATE NOCASE,
    "Bio" TEXT COLLATE NOCASE,
    "Outside" TEXT COLLATE NOCASE
);

-- Kinds of native civilisation: 1 none, 2 pre-industrial, 3 early-, 4 late-industrial, 5 high-tech.
CREATE TABLE "Civilization" (
    "CivilizationID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "DefaultChance" INTEGER NOT NULL DEFAULT 0,
    "RaceID" INTEGER NOT NULL DEFAULT 0,
    "PopSizeMod" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "NPRTechLevel" (
    "DieRoll" INTEGER NOT NULL DEFAULT 0,
    "TechMod" INTEGER NOT NULL DEFAULT 0,
    -- "D": based on the default race's tech level, otherwise on the highest player tech level
    "RaceType" TEXT COLLATE NOCASE
);

CREATE TABLE "HighTech" (
    "HighTechLevel" INTEGER NOT NULL DEFAULT 0,
    "RaceID" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "PopulationSize" (
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "RollMultiplier" INTEGER NOT NULL DEFAULT 0,
    "Addition" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "NPRExploration" (
    "NPRexpID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "PercentRC" INTEGER NOT NULL DEFAULT 0
);

-- 1 communication impossible, 2 negotiations rejected, 6 full communication.
CREATE TABLE "CommunicationState" (
    "CommunicationStateID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "TrueDescription" TEXT COLLATE NOCASE,
    "DisplayedDescription" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    -- added to the next attempt of a pair in this state
    "Modifier" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "Progress" (
    "ProgressID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE
);

-- Kinds of component; beam kinds have MaxChanceBeam > 0, missile kinds MaxChanceMissile > 0.
CREATE TABLE "DesignItemType" (
    "DesignItemTypeID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "MaxChanceBeam" INTEGER NOT NULL DEFAULT 0,
    "MaxChanceMissile" INTEGER NOT NULL DEFAULT 0
);

-- Orbits 3 to 9 for each pair of first and second orbit; 0 = no orbit.
CREATE TABLE "PlanetDistance" (
    "One" INTEGER NOT NULL DEFAULT 0,
    "Two" INTEGER NOT NULL DEFAULT 0,
    "Three" INTEGER NOT NULL DEFAULT 0,
    "Four" INTEGER NOT NULL DEFAULT 0,
    "Five" INTEGER NOT NULL DEFAULT 0,
    "Six" INTEGER NOT NULL DEFAULT 0,
    "Seven" INTEGER NOT NULL DEFAULT 0,
    "Eight" INTEGER NOT NULL DEFAULT 0,
    "Nine" INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY ("One", "Two")
);

-- Design philosophy tables.

CREATE TABLE "DPWarshipHullTypes" (
    "DPHullTypesID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0
);

-- MaxChanceXc: race with advanced survey instruments; MaxChanceNoXc: without.
CREATE TABLE "DPSurveyHull" (
    "Description" TEXT COLLATE NOCASE,
    "MaxChanceXc" INTEGER NOT NULL DEFAULT 0,
    "MaxChanceNoXc" INTEGER NOT NULL DEFAULT 0,
    "SurveyHullID" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "DPPassive" (
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "Percentage" REAL NOT NULL DEFAULT 0
);

CREATE TABLE "DPPassiveSplit" (
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "Shields" REAL NOT NULL DEFAULT 0,
    "Armour" REAL NOT NULL DEFAULT 0
);

CREATE TABLE "DPCVPassive" (
    "PassiveID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "DPCVArmed" (
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "Percentage" REAL NOT NULL DEFAULT 0
);

CREATE TABLE "DPEngineType" (
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "EngineTechID" INTEGER NOT NULL DEFAULT 0
);

-- One band column per hull-size class; BoatBayID 0 = no boat bay.
CREATE TABLE "DPBoatBay" (
    "Description" TEXT COLLATE NOCASE,
    "MaxChanceDD" INTEGER NOT NULL DEFAULT 0,
    "MaxChanceBC" INTEGER NOT NULL DEFAULT 0,
    "MaxChanceCapital" INTEGER NOT NULL DEFAULT 0,
    "BoatBayID" INTEGER NOT NULL DEFAULT 0
);

-- Position 0 to 100 in the control sheet; one band column per kind of system.
CREATE TABLE "DPPosition" (
    "Position" INTEGER NOT NULL DEFAULT 0,
    "MaxChanceBB" INTEGER NOT NULL DEFAULT 0,
    "MaxChanceVital" INTEGER NOT NULL DEFAULT 0,
    "MaxChanceKey" INTEGER NOT NULL DEFAULT 0,
    "MxChancePD" INTEGER NOT NULL DEFAULT 0
);

-- HS: hull-size threshold in hull spaces.
CREATE TABLE "DPAtmos" (
    "DPID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "HS" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "DPZ2" (
    "DPID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "HS" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "DPMix" (
    "DPID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "HS" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "DPTuner" (
    "DPID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "HS" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "DPTuner2" (
    "DPID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "HS" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "DPJammer" (
    "DPID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "HS" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "DPXr" (
    "DPID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "HS" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "DPCloak" (
    "DPID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "HS" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "DPPD" (
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "Percentage" REAL NOT NULL DEFAULT 0
);

CREATE TABLE "DPMg" (
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "Turns" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "DPWeaponLayout" (
    "DPID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "DPSurveyFleetSize" (
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "SPPerMP" REAL NOT NULL DEFAULT 0
);

CREATE TABLE "DPSurveyProtect" (
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0
);

-- Shares (whole percentages) of the free weapon space.
CREATE TABLE "DPWeaponConfig" (
    "WeaponConfigID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Description" TEXT COLLATE NOCASE,
    "MaxChance" INTEGER NOT NULL DEFAULT 0,
    "Beam1" INTEGER NOT NULL DEFAULT 0,
    "Beam2" INTEGER NOT NULL DEFAULT 0,
    "Beam3" INTEGER NOT NULL DEFAULT 0,
    "AltBeam1" INTEGER NOT NULL DEFAULT 0,
    "AltBeam2" INTEGER NOT NULL DEFAULT 0,
    "Missile1" INTEGER NOT NULL DEFAULT 0,
    "Missile2" INTEGER NOT NULL DEFAULT 0
);
