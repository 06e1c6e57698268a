#include "writinghandlers.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <regex>
#include <vector>

#include <unistd.h>

#include "codebase/sourcetree.h"
#include "core/db/contenthash.h"

namespace vt::test {

namespace {

// The end of the bracketed text opening at `open` ('(' or '{'), just past its closing bracket.
std::size_t pastClosing(const std::string& code, std::size_t open) {
    const char o = code[open], c = o == '(' ? ')' : o == '{' ? '}' : ']';
    int depth = 0;
    for (std::size_t i = open; i < code.size(); ++i) {
        if (code[i] == o) ++depth;
        else if (code[i] == c && --depth == 0) return i + 1;
    }
    return code.size();
}

struct Function {
    std::string owner;  // its class, "" for a function of the file
    std::string body;
};

// The functions a file defines at its top level: `Cls::name(...) ... { body }` and `name(...) { body }`.
std::multimap<std::string, Function> functionsOf(const std::string& code) {
    std::multimap<std::string, Function> out;
    // The class may open the line (a constructor, `Cls::Cls(`): the first letter is looked at,
    // not taken, so that the owner's name can start there.
    static const std::regex head(R"re(^(?=[A-Za-z_])[\w:<>,\t \*&]*?\b(?:(\w+)::)?(~?\w+)\s*\()re");
    for (std::size_t start = 0; start < code.size();) {
        std::size_t eol = code.find('\n', start);
        if (eol == std::string::npos) eol = code.size();
        const std::string line = code.substr(start, eol - start);
        std::smatch m;
        // (What the pattern needs, looked at first: most lines are no function's head.)
        const bool mayBeHead = !line.empty() && (std::isalpha(static_cast<unsigned char>(line[0])) || line[0] == '_') &&
                               line.find('(') != std::string::npos;
        if (mayBeHead && std::regex_search(line, m, head)) {
            const std::size_t open = start + static_cast<std::size_t>(m.position(0) + m.length(0) - 1);
            const std::size_t afterParams = pastClosing(code, open);
            // A definition: its body follows the parameters (after const, override, an initialiser list).
            const std::size_t brace = code.find('{', afterParams);
            const std::size_t semi = code.find(';', afterParams);
            if (brace != std::string::npos && (semi == std::string::npos || brace < semi)) {
                const std::size_t close = pastClosing(code, brace);
                out.insert({m[2].str(), {m[1].str(), code.substr(brace, close - brace)}});
                start = close;
                continue;
            }
        }
        start = eol + 1;
    }
    return out;
}

// A command runs through the free functions; a member `run` (a report's printing, a month
// step) is something else.
bool runsACommand(const std::string& text) {
    static const std::regex runs(R"re((?:^|[^.>\w])(runShown|mayRun|run)\s*\()re");
    return (text.find("run") != std::string::npos || text.find("Run") != std::string::npos) && std::regex_search(text, runs);
}

// The text without the lambdas it stores in a field for later (`hooks.popup = [..] {..}`): the
// function that stores one does not run it.
std::string withoutStoredLambdas(const std::string& text) {
    static const std::regex stored(R"re((?:\.|->)\w+\s*=\s*\[)re");
    std::string out = text;
    if (text.find('[') == std::string::npos) return out;
    for (std::smatch m; std::regex_search(out, m, stored);) {
        const std::size_t bracket = static_cast<std::size_t>(m.position(0) + m.length(0) - 1);
        const std::size_t brace = out.find('{', pastClosing(out, bracket));
        const std::size_t end = brace == std::string::npos ? out.size() : pastClosing(out, brace);
        out.erase(static_cast<std::size_t>(m.position(0)), end - static_cast<std::size_t>(m.position(0)));
    }
    return out;
}

// Where the lambda of `name = [` opens in `scope` (its first such assignment), npos when none.
// Searched by hand: a pattern made for each name called was most of the whole scan's time.
std::size_t localLambda(const std::string& scope, const std::string& name) {
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = scope.find(name); at != std::string::npos; at = scope.find(name, at + 1)) {
        if (at > 0 && word(scope[at - 1]) && word(scope[at])) continue;
        std::size_t i = at + name.size();
        while (i < scope.size() && space(scope[i])) ++i;
        if (i >= scope.size() || scope[i] != '=') continue;
        ++i;
        while (i < scope.size() && space(scope[i])) ++i;
        if (i < scope.size() && scope[i] == '[') return i;
    }
    return std::string::npos;
}

// Whether `text` runs a command, itself or through the functions of the class (and of its files)
// it calls, or a lambda of `scope` it calls by name.
bool writes(const std::string& whole, const std::string& owner, const std::multimap<std::string, Function>& functions,
            const std::string& scope, std::set<std::string>& seen, int depth = 0) {
    const std::string text = withoutStoredLambdas(whole);
    if (runsACommand(text)) return true;
    if (depth > 6) return false;
    // A call through another object (`session_->remove(`) is none of the window's functions, nor
    // a free one: only a bare call, or one through `this`, is followed.
    static const std::regex call(R"re((?:^|[^.>\w]|this->)(\w+)\s*\()re");
    for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m) {
        const std::string name = (*m)[1];
        if (!seen.insert(name).second) continue;
        for (auto [it, last] = functions.equal_range(name); it != last; ++it)
            // A free function calls no member of the window unqualified: from there on only free
            // functions are followed.
            if ((it->second.owner == owner || it->second.owner.empty()) &&
                writes(it->second.body, it->second.owner, functions, it->second.body, seen, depth + 1))
                return true;
        // A lambda held in a local of the function that makes the connection.
        if (const std::size_t bracket = localLambda(scope, name); bracket != std::string::npos) {
            const std::size_t brace = scope.find('{', pastClosing(scope, bracket));
            if (brace != std::string::npos &&
                writes(scope.substr(brace, pastClosing(scope, brace) - brace), owner, functions, scope, seen, depth + 1))
                return true;
        }
    }
    return false;
}

}  // namespace

namespace {

std::vector<std::filesystem::path> windowSources() {
    std::vector<std::filesystem::path> sources;
    for (const auto& f : codeFiles(sourceRoot()))
        if (f.extension() == ".cpp" && f.parent_path().filename() == "ui") sources.push_back(f);
    return sources;
}

// What the reading depends on: every window source's name and bytes, and the test program that
// reads them (its size and time: built again, it may read them otherwise).
std::string sourcesKey(const std::vector<std::filesystem::path>& sources, const std::filesystem::path& program) {
    std::uint64_t h = 0;
    // Each part's length goes in too, so that no two ways of cutting the same bytes meet.
    const auto mix = [&h](const std::string& s) {
        const std::uint64_t n = s.size();
        h = contentHash(s.data(), s.size(), contentHash(&n, sizeof n, h));
    };
    for (const auto& f : sources) mix(f.generic_string()), mix(readFile(f));
    std::error_code ec;
    mix(std::to_string(std::filesystem::file_size(program, ec)));
    mix(std::to_string(std::filesystem::last_write_time(program, ec).time_since_epoch().count()));
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

// The reading is kept beside the test program: every test runs in a process of its own, and the
// patterns over the windows' code were most of each one's start.
std::filesystem::path thisProgram() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

std::map<std::string, std::set<std::string>> readKept(const std::filesystem::path& file, const std::string& key, bool& found) {
    std::map<std::string, std::set<std::string>> out;
    found = false;
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line) || line != "key " + key) return out;
    while (std::getline(in, line)) {
        if (line == "end") return found = true, out;
        std::istringstream words(line);
        std::string window, control;
        words >> window;
        while (words >> control) out[window].insert(control);
    }
    return {};  // cut short: read again
}

void keep(const std::filesystem::path& file, const std::string& key, const std::map<std::string, std::set<std::string>>& handlers) {
    // Written whole under a name of its own, then renamed: a program starting beside it reads
    // the old reading, the new one, or none.
    const std::filesystem::path part = file.string() + "." + std::to_string(::getpid());
    {
        std::ofstream out(part, std::ios::trunc);
        out << "key " << key << "\n";
        for (const auto& [window, controls] : handlers) {
            out << window;
            for (const std::string& c : controls) out << " " << c;
            out << "\n";
        }
        out << "end\n";
        if (!out.flush()) {
            std::error_code ec;
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

}  // namespace

std::map<std::string, std::set<std::string>> writingHandlersKeptIn(const std::filesystem::path& file) {
    const std::filesystem::path program = thisProgram();
    if (program.empty()) return readWritingHandlers();
    const std::string key = sourcesKey(windowSources(), program);
    bool found = false;
    auto kept = readKept(file, key, found);
    if (found) return kept;
    auto read = readWritingHandlers();
    keep(file, key, read);
    return read;
}

const std::map<std::string, std::set<std::string>>& writingHandlers() {
    static const std::map<std::string, std::set<std::string>> handlers =
        writingHandlersKeptIn(thisProgram().string() + ".writing-handlers");
    return handlers;
}

std::map<std::string, std::set<std::string>> readWritingHandlers() {
    std::map<std::string, std::set<std::string>> out;
    const std::vector<std::filesystem::path> sources = windowSources();
    // A class may be defined over several files, so its functions are looked up in all of them.
    std::vector<std::multimap<std::string, Function>> perFile;
    std::multimap<std::string, Function> functions;
    for (const auto& f : sources) {
        perFile.push_back(functionsOf(withoutComments(readFile(f), true)));
        for (const auto& e : perFile.back()) functions.insert(e);
    }
    static const std::regex connectOf(R"re(\bconnect\s*\(\s*(?:ui_?(?:->|\.)|u\.)(\w+)\s*,)re");
    static const std::regex connectNamed(R"re(\bconnect\s*\(\s*control<\w+>\(\s*"(\w+)"\s*\)\s*,)re");
    static const std::regex memberPointer(R"re(&\w+::(\w+))re");
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Named controls are read with the file's texts (their names are texts); positions match.
        const std::string raw = withoutComments(readFile(sources[i]));
        for (const auto& [name, fn] : perFile[i]) {
            if (fn.owner.empty()) continue;
            const std::string& body = fn.body;
            if (body.find("connect") == std::string::npos) continue;
            const std::size_t at = raw.find(body.substr(0, std::min<std::size_t>(body.size(), 200)));
            const std::string named = at == std::string::npos ? body : raw.substr(at, body.size());
            for (const std::regex* pattern : {&connectOf, &connectNamed}) {
                const std::string& searched = pattern == &connectNamed ? named : body;
                for (std::sregex_iterator m(searched.begin(), searched.end(), *pattern), end; m != end; ++m) {
                    const std::size_t open = body.find('(', static_cast<std::size_t>(m->position(0)));
                    const std::string call = body.substr(open, pastClosing(body, open) - open);
                    // A handler named as `&Cls::slot` is a call of that slot.
                    const std::string asCalls = std::regex_replace(call, memberPointer, "$1(");
                    std::set<std::string> seen;
                    if (writes(asCalls, fn.owner, functions, body, seen)) out[fn.owner].insert((*m)[1]);
                }
            }
        }
    }
    return out;
}

}  // namespace vt::test
