/*
 * Runs the limited creature event in two windows. The event window fills itself from the stored
 * info when it starts, counts the time down, and redraws its ranking whenever a reply answers the
 * request it sends on being enabled. Its button opens the score window, which joins the local
 * activity table with the server's use counts by type. Both windows keep their rows through
 * handles that can become empty, and refill existing rows where they can instead of building new
 * ones.
 */
#include "client/activities/qv_mythical_animals.h"

#include <algorithm>

#include "client/core/qv_file_utils.h"
#include "client/ui/qv_widget_paths.h"
#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/activities/qv_popup_chain.h"
#include "client/protocol/codec.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_avatar_roation.h"
#include "client/app/qv_ext_res_download.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_screens.h"
#include "client/net/http_mgr.h"
#include "client/shop/qv_buy_gold_window.h"
#include "client/ui/qv_drama_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_small_widgets.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_layout.h"

namespace {

using GO = engine::GameObject;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;
using events::Messenger;
using uikit::Localization;

constexpr int32_t kRanking = 7131, kPoints = 7132;

using qvui::Reposition;

// Puts a row made from the asset under the grid. A component already on the asset is used before a
// new one is added; the result is null when the asset cannot be instantiated, and callers then
// skip that row.
template <class T>
T* AddRow(const char* asset, GO* grid, const char* owner) {
  GO* go = qvui::InstantiateUnder(asset, owner, grid);
  if (!go) return nullptr;
  T* row = go->GetComponent<T>();
  return row ? row : go->AddComponent<T>();
}

// A ranking entry as the row shows it; the row escapes the name.
struct RankRow {
  std::string name;
  int32_t num = 0;
};

// An entry sent without a name is shown with an empty one.
RankRow RowOf(const protocol::RankInfo& info) { return {info.name.value_or(""), info.num}; }

}  // namespace

std::string QVMythicalLeftTime(int t) {
  if (t < 1) return qvui::T("ACTIVITY_END");
  // The two texts join into one pattern that takes days, hours, minutes and seconds in that order.
  // For 93784 seconds: 93784 / 86400 is 1 day, the remaining 7384 / 3600 gives 2 hours, 93784 %
  // 3600 = 184 gives 3 minutes, and 93784 % 60 leaves 4 seconds.
  return uikit::Format(qvui::T("ACTIVITY_LEFT_TIME") + qvui::T("ACTIVITY_TITLE_321"),
                       {std::to_string(t / 86400), std::to_string(t % 86400 / 3600), std::to_string(t % 3600 / 60),
                        std::to_string(t % 60)});
}

// ---- tier row ----

void QVMythicalAnimalsGiftItem::Awake() {
  GO* root = gameObject();
  m_rankDes = qvui::LabelAt(root, "RankDes");
  if (GO* s = qvui::At(root, "RankSprite")) m_rankSprte = s->GetComponent<uikit::UISprite>();
  // A holder the asset lacks is skipped, so the list may be shorter than kSlots, and its index
  // counts the holders found, not the number in the name.
  for (size_t i = 0; i < kSlots; ++i)
    if (GO* holder = qvui::At(root, "Slot" + std::to_string(i))) m_slotParent.push_back(holder);
}

void QVMythicalAnimalsGiftItem::Show(const protocol::RankReward& reward) {
  const char* sprite = nullptr;
  // A badge is for a tier of exactly one rank from 1 to 3. Ranks 2 to 2 show "second", while 1 to
  // 3 or 4 to 4 show the range as text.
  if (reward.rankStart == reward.rankEnd && reward.rankStart >= 1 && reward.rankStart <= 3)
    sprite = reward.rankStart == 1 ? "first" : reward.rankStart == 2 ? "second" : "third";
  uikit::UISprite* s = m_rankSprte.Get();
  uikit::UILabel* l = m_rankDes.Get();
  if (s) {
    // Badge and text are switched both ways on every call, because a reused row may have shown the
    // other one for its previous tier.
    s->gameObject()->SetActive(sprite != nullptr);
    if (sprite) s->set_spriteName(sprite);
  }
  if (l) {
    l->gameObject()->SetActive(sprite == nullptr);
    if (!sprite)
      l->set_text(Localization::Format("RANKING_STAGE", std::to_string(reward.rankStart), std::to_string(reward.rankEnd)));
  }
  // The row can be shown again, so the old icons go at once; otherwise they would share the
  // holders with the new ones.
  for (auto& slot : m_slotList)
    if (slot) engine::DestroyImmediate(slot->gameObject());
  m_slotList.clear();
  const std::vector<protocol::ItemMsg> none;
  const auto& items = reward.dropItems ? reward.dropItems->rewardItems : none;
  // Items beyond the holders are not shown: with 4 holders and 6 items the first 4 appear. A tier
  // without a drop uses the empty list and shows none.
  const size_t n = std::min(m_slotParent.size(), items.size());
  for (size_t i = 0; i < n; ++i) {
    // The slot gets its own copy of the item, so it does not depend on how long the reward message
    // lives.
    QVUIItemReviewSlot* slot = QVUIItemReviewSlot::Create(m_slotParent[i].Get(), engine::Vector3{}, false,
                                                          std::make_shared<protocol::ItemMsg>(items[i]), false);
    if (!slot) continue;
    slot->gameObject()->transform().localScale = engine::Vector3{0.6f, 0.6f, 1};
    m_slotList.push_back(slot);
  }
}

// ---- event window ----

engine::Handle<QVMythicalAnimalsWindow> QVMythicalAnimalsWindow::s_self;

QVMythicalAnimalsWindow* QVMythicalAnimalsWindow::CreateWindow() {
  return qvui::OpenStackWindow<QVMythicalAnimalsWindow>(kAsset, QVWindowID::E_WINDOW_ID_LIMITMONSTER,
                                                        "QVMythicalAnimalsWindow");
}

void QVMythicalAnimalsWindow::Awake() {
  s_self = this;
  GO* root = gameObject();
  m_closeBtn = qvui::At(root, "CloseBtn");
  m_getScoreBtn = qvui::At(root, "GetScoreBtn");
  m_helpBtn = qvui::At(root, "HelpBtn");
  m_avatarParent = qvui::At(root, "AvatarParent");
  m_giftGrid = qvui::At(root, "GiftGrid");
  m_scoreGrid = qvui::At(root, "ScoreGrid");
  m_activityTimeDes = qvui::LabelAt(root, "TimeLabel");
  m_activityDes = qvui::LabelAt(root, "DesLabel");
  m_mySocre = qvui::LabelAt(root, "MyScore");
  m_myRanking = qvui::LabelAt(root, "MyRanking");
  m_bgTexture = qvui::TextureAt(root, "BgTexture");
  // ShowAvatar later hands its model to this turning component, so the holder must have one by
  // then.
  if (GO* holder = m_avatarParent.Get())
    if (!holder->GetComponent<QVAvatarRoation>()) holder->AddComponent<QVAvatarRoation>();
  qvui::OnClick(m_closeBtn.Get(), [this](GO*) { CloseWin(); });
  qvui::OnClick(m_getScoreBtn.Get(), [this](GO*) { HandleGetScoreWindow(); });
  qvui::OnClick(m_helpBtn.Get(), [this](GO*) { ShowHelp(); });
  // Opened for the pop-up queue: closing goes on with the chain.
  m_fromQueue = QVCheckActivityPanelMgr::GetInstance()->TakeMythicalFromQueue();
}

void QVMythicalAnimalsWindow::OnEnable() {
  m_replies
      .On<protocol::CrRankSC>(kRanking,
                              [this](const protocol::CrRankSC& rank) {
                                // The ranking is stored before it is drawn, so a later Show()
                                // draws this one and not the ranking that came with the event
                                // info.
                                SetRankingData(rank);
                                ShowScoreList(m_rankingInfo);
                              })
      .Listen(this);
  // Sent after the handler is listening, so the reply finds it ready. OnDisable stops the
  // listening, and enabling the window again asks for a fresh ranking.
  SendGetRankingInfo();
}

void QVMythicalAnimalsWindow::SendGetRankingInfo() { HttpMgr::HttpCmdWaitingRequest(kRanking, 0); }

void QVMythicalAnimalsWindow::SetRankingData(const protocol::CrRankSC& rank) { m_rankingInfo = rank; }

void QVMythicalAnimalsWindow::SaveActivityHelpDes(const std::string& text) { m_saveHelpString = text; }

void QVMythicalAnimalsWindow::OnDisable() { m_replies.Stop(); }

void QVMythicalAnimalsWindow::Start() {
  if (uikit::UITexture* bg = m_bgTexture.Get())
    if (auto picture = QVFileUtils::CreateTextureFromFile("Mythical_Animals_Bg.png", false)) bg->mainTexture = picture->name;
  // Both times start at the current clock; a last time left at 0 would make the first tick measure
  // from the clock's origin.
  m_currentTime = m_lastTime = engine::Time::realtimeSinceStartup();
  SetWantsEveryFrame(true);
  // The city opens the window on the info it has just stored.
  if (!m_data && s_lastInfo) {
    // Data set by a caller before Start is kept in preference to the stored info. SetAllData only
    // stores, so Show has to follow it.
    SetAllData(*s_lastInfo);
    Show();
  }
}

void QVMythicalAnimalsWindow::Update() {
  m_currentTime = engine::Time::realtimeSinceStartup();
  // The label is rewritten only when the helper reports a tick, not on every frame.
  if (QVTickRealSeconds(m_lastTime, m_leftTime)) ShowLeftTime(m_leftTime);
}

void QVMythicalAnimalsWindow::OnDestroy() {
  // Cleared only while it still names this window, since another window's Awake may have taken the
  // handle already.
  if (s_self.Get() == this) s_self = nullptr;
  for (auto& row : m_giftItemList)
    if (row) engine::DestroyImmediate(row->gameObject());
  for (auto& row : m_scoreItemList)
    if (row) engine::DestroyImmediate(row->gameObject());
  m_giftItemList.clear();
  m_scoreItemList.clear();
}

void QVMythicalAnimalsWindow::SetAllData(const protocol::CrInfoSC& data) {
  m_data = data;
  // Info without a ranking resets to an empty one, so entries from earlier info do not linger.
  SetRankingData(data.crRankSC ? *data.crRankSC : protocol::CrRankSC{});
  m_leftTime = data.remainTime;
}

void QVMythicalAnimalsWindow::Show() {
  // Without event info there is nothing to draw, and the reads of m_data below rely on this check.
  if (!m_data) return;
  SaveActivityHelpDes(uikit::EscapeMarkup(m_data->actDec.value_or("")));  // the server's text
  ShowLeftTime(m_leftTime);
  ShowScoreList(m_rankingInfo);
  ShowGiftList(m_data->rankReward);
  ShowAvatar(m_data->petId);
}

void QVMythicalAnimalsWindow::ShowLeftTime(int t) {
  if (uikit::UILabel* l = m_activityTimeDes.Get()) l->set_text(QVMythicalLeftTime(t));
}

void QVMythicalAnimalsWindow::ShowScoreList(const protocol::CrRankSC& rank) {
  if (uikit::UILabel* l = m_mySocre.Get()) l->set_text(Localization::Format("MY_SCORES", std::to_string(rank.myPoints)));
  // A ranking of -1 means the player has no place yet and gets the text for too few points; other
  // values are printed as the rank.
  if (uikit::UILabel* l = m_myRanking.Get())
    l->set_text(rank.myRanking == -1 ? qvui::T("SCORES_IS_NOT_ENOUGH")
                                     : Localization::Format("MY_SCORES_RANKING", std::to_string(rank.myRanking)));
  // Empty handles go first, so the sizes compare live rows and the loops below may use each handle
  // unchecked. If one of 10 rows is gone, 9 remain, and a ranking of 10 rebuilds the list.
  m_scoreItemList.erase(std::remove_if(m_scoreItemList.begin(), m_scoreItemList.end(), [](auto& h) { return !h; }),
                        m_scoreItemList.end());
  if (m_scoreItemList.size() == rank.rankInfo.size()) {
    for (size_t i = 0; i < rank.rankInfo.size(); ++i)
      m_scoreItemList[i]->Show(RowOf(rank.rankInfo[i]), static_cast<int32_t>(i + 1));
  } else {
    for (auto& row : m_scoreItemList) engine::DestroyImmediate(row->gameObject());
    m_scoreItemList.clear();
    for (size_t i = 0; i < rank.rankInfo.size(); ++i) {
      QVScoreItem* row = AddRow<QVScoreItem>("MythicalAnimals/ScoresItem", m_scoreGrid.Get(), "QVMythicalAnimalsWindow");
      if (!row) continue;
      // The place comes from the position in the reply, so a row that could not be made does not
      // shift the numbers after it. It also leaves the list short, and the next call then builds
      // it anew.
      row->Show(RowOf(rank.rankInfo[i]), static_cast<int32_t>(i + 1));
      m_scoreItemList.push_back(row);
    }
  }
  Reposition(m_scoreGrid.Get());
}

// Rows are built on the first call and refilled on later ones with the same number of tiers.
// Unlike the score list, empty handles stay in place and are skipped, which keeps row and tier
// indexes aligned.
void QVMythicalAnimalsWindow::ShowGiftList(const std::vector<protocol::RankReward>& rewards) {
  if (m_giftItemList.size() == rewards.size()) {
    for (size_t i = 0; i < rewards.size(); ++i)
      if (m_giftItemList[i]) m_giftItemList[i]->Show(rewards[i]);
  } else if (m_giftItemList.empty()) {
    for (const protocol::RankReward& r : rewards) {
      auto* row = AddRow<QVMythicalAnimalsGiftItem>("MythicalAnimals/GiftItem", m_giftGrid.Get(), "QVMythicalAnimalsWindow");
      if (!row) continue;
      row->Show(r);
      m_giftItemList.push_back(row);
    }
  }
  Reposition(m_giftGrid.Get());
}

GO* QVMythicalAnimalsWindow::ShowAvatar(int petId) {
  GO* model = QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(petId);
  // When no model can be made, the download check is started and the model already on show stays.
  if (!model) {
    QVExternalResDownloadDataMgr::SharedInstance()->CheckIfNeedDownload();
    return nullptr;
  }
  model->SetParent(m_avatarParent.Get(), false);
  model->transform().localPosition = engine::Vector3{0, 0, -500};
  model->transform().localScale = engine::Vector3{170, 170, 170};
  if (GO* old = m_avatar.Get()) engine::Destroy(old);
  m_avatar = model;
  // The turning component keeps its own reference to the model, so it must be pointed at the new
  // one whenever the model is replaced.
  if (GO* holder = m_avatarParent.Get())
    if (auto* turn = holder->GetComponent<QVAvatarRoation>()) turn->m_avatar = model;
  return model;
}

void QVMythicalAnimalsWindow::HandleGetScoreWindow() {
  // An ended event gets a message instead of the score window. The time left starts at 1000, so
  // the button treats the event as running until info has been set.
  if (m_leftTime < 1) return QVPopupWindow::ShowPopupWindow(qvui::T("ACTIVITY_END"));
  QVMythAnGetScoresWindow::CreateWindow();
}

void QVMythicalAnimalsWindow::ShowHelp() {
  QVQuestTipsWindow::ShowQuestTipsWindow(qvui::T("QVLIGHTTEMPLE_TITLE_26"), m_saveHelpString);
}

void QVMythicalAnimalsWindow::CloseWin() {
  // A second call must do nothing, or the pop-up chain would move on twice for one window.
  if (m_closed) return;
  m_closed = true;
  // Copied to a local because closing may destroy this window, after which no member may be read.
  const bool fromQueue = m_fromQueue;
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_LIMITMONSTER);
  // Opened by the pop-up queue, it goes on with the chain as the other pop-ups do.
  if (fromQueue) QVCheckActivityPanelMgr::GetInstance()->OpenNextActivityPanel();
}

// ---- score sources ----

void QVMythAnGetScoreItem::Awake() {
  GO* root = gameObject();
  m_getBtn = qvui::At(root, "GetBtn");
  m_des = qvui::LabelAt(root, "Des");
  m_currCount = qvui::LabelAt(root, "CurrCount");
  m_extraScore = qvui::LabelAt(root, "ExtraScore");
  m_texture = qvui::TextureAt(root, "Texture");
  qvui::OnClick(m_getBtn.Get(), [this](GO*) { HandleGetScore(); });
}

void QVMythAnGetScoreItem::Show(const LocalDataProto::QVLimMonActGetScore& row, int count) {
  // Kept for the button, which picks its destination by type when tapped.
  m_type = row.m_type;
  ShowTexture(m_type);
  // The table's description is a pattern whose arguments are passed in this fixed order, so
  // reordering them here would put wrong numbers into the text.
  if (uikit::UILabel* l = m_des.Get())
    l->set_text(uikit::Format(row.m_activityDes, {std::to_string(row.m_costGetScores),
                                                  std::to_string(row.m_getExternScoresNum),
                                                  std::to_string(row.m_costExternScores)}));
  if (uikit::UILabel* l = m_extraScore.Get()) l->set_text("+" + std::to_string(row.m_costGetScores));
  if (uikit::UILabel* l = m_currCount.Get())
    l->set_text(Localization::Format("GET_SCORES_CURR_COUNT", std::to_string(count)));
}

void QVMythAnGetScoreItem::ShowTexture(int type) {
  const char* name = type == 1 ? "LimitMonster_PhyPower.png"
                     : type == 2 ? "LimitMonster_Gold.png"
                     : type == 3 ? "LimitMonster_Eggs.png"
                                 : nullptr;
  uikit::UITexture* t = m_texture.Get();
  if (!t) return;
  // Cleared before loading, so a reused row with a type outside 1 to 3 does not keep the previous
  // picture.
  t->mainTexture.clear();
  if (name) qvui::LoadPicture(t, name);
}

// The types are the ones ShowTexture has pictures for, so a new source needs a case in both. An
// unlisted type makes the button do nothing.
void QVMythAnGetScoreItem::HandleGetScore() {
  switch (m_type) {
    case 1:
      QVScreens::Get().ShowBuyAp();
      break;
    case 2: QVBuyGoldWindow::_Create(); break;
    case 3: QVUIDataMgr::Instance()->OpenUI(OPENUI_EGG); break;
    default: break;
  }
}

QVMythAnGetScoresWindow* QVMythAnGetScoresWindow::CreateWindow() {
  return qvui::OpenStackWindow<QVMythAnGetScoresWindow>(kAsset, QVWindowID::E_WINDOW_ID_LIMITMONSTER_GETSCORE_WIN,
                                                        "QVMythAnGetScoresWindow");
}

void QVMythAnGetScoresWindow::Awake() {
  m_closeBtn = qvui::At(gameObject(), "CloseBtn");
  m_grid = qvui::At(gameObject(), "Grid");
  // Listening begins in Awake and the request goes out in Start, so the handler is in place before
  // a reply can come. It stays until OnDestroy, so disabling the window does not stop it.
  m_replies
      .On<protocol::CrPointsGainSC>(kPoints,
                                    [this](const protocol::CrPointsGainSC& points) {
                                      m_pointsList = points;
                                      Show();
                                    })
      .Listen(this);
  qvui::OnClick(m_closeBtn.Get(),
                 [](GO*) { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_LIMITMONSTER_GETSCORE_WIN); });
}

// The list is drawn by the reply to this request, so the grid has no rows until it arrives.
void QVMythAnGetScoresWindow::Start() { HttpMgr::HttpCmdWaitingRequest(kPoints, 0); }

void QVMythAnGetScoresWindow::OnDestroy() { m_replies.Stop(); }

// The first entry of the type wins, and a source the server did not list counts as used 0 times.
int QVMythAnGetScoresWindow::GetCountByType(int type) const {
  for (const protocol::CrPointsInfo& p : m_pointsList.crPointsInfo)
    if (p.type == type) return p.count;
  return 0;
}

void QVMythAnGetScoresWindow::Show() {
  const auto& table = QVLocalActivityDataMgr::Instance()->LocalActivityData();
  // The table decides which sources are listed, so without it the counts alone draw nothing.
  if (!table) return;
  // The window works on its own copy of the rows, which stays valid if the table is loaded again
  // while it is open.
  m_limMonActScoreList.assign(table->m_limMonGetScore.begin(), table->m_limMonGetScore.end());
  // The first call builds a row for each source; later calls only refill them with new counts.
  if (m_limMonScoreItemList.empty()) {
    for (const auto& row : m_limMonActScoreList) {
      auto* item = AddRow<QVMythAnGetScoreItem>("MythicalAnimals/GetScoreItem", m_grid.Get(), "QVMythAnGetScoresWindow");
      if (!item) continue;
      item->Show(row, GetCountByType(row.m_type));
      m_limMonScoreItemList.push_back(item);
    }
    Reposition(m_grid.Get());
    return;
  }
  // Rows and table entries are paired by index, and the shorter list sets the end, so a table that
  // changed size cannot lead to a read past either one.
  for (size_t i = 0; i < m_limMonScoreItemList.size() && i < m_limMonActScoreList.size(); ++i)
    if (m_limMonScoreItemList[i])
      m_limMonScoreItemList[i]->Show(m_limMonActScoreList[i], GetCountByType(m_limMonActScoreList[i].m_type));
}
