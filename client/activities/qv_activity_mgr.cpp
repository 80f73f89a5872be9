/*
 * Runs the window from which the player enters the game's PvE and PvP modes. Init starts listening
 * for replies, wraps the window's widgets, reads the VIP limits, requests the raid and zodiac data
 * and builds the PvE list; the two tab buttons rebuild the list for their side. Each card carries
 * its id and title, which the tap handlers read back and pass to GoPveGame, where the level gate
 * is checked and the mode opened. Replies about the dragon raid land in m_DragonDate1, which also
 * feeds the sweep prompt.
 */
#include "client/activities/qv_activity_mgr.h"

#include <fmt/format.h>

#include "client/core/qv_utils.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_widget_paths.h"
#include "client/activities/qv_fourkings_mgr.h"
#include "client/activities/qv_send_task.h"
#include "client/config/qv_config_load_error.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_pvp_screens.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_show_item_info_window.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pve/qv_animal_trial.h"
#include "client/pve/qv_champion_load_mgr.h"
#include "client/pve/qv_defend_crystal_panel.h"
#include "client/social/interaction/qv_friend_fight_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_layout.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using qvui::At;
using qvui::T;

QVUISystem* UI() { return QVUISystem::Instance(); }
int Id(ProtocolId id) { return static_cast<int>(id); }

// One mode card of the PvE list: its id, title key and picture.
struct ModeCard {
  int id;
  const char* titleKey;
  const char* picture;
};
// The order here is the order of the cards, and the ids are the styles GoPveGame switches on. Id
// 10 is absent because that mode is entered from the PvP tab, so rows must be looked up by id and
// not by position.
constexpr ModeCard kModeCards[] = {
    {1, "ACTIVITY_TITLE_125", "trial_pve_bg01.png"}, {2, "ACTIVITY_TITLE_126", "trial_pve_bg02.png"},
    {3, "ACTIVITY_TITLE_127", "trial_pve_bg03.png"}, {4, "ACTIVITY_TITLE_128", "trial_pve_bg04.png"},
    {5, "ACTIVITY_TITLE_130", "trial_pvp_bg01.png"}, {6, "ACTIVITY_TITLE_131", "trial_pvp_bg02.png"},
    {7, "ACTIVITY_TITLE_572", "trial_pvp_bg04.png"}, {8, "ACTIVITY_TITLE_668", "trial_pvp_bg05.png"},
    {9, "ACTIVITY_TITLE_710", "trial_pvp_bg06.png"}, {11, "CryStal_Desc38", "trial_pve_bg11.png"},
    {12, "ACTIVITY_TITLE_936", "trial_pve_bg12.png"},
};

// The PvP tab's cards after its first three: the open style each enters.
struct PvpModeCard {
  int position;
  int style;
  const char* titleKey;
  const char* picture;
};
// Position 6 has no row, which makes that card a placeholder.
constexpr PvpModeCard kPvpModeCards[] = {
    {4, 10, "ROYAL_BATTLES", "trial_pvp_bg03.png"},
    {5, 8, "ACTIVITY_TITLE_668", "trial_pvp_bg05.png"},
};

const PvpModeCard* PvpModeCardAt(int position) {
  for (const PvpModeCard& c : kPvpModeCards)
    if (c.position == position) return &c;
  return nullptr;
}

const ModeCard* ModeCardOf(int id) {
  for (const ModeCard& c : kModeCards)
    if (c.id == id) return &c;
  return nullptr;
}

// The level keys of the open styles 1 to 12 (11 and 12 name the title too).
constexpr const char* kLevelKeys[] = {
    "ACTIVITY_TITLE_219", "ACTIVITY_TITLE_221", "ACTIVITY_TITLE_568", "ACTIVITY_TITLE_234",
    "ACTIVITY_TITLE_220", "ACTIVITY_TITLE_222", "ACTIVITY_TITLE_573", "ACTIVITY_TITLE_669",
    "ACTIVITY_TITLE_717", "ACTIVITY_TITLE_738", "CryStal_Desc41",     "CryStal_Desc41",
};

int PlayerLv() { return QVPlayer::sharedInstance()->GetLv(); }

// The first feature row whose name is the title, exactly.
const SystemActiveXml* FeatureRowOf(const std::string& title) {
  for (const auto& [index, row] : QVUIDataMgr::Tables()->m_SystemActiveXml)
    if (row.XnlDate_1 == title) return &row;
  return nullptr;
}

// Lays the cards of a scroll view out in its grid.
void Reposition(engine::GameObject* view) {
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  if (auto* layout = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) layout->Reposition();
}

void OpenPvp(QVPvpScreens::PvpScreen screen) { QVPvpScreens::Get().OpenPvpScreen(screen); }

}  // namespace

// ---- widget table ----

QVActivity::QVActivity(engine::GameObject* root)
    : m_root(root),
      m_CloseButton(At(root, "Body/CloseButton")),
      m_Obj{engine::Handle<engine::GameObject>(At(root, "Body/Button/PveBtn")),
            engine::Handle<engine::GameObject>(At(root, "Body/Button/PvpBtn"))},
      m_Tran{engine::Handle<engine::GameObject>(At(root, "Body"))} {}

// The close button's handle is kept; only the tab buttons and the body are let go, after which
// NewScrollView finds no body to build in.
void QVActivity::SetUIData() {
  for (auto& h : m_Obj) h.Reset();
  for (auto& h : m_Tran) h.Reset();
}

// ---- manager ----

QVActivityMgr::~QVActivityMgr() = default;

QVActivityMgr* QVActivityMgr::Instance() {
  // Null while the UI system does not exist, and also when the manager held under this name is of
  // another type.
  QVUISystem* ui = UI();
  return ui ? dynamic_cast<QVActivityMgr*>(ui->GetUIMgr(kUIName)) : nullptr;
}

void QVActivityMgr::LoadTempleXmlData() {
  // Cleared before reading, so after a load error no rows of an earlier load remain.
  m_ActivityXml.clear();
  try {
    int index = 0;
    // Keys are the row positions counted from 0, in table order.
    for (ActivityXml& row : QVTextTable::ReadListOrEmpty<ActivityXml>()) m_ActivityXml.emplace(index++, std::move(row));
  } catch (const QVConfigLoadError& e) {
    engine::Debug::LogError(std::string("QVActivityMgr: the elite-four table cannot be read (") + e.what() +
                            "); Four Kings shows no kings");
  }
}

void QVActivityMgr::Init() {
  // Declaring is skipped while the table is still listening, so a second Init without a Close does
  // not register the handlers twice. Listening comes before the requests below, so that their
  // answers find a handler.
  if (!m_replies.Listening()) {
    DeclareReplies();
    m_replies.Listen();
  }
  engine::GameObject* parent = UI()->parentTran.Get();
  // Must precede InitData, which wires the buttons through this table.
  m_QVActivity = std::make_unique<QVActivity>(parent ? parent->FindChild(kUIName) : nullptr);
  InitVipData();
  SetResp(1);
  SetResp(2);
  InitData();
}

void QVActivityMgr::Close() {
  // Stopped first, so that no reply is handled while the window's widgets and lists are being
  // taken down.
  m_replies.Stop();
  if (QVShowItemInfoWindow* info = QVShowItemInfoWindow::GetInstance()) info->gameObject()->SetActive(true);
  m_QVActivity.reset();
  ClearLists();
}

void QVActivityMgr::InitVipData() {
  const auto& vip = QVPlayer::sharedInstance()->GetVipInfo();
  // A player without VIP info counts as level 0.
  m_VipLv = vip ? vip->vipLv : 0;
  const QVVipLocalDataMgr* tables = QVVipLocalDataMgr::GetInstance();
  // The level leads to a privilege id, and that id to the limits below. If no row has the level,
  // m_VipId keeps its previous value.
  for (const QVVipExpLocalData& row : tables->m_vipExpDataList)
    if (row.m_vipLv == m_VipLv) {
      m_VipId = row.m_vipPrivilegeId;
      break;
    }
  bool first = true;
  for (const auto& row : tables->m_vipPrivilegeDataList) {
    if (row.m_privilegeId != m_VipId) continue;
    m_DrogTimes = row.m_eliteFourRaidTimes;  // the last matching row
    // Taken from the first matching row, unlike the raid limit above, so the order of the rows
    // matters when a privilege id repeats.
    if (first) m_PvpTimes = row.m_arenaResetTimes;
    first = false;
  }
}

void QVActivityMgr::InitData() {
  m_DragonfreeTimes = 0;
  engine::GameObject* root = Root();
  if (m_QVActivity) {
    qvui::OnClick(m_QVActivity->m_CloseButton.Get(), [this](engine::GameObject*) { OnClickCloseButton(); });
    qvui::OnClick(m_QVActivity->m_Obj[0].Get(), [this](engine::GameObject*) { OnClickPveButton(); });
    qvui::OnClick(m_QVActivity->m_Obj[1].Get(), [this](engine::GameObject*) { OnClickPvpButton(); });
  }
  // Counts the free battles as the unpriced rows at the head of the table: prices 0, 0, 0, 50 give
  // 3. The count stops at the first priced row, so the rows must be in order of attempt.
  for (const auto& row : QVVipLocalDataMgr::GetInstance()->m_vipTimeToPriceList) {
    if (row.m_eliteFourRaidPrice >= 1) break;
    ++m_DragonfreeTimes;
  }
  if (root) SetActivityEnterPve();
}

void QVActivityMgr::ClearLists() {
  qvui::DestroyAll(m_DicCardIcon);
  qvui::DestroyAll(m_ScrollViewobj);
}

engine::GameObject* QVActivityMgr::NewScrollView(engine::Vector3 position, float clipHeight,
                                                 engine::Vector3 gridPosition) {
  // The old list goes before the new one is built, so the window holds one list at a time, and
  // none if the body is missing.
  ClearLists();
  engine::GameObject* body = m_QVActivity ? m_QVActivity->m_Tran[0].Get() : nullptr;
  if (!body) {
    engine::Debug::LogError("QVActivityMgr: the window has no \"Body\"; no list");
    return nullptr;
  }
  UI()->AddScrollView(1, body, position, uikit::ClipRegion{0, 0, 820, clipHeight}, gridPosition, 3, 250, 260,
                      m_ScrollViewobj);
  // AddScrollView puts the single view it is asked for into the map, where it is read back under
  // key 0.
  auto it = m_ScrollViewobj.find(0);
  return it == m_ScrollViewobj.end() ? nullptr : it->second.Get();
}

engine::GameObject* QVActivityMgr::NewCard(engine::GameObject* scrollView) {
  engine::GameObject* grid = scrollView ? scrollView->FindChild("Grid") : nullptr;
  engine::GameObject* asset = engine::Resources::Load(kCardTemplate);
  // The message names the template if that failed to load, even when the grid is missing as well.
  if (!grid || !asset) {
    engine::Debug::LogError(std::string("QVActivityMgr: no card (") + (asset ? "no grid" : kCardTemplate) + ")");
    return nullptr;
  }
  return QVUISystem::InstantiateObject(asset, grid);
}

void QVActivityMgr::FillModeCard(engine::GameObject* card, int id, int count, const std::string& titleKey,
                                 const std::string& picture) {
  card->set_name(std::to_string(count));
  // This id is what a tap passes on as the style to open, so it must be one that GoPveGame knows.
  qvui::SetCellId(card, id);
  const std::string title = T(titleKey);
  // The tap handler reads this label back to find the level gate, so it must hold the exact title
  // used for the lookup below.
  qvui::SetText(card, "TitleName", title);
  qvui::LoadPicture(qvui::TextureAt(card, "Bg/Bg"), picture);
  // The same comparison as in GoPveGame: with a required level of 30, level 29 shows the lock and
  // level 30 does not. Without a feature row the lock stays as the template has it.
  if (const SystemActiveXml* row = FeatureRowOf(title)) qvui::Show(card, "Lock", PlayerLv() < row->XnlDate_2);
  qvui::OnClick(card, [this](engine::GameObject* tapped) { OnClickGoToPveBtn(tapped); });
}

// Sets no click handler, so in the PvE list this card does not react to taps.
void QVActivityMgr::MakePlaceholder(engine::GameObject* card) {
  qvui::SetCellId(card, kPlaceholderId);
  qvui::SetText(card, "Tip", T("ACTIVITY_TITLE_129"));
  qvui::Show(card, "EnterButton", false);
  qvui::Show(card, "Bg/Texture1", false);
}

void QVActivityMgr::SetActivityEnterPve() {
  engine::GameObject* view = NewScrollView({0, -50, 0}, 492, {0, 115, 0});
  if (!view) return;
  int count = 0;
  for (const ModeCard& mode : kModeCards) {
    // Counted before the card is made, so names follow the table even if a card fails. They are
    // positions and not ids: mode 11 is the tenth card and is named 10.
    ++count;
    if (mode.id == 1 || mode.id == 2 || mode.id == 5 || mode.id == 6) {
      if (engine::GameObject* card = NewCard(view)) FillModeCard(card, mode.id, count, mode.titleKey, mode.picture);
    } else {
      // Lands in the same list as the cards made above, because NewScrollView has left just one
      // view in the map.
      AddActivity(mode.id, count);
    }
  }
  if (engine::GameObject* card = NewCard(view)) MakePlaceholder(card);
  Reposition(view);
}

// Adds the card to every live view in the map, and leaves laying out the grid to the caller.
void QVActivityMgr::AddActivity(int id, int count) {
  const ModeCard* mode = ModeCardOf(id);
  if (!mode) return engine::Debug::LogWarning(fmt::format("QVActivityMgr: no card for mode {}", id));
  for (auto& [key, view] : m_ScrollViewobj)
    if (view)
      if (engine::GameObject* card = NewCard(view.Get())) FillModeCard(card, id, count, mode->titleKey, mode->picture);
}

void QVActivityMgr::SetActivityEnterPvp() {
  engine::GameObject* view = NewScrollView({0, -55, 0}, 600, {0, 142, 0});
  if (!view) return;
  static constexpr const char* kTitles[] = {"ACTIVITY_TITLE_130", "ACTIVITY_TITLE_131", "ACTIVITY_TITLE_132"};
  static constexpr const char* kPictures[] = {"trial_pvp_bg01.png", "trial_pvp_bg02.png", "trial_pvp_bg03.png"};
  for (int i = 1; i <= 6; ++i) {
    engine::GameObject* card = NewCard(view);
    if (!card) return;
    if (i <= 3) {
      qvui::SetText(card, "TitleName", T(kTitles[i - 1]));
      qvui::LoadPicture(qvui::TextureAt(card, "Bg/Bg"), kPictures[i - 1]);
    } else if (const PvpModeCard* mode = PvpModeCardAt(i)) {
      // The royal lobby has no card among the modes, and the league's lies
      // below the fold of theirs: both are entered from here.
      FillModeCard(card, mode->style, i, mode->titleKey, mode->picture);
      // FillModeCard has already set the style as the cell id and its own click handler. Going on
      // would replace style 10 with position 4, which OnClickGoToPvpBtn ignores.
      continue;
    } else {
      MakePlaceholder(card);
    }
    // Replaces the placeholder id on card 6 as well; its taps reach OnClickGoToPvpBtn, which does
    // nothing for that number.
    qvui::SetCellId(card, i);
    qvui::OnClick(card, [this](engine::GameObject* tapped) { OnClickGoToPvpBtn(tapped); });
  }
  Reposition(view);
}

// Kinds 1 and 2 ask for the raid and the zodiac data and ignore both arguments. Kind 3 uses data1
// as the zodiac and data2 as the difficulty level, kind 4 only data1. Other kinds send nothing.
void QVActivityMgr::SetResp(int kind, int data1, int data2) {
  switch (kind) {
    case 1: HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_RECHARGE_ACTIVITY_MSG_1241), int32_t{0}); break;
    case 2: HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_RECHARGE_STAR_MSG_1261), int32_t{0}); break;
    case 3: {
      protocol::ReceiveDiffLvRewardCS req;
      req.zodiacId = data1;
      req.diffLv = data2;
      HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_RECHARGE_STAR_MSG_1262), req);
      break;
    }
    case 4: {
      protocol::ResetSignCS req;
      req.zodiacId = data1;
      HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_RECHARGE_STAR_MSG_1263), req);
      break;
    }
    default: break;
  }
}

void QVActivityMgr::FillDragonRaid(DragonDate1& raid, const protocol::GetDragonRaidInfoSC& msg, const char* owner) {
  // Emptied first, so raids that are missing from the new reply do not linger from the last one.
  raid.m_DragonDate2.clear();
  // A bad count keeps the one the window showed.
  if (auto used = QVUtils::ReplyCount(msg.battleNum, "The Four Kings battles used today")) raid.remainingBattleNum = *used;
  if (msg.openingIds.size() > raid.openingIds.size())
    engine::Debug::LogWarning(std::string(owner) + ": the dragon raid opens " + std::to_string(msg.openingIds.size()) +
                              " raids; only the first six are kept");
  // Bounded by both sizes, as the reply's length is the server's choice while the target has a
  // fixed number of places.
  for (size_t i = 0; i < msg.openingIds.size() && i < raid.openingIds.size(); ++i)
    raid.openingIds[i] = msg.openingIds[i];
  for (const protocol::DragonRaid& b : msg.battles)  // a repeated id keeps its last raid
    raid.m_DragonDate2[b.id] = DragonDate2{b.id, b.difficultyLevel};
}

void QVActivityMgr::DeclareReplies() {
  // The condition is a function so that m_bResp is read when it is evaluated, not when the replies
  // are declared. The replies with empty handlers change nothing in this manager.
  m_replies.When([] { return UI()->m_bResp; })
      .On<protocol::GetDragonRaidInfoSC>(ProtocolId::E_RECHARGE_ACTIVITY_MSG_1241,
                                         [this](const protocol::GetDragonRaidInfoSC& msg) { OnActivityResp(msg); })
      .On<protocol::ZodiacInfoSC>(ProtocolId::E_RECHARGE_STAR_MSG_1261, [](const protocol::ZodiacInfoSC&) {})
      .OnDone(ProtocolId::E_RECHARGE_STAR_MSG_1262, [] {})
      .OnDone(ProtocolId::E_RECHARGE_STAR_MSG_1263, [] {});
}

void QVActivityMgr::OnActivityResp(const protocol::GetDragonRaidInfoSC& msg) {
  // Stored before the Four Kings window is told to refresh, and stored even when that window is
  // closed.
  FillDragonRaid(m_DragonDate1, msg, "QVActivityMgr");
  UI()->m_bEnterDragon = false;
  engine::GameObject* parent = UI()->parentTran.Get();
  // The refresh needs both the window in the scene and its manager; either may be absent when the
  // reply arrives.
  if (parent && parent->FindChild(QVFourkingsMgr::kUIName))
    if (QVFourkingsMgr* kings = QVFourkingsMgr::Instance()) {
      kings->SetWebUI1();
      kings->SetWebUI2();
    }
}

void QVActivityMgr::OnClickGoToPveBtn(engine::GameObject* card) {
  const std::string title = qvui::TextAt(card, "TitleName");
  GoPveGame(title, static_cast<int>(qvui::CellId(card)));
}

void QVActivityMgr::OnClickGoToPvpBtn(engine::GameObject* card) {
  // The arena and the live battles keep their level gates here as on the
  // adventure list's cards of the same names.
  if (qvui::CellId(card) == 1) GoPveGame(qvui::TextAt(card, "TitleName"), 5);
  if (qvui::CellId(card) == 2) GoPveGame(qvui::TextAt(card, "TitleName"), 6);
}

void QVActivityMgr::OnClickCloseButton() {
  // The handles are dropped before the window is deleted, so nothing reaches its widgets through
  // them afterwards.
  if (m_QVActivity) m_QVActivity->SetUIData();
  CloseUI();
}

void QVActivityMgr::CloseUI() { UI()->DelUI(kUIName); }

// Opens this window by its name; nothing is closed here.
void QVActivityMgr::CloseBzUi() { UI()->OpenUI(kUIName); }

// Never finishes by itself: it wakes once a second and does nothing, until whoever runs it stops
// it.
engine::Routine QVActivityRun::Idle() {
  for (;;) co_await engine::WaitForSeconds(1);
}

void QVActivityMgr::GetIsCanSweep() {
  m_OutNum = 0;
  // The field holds the battles already used, in spite of its name, so the next battle is one
  // more. With 3 used, the row for battle 4 sets the price, and with a limit of 10 the prompt
  // shows 7 left.
  const int ordinal = m_DragonDate1.remainingBattleNum + 1;
  for (const auto& row : QVVipLocalDataMgr::GetInstance()->m_vipTimeToPriceList) {
    if (row.m_actionTimes != ordinal) continue;
    // A free battle needs no prompt; m_OutNum stays 0, as it does when no row covers the battle.
    if (row.m_eliteFourRaidPrice < 1) return;
    m_OutNum = row.m_eliteFourRaidPrice;
    // An unknown item leaves only its name out of the text.
    const std::string* item = QVItemDataMgr::GetItemName(row.m_eliteFourRaidId);
    const std::string text = T("QVDRAGONCORRIDOR_TITLE_58") + "\n" + T("QVDRAGONCORRIDOR_TITLE_59") + "[00FF00]" +
                             std::to_string(m_OutNum) + "[-]" + (item ? *item : std::string()) +
                             T("QVDRAGONCORRIDOR_TITLE_39") + "[00FF00]" +
                             std::to_string(m_DrogTimes - m_DragonDate1.remainingBattleNum) + "[-])";
    // What a confirmed sweep buys is not decided; the answer does nothing.
    QVQueryWindow::ShowQueryWindow(T("QVDRAGONCORRIDOR_TITLE_6"), text, T("CONFIRM"), T("CANCEL"), [] {}, nullptr);
    return;
  }
}

void QVActivityMgr::GoPveGame(const std::string& title, int style) {
  // The gate goes by title and the mode by style, so the two must belong together. A title without
  // a feature row passes at any level.
  if (const SystemActiveXml* row = FeatureRowOf(title); row && PlayerLv() < row->XnlDate_2) {
    // Styles count from 1 and the keys from 0, so style 9 uses the key at index 8. Styles 11 and
    // 12 have a text that also names the mode, hence the extra argument below. Any other style is
    // refused without a message.
    if (style >= 1 && style <= 10)
      QVPopupWindow::ShowPopupWindow(uikit::Localization::Format(kLevelKeys[style - 1], row->XnlDate_2));
    else if (style == 11 || style == 12)
      QVPopupWindow::ShowPopupWindow(uikit::Localization::Format("CryStal_Desc41", row->XnlDate_2, title));
    // A go-to asked for the mode, not for the list: its stepping stone goes
    // again, and the message is all the player sees.
    LeaveSteppingStone();
    return;
  }
  switch (style) {
    case 1: UI()->ShowUI("QVHunt"); break;
    case 2: UI()->ShowUI(QVFourkingsMgr::kUIName); break;
    case 3: OpenPvp(QVPvpScreens::PvpScreen::Gym); break;
    case 4: {
      UI()->BackStart();
      UI()->DelUI("QVHunt");
      // The entry window went with the other screens: no go-to is left waiting to close it.
      QVUIDataMgr::Instance()->goActivityStyle() = 0;
      QVChampionLoadMgr::EnterScene();
      break;
    }
    case 5: UI()->ShowUI("QVArena"); break;
    case 6: OpenPvp(QVPvpScreens::PvpScreen::RealTime); break;
    case 7: QVFriendFightWindow::CtrateRingWindow(); break;
    case 8: UI()->ShowUI("QVJdlsWindow"); break;
    case 9: MythicalAnimalTrial::CreatWindow(); break;
    case 10: OpenPvp(QVPvpScreens::PvpScreen::Royal); break;
    case 11: QVDefendCrystalPanel::Create(); break;
    case 12: qvSendTaskMain::CreatWindow(); break;
    // An unknown style opens nothing and returns before the stepping stone is touched, so the
    // entry window stays.
    default: return;
  }
  // These modes leave the stepping-stone entry window behind at once.
  if (style == 1 || style == 3 || style == 6 || style == 7) LeaveSteppingStone();
}

// A goActivityStyle of 1 marks the entry window as a mere step on the way to a mode. With any
// other value the window stays open.
void QVActivityMgr::LeaveSteppingStone() {
  QVUIDataMgr* data = QVUIDataMgr::Instance();
  if (data->goActivityStyle() != 1) return;
  // Reset before closing, so the mark is used once and does not close the window when the player
  // next opens it.
  data->goActivityStyle() = 0;
  CloseUI();
}
