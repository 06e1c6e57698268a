#include "games/ui/frmRestoreMonth.h"

#include <algorithm>
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "core/action.h"
#include "core/changes.h"
#include "core/currentgame.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/rules/catalogue.h"
#include "core/ui/accesswatch.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/shell.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "games/earliermonths.h"
#include "games/games.h"
#include "ui_frmRestoreMonth.h"

namespace vt::ui {

using shorthand::q;

namespace {

// Why a row cannot be restored: what the listing read, else what its page check found.
std::string damageOf(const months::Listed& l) {
    if (!l.damage.empty()) return l.damage;
    return l.pages ? l.pages->reason() : std::string();
}

// A row whose bytes fail their check. One the disk failed to give is not damaged for it: its
// restore reads it whole again.
bool damaged(const months::Listed& l) { return !damageOf(l).empty() && !l.cannotBeRead(); }

std::vector<Column<months::Listed>> monthColumns() {
    using L = months::Listed;
    Column<L> turn{"Turn", 60, [](const L& l) { return QString::number(l.copy.turn); }};
    turn.sortKey = [](const L& l) { return QVariant(l.copy.turn); };
    turn.align = Qt::AlignRight | Qt::AlignVCenter;
    Column<L> taken{"Taken", 150, [](const L& l) { return q(l.copy.taken); }};
    taken.sortKey = [](const L& l) { return QVariant(static_cast<qlonglong>(l.copy.order > 0 ? l.copy.order : -1)); };
    Column<L> size{"Size", 80, [](const L& l) { return q(months::sizeText(l.copy.bytes)); }};
    size.sortKey = [](const L& l) { return QVariant(static_cast<qulonglong>(l.copy.bytes)); };
    size.align = Qt::AlignRight | Qt::AlignVCenter;
    Column<L> kind{"Copy", 210, [](const L& l) {
                       if (l.cannotBeRead()) return QString("Cannot be read");
                       if (!damageOf(l).empty()) return QString("Damaged");
                       return QString(l.copy.beforeRestore ? "Before a restore" : "Before the month was ended");
                   }};
    kind.colour = [](const L& l) { return damageOf(l).empty() ? QColor() : QColor(Qt::red); };
    kind.toolTip = [](const L& l) { return q(damageOf(l)); };
    Column<L> pages{"Pages", 150, [](const L& l) { return l.pages ? q(l.pages->text()) : QString::fromUtf8(kChecking); }};
    pages.colour = [](const L& l) { return l.pages && !l.pages->whole() ? QColor(Qt::red) : QColor(); };
    pages.toolTip = [](const L& l) { return l.pages ? q(l.pages->reason()) : QString(); };
    return {turn, taken, size, kind, pages};
}

// Copies with a place are told by it; those kept before copies had places by their time.
long rowId(const months::Listed& l) { return static_cast<long>(l.copy.order > 0 ? l.copy.order : -l.copy.stamp); }

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

frmRestoreMonth::frmRestoreMonth(RaceAccess access, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmRestoreMonth>()), access_(access.wasMade() ? access : currentAccess()) {
    ui_->setupUi(this);
    setObjectName(win::frmRestoreMonth);
    model_ = new TableModel<months::Listed>(monthColumns(), [](const months::Listed& l) { return rowId(l); }, this);
    showModel(ui_->grdMonths, model_, true);
    // Newest taken first, as vtdb's list: a restore keeps a copy of a later turn before one of an
    // earlier turn, so the turn does not tell the order.
    ui_->grdMonths->sortByColumn(1, Qt::DescendingOrder);
    ui_->grdMonths->horizontalHeader()->setStretchLastSection(true);
    connect(ui_->grdMonths->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!choosing_) chosenByUs_ = false;
        selectionChanged();
    });
    connect(ui_->cmdRestore, &QPushButton::clicked, this, [this] { cmdRestore_Click(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::close);
    installHotKeys(this);
    // A month ended while the window is open keeps one more copy and moves the game's turn on:
    // the list and its line show them, not the game as it was when the window opened.
    onRecordsChanged(this, {"Game"}, [this](const Changes&) { fill(); });
    formLoad(this);
    // Opened in Space Master mode, it closes when the mode ends.
    closeWhenAccessEnds(this, [this] { return access_; });
    fill();
}

frmRestoreMonth::~frmRestoreMonth() {
    // The checks still running tell a window that is gone nothing.
    *closing_ = true;
    checks_.clear();
    checks_.waitForDone();
}

void frmRestoreMonth::waitForChecks() {
    // A change told meanwhile lists the copies again and starts a new round.
    for (int round = -1; round != round_;) {
        round = round_;
        checks_.waitForDone();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

void frmRestoreMonth::startChecks() {
    const int round = ++round_;
    std::vector<std::pair<long, std::function<months::PageCheck()>>> work;
    runAction("frmRestoreMonth_Load", [&] {
        for (const auto& r : rows_) work.emplace_back(rowId(r), keptMonthPageCheck(access_, r.copy));
    });
    for (auto& [id, check] : work)
        checks_.start([this, id = id, check = std::move(check), round, closing = closing_] {
            if (*closing) return;
            const months::PageCheck pages = check();
            if (*closing) return;
            // The window outlives its checks (its destructor waits for them).
            QMetaObject::invokeMethod(this, [this, id, round, pages] { checked(id, round, pages); }, Qt::QueuedConnection);
        });
}

void frmRestoreMonth::checked(long id, int round, const months::PageCheck& pages) {
    if (round != round_) return;
    for (auto& r : rows_)
        if (rowId(r) == id) r.pages = pages;
    model_->updateRow(id, [&](months::Listed& l) { l.pages = pages; });
    // The copy the window chose turned out not whole: the next one, as long as the referee chose none.
    const months::Listed* now = chosen();
    if (chosenByUs_ && now && rowId(*now) == id && !pages.whole()) chooseNewestWhole();
    else selectionChanged();
}

void frmRestoreMonth::fill() {
    rows_.clear();
    // A folder of kept months that cannot be read lists nothing: said so, not "none are kept".
    std::string unlisted;
    {
        WaitCursor wait;
        runAction("frmRestoreMonth_Load", [&] {
            try {
                rows_ = keptMonthsOfOpenGame(access_, currentGameId());
            } catch (const VtError& e) {
                if (e.isCondition()) unlisted = e.description();
                throw;
            }
        });
    }
    model_->setRows(rows_);
    ui_->lblInfo->setText(!unlisted.empty() ? q(unlisted)
                          : rows_.empty()   ? kNoMonthsKept
                                            : q("The game is at turn " + std::to_string(currentGameTurn()) +
                                                ". A copy of the game is kept before every month; choose the one to go back to."));
    chooseNewestWhole();
    startChecks();
}

// A row chosen by the window, not the referee: it does not count as his choice.
void frmRestoreMonth::selectOurs(long id) {
    choosing_ = true;
    selectId(*ui_->grdMonths->selectionModel(), id);
    choosing_ = false;
}

void frmRestoreMonth::chooseNewestWhole() {
    // The newest copy of the line the game is on that is whole as far as it is read, as a damaged
    // game's message names it: not a month a restore undid, nor one that fails its check or cannot
    // be read now.
    if (!rows_.empty()) {
        auto first = std::find_if(rows_.begin(), rows_.end(), [](const months::Listed& l) { return l.onLine && damageOf(l).empty(); });
        if (first == rows_.end()) first = std::find_if(rows_.begin(), rows_.end(), [](const months::Listed& l) { return l.onLine; });
        selectOurs(rowId(first != rows_.end() ? *first : rows_.front()));
    }
    chosenByUs_ = true;
    selectionChanged();
}

months::Listed* frmRestoreMonth::chosen() {
    const auto ids = selectedIds(*ui_->grdMonths->selectionModel());
    if (ids.empty()) return nullptr;
    for (auto& r : rows_)
        if (rowId(r) == ids.front()) return &r;
    return nullptr;
}

void frmRestoreMonth::selectionChanged() {
    const months::Listed* chosen = this->chosen();
    if (!chosen) setUsable(ui_->cmdRestore, false, kChooseMonth);
    else if (damaged(*chosen)) setUsable(ui_->cmdRestore, false, q(std::string(months::kDamaged) + ": " + damageOf(*chosen)));
    else setUsable(ui_->cmdRestore, true, {});
}

void frmRestoreMonth::takeFront(QPoint place) {
    bringForward(this);
    if (pos() != place) move(place);
    QApplication::setActiveWindow(this);
}

bool frmRestoreMonth::cmdRestore_Click() {
    months::Listed* chosen = this->chosen();
    if (!chosen) return false;
    // A box opens over the active window. The check and the restore hold the event loop for
    // seconds, so the focus a closed box hands back has not come when the next box opens: that
    // box then opened over the main window, which took the focus when it closed, and this
    // window was left behind it (placed afresh, in the screen's corner, by some window managers).
    // So the window takes the front again before every box and once the restore is done.
    const bool shown = isVisible();
    const QPoint place = pos();
    const auto front = [&] {
        if (shown) takeFront(place);
    };
    // The listing read what each copy says of itself; the chosen one is read whole before the
    // question (again, when the disk failed to give it before), and marked as it is found.
    if (!damaged(*chosen)) {
        std::optional<std::string> why;
        WaitCursor wait;
        if (!runAction("cmdRestore_Click", [&] { why = checkKeptMonth(access_, chosen->copy); })) return false;
        const bool unread = chosen->cannotBeRead();
        if (why || unread) {
            chosen->damage = why.value_or("");
            // Read whole now: every page passed the key's check as it was read.
            if (!why && chosen->pages && !chosen->pages->whole()) chosen->pages = months::PageCheck{};
            const long id = rowId(*chosen);
            model_->setRows(rows_);
            selectOurs(id);
            selectionChanged();
        }
    }
    front();
    if (!damageOf(*chosen).empty()) {
        dialogs().message(std::string(chosen->cannotBeRead() ? months::kCannotBeRead : months::kDamaged) + ": " + damageOf(*chosen));
        front();
        return false;
    }
    const months::KeptMonth copy = chosen->copy;
    bool undoable = true;
    {
        WaitCursor wait;
        if (!runAction("cmdRestore_Click", [&] { undoable = openGameIsWhole(access_, copy.gameID); })) return false;
    }
    front();
    if (!dialogs().yesNo(months::restoreQuestion(copy, currentGameTurn(), undoable))) {
        front();
        return false;
    }
    // The restore replaces the file's pages in a transaction of its own: no action may be open.
    std::optional<months::KeptMonth> before;
    try {
        WaitCursor wait;
        before = restoreKeptMonth(access_, copy, true);
    } catch (const VtError& e) {
        front();
        showErrorBox(e);
        fill();
        front();
        return false;
    }
    // What the other windows show is of the game before; they close, and the game's settings
    // and rules are read again.
    for (QWidget* w : loadedForms())
        if (w != this && w->objectName() != win::MDI) unloadForm(w);
    const GameId gameID = currentGameId();
    runAction("cmdRestore_Click", [&] {
        LoadGameSettings(readGameRow(gameID));
        reloadRules();
    });
    // The list and the game's turn as they are now, before the box that says so.
    fill();
    front();
    const auto unconfirmed = months::takeUnconfirmed();  // restored all the same: said beside it
    dialogs().message("Turn " + std::to_string(copy.turn) + " is restored. " +
                      (before ? "The game as it stood is kept as one more copy." : "The game as it stood was damaged and is not kept.") +
                      (unconfirmed ? " " + *unconfirmed : std::string()));
    front();
    return true;
}

}  // namespace vt::ui
