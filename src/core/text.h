#pragma once
// Texts are UTF-8; the length limits of names count characters, not bytes.
#include <cstddef>
#include <string>

namespace vt {

std::size_t Utf8Length(const std::string& s);
// The first `count` characters of `s`.
std::string Utf8Left(const std::string& s, std::size_t count);

}  // namespace vt
