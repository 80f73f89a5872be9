/*
 * Reads, extracts and writes zip archives through libzip. Open and OpenMemory both end in Load,
 * which copies the archive's listing into entries_, so name and size checks need no further
 * library calls. Read, ReadTo and StreamTo all lead to ReadEntry, the one place that inflates an
 * entry and holds it to its limits. ExtractAll checks every entry before it writes the first, then
 * streams each file through StreamTo. The writer only queues items until WriteTo hands them to
 * libzip in order.
 */
#include "platform/zip/zip_archive.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace qvzip {

namespace fs = std::filesystem;

struct ZipArchive::Handle {
  zip_t* zip = nullptr;
  ~Handle() {
    if (zip) zip_discard(zip);
  }
};

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string ErrorText(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string text = zip_error_strerror(&e);
  zip_error_fini(&e);
  return text;
}

std::string ArchiveError(zip_t* zip) { return zip_error_strerror(zip_get_error(zip)); }

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::Open(const fs::path& file, std::string* error) {
  int code = 0;
  // ZIP_CHECKCONS compares the local headers with the central directory, so an archive whose two
  // descriptions of an entry disagree fails here and not midway through a read.
  zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!zip) {
    SetError(error, "cannot open zip '" + file.string() + "': " + ErrorText(code));
    return nullptr;
  }
  std::unique_ptr<ZipArchive> archive(new ZipArchive());
  archive->handle_ = std::make_unique<Handle>();
  archive->handle_->zip = zip;
  if (!archive->Load(error)) return nullptr;
  return archive;
}

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(std::string bytes, std::string* error) {
  std::unique_ptr<ZipArchive> archive(new ZipArchive());
  // The bytes move into the member before libzip sees them: with 0 as its free flag the source
  // neither copies nor owns the buffer, so later reads go straight to memory_, which must not
  // change meanwhile.
  archive->memory_ = std::move(bytes);
  zip_error_t e;
  zip_error_init(&e);
  zip_source_t* source =
      zip_source_buffer_create(archive->memory_.data(), archive->memory_.size(), 0, &e);
  if (!source) {
    SetError(error, std::string("cannot read zip: ") + zip_error_strerror(&e));
    zip_error_fini(&e);
    return nullptr;
  }
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &e);
  if (!zip) {
    SetError(error, std::string("cannot read zip: ") + zip_error_strerror(&e));
    zip_error_fini(&e);
    zip_source_free(source);
    return nullptr;
  }
  zip_error_fini(&e);
  archive->handle_ = std::make_unique<Handle>();
  archive->handle_->zip = zip;
  if (!archive->Load(error)) return nullptr;
  return archive;
}

ZipArchive::~ZipArchive() = default;

// Fills entries_ with one element per libzip index, in the same order. ReadEntry relies on that
// match when it passes a vector position to libzip, so skipping or sorting entries here would make
// it open the wrong one.
bool ZipArchive::Load(std::string* error) {
  zip_t* zip = handle_->zip;
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  if (count < 0) {
    SetError(error, "cannot list zip: " + ArchiveError(zip));
    return false;
  }
  entries_.reserve(static_cast<size_t>(count));
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name) {
      SetError(error, "cannot list zip: " + ArchiveError(zip));
      return false;
    }
    ZipEntry entry;
    entry.name = st.name;
    // A size libzip does not know becomes 0, which makes ReadEntry reject the entry as soon as it
    // yields one byte.
    entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    entry.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    entry.directory = !entry.name.empty() && entry.name.back() == '/';
    // For entries made on Unix, the upper 16 bits of the external attributes hold the file mode. A
    // link written by AddSymlink has 0xA1FF0000: shifted, 0xA1FF, and masked with S_IFMT, 0xA000,
    // which is S_IFLNK. Other systems give these bits another meaning, hence the opsys test.
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, &opsys,
                                         &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX)
      entry.symlink = ((attributes >> 16) & S_IFMT) == S_IFLNK;
    entries_.push_back(std::move(entry));
  }
  return true;
}

const ZipEntry* ZipArchive::Find(std::string_view name) const {
  for (const ZipEntry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

std::optional<std::string> ZipArchive::Read(std::string_view name, std::string* error) const {
  return Read(name, password_, error);
}

std::optional<std::string> ZipArchive::Read(std::string_view name, const std::string& password,
                                            std::string* error) const {
  std::string bytes;
  // The reservation is only a head start, capped at 64 MiB, so a large declared size alone cannot
  // claim memory: an entry declaring 300 MiB reserves 64 MiB and grows as data really arrives.
  if (const ZipEntry* entry = Find(name))
    bytes.reserve(static_cast<size_t>(std::min<uint64_t>(entry->size, std::min<uint64_t>(maxEntrySize_, 64u << 20))));
  auto append = [&bytes](const char* data, size_t size) {
    bytes.append(data, size);
    return true;
  };
  if (!ReadEntry(name, password, append, 64 * 1024, error)) return std::nullopt;
  return bytes;
}

bool ZipArchive::ReadTo(std::string_view name, const Sink& sink, std::string* error,
                        size_t blockSize) const {
  return ReadEntry(name, password_, sink, blockSize, error);
}

// Refusals come first and cost no decompression; after that, blocks reach the sink as they are
// inflated. The checksum and final length are known only at the end, so a sink may have received
// bytes of an entry that then fails, and must treat them as provisional until this returns true.
bool ZipArchive::ReadEntry(std::string_view name, const std::string& password, const Sink& sink,
                           size_t blockSize, std::string* error) const {
  const std::string entryName(name);
  size_t index = entries_.size();
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == entryName) {
      index = i;
      break;
    }
  if (index == entries_.size()) {
    SetError(error, "no entry '" + entryName + "'");
    return false;
  }
  const ZipEntry& entry = entries_[index];
  if (entry.symlink) {
    SetError(error, "entry '" + entryName + "' is a symbolic link");
    return false;
  }
  if (entry.encrypted && password.empty()) {
    SetError(error, "entry '" + entryName + "' is encrypted and no password is set");
    return false;
  }
  if (entry.size > maxEntrySize_) {
    SetError(error, "entry '" + entryName + "' declares " + std::to_string(entry.size) +
                        " bytes, past the limit of " + std::to_string(maxEntrySize_));
    return false;
  }
  zip_t* zip = handle_->zip;
  zip_file_t* file = entry.encrypted
                         ? zip_fopen_index_encrypted(zip, index, 0, password.c_str())
                         : zip_fopen_index(zip, index, 0);
  if (!file) {
    const int code = zip_error_code_zip(zip_get_error(zip));
    SetError(error, "cannot read entry '" + entryName + "': " +
                        (code == ZIP_ER_WRONGPASSWD ? std::string("wrong password")
                                                    : ArchiveError(zip)));
    zip_error_clear(zip);
    return false;
  }
  // A block size of 0 is raised to 1: asking zip_fread for 0 bytes would return 0 and look like
  // the end of the entry.
  std::vector<char> buffer(std::max<size_t>(blockSize, 1));
  uint64_t total = 0;
  for (;;) {
    // Never ask for more than one byte past the declared size: that byte is
    // enough to tell a damaged entry, and nothing beyond it is inflated.
    const uint64_t room = entry.size - total + 1;
    const auto ask = static_cast<zip_uint64_t>(std::min<uint64_t>(buffer.size(), room));
    const zip_int64_t n = zip_fread(file, buffer.data(), ask);
    if (n < 0) {
      const int code = zip_error_code_zip(zip_file_get_error(file));
      // Traditional encryption only shows a wrong password as a bad checksum.
      SetError(error, "cannot read entry '" + entryName + "': " +
                          (entry.encrypted && code == ZIP_ER_CRC
                               ? std::string("wrong password or damaged data")
                               : std::string(zip_error_strerror(zip_file_get_error(file)))));
      zip_fclose(file);
      return false;
    }
    if (n == 0) break;
    // With 5 bytes declared, the first request is for 6. If 5 arrive, they go to the sink, and the
    // next request, for 1, returns 0 and ends the loop. If 6 arrive, the read fails before the
    // sink sees them. This also keeps total at or below entry.size, so room never wraps.
    if (static_cast<uint64_t>(n) >= room) {
      zip_fclose(file);
      SetError(error, "damaged entry '" + entryName + "': it inflates past its declared size of " +
                          std::to_string(entry.size) + " bytes");
      return false;
    }
    total += static_cast<uint64_t>(n);
    if (!sink(buffer.data(), static_cast<size_t>(n))) {
      zip_fclose(file);
      SetError(error, "stopped");
      return false;
    }
  }
  const int closed = zip_fclose(file);
  if (closed != 0 || total != entry.size) {
    SetError(error, "cannot read entry '" + entryName + "': " +
                        (closed != 0 ? ErrorText(closed) : std::string("truncated data")));
    return false;
  }
  return true;
}

std::string ZipArchive::CheckFits(const fs::path& folder) const {
  uint64_t total = 0;
  for (const ZipEntry& e : entries_) {
    if (e.directory) continue;
    if (e.size > maxEntrySize_)
      return "entry '" + e.name + "' declares " + std::to_string(e.size) + " bytes, past the limit of " +
             std::to_string(maxEntrySize_);
    total += e.size;
  }
  // The free space where the files will land: the folder, or the nearest
  // parent that exists yet.
  fs::path at = folder;
  // For /data/new/out with only /data present, the loop steps up twice and measures /data.
  // Comparing the parent with the path itself stops at the root, whose parent is the root.
  std::error_code ec;
  while (!at.empty() && !fs::exists(at, ec) && at.has_parent_path() && at.parent_path() != at) at = at.parent_path();
  const fs::space_info space = fs::space(at.empty() ? fs::path(".") : at, ec);
  if (!ec && total > space.available)
    return "the entries declare " + std::to_string(total) + " bytes, more than the " +
           std::to_string(space.available) + " free in '" + folder.string() + "'";
  return {};
}

bool ZipArchive::IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // "C:..."
  // Only whole steps are compared, so "a..b/c" passes and "a/../../x" fails at its second step.
  // For "dir/" the last round starts at 4, equal to the size, and sees an empty step; a start
  // beyond the size would make substr throw.
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

namespace {

// True when some existing step of `relative` under `root` is a symbolic link.
bool PassesThroughLink(const fs::path& root, const fs::path& relative) {
  fs::path at = root;
  for (const fs::path& step : relative) {
    at /= step;
    std::error_code ec;
    // symlink_status looks at the link itself; plain status would follow it and report the folder
    // behind it.
    const fs::file_status st = fs::symlink_status(at, ec);
    if (ec || !fs::exists(st)) return false;
    if (fs::is_symlink(st)) return true;
  }
  return false;
}

}  // namespace

bool ZipArchive::StreamTo(std::string_view name, const fs::path& target, std::string* error) const {
  fs::path temp = target;
  // += appends to the file name without a separator: "a.txt" becomes "a.txt.part" in the same
  // folder, which lets the rename stay on one file system.
  temp += ".part";
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  auto write = [&out](const char* data, size_t size) {
    out.write(data, static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
  };
  std::string readError;
  const bool read = out && ReadTo(name, write, &readError);
  // Closing flushes what is still buffered, and a failure there sets the stream state tested
  // below. It has to come before the rename, or a full disk could leave a short file under the
  // final name.
  out.close();
  std::error_code ec;
  if (read && out) fs::rename(temp, target, ec);
  if (!read || !out || ec) {
    fs::remove(temp, ec);
    SetError(error, read || readError == "stopped" ? "cannot write '" + target.string() + "'" : readError);
    return false;
  }
  return true;
}

bool ZipArchive::ExtractAll(const fs::path& folder, std::string* error,
                            const Progress& progress) const {
  for (const ZipEntry& e : entries_) {
    if (!IsSafeName(e.name)) {
      SetError(error, "refused: entry '" + e.name + "' would land outside the folder");
      return false;
    }
    if (e.symlink) {
      SetError(error, "refused: entry '" + e.name + "' is a symbolic link");
      return false;
    }
    if (PassesThroughLink(folder, fs::path(e.name))) {
      SetError(error, "refused: entry '" + e.name + "' passes through a symbolic link");
      return false;
    }
  }
  if (const std::string misfit = CheckFits(folder); !misfit.empty()) {
    SetError(error, "refused: " + misfit);
    return false;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    SetError(error, "cannot create '" + folder.string() + "': " + ec.message());
    return false;
  }
  // Unlike the checks above, a failure from here on leaves the entries already extracted in place.
  size_t done = 0;
  for (const ZipEntry& e : entries_) {
    // Joining an absolute path with / would replace folder entirely, so this line depends on
    // IsSafeName having rejected a leading slash.
    const fs::path target = folder / fs::path(e.name);
    if (e.directory) {
      fs::create_directories(target, ec);
      if (ec) {
        SetError(error, "cannot create '" + target.string() + "': " + ec.message());
        return false;
      }
    } else {
      fs::create_directories(target.parent_path(), ec);
      if (ec) {
        SetError(error, "cannot create '" + target.parent_path().string() + "': " + ec.message());
        return false;
      }
      if (!StreamTo(e.name, target, error)) return false;
    }
    ++done;
    if (progress) progress(done, entries_.size());
  }
  return true;
}

// ---- writing ----

ZipWriter& ZipWriter::Add(std::string name, std::string bytes, Encryption encryption,
                          std::string password) {
  items_.push_back({std::move(name), std::move(bytes), std::move(password), encryption});
  return *this;
}

ZipWriter& ZipWriter::AddDirectory(std::string name) {
  Item item;
  item.name = std::move(name);
  item.directory = true;
  items_.push_back(std::move(item));
  return *this;
}

ZipWriter& ZipWriter::AddSymlink(std::string name, std::string target) {
  Item item;
  item.name = std::move(name);
  item.bytes = std::move(target);
  item.symlink = true;
  items_.push_back(std::move(item));
  return *this;
}

bool ZipWriter::WriteTo(const fs::path& file, std::string* error) const {
  int code = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!zip) {
    SetError(error, "cannot create zip '" + file.string() + "': " + ErrorText(code));
    return false;
  }
  // Drops the whole archive at the first item that fails. The message is built first because
  // zip_discard frees the error it reads.
  auto fail = [&](const Item& item) {
    SetError(error, "cannot add '" + item.name + "': " + ArchiveError(zip));
    zip_discard(zip);
    return false;
  };
  for (const Item& item : items_) {
    zip_int64_t index;
    if (item.directory) {
      index = zip_dir_add(zip, item.name.c_str(), ZIP_FL_ENC_UTF_8);
      if (index < 0) return fail(item);
      continue;
    }
    // The source points at item.bytes without copying, and libzip reads it only in zip_close, so
    // items_ must stay untouched until then.
    zip_source_t* source = zip_source_buffer(zip, item.bytes.data(), item.bytes.size(), 0);
    if (!source) return fail(item);
    // ZIP_FL_OVERWRITE lets a repeated name replace the earlier entry instead of failing. On
    // success the archive owns the source; on failure it is freed here.
    index = zip_file_add(zip, item.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      return fail(item);
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (item.symlink &&
        zip_file_set_external_attributes(zip, at, 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16) != 0)
      return fail(item);
    if (item.encryption != Encryption::None) {
      const zip_uint16_t method =
          item.encryption == Encryption::Aes256 ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE;
      if (zip_file_set_encryption(zip, at, method, item.password.c_str()) != 0) return fail(item);
    }
  }
  // The data is compressed, encrypted and written only now. A failed close leaves the archive
  // open, so it still has to be discarded.
  if (zip_close(zip) != 0) {
    SetError(error, "cannot write zip '" + file.string() + "': " + ArchiveError(zip));
    zip_discard(zip);
    return false;
  }
  return true;
}

std::optional<std::string> ZipWriter::Finish(std::string* error) const {
  std::string name = (fs::temp_directory_path() / "qvzip-XXXXXX").string();
  // mkstemp replaces the X's inside name and creates the file, reserving the name; WriteTo then
  // opens it by path, so the descriptor can be closed.
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    SetError(error, "cannot create a temporary file");
    return std::nullopt;
  }
  close(fd);
  std::optional<std::string> bytes;
  if (WriteTo(name, error)) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
      SetError(error, "cannot read back the zip");
    else
      bytes = text.str();
  }
  std::error_code ignored;
  fs::remove(name, ignored);
  return bytes;
}

}  // namespace qvzip
