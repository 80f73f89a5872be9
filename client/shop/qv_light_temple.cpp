/*
 * Runs the summon window: it fills the widgets, sends draw requests, stores the replies for the
 * result screen and pages the showcase strips. Init binds the widgets, attaches the controller and
 * starts listening before SetUIData fills the window. The controller's three coroutines then
 * refresh the countdowns each second, turn the pages on a timer and reopen the arrows after a
 * click. Arrow clicks and timed turns both go through MovePage, and UICenterFinished completes the
 * turn. The two sides share m_bGoMove, m_bGoMoveing and the page counts in the manager, while the
 * free-draw data sits in the UI system's expense map.
 */
#include "client/shop/qv_light_temple.h"
#include "client/shop/qv_shop_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "client/items_ui/qv_show_item_info_window.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using qvui::T;

namespace {

// The index is the pool number, 0 to 2, and the same index selects from the banner and background
// tables and from the window's per-pool arrays, so the orders must match.
constexpr const char* kPools[3] = {"Body/Left", "Body/Between", "Body/Right"};
constexpr const char* kBuiltInBanner[3] = {"lottery_001.png", "lottery_002.png", "lottery_003.png"};
constexpr const char* kBackground[3] = {"lottery_bg1.png", "lottery_bg2.png", "lottery_bg3.png"};
constexpr const char* kPageAsset = "Windows/QVLotteryResultIcon2";
constexpr const char* kIconAsset = "Windows/QVItemIcon";

QVUIDataMgr* Data() { return QVUIDataMgr::Instance(); }
QVShopData* Shop() { return QVShopData::Instance(); }
// Returned by reference, so what a draw reply writes here is what the controller's next tick
// reads. In this window entries 0 and 2 feed the free-draw labels, and entries 1, 3, 4 and 5 the
// plain prices.
std::map<int, MallExpendModel>& Expenses() { return QVUISystem::Instance()->m_ShopClickDate; }

// The number in a button's hidden "data" label; 0 without one.
int CodeOf(engine::GameObject* button) {
  return QVUtils::ParseInt(qvui::TextAt(button, "data"));
}

// Showcase pages carry their number as object name. A null page, or a name that yields no positive
// number, counts as page 1, so callers can use the result without a check.
int PageNumber(engine::GameObject* page) {
  const int n = page ? QVUtils::ParseInt(page->name()) : 0;
  return n > 0 ? n : 1;
}

std::string Countdown(int64_t seconds) {
  // A cool-down that has run out stays at 00:00:00 instead of going negative. Hours do not wrap
  // into days: 90061 seconds gives 25:01:01.
  const int64_t s = std::max<int64_t>(seconds, 0);
  return fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

}  // namespace

// ---- widgets ----

namespace {
// Other methods use these positions as plain numbers, so the order is fixed: 0 to 2 are the pool
// panels, 3 to 7 and 17 the draw buttons, 8 to 13 the arrows. The right pool's ten-draw button
// sits last, apart from its siblings.
constexpr const char* kTempleObj[18] = {
      "Body/Left",          "Body/Between",        "Body/Right",         "Body/Left/OneBtn",
      "Body/Left/TenBtn",   "Body/Between/OneBtn", "Body/Between/TenBtn", "Body/Right/OneBtn",
      "Body/Left/Left",     "Body/Left/Right",     "Body/Between/Left",  "Body/Between/Right",
      "Body/Right/Left",    "Body/Right/Right",    "Body/Left/View",     "Body/Between/View",
      "Body/Right/View",    "Body/Right/TenBtn"};
}  // namespace

QVLightTemple::QVLightTemple(engine::GameObject* w) : QVNamedShopWidgets(w, kTempleObj) {
  // The order has to agree with the priceLabel map in SetUIData. The one-draw labels of the left
  // and middle pools are absent because the controller owns them.
  static constexpr const char* kLabel[4] = {"Body/Left/TenBtn/Num", "Body/Between/TenBtn/Num",
                                            "Body/Right/OneBtn/Num", "Body/Right/TenBtn/Num"};
  for (size_t i = 0; i < 4; ++i) m_Label[i] = qvui::LabelAt(w, kLabel[i]);
  for (size_t p = 0; p < 3; ++p) {
    engine::GameObject* grid = qvui::At(w, std::string(kPools[p]) + "/View/Grid");
    m_Tran[p] = grid;
    m_UICenterOnChild[p] = grid ? grid->GetComponent<uikit::UICenterOnChild>() : nullptr;
    // Slots 0 to 2 hold the banner pictures and slots 3 to 5 the backgrounds, so pool p uses p and
    // p + 3.
    m_Texture[p] = TextureAt(w, std::string(kPools[p]) + "/Bg/Texture");
    m_Texture[p + 3] = TextureAt(w, std::string(kPools[p]) + "/Bg");
  }
}

// ---- the manager ----

QVLightTempleMgr::~QVLightTempleMgr() = default;

QVLightTempleMgr* QVLightTempleMgr::Instance() {
  // The cast gives null when the registered manager is missing or of another type, so callers test
  // the result.
  return dynamic_cast<QVLightTempleMgr*>(QVUISystem::Instance()->GetUIMgr(kUIName));
}

void QVLightTempleMgr::Init() {
  engine::GameObject* window = FindNamedShopWindow(kUIName, "QVLightTempleMgr");
  // Without a window m_QVLightTemple stays null, which the methods that touch widgets check for.
  if (!window) return;
  m_QVLightTemple = std::make_unique<QVLightTemple>(window);
  AttachShopController(window, m_QVLightTempleRun);
  // The handlers are declared before listening starts, and SetUIData comes last because it needs
  // both the widgets and the controller handle.
  DeclareReplies();
  m_replies.Listen();
  qvui::OnClick(m_QVLightTemple->m_CloseButton.Get(), [this](engine::GameObject*) { OnClickCloseButton(); });
  // Cards gathered during an earlier opening survive Close and are dropped only here.
  m_DicCardOne.clear();
  m_DicCardTen.clear();
  m_ItemNum = {1, 1, 1};
  m_Item = {1, 1, 1};
  SetUIData();
}

void QVLightTempleMgr::Close() {
  m_replies.Stop();
  if (QVShowItemInfoWindow* info = QVShowItemInfoWindow::GetInstance()) info->gameObject()->SetActive(true);
  m_QVLightTemple.reset();
}

void QVLightTempleMgr::CloseUI() { QVUISystem::Instance()->DelUI(kUIName); }

void QVLightTempleMgr::OnClickCloseButton() {
  if (m_QVLightTemple) m_QVLightTemple->SetUIData();
  CloseUI();
}

void QVLightTempleMgr::SetUIData() {
  // No page turn is pending and the arrows are open. SetItemShowUI relies on the first flag being
  // false when it centres the starting pages.
  m_bGoMove = false;
  m_bGoMoveing = true;
  QVLightTemple* w = m_QVLightTemple.get();
  if (!w) return;
  QVUIDataMgr* d = Data();
  // Banners: the server's picture by plain name, else the pool's own.
  for (const auto& [pos, show] : Shop()->lotteryShowModel()) {
    // Lottery ids count from 1 and pools from 0; an id outside 1 to 3 has no texture slot and is
    // skipped.
    const int k = show.lotteryId;
    if (k < 1 || k > 3) continue;
    const std::string name = show.showPicRes.value_or("");
    std::string file = kBuiltInBanner[k - 1];
    // The literal text "null" is treated like an absent name.
    if (!name.empty() && name != "null") {
      // The name becomes part of a file name, so one with a slash, a backslash or ".." is refused
      // and the built-in banner stays. For example "spring" loads spring.png, while "a/spring"
      // logs a warning.
      if (name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos)
        file = name + ".png";
      else
        engine::Debug::LogWarning("QVLightTempleMgr: banner \"" + name + "\" is not a plain file name; built-in banner");
    }
    qvui::LoadPicture(w->m_Texture[static_cast<size_t>(k - 1)].Get(), file);
  }
  for (size_t p = 0; p < 3; ++p) qvui::LoadPicture(w->m_Texture[p + 3].Get(), kBackground[p]);
  // Slot 17 is listed by hand because the right pool's ten-draw button lies outside the run of the
  // others.
  for (size_t i : {3u, 4u, 5u, 6u, 7u, 17u})
    qvui::OnClick(w->m_Obj[i].Get(), [this](engine::GameObject* b) { OnClickGetPetBtn(b); });
  for (size_t i = 8; i <= 13; ++i)
    qvui::OnClick(w->m_Obj[i].Get(), [this](engine::GameObject* b) { OnClickLeftRightBtn(b); });
  for (size_t p = 0; p < 3; ++p)
    if (w->m_UICenterOnChild[p])
      w->m_UICenterOnChild[p]->onCenter.Add([this, p](engine::GameObject* c) {
        if (p == 0) UICenterOneFinished(c);
        else if (p == 1) UICenterTwoFinished(c);
        else UICenterThreeFinished(c);
      });
  // The VIP pool is offered from the server's level; below it the others share the width.
  QVPlayer* player = QVPlayer::sharedInstance();
  // A missing player counts as VIP level 0, which hides the right panel whenever the required
  // level is above 0.
  if ((player ? player->GetVipLv() : 0) < Shop()->vipOpenLevel()) {
    if (w->m_Obj[0]) w->m_Obj[0]->transform().localPosition = {-250, -30, 0};
    if (w->m_Obj[1]) w->m_Obj[1]->transform().localPosition = {250, -30, 0};
    if (w->m_Obj[2]) w->m_Obj[2]->SetActive(false);
  }
  // Maps an expense entry to a slot in m_Label. Entries 0 and 2 are left out because InitUI of the
  // controller writes them to its own labels.
  const std::map<int, size_t> priceLabel = {{1, 0}, {3, 1}, {4, 2}, {5, 3}};
  for (const auto& [pos, label] : priceLabel)
    if (auto it = Expenses().find(pos); it != Expenses().end() && w->m_Label[label])
      w->m_Label[label]->set_text(std::to_string(it->second.expendCount));
  SetItemShowUI();
  if (m_QVLightTempleRun) {
    // Stopping first keeps a countdown already started by OnEnable from running beside a second
    // one.
    m_QVLightTempleRun->CloseRun();
    m_QVLightTempleRun->OpenRun();
  }
  if (d->GetIsCanEggs(0)) SetRedShow(0);
  if (d->GetIsCanEggs(1)) SetRedShow(1);
}

void QVLightTempleMgr::SetRedShow(int key) {
  if (!m_QVLightTemple) return;
  // Key 0 marks the left pool's one-draw button and any other key the middle pool's. The dots are
  // removed again when a one-draw reply arrives.
  engine::GameObject* button = m_QVLightTemple->m_Obj[key == 0 ? 3 : 5].Get();
  if (!button) return;
  QVSetRedPoint::GetInstance()->SetCityRedPoint(
      key == 0 ? RenPointStyle::E_REDPOINT_LIGHTTEAMPGLOD : RenPointStyle::E_REDPOINT_LIGHTTEAMPDIAMOND, button,
      {62, 19, 0});
}

void QVLightTempleMgr::OnClickGetPetBtn(engine::GameObject* button) {
  // The server decides whether a draw is free, paid or refused.
  struct Draw {
    ProtocolId id;
    int32_t mode;
  };
  // Keyed by the code in the button's data label: odd codes send a one-draw, even codes a
  // ten-draw, and each pair shares a mode. Code 4, for instance, sends a ten-draw with mode 1.
  // Unknown codes, including 0 for a button without a label, send nothing.
  static const std::map<int, Draw> kDraws = {{1, {ProtocolId::E_RECHARGE_HERO_ONE_MSG_7201, 2}},
                                             {2, {ProtocolId::E_RECHARGE_HERO_TEN_MSG_7202, 2}},
                                             {3, {ProtocolId::E_RECHARGE_HERO_ONE_MSG_7201, 1}},
                                             {4, {ProtocolId::E_RECHARGE_HERO_TEN_MSG_7202, 1}},
                                             {5, {ProtocolId::E_RECHARGE_HERO_ONE_MSG_7201, 3}},
                                             {6, {ProtocolId::E_RECHARGE_HERO_TEN_MSG_7202, 3}}};
  const int code = CodeOf(button);
  auto it = kDraws.find(code);
  if (it == kDraws.end()) return;
  if (it->second.id == ProtocolId::E_RECHARGE_HERO_ONE_MSG_7201) {
    protocol::SummonHeroCS req;
    req.mode = it->second.mode;
    HttpMgr::HttpCmdRequest(static_cast<int32_t>(it->second.id), req, true);
  } else {
    protocol::SummonHeroTenCS req;
    req.mode = it->second.mode;
    HttpMgr::HttpCmdRequest(static_cast<int32_t>(it->second.id), req, true);
  }
  // The style runs from 0 to 5, so even values mean one-draw and odd values ten-draw. The
  // card-list handler depends on that parity to choose its map; code 4 gives style 3, hence
  // m_DicCardTen.
  Shop()->lotteryResultStyle() = static_cast<LotteryResultStyle>(code - 1);
}

void QVLightTempleMgr::DeclareReplies() {
  m_replies.When([] { return QVUISystem::Instance()->m_bResp; });
  // The cards a draw gained, refused frame or not.
  m_replies.OnFrame(ProtocolId::E_GET_CHARACTER_LIST_1401, [this](const Rsp& rsp) {
    protocol::GetCardsSC msg;
    if (!QVReplyTable::Decode(rsp, msg, "QVLightTempleMgr")) return;
    const int style = static_cast<int>(Shop()->lotteryResultStyle());
    // The style is shared shop state, so a value outside the six draw buttons is rejected before
    // it picks a map.
    if (style < 0 || style > 5) return;
    auto& into = style % 2 == 0 ? m_DicCardOne : m_DicCardTen;
    // emplace keeps the card already stored when an id comes again. Cards pile up over successive
    // draws until the next Init.
    for (const protocol::Card& c : msg.cards) into.emplace(c.id, c);
  });
  // A refused draw-again shows the ball the next time.
  auto refused = [this](const Rsp& rsp) {
    Shop()->bLotteryResultAgain() = false;
    QVReplyTable::ShowRefusal(rsp);
  };
  m_replies.On<protocol::SummonHeroSC>(
      ProtocolId::E_RECHARGE_HERO_ONE_MSG_7201, [this](const protocol::SummonHeroSC& msg) { OnLightTempleResp(msg); },
      refused);
  m_replies.On<protocol::SummonHeroTenSC>(
      ProtocolId::E_RECHARGE_HERO_TEN_MSG_7202,
      [this](const protocol::SummonHeroTenSC& msg) { OnLightTempleResp(msg); }, refused);
}

void QVLightTempleMgr::OnLightTempleResp(const protocol::SummonHeroTenSC& msg) {
  // Stored before the result window opens, so that the window finds this draw's data.
  Shop()->lotteryMsgTen() = msg.lotterys;
  QVUISystem::Instance()->ShowUI("QVLotteryResult");
}

void QVLightTempleMgr::OnLightTempleResp(const protocol::SummonHeroSC& msg) {
  QVUIDataMgr* d = Data();
  // There is no early exit: every entry with the reply's operation id takes the new values. The
  // controller's next tick then counts from the new prevTime.
  for (auto& [pos, e] : Expenses())
    if (e.operationId == msg.operationId) {
      e.freeCount = msg.freeCount;
      e.prevTime = msg.prevTime;
      e.lastCount = msg.lastCount;
    }
  // A reply without a lottery stores an empty message, so the result of an earlier draw cannot
  // show up again.
  Shop()->lotteryMsgOne() = msg.lottery ? *msg.lottery : protocol::LotteryMsg{};
  QVUISystem::Instance()->ShowUI("QVLotteryResult");
  const bool gold = d->GetIsCanEggs(0), diamond = d->GetIsCanEggs(1);
  QVSetRedPoint* red = QVSetRedPoint::GetInstance();
  // This dot stands for both pools together and goes only when neither is available; the two below
  // follow their own pool.
  if (!gold && !diamond) red->CloseCityRedPoint(RenPointStyle::E_REDPOINT_LIGHTTEAMPOPENBTN);
  if (!gold) red->CloseCityRedPoint(RenPointStyle::E_REDPOINT_LIGHTTEAMPGLOD);
  if (!diamond) red->CloseCityRedPoint(RenPointStyle::E_REDPOINT_LIGHTTEAMPDIAMOND);
}

// ---- the showcase ----

int QVLightTempleMgr::PageCount(int kind) {
  int n = 0;
  for (const auto& [pos, e] : Shop()->showItemListModel())
    if (e.lotteryType == kind) ++n;
  // Integer division rounded up: 6 entries give 1 page, 7 give 12 / 6 = 2 and 13 give 18 / 6 = 3.
  // The lower branch matters for an empty pool, which would otherwise get 0 pages.
  return n < 7 ? 1 : (n + 5) / 6;
}

void QVLightTempleMgr::SetItemShowUI() {
  QVLightTemple* w = m_QVLightTemple.get();
  engine::GameObject* asset = engine::Resources::Load(kPageAsset);
  if (!w || !asset) {
    if (w) engine::Debug::LogError(std::string("QVLightTempleMgr: missing asset \"") + kPageAsset + "\"");
    return;
  }
  for (size_t p = 0; p < 3; ++p) {
    const int n = PageCount(static_cast<int>(p) + 1);
    m_ItemNum[p] = n;
    engine::GameObject* panel = w->m_Obj[p].Get();
    engine::GameObject* grid = w->m_Tran[p].Get();
    if (!panel || !grid) continue;
    // These hidden, empty pages under the panel are templates named 1 to n. MovePage looks them up
    // by name and clones them into the grid, filling only the clone.
    for (int k = 1; k <= n; ++k) {
      engine::GameObject* page = QVUISystem::InstantiateObject(asset, panel);
      page->set_name(std::to_string(k));
      page->SetActive(false);
    }
    engine::GameObject* first = QVUISystem::InstantiateObject(asset, grid);
    first->set_name("1");
    first->SetActive(true);
    m_ShowPetCurrent[p] = first;
    SetShowItem(static_cast<int>(p) + 1, first, 0);
    // A centre callback caused by this has no effect, because UICenterFinished ignores it while
    // m_bGoMove is false.
    if (w->m_UICenterOnChild[p]) w->m_UICenterOnChild[p]->CenterOn(first);
  }
}

// Styles count from 1 but num counts pages from 0, so page 1 is passed as 0.
void QVLightTempleMgr::SetShowItem(int style, engine::GameObject* page, int num) {
  if (style < 1 || style > 3 || !page) return;
  engine::GameObject* icon = engine::Resources::Load(kIconAsset);
  if (!icon) return;
  const auto& entries = Shop()->showItemListModel();
  for (int i = 1; i <= 6; ++i) {
    // Entries are found by their order value, not by map position. Slot 3 of the second page (num
    // 1) looks for order 1 * 6 + 3 = 9; a gap in the orders leaves that slot empty.
    const int order = num * 6 + i;
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const auto& kv) { return kv.second.lotteryType == style && kv.second.order == order; });
    engine::GameObject* anchor = page->FindChild("pos" + std::to_string(i));
    if (it == entries.end() || !anchor) continue;
    engine::GameObject* go = QVUISystem::InstantiateObject(icon, anchor);
    go->set_name(std::to_string(i));
    go->transform().localPosition = {0, 0, 0};
    go->transform().localScale = {0.8f, 0.8f, 0.8f};
    if (auto* slot = go->GetComponent<QVRegnRun>()) slot->Create(it->second.itemId);
    qvui::Show(go, "UIItemIconSet(Clone)/AmountLabel", false);
    // The icon takes touches: a drag on it drags the strip, a finger on it
    // holds the paging still.
    if (!go->GetComponent<uikit::BoxCollider>()) go->AddComponent<uikit::BoxCollider>();
    if (!go->GetComponent<uikit::UIDragScrollView>()) go->AddComponent<uikit::UIDragScrollView>();
    if (auto* l = uikit::UIEventListener::Get(go)) l->onPress = [this](engine::GameObject*, bool down) { OnClickBtnPass(down); };
  }
}

// Releasing the finger starts Runing1 afresh, so a full paging interval passes before the strip
// moves again.
void QVLightTempleMgr::OnClickBtnPass(bool pressed) {
  if (!m_QVLightTempleRun) return;
  if (pressed) m_QVLightTempleRun->CloseRun1();
  else m_QVLightTempleRun->OpenRun1();
}

int QVLightTempleMgr::CentredPage(int pool) const {
  if (!m_QVLightTemple) return 1;
  const auto& centre = m_QVLightTemple->m_UICenterOnChild[static_cast<size_t>(pool)];
  return centre ? PageNumber(centre->centeredObject()) : 1;
}

void QVLightTempleMgr::MovePage(int pool, int target, int d) {
  QVLightTemple* w = m_QVLightTemple.get();
  const auto p = static_cast<size_t>(pool);
  if (!w || !w->m_Obj[p] || !w->m_Tran[p]) return;
  // The target must be 1 to n, the names given to the templates; for any other number nothing
  // moves.
  engine::GameObject* templ = w->m_Obj[p]->FindChild(std::to_string(target));
  if (!templ) return;
  engine::GameObject* page = QVUISystem::InstantiateObject(templ, w->m_Tran[p].Get());
  SetShowItem(pool + 1, page, target - 1);
  engine::GameObject* centred = w->m_UICenterOnChild[p] ? w->m_UICenterOnChild[p]->centeredObject() : nullptr;
  // The new page is placed one page width beside the centred one, whatever its number. With the
  // centre at x = 520, a step of -1 puts it at 260, so a wrap from the last page to the first
  // still slides onward.
  const float x = centred ? centred->transform().localPosition.x : 0.0f;
  page->transform().localPosition = {x + kPageWidth * static_cast<float>(d), 0, 0};
  // CentredPage reads the number back from this name, so the clone must carry the bare number.
  page->set_name(std::to_string(target));
  page->SetActive(true);
  // Recorded before CenterOn, so that the centre callback finds the incoming page even if it comes
  // at once.
  m_ShowPetIncoming[p] = page;
  if (w->m_UICenterOnChild[p]) w->m_UICenterOnChild[p]->CenterOn(page);
}

void QVLightTempleMgr::OnClickLeftRightBtn(engine::GameObject* arrow) {
  // Clicks are dropped until Runing2 reopens the arrows, which keeps quick clicks from stacking
  // page turns.
  if (!m_bGoMoveing) return;
  const int c = CodeOf(arrow);
  if (m_QVLightTempleRun) {
    // Timed paging stops during the click, and the lock timer restarts so that an older one cannot
    // reopen the arrows early.
    m_QVLightTempleRun->CloseRun1();
    m_QVLightTempleRun->CloseRun2();
    m_QVLightTempleRun->OpenRun2();
  }
  m_bGoMove = true;
  if (c >= 1 && c <= 6) {
    // Codes come in pairs per pool, odd for previous and even for next: code 4 gives pool (4 - 1)
    // / 2 = 1 and moves forward. Both ends wrap, so with 3 pages a step back from page 1 leads to
    // page 3.
    const int pool = (c - 1) / 2;
    const int n = m_ItemNum[static_cast<size_t>(pool)];
    const int m = CentredPage(pool);
    m_Item[static_cast<size_t>(pool)] = m;
    if (c % 2 == 1) MovePage(pool, m == 1 ? n : m - 1, -1);
    else MovePage(pool, m >= n ? 1 : m + 1, +1);
  }
  if (m_QVLightTempleRun) m_QVLightTempleRun->OpenRun1();
  // Closing the lock after OpenRun2 is fine, since Runing2 waits before it sets the flag to true.
  m_bGoMoveing = false;
}

void QVLightTempleMgr::UICenterOneFinished(engine::GameObject* centred) { UICenterFinished(0, centred); }
void QVLightTempleMgr::UICenterTwoFinished(engine::GameObject* centred) { UICenterFinished(1, centred); }
void QVLightTempleMgr::UICenterThreeFinished(engine::GameObject* centred) { UICenterFinished(2, centred); }

void QVLightTempleMgr::UICenterFinished(int pool, engine::GameObject*) {
  // Centre callbacks outside a requested turn are ignored, or they would replace the current page
  // without a new one.
  if (!m_bGoMove) return;
  const auto p = static_cast<size_t>(pool);
  // The outgoing page goes a little after the move settles.
  if (engine::GameObject* old = m_ShowPetCurrent[p].Get(); old && old != m_ShowPetIncoming[p].Get())
    engine::Destroy(old, 0.3f);
  // The incoming page becomes current, and the cleared handle and flag make a repeated callback do
  // nothing.
  if (m_ShowPetIncoming[p]) m_ShowPetCurrent[p] = m_ShowPetIncoming[p];
  m_ShowPetIncoming[p] = nullptr;
  m_bGoMove = false;
}

// ---- the controller ----

void QVLightTempleRun::Awake() {
  engine::GameObject* r = gameObject();
  // Three labels per pool, countdown, free count and one-draw price, so pool p starts at index 3 *
  // p. Only the first two pools have free draws here.
  static constexpr const char* kLabel[6] = {"Body/Left/Bg/Tip1",    "Body/Left/Bg/Tip2",    "Body/Left/OneBtn/Num",
                                            "Body/Between/Bg/Tip1", "Body/Between/Bg/Tip2", "Body/Between/OneBtn/Num"};
  for (size_t i = 0; i < m_Label.size(); ++i) m_Label[i] = qvui::LabelAt(r, kLabel[i]);
  InitUI();
}

void QVLightTempleRun::OnEnable() {
  // Each loop is stopped before it is started, so a window shown again never runs two copies of
  // the same one.
  InitUI();
  CloseRun();
  OpenRun();
  CloseRun1();
  OpenRun1();
}

void QVLightTempleRun::InitUI() {
  for (int pool = 0; pool < 2; ++pool) {
    // Pool 0 reads entry 0 and pool 1 entry 2, the one-draw entries; a missing entry leaves its
    // labels alone.
    auto it = Expenses().find(2 * pool);
    if (it == Expenses().end()) continue;
    const MallExpendModel& e = it->second;
    const size_t base = static_cast<size_t>(3 * pool);
    if (m_Label[base]) m_Label[base]->set_text("00:00:00 " + T("QVLIGHTTEMPLE_TITLE_17"));
    if (m_Label[base + 1])
      m_Label[base + 1]->set_text(fmt::format("{} {}/{}", T("QVLIGHTTEMPLE_TITLE_18"), e.freeCount, e.totalFreeTimes));
    if (m_Label[base + 2]) m_Label[base + 2]->set_text(std::to_string(e.expendCount));
  }
}

void QVLightTempleRun::SetTimeGo(int objStyle) {
  auto it = Expenses().find(2 * objStyle);
  if (it == Expenses().end()) return;  // fewer entries: no free draw to show
  const MallExpendModel& e = it->second;
  // The rest is worked out from prevTime on each call instead of being counted down, so skipped
  // ticks cause no drift. A cool-down of 600 with 250 seconds elapsed leaves 350, shown as
  // 00:05:50.
  const int64_t elapsed =
      std::chrono::duration_cast<std::chrono::seconds>(QVUIDataMgr::GetBetweenTime(e.prevTime)).count();
  const int64_t left = e.cooldownTime - elapsed;
  const size_t base = static_cast<size_t>(3 * objStyle);
  // The price gives way to the free text only when the cool-down is over and a free draw remains;
  // with freeCount at 0 the price stays.
  if (left < 1 && e.freeCount > 0 && m_Label[base + 2]) m_Label[base + 2]->set_text(T("QVLIGHTTEMPLE_TITLE_20"));
  if (m_Label[base]) m_Label[base]->set_text(Countdown(left) + " " + T("QVLIGHTTEMPLE_TITLE_17"));
  if (!m_Label[base + 1]) return;
  // The diamond pool's count follows the cool-down alone.
  if (objStyle == 0)
    m_Label[base + 1]->set_text(fmt::format("{} {}/{}", T("QVLIGHTTEMPLE_TITLE_18"), e.freeCount, e.totalFreeTimes));
  else
    m_Label[base + 1]->set_text(fmt::format("{} {}/{}", T("QVLIGHTTEMPLE_TITLE_18"), left < 1 ? 1 : 0, e.totalFreeTimes));
}

void QVLightTempleRun::OpenRun() {
  // Nothing starts on an inactive window; OnEnable starts the countdown and the paging once it is
  // shown.
  if (gameObject()->activeInHierarchy()) StartCoroutine("Runing", Runing());
}
void QVLightTempleRun::CloseRun() { StopCoroutine("Runing"); }
void QVLightTempleRun::OpenRun1() {
  if (gameObject()->activeInHierarchy()) StartCoroutine("Runing1", Runing1());
}
void QVLightTempleRun::CloseRun1() {
  StopCoroutine("Runing1");
  // Clearing the flag makes the next Runing1 wait a full interval first, and also ends a pass over
  // the pools that is under way.
  m_bGoToLeftRight = false;
}
void QVLightTempleRun::OpenRun2() {
  if (gameObject()->activeInHierarchy()) StartCoroutine("Runing2", Runing2());
}
void QVLightTempleRun::CloseRun2() { StopCoroutine("Runing2"); }

engine::Routine QVLightTempleRun::Runing() {
  for (;;) {
    SetTimeGo(0);
    SetTimeGo(1);
    co_await engine::WaitForSeconds(1.0f);
  }
}

engine::Routine QVLightTempleRun::Runing1() {
  for (;;) {
    // The flag is false on the first pass, so the loop waits kPagingSeconds before its first turn.
    if (m_bGoToLeftRight)
      if (QVLightTempleMgr* mgr = QVLightTempleMgr::Instance(); mgr && mgr->m_QVLightTemple)
        for (int pool = 0; pool < 3 && m_bGoToLeftRight; ++pool) {
          const auto& centre = mgr->m_QVLightTemple->m_UICenterOnChild[static_cast<size_t>(pool)];
          if (!centre || !centre->centeredObject()) continue;
          // Restarts the lock timer, so arrows closed by a recent click reopen only after this
          // turn has had its time. The turn itself does not close them.
          CloseRun2();
          OpenRun2();
          mgr->m_bGoMove = true;
          const int m = mgr->CentredPage(pool);
          const int n = mgr->m_ItemNum[static_cast<size_t>(pool)];
          // Wraps after the last page. A pool with a single page slides in a fresh copy of page 1.
          mgr->MovePage(pool, m >= n ? 1 : m + 1, +1);
        }
    co_await engine::WaitForSeconds(kPagingSeconds);
    m_bGoToLeftRight = true;
  }
}

engine::Routine QVLightTempleRun::Runing2() {
  co_await engine::WaitForSeconds(kArrowLockSeconds);
  // The manager is looked up again after the wait, since it may be gone by then.
  if (QVLightTempleMgr* mgr = QVLightTempleMgr::Instance()) mgr->m_bGoMoveing = true;
}
