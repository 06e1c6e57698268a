#pragma once
// Widget helpers both layouts of the system window share: lists with item data, grids filled
// from model rows with their colours, the grids' headings and widths, and the pictures.
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "universe/generation.h"
#include "universe/systemgrids.h"
#include "universe/systemwindow.h"
#include "universe/warpgrid.h"

class QComboBox;
class QLabel;
class QObject;
class QTableWidget;
class QWidget;

namespace vt::ui::sysw {

inline QString q(const std::string& s) { return QString::fromStdString(s); }
inline std::string s(const QString& t) { return t.toStdString(); }

int32_t itemData(const QComboBox* c);
void fillList(QComboBox* c, const std::vector<ListEntry>& entries);
void selectIndex(QComboBox* c, int i);
// Selects the first entry carrying `data`; none when no entry does.
void selectData(QComboBox* c, int32_t data);

std::string cellText(const QTableWidget* g, int row, int col);
// Writes a cell, keeping the item (and its colours) when there is one.
void setCellText(QTableWidget* g, int row, int col, const std::string& text);
std::vector<GridRow> gridRows(const QTableWidget* g);
// Rows (and their colours and tooltips, when given) into the grid, which keeps at least
// `minRows` rows and grows for more. Signals are blocked while it fills.
void fillGrid(QTableWidget* grid, const std::vector<GridRow>& rows, int minRows,
              const std::vector<int32_t>& colours = {}, const std::vector<std::string>& toolTips = {});
// Headings, widths (twips) and the hidden key column of the four grids.
void setUpGrids(QTableWidget* primary, QTableWidget* companion, QTableWidget* moons, QTableWidget* warpPoints,
                SystemLayout layout);
// The planet grid's narrower columns when the star has more than nine planets.
void sizePlanetGrid(QTableWidget* g, size_t planets);
// The moon grid's asteroid layout (true) or its five-moon layout.
void moonGridLayout(QTableWidget* g, bool asteroids);

// The warp point position picture and the system location picture, drawn into a label.
void drawWPPicture(QLabel* target, const WPPicture& pic);
void drawLocations(QLabel* target, const std::vector<LocationDot>& dots);

// Runs `then` once a window opened modally is closed: at once for a dialog (which has already
// returned) or when nothing opened, else when the window goes.
void whenClosed(QWidget* opened, QObject* context, const std::function<void()>& then);

// Lays out the print-out's lines at their tab columns and hands them to the report engine's
// output for the printer; a failure shows the report failure message.
void printLines(const std::vector<PrintLine>& lines, const std::string& title);

}  // namespace vt::ui::sysw
