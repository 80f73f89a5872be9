/*
 * F_Create stores the penalty in a static counter and then instantiates the tip. Awake finds the
 * labels and the confirm button, and Start sets the title and starts a coroutine that lowers the
 * counter and rewrites the text once a second. The tip stays open at 0 until the button destroys
 * it.
 */
#include "client/pvp/realtime/royal/qv_ui_royal_tips.h"

#include <fmt/format.h>

#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace {

constexpr const char* kOwner = "QVUIRoyalTips";

uikit::UILabel* LabelAt(engine::GameObject* root, const char* path) {
  engine::GameObject* go = root->Find(path);
  if (!go) engine::Debug::LogWarning(fmt::format("{}: the tip has no \"{}\"", kOwner, path));
  // Null also when the node exists but carries no label, and that case is not logged. The users of
  // both labels check for null.
  return go ? go->GetComponent<uikit::UILabel>() : nullptr;
}

}  // namespace

QVUIRoyalTips* QVUIRoyalTips::F_Create(int32_t seconds) {
  // Set before the asset is instantiated, so the countdown finds its start value whenever Start
  // runs.
  m_LimitTime = seconds;
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, kOwner);
  if (!go) return nullptr;
  go->transform().SetPosition({0, 1000, 0});
  auto* tips = go->GetComponent<QVUIRoyalTips>();
  // The component is added only when the asset does not bring its own.
  return tips ? tips : go->AddComponent<QVUIRoyalTips>();
}

void QVUIRoyalTips::Awake() {
  m_TipsTitle = LabelAt(gameObject(), "Title/TitleLabel");
  m_Content = LabelAt(gameObject(), "ContentLabel");
  if (engine::GameObject* confirm = gameObject()->Find("TwoButtonPanel/ConfirmButton"))
    qvui::OnClick(confirm, [this](engine::GameObject*) { OnClickDelete(); });
  else
    engine::Debug::LogWarning(fmt::format("{}: the tip has no confirm button", kOwner));
}

void QVUIRoyalTips::Start() {
  if (m_TipsTitle) m_TipsTitle->set_text(uikit::Localization::Get("TIP"));
  StartCoroutine("CountDown", CountDown());
}

void QVUIRoyalTips::OnClickDelete() { engine::Destroy(gameObject()); }

void QVUIRoyalTips::ShowLeft() {
  if (m_Content) m_Content->set_text(uikit::Localization::Format("ROYAL_ESCAPE_TIPS", m_LimitTime));
}

engine::Routine QVUIRoyalTips::CountDown() {
  // The first value shown is the server's time minus one; 0 is the last.
  do {
    // From 3 the texts are 2, 1 and 0, one second apart. From 0 the body still runs once and shows
    // 0.
    if (m_LimitTime > 0) --m_LimitTime;
    ShowLeft();
    co_await engine::WaitForSeconds(1);
  } while (m_LimitTime >= 1);
}
