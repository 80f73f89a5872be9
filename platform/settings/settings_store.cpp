/*
 * Serves settings from a map in memory and mirrors changes into an SQLite table. Open checks the
 * database and loads its rows into the map; if that fails, it moves the file aside and tries once
 * more with a fresh one before settling for memory only. Put writes to the file first and changes
 * the map only when that worked. One mutex guards the map and the connection, and the methods
 * ending in Locked take no lock themselves, so their callers must hold it or, like the destructor,
 * be the sole user.
 */
#include "platform/settings/settings_store.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/engine/log.h"

namespace engine {
namespace {

// Finalizes a prepared statement when it goes out of scope.
class Statement {
 public:
  // A failed prepare leaves a null statement, so callers test the object before binding or
  // stepping.
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  // Finalizing a null statement does nothing, so a failed prepare needs no special case.
  ~Statement() { sqlite3_finalize(stmt_); }
  // A copy would finalize the same statement twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

  // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text, so the view need not
  // outlive this call.
  bool BindText(int index, std::string_view text) {
    // An empty view may have no data pointer, which SQLite would store as NULL.
    return sqlite3_bind_text64(stmt_, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8) == SQLITE_OK;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// The text is fetched before its size, because fetching may convert the value and change its
// length. Using the size keeps embedded zero bytes, and NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  const int size = sqlite3_column_bytes(stmt, column);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// Appends to the whole file name, so "settings.db" with "-wal" gives "settings.db-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
  return std::filesystem::path(file.string() + suffix);
}

// Renames the database and its journal files to the first free "<file>.badN";
// false when the database could not be moved.
bool MoveAside(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  std::filesystem::path target;
  for (int n = 0; n < 1000; ++n) {
    target = WithSuffix(file, n == 0 ? ".bad" : ".bad" + std::to_string(n));
    if (!std::filesystem::exists(target, ec)) break;
  }
  std::filesystem::rename(file, target, ec);
  if (ec) {
    Debug::LogError("SettingsStore: cannot move " + file.string() + " aside: " + ec.message());
    return false;
  }
  // The journal files take the new name too, for example "settings.db.bad1-wal". One left behind
  // could be taken by SQLite for the journal of the fresh database.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const auto companion = WithSuffix(file, suffix);
    if (std::filesystem::exists(companion, ec)) std::filesystem::rename(companion, WithSuffix(target, suffix), ec);
  }
  Debug::LogError("SettingsStore: moved the unreadable settings database to " + target.string());
  return true;
}

}  // namespace

SettingsStore::~SettingsStore() { CloseDbLocked(); }

SettingsStore& SettingsStore::Shared() {
  static SettingsStore store;
  return store;
}

bool SettingsStore::Open(const std::filesystem::path& folder) {
  std::lock_guard lock(mutex_);
  // The old connection and values go first, so settings from another folder never mix with the new
  // ones.
  CloseDbLocked();
  values_.clear();
  std::error_code ec;
  // An error here is not checked, since a missing folder makes the open below fail.
  std::filesystem::create_directories(folder, ec);
  file_ = folder / kFileName;

  if (OpenFileLocked(file_) && LoadLocked()) return true;
  // A failed attempt may leave an open connection and some rows already loaded. Both are dropped
  // before the file is renamed and opened again.
  CloseDbLocked();
  values_.clear();
  if (!MoveAside(file_)) {
    Debug::LogError("SettingsStore: settings are kept in memory only");
    return false;
  }
  if (OpenFileLocked(file_) && LoadLocked()) return true;
  CloseDbLocked();
  values_.clear();
  Debug::LogError("SettingsStore: settings are kept in memory only");
  return false;
}

void SettingsStore::Close() {
  std::lock_guard lock(mutex_);
  CloseDbLocked();
  values_.clear();
}

bool SettingsStore::IsOpen() const {
  std::lock_guard lock(mutex_);
  return db_ != nullptr;
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // No conversion between kinds: a key written with SetFloat gives the fallback here, even if it
  // holds 2.0.
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : fallback;
}

// Returns a copy, so the result stays valid after the lock is released and the key is changed.
std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(fallback);
}

bool SettingsStore::SetInt(std::string_view key, int value) { return Put(key, Value(value)); }
bool SettingsStore::SetFloat(std::string_view key, float value) {
  // SQLite stores NaN as NULL, which LoadLocked would skip after a restart.
  if (std::isnan(value)) {
    Debug::LogError("SettingsStore: refused to write NaN under key " + std::string(key));
    return false;
  }
  return Put(key, Value(value));
}
bool SettingsStore::SetString(std::string_view key, std::string_view value) {
  return Put(key, Value(std::string(value)));
}

bool SettingsStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  if (!db_) return;
  Statement stmt(db_, "DELETE FROM settings WHERE key = ?1");
  if (!stmt || !stmt.BindText(1, key) || sqlite3_step(stmt.get()) != SQLITE_DONE)
    Debug::LogError("SettingsStore: cannot delete key " + std::string(key) + ": " + sqlite3_errmsg(db_));
}

void SettingsStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  if (db_ && !ExecLocked("DELETE FROM settings"))
    Debug::LogError(std::string("SettingsStore: cannot delete all keys: ") + sqlite3_errmsg(db_));
}

bool SettingsStore::Put(std::string_view key, Value value) {
  if (key.empty()) {
    Debug::LogError("SettingsStore: refused a write under an empty key");
    return false;
  }
  std::lock_guard lock(mutex_);
  if (db_) {
    // The key is the primary key, so a second write replaces the row, even when the new value is
    // of another kind.
    Statement stmt(db_, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)");
    bool ok = stmt && stmt.BindText(1, key);
    if (ok) {
      // Each kind is bound as its own SQLite type, and the value column declares none, so nothing
      // is converted. That lets LoadLocked tell a float 2.0 from an int 2.
      if (const int* i = std::get_if<int>(&value))
        ok = sqlite3_bind_int(stmt.get(), 2, *i) == SQLITE_OK;
      else if (const float* f = std::get_if<float>(&value))
        ok = sqlite3_bind_double(stmt.get(), 2, static_cast<double>(*f)) == SQLITE_OK;
      else
        ok = stmt.BindText(2, std::get<std::string>(value));
    }
    // Not kept in the file: refused, so that memory never holds what a
    // restart would lose. The value is not logged: some keys hold protected
    // secrets.
    if (!ok || sqlite3_step(stmt.get()) != SQLITE_DONE) {
      Debug::LogError("SettingsStore: cannot write key " + std::string(key) + ": " + sqlite3_errmsg(db_));
      return false;
    }
  }
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
  return true;
}

bool SettingsStore::OpenFileLocked(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    Debug::LogError("SettingsStore: cannot open " + file.string() + ": " +
                    (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    // SQLite can return a handle even when opening fails, and it still has to be closed; closing
    // null does nothing.
    sqlite3_close(db);
    return false;
  }
  // Stored before the checks below, so on a later failure the connection stays in db_ and Open
  // must close it.
  db_ = db;
  if (!ExecLocked("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value)")) {
    Debug::LogError("SettingsStore: cannot read " + file.string() + ": " + sqlite3_errmsg(db_));
    return false;
  }
  // A sound database answers with a single row "ok". The statement is finalized on return, before
  // Open can close the connection, which sqlite3_close would refuse while a statement is alive.
  Statement check(db_, "PRAGMA quick_check");
  if (!check || sqlite3_step(check.get()) != SQLITE_ROW || ColumnText(check.get(), 0) != "ok") {
    Debug::LogError("SettingsStore: " + file.string() + " is damaged");
    return false;
  }
  return true;
}

// Fills values_ row by row. In the switch, continue moves on to the next row, while break leads to
// the warning that the row was skipped.
bool SettingsStore::LoadLocked() {
  Statement stmt(db_, "SELECT key, value FROM settings");
  if (!stmt) {
    Debug::LogError("SettingsStore: cannot read " + file_.string() + ": " + sqlite3_errmsg(db_));
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    std::string key = ColumnText(stmt.get(), 0);
    sqlite3_stmt* s = stmt.get();
    switch (sqlite3_column_type(s, 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(s, 1);
        // SQLite integers have 64 bits, so a value such as 3000000000 does not fit an int and is
        // skipped, not cut short.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          values_[key] = static_cast<int>(v);
          continue;
        }
        break;
      }
      case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(s, 1);
        // Infinity passes because a float can hold it. A finite value beyond the float range, such
        // as 1e39, is skipped because converting it would be undefined.
        if (!std::isfinite(v) || std::fabs(v) <= FLT_MAX) {
          values_[key] = static_cast<float>(v);
          continue;
        }
        break;
      }
      case SQLITE_TEXT:
        values_[key] = ColumnText(s, 1);
        continue;
      default:
        break;
    }
    Debug::LogWarning("SettingsStore: skipped key " + key + " with a value of no known kind");
  }
  // The loop also ends on a read error, so anything but SQLITE_DONE means the map may be
  // incomplete and Open discards it.
  if (rc != SQLITE_DONE) {
    Debug::LogError("SettingsStore: cannot read " + file_.string() + ": " + sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

// Clearing the pointer makes a second close harmless and marks the store as memory only.
void SettingsStore::CloseDbLocked() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool SettingsStore::ExecLocked(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace engine
