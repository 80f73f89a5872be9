/*
 * Shows a guild's contribution ranking in two lists that come in one reply. The manager puts the
 * controller on the loaded window; the controller asks for the ranking once when it is created and
 * listens for the answer while it is enabled. The reply is kept whole in `m_GuildGxRankData`, so
 * the two list buttons only redraw from that copy and send nothing. Until the reply arrives, that
 * copy is empty and a button draws no rows.
 */
#include "client/guild/qv_guild_gx_rank_run.h"

#include "client/core/qv_macro.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_layout.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ToInt;

void QVGuildGxRankMgr::Init() {
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  engine::GameObject* window = parent ? parent->FindChild("QVGuildGxRank") : nullptr;
  if (!window) return engine::Debug::LogError("QVGuildGxRankMgr: the window is not loaded");
  // The component is added only when the window does not carry it yet, so a repeated Init does not
  // stack a second controller that would ask and listen twice.
  if (!window->GetComponent<QVGuildGxRankRun>()) window->AddComponent<QVGuildGxRankRun>();
}

void QVGuildGxRankRun::Awake() {
  HttpMgr::HttpCmdRequest(ToInt(qvguild::ProtocolId::E_RECHARGE_GUILD_MSG_9023), 0, true);
  qvui::OnClick(gameObject(), "Body/CloseBtn", [this](engine::GameObject*) { OnClickCloseBtn(); });
  qvui::OnClick(gameObject(), "Body/LocalBtn", [this](engine::GameObject*) { SetUIData(1); });
  qvui::OnClick(gameObject(), "Body/AllBtn", [this](engine::GameObject*) { SetUIData(2); });
}

void QVGuildGxRankRun::OnEnable() {
  m_replies
      .On<protocol::GetAllianceContributionRankSC>(qvguild::ProtocolId::E_RECHARGE_GUILD_MSG_9023,
                                                   [this](const protocol::GetAllianceContributionRankSC& msg) {
                                                     OnGuildGxRankResp(msg);
                                                   })
      .Listen(this);
}

void QVGuildGxRankRun::OnGuildGxRankResp(const protocol::GetAllianceContributionRankSC& msg) {
  m_GuildGxRankData = msg;
  SetUIData(1);
}

void QVGuildGxRankRun::OnDisable() {
  m_replies.Stop();
}

void QVGuildGxRankRun::OnClickCloseBtn() { QVUISystem::Instance()->DelUI("QVGuildGxRank"); }

void QVGuildGxRankRun::SetUIData(int RankStyle) {
  // Both maps are needed for clearing. Rows from the second on hang under the scroll view's grid
  // and go with it, but the first row hangs directly under the body and would stay behind.
  qvui::DestroyAllLater(m_DicObjIcon);
  qvui::DestroyAllLater(m_DicObjIcon1);
  engine::GameObject* body = qvui::Child(gameObject(), "Body", "guild");
  if (!body) return;
  QVUISystem::Instance()->AddScrollView(1, body, {-30, -152, 0}, {0, -1, 1038, 328}, {0, 96, 0}, 1, 70, 130,
                                         m_DicObjIcon);
  engine::GameObject* view = m_DicObjIcon.count(0) ? m_DicObjIcon[0].Get() : nullptr;
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  const auto& list = RankStyle == 1 ? m_GuildGxRankData.rankInfo1 : m_GuildGxRankData.rankInfo2;
  const std::string prefix = uikit::Localization::Get(RankStyle == 1 ? "ACTIVITY_TITLE_400" : "ACTIVITY_TITLE_401");
  for (size_t i = 0; i < list.size(); ++i) {
    const protocol::PlayerAllianceRankInfo& e = list[i];
    // The first entry goes above the scrolled area and the rest into the grid. Rows are named from
    // 1, so entry 0 is "1" and entry 4 is "5".
    engine::GameObject* row = qvui::PlaceAsset("Windows/QVGuildIcon8", "guild", i == 0 ? body : grid, std::to_string(i + 1));
    if (!row) continue;
    if (i == 0) {
      row->transform().localPosition = {-30, 75, 0};
      m_DicObjIcon1[0] = row;
    }
    qvui::SetText(row, "No", std::to_string(e.sort));
    // An entry without a player still gets its row, drawn from a default record.
    const protocol::PlayerInfo player = e.player ? *e.player : protocol::PlayerInfo{};
    qvui::SetSprite(row, "Icon/Sprite", player.iconUrl.value_or(""), true);
    qvui::SetPlainText(row, "Name", player.name);
    qvui::SetText(row, "Lv", std::to_string(player.lv));
    qvui::SetText(row, "Gx", prefix + std::to_string(e.contribution));
  }
  if (grid)
    if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
}
