#include "shipyards/ui/frmConHistory.h"

#include <QCloseEvent>
#include <QFont>

#include "core/action.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "shipyards/history.h"
#include "ui_frmConHistory.h"
#include "core/ui/accesswatch.h"

namespace vt::ui {

namespace {

struct Line {
    int index;
    shipyards::GridLine line;
};

// The history grid: bold turn and total lines, the description left, the cost centred.
class HistoryModel : public TableModel<Line> {
public:
    using TableModel<Line>::TableModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::FontRole && index.isValid() && row(index.row()).line.bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return TableModel<Line>::data(index, role);
    }
};

}  // namespace

frmConHistory::frmConHistory(const OpenArgs& args, QWidget* parent) : RegisteredWindow(win::frmConHistory, parent), ui_(std::make_unique<Ui::frmConHistory>()) {
    ui_->setupUi(this);
    Column<Line> description{"Task Description", 300, [](const Line& l) { return QString::fromStdString(l.line.text); }};
    Column<Line> cost{"Cost", 93, [](const Line& l) { return QString::fromStdString(l.line.value); }};
    cost.align = Qt::AlignCenter;
    auto* model = new HistoryModel({description, cost}, [](const Line& l) { return static_cast<long>(l.index); }, this);
    // The opener's access when it covers the race, else the race's password now.
    const RaceId raceID = args.raceID;
    access_ = args.access.covers(raceID) ? args.access : askRaceAccess(raceID);
    raceID_ = raceID;
    model_ = model;
    PopulateGrid();
    showModel(ui_->grdTaskGrid, model);
    // Tasks added elsewhere and the month's children and refills add to the history.
    onRecordsChanged(this, {"ConHistory"}, [this](const Changes&) { PopulateGrid(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this);
    formLoad(this);
    closeWhenAccessEnds(this, [this] { return access_; });
}

frmConHistory::~frmConHistory() = default;

void frmConHistory::PopulateGrid() {
    std::vector<Line> lines;
    // No race chosen in the yard window yet: there is no history to read, and nothing refused.
    if (raceID_.value() > 0) runAction("PopulateGrid", [&] {
        int i = 0;
        for (auto& l : shipyards::conHistoryLines(access_, raceID_)) lines.push_back({++i, std::move(l)});
    });
    if (lines.empty()) lines.push_back({1, {}});
    static_cast<HistoryModel*>(model_)->setRows(std::move(lines));
}

}  // namespace vt::ui
