// The guild window's life, widgets, no-guild and in-guild screens, dialogs
// and reply dispatch.
#include "client/guild/qv_guild_mgr.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_player_view.h"
#include "client/guild/qv_guild_application_mgr.h"
#include "client/guild/qv_guild_rank_mgr.h"
#include "client/guild/union_data_logic.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"

using qvguild::ProtocolId;
using qvguild::Rsp;
using uikit::Localization;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ToInt;

namespace {

QVUIDataMgr* Data() { return QVUIDataMgr::Instance(); }
UnionDataLogic* Guild() { return UnionDataLogic::Instance(); }
int PlayerLevel() { return QVPlayerView::Get().Level(); }

// Key under which the function table gives the player level that opens the guild window.
constexpr int kGuildFunction = 17;
// Scene the guild-area button sends the player to.
constexpr int kGuildAreaScene = 110010000;
// The fruit tree's stages, from sapling (0) to finished (4).
constexpr int kLastTreeStage = 4;

// The order of positions in the member list: president, vice, member.
constexpr int kPositionOrder[] = {2, 1, 0};

// The members president first, then the vices (counted into `vices`), then
// the members, each in the server's order; any other position is dropped.
std::vector<protocol::AllianceMember> ByPosition(const std::vector<protocol::AllianceMember>& members, int* vices) {
  // Going through the list once per position keeps the server's order inside each group. Members
  // A, B, C, D with positions 0, 2, 1, 0 come out as B, C, A, D with one vice counted. `vices` may
  // be null when the caller does not want the count.
  std::vector<protocol::AllianceMember> ordered;
  if (vices) *vices = 0;
  for (int position : kPositionOrder)
    for (const protocol::AllianceMember& m : members)
      if (m.postion == position) {
        ordered.push_back(m);
        if (position == 1 && vices) ++*vices;
      }
  return ordered;
}

void SetPlayerGuildInfo(const protocol::AllianceInfo& info) { QVPlayer::sharedInstance()->SetGuildInfo(info); }

// Greys the sprite at `path` when `gray`, else draws it from its own atlas again.
void GrayIf(const engine::GameObject* root, std::string_view path, bool gray) {
  // A path without a sprite is skipped. Restoring the atlas matters as much as greying, because
  // the same button is drawn again after the player's position changes.
  if (uikit::UISprite* s = qvui::SpriteAt(root, path)) gray ? s->SetGray() : s->ResetOriginAtlas();
}

void Reposition(engine::GameObject* view) {
  if (engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr)
    if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
}

// Slot 0 is where the scroll view is kept. `find` is used so that asking does not add an empty
// entry to the map.
engine::GameObject* GridOf(QVUISystem::ObjectMap& map) {
  auto it = map.find(0);
  return it != map.end() && it->second ? it->second->FindChild("Grid") : nullptr;
}

}  // namespace

// ---- QVGuild ----

QVGuild::QVGuild() {
  // Looks the window up under the UI root by its name. It has to be loaded already; if not, the
  // error is logged and the handle stays empty.
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  m_window = parent ? parent->FindChild(UIName) : nullptr;
  if (!m_window) engine::Debug::LogError("QVGuild: the window \"QVGuild\" is not loaded");
}

// Paths are given relative to the body, so "NoGuild/Tip" is looked up as "Body/NoGuild/Tip".
engine::GameObject* QVGuild::Get(std::string_view path) const {
  return qvui::Child(m_window.Get(), "Body/" + std::string(path), "guild");
}

// ---- life ----

QVGuildMgr* QVGuildMgr::Current() {
  // The cast yields null when no manager is registered under the name or when it is of another
  // type, so callers test the result.
  return dynamic_cast<QVGuildMgr*>(QVUISystem::Instance()->GetUIMgr("QVGuild"));
}

void QVGuildRun::Awake() {
  // Listening starts with the window's component, while the manager that owns the reply table is
  // reached through the UI system.
  if (QVGuildMgr* mgr = QVGuildMgr::Current()) mgr->AddWebListener();
  else engine::Debug::LogError("QVGuildRun: no guild window manager is registered");
}

engine::GameObject* QVGuildMgr::W(std::string_view path) const {
  // Returns null before Init and after Close, when there is no window object. Replies that arrive
  // then still update the guild record; the screen methods check for null before they draw.
  return m_QVGuild ? m_QVGuild->Get(path) : nullptr;
}

int QVGuildMgr::OwnPosition() const { return Guild()->allianceInfo().postion; }

void QVGuildMgr::Init() {
  // The window object has to exist before SetUIData, since binding the buttons looks each of them
  // up through it.
  m_QVGuild = std::make_unique<QVGuild>();
  m_bBackGulidUI = false;
  SetUIData();
}

void QVGuildMgr::Close() {
  // The replies are stopped before the window object goes. Clearing the maps then drops the
  // handles of lists and dialogs that belonged to this window, so the next opening starts with
  // empty ones.
  RemoveWebListener();
  m_QVGuild.reset();
  m_DicObjIcon1.clear();
  m_DicObjIcon3.clear();
  m_DicObjIcon4.clear();
}

void QVGuildMgr::AddWebListener() {
  // Stops any earlier listening first, which lets this be called again without the old declaration
  // staying active beside the new one.
  RemoveWebListener();
  DeclareReplies();
  m_replies.Listen();
}

void QVGuildMgr::RemoveWebListener() {
  m_replies.Stop();
}

void QVGuildMgr::CloseUI() { QVUISystem::Instance()->DelUI("QVGuild"); }

// Slot 0 of `m_DicObjIcon3` is shared by the find, create, portrait, notice, member and log
// dialogs. Each opener calls this first, so at most one of them is held at a time, and a close
// button needs no knowledge of which one it is.
void QVGuildMgr::CloseGuildTransferUI() { qvui::DestroyAllLater(m_DicObjIcon3); }

void QVGuildMgr::GuildUI() {
  // Entry point for opening the window from outside. Below the opening level the player gets a
  // message naming that level and the window is not shown.
  const int open = QVFunctionOpenDataMgr::GetInstance()->GetOpenFunctionLv(kGuildFunction);
  if (PlayerLevel() < open) {
    QVPopupWindow::ShowPopupWindow(Localization::Format("GUILD_NOT_OPEN", open));
    return;
  }
  QVUISystem::Instance()->ShowUI("QVGuild");
}

void QVGuildMgr::SetUIData() {
  m_ClickGHid = 1;
  NowPage = 1;
  m_FuHzNums = 0;
  BindButtons();
  ReadMakeConfig();
  // The guild id in the player's record decides the screen. With a guild, three requests go out
  // for the guild, its applications and its tree; without one, the first page of guilds to join is
  // requested. Neither screen is drawn here: that happens when 9002 or 9003 is answered.
  if (Guild()->allianceInfo().allianceId != 0) {
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9002), 0, true);
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9007), 0, true);
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9019), 0, false);
  } else {
    SendPage();
  }
}

void QVGuildMgr::ReadMakeConfig() {
  // The values are zeroed first so that an empty table does not leave those of an earlier opening.
  // With several rows the last one wins.
  m_MakeLv = m_MakeNum = m_MaxApply = 0;
  for (const auto& row : QVUIDataMgr::Tables()->m_ElfCenterInfo->m_EstablishGuildist) {
    m_MakeLv = row.m_playerLv;
    m_MakeNum = row.m_costNumber;
    m_MaxApply = row.m_applyGuild;
  }
}

void QVGuildMgr::BindButtons() {
  // Binds a button to a member function that needs no arguments. `fn` is copied into the handler
  // because the parameter is gone by the time of a tap.
  auto plain = [this](const char* path, void (QVGuildMgr::*fn)()) {
    qvui::OnClick(W(path), [this, fn](engine::GameObject*) { (this->*fn)(); });
  };
  auto close = [this] {
    if (m_QVGuild) m_QVGuild->SetUIData();
    CloseUI();
  };
  qvui::OnClick(W("NoGuild/CloseButton"), [close](engine::GameObject*) { close(); });
  qvui::OnClick(W("YesGuildPart2/CloseButton"), [close](engine::GameObject*) { close(); });
  plain("NoGuild/Button/LeftBtn", &QVGuildMgr::OnClickLeftButton);
  plain("NoGuild/Button/RightBtn", &QVGuildMgr::OnClickRightButton);
  plain("NoGuild/Button/GuildRingBtn", &QVGuildMgr::OnClickRankButton);
  plain("YesGuild/Button/GuildRingBtn", &QVGuildMgr::OnClickRankButton);
  plain("NoGuild/Button/GuildMakeBtn", &QVGuildMgr::OnClickMakeButton);
  plain("NoGuild/Button/GuildAddBtn", &QVGuildMgr::OnClickAddButton);
  plain("NoGuild/Button/GuildNoAddBtn", &QVGuildMgr::OnClickAddNoButton);
  plain("NoGuild/Button/GuildFindBtn", &QVGuildMgr::OnClickFindButton);
  plain("NoGuild/Button/GuildCloseFindBtn", &QVGuildMgr::OnClickCloseFindButton);
  for (const char* screen : {"NoGuild", "YesGuild"}) {
    // Both screens have the same rule panel under their own root, so one loop serves them. The
    // name is copied as a string into each handler, which outlives the loop.
    const std::string s = screen;
    qvui::OnClick(W(s + "/Button/GuildRuleBtn"), [this, s](engine::GameObject*) { qvui::Show(W(s), "Rule", true); });
    qvui::OnClick(W(s + "/Rule/YesBtn"), [this, s](engine::GameObject*) { qvui::Show(W(s), "Rule", false); });
  }
  plain("YesGuild/LDBtn/IconChangeBtn", &QVGuildMgr::OnClickIconChangeButton);
  plain("YesGuild/LDBtn/GGChangeBtn", &QVGuildMgr::OnClickNoticeButton);
  qvui::OnClick(W("YesGuild/Button/GuildApplicationBtn"), [this](engine::GameObject*) {
    // Applications are for vices and the president, positions 1 and 2. The button is also greyed
    // for members, but a grey sprite does not stop the tap, so the position is tested here.
    if (OwnPosition() < 1) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_268"));
    QVUISystem::Instance()->ShowUI("QVGuildApplication");
  });
  qvui::OnClick(W("YesGuild/Button/GuildDailyBtn"),
                   [](engine::GameObject*) { HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9013), 0, true); });
  plain("YesGuild/Button/GuildQuitBtn", &QVGuildMgr::OnClickExitButton);
  qvui::OnClick(W("YesGuild/Button/GuildLingDiBtn"), [this](engine::GameObject*) {
    // The same test picks which of the two travel buttons is shown, but only when the screen is
    // drawn. Asking again at the tap covers a player who has entered the guild area since then.
    if (QVSceneDataMgr::CheckAreaTypeIfSociaty(0))
      return QVPopupWindow::ShowPopupWindow(Localization::Get("UNABLE_TRANSMIT_TIPS"));
    QVSceneDataMgr::SharedInstance()->TransmitToTargetForSceneId(kGuildAreaScene, 0);
    CloseUI();
  });
  qvui::OnClick(W("YesGuild/Button/GuildOutDiBtn"), [this](engine::GameObject*) {
    CloseUI();
    QVSceneDataMgr::SharedInstance()->TransmitNearByTown();
  });
  qvui::OnClick(W("YesGuildPart2/Button/MemberBtn"), [this](engine::GameObject*) {
    ShowTab(nullptr);
    // Returning to the members tab normally shows what is already drawn. The flag is set by a
    // prayer reply, and only then are the rows requested again; OnGuildResp clears it.
    if (m_bBackGulidUI) HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9002), protocol::AllianceInfoCS{}, true);
  });
  for (auto [button, panel, asset] : {std::tuple{"ScienceBtn", "Science", "QVGuildScience"},
                                      std::tuple{"StudyBtn", "Study", "QVGuildStudy"}}) {
    qvui::OnClick(W(std::string("YesGuildPart2/Button/") + button),
                     [this, panel = std::string(panel), asset = std::string(asset)](engine::GameObject*) {
                       // Both tabs put their content into slot 0 of `m_DicObjIcon4`, as the
                       // activity list does. The earlier content is removed before the new one is
                       // placed, so tapping the same tab twice does not stack two copies.
                       ShowTab(panel.c_str());
                       qvui::DestroyAllLater(m_DicObjIcon4);
                       if (engine::GameObject* content =
                               qvui::PlaceAsset("Windows/" + asset, "guild", W("YesGuildPart2/" + panel), asset)) {
                         content->transform().localPosition = {20, 0, 0};
                         m_DicObjIcon4[0] = content;
                       }
                     });
  }
  qvui::OnClick(W("YesGuildPart2/Button/ActivityBtn"), [this](engine::GameObject*) {
    ShowTab("Activity");
    DrawActivityList();
  });
  qvui::OnClick(W("YesGuildPart2/Button/FBBtn"), [this](engine::GameObject*) {
    ShowTab("PvePanel");
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_UNION_OPEN_PVE_MSG_9037), 0, false);
  });
  qvui::OnClick(W("YesGuildPart2/Button/JSBtn"), [this](engine::GameObject*) {
    ShowTab("PrayPanel");
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_UNION_PRAY_MSG_9033), 0, false);
  });
}

void QVGuildMgr::OnClickRankButton() {
  // The window is shown before the request goes out. The 9012 handler fills it only if it is shown
  // when the ranking arrives.
  QVUISystem::Instance()->ShowUI("QVGuildRank");
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9012), 0, false);
}

// ---- reply dispatch ----

// The guild ids the features' own windows do not take (9016-9018, 9020 on).
void QVGuildMgr::DeclareReplies() {
  m_replies
      .On<protocol::AllianceInfo>(ProtocolId::E_RECHARGE_GUILD_MSG_9001,
                                  [this](const protocol::AllianceInfo& msg) {
                                    // The new guild is written to the shared record and to the
                                    // player's own record, so both name the same guild. The create
                                    // dialog is closed only here, so a refused name leaves it open
                                    // for another try.
                                    Guild()->allianceInfo() = msg;
                                    SetPlayerGuildInfo(msg);
                                    CloseGuildTransferUI();
                                    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9019), 0, false);
                                  })
      .On<protocol::AllianceInfoSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9002,
                                    [this](const protocol::AllianceInfoSC& msg) { OnGuildResp(msg); })
      .On<protocol::AllianceJoinListSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9003,
                                        [this](const protocol::AllianceJoinListSC& msg) { OnJoinList(msg, false); })
      .On<protocol::AllianceMemberSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9004,
                                      [](const protocol::AllianceMemberSC& msg) {
                                        // Kept in the list's order; the vice count stays the guild info's.
                                        Guild()->allianceInfoSC().memberList = ByPosition(msg.memberList, nullptr);
                                      })
      .On<protocol::ApplyForAllianceSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9005,
                                        [this](const protocol::ApplyForAllianceSC& msg) { OnApplied(msg, true); })
      .OnDone(ProtocolId::E_RECHARGE_GUILD_MSG_9006,
              [] {
                // Handling an application can change both the waiting list and the membership, so
                // both are requested again.
                HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9007), 0, true);
                HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9002), 0, true);
              })
      .On<protocol::ApplyForAllianceListSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9007,
                                            [this](const protocol::ApplyForAllianceListSC& msg) { OnApplications(msg); })
      .OnDone(ProtocolId::E_RECHARGE_GUILD_MSG_9008, [this] { OnOperationDone(); })
      .On<protocol::AllianceInfoSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9009,
                                    [this](const protocol::AllianceInfoSC& msg) {
                                      // Only the icon is taken from this reply, and the notice and
                                      // apply limit replies below do the same with their own
                                      // field. Copying the whole message would overwrite the
                                      // member list and the rest of the kept guild.
                                      Guild()->allianceInfoSC().iconId = msg.iconId;
                                      qvui::SetSprite(W("YesGuild"), "Icon", std::to_string(msg.iconId));
                                    })
      .On<protocol::AllianceInfoSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9010,
                                    [this](const protocol::AllianceInfoSC& msg) {
                                      Guild()->allianceInfoSC().annoucement = msg.annoucement;
                                      qvui::SetPlainText(W("YesGuild"), "Tip/Lable1", msg.annoucement);
                                    })
      .On<protocol::AllianceInfoSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9011,
                                    [](const protocol::AllianceInfoSC& msg) {
                                      Guild()->allianceInfoSC().applyLimit = msg.applyLimit;
                                    })
      .On<protocol::AllianceRankingSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9012,
                                       [](const protocol::AllianceRankingSC& msg) {
                                         // The ranking is stored first because the rank window is
                                         // told to redraw without being handed the data. If it has
                                         // been closed in the meantime, the list is simply kept.
                                         Guild()->allianceRankingInfo() = msg.items;
                                         if (QVGuildRankMgr* rank = QVGuildRankMgr::Current(); rank && rank->IsShown())
                                           rank->SetWebUIData();
                                       })
      .On<protocol::AllianceLogListSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9013,
                                       [this](const protocol::AllianceLogListSC& msg) { OnLogs(msg); })
      .On<protocol::ApplyForAllianceSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9014,
                                        [this](const protocol::ApplyForAllianceSC& msg) { OnApplied(msg, false); })
      .On<protocol::AllianceJoinListSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9015,
                                        [this](const protocol::AllianceJoinListSC& msg) { OnJoinList(msg, true); })
      .On<protocol::PlayerAllianceTreeInfoSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9019,
                                              [](const protocol::PlayerAllianceTreeInfoSC& msg) {
                                                Guild()->guildTreeInfo() = msg;
                                              })
      .On<protocol::AllianceBlessOnceSC>(ProtocolId::E_UNION_PRAY_MSG_9034, [this](const protocol::AllianceBlessOnceSC& msg) {
        // A prayer moved the member's contribution: the members tab asks for the rows again.
        m_bBackGulidUI = true;
        // A prayer may come back without guild figures; the flag above is set in either case. With
        // figures, only the level and experience change, so just the header is redrawn and the
        // open tab stays as it is.
        if (!msg.allianceInfoSC) return;
        Guild()->allianceInfoSC().level = msg.allianceInfoSC->level;
        Guild()->allianceInfoSC().exp = msg.allianceInfoSC->exp;
        DrawHeaderProgress();
      });
}

void QVGuildMgr::OnApplications(const protocol::ApplyForAllianceListSC& msg) {
  Guild()->applyForAllianceListSC().items = msg.items;
  // The application window redraws from the list stored above, and only if it is open.
  if (QVGuildApplicationMgr* apps = QVGuildApplicationMgr::Current(); apps && apps->IsShown()) apps->SetWebUIData();
  if (msg.items.empty()) {
    QVSetRedPoint::GetInstance()->CloseCityRedPoint(RenPointStyle::E_REDPOINT_GUILD);
    QVSetRedPoint::GetInstance()->CloseCityRedPoint(RenPointStyle::E_REDPOINT_GUILDBTN);
    // SetWebUI2Data reads this flag to put the red point on the application button. Without
    // clearing it, the next redraw would bring the point back although no application is waiting.
    QVUISystem::Instance()->m_guildRed = false;
  }
}

// ---- no-guild screen ----

void QVGuildMgr::SendPage() {
  // Asks for the current page without moving it, for the first opening, after a search and after
  // leaving a guild.
  protocol::AllianceJoinListCS page;
  page.reqPage = NowPage;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9003), page, true);
}

void QVGuildMgr::OnClickLeftButton() {
  // On page 1 there is nothing before it, so no request is sent. Otherwise the page number travels
  // in the request and `NowPage` itself stays put until the answer.
  if (NowPage <= 1) return;
  protocol::AllianceJoinListCS page;
  page.reqPage = NowPage - 1;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9003), page, true);
}

void QVGuildMgr::OnClickRightButton() {
  if (NowPage >= AllPage) return;
  protocol::AllianceJoinListCS page;
  page.reqPage = NowPage + 1;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9003), page, true);
}

void QVGuildMgr::OnJoinList(const protocol::AllianceJoinListSC& msg, bool search) {
  protocol::AllianceJoinListSC& kept = Guild()->allianceJoinListSC();
  // Page lists and search results share this handler and this list. A search leaves `curPage`,
  // `maxPage` and `NowPage` alone, so closing the search can ask for the page the player came
  // from.
  kept.alliances = msg.alliances;
  engine::GameObject* no = W("NoGuild");
  if (search) {
    qvui::Show(no, "Button/GuildFindBtn", false);
    qvui::Show(no, "Button/GuildCloseFindBtn", true);
    CloseGuildTransferUI();
  } else {
    qvui::Show(no, "Button/GuildFindBtn", true);
    qvui::Show(no, "Button/GuildCloseFindBtn", false);
    kept.curPage = msg.curPage;
    kept.hasApply = msg.hasApply;
    kept.maxPage = msg.maxPage;
    // The page moves when it arrives, so a refused page leaves it as it was.
    NowPage = std::max(1, msg.curPage);
    AllPage = std::max(1, msg.maxPage);
  }
  SetWebUI1Data();
}

void QVGuildMgr::SetWebUI1Data() {
  engine::GameObject* no = W("NoGuild");
  if (!no) return;
  no->SetActive(true);
  if (engine::GameObject* yes = W("YesGuild")) yes->SetActive(false);
  if (engine::GameObject* part2 = W("YesGuildPart2")) part2->SetActive(false);
  qvui::Show(no, "Tip/Tip7", false);
  qvui::DestroyAllLater(m_DicObjIcon1);
  // The selected row belongs to the list just given up for destruction. It is dropped here, and
  // the first new row takes its place below.
  m_SelectObj = nullptr;
  QVUISystem::Instance()->AddScrollView(2, no, {-184, -58, 0}, {19, 0, 754, 450}, {19, 0, 0}, 1, 700, 95,
                                         m_DicObjIcon1);
  engine::GameObject* grid = GridOf(m_DicObjIcon1);
  // The rows are not direct children of the grid: one page object holds them all, and each row is
  // placed on it by hand.
  engine::GameObject* page = grid ? qvui::PlaceAsset("Windows/QVGuildScrollIcon", "guild", grid, "1") : nullptr;
  const auto& list = Guild()->allianceJoinListSC().alliances;
  for (size_t i = 0; page && i < list.size(); ++i) {
    const protocol::AllianceRanking& g = list[i];
    engine::GameObject* row = qvui::PlaceAsset("Windows/QVGuildIcon", "guild", page, std::to_string(i + 1));
    if (!row) break;
    // Rows stand 110 apart from the top: 163, 53, -57 and so on.
    row->transform().localPosition = {0, 163.0f - 110.0f * static_cast<float>(i), 0};
    qvui::SetPlainText(row, "Name1", g.name);
    qvui::SetPlainText(row, "Name2", g.handName);
    qvui::SetText(row, "LV", std::to_string(g.level));
    qvui::SetText(row, "Num", std::to_string(g.currnetPop) + "/" + std::to_string(Data()->GetGuildMaxNum(g.level)));
    qvui::SetSprite(row, "Icon", std::to_string(g.iconId));
    // This mark has to be set before the first row is selected below, because the selection reads
    // it back to choose between the apply and withdraw buttons.
    qvui::Show(row, "IsAdd", g.applyed);
    // The handler keeps its own copy of `g`, since the stored list can be replaced by a later
    // reply while the row is still there.
    qvui::OnClick(row, [this, g](engine::GameObject* r) { OnClickAllianceJoinButton(r, g); });
    // Selecting the first row at once gives the notice, the level text and the apply button a
    // guild to refer to without a tap.
    if (i == 0) OnClickAllianceJoinButton(row, g);
  }
  qvui::SetText(no, "Tip/Lable3", Localization::Format("ACTIVITY_TITLE_233", Guild()->allianceJoinListSC().hasApply));
  SetPageUI();
  if (list.empty()) qvui::Show(no, "Tip/Tip7", true);
}

void QVGuildMgr::SetPageUI() {
  qvui::SetText(W("NoGuild"), "Tip/Lable2", std::to_string(NowPage) + "/" + std::to_string(AllPage));
}

void QVGuildMgr::OnClickAllianceJoinButton(engine::GameObject* row, const protocol::AllianceRanking& guild) {
  // Remembers the id that both applying and withdrawing will send.
  m_ClickGHid = guild.id;
  SetGoGuild(guild.applyLimit, guild.notice);
  m_SelectObj = row;
  // The state is read from the row and not from `guild`, which is the copy made when the row was
  // drawn. After an application is accepted, OnApplied updates the row's mark while that copy
  // still holds the old value.
  SetApplyButtons(qvui::Shown(row, "IsAdd"));
}

void QVGuildMgr::SetApplyButtons(bool applied) {
  engine::GameObject* no = W("NoGuild");
  qvui::Show(no, "Button/GuildAddBtn", !applied);
  qvui::Show(no, "Button/GuildNoAddBtn", applied);
}

void QVGuildMgr::SetGoGuild(int joinLevel, const std::optional<std::string>& notice) {
  engine::GameObject* no = W("NoGuild");
  // Kept for OnClickAddButton, which compares it with the player's level.
  m_joinLevel = joinLevel;
  qvui::SetText(no, "Tip/Tip1", Localization::Format("ACTIVITY_TITLE_226", joinLevel));
  qvui::SetPlainText(no, "Tip/Lable1", notice);
}

void QVGuildMgr::OnClickFindButton() {
  CloseGuildTransferUI();
  engine::GameObject* dialog = qvui::PlaceAsset("Windows/QVGuildFind", "guild", W("NoGuild"), "QVGuildFind");
  if (!dialog) return;
  m_DicObjIcon3[0] = dialog;
  engine::GameObject* input = qvui::Child(dialog, "Body/NoGuild/Name", "guild");
  // The input is kept so that the confirm button can read it. It is null when the layout has no
  // such field, and confirming then does nothing.
  m_GuildFindNameInput = input ? input->GetComponent<uikit::UIInput>() : nullptr;
  qvui::OnClick(dialog, "Body/NoGuild/Button/CloseButton", [this](engine::GameObject*) { OnClickFindCloseButton(); });
  qvui::OnClick(dialog, "Body/NoGuild/Button/YesBtn", [this](engine::GameObject*) { OnClickFindYesButton(); });
}

void QVGuildMgr::OnClickFindCloseButton() { CloseGuildTransferUI(); }

void QVGuildMgr::OnClickFindYesButton() {
  if (!m_GuildFindNameInput) return;
  const std::string& text = m_GuildFindNameInput->value();
  if (text.empty()) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_286"));
  protocol::AllianceSearchCS search;
  search.keyWord = text;
  // The dialog stays open until the result arrives; OnJoinList closes it. A refused search thus
  // leaves the typed word in place.
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9015), search, true);
}

void QVGuildMgr::OnClickCloseFindButton() {
  engine::GameObject* no = W("NoGuild");
  qvui::Show(no, "Button/GuildFindBtn", true);
  qvui::Show(no, "Button/GuildCloseFindBtn", false);
  // The search did not touch `NowPage`, so this brings back the page shown before it.
  SendPage();
}

void QVGuildMgr::OnClickMakeButton() {
  CloseGuildTransferUI();
  engine::GameObject* dialog = qvui::PlaceAsset("Windows/QVGuildMake", "guild", W("NoGuild"), "QVGuildMake");
  if (!dialog) return;
  m_DicObjIcon3[0] = dialog;
  // The text names the same level and price that OnClickMakeYesButton checks, both read from the
  // table when the window opened.
  qvui::SetText(dialog, "Body/NoGuild/Tip/Tip1", Localization::Format("ACTIVITY_TITLE_243", m_MakeLv, m_MakeNum));
  engine::GameObject* input = qvui::Child(dialog, "Body/NoGuild/Name", "guild");
  m_GuildMakeNameInput = input ? input->GetComponent<uikit::UIInput>() : nullptr;
  qvui::OnClick(dialog, "Body/NoGuild/Button/NoBtn", [this](engine::GameObject*) { OnClickMakeCloseButton(); });
  qvui::OnClick(dialog, "Body/NoGuild/Button/YesBtn", [this](engine::GameObject*) { OnClickMakeYesButton(); });
}

void QVGuildMgr::OnClickMakeCloseButton() { CloseGuildTransferUI(); }

void QVGuildMgr::OnClickMakeYesButton() {
  if (!m_GuildMakeNameInput) return;
  // The checks run from the player to the name: level, then crystals, then the name's width and
  // emptiness. The first that fails ends the attempt, so nothing is sent and one message at most
  // comes from here.
  if (PlayerLevel() < m_MakeLv) return QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_266", m_MakeLv));
  if (!QVUISystem::Instance()->OpenRechargeDiamond(m_MakeNum)) return;
  const std::string name = m_GuildMakeNameInput->value();
  // The limit is on the width that TextWidth measures, not on the number of bytes: 12 still passes
  // and 13 is refused.
  if (qvguild::TextWidth(name) > 12) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_265"));
  if (name.empty()) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_286"));
  protocol::CreateAllianceCS make;
  make.name = name;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9001), make, true);
}

void QVGuildMgr::OnClickAddButton() {
  const int joinLevel = m_joinLevel;
  // The number of open applications is tested before the level. With a limit of 3, a third
  // application goes out while `hasApply` is 2, and a fourth is stopped here with the limit in the
  // message.
  if (Guild()->allianceJoinListSC().hasApply >= m_MaxApply)
    return QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_267", m_MaxApply));
  if (PlayerLevel() < joinLevel) return QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_282", joinLevel));
  protocol::ApplyForAllianceCS apply;
  apply.allianceId = m_ClickGHid;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9005), apply, true);
}

void QVGuildMgr::OnClickAddNoButton() { qvguild::Confirm(Localization::Get("ACTIVITY_TITLE_301"), [this] { AddNoSQ(); }); }

void QVGuildMgr::AddNoSQ() {
  // The buttons switch when the server agrees (OnApplied), so a refusal
  // leaves them telling the truth.
  protocol::ApplyForAllianceCS withdraw;
  withdraw.allianceId = m_ClickGHid;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9014), withdraw, true);
}

void QVGuildMgr::OnApplied(const protocol::ApplyForAllianceSC& msg, bool applied) {
  protocol::AllianceJoinListSC& kept = Guild()->allianceJoinListSC();
  if (msg.changeItem) {
    // The kept list is updated along with the screen, so a redraw from it shows the same state. A
    // guild that is not on the kept page is left out without an error.
    auto it = std::find_if(kept.alliances.begin(), kept.alliances.end(),
                           [&](const protocol::AllianceRanking& g) { return g.id == msg.changeItem->id; });
    if (it != kept.alliances.end()) it->applyed = msg.changeItem->applyed;
  }
  kept.hasApply = msg.hasApply;
  if (m_SelectObj) qvui::Show(m_SelectObj.Get(), "IsAdd", applied);
  qvui::SetText(W("NoGuild"), "Tip/Lable3", Localization::Format("ACTIVITY_TITLE_233", kept.hasApply));
  // Shared by the replies to applying and withdrawing. `applied` tells them apart and switches the
  // selected row's mark and the two buttons together.
  SetApplyButtons(applied);
}

// ---- in-guild screen ----

void QVGuildMgr::OnGuildResp(const protocol::AllianceInfoSC& msg) {
  protocol::AllianceInfoSC& kept = Guild()->allianceInfoSC();
  // Sorting also recounts the vices into `m_FuHzNums`, the number that OnClickUpButton holds
  // against the guild's limit.
  kept.memberList = ByPosition(msg.memberList, &m_FuHzNums);
  kept.annoucement = msg.annoucement;
  kept.currentPop = msg.currentPop;
  kept.id = msg.id;
  kept.level = msg.level;
  kept.name = msg.name;
  kept.iconId = msg.iconId;
  kept.iconNum = msg.iconNum;
  kept.applyLimit = msg.applyLimit;
  kept.exp = msg.exp;
  kept.tecs = msg.tecs;
  // Drawing reads the kept record, so it comes after all fields are copied. The request flag is
  // cleared afterwards, as the rows are now up to date.
  SetWebUI2Data();
  m_bBackGulidUI = false;
}

void QVGuildMgr::SetWebUI2Data() {
  engine::GameObject* yes = W("YesGuild");
  if (!yes) return;
  yes->SetActive(true);
  if (engine::GameObject* part2 = W("YesGuildPart2")) part2->SetActive(true);
  if (engine::GameObject* no = W("NoGuild")) no->SetActive(false);
  const bool inGuildArea = QVSceneDataMgr::CheckAreaTypeIfSociaty(0);
  qvui::Show(yes, "Button/GuildOutDiBtn", inGuildArea);
  qvui::Show(yes, "Button/GuildLingDiBtn", !inGuildArea);
  // The members use the same map as the list of guilds to join, so whichever of the two was drawn
  // last is removed here.
  qvui::DestroyAllLater(m_DicObjIcon1);

  const protocol::AllianceInfoSC& g = Guild()->allianceInfoSC();
  // The guild's name is chosen by players and is joined into a longer text, so it is escaped by
  // hand; markup typed into it stays visible as text.
  qvui::SetText(yes, "Tip/Lable2", Localization::Get("ACTIVITY_TITLE_240") + ": " + uikit::EscapeMarkup(g.name.value_or("")));
  qvui::SetText(yes, "Tip/Lable4", Localization::Get("ACTIVITY_TITLE_231") + ": " + std::to_string(g.currentPop) +
                                          "/" + std::to_string(Data()->GetGuildMaxNum(g.level)));
  qvui::SetText(yes, "Tip/Lable6", Localization::Format("GUILD_ID", g.id));
  qvui::SetSprite(yes, "Icon", std::to_string(g.iconId));
  qvui::SetPlainText(yes, "Tip/Lable1", g.annoucement);
  DrawHeaderProgress();

  // The header is drawn again on every guild reply: a risen position brightens what a fallen one greyed.
  const int own = OwnPosition();
  // President only, position 2: a vice sees these two greyed but the application button below
  // bright. The greying is a hint, and the handlers test the position themselves.
  GrayIf(yes, "LDBtn/IconChangeBtn", own < 2);
  GrayIf(yes, "LDBtn/GGChangeBtn", own < 2);
  GrayIf(yes, "Button/GuildApplicationBtn/Sprite", own < 1);
  DrawMembers();
  if (own > 0 && QVUISystem::Instance()->m_guildRed)
    QVSetRedPoint::GetInstance()->SetCityRedPoint(RenPointStyle::E_REDPOINT_GUILDBTN,
                                                  qvui::Child(yes, "Button/GuildApplicationBtn", "guild"), {60, 20, 0});
  if (Data()->bGoGulidStudyUI()) {
    // A one-time wish to open on the study tab, set elsewhere. It is cleared before acting on it,
    // so the next guild reply does not pull the player back to that tab.
    Data()->bGoGulidStudyUI() = false;
    // The tab toggles (where the layout gives them) follow the tab shown.
    engine::GameObject* tabs = W("YesGuildPart2/Button");
    if (auto member = qvui::Part<uikit::UIToggle>(tabs, "MemberBtn")) member->set_value(false);
    if (auto study = qvui::Part<uikit::UIToggle>(tabs, "StudyBtn")) study->set_value(true);
    ShowTab("Study");
    qvui::DestroyAllLater(m_DicObjIcon4);
    if (engine::GameObject* content = qvui::PlaceAsset("Windows/QVGuildStudy", "guild", W("YesGuildPart2/Study"), "QVGuildStudy")) {
      content->transform().localPosition = {20, 0, 0};
      m_DicObjIcon4[0] = content;
    }
  }
}

void QVGuildMgr::DrawHeaderProgress() {
  engine::GameObject* yes = W("YesGuild");
  const protocol::AllianceInfoSC& g = Guild()->allianceInfoSC();
  const int limit = Data()->GetGuildMaxExp(g.level);
  qvui::SetText(yes, "Tip/Lable3", Localization::Get("ACTIVITY_TITLE_230") + ": " + std::to_string(g.level));
  qvui::SetText(yes, "Tip/Lable5", std::to_string(g.exp) + "/" + std::to_string(limit));
  engine::GameObject* bar = qvui::Child(yes, "Lv", "guild");
  if (auto* progress = bar ? bar->GetComponent<uikit::UIProgressBar>() : nullptr) {
    // Whole percent, rounded down: 250 of 400 gives 62 and a bar at 0.62. The 64-bit cast keeps
    // the product with 100 from overflowing, and a limit of 0 gives an empty bar in place of a
    // division by zero.
    const int64_t percent = limit > 0 ? static_cast<int64_t>(g.exp) * 100 / limit : 0;
    progress->set_value(static_cast<float>(percent) / 100.0f);
  }
}

void QVGuildMgr::DrawMembers() {
  engine::GameObject* yes = W("YesGuild");
  QVUISystem::Instance()->AddScrollView(1, yes, {-184, -118, 0}, {18, 0, 736, 390}, {0, 130, 0}, 1, 100, 130,
                                         m_DicObjIcon1);
  engine::GameObject* grid = GridOf(m_DicObjIcon1);
  const auto& members = Guild()->allianceInfoSC().memberList;
  for (size_t i = 0; grid && i < members.size(); ++i) {
    const protocol::AllianceMember& m = members[i];
    engine::GameObject* row = qvui::PlaceAsset("Windows/QVGuildIcon1", "guild", grid, std::to_string(i + 1));
    if (!row) break;
    qvui::SetText(row, "Lv", Localization::Format("LEVEL", m.level));
    qvui::SetPlainText(row, "Name", m.name);
    qvui::SetText(row, "Finghting", std::to_string(m.fightingCapacity));
    qvui::SetText(row, "Hstory", Localization::Format("ACTIVITY_TITLE_250", m.contribution));
    // The sprite's name is derived from the position: 2 gives "022", 1 gives "023" and 0 gives
    // "024".
    qvui::SetSprite(row, "Who", "0" + std::to_string(24 - m.postion));
    qvui::SetSprite(row, "Icon/Sprite", m.iconUrl.value_or(""));
    qvui::SetText(row, "Vip/Label", std::to_string(m.vipLv));
    qvui::SetText(row, "LeaguePoints", Localization::Format("ACTIVITY_TITLE_328", m.pvpScore));
    qvui::SetText(row, "ArenaPoints", Localization::Format("ACTIVITY_TITLE_327", m.arenaScore));
    const int days = QVUIDataMgr::GetDays(m.lastOnlineTime);
    // Under one full day the label is set to an empty text, so nothing from the row's layout
    // remains there.
    qvui::SetText(row, "LastDay", days >= 1 ? Localization::Format("ACTIVITY_TITLE_299", days) : std::string());
    // Id and position are copied because a 9004 reply replaces the member list without redrawing
    // the rows; a reference into the old list would then dangle.
    qvui::OnClick(row, [this, id = m.id, position = m.postion](engine::GameObject*) {
      OnClickGongHuiCYButton(id, position);
    });
  }
  Reposition(m_DicObjIcon1.count(0) ? m_DicObjIcon1[0].Get() : nullptr);
}

void QVGuildMgr::ShowTab(const char* panel) {
  if (engine::GameObject* part2 = W("YesGuildPart2")) part2->SetActive(true);
  // A null `panel` means the members tab, which is the "YesGuild" screen itself and not one of the
  // panels below. The second part stays active throughout because it holds the tab buttons.
  if (engine::GameObject* yes = W("YesGuild")) yes->SetActive(panel == nullptr);
  for (const char* p : {"Science", "Study", "Activity", "PvePanel", "PrayPanel"})
    qvui::Show(W("YesGuildPart2"), p, panel && std::string_view(panel) == p);
}

void QVGuildMgr::DrawActivityList() {
  qvui::DestroyAllLater(m_DicObjIcon4);
  engine::GameObject* panel = W("YesGuildPart2/Activity");
  QVUISystem::Instance()->AddScrollView(1, panel, {0, -84, 0}, {0, 25, 1080, 510}, {0, 210, 0}, 1, 70, 130,
                                         m_DicObjIcon4);
  engine::GameObject* grid = GridOf(m_DicObjIcon4);
  struct Entry {
    const char* button;
    std::string tip, name;
    int npc;  // 0: the logs
  };
  // The tree's stage names its text (stages 0 to 4); another stage from the
  // server shows the caption alone.
  const std::int32_t stage = Guild()->guildTreeInfo().curTreeStatus;
  std::string treeTip = Localization::Get("ACTIVITY_TITLE_366");
  // Stage 0 picks "ACTIVITY_TITLE_381" and stage 4 picks "ACTIVITY_TITLE_385". The range test
  // keeps an unknown stage from forming a key that belongs to some other text.
  if (stage >= 0 && stage <= kLastTreeStage)
    treeTip += Localization::Get("ACTIVITY_TITLE_38" + std::to_string(stage + 1));
  else
    engine::Debug::LogWarning(fmt::format("QVGuildMgr: fruit tree stage {} is none the client knows", stage));
  const Entry entries[] = {
      {"OpenBtn", treeTip, Localization::Get("ACTIVITY_TITLE_362"), 110303801},
      {"GoBtn", Localization::Get("ACTIVITY_TITLE_368"), Localization::Get("ACTIVITY_TITLE_363"), 0},
      {"OpenBtn", Localization::Get("ACTIVITY_TITLE_369"), Localization::Get("ACTIVITY_TITLE_364"), 110303804},
      {"OpenBtn", Localization::Get("ACTIVITY_TITLE_498"), Localization::Get("ACTIVITY_TITLE_453"), 110303805},
      {"OpenBtn", Localization::Get("ACTIVITY_TITLE_499"), Localization::Get("ACTIVITY_TITLE_393"), 110303803},
  };
  // The items are created in this order, yet each keeps the number of its entry: entry 3 is
  // created second, is named "4" and uses icon "104".
  for (int k : {0, 3, 2, 4, 1}) {
    const Entry& e = entries[k];
    engine::GameObject* item = grid ? qvui::PlaceAsset("Windows/QVGuildActivity", "guild", grid, std::to_string(k + 1)) : nullptr;
    if (!item) break;
    qvui::SetSprite(item, "Icon", std::to_string(101 + k));
    const bool open = std::string_view(e.button) == "OpenBtn";
    qvui::Show(item, "OpenBtn", open);
    qvui::Show(item, "GoBtn", !open);
    qvui::SetText(item, "Tip", e.tip);
    qvui::SetText(item, "Name", e.name);
    // Copied out because `e` refers to the local array, which is gone by the time the button is
    // tapped.
    const int npc = e.npc;
    qvui::OnClick(item, e.button, [npc](engine::GameObject*) {
      if (npc == 0) return HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9013), 0, true);
      QVSceneDataMgr::SeekNpc(npc);
    });
  }
  Reposition(m_DicObjIcon4.count(0) ? m_DicObjIcon4[0].Get() : nullptr);
}

void QVGuildMgr::OnClickIconChangeButton() {
  // The test comes before the open dialog is closed, so a tap without the right leaves the screen
  // as it was.
  if (OwnPosition() != 2) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_268"));
  CloseGuildTransferUI();
  engine::GameObject* dialog = qvui::PlaceAsset("Windows/QVGuildHeadPortrait", "guild", W("YesGuild"), "QVGuildHeadPortrait");
  if (!dialog) return;
  m_DicObjIcon3[0] = dialog;
  qvui::OnClick(dialog, "Body/NoGuild/Button/CloseButton", [this](engine::GameObject*) { CloseGuildTransferUI(); });
}

void QVGuildMgr::OnClickNoticeButton() {
  if (OwnPosition() != 2) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_268"));
  CloseGuildTransferUI();
  engine::GameObject* dialog = qvui::PlaceAsset("Windows/QVGuildChangXY", "guild", W("YesGuild"), "QVGuildChangXY");
  if (!dialog) return;
  m_DicObjIcon3[0] = dialog;
  // The field starts with the present notice, so the president edits it rather than typing it
  // anew. A guild without one starts with an empty field.
  if (engine::GameObject* input = qvui::Child(dialog, "Body/NoGuild/Name", "guild"))
    if (auto* in = input->GetComponent<uikit::UIInput>()) in->set_value((Guild()->allianceInfoSC().annoucement).value_or(""));
  qvui::OnClick(dialog, "Body/NoGuild/Button/YesBtn", [this](engine::GameObject*) { OnClickNoticeYesButton(); });
  qvui::OnClick(dialog, "Body/NoGuild/Button/CloseButton", [this](engine::GameObject*) { CloseGuildTransferUI(); });
}

void QVGuildMgr::OnClickNoticeYesButton() {
  // The input is found again through the open dialog. If that has been closed meanwhile, there is
  // no field to read and nothing is sent.
  auto it = m_DicObjIcon3.find(0);
  engine::GameObject* input = it != m_DicObjIcon3.end() ? qvui::Child(it->second.Get(), "Body/NoGuild/Name", "guild") : nullptr;
  auto* in = input ? input->GetComponent<uikit::UIInput>() : nullptr;
  if (!in) return;
  const std::string text = in->value();
  if (qvguild::TextWidth(text) > 100) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_285"));
  if (text.empty()) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_287"));
  protocol::SetAllianceNoticeCS notice;
  notice.notice = text;
  // The dialog closes without waiting for the answer. The notice on the screen changes only when
  // the 9010 reply arrives, so a refusal leaves the old text standing.
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9010), notice, true);
  CloseGuildTransferUI();
}

// ---- members and positions ----

void QVGuildMgr::OnClickGongHuiCYButton(int32_t memberId, int32_t memberPosition) {
  m_GhPlayerId = memberId;
  const int own = OwnPosition();
  std::vector<const char*> buttons;
  // What may be done depends on both positions. A vice can only remove a plain member; the
  // president can hand over, promote or demote, and remove. Any other pair, such as a vice tapping
  // a vice or the president tapping their own row, opens no dialog.
  if (own == 1 && memberPosition == 0) buttons = {"OutBtnFu"};
  else if (own == 2 && memberPosition == 1) buttons = {"TransferBtn", "DownBtn", "OutBtn"};
  else if (own == 2 && memberPosition == 0) buttons = {"TransferBtn", "UpBtn", "OutBtn"};
  else return;
  CloseGuildTransferUI();
  engine::GameObject* dialog = qvui::PlaceAsset("Windows/QVGuildTransfer", "guild", W("YesGuild"), "QVGuildTransfer");
  if (!dialog) return;
  m_DicObjIcon3[0] = dialog;
  const auto& members = Guild()->allianceInfoSC().memberList;
  auto m = std::find_if(members.begin(), members.end(), [&](const auto& x) { return x.id == memberId; });
  if (m != members.end()) {
    m_GhPlayerName = m->name.value_or("");
    qvui::SetPlainText(dialog, "Body/NoGuild/Tip/Lable1", m->name);
    // The position selects the title's key: 0 gives "ACTIVITY_TITLE_269", 1 gives 270 and 2 gives
    // 271.
    qvui::SetText(dialog, "Body/NoGuild/Tip/Lable2", Localization::Get("ACTIVITY_TITLE_2" + std::to_string(m->postion + 69)));
    qvui::SetSprite(dialog, "Body/NoGuild/Icon/Sprite", m->iconUrl.value_or(""));
  }
  for (const char* b : {"TransferBtn", "UpBtn", "DownBtn", "OutBtn", "OutBtnFu"})
    qvui::Show(dialog, std::string("Body/NoGuild/Button/") + b, false);
  // All five buttons were hidden just above, so whatever the layout shows by default, only those
  // for this pair of positions appear. "OutBtn" and "OutBtnFu" both fall to the last branch and do
  // the same thing.
  for (const char* b : buttons) {
    const std::string path = std::string("Body/NoGuild/Button/") + b;
    qvui::Show(dialog, path, true);
    const std::string_view name = b;
    if (name == "TransferBtn") qvui::OnClick(dialog, path, [this](engine::GameObject*) { OnClickTransferButton(); });
    else if (name == "UpBtn") qvui::OnClick(dialog, path, [this](engine::GameObject*) { OnClickUpButton(); });
    else if (name == "DownBtn") qvui::OnClick(dialog, path, [this](engine::GameObject*) { OnClickDownButton(); });
    else qvui::OnClick(dialog, path, [this](engine::GameObject*) { OnClickOutButton(); });
  }
  qvui::OnClick(dialog, "Body/NoGuild/Button/CloseButton", [this](engine::GameObject*) { OnClickGHCYCloseButton(); });
}

void QVGuildMgr::AskAboutMember(const char* key, void (QVGuildMgr::*then)()) {
  // The name is escaped before it goes into the question, so markup in it cannot alter the text.
  // `then` takes no argument; the step it runs reads the member from `m_GhPlayerId`.
  qvguild::Confirm(Localization::Format(key, uikit::EscapeMarkup(m_GhPlayerName)), [this, then] { (this->*then)(); });
}

void QVGuildMgr::OnClickTransferButton() { AskAboutMember("ACTIVITY_TITLE_272", &QVGuildMgr::GetTransfer); }
void QVGuildMgr::OnClickDownButton() { AskAboutMember("ACTIVITY_TITLE_274", &QVGuildMgr::GetDown); }
void QVGuildMgr::OnClickOutButton() { AskAboutMember("ACTIVITY_TITLE_275", &QVGuildMgr::GetOut); }
void QVGuildMgr::OnClickGHCYCloseButton() { CloseGuildTransferUI(); }

// The first argument is the operation code the server gets and OnOperationDone later tests: 1
// hands over the presidency, 2 promotes, 3 leaves, 4 demotes and 5 removes. Leaving names no
// member, hence the 0.
void QVGuildMgr::GetTransfer() { SendOperation(1, m_GhPlayerId); }
void QVGuildMgr::GetUp() { SendOperation(2, m_GhPlayerId); }
void QVGuildMgr::ExitGuild() { SendOperation(3, 0); }
void QVGuildMgr::GetDown() { SendOperation(4, m_GhPlayerId); }
void QVGuildMgr::GetOut() { SendOperation(5, m_GhPlayerId); }

void QVGuildMgr::OnClickUpButton() {
  // Finds how many vices a guild of this level may have. A level without a row keeps the limit at
  // 0, which refuses the promotion.
  int limit = 0;
  for (const auto& row : QVUIDataMgr::Tables()->m_ElfCenterInfo->m_Guildist)
    if (row.m_guildGrade == Guild()->allianceInfoSC().level) {
      limit = row.m_vicePresidentNumber;
      break;
    }
  // With a limit of 2 and two vices already counted, the message appears and no question is asked.
  if (m_FuHzNums >= limit) return QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_280", limit));
  AskAboutMember("ACTIVITY_TITLE_273", &QVGuildMgr::GetUp);
}

void QVGuildMgr::OnClickExitButton() {
  const char* key = "ACTIVITY_TITLE_281";
  if (OwnPosition() == 2) {
    // A president cannot leave while anyone else is in the guild. Alone, they get a different
    // question, and the flag tells OnOperationDone that the guild ended with this departure.
    if (Guild()->allianceInfoSC().memberList.size() >= 2) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_278"));
    m_isGuildLast = true;
    key = "ACTIVITY_TITLE_279";
  }
  qvguild::Confirm(Localization::Get(key), [this] { ExitGuild(); });
}

void QVGuildMgr::SendOperation(int operType, int targetId) {
  // The 9008 answer is handled without a message, so the operation has to be remembered here for
  // OnOperationDone to know what was agreed to.
  GhPlayerStyle = operType;
  protocol::AllianceOperationCS op;
  op.operType = operType;
  op.targetId = targetId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9008), op, true);
}

void QVGuildMgr::OnOperationDone() {
  // After leaving, the player goes back to the first page of guilds to join, and the screen
  // changes when that list arrives. The other operations stay in the guild and request it again.
  if (GhPlayerStyle == 3) {
    if (m_isGuildLast) {
      Guild()->allianceInfo().allianceId = 0;
      m_isGuildLast = false;
    }
    NowPage = 1;
    SendPage();
    return;
  }
  // The former president is now a plain member. This has to be set here because OnGuildResp copies
  // no position for the player, and the redraw it triggers greys the buttons by this value.
  if (GhPlayerStyle == 1) Guild()->allianceInfo().postion = 0;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9002), protocol::AllianceInfoCS{}, true);
  CloseGuildTransferUI();
}

// ---- logs ----

void QVGuildMgr::OnLogs(const protocol::AllianceLogListSC& msg) {
  auto& kept = Guild()->allianceLogListSC().logMsgs;
  // Stored in reverse: a reply of A, B, C is kept as C, B, A. It is done before the dialog is
  // placed, so the kept list is already the new one when the dialog appears.
  kept.assign(msg.logMsgs.rbegin(), msg.logMsgs.rend());
  CloseGuildTransferUI();
  engine::GameObject* dialog = qvui::PlaceAsset("Windows/QVGuildLogs", "guild", W("YesGuildPart2"), "QVGuildLogs");
  if (!dialog) return;
  m_DicObjIcon3[0] = dialog;
  for (const char* b : {"Body/NoGuild/Button/CloseButton", "Body/NoGuild/Button/YesBtn"})
    qvui::OnClick(dialog, b, [this](engine::GameObject*) { CloseGuildTransferUI(); });
}
