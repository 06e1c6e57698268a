-- Races and what belongs to a race as a whole: settings, name pools, messages and relations.

CREATE TABLE "Race" (
    RaceID INTEGER PRIMARY KEY AUTOINCREMENT,
    GameID INTEGER NOT NULL DEFAULT 0,
    RaceTitle TEXT COLLATE NOCASE,
    RaceName TEXT COLLATE NOCASE,
    -- stored salted hash; empty = no password
    Password TEXT,
    -- races whose Default is not 0 are left out of every race list
    "Default" INTEGER NOT NULL DEFAULT 0,
    -- 1 = offered by the Select Race window; a new race is offered until the box is cleared
    SelectRace INTEGER NOT NULL DEFAULT 1,
    SystemID INTEGER NOT NULL DEFAULT 0,
    GovTypeID INTEGER NOT NULL DEFAULT 0,
    BaseGradeID INTEGER NOT NULL DEFAULT 0,
    NPRexpID INTEGER NOT NULL DEFAULT 0,
    -- 1 or less = no naming theme
    ThemeID INTEGER NOT NULL DEFAULT 0,
    HomeType INTEGER NOT NULL DEFAULT 0,
    UnreadMessages BOOLEAN NOT NULL DEFAULT 0,
    Militancy INTEGER NOT NULL DEFAULT 0,
    Determination INTEGER NOT NULL DEFAULT 0,
    Chauvanism INTEGER NOT NULL DEFAULT 0,
    Outlook INTEGER NOT NULL DEFAULT 0,
    Contacts INTEGER NOT NULL DEFAULT 0,
    TechLevel INTEGER NOT NULL DEFAULT 0,
    AtWar INTEGER NOT NULL DEFAULT 0,
    -- habitability classes, check boxes 0/1
    HI0 INTEGER NOT NULL DEFAULT 0,
    HI1 INTEGER NOT NULL DEFAULT 0,
    HI2 INTEGER NOT NULL DEFAULT 0,
    HI3 INTEGER NOT NULL DEFAULT 0,
    HI4 INTEGER NOT NULL DEFAULT 0,
    HI5 INTEGER NOT NULL DEFAULT 0,
    HI6 INTEGER NOT NULL DEFAULT 0,
    HI7 INTEGER NOT NULL DEFAULT 0,
    HI8 INTEGER NOT NULL DEFAULT 0,
    HI9 INTEGER NOT NULL DEFAULT 0,
    HI10 INTEGER NOT NULL DEFAULT 0,
    MaxSystem INTEGER NOT NULL DEFAULT 0,
    MinSystem INTEGER NOT NULL DEFAULT 0,
    MissileFund REAL NOT NULL DEFAULT 0,
    FighterFund REAL NOT NULL DEFAULT 0,
    MissileLoadout REAL NOT NULL DEFAULT 0,
    FighterLoadout REAL NOT NULL DEFAULT 0,
    -- economic level research: 0 none, 1 to 3 its stages
    ResearchStatus INTEGER NOT NULL DEFAULT 0,
    ResearchType INTEGER NOT NULL DEFAULT 0,
    ResearchPoints INTEGER NOT NULL DEFAULT 0,
    StartupModPaid REAL NOT NULL DEFAULT 0,
    NewStartupMod REAL NOT NULL DEFAULT 0,
    -- the start-up base (MCr) the start-up month charged; 0 = not known
    StartupBase REAL NOT NULL DEFAULT 0,
    PurchasedDepots INTEGER NOT NULL DEFAULT 0,
    DesignPhilosophy TEXT COLLATE NOCASE,
    RaceHistory TEXT COLLATE NOCASE,
    BattleName TEXT COLLATE NOCASE,
    Red INTEGER NOT NULL DEFAULT 0,
    Green INTEGER NOT NULL DEFAULT 0,
    Blue INTEGER NOT NULL DEFAULT 0,
    -- bare file names in the media folders; empty = no picture
    RacePic TEXT COLLATE NOCASE DEFAULT '',
    FlagPic TEXT COLLATE NOCASE DEFAULT '',
    HullPic TEXT COLLATE NOCASE DEFAULT '',
    -- "blank" = no tune
    ThemeTune TEXT COLLATE NOCASE DEFAULT 'blank',
    InvertText INTEGER NOT NULL DEFAULT 0,
    SystemSummary INTEGER NOT NULL DEFAULT 0,
    ChartShow INTEGER NOT NULL DEFAULT 0,
    MapSize INTEGER NOT NULL DEFAULT 0,
    ShowHighlight INTEGER NOT NULL DEFAULT 0,
    MapRed INTEGER NOT NULL DEFAULT 0,
    MapGreen INTEGER NOT NULL DEFAULT 0,
    MapBlue INTEGER NOT NULL DEFAULT 0,
    MapProdCalc INTEGER NOT NULL DEFAULT 0,
    ReverseST INTEGER NOT NULL DEFAULT 0,
    RaceGridSize REAL NOT NULL DEFAULT 4,
    RaceViewOption INTEGER NOT NULL DEFAULT 0,
    FleetImportance INTEGER NOT NULL DEFAULT 9,
    DisplayGrade BOOLEAN NOT NULL DEFAULT 0,
    FleetSortType INTEGER NOT NULL DEFAULT 0,
    FleetSortValue REAL NOT NULL DEFAULT 0,
    FleetViewOption INTEGER NOT NULL DEFAULT 0,
    DynamicSort INTEGER NOT NULL DEFAULT 0,
    DynamicSortType BOOLEAN NOT NULL DEFAULT 0,
    MaintOn INTEGER NOT NULL DEFAULT 0,
    MoonsOn INTEGER NOT NULL DEFAULT 0,
    TSTOnly INTEGER NOT NULL DEFAULT 0,
    CmdrVoiceOn INTEGER NOT NULL DEFAULT 0,
    AlphaShipyards INTEGER NOT NULL DEFAULT 0,
    -- 1 = new ships take names from the ship-name pool
    ShipNames INTEGER NOT NULL DEFAULT 0,
    TaskDurationSMP INTEGER NOT NULL DEFAULT 0,
    -- read by the "Make Fleets Visible To Allies" menu command only
    FleetsVisible BOOLEAN NOT NULL DEFAULT 0,
    -- 1 once the race has been amalgamated into another; it cannot give everything twice
    Amalgamated INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_Race_GameID ON "Race"("GameID");
CREATE INDEX ix_Race_SystemID ON "Race"("SystemID");

CREATE TABLE "DesignPhil" (
    RaceID INTEGER PRIMARY KEY AUTOINCREMENT,
    Hull1 INTEGER NOT NULL DEFAULT 0,
    Hull2 INTEGER NOT NULL DEFAULT 0,
    Hull3 INTEGER NOT NULL DEFAULT 0,
    Hull4 INTEGER NOT NULL DEFAULT 0,
    Hull5 INTEGER NOT NULL DEFAULT 0,
    Hull6 INTEGER NOT NULL DEFAULT 0,
    Hull7 INTEGER NOT NULL DEFAULT 0,
    -- 1 to 3: first, second, third choice
    Hull1Config INTEGER NOT NULL DEFAULT 0,
    Hull2Config INTEGER NOT NULL DEFAULT 0,
    Hull3Config INTEGER NOT NULL DEFAULT 0,
    Hull4Config INTEGER NOT NULL DEFAULT 0,
    Hull5Config INTEGER NOT NULL DEFAULT 0,
    Hull6Config INTEGER NOT NULL DEFAULT 0,
    Hull7Config INTEGER NOT NULL DEFAULT 0,
    -- external ordnance: 0 none, 1 XO, 2 XOg
    Hull1XO INTEGER NOT NULL DEFAULT 0,
    Hull2XO INTEGER NOT NULL DEFAULT 0,
    Hull3XO INTEGER NOT NULL DEFAULT 0,
    Hull4XO INTEGER NOT NULL DEFAULT 0,
    Hull5XO INTEGER NOT NULL DEFAULT 0,
    Hull6XO INTEGER NOT NULL DEFAULT 0,
    Hull7XO INTEGER NOT NULL DEFAULT 0,
    WeaponChoiceBeam1 INTEGER NOT NULL DEFAULT 0,
    WeaponChoiceBeam2 INTEGER NOT NULL DEFAULT 0,
    WeaponChoiceBeam3 INTEGER NOT NULL DEFAULT 0,
    WeaponChoiceBeam4 INTEGER NOT NULL DEFAULT 0,
    WeaponChoiceBeam5 INTEGER NOT NULL DEFAULT 0,
    WeaponChoiceBeam6 INTEGER NOT NULL DEFAULT 0,
    WeaponChoiceMissile1 INTEGER NOT NULL DEFAULT 0,
    WeaponChoiceMissile2 INTEGER NOT NULL DEFAULT 0,
    WeaponChoiceMissile3 INTEGER NOT NULL DEFAULT 0,
    WeaponChoiceMissile4 INTEGER NOT NULL DEFAULT 0,
    WeaponConfig1 INTEGER NOT NULL DEFAULT 0,
    WeaponConfig2 INTEGER NOT NULL DEFAULT 0,
    WeaponConfig3 INTEGER NOT NULL DEFAULT 0,
    WeaponLayoutID INTEGER NOT NULL DEFAULT 0,
    EngineTechID INTEGER NOT NULL DEFAULT 0,
    Shields REAL NOT NULL DEFAULT 0,
    Armour REAL NOT NULL DEFAULT 0,
    CVPassiveID INTEGER NOT NULL DEFAULT 0,
    CVArmedPercentage REAL NOT NULL DEFAULT 0,
    DDBoatBayID INTEGER NOT NULL DEFAULT 0,
    BCBoatBayID INTEGER NOT NULL DEFAULT 0,
    CapitalBoatBayID INTEGER NOT NULL DEFAULT 0,
    AtmosID INTEGER NOT NULL DEFAULT 0,
    Z2ID INTEGER NOT NULL DEFAULT 0,
    MixID INTEGER NOT NULL DEFAULT 0,
    TunerID INTEGER NOT NULL DEFAULT 0,
    Tuner2ID INTEGER NOT NULL DEFAULT 0,
    JammerID INTEGER NOT NULL DEFAULT 0,
    XRID INTEGER NOT NULL DEFAULT 0,
    CloakID INTEGER NOT NULL DEFAULT 0,
    PointDefenceID INTEGER NOT NULL DEFAULT 0,
    PointDefence REAL NOT NULL DEFAULT 0,
    MGTurns REAL NOT NULL DEFAULT 0,
    SurveyFleetSize REAL NOT NULL DEFAULT 0,
    -- positions in the design of each component family
    BoatBay REAL NOT NULL DEFAULT 0,
    CmdDatalink REAL NOT NULL DEFAULT 0,
    Multiplex REAL NOT NULL DEFAULT 0,
    ImpMultiplex REAL NOT NULL DEFAULT 0,
    EngTune2 REAL NOT NULL DEFAULT 0,
    Jammer REAL NOT NULL DEFAULT 0,
    Xr REAL NOT NULL DEFAULT 0,
    Cloak REAL NOT NULL DEFAULT 0,
    ECM REAL NOT NULL DEFAULT 0,
    ECCM REAL NOT NULL DEFAULT 0,
    SurveyInstruments REAL NOT NULL DEFAULT 0,
    PDPosition REAL NOT NULL DEFAULT 0,
    LifeSupport REAL NOT NULL DEFAULT 0
);

-- Galactic map display options: one check-box column (0/1) per option of the map.
CREATE TABLE "RaceMapDisplay" (
    RaceID INTEGER PRIMARY KEY AUTOINCREMENT,
    chkNames INTEGER NOT NULL DEFAULT 1,
    chkFleetSupply INTEGER NOT NULL DEFAULT 0,
    chkShowSupply INTEGER NOT NULL DEFAULT 0,
    chkSysNum INTEGER NOT NULL DEFAULT 0,
    chkControl INTEGER NOT NULL DEFAULT 0,
    chkOldControl INTEGER NOT NULL DEFAULT 0,
    chkFleet INTEGER NOT NULL DEFAULT 0,
    chkAlienFleet INTEGER NOT NULL DEFAULT 0,
    chkICN INTEGER NOT NULL DEFAULT 0,
    chkICNCost INTEGER NOT NULL DEFAULT 0,
    chkShipyard INTEGER NOT NULL DEFAULT 0,
    chkWP INTEGER NOT NULL DEFAULT 0,
    chkWPSurvey INTEGER NOT NULL DEFAULT 0,
    chkBodySurvey INTEGER NOT NULL DEFAULT 0,
    chkUnCol INTEGER NOT NULL DEFAULT 0,
    chkAlien INTEGER NOT NULL DEFAULT 0,
    chkHidden INTEGER NOT NULL DEFAULT 1,
    chkSector INTEGER NOT NULL DEFAULT 0,
    chkSectorName INTEGER NOT NULL DEFAULT 0,
    chkClosedWP INTEGER NOT NULL DEFAULT 0,
    chkPop400 INTEGER NOT NULL DEFAULT 0,
    chkAst INTEGER NOT NULL DEFAULT 0,
    chkAstUnCol INTEGER NOT NULL DEFAULT 0,
    chkBH INTEGER NOT NULL DEFAULT 0,
    chkSN INTEGER NOT NULL DEFAULT 1,
    chkTextProd INTEGER NOT NULL DEFAULT 0,
    chkCap INTEGER NOT NULL DEFAULT 1,
    chkO2 INTEGER NOT NULL DEFAULT 0,
    chkLoadO2 INTEGER NOT NULL DEFAULT 1,
    chkCombatFleet INTEGER NOT NULL DEFAULT 0,
    chkSurveyFleet INTEGER NOT NULL DEFAULT 0,
    chkPatrolFleet INTEGER NOT NULL DEFAULT 0,
    chkDefenceFleet INTEGER NOT NULL DEFAULT 0,
    chkConstructionFleet INTEGER NOT NULL DEFAULT 0,
    chkShipyardFleet INTEGER NOT NULL DEFAULT 0,
    chkSupportFleet INTEGER NOT NULL DEFAULT 0,
    chkOtherFleet INTEGER NOT NULL DEFAULT 0,
    chkOccupied INTEGER NOT NULL DEFAULT 0,
    chkOccupation INTEGER NOT NULL DEFAULT 0,
    chkCBU INTEGER NOT NULL DEFAULT 0,
    chkProduction INTEGER NOT NULL DEFAULT 0,
    FleetImp INTEGER NOT NULL DEFAULT 9
);

-- Message window filters (check boxes 0/1); Dip..Survey match message kinds 1 to 7.
-- A new race's filter shows every kind of the current turn, as the message window opens.
CREATE TABLE "RaceMessages" (
    RaceID INTEGER PRIMARY KEY AUTOINCREMENT,
    Dip INTEGER NOT NULL DEFAULT 1,
    Fleet INTEGER NOT NULL DEFAULT 1,
    Grade INTEGER NOT NULL DEFAULT 1,
    SY INTEGER NOT NULL DEFAULT 1,
    CFN INTEGER NOT NULL DEFAULT 1,
    Res INTEGER NOT NULL DEFAULT 1,
    Survey INTEGER NOT NULL DEFAULT 1,
    Turn INTEGER NOT NULL DEFAULT 1,
    "Read" INTEGER NOT NULL DEFAULT 0,
    Deleted INTEGER NOT NULL DEFAULT 0
);

-- Growth switches: 0 normal growth, 1 no growth, 2 manual check.
CREATE TABLE "MachineRaces" (
    MachineRaceID INTEGER PRIMARY KEY AUTOINCREMENT,
    GameID INTEGER NOT NULL DEFAULT 0,
    HabGrowth INTEGER NOT NULL DEFAULT 0,
    HostileGrowth INTEGER NOT NULL DEFAULT 0,
    AstGrowth INTEGER NOT NULL DEFAULT 0,
    O1MoonsGrowth INTEGER NOT NULL DEFAULT 0,
    O2MoonsGrowth INTEGER NOT NULL DEFAULT 0,
    TotalGrowth REAL NOT NULL DEFAULT 0
);
CREATE INDEX ix_MachineRaces_GameID ON "MachineRaces"("GameID");

CREATE TABLE "JRillRaces" (
    RaceID INTEGER PRIMARY KEY AUTOINCREMENT,
    FactoryShips REAL NOT NULL DEFAULT 0,
    Asteroids REAL NOT NULL DEFAULT 0,
    ConvertPU REAL NOT NULL DEFAULT 0,
    PCF REAL NOT NULL DEFAULT 0
);

CREATE TABLE "RaceClassName" (
    RaceClassNameID INTEGER PRIMARY KEY AUTOINCREMENT,
    RaceID INTEGER NOT NULL DEFAULT 0,
    RaceClassName TEXT COLLATE NOCASE
);
CREATE INDEX ix_RaceClassName_RaceID ON "RaceClassName"("RaceID");

CREATE TABLE "RaceSystemName" (
    RaceID INTEGER NOT NULL DEFAULT 0,
    RaceSystemName TEXT COLLATE NOCASE
);
CREATE INDEX ix_RaceSystemName_RaceID ON "RaceSystemName"("RaceID");

CREATE TABLE "Message" (
    MessageID INTEGER PRIMARY KEY AUTOINCREMENT,
    RaceID INTEGER NOT NULL DEFAULT 0,
    SendingRaceID INTEGER NOT NULL DEFAULT 0,
    -- 1 Diplomatic, 2 Fleet Arrivals, 3 Grade Increase, 4 Shipyard Tasks,
    -- 5 CFN Tasks, 6 Research, 7 Survey Complete, 8 Logistics
    MessageTypeID INTEGER NOT NULL DEFAULT 0,
    Author TEXT COLLATE NOCASE,
    Subject TEXT COLLATE NOCASE,
    MessageText TEXT COLLATE NOCASE,
    "Time" TEXT COLLATE NOCASE,
    ArrivalTurn INTEGER NOT NULL DEFAULT 0,
    SentTurn INTEGER NOT NULL DEFAULT 0,
    "Read" BOOLEAN NOT NULL DEFAULT 0,
    "Delete" BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX ix_Message_RaceID ON "Message"("RaceID");
CREATE INDEX ix_Message_SendingRaceID ON "Message"("SendingRaceID");
-- The month's purge finds the few messages flagged for deletion without reading every message's
-- text (the flag is stored after it).
CREATE INDEX ix_Message_Deleted ON "Message"("ArrivalTurn") WHERE "Delete" = 1;

-- One row per direction of a pair of races.
CREATE TABLE "Relationship" (
    RaceOneID INTEGER NOT NULL DEFAULT 0,
    RaceTwoID INTEGER NOT NULL DEFAULT 0,
    GameID INTEGER NOT NULL DEFAULT 0,
    CommunicationStateID INTEGER NOT NULL DEFAULT 0,
    -- states above 6 are friendly
    PoliticalStateID INTEGER NOT NULL DEFAULT 0,
    AllowSupply INTEGER NOT NULL DEFAULT 0,
    ContactThisMonth BOOLEAN NOT NULL DEFAULT 0,
    InteractionThisMonth BOOLEAN NOT NULL DEFAULT 0,
    OfferMade BOOLEAN NOT NULL DEFAULT 0,
    CommunicationImpossible BOOLEAN NOT NULL DEFAULT 0,
    NegotiationsRejected BOOLEAN NOT NULL DEFAULT 0,
    MonthsInContact INTEGER NOT NULL DEFAULT 0,
    OfferAccepted INTEGER NOT NULL DEFAULT 0,
    Irritation INTEGER NOT NULL DEFAULT 0,
    SocialBlunder INTEGER NOT NULL DEFAULT 0,
    -- offers favoured by a brilliant negotiation
    BonusToOffer INTEGER NOT NULL DEFAULT 0,
    TemporaryRCMod INTEGER NOT NULL DEFAULT 0,
    PermanentRCMod REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (RaceOneID, RaceTwoID)
);
CREATE INDEX ix_Relationship_RaceTwoID ON "Relationship"("RaceTwoID");
CREATE INDEX ix_Relationship_GameID ON "Relationship"("GameID");

CREATE TABLE "RacialRelations" (
    ViewingRaceID INTEGER NOT NULL DEFAULT 0,
    ViewedRaceID INTEGER NOT NULL DEFAULT 0,
    RelationsID INTEGER NOT NULL DEFAULT 0,
    ViewedRaceName TEXT COLLATE NOCASE,
    PRIMARY KEY (ViewingRaceID, ViewedRaceID)
);
CREATE INDEX ix_RacialRelations_ViewedRaceID ON "RacialRelations"("ViewedRaceID");

-- One row per agreement, stored in either order of the two races.
CREATE TABLE "Trade" (
    Race1ID INTEGER NOT NULL DEFAULT 0,
    Race2ID INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (Race1ID, Race2ID)
);
CREATE INDEX ix_Trade_Race2ID ON "Trade"("Race2ID");

CREATE TABLE "SurveyTransfer" (
    SendRaceID INTEGER NOT NULL DEFAULT 0,
    ReceiveRaceID INTEGER NOT NULL DEFAULT 0,
    GameID INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (SendRaceID, ReceiveRaceID)
);
CREATE INDEX ix_SurveyTransfer_ReceiveRaceID ON "SurveyTransfer"("ReceiveRaceID");
CREATE INDEX ix_SurveyTransfer_GameID ON "SurveyTransfer"("GameID");

CREATE TABLE "MapLabel" (
    RaceID INTEGER NOT NULL DEFAULT 0,
    Caption TEXT COLLATE NOCASE,
    -- red-green-blue value
    Colour INTEGER NOT NULL DEFAULT 0,
    Xpos INTEGER NOT NULL DEFAULT 0,
    Ypos INTEGER NOT NULL DEFAULT 0,
    FontSize REAL NOT NULL DEFAULT 0,
    FontName TEXT COLLATE NOCASE,
    FontBold BOOLEAN NOT NULL DEFAULT 0,
    FontItalic BOOLEAN NOT NULL DEFAULT 0,
    FontUnderline BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX ix_MapLabel_RaceID ON "MapLabel"("RaceID");

CREATE TABLE "Theme" (
    ThemeID INTEGER PRIMARY KEY AUTOINCREMENT,
    ThemeName TEXT COLLATE NOCASE
);

CREATE TABLE "ThemeSystem" (
    ThemeID INTEGER NOT NULL DEFAULT 0,
    SystemName TEXT COLLATE NOCASE
);
CREATE INDEX ix_ThemeSystem_ThemeID ON "ThemeSystem"("ThemeID");

CREATE TABLE "ThemeClass" (
    ThemeID INTEGER NOT NULL DEFAULT 0,
    ClassName TEXT COLLATE NOCASE
);
CREATE INDEX ix_ThemeClass_ThemeID ON "ThemeClass"("ThemeID");

CREATE TABLE "ThemeRank" (
    ThemeID INTEGER NOT NULL DEFAULT 0,
    -- position in the theme's rank list, from 1
    ThemeRankID INTEGER NOT NULL DEFAULT 0,
    RankName TEXT COLLATE NOCASE
);
CREATE INDEX ix_ThemeRank_ThemeID ON "ThemeRank"("ThemeID");

-- ColumnName names the ShipNames flag column that marks names of the kind.
CREATE TABLE "ShipNameType" (
    ShipNameTypeID INTEGER PRIMARY KEY AUTOINCREMENT,
    ShipNameType TEXT COLLATE NOCASE,
    ColumnName TEXT COLLATE NOCASE
);

-- A to Z flag the initial letter; the columns after them are the kinds of ShipNameType.
CREATE TABLE "ShipNames" (
    ShipNameID INTEGER PRIMARY KEY AUTOINCREMENT,
    ShipName TEXT COLLATE NOCASE,
    A BOOLEAN NOT NULL DEFAULT 0,
    B BOOLEAN NOT NULL DEFAULT 0,
    C BOOLEAN NOT NULL DEFAULT 0,
    D BOOLEAN NOT NULL DEFAULT 0,
    E BOOLEAN NOT NULL DEFAULT 0,
    F BOOLEAN NOT NULL DEFAULT 0,
    G BOOLEAN NOT NULL DEFAULT 0,
    H BOOLEAN NOT NULL DEFAULT 0,
    I BOOLEAN NOT NULL DEFAULT 0,
    J BOOLEAN NOT NULL DEFAULT 0,
    K BOOLEAN NOT NULL DEFAULT 0,
    L BOOLEAN NOT NULL DEFAULT 0,
    M BOOLEAN NOT NULL DEFAULT 0,
    N BOOLEAN NOT NULL DEFAULT 0,
    O BOOLEAN NOT NULL DEFAULT 0,
    P BOOLEAN NOT NULL DEFAULT 0,
    Q BOOLEAN NOT NULL DEFAULT 0,
    R BOOLEAN NOT NULL DEFAULT 0,
    S BOOLEAN NOT NULL DEFAULT 0,
    T BOOLEAN NOT NULL DEFAULT 0,
    U BOOLEAN NOT NULL DEFAULT 0,
    V BOOLEAN NOT NULL DEFAULT 0,
    W BOOLEAN NOT NULL DEFAULT 0,
    X BOOLEAN NOT NULL DEFAULT 0,
    Y BOOLEAN NOT NULL DEFAULT 0,
    Z BOOLEAN NOT NULL DEFAULT 0,
    Capital BOOLEAN NOT NULL DEFAULT 0,
    Escort BOOLEAN NOT NULL DEFAULT 0,
    Carrier BOOLEAN NOT NULL DEFAULT 0,
    Explorer BOOLEAN NOT NULL DEFAULT 0,
    Auxiliary BOOLEAN NOT NULL DEFAULT 0,
    Station BOOLEAN NOT NULL DEFAULT 0
);

CREATE TABLE "ShipNamesUsed" (
    RaceID INTEGER NOT NULL DEFAULT 0,
    ShipNameID INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (RaceID, ShipNameID)
);
CREATE INDEX ix_ShipNamesUsed_ShipNameID ON "ShipNamesUsed"("ShipNameID");

-- Scratch list for shuffling theme names; Random is a roll of 1 to 1000.
CREATE TABLE "RandomNames" (
    Name TEXT COLLATE NOCASE,
    Random INTEGER NOT NULL DEFAULT 0
);

-- Scratch list of race identifiers for the fleet interaction report.
CREATE TABLE "TempRaces" (
    RaceID INTEGER NOT NULL DEFAULT 0
);
