/*
 * Fills the mount list, shows the selected mount with a rider preview, and sends the forging and
 * ride requests. Start wires the taps and Init builds the entries; a short timer then selects the
 * first one just as a tap would. A selection is kept in a static handle per entry type and
 * broadcast, and the tab answers it with ShowPanel, which tears down the old view and preview and
 * builds new ones. Replies lead back to the same ShowPanel for the entry still selected. The
 * templates here also serve the cultivation tab.
 */
#include "client/city/qv_mount_panel.h"
#include "client/city/qv_mount_py_panel.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/battle/state/qv_game_utils.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_personality_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_common.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_entity_appearence.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using uikit::Localization;

constexpr const char* kOwner = "MountPanel";
constexpr const char* kContainer = "Characters/CharacterContainer";

using qvui::Part;
using QVMountShared::Gray;
using QVMountShared::Show;

// Unwraps a widget handle and passes its object to the shared Gray; an empty handle is ignored.
template <class T>
void Gray(const engine::Handle<T>& w, bool grey) {
  if (w) Gray(w->gameObject(), grey);
}

// An item without a local record gets an empty sprite name, so that a reused widget doesn't keep
// the icon it had before.
void ShowItemIcon(const engine::Handle<uikit::UISprite>& icon, int32_t itemId) {
  if (!icon) return;
  const auto* item = QVItemDataMgr::GetLocalItemInfo(itemId);
  icon->set_spriteName(item ? std::to_string(item->m_iconName) : std::string());
}

const LocalDataProto::QVPersonalityInfo& Table() { return QVPersonalityDataMgr::SharedInstance()->Data(); }

// The container becomes a child of the preview root, so Reset removes it together with the models.
void AddContainer(engine::GameObject* root) {
  engine::GameObject* prefab = engine::Resources::Load(kContainer);
  if (!prefab) return;  // no container in this build of the layouts
  engine::GameObject* go = engine::Instantiate(prefab, root);
  go->transform().localPosition = {};
  go->transform().localScale = engine::Vector3::one();
}

}  // namespace

// ---- shared ----

namespace QVMountShared {

// The result points into the personality table, which keeps ownership; entries hold such pointers
// without copying the row.
const LocalDataProto::QVMountInfo* MountByPetId(int32_t petId) {
  for (const auto& m : Table().m_MountList)
    if (m.m_petId == petId) return &m;
  return nullptr;
}

const LocalDataProto::QVMountConditionInfo* ConditionOf(const LocalDataProto::QVMountInfo& mount) {
  for (const auto& c : Table().m_MountConditionList)
    if (c.m_unlockConditionId == mount.m_mountCondition) return &c;
  return nullptr;
}

std::string Percent(float factor) { return fmt::format("{:.7g}%", factor * 100.0f); }

void ShowRideTip(int32_t id, int32_t before) {
  if (id >= 1) {
    if (const auto* m = MountByPetId(id))
      QVPopupWindow::ShowPopupWindow(Localization::Get("FUNCOLLECT_MOUNT_RIDETIP") + m->m_mountName +
                                     Localization::Get("VX"));
    // Returns even when the table has no such mount, so a ride reply can't fall through to the
    // notice about leaving one.
    return;
  }
  if (const auto* m = MountByPetId(before))
    QVPopupWindow::ShowPopupWindow(Localization::Get("FUNCOLLECT_MOUNT_CANCELTIP") + m->m_mountName +
                                   Localization::Get("FUNCOLLECT_MOUNT_STATE"));
}

void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void Gray(engine::GameObject* go, bool grey) {
  if (!go) return;
  if (grey)
    QVCommon::SetAllSpriteGray(go, std::nullopt);
  else
    QVCommon::ResetAllSpriteGray(go, std::nullopt);
}

// The children are gone when this returns, which lets callers refill the same parent straight
// away, as Init does with the grid.
void DestroyChildren(engine::GameObject* go) {
  if (!go) return;
  const std::vector<engine::GameObject*> kids = go->children();  // a copy: destroying edits the list
  for (engine::GameObject* child : kids) engine::DestroyImmediate(child);
}

namespace {
// Puts the trainer's model on the preview's mount, or directly under the root when there is no
// mount model. The mount handle in `p` must therefore be set first. If the trainer's model can't
// be made, m_mountPlayer is left as it was, so callers pass it in empty.
void Seat(engine::GameObject* root, Preview& p, const std::string& pose) {
  const std::string& model = QVPlayer::sharedInstance()->m_avatarName;
  QVEntityAppearence* rider = QVEntityAppearence::CreateAppearence(model);
  if (!rider) {
    engine::Debug::LogWarning(std::string(kOwner) + ": no trainer model \"" + model + "\" for the preview");
    return;
  }
  rider->set_AppearenceOwner(root);
  if (p.m_mountAvatar) {
    QVEntityAppearence::SetChildParent(rider->gameObject(), p.m_mountAvatar.Get(), {}, engine::Vector3::one(),
                                       engine::Quaternion::Euler({QVGameUtils::MountRatation.x,
                                                                  QVGameUtils::MountRatation.y,
                                                                  QVGameUtils::MountRatation.z}),
                                       QVGameUtils::MountPoint);
  } else {
    QVEntityAppearence::SetChildParent(rider->gameObject(), root, {}, engine::Vector3::one(), {}, "");
  }
  rider->PlayAnimation(pose, true);
  p.m_mountPlayer = rider;
}
}  // namespace

// A null root gives an empty preview. A missing mount model doesn't stop the rest: the rider and
// the container are still added.
Preview BuildPreview(engine::GameObject* root, int32_t petId, const std::string& pose) {
  Preview p;
  if (!root) return p;
  if (engine::GameObject* mount = QVAvatarMgr::SharedInstance()->CreateMountRidingAvatar(petId, root)) {
    mount->SetParent(root, false);
    mount->transform().localPosition = {};
    mount->transform().localScale = engine::Vector3::one();
    p.m_mountAvatar = mount;
  } else {
    engine::Debug::LogWarning(std::string(kOwner) + ": no model for mount creature " + std::to_string(petId));
  }
  Seat(root, p, pose);
  AddContainer(root);
  return p;
}

void CreateMountPlayer(engine::GameObject* root, Preview& preview, const std::string& pose) {
  if (QVEntityAppearence* old = preview.m_mountPlayer.Get()) engine::DestroyImmediate(old->gameObject());
  // Cleared before seating, so that a failed rebuild leaves an empty handle. The mount object
  // itself stays, and with it the angle the player has turned it to.
  preview.m_mountPlayer.Reset();
  Seat(root, preview, pose);
}

void TurnPreview(const Preview& preview, float dx) {
  engine::GameObject* mount = preview.m_mountAvatar.Get();
  if (!mount) return;
  engine::Vector3 e = mount->transform().localEulerAngles();
  // One degree for each unit of drag: from 90, a drag of 30 gives 60. The rider is a child of the
  // mount and turns with it; without a mount model nothing turns.
  e.y -= dx;
  mount->transform().SetLocalEulerAngles(e);
}

template <class T>
engine::GameObject* CreateTab(const char* asset, const char* owner, engine::GameObject* parent) {
  engine::GameObject* go = qvui::InstantiateUnder(asset, owner, parent);
  if (!go) return nullptr;
  // The asset may already carry the component; a second one would handle every tap and reply
  // twice.
  if (!go->GetComponent<T>()) go->AddComponent<T>();
  return go;
}

}  // namespace QVMountShared

// ---- what both tabs share ----

template <class Self>
void QVMountEntry<Self>::BindEntry() {
  // Called from the derived entry's Awake. The tap is bound to the entry's own object.
  engine::GameObject* r = gameObject();
  Icon = Part<uikit::UISprite>(r, "Icon");
  MountIconBg = Part<uikit::UISprite>(r, "MountIconBg");
  LbName = Part<uikit::UILabel>(r, "LbName");
  SelectObj = r->Find("SelectObj");
  qvui::OnClick(r, [this](engine::GameObject*) { CurItemClick(); });
}

// Besides the look this records isGray, by which MountPanel::Init splits the list. Widgets that
// only one entry type has, such as MountItem's Bg, are greyed by that type.
template <class Self>
void QVMountEntry<Self>::SetGray(bool grey) {
  Gray(Icon, grey);
  Gray(MountIconBg, grey);
  isGray = grey;
}

// Moves the selection mark from the previous entry to this one and tells the tab.
template <class Self>
void QVMountEntry<Self>::CurItemClick() {
  Self* self = static_cast<Self*>(this);
  // Tapping the selected entry again does nothing, so a refresh of the same entry has to call
  // ShowPanel itself, as SuccessCompound does.
  if (m_curMountItem.Get() == self) return;
  if (Self* prev = m_curMountItem.Get()) Show(prev->SelectObj, false);
  // Stored before the broadcast, so that listeners already find the new selection here. It is a
  // handle, so a selected entry that has been destroyed reads as null.
  m_curMountItem = self;
  Show(SelectObj, true);
  events::Messenger::Broadcast<Self*>(Self::kSelectedEvent, self);
}

template <class Entry>
void QVMountTab<Entry>::FindList() {
  engine::GameObject* r = gameObject();
  MountItemModel = r->Find("MountItemModel");
  MountGrid = Part<uikit::UIGrid>(r, "Scroll/MountGrid");
  AvataRoot = r->Find("AvataRoot");
  m_avatarCollider = r->Find("AvatarCollider");
  // The component goes on the template so that clones carry it; AddEntry relies on finding it
  // there.
  if (MountItemModel && !MountItemModel->GetComponent<Entry>()) MountItemModel->AddComponent<Entry>();
}

template <class Entry>
void QVMountTab<Entry>::OnTap(const engine::Handle<engine::GameObject>& go, std::function<void()> fn) {
  if (go) qvui::OnClick(go.Get(), [fn](engine::GameObject*) { fn(); });
}

template <class Entry>
void QVMountTab<Entry>::FollowSelection() {
  if (m_avatarCollider)
    uikit::UIEventListener::Get(m_avatarCollider.Get())->onDrag = [this](engine::GameObject*, uikit::Vector2 d) {
      AvatarOnDrag(d.x);
    };
  // Registered under `this`, the same key that OnDestroy uses to remove it.
  events::Messenger::AddListener<Entry*>(Entry::kSelectedEvent, this, [this](Entry* item) { ShowPanel(item); });
  // MountPanel::Init needs this to bring the ridden mount to the front, so this method runs before
  // it.
  m_curMountId = QVPlayer::sharedInstance()->GetMountPetId();
}

template <class Entry>
void QVMountTab<Entry>::OnEnable() {
  // A ride reply updates the ridden mount and then refreshes the view; a forging reply only
  // refreshes. The derived tab adds its own handlers before listening starts.
  m_replies
      .On<protocol::MountSC>(ProtocolId::E_MOUNT_1440,
                             [this](const protocol::MountSC& ride) {
                               TakeRide(ride);
                               SuccessCompoundSoon();
                             })
      .OnDone(ProtocolId::E_FORGING_EQUIPMENT_1141, [this] { SuccessCompoundSoon(); });
  DeclareReplies();
  m_replies.Listen(this);
  // On the first enable no preview exists and this is skipped. On a later one the mount's idle
  // animation is started again and the rider is made anew in its pose.
  if (engine::GameObject* mount = m_preview.m_mountAvatar.Get()) {
    QVModelUtils::PlayAnimation(mount, QVCharacterAnimName::MOUNT_IDLE, true);
    if (m_preview.m_mountPlayer) QVMountShared::CreateMountPlayer(AvataRoot.Get(), m_preview, Pose());
  }
}

template <class Entry>
void QVMountTab<Entry>::OnDisable() {
  // Ends what Listen began in OnEnable. The selection listener is separate and stays until the tab
  // is destroyed.
  m_replies.Stop();
}

template <class Entry>
void QVMountTab<Entry>::OnDestroy() {
  events::Messenger::RemoveListener<Entry*>(Entry::kSelectedEvent, this);
}

template <class Entry>
void QVMountTab<Entry>::ClearList() {
  // MountGrid must be set; MountPanel::Init checks it before calling. The objects and the handles
  // to them are dropped together.
  QVMountShared::DestroyChildren(MountGrid->gameObject());
  m_items.clear();
}

template <class Entry>
Entry* QVMountTab<Entry>::AddEntry() {
  engine::GameObject* go = engine::Instantiate(MountItemModel.Get(), MountGrid->gameObject());
  // The clone is switched on even if the layout keeps its template hidden.
  go->SetActive(true);
  return go->GetComponent<Entry>();
}

template <class Entry>
void QVMountTab<Entry>::SelectFirstSoon() {
  if (m_items.empty()) return;
  // A handle rather than a pointer, because the list may be rebuilt before the timer fires; a
  // destroyed entry is then skipped.
  engine::Handle<Entry> first = m_items.front();
  QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, [first] {
    if (Entry* m = first.Get()) m->CurItemClick();
  });
}

template <class Entry>
void QVMountTab<Entry>::TakeRide(const protocol::MountSC& ride) {
  // The notice needs the mount ridden until now, so it comes before the assignment. With 7 ridden
  // and a reply of 0, ShowRideTip(0, 7) names mount 7 as the one left, and m_curMountId then
  // becomes 0.
  QVMountShared::ShowRideTip(ride.mountingPetId, m_curMountId);
  m_curMountId = ride.mountingPetId;
}

template <class Entry>
void QVMountTab<Entry>::SuccessCompoundSoon() {
  // The tab may be destroyed within the delay, hence the handle. What gets redrawn is read from
  // the player and backpack data, not from the reply, so those must be up to date when the timer
  // fires.
  engine::Handle<QVMountTab> self(this);
  QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_2, 0.02f, [self] {
    if (QVMountTab* p = self.Get()) p->SuccessCompound();
  });
}

template <class Entry>
void QVMountTab<Entry>::SuccessCompound() {
  // Nothing is selected until the first entry has been picked, and a reply arriving before then
  // changes nothing on screen.
  Entry* item = Entry::m_curMountItem.Get();
  if (!item) return;
  ShowPanel(item);
  item->ItemActive();
}

template <class Entry>
void QVMountTab<Entry>::CancelRideBtnClick() {
  protocol::MountCS ask;
  // Leaving a mount is the same request as riding one, with 0 in place of a mount id.
  ask.mountId = 0;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_MOUNT_1440), ask, true);
}

// The template bodies are in this .cpp, so they exist only for the entry types named here. A new
// kind of entry needs its own pair of lines or it won't link.
template class QVMountEntry<MountItem>;
template class QVMountEntry<MountPyItem>;
template class QVMountTab<MountItem>;
template class QVMountTab<MountPyItem>;

// ---- debris slot ----

void MountDebrisItem::Awake() {
  Item = Part<uikit::UISprite>(gameObject(), "Item");
  LbNum = Part<uikit::UILabel>(gameObject(), "LbNum");
}

void MountDebrisItem::Init(int32_t itemId) {
  m_data = QVItemDataMgr::GetLocalItemInfo(itemId);
  ShowItemIcon(Item, itemId);
}

// Shows "3/5" in grey for 3 held of 5 needed; 5 of 5 is enough and keeps its colour.
void MountDebrisItem::SetNumOfCur(int32_t held, int32_t needed) {
  m_curNum = held;
  m_needNum = needed;
  if (LbNum) LbNum->set_text(std::to_string(held) + "/" + std::to_string(needed));
  m_gray = held < needed;
  Gray(gameObject(), m_gray);
}

// ---- list entry ----

void MountItem::Awake() {
  BindEntry();
  Bg = Part<uikit::UISprite>(gameObject(), "Bg");
  LbCurNum = Part<uikit::UILabel>(gameObject(), "LbCurNum");
}

// A mount without a condition row has no item to look for and counts as not owned.
bool MountItem::Owned() const {
  return m_unlockInfo && QVItemDataMgr::SharedInstance()->GetPbItemInfo(m_unlockInfo->m_itemId) != nullptr;
}

// Counts kinds, not pieces: holding 5, 0, 1 and 0 of the four materials gives 2. The amounts the
// recipe asks for play no part. Without a condition row or a recipe the result is 0.
int32_t MountItem::IsHaveNum() const {
  if (!m_unlockInfo) return 0;
  const auto& recipes = QVItemDataMgr::GetEquipmentForgingList();
  auto it = std::find_if(recipes.begin(), recipes.end(),
                         [&](const auto& f) { return f.m_equipmentId == m_unlockInfo->m_itemId; });
  if (it == recipes.end()) return 0;
  int32_t kinds = 0;
  for (const auto& m : it->m_matItemList)
    if (QVItemDataMgr::SharedInstance()->GetPbItemCount(m.m_id) > 0) ++kinds;
  return kinds;
}

void MountItem::Init(const LocalDataProto::QVMountInfo* mount, int32_t index) {
  if (!mount) return;
  m_QVMountInfo = mount;
  m_index = index;
  // The selection is static and may still name an entry of the list before. Once cleared, the
  // first selection in the new list goes through and is broadcast.
  m_curMountItem.Reset();
  if (LbName) LbName->set_text(mount->m_mountName);
  m_unlockInfo = QVMountShared::ConditionOf(*mount);
  if (m_unlockInfo) ShowItemIcon(Icon, m_unlockInfo->m_itemId);
  // The starting look: an owned mount is coloured with its debris count hidden, any other is grey
  // with the count shown.
  if (Owned())
    ItemActive();
  else
    SetItemGray();
  m_curHaveDebris = IsHaveNum();
  // With all four kinds held the entry is coloured even though the mount isn't owned, and it sorts
  // with the owned ones. ItemActive hides the count, so it is switched on again afterwards to show
  // "(4/4)". With three kinds the entry stays as it was set above.
  if (m_curHaveDebris > 3) {
    ItemActive();
    if (LbCurNum) LbCurNum->gameObject()->SetActive(true);
  }
  if (LbCurNum) LbCurNum->set_text("(" + std::to_string(m_curHaveDebris) + "/4)");
  // Icon shows the picture of the unlocking item, while this widget takes the mount's own.
  if (MountIconBg) MountIconBg->set_spriteName(mount->m_mountIcon);
}

void MountItem::SetItemGray() {
  SetGray(true);
  Gray(Bg, true);
  if (LbCurNum) LbCurNum->gameObject()->SetActive(true);
}

void MountItem::ItemActive() {
  SetGray(false);
  Gray(Bg, false);
  if (LbCurNum) LbCurNum->gameObject()->SetActive(false);
}

// ---- panel ----

engine::GameObject* MountPanel::Create(engine::GameObject* parent) {
  return QVMountShared::CreateTab<MountPanel>(kAsset, kOwner, parent);
}

void MountPanel::Awake() {
  FindList();
  engine::GameObject* r = gameObject();
  CombinePanel = r->Find("CombinePanel");
  CombineBtn = r->Find("CombinePanel/CombineBtn");
  RidePanel = r->Find("RidePanel");
  RideBtn = r->Find("RidePanel/RideBtn");
  CancelRideBtn = r->Find("RidePanel/CancelRideBtn");
  Tips = r->Find("Tips");
  LbTips = Part<uikit::UILabel>(r, "Tips/LbTips");
  LbSpeed = Part<uikit::UILabel>(r, "LbSpeed");
  LbYuguai = Part<uikit::UILabel>(r, "LbYuguai");
  // Slots are named 1, 2, 3 and so on, and the search ends at the first missing number: a layout
  // with 1, 2 and 4 yields two slots.
  for (int i = 1;; ++i) {
    engine::GameObject* chip = r->Find("CombinePanel/ChipItems/" + std::to_string(i));
    if (!chip) break;
    auto* slot = chip->GetComponent<MountDebrisItem>();
    ChipItems.emplace_back(slot ? slot : chip->AddComponent<MountDebrisItem>());
  }
  if (!MountGrid || !MountItemModel || !AvataRoot)
    engine::Debug::LogError(std::string(kOwner) + ": the layout lacks its list or preview root");
}

void MountPanel::Start() {
  OnTap(CombineBtn, [this] { CombineBtnClick(); });
  OnTap(RideBtn, [this] { RideBtnClick(); });
  OnTap(CancelRideBtn, [this] { CancelRideBtnClick(); });
  // Comes before Init, which needs the ridden mount's id and whose first selection needs the
  // listener in place.
  FollowSelection();
  m_started = true;
  Init();
}

// Turns a list position into an object name. Below 10 it is the number itself; above, a 9 scaled
// by the tens, plus the last digit: 12 gives 9 * 10 + 2 = "92" and 25 gives 9 * 100 + 5 = "905".
// Positions must stay below 90, beyond which 9 * power no longer fits an int.
std::string MountPanel::SortKey(int position) {
  if (position < 10) return std::to_string(position);
  int power = 1;
  for (int i = 0; i < position / 10; ++i) power *= 10;
  return std::to_string(9 * power + position % 10);
}

// Most debris kinds first. The sort is stable, so ties keep the table's order: counts 1, 3, 1, 2
// become 3, 2, 1, 1, with the two ones in their old order.
std::vector<MountItem*> MountPanel::Paixu(std::vector<MountItem*> list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const MountItem* a, const MountItem* b) { return a->m_curHaveDebris > b->m_curHaveDebris; });
  return list;
}

void MountPanel::Init() {
  if (!MountGrid || !MountItemModel) return;
  ClearList();
  // Coloured entries go to `front` in table order, grey ones to `rest`. An entry's Init must have
  // run first, since it decides isGray.
  std::vector<MountItem*> front, rest;
  const auto& mounts = Table().m_MountList;
  for (size_t i = 0; i < mounts.size(); ++i) {
    MountItem* item = AddEntry();
    item->Init(&mounts[i], static_cast<int32_t>(i));
    (item->isGray ? rest : front).push_back(item);
  }
  // An id of 0 means no mount is ridden. The rotation moves the ridden entry to the head and
  // shifts the ones before it by one: A, B, C with C ridden becomes C, A, B.
  auto ridden = std::find_if(front.begin(), front.end(),
                             [&](MountItem* m) { return m->m_QVMountInfo->m_petId == m_curMountId && m_curMountId != 0; });
  if (ridden != front.end()) std::rotate(front.begin(), ridden, ridden + 1);
  std::vector<MountItem*> order = front;
  for (MountItem* m : Paixu(rest)) order.push_back(m);
  for (size_t i = 0; i < order.size(); ++i) {
    // The entries were created in table order, so name and sibling index are rewritten to the
    // final order before the grid is laid out. m_items follows that order too, which makes the
    // ridden mount, if listed, the one selected first.
    order[i]->gameObject()->set_name(SortKey(static_cast<int>(i)));
    order[i]->gameObject()->SetSiblingIndex(static_cast<int>(i));
    m_items.emplace_back(order[i]);
  }
  MountGrid->Reposition();
  SelectFirstSoon();
}

// Brings the panel back to a blank state, so that ShowPanel only has to switch on what the new
// mount needs. The preview's handles are dropped along with the models they point to.
void MountPanel::Reset() {
  for (const auto* go : {&CombinePanel, &RidePanel, &CombineBtn, &RideBtn, &CancelRideBtn, &Tips}) Show(*go, false);
  QVMountShared::DestroyChildren(AvataRoot.Get());
  m_preview = {};
}

// Two mount items have a rider pose of their own; any other id, including the 0 that Pose passes
// without a condition row, gets the common idle.
std::string MountPanel::RiderPose(int32_t mountItemId) {
  if (mountItemId == 101000011) return QVCharacterAnimName::DOZMOTH_MOUNTS_IDLE;
  if (mountItemId == 101000017) return QVCharacterAnimName::TIDORCA_MOUNTS_IDLE;
  return QVCharacterAnimName::MOUNT_IDLE;
}

std::string MountPanel::Pose() const { return RiderPose(unlockInfo ? unlockInfo->m_itemId : 0); }

void MountPanel::ShowPanel(MountItem* item) {
  if (!item || !item->m_QVMountInfo) return;
  Reset();
  m_sending = false;
  const LocalDataProto::QVMountInfo& mount = *item->m_QVMountInfo;
  // Set before the preview is built, because Pose picks the rider's pose from it. CombineBtnClick
  // also takes the item to forge from here.
  unlockInfo = item->m_unlockInfo;
  if (LbSpeed) LbSpeed->set_text(QVMountShared::Percent(mount.m_moveArgs));
  // A factor of exactly 1 is shown as the "normal" text instead of "100%".
  if (LbYuguai)
    LbYuguai->set_text(mount.m_meetArgs == 1.0f ? Localization::Get("FUN_STATE_NORMAL")
                                                 : QVMountShared::Percent(mount.m_meetArgs));
  // Without a condition row the speed and encounter factors are shown, but no combine or ride view
  // and no preview.
  if (!unlockInfo) return;
  auto place = [](const engine::Handle<engine::GameObject>& go, engine::Vector3 p) {
    if (go) go->transform().localPosition = p;
  };
  // Ownership decides the view, not the entry's colour: a mount with all four debris kinds looks
  // active in the list but still opens the combine view until it is forged.
  if (item->Owned()) {
    Show(RidePanel, true);
    // Asks the player data rather than m_curMountId. Exactly one of the two buttons is shown.
    const bool riding = QVPlayer::sharedInstance()->GetMountPetId() == mount.m_petId;
    Show(CancelRideBtn, riding);
    Show(RideBtn, !riding);
    SetRideTips(mount);
    place(AvataRoot, {-360, -530, 0});
    place(m_avatarCollider, {-145, -77, 0});
  } else {
    Show(CombinePanel, true);
    Show(CombineBtn, true);
    InitChipItems(*unlockInfo);
    place(AvataRoot, {-440, -305, 0});
    place(m_avatarCollider, {-145, 12, 0});
  }
  m_preview = QVMountShared::BuildPreview(AvataRoot.Get(), mount.m_petId, Pose());
}

// Riding also calls for the creature itself; the notice appears when the player has no card of it.
// It is only a notice, and the ride button is left as it is.
void MountPanel::SetRideTips(const LocalDataProto::QVMountInfo& mount) {
  if (QVCharacterDataMgr::SharedInstance()->GetPbCardByPetId(mount.m_petId)) return;
  Show(Tips, true);
  if (LbTips) LbTips->set_text(Localization::Get("FUN_NEED_PET") + ":" + mount.m_mountName);
}

void MountPanel::InitChipItems(const LocalDataProto::QVMountConditionInfo& condition) {
  const auto& recipes = QVItemDataMgr::GetEquipmentForgingList();
  // The recipe is found by what it produces, the same lookup as in MountItem::IsHaveNum.
  auto it = std::find_if(recipes.begin(), recipes.end(),
                         [&](const auto& f) { return f.m_equipmentId == condition.m_itemId; });
  if (it == recipes.end()) return;
  const auto& mats = it->m_matItemList;
  if (mats.size() > ChipItems.size())
    engine::Debug::LogError(std::string(kOwner) + ": the recipe of item " + std::to_string(condition.m_itemId) + " has " +
                            std::to_string(mats.size()) + " materials for " + std::to_string(ChipItems.size()) +
                            " slots; the rest are not shown");
  for (size_t i = 0; i < mats.size() && i < ChipItems.size(); ++i) {
    MountDebrisItem* slot = ChipItems[i].Get();
    if (!slot) continue;
    slot->Init(mats[i].m_id);
    // Here the amounts do count, unlike in the list: holding 1 of 5 adds a kind to the entry's
    // "(n/4)", yet this slot shows "1/5" in grey.
    slot->SetNumOfCur(QVItemDataMgr::SharedInstance()->GetPbItemCount(mats[i].m_id), mats[i].m_amount);
  }
}

void MountPanel::CombineBtnClick() {
  if (!unlockInfo || m_sending) return;  // one request per showing until the answer
  m_sending = true;
  protocol::StartForgingCS ask;
  ask.itemId = unlockInfo->m_itemId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_FORGING_EQUIPMENT_1141), ask, true);
}

void MountPanel::RideBtnClick() {
  MountItem* item = MountItem::m_curMountItem.Get();
  if (!item || !item->m_QVMountInfo) return;
  protocol::MountCS ask;
  // The request carries the mount's id, while the reply and m_curMountId carry the id of its
  // creature; the two must not be mixed.
  ask.mountId = item->m_QVMountInfo->m_mountId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_MOUNT_1440), ask, true);
}

// Runs from OnEnable, before listening starts. ShowPanel clears m_sending as well, so picking
// another mount also frees the button.
void MountPanel::DeclareReplies() {
  // Any answer to a ride or a forging frees the buttons again.
  m_replies.Always(ProtocolId::E_MOUNT_1440, [this] { m_sending = false; })
      .Always(ProtocolId::E_FORGING_EQUIPMENT_1141, [this] { m_sending = false; });
}

// CreateTab is defined in this file too, so each panel type that uses it is named here. The
// cultivation panel's header is included above because its type must be complete at this point.
template engine::GameObject* QVMountShared::CreateTab<MountPanel>(const char*, const char*, engine::GameObject*);
template engine::GameObject* QVMountShared::CreateTab<MountPyPanel>(const char*, const char*, engine::GameObject*);
