#include "core/gamesettings.h"
#include "core/ui/confirm.h"
#include "core/ui/runcommand.h"
#include "core/namelength.h"
#include "core/ui/accesswatch.h"
#include "designs/ui/designsave.h"
#include "designs/ui/frmDesign.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include "core/action.h"
#include "core/loggedon.h"
#include "core/lookups.h"
#include "core/numbers.h"
#include "core/services.h"
#include "core/ui/inputfilter.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/mainmenu.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "designs/comporder.h"
#include "designs/records.h"
#include "designs/ui/designprint.h"
#include "designs/ui/frmChooseRace.h"
#include "designs/ui/frmSetOrder.h"
#include "races/ui/frmSelectRace.h"
#include "ui_frmDesign.h"
#include "core/ui/qstrings.h"

namespace vt::ui {

namespace {
using vt::ui::shorthand::q;

// The hull list is as wide as the longest hull name of every type, so that the hull chosen shows
// whole whichever type's hulls the list holds (it first holds those of the design shown).
void fitHullList(QComboBox* box, const std::vector<DesignTypeRow>& types) {
    const QFontMetrics fm(box->font());
    int widest = 0;
    for (const DesignTypeRow& t : types)
        for (const HullTypeRow& h : hullTypesOf(t.DesignTypeID)) widest = std::max(widest, fm.horizontalAdvance(q(h.HullTypeDesc)));
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    const QSize need = box->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(widest, fm.height()), box);
    box->setMinimumWidth(std::max(box->minimumWidth(), need.width()));
}

}  // namespace

frmDesign::frmDesign(RaceId raceID, long openDesignID, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmDesign>()), raceID_(raceID) {
    ui_->setupUi(this);
    prepareWindow();
    prepareTechGrid();
    // The controls are connected once the design is shown, so showing it changes nothing.
    if (!loadSession(raceID, openDesignID)) return;
    connectTechList();
    connectDesignParts();
    connectComponents();
    connectDesignList();
    connectCommands();
}

void frmDesign::prepareWindow() {
    // The long list of modifications scrolls in its frame: the component list's Add, Add Basics
    // and Remove stay in view on a small screen.
    scrollWithin(ui_->fmMods, 120);
    captionUnsaved_ = windowTitle();
    ui_->chkNameFromList->setEnabled(static_cast<bool>(services().pickClassName));
    formLoad(this);
    // It shows the race it was opened for as the log-on stood: it closes when that access ends.
    access_ = currentAccess();
    closeWhenAccessEnds(this, [this] { return access_; });
    installHotKeys(this);
    blockTyped(this);
}

void frmDesign::prepareTechGrid() {
    auto* grid = ui_->grdUnitDesign;
    std::vector<Column<TechListRow>> columns;
    for (int c = 0; c < 6; ++c) {
        static const char* headers[6] = {"Name", "Code", "TL", "Cost", "Spaces", "Military"};
        columns.push_back({headers[c], 0, [c](const TechListRow& r) { return q(r.cells[c]); }});
    }
    techModel_ = new TableModel<TechListRow>(std::move(columns), [](const TechListRow& r) { return long{r.TechSystemID.value()}; }, this);
    showModel(grid, techModel_);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    ui_->optAll->setChecked(true);
    ui_->optTech->setChecked(true);
    ui_->optAsc->setChecked(true);
}

bool frmDesign::loadSession(RaceId raceID, long openDesignID) {
    runAction("Form Load", [&] { session_ = std::make_unique<DesignSession>(raceID); });
    if (!session_) return false;
    for (const DesignTypeRow& t : session_->types()) ui_->cboType->addItem(q(t.DesignTypeDesc), t.DesignTypeID.value());
    runAction("Form Load", [&] { fitHullList(ui_->cboHullTypes, session_->types()); });
    runAction("Form Load", [&] { session_->open(openDesignID); });
    refreshTechList();
    refresh();
    bool hasTech = true;
    runAction("Form Load", [&] { hasTech = raceHasTechnology(raceID_); });
    if (!hasTech) dialogs().message(kRaceWithoutTechnology);
    return true;
}

void frmDesign::connectTechList() {
    // The tech list.
    for (QRadioButton* o : {ui_->optAll, ui_->optMil, ui_->optNonMil, ui_->optTech, ui_->optSingle, ui_->optMax,
                            ui_->optAsc, ui_->optAlpha, ui_->optCode})
        connect(o, &QRadioButton::clicked, this, [this] { refreshTechList(); });
    connect(ui_->txtSingle, &QLineEdit::textEdited, this, [this](const QString& t) {
        ui_->optSingle->setChecked(true);
        if (!t.isEmpty()) refreshTechList();
    });
    connect(ui_->txtMax, &QLineEdit::textEdited, this, [this](const QString& t) {
        ui_->optMax->setChecked(true);
        if (!t.isEmpty()) refreshTechList();
    });
    connect(ui_->chkDorvess, &QCheckBox::clicked, this, [this] { refreshTechList(); });
    connect(ui_->chkDefault, &QCheckBox::clicked, this, [this](bool on) {
        if (on && !loggedOnRace()) {
            ui_->chkDefault->setChecked(false);
            dialogs().message(kNoDefaultRace);
        }
        refreshTechList();
    });
}

void frmDesign::connectDesignParts() {
    // Type, hull and modifications.
    connect(ui_->cboType, &QComboBox::activated, this, [this](int i) {
        act("cboType", [&] { session_->chooseType(DesignTypeId(ui_->cboType->itemData(i).toInt())); });
        refreshTechList();
    });
    connect(ui_->cboHullTypes, &QComboBox::activated, this, [this](int i) {
        act("cboHullTypes", [&] { session_->chooseHull(HullTypeId(ui_->cboHullTypes->itemData(i).toInt())); });
    });
    const std::pair<QCheckBox*, ModBox> mods[] = {
        {ui_->chkAC, ModBox::AC},   {ui_->chkAM, ModBox::AM},       {ui_->chkAM2, ModBox::AM2},
        {ui_->chkAM3, ModBox::AM3}, {ui_->chkIT2, ModBox::IT2},     {ui_->chkIT3, ModBox::IT3},
        {ui_->chkIT4, ModBox::IT4}, {ui_->chkCloak, ModBox::Cloak}, {ui_->chkArmXO, ModBox::ArmXO}};
    for (auto [box, which] : mods)
        connect(box, &QCheckBox::clicked, this, [this, which = which](bool on) {
            act("chkModification", [&] { session_->clickModification(which, on); });
        });
    auto racks = [this] {
        act("txtXO", [&] { session_->setRacks(ui_->txtXO->text().toStdString(), ui_->txtXOG->text().toStdString()); });
    };
    connect(ui_->txtXO, &QLineEdit::textEdited, this, racks);
    connect(ui_->txtXOG, &QLineEdit::textEdited, this, racks);
    connect(ui_->chkXO, &QCheckBox::toggled, this, [this] { syncMaxXO(); });
    connect(ui_->chkWarning, &QCheckBox::toggled, this, [this](bool on) { session_->options.noWarnings = on; });
}

void frmDesign::connectComponents() {
    // Components.
    connect(ui_->chk10, &QCheckBox::clicked, this, [this](bool on) {
        if (on) ui_->chk100->setChecked(false);
        session_->x10 = ui_->chk10->isChecked();
        session_->x100 = ui_->chk100->isChecked();
    });
    connect(ui_->chk100, &QCheckBox::clicked, this, [this](bool on) {
        if (on) ui_->chk10->setChecked(false);
        session_->x10 = ui_->chk10->isChecked();
        session_->x100 = ui_->chk100->isChecked();
    });
    connect(ui_->cmdAdd, &QPushButton::clicked, this, [this] { act("cmdAdd", [&] { session_->add(gridTech()); }); });
    connect(ui_->grdUnitDesign, &QTableView::doubleClicked, this,
            [this] { act("Grid Double Click", [&] { session_->add(gridTech()); }); });
    connect(ui_->cmdRemove, &QPushButton::clicked, this, [this] { act("cmdRemove", [&] { session_->remove(gridTech()); }); });
    connect(ui_->lstDesign, &QListWidget::itemDoubleClicked, this, [this] {
        const QListWidgetItem* item = ui_->lstDesign->currentItem();
        if (item) act("lstDesign", [&] { session_->remove(item->data(Qt::UserRole).toInt()); });
    });
    connect(ui_->cmdBasic, &QPushButton::clicked, this, [this] { act("cmdBasic_Click", [&] { session_->addBasics(); }); });
}

void frmDesign::connectDesignList() {
    // The design list and the name typed into it.
    ui_->cboDesigns->installEventFilter(this);  // the box passes its focus on to its line edit
    connect(ui_->cboDesigns, &QComboBox::activated, this, [this](int i) {
        act("cboDesigns", [&] { session_->load(ShipDesignId(ui_->cboDesigns->itemData(i).toInt())); });
        refreshTechList();
    });
    connect(ui_->cboDesigns, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (!updating_) session_->setName(t.toStdString());
    });
    connect(ui_->txtControl, &QPlainTextEdit::textChanged, this, [this] {
        if (!updating_) session_->setControlSheet(ui_->txtControl->toPlainText().toStdString());
    });
}

void frmDesign::connectCommands() {
    // Commands.
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, &frmDesign::save);
    // The automated design window opens from here without the default-race test of its menu entry.
    ui_->cmdAuto->setEnabled(windowInstalled(win::frmAutoDesign));
    connect(ui_->cmdAuto, &QPushButton::clicked, this, [] { openWindow(win::frmAutoDesign); });
    connect(ui_->cmdCreate, &QPushButton::clicked, this, &frmDesign::createClass);
    connect(ui_->cmdCopy, &QPushButton::clicked, this, &frmDesign::copy);
    connect(ui_->cmdRaceCopy, &QPushButton::clicked, this, &frmDesign::raceCopy);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &frmDesign::remove);
    connect(ui_->cmdSetOrder, &QPushButton::clicked, this, &frmDesign::showOrder);
    connect(ui_->cmdPrint, &QPushButton::clicked, this, &frmDesign::print);
    ui_->cmdPrint->setEnabled(designPrintAvailable());
    // A save of the design's control sheet elsewhere (the order window) shows here; designs made
    // elsewhere (the automatic designer) join the design list.
    // Research finished elsewhere (the month's end, Give Tech) joins the race's tech list and
    // its modifications.
    onRecordsChanged(this, {"RaceTech", "Race"}, [this](const Changes&) {
        if (ui_->chkDefault->isChecked()) refreshTechList(true);
    });
    onRecordsChanged(this, {"ShipDesign"}, [this](const Changes& c) {
        const ShipDesignId id = session_->design().designID;
        if (!id || !c.touchesRow("ShipDesign", id.value())) {
            refresh();
            return;
        }
        std::optional<WorkingDesign> stored;
        runAction("cmdSave", [&] { stored = loadDesign(id, session_->catalogue()); });
        if (stored) session_->setControlSheet(stored->controlSheet);
        refresh();
    });
    connect(ui_->cmdClear, &QPushButton::clicked, this, [this] {
        const auto q = session_ ? session_->newDesignQuestion() : std::nullopt;
        if (!q || dialogs().yesNo(*q)) act("cmdClear", [&] { session_->newDesign(); });
        refreshTechList();
        ui_->cboDesigns->setFocus();
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

frmDesign::~frmDesign() = default;

// The prompt in the name box is there to be typed over, however the box is reached: a click
// would put the caret into it, so the selection follows once the click is handled.
void frmDesign::selectNamePrompt() {
    QLineEdit* edit = ui_->cboDesigns->lineEdit();
    if (edit && edit->text() == QLatin1String(kEnterDesignName)) edit->selectAll();
}

bool frmDesign::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn && watched == ui_->cboDesigns)
        QTimer::singleShot(0, this, &frmDesign::selectNamePrompt);
    return QWidget::eventFilter(watched, e);
}

void frmDesign::closeEvent(QCloseEvent* e) {
    if (session_ && !closing_) {
        const auto q = session_->closeQuestion();
        if (q && !dialogs().yesNo(*q)) {
            e->ignore();
            return;
        }
    }
    closing_ = true;
    formUnload(this);
    QWidget::closeEvent(e);
}

void frmDesign::act(const char* procedure, const std::function<void()>& change) {
    if (!session_) return;
    // A failed action leaves the design as it was: no id, saved flag or list that the
    // database does not hold.
    const DesignSession before = *session_;
    if (!runAction(procedure, change)) *session_ = before;
    refresh();
}

int32_t frmDesign::gridTech() const {
    return static_cast<int32_t>(currentId(*ui_->grdUnitDesign->selectionModel()).value_or(0));
}

void frmDesign::refreshTechList(bool following) {
    if (!session_) return;
    TechListOptions o;
    o.group = ui_->optMil->isChecked() ? TechGroup::Military : ui_->optNonMil->isChecked() ? TechGroup::NonMilitary : TechGroup::All;
    o.levelFilter = ui_->optSingle->isChecked() ? TechLevelFilter::Single
                    : ui_->optMax->isChecked()  ? TechLevelFilter::Max
                                                : TechLevelFilter::All;
    const QLineEdit* level = o.levelFilter == TechLevelFilter::Max ? ui_->txtMax : ui_->txtSingle;
    o.level = static_cast<int>(LeadingNumber(level->text().toStdString()));
    o.order = ui_->optAlpha->isChecked() ? TechOrder::Name : ui_->optCode->isChecked() ? TechOrder::Code : TechOrder::TechLevel;
    o.allowDorvess = ui_->chkDorvess->isChecked();
    o.defaultRaceOnly = ui_->chkDefault->isChecked();
    o.raceID = raceID_;
    o.category = session_->category();
    o.kzr = game().bKZR;
    o.preKzr = game().bPreKZR;
    std::optional<std::vector<TechListRow>> rows;
    std::string refusal;
    std::optional<ModificationAccess> access;
    runAction("DisplayTechSystems", [&] {
        rows = techList(o, &refusal);
        if (rows && o.defaultRaceOnly) access = modificationAccess(raceID_);
    });
    if (!rows) {
        // A change stored elsewhere says nothing about the window's own boxes.
        if (!refusal.empty() && !following) {
            dialogs().message(refusal);
            (o.levelFilter == TechLevelFilter::Max ? ui_->txtMax : ui_->txtSingle)->setFocus();
        }
        return;
    }
    const int32_t chosen = gridTech();
    techModel_->setRows(std::move(*rows));
    // Following, the tech system chosen stays chosen while it is listed.
    QItemSelectionModel& selection = *ui_->grdUnitDesign->selectionModel();
    if (!techModel_->rows().empty() && !(following && chosen && selectId(selection, chosen)))
        selectId(selection, techModel_->idAt(0));
    if (access) {
        const QString noTech = "Greyed: the race does not have the technology of this modification";
        for (auto [box, has] : {std::pair{ui_->chkAC, access->AC}, std::pair{ui_->chkAM, access->AM},
                                std::pair{ui_->chkAM2, access->AM2}, std::pair{ui_->chkAM3, access->AM3},
                                std::pair{ui_->chkCloak, access->Cloak}, std::pair{ui_->chkIT2, access->IT2},
                                std::pair{ui_->chkIT3, access->IT3}, std::pair{ui_->chkIT4, access->IT4}})
            setUsable(box, has, noTech);
        // Following, the tick changes only with the technology, not over the user's choice.
        if (!following || ui_->chkXO->isEnabled() != access->XO) ui_->chkXO->setChecked(access->XO);
        ui_->chkXO->setEnabled(access->XO);
        ui_->chkXO->setToolTip(access->XO ? QString() : QStringLiteral("Greyed: the race does not have the technology of external ordnance racks"));
        syncMaxXO();
        setUsable(ui_->chkArmXO, access->ArmXO, "Greyed: the race does not have the technology of armoured racks");
    } else if (!o.defaultRaceOnly) {
        for (QCheckBox* b : {ui_->chkAC, ui_->chkAM, ui_->chkAM2, ui_->chkAM3, ui_->chkCloak, ui_->chkIT2, ui_->chkIT3,
                             ui_->chkIT4})
            setUsable(b, true, {});
    }
}

// The rule is in force only while the box is both live and ticked.
void frmDesign::syncMaxXO() {
    if (session_) session_->options.alwaysMaxXO = ui_->chkXO->isEnabled() && ui_->chkXO->isChecked();
}

void frmDesign::refresh() {
    if (!session_) return;
    updating_ = true;
    const DesignSession& s = *session_;
    // The caption's reminder goes once the design shown is saved as it stands.
    setWindowTitle(s.design().designID && !s.unsaved() ? QStringLiteral("Ship Class Design") : captionUnsaved_);
    const WorkingDesign& d = s.design();
    const DesignStats& st = s.stats();

    ui_->cboDesigns->clear();
    for (const FillItem& item : s.designs()) ui_->cboDesigns->addItem(q(item.text), item.itemData);
    ui_->cboDesigns->setCurrentIndex(d.designID ? ui_->cboDesigns->findData(d.designID.value()) : -1);
    ui_->cboDesigns->setEditText(q(d.name));
    selectNamePrompt();

    ui_->cboType->setCurrentIndex(ui_->cboType->findData(d.designTypeID.value()));
    ui_->cboHullTypes->clear();
    for (const HullTypeRow& h : s.hulls()) ui_->cboHullTypes->addItem(q(h.HullTypeDesc), h.HullTypeID.value());
    ui_->cboHullTypes->setCurrentIndex(ui_->cboHullTypes->findData(d.hullTypeID.value()));
    ui_->txtSize->setText(q(st.txtSize));
    ui_->txtHullCost->setText(q(st.txtHullCost));
    ui_->txtEngMP->setText(q(st.txtEngMP));
    ui_->txtMaxSpeed->setText(q(st.txtMaxSpeed));

    bool ship = s.category() == 1;
    for (QCheckBox* b : {ui_->chkAC, ui_->chkAM, ui_->chkAM2, ui_->chkAM3, ui_->chkIT2, ui_->chkIT3, ui_->chkIT4})
        b->setVisible(ship);
    const Modifications& m = d.mods;
    ui_->chkAC->setChecked(m.AC);
    ui_->chkAM->setChecked(m.AM);
    ui_->chkAM2->setChecked(m.AM2);
    ui_->chkAM3->setChecked(m.AM3);
    ui_->chkIT2->setChecked(m.IT2);
    ui_->chkIT3->setChecked(m.IT3);
    ui_->chkIT4->setChecked(m.IT4);
    ui_->chkCloak->setChecked(m.Cloak);
    ui_->chkArmXO->setChecked(m.ArmXO);

    ui_->lstDesign->clear();
    for (const auto& [text, tech] : st.list) {
        auto* item = new QListWidgetItem(q(text), ui_->lstDesign);
        item->setData(Qt::UserRole, tech);  // a double click removes by tech system, not by position
    }
    const std::pair<QLineEdit*, const std::string*> boxes[] = {
        {ui_->txtCost, &st.txtCost},   {ui_->txtMaint, &st.txtMaint},
        {ui_->txtSpaces, &st.txtSpaces}, {ui_->txtMilitaryCost, &st.txtMilitaryCost},
        {ui_->txtMilitarySpaces, &st.txtMilitarySpaces}, {ui_->txtTM, &st.txtTM},
        {ui_->txtSpeed, &st.txtSpeed}, {ui_->txtMag, &st.txtMag},
        {ui_->txtBB, &st.txtBB},       {ui_->txtHB, &st.txtHB},
        {ui_->txtHTK, &st.txtHTK},     {ui_->txtTL, &st.txtTL},
        {ui_->txtLS, &st.txtLS}};
    for (auto [box, text] : boxes) box->setText(q(*text));
    if (ui_->txtXO->text().toStdString() != d.xoText) ui_->txtXO->setText(q(d.xoText));
    if (ui_->txtXOG->text().toStdString() != d.xogText) ui_->txtXOG->setText(q(d.xogText));
    ui_->lblXO->setText(q(st.lblXO));
    ui_->lblXOG->setText(q(st.lblXOG));
    if (ui_->txtControl->toPlainText().toStdString() != d.controlSheet) ui_->txtControl->setPlainText(q(d.controlSheet));

    for (QWidget* b : {static_cast<QWidget*>(ui_->cmdDelete), static_cast<QWidget*>(ui_->cmdCopy)})
        setUsable(b, s.savedDesignCommands(), "Save the design first.");
    for (QWidget* b : {static_cast<QWidget*>(ui_->cmdCreate), static_cast<QWidget*>(ui_->cmdSetOrder),
                       static_cast<QWidget*>(ui_->cmdRaceCopy)})
        setUsable(b, s.unchangedDesignCommands(),
                  s.savedDesignCommands() ? "Save the changes to the design first." : "Save the design first.");
    updating_ = false;
    // The warnings come once the window shows the design they are about.
    for (const std::string& n : session_->takeNotices()) dialogs().message(n);
}

void frmDesign::save() {
    if (!session_) return;
    SaveDesign cmd = session_->saveCommand(access_);
    const bool saved = runSaveDesign(cmd);
    act("cmdUpdate", [&] {
        session_->afterSave(saved ? std::optional<ShipDesignId>(cmd.saved) : std::nullopt, cmd.elsewhere, cmd.damagedKept);
    });
    refreshTechList();
    if (saved && session_) {
        const std::string damaged = damagedKeptText(session_->damagedKept(), false);
        confirmStored(this, QString::fromStdString("Saved design " + session_->design().name + (damaged.empty() ? "" : "; " + damaged)));
    }
}

void frmDesign::createClass() {
    if (!session_) return;
    const WorkingDesign& d = session_->design();
    std::optional<std::string> refusal;
    if (!runAction("cmdCreate", [&] { refusal = classCreationRefusal(d, session_->unsaved(), &session_->catalogue()); })) return;
    if (refusal) {
        if (d.controlSheet.empty() && d.designID && !session_->unsaved()) {
            if (dialogs().yesNo(kOfferSetOrder)) showOrder();
            else ui_->txtControl->setFocus();
            return;
        }
        // A sheet its order wrote for other components: the order window mends it.
        if (refusal->rfind(kSheetMismatch, 0) == 0) {
            if (dialogs().yesNo(*refusal + "\r\n" + kOfferOrderForSheet)) showOrder();
            return;
        }
        dialogs().message(*refusal);
        if (d.controlSheet.empty()) ui_->txtControl->setFocus();
        return;
    }
    std::optional<std::pair<long, std::string>> chosen;
    if (ui_->chkNameFromList->isChecked() && services().pickClassName) {
        // A themed name from the default race's list; Cancel creates nothing.
        chosen = services().pickClassName();
    } else {
        frmChooseRace picker(raceID_, access_.spaceMaster(), ui_->chkClassName->isChecked(), d.name, this);
        picker.exec();
        if (picker.choice()) chosen = std::pair<long, std::string>(picker.choice()->raceID.value(), picker.choice()->className);
    }
    if (!chosen || chosen->first == 0) return;
    std::string className = chosen->second;
    keepNameLength(className, kMaxClassName, "class");
    CreateClass cmd{access_, d.designID, session_->unsaved(), RaceId(static_cast<int32_t>(chosen->first)), className, {}};
    if (runShown(cmd)) confirmStored(this, "Created class " + QString::fromStdString(chosen->second));
}

void frmDesign::copy() {
    if (session_->unsaved() && !dialogs().yesNo(kUnsavedCopyQuestion)) return refresh();
    CopyDesign cmd{access_, session_->design().designID, false, {}};
    if (!mayRun(cmd)) return refresh();
    cmd.withClasses = dialogs().yesNo(kCopyClassesQuestion, kCopyClassesTitle);
    std::string name;
    if (runShown(cmd) && runAction("cmdCopy", [&] { name = storedDesignName(cmd.made); }))  // the free name the copy was stored under
        session_->becomeCopy(cmd.made, name);
    refresh();
}

void frmDesign::raceCopy() {
    RaceCopyDesign cmd{access_, session_->design().designID, pickRace(raceID_), {}};
    if (!cmd.targetRaceID) return;
    if (runShown(cmd))
        confirmStored(this, QString::fromStdString("Copied design " + session_->design().name + " to " + GetRaceTitle(cmd.targetRaceID)));
}

void frmDesign::remove() {
    int old = ui_->cboDesigns->currentIndex();
    if (!dialogs().yesNo(kDeleteDesignQuestion1) || !dialogs().yesNo(kDeleteDesignQuestion2)) return;
    DeleteDesign del{access_, session_->design().designID};
    if (!runShown(del)) return;
    auto list = session_->designs();
    int next = entryAfterDelete(old, static_cast<int>(list.size()));
    runAction("cmdDelete", [&] {
        if (next >= 0)
            session_->load(ShipDesignId(list[next].itemData));
        else
            session_->becomeCopy(ShipDesignId(), kEnterDesignName);
    });
    refresh();
    refreshTechList();
}

bool frmDesign::showDesign(RaceId raceID, ShipDesignId designID) {
    if (raceID != raceID_ || !session_) return false;
    const int i = ui_->cboDesigns->findData(designID.value());
    if (i < 0) return false;
    ui_->cboDesigns->setCurrentIndex(i);
    act("cboDesigns", [&] { session_->load(designID); });
    refreshTechList();
    return true;
}

void frmDesign::showOrder() {
    const ShipDesignId id = session_->design().designID;
    showSingle(win::frmSetOrder, [&]() -> QWidget* {
        auto* w = new frmSetOrder(raceID_, id);
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
}

void frmDesign::print() {
    if (!session_) return;
    // What the window shows, unsaved changes included; nothing is read from the database.
    const auto lines = designPrintOut(session_->design(), session_->stats(), session_->hull().HullAbbr,
                                      session_->catalogue());
    const int code = printDesign(lines, session_->design().name);
    if (code != 0) dialogs().message("Report Failure - Error Code " + NumberText(code));
}

}  // namespace vt::ui
