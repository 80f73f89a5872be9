/*
 * Draws the three recharge gift packs from one stored reply and sends the player's claims. A 7112
 * reply or the city's opener fills m_data, and ShowWindow redraws everything from it, pack by
 * pack. A claim changes nothing until its 7113 reply arrives, which marks that pack as taken in
 * m_data and redraws it alone. Awake must have found the widgets before anything is drawn. Start
 * decides whether the first showing asks for data, and OnEnable asks on later ones.
 */
#include "client/activities/qv_every_package_window.h"

#include <memory>

#include "client/core/qv_file_utils.h"
#include "client/shop/qv_shop_money.h"
#include "client/ui/qv_widget_paths.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_string_utils.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using GO = engine::GameObject;
using uikit::Localization;

// Each number serves both for the request sent and for the reply listened for.
constexpr int kPacksMsg = static_cast<int>(ProtocolId::E_EVERYDAYGIFT_LIST_MSG_7112);
constexpr int kClaimMsg = static_cast<int>(ProtocolId::E_EVERYDAYGIFT_GIFT_MSG_7113);
constexpr const char* kWho = "QVEveryPackageWindow";
// Node names under "Packs", in the order of packInfo. The position is also the index a claim
// sends, so reordering them would claim the wrong pack.
constexpr const char* kPackNames[] = {"OneDay", "ThreeDay", "FiveDay"};

void Size(uikit::UISprite* s, int w, int h) {
  if (!s) return;
  s->width = w;
  s->height = h;
}

}  // namespace

engine::Handle<QVEveryPackageWindow> QVEveryPackageWindow::m_self;

// Kept in a function-local static, so it outlives any window. The caller gets a reference and can
// replace the value; the window itself only reads it, in OpenFromCity.
std::optional<protocol::DdGiftPackSC>& QVEveryPackageWindow::LastReply() {
  static std::optional<protocol::DdGiftPackSC> last;
  return last;
}

QVEveryPackageWindow* QVEveryPackageWindow::CreateWindow() {
  return qvui::OpenStackWindow<QVEveryPackageWindow>(kAsset, QVWindowID::E_WINDOW_ID_EVERYPACKAGE_WINDOW, kWho);
}

// The data goes in before ShowWindow, which draws nothing without it. StartFromOther has to be set
// before the first frame, because Start reads it there to decide whether to send 7112.
void QVEveryPackageWindow::OpenFromCity() {
  if (Instance()) return;  // the open window handles the reply itself
  QVEveryPackageWindow* wnd = CreateWindow();
  if (!wnd) return;
  if (LastReply()) wnd->DataInit(*LastReply());
  wnd->StartFromOther = true;
  wnd->ShowWindow();
}

// Finds the widgets by path and keeps them as handles. A missing node leaves its handle empty, and
// the drawing code tests each one, so a layout lacking a label or marker still shows the rest.
void QVEveryPackageWindow::Awake() {
  m_self = engine::Handle<QVEveryPackageWindow>(this);
  GO* root = gameObject();
  for (int i = 0; i < kMarkers; ++i)
    if (GO* m = qvui::At(root, "Days/Day" + std::to_string(i))) m_highLightDaySprite[static_cast<size_t>(i)] = m->GetComponent<uikit::UISprite>();
  m_daysDes = qvui::LabelAt(root, "DaysDes");
  m_allCharageDes = qvui::LabelAt(root, "AllChargeDes");
  m_activityTimeDes = qvui::LabelAt(root, "TimeDes");
  m_detailDes = qvui::LabelAt(root, "DetailDes");
  m_detailDes2 = qvui::LabelAt(root, "DetailDes2");
  for (int k = 0; k < kPacks; ++k) {
    const std::string pack = std::string("Packs/") + kPackNames[k];
    const auto kk = static_cast<size_t>(k);
    m_getGiftBtn[kk] = qvui::At(root, pack + "/GetBtn");
    if (GO* bg = qvui::At(root, pack + "/GetBtn/Bg")) m_getGiftBg[kk] = bg->GetComponent<uikit::UISprite>();
    for (int i = 0; i < kHolders; ++i) m_slotsParent[kk][static_cast<size_t>(i)] = qvui::At(root, pack + "/Slot" + std::to_string(i));
    m_title[kk] = qvui::LabelAt(root, pack + "/Title");
    // The pack number is captured by value, so each button keeps its own. The callback also holds
    // this window's pointer, which is why OnDestroy clears the claim buttons' clicks.
    qvui::OnClick(m_getGiftBtn[kk].Get(), [this, k](GO*) { Claim(k); });
  }
  m_closeBtn = qvui::At(root, "CloseBtn");
  m_recharageBtn = qvui::At(root, "RechargeBtn");
  qvui::OnClick(m_closeBtn.Get(), [this](GO*) { CloseWin(); });
  qvui::OnClick(m_recharageBtn.Get(), [this](GO*) { GoRecharge(); });
}

void QVEveryPackageWindow::Start() {
  if (auto* bg = qvui::TextureAt(gameObject(), "BgTexture"))
    if (auto picture = QVFileUtils::CreateTextureFromFile("everypackage_bg.png", false)) {
      picture->ShowOn(*bg);
      bg->MakePixelPerfect();
    }
  // The first showing: the opener has said by now whether it handed data over.
  if (!StartFromOther) HttpMgr::HttpCmdRequest(kPacksMsg, 0, true);
  // The flag counts for the first showing only. From here on started_ makes OnEnable ask for fresh
  // data each time the window is enabled.
  StartFromOther = false;
  started_ = true;
}

void QVEveryPackageWindow::OnEnable() {
  // Listening starts before any request goes out, so that a reply finds its handler.
  m_replies
      .On<protocol::DdGiftPackSC>(kPacksMsg,
                                  [this](const protocol::DdGiftPackSC& msg) {
                                    // The whole reply is copied, so the server's collect states
                                    // replace any that OnClaimed set here.
                                    m_data = msg;
                                    ShowWindow();
                                  })
      .On<protocol::DdGiftPackCollectSC>(kClaimMsg, [this](const protocol::DdGiftPackCollectSC& done) { OnClaimed(done); })
      .Listen(this);
  // The first showing is decided at the first frame (Start), after the opener.
  if (!started_) return;
  HttpMgr::HttpCmdRequest(kPacksMsg, 0, true);
}

void QVEveryPackageWindow::OnDisable() {
  m_replies.Stop();
}

void QVEveryPackageWindow::OnDestroy() {
  OnDisable();
  // A newer window may already have put itself in m_self, and its entry must stay.
  if (m_self.Get() == this) m_self = {};
  for (auto& b : m_getGiftBtn)
    if (GO* go = b.Get())
      qvui::ClearClick(go);
}

// Runs again for each 7112 reply, so every step must bear repeating: texts and sprites are
// overwritten, while items already in their holders are left alone.
void QVEveryPackageWindow::ShowWindow() {
  if (!m_data) return engine::Debug::LogWarning("QVEveryPackageWindow: no data to show");
  const protocol::DdGiftPackSC& d = *m_data;
  if (auto* l = m_daysDes.Get()) l->set_text(Localization::Format("HAD_RECHAGE", d.rechargeCount));
  if (auto* l = m_allCharageDes.Get())
    l->set_text(QVStringUtils::CentReplaceToUsd(
        Localization::Format("DAY_ALL_RECHARAGE", shopui::Money(static_cast<int>(d.tdRechargeNum)))));
  const bool terms = d.dayTerms.size() >= 2;
  if (d.dayTerms.size() < 2 || d.packInfo.size() < kPacks)
    engine::Debug::LogWarning("QVEveryPackageWindow: " + std::to_string(d.packInfo.size()) + " packs and " +
                              std::to_string(d.dayTerms.size()) + " day terms; drawing what there is");
  if (terms && d.dayTerms[1] >= 1) {
    if (d.dayTerms[1] > kMarkers)
      engine::Debug::LogWarning("QVEveryPackageWindow: the second day term " + std::to_string(d.dayTerms[1]) +
                                " passes the " + std::to_string(kMarkers) + " markers; the markers there are shown");
    // With day terms 3 and 5 and a recharge count of 2, markers 0 to 4 are shown. Markers 0 and 1
    // get the first sprite and the others the second, while markers 2 and 4, the days of the two
    // terms, are 45 wide instead of 30. Markers past the second term are not touched.
    for (int i = 0; i < d.dayTerms[1] && i < kMarkers; ++i) {
      uikit::UISprite* marker = m_highLightDaySprite[static_cast<size_t>(i)].Get();
      if (!marker) continue;
      marker->set_spriteName(i < d.rechargeCount ? "vx_ball_01" : "vx_ball_02");
      const bool big = i + 1 == d.dayTerms[0] || i + 1 == d.dayTerms[1];
      Size(marker, big ? 45 : 30, big ? 45 : 30);
      marker->gameObject()->SetActive(true);
    }
  }
  if (terms) {
    if (auto* l = m_detailDes.Get()) l->set_text(Localization::Format("DETAIL_DES_1", d.minAmount));
    if (auto* l = m_detailDes2.Get()) l->set_text(Localization::Format("DETAIL_DES_2", d.dayTerms[0], d.dayTerms[1]));
  }
  // The event time is text from the server, so it is escaped to be drawn as it is and not read as
  // label markup. A missing time gives an empty string.
  if (auto* l = m_activityTimeDes.Get()) l->set_text(Localization::Format("ACTIVITY_TIME", uikit::EscapeMarkup(d.actTime.value_or(""))));
  for (int k = 0; k < kPacks; ++k) ShowPack(k);
}

// Draws one pack, both for a full redraw and after a claim. A pack without items is left as it
// stands, its button and title included.
void QVEveryPackageWindow::ShowPack(int k) {
  if (!m_data || k < 0 || k >= kPacks || static_cast<size_t>(k) >= m_data->packInfo.size()) return;
  const protocol::DdPackInfo& pack = m_data->packInfo[static_cast<size_t>(k)];
  if (pack.award.empty()) return;
  const auto kk = static_cast<size_t>(k);
  for (int i = 0; i < kHolders; ++i) {
    GO* holder = m_slotsParent[kk][static_cast<size_t>(i)].Get();
    // Items are drawn once per window; a pack of fewer items fills fewer holders.
    if (!holder || holder->childCount() > 0 || static_cast<size_t>(i) >= pack.award.size()) continue;
    // The slot gets its own copy of the item, since m_data is overwritten by the next reply.
    auto item = std::make_shared<protocol::ItemMsg>(pack.award[static_cast<size_t>(i)]);
    if (QVUIItemReviewSlot* slot = QVUIItemReviewSlot::Create(holder, {0, 0, 0}, false, item, true))
      slot->HideAmountLabel(false);
  }
  if (pack.award.size() < kHolders)
    engine::Debug::LogWarning("QVEveryPackageWindow: pack " + std::to_string(k) + " has " +
                              std::to_string(pack.award.size()) + " items");
  ShowDayGiftBtn(k, pack.collectState);
  // The first pack keeps the title of the layout. The others take the term one place before their
  // own: with terms 3 and 5, pack 1 is titled with the word for 3 and pack 2 with the word for 5.
  if (k >= 1 && m_data->dayTerms.size() >= static_cast<size_t>(k))
    if (auto* l = m_title[kk].Get())
      l->set_text(Localization::Format("TITLE_2", GetChineseNumberWord(m_data->dayTerms[kk - 1])));
}

// State 0 is not yet claimable, 1 can be claimed and 2 is taken. Any other value leaves the button
// as it was.
void QVEveryPackageWindow::ShowDayGiftBtn(int k, int state) {
  if (state < 0 || state > 2) return;
  const auto kk = static_cast<size_t>(k);
  static constexpr const char* kFaces[] = {"EveryPk_GetGray", "EveryPK_Get", "EveryPk_HadGetGray"};
  if (GO* button = m_getGiftBtn[kk].Get()) {
    if (auto* face = button->GetComponent<uikit::UISprite>()) {
      face->set_spriteName(kFaces[state]);
      face->MakePixelPerfect();
    }
    // Claim does not check the state itself. Switching the collider off is what keeps taps from
    // sending a claim in states 0 and 2.
    if (auto* collider = button->GetComponent<uikit::BoxCollider>()) collider->set_enabled(state == 1);
  }
  if (uikit::UISprite* bg = m_getGiftBg[kk].Get()) {
    bg->set_spriteName(state == 1 ? "map_btn1" : "CharageGray");
    bg->MakePixelPerfect();
  }
}

// Gives the localized word for 1 to 7, so 3 reads the key "THREE". Other numbers give an empty
// string instead of reading past the table.
std::string QVEveryPackageWindow::GetChineseNumberWord(int n) {
  static constexpr const char* kWords[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN"};
  return n >= 1 && n <= 7 ? Localization::Get(kWords[n - 1]) : std::string();
}

void QVEveryPackageWindow::Claim(int index) {
  protocol::DdGiftPackCollectCS ask;
  ask.index = index;
  HttpMgr::HttpCmdRequest(kClaimMsg, ask, true);
}

void QVEveryPackageWindow::CloseWin() {
  QVUIWindowMgr::CloseWindow(static_cast<int>(QVWindowID::E_WINDOW_ID_EVERYPACKAGE_WINDOW));
}

void QVEveryPackageWindow::GoRecharge() { QVUISystem::Instance()->GoToShopDiamond(); }

void QVEveryPackageWindow::OnClaimed(const protocol::DdGiftPackCollectSC& done) {
  // Only a pack the window shows can have been claimed from it.
  if (!m_data || done.index < 0 || done.index >= kPacks || static_cast<size_t>(done.index) >= m_data->packInfo.size())
    return engine::Debug::LogError("QVEveryPackageWindow: the claim (7113) names pack " + std::to_string(done.index) +
                                   ", which is not shown; kept as shown");
  // The local copy is marked as taken, so the button changes without asking for the whole list
  // again. The redraw skips the holders because they already have their items.
  m_data->packInfo[static_cast<size_t>(done.index)].collectState = 2;
  ShowPack(done.index);
}
