#pragma once
// The creature exchange window (window 126 of the stack): four pages
// (ordinary exchange, breeding, reset, shining exchange) in one layout with a
// tab button each and the title of the page on show, the rule panel, and the
// reply handling of the breeding and reset requests, which it hands to the
// page that sent them. Main thread only.

#include <cstdint>
#include <string>

#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterCultivatePanel;
class QVOrdinaryExchangePanel;
class QVCharacterResetSpritePanel;
class QVResetExchangePanel;
class QVShinningExchangePanel;

class QVCharacterExchangeWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVCharacterExchangeWindow)
  static constexpr const char* kAsset = "PetExchange/CharacterExchangeWindow";

  enum ExchangeType : int32_t { E_EXCHANGE = 0, E_CULTIVATE = 1, E_RESET = 2, E_SHINNING = 3 };
  enum RefreshType : int32_t { E_REFRESH_SINGLE = 0, E_REFRESH_ALL = 1 };

  int32_t m_exchangeType = E_EXCHANGE;
  int32_t m_refreshType = E_REFRESH_SINGLE;
  engine::Handle<QVOrdinaryExchangePanel> m_exchangePanel;
  engine::Handle<QVCharacterCultivatePanel> m_cultivatePanel;
  engine::Handle<QVCharacterResetSpritePanel> m_resetPanel;
  engine::Handle<QVResetExchangePanel> m_resetExchangePanel;
  engine::Handle<QVShinningExchangePanel> m_shinningPanel;
  engine::Handle<engine::GameObject> m_questPanel;
  engine::Handle<uikit::UILabel> m_questTitleLabel, m_questContentLabel;
  engine::Handle<engine::GameObject> m_closeBtn, m_exchangeBtn, m_cultivateBtn, m_resetBtn, m_shinningExchangeBtn;
  engine::Handle<uikit::UIToggle> m_exchangeToggle, m_cultivateToggle, m_resetToggle, m_shinningToggl;
  // The looks of the breeding and reset tabs while selected.
  engine::Handle<engine::GameObject> m_cultivateCheckBg, m_resetCheckBg, m_resetCheckState;
  engine::Handle<uikit::UILabel> m_bigTitleLabel;

  static QVCharacterExchangeWindow* m_self;
  // Opens the window on the ordinary exchange with the tab states set, or
  // straight on another page (one of ExchangeType).
  static QVCharacterExchangeWindow* Create(int32_t exchangeType = E_EXCHANGE);
  // The jump service's opening: the window at once, the page of
  // QVUIDataMgr.elfExchangeStyle() 0.2 s later (OpenUI).
  static QVCharacterExchangeWindow* OtherUICreate();
  // The tab of the exchange style, 0.2 s from now (the window settles first).
  void OpenCharacterExchangeUI();
  // 2 breeding, 3 reset, 4 shining exchange; another style leaves the window as it is.
  void OpenUI();
  void ShowPage(int32_t exchangeType);
  // The ordinary exchange page, its title and the tab states.
  void Show();
  // The tab buttons: each opens its page when its feature is open (the
  // feature tip otherwise) and the page is not already on show, and titles it.
  void ExchangeBtnListen();
  void CultivateBtnListen();
  void ResetBtnListen();
  void ShinningBtnListen();
  // The breeding, reset and shining tabs usable exactly while their features are open.
  void SetBtnCheckBg();
  void SetCultivateUI();
  void OpenQuestPanel(const std::string& title, const std::string& content);
  // Renders the camera into the texture at that size.
  void DelayShowTex(uikit::UITexture* texture, engine::GameObject* camera, int width, int height);
  void CloseWindow();
  // The nature comparison's body: the old and the new nature with their effects.
  static std::string PersonalityChangeText(int32_t oldPersonalityId, int32_t newPersonalityId);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static QVCharacterExchangeWindow* MakeWindow();
  engine::Routine DelayOpenUI();
  void ShowPersonalityChoice(int32_t newPersonalityId);
  void SetTitle(const char* key);
  engine::Routine DelayExchangeSucc(protocol::ordinaryExchangeSC reply);
  void SendConfirm(int64_t serialId);
  engine::Routine DelayCultivateSucc(protocol::ordinaryExchangeSC reply);
  QVReplyTable m_replies{"QVCharacterExchangeWindow"};
};
