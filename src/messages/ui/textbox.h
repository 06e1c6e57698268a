#pragma once
// Stored texts separate their lines with CR LF; a text box works with LF alone.
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <string>

namespace vt::ui {

inline QString boxText(const std::string& stored) {
    return QString::fromStdString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
inline std::string storedText(const QPlainTextEdit* box) {
    return box->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString();
}
// Shows the text with the caret just before the line break that ends its last entry (two
// characters before the end of the stored text), or at the start of a shorter text.
inline void showAtEnd(QPlainTextEdit* box, const std::string& stored) {
    const QString text = boxText(stored);
    box->setPlainText(text);
    QTextCursor c = box->textCursor();
    int at = 0;
    if (text.size() >= 2) at = static_cast<int>(text.size()) - (text.endsWith(QLatin1Char('\n')) ? 1 : 2);
    c.setPosition(at);
    box->setTextCursor(c);
}

}  // namespace vt::ui
