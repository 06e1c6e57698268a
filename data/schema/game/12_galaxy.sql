-- The galaxy of each game and what each race knows of it and keeps in it.
-- A system has no name of its own: each race names it in RaceSysSurvey.
CREATE TABLE "System" (
    SystemID INTEGER PRIMARY KEY AUTOINCREMENT,
    GameID INTEGER NOT NULL DEFAULT 0,
    SystemNumber INTEGER NOT NULL DEFAULT 0,
    SystemTypeID INTEGER NOT NULL DEFAULT 0,
    AsteroidBelts INTEGER NOT NULL DEFAULT 0,
    TPlanets INTEGER NOT NULL DEFAULT 0,
    STPlanets INTEGER NOT NULL DEFAULT 0,
    -- set while the current impulse's fleet interaction report has covered the system
    Interaction BOOLEAN NOT NULL DEFAULT 0,
    TurnDiscovered INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_System_GameID ON "System"("GameID");
CREATE INDEX ix_System_SystemNumber ON "System"("SystemNumber");
-- Systems by number, ties by id, with their game and type: the system summary reads it alone.
CREATE INDEX ix_System_Summary ON "System"("SystemNumber", "SystemID", "GameID", "SystemTypeID");

CREATE TABLE "Star" (
    StarID INTEGER PRIMARY KEY AUTOINCREMENT,
    SystemID INTEGER NOT NULL DEFAULT 0,
    StarTypeID INTEGER NOT NULL DEFAULT 0,
    -- 0 for the primary star, above 0 for the companion
    CompanionDist REAL NOT NULL DEFAULT 0,
    CompanionRad INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_Star_SystemID ON "Star"("SystemID");

-- A planet or asteroid belt. Every body carries two population slots; a slot is empty while its race is 0.
CREATE TABLE "Planet" (
    PlanetID INTEGER PRIMARY KEY AUTOINCREMENT,
    StarID INTEGER NOT NULL DEFAULT 0,
    "Order" INTEGER NOT NULL DEFAULT 0,
    -- planet type code; "Ast" is an asteroid belt
    "Type" TEXT COLLATE NOCASE,
    Name TEXT COLLATE NOCASE,
    Distance REAL NOT NULL DEFAULT 0,
    -- clock position 1 to 12
    Radian REAL NOT NULL DEFAULT 0,
    Mass INTEGER NOT NULL DEFAULT 0,
    NumMoons INTEGER NOT NULL DEFAULT 0,
    EnvValueID INTEGER NOT NULL DEFAULT 0,
    MinContentID INTEGER NOT NULL DEFAULT 0,
    HabIndex REAL NOT NULL DEFAULT 0,
    Picture INTEGER NOT NULL DEFAULT 0,
    TwinDistance INTEGER NOT NULL DEFAULT 0,
    TwinRadian INTEGER NOT NULL DEFAULT 0,
    -- always 0; lets planet and moon lists share one column set
    MoonID INTEGER NOT NULL DEFAULT 0,
    RaceID INTEGER NOT NULL DEFAULT 0,
    RaceID2 INTEGER NOT NULL DEFAULT 0,
    Population REAL NOT NULL DEFAULT 0,
    Population2 REAL NOT NULL DEFAULT 0,
    IU REAL NOT NULL DEFAULT 0,
    IU2 REAL NOT NULL DEFAULT 0,
    StartIU REAL NOT NULL DEFAULT 0,
    StartIU2 REAL NOT NULL DEFAULT 0,
    GrowthPTU REAL NOT NULL DEFAULT 0,
    GrowthPTU2 REAL NOT NULL DEFAULT 0,
    BonusPTU REAL NOT NULL DEFAULT 0,
    BonusPTU2 REAL NOT NULL DEFAULT 0,
    OccupyingRaceID INTEGER NOT NULL DEFAULT 0,
    OccupyingRaceID2 INTEGER NOT NULL DEFAULT 0,
    AmalgamatedRaceID INTEGER NOT NULL DEFAULT 0,
    AmalgamatedRaceID2 INTEGER NOT NULL DEFAULT 0,
    MRGrowth1 INTEGER NOT NULL DEFAULT 0,
    MRGrowth2 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_Planet_StarID ON "Planet"("StarID");
CREATE INDEX ix_Planet_RaceID ON "Planet"("RaceID");
CREATE INDEX ix_Planet_RaceID2 ON "Planet"("RaceID2");
-- Occupations and amalgamations are rare: only their non-zero rows are indexed, found with
-- "col = ? AND col <> 0".
CREATE INDEX ix_Planet_OccupyingRaceID ON "Planet"("OccupyingRaceID") WHERE "OccupyingRaceID" <> 0;
CREATE INDEX ix_Planet_OccupyingRaceID2 ON "Planet"("OccupyingRaceID2") WHERE "OccupyingRaceID2" <> 0;
CREATE INDEX ix_Planet_AmalgamatedRaceID ON "Planet"("AmalgamatedRaceID") WHERE "AmalgamatedRaceID" <> 0;
CREATE INDEX ix_Planet_AmalgamatedRaceID2 ON "Planet"("AmalgamatedRaceID2") WHERE "AmalgamatedRaceID2" <> 0;
-- The few bodies someone lives on, which the income reads every month: the condition is the
-- income's own, word for word, so that the planner takes this index for it.
CREATE INDEX ix_Planet_Populated ON "Planet"("StarID") WHERE ("RaceID" <> 0 OR "RaceID2" <> 0 OR "OccupyingRaceID" <> 0 OR "OccupyingRaceID2" <> 0 OR "AmalgamatedRaceID" <> 0 OR "AmalgamatedRaceID2" <> 0);

CREATE TABLE "Moon" (
    MoonID INTEGER PRIMARY KEY AUTOINCREMENT,
    PlanetID INTEGER NOT NULL DEFAULT 0,
    Name TEXT COLLATE NOCASE,
    -- planet type code; "Ast" for one asteroid of a belt
    "Type" TEXT COLLATE NOCASE,
    Distance REAL NOT NULL DEFAULT 0,
    Radian REAL NOT NULL DEFAULT 0,
    EnvValueID INTEGER NOT NULL DEFAULT 0,
    MinContentID INTEGER NOT NULL DEFAULT 0,
    RaceID INTEGER NOT NULL DEFAULT 0,
    RaceID2 INTEGER NOT NULL DEFAULT 0,
    Population REAL NOT NULL DEFAULT 0,
    Population2 REAL NOT NULL DEFAULT 0,
    IU REAL NOT NULL DEFAULT 0,
    IU2 REAL NOT NULL DEFAULT 0,
    StartIU REAL NOT NULL DEFAULT 0,
    StartIU2 REAL NOT NULL DEFAULT 0,
    GrowthPTU REAL NOT NULL DEFAULT 0,
    GrowthPTU2 REAL NOT NULL DEFAULT 0,
    BonusPTU REAL NOT NULL DEFAULT 0,
    BonusPTU2 REAL NOT NULL DEFAULT 0,
    OccupyingRaceID INTEGER NOT NULL DEFAULT 0,
    OccupyingRaceID2 INTEGER NOT NULL DEFAULT 0,
    AmalgamatedRaceID INTEGER NOT NULL DEFAULT 0,
    AmalgamatedRaceID2 INTEGER NOT NULL DEFAULT 0,
    MRGrowth1 INTEGER NOT NULL DEFAULT 0,
    MRGrowth2 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_Moon_PlanetID ON "Moon"("PlanetID");
CREATE INDEX ix_Moon_RaceID ON "Moon"("RaceID");
CREATE INDEX ix_Moon_RaceID2 ON "Moon"("RaceID2");
CREATE INDEX ix_Moon_OccupyingRaceID ON "Moon"("OccupyingRaceID") WHERE "OccupyingRaceID" <> 0;
CREATE INDEX ix_Moon_OccupyingRaceID2 ON "Moon"("OccupyingRaceID2") WHERE "OccupyingRaceID2" <> 0;
CREATE INDEX ix_Moon_AmalgamatedRaceID ON "Moon"("AmalgamatedRaceID") WHERE "AmalgamatedRaceID" <> 0;
CREATE INDEX ix_Moon_AmalgamatedRaceID2 ON "Moon"("AmalgamatedRaceID2") WHERE "AmalgamatedRaceID2" <> 0;
CREATE INDEX ix_Moon_Populated ON "Moon"("PlanetID") WHERE ("RaceID" <> 0 OR "RaceID2" <> 0 OR "OccupyingRaceID" <> 0 OR "OccupyingRaceID2" <> 0 OR "AmalgamatedRaceID" <> 0 OR "AmalgamatedRaceID2" <> 0);

CREATE TABLE "PlanetName" (
    RaceID INTEGER NOT NULL DEFAULT 0,
    PlanetID INTEGER NOT NULL DEFAULT 0,
    PlanetName TEXT COLLATE NOCASE,
    PRIMARY KEY (RaceID, PlanetID)
);
CREATE INDEX ix_PlanetName_PlanetID ON "PlanetName"("PlanetID");

CREATE TABLE "MoonName" (
    RaceID INTEGER NOT NULL DEFAULT 0,
    MoonID INTEGER NOT NULL DEFAULT 0,
    MoonName TEXT COLLATE NOCASE,
    PRIMARY KEY (RaceID, MoonID)
);
CREATE INDEX ix_MoonName_MoonID ON "MoonName"("MoonID");

CREATE TABLE "WarpPoint" (
    WarpPointID INTEGER PRIMARY KEY AUTOINCREMENT,
    SystemID INTEGER NOT NULL DEFAULT 0,
    WarpPointType INTEGER NOT NULL DEFAULT 0,
    Distance REAL NOT NULL DEFAULT 0,
    Radian REAL NOT NULL DEFAULT 0,
    -- warp point at the far end; 0 until that end has been explored
    WPLink INTEGER NOT NULL DEFAULT 0
);
-- A system's unlinked warp points are looked up by both columns.
CREATE INDEX ix_WarpPoint_SystemID_WPLink ON "WarpPoint"("SystemID", "WPLink");
CREATE INDEX ix_WarpPoint_WPLink ON "WarpPoint"("WPLink");

-- One row per race and warp point it knows.
CREATE TABLE "RaceWPSurvey" (
    RaceWPSurvey INTEGER PRIMARY KEY AUTOINCREMENT,
    RaceID INTEGER NOT NULL DEFAULT 0,
    WarpPointID INTEGER NOT NULL DEFAULT 0,
    -- 1 = known to the race; only charted warp points are shown to it
    Charted INTEGER NOT NULL DEFAULT 0,
    Explored INTEGER NOT NULL DEFAULT 0,
    Hide INTEGER NOT NULL DEFAULT 0,
    -- the race's name for the warp point; "Unnamed" = none
    Name TEXT COLLATE NOCASE DEFAULT 'Unnamed'
);
CREATE UNIQUE INDEX ix_RaceWPSurvey_RaceID_WarpPointID ON "RaceWPSurvey"("RaceID", "WarpPointID");
CREATE INDEX ix_RaceWPSurvey_WarpPointID ON "RaceWPSurvey"("WarpPointID");

CREATE TABLE "RaceSysSurvey" (
    RaceID INTEGER NOT NULL DEFAULT 0,
    SystemID INTEGER NOT NULL DEFAULT 0,
    Name TEXT COLLATE NOCASE,
    TurnDiscovered INTEGER NOT NULL DEFAULT 0,
    Xcor INTEGER NOT NULL DEFAULT 0,
    Ycor INTEGER NOT NULL DEFAULT 0,
    ViewXcor INTEGER NOT NULL DEFAULT 0,
    ViewYcor INTEGER NOT NULL DEFAULT 0,
    ZoomLevel REAL NOT NULL DEFAULT 0,
    ControlRaceID INTEGER NOT NULL DEFAULT 0,
    OldControlID INTEGER NOT NULL DEFAULT 0,
    ForeignFleetRaceID INTEGER NOT NULL DEFAULT 0,
    -- an AdminCommand row that is a sector; 0 = none
    SectorID INTEGER NOT NULL DEFAULT 0,
    -- warp point surveys run to 200, body surveys to 50; the maximum means complete
    RoughPoints INTEGER NOT NULL DEFAULT 0,
    DetailedPoints INTEGER NOT NULL DEFAULT 0,
    HWPoints INTEGER NOT NULL DEFAULT 0,
    NHWPoints INTEGER NOT NULL DEFAULT 0,
    AstPoints INTEGER NOT NULL DEFAULT 0,
    CHWPoints INTEGER NOT NULL DEFAULT 0,
    CNHWPoints INTEGER NOT NULL DEFAULT 0,
    CAstPoints INTEGER NOT NULL DEFAULT 0,
    LastSaved INTEGER NOT NULL DEFAULT 0,
    -- 1 = known by a probe; other non-zero values mark other full knowledge (6 = home system)
    Probe INTEGER NOT NULL DEFAULT 0,
    -- check boxes 0/1
    NotEntered INTEGER NOT NULL DEFAULT 0,
    BH INTEGER NOT NULL DEFAULT 0,
    ClosedWP INTEGER NOT NULL DEFAULT 0,
    -- 0 No ICN, 1 Partial, 2 All WP to all WP, 3 Via Star, 4 WP-WP and via Star, 5 DSB-com at all WPs
    ICNStatus INTEGER NOT NULL DEFAULT 0,
    SensorNet INTEGER NOT NULL DEFAULT 0,
    SupplyStatus REAL NOT NULL DEFAULT 0,
    SupplyAllowed INTEGER NOT NULL DEFAULT 0,
    SupplyUsed REAL NOT NULL DEFAULT 0,
    ProductionIncome REAL NOT NULL DEFAULT 0,
    OccupationIncome REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (RaceID, SystemID)
);
CREATE INDEX ix_RaceSysSurvey_SystemID ON "RaceSysSurvey"("SystemID");
-- A race's names are unique among its systems; a new name is checked against them.
CREATE INDEX ix_RaceSysSurvey_RaceID_Name ON "RaceSysSurvey"("RaceID", "Name");
CREATE INDEX ix_RaceSysSurvey_ControlRaceID ON "RaceSysSurvey"("ControlRaceID");
CREATE INDEX ix_RaceSysSurvey_SectorID ON "RaceSysSurvey"("SectorID");
-- The system summary reads every chosen race's names and survey points from the index alone;
-- the supply network's monthly writes to the table change none of its columns.
CREATE INDEX ix_RaceSysSurvey_Summary ON "RaceSysSurvey"("RaceID", "SystemID", "Name", "DetailedPoints", "RoughPoints");
-- The few sensor nets: the impulse's interaction report reads them all, and a system's nets
-- without its other survey rows.
CREATE INDEX ix_RaceSysSurvey_SensorNet ON "RaceSysSurvey"("SystemID", "RaceID") WHERE "SensorNet" = 1;

CREATE TABLE "SystemSurvey" (
    SystemSurveyID INTEGER PRIMARY KEY AUTOINCREMENT,
    RaceID INTEGER NOT NULL DEFAULT 0,
    SystemID INTEGER NOT NULL DEFAULT 0,
    -- 1 warp points; 2/3 habitable, 4/5 non-habitable worlds, 6/7 asteroid belts of primary/companion
    SurveyID INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_SystemSurvey_RaceID_SystemID ON "SystemSurvey"("RaceID", "SystemID");

CREATE TABLE "SystemNotes" (
    RaceID INTEGER NOT NULL DEFAULT 0,
    SystemID INTEGER NOT NULL DEFAULT 0,
    Notes TEXT COLLATE NOCASE,
    PRIMARY KEY (RaceID, SystemID)
);
CREATE INDEX ix_SystemNotes_SystemID ON "SystemNotes"("SystemID");

CREATE TABLE "SystemItem" (
    SystemItemID INTEGER PRIMARY KEY AUTOINCREMENT,
    SystemID INTEGER NOT NULL DEFAULT 0,
    RaceID INTEGER NOT NULL DEFAULT 0,
    ExpendID INTEGER NOT NULL DEFAULT 0,
    NumExpend INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_SystemItem_RaceID_SystemID ON "SystemItem"("RaceID", "SystemID");
CREATE INDEX ix_SystemItem_SystemID ON "SystemItem"("SystemID");

CREATE TABLE "ItemGroup" (
    ItemGroupID INTEGER PRIMARY KEY AUTOINCREMENT,
    RaceID INTEGER NOT NULL DEFAULT 0,
    SystemID INTEGER NOT NULL DEFAULT 0,
    ItemGroupName TEXT COLLATE NOCASE,
    Xcor REAL NOT NULL DEFAULT 0,
    Ycor REAL NOT NULL DEFAULT 0,
    BodyName TEXT COLLATE NOCASE
);
CREATE INDEX ix_ItemGroup_RaceID_SystemID ON "ItemGroup"("RaceID", "SystemID");
CREATE INDEX ix_ItemGroup_SystemID ON "ItemGroup"("SystemID");

CREATE TABLE "GroupItems" (
    ItemGroupID INTEGER NOT NULL DEFAULT 0,
    ExpendID INTEGER NOT NULL DEFAULT 0,
    Amount INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (ItemGroupID, ExpendID)
);

CREATE TABLE "DSBPosition" (
    DSBPosID INTEGER PRIMARY KEY AUTOINCREMENT,
    RaceID INTEGER NOT NULL DEFAULT 0,
    SystemID INTEGER NOT NULL DEFAULT 0,
    ExpendID INTEGER NOT NULL DEFAULT 0,
    -- hex column and row
    Xcor INTEGER NOT NULL DEFAULT 0,
    Ycor INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_DSBPosition_RaceID_SystemID ON "DSBPosition"("RaceID", "SystemID");

CREATE TABLE "Depot" (
    RaceID INTEGER NOT NULL DEFAULT 0,
    SystemID INTEGER NOT NULL DEFAULT 0,
    PlacementTurn INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_Depot_RaceID_SystemID ON "Depot"("RaceID", "SystemID");
CREATE INDEX ix_Depot_SystemID ON "Depot"("SystemID");

CREATE TABLE "RacePCF" (
    RaceID INTEGER NOT NULL DEFAULT 0,
    PCFTypeID INTEGER NOT NULL DEFAULT 0,
    -- a row stands on a planet (MoonID 0) or on a moon (PlanetID 0)
    PlanetID INTEGER NOT NULL DEFAULT 0,
    MoonID INTEGER NOT NULL DEFAULT 0,
    NumberPCF REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (RaceID, PCFTypeID, PlanetID, MoonID)
);
CREATE INDEX ix_RacePCF_PlanetID ON "RacePCF"("PlanetID");
CREATE INDEX ix_RacePCF_MoonID ON "RacePCF"("MoonID");

-- Template of the standard home system (rules data); a planet of type "T" becomes the home world.
CREATE TABLE "StandardSysPlanets" (
    PlanetID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Order" INTEGER NOT NULL DEFAULT 0,
    "Type" TEXT COLLATE NOCASE,
    Name TEXT COLLATE NOCASE,
    Distance REAL NOT NULL DEFAULT 0,
    Radian REAL NOT NULL DEFAULT 0,
    Mass INTEGER NOT NULL DEFAULT 0,
    NumMoons INTEGER NOT NULL DEFAULT 0,
    EnvValueID INTEGER NOT NULL DEFAULT 0,
    MinContentID INTEGER NOT NULL DEFAULT 0,
    Picture INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "StandardSysMoons" (
    -- the template planet the moon orbits
    PlanetID INTEGER NOT NULL DEFAULT 0,
    "Type" TEXT COLLATE NOCASE,
    Name TEXT COLLATE NOCASE,
    Distance REAL NOT NULL DEFAULT 0,
    Radian REAL NOT NULL DEFAULT 0,
    EnvValueID INTEGER NOT NULL DEFAULT 0,
    MinContentID INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_StandardSysMoons_PlanetID ON "StandardSysMoons"("PlanetID");

-- Lookups of a system's records without a race.
CREATE INDEX ix_SystemSurvey_SystemID ON "SystemSurvey"("SystemID");
CREATE INDEX ix_DSBPosition_SystemID ON "DSBPosition"("SystemID");
