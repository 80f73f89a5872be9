#pragma once
// A character model built of parts on its root object. A trainer is a
// skeleton ("<model>_Bones") dressed with a body ("<model>") and eyes
// ("<model>_Eye") whose skinned meshes are bound to the skeleton's bones;
// it can carry a fishing rod. Any other model is its own body. Other models
// sit at named binding points ("Mounts_point").

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client/config/qv_data_holders.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"

class QVAnimation;

enum class EquipMentPart : int { EquipMent_Base = 0, EquipMent_Body = 1, EquipMent_Eye = 2, EquipMent_Fish = 3, EquipMent_Max = 4 };

class QVEntityAppearence : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVEntityAppearence)

  static constexpr const char* kDefaultHeroName = "001";
  static constexpr const char* kFishModelPrefix = "VX_Other_Fishing_1_";

  // A new model with this component, or none when the model cannot be loaded.
  static QVEntityAppearence* CreateAppearence(const std::string& modelName, int isFlash, bool isPlayer);
  static QVEntityAppearence* CreateAppearence(const std::string& modelName) { return CreateAppearence(modelName, 0, true); }
  // The layout kind of the part models' bone lists ("SmrBoneInfo").
  static void RegisterLayoutKinds();

  void UpdatePart(EquipMentPart part, const std::string& modelName, const std::string& bindingPoint);
  void RemovePart(EquipMentPart part);
  void MovePartTo(EquipMentPart part, const std::string& bindingPoint);
  void MoveToBindingPoint(const std::string& bindingPoint, engine::GameObject* object);
  engine::GameObject* GetBindingPoint(std::string_view name) const;
  static void SetChildParent(engine::GameObject* child, engine::GameObject* parent, engine::Vector3 position,
                             engine::Vector3 scale, engine::Quaternion rotation, const std::string& bindingPoint);
  void AddChildAtPoint(engine::GameObject* child, engine::Vector3 position, engine::Vector3 scale,
                       engine::Quaternion rotation, const std::string& bindingPoint);
  void AddFishModle();
  void RemoveFishModle();
  void PlayAnimation(std::string_view clip, bool loop);
  bool IsPlayingAnimation(std::string_view clip) const;
  void ClearAll();
  void set_AppearenceOwner(engine::GameObject* owner);
  QVAnimation* PlayerAnimation() const { return m_playerAnimation; }

  const std::map<EquipMentPart, AppearencePartInfo>& Parts() const { return m_allPartsInfo; }
  const std::string& heroMainName() const { return m_heroMainName; }

 protected:
  void Awake() override;

 private:
  void BindBones(engine::GameObject* partObject);

  std::vector<engine::Handle<engine::GameObject>> m_allBones;
  std::map<EquipMentPart, AppearencePartInfo> m_allPartsInfo;
  engine::Handle<engine::GameObject> m_appearenceOwner;
  QVAnimation* m_playerAnimation = nullptr;
  std::string m_heroMainName = kDefaultHeroName;
};
