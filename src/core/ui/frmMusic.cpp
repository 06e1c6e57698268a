#include "core/ui/frmMusic.h"

#include <dlfcn.h>

#include <QAudioOutput>
#include <QCloseEvent>
#include <QDir>
#include <QMediaPlayer>
#include <QUrl>

#include "core/ui/windowregistry.h"
#include "core/windowids.h"

namespace vt::ui {

namespace {

// Qt's media player on Linux plays through GStreamer and crashes while it is built when the
// GStreamer elements it assembles are missing. Ask GStreamer itself first, through the library
// Qt loads anyway, so a machine without the plugins is silent rather than lost.
bool gstreamerHasPlayerElements() {
    void* lib = dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    using InitCheck = int (*)(int*, char***, void**);
    using FactoryFind = void* (*)(const char*);
    using Unref = void (*)(void*);
    auto initCheck = reinterpret_cast<InitCheck>(dlsym(lib, "gst_init_check"));
    auto find = reinterpret_cast<FactoryFind>(dlsym(lib, "gst_element_factory_find"));
    auto unref = reinterpret_cast<Unref>(dlsym(lib, "gst_object_unref"));
    bool usable = initCheck && find && unref && initCheck(nullptr, nullptr, nullptr);
    for (const char* element : {"playbin", "uridecodebin", "decodebin", "input-selector", "tee", "queue", "identity",
                                "audioconvert", "audioresample", "volume", "autoaudiosink", "videoconvert",
                                "videoscale"}) {
        if (!usable) break;
        void* factory = find(element);
        if (factory) unref(factory);
        else usable = false;
    }
    // The library stays loaded: Qt's backend uses it too.
    return usable;
}

}  // namespace

bool frmMusic::backendUsable() {
    static const bool usable = [] {
        const QByteArray backend = qgetenv("QT_MEDIA_BACKEND");
        if (!backend.isEmpty() && backend != "gstreamer") return true;
        return gstreamerHasPlayerElements();
    }();
    return usable;
}

frmMusic::frmMusic(QWidget* parent) : QWidget(parent) {
    setObjectName(win::frmMusic);
    setAttribute(Qt::WA_DeleteOnClose);
    formLoad(this, false);
}

frmMusic::~frmMusic() {
    if (musicPlayer() == this) setMusicPlayer(nullptr);
}

QMediaPlayer* frmMusic::player() {
    // Built on first use, so the window costs nothing while music is off.
    if (!mpTune_ && backendUsable()) {
        mpTune_ = new QMediaPlayer(this);
        mpTune_->setObjectName("mpTune");
        // Without an audio device the output stays silent; the player still takes its commands.
        audio_ = new QAudioOutput(this);
        mpTune_->setAudioOutput(audio_);
    }
    return mpTune_;
}

void frmMusic::play(const std::string& file) {
    fileName_ = file;
    if (QMediaPlayer* p = player()) {
        p->setSource(QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString::fromStdString(file))));
        p->play();
    }
}

void frmMusic::stop() {
    if (mpTune_) mpTune_->stop();
}

void frmMusic::closeEvent(QCloseEvent* e) {
    stop();
    formUnload(this, false);
    e->accept();
}

}  // namespace vt::ui
