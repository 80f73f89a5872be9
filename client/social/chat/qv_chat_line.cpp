/*
 * Turns a message into positioned labels and face sprites. ShownText and LinkTapBox prepare world
 * messages and links; set_text then puts the sender's name in front, cuts the text into segments
 * with ParseSymbol and draws them in order. The drawing methods share one cursor, positionX and
 * m_extraLines, so the segments must be drawn from left to right after a Reset. Reset also moves
 * the pieces in use to the caches, from which the next text takes them before new ones are made.
 */
#include "client/social/chat/qv_chat_line.h"

#include <algorithm>

#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/text_metrics.h"
#include "platform/uikit/touch.h"

namespace QVChatText {

// Empty parts are kept, so "a++b" gives three parts and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t from = 0;
  while (true) {
    const size_t at = text.find(sep, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

namespace {

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::string ShownText(const std::string& chatStr, int32_t msgType, RowClass rowClass) {
  if (msgType != 1 && msgType != 2) return uikit::EscapeMarkup(chatStr);
  if (chatStr.empty()) return {};
  const std::vector<std::string> parts = Split(chatStr, '+');
  // The class part must be exactly "1" or "2"; parts after the third are ignored.
  if (parts.size() < 3 || (parts[2] != "1" && parts[2] != "2")) return {};
  const bool window = rowClass == RowClass::ChatWindow;
  const bool first = parts[2] == "1";
  const char* tag = msgType == 1 ? (first ? (window ? "[u][FC8C07FF]" : "[u][FC8C07EE]") : "[u][FF0000FF]")
                                 : (first ? "[u][FF00E6FF]" : (window ? "[u][FC8C07FF]" : "[u][FC8C07EE]"));
  // The parts are escaped one by one before joining, so only the tags added here act as markup.
  return uikit::EscapeMarkup(parts[0]) + tag + uikit::EscapeMarkup(parts[1]) + "[-][/u]";
}

int LinkNameLength(const std::string& chatStr) {
  const std::vector<std::string> parts = Split(chatStr, '+');
  return parts.size() < 3 ? 0 : static_cast<int>(Utf8Length(parts[1]));
}

TapBox LinkTapBox(const std::string& chatStr) {
  const int n = LinkNameLength(chatStr);
  // Names of up to five characters share the smallest box, 90 wide around -120. Each further
  // character adds 30 to the width and 15 to the centre, which keeps the left edge at -165: eight
  // characters give width 180 around -75.
  const int c = n > 5 ? n - 5 : 0;
  return {15.0f * c - 120.0f, 30.0f * c + 90.0f};
}

}  // namespace QVChatText

// Must run before set_text: with FaceNames empty, face tokens are drawn as plain text.
void QVChatLine::LoadFaceNames() {
  FaceNames.clear();
  for (int i = 0; i < kFaceCount; ++i) FaceNames.push_back(uikit::Localization::Get("FACE_" + std::to_string(i)));
}

void QVChatLine::ParseSymbol(std::string_view text, const std::vector<std::string>& faceNames,
                             std::vector<LabelType>& out) {
  if (text.empty()) return;
  size_t from = 0;
  while (from < text.size()) {
    // The shortest brace pair with no line break between the braces.
    size_t open = text.find('{', from), close = std::string_view::npos;
    while (open != std::string_view::npos) {
      // A line break before the closing brace rules out this opening brace, and the search goes on
      // behind the break. The skipped part stays in the text segment, so "a {b\nc} {}" gives "a
      // {b\nc} " and "{}".
      const size_t end = text.find_first_of("}\n\r", open + 1);
      if (end == std::string_view::npos) {
        open = std::string_view::npos;
        break;
      }
      if (text[end] == '}') {
        close = end;
        break;
      }
      open = text.find('{', end + 1);
    }
    if (open == std::string_view::npos) break;
    if (open > from) out.push_back({std::string(text.substr(from, open - from)), InfoType::Text});
    const std::string token(text.substr(open, close - open + 1));
    // The token keeps its braces for the comparison, so the face names must contain them too.
    const bool face = std::find(faceNames.begin(), faceNames.end(), token) != faceNames.end();
    out.push_back({token, face ? InfoType::Face : InfoType::Text});
    from = close + 1;
  }
  if (from < text.size()) out.push_back({std::string(text.substr(from)), InfoType::Text});
}

int QVChatLine::lineHeight() const {
  const uikit::UILabel* label = Label ? Label->GetComponent<uikit::UILabel>() : nullptr;
  // Spacing below 4 counts as 4: font size 20 without spacing gives 24.
  return label ? label->fontSize + std::max(label->spacingY, 4) : 24;
}

void QVChatLine::ContinueLine() {
  positionX = labelNameWidth + 12;
  ++m_extraLines;
}

// Pieces are hidden and cached rather than destroyed. m_chatLabelList is left alone because it
// lists the pieces created, in use or not. labelNameWidth must return to 0, or the next name would
// not set the indent.
void QVChatLine::Reset() {
  labelNameWidth = 0;
  positionX = 10;
  positionY = -10;
  m_extraLines = 0;
  for (auto& l : labelCur) {
    if (l) l->SetActive(false);
    labelCaches.push_back(l);
  }
  labelCur.clear();
  for (auto& f : faceCur) {
    if (f) f->SetActive(false);
    faceCaches.push_back(f);
  }
  faceCur.clear();
}

void QVChatLine::set_text(std::string text) {
  m_text = std::move(text);
  Reset();
  const bool window = rowClass() == QVChatText::RowClass::ChatWindow;
  // The height is read once, before any growth. Reading it again later would add the extra lines
  // of an earlier text to those of the new one.
  if (window && back && m_backBaseHeight < 0)
    if (auto* sprite = back->GetComponent<uikit::UISprite>()) m_backBaseHeight = sprite->height;
  // The name goes first because the first label drawn sets the indent for continued lines.
  std::vector<LabelType> list{{nameColor + uikit::EscapeMarkup(nameText) + " : [-]", InfoType::Text}};
  ParseSymbol(m_text, FaceNames, list);
  ShowSymbol(list);
  if (window && back) {
    if (auto* sprite = back->GetComponent<uikit::UISprite>(); sprite && m_backBaseHeight >= 0)
      sprite->height = m_backBaseHeight + m_extraLines * lineHeight();
    uikit::ResizeCollider(back.Get());
  }
}

void QVChatLine::ShowSymbol(const std::vector<LabelType>& list) {
  for (const LabelType& s : list) {
    if (s.type == InfoType::Face) CreateFace(s.info);
    else CreateTextLabel(s.info);
  }
}

void QVChatLine::CreateTextLabel(const std::string& text) {
  if (!Label || !m_contextNode) return;
  const bool window = rowClass() == QVChatText::RowClass::ChatWindow;
  std::string piece = text;
  // One label per line: the first at the cursor, each continued line at the
  // indent one line further down.
  while (true) {
    engine::GameObject* go = nullptr;
    // Cached handles whose object is gone are dropped until a live one turns up.
    while (!labelCaches.empty() && !go) {
      go = labelCaches.front().Get();
      labelCaches.erase(labelCaches.begin());
    }
    if (go) {
      go->SetActive(true);
    } else {
      go = engine::Instantiate(Label.Get(), m_contextNode.Get());
      if (!go) return;
      go->SetActive(true);
      go->transform().localScale = engine::Vector3::one();
      m_chatLabelList.emplace_back(go);
    }
    if (window && !m_chatLabelList.empty() && m_chatLabelList.front()) m_chatLabelList.front()->SetActive(false);
    auto* label = go->GetComponent<uikit::UILabel>();
    if (!label) return;
    std::string wrapped;
    // Wraps to what is left of the current line, but only the first wrapped line is used; the rest
    // goes round the loop again with the width available from the indent.
    uikit::WrapText(piece, {label->fontSize, MaxLineWidth - positionX, 10000, 10000, label->spacingY, true}, wrapped);
    const size_t cut = wrapped.find('\n');
    label->set_text(infoColor + wrapped.substr(0, cut) + "[-]");
    uikit::ResizeToText(*label);
    const float y = (window ? static_cast<float>(positionY) : 12.0f) - static_cast<float>(m_extraLines * lineHeight());
    go->transform().localPosition = {static_cast<float>(positionX), y, 0};
    positionX += label->width;
    labelCur.emplace_back(go);
    if (labelNameWidth == 0) labelNameWidth = label->width;
    if (cut == std::string::npos) return;
    piece = wrapped.substr(cut + 1);
    // These breaks were made for the old width, so the rest is joined before it is wrapped again.
    std::erase(piece, '\n');
    if (piece.empty()) return;
    ContinueLine();
  }
}

void QVChatLine::CreateFace(const std::string& token) {
  if (std::find(FaceNames.begin(), FaceNames.end(), token) == FaceNames.end()) {
    CreateTextLabel(token);
    return;
  }
  if (!FaceTemplate || !m_contextNode) return;
  engine::GameObject* go = nullptr;
  while (!faceCaches.empty() && !go) {
    go = faceCaches.front().Get();
    faceCaches.erase(faceCaches.begin());
  }
  if (go) {
    go->SetActive(true);
  } else {
    go = engine::Instantiate(FaceTemplate.Get(), m_contextNode.Get());
    if (!go) return;
    go->SetActive(true);
    // Faces are listed with the labels, so that code measuring the row through m_chatLabelList
    // counts them as well.
    m_chatLabelList.emplace_back(go);
  }
  auto* sprite = go->GetComponent<uikit::UISprite>();
  const int width = sprite ? sprite->width : 0;
  if (sprite) sprite->set_spriteName(token);
  // A face cannot be split, so it moves down whole: at x 520 with width 30 it would end at 550,
  // past a limit of 540.
  if (MaxLineWidth < positionX + width) ContinueLine();
  const bool window = rowClass() == QVChatText::RowClass::ChatWindow;
  const float y = (window ? -6.0f : 15.0f) - static_cast<float>(m_extraLines * lineHeight());
  go->transform().localPosition = {static_cast<float>(positionX), y, 0};
  positionX += width;
  if (!window) {
    go->transform().localScale = {0.9f, 0.9f, 0};
    if (auto* box = go->GetComponent<uikit::BoxCollider>()) box->set_enabled(false);
  }
  faceCur.emplace_back(go);
}
