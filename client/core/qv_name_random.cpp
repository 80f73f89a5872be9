/*
 * The shared instance reads its table on the first request and keeps it until reset. Loading drops
 * short rows so that drawing can index both parts of a row unchecked. Drawing gives up after a
 * fixed number of tries, so a table that cannot yield a name ends in no result instead of an
 * endless loop.
 */
#include "client/core/qv_name_random.h"

#include <fmt/format.h>

#include "client/core/qv_file_utils.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"

namespace {

constexpr const char* kNameFile = "/Xml/RandomName/random_name.csv";
constexpr int kAttempts = 1000;
constexpr size_t kMaxLength = 19;  // UTF-16 units, exclusive

// Length in UTF-16 code units of UTF-8 text (4-byte sequences count two).
size_t Utf16Length(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) {
    // Continuation bytes (10xxxxxx) add nothing, so a character is counted once, by its lead byte:
    // a 3-byte one is one unit.
    if ((c & 0xC0) == 0x80) continue;
    n += c >= 0xF0 ? 2 : 1;
  }
  return n;
}

}  // namespace

QVNameRandom*& QVNameRandom::Self() {
  static QVNameRandom* m_self = nullptr;
  return m_self;
}

QVNameRandom* QVNameRandom::SharedInstance() {
  if (!Self()) {
    Self() = new QVNameRandom();
    Self()->LoadData();
  }
  return Self();
}

void QVNameRandom::ResetForTests() {
  delete Self();
  Self() = nullptr;
}

void QVNameRandom::LoadData() {
  QVFileUtils::Rows rows;
  QVFileUtils::ReadCSVFile(rows, kNameFile);
  size_t skipped = 0;
  for (auto& row : rows) {
    if (row.size() < 2) {
      ++skipped;
      continue;
    }
    m_randNameList.push_back(std::move(row));
  }
  if (skipped)
    engine::Debug::LogWarning(
        fmt::format("QVNameRandom: {} rows of {} have fewer than two parts", skipped, kNameFile));
}

std::optional<std::string> QVNameRandom::GetRandName(const std::string& oldName) const {
  const int n = static_cast<int>(m_randNameList.size());
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int a = n > 0 ? engine::Random::Range(0, n) : 0;
    const int b = n > 0 ? engine::Random::Range(0, n) : 0;
    // With no rows or just one, both indices are 0 on every try, so an empty list is never indexed
    // and the result is nullopt.
    if (a == b) continue;
    std::string candidate = m_randNameList[a][0] + m_randNameList[b][1];
    if (oldName.empty()) return candidate;
    if (candidate == oldName || Utf16Length(candidate) >= kMaxLength) continue;
    return candidate;
  }
  return std::nullopt;
}
