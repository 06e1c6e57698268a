#include "core/ui/boxes.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QVariant>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/namelength.h"

namespace vt::ui {

namespace {
constexpr const char* kField = "vtNumberField";
constexpr const char* kCommit = "vtCommit";
constexpr const char* kFeeds = "vtFeedsFigure";
}  // namespace

void figureBox(QLineEdit* box, const NumberField& field, QAbstractButton* commit) {
    numberBox(box, field, commit);
    box->setProperty(kFeeds, true);
}

bool feedsFigure(const QLineEdit* box) { return box->property(kFeeds).toBool(); }

void numberBox(QLineEdit* box, const NumberField& field, QAbstractButton* commit) {
    // The field's own sentences are static texts: their addresses are kept, so the box refuses
    // with the very message the window's reading gives.
    const auto text = [](const char* t) { return QVariant::fromValue(reinterpret_cast<quintptr>(t)); };
    box->setProperty(kField, QVariantList{QString::fromStdString(field.name), field.low, field.high, field.whole, text(field.belowLow),
                                          text(field.why), text(field.refusal), text(field.emptyRefusal), field.emptyIsZero});
    box->setProperty(kCommit, QVariant::fromValue(static_cast<QObject*>(commit)));
}

namespace {
// What the window put in last (a fill, a store, a calculation: setText starts the box's undo
// afresh, signals blocked or not) is what the typing is undone to.
void showBefore(QLineEdit* box) {
    // Each step's change signals run: the totals that follow the box follow it back.
    for (int steps = 0; box->isUndoAvailable() && steps < 100000; ++steps) box->undo();
    box->setModified(false);
}
}  // namespace

bool showStoredBoxes(QWidget* window) {
    bool any = false;
    if (!window) return any;
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (numberFieldOf(box) && box->isUndoAvailable()) {
            showBefore(box);
            any = true;
        }
    return any;
}

void keepShownBoxes(QWidget* window) {
    if (!window) return;
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (numberFieldOf(box) && box->isUndoAvailable()) {
            const QSignalBlocker quiet(box);  // the same text: nothing follows from it
            box->setText(box->text());
        }
}

std::optional<NumberField> numberFieldOf(const QLineEdit* box) {
    const QVariantList v = box->property(kField).toList();
    if (v.size() != 9) return std::nullopt;
    const auto text = [&](int i) { return reinterpret_cast<const char*>(v[i].value<quintptr>()); };
    return NumberField{lastingFieldName(v[0].toString().toStdString()), v[1].toDouble(), v[2].toDouble(), v[3].toBool(), text(4), text(5), text(6),
                       text(7), v[8].toBool()};
}

QAbstractButton* commitOf(const QLineEdit* box) {
    return qobject_cast<QAbstractButton*>(box->property(kCommit).value<QObject*>());
}

std::optional<double> boxNumber(QLineEdit* box) {
    const auto field = numberFieldOf(box);
    if (!field) return std::nullopt;
    auto v = typedNumber(box->text().toStdString(), *field);
    if (!v) {
        // The refused text does not stay as if it were stored.
        showBefore(box);
        box->setFocus();
        box->selectAll();
    }
    return v;
}

std::optional<double> boxNumberQuietly(const QLineEdit* box) {
    const auto field = numberFieldOf(box);
    if (!field) return std::nullopt;
    return readNumberBox(box->text().toStdString(), *field);
}

void nameBox(QLineEdit* box, int limit) { box->setMaxLength(limit); }

std::optional<double> askNumber(const std::string& prompt, const std::string& title, const NumberField& f) {
    const auto answer = dialogs().inputNumber(prompt, title, f);
    if (!answer) return std::nullopt;
    return typedNumber(*answer, f);
}

std::optional<std::string> askName(const std::string& prompt, const std::string& title, const std::string& thing, int limit) {
    auto answer = dialogs().inputName(prompt, title, limit);
    if (!answer) return std::nullopt;
    keepNameLength(*answer, limit, thing);
    return answer;
}

bool askNameInto(std::string& name, const std::string& prompt, const std::string& title, const std::string& thing, int limit) {
    auto answer = askName(prompt, title, thing, limit);
    if (!answer || answer->empty()) return false;
    name = std::move(*answer);
    return true;
}

}  // namespace vt::ui
