/*
 * Drives one dialog with three input groups, of which one is visible at a time. Create finds or
 * builds the instance and hands over to Show, which stores the mode and ring id and prepares the
 * fields. A later tap on confirm reads that stored mode to choose the request and its inputs, so
 * the two functions must agree on each mode. Closing only hides the object; m_self stays set and
 * the next Create reuses it.
 */
#include "client/social/interaction/qv_arena_handle_window.h"

#include <algorithm>
#include <charconv>

#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {
// Applied when confirming, not while typing: an entry of 250 stays visible but is sent as 100.
constexpr int32_t kLevelCap = 100;

// A missing input field reads as empty text, which ParseNumber then turns into 0.
std::string Text(const engine::Handle<uikit::UIInput>& in) { return in ? in->value() : std::string(); }
void SetText(const engine::Handle<uikit::UIInput>& in, std::string text) {
  if (in) in->set_value(std::move(text));
}
using qvui::Show;
}  // namespace

// Accepts the text only if the conversion succeeds and uses up each character. "12" gives 12,
// while "12a", " 12", "+12", an empty text and a number too large for 32 bits all give 0. A
// leading minus is accepted.
int32_t QVArenaHandleWindow::ParseNumber(const std::string& text) {
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Returns null when the asset can't be instantiated, so callers have to check the result.
QVArenaHandleWindow* QVArenaHandleWindow::Create(HandleType type, int32_t ringId, bool needPassWord) {
  QVArenaHandleWindow* dialog = m_self;
  if (!dialog) {
    engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVArenaHandleWindow");
    if (!go) return nullptr;
    go->transform().localPosition = {0, 3000, 0};
    go->transform().localScale = {1, 1, 1};
    // The component is added only if the layout does not already carry it, which avoids two on one
    // object.
    dialog = go->GetComponent<QVArenaHandleWindow>();
    if (!dialog) dialog = go->AddComponent<QVArenaHandleWindow>();
  }
  // Runs for a reused dialog too, so a call while one is open switches its mode instead of
  // stacking a second.
  dialog->Show(type, ringId, needPassWord);
  return dialog;
}

// Registers the instance and collects the parts by layout path. The paths must match the asset, as
// Show and the confirm handler work through these handles.
void QVArenaHandleWindow::Awake() {
  m_self = this;
  engine::GameObject* r = gameObject();
  createGroup = r->Find("Panel/CreateGroup");
  searchGroup = r->Find("Panel/SearchGroup");
  enterGroup = r->Find("Panel/EnterGroup");
  titleLabel = qvui::Part<uikit::UILabel>(r, "Panel/Title", "QVArenaHandleWindow");
  inputTIpsLabel = qvui::Part<uikit::UILabel>(r, "Panel/EnterGroup/Tips", "QVArenaHandleWindow");
  minLevelInput = qvui::Part<uikit::UIInput>(r, "Panel/CreateGroup/MinLevel", "QVArenaHandleWindow");
  maxLevelInput = qvui::Part<uikit::UIInput>(r, "Panel/CreateGroup/MaxLevel", "QVArenaHandleWindow");
  passwordInput = qvui::Part<uikit::UIInput>(r, "Panel/CreateGroup/Password", "QVArenaHandleWindow");
  arenaNameInput = qvui::Part<uikit::UIInput>(r, "Panel/CreateGroup/Name", "QVArenaHandleWindow");
  searchNumberInput = qvui::Part<uikit::UIInput>(r, "Panel/SearchGroup/Number", "QVArenaHandleWindow");
  enterNumberInput = qvui::Part<uikit::UIInput>(r, "Panel/EnterGroup/Number", "QVArenaHandleWindow");
  enterPasswordInput = qvui::Part<uikit::UIInput>(r, "Panel/EnterGroup/Password", "QVArenaHandleWindow");
  auto bind = [r](const char* path, std::function<void()> fn) {
    qvui::OnClick(r, path, "QVArenaHandleWindow", std::move(fn));
    return engine::Handle<uikit::UIButton>(qvui::Get<uikit::UIButton>(r, path));
  };
  comfirmBtn = bind("Panel/ConfirmBtn", [this] { OnClickComfirmBtn(); });
  cancelBtn = bind("Panel/CancelBtn", [this] { CloseWindow(); });
  bgCloseBtn = bind("Bg", [this] { CloseWindow(); });
}

// The comparison keeps a dialog that is being destroyed from clearing the pointer to another
// instance that has since registered.
void QVArenaHandleWindow::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

void QVArenaHandleWindow::Show(HandleType type, int32_t ringId, bool needPassWord) {
  m_HandleType = type;
  m_RingId = ringId;
  // All groups are hidden first, because a reused dialog still shows the one from its last mode.
  qvui::Show(createGroup, false);
  qvui::Show(searchGroup, false);
  qvui::Show(enterGroup, false);
  std::string title;
  switch (type) {
    case HandleType::Search:
      qvui::Show(searchGroup, true);
      SetText(searchNumberInput, "");
      title = uikit::Localization::Get("ARENA_FIGHT_SEACH");
      break;
    case HandleType::Enter:
      qvui::Show(enterGroup, true);
      title = uikit::Localization::Get("ARENA_FIGHT_ENTER");
      SetText(enterNumberInput, std::to_string(ringId));
      if (inputTIpsLabel) inputTIpsLabel->gameObject()->SetActive(needPassWord);
      if (needPassWord) SetText(enterPasswordInput, "");
      // Without a password the field stays visible, but its collider is off, so it takes no
      // touches.
      if (enterPasswordInput)
        if (auto* c = enterPasswordInput->gameObject()->GetComponent<uikit::BoxCollider>()) c->set_enabled(needPassWord);
      break;
    case HandleType::Create:
      qvui::Show(createGroup, true);
      title = uikit::Localization::Get("ARENA_FIGHT_CREATE");
      SetText(minLevelInput, "0");
      SetText(maxLevelInput, "100");
      SetText(passwordInput, "");
      break;
  }
  if (titleLabel) titleLabel->set_text(title);
  gameObject()->SetActive(true);
}

void QVArenaHandleWindow::CloseWindow() { gameObject()->SetActive(false); }

// Sends one request for the current mode and leaves the dialog open; nothing here waits for the
// answer.
void QVArenaHandleWindow::OnClickComfirmBtn() {
  switch (m_HandleType) {
    case HandleType::Create:
      QVInteractionDataMgr::SendCreateArenaMessage(std::min(ParseNumber(Text(minLevelInput)), kLevelCap),
                                                   std::min(ParseNumber(Text(maxLevelInput)), kLevelCap),
                                                   Text(passwordInput), Text(arenaNameInput));
      return;
    case HandleType::Enter:
      // The ring id comes from Show, not from the number field, so editing the displayed number
      // does not change which ring is entered.
      QVInteractionDataMgr::SendEnterArenaMessage(m_RingId, Text(enterPasswordInput));
      return;
    case HandleType::Search:
      QVInteractionDataMgr::SendSearchRingMessage(ParseNumber(Text(searchNumberInput)));
      return;
  }
}
