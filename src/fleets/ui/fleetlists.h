#pragma once
// What the fleet window's files share: its list boxes' entries, the ships of its ship lists and
// the windows it opens on a record.
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "fleets/fleetdata.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;

namespace vt {
struct OpenArgs;
}

namespace vt::ui::fleetlists {

// A list's entries converted once, for every list that shows them.
struct Entry {
    QString text;
    QVariant value;
};
using Entries = std::vector<Entry>;
using SharedEntries = std::shared_ptr<Entries>;

SharedEntries shared(const std::vector<fleets::ListEntry>& items);
// Shows the entries in the list box, after `first` (item data 0) when given, and selects none;
// no change signal is sent. List boxes given the same entries share them.
void fill(QComboBox* c, SharedEntries items, const char* first = nullptr);
void fill(QComboBox* c, const std::vector<fleets::ListEntry>& items, const char* first = nullptr);
void fill(QListWidget* l, const std::vector<fleets::ShipLine>& lines, bool checkable = false);

// The ship a list line stands for, and those of every line of a list.
ShipId lineShip(const QListWidgetItem* item);
std::vector<ShipId> everyShip(const QListWidget* l);

void selectData(QComboBox* c, long value);
template <class Tag>
void selectData(QComboBox* c, Id<Tag> id) { selectData(c, id.value()); }

// Opens a window of another part on a record; one already open is loaded again on it, so that it
// shows that record. Nothing happens while the window is not part of the program.
void openOn(const char* formName, const OpenArgs& args);

// Commands on the fleet shown say so when none is shown.
bool needFleet(FleetId fleetID);

}  // namespace vt::ui::fleetlists
