/*
 * Presents a finished draw: a ball icon first, then either one result or a ten-draw revealed place
 * by place, and last the buttons to close or draw again. Init binds the widgets and calls
 * SetBallGo; the controller's routines then drive the timing, calling back into SetBgUI and
 * SetUIData. The draw style in QVShopData steers the whole path: an even style leads to SetOne, an
 * odd one to SetTen, and style / 2 picks the pool. AgainButton writes that style for the next draw
 * and, for a ten-draw, a flag that makes the next screen skip the ball. Routines and popup
 * callbacks look the manager up through Instance(), since they run long after the call that
 * started them.
 */
#include "client/shop/qv_lottery_result.h"

#include <algorithm>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_utils.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/shop/qv_light_temple.h"
#include "client/shop/qv_shop_data.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using qvui::T;

namespace {

// Endings of the glow asset names, so the spelling has to match the assets. The order is shared
// with kColours in GlowOfColour and with the rows computed in GlowOfQuality.
constexpr const char* kGlows[6] = {"Whiter", "Green", "Blue", "Purple", "Orange", "Red"};
// Indexed by style / 2: styles 0 and 1 take the first entry, 2 and 3 the second, 4 and 5 the
// third.
constexpr const char* kBallGlow[3] = {"TexiaoPos/TexiaoBlue", "TexiaoPos/TexiaoRed", "TexiaoPos/TexiaoPurple"};

QVShopData* Shop() { return QVShopData::Instance(); }
int Style() { return static_cast<int>(Shop()->lotteryResultStyle()); }
// Guards the indexing by style; a value outside 0 to 5 has no ball glow, no result panel and no
// draw-again setup.
bool KnownStyle(int s) { return s >= 0 && s <= 5; }

engine::GameObject* UIRoot() { return QVUISystem::Instance()->parentTran.Get(); }

// The part of a sprite name split at "_" (from 0); "" without it.
std::string Part(const std::string& name, size_t index) {
  // For "quality_bg_5" and index 2, start moves from 0 to 8 to 11, and the result is "5".
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    start = name.find('_', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  // For the last part find gives npos; the huge count that results is cut by substr to the end of
  // the name.
  return name.substr(start, name.find('_', start) - start);
}

uikit::UISprite* SpriteAt(engine::GameObject* root, std::string_view path) {
  engine::GameObject* go = qvui::At(root, path);
  return go ? go->GetComponent<uikit::UISprite>() : nullptr;
}

// An empty asset name is how GlowOfColour reports "no glow", so it ends here before any load. The
// optional name lets Runing1 find and remove the glow after the reveal.
engine::GameObject* AddGlow(engine::GameObject* into, const std::string& asset, const char* name) {
  if (asset.empty() || !into) return nullptr;
  engine::GameObject* glow = qvui::InstantiateAsset(asset, "QVLotteryResultMgr", into);
  if (glow && name) glow->set_name(name);
  return glow;
}

}  // namespace

// ---- widgets ----

QVLotteryResult::QVLotteryResult(engine::GameObject* w) {
  // The order is a contract: the rest of the code uses bare indexes. 0 is the draw-again button, 1
  // and 2 its currency icons, 3 and 4 the one-draw and ten-draw panels, 5 the close button (also
  // held as m_CloseButton), 6 the background and 7 the surface that speeds up the reveal.
  static constexpr const char* kObj[8] = {"Body/AgainrButton", "Body/AgainrButton/Icon1", "Body/AgainrButton/Icon2",
                                          "Body/ShowLotteryOne", "Body/ShowLotteryTen", "Body/CloseButton",
                                          "Body/Bg1", "Body/Bg"};
  static constexpr const char* kLabel[4] = {"Body/AgainrButton/data", "Body/AgainrButton/BtnName",
                                            "Body/AgainrButton/Num", "Body/ShowLotteryOne/Tip"};
  m_CloseButton = qvui::At(w, "Body/CloseButton");
  for (size_t i = 0; i < m_Obj.size(); ++i) m_Obj[i] = qvui::At(w, kObj[i]);
  for (size_t i = 0; i < m_Label.size(); ++i) m_Label[i] = qvui::LabelAt(w, kLabel[i]);
}

// Drops the object handles but keeps the labels. It is called just before the window goes, so
// later code that tests an m_Obj handle finds nothing to act on.
void QVLotteryResult::SetUIData() {
  m_CloseButton = nullptr;
  for (auto& o : m_Obj) o = nullptr;
}

// ---- the manager ----

QVLotteryResultMgr* QVLotteryResultMgr::Instance() {
  // Null when the registered manager is absent or of another type, so callers test the result.
  return dynamic_cast<QVLotteryResultMgr*>(QVUISystem::Instance()->GetUIMgr(kUIName));
}

std::string QVLotteryResultMgr::GlowOfQuality(int q) {
  // The upper bounds are inclusive: quality 5 falls in the row up to 6 and gives "Blue", while 14
  // and above give "Red". Zero and negative values share the first row.
  const int row = q <= 1 ? 0 : q <= 3 ? 1 : q <= 6 ? 2 : q <= 10 ? 3 : q <= 13 ? 4 : 5;
  return std::string("Effects/UI/VX_Eff_UIEff_LotteryUI_ItemGet") + kGlows[row];
}

// The match is exact and in lower case.
std::string QVLotteryResultMgr::GlowOfColour(std::string_view colour) {
  static constexpr const char* kColours[6] = {"white", "green", "blue", "purple", "orange", "red"};
  for (int i = 0; i < 6; ++i)
    if (colour == kColours[i]) return std::string("Effects/UI/VX_Eff_UIEff_LotteryUI_ItemGet") + kGlows[i];
  return "";
}

void QVLotteryResultMgr::OpenNewCreature(const protocol::Card& card, std::function<void()> cancel) {
  // The species is looked up by the card's id first and by its cardId second; if both miss, the
  // window gets an empty name.
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(card.id);
  if (!species) species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(card.cardId);
  QVGetCharacterWindow::Create(card, species ? species->m_name : std::string(), [] {}, std::move(cancel));
}

void QVLotteryResultMgr::Init() {
  engine::GameObject* parent = UIRoot();
  engine::GameObject* window = parent ? parent->FindChild(kUIName) : nullptr;
  if (!window) {
    engine::Debug::LogError("QVLotteryResultMgr: no window object");
    return;
  }
  m_QVLotteryResult = std::make_unique<QVLotteryResult>(window);
  // Reuses a controller already on the window, so that two of them never run the same routines
  // side by side.
  auto* run = window->GetComponent<QVLotteryResultRun>();
  if (!run) run = window->AddComponent<QVLotteryResultRun>();
  m_QVLotteryResultRun = run;
  // An earlier screen closed by draw-again never lifted its lock.
  m_Close = true;
  QVLotteryResult* w = m_QVLotteryResult.get();
  qvui::OnClick(w->m_CloseButton.Get(), [this](engine::GameObject*) { OnClickCloseButton(); });
  qvui::OnClick(w->m_Obj[0].Get(), [this](engine::GameObject*) { OnClickAgainButton(); });
  // A quick second tap arrives as a double click, so both events are bound to the same handler.
  if (auto* l = uikit::UIEventListener::Get(w->m_Obj[7].Get())) {
    qvui::OnClick(l->gameObject(), [this](engine::GameObject*) { OnClickBgButton(); });
    l->onDoubleClick = [this](engine::GameObject*) { OnClickBgButton(); };
  }
  // Removes the icon that AgainButton left on the UI root while the next result was on its way.
  qvui::DestroyAll(m_DicObjIcon_Again);
  // Places 0 to 9 map to "Pos/Pos1" to "Pos/Pos10" and place 10 to "Pos/PosBoss". The map is
  // refilled for each window because the old handles belong to the former one.
  m_DicObjIcon_Tens.clear();
  if (engine::GameObject* ten = w->m_Obj[4].Get())
    for (int i = 0; i < kPlaces; ++i)
      m_DicObjIcon_Tens[i] = ten->Find(i < 10 ? "Pos/Pos" + std::to_string(i + 1) : std::string("Pos/PosBoss"));
  // Comes last, as it uses the controller and, on the draw-again path, the widgets and places
  // bound above.
  SetBallGo();
}

void QVLotteryResultMgr::Close() { m_QVLotteryResult.reset(); }

void QVLotteryResultMgr::CloseUI() {
  engine::GameObject* parent = UIRoot();
  // The handle is taken before DelUI and tested again afterwards, because the object may already
  // be gone by then.
  engine::Handle<engine::GameObject> window = parent ? parent->FindChild(kUIName) : nullptr;
  QVUISystem::Instance()->DelUI(kUIName);
  // Destroyed at the frame's end: its name goes now, so a draw-again reply
  // in this frame opens a new screen.
  if (window) window->set_name(std::string(kUIName) + "(closed)");
  events::Messenger::Broadcast<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, nullptr);
}

void QVLotteryResultMgr::SetBallGo() {
  QVShopData* d = Shop();
  const int style = Style();
  // Without the draw-again flag a new ball replaces the old one and OpenRun waits before the
  // results. With it, the results are shown at once and the flag is cleared, so the next ordinary
  // draw gets its ball again.
  if (!d->bLotteryResultAgain()) {
    qvui::DestroyAll(m_DicObjIcon1);
    if (engine::GameObject* asset = engine::Resources::Load("Windows/QVLotteryResultIcon")) {
      engine::GameObject* ball = QVUISystem::InstantiateObject(asset, UIRoot());
      QVAppManager::SetBallTexForReview(ball);
      m_DicObjIcon1[0] = ball;
      QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_VX_LOTTERY);
      if (KnownStyle(style)) qvui::Show(ball, kBallGlow[style / 2], true);
    }
  }
  // The currency panel stays hidden during the presentation; SetOne, or the end of Runing1, brings
  // it back.
  events::Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, true);
  if (d->bLotteryResultAgain()) {
    SetBgUI();
    d->bLotteryResultAgain() = false;
  } else if (m_QVLotteryResultRun) {
    // Stopping first keeps an earlier wait from calling SetBgUI a second time.
    m_QVLotteryResultRun->CloseRun();
    m_QVLotteryResultRun->OpenRun();
  }
}

void QVLotteryResultMgr::ClearDictionaryDate() {
  // The ball is only hidden here; SetBallGo or the close button destroys it.
  for (auto& [k, h] : m_DicObjIcon1)
    if (h) h->SetActive(false);
}

void QVLotteryResultMgr::SetBgUI() {
  if (!m_QVLotteryResult) return;
  qvui::Show(m_QVLotteryResult->m_Obj[6].Get(), "", true);
  const int style = Style();
  if (!KnownStyle(style)) return;
  if (style % 2 == 0) SetOne();
  else SetTen();
}

namespace {

// Frame and glow of a creature card by its quality sprite ("quality_bg_5").
void DressCard(engine::GameObject* card, const char* glowName) {
  uikit::UISprite* bg1 = SpriteAt(card, "BgSprite1");
  // The quality is read back from the sprite that the card was created with. "quality_bg_5" gives
  // 5, hence "quality_frame_5" and the blue glow; without that sprite the frame uses number 1 and
  // the glow the first row.
  const int q = bg1 ? QVUtils::ParseInt(Part(bg1->spriteName(), 2)) : 0;
  const int f = q == 0 ? 1 : q;
  if (bg1) bg1->set_spriteName("quality_bg_" + std::to_string(f));
  if (uikit::UISprite* frame = SpriteAt(card, "BgSprite")) frame->set_spriteName("quality_frame_" + std::to_string(f));
  AddGlow(card, QVLotteryResultMgr::GlowOfQuality(q), glowName);
}

// An item icon with its glow by the colour of its background sprite.
engine::GameObject* ItemIcon(engine::GameObject* place, const protocol::LotteryMsg& r, const char* glowName) {
  // The glow depends on the fourth "_" part of the background sprite's name. That name is read
  // again after a possible change to the quality frame, and if it still holds no known colour the
  // icon gets no glow.
  engine::GameObject* go = qvui::InstantiateAsset("Windows/QVItemIcon", "QVLotteryResultMgr", place);
  if (!go) return nullptr;
  go->transform().localPosition = {0, 0, 0};
  go->transform().localScale = {1, 1, 1};
  if (auto* slot = go->GetComponent<QVRegnRun>()) slot->Create(r.itemId);
  qvui::SetText(go, "UIItemIconSet(Clone)/AmountLabel", std::to_string(r.count));
  uikit::UISprite* bg = SpriteAt(go, "BgSprite");
  // An icon whose background carries no colour yet takes the item's quality frame.
  if (bg && QVLotteryResultMgr::GlowOfColour(Part(bg->spriteName(), 3)).empty())
    if (const auto* info = QVItemDataMgr::GetLocalItemInfo(r.itemId))
      bg->set_spriteName(QVItemDataMgr::GetQualityFrameSprite(info->m_qulity));
  AddGlow(go, QVLotteryResultMgr::GlowOfColour(bg ? Part(bg->spriteName(), 3) : ""), glowName);
  return go;
}

engine::GameObject* CreatureCard(engine::GameObject* place, const protocol::LotteryMsg& r, float scale) {
  // A stand-alone card that carries just the species and one star, enough to draw the icon. The
  // drawn creature itself is looked up later in the temple's maps by petId.
  auto card = std::make_shared<protocol::Card>();
  card->cardId = r.cardId;
  card->star = 1;
  engine::GameObject* go = QVUICharacterReviewSlot::CreateByCardInfo(card, false, place);
  if (!go) return nullptr;
  go->transform().localPosition = {0, 0, 0};
  go->transform().localScale = {scale, scale, scale};
  if (auto* slot = go->GetComponent<QVUICharacterBaseSlot>()) slot->SetStatusSprite("");
  return go;
}

}  // namespace

void QVLotteryResultMgr::SetOne() {
  QVLotteryResult* w = m_QVLotteryResult.get();
  if (!w) return;
  qvui::DestroyAll(m_DicObjIcon_One);
  engine::GameObject* panel = w->m_Obj[3].Get();
  if (panel) panel->SetActive(true);
  engine::GameObject* pos = qvui::At(panel, "Pos");
  const protocol::LotteryMsg& r = Shop()->lotteryMsgOne();
  // A creature takes precedence: itemId is looked at only when cardId is 0. With both 0 the panel
  // stays without an icon, but the buttons still appear.
  if (r.cardId != 0) {
    const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(r.cardId);
    if (w->m_Label[3]) w->m_Label[3]->set_text(T("ITEM_DESC_EX") + "\n" + (species ? species->m_desc : std::string()));
    if (engine::GameObject* card = CreatureCard(pos, r, 0.85f)) {
      qvui::Show(card, "UICharacterIconSet(Clone)/LvLabel", false);
      DressCard(card, nullptr);
      m_DicObjIcon_One[0] = card;
    }
    // Locks the close button until Runing2 ends, about three seconds later, so the new-creature
    // window can open first. An item result sets no lock.
    m_Close = false;
    if (m_QVLotteryResultRun) {
      m_QVLotteryResultRun->CloseRun2();
      m_QVLotteryResultRun->OpenRun2();
    }
  } else if (r.itemId != 0) {
    const auto* item = QVItemDataMgr::GetLocalItemInfo(r.itemId);
    if (w->m_Label[3]) w->m_Label[3]->set_text(T("ITEM_DESC_EX") + "\n" + (item ? item->m_desc : std::string()));
    if (engine::GameObject* icon = ItemIcon(pos, r, nullptr)) {
      const std::string* name = QVItemDataMgr::GetItemName(r.itemId);
      qvui::SetText(icon, "Name", name ? *name : std::string());
      if (engine::GameObject* label = icon->FindChild("Name")) {
        label->transform().localPosition = {0, -60, 0};
        label->SetActive(true);
      }
      m_DicObjIcon_One[0] = icon;
    }
  }
  events::Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, false);
  SetUIData();
}

// Fills the places, then leaves the showing to Runing1. The buttons are not enabled here; Runing1
// calls SetUIData once the last place is out.
void QVLotteryResultMgr::SetTen() {
  QVLotteryResult* w = m_QVLotteryResult.get();
  if (!w) return;
  if (w->m_Obj[4]) w->m_Obj[4]->SetActive(true);
  qvui::DestroyAll(m_DicObjIcon_Ten);
  const auto& results = Shop()->lotteryMsgTen();
  for (size_t i = 0; i < results.size(); ++i) {
    const protocol::LotteryMsg& r = results[i];
    const int index = static_cast<int>(i);
    // There are eleven places, indexes 0 to 10; a twelfth result is logged and dropped.
    if (index >= kPlaces) {
      engine::Debug::LogWarning("QVLotteryResultMgr: result " + std::to_string(i + 1) + " of a ten-draw has no place");
      continue;
    }
    engine::GameObject* place = m_DicObjIcon_Tens[index].Get();
    if (!place) continue;
    if (r.cardId != 0) {
      engine::GameObject* card = CreatureCard(place, r, 0.88f);
      if (!card) continue;
      qvui::Show(card, "UICharacterIconSet(Clone)/NameLabel", false);
      qvui::Show(card, "UICharacterIconSet(Clone)/LvLabel", false);
      DressCard(card, "TX");
      // The object's name carries the petId to OnClickTenChangNameButton, which also uses the name
      // to mark a card as handled. Renaming these objects elsewhere would break the tap.
      card->set_name(std::to_string(r.petId));
      qvui::OnClick(card, [this](engine::GameObject* c) { OnClickTenChangNameButton(c); });
      m_DicObjIcon_Ten[index] = card;
    } else if (r.itemId != 0) {
      engine::GameObject* icon = ItemIcon(place, r, "TX");
      if (!icon) continue;
      qvui::Show(icon, "Name", false);
      m_DicObjIcon_Ten[index] = icon;
    }
  }
  if (m_QVLotteryResultRun) {
    m_QVLotteryResultRun->CloseRun1();
    m_QVLotteryResultRun->OpenRun1();
  }
}

void QVLotteryResultMgr::SetUIData() {
  QVLotteryResult* w = m_QVLotteryResult.get();
  if (!w) return;
  if (w->m_Obj[0]) w->m_Obj[0]->SetActive(true);
  if (w->m_Obj[5]) w->m_Obj[5]->SetActive(true);
  const int style = Style();
  if (!KnownStyle(style)) return;
  // Gold pays the gold pool; crystals the others.
  if (w->m_Obj[style < 2 ? 2 : 1]) w->m_Obj[style < 2 ? 2 : 1]->SetActive(true);
  // Counts from 1 so that 0 can mean "nothing to repeat". Style 3 becomes 4, which AgainButton
  // turns into a ten-draw of mode 1 and stores as style 3 again.
  m_againStyle = style + 1;
  if (w->m_Label[1]) w->m_Label[1]->set_text(T(style % 2 == 0 ? "ACTIVITY_TITLE_119" : "ACTIVITY_TITLE_120"));
  const auto& expenses = QVUISystem::Instance()->m_ShopClickDate;
  if (auto it = expenses.find(style); it != expenses.end() && w->m_Label[2])
    w->m_Label[2]->set_text(std::to_string(it->second.expendCount));
}

void QVLotteryResultMgr::OnClickBgButton() {
  // Works from the next place on, since a wait in progress keeps its length. Eleven steps take
  // 2.75 s at 0.25 and 0.55 s at 0.05.
  if (m_QVLotteryResultRun) m_QVLotteryResultRun->m_TenSpeed = 0.05f;
}

void QVLotteryResultMgr::OnClickCloseButton() {
  if (!Shop()->bLotteryResultAgain()) qvui::DestroyAll(m_DicObjIcon1);
  // While the lock is on, the ball is already destroyed but the window stays.
  if (!m_Close) return;
  if (m_QVLotteryResult) m_QVLotteryResult->SetUIData();
  CloseUI();
}

void QVLotteryResultMgr::OnClickAgainButton() {
  QVLotteryResult* w = m_QVLotteryResult.get();
  if (!w) return;
  m_AgainType = m_againStyle;
  const int64_t need = QVUtils::ParseInt(w->m_Label[2] ? w->m_Label[2]->text() : "");
  QVUISystem* ui = QVUISystem::Instance();
  const bool crystals = w->m_Obj[1] && w->m_Obj[1]->activeSelf();
  // When the wallet check returns false the screen stays open and no draw is sent.
  if (!(crystals ? ui->OpenRechargeDiamond(need) : ui->OpenRechargeGold(need))) return;
  AgainButton();
}

void QVLotteryResultMgr::AgainButton() {
  const int code = m_AgainType;
  // Closing first drops this screen's buttons: the draw goes out once.
  if (m_QVLotteryResult) m_QVLotteryResult->SetUIData();
  CloseUI();
  qvui::DestroyAll(m_DicObjIcon_Again);
  if (engine::GameObject* asset = engine::Resources::Load("Windows/QVLotteryResultIcon1"))
    m_DicObjIcon_Again[0] = QVUISystem::InstantiateObject(asset, UIRoot());
  if (code < 1 || code > 6) return;
  // Codes 1 and 2 use mode 2, 3 and 4 mode 1, 5 and 6 mode 3. Within each pair the odd code is a
  // single draw and the even one a ten-draw.
  const int32_t mode = code <= 2 ? 2 : code <= 4 ? 1 : 3;
  QVShopData* d = Shop();
  if (code % 2 == 1) {
    protocol::SummonHeroCS req;
    req.mode = mode;
    HttpMgr::HttpCmdRequest(static_cast<int32_t>(ProtocolId::E_RECHARGE_HERO_ONE_MSG_7201), req, true);
  } else {
    protocol::SummonHeroTenCS req;
    req.mode = mode;
    HttpMgr::HttpCmdRequest(static_cast<int32_t>(ProtocolId::E_RECHARGE_HERO_TEN_MSG_7202), req, true);
    // Only a ten-draw skips the ball next time; a repeated single draw plays it.
    d->bLotteryResultAgain() = true;
  }
  d->lotteryResultStyle() = static_cast<LotteryResultStyle>(code - 1);
}

void QVLotteryResultMgr::OnClickTenChangNameButton(engine::GameObject* card) {
  if (!card) return;
  const std::string n = card->name();
  // The name is either a petId or a state: "0" for a result without one, "1" for a card already
  // tapped. Both end in a popup.
  if (n == "0") {
    QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_123"));
    return;
  }
  if (n == "1") {
    QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_122"));
    return;
  }
  const int64_t id = QVUtils::ParseLong(n);
  QVLightTempleMgr* temple = QVLightTempleMgr::Instance();
  if (temple)
    if (auto it = temple->m_DicCardTen.find(id); it != temple->m_DicCardTen.end()) {
      m_TenPetId = id;
      // Looks the manager up when the callback runs instead of capturing this, as the screen may
      // have closed by then.
      OpenNewCreature(it->second, [] {
        if (QVLotteryResultMgr* m = Instance()) m->NoChangName();
      });
    }
  // Set whether or not the id was found, so a second tap goes to the popup above.
  card->set_name("1");
}

void QVLotteryResultMgr::NoChangName() {
  QVLightTempleMgr* temple = QVLightTempleMgr::Instance();
  // Removes the card only while the temple's ten-draw map still lists the id remembered at the
  // tap.
  if (temple && temple->m_DicCardTen.count(m_TenPetId)) QVCharacterDataMgr::SharedInstance()->RemovePbCard(m_TenPetId);
}

// ---- the controller ----

void QVLotteryResultRun::OpenRun() { StartCoroutine("Runing", Runing()); }
void QVLotteryResultRun::CloseRun() { StopCoroutine("Runing"); }
void QVLotteryResultRun::OpenRun1() { StartCoroutine("Runing1", Runing1()); }
void QVLotteryResultRun::CloseRun1() { StopCoroutine("Runing1"); }
void QVLotteryResultRun::OpenRun2() { StartCoroutine("Runing2", Runing2()); }
void QVLotteryResultRun::CloseRun2() { StopCoroutine("Runing2"); }

engine::Routine QVLotteryResultRun::Runing() {
  co_await engine::WaitForSeconds(QVLotteryResultMgr::kBallSeconds);
  if (QVLotteryResultMgr* m = QVLotteryResultMgr::Instance()) {
    // The results come up before the ball is hidden, so there is no empty moment between them.
    m->SetBgUI();
    m->ClearDictionaryDate();
  }
}

engine::Routine QVLotteryResultRun::Runing1() {
  m_TenSpeed = 0.25f;
  m_revealed = 0;
  QVLotteryResultMgr* m = QVLotteryResultMgr::Instance();
  while (m && m_revealed < QVLotteryResultMgr::kPlaces) {
    // A missing place still counts and still takes its wait, so the loop reaches the end in any
    // case.
    if (engine::GameObject* place = m->m_DicObjIcon_Tens[m_revealed].Get()) {
      QVUISystem::AddTweenSprintNew(place, 0.2f, {2, 2, 2}, {1, 1, 1});
      place->SetActive(true);
    }
    ++m_revealed;
    // The delay is read anew at each step, which is how OnClickBgButton can speed up a reveal
    // under way.
    co_await engine::WaitForSeconds(m_TenSpeed);
  }
  if (!m) co_return;
  events::Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, false);
  if (engine::GameObject* bar = engine::GameObject::FindInScene("CurrencyUIRoot"))
    if (auto* panel = bar->GetComponent<uikit::UIPanel>()) {
      // Starts from transparent so that the bar fades in over one second rather than popping up.
      panel->alpha = 0;
      ToolkitPanelTweenAlpha::AlphaTo(bar, 1, 1);
    }
  m->SetUIData();
  // The glows serve the reveal only; "TX" is the name SetTen gave them.
  for (auto& [i, icon] : m->m_DicObjIcon_Ten)
    if (engine::GameObject* glow = icon ? icon->FindChild("TX") : nullptr) engine::Destroy(glow);
}

engine::Routine QVLotteryResultRun::Runing2() {
  co_await engine::WaitForSeconds(1.0f);
  QVLightTempleMgr* temple = QVLightTempleMgr::Instance();
  // Read after the wait, from the result stored at that moment. If the temple's map lacks the id,
  // no window opens, but the close lock is still lifted below.
  const int64_t petId = QVShopData::Instance()->lotteryMsgOne().petId;
  if (temple)
    if (auto it = temple->m_DicCardOne.find(petId); it != temple->m_DicCardOne.end())
      QVLotteryResultMgr::OpenNewCreature(it->second, [] {
        if (QVLotteryResultMgr* m = QVLotteryResultMgr::Instance())
          if (m->m_QVLotteryResultRun) m->m_QVLotteryResultRun->NoChangName();
      });
  co_await engine::WaitForSeconds(2.0f);
  if (QVLotteryResultMgr* m = QVLotteryResultMgr::Instance()) m->m_Close = true;
}

// The one-draw counterpart of the manager's method: it takes the petId from the stored result
// instead of a remembered tap.
void QVLotteryResultRun::NoChangName() {
  QVLightTempleMgr* temple = QVLightTempleMgr::Instance();
  const int64_t petId = QVShopData::Instance()->lotteryMsgOne().petId;
  if (temple && temple->m_DicCardOne.count(petId)) QVCharacterDataMgr::SharedInstance()->RemovePbCard(petId);
}
