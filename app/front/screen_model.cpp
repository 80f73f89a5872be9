#include "app/front/screen_model.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace front {

namespace {
bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() > tail.size() && s.substr(s.size() - tail.size()) == tail;
}
}  // namespace

std::string NameInWords(std::string_view name) {
  for (std::string_view tail : {"(Clone)", "_UI Root", " UI Root", "UIRoot", "_UI"})
    if (EndsWith(name, tail)) name.remove_suffix(tail.size());
  for (std::string_view tail : {"Button", "Btn", "btn", "_btn", "Label", "Lab", "Lbl", "Input"})
    if (EndsWith(name, tail)) {
      name.remove_suffix(tail.size());
      break;
    }
  while (!name.empty() && (name.back() == '_' || name.back() == ' ')) name.remove_suffix(1);
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const unsigned char prev = i > 0 ? static_cast<unsigned char>(name[i - 1]) : 0;
    if (c == '_' || c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    // A word starts at a capital after a small letter, and at a run of digits.
    const bool starts = i > 0 && ((std::isupper(c) && std::islower(prev)) || (std::isdigit(c) && std::isalpha(prev)));
    if (starts && !out.empty() && out.back() != ' ') out += ' ';
    out += static_cast<char>(c);
  }
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

std::string FigureName(const std::vector<std::string_view>& upward) {
  // Words a window's makers give the label inside a holder that says what it shows.
  static constexpr std::string_view kSaysNothing[] = {"Name", "Num", "Number", "Value", "Text", "Count", "Label"};
  // A holder named by a figure of its own (a row "3" of a list) says no more.
  auto saysSomething = [](const std::string& words) {
    return std::any_of(words.begin(), words.end(), [](unsigned char c) { return std::isalpha(c); }) &&
           std::find(std::begin(kSaysNothing), std::end(kSaysNothing), words) == std::end(kSaysNothing);
  };
  for (std::string_view name : upward)
    if (std::string words = NameInWords(name); saysSomething(words)) return words;
  return upward.empty() ? std::string() : NameInWords(upward.front());
}

bool IsBareFigure(std::string_view text) {
  bool digit = false;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) digit = true;
    else if (!std::strchr("/.,:%+- x", c)) return false;
  }
  return digit;
}

}  // namespace front
