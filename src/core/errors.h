#pragma once
// The one error type of the program. It carries what the standard error box shows: a number,
// the source that raised it, the description, and the procedure in which it arose.
#include <stdexcept>
#include <string>
#include <utility>

namespace vt {

class VtError : public std::runtime_error {
public:
    VtError(long number, std::string source, std::string description, std::string procedure = {})
        : std::runtime_error(description), number_(number), source_(std::move(source)),
          description_(std::move(description)), procedure_(std::move(procedure)) {}

    long number() const { return number_; }
    const std::string& source() const { return source_; }
    const std::string& description() const { return description_; }
    const std::string& procedure() const { return procedure_; }
    void setProcedure(std::string p) { procedure_ = std::move(p); }

    // A condition of the machine rather than a fault of the program (a full disk, a folder that
    // cannot be written, a database another program holds): the user is told the description in a
    // plain message, without the "report this error" box.
    static VtError condition(long number, std::string source, std::string description) {
        VtError e(number, std::move(source), std::move(description));
        e.condition_ = true;
        return e;
    }
    bool isCondition() const { return condition_; }
    // The system's error (errno) behind a condition, 0 when none is known.
    int systemError() const { return systemError_; }
    VtError& withSystemError(int e) {
        systemError_ = e;
        return *this;
    }

private:
    bool condition_ = false;
    int systemError_ = 0;
    long number_;
    std::string source_;
    std::string description_;
    std::string procedure_;
};

// Error numbers the program raises itself.
namespace err {
constexpr long Overflow = 6;
constexpr long TypeMismatch = 13;
constexpr long InvalidUseOfNull = 94;
constexpr long InvalidArgument = 5;
constexpr long Internal = 51;
constexpr long NoCurrentRecord = 3021;
constexpr long UpdateWithoutEdit = 3020;
constexpr long ItemNotFound = 3265;       // no such column
constexpr long TableNotFound = 3078;      // no such table
constexpr long ReadOnly = 3027;
constexpr long ConversionError = 3421;
constexpr long NullNotAllowed = 3162;
constexpr long NotADatabase = 3343;
constexpr long CannotOpen = 3044;
constexpr long Damaged = 3049;            // the file's pages are damaged
constexpr long DiskFull = 3026;
constexpr long NoWriteAccess = 3051;      // the folder or file cannot be written
constexpr long Locked = 3218;             // another connection holds the database
constexpr long SaveFailed = 3197;         // a commit failed for another reason
constexpr long RecordInUse = 3200;        // a removal refused: another record still needs it
constexpr long AccessRefused = 70;        // the user has no right to what was asked
}  // namespace err

inline const char* kProgramSource = "Veltrane";
inline const char* kDatabaseSource = "Database";

// Turns any exception into a VtError naming `procedure` (kept if one is already named) and
// rethrows it: the innermost procedure is the one the error box is titled after.
[[noreturn]] void rethrowIn(const char* procedure);

template <class F>
auto trap(const char* procedure, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (...) {
        rethrowIn(procedure);
    }
}

// The text of the standard error box and its title.
// The system's words for an error number, in English whatever the desktop's language: the
// messages around them are English.
std::string systemErrorText(int number);

std::string errorBoxText(const VtError& e, const std::string& contactAddress);
std::string errorBoxTitle(const VtError& e);

}  // namespace vt
