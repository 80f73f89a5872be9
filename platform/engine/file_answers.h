#pragma once
// The file answers Resources keeps (resources.h, Resources::IsFile): found
// and missing files outside the package are kept until game files are
// written or removed. Any thread.

#include <cstdint>
#include <string_view>

#include "platform/engine/log.h"

namespace engine {

class FileAnswers {
 public:
  // Called by whatever writes or removes game files (unpacking, downloads,
  // fetched map data) once they are in place: the answers kept outside the
  // package go.
  static void NoteFilesWritten();
  // Changes whenever kept answers are dropped: a caller that keeps what it
  // made of a miss keeps it as long as this stays.
  static std::uint64_t Generation();

  // Logs `report`, a line about a missing asset, the first time it is made
  // since the kept answers were last dropped: a missing asset is logged once,
  // not on every battle that asks for it again.
  static void LogMissing(LogLevel level, std::string_view report);

  // File-system look-ups and opens made by the engine's file layer (stat,
  // file reads, bundle opens) since start-up: what keeping answers saves.
  static std::uint64_t DiskAccesses();
  static void NoteDiskAccess();
};

}  // namespace engine
