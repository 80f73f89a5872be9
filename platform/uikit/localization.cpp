#include "platform/uikit/localization.h"

#include "platform/engine/log.h"
#include "platform/engine/seam_probe.h"

namespace uikit {

namespace {

struct State {
  std::map<std::string, Localization::Dictionary, std::less<>> languages;
  std::string current;
  Localization::LoadFunction loader;
  Callbacks<> onLocalize;
  std::uint64_t revision = 0;
};

State& S() {
  static auto* state = new State();
  return *state;
}

std::string_view Trim(std::string_view s) {
  const char* ws = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

const Localization::Dictionary* Current() {
  auto it = S().languages.find(S().current);
  return it == S().languages.end() ? nullptr : &it->second;
}

}  // namespace

// The key is trimmed of white space; the value is everything after the "="
// up to the line break ("\n" or "\r\n"), its spaces kept, but for the one
// blank that pads a padded separator ("KEY = value").
Localization::Dictionary Localization::ReadDictionary(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  Dictionary out;
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    // The value keeps its spaces: texts are joined to numbers and other texts.
    std::string_view value = line.substr(eq + 1);
    if (value.ends_with('\r')) value.remove_suffix(1);
    // "KEY = value": a blank before the "=" pads it, and one blank after it too.
    if (eq > 0 && (line[eq - 1] == ' ' || line[eq - 1] == '\t') && (value.starts_with(' ') || value.starts_with('\t')))
      value.remove_prefix(1);
    out.insert_or_assign(std::string(key), std::string(value));
  }
  return out;
}

void Localization::Set(std::string language, Dictionary dictionary) {
  bool isCurrent = language == S().current;
  ++S().revision;
  S().languages.insert_or_assign(std::move(language), std::move(dictionary));
  if (isCurrent) S().onLocalize.Invoke();
}

// Whether the slot is filled, for the assembly check.
[[maybe_unused]] const bool kSetLoadFunctionProbe =
    engine::SeamProbes::Register("Localization::SetLoadFunction", [] { return static_cast<bool>(S().loader); });

void Localization::SetLoadFunction(LoadFunction loader) { S().loader = std::move(loader); }

const std::string& Localization::language() { return S().current; }

bool Localization::HasLanguage(std::string_view language) {
  return S().languages.find(language) != S().languages.end();
}

void Localization::set_language(std::string_view language) {
  if (!HasLanguage(language)) {
    std::optional<std::string> bytes;
    if (S().loader) bytes = S().loader(language);
    if (!bytes) {
      engine::Debug::LogError("Localization: no texts for language \"" + std::string(language) + "\"");
      return;
    }
    S().languages.insert_or_assign(std::string(language), ReadDictionary(*bytes));
  }
  S().current = std::string(language);
  ++S().revision;
  S().onLocalize.Invoke();
}

std::string Localization::Get(std::string_view key) {
  if (const Dictionary* dict = Current())
    if (auto it = dict->find(key); it != dict->end()) return it->second;
  return std::string(key);
}

bool Localization::Exists(std::string_view key) {
  const Dictionary* dict = Current();
  return dict && dict->find(key) != dict->end();
}

const Localization::Dictionary& Localization::Texts() {
  static const Dictionary none;
  const Dictionary* dict = Current();
  return dict ? *dict : none;
}

Callbacks<>& Localization::onLocalize() { return S().onLocalize; }

std::uint64_t Localization::Revision() { return S().revision; }

void Localization::Reset() {
  S().languages.clear();
  S().current.clear();
  S().loader = nullptr;
  S().onLocalize.Clear();
  ++S().revision;
}

}  // namespace uikit
