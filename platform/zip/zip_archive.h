#pragma once
// Zip archives over libzip: open (file or memory), list, read entries
// (password-protected ones too), extract safely into a folder, and write
// archives (tools and test fixtures). Nothing here logs: failures come back as
// text for the caller to log, and never name a password.
//
// An instance is used by one thread at a time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvzip {

enum class Encryption { None, TraditionalPkware, Aes256 };

struct ZipEntry {
  std::string name;
  uint64_t size = 0;  // uncompressed
  bool encrypted = false;
  bool directory = false;  // name ends in "/"
  bool symlink = false;    // a Unix symbolic link entry
};

class ZipArchive {
 public:
  // nullptr with `error` set when the archive is missing or corrupt.
  static std::unique_ptr<ZipArchive> Open(const std::filesystem::path& file, std::string* error);
  static std::unique_ptr<ZipArchive> OpenMemory(std::string bytes, std::string* error);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // The password tried for encrypted entries when Read gets none.
  void SetPassword(std::string password) { password_ = std::move(password); }

  const std::vector<ZipEntry>& entries() const { return entries_; }
  const ZipEntry* Find(std::string_view name) const;

  // The entry's bytes; nullopt with `error` set when it is missing, damaged,
  // encrypted without the right password, or a symbolic link.
  std::optional<std::string> Read(std::string_view name, std::string* error) const;
  std::optional<std::string> Read(std::string_view name, const std::string& password,
                                  std::string* error) const;

  // Streams the entry's bytes to `sink` in blocks of at most `blockSize`
  // bytes, so that no entry is held whole; `sink` returning false stops the
  // read (a failure, error "stopped"). The same checks and errors as Read,
  // with the archive's password.
  using Sink = std::function<bool(const char* data, size_t size)>;
  bool ReadTo(std::string_view name, const Sink& sink, std::string* error,
              size_t blockSize = 64 * 1024) const;

  // Whether an entry name stays inside the folder it is extracted to: not
  // empty, relative, no ".." step, no backslash, no drive letter.
  static bool IsSafeName(std::string_view name);

  // Extracts every entry under `folder` (created when missing). Refuses the
  // whole archive, writing nothing, when an entry name is unsafe, an entry is
  // a symbolic link, or a name would pass through a link already in the
  // folder. Each file is written to a temporary name and renamed when
  // complete, so no file is left half-written. `progress`(done, total) runs
  // after each entry.
  using Progress = std::function<void(size_t done, size_t total)>;
  bool ExtractAll(const std::filesystem::path& folder, std::string* error,
                  const Progress& progress = {}) const;

 private:
  ZipArchive() = default;
  bool Load(std::string* error);
  bool ReadEntry(std::string_view name, const std::string& password, const Sink& sink,
                 size_t blockSize, std::string* error) const;

  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::string memory_;  // backing bytes of OpenMemory
  std::string password_;
  std::vector<ZipEntry> entries_;
};

// Builds an archive in memory and writes it out.
class ZipWriter {
 public:
  ZipWriter& Add(std::string name, std::string bytes, Encryption encryption = Encryption::None,
                 std::string password = {});
  ZipWriter& AddDirectory(std::string name);
  ZipWriter& AddSymlink(std::string name, std::string target);

  // The archive's bytes; nullopt with `error` set on failure.
  std::optional<std::string> Finish(std::string* error) const;
  bool WriteTo(const std::filesystem::path& file, std::string* error) const;

 private:
  struct Item {
    std::string name, bytes, password;
    Encryption encryption = Encryption::None;
    bool directory = false, symlink = false;
  };
  std::vector<Item> items_;
};

}  // namespace qvzip
