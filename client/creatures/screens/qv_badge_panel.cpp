/*
 * Shows the player's badges as a tabbed list and builds one row per badge. On its first showing
 * the panel binds the tabs, writes the finished count and, a frame later, opens the tab asked for
 * by the shared window data. Every tab goes through the same path: filter the badge list by kind,
 * destroy the old rows, then add finished badges ahead of open ones. Each new row looks up its own
 * table data and draws itself as finished or greyed out. Parts that are not found leave null
 * handles, which later steps check before use.
 */
#include "client/creatures/screens/qv_badge_panel.h"

#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/player/qv_badge_data_mgr.h"
#include "client/ui/qv_common.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"

namespace {

constexpr const char* kOwner = "QVBadgePanel";

}  // namespace

// ---- row ----

void QVBadgeItem::Awake() {
  engine::GameObject* r = gameObject();
  m_nameLabel = qvui::Part<uikit::UILabel>(r, "Name", kOwner);
  m_badgeDecLabel = qvui::Part<uikit::UILabel>(r, "Desc", kOwner);
  m_progressLabel = qvui::Part<uikit::UILabel>(r, "Progress", kOwner);
  m_icon = qvui::Part<uikit::UITexture>(r, "Icon", kOwner);
  m_finishBtn = r->Find("FinishBtn");
}

// Compares the badge's progress with the condition's threshold. With a threshold of 5, progress 3
// shows "3/5" and a darkened row, while progress 5 takes the finished branch. That branch leaves
// sprite and icon colours alone, so it relies on a freshly made row, as CreateBageItem provides; a
// reused row could keep its grey.
void QVBadgeItem::Show(const protocol::BadgeInfo& badge) {
  // Stored before the lookups, so a row without table data still knows its badge.
  m_badgeId = badge.badgeId;
  const LocalDataProto::QVBadgeInfo* row = QVBadgeDataMgr::GetLocalBadgeInfo(badge.badgeId);
  const LocalDataProto::QVBadgeConditionInfo* c = QVBadgeDataMgr::GetLocalBadgeConditionInfo(badge.badgeId);
  if (!row || !c) {
    engine::Debug::LogWarning(std::string(kOwner) + ": badge " + std::to_string(badge.badgeId) + " has no table row");
    return;
  }
  if (m_nameLabel) m_nameLabel->set_text(row->m_badgeName);
  if (m_icon) {
    QVUISystem::SetTexture(m_icon.Get(), "Texture/Badge/", row->m_badgeRes);
    // Sizing follows the texture change because it takes its dimensions from the current texture.
    m_icon->MakePixelPerfect();
  }
  if (m_badgeDecLabel) m_badgeDecLabel->set_text(row->m_badgeDes);
  const std::string progress = std::to_string(badge.progress) + "/" + std::to_string(c->m_unLockArges_1);
  if (m_progressLabel) m_progressLabel->set_text(progress);
  uikit::UILabel* finishLabel = nullptr;
  if (engine::GameObject* btn = m_finishBtn.Get())
    for (auto* l : btn->GetComponentsInChildren<uikit::UILabel>(true)) {
      // The first label under the button is used, inactive ones included.
      finishLabel = l;
      break;
    }
  if (badge.progress >= c->m_unLockArges_1) {
    if (finishLabel) finishLabel->set_text(uikit::Localization::Get("GETED"));
    // Replaces the plain "5/5" set above with the same text inside a localized phrase.
    if (m_progressLabel) m_progressLabel->set_text(uikit::Localization::Format("COLLECT_PROGRESS", progress));
    return;
  }
  if (finishLabel) {
    finishLabel->set_text(uikit::Localization::Get("UN_FINISH"));
    finishLabel->color = uikit::Color::white();
  }
  if (m_finishBtn) QVCommon::SetAllSpriteGray(m_finishBtn.Get(), std::nullopt);
  if (m_icon) m_icon->color = uikit::Color{0.3f, 0.3f, 0.3f, 1.0f};
}

// ---- panel ----

engine::GameObject* QVBadgePanel::Create(engine::GameObject* parent) {
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, kOwner, parent);
  // An empty object stands in when the asset can't be loaded, so callers still get a panel, only
  // without its parts.
  if (!go) go = engine::GameObject::Create("QVBadgePanel", parent);  // logged by the loader
  go->set_name("QVBadgePanel");
  go->transform().localPosition = {};
  go->transform().localScale = engine::Vector3::one();
  if (!go->GetComponent<QVBadgePanel>()) go->AddComponent<QVBadgePanel>();
  return go;
}

void QVBadgePanel::Awake() {
  engine::GameObject* r = gameObject();
  m_closeBtn = r->Find("CloseBtn");
  m_collectBtn = r->Find("Tabs/Collect");
  m_battleBtn = r->Find("Tabs/Battle");
  m_clubBtn = r->Find("Tabs/Club");
  m_activityBtn = r->Find("Tabs/Activity");
  if (engine::GameObject* g = r->Find("ClipPanel/Grid")) m_badgeItemNode = g->GetComponent<uikit::UIGrid>();
  if (engine::GameObject* g = r->Find("CollectLabel")) m_collectLabel = g->GetComponent<uikit::UILabel>();
}

void QVBadgePanel::OnEnable() {
  if (m_started) return;  // filled once per hub; later showings keep the list
  m_started = true;
  // Pairs each tab's handle with its handler. The table dies when OnEnable returns, so the click
  // lambda copies the member pointer instead of referring to it.
  const std::pair<engine::Handle<engine::GameObject>*, void (QVBadgePanel::*)()> tabs[] = {
      {&m_collectBtn, &QVBadgePanel::CollectListen},
      {&m_battleBtn, &QVBadgePanel::BattleListen},
      {&m_clubBtn, &QVBadgePanel::ClubListen},
      {&m_activityBtn, &QVBadgePanel::ActivityListen}};
  for (const auto& [btn, handler] : tabs)
    if (engine::GameObject* go = btn->Get())
      qvui::OnClick(go, [this, handler = handler](engine::GameObject*) { (this->*handler)(); });
  QVBadgeDataMgr* mgr = QVBadgeDataMgr::GetInstance();
  if (m_collectLabel)
    m_collectLabel->set_text(uikit::Localization::Format("COLLECT_COUNT", mgr->GetFinishBadgeCount(),
                                                         mgr->m_pbBadgeDataList.size()));
  mgr->ReleaseBadgeId();
  // Copied now, so a later change to the shared data doesn't affect the tab opened a frame from
  // now.
  m_startType = QVGetBadgeWindowData::GetInstance()->m_badgeType;
  // A frame later: the tab toggles wake after the panel and take their own start values first.
  StartCoroutine([](QVBadgePanel* self) -> engine::Routine {
    // The panel is passed as a parameter because the coroutine frame keeps its own copy of
    // parameters; a capture would die with the temporary lambda before the wait ends.
    co_await engine::WaitForSeconds(0);
    self->DelayShowPanel();
  }(this));
}

void QVBadgePanel::DelayShowPanel() {
  using B = QVBadgeDataMgr;
  // No requested kind means the collect tab, whose toggle is left as it is. Other kinds must lie
  // between battle and activity; anything else leaves the list unfilled. The tab choice below
  // treats whatever is neither battle nor club as activity, so a kind added inside that range
  // needs its own case.
  if (m_startType == 0 || m_startType == B::E_COLLECT) return Listen(B::E_COLLECT);
  if (m_startType < B::E_BATTLE || m_startType > B::E_ACTIVITY) return;
  Listen(m_startType);
  engine::GameObject* tab = m_startType == B::E_BATTLE ? m_battleBtn.Get()
                            : m_startType == B::E_CLUB ? m_clubBtn.Get()
                                                       : m_activityBtn.Get();
  if (engine::GameObject* c = m_collectBtn.Get())
    if (auto* t = c->GetComponent<uikit::UIToggle>()) t->Set(false);
  if (tab)
    if (auto* t = tab->GetComponent<uikit::UIToggle>()) t->Set(true);
}

void QVBadgePanel::CollectListen() { Listen(QVBadgeDataMgr::E_COLLECT); }
void QVBadgePanel::BattleListen() { Listen(QVBadgeDataMgr::E_BATTLE); }
void QVBadgePanel::ClubListen() { Listen(QVBadgeDataMgr::E_CLUB); }
void QVBadgePanel::ActivityListen() { Listen(QVBadgeDataMgr::E_ACTIVITY); }

void QVBadgePanel::Listen(int32_t kind) {
  std::vector<protocol::BadgeInfo> list;
  for (const auto& b : QVBadgeDataMgr::GetInstance()->m_pbBadgeDataList) {
    const LocalDataProto::QVBadgeInfo* row = QVBadgeDataMgr::GetLocalBadgeInfo(b.badgeId);
    // Badges without a table row are dropped here, so a row built from this list can only warn
    // about a missing condition entry.
    if (row && row->m_badgeType == kind) list.push_back(b);
  }
  SortBadgelist(list);
}

void QVBadgePanel::SortBadgelist(const std::vector<protocol::BadgeInfo>& list) {
  if (m_badgeItemNode) {
    // The children are copied first because destroying one changes the parent's list. They go
    // immediately, so the old rows are not laid out together with the new ones.
    const std::vector<engine::GameObject*> kids = m_badgeItemNode->gameObject()->children();
    for (engine::GameObject* child : kids) engine::DestroyImmediate(child);
  }
  std::vector<protocol::BadgeInfo> finished, open;
  QVBadgeDataMgr* mgr = QVBadgeDataMgr::GetInstance();
  // Order within each group is kept: if only badge 2 of 1, 2, 3 is finished, the rows read 2, 1,
  // 3.
  for (const auto& b : list) (mgr->IsFinishBadge(b.badgeId) ? finished : open).push_back(b);
  CreateBageItem(finished);
  CreateBageItem(open);
}

void QVBadgePanel::CreateBageItem(const std::vector<protocol::BadgeInfo>& list) {
  if (!m_badgeItemNode) return;
  for (const auto& b : list) {
    engine::GameObject* go = qvui::InstantiateAsset(QVBadgeItem::kAsset, kOwner, m_badgeItemNode->gameObject());
    // Every row uses the same asset, so one failed load ends the batch.
    if (!go) return;
    go->transform().localPosition = {};
    go->transform().localScale = engine::Vector3::one();
    go->SetActive(true);
    auto* row = go->GetComponent<QVBadgeItem>();
    if (!row) row = go->AddComponent<QVBadgeItem>();
    row->Show(b);
  }
  // Back to the top of the list.
  m_badgeItemNode->Reposition();
}

std::vector<QVBadgeItem*> QVBadgePanel::Rows() const {
  // Reads the grid's children instead of a separate list, so the result follows display order. The
  // pointers last only until the next tab change, which destroys the rows.
  std::vector<QVBadgeItem*> out;
  if (!m_badgeItemNode) return out;
  for (engine::GameObject* go : m_badgeItemNode->gameObject()->children())
    if (auto* row = go->GetComponent<QVBadgeItem>()) out.push_back(row);
  return out;
}
