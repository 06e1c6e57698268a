#pragma once
// The fixture of the tests that walk the README through the real windows: every window installed
// as at start-up, no game, no race logged on, and the steps both walks share.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "app/installall.h"
#include "core/services.h"
#include "racewizard/ui/frmRaceCreation.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::test {

class WalkTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();  // the state as at start-up: no game in hand
        setSpaceMasterMode(false);
        setLoggedOnRace({});
        resetServices();
        ui::installAllWindows();  // as the program does at start-up
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
        resetServices();
        DbTest::TearDown();
    }
    long long count(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toLongLong(); }
    std::string text(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toTextOr(""); }
    static void choose(QComboBox* box, const QString& entry) {
        const int i = box->findText(entry);
        ASSERT_GE(i, 0) << entry.toStdString() << " not in " << box->objectName().toStdString() << ": "
                        << items(box).join(", ").toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }

    // The wizard's pages as the README walks them: names and password, HI 5 and a standard home
    // system, then Next to the end and Finish, naming the classes it designs when asked.
    int32_t walkWizard(ui::frmRaceCreation& w, const QString& title, const QString& shortName, const QString& home) {
        for (int page = 0; page < 7; ++page) w.next();
        child<QLineEdit>(w, "txtRaceName")->setText(title);
        child<QLineEdit>(w, "txtShortName")->setText(shortName);
        child<QLineEdit>(w, "txtPassword")->setText("secret");
        child<QLineEdit>(w, "txtPassword2")->setText("secret");
        w.next();
        child<QCheckBox>(w, "chkHabIndex_5")->setChecked(true);
        child<QRadioButton>(w, "optSys3")->setChecked(true);
        w.next();
        child<QLineEdit>(w, "txtNewStandardName")->setText(home);
        for (int page = 0; page < 9; ++page) w.next();
        for (int i = 1; i <= 12; ++i) dlg.inputs.push_back(shortName.toStdString() + " Class " + std::to_string(i));
        w.accept();
        dlg.inputs.clear();
        return w.createdRaceID().value();
    }
};

}  // namespace vt::test
