#include "core/ui/frmMusic.h"

#include <QAudioOutput>
#include <QCloseEvent>
#include <QDir>
#include <QMediaPlayer>
#include <QUrl>

#include "core/state.h"
#include "core/ui/windowregistry.h"

namespace vt::ui {

frmMusic::frmMusic(QWidget* parent) : QWidget(parent) {
    setObjectName("frmMusic");
    setAttribute(Qt::WA_DeleteOnClose);
    mpTune_ = new QMediaPlayer(this);
    mpTune_->setObjectName("mpTune");
    // Without an audio device the output stays silent; the player still takes its commands.
    audio_ = new QAudioOutput(this);
    mpTune_->setAudioOutput(audio_);
    formLoad(this, false);
    if (!switches().bMusicOn) stop();
}

frmMusic::~frmMusic() {
    if (musicPlayer() == this) setMusicPlayer(nullptr);
}

void frmMusic::play(const std::string& file) {
    fileName_ = file;
    mpTune_->setSource(QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString::fromStdString(file))));
    mpTune_->play();
}

void frmMusic::stop() { mpTune_->stop(); }

void frmMusic::closeEvent(QCloseEvent* e) {
    stop();
    formUnload(this, false);
    e->accept();
}

}  // namespace vt::ui
