#pragma once
// The ordinary exchange page of the exchange window (the cells' owner
// `QVCharacterExchangePanel`): the creatures that may be given (not locked,
// not bonded, not in the PvE team; plain ones first, each group by rarity,
// stat total, star and quality), four exchange nodes, automatic choosing,
// the exchange itself (2101, type 1, in the chosen order) and its success
// sequence that ends with the new creature's window. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/creatures/qv_ui_character_slot.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVOrdinaryExchangePanel : public engine::Component, public QVCharacterExchangePanel {
 public:
  ENGINE_CLONEABLE(QVOrdinaryExchangePanel)
  static constexpr int kNodes = 4;
  static constexpr const char* kStoreEffect = "Effects/UI/VX_Eff_UIEff_VxCenter_Store";
  static constexpr const char* kUnitEffect = "Effects/UI/VX_Eff_UIEff_VxExchange_UnitTransform";
  static constexpr const char* kPlatformEffect = "Effects/UI/VX_Eff_UIEff_VxExchange_PlatformTransfrorm";
  static constexpr const char* kAppearEffect = "Effects/UI/VX_Eff_UIEff_VxExchange_VxAppear";

  engine::Handle<engine::GameObject> m_exchangeSlot, m_leftExchangedSlot, m_petsNode, m_emptySlot, m_clipPanel;
  engine::Handle<uikit::UIGrid> m_petEmptyNode, m_petsGrid;
  engine::Handle<engine::GameObject> m_selfChooseBtn, m_confirmExchangeBtn, m_questBtn, m_avatarRoot, m_camera;
  engine::Handle<uikit::UILabel> m_nameLabel;
  engine::Handle<uikit::UITexture> m_avatarTexture;
  QVCharacterExchangeWindow* m_exchangeWindow = nullptr;
  std::vector<engine::Handle<engine::GameObject>> m_exchangeNodeList;
  std::vector<engine::Handle<engine::GameObject>> m_exchangeSlotList;  // chosen, in the order of choosing
  std::vector<engine::Handle<engine::GameObject>> m_petItemList;
  int32_t m_exchangeSlotListCount = 0;
  engine::Handle<engine::GameObject> m_avatar;
  std::shared_ptr<protocol::Card> m_cardInfo;
  uikit::Vector2 m_clipOffset{0, 0};     // where a rebuilt list scrolls back to
  engine::Vector3 m_clipPos{347, -17, 0};

  void Show();
  void SetCharacterPb();
  // The order of the list: plain creatures (star and quality at most 1) first.
  static std::vector<std::shared_ptr<protocol::Card>> SortCandidates(std::vector<std::shared_ptr<protocol::Card>> cards);
  bool IsAddSameSerdId(int64_t serialId) const override;
  void AddExchangePet(QVUICharacterBaseSlot* slot) override;
  void RemoveExchangePet(int64_t serialId) override;
  void RemoveLeftExchangePet(QVUICharacterBaseSlot* slot) override;
  void SelfChoose();
  void SendExchange();
  void ExchangeSucc(const protocol::ordinaryExchangeSC& reply);
  std::vector<int64_t> Chosen() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ClearChosen();
  void ClearAvatar();
  void ResetScroll();
  engine::GameObject* SetAvatar(int32_t speciesId);
  void CancelGet();
  engine::Routine SuccessRoutine(protocol::ordinaryExchangeSC reply);
};
