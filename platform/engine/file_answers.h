#pragma once
// The file answers Resources keeps (resources.h, Resources::IsFile): misses
// outside the package are kept until game files are written. Any thread.

#include <cstdint>

namespace engine {

class FileAnswers {
 public:
  // Called by whatever writes game files (unpacking, downloads, fetched map
  // data) once they are in place: the misses kept outside the package go.
  static void NoteFilesWritten();
  // Changes whenever kept answers are dropped: a caller that keeps what it
  // made of a miss (a logged warning) keeps it as long as this stays.
  static std::uint64_t Generation();
};

}  // namespace engine
