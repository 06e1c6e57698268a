#pragma once
// The hidden music window: the one player through which race theme tunes play. Without a
// usable media backend it stays silent.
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

    // The player, built on first use; nullptr when this machine has no usable media backend
    // (then music is silent).
    QMediaPlayer* mpTune() { return player(); }
    static bool backendUsable();
    // The file last handed to the player (relative to the working folder).
    const std::string& fileName() const { return fileName_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QMediaPlayer* player();

    QMediaPlayer* mpTune_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    std::string fileName_;
};

}  // namespace vt::ui
