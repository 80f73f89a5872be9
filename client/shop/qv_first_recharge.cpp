/*
 * Runs the first-recharge event: it decides whether the entry button shows, and builds a window
 * that deals the server's tiers onto three tabs and panels. Create instantiates the window, Awake
 * binds the widgets and gives the panels their component, and UpdateSortRechargePanel reads the
 * stored first-pay state, sorts the tiers and fills one panel per tier. Panels reach back to the
 * window for the amount already paid and for the rank of their price, so both must be set before a
 * panel is filled. A panel's button then claims the reward or leads to the shop, depending on the
 * tier's state.
 */
#include "client/shop/qv_first_recharge.h"

#include <algorithm>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_activity_screens.h"
#include "client/core/qv_utils.h"
#include "client/core/resource_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_equipment_compound_panel.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/player/qv_player.h"
#include "client/shop/qv_shop_money.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_layout.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;

// The three arrays run in parallel: the same index gives the panel, the tab button and the tab
// background that belong together.
constexpr const char* kPanelPaths[3] = {"Camera/FirstPanel", "Camera/SecondPanel", "Camera/ThirdPanel"};
constexpr const char* kTabPaths[3] = {"Camera/FirstBtn", "Camera/SecondBtn", "Camera/ThirdBtn"};
constexpr const char* kTabBgPaths[3] = {"Camera/FirstBtn/Bg", "Camera/SecondBtn/Bg", "Camera/ThirdBtn/Bg"};

}  // namespace

QVFirstRechargeData* QVFirstRechargeData::GetInstance() {
  static QVFirstRechargeData data;
  return &data;
}

// The button goes away once the first three tiers are all in state 2. {2, 2, 0} still shows it,
// {2, 2, 2} hides it, and {2, 2} or an empty list runs out of the loop and shows it. A fourth tier
// is not looked at. With no state stored yet the button shows, provided the level is high enough.
bool QVFirstRechargeData::IsShowFirstBtn() const {
  if (QVAppManager::IsApCheck()) return false;
  if (QVPlayer::sharedInstance()->GetLv() < QVUtils::ParseInt(qvui::T("ACTIVITY_OPEN_LV"))) return false;
  if (!m_firstPaySC) return true;
  const auto& states = m_firstPaySC->fristpay;
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i] != 2) return true;
    if (i == 2) return false;
  }
  return true;
}

QVFirstRechargeWindow* QVFirstRechargeWindow::m_self = nullptr;

// One handle shared by all callers, returned by reference so that Create can set it and OnDestroy
// can reset it.
engine::Handle<engine::GameObject>& QVFirstRechargeWindow::firstCZObj() {
  static engine::Handle<engine::GameObject> window;
  return window;
}

QVFirstRechargeWindow* QVFirstRechargeWindow::Create() {
  if (QVAppManager::IsApCheck()) return nullptr;
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVFirstRechargeWindow");
  if (!go) return nullptr;
  go->transform().localPosition = {-20, 500, -200};
  go->transform().localScale = engine::Vector3::one();
  // Stored before the broadcast, so whoever reacts to the new window already finds it here.
  firstCZObj() = go;
  events::Messenger::Broadcast<>(QVMacro::CST_UIWINDOW_CREATE);
  auto* window = go->GetComponent<QVFirstRechargeWindow>();
  if (!window) window = go->AddComponent<QVFirstRechargeWindow>();
  window->UpdateSortRechargePanel();
  return window;
}

void QVFirstRechargeWindow::Awake() {
  m_self = this;
  engine::GameObject* go = gameObject();
  m_firstPanel = qvui::At(go, kPanelPaths[0]);
  m_secondPanel = qvui::At(go, kPanelPaths[1]);
  m_thirdPanel = qvui::At(go, kPanelPaths[2]);
  m_firstBtn = qvui::At(go, kTabPaths[0]);
  m_secondBtn = qvui::At(go, kTabPaths[1]);
  m_thirdBtn = qvui::At(go, kTabPaths[2]);
  m_firstBtnbg = qvui::At(go, kTabBgPaths[0]);
  m_m_secondBtnbg = qvui::At(go, kTabBgPaths[1]);
  m_thirdBtnbg = qvui::At(go, kTabBgPaths[2]);
  m_closeBtn = qvui::At(go, "Camera/CloseBtn");
  qvui::OnClick(m_closeBtn.Get(), [this](engine::GameObject*) { CloseListen(); });
  qvui::OnClick(m_firstBtn.Get(), [this](engine::GameObject*) { FirstBtnListen(); });
  qvui::OnClick(m_secondBtn.Get(), [this](engine::GameObject*) { SecondBtnListen(); });
  qvui::OnClick(m_thirdBtn.Get(), [this](engine::GameObject*) { ThirdBtnListen(); });
  for (engine::GameObject* p : {m_firstPanel.Get(), m_secondPanel.Get(), m_thirdPanel.Get()}) {
    if (!p) continue;
    auto* panel = p->GetComponent<QVFirstRechargePanel>();
    if (!panel) panel = p->AddComponent<QVFirstRechargePanel>();
    // The panel gets the window object because it later looks up the paid amount and the price
    // rank through it.
    panel->m_rechargeWindow = go;
    panel->m_rechargeBtn = qvui::At(p, "RechargeBtn");
    panel->m_rechargeLabel = qvui::LabelAt(p, "RechargeBtn/Label");
    panel->m_rechargeTextrue = engine::Handle<uikit::UITexture>(
        qvui::At(p, "Texture") ? qvui::At(p, "Texture")->GetComponent<uikit::UITexture>() : nullptr);
    panel->m_dropItem = qvui::At(p, "Items/Cell");
    panel->m_dropItemNode = qvui::At(p, "Items");
    // This cell is the template that initRechargeBtn clones for the rewards; it stays hidden
    // itself, and the clones are switched on one by one.
    if (panel->m_dropItem) panel->m_dropItem->SetActive(false);
    qvui::OnClick(panel->m_rechargeBtn.Get(), [panel](engine::GameObject*) { panel->RechargeListen(); });
  }
}

void QVFirstRechargeWindow::OnEnable() {
  // The new creatures of a reward are presented by the city; the window
  // changes only when a new first-pay state arrives.
  m_replies.OnDone(ProtocolId::E_GET_CHARACTER_LIST_1401, [] { engine::Debug::Log("QVFirstRechargeWindow: creatures gained"); })
      .Always(ProtocolId::E_GET_RECHARGE_MSG_7109,
              [this] {
                // The reply is not matched to a panel here, so the claim lock is released on all
                // three.
                for (auto& h : std::vector{m_firstPanel, m_secondPanel, m_thirdPanel})
                  if (h)
                    if (auto* p = h->GetComponent<QVFirstRechargePanel>()) p->m_claimPending = false;
              })
      .OnDone(ProtocolId::E_GET_RECHARGE_MSG_7109, [] {})
      .OnDone(ProtocolId::E_RECHARGE_DIAMOND_MSG_7101, [] {})
      .Listen(this);
}
void QVFirstRechargeWindow::OnDisable() { m_replies.Stop(); }

void QVFirstRechargeWindow::OnDestroy() {
  if (m_self == this) m_self = nullptr;
  // The shared handle is reset only if it still points at this window; a later one may have
  // replaced it.
  if (firstCZObj().Get() == gameObject()) firstCZObj().Reset();
}

void QVFirstRechargeWindow::FirstBtnListen() { SelectTab(0); }
void QVFirstRechargeWindow::SecondBtnListen() { SelectTab(1); }
void QVFirstRechargeWindow::ThirdBtnListen() { SelectTab(2); }

void QVFirstRechargeWindow::SelectTab(int tab) {
  // A tab's background object is on while the tab is not selected, the reverse of its panel. For
  // tab 1, backgrounds 0 and 2 are on and only panel 1 is shown. Panels are taken from
  // m_tabPanels, which follows the sorted tiers.
  engine::GameObject* bgs[3] = {m_firstBtnbg.Get(), m_m_secondBtnbg.Get(), m_thirdBtnbg.Get()};
  for (int i = 0; i < 3; ++i)
    if (bgs[i]) bgs[i]->SetActive(i != tab);
  for (int i = 0; i < 3; ++i)
    if (m_tabPanels[static_cast<size_t>(i)]) m_tabPanels[static_cast<size_t>(i)]->SetActive(i == tab);
}

void QVFirstRechargeWindow::ClearFirstRechargeList() {
  // UpdateSortRechargePanel takes entries off the front of both lists, so they are made whole
  // again before each deal. The prices are emptied because leftovers would shift the ranks that
  // RechargeIndex returns.
  m_firstRechargeList = {m_firstPanel, m_secondPanel, m_thirdPanel};
  m_rechargeBtnList = {m_firstBtn, m_secondBtn, m_thirdBtn};
  m_sortNeedMoneyList.clear();
}

// Puts rewards ready to claim (state 0) first, tiers still to be paid (1) next and received ones
// (2) last; equal states keep the server's order. States {2, 1, 0} put the third tier on the first
// tab, {1, 0, 1} give the order second, first, third.
void QVFirstRechargeWindow::FirstRechargeSort(std::vector<QVFirstData>& tiers) {
  std::stable_sort(tiers.begin(), tiers.end(), [](const QVFirstData& a, const QVFirstData& b) {
    return a.m_rechargeState != b.m_rechargeState ? a.m_rechargeState < b.m_rechargeState : a.m_index < b.m_index;
  });
}

void QVFirstRechargeWindow::SortNeedMoneyList(std::vector<int32_t>& list) const { std::sort(list.begin(), list.end()); }

// Gives the rank of a price among the sorted prices, from 0, or -1 if it is not there. With 30, 6
// and 98 the sorted list is 6, 30, 98, so 30 gets 1. Equal prices share the rank of the first of
// them.
int32_t QVFirstRechargeWindow::RechargeIndex(int32_t needMoney) const {
  auto it = std::find(m_sortNeedMoneyList.begin(), m_sortNeedMoneyList.end(), needMoney);
  return it == m_sortNeedMoneyList.end() ? -1 : static_cast<int32_t>(it - m_sortNeedMoneyList.begin());
}

void QVFirstRechargeWindow::UpdateSortRechargePanel() {
  QVUISystem* ui = QVUISystem::Instance();
  if (ui->IsOpened("QVShop")) ui->DelUI("QVShop");
  ClearFirstRechargeList();
  const auto& stored = QVFirstRechargeData::GetInstance()->m_firstPaySC;
  for (auto& h : m_firstRechargeList)
    if (h) h->SetActive(false);  // a panel without a tier stays hidden
  if (!stored) return SelectTab(0);
  // Needed before the panels are filled, because the pay label shows the price less this amount.
  m_rechargeMoney = stored->fristpayMoney;
  // The three lists run in parallel; tiers go up to the shortest of them.
  size_t n = std::min({stored->fristpay.size(), stored->fristpayNeedMoney.size(), stored->dropList.size()});
  if (n != stored->fristpay.size() || n != stored->fristpayNeedMoney.size() || n != stored->dropList.size())
    engine::Debug::LogWarning("QVFirstRechargeWindow: the first-pay lists differ in length; " + std::to_string(n) +
                              " tiers are shown");
  std::vector<QVFirstData> tiers;
  for (size_t i = 0; i < n; ++i) {
    // The position in the server's lists is kept as m_index, which breaks ties in the sort.
    tiers.push_back({stored->fristpay[i], stored->fristpayNeedMoney[i], static_cast<int32_t>(i), stored->dropList[i]});
    m_sortNeedMoneyList.push_back(stored->fristpayNeedMoney[i]);
  }
  // The prices must be in order before the first Fill, which asks RechargeIndex for the panel's
  // picture.
  SortNeedMoneyList(m_sortNeedMoneyList);
  FirstRechargeSort(tiers);
  size_t tab = 0;
  for (const QVFirstData& tier : tiers) {
    // There are three panels, so a fourth tier and later ones end the loop here.
    if (m_firstRechargeList.empty()) break;
    engine::GameObject* panelObj = m_firstRechargeList.front().Get();
    m_firstRechargeList.erase(m_firstRechargeList.begin());
    // A missing panel uses up its tier but neither a tab nor a button, so the two stay in step:
    // without the second panel, the third tier goes to the third panel under the second tab.
    if (!panelObj) continue;
    auto* panel = panelObj->GetComponent<QVFirstRechargePanel>();
    panel->m_getRecharge = tier.m_rechargeState;
    panel->m_fristpayNeedMoney = tier.m_rechargePrice;
    panel->m_dropItemList = tier.m_dropItems;
    if (!m_rechargeBtnList.empty()) {
      if (tab < m_tabPanels.size()) m_tabPanels[tab++] = panelObj;
      // The tab says what its tier needs in all, whatever its state.
      qvui::SetText(m_rechargeBtnList.front().Get(), "Label",
                    uikit::Localization::Format("FIRST_RECHARGE_TIER", shopui::Money(double(tier.m_rechargePrice))));
      m_rechargeBtnList.erase(m_rechargeBtnList.begin());
    }
    // Fill reads the state, price and rewards, so it runs after they are set.
    panel->Fill();
  }
  // Fill switches its panel on, so up to three are active by now; selecting the first tab leaves
  // just that one visible.
  SelectTab(0);
}

void QVFirstRechargeWindow::CloseListen() {
  QVActivityScreens::Get().OpenNextActivityPanel();
  engine::Destroy(gameObject());
}

void QVFirstRechargePanel::Fill() {
  gameObject()->SetActive(true);
  initRechargeBtn();
  initRechargeTextrue();
}

// Writes the button for the tier's state and then lays out one cell per reward. With a price of 30
// and 12 already paid the label asks for 18; if the window cannot be found, paid counts as 0 and
// the full price is shown.
void QVFirstRechargePanel::initRechargeBtn() {
  auto* window = m_rechargeWindow ? m_rechargeWindow->GetComponent<QVFirstRechargeWindow>() : nullptr;
  const int32_t paid = window ? window->m_rechargeMoney : 0;
  if (uikit::UILabel* label = m_rechargeLabel.Get()) {
    if (m_getRecharge == 1) {
      label->set_text(uikit::Localization::Format("PROMPTLY_PAY", shopui::Money(double(m_fristpayNeedMoney - paid))));
    } else if (m_getRecharge == 0) {
      label->set_text(qvui::T("PROMPTLY_GET"));
    } else {
      label->set_text(qvui::T("HAD_RECEIVED"));
      qvui::Gray(m_rechargeBtn.Get(), "");
    }
  }
  engine::GameObject* node = m_dropItemNode.Get();
  engine::GameObject* cell = m_dropItem.Get();
  // Without the container or the template the button text still stands, but no rewards are laid
  // out.
  if (!node || !cell) return;
  for (const protocol::ItemMsg& item : m_dropItemList.rewardItems) {
    engine::GameObject* c = engine::Instantiate(cell, node);
    c->transform().localPosition = {0, 0, 0};
    c->transform().localScale = engine::Vector3::one();
    c->SetActive(true);
    const QVItemDataMgr::ItemInfo* info = QVItemDataMgr::GetLocalItemInfo(item.itemId);
    const std::string name = info ? QVItemDataMgr::GetItemNameByQuality(*info) : std::string();
    if (auto* slot = c->GetComponent<QVMateralForgingSlot>()) {
      slot->m_eSlotType = QVUIItemBaseSlot::E_TYPE_DROPPING;  // keeps the reward's count
      slot->Create(std::make_shared<protocol::ItemMsg>(item));
      if (uikit::UILabel* label = slot->m_MateralNameLabel.Get()) label->set_text(name);
    } else {
      engine::Debug::LogWarning("QVFirstRechargePanel: the reward cell has no item slot");
    }
    // An item missing from the local table has no name and quality 0, which AddSlotEff treats as
    // 1.
    AddSlotEff(c, info ? info->m_qulity : 0);
  }
  // The clones all start at the same spot, so the grid is arranged once after the last one is in.
  if (auto* grid = node->GetComponent<uikit::UIGrid>()) grid->Reposition();
}

void QVFirstRechargePanel::AddSlotEff(engine::GameObject* slot, int32_t quality) {
  // The quality becomes the end of the effect's name: 3 gives VX_Eff_UIEff_recharge_03, while 0
  // and 1 both give 01.
  const std::string path = "Effects/Common/VX_Eff_UIEff_recharge_0" + std::to_string(quality == 0 ? 1 : quality);
  if (!ResourceMgr::CreateRes(path, slot)) engine::Debug::LogWarning("QVFirstRechargePanel: no effect " + path);
}

void QVFirstRechargePanel::initRechargeTextrue() {
  auto* window = m_rechargeWindow ? m_rechargeWindow->GetComponent<QVFirstRechargeWindow>() : nullptr;
  const int32_t p = window ? window->RechargeIndex(m_fristpayNeedMoney) : -1;
  // With no rank the old picture and m_rechargeIndex stay as they are.
  if (p < 0) return;
  m_rechargeIndex = p;
  // Ranks count from 0 and picture files from 1, so the cheapest tier shows
  // first_recharge_bg1.png.
  m_textureName = "first_recharge_bg" + std::to_string(p + 1) + ".png";
  if (uikit::UITexture* tex = m_rechargeTextrue.Get()) {
    if (auto picture = QVFileUtils::CreateTextureFromFile(m_textureName, false)) {
      picture->ShowOn(*tex);
      tex->MakePixelPerfect();
    } else {
      engine::Debug::LogWarning("QVFirstRechargePanel: no picture " + m_textureName);
    }
  }
}

// State 0 claims the reward and state 1 opens the shop and closes the event window; with any other
// state, such as received or the initial -1, a click does nothing.
void QVFirstRechargePanel::RechargeListen() {
  if (m_getRecharge == 0) {
    if (m_claimPending) return;
    protocol::FristPayGetAwardCS claim;
    // The claim carries the price rank found by initRechargeTextrue, not the tier's place in the
    // server's list, so the panel must have been filled first.
    claim.index = m_rechargeIndex;
    m_claimPending = true;
    HttpMgr::HttpCmdRequest(static_cast<int32_t>(ProtocolId::E_GET_RECHARGE_MSG_7109), claim, true);
  } else if (m_getRecharge == 1) {
    QVUISystem::Instance()->m_isTopDiamond = true;
    QVUISystem::Instance()->ShowUI("QVShop");
    if (m_rechargeWindow) engine::Destroy(m_rechargeWindow.Get());
  }
}
