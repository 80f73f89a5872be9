#pragma once
// The creature cells the screens place: review (display only), enemy,
// storage (a roster cell of the team editor) and team (a position cell of a
// team), and the team editor's queries the cells ask. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/creatures/qv_ui_character_slot.h"
#include "client/creatures/screens/qv_ui_hero_teams_panel.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVUICharacterReviewSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUICharacterReviewSlot)
  static constexpr const char* kAsset = "Characters/UICharacterReviewSlot";

  // A display-only cell of the record, unparented or under `parent`; an
  // empty cell for no record.
  static engine::GameObject* CreateByCardInfo(std::shared_ptr<protocol::Card> card, bool hideName,
                                              engine::GameObject* parent = nullptr);
  static engine::GameObject* CreateEmpty();
  // Raises the lowest quality background and frame of a cell to the next
  // look (the preview cells of team boards); other looks stay.
  static void RaiseQualityLook(engine::GameObject* slot);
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

// A cell of the collection: a tap opens the creature detail window from the
// heroes window, or picks the creature for equipment improvement at the smith.
class QVUICharacterCollectedSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUICharacterCollectedSlot)
  engine::Handle<uikit::UISprite> m_indexSprite;

  void Create(std::shared_ptr<protocol::Card> card, int32_t index);
  using QVUICharacterBaseSlot::Create;
  void SetPortrait(int32_t index);
  void Init() override;
  void Deinit() override;
  void ClickHandler() override;
};

// What an eating cell reads of the feeding panel that made it.
class QVUICharacterEatingHost {
 public:
  virtual ~QVUICharacterEatingHost() = default;
  int32_t m_simuImproveLv = 0;
};

// A creature offered as food: a tap marks it or takes the mark back.
class QVUICharacterEatingSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUICharacterEatingSlot)
  enum EatingState : int32_t { E_STATE_NONE = 0, E_STATE_PREPARE_EATING = 1, E_MAX = 2 };

  EatingState m_state = E_STATE_NONE;
  engine::Handle<uikit::UISprite> m_checkSprite;
  QVUICharacterEatingHost* m_improvePanel = nullptr;
  bool m_isReviewOnly = false;

  void Init() override { SetLongPressable(false); }
  void ClickHandler() override;
  // False (and no mark) when the panel's simulated improve level is past 4.
  bool DoPrepareEating();
  void UndoPrepareEating();
};

// A creature of a sweep result: greyed by broadcast, never a drop target.
class QVUITrainingCharacterSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUITrainingCharacterSlot)
  void Init() override;
  void Deinit() override;
  bool Replace(QVUICharacterBaseSlot*) override { return false; }
  using QVUICharacterBaseSlot::Replace;
  void ClickHandler() override {}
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
