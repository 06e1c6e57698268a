#pragma once
// Widget helpers both layouts of the system window share: lists with item data, grids filled
// from model rows with their colours, the grids' headings and widths, and the pictures.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/tablemodel.h"
#include "universe/generation.h"
#include "universe/systemgrids.h"
#include "universe/systemwindow.h"
#include "universe/warpgrid.h"

class QComboBox;
class QLabel;
class QObject;
class QTableView;
class QWidget;

namespace vt::ui::sysw {

inline QString q(const std::string& s) { return QString::fromStdString(s); }
inline std::string s(const QString& t) { return t.toStdString(); }

int32_t itemData(const QComboBox* c);
void fillList(QComboBox* c, const std::vector<ListEntry>& entries);
void selectIndex(QComboBox* c, int i);
// Selects the first entry carrying `data`; none when no entry does.
void selectData(QComboBox* c, int32_t data);

// A line of the planet, moon and warp point grids: the cells the domain gives (the record's key
// last, in a hidden column), the line's colour and tooltip. Its id is that key; blank lines and
// lines without a key get ids below zero of their own.
struct GridLine {
    long id = 0;
    GridRow cells;
    int32_t colour = kNoColour;
    std::string toolTip;
};
using GridModel = TableModel<GridLine>;
GridModel* gridModel(const QTableView* g);

std::string cellText(const QTableView* g, int row, int col);
// The line chosen in the grid (selected, else current), or nullptr.
const GridLine* currentLine(const QTableView* g);
std::optional<long> chosenId(const QTableView* g);
// The text of the chosen line's cell in the current column, empty without one.
std::string currentCellText(const QTableView* g);
// Writes a cell of the line of that id, keeping its colour.
void setCellText(QTableView* g, long id, int col, const std::string& text);
// Every line's cells, blank lines included, each as wide as the grid.
std::vector<GridRow> gridRows(const QTableView* g);
// Rows (and their colours and tooltips, when given) into the grid, which keeps at least
// `minRows` lines and grows for more. The selection's signals are held while it fills.
void fillGrid(QTableView* grid, const std::vector<GridRow>& rows, int minRows,
              const std::vector<int32_t>& colours = {}, const std::vector<std::string>& toolTips = {});
// Makes the line at `row` current (and selected), with the selection's signals held when `quiet`.
void setCurrentRow(QTableView* g, int row, bool quiet = false);
// Makes the line of `id` current; false (nothing chosen) when no line has it.
bool setCurrentId(QTableView* g, long id, bool quiet = false);
// Headings, widths (twips) and the hidden key column of the four grids.
void setUpGrids(QTableView* primary, QTableView* companion, QTableView* moons, QTableView* warpPoints,
                SystemLayout layout);
// The planet grid's narrower columns when the star has more than nine planets.
void sizePlanetGrid(QTableView* g, size_t planets);
// The moon grid's asteroid layout (true) or its five-moon layout.
void moonGridLayout(QTableView* g, bool asteroids);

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
