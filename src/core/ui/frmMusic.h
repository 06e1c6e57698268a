#pragma once
// The hidden music window: the one player through which race theme tunes play.
#include <QWidget>
#include <string>

#include "core/switches.h"

class QMediaPlayer;
class QAudioOutput;

namespace vt::ui {

class frmMusic : public QWidget, public MusicPlayer {
    Q_OBJECT
public:
    explicit frmMusic(QWidget* parent = nullptr);
    ~frmMusic() override;

    void play(const std::string& file) override;
    void stop() override;

    QMediaPlayer* mpTune() { return mpTune_; }
    // The file last handed to the player (relative to the working folder).
    const std::string& fileName() const { return fileName_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QMediaPlayer* mpTune_;
    QAudioOutput* audio_;
    std::string fileName_;
};

}  // namespace vt::ui
