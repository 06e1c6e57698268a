#pragma once
// The database password of installations made before each got its own: files keyed with it still
// open where the settings name no other (see writeDefaultsIfMissing). A header of its own, so a
// reader of it does not take in the whole of the settings.
namespace vt {
inline constexpr const char* kBuiltInDatabasePassword = "tovelmar57";
}  // namespace vt
