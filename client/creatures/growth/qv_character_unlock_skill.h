#pragma once
// Offers of newly unlocked grow skills after a level gain: a creature that
// uses four skills gets each new grow skill offered in turn in a small window
// (pick a skill in use to give up, or decline); several creatures are checked
// one after the other. Also the level-up window with the six stats and their
// increase. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVUICharacterReplaceSkillItem;

class QVCharacterLevelUpUnlockSkill : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterLevelUpUnlockSkill)
  struct CharacterInfo {
    int32_t m_oldLv = 0;
    protocol::Card m_cardInfo;
  };

  bool m_isReplaceSkillFinished = false;

  // A routine on its own object walks the list; the object goes at the end.
  static QVCharacterLevelUpUnlockSkill* CheckAndDoReplaceSkill(std::vector<CharacterInfo> list);
  void Init(std::vector<CharacterInfo> list);

 private:
  engine::Routine Check(std::vector<CharacterInfo> list);
};

class QVCharacterUnLockSkillData {
 public:
  protocol::Card m_updateCardInfo;
  bool m_hasUpdateCard = false;

  static QVCharacterUnLockSkillData* GetInstance();
  static void ResetForTests();
  // Opens the offers of the skills unlocked since `oldLv`; true when a window opened.
  bool IsUnLockSkill(int32_t oldLv, const protocol::Card& card, std::function<void()> finishBack);
  // A creature list arrived while offers are open: the offer creature's card.
  void OnCreatureList(const protocol::GetCardsSC& msg);
};

class QVCharacterSkillUnlockSkillItem;

class QVCharacterUnLockSkillWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterUnLockSkillWindow)
  static constexpr const char* kAsset = "Characters/UnLockSkillWindow_UI Root";

  protocol::Card m_cardInfo;
  std::vector<const LocalDataProto::QVLocalCharacterGrowSkillInfo*> m_unLockSkillList;
  std::function<void()> m_finishBack;
  engine::Handle<engine::GameObject> m_replaceItem, m_replaceNode;
  engine::Handle<QVCharacterSkillUnlockSkillItem> m_currItem;

  static QVCharacterUnLockSkillWindow* m_self;
  static QVCharacterUnLockSkillWindow* GetInstance() { return m_self; }
  static QVCharacterUnLockSkillWindow* Create(const protocol::Card& card,
                                              std::vector<const LocalDataProto::QVLocalCharacterGrowSkillInfo*> list,
                                              std::function<void()> finishBack);
  void SetNextUnLockSkill(const protocol::Card& card);
  // The current offer was taken (after its reply) or declined.
  void MoveOn(bool taken);
  void Finish();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  QVReplyTable m_replies{"QVCharacterUnLockSkillWindow"};
  bool m_finished = false;
};

class QVCharacterSkillUnlockSkillItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterSkillUnlockSkillItem)

  protocol::Card m_cardInfo;
  int32_t m_studySkillId = 0;
  int32_t m_replaceSkillId = 0;
  QVCharacterUnLockSkillWindow* m_unLockSkillWindow = nullptr;
  engine::Handle<QVUICharacterReplaceSkillItem> m_unLockSkill;
  engine::Handle<engine::GameObject> m_usingSkillItem;
  engine::Handle<uikit::UIGrid> m_usingSkillGrid;
  engine::Handle<uikit::UILabel> m_questionLabel;
  engine::Handle<engine::GameObject> m_confirmBtn, m_cancelBtn, m_visualRoot;
  std::vector<engine::Handle<engine::GameObject>> m_rows;

  void Show(const protocol::Card& card, int32_t skillId);
  void Confirm();
  void Cancel();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine PopIn();
};

class QVCharacterLevelUpWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterLevelUpWindow)
  static constexpr const char* kAsset = "CommonWindows/CharacterLevelUpUIRoot";

  // Value and increase labels: HP, attack, defence, special attack, special defence, speed.
  engine::Handle<uikit::UILabel> m_valueLabels[6], m_addLabels[6];
  engine::Handle<uikit::UILabel> m_titleLabel;

  static engine::GameObject* Create(const protocol::Card& card);
  void Show(const protocol::Card& card);

 protected:
  void Awake() override;
};
