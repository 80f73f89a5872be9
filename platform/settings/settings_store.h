#pragma once
// The engine's persistent key-value store: int, float and string values by
// key, written through to an SQLite database ("settings.db") in a folder.
//
// Values live in memory and every change is written to the file at once, so
// the store also works unopened (memory only, e.g. in tests). An unset int
// reads 0, an unset float 0.0, an unset string empty; reading a key with a
// getter of another type gives the default too. Open replaces what is in
// memory with the file's contents. A database that cannot be read is moved
// aside (renamed "settings.db.bad", "settings.db.bad1", ...) and a fresh one
// is started; if even that fails the store stays memory only. Thread-safe.

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";

  SettingsStore() = default;
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The process-wide store, opened at start-up with the data folder.
  static SettingsStore& Shared();

  // Opens (creating it if needed) the database in `folder`; true when the
  // file backs the store. Closes any database opened before.
  bool Open(const std::filesystem::path& folder);
  // Closes the database and forgets all values.
  void Close();
  bool IsOpen() const;

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;

  // True when the value is kept. A write the store could not give back the
  // same after a restart (an empty key, a NaN, a failed write to the file) is
  // refused at once with a logged error, leaving the value before it.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

 private:
  using Value = std::variant<int, float, std::string>;

  bool Put(std::string_view key, Value value);
  bool OpenFileLocked(const std::filesystem::path& file);
  bool LoadLocked();
  void CloseDbLocked();
  bool ExecLocked(const char* sql);

  mutable std::mutex mutex_;
  std::map<std::string, Value, std::less<>> values_;
  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
};

}  // namespace engine
