#pragma once
// The team rows of the team editor: five positions per row (slot 6 of a team
// is not shown), toggles that select the PvE, PvP or defence team, the
// selected team's power, and the placing and removing the editor's cells ask
// for by event (104 place, 105 remove). Works on the edit copies of
// QVTeamsData. One panel is live at a time; the cells ask it through the
// static queries, which answer false with none live. Main thread only.

#include <array>
#include <cstdint>
#include <map>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

class QVUICharacterBaseSlot;
class QVUICharacterTeamSlot;

class QVUIHeroTeamsPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUIHeroTeamsPanel)
  static constexpr const char* kTeamSlotAsset = "Characters/UICharacterTeamSlot";
  using Positions = std::array<engine::Handle<QVUICharacterTeamSlot>, 5>;

  ~QVUIHeroTeamsPanel() override;
  // Makes this the live panel (or none).
  static void SetCurrent(QVUIHeroTeamsPanel* panel) { m_self = panel; }
  static QVUIHeroTeamsPanel* Current() { return m_self; }

  static bool HeroIsOnCurrSelectedTeam(int64_t serialId);
  static bool CurrTeamIsContainHero(int64_t serialId);
  static bool CurrTeamIsContainSameClass(int32_t classId);
  static bool HeroIsOnTeam(int64_t serialId);

  void CreateSlots(engine::GameObject* rowParent, int32_t teamType);
  void ShowTeams();
  void ShowTeam(int32_t teamType);
  void ShowTeam(int32_t teamType, const std::map<int32_t, int64_t>& slots, Positions& positions);
  void MarkOnTeamsHero();
  static bool TeamIsContainHero(const Positions& positions, int64_t serialId);
  static bool TeamIsContainSameClass(const Positions& positions, int32_t classId);
  void CharacterOnTeam(QVUICharacterBaseSlot* slot);
  void CharacterOffTeam(int64_t serialId);
  void UpdatePvpTeamSlots();
  void PveOnToggle();
  void PvpOnToggle();
  void DefenceOnToggle();

  Positions m_pveHeroTeam, m_pvpHeroTeam, m_defenceHeroTeam;
  engine::Handle<uikit::UIToggle> m_pveToggle, m_pvpToggle, m_defenceToggle;
  engine::Handle<engine::GameObject> m_pveSlotsRoot, m_pvpSlotsRoot, m_defencesRoot;
  engine::Handle<uikit::UILabel> m_combatPowerLabel;

 protected:
  void Awake() override;
  void Start() override { ShowTeams(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // What the cells ask about the selected team (tests may answer for it).
  virtual bool IsOnSelectedTeam(int64_t serialId) const;
  virtual bool SelectedTeamContains(int64_t serialId) const;
  virtual bool SelectedTeamHasClass(int32_t classId) const;

 private:
  // The selected team's row; null (logged) for the defence row, which has none.
  Positions* SelectedRow();
  const Positions* SelectedRowConst() const;
  void ShowPower(int32_t teamType);

  static QVUIHeroTeamsPanel* m_self;
};
