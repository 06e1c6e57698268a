#include "core/gamesettings.h"
#include "economy/ui/racechoice_ui.h"
#include "economy/ui/frmEconomics.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <utility>

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/action.h"
#include "core/session.h"
#include "core/ui/confirm.h"
#include "core/ui/runcommand.h"
#include "core/dialogs.h"
#include "core/numbers.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/boxes.h"
#include "core/ui/figurefit.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/windows.h"
#include "economy/economics.h"
#include "reports/ui/reportrun.h"
#include "economy/popfigures.h"
#include "ui_frmEconomics.h"
#include "core/ui/accesswatch.h"
#include "core/ui/racechooser.h"

namespace vt::ui {

namespace {

// A breakdown line with its place, the id the grid selects it by.
struct StatLine {
    long index = 0;
    economy::BreakdownRow row;
};

QString qtext(const std::string& s) { return QString::fromStdString(s); }

// The ledger's boxes in the order the window fills them.
struct LineBox {
    const char* box;
    double economy::Ledger::*value;
};
constexpr LineBox kLineBoxes[] = {
    {"txtStartBal", &economy::Ledger::startingBalance}, {"txtProd", &economy::Ledger::production},
    {"txtOccupied", &economy::Ledger::occupied},         {"txtTradeIncome", &economy::Ledger::trade},
    {"txtCFNIncome", &economy::Ledger::cfnIncome},       {"txtCFNSales", &economy::Ledger::cfnSales},
    {"txtTransferIn", &economy::Ledger::transferIn},     {"txtMiscIncome", &economy::Ledger::miscIncome},
    {"txtScrapShips", &economy::Ledger::scrapShips},     {"txtScrap", &economy::Ledger::scrapMissiles},
    {"txtMF", &economy::Ledger::increaseFunds},          {"txtSIU", &economy::Ledger::sellIU},
    {"txtIU", &economy::Ledger::industrialExpansion},    {"txtMaint", &economy::Ledger::maintenance},
    {"txtConst", &economy::Ledger::construction},        {"txtNewPCF", &economy::Ledger::newPCF},
    {"txtUpgradePCF", &economy::Ledger::upgradePCF},     {"txtColonization", &economy::Ledger::colonisation},
    {"txtCFNCosts", &economy::Ledger::cfnCosts},         {"txtMiscExp", &economy::Ledger::miscExp},
    {"txtResearch", &economy::Ledger::research},         {"txtMR", &economy::Ledger::growthCosts},
    {"txtTransferOut", &economy::Ledger::transferOut},
};

// The box that shows each figure of the print-out.
const char* ledgerBox(economy::LedgerLine line) {
    using L = economy::LedgerLine;
    static const std::pair<L, const char*> boxes[] = {
    {L::StartingBalance, "txtStartBal"}, {L::Production, "txtProd"}, {L::Trade, "txtTradeIncome"},
    {L::OccupiedWorlds, "txtOccupied"}, {L::CFNIncome, "txtCFNIncome"}, {L::CFNSales, "txtCFNSales"},
    {L::ScrapMissiles, "txtScrap"}, {L::ScrapShips, "txtScrapShips"}, {L::SellIU, "txtSIU"},
    {L::IncomingTransfer, "txtTransferIn"}, {L::MiscIncome, "txtMiscIncome"},
    {L::TotalIncome, "txtTotalIncome"}, {L::Maintenance, "txtMaint"}, {L::Construction, "txtConst"},
    {L::NewPCF, "txtNewPCF"}, {L::UpgradePCF, "txtUpgradePCF"}, {L::Research, "txtResearch"},
    {L::Colonisation, "txtColonization"}, {L::IndustrialExpansion, "txtIU"}, {L::MachineRaceGrowth, "txtMR"},
    {L::CFNCosts, "txtCFNCosts"}, {L::IncreaseMissileFund, "txtMF"}, {L::OutgoingTransfer, "txtTransferOut"},
    {L::MiscExpenditure, "txtMiscExp"}, {L::TotalExpenditure, "txtTotalExp"}, {L::RemainingBalance, "txtRB"},
    };
    for (const auto& [l, box] : boxes)
        if (l == line) return box;
    return "";
}

constexpr int kExpandButtons = 20;
constexpr int kHiddenButtons[] = {8, 10, 11, 15, 18};

// The race a window's chooser shows (none without one).
RaceId chooserRace(const QWidget* w) {
    for (QObject* o : w->findChildren<QObject*>())
        if (const auto* c = dynamic_cast<const RaceChooser*>(o)) return c->race();
    return {};
}

TableModel<StatLine>* breakdownModel(const economy::Breakdown& b, QObject* owner) {
    std::vector<Column<StatLine>> cols;
    for (int c = 0; c < 4; ++c) {
        Column<StatLine> col{qtext(b.columns[c].heading), b.columns[c].width / kTwipsPerPixel,
                             [c](const StatLine& l) { return qtext(l.row.cells[c]); }};
        col.align = b.columns[c].left ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
        if (c == 3) col.colour = [](const StatLine& l) { return l.row.red ? QColor(255, 0, 0) : QColor(); };
        cols.push_back(std::move(col));
    }
    return new TableModel<StatLine>(std::move(cols), [](const StatLine& l) { return l.index; }, owner);
}

}  // namespace

frmEconomics::frmEconomics(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmEconomics>()) {
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->setupUi(this);
    setObjectName(win::frmEconomics);
    vt::windowFlags().bEconomicsOpen = true;
    for (int i = 0; i < kExpandButtons; ++i)
        if (auto* b = findChild<QPushButton*>(QString("cmdExpand%1").arg(i))) connect(b, &QPushButton::clicked, this, [this, i] { showBreakdown(i); });
    for (int i : kHiddenButtons)
        if (auto* b = findChild<QPushButton*>(QString("cmdExpand%1").arg(i))) b->hide();
    ui_->grdStats->setWordWrap(true);
    ui_->grdStats->verticalHeader()->hide();
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { raceChosen(r); },
                               [](RaceId r) { return economy::chooseRace(r, economy::kEconomicsRefused); });
    numberBox(ui_->txtMiscIncome, economy::kMiscIncomeField, ui_->cmdSave);
    numberBox(ui_->txtMiscExp, economy::kMiscExpField, ui_->cmdSave);
    connect(ui_->txtMiscIncome, &QLineEdit::textChanged, this, [this] { CalculateBalance(); });
    connect(ui_->txtMiscExp, &QLineEdit::textChanged, this, [this] { CalculateBalance(); });
    connect(ui_->cmdLeft, &QPushButton::clicked, this, [this] { setWide(false); });
    connect(ui_->cmdRight, &QPushButton::clicked, this, [this] { setWide(true); });
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmEconomics::save);
    connect(ui_->cmdPrint, &QPushButton::clicked, this, &frmEconomics::print);
    connect(ui_->cmdDefault, &QPushButton::clicked, this, &frmEconomics::makeDefault);
    connect(ui_->cmdEndTurn, &QPushButton::clicked, this, &frmEconomics::historyNotes);
    connect(ui_->cmdSpend, &QPushButton::clicked, this, &frmEconomics::nprSpend);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    if (!windowInstalled(win::frmNPRSpend)) {
        ui_->cmdSpend->setEnabled(false);
        ui_->cmdSpend->setToolTip("The suggested spending window is not available yet");
    }
    if (!windowInstalled(win::frmRecordHistory)) {
        ui_->cmdEndTurn->setEnabled(false);
        ui_->cmdEndTurn->setToolTip("The history window is not available yet");
    }
    if (!windowInstalled(win::frmNewResearch)) ui_->cmdExpand12->setEnabled(false);
    ui_->txtTurn->setText(QString::number(game().nGameTurn));
    setWide(true);
    installHotKeys(this);
    // What other windows and the month change reaches the ledger through the change notice; the
    // month's end moves the game's turn.
    onRecordsChanged(this, {"EconomicTurns", "Race", "Game"}, [this](const Changes&) {
        ui_->txtTurn->setText(QString::number(game().nGameTurn));
        if (nRaceID_ != 0) DisplayRaceEconomics();
    });
    std::vector<FillItem> races;
    runAction("PopulateRaceList", [&] { races = economy::economyRaces(); });
    chooser_->fill(races);
    formLoad(this);
}

frmEconomics::~frmEconomics() = default;

QLineEdit* frmEconomics::boxNamed(const std::string& name) const { return findChild<QLineEdit*>(qtext(name)); }

void frmEconomics::raceChosen(RaceId race) {
    access_ = chooser_->access();
    nRaceID_ = race.value();
    windowValues().nEconomicsRaceID = race;
    DisplayRaceEconomics();
    // The grid names no race: the breakdown shown is read again for the new race, or goes.
    if (breakdownShown_ >= 0) {
        const int shown = breakdownShown_;
        clearBreakdown();
        showBreakdown(shown);
    }
}

void frmEconomics::clearBreakdown() {
    breakdownShown_ = -1;
    if (QAbstractItemModel* old = ui_->grdStats->model()) {
        ui_->grdStats->setModel(nullptr);
        old->deleteLater();
    }
}

void frmEconomics::DisplayRaceEconomics() {
    if (nRaceID_ == 0) return;
    ui_->txtTurn->setText(QString::number(game().nGameTurn));  // the month the figures are of
    runAction("DisplayRaceEconomics", [&] { ledger_ = economy::readLedger(RaceId(nRaceID_)); });
    if (!ledger_.found) return;
    filling_ = true;
    for (const LineBox& l : kLineBoxes) boxNamed(l.box)->setText(qtext(economy::money(ledger_.*l.value)));
    filling_ = false;
    CalculateBalance();
}

// While typing, a box that does not read yet counts as what is stored.
economy::Ledger frmEconomics::typedLedger() const {
    economy::Ledger l = ledger_;
    l.miscIncome = boxNumberQuietly(ui_->txtMiscIncome).value_or(ledger_.miscIncome);
    l.miscExp = boxNumberQuietly(ui_->txtMiscExp).value_or(ledger_.miscExp);
    return l;
}

void frmEconomics::CalculateBalance() {
    if (filling_ || !ledger_.found) return;
    // The totals from the exact figures, rounded once when shown.
    const economy::Ledger l = typedLedger();
    ui_->txtTotalIncome->setText(qtext(economy::money(l.totalIncome())));
    ui_->txtTotalExp->setText(qtext(economy::money(l.totalExpenditure())));
    ui_->txtRB->setText(qtext(economy::money(l.balance())));
    ui_->txtMaintPercentage->setText(qtext(l.maintenanceShare()));
    windowValues().nNPRSpendFunds = l.totalIncome() - l.maintenance - l.research;
    if (findForm(win::frmNPRSpend) && services().refreshNPRSpend) services().refreshNPRSpend();
    // The other money windows show this balance in their captions while they show this race: the
    // galactic map is the logged-on race's, the others show the race of their own chooser. One
    // showing another race drops the figure it had: nothing keeps it up to date from here on.
    const std::pair<const char*, economy::BalanceWindow> captions[] = {
        {win::frmAltMap, economy::BalanceWindow::GalacticMap},
        {win::frmSelectSystem, economy::BalanceWindow::FreightNetwork},
        {win::frmShipyard, economy::BalanceWindow::Shipyards},
    };
    for (const auto& [name, which] : captions) {
        QWidget* w = findForm(name);
        if (!w) continue;
        const RaceId shows = which == economy::BalanceWindow::GalacticMap ? logon().nDefaultRaceID : chooserRace(w);
        if (shows == RaceId(nRaceID_)) {
            w->setWindowTitle(qtext(economy::balanceCaption(which, l)));
        } else {
            // A window whose plain caption is its own (the map's names its race and turn) keeps it.
            const QVariant own = w->property("plainTitle");
            w->setWindowTitle(own.isValid() ? own.toString() : qtext(economy::plainCaption(which)));
        }
    }
}

void frmEconomics::showBreakdown(int index) {
    if (index == economy::kResearchButton) {
        openWindow(win::frmNewResearch);
        return;
    }
    if (nRaceID_ == 0) return;
    std::optional<economy::Breakdown> b;
    runAction("cmdExpand_Click", [&] { b = economy::breakdown(index, RaceId(nRaceID_)); });
    if (!b) return;
    QAbstractItemModel* old = ui_->grdStats->model();
    auto* model = breakdownModel(*b, this);
    showModel(ui_->grdStats, model);
    std::vector<StatLine> lines;
    for (auto& r : b->rows) lines.push_back({static_cast<long>(lines.size()) + 1, std::move(r)});
    model->setRows(std::move(lines));
    QHeaderView* head = ui_->grdStats->horizontalHeader();
    QFont bold = head->font();
    bold.setBold(true);  // as a chosen column's heading shows
    const int margin = head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
    for (int c = 0; c < 4; ++c) {
        ui_->grdStats->setColumnHidden(c, b->columns[c].width == 0);
        // A column is never narrower than its heading ("Maintenance" over a figure's column).
        const int need = QFontMetrics(bold).horizontalAdvance(qtext(b->columns[c].heading)) + 2 * margin + 4;
        if (b->columns[c].width > 0 && head->sectionSize(c) < need) head->resizeSection(c, need);
    }
    if (old) old->deleteLater();
    breakdownShown_ = index;
    if (!ui_->fraStats->isVisible()) setWide(true);
}

void frmEconomics::setWide(bool wide) {
    ui_->fraStats->setVisible(wide);
    ui_->cmdLeft->setVisible(wide);
    ui_->cmdRight->setVisible(!wide);
    if (!wide) {
        // The narrow layout: only the ledger.
        adjustSize();
        resize(minimumSizeHint().width(), height());
    }
}

void frmEconomics::save() {
    if (ui_->cboRace->currentIndex() < 0 || nRaceID_ == 0) return;
    const auto income = boxNumber(ui_->txtMiscIncome);
    const auto expenditure = income ? boxNumber(ui_->txtMiscExp) : std::nullopt;
    if (!expenditure) return;
    economy::SaveMiscFigures cmd{access_, RaceId(nRaceID_), *income, *expenditure, ledger_};
    bool refused = false;
    if (!mayRun(cmd)) {
        refused = true;
    } else if (dialogs().yesNo(economy::kSaveLedgerQuestion)) {
        if (runShown(cmd)) confirmStored(this, "Saved the misc income and expenditure of " + ui_->cboRace->currentText());
        else refused = true;
    }
    // Refused (or changed elsewhere meanwhile): the boxes, the totals and the other windows'
    // captions show what the ledger holds, not the figures that were not stored.
    if (refused) DisplayRaceEconomics();
}

void frmEconomics::makeDefault() {
    bool made = false;
    runAction("cmdDefault_Click", [&] { made = economy::makeDefaultRace(RaceId(nRaceID_)); });
    if (!made) return;
    SetMDICaption();
    CalculateBalance();  // the galactic map now shows this race's balance
    for (const char* name : {win::frmMap, win::frmSystemMap, win::frmSystem, win::frmSystem1024, win::frmDesign, win::frmFleetTree})
        UnloadFormByName(name);
}

void frmEconomics::historyNotes() {
    if (const auto refused = economy::historyNotesRefusal()) dialogs().message(*refused);
    else openWindow(win::frmRecordHistory);
}

void frmEconomics::nprSpend() {
    if (ui_->cboRace->currentIndex() < 0 || nRaceID_ == 0) return;
    const economy::Ledger l = typedLedger();
    windowValues().nEconomicsRaceID = RaceId(nRaceID_);
    windowValues().nNPRSpendFunds = l.totalIncome() - l.maintenance - l.research;
    openWindow(win::frmNPRSpend);
}

void frmEconomics::print() {
    // The print-out is of the race whose ledger is shown, titled with its name. The print runs
    // its own actions, so that nothing written waits on its question.
    if (const auto refused = economy::printRefusal(RaceId(nRaceID_))) {
        dialogs().message(*refused);
        return;
    }
    reports::runReport(economy::PrintLedger(RaceId(nRaceID_), ledger_.raceTitle, [this](economy::LedgerLine line) {
        const QLineEdit* box = boxNamed(ledgerBox(line));
        // What the box was given: a figure too wide for it is printed whole.
        return box ? ui::wholeFigure(box).toStdString() : std::string();
    }));
}

void frmEconomics::closeEvent(QCloseEvent* e) {
    UnloadFormByName(win::frmNPRSpend);
    // Closed, nothing keeps the balance in the other captions up to date.
    for (const auto& [name, which] : {std::pair{win::frmSelectSystem, economy::BalanceWindow::FreightNetwork},
                                      std::pair{win::frmShipyard, economy::BalanceWindow::Shipyards}})
        if (QWidget* w = findForm(name)) w->setWindowTitle(qtext(economy::plainCaption(which)));
    formUnload(this);
    vt::windowFlags().bEconomicsOpen = false;
    e->accept();
}

}  // namespace vt::ui
