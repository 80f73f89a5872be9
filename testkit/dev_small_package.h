#pragma once
// A small-package build against the dev server: the stand-in channel's
// platform data that marks the build as one, and the extra-resource package
// the dev server offers such a build (the extra resource check, 16002).

#include <string>

namespace testkit {

// Where the dev server serves its extra-resource package, and its version.
inline constexpr const char* kExtraResourcePath = "/res/extra/ExtraRes_1.zip";
inline constexpr const char* kExtraResourceVersion = "1";
// A file the package installs into the data folder, and what it holds.
inline constexpr const char* kExtraResourceFile = "ExtraRes/creature_models.txt";
inline constexpr const char* kExtraResourceText = "The creature models the small package leaves out.\n";

// The archive of the extra-resource package; empty (and logged) when it
// cannot be made.
std::string ExtraResourceArchive();

// The platform data of a small-package build of the stand-in channel whose
// account server is `accountBase` (a URL without a trailing slash).
std::string SmallPackagePlatformData(const std::string& accountBase);
// Scripts the stand-in channel SDK to answer that platform data, as a phone
// of such a build would.
void UseSmallPackageChannel(const std::string& accountBase);

}  // namespace testkit
