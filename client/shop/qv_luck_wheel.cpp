/*
 * Runs a prize wheel that is filled from server replies and turned by a rotation tween. The
 * controller registers the reply handlers in Awake and asks for the wheel's state every ten
 * seconds; the first such reply builds the slots, and later ones refresh texts and panels. A press
 * of the go button sends a spin request, and its reply selects the slot before GotoWheel starts
 * the tween. The result is shown by ShowTeXiao, which both a timed routine and the tween's end can
 * call, with m_texiaoGo coordinating them. Replies are stored in QVShopData first and read from
 * there, while m_bPause blocks a new spin and closing during a turn.
 */
#include "client/shop/qv_luck_wheel.h"

#include <utility>

#include <fmt/format.h>

#include "client/core/qv_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_activity_screens.h"
#include "client/core/qv_server_time.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_string_utils.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_backpack_window.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/shop/qv_shop_money.h"
#include "client/shop/qv_shop_data.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_come_up_tips_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using qvui::T;

namespace {

// A prize with this item id is announced as "name 500G", any other as "name x500".
constexpr int32_t kGold = 100000001;

// The slot layouts by count: layout object, face picture, first holder, icon
// scale, angle step, offset range and highlight effect.
struct Layout {
  int slots;
  // Index into m_Obj. The constructor also derives the asset's number from it as obj - 11, so 12
  // to 14 stand for Type1 to Type3.
  int obj;
  const char* face;
  // The three layouts share m_Tran back to back: holders 0 to 7, 8 to 17 and 18 to 29. A change of
  // one slot count moves the ones after it.
  int firstHolder;
  float iconScale;
  // Step times slots makes a full turn: 45 x 8, 36 x 10 and 30 x 12 are each 360.
  int step;
  int offsetMin, offsetMax;  // whole degrees, max excluded
  const char* highlight;
};
// The offsets stay within half a step, so the wheel stops off-centre but still inside the chosen
// slot. With 8 slots half a step is 22.5 degrees and the offset runs from -18 to 16.
constexpr Layout kLayouts[] = {
    {8, 12, "luckWheel_Bg02.png", 0, 0.7f, 45, -18, 17, "Effects/UI/VX_Eff_UI_turntable02"},
    {10, 13, "luckWheel_Bg03.png", 8, 0.6f, 36, -13, 12, "Effects/UI/VX_Eff_UI_turntable05"},
    {12, 14, "luckWheel_Bg04.png", 18, 0.5f, 30, -10, 9, "Effects/UI/VX_Eff_UI_turntable06"},
};

// Only 8, 10 and 12 slots have a layout; other counts give null, which callers have to handle.
const Layout* LayoutOf(int slots) {
  for (const Layout& l : kLayouts)
    if (l.slots == slots) return &l;
  return nullptr;
}

QVUIDataMgr* Data() { return QVUIDataMgr::Instance(); }
QVShopData* Shop() { return QVShopData::Instance(); }

// Switching off and on makes an effect that is already active play from its start.
void Restart(engine::GameObject* go) {
  if (!go) return;
  go->SetActive(false);
  go->SetActive(true);
}

// The wheel's three requests share this body and differ by message id alone; the spin is the one
// sent with wait set.
void Send(ProtocolId id, bool wait) {
  protocol::AllianceOperationCS req;
  req.operType = 0;
  req.targetId = 0;
  HttpMgr::HttpCmdRequest(static_cast<int32_t>(id), req, wait);
}

}  // namespace

// ---- widgets ----

namespace {
// Methods address these by position: 0 is the go button, 2 and 5 the panels with and without a
// ranking, 6, 7 and 17 the event buttons, 8 the tip, 12 to 14 the layouts, 15 the result effect
// and 16 the running effect. New entries belong at the end.
constexpr const char* kWheelObj[18] = {
      "Body/Between/GoBtn",        "Body/Between/Bg",           "Body/Left/YesChart",
      "Body/Left/YesChart/Button/ChatBtn", "Body/Left/YesChart/Button/Reward", "Body/Left/NoChart",
      "Body/Right/Button/Btn1",    "Body/Right/Button/Btn2",    "Body/Tips",
      "Body/Tips/Body",            "Body/Tips/Body/Tips1/Pos",  "Body/Tips/Body/Tips1/YesButton",
      "Body/Between/Bg/Type1",     "Body/Between/Bg/Type2",     "Body/Between/Bg/Type3",
      "Body/Between/Bg/TeXiao",    "Body/Between/Bg/TeXiao1",   "Body/Right/Button/Btn3"};
}  // namespace

QVluckWheel::QVluckWheel(engine::GameObject* w) : QVNamedShopWidgets(w, kWheelObj) {
  static constexpr const char* kLabel[11] = {"Body/Tips/Body/Tips1/Name",
                                             "Body/Tips/Body/Tips1/Num",
                                             "Body/Right/Tip/Tip1",
                                             "Body/Right/Tip/Tip2",
                                             "Body/Right/Tip/Tip3",
                                             "Body/Between/GoBtn/GoBtn/Tip2/Label",
                                             "Body/Right/Tip/QVScrollViewY/Grid/QVluckWheelIcon2/Tip4",
                                             "Body/Left/NoChart/Tip",
                                             "Body/Left/YesChart/Bg/Tip",
                                             "Body/Left/YesChart/Tip/Tip1",
                                             "Body/Between/Time"};
  // For the ten-slot layout, obj 13 gives "Type2", and its ItemPos1 lands in m_Tran[8].
  for (const Layout& l : kLayouts)
    for (int i = 0; i < l.slots; ++i)
      m_Tran[static_cast<size_t>(l.firstHolder + i)] =
          qvui::At(w, fmt::format("Body/Between/Bg/Type{}/ItemPos{}", l.obj - 11, i + 1));
  for (size_t i = 0; i < m_Label.size(); ++i) m_Label[i] = qvui::LabelAt(w, kLabel[i]);
  m_Texture[0] = TextureAt(w, "Body/Frame/Texture");
  m_Texture[1] = TextureAt(w, "Body/Between/Bg/Bg");
}

// ---- the manager ----

QVluckWheelMgr::~QVluckWheelMgr() { RemoveWebListener(); }

QVluckWheelMgr* QVluckWheelMgr::Instance() {
  return dynamic_cast<QVluckWheelMgr*>(QVUISystem::Instance()->GetUIMgr(kUIName));
}

int QVluckWheelMgr::AngleStep(int slots) {
  const Layout* l = LayoutOf(slots);
  // 0 for a count without a layout.
  return l ? l->step : 0;
}

int QVluckWheelMgr::FirstHolder() const {
  const Layout* l = LayoutOf(m_ItemNum);
  // -1 for a count without a layout, so test it before using it as an index.
  return l ? l->firstHolder : -1;
}

void QVluckWheelMgr::Init() {
  engine::GameObject* window = FindNamedShopWindow(kUIName, "QVluckWheelMgr");
  if (!window) return;
  // In spite of its name, this member holds the widgets, not a manager.
  m_QVluckWheelMgr = std::make_unique<QVluckWheel>(window);
  // Clears what an earlier opening left behind. This flag makes the first info reply do the
  // one-time building, and m_StartWheel keeps the go button idle until that reply has come.
  m_FirstGetData = true;
  m_ChatStyle = 1;
  m_StartWheel = false;
  m_WhitchOne = 0;
  m_ItemNum = 0;
  m_bPause = false;
  m_texiaoGo = false;
  m_newScroll = false;
  // The default place of the list, used as the saved scroll until SaveListScroll has something to
  // save.
  m_Pos = kListPos;
  m_Clip = kListClip;
  m_UiGridPos = kListGridPos;
  m_UiGridOffest = {};
  AttachShopController(window, m_QVluckWheelRun);
  SetUIData();
}

void QVluckWheelMgr::Close() {
  // The handlers stop before the widgets they fill are released.
  RemoveWebListener();
  m_QVluckWheelMgr.reset();
  // The flag is cleared before the next panel opens, so each opening from the queue moves it on
  // once.
  if (std::exchange(m_fromActivityQueue, false)) QVActivityScreens::Get().OpenNextActivityPanel();
}

void QVluckWheelMgr::AddWebListener() {
  // One overload of OnluckWheelResp per message type: the wheel's state, the ranking and the spin
  // result.
  m_replies
      .On<protocol::TurntableInfoSC>(ProtocolId::E_RECHARGE_LUCKWHEEL_MSG_7120,
                                     [this](const protocol::TurntableInfoSC& msg) { OnluckWheelResp(msg); })
      .On<protocol::TurntableRankSC>(ProtocolId::E_RECHARGE_LUCKWHEEL_MSG_7121,
                                     [this](const protocol::TurntableRankSC& msg) { OnluckWheelResp(msg); })
      .On<protocol::TurntableSC>(ProtocolId::E_RECHARGE_LUCKWHEEL_MSG_7123,
                                 [this](const protocol::TurntableSC& msg) { OnluckWheelResp(msg); })
      .Listen();
}

void QVluckWheelMgr::RemoveWebListener() {
  m_replies.Stop();
}

void QVluckWheelMgr::SetUIData() {
  m_bPause = false;
  QVluckWheel* w = m_QVluckWheelMgr.get();
  if (!w) return;
  auto click = [](const engine::Handle<engine::GameObject>& go, std::function<void()> fn) {
    qvui::OnClick(go.Get(), [fn = std::move(fn)](engine::GameObject*) { fn(); });
  };
  click(w->m_CloseButton, [this] { OnClickCloseButton(); });
  click(w->m_Obj[0], [this] { OnClickGoButton(); });
  click(w->m_Obj[3], [this] { OnClickChatButton(); });
  click(w->m_Obj[4], [this] { OnClickRewardButton(); });
  click(w->m_Obj[6], [this] { OnClickShopButton(); });
  click(w->m_Obj[7], [this] { OnClickEggButton(); });
  click(w->m_Obj[11], [this] { OnClickCloseTipButton(); });
  // Needs no this, as the handler is static.
  click(w->m_Obj[17], [] { OnClicBeiBaoButton(); });
  qvui::LoadPicture(w->m_Texture[0].Get(), "luckWheel_Bg01.png");
  // The face of the eight-slot layout serves as the picture until BuildSlots knows the real count.
  qvui::LoadPicture(w->m_Texture[1].Get(), "luckWheel_Bg02.png");
}

void QVluckWheelMgr::OnluckWheelResp(const protocol::TurntableInfoSC& msg) {
  // Stored first, because SetWebUIData and the methods it calls read the shop data rather than the
  // message.
  Shop()->turntableInfoSC() = msg;
  SetWebUIData();
  // The ranking is requested after every info reply with showRank 1, so an open list is renewed at
  // the pace of the ten-second poll.
  if (msg.showRank == 1) Send(ProtocolId::E_RECHARGE_LUCKWHEEL_MSG_7121, false);
}

void QVluckWheelMgr::OnluckWheelResp(const protocol::TurntableRankSC& msg) {
  Shop()->turntableRankSC().turntableRankList = msg.turntableRankList;
  // A refresh keeps where the player had scrolled to.
  SaveListScroll();
  // Tells SetChatUI to use the saved scroll state for this one rebuild. The state has to be saved
  // before, since the rebuild destroys the old view.
  m_newScroll = true;
  SetChatUI(m_ChatStyle);
}

void QVluckWheelMgr::OnluckWheelResp(const protocol::TurntableSC& msg) {
  QVluckWheel* w = m_QVluckWheelMgr.get();
  // The stored count dates from before this spin, hence the minus one: 5 stored shows 4. A count
  // that ReplyCount rejects is taken as 1 and shows 0. The stored value itself is left for the
  // next info reply to replace.
  const int32_t left = QVUtils::ReplyCount(Shop()->turntableInfoSC().countSurplus, "The wheel's spins left").value_or(1);
  if (w && w->m_Label[3]) w->m_Label[3]->set_text(uikit::Localization::Format("ACTIVITY_TITLE_316", left - 1));
  QVPlayer* player = QVPlayer::sharedInstance();
  if (w && w->m_Label[4])
    w->m_Label[4]->set_text(uikit::Localization::Format("ACTIVITY_TITLE_317", player ? player->GetCrystal() : 0));
  Shop()->turntableSC() = msg;
  const auto& prizes = Shop()->turntableInfoSC().itemAwardList;
  m_resultMatched = false;
  // A slot must match in both item and count, because the same item may appear with different
  // amounts. The first match wins, and m_WhitchOne counts from 1. A reply without an item skips
  // the search.
  for (size_t i = 0; msg.itemMsg && i < prizes.size(); ++i)
    if (prizes[i].itemId == msg.itemMsg->itemId && prizes[i].itemCount == msg.itemMsg->itemCount) {
      m_WhitchOne = static_cast<int>(i) + 1;
      m_resultMatched = true;
      break;
    }
  // On a miss m_WhitchOne keeps its earlier value and the wheel still turns; m_resultMatched is
  // what prevents a highlight on that slot.
  if (!m_resultMatched) engine::Debug::LogWarning("QVluckWheelMgr: the won item matches no slot");
  GotoWheel();
}

void QVluckWheelMgr::SetWebUIData() {
  QVluckWheel* w = m_QVluckWheelMgr.get();
  const protocol::TurntableInfoSC& info = Shop()->turntableInfoSC();
  m_ItemNum = static_cast<int>(info.itemAwardList.size());
  m_StartWheel = true;
  if (!w) return;
  // Runs for the first reply of an opening only. Repeating it with each poll would add more sparks
  // and create the prize icons again.
  if (m_FirstGetData) {
    MakeRunningSparks();
    if (m_QVluckWheelRun) m_QVluckWheelRun->OpenElfCenterRun1();
    SetWebUIData2();
    std::string rule = info.turntableRule.value_or("");
    // The rule text arrives with a literal backslash and n for each line break. Two characters
    // become one, so the search goes on at at + 1, just behind the new line break.
    for (size_t at = rule.find("\\n"); at != std::string::npos; at = rule.find("\\n", at + 1)) rule.replace(at, 2, "\n");
    // Escaped so that brackets in the rule text are shown as written and not read as label markup.
    if (w->m_Label[6]) w->m_Label[6]->set_text(uikit::EscapeMarkup(rule));
    BuildSlots();
    m_FirstGetData = false;
  }
  ShowEventKind();
  const bool ranked = info.showRank != 0;
  if (w->m_Obj[2]) w->m_Obj[2]->SetActive(ranked);
  if (w->m_Obj[5]) w->m_Obj[5]->SetActive(!ranked);
  using uikit::Localization;
  if (w->m_Label[3]) w->m_Label[3]->set_text(Localization::Format("ACTIVITY_TITLE_316", info.countSurplus));
  if (w->m_Label[4]) w->m_Label[4]->set_text(Localization::Format("ACTIVITY_TITLE_317", info.crystalSurplus));
  if (w->m_Label[5]) w->m_Label[5]->set_text(std::to_string(info.crystalNeed));
  if (w->m_Label[9]) w->m_Label[9]->set_text(Localization::Format("ACTIVITY_TITLE_319", info.playerRank));
}

void QVluckWheelMgr::BuildSlots() {
  QVluckWheel* w = m_QVluckWheelMgr.get();
  const Layout* l = LayoutOf(m_ItemNum);
  if (!w || !l) {
    // An empty prize list passes silently; any other unsupported count is logged, and no layout is
    // shown.
    if (m_ItemNum != 0) engine::Debug::LogWarning(fmt::format("QVluckWheelMgr: {} prizes fit no layout", m_ItemNum));
    return;
  }
  if (w->m_Obj[static_cast<size_t>(l->obj)]) w->m_Obj[static_cast<size_t>(l->obj)]->SetActive(true);
  qvui::LoadPicture(w->m_Texture[1].Get(), l->face);
  qvui::DestroyAll(m_DicObjIcon3);
  engine::GameObject* icon = engine::Resources::Load("Windows/QVItemIcon");
  const auto& prizes = Shop()->turntableInfoSC().itemAwardList;
  for (int i = 0; i < m_ItemNum && icon; ++i) {
    engine::GameObject* pos = qvui::At(w->m_Tran[static_cast<size_t>(l->firstHolder + i)].Get(), "Pos1");
    if (!pos) continue;
    engine::GameObject* go = QVUISystem::InstantiateObject(icon, pos);
    go->transform().localScale = {l->iconScale, l->iconScale, l->iconScale};
    if (auto* slot = go->GetComponentInChildren<QVUIItemBaseSlot>(true)) slot->Create(prizes[static_cast<size_t>(i)].itemId);
    if (engine::GameObject* set = go->Find("UIItemIconSet(Clone)")) {
      qvui::SetText(set, "AmountLabel", std::to_string(prizes[static_cast<size_t>(i)].itemCount));
      set->transform().SetLocalEulerAngles({0, 0, 0});
    }
    // Keyed from 1, like m_WhitchOne.
    m_DicObjIcon3[i + 1] = go;
  }
}

// Shows one of three buttons to match the event: types 1 and 2 the diamond shop, 3 the backpack, 4
// the egg screen. An unknown type leaves buttons and text untouched. The widgets are not tested
// here, so call it only when they exist, as SetWebUIData does.
void QVluckWheelMgr::ShowEventKind() {
  QVluckWheel* w = m_QVluckWheelMgr.get();
  const protocol::TurntableInfoSC& info = Shop()->turntableInfoSC();
  int shown;
  const char* key;
  switch (info.turntableType) {
    case 1:
    case 2: shown = 6, key = "ACTIVITY_TITLE_313"; break;
    case 3: shown = 17, key = "ACTIVITY_TITLE_314"; break;
    case 4: shown = 7, key = "ACTIVITY_TITLE_315"; break;
    default: return;
  }
  for (int o : {6, 7, 17})
    if (w->m_Obj[static_cast<size_t>(o)]) w->m_Obj[static_cast<size_t>(o)]->SetActive(o == shown);
  if (w->m_Label[2])
    w->m_Label[2]->set_text(
        uikit::Localization::Format(key, shopui::Decimal(QVStringUtils::GetRealCurrencyVal(info.totalNum))));
}

void QVluckWheelMgr::SetWebUIData2() {
  QVluckWheel* w = m_QVluckWheelMgr.get();
  if (!w) return;
  const bool ranked = Shop()->turntableInfoSC().showRank != 0;
  std::string text;
  const auto& lines = Data()->wheelMesg();
  // The ranked panel has room for 6 lines, the other for 26.
  const size_t take = ranked ? 6 : 26;
  size_t n = 0;
  // Walks from the back of the list, so the newest line comes out on top.
  for (auto it = lines.rbegin(); it != lines.rend() && n < take; ++it, ++n) text += *it + "\n";
  // One label gets the text and the other is emptied, so nothing stale remains when the panel
  // changes.
  if (w->m_Label[7]) w->m_Label[7]->set_text(ranked ? std::string() : text);
  if (w->m_Label[8]) w->m_Label[8]->set_text(ranked ? text : std::string());
}

void QVluckWheelMgr::MakeRunningSparks() {
  QVluckWheel* w = m_QVluckWheelMgr.get();
  engine::GameObject* running = w ? w->m_Obj[16].Get() : nullptr;
  engine::GameObject* spark = engine::Resources::Load("Effects/UI/VX_Eff_UI_turntable03");
  if (!running || !spark) {
    engine::Debug::LogWarning("QVluckWheelMgr: no running effect or spark to place");
    return;
  }
  // A missing holder is logged and skipped, and the remaining sparks are still placed.
  for (int i = 1; i <= kRunningSparks; ++i) {
    engine::GameObject* holder = qvui::At(running, fmt::format("texiao/texiao{}/texiao", i));
    if (!holder) {
      engine::Debug::LogWarning(fmt::format("QVluckWheelMgr: running effect has no holder {}", i));
      continue;
    }
    engine::GameObject* go = QVUISystem::InstantiateObject(spark, holder);
    go->transform().localScale = engine::Vector3::one();
    go->transform().localPosition = {};
  }
}

void QVluckWheelMgr::SaveListScroll() {
  // SetChatUI passes this map to AddScrollView, and entry 0 is taken to be the view.
  auto it = m_DicObjIcon2.find(0);
  engine::GameObject* view = it != m_DicObjIcon2.end() ? it->second.Get() : nullptr;
  if (!view) return;  // no list yet: the saved state stays
  m_Pos = view->transform().localPosition;
  if (auto* panel = view->GetComponent<uikit::UIPanel>()) {
    // The scroll position is split between the view's own position and its panel's clip offset, so
    // both are saved; restoring one without the other would shift the visible part.
    m_Clip = panel->baseClipRegion;
    m_UiGridOffest = panel->clipOffset;
  }
  if (engine::GameObject* grid = view->FindChild("Grid")) m_UiGridPos = grid->transform().localPosition;
}

namespace {

void SetSprite(engine::GameObject* root, std::string_view path, const std::string& name, bool pixelPerfect = false) {
  engine::GameObject* go = qvui::At(root, path);
  auto* sprite = go ? go->GetComponent<uikit::UISprite>() : nullptr;
  if (!sprite) return;
  sprite->set_spriteName(name);
  // Resizes the widget to the sprite's own size, used for player icons of differing dimensions.
  if (pixelPerfect) sprite->MakePixelPerfect();
}

// The first three rows wear the medals; the rest show their place in text.
bool Medal(engine::GameObject* row, size_t index) {
  static constexpr const char* kBg[3] = {"37", "38", "39"};
  // The first row has no entry, so it keeps the icon sprite that its asset came with.
  static constexpr const char* kIcon[3] = {nullptr, "027", "028"};
  // False tells the caller to write the place as text instead.
  if (index >= 3) return false;
  SetSprite(row, "Bg", kBg[index]);
  if (kIcon[index]) SetSprite(row, "Icon1", kIcon[index]);
  qvui::Show(row, "Icon1", true);
  return true;
}

}  // namespace

// Rebuilds the list from nothing: style 1 lists the players, other styles the prizes per rank
// band. The old rows and view are destroyed even when the panel is missing.
void QVluckWheelMgr::SetChatUI(int style) {
  qvui::DestroyAll(m_DicObjIcon5);
  qvui::DestroyAll(m_DicObjIcon2);
  QVluckWheel* w = m_QVluckWheelMgr.get();
  engine::GameObject* panel = w ? w->m_Obj[2].Get() : nullptr;
  if (!panel) return;
  QVUISystem* ui = QVUISystem::Instance();
  engine::GameObject* view;
  // The saved scroll is used once, after a ranking reply. A press of a tab button finds the flag
  // down and starts at the top.
  if (m_newScroll) {
    view = ui->AddScrollView(1, panel, m_Pos, m_Clip, m_UiGridPos, 1, 100, 70, m_DicObjIcon2, 0);
    if (auto* p = view ? view->GetComponent<uikit::UIPanel>() : nullptr) p->clipOffset = m_UiGridOffest;
    m_newScroll = false;
  } else {
    view = ui->AddScrollView(1, panel, kListPos, kListClip, kListGridPos, 1, 100, 70, m_DicObjIcon2, 0);
  }
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  if (!grid) return;
  const char* asset = style == 1 ? "Windows/QVluckWheelIcon" : "Windows/QVluckWheelIcon1";
  engine::GameObject* rowAsset = engine::Resources::Load(asset);
  if (!rowAsset) {
    engine::Debug::LogError(std::string("QVluckWheelMgr: no row asset ") + asset);
    return;
  }
  if (style == 1) {
    const auto& players = Shop()->turntableRankSC().turntableRankList;
    for (size_t i = 0; i < players.size(); ++i) {
      engine::GameObject* row = QVUISystem::InstantiateObject(rowAsset, grid);
      if (!Medal(row, i)) qvui::SetText(row, "Tip", std::to_string(i + 1));
      SetSprite(row, "Icon/Sprite", players[i].iconUrl.value_or(""), true);
      // Player names are free text, so markup in them is escaped to keep it from changing the
      // label's look.
      qvui::SetText(row, "Name", uikit::EscapeMarkup(players[i].name.value_or("")));
      qvui::SetText(row, "Num", std::to_string(players[i].playCount));
      m_DicObjIcon5[static_cast<int>(i)] = row;
    }
  } else {
    const auto& bands = Shop()->turntableInfoSC().turntableRankAwardList;
    engine::GameObject* icon = engine::Resources::Load("Windows/QVItemIcon");
    for (size_t i = 0; i < bands.size(); ++i) {
      const protocol::TurntableRankAward& band = bands[i];
      engine::GameObject* row = QVUISystem::InstantiateObject(rowAsset, grid);
      // The medals go by row, not by rank: the first three bands wear them whatever ranks they
      // cover. Later bands show "4-10", or just "4" when start and end are equal.
      if (!Medal(row, i))
        qvui::SetText(row, "Tip", band.rankStart == band.rankEnd
                                        ? std::to_string(band.rankStart)
                                        : fmt::format("{}-{}", band.rankStart, band.rankEnd));
      engine::GameObject* pos = qvui::At(row, "Pos");
      if (band.dropItemList && pos && icon) {
        int j = 0;
        for (const protocol::ItemMsg& item : band.dropItemList->rewardItems) {
          engine::GameObject* go = QVUISystem::InstantiateObject(icon, pos);
          // Icons stand 98 units apart, at 0, 98, 196 and so on.
          go->transform().localPosition = {98.0f * j++, 0, 0};
          if (auto* slot = go->GetComponentInChildren<QVUIItemBaseSlot>(true)) slot->Create(item.itemId);
          if (engine::GameObject* set = go->Find("UIItemIconSet(Clone)"))
            qvui::SetText(set, "AmountLabel", std::to_string(item.itemCount));
        }
      }
      m_DicObjIcon5[static_cast<int>(i)] = row;
    }
  }
  // Done after all rows exist, as the grid places the children it finds at that moment.
  if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
}

void QVluckWheelMgr::OnClickChatButton() {
  // Remembered so that the next ranking reply rebuilds the tab the player is looking at.
  m_ChatStyle = 1;
  SetChatUI(m_ChatStyle);
}

void QVluckWheelMgr::OnClickRewardButton() {
  m_ChatStyle = 2;
  SetChatUI(m_ChatStyle);
}

void QVluckWheelMgr::UpDataMesgUI() {
  // The waiting lines join the list through a routine, five seconds after this call.
  if (m_QVluckWheelRun) m_QVluckWheelRun->OpenElfCenterRun2();
}

void QVluckWheelMgr::OnClickGoButton() {
  QVluckWheel* w = m_QVluckWheelMgr.get();
  // The end of the event is recognised by the countdown label's text, so GetWheelTime must write
  // this same key when the time is up.
  if (w && w->m_Label[10] && w->m_Label[10]->text() == T("ACTIVITY_TITLE_329")) {
    QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_330"));
    return;
  }
  // Ignores presses during a turn and before the first info reply has filled the wheel.
  if (m_bPause || !m_StartWheel) return;
  const protocol::TurntableInfoSC& info = Shop()->turntableInfoSC();
  // Spins left are checked before the price, so a player without spins gets the popup and no
  // recharge prompt.
  if (info.countSurplus > 0) {
    if (QVUISystem::Instance()->OpenRechargeDiamond(info.crystalNeed))
      Send(ProtocolId::E_RECHARGE_LUCKWHEEL_MSG_7123, true);
    return;
  }
  QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_318"));
}

void QVluckWheelMgr::GotoWheel() {
  QVluckWheel* w = m_QVluckWheelMgr.get();
  if (!w) return;
  const Layout* l = LayoutOf(m_ItemNum);
  // Without a layout the step is 0, so the slot does not affect where the wheel stops.
  const int step = l ? l->step : 0;
  if (l) {
    m_RotoMove = static_cast<float>(engine::Random::Range(l->offsetMin, l->offsetMax));
    // Hides the highlight that an earlier win left on any holder.
    for (int i = 0; i < l->slots; ++i)
      qvui::Show(w->m_Tran[static_cast<size_t>(l->firstHolder + i)].Get(), "TeXiao", false);
  }
  m_bPause = true;
  engine::GameObject* face = w->m_Obj[1].Get();
  engine::GameObject* go = w->m_Obj[0].Get();
  if (!face || !go) return;
  // The face's own rotation tween in the asset gives the easing.
  tween::EaseType ease = tween::EaseType::easeOutCubic;
  // The second test keeps a previous spin's own tween from being taken for the asset's template.
  if (auto* tpl = face->GetComponent<tween::TweenRotation>(); tpl && tpl != mNowTween.Get()) ease = tpl->ease;
  // Removed at once, as two tweens on one face would both drive its rotation.
  if (mNowTween) engine::DestroyImmediate(mNowTween.Get());
  auto* tw = face->AddComponent<tween::TweenRotation>();
  // Angles start from the go button's rotation, not from where the face last stopped, so the
  // target does not drift from spin to spin.
  const engine::Vector3 start = go->transform().localEulerAngles();
  tw->from = start;
  // A slot index that names no slot (0) turns four whole turns plus the offset.
  const int slot = m_WhitchOne > 0 ? m_WhitchOne - 1 : 0;
  // With 8 slots, slot 3, an offset of 5 and a start of 0 this is 5 + 45 x 2 + 1440 = 1535
  // degrees: four full turns and then 95.
  tw->to = {start.x, start.y, start.z + m_RotoMove + static_cast<float>(step * slot) + 1440.0f};
  tw->duration = kSpinSeconds;
  tw->ease = ease;
  tw->onFinished = [this] { DesTween(); };
  tw->ResetToBeginning();
  tw->PlayForward();
  mNowTween = tw;
  Restart(w->m_Obj[16].Get());
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_VX_lUCKWHEEL_GO);
  // Marks the result as still to be shown. Whether the routine started below or the tween's end
  // comes first, a pending result gets presented.
  m_texiaoGo = true;
  if (m_QVluckWheelRun) m_QVluckWheelRun->OpenElfCenterRun3();
}

void QVluckWheelMgr::DesTween() {
  // Uses the deferred Destroy, because this runs inside the tween's own onFinished callback.
  if (mNowTween) engine::Destroy(mNowTween.Get());
  mNowTween = nullptr;
  // Down when the timed routine has already shown the result, so the tween's end does not repeat
  // it.
  if (m_texiaoGo) {
    ShowTeXiao();
    m_texiaoGo = false;
  }
  // From here the go and close buttons respond again.
  m_bPause = false;
}

void QVluckWheelMgr::ShowTeXiao() {
  QVluckWheel* w = m_QVluckWheelMgr.get();
  qvui::DestroyAll(m_DicObjIcon6);
  if (!w) return;
  Restart(w->m_Obj[15].Get());
  const Layout* l = LayoutOf(m_ItemNum);
  // A result that matched no slot highlights nothing.
  if (l && m_resultMatched && m_WhitchOne >= 1 && m_WhitchOne <= l->slots) {
    // With 10 slots and the third one won, the holder is 8 + 3 - 1 = 10. The range test above
    // keeps the index inside the current layout.
    engine::GameObject* holder = qvui::At(w->m_Tran[static_cast<size_t>(l->firstHolder + m_WhitchOne - 1)].Get(), "TeXiao");
    if (holder) {
      if (engine::GameObject* fx = engine::Resources::Load(l->highlight))
        m_DicObjIcon6[0] = QVUISystem::InstantiateObject(fx, holder);
      holder->SetActive(true);
    }
  }
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_VX_lUCKWHEEL_Get);
  if (w->m_Obj[16]) w->m_Obj[16]->SetActive(false);
  const auto& result = Shop()->turntableSC().itemMsg;
  // A reply without an item falls back to a default ItemMsg; only a positive count is announced.
  const protocol::ItemMsg won = result ? *result : protocol::ItemMsg{};
  if (won.itemCount > 0) {
    const std::string name = QVItemDataMgr::GetItemNameByQuality(won.itemId);
    QVComeResourceWindow::AddTipContent(
        uikit::Format(won.itemId == kGold ? "{0} {1}G" : "{0} x{1}", name, won.itemCount), won.itemId);
  }
  // The player's waiting messages join the list once the prize is on show.
  if (m_QVluckWheelRun) m_QVluckWheelRun->UpdataMyMesgUI();
}

// Hides the result effect left active from an earlier win. It searches from the UI root, so it
// does not depend on the widgets being bound.
void QVluckWheelMgr::ShowTeXiao2() {
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  engine::GameObject* fx = parent ? parent->Find("QVluckWheel/Body/Between/Bg/TeXiao") : nullptr;
  if (fx && fx->activeSelf()) fx->SetActive(false);
}

void QVluckWheelMgr::OnClickShopButton() { QVUISystem::Instance()->GoToShopDiamond(); }

void QVluckWheelMgr::OnClickEggButton() { QVUIDataMgr::Instance()->OpenUI(OPENUI_EGG); }

void QVluckWheelMgr::OnClicBeiBaoButton() { QVBackpackWindow::Create(); }

void QVluckWheelMgr::OnClickCloseTipButton() {
  if (m_QVluckWheelRun) m_QVluckWheelRun->UpdataMyMesgUI();
  if (QVluckWheel* w = m_QVluckWheelMgr.get(); w && w->m_Obj[8]) w->m_Obj[8]->SetActive(false);
}

void QVluckWheelMgr::OnClickCloseButton() {
  // Closing is refused with a popup while the wheel turns.
  if (m_bPause) {
    QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_322"));
    return;
  }
  if (m_QVluckWheelMgr) m_QVluckWheelMgr->SetUIData();
  CloseUI();
}

void QVluckWheelMgr::CloseUI() { QVUISystem::Instance()->DelUI(kUIName); }

// ---- the routines ----

void QVluckWheelRun::Awake() {
  if (QVluckWheelMgr* mgr = QVluckWheelMgr::Instance()) mgr->AddWebListener();
}

void QVluckWheelRun::OnEnable() {
  m_TimeLabel = qvui::LabelAt(gameObject(), "Body/Between/Time");
  StartCoroutine("ElfCenterRuning", ElfCenterRuning());
  QVluckWheelMgr* mgr = QVluckWheelMgr::Instance();
  if (mgr) mgr->ShowTeXiao2();
  // True when the window is enabled again after its first info reply: the countdown and the
  // message update then restart from stored data. On a first opening SetWebUIData starts the
  // countdown instead.
  if (mgr && !mgr->m_FirstGetData) {
    OpenElfCenterRun1();
    OpenElfCenterRun2();
  }
}

void QVluckWheelRun::OnDisable() { StopCoroutine("ElfCenterRuning"); }

void QVluckWheelRun::OpenElfCenterRun1() {
  const protocol::TurntableInfoSC& info = Shop()->turntableInfoSC();
  // Copied at the start of the countdown, so a changed end time in a later poll does not count
  // until this method runs again.
  m_StartTime = info.startTime;
  m_OverTime = info.overTime;
  StartCoroutine("ElfCenterRuning1", ElfCenterRuning1());
}

void QVluckWheelRun::OpenElfCenterRun2() { StartCoroutine("ElfCenterRuning2", ElfCenterRuning2()); }
void QVluckWheelRun::OpenElfCenterRun3() { StartCoroutine("ElfCenterRuning3", ElfCenterRuning3()); }

// Asks at once and then every ten seconds; it has no end of its own and runs until OnDisable stops
// it by name.
engine::Routine QVluckWheelRun::ElfCenterRuning() {
  for (;;) {
    Send(ProtocolId::E_RECHARGE_LUCKWHEEL_MSG_7120, false);
    co_await engine::WaitForSeconds(10);
  }
}

engine::Routine QVluckWheelRun::ElfCenterRuning1() {
  for (;;) {
    GetWheelTime(m_TimeLabel.Get());
    co_await engine::WaitForSeconds(1);
  }
}

engine::Routine QVluckWheelRun::ElfCenterRuning2() {
  co_await engine::WaitForSeconds(5);
  UpdataMyMesgUI();
}

engine::Routine QVluckWheelRun::ElfCenterRuning3() {
  co_await engine::WaitForSeconds(QVluckWheelMgr::kResultSeconds);
  if (QVluckWheelMgr* mgr = QVluckWheelMgr::Instance()) {
    // Lowered before the result is shown, so that DesTween will not show it again.
    mgr->m_texiaoGo = false;
    mgr->ShowTeXiao();
  }
}

int64_t QVluckWheelRun::GetTimeStamp(bool seconds) {
  // The clock counts milliseconds, whereas the wheel's end time is compared in seconds.
  const int64_t ms = QVServerTime::GetLocalTime();
  return seconds ? ms / 1000 : ms;
}

void QVluckWheelRun::GetWheelTime(uikit::UILabel* label) {
  if (!label) return;
  const int32_t left = static_cast<int32_t>(m_OverTime - GetTimeStamp(true));
  // Exactly 0 seconds left still shows a countdown of zeros; the end text starts one second later.
  if (left < 0) {
    label->set_text(T("ACTIVITY_TITLE_329"));
    return;
  }
  // Days, hours, minutes and seconds: 93784 seconds left gives 1, 2, 3 and 4.
  label->set_text(uikit::Localization::Format("ACTIVITY_TITLE_321", left / 86400, left % 86400 / 3600,
                                              left % 3600 / 60, left % 60));
}

void QVluckWheelRun::UpdataMyMesgUI() {
  QVUIDataMgr* d = Data();
  if (d->wheeMylMesg().empty()) return;
  for (std::string& line : d->wheeMylMesg()) {
    // One old line goes for each new one once the list holds 27, so it stops growing there;
    // SetWebUIData2 shows no more than the newest 26.
    if (d->wheelMesg().size() > 26) d->wheelMesg().erase(d->wheelMesg().begin());
    d->wheelMesg().push_back(std::move(line));
  }
  // Moving the strings out leaves emptied entries behind, which would be added as blank lines next
  // time without this.
  d->wheeMylMesg().clear();
  if (QVluckWheelMgr* mgr = QVluckWheelMgr::Instance()) mgr->SetWebUIData2();
}
