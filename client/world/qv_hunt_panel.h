#pragma once
// The hunting zone's panel: detector buttons with their owned counts ask the
// server to reveal a beast; the first beast of a report stands on the stage
// with its appearance effect; catching walks the trainer to the stage's
// point, where the hunting battle starts; leaving asks first while a beast
// stands. The found-beast popup previews beasts whose hunter row asks for it.

#include <cstdint>
#include <optional>
#include <string>

#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"

// A detector kind's icon in the item atlas: one sprite per kind (1 primary,
// 2 middle), the advanced one for any other value.
std::string DetectorKindSprite(std::int32_t kind);

// One detector button: its item id, kind icon and count label; a tap uses a detector.
class DetectItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(DetectItem)
  // "X" followed by the owned count ("X 0" with none).
  void ShowCount(std::int32_t owned);
  // The kind's icon (92 x 105), from the atlas of the detector item when
  // the item has a row.
  void ShowKindIcon();
  // The owned count from the backpack.
  void RenewItemNum();
  void ClickOn();

  std::int32_t id = 0;
  std::int32_t CurDetectType = 0;
  engine::GameObject* Icon = nullptr;
  engine::GameObject* LbNum = nullptr;

 protected:
  void Awake() override;
};

class FindBeast : public engine::Component {
 public:
  ENGINE_CLONEABLE(FindBeast)
  void Init(engine::Vector3 position, const protocol::Enemy& enemy);
  void Reset();
  void OnDrag(float deltaX);
  engine::GameObject* model() const { return m_avatar.Get(); }

  engine::GameObject* PetHang = nullptr;
  engine::GameObject* CatchBtn = nullptr;
  engine::GameObject* CloseBtn = nullptr;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Catch();
  engine::Handle<engine::GameObject> m_avatar;
  std::optional<protocol::Enemy> m_enemyData;
  engine::Vector3 m_pos;
  bool m_started = false;
};

class HuntPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(HuntPanel)
  static constexpr const char* kAsset = "Prefabs/Hunt/HuntPanel";
  static constexpr const char* kStageAsset = "Prefabs/Hunt/HuntStage";
  static constexpr std::int32_t kPrimaryItem = 100900001, kMiddleItem = 100900002, kAdvanceItem = 100900003;
  static constexpr std::int32_t kFallbackModel = 170100001;
  static constexpr std::int32_t kShopFunction = 9;  // E_VXSHOP
  static inline const engine::Vector3 kStandPoint{-5.5f, 0.3f, -17.0f};
  static constexpr float kResetDelay = 0.5f;

  // The panel of a hunting zone under `parent`; nullptr (logged) without its asset.
  static HuntPanel* Create(engine::GameObject* parent);
  static HuntPanel* Instance() { return s_instance; }
  // The latest beast report; kept by the scene data while no panel shows it.
  static inline std::optional<protocol::SceneEnemyUpdateSC> SceneEnemyUpdateSC;

  void CreateDetectModel(const protocol::SceneEnemyUpdateSC& report);
  void ResetInfo();
  // A battle starts: the zone's panel hides until it ends.
  void OpenBattleScene();
  void ExitScene();
  void Catch();
  void Exit();
  void ShowCounts(const protocol::UpdataItemMsgSC& change);
  QVReplyTable m_replies{"HuntPanel"};

  engine::GameObject* model() const { return m_avatar.Get(); }
  const std::optional<protocol::Enemy>& enemy() const { return m_enemyData; }
  DetectItem* Detector(std::int32_t itemId) const;
  FindBeast* findBeast() const { return FindBeastWin; }

  engine::GameObject* ModelHang = nullptr;
  engine::GameObject* Point = nullptr;
  engine::GameObject* ChildRoot = nullptr;
  DetectItem* PrimaryBtn = nullptr;
  DetectItem* MiddleBtn = nullptr;
  DetectItem* AdvanceBtn = nullptr;
  engine::GameObject* CatchBtn = nullptr;
  engine::GameObject* IdentifyBtn = nullptr;
  engine::GameObject* ShopBtn = nullptr;
  engine::GameObject* BeastDetectBtn = nullptr;
  engine::GameObject* ExitSceneBtn = nullptr;
  engine::GameObject* SpriteCenterBtn = nullptr;
  FindBeast* FindBeastWin = nullptr;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void DestroyEffects();
  void ClearStage();

  static inline HuntPanel* s_instance = nullptr;
  engine::Handle<engine::GameObject> m_stage;
  engine::Handle<engine::GameObject> m_avatar;
  engine::Handle<engine::GameObject> m_catchEffect;
  engine::Handle<engine::GameObject> m_huntAppear;
  std::optional<protocol::Enemy> m_enemyData;
};
