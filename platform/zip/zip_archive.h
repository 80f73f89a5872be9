#pragma once
// Zip archives over libzip: open (file or memory), list, read entries
// (password-protected ones too), extract safely into a folder, and write
// archives (tools and test fixtures). Nothing here logs: failures come back as
// text for the caller to log, and never name a password.
//
// An entry is trusted only as far as its declared size: one that declares
// more than the archive's bound is refused before a byte is inflated, and one
// that inflates past what it declares is a damaged entry (a read fails before
// any byte past the declared size reaches the caller).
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

  // The largest uncompressed size one entry may declare to be read.
  static constexpr uint64_t kDefaultMaxEntrySize = 512ull << 20;
  void SetMaxEntrySize(uint64_t bytes) { maxEntrySize_ = bytes; }
  uint64_t maxEntrySize() const { return maxEntrySize_; }

  // Why the archive's file entries cannot all be unpacked below `folder`: an
  // entry declaring more than the bound, or together more than the free space
  // there (of `folder` or its nearest existing parent). Empty when they fit.
  std::string CheckFits(const std::filesystem::path& folder) const;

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
  // folder, or when its entries do not fit (CheckFits). Each file is
  // streamed to a temporary name and renamed when complete, so no file is
  // left half-written. `progress`(done, total) runs after each entry.
  using Progress = std::function<void(size_t done, size_t total)>;
  bool ExtractAll(const std::filesystem::path& folder, std::string* error,
                  const Progress& progress = {}) const;

 private:
  ZipArchive() = default;
  bool Load(std::string* error);
  // Streams one file entry to `target` through a temporary name.
  bool StreamTo(std::string_view name, const std::filesystem::path& target, std::string* error) const;
  bool ReadEntry(std::string_view name, const std::string& password, const Sink& sink,
                 size_t blockSize, std::string* error) const;

  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::string memory_;  // backing bytes of OpenMemory
  std::string password_;
  uint64_t maxEntrySize_ = kDefaultMaxEntrySize;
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
