#pragma once
// The new-creature window: greets a creature the player has just obtained
// with its number, nature, ability, level, skills (filled to four with the
// grow skills still locked), elements, stats, power and individual-value
// chart, and lets the player keep or release it. Reward paths open it with
// Create (or CreateAndHideFreeBtn). Each window acts only on the answer to
// its own release. Not on the window stack; main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "client/config/qv_data_holders.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterResetValueMgr;

class QVGetCharacterWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGetCharacterWindow)
  using Callback = std::function<void()>;
  static constexpr const char* kAsset = "Characters/GetPetWindow_UI Root";
  static constexpr int kShownSkills = 4;

  // One skill entry: open, or a grow skill still locked until its level.
  struct SkillEntry {
    protocol::Skill skill;
    bool locked = false;
    int32_t lockLv = 0;
    engine::Handle<engine::GameObject> go;
  };

  static QVGetCharacterWindow* Create(const protocol::Card& card, const std::string& name, Callback keep,
                                      Callback cancel);
  static QVGetCharacterWindow* Create(const protocol::Card& card, const std::string& name, Callback keep,
                                      Callback cancel, bool sendToMail);
  static QVGetCharacterWindow* Create(const protocol::Card& card, const std::string& name, Callback keep,
                                      Callback cancel, bool sendToMail, bool hideRelease);
  static QVGetCharacterWindow* CreateAndHideFreeBtn(const protocol::Card& card, const std::string& name, Callback keep);

  void SetAbilityPanel(const protocol::Card& card);
  void OnKeep();
  void OnClose();
  void OnRelease();

  engine::Handle<engine::GameObject> m_closeBtn, m_cancelGetBtn, m_confirmGetBtn, m_skillItem, m_propertyItem,
      m_avatarRoot, m_avatarCollider, m_abilityMesh;
  engine::Handle<uikit::UIGrid> m_skillNode, m_propertyNode;
  engine::Handle<uikit::UILabel> m_tujianLabel, m_xinggeLabel, m_texingLabel, m_chiyouwuLabel, m_currExpLabel,
      m_nextExpLabel, m_levelLabel, m_nameLabel, m_expLabel, m_powerLabel, m_hpLabel, m_phyAttLabel, m_magAttLabel,
      m_phyDefLabel, m_magDefLabel, m_speedLabel;
  engine::Handle<uikit::UISprite> m_xingbieLabel;
  engine::Handle<uikit::UIProgressBar> m_expSprite;
  std::vector<SkillEntry> m_usingSkillItemList;
  std::vector<protocol::Skill> m_usingSkillList;
  std::vector<engine::Handle<engine::GameObject>> m_propertyItemList;
  std::vector<CharacterPropertyItemdata> m_characterPropertyList;
  std::vector<int32_t> m_abilityList;
  engine::Handle<engine::GameObject> m_superiorAvatar;
  protocol::Card m_cardInfo;
  Callback m_confirmCallback, m_cancelCallback;
  bool m_releaseSent = false;
  // The window opened last; none when all are closed.
  static inline QVGetCharacterWindow* m_self = nullptr;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Fill();
  void FillSkills();
  void FillElements();
  void CreateSkillItem(const protocol::Skill& skill, bool locked, int32_t lockLv);
  void Released();
  // The windows whose releases await their answers, oldest first.
  static std::deque<QVGetCharacterWindow*>& Releases();
  QVReplyTable m_replies{"QVGetCharacterWindow"};
};
