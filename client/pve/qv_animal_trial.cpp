/*
 * Drives the animal trial screens: the trial window, the reward popup inside it and the rank
 * window. The trial window asks for the trial state, copies the reply into m_animaData and
 * rebuilds its creature list a frame later; the selection kept in m_selectObjId then goes into the
 * start request. The popup works on its own copy of the state and closes once it has sent an award
 * request, whose reply comes back to the trial window as a fresh state. The rank window fetches
 * two lists once and switches tabs from its stored copies.
 */
#include "client/pve/qv_animal_trial.h"

#include <algorithm>

#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/protocol/codec.h"
#include "client/battle/qv_battle_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/pve/qv_pve_widgets.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_layout.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using uikit::Localization;

constexpr const char* kRankOwner = "QVAnimalTrialRank";
constexpr const char* kTrialOwner = "MythicalAnimalTrial";
// SetDataUI lists only items whose local record has this m_type.
constexpr int32_t kTrialItemType = 31;

// Empty handles are skipped, so a child that the layout lacks does not stop the rest of a window
// from updating.
void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void SetLabel(engine::GameObject* root, const char* path, const std::string& text) { qvui::SetText(root, path, text); }

// A picture that cannot be loaded leaves the current texture in place and logs a warning.
void SetTexture(const engine::Handle<uikit::UITexture>& tex, const char* file) {
  if (!tex) return;
  if (auto picture = QVFileUtils::CreateTextureFromFile(file)) {
    tex->mainTexture = picture->name;
    tex->MakePixelPerfect();
  } else {
    engine::Debug::LogWarning(std::string("animal trial: no picture ") + file);
  }
}

// Handles can be empty when an object has already gone, so they are tested before Destroy.
// Clearing the map keeps the next rebuild from finding old entries.
void DestroyAll(QVUISystem::ObjectMap& map) {
  for (auto& [key, h] : map)
    if (h) engine::Destroy(h.Get());
  map.clear();
}

// The trial state as the windows keep it: the four values, the items replaced.
void CopyState(protocol::DogzTrialInfoSC& into, const protocol::DogzTrialInfoSC& from) {
  into.floor = from.floor;
  into.isCan = from.isCan;
  into.isGet = from.isGet;
  into.itemId = from.itemId;
  // The two states must be different objects, since clearing the target would otherwise empty the
  // source before the copy.
  into.items.clear();
  into.items.insert(into.items.end(), from.items.begin(), from.items.end());
}

// The reward button of the trial window sends type 0, the popup's get buttons 1 and its lock
// button 2. The answer under the same protocol id is handled by MythicalAnimalTrial, not by the
// popup.
void SendAwardRequest(int32_t type) {
  protocol::DogzTrialAwardCS msg;
  msg.type = type;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_DEVICE_ANIMAT_22012), msg, true);
}

}  // namespace

// ---- rank window ----

QVAnimalTrialRank* QVAnimalTrialRank::m_self = nullptr;

QVAnimalTrialRank* QVAnimalTrialRank::CreatWindow() {
  return qvui::OpenStackWindow<QVAnimalTrialRank>(kAsset, QVWindowID::E_WINDOW_ID_ANIMATESTRANK, kRankOwner);
}

void QVAnimalTrialRank::Awake() {
  m_self = this;
  engine::GameObject* r = gameObject();
  m_closeBtn = qvui::Child(r, "CloseBtn", kRankOwner);
  m_localBtn = qvui::Child(r, "LocalBtn", kRankOwner);
  m_wordBtn = qvui::Child(r, "WordBtn", kRankOwner);
  m_noDataTip = qvui::Child(r, "NoDataTip", kRankOwner);
  m_localRankData.type = m_localRankType;
  m_wordRankData.type = m_wordRankType;
}

void QVAnimalTrialRank::Start() {
  qvui::OnClick(m_closeBtn.Get(), [this] { OnClickCloseBtn(); });
  qvui::OnClick(m_localBtn.Get(), [this] { OnClickLocalBtn(); });
  qvui::OnClick(m_wordBtn.Get(), [this] { OnClickAllBtn(); });
  // Both lists are requested up front under one protocol id; OnRankResp tells the replies apart by
  // the type inside the list.
  for (int32_t type : {m_localRankType, m_wordRankType}) {
    protocol::RankInfoCS msg;
    msg.type = type;
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_DEVICE_ANIMAT_22009), msg, true);
  }
}

// The subscription has to be in place before the requests from Start are answered, since the lists
// are not requested again.
void QVAnimalTrialRank::OnEnable() {
  m_replies.On<protocol::RankInfoSC>(ProtocolId::E_DEVICE_ANIMAT_22009, [this](const protocol::RankInfoSC& msg) { OnRankResp(msg); })
      .Listen(this);
}
void QVAnimalTrialRank::OnDisable() { m_replies.Stop(); }
void QVAnimalTrialRank::OnDestroy() {
  // Only the window that is still registered clears the pointer, so an older one destroyed late
  // does not wipe out its successor.
  if (m_self == this) m_self = nullptr;
}

// The local list is drawn as soon as it arrives and makes tab 1 current. The all-server list is
// only stored, and is drawn when its tab is chosen.
void QVAnimalTrialRank::OnRankResp(const protocol::RankInfoSC& msg) {
  if (!msg.typeItems) {
    engine::Debug::LogError(std::string(kRankOwner) + ": a rank reply without a readable list");
    return;
  }
  // Works on a copy because the message is const and the own entry's rank may be rewritten below.
  protocol::RankingsOneTypeListInfo list = *msg.typeItems;
  if (list.type == m_localRankType) {
    m_localRankData = list;
    SetRankData(m_localRankData);
    m_nowRankType = 1;
  } else if (list.type == m_wordRankType) {
    // The own entry's all-server rank: the last later record that is the same player.
    auto& items = list.rankingItems;
    if (!items.empty()) {
      // Record 0 is the player's own entry. It starts as unranked and takes a rank only from a
      // match further down; with one match at ranking 12 it becomes 12, with none it stays 0.
      items[0].ranking = 0;
      const protocol::PlayerInfo own = items[0].pinfo ? *items[0].pinfo : protocol::PlayerInfo();
      for (size_t i = 1; i < items.size(); ++i) {
        const protocol::PlayerInfo p = items[i].pinfo ? *items[i].pinfo : protocol::PlayerInfo();
        // No player id is compared: name, level, icon and VIP level must all agree. The loop runs
        // on after a match, so a later one overrides it.
        if (p.name == own.name && p.lv == own.lv && p.iconUrl == own.iconUrl && p.vipLv == own.vipLv)
          items[0].ranking = items[i].ranking;
      }
    }
    m_wordRankData = list;
  }
}

// Rebuilds the whole list from the given data. The first record becomes a fixed row directly under
// Body, and the others go into the grid of a new scroll view.
void QVAnimalTrialRank::SetRankData(const protocol::RankingsOneTypeListInfo& list) {
  DestroyAll(m_DicObjIcon);
  // The own row does not hang under the scroll view, so it is tracked in a map of its own and has
  // to be destroyed separately.
  DestroyAll(m_DicObjIcon1);
  engine::GameObject* body = gameObject()->FindChild("Body");
  if (!body) {
    engine::Debug::LogError(std::string(kRankOwner) + ": no Body in the layout");
    return;
  }
  engine::GameObject* view = QVUISystem::Instance()->AddScrollView(1, body, {-30, -152, 0}, {0, -1, 1038, 328}, {0, 96, 0},
                                                                   1, 70, 130, m_DicObjIcon, 0);
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  const engine::GameObject* asset = engine::Resources::Load(kRowAsset);
  for (size_t i = 0; i < list.rankingItems.size(); ++i) {
    const protocol::RankingsItem& rec = list.rankingItems[i];
    engine::GameObject* row = asset ? QVUISystem::InstantiateObject(asset, i == 0 ? body : grid) : nullptr;
    if (!row) {
      engine::Debug::LogError(std::string(kRankOwner) + ": cannot make a rank row");
      break;
    }
    // Names follow the record index, not the rank: the own row is "1" and the first grid row "2".
    row->set_name(std::to_string(i + 1));
    if (i == 0) {
      row->transform().localPosition = {-30, 75, 0};
      m_DicObjIcon1[0] = row;
    }
    // A 0 shows as unranked in both tabs.
    SetLabel(row, "No", rec.ranking == 0 ? Localization::Get("ACTIVITY_TITLE_512") : std::to_string(rec.ranking));
    const protocol::PlayerInfo p = rec.pinfo ? *rec.pinfo : protocol::PlayerInfo();
    if (engine::GameObject* icon = row->Find("Icon/Sprite"))
      if (auto* sprite = icon->GetComponent<uikit::UISprite>()) {
        sprite->set_spriteName(p.iconUrl.value_or(""));
        sprite->MakePixelPerfect();
      }
    // Player names are free text, so markup in them is escaped to be shown as typed instead of
    // being interpreted by the label.
    SetLabel(row, "Name", uikit::EscapeMarkup(p.name.value_or("")));
    SetLabel(row, "Lv", std::to_string(p.lv));
    SetLabel(row, "Gx", Localization::Format("ACTIVITY_TITLE_726", rec.rankScore));
  }
  // The grid is laid out once, after its rows exist.
  if (grid)
    if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
  Show(m_noDataTip, list.rankingItems.empty());
}

// Redraws even if the tab is already current, unlike the click handlers. A tab value other than 1
// selects the all-server list.
void QVAnimalTrialRank::SetWebData(int32_t tab) {
  SetRankData(tab == 1 ? m_localRankData : m_wordRankData);
  m_nowRankType = tab;
}

void QVAnimalTrialRank::OnClickLocalBtn() {
  // A click on the tab already shown is ignored, which avoids tearing down and rebuilding its
  // rows.
  if (m_nowRankType == 1) return;
  SetRankData(m_localRankData);
  m_nowRankType = 1;
}

void QVAnimalTrialRank::OnClickAllBtn() {
  if (m_nowRankType == 2) return;
  SetRankData(m_wordRankData);
  m_nowRankType = 2;
}

void QVAnimalTrialRank::OnClickCloseBtn() { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_ANIMATESTRANK); }

// ---- reward window ----

QVAnimalTrialReward* QVAnimalTrialReward::CreatWindow(const protocol::DogzTrialInfoSC& state, engine::GameObject* parent) {
  engine::GameObject* go = QVUISystem::GetResourcesObj(kAsset, parent);
  if (!go) {
    engine::Debug::LogError(std::string(kTrialOwner) + ": missing window asset \"" + kAsset + "\"");
    return nullptr;
  }
  // SetDataUI searches for exactly this name to see whether a popup is already open, so the two
  // strings must stay the same.
  go->set_name("QVAnimaReWard");
  auto* w = go->GetComponent<QVAnimalTrialReward>();
  // The asset may already carry the component; it is added only if it does not.
  if (!w) w = go->AddComponent<QVAnimalTrialReward>();
  // Filling the popup uses the handles that Awake looks up, so Awake has to come first.
  w->SetLocalData(state);
  return w;
}

void QVAnimalTrialReward::Awake() {
  engine::GameObject* r = gameObject();
  auto c = [r](const char* path) { return engine::Handle<engine::GameObject>(qvui::Child(r, path, kTrialOwner)); };
  m_getRewardWindow = c("GetReward");
  m_lookRewardWindow = c("LookReward");
  m_twoItems = c("GetReward/Two");
  m_oneItems = c("GetReward/One");
  m_twoLookReward = c("GetReward/Two/LookBtn");
  m_oneLookReward = c("GetReward/One/LookBtn");
  m_closeLookWindow = c("LookReward/CloseBtn");
  m_twoGetReward = c("GetReward/Two/GetBtn");
  m_oneGetReward = c("GetReward/One/GetBtn");
  m_twoLvLock = c("GetReward/Two/LockBtn");
  m_twoLvItem = c("GetReward/Two/Item");
  m_twoRewardLvNum = qvui::Part<uikit::UILabel>(r, "GetReward/Two/LvNum", kTrialOwner);
  m_oneRewardLvNum = qvui::Part<uikit::UILabel>(r, "GetReward/One/LvNum", kTrialOwner);
  m_bg = qvui::Part<uikit::UITexture>(r, "Bg", kTrialOwner);
  SetTexture(m_bg, "animal_bg01.png");
  Show(m_lookRewardWindow, false);
  // The two layouts have their own look and get buttons but share the handlers, because
  // SetLocalData shows just one layout at a time.
  qvui::OnClick(m_twoLookReward.Get(), [this] { OnClicLookRewardButton(); });
  qvui::OnClick(m_oneLookReward.Get(), [this] { OnClicLookRewardButton(); });
  qvui::OnClick(m_closeLookWindow.Get(), [this] { OnClicCloseLookButton(); });
  qvui::OnClick(m_twoGetReward.Get(), [this] { OnClicGetRewardButton(); });
  qvui::OnClick(m_oneGetReward.Get(), [this] { OnClicGetRewardButton(); });
  qvui::OnClick(m_twoLvLock.Get(), [this] { OnClicLvLockButton(); });
}

void QVAnimalTrialReward::SetLocalData(const protocol::DogzTrialInfoSC& state) {
  CopyState(m_rewardData, state);
  // A nonzero itemId selects the layout with the extra item and the lock button; zero selects the
  // plain one.
  const bool two = m_rewardData.itemId != 0;
  Show(m_twoItems, two);
  Show(m_oneItems, !two);
  if (two && m_twoLvItem) {
    auto* slot = m_twoLvItem->GetComponent<QVRegnRun>();
    if (!slot) slot = m_twoLvItem->AddComponent<QVRegnRun>();
    slot->Create(m_rewardData.itemId);
    // The state gives no count for this item, so the amount label is hidden if the icon has one.
    if (engine::GameObject* amount = m_twoLvItem->Find("UIItemIconSet(Clone)/AmountLabel")) amount->SetActive(false);
  }
  const std::string floor = std::to_string(m_rewardData.floor);
  if (m_twoRewardLvNum) m_twoRewardLvNum->set_text(floor);
  if (m_oneRewardLvNum) m_oneRewardLvNum->set_text(floor);
  SetRewardList();
}

void QVAnimalTrialReward::SetRewardList() {
  // The old view goes first, so that filling the popup again does not leave two lists on top of
  // each other.
  DestroyAll(m_DicScroll);
  if (!m_lookRewardWindow) return;
  engine::GameObject* view = QVUISystem::Instance()->AddScrollView(1, m_lookRewardWindow.Get(), {0, -20, 0}, {0, 14, 650, 222},
                                                                   {0, 60, 0}, 6, 100, 100, m_DicScroll, 0);
  if (!view) return;
  if (auto* panel = view->GetComponent<uikit::UIPanel>()) panel->depth = 151;
  engine::GameObject* grid = view->FindChild("Grid");
  for (const auto& item : m_rewardData.items) {
    engine::GameObject* icon = qvui::InstantiateAsset("Windows/QVItemIcon", kTrialOwner, grid);
    if (!icon) break;
    icon->transform().localScale = {0.9f, 0.9f, 1};
    if (auto* slot = icon->GetComponent<QVRegnRun>()) slot->Create(item.itemId);
    SetLabel(icon, "UIItemIconSet(Clone)/AmountLabel", std::to_string(item.itemCount));
  }
  if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
}

// The look panel and the get panel are switched in opposite directions, so one replaces the other;
// the close handler reverses this.
void QVAnimalTrialReward::OnClicLookRewardButton() {
  Show(m_lookRewardWindow, true);
  Show(m_getRewardWindow, false);
}

void QVAnimalTrialReward::OnClicCloseLookButton() {
  Show(m_lookRewardWindow, false);
  Show(m_getRewardWindow, true);
}

// Sends at most one award request per popup. The popup goes away without waiting for the reply,
// and the flag stops a second click that arrives before the object is gone.
void QVAnimalTrialReward::SendAward(int32_t type) {
  if (m_sent) return;
  m_sent = true;
  SendAwardRequest(type);
  engine::Destroy(gameObject());
}

void QVAnimalTrialReward::OnClicGetRewardButton() { SendAward(1); }
void QVAnimalTrialReward::OnClicLvLockButton() { SendAward(2); }

// ---- trial window ----

MythicalAnimalTrial* MythicalAnimalTrial::m_self = nullptr;

MythicalAnimalTrial* MythicalAnimalTrial::CreatWindow() {
  auto* w = qvui::OpenStackWindow<MythicalAnimalTrial>(kAsset, QVWindowID::E_WINDOW_ID_ANIMATEST, kTrialOwner);
  if (w) SetTexture(w->m_animaTestBg, "animal_bg02.png");
  return w;
}

void MythicalAnimalTrial::Awake() {
  m_self = this;
  engine::GameObject* r = gameObject();
  auto c = [r](const char* path) { return engine::Handle<engine::GameObject>(qvui::Child(r, path, kTrialOwner)); };
  m_ruleBtn = c("RuleBtn");
  m_ruleWindow = c("RuleWindow");
  m_ruleCloseBtn = c("RuleWindow/CloseBtn");
  m_CloseBtn = c("CloseBtn");
  m_noAnimaItem = c("NoAnimaItem");
  m_goAnima = c("GoBtn");
  m_rankBtn = c("RankBtn");
  m_ChangeFormation = c("ChangeBtn");
  m_getRewardBtn = c("RewardBtn");
  m_rewardWindowTran = c("RewardRoot");
  m_animaTestBg = qvui::Part<uikit::UITexture>(r, "Bg", kTrialOwner);
}

void MythicalAnimalTrial::Start() {
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_DEVICE_ANIMAT_22008), protocol::DogzTrialInfoCS(), true);
  qvui::OnClick(m_ruleBtn.Get(), [this] { OnClicRuleButton(); });
  qvui::OnClick(m_ruleCloseBtn.Get(), [this] { OnClicCloseRuleButton(); });
  qvui::OnClick(m_CloseBtn.Get(), [this] { OnClicCloseUIButton(); });
  qvui::OnClick(m_goAnima.Get(), [this] { OnClicGoButton(); });
  qvui::OnClick(m_rankBtn.Get(), [this] { OnClicRankButton(); });
  qvui::OnClick(m_ChangeFormation.Get(), [this] { OnClicChangeButton(); });
  qvui::OnClick(m_getRewardBtn.Get(), [this] { OnClicRewardButton(); });
  // This listener lives from Start to OnDestroy, not from enable to disable like m_replies, so a
  // team change is also received while the window is disabled.
  events::Messenger::AddListener(QVMacro::CAST_GOGAME_ANIMAT_FORMATION, this, &MythicalAnimalTrial::BackChangeTeamData);
}

void MythicalAnimalTrial::OnEnable() {
  // The generic lambda picks the OnAnimatResp overload by message type. State and award replies
  // carry the same type and so end in the same refresh.
  auto resp = [this](const auto& msg) { OnAnimatResp(msg); };
  // The flag is read inside a lambda, so its value is taken when the condition is evaluated and
  // not when the window subscribes.
  m_replies.When([] { return QVUISystem::Instance()->m_bResp; })
      .On<protocol::DogzTrialInfoSC>(ProtocolId::E_DEVICE_ANIMAT_22008, resp)
      .On<protocol::DogzTrialInfoSC>(ProtocolId::E_DEVICE_ANIMAT_22012, resp)
      .On<protocol::DogzTrialStartBattleSC>(ProtocolId::E_DEVICE_ANIMAT_22010, resp)
      .Listen(this);
  // Set when a battle was started from here. The state is asked for again on the next enable,
  // because it may have changed in battle; the flag is reset so that later enables do not repeat
  // the request.
  if (m_isGoAnimal) {
    m_isGoAnimal = false;
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_DEVICE_ANIMAT_22008), protocol::DogzTrialInfoCS(), true);
  }
}

void MythicalAnimalTrial::OnAnimatResp(const protocol::DogzTrialInfoSC& msg) {
  CopyState(m_animaData, msg);
  SetWebData();
}

void MythicalAnimalTrial::OnAnimatResp(const protocol::DogzTrialStartBattleSC& msg) {
  // The flag and the floor are stored before the battle is launched, so both are in place whatever
  // the launch does to this window.
  m_isGoAnimal = true;
  QVUIDataMgr::Instance()->animalTrialFloor() = msg.floor;
  QVBattleManager::OnMythicalAnimalBattle(msg);
}

void MythicalAnimalTrial::OnDisable() { m_replies.Stop(); }

void MythicalAnimalTrial::OnDestroy() {
  events::Messenger::RemoveListener(QVMacro::CAST_GOGAME_ANIMAT_FORMATION, this, &MythicalAnimalTrial::BackChangeTeamData);
  if (m_self == this) m_self = nullptr;
}

void MythicalAnimalTrial::SetWebData() {
  // Stopping a pending rebuild means that two replies in quick succession do not build the list
  // twice.
  StopCoroutine("SetDataUI");
  StartCoroutine("SetDataUI", SetDataUI());
}

engine::Routine MythicalAnimalTrial::SetDataUI() {
  // m_animaData is read only after this wait, so the rebuild uses the newest state stored by then.
  co_await engine::NextFrame();
  // isCan decides between the two buttons: the go button shows while it is false, the reward
  // button while it is true.
  Show(m_goAnima, !m_animaData.isCan);
  Show(m_getRewardBtn, m_animaData.isCan);
  if (m_animaData.isGet && m_rewardWindowTran && !m_rewardWindowTran->FindChild("QVAnimaReWard"))
    QVAnimalTrialReward::CreatWindow(m_animaData, m_rewardWindowTran.Get());

  // The list keeps its scroll position across rebuilds.
  engine::Vector3 position{296, -41, 0};
  // These starting values apply to the first build; later builds take them over from the old view.
  uikit::Vector2 clipOffset{0, 0};
  engine::Vector3 gridPosition{0, 110, 0};
  // Key 0 holds the scroll view of the previous build, if there was one.
  if (auto it = m_DicScroll.find(0); it != m_DicScroll.end() && it->second) {
    engine::GameObject* old = it->second.Get();
    position = old->transform().localPosition;
    if (auto* panel = old->GetComponent<uikit::UIPanel>()) clipOffset = panel->clipOffset;
    if (engine::GameObject* g = old->FindChild("Grid")) gridPosition = g->transform().localPosition;
    // Detaching takes the old view out of the window at once, even if its destruction happens
    // later.
    old->SetParent(nullptr);
    engine::Destroy(old);
  }
  m_DicScroll.clear();
  // The entries hang under the old view's grid and go with it, so only the map has to be emptied
  // here.
  m_DicObj.clear();
  engine::GameObject* view = QVUISystem::Instance()->AddScrollView(1, gameObject(), position, {0, 0, 400, 320}, gridPosition,
                                                                   3, 110, 120, m_DicScroll, 0);
  // The view's position and the clip offset belong together: restoring just one would shift the
  // visible area against the list.
  if (auto* panel = view ? view->GetComponent<uikit::UIPanel>() : nullptr) panel->clipOffset = clipOffset;
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;

  struct Trial {
    int32_t id, quality, count;
    std::string name;
  };
  std::vector<Trial> trials;
  for (const auto& entry : QVItemDataMgr::SharedInstance()->GetPbItemList()) {
    // Empty entries and ids without a local record are passed over.
    const auto* info = entry ? QVItemDataMgr::GetLocalItemInfo(entry->itemId) : nullptr;
    if (info && info->m_type == kTrialItemType) trials.push_back({entry->itemId, info->m_qulity, entry->itemCount, info->m_name});
  }
  // Lowest quality comes first, and equal quality is ordered by id. Ids 5, 9 and 4 with qualities
  // 2, 1 and 1 are listed as 4, 9, 5.
  std::stable_sort(trials.begin(), trials.end(),
                   [](const Trial& a, const Trial& b) { return a.quality != b.quality ? a.quality < b.quality : a.id < b.id; });
  engine::GameObject* choice = nullptr;
  for (const Trial& t : trials) {
    engine::GameObject* e = grid ? qvui::InstantiateAsset(kEntryAsset, kTrialOwner, grid) : nullptr;
    if (!e) break;
    e->set_name(std::to_string(t.id));
    if (engine::GameObject* item = e->FindChild("Item")) {
      auto* slot = item->GetComponent<QVRegnRun>();
      if (!slot) slot = item->AddComponent<QVRegnRun>();
      slot->Create(t.id);
      if (item->Find("UIItemIconSet(Clone)")) SetLabel(item, "UIItemIconSet(Clone)/AmountLabel", std::to_string(t.count));
    }
    SetLabel(e, "Id", std::to_string(t.id));
    SetLabel(e, "NameAnimat", t.name);
    // Markers start switched off, because OnClicItemButton treats an active one as already
    // selected and returns.
    if (engine::GameObject* select = e->FindChild("Select")) select->SetActive(false);
    // The click handler accepts only ids found in this map, so the entry is stored before choice
    // is passed to it.
    m_DicObj[t.id] = e;
    // A handle is captured rather than the pointer, so that a click arriving after the entry was
    // destroyed does nothing.
    qvui::OnClick(e, [this, h = engine::Handle<engine::GameObject>(e)] {
      if (h) OnClicItemButton(h.Get());
    });
    // The first entry is the fallback, and the earlier selection replaces it if still listed. With
    // 4, 9, 5 and a selection of 9 the choice is 9; with a selection of 7 it is 4.
    if (!choice || t.id == m_selectObjId) choice = e;
  }
  if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
  if (choice) OnClicItemButton(choice);
  // Without creatures the selection must be dropped, or the go button would offer one that is no
  // longer listed.
  if (trials.empty()) m_selectObjId = 0;
  Show(m_noAnimaItem, trials.empty());
}

// Moves the selection to the given entry, both for real clicks and for the automatic choice after
// a rebuild. The id is read back from the entry's own label, so that label has to hold the plain
// number.
void MythicalAnimalTrial::OnClicItemButton(engine::GameObject* entry) {
  engine::GameObject* idLabel = entry ? entry->FindChild("Id") : nullptr;
  auto* label = idLabel ? idLabel->GetComponent<uikit::UILabel>() : nullptr;
  if (!label) return;
  const int32_t id = std::atoi(label->text().c_str());
  if (auto it = m_DicObj.find(id); it == m_DicObj.end() || !it->second) return;
  engine::GameObject* select = entry->FindChild("Select");
  if (!select || select->activeSelf()) return;
  select->SetActive(true);
  // After a rebuild the kept selection gets its marker back and stops here. Going on would look up
  // the same entry as the old one and switch the marker off again.
  if (id == m_selectObjId) return;
  // The old entry may be missing after a rebuild, so it is looked up again before its marker is
  // cleared.
  if (m_selectObjId != 0)
    if (auto it = m_DicObj.find(m_selectObjId); it != m_DicObj.end() && it->second)
      if (engine::GameObject* old = it->second->FindChild("Select")) old->SetActive(false);
  m_selectObjId = id;
}

void MythicalAnimalTrial::OnClicGoButton() {
  // Zero stands for no selection, so a message is shown and nothing is sent.
  if (m_selectObjId == 0) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_727"));
    return;
  }
  const auto* info = QVItemDataMgr::GetLocalItemInfo(m_selectObjId);
  // The start request is sent only from the confirm callback; cancel does nothing. A missing local
  // record just leaves the name empty in the question.
  QVQueryWindow::ShowQueryWindow(Localization::Get("QVDRAGONCORRIDOR_TITLE_6"),
                                 Localization::Format("ACTIVITY_TITLE_718", info ? info->m_name : std::string()),
                                 Localization::Get("CONFIRM"), Localization::Get("CANCEL"), [this] { GoAnima(); }, [] {});
}

void MythicalAnimalTrial::GoAnima() {
  // Only owned creatures of the team text go in; none left stops the start.
  protocol::DogzTrialStartBattleCS msg;
  msg.itemId = m_selectObjId;
  // petIs and fights are filled in the same pass, so they have equal length and matching order.
  // Empty slots add to neither.
  for (const auto& slot : QVUIDataMgr::Instance()->GetCardsAnimat()) {
    if (!slot) continue;
    msg.petIs.push_back(slot->id);
    protocol::CardFightingCapacity power;
    power.cardId = slot->id;
    power.fightingCapacity = QVCharacterDataMgr::SharedInstance()->GetCombatPowerValue(slot->id);
    msg.fights.push_back(power);
  }
  if (msg.petIs.empty()) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_320"));
    return;
  }
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_DEVICE_ANIMAT_22010), msg, true);
}

void MythicalAnimalTrial::OnClicRankButton() { QVAnimalTrialRank::CreatWindow(); }

// Opens the team screen for the same formation type that BackChangeTeamData later sends to the
// server.
void MythicalAnimalTrial::OnClicChangeButton() {
  QVEnterGameUIMgr::OpenGoGameUI(GOGAME_DEFEND, GOGAMEOPEN_YES, FORMATION_PVP_ANIMAT, std::nullopt);
}

// The popup is not opened here. The reply updates the state, and SetDataUI opens it if isGet is
// set.
void MythicalAnimalTrial::OnClicRewardButton() { SendAwardRequest(0); }
void MythicalAnimalTrial::OnClicRuleButton() { Show(m_ruleWindow, true); }
void MythicalAnimalTrial::OnClicCloseRuleButton() { Show(m_ruleWindow, false); }
void MythicalAnimalTrial::OnClicCloseUIButton() { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_ANIMATEST); }

// Sends the new team text unchanged as a single formation; this window does not subscribe to a
// reply for it.
void MythicalAnimalTrial::BackChangeTeamData(const std::string& team) {
  protocol::UpdateFormationCS msg;
  protocol::Formation f;
  f.type = FORMATION_PVP_ANIMAT;
  f.info = team;
  msg.formations.push_back(f);
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_UPDATE_FORMATION_1502), msg, true);
}
