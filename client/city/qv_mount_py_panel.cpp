/*
 * Shows the mount training tab: a list of mounts, the selected one's preview, stage and upgrade
 * cost, and a window that sums the bonuses. Start asks the server for the owned mounts; the reply
 * is stored in m_canRideMountId and builds the list, whose entries copy their current and next
 * step rows. Selecting an entry makes it the shared m_curMountItem and redraws the panel from
 * those copies. An upgrade answer changes the entry and the stored list together, and a creature
 * list reply triggers the check for a changed team power.
 */
#include "client/city/qv_mount_py_panel.h"

#include <algorithm>

#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_personality_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_common.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using uikit::Localization;
using Step = LocalDataProto::QVMountUpgradeConditionsInfo;

constexpr const char* kOwner = "MountPyPanel";

using qvui::Part;
using QVMountShared::Show;

const LocalDataProto::QVPersonalityInfo& Table() { return QVPersonalityDataMgr::SharedInstance()->Data(); }

// The first step row of the path with that order, or none.
const Step* StepOf(int32_t path, int32_t order) {
  // The path is a mount's m_upgradeConditions, not its id. Null also carries meaning for callers:
  // an order past the last row tells them that the top level is reached.
  for (const auto& s : Table().m_QVMountUpgradeConditionsInfo)
    if (s.m_mountId == path && s.m_upgradeOrder == order) return &s;
  return nullptr;
}

std::string Kind(int32_t kind) { return Localization::Get("PERSON_" + std::to_string(kind)); }

int32_t PvePower() { return QVTeamsData::SharedInstance()->GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE); }

}  // namespace

// ---- list entry ----

void MountPyItem::Awake() {
  BindEntry();
  engine::GameObject* r = gameObject();
  LbMoveSpeed = Part<uikit::UILabel>(r, "LbMoveSpeed");
  LbType = Part<uikit::UILabel>(r, "LbType");
  NullBg = r->Find("NullBg");
}

void MountPyItem::Init(const LocalDataProto::QVMountInfo* mount, const std::optional<protocol::Mount>& owned) {
  if (!mount) return;
  m_QVMountInfo = mount;
  // Clears the selection shared by the entries, not something of this one alone. A caller that
  // needs the selected entry must fetch it before Init and select again afterwards, as
  // UpgradeAction does.
  m_curMountItem.Reset();
  m_isHave = owned.has_value();
  // A level of 0 is normal for an owned mount and gets no lookup; a level of 1 or more without a
  // row is logged and treated like level 0.
  const Step* cur = owned && owned->level >= 1 ? StepOf(mount->m_upgradeConditions, owned->level) : nullptr;
  if (owned && owned->level >= 1 && !cur)
    engine::Debug::LogWarning(std::string(kOwner) + ": mount " + std::to_string(mount->m_mountId) + " has no row for level " +
                              std::to_string(owned->level) + "; shown as level 0");
  if (cur) {
    m_curConditionData = *cur;
  } else {
    // Stands in for the missing row. Its m_mountId takes the path, not the mount's id, because
    // SetAddPoints compares it with the path of the step rows to find the labels.
    m_curConditionData = Step{};
    m_curConditionData.m_mountId = mount->m_upgradeConditions;
    m_curConditionData.m_correspondingOrder = Localization::Get("NEW_MOUNT_ZERO_LEAVE");
    m_curConditionData.m_upgradeOrder = 0;
    m_curConditionData.m_attribute = mount->m_addType;
  }
  NameStr = m_curConditionData.m_correspondingOrder;
  // Level 0 looks for order 1, level 3 for order 4. If there is no such row, m_nextConditionData
  // stays empty, which SetUpCondition reads as the top level.
  const Step* next = StepOf(mount->m_upgradeConditions, m_curConditionData.m_upgradeOrder + 1);
  m_nextConditionData = next ? std::optional<Step>(*next) : std::nullopt;
  // Name and rank are escaped, so that square brackets in them are not read as colour tags. The
  // colour closes before the rank and opens again after it, so in Tide Glider(Rank 1) just Rank 1
  // is left uncoloured.
  if (LbName)
    LbName->set_text("[00507b]" + uikit::EscapeMarkup(mount->m_mountName) + "([-]" +
                     uikit::EscapeMarkup(m_curConditionData.m_correspondingOrder) + "[00507b])[-]");
  if (LbMoveSpeed) LbMoveSpeed->set_text(QVMountShared::Percent(mount->m_moveArgs));
  if (LbType) LbType->set_text(Kind(mount->m_addType));
  if (Icon) {
    const auto* item = QVItemDataMgr::GetLocalItemInfo(QVItemDataMgr::GetLocalItemIdByCardId(mount->m_petId));
    Icon->set_spriteName(item ? std::to_string(item->m_iconName) : std::string());
  }
  if (m_isHave) {
    ItemActive();
  } else {
    SetItemGray();
  }
  Show(NullBg, !m_isHave);
  if (MountIconBg) MountIconBg->set_spriteName(mount->m_mountIcon);
}

void MountPyItem::SetItemGray() { SetGray(true); }

void MountPyItem::ItemActive() { SetGray(false); }

// ---- bonus window ----

QVMountAttriAddWin* QVMountAttriAddWin::CreateWin() {
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVMountAttriAddWin", nullptr);
  if (!go) return nullptr;
  auto* win = go->GetComponent<QVMountAttriAddWin>();
  return win ? win : go->AddComponent<QVMountAttriAddWin>();
}

void QVMountAttriAddWin::Awake() {
  engine::GameObject* r = gameObject();
  CloseBtn = r->Find("CloseBtn");
  IKnowBtn = r->Find("IKnowBtn");
  LbPower = Part<uikit::UILabel>(r, "LbPower");
  // Labels are numbered from 1 and the first missing number ends the search, so a gap in the
  // layout would cut off the labels behind it.
  for (int i = 1;; ++i) {
    auto label = Part<uikit::UILabel>(r, "AddAttris/" + std::to_string(i));
    if (!label) break;
    AddAttris.push_back(label);
  }
  for (const auto* b : {&CloseBtn, &IKnowBtn})
    if (*b) qvui::OnClick(b->Get(), [this](engine::GameObject*) { CloseWinClick(); });
}

// Adds one row per mount, that of its current level, because m_bonusTotal already holds the levels
// below: level 2 on a path with totals 30 and 40 adds 40, not 70. Mounts that the table does not
// know and mounts at level 0 add nothing.
std::vector<int32_t> QVMountAttriAddWin::Sums(const std::vector<protocol::Mount>& owned) {
  std::vector<int32_t> sums(kKinds + 1, 0);  // kinds 0 to 6
  for (const auto& o : owned) {
    const auto& mounts = Table().m_MountList;
    auto m = std::find_if(mounts.begin(), mounts.end(), [&](const auto& r) { return r.m_mountId == o.mountIds; });
    if (m == mounts.end()) continue;
    const Step* s = StepOf(m->m_upgradeConditions, o.level);
    if (!s) continue;
    if (s->m_attribute < 0 || s->m_attribute > kKinds) {
      engine::Debug::LogError(std::string("QVMountAttriAddWin: attribute kind ") + std::to_string(s->m_attribute) +
                              " of mount " + std::to_string(o.mountIds) + " is outside 0 to 6; left out");
      continue;
    }
    sums[static_cast<size_t>(s->m_attribute)] += s->m_bonusTotal;
  }
  return sums;
}

void QVMountAttriAddWin::Init(const std::vector<protocol::Mount>& owned) {
  const std::vector<int32_t> sums = Sums(owned);
  // Label i shows kind i + 1, so kind 0 is summed but not listed. The bound on sums.size() keeps
  // extra labels in the layout from reading past the end.
  for (size_t i = 0; i < AddAttris.size() && i + 1 < sums.size(); ++i)
    if (AddAttris[i]) AddAttris[i]->set_text("+" + std::to_string(sums[i + 1]));
  if (LbPower)
    LbPower->set_text(std::to_string(PvePower() - QVTeamsData::SharedInstance()->GetPveTeamCombatPowerForSecret(sums)));
}

void QVMountAttriAddWin::CloseWinClick() { engine::Destroy(gameObject()); }

// ---- panel ----

engine::GameObject* MountPyPanel::Create(engine::GameObject* parent) {
  return QVMountShared::CreateTab<MountPyPanel>(kAsset, kOwner, parent);
}

void MountPyPanel::Awake() {
  FindList();
  engine::GameObject* r = gameObject();
  RideBtn = r->Find("RideBtn");
  CancelRideBtn = r->Find("CancelRideBtn");
  AttriAddBtn = r->Find("AttriAddBtn");
  UpgradeBtn = r->Find("UpgradeBtn");
  AddPointRoot = r->Find("AddPointRoot");
  AddPointObj = r->Find("AddPointObj");
  UpConditionObj = r->Find("UpConditionObj");
  UpTopObj = r->Find("UpTopObj");
  materialGrid = Part<uikit::UIGrid>(r, "UpConditionObj/materialGrid");
  LevelName = Part<uikit::UILabel>(r, "LevelName");
  LbAddType = Part<uikit::UILabel>(r, "LbAddType");
  LbLevelLimit = Part<uikit::UILabel>(r, "UpConditionObj/LbLevelLimit");
  LbAttriType = Part<uikit::UILabel>(r, "LbAttriType");
  LbAttriValue = Part<uikit::UILabel>(r, "LbAttriValue");
  curGressSlide = Part<uikit::UISlider>(r, "curGressSlide");
  if (!MountGrid || !MountItemModel || !AddPointRoot || !AddPointObj)
    engine::Debug::LogError(std::string(kOwner) + ": the layout lacks its list or stage points");
}

void MountPyPanel::Start() {
  // Base line for AddPowerWindow; it must be read before an upgrade can change the team.
  m_oldPowerValue = PvePower();
  OnTap(RideBtn, [] {});  // riding is the mount tab's
  OnTap(CancelRideBtn, [this] { CancelRideBtnClick(); });
  OnTap(AttriAddBtn, [this] { AttriAddBtnClick(); });
  OnTap(UpgradeBtn, [this] { UpgradeBtnClick(); });
  FollowSelection();
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_GET_MOUNT_INFO_251008), protocol::MountListCS{}, true);
}

void MountPyPanel::Init() {
  if (!MountGrid || !MountItemModel) return;
  ClearList();
  // A copy in rarity order: the shared table keeps its own order for every other reader.
  std::vector<const LocalDataProto::QVMountInfo*> sorted;
  for (const auto& m : Table().m_MountList) sorted.push_back(&m);
  // A pet without a creature row counts as rarity 0 and so comes ahead of higher rarities. The
  // stable sort below keeps equal rarities in table order.
  auto rare = [](const LocalDataProto::QVMountInfo* m) {
    const auto* s = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(m->m_petId);
    return s ? s->m_rare : 0;
  };
  std::stable_sort(sorted.begin(), sorted.end(), [&](auto* a, auto* b) { return rare(a) < rare(b); });
  auto ownedOf = [&](const LocalDataProto::QVMountInfo* m) -> std::optional<protocol::Mount> {
    for (const auto& o : m_canRideMountId)
      if (o.mountIds == m->m_mountId) return o;
    return std::nullopt;
  };
  std::vector<const LocalDataProto::QVMountInfo*> owned, others;
  for (auto* m : sorted) (ownedOf(m) ? owned : others).push_back(m);
  // m_curMountId is compared with the pet id, not the mount id. The rotation brings the ridden
  // mount to the front and keeps the rest in order: A, B, R, C becomes R, A, B, C.
  auto ridden = std::find_if(owned.begin(), owned.end(), [&](auto* m) { return m->m_petId == m_curMountId; });
  if (ridden != owned.end()) std::rotate(owned.begin(), ridden, ridden + 1);
  owned.insert(owned.end(), others.begin(), others.end());
  for (size_t i = 0; i < owned.size(); ++i) {
    MountPyItem* item = AddEntry();
    item->gameObject()->set_name(std::to_string(i));
    item->Init(owned[i], ownedOf(owned[i]));
    m_items.emplace_back(item);
  }
  MountGrid->Reposition();
  SelectFirstSoon();
}

void MountPyPanel::Reset() {
  Show(RideBtn, false);
  Show(CancelRideBtn, false);
  QVMountShared::DestroyChildren(AvataRoot.Get());
  m_preview = {};
}

// Picks a clip name and plays nothing, whatever its own name says. Ids not listed fall to
// MOUNT_IDLE, among them the 0 that Pose passes when nothing is selected.
std::string MountPyPanel::PlayPlayerMountIdleAnim(int32_t petId) {
  switch (petId) {
    case 170100097: return QVCharacterAnimName::DOZMOTH_MOUNTS_IDLE;
    case 170110185: case 170110186: case 170100184: case 170100185: case 170100186:
    case 170100141: case 170100140: case 170120185: case 170120186: return QVCharacterAnimName::TIDORCA_MOUNTS_IDLE;
    default: return QVCharacterAnimName::MOUNT_IDLE;
  }
}

std::string MountPyPanel::Pose() const {
  MountPyItem* item = MountPyItem::m_curMountItem.Get();
  return PlayPlayerMountIdleAnim(item && item->m_QVMountInfo ? item->m_QVMountInfo->m_petId : 0);
}

void MountPyPanel::ShowPanel(MountPyItem* item) {
  if (!item || !item->m_QVMountInfo) return;
  Reset();
  m_sending = false;
  if (LevelName) LevelName->set_text(item->NameStr);
  const bool riding = item->IsHave() && QVPlayer::sharedInstance()->GetMountPetId() == item->m_QVMountInfo->m_petId;
  Show(CancelRideBtn, riding);
  Show(RideBtn, !riding);
  if (AvataRoot) AvataRoot->transform().localPosition = {70, -500, 0};
  m_preview = QVMountShared::BuildPreview(AvataRoot.Get(), item->m_QVMountInfo->m_petId,
                                          PlayPlayerMountIdleAnim(item->m_QVMountInfo->m_petId));
  SetAddPoints(item->CurConditionData());
  SetUpCondition(item->NextConditionData(), item->CurConditionData());
}

// Draws one point for each step of a stage. With m_series 1 and m_corresponding 3 there are three
// points, the first one lit, and the slider stands at 1/3.
void MountPyPanel::SetAddPoints(const Step& c) {
  QVMountShared::DestroyChildren(AddPointRoot.Get());
  if (curGressSlide) curGressSlide->set_value(0);
  int32_t size = c.m_corresponding;
  // 2 of 2 gives three points and leaves the slider at 0; 4 of 4 takes the other branch and stays
  // full at 1.0. Level 0 is 0 of 0 and so gets a single unlit point.
  if (c.m_corresponding == c.m_series && c.m_corresponding < 4) {
    size = c.m_corresponding + 1;  // the stage is complete: the next one, nothing lit
  } else if (curGressSlide && c.m_corresponding > 0) {
    curGressSlide->set_value(static_cast<float>(c.m_series) / static_cast<float>(c.m_corresponding));
  }
  if (LbAddType) LbAddType->set_text(Kind(c.m_attribute));
  if (!AddPointRoot || !AddPointObj || size <= 0) return;
  std::vector<const Step*> rows;
  for (const auto& s : Table().m_QVMountUpgradeConditionsInfo)
    if (s.m_mountId == c.m_mountId && s.m_corresponding == size) rows.push_back(&s);
  const int32_t w = kPointsWidth / size;
  int32_t x = -36;
  for (int32_t d = 1; d <= size; ++d) {
    engine::GameObject* go = engine::Instantiate(AddPointObj.Get(), AddPointRoot.Get());
    go->SetActive(true);
    go->set_name(std::to_string(d));
    x += w;
    go->transform().localPosition = {static_cast<float>(x), -235, 0};
    // Point d takes the value of the d-th row of this stage in table order; with fewer rows than
    // points, the rest keep the text of the template.
    if (static_cast<int32_t>(rows.size()) >= d)
      if (auto label = Part<uikit::UILabel>(go, "Label"))
        label->set_text("+" + std::to_string(rows[static_cast<size_t>(d - 1)]->m_value));
    // In a stage shown in advance, m_corresponding differs from size and the points stay dark.
    // Without that test, 2 of 2 would light the first two of the next three points.
    if (engine::GameObject* lit = go->Find("bg2")) lit->SetActive(c.m_corresponding == size && c.m_series >= d);
  }
}

void MountPyPanel::SetUpCondition(const std::optional<Step>& n, const Step& c) {
  if (n) {
    Show(UpConditionObj, true);
    Show(UpTopObj, false);
    if (materialGrid) {
      QVMountShared::DestroyChildren(materialGrid->gameObject());
      for (auto [id, num] : {std::pair{n->m_itemID1, n->m_num1}, std::pair{n->m_itemId2, n->m_num2}}) {
        if (id <= 0) continue;
        auto cost = std::make_shared<protocol::ItemMsg>();
        cost->itemId = id;
        cost->itemCount = num;
        if (auto* slot = QVUIItemReviewSlot::Create(materialGrid->gameObject(), {}, true, cost, false)) {
          slot->gameObject()->transform().localScale = engine::Vector3::one();
          if (slot->m_nameLabel) slot->m_nameLabel->gameObject()->SetActive(false);
        }
      }
      materialGrid->Reposition();
    }
    std::string limit;
    auto fill = [](const char* format, const char* name, int32_t value) {
      return Localization::Format(format, Localization::Get(name), value);
    };
    // Just the first condition set is named: level before colour before stars. With none of them
    // the text is blank, which also wipes the limit of the entry shown before.
    if (n->m_level >= 1)
      limit = fill("NEW_MOUNT_UPGRADE1", "NEW_LEVEL_NAEM", n->m_level);
    else if (n->m_color >= 1)
      limit = fill("NEW_MOUNT_UPGRADE2", "NEW_COLOR_NAEM", n->m_color);
    else if (n->m_stars >= 1)
      limit = fill("NEW_MOUNT_UPGRADE3", "NEW_START_NAEM", n->m_stars);
    if (LbLevelLimit) LbLevelLimit->set_text(limit);
  } else {
    Show(UpConditionObj, false);
    Show(UpTopObj, true);
  }
  if (LbAttriType) LbAttriType->set_text(Kind(c.m_attribute));
  // m_value decides whether there is a bonus, but the total is what is shown: a value of 10 with a
  // total of 40 reads +40.
  if (LbAttriValue) LbAttriValue->set_text(c.m_value < 1 ? "+ 0" : "+" + std::to_string(c.m_bonusTotal));
}

void MountPyPanel::UpgradeBtnClick() {
  MountPyItem* item = MountPyItem::m_curMountItem.Get();
  if (!item || !item->m_QVMountInfo) return;
  if (!item->IsHave()) return QVPopupWindow::ShowPopupWindow(Localization::Get("NEW_MOUNT_PET_NULL_TIP"));
  if (m_sending) return;  // one upgrade per answer
  m_sending = true;
  protocol::MountLevelUpCS ask;
  ask.id = item->m_QVMountInfo->m_mountId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_MOUNT_UPGRADE_MSG_266000), ask, true);
}

void MountPyPanel::UpgradeAction(const protocol::MountLevelUpSC& up) {
  // Fetched before Init, which resets m_curMountItem. CurItemClick then selects the entry again
  // and so redraws the stage, the costs and the bonus.
  MountPyItem* item = MountPyItem::m_curMountItem.Get();
  if (!item) return;
  protocol::Mount owned;
  owned.mountIds = up.id;
  owned.level = up.lv;
  item->Init(item->m_QVMountInfo, owned);
  item->CurItemClick();
  // The stored list must carry the new level too, or the bonus window would go on summing the old
  // one.
  for (auto& o : m_canRideMountId)
    if (o.mountIds == up.id) {
      o.level = up.lv;
      break;
    }
}

void MountPyPanel::AttriAddBtnClick() {
  if (QVMountAttriAddWin* win = QVMountAttriAddWin::CreateWin()) win->Init(m_canRideMountId);
}

void MountPyPanel::AddPowerWindow() {
  m_newPowerValue = PvePower();
  // Equal readings end here, so a creature list that leaves the team's power alone shows nothing.
  // After a change from 500 to 520 the base moves to 520, and the same gain is not shown twice.
  if (m_newPowerValue == m_oldPowerValue) return;
  QVCombatPowerUpdateWindow::Create(m_oldPowerValue, m_newPowerValue);
  m_oldPowerValue = m_newPowerValue;
}

void MountPyPanel::DeclareReplies() {
  // The timer below can fire after the panel is gone; the handle then gives null, where a plain
  // this would dangle.
  engine::Handle<MountPyPanel> self(this);
  m_replies
      .On<protocol::MountListSC>(ProtocolId::E_GET_MOUNT_INFO_251008,
                                 [this](const protocol::MountListSC& list) {
                                   m_canRideMountId = list.m;
                                   Init();
                                 })
      .Always(ProtocolId::E_MOUNT_UPGRADE_MSG_266000, [this] { m_sending = false; })
      .On<protocol::MountLevelUpSC>(ProtocolId::E_MOUNT_UPGRADE_MSG_266000,
                                    [this](const protocol::MountLevelUpSC& up) { UpgradeAction(up); })
      .OnDone(ProtocolId::E_GET_CHARACTER_LIST_1401, [self] {
        // The comparison waits 0.02 s after a creature list reply, whatever caused that reply;
        // AddPowerWindow itself decides whether there is something to show.
        QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_2, 0.02f, [self] {
          if (MountPyPanel* p = self.Get()) p->AddPowerWindow();
        });
      });
}
