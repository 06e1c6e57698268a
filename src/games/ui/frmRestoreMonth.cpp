#include "games/ui/frmRestoreMonth.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/rules/catalogue.h"
#include "core/state.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/shell.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "games/games.h"
#include "ui_frmRestoreMonth.h"

namespace vt::ui {

using shorthand::q;

namespace {

std::vector<Column<months::Listed>> monthColumns() {
    using L = months::Listed;
    Column<L> turn{"Turn", 60, [](const L& l) { return QString::number(l.copy.turn); }};
    turn.sortKey = [](const L& l) { return QVariant(l.copy.turn); };
    turn.align = Qt::AlignRight | Qt::AlignVCenter;
    Column<L> taken{"Taken", 150, [](const L& l) { return q(l.copy.taken); }};
    taken.sortKey = [](const L& l) { return QVariant(static_cast<qlonglong>(l.copy.order)); };
    Column<L> size{"Size", 80, [](const L& l) { return q(months::sizeText(l.copy.bytes)); }};
    size.sortKey = [](const L& l) { return QVariant(static_cast<qulonglong>(l.copy.bytes)); };
    size.align = Qt::AlignRight | Qt::AlignVCenter;
    Column<L> kind{"Copy", 220, [](const L& l) {
                       if (!l.damage.empty()) return QString("Damaged");
                       return QString(l.copy.beforeRestore ? "Before a restore" : "Before the month was ended");
                   }};
    kind.colour = [](const L& l) { return l.damage.empty() ? QColor() : QColor(Qt::red); };
    kind.toolTip = [](const L& l) { return q(l.damage); };
    return {turn, taken, size, kind};
}

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

frmRestoreMonth::frmRestoreMonth(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmRestoreMonth>()) {
    ui_->setupUi(this);
    setObjectName(win::frmRestoreMonth);
    model_ = new TableModel<months::Listed>(monthColumns(), [](const months::Listed& l) { return static_cast<long>(l.copy.order); }, this);
    showModel(ui_->grdMonths, model_, true);
    ui_->grdMonths->horizontalHeader()->setStretchLastSection(true);
    connect(ui_->grdMonths->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionChanged(); });
    connect(ui_->cmdRestore, &QPushButton::clicked, this, [this] { cmdRestore_Click(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::close);
    installHotKeys(this);
    formLoad(this);
    fill();
}

frmRestoreMonth::~frmRestoreMonth() = default;

void frmRestoreMonth::fill() {
    rows_.clear();
    {
        WaitCursor wait;
        runAction("frmRestoreMonth_Load", [&] { rows_ = months::listOpenGame(game().nGameID); });
    }
    model_->setRows(rows_);
    ui_->lblInfo->setText(rows_.empty() ? kNoMonthsKept
                                        : q("The game is at turn " + std::to_string(game().nGameTurn) +
                                            ". A copy of the game is kept before every month; choose the one to go back to."));
    if (!rows_.empty()) selectId(*ui_->grdMonths->selectionModel(), static_cast<long>(rows_.front().copy.order));
    selectionChanged();
}

void frmRestoreMonth::selectionChanged() {
    const auto ids = selectedIds(*ui_->grdMonths->selectionModel());
    const months::Listed* chosen = ids.empty() ? nullptr : model_->find(ids.front());
    if (!chosen) setUsable(ui_->cmdRestore, false, kChooseMonth);
    else if (!chosen->damage.empty()) setUsable(ui_->cmdRestore, false, q(std::string(months::kDamaged) + ": " + chosen->damage));
    else setUsable(ui_->cmdRestore, true, {});
}

bool frmRestoreMonth::cmdRestore_Click() {
    const auto ids = selectedIds(*ui_->grdMonths->selectionModel());
    const months::Listed* chosen = ids.empty() ? nullptr : model_->find(ids.front());
    if (!chosen) return false;
    if (!chosen->damage.empty()) {
        dialogs().message(std::string(months::kDamaged) + ": " + chosen->damage);
        return false;
    }
    const months::KeptMonth copy = chosen->copy;
    if (!dialogs().yesNo(months::restoreQuestion(copy, game().nGameTurn))) return false;
    // The restore replaces the file's pages in a transaction of its own: no action may be open.
    try {
        WaitCursor wait;
        months::restoreOpenGame(copy);
    } catch (const VtError& e) {
        showErrorBox(e);
        fill();
        return false;
    }
    // What the other windows show is of the game before; they close, and the game's settings
    // and rules are read again.
    for (QWidget* w : loadedForms())
        if (w != this && w->objectName() != win::MDI) unloadForm(w);
    const long gameID = game().nGameID;
    runAction("cmdRestore_Click", [&] {
        LoadGameSettings(readGameRow(gameID));
        reloadRules();
    });
    dialogs().message("Turn " + std::to_string(copy.turn) + " is restored. The game as it stood is kept as one more copy.");
    fill();
    return true;
}

}  // namespace vt::ui
