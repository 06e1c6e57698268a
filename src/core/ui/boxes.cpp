#include "core/ui/boxes.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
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
    box->setProperty(kField, QVariantList{QString::fromStdString(field.name), field.low, field.high, field.whole});
    box->setProperty(kCommit, QVariant::fromValue(static_cast<QObject*>(commit)));
}

std::optional<NumberField> numberFieldOf(const QLineEdit* box) {
    const QVariantList v = box->property(kField).toList();
    if (v.size() != 4) return std::nullopt;
    return NumberField{v[0].toString().toStdString(), v[1].toDouble(), v[2].toDouble(), v[3].toBool()};
}

QAbstractButton* commitOf(const QLineEdit* box) {
    return qobject_cast<QAbstractButton*>(box->property(kCommit).value<QObject*>());
}

std::optional<double> boxNumber(QLineEdit* box) {
    const auto field = numberFieldOf(box);
    if (!field) return std::nullopt;
    auto v = typedNumber(box->text().toStdString(), *field);
    if (!v) {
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

}  // namespace vt::ui
