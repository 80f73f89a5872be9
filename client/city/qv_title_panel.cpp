/*
 * Runs the title screen as tabs, rows and a detail view that talk through Messenger broadcasts
 * instead of direct calls. A clicked tab announces itself, the panel rebuilds its rows from that
 * tab's list, and a clicked row announces its title, which the detail view draws. Wearing a title
 * is a round trip: the detail view sends the request, and the badge moves only when the panel
 * receives the answer. The last server state is kept in m_titleInfoSyncS and consulted on each
 * rebuild. Listeners live from OnEnable to OnDisable.
 */
#include "client/city/qv_title_panel.h"

#include <algorithm>

#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_personality_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_common.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using uikit::Localization;

constexpr const char* kOwner = "TitlePanel";
// Tabs are created in this order. TITLE_TYPE_ALL is the one that selects itself during Init.
constexpr TitleTypeBtns kTypes[] = {TitleTypeBtns::TITLE_TYPE_ALL,    TitleTypeBtns::TITLE_TYPE_COLLECT,
                                    TitleTypeBtns::TITLE_TYPE_FIGHT,  TitleTypeBtns::TITLE_TYPE_ACTIVE,
                                    TitleTypeBtns::TITLE_TYPE_TIMELIMIT, TitleTypeBtns::TITLE_TYPE_SYSTEM};

using qvui::Part;

void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Without a type the full list is returned. The pointers refer to elements of m_TitleList itself,
// so that list must stay unchanged while tabs or rows hold them.
std::vector<const LocalDataProto::QVTitleInfo*> Titles(std::optional<int32_t> type) {
  std::vector<const LocalDataProto::QVTitleInfo*> out;
  for (const auto& t : QVPersonalityDataMgr::SharedInstance()->Data().m_TitleList)
    if (!type || t.m_titleType == *type) out.push_back(&t);
  return out;
}

void DestroyChildren(engine::GameObject* go) {
  if (!go) return;
  const std::vector<engine::GameObject*> kids = go->children();  // a copy: destroying edits the list
  for (engine::GameObject* child : kids) engine::DestroyImmediate(child);
}

}  // namespace

// The result serves both as localization key for the tab's label and as its object name. A value
// outside the enum falls through to its number.
std::string TitleTypeName(TitleTypeBtns type) {
  switch (type) {
    case TitleTypeBtns::TITLE_TYPE_ALL: return "TITLE_TYPE_ALL";
    case TitleTypeBtns::TITLE_TYPE_COLLECT: return "TITLE_TYPE_COLLECT";
    case TitleTypeBtns::TITLE_TYPE_FIGHT: return "TITLE_TYPE_FIGHT";
    case TitleTypeBtns::TITLE_TYPE_ACTIVE: return "TITLE_TYPE_ACTIVE";
    case TitleTypeBtns::TITLE_TYPE_TIMELIMIT: return "TITLE_TYPE_TIMELIMIT";
    case TitleTypeBtns::TITLE_TYPE_SYSTEM: return "TITLE_TYPE_SYSTEM";
  }
  return std::to_string(static_cast<int>(type));
}

// ---- tab ----

void TitleTypeBtn::Init(TitleTypeBtns type) {
  m_type = type;
  if (uiLable) uiLable->set_text(Localization::Get(TitleTypeName(type)));
  if (type != TitleTypeBtns::TITLE_TYPE_ALL) {
    m_typeList = Titles(static_cast<int32_t>(type));
    return;
  }
  // Only the all-titles tab gets this far: it switches its toggle on and acts as if clicked, so
  // the screen opens with a tab chosen.
  m_typeList = Titles(std::nullopt);
  if (m_toggle) m_toggle->Set(true);
  ClickObj();
}

void TitleTypeBtn::ClickObj() {
  // Another click on the current tab is ignored, which spares the panel from destroying and
  // rebuilding the same rows.
  if (m_curTypeBtn.Get() == this) return;
  m_curTypeBtn = this;
  events::Messenger::Broadcast<TitleTypeBtn*>(QVMacro::CST_CHARACTER_TITLE_TYPE, this);
}

// ---- row ----

void QVTitleItem::Awake() {
  engine::GameObject* r = gameObject();
  Icon = Part<uikit::UISprite>(r, "Icon");
  UseIcon = Part<uikit::UISprite>(r, "UseIcon");
  Bg = Part<uikit::UISprite>(r, "Bg");
  Line = Part<uikit::UISprite>(r, "Line");
  SelectObj = r->Find("SelectObj");
  qvui::OnClick(r, [this](engine::GameObject*) { CurItemClick(); });
}

void QVTitleItem::SetItemGray(bool grey) {
  for (const auto& s : {Icon, UseIcon, Bg, Line}) {
    if (!s) continue;
    if (grey)
      QVCommon::SetAllSpriteGray(s->gameObject(), std::nullopt);
    else
      QVCommon::ResetAllSpriteGray(s->gameObject(), std::nullopt);
  }
}

void QVTitleItem::SetItemActivate() { SetItemGray(false); }

// Leaves the row unselected and without the worn badge, whichever title is worn, so the caller has
// to set the badge after this call.
void QVTitleItem::Init(const LocalDataProto::QVTitleInfo* title, const std::optional<protocol::TitleInfo>& owned) {
  m_activeData = owned;
  if (!title) return;
  m_data = title;
  m_curQVTitleItem.Reset();
  // Greyed first and then restored for an owned title, so the row's colour depends only on this
  // call and not on how the template looked.
  SetItemGray(true);
  if (owned) SetItemActivate();
  UseTheTitle(false);
}

void QVTitleItem::UseTheTitle(bool worn) {
  if (UseIcon) UseIcon->gameObject()->SetActive(worn);
}

// The badge's visibility is the only record of the worn state, so a row without a UseIcon always
// reports false.
bool QVTitleItem::Worn() const { return UseIcon && UseIcon->gameObject()->activeSelf(); }

void QVTitleItem::Announce() {
  events::Messenger::Broadcast<QVTitleChoice>(QVMacro::CST_CHARCTER_TITLE_ITEM, {m_data, m_activeData, Worn()});
}

void QVTitleItem::UpdateTitleState(bool worn) {
  // Must precede Announce, which reads the state back through Worn().
  UseTheTitle(worn);
  Announce();
}

void QVTitleItem::CurItemClick() {
  // Clicking the selected row again announces nothing, so the detail view isn't reset.
  if (m_curQVTitleItem.Get() == this) return;
  // Hides the previous row's frame before the current row is replaced, while it can still be
  // found.
  if (QVTitleItem* prev = m_curQVTitleItem.Get()) Show(prev->SelectObj, false);
  m_curQVTitleItem = this;
  Show(SelectObj, true);
  Announce();
}

// ---- detail ----

void QVTitleDesc::Awake() {
  engine::GameObject* r = gameObject();
  Desc = Part<uikit::UILabel>(r, "Desc");
  TimeShow = Part<uikit::UILabel>(r, "TimeShow");
  UseBtn = r->Find("UseBtn");
  DischargeBtn = r->Find("DischargeBtn");
  if (UseBtn) qvui::OnClick(UseBtn.Get(), [this](engine::GameObject*) { UseBtnClick(); });
}

void QVTitleDesc::OnEnable() {
  // Rows reach the detail view only through this message. It is keyed by this object, which lets
  // OnDisable remove exactly this listener.
  events::Messenger::AddListener<QVTitleChoice>(QVMacro::CST_CHARCTER_TITLE_ITEM, this,
                                               [this](const QVTitleChoice& c) { Init(c); });
}

void QVTitleDesc::OnDisable() {
  events::Messenger::RemoveListener<QVTitleChoice>(QVMacro::CST_CHARCTER_TITLE_ITEM, this);
}

void QVTitleDesc::Reset() {
  Show(UseBtn, false);
  Show(DischargeBtn, false);
  if (Desc) Desc->set_text("");
  if (TimeShow) TimeShow->set_text("");
}

// Splits seconds into days and hours, rounding a started hour up. 90,000 seconds are 1 day and 1
// hour; 90,001 give 1 day and 2 hours; 1,800 give just 1 hour. Exact days, such as 172,800
// seconds, drop the hour part.
std::string QVTitleDesc::Calculate(int64_t seconds) {
  const int64_t days = seconds / 86400;
  const int64_t rest = seconds % 86400;
  const std::string day = Localization::Get("FUNCOLLECT_TITLE_DAY");
  const std::string hour = Localization::Get("FUNCOLLECT_TITLE_HOUR");
  if (rest == 0) return std::to_string(days) + day;
  const int64_t hours = rest / 3600 + (rest % 3600 != 0 ? 1 : 0);
  if (seconds >= 86400) return std::to_string(days) + day + std::to_string(hours) + hour;
  return std::to_string(hours) + hour;
}

void QVTitleDesc::Init(const QVTitleChoice& c) {
  if (!c.title) return;
  m_data = c.title;
  // A new announcement ends the wait for an answer. It comes from a row click or from the panel
  // moving the badge, so the use button works again after either.
  m_sending = false;
  Reset();
  if (Desc) Desc->set_text(c.title->m_tieltDescribe);
  // Below 1 the title has no term and the "never" text is shown; otherwise the value is a number
  // of days. An owned title with time left adds the remainder in brackets, so a term of 7 with
  // 90,000 seconds left shows 7 days followed by 1 day and 1 hour.
  std::string time = c.title->m_titlePrescription < 1
                         ? Localization::Get("FUNCOLLECT_TITLE_NEVER")
                         : std::to_string(c.title->m_titlePrescription) + Localization::Get("FUNCOLLECT_TITLE_DAY");
  if (c.owned && c.owned->titleTimeLimit > 0)
    time += "(" + Localization::Get("FUNCOLLECT_TITLE_LEAST") + Calculate(c.owned->titleTimeLimit) + ")";
  if (TimeShow) TimeShow->set_text(time);
  // Returning here leaves both buttons hidden by Reset, so system titles can be viewed but not put
  // on from this view.
  if (c.title->m_titleType == static_cast<int32_t>(TitleTypeBtns::TITLE_TYPE_SYSTEM)) return;
  Show(DischargeBtn, c.worn);
  Show(UseBtn, !c.worn);
}

void QVTitleDesc::UseBtnClick() {
  if (!m_data || m_sending) return;  // one choice per selection until the answer
  m_sending = true;
  protocol::ChooseTitleIdCS ask;
  ask.titleId = m_data->m_titleID;
  // The badge isn't touched here; the reply under the same protocol id reaches
  // TitlePanel::ChangeUseTitle, which moves it.
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_CHARACTER_TITLE_CHOOSETITLE), ask, true);
}

// ---- panel ----

TitlePanel* TitlePanel::Create(engine::GameObject* parent) {
  // Null when the asset couldn't be instantiated, so callers must check the result.
  engine::GameObject* go = qvui::InstantiateUnder(kAsset, kOwner, parent);
  if (!go) return nullptr;
  auto* panel = go->GetComponent<TitlePanel>();
  return panel ? panel : go->AddComponent<TitlePanel>();
}

void TitlePanel::Awake() {
  engine::GameObject* r = gameObject();
  TitleTypeBtnModel = r->Find("TypeModel");
  TitleItemModel = r->Find("ItemModel");
  ModelHang = r->Find("ModelHang");
  TitleTypeBtnGrid = Part<uikit::UIGrid>(r, "TypeGrid");
  TitleItemGrid = Part<uikit::UIGrid>(r, "ItemGrid");
  if (engine::GameObject* d = r->Find("Desc"); d && !d->GetComponent<QVTitleDesc>()) d->AddComponent<QVTitleDesc>();
  // Only logged: the panel goes on, and Init, Reset and SetTitleList check for the parts they use.
  if (!TitleTypeBtnGrid || !TitleItemGrid || !TitleTypeBtnModel || !TitleItemModel)
    engine::Debug::LogError(std::string(kOwner) + ": the layout lacks its tabs or rows");
}

void TitlePanel::OnEnable() {
  // Registered before Init, because building the first tab broadcasts this message at once.
  events::Messenger::AddListener<TitleTypeBtn*>(QVMacro::CST_CHARACTER_TITLE_TYPE, this,
                                                [this](TitleTypeBtn* tab) { ChangeType(tab); });
  m_replies
      .On<protocol::TitleInfoSyncS>(ProtocolId::E_CHARACTER_TITLE_INFO,
                                    [this](const protocol::TitleInfoSyncS& state) { SetDataByServer(state); })
      .On<protocol::ChooseTitleIdCS>(ProtocolId::E_CHARACTER_TITLE_CHOOSETITLE,
                                     [this](const protocol::ChooseTitleIdCS& choice) { ChangeUseTitle(choice); })
      .Listen(this);
  Init();
}

void TitlePanel::OnDisable() {
  events::Messenger::RemoveListener<TitleTypeBtn*>(QVMacro::CST_CHARACTER_TITLE_TYPE, this);
  m_replies.Stop();
}

void TitlePanel::Reset() {
  if (TitleTypeBtnGrid) DestroyChildren(TitleTypeBtnGrid->gameObject());
  if (TitleItemGrid) DestroyChildren(TitleItemGrid->gameObject());
  // Cleared together with the row objects, so an answer from the server can't find a destroyed
  // row.
  m_curItems.clear();
}

void TitlePanel::Init() {
  Reset();
  if (TitleTypeBtnGrid && TitleTypeBtnModel) {
    for (TitleTypeBtns type : kTypes) {
      engine::GameObject* go = engine::Instantiate(TitleTypeBtnModel.Get(), TitleTypeBtnGrid->gameObject());
      go->SetActive(true);
      go->set_name(TitleTypeName(type));
      auto* tab = go->GetComponent<TitleTypeBtn>();
      if (!tab) tab = go->AddComponent<TitleTypeBtn>();
      tab->Init(type);
    }
    TitleTypeBtnGrid->Reposition();
  }
  // Fills the rows even when the layout has no tabs to trigger it.
  SetTitleList(Titles(std::nullopt));
}

void TitlePanel::ChangeType(TitleTypeBtn* tab) {
  if (tab) SetTitleList(tab->TypeList());
}

void TitlePanel::SetTitleList(const std::vector<const LocalDataProto::QVTitleInfo*>& list) {
  if (!TitleItemGrid || !TitleItemModel) return;
  DestroyChildren(TitleItemGrid->gameObject());
  m_curItems.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    const LocalDataProto::QVTitleInfo* title = list[i];
    engine::GameObject* go = engine::Instantiate(TitleItemModel.Get(), TitleItemGrid->gameObject());
    go->SetActive(true);
    go->set_name("item" + std::to_string(i));
    auto* row = go->GetComponent<QVTitleItem>();
    if (!row) row = go->AddComponent<QVTitleItem>();
    // Stays empty when the server hasn't listed this title, and the row is then drawn grey.
    std::optional<protocol::TitleInfo> owned;
    if (m_titleInfoSyncS)
      for (const auto& t : m_titleInfoSyncS->titleInfo)
        if (t.titleId == title->m_titleID) {
          owned = t;
          break;
        }
    row->Init(title, owned);
    // Comes after Init, which switches the badge off.
    if (m_titleInfoSyncS && m_titleInfoSyncS->titleId == title->m_titleID) row->UseTheTitle(true);
    // Selects the first row 0.1 seconds later. The timer holds a handle and checks it, because
    // another rebuild may have destroyed the row by then.
    if (i == 0) {
      engine::Handle<QVTitleItem> first(row);
      QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, [first] {
        if (QVTitleItem* r = first.Get()) r->CurItemClick();
      });
    }
    m_curItems[title->m_titleID] = row;
  }
  TitleItemGrid->Reposition();
}

void TitlePanel::ChangeUseTitle(const protocol::ChooseTitleIdCS& choice) {
  if (!m_titleInfoSyncS) {
    // No state yet: only the worn id is known from now on.
    m_titleInfoSyncS.emplace().titleId = choice.titleId;
  } else if (auto it = m_curItems.find(m_titleInfoSyncS->titleId); it != m_curItems.end() && it->second) {
    it->second->UpdateTitleState(false);
  }
  // Stored even if the title has no row now, so a later rebuild can set the badge from it.
  m_titleInfoSyncS->titleId = choice.titleId;
  if (auto it = m_curItems.find(choice.titleId); it != m_curItems.end() && it->second) it->second->UpdateTitleState(true);
}

void TitlePanel::SetDataByServer(const protocol::TitleInfoSyncS& state) {
  // Stored before Init, since the rows built there read ownership and the worn id from it. Tabs
  // are rebuilt too, so the view returns to all titles.
  m_titleInfoSyncS = state;
  Init();
}
