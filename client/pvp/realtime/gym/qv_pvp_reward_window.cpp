/*
 * Builds the reward window and fills it for one gym at a time. Create makes the window from its
 * asset and calls Show, which loads the local table, builds the gym tabs and lists the first gym's
 * tiers. A tab click goes through OnClickItem to UpdateRewardInfo, which reuses the existing rows
 * before it makes new ones. m_CurrentShowId holds the gym on display and has to change together
 * with the rows.
 */
#include "client/pvp/realtime/gym/qv_pvp_reward_window.h"

#include <string>

#include "client/player/qv_user_data_mgr.h"
#include "client/pvp/realtime/gym/qv_pvp_road_museum_data_mgr.h"
#include "client/pvp/realtime/gym/qv_road_museum_tabs.h"
#include "client/ui/qv_common.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace {

using qvui::Part;

constexpr const char* kOwner = "QVPVPRewardWindow";

}  // namespace

// ---- tier row ----

QVRoadMuseumRewardItem* QVRoadMuseumRewardItem::Create(const LocalDataProto::QVLocalRoadMuseumReward* tier,
                                                       engine::GameObject* parent) {
  if (!tier || !parent) return nullptr;
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVRoadMuseumRewardItem", parent);
  if (!go) return nullptr;
  go->transform().localScale = engine::Vector3::one();
  // The asset may already carry the component; adding one only when it is absent keeps a single
  // row script on the object.
  auto* row = go->GetComponent<QVRoadMuseumRewardItem>();
  if (!row) row = go->AddComponent<QVRoadMuseumRewardItem>();
  row->Show(*tier);
  return row;
}

void QVRoadMuseumRewardItem::Awake() {
  engine::GameObject* r = gameObject();
  nameLabel = Part<uikit::UILabel>(r, "nameLabel");
  needRankLabel = Part<uikit::UILabel>(r, "needRankLabel");
  rewardTitleLabel = Part<uikit::UILabel>(r, "rewardTitleLabel");
  rewardGrid = Part<uikit::UIGrid>(r, "rewardGrid");
}

void QVRoadMuseumRewardItem::Show(const LocalDataProto::QVLocalRoadMuseumReward& tier) {
  qvui::SetText(nameLabel.Get(), tier.m_LvName);
  qvui::SetText(needRankLabel.Get(), std::to_string(tier.m_RankNeed));
  // A title id of 0 is never looked up. Both that case and an id without a table entry end in the
  // localized \"NONE\" text.
  const LocalDataProto::QVlocalTitleInfo* title =
      tier.m_TitleReward != 0 ? QVUserDataMgr::SharedInstance()->GetTitleInfoById(tier.m_TitleReward) : nullptr;
  qvui::SetText(rewardTitleLabel.Get(), title ? title->m_TitleName : uikit::Localization::Get("NONE"));
  uikit::UIGrid* grid = rewardGrid.Get();
  if (!grid) return;
  // Gone at once, so a tier whose drop entry is unknown shows no items and the
  // grid lays out the new slots alone.
  const std::vector<engine::GameObject*> old = grid->gameObject()->children();
  // Walks a copy of the child list, because destroying a child changes the grid's own children
  // during the loop.
  for (engine::GameObject* child : old) engine::DestroyImmediate(child);
  QVCommon::CreateRewardItem(tier.m_WeekReward, grid, kItemScale, false);
  grid->Reposition();
}

// ---- window ----

QVPVPRewardWindow* QVPVPRewardWindow::Create(int32_t gymId) {
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, kOwner);
  if (!go) return nullptr;
  go->transform().localPosition = engine::Vector3{0, 3000, 0};
  go->transform().localScale = engine::Vector3::one();
  auto* wnd = go->GetComponent<QVPVPRewardWindow>();
  if (!wnd) wnd = go->AddComponent<QVPVPRewardWindow>();
  wnd->Show(gymId);
  return wnd;
}

void QVPVPRewardWindow::Awake() {
  engine::GameObject* r = gameObject();
  closeBtn = qvui::At(r, "Camera/closeBtn");
  roadMuseumItem = qvui::At(r, "Camera/roadMuseumItem");
  itemGrid = Part<uikit::UIGrid>(r, "Camera/itemGrid");
  itemPanel = Part<uikit::UIPanel>(r, "Camera/itemRoot/itemPanel");
  itemTrans = qvui::At(r, "Camera/itemRoot/itemPanel");
  rewardGtid = Part<uikit::UIGrid>(r, "Camera/itemRoot/itemPanel/rewardGtid");
  // Hidden from the start, so it does not appear as an entry itself; Show passes it to
  // BuildGymTabs along with the tab grid.
  if (roadMuseumItem) roadMuseumItem->SetActive(false);
  if (auto* listener = closeBtn ? uikit::UIEventListener::Get(closeBtn.Get()) : nullptr)
    qvui::OnClick(listener->gameObject(), [this](engine::GameObject* g) { OnCloseWindow(g); });
}

void QVPVPRewardWindow::Show(int32_t gymId) {
  // Loaded by the gym window already; a window opened elsewhere first reads it here.
  QVPVPRoadMuseumDataMgr::GetInstance()->LoadLocalData();
  qvgym::BuildGymTabs(roadMuseumItem.Get(), itemGrid.Get(), gymId, [this](engine::GameObject* tab) { OnClickItem(tab); },
                      kOwner);
  // Set here as well as in OnClickItem, so a click on the tab of the gym first shown counts as no
  // change.
  m_CurrentShowId = gymId;
  UpdateRewardInfo(gymId);
  gameObject()->SetActive(true);
}

engine::GameObject* QVPVPRewardWindow::TabOf(int32_t gymId) const { return qvgym::FindGymTab(itemGrid.Get(), gymId); }

void QVPVPRewardWindow::OnClickItem(engine::GameObject* tab) {
  const int32_t gymId = qvgym::GymOfTab(tab);
  // A tab that yields gym 0 is ignored. A click on the current gym's tab also ends here, which
  // keeps the player's scroll position and avoids rebuilding the item slots.
  if (gymId == 0 || gymId == m_CurrentShowId) return;
  m_CurrentShowId = gymId;
  // The list may have been scrolled down for the last gym; the new gym's tiers start from the
  // reset position.
  qvgym::ResetScroll(itemPanel.Get(), itemTrans.Get());
  UpdateRewardInfo(gymId);
}

void QVPVPRewardWindow::UpdateRewardInfo(int32_t gymId) {
  const auto tiers = QVPVPRoadMuseumDataMgr::GetInstance()->GetRoadMuseumReward(gymId);
  uikit::UIGrid* grid = rewardGtid.Get();
  if (!grid) {
    engine::Debug::LogError("QVPVPRewardWindow: the tier grid is missing; no tiers");
    return;
  }
  // Rows are refilled by position; a gym with fewer tiers hides the rest and one
  // with more gets new rows, so no row shows another gym's tier.
  for (size_t i = 0; i < tiers.size(); ++i) {
    // With 3 rows and 5 tiers, tiers 0 to 2 refill rows and tiers 3 and 4 create new ones. If the
    // next gym has 2 tiers, rows 0 and 1 are refilled and the loop below hides the other three.
    if (i < rewardItemList.size()) {
      if (QVRoadMuseumRewardItem* row = rewardItemList[i].Get()) {
        // Shown first: slots made under a hidden row would wake too late for their amounts.
        row->gameObject()->SetActive(true);
        row->Show(tiers[i]);
      }
    } else if (QVRoadMuseumRewardItem* row = QVRoadMuseumRewardItem::Create(&tiers[i], grid->gameObject())) {
      rewardItemList.emplace_back(row);
    }
  }
  // Hidden rows stay in the list for a later gym with more tiers. When there are at least as many
  // tiers as rows, this loop does not run.
  for (size_t i = tiers.size(); i < rewardItemList.size(); ++i)
    if (QVRoadMuseumRewardItem* row = rewardItemList[i].Get()) row->gameObject()->SetActive(false);
  // Comes last, once it is settled which rows are shown, so the layout matches the current gym.
  grid->Reposition();
}

// The whole window object goes, not just its visibility, so the rows are reused only within one
// opening; the next Create starts with an empty list.
void QVPVPRewardWindow::OnCloseWindow(engine::GameObject* /*touched*/) { engine::Destroy(gameObject()); }
