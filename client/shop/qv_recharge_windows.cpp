/*
 * Runs two windows: a ranking that asks the server again every ten seconds, and a wheel of eight
 * lights that stops on a slot the server has already chosen. Both ranking replies meet in
 * ShowRanking, which rebuilds the rows each time but fills the countdown, servers and awards once.
 * On the wheel, one coroutine steps the light and, when done, starts another that sends the grant;
 * its reply or refusal shows the close button. Widgets are found in Awake and connected in Start.
 * OnDisable ends listening and coroutines, and OnEnable takes them up from the state kept in the
 * members.
 */
#include "client/shop/qv_recharge_windows.h"

#include <algorithm>
#include <cmath>

#include "client/core/qv_server_list_view.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_utils.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/player/qv_player.h"
#include "client/shop/qv_first_recharge.h"
#include "client/shop/qv_shop_money.h"
#include "client/shop/qv_shop_data.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using qvui::T;

using qvui::DestroyAll;
using qvui::LoadPicture;

// A server's number and name from its display name "number-name".
std::pair<std::string, std::string> ServerParts(const std::string& srvName) {
  // Only the first dash divides: "3-Amber" gives "3" and "Amber", and a further dash stays in the
  // name. Without a dash the whole text counts as the number.
  const size_t dash = srvName.find('-');
  if (dash == std::string::npos) return {srvName, ""};
  return {srvName.substr(0, dash), srvName.substr(dash + 1)};
}

// Null when no listed server has the id. Callers read the result at once and do not store the
// pointer.
const protocol::ServerItem* ServerOf(int32_t srvId) {
  for (const protocol::ServerItem& s : QVServerListView::Get().Servers())
    if (s.srvId == srvId) return &s;
  return nullptr;
}

// A whole decimal number, or none.
std::optional<int32_t> WholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // A leading minus is accepted but needs a digit after it, so "-" alone is refused, as are "+3"
  // and " 3".
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  for (size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
  return QVUtils::ParseInt(text);
}

}  // namespace

// ---- recharge ranking ----

int& QVRechargeRankRun::rechargeRank() {
  // 1 selects the recharge ranking, any other value the consumption ranking. The value is shared
  // by the whole process and outlives the window.
  static int mode = 1;
  return mode;
}

void QVRechargeRankRun::Open(int mode) {
  // Stored before the window is shown, because OnEnable and Start already choose their request and
  // pictures by it.
  rechargeRank() = mode;
  QVUISystem::Instance()->ShowUI(kUIName);
}

int QVRechargeRankRun::Mode() { return rechargeRank(); }

void QVRechargeRankRun::Awake() {
  engine::GameObject* go = gameObject();
  static constexpr const char* kObj[5] = {"CloseButton", "CloseButton1", "Recharge", "Deplete", "ShopButton"};
  for (size_t i = 0; i < m_Obj.size(); ++i) m_Obj[i] = qvui::At(go, kObj[i]);
  // The labels come in pairs, the even one for recharge and the odd one for consumption: 0/1
  // countdown, 2/3 servers, 4/5 description, 6/7 own rank, 8/9 own name, 10/11 own total.
  for (size_t i = 0; i < m_Label.size(); ++i) m_Label[i] = qvui::LabelAt(go, "Labels/Label" + std::to_string(i));
  for (size_t i = 0; i < m_texture.size(); ++i)
    if (engine::GameObject* t = qvui::At(go, "Texture" + std::to_string(i)))
      m_texture[i] = t->GetComponent<uikit::UITexture>();
}

void QVRechargeRankRun::OnEnable() {
  // Both kinds of reply are registered whatever the mode, and before the coroutine below sends the
  // first request.
  m_replies
      .On<protocol::RechargeRankingInfoSC>(ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7150,
                                           [this](const protocol::RechargeRankingInfoSC& msg) { OnRechargeRankResp(msg); })
      .On<protocol::ConsumeRankingInfoSC>(ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7153,
                                          [this](const protocol::ConsumeRankingInfoSC& msg) { OnRechargeRankResp(msg); })
      .Listen(this);
  // Stopped before it is started, so that no second loop can run beside the first and double the
  // requests. The countdown below follows the same rule.
  StopCoroutine("ElfCenterRuning");
  StartCoroutine("ElfCenterRuning", ElfCenterRuning());
  StopCoroutine("ElfCenterRuning1");
  StartCoroutine("ElfCenterRuning1", ElfCenterRuning1());
}

void QVRechargeRankRun::OnDisable() {
  m_replies.Stop();
  StopCoroutine("ElfCenterRuning");
  StopCoroutine("ElfCenterRuning1");
}

void QVRechargeRankRun::Start() {
  // The first two objects are both close buttons.
  for (size_t i : {0u, 1u}) qvui::OnClick(m_Obj[i].Get(), [this](engine::GameObject*) { OnClickCloseBtn(); });
  qvui::OnClick(m_Obj[4].Get(), [this](engine::GameObject*) { OnClickShopBtn(); });
  SetLocalUIData();
}

void QVRechargeRankRun::SetLocalUIData() {
  const bool recharge = Mode() == 1;
  // Mode 1 shows object 2 with texture 0, the other mode object 3 with texture 1. Only the chosen
  // pair is touched.
  if (m_Obj[recharge ? 2 : 3]) m_Obj[recharge ? 2 : 3]->SetActive(true);
  LoadPicture(m_texture[recharge ? 0 : 1].Get(), recharge ? m_rechargeBgName : m_depleteBgName);
}

engine::Routine QVRechargeRankRun::ElfCenterRuning() {
  for (;;) {
    const auto id = Mode() == 1 ? ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7150 : ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7153;
    // The last argument is true only until the first reply has been shown.
    HttpMgr::HttpCmdRequest(static_cast<int32_t>(id), int32_t{0}, m_firstGoGame);
    // Where the player has scrolled the list to: the rebuilt list stands the same.
    if (engine::GameObject* view = m_DicObjIcon[0].Get()) {
      // Position, clip region, clip offset and grid position together describe the scroll.
      // SetWlanUI gives all four back to the new list; leaving one out would make the rows jump.
      // Before the first reply there is no list, and the members keep their values.
      m_Pos = view->transform().localPosition;
      if (auto* panel = view->GetComponent<uikit::UIPanel>()) {
        m_Clip = panel->baseClipRegion;
        m_UiGridOffest = panel->clipOffset;
      }
      if (engine::GameObject* grid = view->FindChild("Grid")) m_UiGridPos = grid->transform().localPosition;
    }
    co_await engine::WaitForSeconds(10);
  }
}

engine::Routine QVRechargeRankRun::ElfCenterRuning1() {
  // Writes the time at once, so the label does not stay blank for the first second.
  SetTimeUI();
  for (;;) {
    co_await engine::WaitForSeconds(1);
    // The time is in milliseconds. It may run below zero here, as SetTimeUI shows anything under 1
    // as zero.
    m_surplusTime -= 1000;
    SetTimeUI();
  }
}

void QVRechargeRankRun::ShowRanking(const protocol::RechargeRankingInfo* ranking, float mine,
                                    int64_t surplus) {
  // A reply without a ranking is treated as an empty one, so the lists are cleared rather than
  // left standing.
  const protocol::RechargeRankingInfo info = ranking ? *ranking : protocol::RechargeRankingInfo{};
  m_usRecharge = mine;
  // The first row of each rank 1..n.
  m_RankingItems.clear();
  // The row count is also the highest rank looked up. Ranks 1, 2, 2, 5 make four rows: 1 and the
  // first 2 are kept, 3 and 4 are not found, and 5 is never asked for. The result is in rank order
  // whatever the order of the reply.
  const int n = static_cast<int>(info.items.size());
  for (int r = 1; r <= n; ++r) {
    auto it = std::find_if(info.items.begin(), info.items.end(), [r](const auto& item) { return item.rank == r; });
    if (it != info.items.end()) m_RankingItems.push_back(*it);
  }
  SetWlanUI();
  // Later replies end here, so the countdown keeps its own pace and the reward list is not
  // rebuilt.
  if (!m_firstGoGame) return;
  m_surplusTime = surplus;
  m_serverIds = info.serverIds.value_or("");
  m_activityDesc = info.activityDesc.value_or("");
  SetTimeUI();
  m_awards = info.awards;
  SetWlanUI1();
  // Cleared last, once everything above is filled in; from then on the requests carry false.
  m_firstGoGame = false;
}

void QVRechargeRankRun::SetWlanUI() {
  // The old list goes first. Its scroll was recorded with the request, so nothing is read from it
  // here.
  DestroyAll(m_DicObjIcon);
  QVUISystem::ObjectMap unused;
  engine::GameObject* view =
      QVUISystem::Instance()->AddScrollView(1, gameObject(), m_Pos, m_Clip, m_UiGridPos, 1, 120, 40, unused, 0);
  if (view) m_DicObjIcon[0] = view;
  // AddScrollView is given position and clip region but not the clip offset, which is therefore
  // set afterwards.
  if (auto* panel = view ? view->GetComponent<uikit::UIPanel>() : nullptr) panel->clipOffset = m_UiGridOffest;
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  engine::GameObject* rowAsset = engine::Resources::Load("Windows/QVRechargeRankSan1");
  const bool recharge = Mode() == 1;
  QVPlayer* player = QVPlayer::sharedInstance();
  // 0 stands for not ranked and is shown as a text instead of a number.
  m_ownRank = 0;
  for (size_t i = 0; i < m_RankingItems.size(); ++i) {
    const protocol::RechargeRankingItem& item = m_RankingItems[i];
    // Escaped for display only; the comparison with the player's own name below uses the raw text.
    const std::string name = uikit::EscapeMarkup(item.name.value_or(""));
    if (grid && rowAsset) {
      engine::GameObject* row = QVUISystem::InstantiateObject(rowAsset, grid);
      // The rows hang downward 40 apart, the third at -80, matching the row height given to
      // AddScrollView.
      row->transform().localPosition = {0, -40.0f * static_cast<float>(i), 0};
      if (i % 2 == 0) qvui::Show(row, recharge ? "bg1" : "bg2", true);
      qvui::SetText(row, "Tip1", std::to_string(item.rank));
      qvui::SetText(row, "Tip2", name);
      qvui::SetText(row, "Tip3", shopui::Money(double(item.recharge)));
      // Overwrites the bare name with number and name, such as "12-Vex". For an unknown server the
      // bare name stays.
      if (const protocol::ServerItem* server = ServerOf(item.serverId))
        qvui::SetText(row, "Tip2", uikit::EscapeMarkup(ServerParts(server->srvName.value_or("")).first) + "-" + name);
    }
    // Id and name must both match, so a row with the same id under another name does not count as
    // the player's.
    if (item.playerId == player->GetId() && item.name.value_or("") == player->GetName()) m_ownRank = item.rank;
  }
  const size_t k = recharge ? 0 : 1;
  if (m_Label[6 + k]) m_Label[6 + k]->set_text(m_ownRank == 0 ? T("ACTIVITY_TITLE_512") : std::to_string(m_ownRank));
  if (m_Label[8 + k]) m_Label[8 + k]->set_text(uikit::EscapeMarkup(player->GetName()));
  // Only the recharge total goes through Money, which shows 1250 as 12.5; the consumption total is
  // formatted as it is.
  if (m_Label[10 + k])
    m_Label[10 + k]->set_text(recharge ? shopui::Money(double(m_usRecharge)) : shopui::Decimal(m_usRecharge));
}

void QVRechargeRankRun::SetWlanUI1() {
  const bool recharge = Mode() == 1;
  const size_t k = recharge ? 0 : 1;
  std::vector<std::pair<int, std::pair<std::string, std::string>>> servers;
  size_t pieces = 0;
  size_t from = 0;
  // The comparison includes the end, so a list ending in a comma still yields a last, empty piece.
  // Every piece is counted, even those that are skipped.
  while (from <= m_serverIds.size()) {
    const size_t comma = m_serverIds.find(',', from);
    const std::string piece = m_serverIds.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    ++pieces;
    if (auto id = WholeNumber(piece)) {
      // A number without a matching server is left out without a warning; only text that is no
      // number is logged.
      if (const protocol::ServerItem* s = ServerOf(*id)) {
        auto parts = ServerParts(s->srvName.value_or(""));
        servers.push_back({QVUtils::ParseInt(parts.first), {uikit::EscapeMarkup(parts.first), uikit::EscapeMarkup(parts.second)}});
      }
    } else {
      engine::Debug::LogWarning("QVRechargeRankRun: a server id that is not a number is skipped");
    }
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  // Sorted by the number in the display name, not by the server id, so that front and back are the
  // ends of the range.
  std::stable_sort(servers.begin(), servers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::string none = "0";
  if (m_Label[2 + k]) {
    // The wording depends on the pieces in the text, not on the servers found: "12,x" still uses
    // the range form, with server 12 at both ends. With no server found, each place shows 0.
    if (pieces == 1)
      m_Label[2 + k]->set_text(uikit::Localization::Format("ACTIVITY_TITLE_640", servers.empty() ? none : servers[0].second.first,
                                                           servers.empty() ? none : servers[0].second.second));
    else
      m_Label[2 + k]->set_text(uikit::Localization::Format(
          "ACTIVITY_TITLE_639", servers.empty() ? none : servers.front().second.first,
          servers.empty() ? none : servers.front().second.second, servers.empty() ? none : servers.back().second.first,
          servers.empty() ? none : servers.back().second.second));
  }
  if (m_Label[4 + k]) m_Label[4 + k]->set_text(T("ACTIVITY_TITLE_311") + ": " + uikit::EscapeMarkup(m_activityDesc));
  DestroyAll(m_DicObjIcon1);
  QVUISystem::ObjectMap unused;
  // Fixed values instead of remembered ones, because this list is built only on the first reply.
  engine::GameObject* view = QVUISystem::Instance()->AddScrollView(1, gameObject(), {255, -97, 0}, {0, 0, 550, 280},
                                                                   {0, 95, 0}, 1, 120, 100, unused, 0);
  if (view) m_DicObjIcon1[0] = view;
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  engine::GameObject* rowAsset = engine::Resources::Load("Windows/QVRechargeRankSan2");
  engine::GameObject* iconAsset = engine::Resources::Load("Windows/QVItemIcon");
  // Without the icon asset the rows are still built, just without pictures.
  if (!grid || !rowAsset) return;
  int i = 0;
  for (const auto& band : m_awards) {
    engine::GameObject* row = QVUISystem::InstantiateObject(rowAsset, grid);
    // Reward rows stand 100 apart: 0, -100, -200.
    row->transform().localPosition = {0, -100.0f * i++, 0};
    qvui::Show(row, recharge ? "bg1" : "bg2", true);
    // A band of one rank uses the single form; otherwise uperRank is given first and lowerRank
    // second.
    qvui::SetText(row, recharge ? "Tip1" : "Tip2",
                    band.lowerRank == band.uperRank
                        ? uikit::Localization::Format("ACTIVITY_TITLE_29", band.lowerRank)
                        : uikit::Localization::Format("ACTIVITY_TITLE_30", band.uperRank, band.lowerRank));
    int j = 0;
    for (const protocol::ItemMsg& item : band.dropItem) {
      if (!iconAsset) break;
      engine::GameObject* icon = QVUISystem::InstantiateObject(iconAsset, qvui::At(row, "Pos"));
      icon->transform().localScale = {0.7f, 0.7f, 1};
      // Each icon is moved 70 to the right of the one before, starting at 0 for every row.
      icon->transform().localPosition = {70.0f * j++, 0, 0};
      auto* slot = icon->GetComponentInChildren<QVUIItemBaseSlot>(true);
      // Has to come before the set is read from the slot and before the count is written, since it
      // fills the slot.
      if (slot) slot->Create(item.itemId);
      // Drawn over the row's background, the count over the picture.
      if (auto* bg = qvui::Get<uikit::UIWidget>(icon, "BgSprite")) bg->depth = 10;
      QVUIItemIconSet* set = slot ? slot->GetIconSetCS() : nullptr;
      // When the slot gives no set, the set is looked for by its path under the icon.
      if (engine::GameObject* setGo = set ? set->gameObject() : qvui::At(icon, "UIItemIconSet(Clone)")) {
        if (auto* picture = qvui::Get<uikit::UIWidget>(setGo, "IconSprite")) picture->depth = 11;
        if (auto* amount = qvui::Get<uikit::UIWidget>(setGo, "AmountLabel")) amount->depth = 12;
        // Shows how many the band awards, replacing whatever the label held.
        qvui::SetText(setGo, "AmountLabel", std::to_string(item.itemCount));
      }
    }
  }
}

void QVRechargeRankRun::SetTimeUI() {
  const int64_t s = m_surplusTime < 1 ? 0 : m_surplusTime / 1000;
  const size_t k = Mode() == 1 ? 0 : 1;
  // 90061000 ms are 90061 s, which split into 1 day, 1 hour, 1 minute and 1 second.
  if (m_Label[k])
    m_Label[k]->set_text(T("ACTIVITY_LEFT_TIME") + "  " +
                         uikit::Localization::Format("ACTIVITY_TITLE_321", s / 86400, s % 86400 / 3600, s % 3600 / 60, s % 60));
}

void QVRechargeRankRun::OnClickCloseBtn() { QVUISystem::Instance()->DelUI(kUIName); }
void QVRechargeRankRun::OnClickShopBtn() { QVUISystem::Instance()->ShowUI("QVShop"); }

// ---- rebate wheel ----

void QVRechargeShopRun::Awake() {
  // Object 0 is the spin button, 1 to 8 the lights under their own numbers, 9 the close button,
  // and 10 and 11 the marks for running and stopped.
  engine::GameObject* go = gameObject();
  m_Obj[0] = qvui::At(go, "SpinButton");
  for (int i = 1; i <= 8; ++i) m_Obj[static_cast<size_t>(i)] = qvui::At(go, "Lights/Light" + std::to_string(i));
  m_Obj[9] = qvui::At(go, "CloseButton");
  m_Obj[10] = qvui::At(go, "Running");
  m_Obj[11] = qvui::At(go, "Stopped");
  m_Label[0] = qvui::LabelAt(go, "Amount");
  for (int i = 1; i <= 8; ++i) {
    const std::string holder = "Rates/Rate" + std::to_string(i);
    m_Label[static_cast<size_t>(i)] = qvui::LabelAt(go, holder + "/Label");
    // The rate holders take places 12 to 19, behind the twelve effect places filled below.
    // SetWlanUI relies on this when it adds 12 to a rate's position.
    m_Tran[static_cast<size_t>(11 + i)] = qvui::At(go, holder);
  }
  for (int i = 0; i < 12; ++i) m_Tran[static_cast<size_t>(i)] = qvui::At(go, "Effects/Effect" + std::to_string(i));
  if (engine::GameObject* t = qvui::At(go, "Texture")) m_texture0 = t->GetComponent<uikit::UITexture>();
}

void QVRechargeRankRun::OnRechargeRankResp(const protocol::RechargeRankingInfoSC& msg) {
  ShowRanking(msg.rankingInfo ? &*msg.rankingInfo : nullptr, msg.myRecharge, msg.surplusTime);
}

void QVRechargeRankRun::OnRechargeRankResp(const protocol::ConsumeRankingInfoSC& msg) {
  ShowRanking(msg.rankingInfo ? &*msg.rankingInfo : nullptr, static_cast<float>(msg.myConsume), msg.surplusTime);
}

void QVRechargeShopRun::OnRechargeShopResp() {
  // Reached for a refusal as well as a success, so neither can leave the grant marked as pending.
  m_grantPending = false;
  if (m_Obj[9]) m_Obj[9]->SetActive(true);
}

void QVRechargeShopRun::OnEnable() {
  // A refusal still shows the close button: the run is spent and the window
  // must not trap the player.
  m_replies
      .Always(ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7157, [this] { OnRechargeShopResp(); })
      .OnDone(ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7157, [] {})
      .Listen(this);
  // Still set when the window was hidden during a spin: the light goes on from the step it had
  // reached. The schedule restarts from now, or the steps missed while hidden would all run at
  // once.
  if (m_wheelGame) {
    m_stepDue = engine::Time::timeAsDouble();
    StopCoroutine("ElfCenterRuning");
    StartCoroutine("ElfCenterRuning", ElfCenterRuning());
  }
  // A grant whose wait the hiding cut short is sent now.
  if (m_grantDue) {
    // The due time was kept, so only the rest of the second is waited, or nothing if it has
    // passed.
    StopCoroutine("ElfCenterRuning1");
    StartCoroutine("ElfCenterRuning1", ElfCenterRuning1());
  }
  StopCoroutine("ElfCenterRuning2");
  StartCoroutine("ElfCenterRuning2", ElfCenterRuning2());
  StopCoroutine("ElfCenterRuning3");
  StartCoroutine("ElfCenterRuning3", ElfCenterRuning3());
}

void QVRechargeShopRun::OnDisable() {
  m_replies.Stop();
  // Only the coroutines end. The flags for a running spin and a due grant stay set, which is what
  // lets OnEnable continue them.
  for (const char* r : {"ElfCenterRuning", "ElfCenterRuning1", "ElfCenterRuning2", "ElfCenterRuning3"}) StopCoroutine(r);
}

void QVRechargeShopRun::Start() {
  qvui::OnClick(m_Obj[9].Get(), [this](engine::GameObject*) { OnClickCloseBtn(); });
  qvui::OnClick(m_Obj[0].Get(), [this](engine::GameObject*) { OnClickYesBtn(); });
  SetLocalUIData();
}

void QVRechargeShopRun::OnDestroy() {
  // Gives the currency panel back, which the window has kept hidden since it started.
  events::Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, false);
  // Shows the object again that ElfCenterRuning3 hid; the shared handle is then dropped so that it
  // does not carry over to the next window.
  if (engine::GameObject* first = QVFirstRechargeWindow::firstCZObj().Get())
    if (!first->activeSelf()) first->SetActive(true);
  QVFirstRechargeWindow::firstCZObj().Reset();
}

void QVRechargeShopRun::SetLocalUIData() {
  events::Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, true);
  LoadPicture(m_texture0.Get(), m_rechargeBgName);
  for (int i = 0; i < 12; ++i)
    QVUISystem::GetResourcesObj("Effects/UI/VX_Eff_UI_turntable03", m_Tran[static_cast<size_t>(i)].Get());
  SetWlanUI();
}

void QVRechargeShopRun::SetWlanUI() {
  const protocol::RebatingRotaryTableSC& data = QVShopData::Instance()->rechargeShopData();
  if (m_Label[0]) m_Label[0]->set_text(uikit::Localization::Format("ACTIVITY_TITLE_642", shopui::Money(double(data.recharge))));
  // At most eight rates. Each place looks for the entry with its own index, so the order in the
  // reply does not matter, and a missing index leaves its label unchanged.
  for (size_t i = 0; i < data.ratios.size() && i <= 7; ++i) {
    auto it = std::find_if(data.ratios.begin(), data.ratios.end(),
                           [i](const protocol::RatioInfo& r) { return r.index == static_cast<int32_t>(i) + 1; });
    if (it == data.ratios.end()) continue;
    // A rate of 1.5 gives 50. The float nearest 1.3 lies just below it, so the product is about
    // 29.999995 and 29 is shown, where rounding would show 30.
    const float product = (it->rate - 1.0f) * 100.0f;  // single precision, cut toward zero
    const int n = static_cast<int>(product);
    const std::string text = std::to_string(n);
    // Texts of one or two characters, such as 50, get their own sprite positions; a longer one,
    // such as 120, keeps those of the window.
    if (text.size() <= 2)
      if (engine::GameObject* holder = m_Tran[12 + i].Get()) {
        if (engine::GameObject* s1 = holder->FindChild("Sprite1")) s1->transform().localPosition = {-26, -31, 0};
        if (engine::GameObject* s2 = holder->FindChild("Sprite2")) s2->transform().localPosition = {27, -30, 0};
      }
    if (m_Label[1 + i]) m_Label[1 + i]->set_text(text);
  }
}

void QVRechargeShopRun::OnClickYesBtn() {
  // Presses during a spin are dropped silently. Once the allowed spins are used up, a popup says
  // so.
  if (m_wheelGame) return;
  if (m_wheeltimes < m_maxTimes) return GoWheel();
  QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_647"));
}

void QVRechargeShopRun::GoWheel() {
  // The slot is fixed before the light moves; the spin only leads up to it.
  m_findNum = QVShopData::Instance()->rechargeShopData().getIndex;
  // The step count starts again, but the lit position m_nowNum does not. The light ends on the
  // granted slot only when it starts from position 1, since a step moves it before it is counted.
  m_wheelNum = 0;
  m_wheelGame = true;
  // Seconds per step, so a larger value is slower.
  m_wheelSpeed = 0.025f;
  m_stepDue = engine::Time::timeAsDouble();
  StopCoroutine("ElfCenterRuning");
  StartCoroutine("ElfCenterRuning", ElfCenterRuning());
  if (m_Obj[10]) m_Obj[10]->SetActive(true);
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_VX_lUCKWHEEL_GO);
}

engine::Routine QVRechargeShopRun::ElfCenterRuning() {
  for (;;) {
    // For slot 8 with 40 base steps this makes 47 steps; from position 1 that is five full turns
    // and seven further lights.
    if (m_wheelNum < m_maxwheelNum + m_findNum - 1) {
      m_nowNum = m_nowNum % 8 + 1;
      ++m_wheelNum;
      for (int i = 1; i <= 8; ++i)
        if (m_Obj[static_cast<size_t>(i)]) m_Obj[static_cast<size_t>(i)]->SetActive(i == m_nowNum);
      // Applies to the last twelve steps, each 0.025 s longer than the one before: 0.05 s for the
      // first of them and 0.325 s for the last.
      if (m_wheelNum > m_maxwheelNum + m_findNum - 13) m_wheelSpeed += 0.025f;
      // The due times are added up from the start of the spin, so a late frame shortens the next
      // wait instead of lengthening the whole run.
      m_stepDue += m_wheelSpeed;
      co_await engine::WaitForSeconds(static_cast<float>(std::max(0.0, m_stepDue - engine::Time::timeAsDouble())));
      continue;
    }
    m_wheelGame = false;
    if (m_Obj[10]) m_Obj[10]->SetActive(false);
    if (m_Obj[11]) {
      // Switched off and on again, so that it is activated anew even if it was already active.
      m_Obj[11]->SetActive(false);
      m_Obj[11]->SetActive(true);
    }
    ++m_wheeltimes;
    // Only the last allowed spin leads to a grant. Both members are set before the coroutine
    // starts, as it reads them.
    if (m_wheeltimes == m_maxTimes) {
      m_grantDue = true;
      // Counted from the light's planned stop, not from the current frame.
      m_grantAt = m_stepDue + 1;
      StopCoroutine("ElfCenterRuning1");
      StartCoroutine("ElfCenterRuning1", ElfCenterRuning1());
    }
    co_await engine::WaitForSeconds(m_wheelSpeed);
    co_return;
  }
}

engine::Routine QVRechargeShopRun::ElfCenterRuning1() {
  co_await engine::WaitForSeconds(static_cast<float>(std::max(0.0, m_grantAt - engine::Time::timeAsDouble())));
  // Checked after the wait: nothing is sent when no grant is due or when one is still unanswered.
  if (!m_grantDue || m_grantPending) co_return;
  // Cleared before sending, so that hiding and showing the window again cannot send the same grant
  // twice.
  m_grantDue = false;
  m_grantPending = true;
  protocol::TurnRebatingRotaryTableCS grant;
  grant.recharge = QVShopData::Instance()->rechargeShopData().recharge;
  HttpMgr::HttpCmdRequest(static_cast<int32_t>(ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7157), grant, true);
}

engine::Routine QVRechargeShopRun::ElfCenterRuning2() {
  for (;;) {
    // Repeated every second, so a panel that something else brings back is hidden again within
    // that time.
    events::Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, true);
    co_await engine::WaitForSeconds(1);
  }
}

engine::Routine QVRechargeShopRun::ElfCenterRuning3() {
  for (;;) {
    // The object may appear only after this window, so it is looked for every tenth of a second.
    // Once hidden, the search ends, and OnDestroy shows it again.
    if (engine::GameObject* first = QVFirstRechargeWindow::firstCZObj().Get())
      if (first->activeSelf()) {
        first->SetActive(false);
        co_return;
      }
    co_await engine::WaitForSeconds(0.1f);
  }
}

void QVRechargeShopRun::OnClickCloseBtn() { QVUISystem::Instance()->DelUI(kUIName); }
