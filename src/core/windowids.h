#pragma once
// Every window's name: its objectName, the key under which its domain installs it, the key of its
// remembered position and what menu entries, hot keys and other windows open it by. Code names a
// window only through this table (a test holds the program to it), so a misspelt name cannot
// open nothing. Windows not built yet are here too: their menu entries stand greyed.
#define VT_WINDOW_IDS(X) \
    X(MDI) \
    X(frmAbout) \
    X(frmAdminCommand) \
    X(frmAltMap) \
    X(frmAmalgamation) \
    X(frmAmmoTransfer) \
    X(frmAstColonies) \
    X(frmAutoDesign) \
    X(frmAvailColony) \
    X(frmAvailRes) \
    X(frmBattle) \
    X(frmBattleMap) \
    X(frmBuilding) \
    X(frmCarrierPods) \
    X(frmCharts) \
    X(frmChooseRace) \
    X(frmClass) \
    X(frmColonizationCost) \
    X(frmCompactDatabase) \
    X(frmCompare) \
    X(frmCompareFleets) \
    X(frmConHistory) \
    X(frmContactList) \
    X(frmCopyright) \
    X(frmCreateOB) \
    X(frmDamagedShips) \
    X(frmDatagroups) \
    X(frmDesign) \
    X(frmDesignPhil) \
    X(frmDiceRoll) \
    X(frmEconomics) \
    X(frmEditShipyardTask) \
    X(frmEditTech) \
    X(frmFighterCalc) \
    X(frmFighters) \
    X(frmFilterSC) \
    X(frmFleetMove) \
    X(frmFleetNotes) \
    X(frmFleetTree) \
    X(frmFleets) \
    X(frmFundTransfer) \
    X(frmGame) \
    X(frmGameHistory) \
    X(frmGarrison) \
    X(frmGen) \
    X(frmGiveFleet) \
    X(frmGovTypes) \
    X(frmGuide) \
    X(frmHulls) \
    X(frmJRill) \
    X(frmLoadout) \
    X(frmMachine) \
    X(frmMaint) \
    X(frmMap) \
    X(frmMassMineAttack) \
    X(frmMessages) \
    X(frmMines) \
    X(frmModifyPlanet) \
    X(frmModifyTG) \
    X(frmModifyWP) \
    X(frmMoon) \
    X(frmMusic) \
    X(frmNPRSpend) \
    X(frmNewEditTech) \
    X(frmNewResearch) \
    X(frmOfficers) \
    X(frmOptions) \
    X(frmPCF) \
    X(frmPassword) \
    X(frmProgress) \
    X(frmPlanet) \
    X(frmPopChance) \
    X(frmPopulation) \
    X(frmQuickFire) \
    X(frmQuickFire2) \
    X(frmRace) \
    X(frmRaceCreation) \
    X(frmRaceHistory) \
    X(frmRaceStats) \
    X(frmRacialDesign) \
    X(frmRacialRelations) \
    X(frmRam) \
    X(frmRanks) \
    X(frmRecordHistory) \
    X(frmRefit) \
    X(frmRelations) \
    X(frmResearch) \
    X(frmRestoreMonth) \
    X(frmSC) \
    X(frmSIReport) \
    X(frmSector) \
    X(frmSectorIncome) \
    X(frmSelect) \
    X(frmSelectCapital) \
    X(frmSelectClassName) \
    X(frmSelectRace) \
    X(frmSelectSystem) \
    X(frmSetDBPath) \
    X(frmSetOrder) \
    X(frmShip) \
    X(frmShipyard) \
    X(frmShowMineDamage) \
    X(frmSpeed) \
    X(frmStrikewave) \
    X(frmSummary) \
    X(frmSurveying) \
    X(frmSystem) \
    X(frmSystem1024) \
    X(frmSystemData) \
    X(frmSystemExp) \
    X(frmSystemMap) \
    X(frmSystemNotes) \
    X(frmTechModify) \
    X(frmTechSystems) \
    X(frmTime) \
    X(frmTransferSys) \
    X(frmTransitOrder) \
    X(frmTurnResults) \
    X(frmWPChance) \
    X(frmWeaponStats) \
    X(frmWeapons) \
    X(frmXO)

namespace vt::win {

#define VT_WINDOW_ID(name) inline constexpr const char* name = #name;
VT_WINDOW_IDS(VT_WINDOW_ID)
#undef VT_WINDOW_ID

#define VT_WINDOW_ID(name) name,
inline constexpr const char* all[] = {VT_WINDOW_IDS(VT_WINDOW_ID)};
#undef VT_WINDOW_ID

}  // namespace vt::win
