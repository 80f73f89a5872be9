#pragma once
// The reset exchange of one offer: the offered species, and three places the
// player fills with creatures of the required species from a chooser; place
// 1's creature takes a new personality (or keeps its own) and the creatures
// of places 2 and 3 are used up. Places 2 and 3 can ask for another required
// species. A creature stands in one place at most. Main thread only.

#include <array>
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

class QVCharacterExchangeWindow;
class QVCharacterItem;
class QVCharacterResetSpritePanel;

class QVResetExchangePanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVResetExchangePanel)
  enum AddType : int32_t { E_ADD01 = 0, E_ADD02 = 1, E_ADD03 = 2 };

  protocol::staticExchangeItem m_exchangeItem;
  bool IsAddActive01 = true, IsAddActive02 = true, IsAddActive03 = true;
  std::shared_ptr<protocol::Card> m_currExchangeCardInfo;
  int32_t m_addType = E_ADD01;
  engine::Handle<engine::GameObject> m_avatar;
  std::vector<engine::Handle<QVCharacterItem>> m_personallyItemList;
  std::vector<engine::Handle<QVUIChooseCardSlot>> m_cardSlotList;

  engine::Handle<engine::GameObject> m_backBtn, m_exchangeBtn, m_modelRoot;
  engine::Handle<uikit::UILabel> m_nameLabel;
  std::array<engine::Handle<engine::GameObject>, 3> m_addBtns;
  std::array<engine::Handle<QVUICharacterBaseSlot>, 3> m_addSlots;
  std::array<engine::Handle<QVUICharacterBaseSlot>, 3> m_characterSlots;
  engine::Handle<engine::GameObject> m_choosePanel, m_chooseCloseBtn, m_chooseCardSlot;
  engine::Handle<uikit::UIGrid> m_chooseGrid;
  std::array<engine::Handle<engine::GameObject>, 2> m_refreshBtns;
  std::array<engine::Handle<uikit::UISprite>, 2> m_priceIcons;
  engine::Handle<uikit::UILabel> m_personalityLabel;
  engine::Handle<engine::GameObject> m_personalityGrid;
  engine::Handle<QVCharacterExchangeWindow> m_exchangeWindow;
  engine::Handle<QVCharacterResetSpritePanel> m_resetPanel;

  void Show(const protocol::staticExchangeItem& item, bool firstTime);
  // The pick of the chooser for the open place.
  virtual void AddSelectCard(const std::shared_ptr<protocol::Card>& card);
  void ExchangeSucc(bool kept);
  const std::shared_ptr<protocol::Card>& CurrExChangeCardInfo() const { return m_currExchangeCardInfo; }
  void OpenChooser(int32_t addType);
  void CloseChooser();
  void OnExchange();
  void OnRefresh(int32_t place);  // 1 for place 2, 2 for place 3
  void OnBack();
  void ShowPersonality(int32_t personalityId);
  bool& IsAddActive(int32_t addType);
  // The creature chosen for a place, or null.
  std::shared_ptr<protocol::Card> PlacedCard(int32_t addType) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetUpPlaces();
  void RebuildAvatar();
  engine::Routine DelayShowPersonality();
  int32_t m_refreshingPlace = -1;  // the place a single refresh was asked for
};

// The cell of a chosen creature in place 1, 2 or 3, told by its object's
// name "UIChooseCardSlot (n)"; a tap opens the chooser for the place.
class QVResetChooseSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVResetChooseSlot)
  engine::Handle<QVResetExchangePanel> m_resetExchangePanel;
  void Init() override {}
  void Deinit() override {}
  void ClickHandler() override;
};
