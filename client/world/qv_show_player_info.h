#pragma once
// The overhead map HUD: name plates over walkers and NPCs, placed at every
// fixed step over their 3D anchor through the world camera and the UI
// camera, coloured by target type, with the NPC function sprites, player
// titles and their sparkle, and emoticons; chat bubbles of other players;
// the count-down bar.

#include <cstdint>
#include <map>
#include <string>

#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
namespace uikit {
class UILabel;
class UIProgressBar;
class UISprite;
class UISpriteAnimation;
}  // namespace uikit

class QVShowControllerBase : public engine::Component {
 public:
  static constexpr const char* kUiCameraPath = "CityUIRoot/Camera";
  static constexpr const char* kWorldCameraPath = "Camera/FollowCamera";

  engine::Handle<engine::GameObject> m_FollowTarget;
  engine::Camera* m_Camere = nullptr;
  engine::Camera* m_FollowCamera = nullptr;

  // Over the anchor: its world point through the world camera to the
  // viewport, then back through the UI camera.
  void ResetPos();

 protected:
  void Awake() override;
  void FixedUpdate() override;
  virtual void OnAwake() {}
  virtual void OnHide() {}
  bool m_hadTarget = false;
};

class QVShowNameController : public QVShowControllerBase {
 public:
  ENGINE_CLONEABLE(QVShowNameController)

  uikit::UILabel* m_NameLabel = nullptr;
  uikit::UISprite* m_headSprite = nullptr;
  uikit::UISprite* m_iconSprite = nullptr;
  uikit::UISprite* m_ExpressionSprite = nullptr;
  uikit::UISprite* m_TitleEffSprite = nullptr;
  uikit::UISprite* m_TitleSprite = nullptr;
  uikit::UISpriteAnimation* m_SpriteAnim = nullptr;
  uikit::UISpriteAnimation* m_TitleEffAnim = nullptr;
  std::int32_t titleId = 0;

  static constexpr const char* kTitleEffPrefix = "TitleEff/";

  void Init(engine::GameObject* target, const std::string& name, QVSceneDataMgr::TargetType targetType, bool isPass);
  // Server names reach the markup label escaped.
  void ChangeName(const std::string& name);
  void ChangeNameColor();
  void ShowHeadTitle(std::int32_t funcType) { ShowHeadFuncTitle(funcType); }
  void ShowHeadFuncTitle(std::int32_t funcType);
  static void SetFuncSpite(uikit::UISprite* head, uikit::UISprite* icon, std::int32_t type);
  // The title sprite named by the id, with the sparkle of "TitleEff/<id>"
  // when that template has an atlas; none in review mode.
  void ShowPlayerTitle(std::int32_t titleType);
  // 0 takes the title off.
  void ChangeTitle(std::int32_t titleType);
  // Plays the emoticon atlas once over the name, then hides it.
  void ShowEmoticon(const std::string& resName);

 protected:
  void OnAwake() override;
  void OnHide() override;

 private:
  engine::Routine HideExpression();
  engine::RoutineHandle m_hideExpression;
};

// A chat bubble over another player's walker; hidden, not destroyed,
// m_WaitSeconds after its last line.
class QVShowPlayerDialog : public QVShowControllerBase {
 public:
  ENGINE_CLONEABLE(QVShowPlayerDialog)
  static constexpr const char* kBubbleAsset = "Prefabs/Player/ShowPlayerDialog";

  uikit::UILabel* dialogLabel = nullptr;
  std::int32_t m_WaitSeconds = 4;
  std::uint64_t m_ChatTime = 0;

  // Null when the template is missing (logged).
  static QVShowPlayerDialog* Create(const std::string& content, std::uint64_t chatTime, engine::GameObject* target,
                                    engine::GameObject* parent);
  // The line is a player's text: shown escaped.
  void Show(const std::string& content, std::uint64_t chatTime, engine::GameObject* target);

 protected:
  void OnAwake() override;

 private:
  engine::Routine Hide();
  engine::RoutineHandle m_hide;
};

// The count-down bar (fishing): glides down one count in ten 0.1 s steps.
class QVShowTitleBarController : public QVShowControllerBase {
 public:
  ENGINE_CLONEABLE(QVShowTitleBarController)
  static inline QVShowTitleBarController* Instance = nullptr;

  uikit::UIProgressBar* barSlider = nullptr;
  std::int32_t m_Target = 0;
  std::int32_t m_CountDown = 0;
  float targetValue = 0;
  float sliderValue = 1;

  void Show(engine::GameObject* target, std::int32_t countDown);
  void Hide();

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  engine::Routine CountDown();
  engine::RoutineHandle m_countDown;
};

class QVShowPlayerInfo : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVShowPlayerInfo)
  static constexpr const char* kPlateAsset = "Prefabs/Player/PlayerName";

  static inline QVShowPlayerInfo* Instance = nullptr;

  QVShowNameController* CreateShowNamePanel(engine::GameObject* target, const std::string& name,
                                            QVSceneDataMgr::TargetType targetType, std::int32_t targetId, bool isPass,
                                            std::int32_t sculptureId, std::int32_t titleId);
  QVShowNameController* FindTarget(std::int32_t targetId) const;
  void ChangeShowName(const std::string& playerName, std::int32_t targetId);
  void ChangeShowTitle(std::int32_t titleType, std::int32_t targetId);
  // A badge's title; 0 as the id is the own trainer.
  void ChangeShowTitle_HZ(std::int32_t titleType, std::int32_t targetId);
  void ChangeShowNameColor(std::int32_t targetId);
  void ShowNpcFuncTips(std::int32_t targetId, std::int32_t funcType);
  static void SetNpcFuncSprite(uikit::UISprite* head, uikit::UISprite* icon, std::int32_t type) {
    QVShowNameController::SetFuncSpite(head, icon, type);
  }
  void ShowTargetEmoticon(std::int32_t targetId, const std::string& resName);
  void ShowPlayerDialog(std::int32_t playerId, const std::string& content, std::uint64_t chatTime);
  QVShowPlayerDialog* FindDialog(std::int32_t playerId) const;
  void ShowOrHideTitleAndName(std::int32_t targetId, bool isShow);
  void ClearShowName(std::int32_t targetId);
  void ClearDialogPanel(std::int32_t playerId);
  void ClearPlayerInfo(engine::Transform* target, std::int32_t targetId);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::map<std::int32_t, engine::Handle<QVShowNameController>> m_NameDict;
  std::map<std::int32_t, engine::Handle<QVShowPlayerDialog>> m_DialogDict;
};
