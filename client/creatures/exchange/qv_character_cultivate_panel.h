#pragma once
// The breeding page of the exchange window: the creatures that may breed
// (not locked, not genderless, not bonded, not in the PvE team), a male and
// a female place, partners only once one is placed, auto-choose, and the
// breeding itself (2101, type 2) with its effect and the new creature's
// window. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/creatures/qv_ui_character_slot.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterExchangeWindow;

class QVCharacterCultivatePanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterCultivatePanel)
  static constexpr const char* kSexTexture = "Texture/Character/character_sex0";
  static constexpr const char* kBreedEffect = "Effects/Common/VX_Eff_UIEff_VxShiningBreed_Breeding";

  engine::Handle<engine::GameObject> m_exchangeSlot, m_leftExchangeSlot, m_petsNode, m_emptySlot;
  engine::Handle<uikit::UIGrid> m_petEmptyNode, m_petsGrid;
  engine::Handle<engine::GameObject> m_clipPanel;
  // Where the scroll view is put back after each change of the list.
  uikit::Vector2 m_clipOffset{0, 0};
  engine::Vector3 m_clipPos{347, -17, 0};
  engine::Handle<engine::GameObject> m_selfChooseBtn, m_confirmExchangeBtn, m_questBtn;
  engine::Handle<QVCharacterExchangeWindow> m_exchangeWindow;
  engine::Handle<engine::GameObject> m_manAvatarRoot, m_womanAvatarRoot, m_heartEffNode;
  engine::Handle<uikit::UILabel> m_remainCultivateTimesLabel;
  std::vector<engine::Handle<engine::GameObject>> m_petItemList;
  engine::Handle<engine::GameObject> m_manSlot, m_womanSlot;
  std::vector<engine::Handle<engine::GameObject>> m_leftExchangeSlotList;
  std::shared_ptr<protocol::Card> m_cardInfo;

  void Show();
  void SetCharacterPb();
  void ClearPetItemList();
  void DelayClipPanel();
  virtual void AddExchangePet(QVUICharacterBaseSlot* slot);
  virtual void RemoveExchangePet(QVUICharacterBaseSlot* slot);
  virtual void LeftRemoveExchangePet(QVUICharacterBaseSlot* slot);
  virtual bool IsExchangeSameSlot(QVUICharacterBaseSlot* slot) const;
  void ChooseRelevantSlot(const protocol::Card& card);
  engine::GameObject* SetAvatar(const std::shared_ptr<protocol::Card>& card, engine::GameObject* parent);
  void SelfChooseListen();
  std::vector<QVUICharacterBaseSlot*> GetSelfChooseList() const;
  void ExchangeListen();
  void OpenQuestPanel();
  void CultivateSucc(const protocol::ordinaryExchangeSC& reply);
  void CancelGet();
  void DownFormationSucc(const protocol::Card& card);
  // The list entries' cells, in list order.
  std::vector<QVUICharacterBaseSlot*> Entries() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RemovePlaced(int64_t serialId, const protocol::Card& removed);
  void SetSexBg(engine::GameObject* go, int32_t gender);
  engine::Routine CultivateRoutine(protocol::ordinaryExchangeSC reply);
  void RefreshRemain();
};
