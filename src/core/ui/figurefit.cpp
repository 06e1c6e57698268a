#include "core/ui/figurefit.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <charconv>
#include <cmath>
#include <string>

#include "core/numbers.h"

namespace vt::ui {

namespace {

constexpr const char* kFitter = "vtFigureFit";

// The power-of-ten form of `v` with `digits` significant digits, trailing zeros of its mantissa
// dropped: "-5.1e+37".
QString powerOfTen(double v, int digits) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
    if (ec != std::errc()) return QString();
    std::string s(buf, end);
    const auto e = s.find('e');
    std::string mantissa = s.substr(0, e), exponent = s.substr(e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    return QString::fromStdString(mantissa + exponent);
}

// The pixels a line edit has for its text (as QLineEdit lays it out: its frame, its text margins
// and the two-pixel margin it keeps on each side).
int roomOf(const QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins m = box->textMargins();
    return r.width() - m.left() - m.right() - 4;
}

class FigureFit : public QObject {
public:
    explicit FigureFit(QLineEdit* box) : QObject(box), box_(box), whole_(box->text()) {
        setObjectName(kFitter);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (fitting_) return;
            whole_ = text;
            fit();
        });
        fit();
    }
    const QString& whole() const { return whole_; }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::FontChange:
            case QEvent::EnabledChange:
            case QEvent::ReadOnlyChange:
            case QEvent::StyleChange: fit(); break;
            default: break;
        }
        return false;
    }

private:
    void fit() {
        // A box that takes typing shows what was typed, as it was typed.
        const bool shows = box_->isReadOnly() || !box_->isEnabled();
        const QString wanted = shows ? fittedFigure(whole_, box_->fontMetrics(), roomOf(box_)) : whole_;
        if (box_->text() == wanted) return;
        fitting_ = true;
        box_->setText(wanted);
        box_->setCursorPosition(0);
        fitting_ = false;
    }
    QLineEdit* box_;
    QString whole_;
    bool fitting_ = false;
};

}  // namespace

QString fittedFigure(const QString& whole, const QFontMetrics& metrics, int room) {
    if (metrics.horizontalAdvance(whole) <= room) return whole;
    double v = 0;
    const std::string text = whole.toStdString();
    if (!parseNumber(text, v) || !std::isfinite(v) || v == 0) return whole;
    QString shown;
    for (int digits = 15; digits >= 1; --digits) {
        shown = powerOfTen(v, digits);
        if (metrics.horizontalAdvance(shown) <= room) break;
    }
    return shown.isEmpty() ? whole : shown;
}

void fitFigures(QWidget* window) {
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        // A list's or a counter's own text box shows what it was given to choose or count from.
        if (qobject_cast<QComboBox*>(box->parentWidget()) || qobject_cast<QAbstractSpinBox*>(box->parentWidget())) continue;
        if (box->findChild<QObject*>(kFitter, Qt::FindDirectChildrenOnly)) continue;
        new FigureFit(box);
    }
}

QString wholeFigure(const QLineEdit* box) {
    const auto* fit = static_cast<const FigureFit*>(box->findChild<QObject*>(kFitter, Qt::FindDirectChildrenOnly));
    return fit ? fit->whole() : box->text();
}

}  // namespace vt::ui
