#pragma once
// The reset page of the exchange window: the three standing offers (flicker,
// middle, high) as models, the energy of the middle and high offers against
// their full energy, refreshing, the full-energy choice and supplication
// through a chooser of target species, and the way into the reset exchange
// of one offer. Main thread only.

#include <cstdint>
#include <vector>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterExchangeData;
class QVCharacterExchangeWindow;
class QVResetExchangePanel;

class QVCharacterResetSpritePanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterResetSpritePanel)
  enum EnterType : int32_t { PREVIEW_BTN = 0, SUPP_BTN = 1 };

  // The widgets of the middle or the high offer.
  struct OfferWidgets {
    engine::Handle<uikit::UILabel> name;
    engine::Handle<engine::GameObject> root, enterBtn, refreshBtn, suppBtn, previewBtn;
    engine::Handle<uikit::UIProgressBar> energyBar;
    engine::Handle<uikit::UILabel> energyLabel, refreshLabel, priceLabel, suppPriceLabel;
  };

  QVCharacterExchangeData* m_exchangeData = nullptr;
  engine::Handle<engine::GameObject> m_flickerAvatar, m_middleAvatar, m_highAvatar;
  int32_t middleMaxEnergy = 0, highMaxEnergy = 0, currMiddleEnergy = 0, currHighEnergy = 0;
  int32_t m_suppTargetId = 0;
  int32_t m_suppType = 2;
  bool m_SuppTips = false;
  int32_t m_enterType = PREVIEW_BTN;
  std::vector<int32_t> m_targetIdList;

  engine::Handle<uikit::UILabel> m_flickerName;
  engine::Handle<engine::GameObject> m_flickerRoot, m_flickerEnterBtn, m_flickerCamera;
  engine::Handle<uikit::UITexture> m_flickerTexture;
  OfferWidgets m_middle, m_high;
  engine::Handle<engine::GameObject> m_ruleBtn, m_suppPanel, m_suppCloseBtn, m_suppConfirmBtn, m_suppCardSlot;
  // The chooser's recycling list; none while the chooser is closed.
  engine::Handle<engine::GameObject> m_endlessScrollView;
  engine::Handle<QVCharacterExchangeWindow> m_exchangeWindow;
  engine::Handle<QVResetExchangePanel> m_resetExchangePanel;

  void Show();
  void RefreshSucc(const protocol::staticExchangeItem& item);
  // Builds a species' model under the root with its name and the light of
  // the offer type; null when no species has that id.
  static engine::GameObject* SetAvatar(int32_t speciesId, engine::GameObject* root, uikit::UILabel* nameLabel,
                                       int32_t type);
  void SetResetInfo();
  void SetRefreshLabel();
  void OnEnter(int32_t resetType);
  void OnRefresh(int32_t type);
  void OpenChooser(int32_t type, EnterType mode, bool suppTips);
  void DropChooserList();
  void CloseChooser();
  void ConfirmChooser();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  OfferWidgets& Offer(int32_t type) { return type == 2 ? m_middle : m_high; }
  void BuildOffer(int32_t type);
  engine::Routine RefreshSuccRoutine(protocol::staticExchangeItem item);
  void SendRefresh(int32_t type, int32_t replaceCardId);
};
