// The shared table model without a window: what each column shows, sorting by key with the
// selection following its rows, and selection by id.
#include <gtest/gtest.h>

#include <QItemSelectionModel>

#include "core/ui/tablemodel.h"

using namespace vt::ui;

namespace {

struct Ship {
    long id;
    QString name;
    int speed;
};

TableModel<Ship>* makeModel(QObject* parent = nullptr) {
    std::vector<Column<Ship>> cols{
        {"Name", 120, [](const Ship& s) { return s.name; }},
        {"Speed", 40, [](const Ship& s) { return QString::number(s.speed); },
         [](const Ship& s) { return s.speed == 0 ? QColor(Qt::red) : QColor(); },
         [](const Ship& s) { return QVariant(s.speed); }, Qt::AlignRight | Qt::AlignVCenter,
         [](const Ship& s) { return s.speed > 9 ? QColor(Qt::yellow) : QColor(); },
         [](const Ship& s) { return s.speed == 0 ? QString("Adrift") : QString(); }},
    };
    auto* m = new TableModel<Ship>(std::move(cols), [](const Ship& s) { return s.id; }, parent);
    m->setRows({{11, "Kestrel", 9}, {12, "Ardent", 10}, {13, "Brave", 0}, {14, "Dauntless", 9}});
    return m;
}

std::vector<long> idsInOrder(const TableModelBase& m) {
    std::vector<long> ids;
    for (int r = 0; r < m.rowCount(); ++r) ids.push_back(m.idAt(r));
    return ids;
}

TEST(TableModel, ColumnsGiveTextColourAlignmentIdAndHeader) {
    std::unique_ptr<TableModel<Ship>> m(makeModel());
    ASSERT_EQ(m->rowCount(), 4);
    ASSERT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Speed");
    EXPECT_EQ(m->columnWidth(0), 120);
    EXPECT_EQ(m->data(m->index(1, 0), Qt::DisplayRole).toString(), "Ardent");
    EXPECT_EQ(m->data(m->index(1, 1), kIdRole).toLongLong(), 12);
    // Only the column with a colour rule colours, and only where the rule gives a colour.
    EXPECT_EQ(m->data(m->index(2, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(m->data(m->index(0, 1), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(m->data(m->index(2, 0), Qt::ForegroundRole).isValid());
    EXPECT_EQ(m->data(m->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    // Backgrounds and tooltips the same way: none where the rule gives none.
    EXPECT_EQ(m->data(m->index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_FALSE(m->data(m->index(0, 1), Qt::BackgroundRole).isValid());
    EXPECT_EQ(m->data(m->index(2, 1), Qt::ToolTipRole).toString(), "Adrift");
    EXPECT_FALSE(m->data(m->index(0, 1), Qt::ToolTipRole).isValid());
    EXPECT_FALSE(m->data(m->index(2, 0), Qt::ToolTipRole).isValid());
    EXPECT_EQ(m->rowOfId(13), 2);
    EXPECT_EQ(m->rowOfId(99), -1);
    ASSERT_NE(m->find(14), nullptr);
    EXPECT_EQ(m->find(14)->name, "Dauntless");
}

TEST(TableModel, RowsAndHeadingsChangeInPlace) {
    std::unique_ptr<TableModel<Ship>> m(makeModel());
    QItemSelectionModel sel(m.get());
    ASSERT_TRUE(selectId(sel, 13));
    int changed = 0, headers = 0;
    QObject::connect(m.get(), &QAbstractItemModel::dataChanged, [&] { ++changed; });
    QObject::connect(m.get(), &QAbstractItemModel::headerDataChanged, [&] { ++headers; });
    EXPECT_TRUE(m->updateRow(13, [](Ship& s) { s.name = "Bold"; }));
    EXPECT_FALSE(m->updateRow(99, [](Ship& s) { s.name = "None"; }));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(m->data(m->index(2, 0), Qt::DisplayRole).toString(), "Bold");
    EXPECT_EQ(currentId(sel), 13L);
    m->setHeader(1, "Knots");
    m->setHeader(7, "None");
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Knots");
}

TEST(TableModel, SortsByKeyStablyAndTheSelectionFollowsItsRows) {
    std::unique_ptr<TableModel<Ship>> m(makeModel());
    QItemSelectionModel sel(m.get());
    ASSERT_TRUE(selectId(sel, 12));

    // Numbers sort as numbers (10 after 9), equal speeds keep their order.
    m->sort(1, Qt::AscendingOrder);
    EXPECT_EQ(idsInOrder(*m), (std::vector<long>{13, 11, 14, 12}));
    EXPECT_EQ(currentId(sel), 12L);
    EXPECT_EQ(selectedIds(sel), (std::vector<long>{12}));

    m->sort(1, Qt::DescendingOrder);
    EXPECT_EQ(idsInOrder(*m), (std::vector<long>{12, 11, 14, 13}));
    m->sort(0, Qt::AscendingOrder);  // no key: by the text
    EXPECT_EQ(idsInOrder(*m), (std::vector<long>{12, 13, 14, 11}));

    // New rows come in the order in force.
    m->setRows({{21, "Zealous", 1}, {22, "Audacious", 2}});
    EXPECT_EQ(idsInOrder(*m), (std::vector<long>{22, 21}));
}

TEST(TableModel, SelectionByIdWholeRowsAndUnknownIds) {
    std::unique_ptr<TableModel<Ship>> m(makeModel());
    QItemSelectionModel sel(m.get());
    EXPECT_EQ(currentId(sel), std::nullopt);

    ASSERT_TRUE(selectId(sel, 14));
    EXPECT_TRUE(sel.isRowSelected(3));
    EXPECT_EQ(sel.selectedIndexes().size(), 2);  // the whole row

    selectIds(sel, {11, 99});
    EXPECT_EQ(selectedIds(sel), (std::vector<long>{11, 14}));
    EXPECT_EQ(currentId(sel), 14L);

    EXPECT_FALSE(selectId(sel, 99));
    EXPECT_TRUE(selectedIds(sel).empty());
}

}  // namespace
