#pragma once
// The bond skill page of the heroes hub: one item per bond skill with its
// two species (greyed where not owned), intimacy, skill level and the price
// of the next level; raising a level (1432) for gold and the bond material.
// Items are built once, bonds with both sides owned first. Main thread only.

#include <cstdint>

#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterFetterItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterFetterItem)
  static constexpr const char* kAsset = "Characters/NewFetterCollectedItem";
  static constexpr int32_t kMaterial = 110000021;
  enum State { E_NONE = 0, E_ONLY_ONE = 1, E_BOTH = 2, E_MAX = 3 };

  engine::Handle<uikit::UILabel> m_fetterNameLabel, m_skillNameLabel, m_descLabel, m_trigLabel, m_intimacyPercentLabel;
  engine::Handle<engine::GameObject> m_slotsRoot, m_upgradeBtn, m_redPoint;
  engine::Handle<uikit::UISlider> m_intimacySlider;
  engine::Handle<uikit::UISprite> m_skillIconSprite, m_consumeItemSprite;
  engine::Handle<uikit::UILabel> m_consumeGoldLabel, m_consumeItemLabel;
  State m_state = E_NONE;
  int32_t m_skillLevel = 1;
  LocalDataProto::QVLocalCombineSkillInfo m_skillInfo;
  const LocalDataProto::QVLocalCombineSkillUpgradeInfo* m_upgradeInfo = nullptr;
  static int32_t m_staCurrUpgradeGroupId;

  void Show(const LocalDataProto::QVLocalCombineSkillInfo& skill, const LocalDataProto::QVLocalCharacterInfo* first,
            const LocalDataProto::QVLocalCharacterInfo* second);
  void UpdateShowInfo();
  void SetUpgradeConsumeData(int32_t level);
  bool CheckRedPoint();
  void DoUpgrade();
  void LevelUp();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  QVReplyTable m_replies{"QVCharacterFetterItem"};
};

class QVCharacterFetterPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterFetterPanel)
  static constexpr const char* kAsset = "Characters/CharacterFetterPanel";

  engine::Handle<uikit::UIGrid> m_itemGrid;
  engine::Handle<uikit::UILabel> m_upgradeMatTotalLabel;
  engine::Handle<uikit::UISprite> m_matSprite;
  engine::Handle<engine::GameObject> m_redPoint;

  void CreateFetterItems();
  void UpdateUpgradeMat();
  void CheckAndUpdateRedPoint();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  QVReplyTable m_replies{"QVCharacterFetterPanel"};
  bool m_built = false;
};
