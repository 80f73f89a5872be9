#pragma once
// The ability tab of the creature detail window: portrait, rarity, name,
// nature and its modifiers, level, experience, HP, handbook number, stat
// total, characteristics, sex, flash flag, attack type, elements and the six
// battle stats with the species' main stat marked. It always reads the
// window's current creature, redraws when enabled, after equipment changes
// and when the window asks, and announces a rise of the creature's power.
// With it: the stat row and the twelve-row stat detail panel. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/config/qv_data_holders.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterAbility;

// One stat: its name, its value and, for the species' main stat, a star.
class QVUICharacterAbilityItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterAbilityItem)
  engine::Handle<uikit::UILabel> m_attrNameLabel, m_valueLabel;
  engine::Handle<engine::GameObject> m_starGo;

  void Show(const std::string& attrName, const std::string& value, bool isMainAttr);
  void ActiveStar(bool on);
  // The value as a main stat shows it ("[FEF7C9]{0}[-]"), or plain.
  static std::string ValueText(int32_t value, bool isMainAttr);

 protected:
  void Awake() override;
};

// Twelve stat rows: the six battle stats, then the six rates as percents.
class QVCharacterAbilityDetail : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterAbilityDetail)
  engine::Handle<uikit::UIGrid> m_grid;
  engine::Handle<engine::GameObject> m_attrItem, m_bgCollider;
  std::vector<engine::Handle<QVUICharacterAbilityItem>> m_abilityItemList;

  void Hide();
  void CreateAttrItems();
  void ShowAttrItems(const QVCharacterAbility& ability, const LocalDataProto::QVLocalCharacterInfo* species);
  // A rate as the rows show it: times 100, "{0:#0.#}%".
  static std::string RateText(float rate);

 protected:
  void Awake() override;
};

class QVUICharacterAbilityPanel : public QVCharacterTabPanel {
 public:
  ENGINE_CLONEABLE(QVUICharacterAbilityPanel)
  static constexpr float kRetryDelay = 0.015f;
  static constexpr float kReplyRedrawDelay = 0.15f;

  QVCharacterWindow* m_characterWindow = nullptr;
  engine::Handle<uikit::UIGrid> m_attrGrid;
  engine::Handle<engine::GameObject> m_attrItem;
  engine::Handle<uikit::UILabel> m_lvLabel, m_powerLabel, m_typeLabel, m_nameLabel, m_selfdomLabel, m_expLabel, m_hpLabel,
      m_tujianLabel, m_flashLabel, m_TeXingLabel, m_abilityLabel, m_rareLabel;
  engine::Handle<uikit::UISprite> m_expProgressBar;
  engine::Handle<uikit::UIProgressBar> m_hpProgressBar;
  engine::Handle<uikit::UISprite> m_typeSprite, m_portraitSprite, m_rareSprite, m_sexIcon;
  engine::Handle<engine::GameObject> m_propertyItem;
  engine::Handle<uikit::UIGrid> m_propertyNode, m_characterItemNode;
  std::vector<engine::Handle<QVUICharacterAbilityItem>> m_abilityItemList;
  // The shown creature's power number: the label, and what a rise is measured from.
  int32_t m_currCombatPower = 0;
  bool m_isShowEquipAllBtn = false;
  std::vector<CharacterPropertyItemdata> m_characterPropertyList;
  std::vector<engine::Handle<engine::GameObject>> m_propertyItemList;
  engine::Handle<engine::GameObject> m_abilityQuestBtn, m_CharacterSetQuestBtn, m_PropetyQuestBtn;

  void Show(const std::shared_ptr<QVUICharacterBaseItem>& item) override;
  void ShowAbility(bool isShowEquipAllBtn);
  void ShowAbility() { ShowAbility(m_isShowEquipAllBtn); }
  void UpdateAbility();
  void KeepPower(int64_t serId);
  // Redraws from the shown creature's new record, keeping the power a step's own change is announced from.
  void FollowRecord();
  void ClearAbilityItemList();
  void SetCharacterProperty(int32_t speciesId);
  void SetCharacterPerson(const protocol::Card& card);
  void ClearPropertyItem();
  // The help buttons: the six stats, the character sets, the elements.
  void AbilityListen();
  static void CharacterSetListen();
  static void PropetyListen();
  // The characteristics text: the first name, then " {second}" when there is a second one.
  static std::string CharacteristicText(const protocol::Card& card);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CreateAttrItems(const QVCharacterAbility& ability, const LocalDataProto::QVLocalCharacterInfo& species);
  engine::Routine RetryLater();
  engine::Routine UpdateLater();
  engine::Routine DelayPropertyNode();
  QVReplyTable m_replies{"QVUICharacterAbilityPanel"};
};
