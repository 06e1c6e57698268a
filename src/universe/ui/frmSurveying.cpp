#include "universe/ui/frmSurveying.h"

#include <QEvent>
#include <QLineEdit>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "core/action.h"
#include "core/command.h"
#include "core/dialogs.h"
#include "core/loggedon.h"
#include "core/numbers.h"
#include "core/ui/accesswatch.h"
#include "core/ui/confirm.h"
#include "core/windowids.h"
#include "core/ui/windowregistry.h"
#include "ui_frmSurveying.h"
#include "universe/survey.h"

namespace vt::ui {

frmSurveying::frmSurveying(SystemId systemID, const RaceAccess& access, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::frmSurveying>()),
      systemID_(systemID),
      access_(access.wasMade() ? access : currentAccess()),
      raceID_(loggedOnRace()) {
    ui_->setupUi(this);
    boxes_ = {ui_->txtRWP, ui_->txtDWP, ui_->txtPSHW, ui_->txtPSNHW, ui_->txtPSAB, ui_->txtCSHW, ui_->txtCSNHW, ui_->txtCSAB};
    sliders_ = {ui_->sldRWP, ui_->sldDWP, ui_->sldPSHW, ui_->sldPSNHW, ui_->sldPSAB, ui_->sldCSHW, ui_->sldCSNHW, ui_->sldCSAB};
    for (size_t i = 0; i < boxes_.size(); ++i) {
        QLineEdit* box = boxes_[i];
        QSlider* slider = sliders_[i];
        connect(slider, &QSlider::valueChanged, box, [box](int v) {
            if (static_cast<int>(std::nearbyint(LeadingNumber(box->text().toStdString()))) != v)
                box->setText(QString::number(v));
        });
        connect(box, &QLineEdit::textChanged, slider, [slider](const QString& t) {
            const double v = std::nearbyint(LeadingNumber(t.toStdString()));
            slider->setValue(static_cast<int>(std::clamp(v, 0.0, static_cast<double>(slider->maximum()))));
        });
        box->installEventFilter(this);
    }
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmSurveying::save);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    formLoad(this);
    closeWhenAccessEnds(this, [this] { return access_; });
    SystemSurveyRecord rec;
    bool found = false;
    const bool read = runAction("Form Load", [&] { found = ReadSystemSurvey(access_, raceID_, systemID_, rec); });
    if (!found) {
        if (read) dialogs().message("ERROR: No RaceSysSurvey record");
        return;
    }
    for (size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setText(QString::number(rec.points[i]));
    ui_->txtLS->setText(QString::number(rec.LastSaved));
}

frmSurveying::~frmSurveying() = default;

bool frmSurveying::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut)
        for (size_t i = 0; i < boxes_.size(); ++i)
            if (o == boxes_[i] && LeadingNumber(boxes_[i]->text().toStdString()) > surveyThreshold(i))
                boxes_[i]->setText(QString::number(surveyThreshold(i)));
    return QDialog::eventFilter(o, e);
}

void frmSurveying::save() {
    SurveyEntry entry;
    for (size_t i = 0; i < boxes_.size(); ++i) entry.text[i] = boxes_[i]->text().toStdString();
    SaveSystemSurvey save{access_, raceID_, systemID_};
    if (const std::string bad = CheckSurveyEntry(entry, save.points.values()); !bad.empty()) return dialogs().message(bad);
    // A player without the game's leave needs the Space Master's access, asked now; refused, the
    // save says so with the player's.
    if (surveyNeedsSpaceMaster(save.access))
        if (RaceAccess sm = askSpaceMasterAccess()) save.access = sm;
    const CommandResult r = run(save);
    if (r.refused()) dialogs().message(r.refusal);
    // The dialog closes on a save: the system window it came from says what was stored.
    if (r.done)
        for (const char* opener : {win::frmSystem, win::frmSystem1024})
            if (QWidget* w = findForm(opener); w && w->isVisible()) confirmStored(w, "Saved the survey information");
    // Without the race's record there is nothing to survey (a player's run says his race has none).
    if (r.done || r.refusal == kNoSurveyRecordToSave || r.refusal == unknownPlaceRefusal(rowKind(SystemId()))) accept();
}

void frmSurveying::done(int r) {
    formUnload(this);
    QDialog::done(r);
}

}  // namespace vt::ui
