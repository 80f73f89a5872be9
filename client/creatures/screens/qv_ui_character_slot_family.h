#pragma once
// The creature cells the screens place: review (display only), enemy,
// storage (a roster cell of the team editor) and team (a position cell of a
// team), and the team editor's queries the cells ask. Main thread only.

#include <cstdint>

#include "client/creatures/qv_ui_character_slot.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

// The team editor's questions about the team it edits. The editor panel
// registers itself while it lives; with none live every query answers false.
class QVUIHeroTeamsPanel {
 public:
  virtual ~QVUIHeroTeamsPanel();
  // Makes this the live panel (or none).
  static void SetCurrent(QVUIHeroTeamsPanel* panel) { m_instance = panel; }

  static bool HeroIsOnCurrSelectedTeam(int64_t serialId);
  static bool CurrTeamIsContainHero(int64_t serialId);
  static bool CurrTeamIsContainSameClass(int32_t classId);

 protected:
  virtual bool IsOnSelectedTeam(int64_t serialId) const = 0;
  virtual bool SelectedTeamContains(int64_t serialId) const = 0;
  virtual bool SelectedTeamHasClass(int32_t classId) const = 0;

 private:
  static QVUIHeroTeamsPanel* m_instance;
};

class QVUICharacterReviewSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUICharacterReviewSlot)
  static constexpr const char* kAsset = "Characters/UICharacterReviewSlot";

  // A display-only cell of the record, unparented or under `parent`; an
  // empty cell for no record.
  static engine::GameObject* CreateByCardInfo(std::shared_ptr<protocol::Card> card, bool hideName,
                                              engine::GameObject* parent = nullptr);
  static engine::GameObject* CreateEmpty();
  void Init() override { SetLongPressable(false); }
};

class QVUICharacterEnemySlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUICharacterEnemySlot)
  void Init() override { SetLongPressable(false); }
};

// A creature of the exchange or breeding page: a tap picks it or puts it
// back; a creature placed somewhere is offered the take-out window instead.
class QVUICharacterExchangeSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUICharacterExchangeSlot)

  engine::Handle<engine::GameObject> m_checkBg;
  engine::Handle<uikit::UITexture> m_sexBg;
  engine::Handle<uikit::UISprite> m_petRankIcon;
  QVCharacterExchangePanel* m_exchangePanel = nullptr;
  QVCharacterExchangeWindow* m_exchangeWindow = nullptr;
  QVCharacterCultivatePanel* m_cultivatePanel = nullptr;
  engine::Handle<engine::GameObject> m_formationItem;

  void ClickHandler() override;
  void ShowFormation();
  void HideFormation();
  void SetPetRankIcon() { ShowFormation(); }
};

class QVUICharacterStorageSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUICharacterStorageSlot)

  void Init() override;
  void Deinit() override;
  // Puts the creature on the selected team, or takes it off.
  void ClickHandler() override;
  // A team cell dropped on the roster takes its creature off the team.
  bool Replace(QVUITeamBaseSlot* slot) override;
  using QVUICharacterBaseSlot::Replace;
};

class QVUICharacterTeamSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUICharacterTeamSlot)
  static constexpr const char* kOnTeamEffect = "Effects/UI/JW_Eff_UI_BationUI_CharacterOn";
  static constexpr const char* kGroupEffect = "Effects/UI/JW_Eff_UI_BationUI_CharacterGroup";

  engine::Handle<engine::GameObject> m_emptySlotSet;
  engine::Handle<uikit::UISprite> m_slotPosSprite;
  bool m_isShowOnly = false;
  engine::Handle<engine::GameObject> m_onTeamEff;
  engine::Handle<engine::GameObject> m_isCombineGroupEff;

  void Init() override;
  void ClickHandler() override;
  // A roster creature or another team cell dropped here; true when taken.
  bool Replace(QVUICharacterBaseSlot* slot) override;
  using QVUICharacterBaseSlot::Replace;
  void Clear() override;
  engine::GameObject* CreateIconSet() override;

  void ShowEmptySlot(bool empty);
  void ShowGroupEff(bool show);
  void ShowOnTeamEff();

 private:
  bool ReplaceFromRoster(QVUICharacterBaseSlot& src);
  bool ReplaceFromTeam(QVUICharacterTeamSlot& src);
};
