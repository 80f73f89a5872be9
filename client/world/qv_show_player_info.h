#pragma once
// The overhead map HUD: name plates over walkers and NPCs, placed at every
// fixed step over their 3D anchor through the world camera and the UI
// camera, coloured by target type, with the NPC function sprites.

#include <cstdint>
#include <map>
#include <string>

#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
namespace uikit {
class UILabel;
class UISprite;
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
  std::int32_t titleId = 0;

  void Init(engine::GameObject* target, const std::string& name, QVSceneDataMgr::TargetType targetType, bool isPass);
  // Server names reach the markup label escaped.
  void ChangeName(const std::string& name);
  void ChangeNameColor();
  void ShowHeadFuncTitle(std::int32_t funcType);
  static void SetFuncSpite(uikit::UISprite* head, uikit::UISprite* icon, std::int32_t type);

 protected:
  void OnAwake() override;
  void OnHide() override;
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
  void ClearShowName(std::int32_t targetId);
  void ClearPlayerInfo(engine::Transform* target, std::int32_t targetId);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::map<std::int32_t, engine::Handle<QVShowNameController>> m_NameDict;
};
