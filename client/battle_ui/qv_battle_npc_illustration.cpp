/*
 * Plays a queue of dialog lines: ShowText types one, DialogFinished reveals the arrow, and a tap
 * handled by DialogFinishedOnClick shows the next line or starts the ending. Before a battle the
 * ending runs through DoLeave, DialogEnd and FadeOut; after a battle the object is simply hidden.
 * m_isDialogFinished is the shared end mark, cleared by the two opening methods and set on each
 * way out. The coroutines run on this component, so its object has to stay active until they are
 * done.
 */
#include "client/battle_ui/qv_battle_npc_illustration.h"

#include <algorithm>
#include <optional>

#include "client/battle_ui/qv_battle_dialog_panel.h"
#include "client/config/qv_xml_reader.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/player/qv_story_chat_data_mgr.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/touch.h"

namespace {

constexpr const char* kLeave = "DoLeave";
constexpr const char* kFade = "FadeOut";
constexpr const char* kPortraitFade = "FadePortrait";

// A null object is skipped and `done` is dropped with it, so a caller that depends on the callback
// has to handle null itself, as DoLeave does.
void MoveTo(engine::GameObject* go, float speed, float acceleration, engine::Vector3 target,
            std::function<void(engine::GameObject*)> done = nullptr) {
  if (go) QVMoveTowards::Create(go, speed, acceleration, target, std::move(done), true);
}

}  // namespace

QVBattleNpcIllustration::Lines QVBattleNpcIllustration::StoryLines(std::int32_t chatId) {
  return QVStoryChatDataMgr::SharedInstance()->GetContentList(chatId);
}

void QVBattleNpcIllustration::Awake() {
  engine::GameObject* go = gameObject();
  m_contentLabel = qvui::Get<uikit::UILabel>(go, "PanelRoot/ContentLabel");
  m_arrowGo = qvui::At(go, "PanelRoot/Arrow");
  m_illustrationTex = qvui::Get<uikit::UITexture>(go, "Illustration");
  m_bgEffect = qvui::At(go, "BgEffect");
  m_panelRoot = qvui::At(go, "PanelRoot");
  m_fadeOverlay = qvui::Get<uikit::UITexture>(go, "FadeOverlay");
  // Invoke and CancelInvoke go by this string, so it has to match the one used in ShowText,
  // DialogFinished and EndAtOnce.
  BindMethod("DialogFinished", &QVBattleNpcIllustration::DialogFinished);
  if (m_contentLabel) {
    m_twEffect = m_contentLabel->gameObject()->GetComponent<QVTypewriterEffect>();
    if (!m_twEffect) m_twEffect = m_contentLabel->gameObject()->AddComponent<QVTypewriterEffect>();
    m_twEffect->onFinished = [this] { DialogFinished(); };
  } else {
    engine::Debug::LogError("NPC dialog: no PanelRoot/ContentLabel in its layout");
  }
  if (engine::GameObject* arrow = m_arrowGo.Get())
    qvui::OnClick(arrow, [this](engine::GameObject*) { DialogFinishedOnClick(); });
  qvui::Show(m_bgEffect.Get(), true);
}

void QVBattleNpcIllustration::Start() {
  if (m_illustrationTex) {
    m_illustrationTex->gameObject()->SetActive(true);
    LoadPortrait();
    MoveTo(m_illustrationTex->gameObject(), 1000, 300, {0, 0, 0});
  }
}

void QVBattleNpcIllustration::LoadPortrait() {
  if (m_npcResName.empty()) return;
  // The texture folder's picture by plain file name, not per language.
  const std::string file = m_npcResName + ".png";
  std::optional<QVFileTexture> picture = QVFileUtils::CreateTextureFromFile(file);
  if (!picture) {
    engine::Debug::LogWarning("NPC dialog: no portrait \"" + file + "\"");
    return;
  }
  m_illustrationTex->mainTexture = picture->name;
  // The widget takes the picture's own pixel size when its header tells it.
  if (picture->width > 0 && picture->height > 0) {
    m_illustrationTex->width = picture->width;
    m_illustrationTex->height = picture->height;
  }
}

bool QVBattleNpcIllustration::IsRunning() const {
  return !m_isDialogFinished && gameObject()->activeInHierarchy() && !isDestroying();
}

void QVBattleNpcIllustration::OpenBattleStartDialog(const LocalDataProto::QVLocalNpc* npc,
                                                    const std::string& openingLine) {
  m_isDialogFinished = false;
  isBattleEndDialog = false;
  // Stored before the object is activated, because Start loads the portrait from this name. A null
  // NPC keeps the earlier name.
  if (npc) m_npcResName = npc->m_NpcResName;
  gameObject()->SetActive(true);
  if (!openingLine.empty()) {
    UpdateDialog(openingLine);
    return;
  }
  UpdateDialog(npc ? StoryLines(npc->m_battleChatBefore) : Lines{});
}

void QVBattleNpcIllustration::UpdateDialog(Lines storyInfoList) {
  m_currStoryInfoList.assign(std::make_move_iterator(storyInfoList.begin()),
                             std::make_move_iterator(storyInfoList.end()));
  if (m_currStoryInfoList.empty()) {
    engine::Debug::LogError("UpdateDialog(List<QVLocalStoryInfo> storyInfoList)  NONE");
    // Nothing to type means no arrow to tap: the dialog is over.
    EndAtOnce();
    return;
  }
  ShowNextLine();
}

void QVBattleNpcIllustration::ShowNextLine() {
  // Copied out first, since pop_front destroys the element that holds the text.
  const std::string text = m_currStoryInfoList.front().m_ChatContent;
  m_currStoryInfoList.pop_front();
  ShowText(text);
}

void QVBattleNpcIllustration::UpdateDialog(const std::string& content) { ShowText(content); }

void QVBattleNpcIllustration::ShowText(const std::string& text) {
  CancelInvoke("DialogFinished");
  qvui::Show(m_arrowGo.Get(), false);
  qvui::SetText(m_contentLabel.Get(), text);
  float seconds = 0;
  if (m_twEffect) {
    // 20 a second for short lines; a long line always takes one second.
    const auto length = static_cast<float>(QVXmlUtf8ToUtf16(text).size());
    // The length counts UTF-16 units, not UTF-8 bytes, so multi-byte text isn't typed too fast.
    // For example, 10 units run at 20 a second, while 60 units run at 60 a second.
    m_twEffect->charsPerSecond = length < 21 ? 20 : length;
    m_twEffect->ResetToBeginning();
    seconds = m_twEffect->Duration();
  }
  // The arrow comes even when the typer never reports (its label hidden).
  Invoke("DialogFinished", seconds + kTypingSlack);
}

// Reached from the typer or from the timer, whichever comes first; cancelling the timer keeps it
// from firing again for the same line. Once the dialog is over, the arrow stays hidden.
void QVBattleNpcIllustration::DialogFinished() {
  CancelInvoke("DialogFinished");
  if (m_isDialogFinished) return;
  qvui::Show(m_arrowGo.Get(), true);
}

void QVBattleNpcIllustration::DialogFinishedOnClick() {
  // Hidden before anything else, so that a second tap can't skip a line or restart the leave.
  qvui::Show(m_arrowGo.Get(), false);
  if (!m_currStoryInfoList.empty()) {
    ShowNextLine();
    return;
  }
  if (!isBattleEndDialog) {
    StopCoroutine(kLeave);
    StartCoroutine(kLeave, DoLeave());
    return;
  }
  m_isDialogFinished = true;
  gameObject()->SetActive(false);
}

// Replaces the whole ending when there is nothing to show. Before a battle it has to send the
// camera broadcast that DialogEnd would have sent; the battle-end dialog sends none when it
// closes.
void QVBattleNpcIllustration::EndAtOnce() {
  CancelInvoke("DialogFinished");
  m_isDialogFinished = true;
  if (!isBattleEndDialog) events::Messenger::Broadcast<bool>(QVMacro::CST_BATTLE_ACTIVE_UI_CAMERA, true);
  gameObject()->SetActive(false);
}

// The portrait first drifts towards x -160, then after a quarter of a second heads for x 1000
// while fading to 0.2. DialogEnd runs when that second move reports back, so the dialog counts as
// unfinished until then.
engine::Routine QVBattleNpcIllustration::DoLeave() {
  engine::GameObject* portrait = m_illustrationTex ? m_illustrationTex->gameObject() : nullptr;
  MoveTo(portrait, 500, 100, {-160, 0, 0});
  co_await engine::WaitForSeconds(0.25f);
  if (!portrait) {
    DialogEnd();
    co_return;
  }
  MoveTo(portrait, 2000, 400, {1000, 0, 0}, [this](engine::GameObject*) { DialogEnd(); });
  StopCoroutine(kPortraitFade);
  StartCoroutine(kPortraitFade, FadePortrait(1, 0.2f, 0.3f));
}

void QVBattleNpcIllustration::DialogEnd() {
  // Set before the fade starts, so whoever polls IsDialogEnd can go on while the overlay is still
  // clearing.
  m_isDialogFinished = true;
  qvui::Show(m_panelRoot.Get(), false);
  events::Messenger::Broadcast<bool>(QVMacro::CST_BATTLE_ACTIVE_UI_CAMERA, true);
  StopCoroutine(kFade);
  StartCoroutine(kFade, FadeOut());
}

engine::Routine QVBattleNpcIllustration::FadeOut() {
  uikit::UITexture* overlay = m_fadeOverlay.Get();
  if (overlay) {
    overlay->gameObject()->SetActive(true);
    overlay->color = uikit::Color{0, 0, 0, 0.4f};
  }
  constexpr float kSeconds = 0.5f;
  const double start = engine::Time::timeAsDouble();
  for (;;) {
    const float t = static_cast<float>(engine::Time::timeAsDouble() - start) / kSeconds;
    if (overlay) overlay->set_alpha(0.4f * (1 - std::min(t, 1.0f)));
    if (t >= 1) break;
    co_await engine::NextFrame();
  }
  if (overlay) overlay->gameObject()->SetActive(false);
  gameObject()->SetActive(false);
}

engine::Routine QVBattleNpcIllustration::FadePortrait(float from, float to, float seconds) {
  const double start = engine::Time::timeAsDouble();
  for (;;) {
    // A duration of zero or less jumps straight to `to` and avoids dividing by zero. Going from 1
    // to 0.2 in 0.3 seconds, the alpha is 0.6 after 0.15.
    const float t = seconds > 0 ? static_cast<float>(engine::Time::timeAsDouble() - start) / seconds : 1.0f;
    if (m_illustrationTex) m_illustrationTex->set_alpha(from + (to - from) * std::min(t, 1.0f));
    if (t >= 1) co_return;
    co_await engine::NextFrame();
  }
}

void QVBattleNpcIllustration::DoBattleEndDialog(Lines storyInfoList) {
  m_isDialogFinished = false;
  isBattleEndDialog = true;
  gameObject()->SetActive(true);
  // DialogEnd hid the panel after the opening dialog, so it has to be shown again.
  qvui::Show(m_panelRoot.Get(), true);
  qvui::Show(m_bgEffect.Get(), false);
  UpdateDialog(std::move(storyInfoList));
  // An empty list has already ended the dialog and hidden the object, so no move or fade may start
  // on it.
  if (m_isDialogFinished) return;
  if (m_illustrationTex) {
    MoveTo(m_illustrationTex->gameObject(), 2000, 400, {0, 0, 0});
    StopCoroutine(kPortraitFade);
    StartCoroutine(kPortraitFade, FadePortrait(0.2f, 1, 0.3f));
  }
}
