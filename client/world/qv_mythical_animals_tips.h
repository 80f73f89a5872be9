#pragma once
// A world-map tip beside a teleport point: the special creature living in
// that area, with an arrow towards the point.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"

class QVMythicalAnimalsTips : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVMythicalAnimalsTips)
  static constexpr const char* kAsset = "Prefabs/Map/MythicalAnimalsTips";

  // A tip beside `parent` (a map point) for the species; nullptr (logged)
  // when the asset is missing.
  static QVMythicalAnimalsTips* Create(engine::GameObject* parent, std::int32_t dir, std::int32_t petId);
  void Show(engine::GameObject* parent, std::int32_t dir, std::int32_t petId);
  void SetShowDir(std::int32_t dir);
  void OnClick();

  engine::GameObject* baseSprite = nullptr;
  engine::GameObject* upSprite = nullptr;
  engine::GameObject* downSprite = nullptr;
  engine::GameObject* leftSprite = nullptr;
  engine::GameObject* rightSprite = nullptr;
  engine::GameObject* characterSlot = nullptr;
  engine::Vector3 m_ParentPos;
  std::int32_t m_Distance = 90;
  std::int32_t m_PetId = 0;

 protected:
  void Awake() override;
};
