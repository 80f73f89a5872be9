/*
 * Runs the page with the three reset offers: it shows each creature, the energy and prices of the
 * middle and high offers, and the chooser for picking a target. Show must come first, since it
 * fetches the shared exchange data that the other methods read. Requests leave through SendRefresh
 * or the question in ConfirmChooser, and their answers come back from the window, which updates
 * the held offers and then calls RefreshSucc. Offer types are 1 for the flicker place, 2 for
 * middle and 3 for high.
 */
#include "client/creatures/exchange/qv_character_reset_sprite_panel.h"

#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_macro.h"
#include "client/creatures/exchange/qv_character_exchange_data.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/exchange/qv_exchange_page_util.h"
#include "client/creatures/exchange/qv_reset_exchange_panel.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_endless_scroll_view.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using QVNetworkProtocol::HttpMgr;
using qvui::FindDeepComponent;
using qvui::Deep;
using qvui::OnClick;

namespace {
// Both are just sent from here; the window listens for the answers and calls RefreshSucc.
constexpr int32_t E_REFRESH_EXCHANGE_2103 = 2103;
constexpr int32_t E_SUPPLICATION_2104 = 2104;

// The cost record of the middle (2) or high (3) offer.
const LocalDataProto::QVLocalVxStaticExchangeConfig* CostOf(int32_t type) {
  // Cost records are numbered one below the offer types: offer 2 uses record 1 and offer 3 uses
  // record 2. The result can be null, and callers check it.
  return QVCharacterExchangeData::GetInstance()->CostRecord(type == 2 ? 1 : 2);
}

const char* LightOf(int32_t type) {
  switch (type) {
    case 1: return "Effects/UI/VX_Eff_UIEff_VxStaticExchange_GreenLight";
    case 2: return "Effects/UI/VX_Eff_UIEff_VxStaticExchange_BlueLight";
    case 3: return "Effects/UI/VX_Eff_UIEff_VxStaticExchange_PurpleLight";
    default: return "";
  }
}
// An unknown type falls back to the green effect here, while LightOf gives an empty path.
const char* AppearOf(int32_t type) {
  switch (type) {
    case 2: return "Effects/UI/VX_Eff_UIEff_VxStaticExchange_BlueAppear";
    case 3: return "Effects/UI/VX_Eff_UIEff_VxStaticExchange_PurpleAppear";
    default: return "Effects/UI/VX_Eff_UIEff_VxStaticExchange_GreenAppear";
  }
}
}  // namespace

void QVCharacterResetSpritePanel::Awake() {
  engine::GameObject* go = gameObject();
  m_flickerName = FindDeepComponent<uikit::UILabel>(go, "FlickerName");
  m_flickerRoot = Deep(go, "FlickerRoot");
  m_flickerEnterBtn = Deep(go, "FlickerEnterBtn");
  m_flickerCamera = Deep(go, "FlickerCamera");
  m_flickerTexture = FindDeepComponent<uikit::UITexture>(go, "FlickerTexture");
  // The middle and high offers have the same widgets under names that differ in the prefix, such
  // as MiddleEnergyBar and HighEnergyBar. A name changed in the layout has to keep this pattern
  // for both.
  for (auto [prefix, w] : {std::pair<std::string, OfferWidgets*>{"Middle", &m_middle}, {"High", &m_high}}) {
    w->name = FindDeepComponent<uikit::UILabel>(go, prefix + "Name");
    w->root = Deep(go, prefix + "Root");
    w->enterBtn = Deep(go, prefix + "EnterBtn");
    w->refreshBtn = Deep(go, prefix + "RefreshBtn");
    w->suppBtn = Deep(go, prefix + "SuppBtn");
    w->previewBtn = Deep(go, prefix + "PreviewBtn");
    w->energyBar = FindDeepComponent<uikit::UIProgressBar>(go, prefix + "EnergyBar");
    w->energyLabel = FindDeepComponent<uikit::UILabel>(go, prefix + "EnergyLabel");
    w->refreshLabel = FindDeepComponent<uikit::UILabel>(go, prefix + "RefreshLabel");
    w->priceLabel = FindDeepComponent<uikit::UILabel>(go, prefix + "PriceLabel");
    w->suppPriceLabel = FindDeepComponent<uikit::UILabel>(go, prefix + "SuppPriceLabel");
  }
  m_ruleBtn = Deep(go, "RuleBtn");
  m_suppPanel = Deep(go, "SuppPanel");
  m_suppCloseBtn = Deep(go, "SuppCloseBtn");
  m_suppConfirmBtn = Deep(go, "SuppConfirmBtn");
  m_suppCardSlot = Deep(go, "SuppCardSlot");
  if (!m_middle.root || !m_high.root || !m_flickerRoot || !m_suppPanel || !m_suppCardSlot)
    engine::Debug::LogError("QVCharacterResetSpritePanel: its layout lacks an offer or the chooser");
  // This slot is the pattern from which the chooser copies its cells, so it stays hidden itself.
  if (m_suppCardSlot) m_suppCardSlot->SetActive(false);
  if (m_suppPanel) m_suppPanel->SetActive(false);

  OnClick(m_flickerEnterBtn.Get(), [this] { OnEnter(1); });
  OnClick(m_middle.enterBtn.Get(), [this] { OnEnter(2); });
  OnClick(m_high.enterBtn.Get(), [this] { OnEnter(3); });
  // The flicker offer can just be entered, so these three buttons exist for types 2 and 3 alone.
  // The type is copied into each handler because the loop variable does not outlive the loop.
  for (int32_t type : {2, 3}) {
    OnClick(Offer(type).refreshBtn.Get(), [this, type] { OnRefresh(type); });
    OnClick(Offer(type).suppBtn.Get(), [this, type] { OpenChooser(type, SUPP_BTN, true); });
    OnClick(Offer(type).previewBtn.Get(), [this, type] { OpenChooser(type, PREVIEW_BTN, false); });
  }
  OnClick(m_ruleBtn.Get(), [this] {
    if (m_exchangeWindow)
      m_exchangeWindow->OpenQuestPanel(uikit::Localization::Get("RESET_RULE_TIPS"), uikit::Localization::Get("RESET_RULE"));
  });
  OnClick(m_suppCloseBtn.Get(), [this] { CloseChooser(); });
  OnClick(m_suppConfirmBtn.Get(), [this] { ConfirmChooser(); });
}

void QVCharacterResetSpritePanel::OnEnable() {
  // The data pointer is null until the first Show, so an earlier enabling draws nothing. Later
  // ones redraw from the held offers.
  if (m_exchangeData) SetResetInfo();
  events::Messenger::Broadcast<bool>(QVMacro::CAST_SHOW_SUPPLICATION, true);
}

// Takes back what OnEnable announced; the two broadcasts must stay paired.
void QVCharacterResetSpritePanel::OnDisable() {
  events::Messenger::Broadcast<bool>(QVMacro::CAST_SHOW_SUPPLICATION, false);
}

// Changes places with the reset exchange page. It sets m_exchangeType itself, so the window agrees
// about the page even when this is called without ShowPage.
void QVCharacterResetSpritePanel::Show() {
  gameObject()->SetActive(true);
  if (m_resetExchangePanel) m_resetExchangePanel->gameObject()->SetActive(false);
  m_exchangeData = QVCharacterExchangeData::GetInstance();
  if (m_exchangeWindow) m_exchangeWindow->m_exchangeType = QVCharacterExchangeWindow::E_RESET;
  SetResetInfo();
}

// Builds the creature of one offer under its root and returns the model, or null when there is no
// root, no such species or no model. Old children go first, so repeated calls do not stack models.
// The light is added even when no model could be made.
engine::GameObject* QVCharacterResetSpritePanel::SetAvatar(int32_t speciesId, engine::GameObject* root,
                                                           uikit::UILabel* nameLabel, int32_t type) {
  if (!root) return nullptr;
  qvui::ClearChildren(root);
  // The model below gets a local scale of 1, so its size on the page comes from this 130 alone.
  root->transform().localScale = {130, 130, 130};
  engine::GameObject* model = nullptr;
  if (const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(speciesId)) {
    model = QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(species->m_modelName, species->m_isFlash);
    if (model) {
      model->SetParent(root, false);
      model->transform().localPosition = {0, 0, 0};
      model->transform().localScale = {1, 1, 1};
    }
    if (nameLabel) nameLabel->set_text(species->m_name);
  }
  qvexchange::Effect(root, LightOf(type));
  return model;
}

void QVCharacterResetSpritePanel::BuildOffer(int32_t type) {
  engine::GameObject* root = type == 1 ? m_flickerRoot.Get() : Offer(type).root.Get();
  uikit::UILabel* label = type == 1 ? m_flickerName.Get() : Offer(type).name.Get();
  // A reference, so the assignments below write the member itself. Both ways out set it, because
  // the old model is removed with the root's children and must not stay in the handle.
  engine::Handle<engine::GameObject>& avatar = type == 1 ? m_flickerAvatar : type == 2 ? m_middleAvatar : m_highAvatar;
  const protocol::staticExchangeItem* offer = m_exchangeData ? m_exchangeData->GetResetCardInfo(type) : nullptr;
  if (!offer) {
    // No such offer: its place stays empty.
    qvui::ClearChildren(root);
    if (label) label->set_text("");
    avatar = nullptr;
    return;
  }
  // GetResetCardInfo gives null for a slot whose offer has another type, so the light drawn here
  // fits the place.
  avatar = SetAvatar(offer->targetId, root, label, offer->type);
}

void QVCharacterResetSpritePanel::SetResetInfo() {
  BuildOffer(1);
  if (m_exchangeWindow) m_exchangeWindow->DelayShowTex(m_flickerTexture.Get(), m_flickerCamera.Get(), 1011, 555);
  BuildOffer(2);
  BuildOffer(3);
  SetRefreshLabel();
}

// Does more than write labels: it stores the energy values that OnRefresh compares. It must run
// after each change of the held offers, or a tap would be decided on old numbers.
void QVCharacterResetSpritePanel::SetRefreshLabel() {
  const auto* middleCost = m_exchangeData ? m_exchangeData->CostRecord(1) : nullptr;
  const auto* highCost = m_exchangeData ? m_exchangeData->CostRecord(2) : nullptr;
  middleMaxEnergy = middleCost ? middleCost->m_maxEnergy : 0;
  highMaxEnergy = highCost ? highCost->m_maxEnergy : 0;
  const auto* middle = m_exchangeData ? m_exchangeData->GetResetCardInfo(2) : nullptr;
  const auto* high = m_exchangeData ? m_exchangeData->GetResetCardInfo(3) : nullptr;
  currMiddleEnergy = middle ? middle->staticChangeEnergy : 0;
  currHighEnergy = high ? high->staticChangeEnergy : 0;
  for (int32_t type : {2, 3}) {
    OfferWidgets& w = Offer(type);
    const auto* cost = type == 2 ? middleCost : highCost;
    const int32_t full = type == 2 ? middleMaxEnergy : highMaxEnergy;
    const int32_t curr = type == 2 ? currMiddleEnergy : currHighEnergy;
    if (w.energyLabel) w.energyLabel->set_text(std::to_string(curr) + "/" + std::to_string(full));
    // A full energy of 0 or less shows an empty bar rather than dividing by it.
    if (w.energyBar) w.energyBar->set_value(full > 0 ? static_cast<float>(curr) / static_cast<float>(full) : 0.0f);
    if (!cost) {
      // Without its record the offer shows no prices.
      for (uikit::UILabel* l : {w.priceLabel.Get(), w.suppPriceLabel.Get()})
        if (l) l->set_text("");
      continue;
    }
    if (w.suppPriceLabel) w.suppPriceLabel->set_text(std::to_string(cost->m_prayCostNum));
    // With 30 of 100 the offer shows 30/100, a bar at 0.3, the refresh price and REFRESH. At 100
    // of 100 the price gives way to a fixed text and the button reads SUPPLICATION.
    const bool fullEnergy = curr >= full;
    if (w.priceLabel)
      w.priceLabel->set_text(fullEnergy ? uikit::Localization::Get("QVLIGHTTEMPLE_TITLE_20")
                                        : std::to_string(cost->m_refreshCostNum));
    if (w.refreshLabel) w.refreshLabel->set_text(uikit::Localization::Get(fullEnergy ? "SUPPLICATION" : "REFRESH"));
  }
}

void QVCharacterResetSpritePanel::OnEnter(int32_t resetType) {
  if (!m_exchangeData) return;
  // Looked up before anything changes, so a missing offer leaves the page on show and m_resetType
  // as it was.
  const protocol::staticExchangeItem* offer = m_exchangeData->GetResetCardInfo(resetType);
  if (!offer) return engine::Debug::LogWarning("QVCharacterResetSpritePanel: no offer of type " + std::to_string(resetType));
  m_exchangeData->m_resetType = static_cast<QVCharacterExchangeData::ResetType>(resetType);
  gameObject()->SetActive(false);
  if (m_resetExchangePanel) m_resetExchangePanel->Show(*offer, true);
}

// Below full energy the refresh goes out at once with no chosen creature. At full energy the
// chooser opens without the supplication question, so the choice is sent as a refresh too. The
// record is checked first because without it the full energy is 0, and 0 of 0 would pass as full.
void QVCharacterResetSpritePanel::OnRefresh(int32_t type) {
  if (!CostOf(type)) return engine::Debug::LogError("QVCharacterResetSpritePanel: no cost record; refresh refused");
  const int32_t full = type == 2 ? middleMaxEnergy : highMaxEnergy;
  const int32_t curr = type == 2 ? currMiddleEnergy : currHighEnergy;
  if (curr >= full) return OpenChooser(type, SUPP_BTN, false);
  SendRefresh(type, 0);
}

void QVCharacterResetSpritePanel::SendRefresh(int32_t type, int32_t replaceCardId) {
  // Set before the request, because the window reads it when the answer arrives and with
  // E_REFRESH_SINGLE would pass the answer to the other reset page.
  if (m_exchangeWindow) m_exchangeWindow->m_refreshType = QVCharacterExchangeWindow::E_REFRESH_ALL;
  protocol::staticExchangeRefreshCS msg;
  msg.type = 1;
  msg.typeId = type == 2 ? 2 : 3;
  // A 0 means that no creature was chosen, and the field is then left untouched.
  if (replaceCardId) msg.replaceCardId = replaceCardId;
  HttpMgr::HttpCmdRequest(E_REFRESH_EXCHANGE_2103, msg, true);
}

// Opens the list of possible targets for one offer, either to choose from or just to look at.
// suppTips decides what ConfirmChooser does later: true asks and sends a supplication, false sends
// a refresh.
void QVCharacterResetSpritePanel::OpenChooser(int32_t type, EnterType mode, bool suppTips) {
  if (!m_exchangeData || !m_suppPanel) return;
  m_enterType = mode;
  m_SuppTips = suppTips;
  // Cleared on each opening, so a choice made for another offer cannot be confirmed here.
  m_suppTargetId = 0;
  m_suppType = type;
  m_suppPanel->SetActive(true);
  // Must be filled before the view is created, since the item count comes from its size and the
  // cell callback reads it by index.
  m_targetIdList = m_exchangeData->GetTargetIdList(type);
  DropChooserList();
  QVEndlessScrollView::Info info;
  info.m_maxColShow = 4;
  info.m_maxRowShow = 5;
  info.m_itemHeight = 110;
  info.m_subItemWidth = 110;
  info.m_maxSubItem = static_cast<int32_t>(m_targetIdList.size());
  info.m_clipRegion = {0, -10, 606, 310};
  info.m_uiPanelDepth = 999;
  info.m_onSubItemUpate = [this](engine::GameObject* row, int32_t, int32_t, int32_t index,
                                 engine::Vector3 pos) -> engine::GameObject* {
    // An index outside the list gets no cell: with 6 targets, 5 is the last one filled.
    if (index < 0 || static_cast<size_t>(index) >= m_targetIdList.size()) return nullptr;
    engine::GameObject* go = qvexchange::Spawn(m_suppCardSlot.Get(), row, pos, {0.85f, 0.85f, 0.85f});
    auto* cell = go ? go->GetComponent<QVUISuppCardSlot>() : nullptr;
    if (!cell) return go;
    go->set_name(std::to_string(index));
    cell->m_resetPanel = this;
    cell->Create(m_targetIdList[static_cast<size_t>(index)]);
    cell->HideNameLabel(true);
    cell->HideLvLabel(true);
    return go;
  };
  m_endlessScrollView = QVEndlessScrollView::Create(info, m_suppPanel.Get(), {85, 18, 0}, engine::Vector3::one());
  if (auto* view = m_endlessScrollView ? m_endlessScrollView->GetComponent<QVEndlessScrollView>() : nullptr)
    view->Refresh(info.m_maxSubItem, 0, true);
  // A preview has nothing to confirm, so its confirm button is hidden and the close button moves
  // by 111 in x.
  if (m_suppConfirmBtn) m_suppConfirmBtn->SetActive(mode == SUPP_BTN);
  if (m_suppCloseBtn)
    m_suppCloseBtn->transform().localPosition = mode == SUPP_BTN ? engine::Vector3{0, 0, 0} : engine::Vector3{111, 0, 0};
}

void QVCharacterResetSpritePanel::CloseChooser() {
  if (m_suppPanel) m_suppPanel->SetActive(false);
  DropChooserList();
}

void QVCharacterResetSpritePanel::DropChooserList() {
  // Destroyed at once and not at the end of the frame, because OpenChooser builds the next list
  // right after this call and two would overlap. The callback of the old list also reads
  // m_targetIdList, which may have changed by then.
  if (m_endlessScrollView) engine::DestroyImmediate(m_endlessScrollView.Get());
  m_endlessScrollView = nullptr;
}

// Turns the choice into a request. With nothing chosen (0) or too little supplication the player
// gets a message and the chooser stays open for another try.
void QVCharacterResetSpritePanel::ConfirmChooser() {
  if (m_suppTargetId == 0) return qvexchange::Popup("PLEASE_SUPPLICATION_PET");
  const auto* cost = CostOf(m_suppType);
  if (!cost) return engine::Debug::LogError("QVCharacterResetSpritePanel: no cost record; choice refused");
  // Copied to locals, because the question is answered after the chooser has closed, and a new
  // opening would overwrite the members.
  const int32_t target = m_suppTargetId;
  const int32_t type = m_suppType;
  // The way in from a full energy bar: the target goes out with a refresh, with no price check and
  // no question.
  if (!m_SuppTips) {
    SendRefresh(type, target);
    return CloseChooser();
  }
  const int32_t price = cost->m_prayCostNum;
  // Having exactly the price is enough: with a price of 50, 50 passes and 49 is refused.
  if (QVPlayer::sharedInstance()->GetSupplication() < price) return qvexchange::Popup("NOT_SUPPLICATION");
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(target);
  // An unknown species leaves the name in the question blank but does not stop the choice.
  const std::string name = species ? species->m_name : std::string();
  CloseChooser();
  QVQueryWindow::ShowQueryWindow(
      uikit::Localization::Get("TIP"), uikit::Localization::Format("COST_SUPPLICATION_TIPS", price, name),
      uikit::Localization::Get("SUPPLICATION"), uikit::Localization::Get("CANCEL"),
      [type, target] {
        // Runs when the player agrees; cancelling does nothing. It holds two numbers and not the
        // panel, so it does not depend on the page still being there.
        protocol::PraystaticExRefreshCS msg;
        msg.typeId = type;
        msg.replaceCardId = target;
        HttpMgr::HttpCmdRequest(E_SUPPLICATION_2104, msg, true);
      },
      nullptr);
}

// The held offer must already be the new one, since the routine uses the item just to find the
// place and the effect. The routine gets its own copy, as the reply does not last through its
// wait.
void QVCharacterResetSpritePanel::RefreshSucc(const protocol::staticExchangeItem& item) {
  StartCoroutine(RefreshSuccRoutine(item));
}

engine::Routine QVCharacterResetSpritePanel::RefreshSuccRoutine(protocol::staticExchangeItem item) {
  // Any type but 2 is treated as the high offer, here and in the BuildOffer call below, so effect
  // and new creature land in the same place.
  engine::GameObject* root = item.type == 2 ? m_middle.root.Get() : m_high.root.Get();
  qvui::ClearChildren(root);
  // Goes up before the effect and comes down after the 1.5 s wait; each Create here needs its
  // Hide.
  QVLockScreenWindow::Create(2);
  qvexchange::Effect(root, AppearOf(item.type));
  co_await engine::WaitForSeconds(1.5f);
  QVLockScreenWindow::Hide();
  if (m_exchangeWindow) m_exchangeWindow->DelayShowTex(m_flickerTexture.Get(), m_flickerCamera.Get(), 1011, 555);
  // Clears the place again and draws the creature from the held offers. The labels follow, so that
  // the energy and the next tap on refresh go by the new offer.
  BuildOffer(item.type == 2 ? 2 : 3);
  SetRefreshLabel();
}
