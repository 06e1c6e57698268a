#include "guide/ui/frmGuide.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QVBoxLayout>

#include "core/ui/frmAbout.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "guide/guide.h"

namespace vt::ui {

namespace {

// The screenshots are whole 1366x768 screens: shown at the width of the text, sharp enough to read.
constexpr int kPictureWidth = 720;

void fitPictures(QTextDocument* doc) {
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat()) continue;
            QTextImageFormat image = f.charFormat().toImageFormat();
            const QImage picture = doc->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            if (picture.isNull() || picture.width() <= kPictureWidth) continue;
            image.setWidth(kPictureWidth);
            image.setHeight(static_cast<double>(picture.height()) * kPictureWidth / picture.width());
            QTextCursor c(doc);
            c.setPosition(f.position());
            c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(image);
        }
    }
}

}  // namespace

frmGuide::frmGuide(QWidget* parent) : QDialog(parent) {
    setObjectName(win::frmGuide);
    setWindowTitle("Referee's Guide");
    auto* layout = new QVBoxLayout(this);

    // The walk speaks of "the folder"; this is the one the program works in.
    auto* folder = new QLabel(gameFolderLine(), this);
    folder->setObjectName("lblFolder");
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(folder);

    text_ = new QTextBrowser(this);
    text_->setObjectName("txtGuide");
    text_->setOpenExternalLinks(false);
    // The README names its pictures docs/screenshots/...; they are compiled in under :/guide.
    text_->setSearchPaths({":/guide"});
    QFile readme(":/guide/README.md");
    if (readme.open(QIODevice::ReadOnly)) {
        const QByteArray all = readme.readAll();
        text_->setMarkdown(QString::fromStdString(guide::guideMarkdown(std::string_view(all.constData(), all.size()))));
    }
    fitPictures(text_->document());
    layout->addWidget(text_, 1);

    auto* row = new QHBoxLayout;
    auto* label = new QLabel("&Find:", this);
    find_ = new QLineEdit(this);
    find_->setObjectName("txtFind");
    label->setBuddy(find_);
    auto* next = new QPushButton("Find &Next", this);
    next->setObjectName("cmdNext");
    next->setDefault(true);
    auto* previous = new QPushButton("Find &Previous", this);
    previous->setObjectName("cmdPrevious");
    previous->setAutoDefault(false);
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("cmdClose");
    close->setAutoDefault(false);
    found_ = new QLabel(this);
    found_->setObjectName("lblFound");
    row->addWidget(label);
    row->addWidget(find_, 1);
    row->addWidget(next);
    row->addWidget(previous);
    row->addWidget(found_, 1);
    row->addWidget(close);
    layout->addLayout(row);

    connect(next, &QPushButton::clicked, this, [this] { findText(false); });
    connect(previous, &QPushButton::clicked, this, [this] { findText(true); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Each letter typed finds the text from where the search began.
    connect(find_, &QLineEdit::textEdited, this, [this] {
        QTextCursor c = text_->textCursor();
        c.setPosition(c.selectionStart());
        text_->setTextCursor(c);
        findText(false);
    });

    resize(kPictureWidth + 160, 680);
    installHotKeys(this);
    formLoad(this);
    find_->setFocus();
}

bool frmGuide::findText(bool backwards) {
    const QString what = find_->text();
    found_->clear();
    if (what.isEmpty()) return false;
    const QTextDocument::FindFlags flags = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (text_->find(what, flags)) return true;
    // Round from the other end; found nowhere, the reader stays where they were.
    const QTextCursor was = text_->textCursor();
    const int scrolled = text_->verticalScrollBar()->value();
    QTextCursor c = was;
    c.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
    text_->setTextCursor(c);
    if (text_->find(what, flags)) return true;
    text_->setTextCursor(was);
    text_->verticalScrollBar()->setValue(scrolled);
    found_->setText("\"" + what + "\" is not in the guide");
    return false;
}

void frmGuide::done(int r) {
    formUnload(this);
    QDialog::done(r);
}

}  // namespace vt::ui
