// The guild's study panel: element grades with their bars and the research
// entries with their locks.
#include "client/guild/qv_guild_study_run.h"

#include <algorithm>

#include "client/core/qv_macro.h"
#include "client/guild/qv_guild_feature_rules.h"
#include "client/guild/union_data_logic.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

using qvguild::ProtocolId;
using uikit::Localization;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ToInt;

namespace {

// Keeps the study panel in step with the server: enabling it asks for message 9028, and the reply
// is copied into the shared UnionDataLogic store, from which both lists are rebuilt. Because a
// rebuild replaces the scroll views, the place of the grade list is saved first and given to the
// new view. A tap on a grade row leaves its element in the shared data and opens the upgrade
// window, while a tap on a research entry only fills the labels of this panel.
engine::GameObject* ViewOf(QVUISystem::ObjectMap& map) {
  auto it = map.find(0);
  return it == map.end() ? nullptr : it->second.Get();
}

// Rows are placed under this grid, not under the view itself. Null when there is no view yet,
// which SetUIData takes as a list without rows.
engine::GameObject* GridOf(QVUISystem::ObjectMap& map) {
  engine::GameObject* view = ViewOf(map);
  return view ? view->FindChild("Grid") : nullptr;
}

// The element's item icon inside a row: no background, no touches, no amount.
void ElementIcon(engine::GameObject* row, int32_t itemId) {
  engine::GameObject* icon = qvui::PlaceAsset("Windows/QVItemIcon", "guild", row, "QVItemIcon");
  if (!icon) return;
  icon->transform().localPosition = {-2, 1, 0};
  icon->transform().localScale = {1, 1, 1};
  if (auto* slot = icon->GetComponent<QVRegnRun>()) {
    slot->Create(itemId);
    slot->HideAmountLabel(true);
  }
  qvui::Show(icon, "BgSprite", false);
  // The row has its own click handler, so the icon on top of it must not catch the touch.
  if (auto* box = icon->GetComponent<engine::BoxCollider>()) box->set_enabled(false);
}

void Reposition(engine::GameObject* grid) {
  if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
}

}  // namespace

// The first row with the grade wins. Missing config also gives 0, so callers can't tell it from
// the top grade.
int32_t QVGuildStudyRun::GradeNeed(int32_t grade) {
  const auto* elf = qvguild::ElfCenter();
  if (!elf) return 0;
  for (const auto& row : elf->m_QVZumiResarchData)
    if (row.m_researchGrade == grade) return row.m_researchGradeExp;
  return 0;
}

// These buttons belong to the asset itself; the rows get their handlers in SetUIData, since they
// are made anew with each reply.
void QVGuildStudyRun::Awake() {
  qvui::OnClick(gameObject(), "RuleBtn", [this](engine::GameObject*) { OnClickOpenRuleBtn(); });
  qvui::OnClick(gameObject(), "RulePanel/CloseBtn", [this](engine::GameObject*) { OnClickCloseRuleBtn(); });
}

void QVGuildStudyRun::OnEnable() {
  // The handler is in place before the request goes out, so the reply finds someone listening.
  m_replies
      .On<protocol::AllianceResearchInfoSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9028,
                                            [this](const protocol::AllianceResearchInfoSC& msg) { GuildStudyResp(msg); })
      .Listen(this);
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9028), 0, true);
}

void QVGuildStudyRun::OnDisable() {
  m_replies.Stop();
}

void QVGuildStudyRun::OnClickOpenRuleBtn() { qvui::Show(gameObject(), "RulePanel", true); }
void QVGuildStudyRun::OnClickCloseRuleBtn() { qvui::Show(gameObject(), "RulePanel", false); }

// A scrolled view is described by two values, its position and the panel's clip offset, and both
// are needed to restore it. Without a view the last saved values stay.
void QVGuildStudyRun::RememberGrades() {
  engine::GameObject* view = ViewOf(m_DicObjIcon);
  if (!view) return;
  m_LvPos1 = view->transform().localPosition;
  if (auto* panel = view->GetComponent<uikit::UIPanel>()) m_LvPos2 = panel->clipOffset;
}

void QVGuildStudyRun::GuildStudyResp(const protocol::AllianceResearchInfoSC& msg) {
  protocol::AllianceResearchInfoSC& store = UnionDataLogic::Instance()->allianceResearchInfoSC();
  // Only these two lists are replaced; whatever else the shared object holds is left as it was.
  store.attrs = msg.attrs;
  store.unlockIds = msg.unlockIds;
  // The first reply has no earlier view to read, so it starts from the fixed place. Later replies
  // save the current place, which must happen before SetUIData gives up the old view.
  if (m_firstEnterGameer) {
    m_LvPos1 = {-21, 10, 0};
    m_LvPos2 = {0, 0};
    m_firstEnterGameer = false;
  } else {
    RememberGrades();
  }
  SetUIData();
}

void QVGuildStudyRun::SetUIData() {
  // The old views are let go before AddScrollView fills the same maps, so that the lookups below
  // lead to the new ones.
  qvui::DestroyAllLater(m_DicObjIcon);
  qvui::DestroyAllLater(m_DicObjIcon1);
  QVUISystem* ui = QVUISystem::Instance();
  ui->AddScrollView(1, gameObject(), m_LvPos1, {0, 0, 1050, 350}, {0, 85, 0}, 5, 195, 195, m_DicObjIcon);
  // The position went in through AddScrollView, but the clip offset belongs to the panel just
  // created and can only be set now.
  if (engine::GameObject* view = ViewOf(m_DicObjIcon))
    if (auto* panel = view->GetComponent<uikit::UIPanel>()) panel->clipOffset = m_LvPos2;
  ui->AddScrollView(2, gameObject(), {202, -252, 0}, {0, 0, 520, 150}, {-213, 0, 0}, 1, 95, 95, m_DicObjIcon1);

  const protocol::AllianceResearchInfoSC& store = UnionDataLogic::Instance()->allianceResearchInfoSC();
  engine::GameObject* grades = GridOf(m_DicObjIcon);
  int n = 0;
  for (const protocol::AllianceResearchAttr& a : store.attrs) {
    engine::GameObject* row = grades ? qvui::PlaceAsset("Windows/QVGuildStudySan", "guild", grades, std::to_string(++n)) : nullptr;
    if (!row) break;
    // Guards the icon array of 18: element 17 takes the last icon, while -1 or 18 only logs a
    // warning and the row is still filled in without one.
    if (a.attrId >= 0 && a.attrId < static_cast<int32_t>(GulidItemID.size())) ElementIcon(row, GulidItemID[a.attrId]);
    else engine::Debug::LogWarning("guild study: element " + std::to_string(a.attrId) + " has no icon");
    qvui::SetText(row, "Name",
                     Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(a.attrId)) +
                         Localization::Get("ACTIVITY_TITLE_484"));
    qvui::SetText(row, "Lv", Localization::Format("LEVEL", a.level));
    const int32_t need = GradeNeed(a.level);
    // With 30 of 100 gained the label reads "30/100". A need of 0 leaves it empty and shows Label1
    // in its place.
    qvui::SetText(row, "Progress/Label", need != 0 ? std::to_string(a.exp) + "/" + std::to_string(need) : "");
    qvui::Show(row, "Progress/Label1", need == 0);
    qvui::SetBar(row, "Progress", qvguild::StudyBar(a.exp, need));
    // Captures the number by value, because the next reply overwrites the list that `a` refers to.
    qvui::OnClick(row, [this, element = a.attrId](engine::GameObject*) { OnClickLVObjIconBtn(element); });
  }
  Reposition(grades);

  engine::GameObject* entries = GridOf(m_DicObjIcon1);
  const auto* elf = qvguild::ElfCenter();
  engine::GameObject* first = nullptr;
  int32_t firstId = 0;
  n = 0;
  // Without config or a grid the loop does not run, `first` stays null and no entry is chosen.
  for (size_t i = 0; elf && entries && i < elf->m_QVPResarchScienceData.size(); ++i) {
    const auto& entry = elf->m_QVPResarchScienceData[i];
    engine::GameObject* row = qvui::PlaceAsset("Windows/QVGuildStudySan2", "guild", entries, std::to_string(++n));
    if (!row) break;
    qvui::SetSprite(row, "Icon", std::to_string(entry.m_researchIconId));
    qvui::SetText(row, "Name", entry.m_researchName);
    const bool unlocked = std::find(store.unlockIds.begin(), store.unlockIds.end(), entry.m_researchId) !=
                          store.unlockIds.end();
    qvui::Show(row, "Lock", !unlocked);
    qvui::OnClick(row, [this, id = entry.m_researchId](engine::GameObject* go) { OnClickJNObjIconBtn(go, id); });
    if (!first) {
      first = row;
      firstId = entry.m_researchId;
    }
  }
  Reposition(entries);
  // Each rebuild chooses the first entry again; unlike the scroll place, an earlier choice is not
  // kept. It has to follow the loop's Show call, since the handler reads the lock from the row.
  if (first) OnClickJNObjIconBtn(first, firstId);
}

void QVGuildStudyRun::OnClickJNObjIconBtn(engine::GameObject* row, int32_t id) {
  if (id == 0) return;
  // The lock state comes from the row's own Lock mark, not from the store, so the row must already
  // be set up when this is called.
  const bool locked = qvui::Shown(row, "Lock");
  const auto* elf = qvguild::ElfCenter();
  if (!elf) return;
  // The texts are found by id in the config; if no entry matches, the labels keep what they
  // showed.
  for (const auto& entry : elf->m_QVPResarchScienceData) {
    if (entry.m_researchId != id) continue;
    qvui::SetText(gameObject(), "EntryName", entry.m_researchName);
    qvui::SetText(gameObject(), "EntryDescribe", entry.m_researchDescribe);
    qvui::SetText(gameObject(), "EntryLock",
                     locked ? Localization::Get("ACTIVITY_TITLE_485") + " " + entry.m_unlockResearchDes
                            : Localization::Get("ACTIVITY_TITLE_500"));
    return;
  }
}

void QVGuildStudyRun::OnClickLVObjIconBtn(int32_t element) {
  RememberGrades();
  if (element == -1) return;
  // ShowUI is given only a window name, so the chosen element travels through the shared data and
  // must be set before the window opens.
  UnionDataLogic::Instance()->studyUpElf() = element;
  QVUISystem::Instance()->ShowUI("QVGuildStudyUpElf");
}
