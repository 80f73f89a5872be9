/*
 * Draws name plates, chat bubbles and a count-down bar in the interface so that they stay over
 * moving objects of the world. Each element keeps a follow target, and a shared base maps the
 * target's position from the world camera to the interface camera on every fixed step. The manager
 * creates plates and bubbles and keeps them by target id; later changes of name, title, colour or
 * emoticon look the plate up by that id and do nothing when there is none. A CST_ROLE_DESTROY
 * broadcast clears both entries of an id, for as long as the manager is enabled.
 */
#include "client/world/qv_show_player_info.h"

#include <charconv>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/player/qv_personality_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/social/interaction/qv_emoticon_panel.h"
#include "client/world/qv_other_controller_entity.h"
#include "client/world/qv_scene_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_atlas.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_sprite_animation.h"
#include "platform/uikit/ui_widget.h"

namespace {

engine::Camera* CameraAt(const char* path) {
  engine::GameObject* go = engine::GameObject::FindInScene(path);
  return go ? go->GetComponent<engine::Camera>() : nullptr;
}

// Accepts a null part, so a plate whose prefab lacks a widget still works without it.
void SetShown(engine::Component* part, bool on) {
  if (part) part->gameObject()->SetActive(on);
}

uikit::Color Rgb(int r, int g, int b) {
  return uikit::Color::FromBytes(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

}  // namespace

// ---- placement ----

void QVShowControllerBase::Awake() {
  // The subclass collects its widgets first. Either camera may still be missing at this point;
  // ResetPos looks again for one that is.
  OnAwake();
  m_Camere = CameraAt(kUiCameraPath);
  m_FollowCamera = CameraAt(kWorldCameraPath);
  SetWantsFixedStep(true);
}

void QVShowControllerBase::FixedUpdate() {
  // m_hadTarget tells a target that has been destroyed from one that was never set. Without it, an
  // element still waiting for its target would be hidden on its first step.
  if (!m_FollowTarget) {
    if (m_hadTarget) OnHide();
    return;
  }
  ResetPos();
}

void QVShowControllerBase::ResetPos() {
  if (!m_FollowTarget) return;
  if (!m_Camere) m_Camere = CameraAt(kUiCameraPath);
  if (!m_FollowCamera) m_FollowCamera = CameraAt(kWorldCameraPath);
  if (!m_Camere || !m_FollowCamera) return;
  // The position goes through viewport space, which both cameras share: a target in the middle of
  // the world view, at (0.5, 0.5), lands in the middle of the interface view, whatever the two
  // cameras' sizes and places.
  const engine::Vector3 viewport = m_FollowCamera->WorldToViewportPoint(m_FollowTarget->transform().position());
  transform().SetPosition(m_Camere->ViewportToWorldPoint(viewport));
}

// ---- name plates ----

void QVShowNameController::OnAwake() {
  engine::GameObject* go = gameObject();
  m_NameLabel = qvui::Get<uikit::UILabel>(go, "NameLabel");
  m_headSprite = qvui::Get<uikit::UISprite>(go, "HeadSprite");
  m_iconSprite = qvui::Get<uikit::UISprite>(go, "HeadSprite/IconSprite");
  m_TitleSprite = qvui::Get<uikit::UISprite>(go, "TitleSprite");
  m_TitleEffSprite = qvui::Get<uikit::UISprite>(go, "TitleSprite/TitleEffSprite");
  m_TitleEffAnim = qvui::Get<uikit::UISpriteAnimation>(go, "TitleSprite/TitleEffSprite");
  m_ExpressionSprite = qvui::Get<uikit::UISprite>(go, "ExpressionSprite");
  m_SpriteAnim = qvui::Get<uikit::UISpriteAnimation>(go, "ExpressionSprite");
  // The emoticon's animation stays off until ShowEmoticon gives it an atlas.
  if (m_SpriteAnim) m_SpriteAnim->set_enabled(false);
}

// A plate does not outlive its target: FixedUpdate calls this once the target is gone, and the
// whole plate object is destroyed, not just hidden.
void QVShowNameController::OnHide() { engine::Destroy(gameObject()); }

// Binds the plate to its target and colours it by kind. It is placed before it is activated, so it
// does not appear for a moment at the far position where it was created.
void QVShowNameController::Init(engine::GameObject* target, const std::string& name,
                                QVSceneDataMgr::TargetType targetType, bool isPass) {
  m_FollowTarget = target;
  m_hadTarget = target != nullptr;
  ResetPos();
  gameObject()->SetActive(true);
  ChangeName(name);
  if (!m_NameLabel) return;
  using T = QVSceneDataMgr::TargetType;
  switch (targetType) {
    case T::Npc:
      // A passed NPC gets the colours that ChangeNameColor can also give later. One not yet passed
      // has only its text colour set and keeps the outline it already had.
      if (isPass) {
        ChangeNameColor();
      } else {
        m_NameLabel->color = Rgb(253, 122, 122);
      }
      break;
    case T::OtherPlayer:
      m_NameLabel->color = Rgb(122, 206, 253);
      m_NameLabel->effectColor = Rgb(0, 56, 87);
      break;
    case T::Player:
      m_NameLabel->color = Rgb(137, 252, 117);
      m_NameLabel->effectColor = Rgb(13, 90, 0);
      break;
    default:
      break;
  }
}

void QVShowNameController::ChangeName(const std::string& name) {
  // Player names are free text, so markup in them is escaped and shows as plain characters instead
  // of changing the label.
  if (m_NameLabel) m_NameLabel->set_text(uikit::EscapeMarkup(name));
}

void QVShowNameController::ChangeNameColor() {
  if (!m_NameLabel) return;
  m_NameLabel->color = Rgb(253, 221, 141);
  m_NameLabel->effectColor = Rgb(79, 55, 0);
}

void QVShowNameController::ShowHeadFuncTitle(std::int32_t funcType) { SetFuncSpite(m_headSprite, m_iconSprite, funcType); }

// Shows the function's title and, to its left, its icon. Type 7 uses the sprites "7" and "7_icon".
// If the atlas lacks either one, the icon is not brought up. Type 0 changes nothing and does not
// hide what is shown.
void QVShowNameController::SetFuncSpite(uikit::UISprite* head, uikit::UISprite* icon, std::int32_t type) {
  if (type == 0 || !head || !icon) return;
  head->set_spriteName(std::to_string(type));
  head->MakePixelPerfect();
  head->gameObject()->SetActive(true);
  icon->set_spriteName(std::to_string(type) + "_icon");
  if (!head->GetAtlasSprite() || !icon->GetAtlasSprite()) return;
  icon->gameObject()->SetActive(true);
  icon->MakePixelPerfect();
  engine::Vector3 p = icon->transform().localPosition;
  // The icon is a child of the head sprite, so x counts from the head: half of each width plus a
  // gap of 5. A head 40 wide and an icon 20 wide give -(20 + 10 + 5) = -35. Both widths are read
  // after MakePixelPerfect, which sets them from the sprites.
  p.x = -static_cast<float>(head->width / 2 + icon->width / 2 + 5);
  icon->transform().localPosition = p;
}

void QVShowNameController::ShowPlayerTitle(std::int32_t titleType) {
  if (QVAppManager::IsApCheck()) {
    SetShown(m_TitleSprite, false);
    return;
  }
  // Asking for the title already shown is cheap and does not restart its effect. The id is stored
  // before the sprite is checked, so a plate without a title sprite warns once per title and not
  // on every call.
  if (titleType == titleId) return;
  titleId = titleType;
  if (!m_TitleSprite) {
    engine::Debug::LogWarning("QVShowNameController: the plate has no title sprite");
    return;
  }
  m_TitleSprite->set_spriteName(std::to_string(titleType));
  m_TitleSprite->MakePixelPerfect();
  SetShown(m_TitleSprite, true);
  if (!m_TitleEffSprite) return;
  // The effect is optional: a title without an atlas of its own shows just its sprite, and the
  // effect of the title before it is hidden.
  engine::GameObject* eff = engine::Resources::Load(kTitleEffPrefix + std::to_string(titleType));
  uikit::UIAtlas* atlas = eff ? eff->GetComponent<uikit::UIAtlas>() : nullptr;
  if (!atlas) {
    SetShown(m_TitleEffSprite, false);
    return;
  }
  m_TitleEffSprite->set_atlas(atlas);
  const std::vector<std::string> names = atlas->GetListOfSprites();
  // The first sprite name points the widget into the new atlas and gives it its size; the
  // animation's list is rebuilt after that, since it still holds the frames of the previous atlas.
  if (!names.empty()) m_TitleEffSprite->set_spriteName(names.front());
  m_TitleEffSprite->MakePixelPerfect();
  SetShown(m_TitleEffSprite, true);
  if (m_TitleEffAnim) {
    m_TitleEffAnim->set_enabled(true);
    m_TitleEffAnim->RebuildSpriteList();
    m_TitleEffAnim->Play();
  }
}

void QVShowNameController::ChangeTitle(std::int32_t titleType) {
  if (titleType != 0) {
    ShowPlayerTitle(titleType);
    return;
  }
  SetShown(m_TitleSprite, false);
  SetShown(m_TitleEffSprite, false);
  // The stored id is reset along with the sprites. Otherwise the sequence 5, 0, 5 would end at the
  // equality test in ShowPlayerTitle and the title would stay hidden.
  titleId = 0;
}

void QVShowNameController::ShowEmoticon(const std::string& resName) {
  // The earlier emoticon's routine is stopped first, or it would hide the new one when it
  // finished.
  if (m_hideExpression.IsRunning()) StopCoroutine(m_hideExpression);
  if (!gameObject()->activeInHierarchy()) return;  // a hidden plate shows nothing
  uikit::UIAtlas* atlas = QVEmoticonResMgr::ShareInstance()->GetAtlasByResName(resName);
  if (!atlas || !m_ExpressionSprite) {
    engine::Debug::LogWarning("QVShowNameController: no emoticon \"" + resName + "\" to show");
    return;
  }
  m_ExpressionSprite->set_atlas(atlas);
  // The emoticon sits at 50 over a visible title and at 20 without one. The height is chosen once
  // per emoticon, so a title that changes meanwhile does not move it.
  const bool titled = m_TitleSprite && m_TitleSprite->gameObject()->activeSelf();
  m_ExpressionSprite->transform().localPosition = {0, titled ? 50.0f : 20.0f, 0};
  SetShown(m_ExpressionSprite, true);
  const std::vector<std::string> names = atlas->GetListOfSprites();
  if (!names.empty()) m_ExpressionSprite->set_spriteName(names.front());
  m_ExpressionSprite->MakePixelPerfect();
  m_ExpressionSprite->transform().localScale = {1.5f, 1.5f, 1.5f};
  if (m_SpriteAnim) {
    m_SpriteAnim->set_enabled(true);
    m_SpriteAnim->RebuildSpriteList();
    m_SpriteAnim->ResetToBeginning();
    m_SpriteAnim->Play();
  }
  m_hideExpression = StartCoroutine(HideExpression());
}

engine::Routine QVShowNameController::HideExpression() {
  // The first wait gives the animation just started a frame to run before it is polled. The loop
  // ends when isPlaying turns false, so this relies on emoticon animations that do not repeat.
  co_await engine::NextFrame();
  while (m_SpriteAnim && m_SpriteAnim->isPlaying()) co_await engine::NextFrame();
  if (m_SpriteAnim) m_SpriteAnim->set_enabled(false);
  SetShown(m_ExpressionSprite, false);
}

// ---- chat bubbles ----

void QVShowPlayerDialog::OnAwake() { dialogLabel = qvui::Get<uikit::UILabel>(gameObject(), "DialogLabel"); }

// Makes a bubble under the given parent and starts its first message. Returns null when the prefab
// is missing. The object is switched off before Show, so that Show takes its path for a hidden
// bubble, which activates and places it.
QVShowPlayerDialog* QVShowPlayerDialog::Create(const std::string& content, std::uint64_t chatTime,
                                               engine::GameObject* target, engine::GameObject* parent) {
  const engine::GameObject* prefab = engine::Resources::Load(kBubbleAsset);
  if (!prefab) {
    engine::Debug::LogWarning(std::string("QVShowPlayerDialog: the chat bubble is missing: ") + kBubbleAsset);
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(prefab, parent);
  go->transform().localScale = engine::Vector3::one();
  auto* bubble = go->GetComponent<QVShowPlayerDialog>();
  if (!bubble) bubble = go->AddComponent<QVShowPlayerDialog>();
  go->SetActive(false);  // Show places it as it comes up
  bubble->Show(content, chatTime, target);
  return bubble;
}

// Serves new and reused bubbles. A null target keeps the one already followed. A bubble still up
// only has its timer restarted, so the new text gets the full time; a hidden one is activated
// first, because the routine below needs an active object.
void QVShowPlayerDialog::Show(const std::string& content, std::uint64_t chatTime, engine::GameObject* target) {
  if (dialogLabel) dialogLabel->set_text(uikit::EscapeMarkup(content));
  m_ChatTime = chatTime;
  if (target) {
    m_FollowTarget = target;
    m_hadTarget = true;
  }
  if (gameObject()->activeSelf()) {
    if (m_hide.IsRunning()) StopCoroutine(m_hide);
  } else {
    gameObject()->SetActive(true);
    ResetPos();
  }
  m_hide = StartCoroutine(Hide());
}

// The bubble is hidden, not destroyed, so that the player's next message can use it again.
engine::Routine QVShowPlayerDialog::Hide() {
  co_await engine::WaitForSeconds(static_cast<float>(m_WaitSeconds));
  gameObject()->SetActive(false);
}

// ---- count-down bar ----

void QVShowTitleBarController::OnAwake() {
  Instance = this;
  barSlider = gameObject()->GetComponentInChildren<uikit::UIProgressBar>(true);
  if (!barSlider) engine::Debug::LogWarning("QVShowTitleBarController: no bar under the count-down");
}

void QVShowTitleBarController::OnDestroy() {
  // Cleared only if it still points here; a newer bar may already have taken the place.
  if (Instance == this) Instance = nullptr;
}

// Starts the bar full and lets it drain over countDown units. A count still running is stopped
// first, since two routines would both lower the same bar.
void QVShowTitleBarController::Show(engine::GameObject* target, std::int32_t countDown) {
  SetShown(barSlider, true);
  m_FollowTarget = target;
  m_hadTarget = target != nullptr;
  ResetPos();
  m_Target = countDown;
  m_CountDown = countDown;
  sliderValue = 1;
  if (barSlider) barSlider->set_value(1);
  if (m_countDown.IsRunning()) StopCoroutine(m_countDown);
  m_countDown = StartCoroutine(CountDown());
}

void QVShowTitleBarController::Hide() {
  m_Target = 0;
  m_CountDown = 0;
  if (m_countDown.IsRunning()) StopCoroutine(m_countDown);
  SetShown(barSlider, false);
}

// Each unit is drained in ten steps of 0.1 seconds, so it lasts about a second. With a count of
// 10, the goal first drops to 9 / 10 = 0.9 and each step takes off 0.1 / 10 = 0.01; when the bar
// has reached 0.9, the goal becomes 0.8. The test for m_Target > 0 also keeps the division from
// meeting zero.
engine::Routine QVShowTitleBarController::CountDown() {
  while (m_CountDown >= 0 && barSlider && m_Target > 0) {
    if (barSlider->value() <= sliderValue) {
      --m_CountDown;
      sliderValue = static_cast<float>(m_CountDown) / static_cast<float>(m_Target);
      targetValue = barSlider->value() - sliderValue;
    }
    barSlider->set_value(barSlider->value() - targetValue / 10.0f);
    co_await engine::WaitForSeconds(0.1f);
  }
}

// ---- plate manager ----

void QVShowPlayerInfo::Awake() { Instance = this; }
void QVShowPlayerInfo::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void QVShowPlayerInfo::OnEnable() {
  // The argument types have to match the broadcast and the RemoveListener call in OnDisable. The
  // handler captures this, so it must be removed before the manager goes away.
  events::Messenger::AddListener<engine::Transform*, std::int32_t>(
      QVMacro::CST_ROLE_DESTROY, this,
      [this](engine::Transform* target, std::int32_t id) { ClearPlayerInfo(target, id); });
}

void QVShowPlayerInfo::OnDisable() {
  events::Messenger::RemoveListener<engine::Transform*, std::int32_t>(QVMacro::CST_ROLE_DESTROY, this);
}

// Creates a plate, registers it and binds it to its target. Returns null if the prefab is missing.
// The start position at 1000 keeps it out of sight until Init places it.
QVShowNameController* QVShowPlayerInfo::CreateShowNamePanel(engine::GameObject* target, const std::string& name,
                                                            QVSceneDataMgr::TargetType targetType,
                                                            std::int32_t targetId, bool isPass,
                                                            std::int32_t sculptureId, std::int32_t titleId) {
  const engine::GameObject* prefab = engine::Resources::Load(kPlateAsset);
  if (!prefab) {
    engine::Debug::LogWarning(std::string("QVShowPlayerInfo: the name plate is missing: ") + kPlateAsset);
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(prefab, gameObject());
  go->set_name(std::to_string(targetId));
  go->transform().SetPosition({1000, 1000, 1000});
  go->transform().localScale = engine::Vector3::one();
  auto* plate = go->GetComponent<QVShowNameController>();
  if (!plate) plate = go->AddComponent<QVShowNameController>();
  if (sculptureId != 0) plate->ShowPlayerTitle(sculptureId);
  // Statue plates (a fixed sculpture title) are never registered.
  if (sculptureId == 0 && !FindTarget(targetId)) m_NameDict[targetId] = plate;
  plate->Init(target, name, targetType, isPass);
  // The badge title is set through the dictionary, so this has to come after the plate is
  // registered.
  ChangeShowTitle_HZ(titleId, targetId);
  return plate;
}

QVShowNameController* QVShowPlayerInfo::FindTarget(std::int32_t targetId) const {
  auto it = m_NameDict.find(targetId);
  return it == m_NameDict.end() ? nullptr : it->second.Get();
}

// An id of -1 stands for the own player here, while ChangeShowTitle_HZ uses 0 for that.
void QVShowPlayerInfo::ChangeShowName(const std::string& playerName, std::int32_t targetId) {
  if (targetId == -1) targetId = QVPlayer::sharedInstance()->GetId();
  if (QVShowNameController* plate = FindTarget(targetId)) plate->ChangeName(playerName);
}

void QVShowPlayerInfo::ChangeShowTitle(std::int32_t titleType, std::int32_t targetId) {
  if (QVShowNameController* plate = FindTarget(targetId)) plate->ChangeTitle(titleType);
}

// Shows the title that belongs to a badge. Zero means no badge and leaves the plate as it is.
void QVShowPlayerInfo::ChangeShowTitle_HZ(std::int32_t titleType, std::int32_t targetId) {
  if (titleType == 0) return;
  if (targetId == 0) targetId = QVPlayer::sharedInstance()->GetId();
  QVShowNameController* plate = FindTarget(targetId);
  const LocalDataProto::QVBadgeInfo* badge = QVPersonalityDataMgr::SharedInstance()->GetBadgeInfoById(titleType);
  if (!plate || !badge) return;
  const std::string& text = badge->m_titleResource;
  std::int32_t title = 0;
  // The whole resource text must be a number. "1203" gives title 1203; an empty text, "12a" or a
  // value too large for 32 bits gives 0, and the plate is not changed.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), title);
  if (ec != std::errc() || end != text.data() + text.size()) title = 0;
  if (title != 0) plate->ChangeTitle(title);
}

void QVShowPlayerInfo::ChangeShowNameColor(std::int32_t targetId) {
  if (QVShowNameController* plate = FindTarget(targetId)) plate->ChangeNameColor();
}

void QVShowPlayerInfo::ShowNpcFuncTips(std::int32_t targetId, std::int32_t funcType) {
  if (QVShowNameController* plate = FindTarget(targetId)) plate->ShowHeadFuncTitle(funcType);
}

void QVShowPlayerInfo::ShowTargetEmoticon(std::int32_t targetId, const std::string& resName) {
  if (QVShowNameController* plate = FindTarget(targetId)) plate->ShowEmoticon(resName);
}

QVShowPlayerDialog* QVShowPlayerInfo::FindDialog(std::int32_t playerId) const {
  auto it = m_DialogDict.find(playerId);
  return it == m_DialogDict.end() ? nullptr : it->second.Get();
}

// A player's existing bubble is used again and goes on following its target, which is why null is
// passed. A new one needs a walker on the map to hang on, so a message from someone not shown here
// is dropped.
void QVShowPlayerInfo::ShowPlayerDialog(std::int32_t playerId, const std::string& content, std::uint64_t chatTime) {
  if (QVShowPlayerDialog* bubble = FindDialog(playerId)) {
    bubble->Show(content, chatTime, nullptr);
    return;
  }
  QVOtherControllerEntity* walker = QVSceneMgr::Instance ? QVSceneMgr::Instance->GetOtherPlayerForId(playerId) : nullptr;
  if (!walker) return;
  // The walker's name point is preferred as anchor; the walker itself serves when it has none.
  engine::GameObject* anchor = walker->showNamePoint() ? walker->showNamePoint() : walker->gameObject();
  if (QVShowPlayerDialog* bubble = QVShowPlayerDialog::Create(content, chatTime, anchor, gameObject()))
    m_DialogDict[playerId] = bubble;
}

// Switching the plate off also keeps emoticons away, since ShowEmoticon returns early on a plate
// that is not active.
void QVShowPlayerInfo::ShowOrHideTitleAndName(std::int32_t targetId, bool isShow) {
  if (QVShowNameController* plate = FindTarget(targetId)) plate->gameObject()->SetActive(isShow);
}

void QVShowPlayerInfo::ClearShowName(std::int32_t targetId) {
  if (QVShowNameController* plate = FindTarget(targetId)) engine::Destroy(plate->gameObject());
  // The entry is erased even if its plate is already gone, so dead entries do not pile up.
  m_NameDict.erase(targetId);
}

void QVShowPlayerInfo::ClearDialogPanel(std::int32_t playerId) {
  if (QVShowPlayerDialog* bubble = FindDialog(playerId)) engine::Destroy(bubble->gameObject());
  m_DialogDict.erase(playerId);
}

// The transform is part of the broadcast's signature and is not needed; the id finds both the
// plate and the bubble.
void QVShowPlayerInfo::ClearPlayerInfo(engine::Transform*, std::int32_t targetId) {
  ClearShowName(targetId);
  ClearDialogPanel(targetId);
}
