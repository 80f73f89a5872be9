#pragma once
// The creature study-up window "QVGuildStudyUpElf": the player hands
// creatures of rarity 3 or 4 over to the guild's research of one element,
// sees the experience and contribution they are worth (creatures of the
// chosen element count more) and confirms the hand-over. Main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "client/guild/qv_guild_common.h"
#include "client/guild/qv_guild_creature_cells.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/component.h"

class QVGuildStudyUpElfRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGuildStudyUpElfRun)

  void SetUIData1();
  void SetUIData();
  void OnClickRightIconButton(engine::GameObject* cell);
  void OnClickUpElfBtn();
  void OnClickUpElfYesBtn();
  void OnClickUpElfNoBtn();
  void OnClickCloseBtn();
  void ClearSelectElfUI();
  void OnSent();
  // The study's attributes and unlocked ids (9028), kept in the shared store.
  void GuildStudyUpElfResp(const protocol::AllianceResearchInfoSC& msg);
  QVReplyTable m_replies{"QVGuildStudyUpElfRun"};

  std::array<engine::Handle<engine::GameObject>, 5> m_Obj;
  std::array<engine::Handle<engine::GameObject>, 5> m_Label;
  qvguild::ObjectMap m_DicObjIcon, m_DicObjIcon2, m_DicObjIcon3;
  qvguild::CellMap m_DicObjIcon1;
  std::vector<int64_t> m_SelectPet;
  int32_t m_AllExp = 0;
  int32_t m_AllGx = 0;
  float m_DoblueExp = 1;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  int32_t Element() const;
  bool OfElement(const LocalDataProto::QVLocalCharacterInfo& species) const;
  void SetLabel(int index, const std::string& text);
  void ShowTotals();
  // The ids sent with the open hand-over; the reply removes exactly these.
  std::vector<int64_t> m_Sent;
};
