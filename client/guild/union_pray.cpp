// Guild prayer: prayer kinds, reward boxes along the bar, prayer and claim.
#include "client/guild/union_pray.h"

#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

using qvguild::ProtocolId;
using uikit::Localization;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ToInt;

namespace {

constexpr int32_t kGold = 100000001;
constexpr int32_t kCrystal = 100000002;
// Local x of the last reward box. The bar's fill is total / last threshold, so boxes and fill line
// up only while this equals the bar's drawn length.
constexpr float kBarLength = 915.0f;

UnionPrayPanel* PanelOf(engine::GameObject* go) { return go ? go->GetComponent<UnionPrayPanel>() : nullptr; }

// A missing widget is skipped in silence. A missing picture is logged and leaves the former
// texture, while the scale below is still applied.
void SetTexture(engine::GameObject* root, std::string_view path, const std::string& file, float scale = 1) {
  engine::GameObject* go = qvui::Child(root, path, "guild");
  auto* tex = go ? go->GetComponent<uikit::UITexture>() : nullptr;
  if (!tex) return;
  if (auto picture = QVFileUtils::CreateTextureFromFile(file, false)) tex->mainTexture = picture->name;
  else engine::Debug::LogWarning("guild prayer: no picture " + file);
  if (scale != 1) go->transform().localScale = {scale, scale, scale};
}

}  // namespace

// ---- a prayer kind ----

void UnionPrayItem::Show(const LocalDataProto::QVGuildBuildingData& row, int32_t kind) {
  engine::GameObject* go = gameObject();
  m_localData = row;
  m_currPrayType = kind;
  struct Look {
    uikit::Color text, outline;
  };
  // Kinds 1 and 2 have their own colours; any other kind gets the third pair.
  const Look look = kind == UnionPrayPanel::E_Low      ? Look{{1, 1, 1, 1}, {0.22f, 0.30f, 0.39f, 1}}
                    : kind == UnionPrayPanel::E_Middle ? Look{{0.93f, 0.38f, 0.99f, 1}, {0.29f, 0.02f, 0.27f, 1}}
                                                       : Look{{0.97f, 0.95f, 0.18f, 1}, {0.37f, 0.11f, 0.02f, 1}};
  // Kinds 1 to 3 read UNION_TIP45 to UNION_TIP47, e.g. kind 2: 2 + 44 = 46.
  qvui::SetText(go, "NameLabel", Localization::Get("UNION_TIP" + std::to_string(kind + 44)));
  if (engine::GameObject* name = qvui::Child(go, "NameLabel", "guild"))
    if (auto* label = name->GetComponent<uikit::UILabel>()) {
      label->color = look.text;
      label->effectColor = look.outline;
    }
  SetTexture(go, "PortraitBg", "pray_item_bg" + std::to_string(kind) + ".png");
  SetTexture(go, "Portrait", "pray_bg" + std::to_string(kind) + ".png", 0.7f);
  qvui::SetText(go, "AddPropertyLabel",
                   Localization::Format("UNION_TIP42", row.m_guildExp, row.m_guildContribution, row.m_guildActive));
  const char* icon = row.m_costItemId == kGold ? "common_icon_gold" : row.m_costItemId == kCrystal ? "common_icon_crystal" : "";
  qvui::SetSprite(go, "ExpendIcon", icon, true);
  qvui::SetText(go, "ExpendNumLabel", std::to_string(row.m_itemNum));
}

void UnionPrayItem::OnClick() {
  QVQueryWindow::ShowQueryWindow(Localization::Get("UNION_TIP41"), Localization::Get("UNION_TIP48"),
                                 Localization::Get("YES"), Localization::Get("NO"), [this] { PrayCallBack(); }, nullptr);
}

void UnionPrayItem::PrayCallBack() {
  protocol::AllianceBlessOnceCS msg;
  msg.type = m_currPrayType;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_UNION_PRAY_MSG_9034), msg, false);
}

// ---- a reward box ----

void UnionPrayRewardItem::Show(const protocol::AllianceBlessAward* state,
                               const LocalDataProto::QVGuildBuildingRewardData& row) {
  engine::GameObject* go = gameObject();
  m_currLocalRewardInfo = row;
  qvui::SetText(go, "NeedTimesLabel", std::to_string(row.m_buildingTime));
  std::string sprite = "box_close";
  if (state) {
    m_isGetReward = state->isGetAward;
    if (m_isGetReward) sprite = "box_open";
  }
  qvui::SetSprite(go, "Icon", sprite, true);
}

// A taken award gives a notice; a guild total below the threshold opens the preview; otherwise the
// claim is sent. With a threshold of 50, a total of 49 opens the preview and 50 sends 9035. The
// box itself changes once the reply reaches SetPrayReward.
void UnionPrayRewardItem::OnClick() {
  UnionPrayPanel* panel = PanelOf(m_prayPanel.Get());
  if (m_isGetReward) return QVPopupWindow::ShowPopupWindow(Localization::Get("UNION_TIP49"));
  if (!panel) return;
  if (panel->BlessTotal() < m_currLocalRewardInfo.m_buildingTime)
    return panel->OpenRewardPanel(m_currLocalRewardInfo, gameObject()->parent());
  protocol::AllianceBlessGetAwardCS msg;
  msg.awardId = m_currLocalRewardInfo.m_rewardId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_UNION_PRAY_MSG_9035), msg, false);
}

// ---- the panel ----

float UnionPrayPanel::BoxX(int32_t threshold, int32_t lastThreshold) {
  if (lastThreshold == 0) return 0;
  // Worked in float, so nothing is rounded down: threshold 50 of 200 gives 50 * 915 / 200 =
  // 228.75, and the last threshold itself gives 915.
  return static_cast<float>(threshold) * kBarLength / static_cast<float>(lastThreshold);
}

// The last config row is taken as the end of the bar, which relies on the rows rising by
// threshold. 0 means no config, no rows or a last row of 0, and callers must not divide by it.
int32_t UnionPrayPanel::LastThreshold() const {
  const auto* elf = qvguild::ElfCenter();
  return elf && !elf->m_guildBuildingRewardData.empty() ? elf->m_guildBuildingRewardData.back().m_buildingTime : 0;
}

void UnionPrayPanel::OnEnable() {
  // Entries, boxes and listeners are made once; showing the panel again must not add a second set.
  if (m_built) return;
  m_built = true;
  m_rewardPanel = qvui::Child(gameObject(), "RewardPanel", "guild");
  qvui::OnClick(gameObject(), "RewardPanel/CloseBtn", [this](engine::GameObject*) { CloseRewardBtnListen(); });
  qvui::OnClick(gameObject(), "PrayBtn", [this](engine::GameObject*) { PrayBtnListen(); });
  SetPrayItem();
  LoadRewardItem();
  // Listening starts after the boxes are placed, because the replies are drawn into
  // m_rewardItemList. 9033 and 9034 bring the same message type; 9034, the answer to a prayer,
  // adds a notice.
  m_replies
      .On<protocol::AllianceBlessOnceSC>(ProtocolId::E_UNION_PRAY_MSG_9033,
                                         [this](const protocol::AllianceBlessOnceSC& msg) { SetPrayPbinfo(msg); })
      .On<protocol::AllianceBlessOnceSC>(ProtocolId::E_UNION_PRAY_MSG_9034,
                                         [this](const protocol::AllianceBlessOnceSC& msg) {
                                           SetPrayPbinfo(msg);
                                           QVPopupWindow::ShowPopupWindow(Localization::Get("UNION_TIP51"));
                                         })
      .On<protocol::AllianceBlessGetAwardSC>(ProtocolId::E_UNION_PRAY_MSG_9035,
                                             [this](const protocol::AllianceBlessGetAwardSC& msg) {
                                               SetPrayReward(msg.allianceBlessAward);
                                               QVPopupWindow::ShowPopupWindow(Localization::Get("UNION_TIP52"));
                                             })
      .Listen(this);
}

void UnionPrayPanel::OnDestroy() {
  // The table listens from the first OnEnable until here; hiding the panel does not stop it.
  m_replies.Stop();
}

// Row i becomes kind i + 1, so the order of the config rows decides which type a click sends.
void UnionPrayPanel::SetPrayItem() {
  const auto* elf = qvguild::ElfCenter();
  engine::GameObject* grid = qvui::Child(gameObject(), "PrayItemNode", "guild");
  if (!elf || !grid) return;
  for (size_t i = 0; i < elf->m_guildBuildingData.size(); ++i) {
    engine::GameObject* go = qvui::PlaceAsset("Windows/UnionPrayItem", "guild", grid, std::to_string(i + 1));
    if (!go) return;
    auto* item = go->GetComponent<UnionPrayItem>();
    if (!item) item = go->AddComponent<UnionPrayItem>();
    item->Show(elf->m_guildBuildingData[i], static_cast<int32_t>(i) + 1);
    qvui::OnClick(go, [item](engine::GameObject*) { item->OnClick(); });
  }
  if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
}

void UnionPrayPanel::LoadRewardItem() {
  const auto* elf = qvguild::ElfCenter();
  engine::GameObject* node = qvui::Child(gameObject(), "PrayRewardItemNode", "guild");
  if (!elf || !node) return;
  const int32_t last = LastThreshold();
  // With rows present and an end of 0, BoxX would put every box at x 0, so nothing is placed.
  if (last == 0 && !elf->m_guildBuildingRewardData.empty()) {
    engine::Debug::LogError("guild prayer: the last reward threshold is 0; no boxes shown");
    return;
  }
  for (size_t i = 0; i < elf->m_guildBuildingRewardData.size(); ++i) {
    const auto& row = elf->m_guildBuildingRewardData[i];
    engine::GameObject* go = qvui::PlaceAsset("Windows/UnionPrayRewardItem", "guild", node, std::to_string(i + 1));
    if (!go) return;
    go->transform().localPosition = {BoxX(row.m_buildingTime, last), 0, 0};
    auto* box = go->GetComponent<UnionPrayRewardItem>();
    if (!box) box = go->AddComponent<UnionPrayRewardItem>();
    box->m_prayPanel = gameObject();
    qvui::OnClick(go, "Icon", [box](engine::GameObject*) { box->OnClick(); });
    // Hidden until SetPrayReward has a server state to draw from.
    go->SetActive(false);
    // Kept in row order: SetPrayReward pairs box i with config row i.
    m_rewardItemList.push_back(go);
  }
}

// Fetches the prayer state without praying; its answer brings up the boxes, the bar and the
// labels.
void UnionPrayPanel::PrayBtnListen() { HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_UNION_PRAY_MSG_9033), 0, false); }

void UnionPrayPanel::SetPrayPbinfo(const protocol::AllianceBlessOnceSC& msg) {
  // Without a guild record BlessTotal keeps its former value, yet the remaining prayers and the
  // awards are still taken from the message.
  if (msg.allianceInfoSC) m_currPbUnionInfo = *msg.allianceInfoSC;
  else engine::Debug::LogWarning("guild prayer: the prayer state has no guild record; the total stays");
  m_remainPrayTimes = msg.allianceBlessNumPerson;
  // Comes last, since it redraws the bar and labels from the two fields set above.
  SetPrayReward(msg.allianceBlessAward);
}

// Also runs for a claim reply, where award states alone are passed in; total and remaining prayers
// then come from the last prayer state.
void UnionPrayPanel::SetPrayReward(const std::vector<protocol::AllianceBlessAward>& states) {
  const auto* elf = qvguild::ElfCenter();
  // Stops at the shorter list, as boxes may be fewer than rows when an asset could not be placed.
  for (size_t i = 0; elf && i < m_rewardItemList.size() && i < elf->m_guildBuildingRewardData.size(); ++i) {
    engine::GameObject* go = m_rewardItemList[i].Get();
    if (!go) continue;
    const auto& row = elf->m_guildBuildingRewardData[i];
    const protocol::AllianceBlessAward* state = nullptr;
    for (const auto& s : states)
      if (s.awardId == row.m_rewardId) {
        state = &s;
        break;
      }
    // The component is there: LoadRewardItem puts it on before listing the box.
    go->GetComponent<UnionPrayRewardItem>()->Show(state, row);
    go->SetActive(true);
  }
  // The fill is a fraction of the last threshold: a total of 50 with an end of 200 gives 0.25.
  const int32_t last = LastThreshold();
  qvui::SetBar(gameObject(), "RewardProgress",
                  last > 0 ? static_cast<float>(BlessTotal()) / static_cast<float>(last) : 0.0f);
  qvui::SetText(gameObject(), "RemainTimesLabel", Localization::Format("UNION_TIP43", m_remainPrayTimes));
  qvui::SetText(gameObject(), "TotalPrayTimesLabel", Localization::Format("UNION_TIP44", BlessTotal()));
}

// One preview serves all boxes, so it is shown, moved under the clicked box's parent if needed,
// and refilled from that box's row.
void UnionPrayPanel::OpenRewardPanel(const LocalDataProto::QVGuildBuildingRewardData& row, engine::GameObject* parent) {
  engine::GameObject* panel = m_rewardPanel.Get();
  if (!panel) return;
  panel->SetActive(true);
  if (parent && panel->parent() != parent) panel->SetParent(parent, false);
  engine::GameObject* grid = qvui::Child(panel, "RewardNode", "guild");
  if (!grid) return;
  qvui::ClearChildrenLater(grid);
  qvguild::FillDrop(grid, row.m_buildingReward);
}

void UnionPrayPanel::CloseRewardBtnListen() {
  if (engine::GameObject* panel = m_rewardPanel.Get()) panel->SetActive(false);
}
