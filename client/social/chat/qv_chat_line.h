#pragma once
// One chat line drawn as pieces (text labels and face sprites) from left to
// right, wrapped at MaxLineWidth: the chat window's row (QVChatTextItem) and
// the city ticker's row (QVCityLastChatItem) share it. The text given is
// markup already made safe (other players' text escaped, the client's own
// link tags kept); face tokens are the 32 "FACE_n" texts in braces. Pieces
// that do not fit the first line continue at the indent one line further
// down, and the row's background grows by those lines. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

namespace QVChatText {

enum class RowClass { ChatWindow, CityTicker };

// The shown text of a world message: a link ("lead+name+class" with
// msgType 1 or 2) becomes the escaped lead, the row class's colour tag, the
// escaped name and "[-][/u]"; a malformed link shows nothing; any other
// message its escaped text.
std::string ShownText(const std::string& chatStr, int32_t msgType, RowClass rowClass);
// The characters of a link's name part; 0 when the text has fewer than
// three parts.
int LinkNameLength(const std::string& chatStr);
// The chat window's tap box of a link: centre x and width.
struct TapBox {
  float centerX = 0, width = 0;
};
TapBox LinkTapBox(const std::string& chatStr);
std::vector<std::string> Split(const std::string& text, char sep);

}  // namespace QVChatText

class QVChatLine : public engine::Component {
 public:
  enum class InfoType { Text = 0, Face = 1 };
  // The face tokens are the texts "FACE_0" to "FACE_31".
  static constexpr int kFaceCount = 32;
  struct LabelType {
    std::string info;
    InfoType type = InfoType::Text;
    friend bool operator==(const LabelType&, const LabelType&) = default;
  };

  int32_t MaxLineWidth = 540;
  int32_t positionX = 10;
  int32_t positionY = -10;
  int32_t labelNameWidth = 0;
  std::string infoColor = "[FFFFFFFF]";
  std::string nameColor = "[FFD700FF]";
  std::string nameText;
  std::vector<std::string> FaceNames;
  engine::Handle<engine::GameObject> Label;
  engine::Handle<engine::GameObject> FaceTemplate;
  engine::Handle<engine::GameObject> m_contextNode;
  engine::Handle<engine::GameObject> back;  // the row's background (chat window rows)
  std::vector<engine::Handle<engine::GameObject>> m_chatLabelList;
  std::vector<engine::Handle<engine::GameObject>> labelCur, labelCaches, faceCur, faceCaches;

  const std::string& text() const { return m_text; }
  void set_text(std::string text);
  void Reset();
  // The segments of a text, appended to `out` (the tokens "\{.*?\}" without
  // line breaks are faces when one of `faceNames`, else text).
  static void ParseSymbol(std::string_view text, const std::vector<std::string>& faceNames,
                          std::vector<LabelType>& out);
  void LoadFaceNames();
  // Lines the continued pieces moved down.
  int extraLines() const { return m_extraLines; }

 protected:
  virtual QVChatText::RowClass rowClass() const = 0;
  // One piece per segment, in order.
  void ShowSymbol(const std::vector<LabelType>& list);
  void CreateTextLabel(const std::string& text);
  void CreateFace(const std::string& token);

 private:
  void ContinueLine();
  int lineHeight() const;

  std::string m_text;
  int m_extraLines = 0;
  int m_backBaseHeight = -1;
};
