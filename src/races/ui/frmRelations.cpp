#include "races/ui/frmRelations.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "core/access.h"
#include "core/action.h"
#include "core/loggedon.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/state.h"
#include "core/ui/confirm.h"
#include "core/ui/runcommand.h"
#include "core/ui/fillers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "races/diplomacy.h"
#include "races/ui/diplomacyflow.h"
#include "races/relations.h"
#include "ui_frmRelations.h"
#include "core/ui/accesswatch.h"

namespace vt::ui {

using shorthand::q;
using shorthand::s;
using relations::RelationLine;

namespace {

// The grid's widths were laid out in twips, 15 to the pixel.
constexpr int px(int twips) { return twips / 15; }

std::vector<Column<RelationLine>> gridColumns(const std::function<QColor(const RelationLine&, bool)>& colour) {
    struct TextColumn {
        const char* header;
        int twips;
        std::string RelationLine::* text;
    };
    static const TextColumn textColumns[] = {
        {"Communication Status", 2900, &RelationLine::comm},
        {"Political Relationship", 2000, &RelationLine::political},
        {"Months in Communication", 1200, &RelationLine::months},
        {"Temporary RC Modification", 1200, &RelationLine::tempRC},
        {"Permanent RC Modification", 1200, &RelationLine::permRC},
        {"Contact This Month", 720, &RelationLine::contact},
        {"New Offer can be made...", 1200, &RelationLine::nextOffer},
        {"Current Trade", 1000, &RelationLine::trade},
        {"Allow Supply?", 1000, &RelationLine::supply},
    };
    std::vector<Column<RelationLine>> cols;
    cols.push_back({"Race", px(2000), [](const RelationLine& l) { return q(l.RaceTitle); },
                    [colour](const RelationLine& l) { return colour(l, true); }});
    for (const TextColumn& col : textColumns) {
        Column<RelationLine> c{col.header, px(col.twips), [m = col.text](const RelationLine& l) { return q(l.*m); },
                               [colour](const RelationLine& l) { return colour(l, false); }};
        c.align = Qt::AlignCenter;
        cols.push_back(c);
    }
    return cols;
}

// The grid's "New Offer can be made..." column.
constexpr int kOfferColumn = 7;

// The hourglass while the grid fills.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace

frmRelations::frmRelations(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmRelations>()) {
    ui_->setupUi(this);
    setObjectName(win::frmRelations);
    model_ = new TableModel<RelationLine>(
        gridColumns([this](const RelationLine& l, bool raceColumn) { return lineColour(l, raceColumn); }),
        [](const RelationLine& l) { return long{l.RaceID}; }, this);
    QTableView* grid = ui_->grdRelations;
    showModel(grid, model_);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The selected line shows as red text, not as the style's highlight, which would hide it.
    QPalette pal = grid->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, pal.color(group, QPalette::Base));
        pal.setColor(group, QPalette::HighlightedText, Qt::red);
    }
    grid->setPalette(pal);
    QHeaderView* header = grid->horizontalHeader();
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
    // Measured bold: a heading shows bold while its column has a chosen cell.
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    header->setMinimumHeight(3 * fm.lineSpacing() + 6);
    // The header's words wrap but are never cut: a column is at least as wide as its longest word.
    for (int c = 0; c < model_->columnCount(); ++c) {
        int widest = 0;
        for (const QString& word : model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().split(' '))
            widest = std::max(widest, fm.horizontalAdvance(word));
        grid->setColumnWidth(c, std::max(model_->columnWidth(c), widest + 12));
    }
    // The offer column's longest text, "Immediately", shows whole at the desktop's font (the
    // width the grid was drawn for cut it to "Immediat...").
    const int offerText = grid->fontMetrics().horizontalAdvance(QStringLiteral("Immediately")) + 16;
    grid->setColumnWidth(kOfferColumn, std::max(grid->columnWidth(kOfferColumn), offerText));
    grid->setMinimumWidth(header->length() + 4);

    ui_->chkMusic->setChecked(switches().bMusicOn);
    ui_->txtContacts->clear();

    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { selectionChanged(); });
    connect(ui_->cboRace, &QComboBox::activated, this, [this] { cboRace_Click(); });
    connect(ui_->chkColour, &QCheckBox::clicked, this, [this] { chkColour_Click(); });
    connect(ui_->chkSupply, &QCheckBox::clicked, this, [this] { chkSupply_Click(); });
    connect(ui_->cmdSetComm, &QPushButton::clicked, this, [this] { cmdSetComm_Click(); });
    connect(ui_->cmdState, &QPushButton::clicked, this, [this] { cmdState_Click(); });
    connect(ui_->cmdTempRC, &QPushButton::clicked, this, [this] { cmdTempRC_Click(); });
    connect(ui_->cmdPermRC, &QPushButton::clicked, this, [this] { cmdPermRC_Click(); });
    connect(ui_->cmdTrade, &QPushButton::clicked, this, [this] { cmdTrade_Click(); });
    connect(ui_->cmdComm, &QPushButton::clicked, this, [this] { cmdComm_Click(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, [this] { close(); });

    PopulateRaceList();
    PopulateOffers();
    PopulateComms();
    fixView();

    installHotKeys(this, {[this] {
                              OpenArgs a;
                              a.raceID = RaceId(raceOne_);
                              return a;
                          },
                          {},
                          false});
    formLoad(this);
    closeWhenAccessEnds(this, [this] { return access_; });
    // Records changed elsewhere show at once; no password is asked again for race one.
    onRecordsChanged(this, {"Relationship", "Trade", "Race", "EconomicTurns"}, [this](const Changes& c) {
        if (c.touches("Race")) refillRaceBox();
        PopulateGrid();
    });

    // Without a race chosen the last race's line shows as selected.
    if (raceOne_ == 0 && model_->rowCount() > 0) selectId(*grid->selectionModel(), model_->row(model_->rowCount() - 1).RaceID);
}

frmRelations::~frmRelations() = default;

void frmRelations::fixView() {
    const bool sm = currentAccess().spaceMaster();
    setWindowTitle(QString("Racial Relationships") + (sm ? " - Spacemaster View" : " - Non-Spacemaster View"));
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->cmdComm, ui_->cmdTempRC, ui_->cmdSetComm, ui_->cmdState, ui_->cmdPermRC,
                                                      ui_->cboOffer, ui_->cboComm, ui_->lblOffer, ui_->lblComm, ui_->fraModifiers})
        w->setVisible(sm);
    // The action button acts on a selected line (the pair), never on race one's own.
    enableCommButton();
    if (!sm) {
        ui_->cmdTrade->setEnabled(false);
        ui_->cmdTrade->setToolTip(relations::kNeedSMForTrade);
    }
}

void frmRelations::PopulateRaceList() {
    gridBusy_ = true;
    ui_->cboRace->clear();
    std::vector<RelationLine> races;
    runAction("PopulateRaceList", [&] { races = relations::relationRaces(); });
    std::vector<FillItem> items;
    for (const RelationLine& l : races) items.push_back({l.RaceTitle, l.RaceID});
    fillCombo(ui_->cboRace, items);
    selected_ = 0;
    left_.clear();
    model_->setRows(std::move(races));
    const long defaultRace = loggedOnRace().value();
    if (defaultRace > 0) {
        const int i = ui_->cboRace->findData(QVariant::fromValue(static_cast<int>(defaultRace)));
        if (i >= 0) {
            ui_->cboRace->setCurrentIndex(i);
            cboRace_Click();
        }
    }
    gridBusy_ = false;
}

void frmRelations::refillRaceBox() {
    std::vector<RelationLine> races;
    if (!runAction("PopulateRaceList", [&] { races = relations::relationRaces(); })) return;
    std::vector<FillItem> items;
    for (const RelationLine& l : races) items.push_back({l.RaceTitle, l.RaceID});
    const int32_t chosen = selectedItemData(ui_->cboRace);
    QSignalBlocker block(ui_->cboRace);
    fillCombo(ui_->cboRace, items);
    ui_->cboRace->setCurrentIndex(ui_->cboRace->findData(QVariant::fromValue(static_cast<int>(chosen))));
}

void frmRelations::PopulateComms() {
    std::vector<FillItem> items;
    runAction("PopulateComms", [&] { items = relations::communicationStateItems(); });
    fillCombo(ui_->cboComm, items);
}

void frmRelations::PopulateOffers() {
    std::vector<FillItem> items;
    runAction("PopulateOffers", [&] { items = relations::politicalStateItems(); });
    fillCombo(ui_->cboOffer, items);
}

void frmRelations::cboRace_Click() {
    const int32_t id = selectedItemData(ui_->cboRace);
    if (id == 0) return;
    std::optional<relations::RaceOne> chosen;
    std::string refusal;
    chosen = acceptRaceOne(RaceId(id), refusal);
    if (!refusal.empty()) dialogs().message(refusal);
    if (!chosen) {
        // The box goes back to the race the grid shows, so every action acts on the pair shown.
        const int shown = ui_->cboRace->findData(QVariant::fromValue(static_cast<int>(raceOne_)));
        QSignalBlocker block(ui_->cboRace);
        ui_->cboRace->setCurrentIndex(shown);
        return;
    }
    raceOne_ = id;
    access_ = chosen->access;
    enableCommButton();
    ui_->txtContacts->setText(QString::number(chosen->contacts));
    PopulateGrid();
}

void frmRelations::PopulateGrid() {
    if (model_->rowCount() == 0) return;
    BusyPointer pointer;
    const bool wasBusy = gridBusy_;
    gridBusy_ = true;
    std::vector<RelationLine> lines;
    if (runAction("PopulateGrid", [&] { lines = relations::relationLines(access_, RaceId(raceOne_)); })) {
        model_->setRows(std::move(lines));
        if (selected_ != 0) selectId(*ui_->grdRelations->selectionModel(), selected_);
    }
    gridBusy_ = wasBusy;
}

QColor frmRelations::lineColour(const RelationLine& l, bool raceColumn) const {
    if (l.RaceID == selected_) return Qt::red;
    if (left_.count(l.RaceID)) return Qt::black;
    if (raceColumn && ui_->chkColour->isChecked()) return QColor(l.Red & 0xFF, l.Green & 0xFF, l.Blue & 0xFF);
    return {};
}

void frmRelations::repaintLine(RaceId raceID) {
    const int r = model_->rowOfId(raceID.value());
    if (r >= 0) emit model_->dataChanged(model_->index(r, 0), model_->index(r, model_->columnCount() - 1));
}

void frmRelations::selectionChanged() {
    if (gridBusy_) return;
    const auto id = currentId(*ui_->grdRelations->selectionModel());
    if (!id || *id == selected_) return;
    showSelection(static_cast<int32_t>(*id));
}

void frmRelations::showSelection(int32_t raceTwo) {
    gridBusy_ = true;
    const int32_t before = selected_;
    if (before != 0) left_.insert(before);
    left_.erase(raceTwo);
    selected_ = raceTwo;
    repaintLine(RaceId(before));
    repaintLine(RaceId(raceTwo));
    enableCommButton();
    if (const RelationLine* line = model_->find(raceTwo)) setActionCaption(relations::actionCaption(line->comm));
    relations::RelationSelection shown;
    const bool music = ui_->chkMusic->isChecked();
    runAction("grdRelations_SelChange", [&] { shown = relations::selectRelation(RaceId(raceOne_), RaceId(raceTwo), music); });
    for (const std::string& m : shown.said) dialogs().message(m);
    QPixmap picture;
    if (shown.picture) picture.load(q(shown.picture->string()));
    // A file that is there but does not read as a picture shows none.
    if (picture.isNull()) ui_->imgRacePic->clear();
    else ui_->imgRacePic->setPixmap(picture);
    supplyReady_ = false;
    ui_->chkSupply->setChecked(shown.supplyTicked);
    supplyReady_ = true;
    ui_->grdRelations->setFocus();
    gridBusy_ = false;
}

void frmRelations::setActionCaption(const std::string& caption) {
    actionCaption_ = caption;
    ui_->cmdComm->setText(caption == relations::kCaptionOffer ? "O&ffer" : "Communicat&e");
}

void frmRelations::chkColour_Click() {
    const int32_t chosen = selectedItemData(ui_->cboRace);
    ui_->cboRace->setVisible(false);
    ui_->txtContacts->setVisible(false);
    PopulateRaceList();
    PopulateOffers();
    PopulateComms();
    selected_ = 0;
    gridBusy_ = false;
    const int i = ui_->cboRace->findData(QVariant::fromValue(static_cast<int>(chosen)));
    if (i >= 0) {
        ui_->cboRace->setCurrentIndex(i);
        cboRace_Click();
    }
    ui_->cboRace->setVisible(true);
    ui_->txtContacts->setVisible(true);
}

void frmRelations::chkSupply_Click() {
    if (!supplyReady_) return;
    relations::SetSupplyAllowed cmd{access_, RaceId(raceOne_), RaceId(selected_), ui_->chkSupply->isChecked()};
    runShown(cmd);
    if (cmd.stored)
        confirmStored(this, (ui_->chkSupply->isChecked() ? "Allowed supply lines for " : "Withdrew supply lines from ") + raceTwoTitle());
    // Without a relationship there is no permission to show.
    if (!cmd.stored) {
        supplyReady_ = false;
        ui_->chkSupply->setChecked(false);
        supplyReady_ = true;
    }
    PopulateGrid();
}

void frmRelations::cmdSetComm_Click() {
    if (!chosen()) return;
    relations::SetCommunicationStatus cmd{access_, RaceId(raceOne_), RaceId(selected_),
                                          CommunicationStateId(selectedItemData(ui_->cboComm))};
    const bool allowed = mayRun(cmd);
    if (!cmd.state) ui_->cboComm->setFocus();
    if (!allowed || !dialogs().yesNo(relations::communicationStatusQuestion(s(ui_->cboComm->currentText())))) return;
    const QString two = raceTwoTitle(), state = ui_->cboComm->currentText();
    if (!runShown(cmd)) return;
    setActionCaption(cmd.caption);
    cboRace_Click();
    confirmStored(this, "Stored the communication status with " + two + ": " + state);
}

void frmRelations::cmdState_Click() {
    if (!chosen()) return;
    relations::SetPoliticalState cmd{access_, RaceId(raceOne_), RaceId(selected_),
                                     PoliticalStateId(selectedItemData(ui_->cboOffer))};
    const bool allowed = mayRun(cmd);
    if (!cmd.state) ui_->cboOffer->setFocus();
    if (!allowed || !dialogs().yesNo(relations::politicalStateQuestion(s(ui_->cboOffer->currentText())))) return;
    cmd.pause = dialogs().yesNo(relations::kOfferPauseQuestion);
    const QString two = raceTwoTitle(), state = ui_->cboOffer->currentText();
    if (!runShown(cmd)) return;
    setActionCaption(relations::kCaptionOffer);
    cboRace_Click();
    confirmStored(this, "Stored the political relationship with " + two + ": " + state);
}

void frmRelations::setRC(bool temporary) {
    if (!chosen()) return;
    relations::SetRCModifier cmd{access_, RaceId(raceOne_), RaceId(selected_), temporary};
    if (!mayRun(cmd)) return;
    const relations::RCPrompt ask = relations::rcPrompt(temporary);
    const auto typed = relations::rcTyped(dialogs().inputNumber(ask.prompt, ask.title, relations::rcField(temporary)));
    if (!typed) return;
    std::string refusal;
    const auto value = readNumberBox(*typed, relations::rcField(temporary), &refusal);
    if (!value) {
        dialogs().message(refusal);
        return;
    }
    cmd.value = *value;
    const QString two = raceTwoTitle();
    if (!runShown(cmd)) return;
    cboRace_Click();
    confirmStored(this, QString(temporary ? "Stored the temporary" : "Stored the permanent") + " RC modifier towards " + two + ": " +
                            QString::fromStdString(NumberText(*value)));
}

QString frmRelations::raceTwoTitle() const {
    const relations::RelationLine* line = model_->find(selected_);
    return line ? q(line->RaceTitle) : QString();
}

void frmRelations::cmdTempRC_Click() { setRC(true); }

void frmRelations::cmdPermRC_Click() { setRC(false); }

void frmRelations::cmdTrade_Click() {
    if (!chosen()) return;
    relations::ToggleTrade cmd{access_, RaceId(raceOne_), RaceId(selected_)};
    if (!runShown(cmd)) return;
    dialogs().message(cmd.said);
    cboRace_Click();
}

void frmRelations::enableCommButton() { ui_->cmdComm->setEnabled(chosen() && selected_ != raceOne_); }

void frmRelations::cmdComm_Click() {
    if (!chosen()) return;
    const diplomacy::CommunicationModifiers boxes{ui_->chkNPR->isChecked(), ui_->chkTreaty->isChecked(),
                                                  ui_->chkWP->isChecked(), ui_->chkViolate->isChecked(),
                                                  s(ui_->txtShips->text())};
    const auto out = diplomacy::buttonCommunicates(actionCaption_)
                         ? communicate(access_, RaceId(raceOne_), RaceId(selected_), boxes)
                         : makeOffer(access_, RaceId(raceOne_), RaceId(selected_), PoliticalStateId(selectedItemData(ui_->cboOffer)));
    if (out.focusOffer) ui_->cboOffer->setFocus();
    if (out.caption) setActionCaption(*out.caption);
    if (out.changed) cboRace_Click();
}

void frmRelations::reject() { close(); }

void frmRelations::closeEvent(QCloseEvent* e) {
    // Not QDialog's own, which would call reject() and so close() again.
    formUnload(this);
    e->accept();
}

}  // namespace vt::ui
