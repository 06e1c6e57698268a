#pragma once
// The child tasks of the units due at the end of the next month: one per kind of the class's
// standard small craft (a build ordered with its craft) and one for its whole magazine loadout
// (a build ordered with its ordnance), each a month's work at the parent's yard, with its
// construction history row and its cost in the race's ledger. A parent that already has its
// children gets no second set; a class with an empty loadout gives no ordnance child.
namespace vt::turn {

void UpdateSCTasks();
void UpdateOrdnanceTasks();

}  // namespace vt::turn
