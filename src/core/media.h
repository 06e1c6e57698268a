#pragma once
// The four media files of a race: picture, flag, hull image and theme tune. The Race row keeps
// only a bare file name; the file is looked for inside its own folder under the working folder
// and nowhere else. Stored names come from a platform whose file names ignore letter case, so
// folder and file are matched without regard to case.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include "row/ids.h"

namespace vt {

enum class MediaKind { RacePicture, Flag, Hull, Tune };

// "Races", "Flags", "Ships", "Music".
const char* mediaFolder(MediaKind kind);

// The file name alone: whatever follows the last "/" or "\" of `stored`, so a stored path can
// never lead out of the media folder. "." and ".." give the empty text.
std::string bareMediaName(const std::string& stored);

// The file that `stored` names inside the media folder of `kind` under `workingFolder` (the
// current folder when empty); nullopt when the name is empty, no such regular file exists, or
// the name resolves (through symbolic links) to a file outside that folder.
std::optional<std::filesystem::path> findMediaFile(MediaKind kind, const std::string& stored,
                                                   const std::filesystem::path& workingFolder = {});

// Race picture number n as a file name: "Race" + three digits + ".bmp" (7 gives Race007.bmp).
std::string racePictureName(int n);
// Flag number n as a file name: "flag" + four digits + ".jpg" for 1 to 9999 (42 gives
// flag0042.jpg); 0 gives flag00.jpg, the name the random flag of a new race looks for.
std::string flagFileName(int n);

// Stores the bare name of the chosen file `chosenPath` in the race's media column. Returns the
// name stored, or nullopt when the race has no row (nothing stored).
std::optional<std::string> storeRaceMedia(RaceId raceID, MediaKind kind, const std::string& chosenPath);

// Keeps the working folder of the program across a file dialog, which may move it: the folder
// at construction is put back at destruction, also after a cancelled dialog or an error.
class WorkingFolderGuard {
public:
    WorkingFolderGuard();
    ~WorkingFolderGuard();
    WorkingFolderGuard(const WorkingFolderGuard&) = delete;
    WorkingFolderGuard& operator=(const WorkingFolderGuard&) = delete;
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace vt
