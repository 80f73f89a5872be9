/*
 * Drives the currency bar: it shows the player's balances, counts down to the next action point
 * and opens the dialogs for buying more. Awake looks up the widgets, registers replies and events,
 * then asks the server for the action-point state. Replies land in one context shared by all bars,
 * and currency events send single labels back through UpdateCurrencyById. The count-down reads
 * that same context, so it can resume after a bar was hidden or replaced. Purchases run from a
 * dialog's confirmation through MaySend to the request, and the reply frees the next one.
 */
#include "client/city/qv_currency_controller.h"

#include <fmt/format.h>

#include <cmath>

#include "client/config/qv_vip_local_data_mgr.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_city_stores.h"
#include "client/player/qv_function_open.h"
#include "client/player/qv_player.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/shop/qv_buy_gold_window.h"
#include "client/shop/qv_shop_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;

constexpr int32_t kGetAp = 9101, kApOffer = 7104, kBuyAp = 7103, kBuyOre = 1163, kBuyGold = 1224, kCardData = 1400;
constexpr const char* kApRoutine = "ApCountDown";
constexpr const char* kOreRoutine = "LerpNum";

QVPlayer& Player() { return *QVPlayer::sharedInstance(); }
std::string T(std::string_view key) { return uikit::Localization::Get(key); }
// Real time rather than scaled game time, so waits and purchase timeouts keep running while the
// game time is slowed or paused.
float Now() { return engine::Time::realtimeSinceStartup(); }

void SetText(const engine::Handle<uikit::UILabel>& label, const std::string& text) {
  if (uikit::UILabel* l = label.Get()) l->set_text(text);
}
void SetNumber(const engine::Handle<uikit::UILabel>& label, int32_t value) { SetText(label, std::to_string(value)); }
void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

// The shop on its crystal goods.
void OpenShopOnCrystal() {
  // The flag is set before the shop is asked to open, so it is already in place when the shop
  // starts up.
  QVUISystem::Instance()->m_isTopDiamond = true;
  QVUISystem::Instance()->ShowUI("QVShop");
}

}  // namespace

QVCurrencyController* QVCurrencyController::m_self = nullptr;

// The context is a function-local static, so it outlives any single bar: the offer, the limit and
// the running wait carry over when one bar is destroyed and another wakes.
QVCurrencyController::ActionPowerCntx& QVCurrencyController::ApContext() {
  static ActionPowerCntx context;
  return context;
}

void QVCurrencyController::ResetApContext() { ApContext() = ActionPowerCntx{}; }

// Returns the bar that woke last, as Awake stores itself in m_self. The fallback object has no
// child widgets, so its handles stay empty and the label and visibility helpers pass over them.
QVCurrencyController* QVCurrencyController::GetInstance() {
  if (m_self) return m_self;
  // A bar of no screen: its dialogs and requests only.
  return engine::GameObject::Create("CurrencyController")->AddComponent<QVCurrencyController>();
}

// A path that the bar's layout lacks leaves an empty handle rather than failing, so a layout may
// carry only some of the currencies.
void QVCurrencyController::FindWidgets() {
  engine::GameObject* go = gameObject();
  auto label = [go](const char* path) {
    engine::GameObject* c = go->Find(path);
    return engine::Handle<uikit::UILabel>(c ? c->GetComponent<uikit::UILabel>() : nullptr);
  };
  auto object = [go](const char* path) { return engine::Handle<engine::GameObject>(go->Find(path)); };
  m_goldLabel = label("Camera/Gold/Label");
  m_crystalLabel = label("Camera/Crystal/Label");
  m_apLabel = label("Camera/Ap/Label");
  m_apCountDownLabel = label("Camera/Ap/CountDown");
  m_oreLabel = label("Camera/Ore/Label");
  m_honorLabel = label("Camera/Honor/Label");
  m_starClasticLabel = label("Camera/StarClastic/Label");
  m_friendNumLabel = label("Camera/FriendNum/Label");
  m_pvpBookNumLabel = label("Camera/PvpBook/Label");
  m_realPvpNumLabel = label("Camera/RealPvp/Label");
  m_shinningRollLabel = label("Camera/ShinningRoll/Label");
  m_supplicationLabel = label("Camera/Supplication/Label");
  m_addGoldBtn = object("Camera/Gold/AddBtn");
  m_addCrystalBtn = object("Camera/Crystal/AddBtn");
  m_addApBtn = object("Camera/Ap/AddBtn");
  m_addOreBtn = object("Camera/Ore/AddBtn");
  m_oreBarSet = object("Camera/Ore");
  m_honorBarSet = object("Camera/Honor");
  m_starClasticBarSet = object("Camera/StarClastic");
  m_friendNumBarset = object("Camera/FriendNum");
  m_pvpBookSet = object("Camera/PvpBook");
  m_apSet = object("Camera/Ap");
  m_realPvpSet = object("Camera/RealPvp");
  m_shinningRollSet = object("Camera/ShinningRoll");
  m_supplicationSet = object("Camera/Supplication");
}

void QVCurrencyController::Awake() {
  FindWidgets();
  // A provisional limit from the level table. It has to be set before UpdateAllCurrency, which
  // prints it in the action-point label, and the kGetAp reply later replaces it with the server's
  // value.
  ApContext().m_maxAp = QVUserDataMgr::SharedInstance()->GetCurrLvMaxAp(Player().GetLv());
  UpdateAllCurrency();

  DeclareReplies();
  m_replies.Listen(this);
  m_listeners.Add<int32_t, int32_t>(QVMacro::CST_UPDATE_CURRENCY,
                                    [this](int32_t id, int32_t last) { UpdateCurrencyById(id, last); });
  // Adapts a member function taking a bool to a messenger listener, so the show and hide events
  // can be listed as plain pairs.
  auto onBool = [this](QVMacro id, void (QVCurrencyController::*fn)(bool)) {
    m_listeners.Add<bool>(id, [this, fn](bool on) { (this->*fn)(on); });
  };
  onBool(QVMacro::CST_SHOW_HONOR_CURRENCY, &QVCurrencyController::ShowHonorCurrency);
  onBool(QVMacro::CST_SHOW_STAR_CLASTIC_CURRENCY, &QVCurrencyController::ShowStarClasticCurrency);
  onBool(QVMacro::CST_SHOW_PVP_CURRENCY, &QVCurrencyController::ShowPvpCurrency);
  onBool(QVMacro::CAST_SHOW_REAL_PVP_SHOP, &QVCurrencyController::ShowRealPvpCurrency);
  onBool(QVMacro::SHOW_SHINNING_EXCHANGE, &QVCurrencyController::ShowShinningRollCurrency);
  onBool(QVMacro::CAST_SHOW_SUPPLICATION, &QVCurrencyController::ShowSupplicationCurrency);
  onBool(QVMacro::CST_HIDE_CURRENCY_PANEL, &QVCurrencyController::HidePanel);
  m_listeners.Add<>(QVMacro::CST_SHOW_BUY_AP_WINDOW, [this] { ShowBuyApWindow(); });
  m_listeners.Add<>(QVMacro::CST_SHOW_BUY_ORE_WINDOW, [this] { ShowBuyOrePanel(); });
  auto cameraOn = [this](bool on) {
    if (engine::GameObject* c = m_camera.Get())
      if (auto* cam = c->GetComponent<engine::Camera>()) cam->set_enabled(on);
  };
  m_listeners.Add<>(QVMacro::CST_BATTLE_OPEN_SCENE, [cameraOn] { cameraOn(false); });
  m_listeners.Add<>(QVMacro::CST_BATTLE_CLOSE_SCENE, [cameraOn] { cameraOn(true); });

  // A button missing from the layout is skipped, and the wrapper drops the clicked object because
  // no handler here needs it.
  auto bind = [](const engine::Handle<engine::GameObject>& button, std::function<void()> fn) {
    if (auto* l = button.Get() ? uikit::UIEventListener::Get(button.Get()) : nullptr)
      qvui::OnClick(l->gameObject(), [fn = std::move(fn)](engine::GameObject*) { fn(); });
  };
  bind(m_addGoldBtn, [] { QVBuyGoldWindow::_Create(); });
  bind(m_addCrystalBtn, [this] { GotoRechargeWindow(); });
  bind(m_addApBtn, [this] { ShowBuyApWindow(); });
  bind(m_addOreBtn, [this] { ShowBuyOrePanel(); });

  // Both requests go out after m_replies.Listen, so their handlers are in place before an answer
  // can arrive. The first fills the points, limit and wait, the second the purchase offer.
  HttpMgr::HttpCmdRequest(kGetAp, 0, false);
  HttpMgr::HttpCmdRequest(kApOffer, 0, false);
  SetText(m_apCountDownLabel, "");

  // The search starts at the root and includes inactive objects. The battle listeners registered
  // above read m_camera only when they fire, so filling it here is early enough.
  if (auto* cam = gameObject()->root()->GetComponentInChildren<engine::Camera>(true)) {
    m_camera = cam->gameObject();
    QVAppManager::SetCameraViewportRect(cam, 0);
  }
  m_self = this;
}

void QVCurrencyController::Start() {
  m_started = true;
  // m_started holds OnEnable back until this has run, so the first count-down starts here and
  // later ones when the bar is shown again.
  if (Player().GetAp() < ApContext().m_maxAp && !m_isApCountDown) StartApCountDown();
}

// A hidden bar's routine stops with it; shown again, it counts on from the
// shared state, time spent hidden included.
void QVCurrencyController::OnEnable() {
  if (m_started && Player().GetAp() < ApContext().m_maxAp && !m_isApCountDown) StartApCountDown();
}

// Clearing the flag is what lets OnEnable start a new routine; left true, it would make the bar
// look as if it were still counting.
void QVCurrencyController::OnDisable() { m_isApCountDown = false; }

void QVCurrencyController::OnDestroy() {
  // Listeners and reply handlers capture this object, so they must be dropped before it goes away.
  m_listeners.Clear();
  m_replies.Stop();
  if (m_self == this) m_self = nullptr;
}

void QVCurrencyController::UpdateAllCurrency() {
  const QVPlayer& p = Player();
  SetNumber(m_goldLabel, p.GetGold());
  SetNumber(m_crystalLabel, p.GetCrystal());
  ShowApLabel();
  SetNumber(m_shinningRollLabel, p.GetShinningRoll());
  SetNumber(m_supplicationLabel, p.GetSupplication());
  SetNumber(m_oreLabel, p.GetCityOre());
  // Remembers the ore number now on screen, from which the next ore animation starts.
  m_startOreNum = p.GetCityOre();
}

void QVCurrencyController::ShowApLabel() {
  SetText(m_apLabel, fmt::format("{}/{}", Player().GetAp(), ApContext().m_maxAp));
}

// The event supplies only the id that matters here; the amount is read afresh from the player, and
// the previous value is ignored. Ids without a case leave the bar unchanged.
void QVCurrencyController::UpdateCurrencyById(int32_t id, int32_t) {
  const QVPlayer& p = Player();
  switch (id) {
    case QVPlayer::kGold: return SetNumber(m_goldLabel, p.GetGold());
    case QVPlayer::kCrystal: return SetNumber(m_crystalLabel, p.GetCrystal());
    case QVPlayer::kPvpBook: return SetNumber(m_pvpBookNumLabel, p.GetPvpBook());
    case QVPlayer::kFriendShip: return SetNumber(m_friendNumLabel, p.GetFriendShip());
    case QVPlayer::kRealPvpMedal: return SetNumber(m_realPvpNumLabel, p.GetRealPvpMedal());
    case QVPlayer::kStarClastic: return SetNumber(m_starClasticLabel, p.GetStarClastic());
    case QVPlayer::kShinningRoll: return SetNumber(m_shinningRollLabel, p.GetShinningRoll());
    case QVPlayer::kSupplication: return SetNumber(m_supplicationLabel, p.GetSupplication());
    case QVPlayer::kCityOre:
      // Ore is animated instead of set at once. An inactive bar skips this and keeps its old
      // number and starting point.
      if (gameObject()->activeInHierarchy()) StartCoroutine(kOreRoutine, DelayedOre(0.6f));
      return;
    // Keeps the count-down in step with the points. With a limit of 100, a change to 100 stops it,
    // and spending down to 95 starts it unless it is already running.
    case QVPlayer::kActionPower:
      ShowApLabel();
      if (p.GetAp() >= ApContext().m_maxAp) StopApCountDown();
      else if (!m_isApCountDown) StartApCountDown();
      return;
    default: return;
  }
}

engine::Routine QVCurrencyController::DelayedOre(float delay) {
  co_await engine::WaitForSeconds(delay);
  // The target is read after the delay, so ore that arrives during the wait is part of the same
  // animation.
  co_await LerpNum(m_startOreNum, Player().GetCityOre(), 0.5f);
}

// Counts the ore label towards its target at a constant rate. Going from 100 to 150 in 0.5 seconds
// gives a speed of 100 per second, so a frame of 0.02 seconds adds 2 and shows 102. The last step
// is clamped to the exact target.
engine::Routine QVCurrencyController::LerpNum(int32_t firstNum, int32_t lastNum, float time) {
  const double speed = (static_cast<double>(lastNum) - firstNum) / time;
  double current = firstNum;
  for (;;) {
    current += speed * engine::Time::deltaTime();
    const bool done = current >= lastNum;
    if (done) current = lastNum;
    // Saved on each step, so an animation started later continues from the number on screen.
    m_startOreNum = static_cast<int32_t>(current);
    SetNumber(m_oreLabel, m_startOreNum);
    if (done) co_return;
    co_await engine::NextFrame();
  }
}

void QVCurrencyController::StartApCountDown() {
  // An inactive bar does not start the routine; OnEnable does so once the bar is shown and points
  // are still short of the limit.
  if (!gameObject()->activeInHierarchy()) return;
  StartCoroutine(kApRoutine, ApCountDown());
}

// Besides stopping the routine, this clears the flag that ApCountDown checks right after adding
// points, which is how the routine learns that the limit was reached.
void QVCurrencyController::StopApCountDown() {
  // From inside its own step the routine ends by itself.
  if (!m_inApStep) StopCoroutine(kApRoutine);
  SetText(m_apCountDownLabel, "");
  m_isApCountDown = false;
}

// Turns elapsed real time into action points. m_countDownTime is the full length of the current
// wait, measured from m_lastRealTime; it is not reduced as time passes. The time left is always
// worked out as the difference, so a routine that was stopped and started again loses nothing.
engine::Routine QVCurrencyController::ApCountDown() {
  ActionPowerCntx& c = ApContext();
  QVUserDataMgr* levels = QVUserDataMgr::SharedInstance();
  m_isApCountDown = true;
  // A wait left by the server's reply or an earlier run is kept; only an empty one is replaced by
  // a full recovery period.
  if (c.m_countDownTime <= 0) c.m_countDownTime = static_cast<float>(levels->GetApRecoverTime(Player().GetLv()));
  for (;;) {
    if (c.m_countDownTime <= 0) {
      // A level the action-point table lacks (its lookup answers -1): no
      // point can be counted towards.
      engine::Debug::LogError("AP recovery: level " + std::to_string(Player().GetLv()) +
                              " has no recovery time; the count-down stops");
      break;
    }
    const float now = Now();
    // Zero marks a wait that has no starting moment yet, so it begins now.
    if (c.m_lastRealTime == 0) c.m_lastRealTime = now;
    const float elapsed = now - c.m_lastRealTime;
    if (elapsed < c.m_countDownTime) {
      const float left = c.m_countDownTime - elapsed;
      // With 125.4 seconds left, r is 125, the label reads 02:05 and the routine sleeps 0.4
      // seconds. The lower bound below keeps the sleep above zero when the remainder is a whole
      // second.
      const int r = static_cast<int>(left);
      SetText(m_apCountDownLabel, fmt::format("{:02}:{:02}", r / 60, r % 60));
      // The label changes once a second; wake when it does.
      co_await engine::WaitForSecondsRealtime(std::max(left - static_cast<float>(r), 0.001f));
      continue;
    }
    // The starting moment moves to now, and whatever part of the gap does not make up a full point
    // is carried in the shortened next wait.
    c.m_lastRealTime = now;
    const int32_t recover = levels->GetApRecoverTime(Player().GetLv());
    // A positive period is also what ends the loop below: with zero or less, the remainder could
    // never drop under it.
    if (recover <= 0) {
      engine::Debug::LogError("AP recovery: level " + std::to_string(Player().GetLv()) +
                              " has no recovery time; the count-down stops");
      break;
    }
    // Points due for the whole gap; the next wait is what is left of the
    // current recovery period.
    int32_t n = 0;
    // For example, with a wait of 100, a gap of 750 and a period of 300, the first pass leaves
    // 650, the second 350 and the third 50. That makes three points and a next wait of 250
    // seconds.
    float e = elapsed;
    for (;;) {
      ++n;
      e -= c.m_countDownTime;
      if (e < static_cast<float>(recover)) {
        c.m_countDownTime = static_cast<float>(recover) - e;
        break;
      }
      c.m_countDownTime = static_cast<float>(recover);
    }
    // Reaching the limit stops this routine through the currency event.
    m_isApCountDown = true;
    // While this is set, StopApCountDown leaves the running coroutine alone and only clears the
    // label and the flag, so the routine is not stopped from inside its own call.
    m_inApStep = true;
    Player().AddAp(n);
    // A long gap can overshoot: 98 of 100 plus 5 points gives 103, which is cut back to 100.
    if (Player().GetAp() > c.m_maxAp) Player().SetAp(c.m_maxAp);
    m_inApStep = false;
    // A cleared flag means the limit was reached during the step. StopApCountDown has already
    // emptied the label, so nothing is left to tidy up.
    if (!m_isApCountDown) co_return;
    co_await engine::NextFrame();
  }
  // Reached only through the two breaks for a level without a recovery time; clearing the flag
  // lets a later currency event or OnEnable try again.
  SetText(m_apCountDownLabel, "");
  m_isApCountDown = false;
}

// Ties each command id to what its answer changes. Awake calls this before it starts listening.
void QVCurrencyController::DeclareReplies() {
  m_replies
      .On<protocol::GetActionPowerSC>(kGetAp,
                                      [this](const protocol::GetActionPowerSC& msg) {
                                        // The context is filled before SetAp, so whatever the new
                                        // points set off already compares them with the new limit
                                        // and wait.
                                        ActionPowerCntx& c = ApContext();
                                        c.m_currAp = msg.power;
                                        // The local wait runs five seconds longer than the
                                        // server's count: a countTime of 60 becomes 65, and the
                                        // label starts at about 01:05.
                                        c.m_countDownTime = static_cast<float>(msg.countTime) + 5;
                                        c.m_maxAp = msg.maxPower;
                                        // The wait is counted from the moment the reply is
                                        // handled, which replaces any earlier starting moment.
                                        c.m_lastRealTime = Now();
                                        Player().SetAp(msg.power);
                                        UpdateAllCurrency();
                                      })
      .On<protocol::GetBugPowerInfoSC>(kApOffer,
                                       [](const protocol::GetBugPowerInfoSC& msg) {
                                         ActionPowerCntx& c = ApContext();
                                         c.m_leftBuyTime = msg.buyCount;
                                         c.m_needCrystal = msg.needCrystal;
                                         c.m_sellingApAmount = msg.addPower;
                                       })
      // Any answer to a purchase lets the next one go.
      .Always(kBuyAp, [this] { m_apBuyPending = false; })
      .On<protocol::BugPowerSC>(kBuyAp,
                                [](const protocol::BugPowerSC& msg) {
                                  // A purchase updates the points and the number of purchases
                                  // left, while the limit and the running wait stay as they were.
                                  ActionPowerCntx& c = ApContext();
                                  c.m_currAp = msg.nowPower;
                                  c.m_leftBuyTime = msg.buyCount;
                                  // The bought points show at once.
                                  Player().SetAp(msg.nowPower);
                                })
      .Always(kBuyOre, [this] { m_oreBuyPending = false; })
      .OnDone(kBuyOre, [] {})
      .OnDone(kBuyGold, [] {})
      .OnDone(kCardData, [] {});
}

// One purchase per confirmation: another waits for the reply, or for the
// timeout when the reply was lost and not retried.
bool QVCurrencyController::MaySend(bool& pending, float& sentAt) {
  if (pending && Now() - sentAt < kPurchaseTimeout) {
    engine::Debug::LogWarning("QVCurrencyController: a purchase is waiting for its reply; nothing sent");
    return false;
  }
  // Both values are written before the caller sends its request, so a second confirmation right
  // after the first is refused. They are passed by reference, which keeps action-point and ore
  // purchases from blocking each other.
  pending = true;
  sentAt = Now();
  return true;
}

void QVCurrencyController::BuyAp() {
  if (MaySend(m_apBuyPending, m_apBuySentAt)) HttpMgr::HttpCmdRequest(kBuyAp, 0, true);
}

void QVCurrencyController::BuyOre() {
  if (MaySend(m_oreBuyPending, m_oreBuySentAt)) HttpMgr::HttpCmdRequest(kBuyOre, protocol::buyMineralCS{}, true);
}

void QVCurrencyController::ShowBuyApWindow() {
  const ActionPowerCntx& c = ApContext();
  // With no purchases left, a player at the highest VIP level gets only a notice, while a lower
  // one is offered the way to recharging. The numbers come from the last replies held in the
  // context; no request is sent here.
  if (c.m_leftBuyTime < 1) {
    if (Player().GetVipLv() >= QVVipLocalDataMgr::GetInstance()->GetMaxVipLv())
      return QVPopupWindow::ShowPopupWindow(T("AP_BUY_NO_BUY_TIME"));
    return QVQueryWindow::ShowQueryWindow(T("TIP"), T("AP_BUY_RECHARGE_TIP"), "", "", [this] { GotoRechargeWindow(); },
                                          nullptr);
  }
  QVQueryWindow::ShowQueryWindow(T("AP_BUY_TITLE"),
                                 uikit::Localization::Format("AP_BUY_CONTENT", c.m_needCrystal, c.m_sellingApAmount,
                                                             c.m_leftBuyTime),
                                 T("BUY"), "", [this] { BuyAp(); }, nullptr);
}

// Picks one of three dialogs from the crystals held and the purchases left. The ore request is
// sent only if the last one is confirmed; the other two lead to the shop.
void QVCurrencyController::ShowBuyOrePanel() {
  QVVipLocalDataMgr* vip = QVVipLocalDataMgr::GetInstance();
  const int32_t done = QVMineralData::GetInstance()->m_buyedOreTimes;
  const int32_t vipLv = Player().GetVipLv();
  const int32_t allowed = vip->RefreshNum(vip->VipPrivilegeId(vipLv), QVVipLocalDataMgr::E_ORE);
  // Prices are looked up by the number of the coming purchase: after 2 purchases, the rows for the
  // third are read.
  const int32_t cost = vip->BuyOreExpendCry(done + 1);
  const int32_t amount = vip->BuyOreNum(done + 1);
  if (cost < 0 || amount < 0) {
    // Without a price row there is nothing honest to offer.
    engine::Debug::LogError("QVCurrencyController: no ore price for purchase " + std::to_string(done + 1));
    return QVPopupWindow::ShowPopupWindow(T("FUNCTION_NOTOPEN"));
  }
  std::string text;
  Callback confirm;
  // Crystals are checked before the purchase limit, so a player short of both sees the crystal
  // text first.
  if (Player().GetCrystal() < cost) {
    text = uikit::Localization::Format("NEED_CRYSTAL_BUY_ORE", cost, amount);
    confirm = OpenShopOnCrystal;
  } else if (allowed - done < 1) {
    // Above VIP level 14 the shop is not offered as a way to more purchases, and a plain notice
    // ends the call.
    if (vipLv > 14) return QVPopupWindow::ShowPopupWindow(T("AP_BUY_NO_BUY_TIME"));
    text = T("ORE_BUY_RECHARGE_TIP");
    confirm = OpenShopOnCrystal;
  } else {
    text = uikit::Localization::Format("ORE_BUY", cost, amount, allowed - done);
    confirm = [this] { BuyOre(); };
  }
  QVQueryWindow::ShowQueryWindow(T("ORE_BUY_TIPS"), text, T("YES"), T("NO"), std::move(confirm), nullptr);
}

// Takes true to hide. The event listeners last until OnDestroy, so a hidden bar still hears the
// event that shows it again.
void QVCurrencyController::HidePanel(bool isHide) { gameObject()->SetActive(!isHide); }

void QVCurrencyController::GotoRechargeWindow() {
  QVUISystem* ui = QVUISystem::Instance();
  // An open shop is moved to its crystal goods directly, without the check below that guards a new
  // opening.
  if (ui->IsOpening("QVShop")) {
    if (QVShopMgr* shop = QVShopMgr::Instance()) shop->DiamondGet();
    return;
  }
  // Any value other than 0 refuses the shop here, whatever the field's name suggests.
  if (QVFunctionOpen::GetInstance()->m_isOpenShop != 0) return QVPopupWindow::ShowPopupWindow(T("FUNCTION_NOTOPEN"));
  OpenShopOnCrystal();
}

// Honor takes the place of the ore display, so the two are switched in opposite directions. The
// number is refreshed only on showing, since UpdateAllCurrency does not fill this label.
void QVCurrencyController::ShowHonorCurrency(bool isShow) {
  Show(m_oreBarSet, !isShow);
  Show(m_honorBarSet, isShow);
  if (isShow) SetNumber(m_honorLabel, Player().GetHonorEle());
}

// This display, like the four after it, takes the place of the action points. It also hides the
// PvP displays, so going from one shop to another does not leave two shown in the same place.
void QVCurrencyController::ShowStarClasticCurrency(bool isShow) {
  Show(m_apSet, !isShow);
  Show(m_pvpBookSet, false);
  Show(m_starClasticBarSet, isShow);
  Show(m_realPvpSet, false);
  if (isShow) SetNumber(m_starClasticLabel, Player().GetStarClastic());
}

void QVCurrencyController::ShowPvpCurrency(bool isShow) {
  Show(m_apSet, !isShow);
  Show(m_pvpBookSet, isShow);
  Show(m_starClasticBarSet, false);
  Show(m_realPvpSet, false);
  if (isShow) SetNumber(m_pvpBookNumLabel, Player().GetPvpBook());
}

void QVCurrencyController::ShowRealPvpCurrency(bool isShow) {
  Show(m_apSet, !isShow);
  Show(m_pvpBookSet, false);
  Show(m_starClasticBarSet, false);
  Show(m_realPvpSet, isShow);
  if (isShow) SetNumber(m_realPvpNumLabel, Player().GetRealPvpMedal());
}

void QVCurrencyController::ShowShinningRollCurrency(bool isShow) {
  Show(m_apSet, !isShow);
  Show(m_pvpBookSet, false);
  Show(m_starClasticBarSet, false);
  // Only closing hides the real PvP display; opening leaves it as it was.
  if (!isShow) Show(m_realPvpSet, false);
  Show(m_shinningRollSet, isShow);
  if (isShow) SetNumber(m_shinningRollLabel, Player().GetShinningRoll());
}

void QVCurrencyController::ShowSupplicationCurrency(bool isShow) {
  Show(m_apSet, !isShow);
  // Opening also removes the shinning roll display; closing leaves that one alone.
  if (isShow) Show(m_shinningRollSet, false);
  Show(m_supplicationSet, isShow);
  if (isShow) SetNumber(m_supplicationLabel, Player().GetSupplication());
}

// Swaps with the ore display as honor does. Awake binds no event to it, so it runs only when
// called directly.
void QVCurrencyController::ShowFriendNumCurrency(bool isShow) {
  Show(m_oreBarSet, !isShow);
  Show(m_friendNumBarset, isShow);
  if (isShow) SetNumber(m_friendNumLabel, Player().GetFriendShip());
}
