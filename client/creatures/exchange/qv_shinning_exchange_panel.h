#pragma once
// The shining exchange page: one server offer at a time (a shining species
// for two creatures of given species above level, quality and star limits
// plus two prices), paging round the list, a picker of the creatures that
// qualify for each material place, and the exchange (2111) with the new
// creature's window. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "client/creatures/qv_ui_character_slot.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterExchangeWindow;

// A material place; a tap opens the picker for its slot index.
class QVUICharacterShinningExcSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUICharacterShinningExcSlot)
  static constexpr const char* kAsset = "Characters/UICharacterShinningExcSlot";
  engine::Handle<engine::GameObject> m_addSprite;
  static QVUICharacterShinningExcSlot* CreateSlot(engine::GameObject* parent, engine::Vector3 pos);
  void ClickHandler() override;
};

// A creature in the picker; a tap picks it.
class QVUICharacterShinningMatSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUICharacterShinningMatSlot)
  static constexpr const char* kAsset = "Characters/UICharacterShinningMatSlot";
  static QVUICharacterShinningMatSlot* CreateSlot(engine::GameObject* parent, std::shared_ptr<protocol::Card> card);
  void ClickHandler() override;
};

class QVShinningExchangePanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVShinningExchangePanel)
  static constexpr int32_t kCrystal = 100000002;

  std::optional<protocol::BlinkExchangeListSC> m_currExchangeListSC;
  std::optional<protocol::BlinkExchangeItem> m_currExchangeItem;
  int m_currIndex = -1;
  engine::Handle<QVUICharacterShinningExcSlot> m_leftExcSlotCS, m_rightExcSlotCS;
  std::shared_ptr<protocol::Card> m_leftSelectedCard, m_rightSelectedCard;
  int32_t m_currMatIndex = 1;
  engine::Handle<engine::GameObject> m_currAvatarGo;
  engine::Handle<engine::GameObject> m_leftRoot, m_rightRoot, m_modelRoot, m_exchangeBtn, m_leftArrow, m_rightArrow,
      m_dragArea, m_pickerPanel, m_pickerCloseBtn;
  engine::Handle<uikit::UILabel> m_condLabel, m_qualityLabel, m_starLabel, m_shiningPriceLabel, m_crystalPriceLabel,
      m_nameLabel;
  engine::Handle<uikit::UIGrid> m_pickerGrid;
  // The picker's scroll panel and where it stood when the page was made; each
  // opening starts the list from there.
  engine::Handle<uikit::UIPanel> m_slotListPanelCS;
  engine::Vector3 m_slotListPanelPos;
  uikit::Vector2 m_slotListPanelClipOffset;
  uikit::ClipRegion m_slotListPanelClipRange;
  engine::Handle<QVCharacterExchangeWindow> m_rootWindow;

  void Show(const protocol::BlinkExchangeListSC& list);
  void ShowOffer(int index);
  void OnLeftArrow();
  void OnRightArrow();
  void OpenPicker(int32_t place);
  void Pick(const std::shared_ptr<protocol::Card>& card);
  void ClosePicker();
  void OnExchange();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ResetPage();
  void FillPlaceholders();
  void Gained(const protocol::GetCardsSC& cards);
  void SendExchange();
  bool m_requested = false;
  bool m_exchanging = false;  // its exchange request is out: the confirm sends once
  QVReplyTable m_replies{"QVShinningExchangePanel"};
};
