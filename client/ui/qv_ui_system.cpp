/*
 * Loads, shows, hides and deletes UIs by name, and keeps the managers, tip boxes and recharge
 * prompts that go with them. ShowUI loads a prefab through LoadUIPrefab, pushes names with a
 * window id on the window stack, then runs the manager's Init and Open; DelUI undoes this. uiObjs
 * caches the loaded objects, openedUI holds names from ShowUI until DelUI, and openingUI drops a
 * name as soon as CloseUI hides it. Init must run with the window root before UIs are shown,
 * because it sets the parent they are placed under. The tip, text and shop helpers further down
 * build on the same parent and lists.
 */
#include "client/ui/qv_ui_system.h"

#include <algorithm>
#include <utility>

#include "client/core/qv_macro.h"
#include "client/core/qv_player_view.h"
#include "client/core/qv_shop_screens.h"
#include "client/core/qv_server_time.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_internal.h"
#include "client/ui/qv_ui_system_run.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"

namespace {

// Keeps each name at most once in the list, in the order of first insertion, so showing or
// re-opening a UI twice leaves one entry.
template <class List>
void AddOnce(List& list, const std::string& name) {
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}
template <class List>
bool Holds(const List& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}
// The name is a view and std::erase shifts elements while it compares, so it must not point into
// the list being edited. Callers pass a string of their own.
template <class List>
void Erase(List& list, std::string_view name) {
  std::erase(list, name);
}

}  // namespace

// The comparator std::less<> lets find take the string_view without building a string. Ids need
// not be unique: QVGuildFruittree and QVGuildGxRank both map to 151, so showing one deletes the
// other. A name that is not in the table is opened and destroyed without the window stack.
std::optional<int> QVUISystem::WindowIdOf(std::string_view uiName) {
  static const std::map<std::string, int, std::less<>> kIds = {
      {"QVArena", 63},          {"QVStarLv", 65},           {"QVMailbox", 66},
      {"QVArenaChart", 68},     {"QVShop", 104},            {"QVLightTemple", 105},
      {"QVLotteryResult", 106}, {"QVActivityIng", 108},     {"QVRegn", 109},
      {"QVActivity", 110},      {"QVLightTower", 111},      {"ElfCenter", 122},
      {"QVFourkings", 126},     {"QVHunt", 128},            {"QVBeastDetect", 129},
      {"QVFetters", 166},       {"QVLearningMachine", 167}, {"QVRechargeRank", 168},
      {"QVRechargeShop", 169},  {"CharacterMage", 170},     {"QVBeastCompound", 131},
      {"QVEnterGameUI", 132},   {"QVArenaReward", 134},     {"QVGuild", 136},
      {"QVGuildRank", 137},     {"QVGuildApplication", 138}, {"QVluckWheel", 145},
      {"QVShowElf", 149},       {"QVGuildFruittree", 151},  {"QVGuildGxRank", 151},
      {"QVGuildPutPet", 153},   {"QVGuildTask", 154},       {"QVGuildStudyUpElf", 155},
      {"QVProperty", 159},      {"QVPropertyBreak", 160},   {"QVPropertyHe", 161},
      {"QVJdlsWindow", 171},    {"QVDefendCrystal", 179},   {"SendTaskMainPanel", 180},
  };
  auto it = kIds.find(uiName);
  if (it == kIds.end()) return std::nullopt;
  return it->second;
}

// Takes ownership through ownedMgrs_, while uiMgrs holds only the raw pointer for lookup; both
// must change together. On a refusal the manager passed in is destroyed on return, which is why
// CreateUIMgr then hands back nullptr.
bool QVUISystem::RegisterUIMgr(std::unique_ptr<QVBaseUIMgr> mgr) {
  if (!mgr) return false;
  const std::string name = mgr->uiName();
  if (uiMgrs.contains(name)) {
    if (!IsPlaceholderMgr(name)) {
      engine::Debug::LogError("QVUISystem: a UI manager is already registered under \"" + name + "\"");
      return false;
    }
    // The placeholder is destroyed here while the map still points at it. The assignment below
    // replaces that pointer before anything looks it up.
    QVBaseUIMgr* old = uiMgrs[name];
    std::erase_if(ownedMgrs_, [old](const std::unique_ptr<QVBaseUIMgr>& m) { return m.get() == old; });
  }
  // The raw pointer has to be stored before the unique_ptr is moved into ownedMgrs_, since get()
  // would return null afterwards.
  uiMgrs[name] = mgr.get();
  ownedMgrs_.push_back(std::move(mgr));
  SyncFeatureMgrFields();
  return true;
}

void QVUISystem::RemoveUIMgr(std::string_view uiName) {
  auto it = uiMgrs.find(uiName);
  if (it == uiMgrs.end()) return;
  // The pointer is saved because erasing the map entry invalidates the iterator. The manager is
  // destroyed last, and uiName is not read after that, so a caller may pass the manager's own
  // name.
  QVBaseUIMgr* old = it->second;
  uiMgrs.erase(it);
  std::erase_if(ownedMgrs_, [old](const std::unique_ptr<QVBaseUIMgr>& m) { return m.get() == old; });
  if (placeholdersMade_) CreateFeatureMgrs();
  SyncFeatureMgrFields();
}

QVBaseUIMgr* QVUISystem::GetUIMgr(std::string_view uiName) const {
  auto it = uiMgrs.find(uiName);
  return it == uiMgrs.end() ? nullptr : it->second;
}

bool QVUISystem::IsOpening(std::string_view uiName) const { return Holds(openingUI, uiName); }
bool QVUISystem::IsOpened(std::string_view uiName) const { return Holds(openedUI, uiName); }

void QVUISystem::Init(engine::GameObject* childRoot) {
  // A new UI root: whatever the old one held is gone with it.
  uiObjs.clear();
  // Clearing these containers only forgets the handles and names; it destroys no object.
  TipObj.clear();
  openedUI.clear();
  openingUI.clear();
  // Both parents start at the child root so that the ShowUI call below places the QVUISystem
  // object directly under it. Afterwards parentTran moves down to that object and becomes the
  // parent of later UIs, while parentTranUp stays at the child root.
  parentTran = childRoot;
  parentTranUp = childRoot;
  ShowUI("QVUISystem");
  engine::GameObject* parent = childRoot ? childRoot->FindChild("QVUISystem") : nullptr;
  if (childRoot && !parent) {
    // Without the asset the UI parent is an empty object of the same name.
    engine::Debug::LogWarning("QVUISystem: no asset \"Windows/QVUISystem\"; using an empty UI parent");
    parent = engine::GameObject::Create("QVUISystem", childRoot);
  }
  // ShowUI returns early when the root already has a child of this name, so that object would not
  // have been switched on there.
  if (parent) parent->SetActive(true);
  parentTran = parent;
  // The runner holds the managers' reply gate open while it is switched on;
  // it is placed with the UI so a reply that arrives is handled.
  QVUISystemRun* run = QVUISystemRun::Instance();
  m_bResp = run->isActiveAndEnabled();
  CreateFeatureMgrs();
  // Init may run again for a new UI root; the flag keeps the listeners from being added a second
  // time.
  if (!subscribed_) {
    events::Messenger::AddListener(QVMacro::CST_UIWINDOW_CLOSE_ALL, this, &QVUISystem::CloseAllUI);
    qvui::SharedReplies().Listen();  // for the process
    subscribed_ = true;
  }
}

// Looks the parent up again when parentTran is empty, for example before Init or after the object
// was destroyed, and caches the result. It may still return null when there is no window manager
// or no such path.
engine::GameObject* QVUISystem::UIParent() {
  if (!parentTran)
    if (auto* mgr = QVUIWindowMgr::SharedInstance())
      parentTran = mgr->gameObject()->Find("Camera/ChildRoot/QVUISystem");
  return parentTran.Get();
}

// Does nothing when an object of this name is already under the parent, so a manager's Init is not
// repeated for a UI that still exists; OpenUI is the call that re-opens a hidden one. The loop
// over names with the same id walks a copy of openedUI because DelUI removes entries from the
// original.
void QVUISystem::ShowUI(const std::string& uiName) {
  engine::GameObject* parent = parentTran.Get();
  if (parent && parent->FindChild(uiName)) return;
  if (uiName == "QVLightTemple") {
    const int eggLv = QVUIConfigTables::Current()->m_EggOpenLv;
    const int lv = QVPlayerView::Get().Level();
    // Reaching the opening level is enough: with an opening level of 20, a player at 19 gets the
    // popup and one at 20 goes on.
    if (lv < eggLv) {
      QVPopupWindow::ShowPopupWindow(uikit::Localization::Format("ACTIVITY_TITLE_181", eggLv));
      return;
    }
  }
  // Names sharing a window id replace each other: the one on show is deleted
  // first, so it is forgotten and can open again.
  if (auto id = WindowIdOf(uiName))
    for (const std::string& other : std::vector<std::string>(openedUI))
      if (other != uiName && WindowIdOf(other) == id) DelUI(other);
  engine::GameObject* obj = LoadUIPrefab(uiName);
  if (obj) obj->SetActive(true);
  if (auto id = WindowIdOf(uiName); id && obj) QVUIWindowMgr::CreateWindow(*id, obj);
  // The lists are updated before the manager runs, so IsOpening and IsOpened already answer true
  // inside its Init and Open.
  AddOnce(openingUI, uiName);
  AddOnce(openedUI, uiName);
  if (obj) {
    if (QVBaseUIMgr* mgr = GetUIMgr(uiName)) {
      mgr->Init();
      mgr->Open();
    }
  }
}

// Returns the cached object as it is, shown or hidden, but a freshly loaded one comes back
// inactive, so callers switch it on themselves. A missing asset is logged and gives null, with
// nothing cached.
engine::GameObject* QVUISystem::LoadUIPrefab(const std::string& uiName) {
  if (auto it = uiObjs.find(uiName); it != uiObjs.end()) {
    if (it->second) return it->second.Get();
    uiObjs.erase(it);  // destroyed behind our back: load anew
  }
  engine::GameObject* asset = engine::Resources::Load("Windows/" + uiName);
  if (!asset) {
    engine::Debug::LogError("QVUISystem.LoadUIPrefab: no asset \"Windows/" + uiName + "\"");
    return nullptr;
  }
  engine::GameObject* obj = InstantiateObject(asset, UIParent());
  if (!obj) return nullptr;
  // The name is what ShowUI and Init search for under the parent, so it must equal the UI name.
  obj->set_name(uiName);
  // Overrides the asset's own scale, which InstantiateObject has just copied.
  obj->transform().localScale = engine::Vector3::one();
  obj->SetActive(false);
  // The shop's effect cameras frame their slots for the UI camera's usual size.
  if (uiName == "QVShop") {
    engine::GameObject* uiCamera = engine::GameObject::FindInScene("UIWindowRoot/Camera");
    const auto* camera = uiCamera ? uiCamera->GetComponent<engine::Camera>() : nullptr;
    // The comparison is exact: at any camera size other than 8 the effect cameras keep the size
    // stored in the prefab.
    if (camera && camera->orthographicSize == 8.0f)
      for (int k = 1; k <= 10; ++k)
        if (engine::GameObject* slot = obj->Find("TeXiao/TeXiao" + std::to_string(k) + "/Camera_1"))
          if (auto* effect = slot->GetComponent<engine::Camera>()) effect->orthographicSize = 4.4f;
  }
  uiObjs[uiName] = obj;
  return obj;
}

// With a parent, the instance sits at the parent's origin without rotation and keeps the asset's
// scale. Without one, the transform stays as Instantiate left it.
engine::GameObject* QVUISystem::InstantiateObject(const engine::GameObject* asset, engine::GameObject* parent) {
  if (!asset) return nullptr;
  engine::GameObject* obj = engine::Instantiate(asset, parent);
  if (obj && parent) {
    obj->transform().localPosition = engine::Vector3{};
    obj->transform().localRotation = engine::Quaternion();
    obj->transform().localScale = asset->transform().localScale;
  }
  return obj;
}

// Works for names that were never loaded too: the object part is skipped, but the manager's Close
// still runs, so Close must cope with a UI that was not open.
void QVUISystem::DelUI(const std::string& uiName) {
  if (auto it = uiObjs.find(uiName); it != uiObjs.end()) {
    // The handle is copied because erasing the entry invalidates the iterator. The entry goes
    // first, so a lookup made while the window closes no longer finds the object.
    engine::Handle<engine::GameObject> obj = it->second;
    uiObjs.erase(it);
    if (auto id = WindowIdOf(uiName)) {
      QVUIWindowMgr::CloseWindow(*id);
    } else if (obj) {
      engine::Destroy(obj.Get());
    }
  }
  if (QVBaseUIMgr* mgr = GetUIMgr(uiName)) mgr->Close();
  Erase(openedUI, uiName);
  Erase(openingUI, uiName);
}

// Runs the manager's Open, without Init, and only for a name that ShowUI has listed. For any other
// name it just loads and activates the object and leaves both lists alone.
void QVUISystem::OpenUI(const std::string& uiName) {
  engine::GameObject* obj = LoadUIPrefab(uiName);
  if (obj) obj->SetActive(true);
  if (IsOpened(uiName)) {
    AddOnce(openingUI, uiName);
    if (QVBaseUIMgr* mgr = GetUIMgr(uiName)) mgr->Open();
  }
}

// Hides the object but leaves it in uiObjs and the name in openedUI, which is what lets OpenUI
// bring it back without loading again.
void QVUISystem::CloseUI(const std::string& uiName) {
  if (!IsOpened(uiName)) return;
  if (auto it = uiObjs.find(uiName); it != uiObjs.end() && it->second) it->second->SetActive(false);
  if (QVBaseUIMgr* mgr = GetUIMgr(uiName)) mgr->Close();
  Erase(openingUI, uiName);
}

void QVUISystem::BackStart() {
  // The close paths of the features behind these ten UIs end in DelUI.
  static const char* const kNames[] = {"QVShop",     "QVLotteryResult", "QVLightTemple", "QVMailbox",
                                       "QVActivityIng", "QVRegn",     "QVActivity",    "QVArena",
                                       "QVArenaChart",  "ElfCenter"};
  for (const char* name : kNames) DelUI(name);
  m_isRedTip = true;
  QVSetRedPoint::GetInstance()->ClearRedPoint();
}

void QVUISystem::ResetData() {
  m_isRedActivity = false;
  m_MailBoxRed = false;
  m_guildRed = m_PotentialRed = m_EquipMentRed = false;
  m_bIsPreserve = false;
  m_ActivityOverData = false;
  m_ChatShopingShow = false;
  m_MouthDay = m_VipMouthDay = m_MouthDayNum = m_VipMouthDayNum = 0;
  m_ActivyDays = 0;
}

void QVUISystem::ResetForTests() {
  uiMgrs.clear();
  ownedMgrs_.clear();
  placeholdersMade_ = false;
  SyncFeatureMgrFields();
  uiObjs.clear();
  TipObj.clear();
  openedUI.clear();
  openingUI.clear();
  parentTran.Reset();
  parentTranUp.Reset();
  m_bShowShopDate = true;
  m_isTopDiamond = m_isTopGlod = m_isTopMonthCards = false;
  m_bEnterDragon = m_bEnterShopVip = m_LightTempleEffects = false;
  m_isRedTip = true;
  ResetData();
  // Has to follow ResetData, which sets this flag to false; true is its value at declaration.
  m_isRedActivity = true;
  m_bResp = false;
  m_PointTran = {};
  m_BuyGetMoneyBack = nullptr;
  m_GetBuyDiamondNum = 0;
  m_ActivityingStyle = m_ActivityAllDayGetId = m_isFirstRecharge = 0;
  m_RengnXmlData.clear();
  m_ShopShowDate.clear();
  m_ShopClickDate.clear();
  m_Vip = Vip();
  m_isRedActivity_1 = false;
  m_Rengn = Rengn();
  m_LightTower = LightTower();
  subscribed_ = false;  // the broadcaster is reset with the engine in tests
}

// ---- tip boxes ----

void QVUISystem::ReplaceTip(engine::GameObject* tip) {
  // Keeps at most one tip box alive. The callers build the new box completely first, so when the
  // asset is missing the earlier box stays.
  for (auto& [key, obj] : TipObj)
    if (obj) engine::Destroy(obj.Get());
  TipObj.clear();
  TipObj[0] = tip;
}

namespace {
void ClickTo(engine::GameObject* go, uikit::UIEventListener::VoidDelegate fn) {
  qvui::OnClick(go, std::move(fn));
}
}  // namespace

void QVUISystem::SetTip(const std::string& text) {
  if (engine::GameObject* asset = engine::Resources::Load("Windows/QVTip")) {
    engine::GameObject* tip = InstantiateObject(asset, UIParent());
    if (tip) {
      if (auto* bgLabel = tip->Find("Bg1/Label"))
        if (auto* label = bgLabel->GetComponent<uikit::UILabel>()) label->set_text(text);
      AddTweenSprint("TweenScale", tip->FindChild("Bg1"), 0.2f);
      ClickTo(tip, [this](engine::GameObject* go) { OnClickCloseTip(go); });
      if (auto* yes = tip->Find("Bg1/Tips1/YesButton"))
        ClickTo(yes, [this](engine::GameObject* go) { OnClickCloseTip(go); });
      ReplaceTip(tip);
    }
  }
  QVUISystemRun* run = QVUISystemRun::Instance();
  // While m_bStar is set, showing a tip turns m_bScreenGo off and OnClickCloseTip turns it on
  // again.
  if (run->m_bStar) run->m_bScreenGo = false;
}

// tipWidth is the width of the text label, while width and height size the background sprite.
// Unlike SetTip, the whole box is scaled in, and a click on the box itself is the one way wired
// here to close it.
void QVUISystem::SetTipNew(const std::string& text, int tipWidth, int width, int height, bool withTitle) {
  if (engine::GameObject* asset = engine::Resources::Load("Windows/QVTipNew")) {
    engine::GameObject* tip = InstantiateObject(asset, UIParent());
    if (tip) {
      if (auto* bg = tip->FindChild("Bg"))
        if (auto* sprite = bg->GetComponent<uikit::UISprite>()) {
          sprite->width = width;
          sprite->height = height;
        }
      uikit::UILabel* tipLabel = nullptr;
      if (auto* t = tip->FindChild("Tip")) tipLabel = t->GetComponent<uikit::UILabel>();
      if (tipLabel) tipLabel->width = tipWidth;
      if (withTitle)
        if (auto* t = tip->FindChild("Title"))
          if (auto* title = t->GetComponent<uikit::UILabel>())
            title->set_text(uikit::Localization::Get("QVDRAGONCORRIDOR_TITLE_6"));
      if (tipLabel) tipLabel->set_text(text);
      AddTweenSprint("TweenScale", tip, 0.2f);
      ClickTo(tip, [this](engine::GameObject* go) { OnClickCloseTip(go); });
      ReplaceTip(tip);
    }
  }
  QVUISystemRun* run = QVUISystemRun::Instance();
  if (run->m_bStar) run->m_bScreenGo = false;
}

void QVUISystem::OnClickCloseTip(engine::GameObject* /*clicked*/) {
  for (auto& [key, obj] : TipObj)
    if (obj) engine::Destroy(obj.Get());
  TipObj.clear();
  QVUISystemRun* run = QVUISystemRun::Instance();
  if (run->m_bStar) run->m_bScreenGo = true;
}

// ---- textures and objects ----

void QVUISystem::SetTexture(uikit::UITexture* texture, const std::string& path, const std::string& name) {
  if (!texture) return;
  // The parts are joined without a separator, so the path must end in a slash: "Icons/" and "a"
  // look for "Resources/Icons/a.png" and store "Icons/a". When the file is missing the texture
  // name is emptied, so the previous picture is not kept.
  const std::string asset = path + name;
  // Texture resources are packaged as files under Resources/.
  const bool exists = engine::Resources::Locate("Resources/" + asset + ".png").has_value();
  texture->mainTexture = exists ? asset : std::string();
}

engine::GameObject* QVUISystem::GetResourcesObj(const std::string& path, engine::GameObject* parent) {
  return InstantiateObject(engine::Resources::Load(path), parent);
}

bool QVUISystem::IsSpriteName(const uikit::UIAtlas* atlas, std::string_view name) {
  if (!atlas) return false;
  for (const auto& s : atlas->spriteList)
    if (s.name == name) return true;
  return false;
}

// ---- texts ----

namespace {
// Returns at least one part, even for an empty text, and Pick relies on that when it falls back to
// front(). Neighbouring separators give empty parts: "a++b" becomes "a", "" and "b".
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

// Picks part `position` (from 1) when it is within the maximum and exists.
std::string Pick(const std::vector<std::string>& parts, int position, int maximum) {
  // The lower bound is tested before the cast, so a negative position cannot turn into a huge
  // index. For "a+b+c" with maximum 2, position 2 gives "b", while 0 and 3 both give "a".
  if (position >= 1 && position <= maximum && static_cast<size_t>(position) <= parts.size())
    return parts[static_cast<size_t>(position) - 1];
  return parts.front();
}

// Calls `unit(isWide)` once per UTF-16 unit of the UTF-8 text; a malformed
// byte counts as one wide unit.
template <class F>
void ForEachUtf16Unit(std::string_view s, F unit) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length: 110 means two bytes, 1110 three and
    // 11110 four. A stray continuation byte matches none of these and is taken alone.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text is taken byte by byte, so the loop never reads
    // past the end.
    if (i + len > s.size()) len = 1;
    if (len == 4) {
      unit(true);
      unit(true);  // a surrogate pair
    } else {
      unit(c >= 0x80);
    }
    i += len;
  }
}
}  // namespace

std::optional<std::string> QVUISystem::GetString(const std::optional<std::string>& text, int position, int maximum) {
  if (!text) return std::nullopt;
  return Pick(Split(*text, '+'), position, maximum);
}

std::optional<std::string> QVUISystem::GetStrings(const std::optional<std::string>& text, int position, int maximum,
                                                  char separator) {
  if (!text) return std::nullopt;
  std::vector<std::string> parts = Split(*text, separator);
  // A text without the separator gives "1" and not itself: "5" split at a comma returns "1", while
  // "5,7" at position 3 returns "5".
  if (parts.size() < 2) return std::string("1");
  return Pick(parts, position, maximum);
}

// Counts every unit outside ASCII, not just Chinese characters. One ASCII letter followed by a
// two-byte, a three-byte and a four-byte character gives 4 here and 1 from GetABCNumFromString.
int QVUISystem::GetHanNumFromString(std::string_view utf8) {
  int n = 0;
  ForEachUtf16Unit(utf8, [&](bool wide) { n += wide ? 1 : 0; });
  return n;
}

int QVUISystem::GetABCNumFromString(std::string_view utf8) {
  int n = 0;
  ForEachUtf16Unit(utf8, [&](bool wide) { n += wide ? 0 : 1; });
  return n;
}

QVDateTime QVUISystem::ToDateTime(int64_t milliseconds) { return QVServerTime::ToDateTime(milliseconds); }

// ---- recharge paths ----

bool QVUISystem::OpenRechargeGold(int64_t goldNeeded) {
  const int64_t gold = QVPlayerView::Get().Amount(QVCurrency::Gold);
  if (gold >= goldNeeded) return true;
  QVShopScreens::Get().OpenBuyGold();
  return false;
}

// Works like the gold check, but asks first and goes to the shop only when the player confirms.
// The false result comes back at once, without waiting for the answer.
bool QVUISystem::OpenRechargeDiamond(int64_t diamondsNeeded) {
  const int64_t crystal = QVPlayerView::Get().Amount(QVCurrency::Crystal);
  if (crystal >= diamondsNeeded) return true;
  using uikit::Localization;
  QVQueryWindow::ShowQueryWindow(Localization::Get("QVDRAGONCORRIDOR_TITLE_6"),
                                 Localization::Get("ACTIVITY_TITLE_23"), Localization::Get("CONFIRM"),
                                 Localization::Get("CANCEL"), [this] { GoToShopDiamond(); }, nullptr, false);
  return false;
}

void QVUISystem::GoToShopGold() {
  if (IsOpening("QVShop")) {
    QVShopScreens::Get().ShowShopGoldTab();
  } else if (QVPlayerView::Get().ShopClosed()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("FUNCTION_NOTOPEN"));
  } else {
    // Set before ShowUI because the shop manager's Init and Open run inside that call and could
    // not see a later change.
    m_isTopGlod = true;
    ShowUI("QVShop");
  }
}

void QVUISystem::GoToShopDiamond() {
  if (IsOpening("QVShop")) {
    QVShopScreens::Get().ShowShopDiamondTab();
  } else if (QVPlayerView::Get().ShopClosed()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("FUNCTION_NOTOPEN"));
  } else {
    m_isTopDiamond = true;
    ShowUI("QVShop");
  }
}

// The amount waits in a field until the player confirms. The action to run goes in
// m_BuyGetMoneyBack, which the caller sets separately before the confirmation.
void QVUISystem::GetBuyDiamond(int amount, const std::string& text) {
  m_GetBuyDiamondNum = amount;
  using uikit::Localization;
  QVQueryWindow::ShowQueryWindow(Localization::Get("QVDRAGONCORRIDOR_TITLE_6"), text, Localization::Get("CONFIRM"),
                                 Localization::Get("CANCEL"), [this] { GetBuyDiamondYes(); }, nullptr, false);
}

void QVUISystem::GetBuyDiamondYes() {
  // The action is taken out and the field cleared before it runs, so it runs at most once and may
  // itself store a new one. The explicit nullptr is needed because a moved-from std::function has
  // an unspecified value. When diamonds are short, the recharge question appears and the action is
  // dropped.
  BuyGetMoneyBack action = std::move(m_BuyGetMoneyBack);
  m_BuyGetMoneyBack = nullptr;
  if (OpenRechargeDiamond(m_GetBuyDiamondNum) && action) action();
}
