#pragma once
// The application package of a phone build as the login screen's unpack
// step finds it: a folder holding assets/ARes/<archive> whose entries are the
// files of a data folder (the packed tables), for tests and the demo.
#include <filesystem>
#include <string>

namespace testkit {

// Writes <package>/assets/ARes/<archiveName> with every file below `data`
// (named by its path relative to `data`); false with `error` on failure.
bool WriteInnerResPackage(const std::filesystem::path& data, const std::filesystem::path& package,
                          const std::string& archiveName, const std::string& password, std::string* error);

}  // namespace testkit
