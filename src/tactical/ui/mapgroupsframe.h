#pragma once
// The fleet window's "Modify Map Groups" frame: its controls are the fleet window's (its form
// holds them); this runs them over the tactical map's groups.
#include <QObject>
#include <vector>

#include "core/services.h"
#include "tactical/systemitems.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vt::ui {

class MapGroupsFrame : public QObject {
    Q_OBJECT
public:
    MapGroupsFrame(QWidget* fleetWindow, MapGroupsHost host);

    void PopulateMapGroups();
    void PopulateMainGroup();
    void PopulateOtherGroup();
    void PopulateStatus(bool main);
    void cmdMapGroups_Click();
    void cboGroups_Click();
    void optMain_Click();
    void optAdd_Click();
    void optPos_Click();
    void optDes_Click();
    void cboSystems_Click();
    void cboBodies_Click();
    void cmdSaveLocation_Click();
    void cmdDelDest_Click();
    void moveShips(bool right);

private:
    template <class T>
    T* control(const char* name) const;
    MapGroupId chosenGroup() const;
    SystemId chosenSystem() const;  // the system list's, none when nothing is chosen
    FleetId fleet() const;
    RaceId race() const;
    SystemId location() const;  // the fleet's
    void showLocationSystem();
    void setCaption(const QString& lead);
    QString groupName() const;
    // The group Save and Delete Plot act on, 0 when there is none.
    MapGroupId targetGroup() const;

    QWidget* w_;
    MapGroupsHost host_;
    MapGroupId nMainGroupID;
    SystemId nGroupSystemID;
    int32_t nBodyX = 0, nBodyY = 0;
    std::vector<tactical::SIBody> LocationBodies, ChosenSystemBodies;
};

}  // namespace vt::ui
