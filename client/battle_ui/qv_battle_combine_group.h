#pragma once
// Combination-skill group bars: one bar per pair of creatures sharing a
// combination skill, with both portraits, the skill's name and a fury gauge
// that fills as the members attack, use super skills and knock opponents
// out. A full gauge marks both members ready. Driven entirely by events.
// Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "client/battle/flow/qv_character_entity.h"
#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVBattleCombineGroupItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleCombineGroupItem)

  enum class AddFuryType : std::int32_t { E_NORMAL = 0, E_SUPER = 1, E_KILL = 2, E_MAX = 3 };

  struct Info {
    std::int32_t m_groupId = 0;
    std::optional<LocalDataProto::QVLocalCombineSkillInfo> m_groupSkillInfo;
    std::vector<engine::Handle<QVCharacterEntity>> m_characterList;
    float m_currFury = 0;

    void UpdateFury(float val) { m_currFury += val; }
    void ResetCSkillFury() { m_currFury = 0; }
    // 0 without a record or a need of 0 or less.
    float GetFuryPercent() const;
  };

  void Show(std::int32_t groupId, const std::vector<QVCharacterEntity*>& characters, bool isShow);
  void UpdateFury(std::int64_t creatureId, std::int32_t furyType);
  void ClearFury(QVCharacterEntity* creature);
  void CharacterDead(QVCharacterEntity* creature);
  void SetCurrFury(std::int64_t creatureId, float val);
  void HideEffects(bool hide, bool other);

  engine::Handle<uikit::UITexture> m_portraitTex1;
  engine::Handle<uikit::UITexture> m_portraitTex2;
  engine::Handle<uikit::UISprite> m_spBarSprite;
  engine::Handle<uikit::UILabel> m_fetterNameLabel;
  engine::Handle<engine::GameObject> m_spFullEff;
  engine::Handle<engine::GameObject> m_itemRoot;
  bool isHide = false;
  bool isDead = false;
  Info m_info;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The member's place in the pair (0 or 1); -1 for others.
  int MemberIndex(const QVCharacterEntity* creature) const;
  int MemberIndex(std::int64_t creatureId) const;
  bool IsFull() const;
  void DrawGaugeAndReadiness();
  void Listen(bool on);
  bool m_listening = false;
};

class QVBattleCombineGroupMgr : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleCombineGroupMgr)
  static constexpr const char* kAsset = "Battle/BattleCombineGroups";
  static constexpr float kRowHeight = 70;

  void AddGroup(std::int32_t groupId, std::vector<QVCharacterEntity*> characters, bool isShow);

  engine::Handle<engine::GameObject> m_groupItemPrefab;
  std::int32_t m_groupCount = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
