#pragma once
// Finding a window's controls by object name in window tests. A missing control (or one of
// another kind) fails the test with its name, instead of crashing on a null pointer.
//
//   child<QLineEdit>(*w, "txtName")->setText("Kethri");
//   click(*w, "cmdSave");
//   EXPECT_EQ(items(child<QComboBox>(*w, "cboRace")), QStringList({"Alpha", "Beta"}));
#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QObject>
#include <QStringList>
#include <QTableView>
#include <stdexcept>
#include <string>

namespace vt::test {

template <class T>
T* child(const QObject& parent, const char* name) {
    T* c = parent.findChild<T*>(QString::fromUtf8(name));
    if (!c)
        throw std::runtime_error(std::string("no ") + T::staticMetaObject.className() + " named \"" + name +
                                 "\" in " + parent.objectName().toStdString());
    return c;
}

inline void click(const QObject& parent, const char* name) { child<QAbstractButton>(parent, name)->click(); }

// Lets the open windows show what the last actions stored: they refresh once control is back in
// the event loop (core/changes.h).
inline void refreshWindows() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The texts of a list's entries, in order.
inline QStringList items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}
inline QStringList items(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

// A grid's cell text, empty outside the grid.
inline QString cellText(const QTableView* g, int row, int col) { return g->model()->index(row, col).data().toString(); }
inline int rowCount(const QTableView* g) { return g->model()->rowCount(); }
// Makes the cell current as a click on it would (the row selected with it).
inline void setCurrentCell(QTableView* g, int row, int col) { g->setCurrentIndex(g->model()->index(row, col)); }

}  // namespace vt::test
