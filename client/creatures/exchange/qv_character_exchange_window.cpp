/*
 * Opens the exchange window, switches its pages and passes server replies to them. Page changes
 * run through ShowPage, which records the page in m_exchangeType before it turns the panels on and
 * off. That field and m_refreshType are also what the reply handlers go by when one command number
 * serves two pages, so they have to be right when an answer arrives. Awake sets m_self and wires
 * the layout, OnEnable and OnDisable start and stop the listening, and OnDestroy gives m_self up.
 */
#include "client/creatures/exchange/qv_character_exchange_window.h"

#include <array>

#include "client/core/qv_macro.h"
#include "client/creatures/exchange/qv_character_cultivate_panel.h"
#include "client/creatures/exchange/qv_character_exchange_data.h"
#include "client/creatures/exchange/qv_character_reset_sprite_panel.h"
#include "client/creatures/exchange/qv_exchange_page_util.h"
#include "client/creatures/exchange/qv_ordinary_exchange_panel.h"
#include "client/creatures/exchange/qv_reset_exchange_panel.h"
#include "client/creatures/exchange/qv_shinning_exchange_panel.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/net/http_mgr.h"
#include "client/player/qv_function_open.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using QVNetworkProtocol::HttpMgr;

namespace {
// One number names both a request and its reply: SendConfirm sends 2105, and OnEnable listens on
// 2105 for the answer.
constexpr int32_t E_ORDINARY_EXCHANGE_2101 = 2101;
constexpr int32_t E_RESET_EXCHANGE_2102 = 2102;
constexpr int32_t E_REFRESH_EXCHANGE_2103 = 2103;
constexpr int32_t E_SUPPLICATION_2104 = 2104;
constexpr int32_t E_EXCHANGE_CONFIRM_2105 = 2105;
// Feature types of the pages behind their own switches.
constexpr int kFlickerExchange = 11, kWonderExchange = 12, kShinningExchange = 20;

// With tip set, a closed feature also tells the player so; without it this is a silent question.
bool FeatureOpen(int type, bool tip) { return QVFunctionOpen::GetInstance()->IsCheckFunctionOpen(type, tip); }
}  // namespace

QVCharacterExchangeWindow* QVCharacterExchangeWindow::m_self = nullptr;

// Callers go on through m_self, which Awake sets for a new window, so Awake must have run by the
// time this returns one. A window that is already open is handed back as it stands.
QVCharacterExchangeWindow* QVCharacterExchangeWindow::MakeWindow() {
  QVCreatureWidgetKinds::Register();
  if (m_self) return m_self;  // one at a time
  return qvui::OpenStackWindow<QVCharacterExchangeWindow>(kAsset, QVWindowID::E_WINDOW_ID_EXCHANGE_PET,
                                                         "QVCharacterExchangeWindow");
}

QVCharacterExchangeWindow* QVCharacterExchangeWindow::Create(int32_t exchangeType) {
  if (!MakeWindow()) return nullptr;
  if (exchangeType == E_EXCHANGE) m_self->Show();
  else m_self->ShowPage(exchangeType);
  return m_self;
}

void QVCharacterExchangeWindow::Show() {
  ShowPage(E_EXCHANGE);
  SetTitle("WONDER_EXCHANGE");
  SetBtnCheckBg();
}

void QVCharacterExchangeWindow::SetTitle(const char* key) {
  if (m_bigTitleLabel) m_bigTitleLabel->set_text(uikit::Localization::Get(key));
}

// The ordinary exchange has no feature switch. A tap on the page already on show returns early, so
// the page is not built again.
void QVCharacterExchangeWindow::ExchangeBtnListen() {
  if (m_exchangeType == E_EXCHANGE) return;
  ShowPage(E_EXCHANGE);
  SetTitle("WONDER_EXCHANGE");
}

// The switch is asked before the page is compared, and a closed feature returns before anything
// changes: the player gets the tip while page and title stay as they were.
void QVCharacterExchangeWindow::CultivateBtnListen() {
  if (!FeatureOpen(kFlickerExchange, true) || m_exchangeType == E_CULTIVATE) return;
  ShowPage(E_CULTIVATE);
  SetTitle("CULTIVATE");
}

void QVCharacterExchangeWindow::ResetBtnListen() {
  if (!FeatureOpen(kWonderExchange, true) || m_exchangeType == E_RESET) return;
  ShowPage(E_RESET);
  SetTitle("RESET_SPRITE");
}

// Unlike the other tab handlers, this one writes the title even when its page is already on show;
// just the ShowPage call is skipped.
void QVCharacterExchangeWindow::ShinningBtnListen() {
  if (!FeatureOpen(kShinningExchange, true)) return;
  if (m_exchangeType != E_SHINNING) ShowPage(E_SHINNING);
  SetTitle("SHINNING_EXCHANGE");
}

// Asks without the tip, because it runs as the window opens and closed features would otherwise
// each raise a message. A closed tab loses its toggle and its selected look, but the tap handler
// sits on the button, so a tap still reaches it and brings the tip. The look of an open tab is
// left alone.
void QVCharacterExchangeWindow::SetBtnCheckBg() {
  auto tab = [](const engine::Handle<uikit::UIToggle>& toggle, const engine::Handle<engine::GameObject>& checkBg,
                bool open) {
    if (toggle) toggle->set_enabled(open);
    if (!open && checkBg) checkBg->SetActive(false);
  };
  tab(m_cultivateToggle, m_cultivateCheckBg, FeatureOpen(kFlickerExchange, false));
  tab(m_resetToggle, m_resetCheckBg, FeatureOpen(kWonderExchange, false));
  // This look has no field of its own, so it is searched for on each call. A missing button gives
  // a null handle, which the helper skips.
  engine::Handle<engine::GameObject> shinningCheck(m_shinningExchangeBtn ? m_shinningExchangeBtn->FindChild("CheckBg") : nullptr);
  tab(m_shinningToggl, shinningCheck, FeatureOpen(kShinningExchange, false));
}

// Returns before the page is chosen. A new window shows no page until OpenUI runs, and one that
// was already open keeps its current page until then.
QVCharacterExchangeWindow* QVCharacterExchangeWindow::OtherUICreate() {
  if (!MakeWindow()) return nullptr;
  m_self->OpenCharacterExchangeUI();
  return m_self;
}

void QVCharacterExchangeWindow::OpenCharacterExchangeUI() {
  // Stopping the pending routine first means that a repeated call starts the wait again instead of
  // opening the page twice: calls at 0 s and 0.1 s lead to one OpenUI at about 0.3 s.
  StopCoroutine("DelayOpenUI");
  StartCoroutine("DelayOpenUI", DelayOpenUI());
}

engine::Routine QVCharacterExchangeWindow::DelayOpenUI() {
  co_await engine::WaitForSeconds(0.2f);
  OpenUI();
}

void QVCharacterExchangeWindow::OpenUI() {
  // Turning a tab on turns the others of its group off.
  auto on = [](const engine::Handle<uikit::UIToggle>& toggle) {
    if (toggle) toggle->Set(true, false);
  };
  // The style is read after the wait, so a value changed in the meantime counts. Styles run one
  // above ExchangeType: 2 is E_CULTIVATE (1), 3 is E_RESET (2) and 4 is E_SHINNING (3).
  switch (QVUIDataMgr::Instance()->elfExchangeStyle()) {
    case 2:
      on(m_cultivateToggle);
      CultivateBtnListen();
      break;
    case 3:
      on(m_resetToggle);
      ResetBtnListen();
      break;
    case 4:
      on(m_shinningToggl);
      if (FeatureOpen(kShinningExchange, true)) SetTitle("SHINNING_EXCHANGE");
      ShowPage(E_SHINNING);
      break;
    default:
      engine::Debug::LogWarning("QVCharacterExchangeWindow: no page for style " +
                                std::to_string(QVUIDataMgr::Instance()->elfExchangeStyle()));
  }
}

void QVCharacterExchangeWindow::Awake() {
  m_self = this;
  engine::GameObject* go = gameObject();
  m_exchangePanel = go->GetComponentInChildren<QVOrdinaryExchangePanel>(true);
  m_cultivatePanel = go->GetComponentInChildren<QVCharacterCultivatePanel>(true);
  m_resetPanel = go->GetComponentInChildren<QVCharacterResetSpritePanel>(true);
  m_resetExchangePanel = go->GetComponentInChildren<QVResetExchangePanel>(true);
  m_shinningPanel = go->GetComponentInChildren<QVShinningExchangePanel>(true);
  m_questPanel = qvui::Deep(go, "QuestPanel");
  m_questTitleLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "QuestTitleLabel");
  m_questContentLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "QuestContentLabel");
  qvui::OnClick(qvui::Deep(go, "QuestCloseBtn"), [this] {
    if (m_questPanel) m_questPanel->SetActive(false);
  });
  m_closeBtn = qvui::Deep(go, "CloseBtn");
  qvui::OnClick(m_closeBtn.Get(), [this] { CloseWindow(); });
  m_bigTitleLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "BigTitleLabel");
  // Tab buttons: the object, its toggle, and what a tap on it does.
  struct Tab {
    engine::Handle<engine::GameObject>* button;
    engine::Handle<uikit::UIToggle>* toggle;
    const char* name;
    void (QVCharacterExchangeWindow::*listen)();
  };
  const Tab tabs[] = {
      {&m_exchangeBtn, &m_exchangeToggle, "ExchangeTab", &QVCharacterExchangeWindow::ExchangeBtnListen},
      {&m_cultivateBtn, &m_cultivateToggle, "CultivateTab", &QVCharacterExchangeWindow::CultivateBtnListen},
      {&m_resetBtn, &m_resetToggle, "ResetTab", &QVCharacterExchangeWindow::ResetBtnListen},
      {&m_shinningExchangeBtn, &m_shinningToggl, "ShinningTab", &QVCharacterExchangeWindow::ShinningBtnListen},
  };
  for (const Tab& t : tabs) {
    *t.button = qvui::Deep(go, t.name);
    if (*t.button) *t.toggle = (*t.button)->GetComponent<uikit::UIToggle>();
    // The member pointer is copied into the handler, since the table and the loop variable are
    // gone once Awake returns, long before a tap.
    qvui::OnClick(t.button->Get(), [this, listen = t.listen] { (this->*listen)(); });
  }
  m_cultivateCheckBg = m_cultivateBtn ? m_cultivateBtn->FindChild("CheckBg") : nullptr;
  m_resetCheckBg = m_resetBtn ? m_resetBtn->FindChild("CheckBg") : nullptr;
  m_resetCheckState = m_resetBtn ? m_resetBtn->FindChild("CheckState") : nullptr;
  if (m_exchangePanel) m_exchangePanel->m_exchangeWindow = this;
  if (m_cultivatePanel) m_cultivatePanel->m_exchangeWindow = this;
  if (m_resetPanel) m_resetPanel->m_exchangeWindow = this;
  if (m_resetExchangePanel) m_resetExchangePanel->m_exchangeWindow = this;
  // The offers page and the exchange page behind it know each other, because each hides itself or
  // the other when the player moves between them.
  if (m_resetPanel) m_resetPanel->m_resetExchangePanel = m_resetExchangePanel;
  if (m_resetExchangePanel) m_resetExchangePanel->m_resetPanel = m_resetPanel;
  // Hidden last, after the lookups and links are done. The window then shows nothing until
  // ShowPage picks a page.
  for (engine::GameObject* page : {m_exchangePanel ? m_exchangePanel->gameObject() : nullptr,
                                   m_cultivatePanel ? m_cultivatePanel->gameObject() : nullptr,
                                   m_resetPanel ? m_resetPanel->gameObject() : nullptr,
                                   m_resetExchangePanel ? m_resetExchangePanel->gameObject() : nullptr,
                                   m_shinningPanel ? m_shinningPanel->gameObject() : nullptr,
                                   m_questPanel.Get()})
    if (page) page->SetActive(false);
}

// Replies are taken while the window is enabled; OnDisable ends this with Stop. The handlers
// capture this window, so the two calls must stay paired.
void QVCharacterExchangeWindow::OnEnable() {
  using Refreshed = protocol::staticExchangeRefreshSC;
  m_replies
      .On<protocol::ordinaryExchangeSC>(E_ORDINARY_EXCHANGE_2101,
                                        [this](const protocol::ordinaryExchangeSC& reply) {
                                          // Breeding and ordinary exchange share this command. The
                                          // page on show when the answer arrives decides who gets
                                          // it, not anything in the reply.
                                          if (m_exchangeType == E_EXCHANGE) StartCoroutine(DelayExchangeSucc(reply));
                                          else if (m_cultivatePanel) StartCoroutine(DelayCultivateSucc(reply));
                                        })
      .On<protocol::staticExchangeSC>(E_RESET_EXCHANGE_2102,
                                      [this](const protocol::staticExchangeSC& reply) {
                                        // The reply brings just the new nature. The old one is
                                        // taken from the creature chosen on the reset exchange
                                        // page.
                                        ShowPersonalityChoice(reply.newPersonalityId);
                                      })
      .On<Refreshed>(E_REFRESH_EXCHANGE_2103,
                     [this](const Refreshed& reply) {
                       // The offer is optional in the reply. Without one the held offers and the
                       // page stay as they are.
                       if (!reply.cardTypeItems) return;
                       // The held offer must change before the page is told, because RefreshSucc
                       // later draws from the held offers and would show the old creature again.
                       QVCharacterExchangeData::GetInstance()->ChangeStaticExchangeItem(*reply.cardTypeItems);
                       // The sender sets m_refreshType before its request. The offers page sets
                       // E_REFRESH_ALL in SendRefresh and gets the answer back here;
                       // E_REFRESH_SINGLE sends it to the reset exchange page.
                       if (m_refreshType != E_REFRESH_SINGLE) {
                         if (m_resetPanel) m_resetPanel->RefreshSucc(*reply.cardTypeItems);
                       } else if (m_resetExchangePanel) {
                         m_resetExchangePanel->Show(*reply.cardTypeItems, false);
                         qvexchange::Popup("REFRESH_SUCC");
                       }
                     })
      .On<Refreshed>(E_SUPPLICATION_2104,
                     [this](const Refreshed& reply) {
                       // The same steps as for a refresh, but the answer goes to the offers page
                       // whatever m_refreshType holds.
                       if (!reply.cardTypeItems) return;
                       QVCharacterExchangeData::GetInstance()->ChangeStaticExchangeItem(*reply.cardTypeItems);
                       if (m_resetPanel) m_resetPanel->RefreshSucc(*reply.cardTypeItems);
                     })
      .On<protocol::staticExchangeConfirmSC>(E_EXCHANGE_CONFIRM_2105,
                                             [this](const protocol::staticExchangeConfirmSC& reply) {
                                               // A creature id of 0 counts as no exchange, which
                                               // matches the 0 that SendConfirm sends when the
                                               // player keeps the old nature.
                                               if (m_resetExchangePanel) m_resetExchangePanel->ExchangeSucc(reply.getPetId != 0);
                                             })
      .Listen(this);
}

void QVCharacterExchangeWindow::OnDisable() { m_replies.Stop(); }

void QVCharacterExchangeWindow::OnDestroy() {
  // Cleared just when it still points here, so the end of one window cannot wipe the pointer to
  // another.
  if (m_self == this) m_self = nullptr;
}

void QVCharacterExchangeWindow::CloseWindow() { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_EXCHANGE_PET); }

// Asks no feature switch; the tab handlers that have one ask it before they call. The page type is
// stored first, so panels that look at m_exchangeType while being shown already find the new one.
void QVCharacterExchangeWindow::ShowPage(int32_t exchangeType) {
  m_exchangeType = exchangeType;
  // The page's tab looks selected, whoever opened the page.
  const engine::Handle<uikit::UIToggle>* tabs[] = {&m_exchangeToggle, &m_cultivateToggle, &m_resetToggle, &m_shinningToggl};
  // The table is in ExchangeType order and the check guards its index: 3 picks the shining tab,
  // while 4 would read past the end. A type outside the range selects no tab and ends in the
  // default case below.
  if (exchangeType >= E_EXCHANGE && exchangeType <= E_SHINNING)
    if (const auto& toggle = *tabs[exchangeType]; toggle) toggle->Set(true, false);
  auto show = [](engine::GameObject* page, bool on) {
    if (page) page->SetActive(on);
  };
  show(m_exchangePanel ? m_exchangePanel->gameObject() : nullptr, exchangeType == E_EXCHANGE);
  show(m_cultivatePanel ? m_cultivatePanel->gameObject() : nullptr, exchangeType == E_CULTIVATE);
  // Both reset panels go off even for E_RESET. The offers panel turns itself on in its Show, so
  // the reset tab starts at the three offers and not at an exchange left open earlier.
  show(m_resetPanel ? m_resetPanel->gameObject() : nullptr, false);
  show(m_resetExchangePanel ? m_resetExchangePanel->gameObject() : nullptr, false);
  show(m_shinningPanel ? m_shinningPanel->gameObject() : nullptr, exchangeType == E_SHINNING);
  switch (exchangeType) {
    case E_CULTIVATE: SetCultivateUI(); break;
    case E_RESET:
      if (m_resetPanel) m_resetPanel->Show();
      break;
    // Being turned on above is all the shining page gets from here.
    case E_SHINNING: break;
    default:
      if (m_exchangePanel) m_exchangePanel->Show();
      else engine::Debug::LogError("QVCharacterExchangeWindow: the layout has no ordinary exchange page");
  }
}

void QVCharacterExchangeWindow::SetCultivateUI() {
  if (m_cultivatePanel) m_cultivatePanel->Show();
}

// A missing panel is logged and nothing else happens. A missing label costs just its own text.
void QVCharacterExchangeWindow::OpenQuestPanel(const std::string& title, const std::string& content) {
  if (!m_questPanel) return engine::Debug::LogWarning("QVCharacterExchangeWindow: no rule panel");
  m_questPanel->SetActive(true);
  if (m_questTitleLabel) m_questTitleLabel->set_text(title);
  if (m_questContentLabel) m_questContentLabel->set_text(content);
}

// Takes effect at once and touches just the texture's size. Without a camera the size stays as it
// was.
void QVCharacterExchangeWindow::DelayShowTex(uikit::UITexture* texture, engine::GameObject* camera, int width,
                                             int height) {
  if (!texture || !camera) return;
  texture->textureWidth = width;
  texture->textureHeight = height;
}

// Takes the reply by value, because the handler's reference ends while this routine is still
// waiting. The panel is checked after the wait, since it may be gone by then.
engine::Routine QVCharacterExchangeWindow::DelayExchangeSucc(protocol::ordinaryExchangeSC reply) {
  // After the other frames of the same answer (the new creature) are merged.
  co_await engine::WaitForSeconds(0.01f);
  if (m_exchangePanel) m_exchangePanel->ExchangeSucc(reply);
}

engine::Routine QVCharacterExchangeWindow::DelayCultivateSucc(protocol::ordinaryExchangeSC reply) {
  co_await engine::WaitForSeconds(0.01f);
  if (m_cultivatePanel) m_cultivatePanel->CultivateSucc(reply);
}

// Asks the player to take the new nature or keep the old one. It needs the creature chosen on the
// reset exchange page; without one an error is logged and no question appears.
void QVCharacterExchangeWindow::ShowPersonalityChoice(int32_t newPersonalityId) {
  if (!m_resetExchangePanel || !m_resetExchangePanel->CurrExChangeCardInfo()) {
    engine::Debug::LogError("QVCharacterExchangeWindow: a new personality arrived with no creature chosen");
    return;
  }
  const std::shared_ptr<protocol::Card> card = m_resetExchangePanel->CurrExChangeCardInfo();
  // Copied now, so the answer names the creature the question was about even if the choice on the
  // page changes meanwhile.
  const int64_t serialId = card->id;
  // Both answers reach the server: agreeing sends the creature's id, and the button labelled HOLD
  // sends 0.
  QVQueryWindow::ShowQueryWindow(uikit::Localization::Get("TIP"), PersonalityChangeText(card->personalityId, newPersonalityId),
                                 "", uikit::Localization::Get("HOLD"), [this, serialId] { SendConfirm(serialId); },
                                 [this] { SendConfirm(0); });
}

// Fills six places of the text: name, first effect and second effect of the old nature, then the
// same three of the new one.
std::string QVCharacterExchangeWindow::PersonalityChangeText(int32_t oldPersonalityId, int32_t newPersonalityId) {
  // A nature without effects keeps its name; its effect places read
  // "UNCHANGED" and nothing.
  auto side = [](int32_t id) {
    std::array<std::string, 3> out{uikit::Localization::Get("ELFZUMIINDEX_TYPE_" + std::to_string(id)), "", ""};
    const auto effects = QVCharacterDataMgr::SharedInstance()->GetCharacterItemListById(id);
    if (effects.empty()) {
      out[1] = uikit::Localization::Get("UNCHANGED");
      return out;
    }
    // At most two effects fit, as the array holds the name and two more; a third would write past
    // its end. The percentage is fixed text and m_num just picks the sign: 2 reads +10%, as 3
    // would. With a single effect the last place stays empty.
    for (size_t i = 0; i < effects.size() && i < 2; ++i)
      out[i + 1] = effects[i].m_num > 1 ? "[7DFF00FF]" + effects[i].m_personAbility + "+10%[-]"
                                        : "[FF0000FF]" + effects[i].m_personAbility + "-10%[-]";
    return out;
  };
  const auto o = side(oldPersonalityId), n = side(newPersonalityId);
  return uikit::Localization::Format("PERSONALLY_CHANGE_TIPS", o[0], o[1], o[2], n[0], n[1], n[2]);
}

// Answers the question of ShowPersonalityChoice; a serialId of 0 means that the old nature is
// kept.
void QVCharacterExchangeWindow::SendConfirm(int64_t serialId) {
  protocol::staticExchangeConfirmCS msg;
  msg.getPetId = serialId;
  msg.itemId = 2;
  HttpMgr::HttpCmdRequest(E_EXCHANGE_CONFIRM_2105, msg, true);
}
