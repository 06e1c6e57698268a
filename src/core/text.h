#pragma once
// Texts are UTF-8; the length limits of names count characters, not bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace vt {

std::size_t Utf8Length(const std::string& s);
// `s` without the white space at its ends.
std::string Trim(std::string_view s);
// The first `count` characters of `s`.
std::string Utf8Left(const std::string& s, std::size_t count);
// Orders texts as the database's text columns do (COLLATE NOCASE): ASCII letters without case.
bool lessNoCase(std::string_view a, std::string_view b);

// A race's title as a sentence names it after a preposition: "the Terran Federation", but "Race 2"
// (a numbered name takes no article) and "The Hive" (the article is its own).
std::string theRace(const std::string& title);
// A system as a sentence names it: "the Orvan system", but "System 12" (not "the System 12 system").
std::string theSystem(const std::string& name);

}  // namespace vt
