#include "client/world/qv_show_player_info.h"

#include "client/core/qv_macro.h"
#include "client/player/qv_player.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_widget.h"

namespace {

engine::Camera* CameraAt(const char* path) {
  engine::GameObject* go = engine::GameObject::FindInScene(path);
  return go ? go->GetComponent<engine::Camera>() : nullptr;
}

uikit::Color Rgb(int r, int g, int b) {
  return uikit::Color::FromBytes(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

}  // namespace

// ---- placement ----

void QVShowControllerBase::Awake() {
  OnAwake();
  m_Camere = CameraAt(kUiCameraPath);
  m_FollowCamera = CameraAt(kWorldCameraPath);
  SetWantsFixedStep(true);
}

void QVShowControllerBase::FixedUpdate() {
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
  const engine::Vector3 viewport = m_FollowCamera->WorldToViewportPoint(m_FollowTarget->transform().position());
  transform().SetPosition(m_Camere->ViewportToWorldPoint(viewport));
}

// ---- name plates ----

void QVShowNameController::OnAwake() {
  engine::GameObject* go = gameObject();
  auto label = [go](const char* path) -> uikit::UILabel* {
    engine::GameObject* o = go->Find(path);
    return o ? o->GetComponent<uikit::UILabel>() : nullptr;
  };
  auto sprite = [go](const char* path) -> uikit::UISprite* {
    engine::GameObject* o = go->Find(path);
    return o ? o->GetComponent<uikit::UISprite>() : nullptr;
  };
  m_NameLabel = label("NameLabel");
  m_headSprite = sprite("HeadSprite");
  m_iconSprite = sprite("HeadSprite/IconSprite");
}

void QVShowNameController::OnHide() { engine::Destroy(gameObject()); }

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
  if (m_NameLabel) m_NameLabel->set_text(uikit::EscapeMarkup(name));
}

void QVShowNameController::ChangeNameColor() {
  if (!m_NameLabel) return;
  m_NameLabel->color = Rgb(253, 221, 141);
  m_NameLabel->effectColor = Rgb(79, 55, 0);
}

void QVShowNameController::ShowHeadFuncTitle(std::int32_t funcType) { SetFuncSpite(m_headSprite, m_iconSprite, funcType); }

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
  p.x = -static_cast<float>(head->width / 2 + icon->width / 2 + 5);
  icon->transform().localPosition = p;
}

// ---- plate manager ----

void QVShowPlayerInfo::Awake() { Instance = this; }
void QVShowPlayerInfo::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void QVShowPlayerInfo::OnEnable() {
  events::Messenger::AddListener<engine::Transform*, std::int32_t>(
      QVMacro::CST_ROLE_DESTROY, this,
      [this](engine::Transform* target, std::int32_t id) { ClearPlayerInfo(target, id); });
}

void QVShowPlayerInfo::OnDisable() {
  events::Messenger::RemoveListener<engine::Transform*, std::int32_t>(QVMacro::CST_ROLE_DESTROY, this);
}

QVShowNameController* QVShowPlayerInfo::CreateShowNamePanel(engine::GameObject* target, const std::string& name,
                                                            QVSceneDataMgr::TargetType targetType,
                                                            std::int32_t targetId, bool isPass,
                                                            std::int32_t sculptureId, std::int32_t titleId) {
  (void)titleId;  // badge titles come with the player profile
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
  // Statue plates (a fixed sculpture title) are never registered.
  if (sculptureId == 0 && !FindTarget(targetId)) m_NameDict[targetId] = plate;
  plate->Init(target, name, targetType, isPass);
  return plate;
}

QVShowNameController* QVShowPlayerInfo::FindTarget(std::int32_t targetId) const {
  auto it = m_NameDict.find(targetId);
  return it == m_NameDict.end() ? nullptr : it->second.Get();
}

void QVShowPlayerInfo::ChangeShowName(const std::string& playerName, std::int32_t targetId) {
  if (targetId == -1) targetId = QVPlayer::sharedInstance()->GetId();
  if (QVShowNameController* plate = FindTarget(targetId)) plate->ChangeName(playerName);
}

void QVShowPlayerInfo::ClearShowName(std::int32_t targetId) {
  if (QVShowNameController* plate = FindTarget(targetId)) engine::Destroy(plate->gameObject());
  m_NameDict.erase(targetId);
}

void QVShowPlayerInfo::ClearPlayerInfo(engine::Transform*, std::int32_t targetId) { ClearShowName(targetId); }
