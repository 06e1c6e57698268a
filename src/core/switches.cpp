#include "core/loggedon.h"
#include "core/switches.h"

#include "core/databases.h"
#include "core/media.h"
#include "core/db/recordset.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/state.h"

namespace vt {

namespace {
MusicPlayer*& player() {
    static MusicPlayer* p = nullptr;
    return p;
}
}  // namespace

const char* switchColumn(SwitchKind k) {
    switch (k) {
        case SwitchKind::Use1024: return "Use1024";
        case SwitchKind::SoundOn: return "SoundOn";
        case SwitchKind::MusicOn: return "MusicOn";
        case SwitchKind::AllSensors: return "AllSensors";
    }
    return "";
}

bool& switchValue(SwitchKind k) {
    auto& s = switches();
    switch (k) {
        case SwitchKind::Use1024: return s.bUse1024;
        case SwitchKind::SoundOn: return s.bSoundOn;
        case SwitchKind::MusicOn: return s.bMusicOn;
        case SwitchKind::AllSensors: return s.bAllSensors;
    }
    return s.bUse1024;
}

void loadSwitches() {
    auto rs = dbVeltrane().openRecordset("select * from App", {}, RecordsetType::Snapshot);
    for (SwitchKind k : {SwitchKind::Use1024, SwitchKind::SoundOn, SwitchKind::MusicOn, SwitchKind::AllSensors})
        switchValue(k) = !rs.eof() && rs[switchColumn(k)].toBoolOr(false);
}

namespace {
void writeSwitch(SwitchKind k, bool value) {
    Database& db = dbVeltrane();
    if (db.scalar("select count(*) from App").toLongOr(0) == 0)
        throw VtError(err::NoCurrentRecord, kDatabaseSource,
                      "The game database has no App row to hold the switch " + std::string(switchColumn(k)) + ".");
    db.execute(std::string("update App set ") + switchColumn(k) + " = ?", {Variant(value)});
    switchValue(k) = value;
}
}  // namespace

bool flipSwitch(SwitchKind k) {
    bool now = !switchValue(k);
    writeSwitch(k, now);
    if (k == SwitchKind::MusicOn) {
        if (now)
            playRaceThemeTune(loggedOnRace());
        else
            stopMusic();
    }
    return now;
}

void setSwitchOn(SwitchKind k) {
    if (!switchValue(k)) writeSwitch(k, true);
}

void setMusicPlayer(MusicPlayer* p) { player() = p; }
MusicPlayer* musicPlayer() { return player(); }

namespace {
struct RaceTune {
    std::string ThemeTune;
    VT_COLUMNS(RaceTune, ThemeTune)
};
}  // namespace

void playRaceThemeTune(RaceId raceID) {
    auto race = rows::queryFirst<RaceTune>(dbVeltrane(), "select ThemeTune from Race where RaceID = ?",
                                           {Variant(raceID)});
    if (!race) return;
    const std::string& tune = race->ThemeTune;
    std::optional<std::filesystem::path> file;
    if (!tune.empty() && tune != "blank") file = findMediaFile(MediaKind::Tune, tune);
    // No tune, or one whose file is gone: the previous race's tune must not go on.
    if (!file) {
        stopMusic();
        return;
    }
    if (player()) player()->play(file->string());
}

void stopMusic() {
    if (player()) player()->stop();
}

}  // namespace vt
