#include "fleets/ui/frmCompareFleets.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QScrollBar>
#include <QSignalBlocker>

#include "core/ui/accesswatch.h"
#include "core/action.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "fleets/interactions.h"
#include "ui_frmCompareFleets.h"

namespace vt::ui {

using fleets::InteractionOption;

frmCompareFleets::frmCompareFleets(QWidget* parent) : RegisteredWindow(win::frmCompareFleets, parent), ui_(std::make_unique<Ui::frmCompareFleets>()) {
    ui_->setupUi(this);
    // It shows every race: the referee's, which goes when the access it was opened with ends.
    closeWhenAccessEnds(this, [held = currentAccess()] { return held; });
    const std::pair<QCheckBox*, InteractionOption> boxes[] = {{ui_->chkAppear, InteractionOption::InteractionsOnly},
                                                              {ui_->chkAllied, InteractionOption::NotAllied},
                                                              {ui_->chkSensorNets, InteractionOption::SensorNets},
                                                              {ui_->chkPopulations, InteractionOption::Populations},
                                                              {ui_->chkOccupied, InteractionOption::Occupied}};
    for (auto [box, option] : boxes)
        connect(box, &QCheckBox::clicked, this, [option = option](bool ticked) {
            runAction("chkInteraction_Click", [&] { fleets::setInteractionOption(option, ticked); });
        });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The report's rules of "=" and "-" line up in a fixed-width font.
    ui_->txtCF->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    installHotKeys(this);
    // The next impulse appends its block and the month's end clears the report.
    onRecordsChanged(this, {"Game", "TextLogEntry"}, [this](const Changes&) { DisplayFleetInfo(); });
    DisplayFleetInfo();
    formLoad(this);
}

frmCompareFleets::~frmCompareFleets() = default;

void frmCompareFleets::DisplayFleetInfo() {
    fleets::InteractionView v;
    if (!runAction("DisplayFleetInfo", [&] { v = fleets::readInteractions(); }) || !v.gameFound) {
        ui_->txtCF->clear();
        return;
    }
    const std::pair<QCheckBox*, long> boxes[] = {{ui_->chkAppear, v.options.InteractionsOnly},
                                                 {ui_->chkAllied, v.options.NotAllied},
                                                 {ui_->chkPopulations, v.options.Populations},
                                                 {ui_->chkSensorNets, v.options.SensorNets},
                                                 {ui_->chkOccupied, v.options.Occupied}};
    for (auto [box, value] : boxes) {
        QSignalBlocker quiet(box);
        box->setChecked(value != 0);
    }
    // The stored text's CR LF line ends show as single breaks. The month's end empties the report,
    // and the box with it, until the new month's first impulse.
    QString text = QString::fromStdString(v.text);
    text.replace("\r\n", "\n");
    if (text == ui_->txtCF->toPlainText()) return;  // an option stored: the place read stays
    ui_->txtCF->setPlainText(text);
    if (text.size() > 1) {
        QTextCursor c = ui_->txtCF->textCursor();
        c.setPosition(static_cast<int>(std::max<qsizetype>(0, text.size() - 2)));
        ui_->txtCF->setTextCursor(c);
        ui_->txtCF->ensureCursorVisible();
        ui_->txtCF->horizontalScrollBar()->setValue(0);
    }
}

}  // namespace vt::ui
