/*
 * Runs the peak level window: a level block fed by experience items, and tabs for attribute
 * points, level rewards, peak titles and a ranking board. The window asks for the state when it
 * wakes, keeps it, and fills a tab from it when the tab opens; later replies replace the change
 * data in that state and refill the panels they touch. Panels send their own requests, but the
 * window handles the replies, and the experience block also listens for the upgrade reply.
 * Attribute and reward items reach their panels through messenger events. No tab can open before
 * the first state is in.
 */
#include "client/city/qv_top_grade_win.h"

#include <algorithm>
#include <cstdlib>

#include "client/activities/qv_safari_rank_item.h"
#include "client/config/property_lookup.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "client/creatures/qv_teams_data.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/player/qv_badge_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_common.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using uikit::Localization;
using qvui::OnClick;
using qvui::SetText;
using qvui::Show;
using ConfigLookup::FindPeakAttribute;
using ConfigLookup::FindPeakLevel;
using ConfigLookup::FindPeakResetPrice;

constexpr const char* kOwner = "QVTopGradeWin";

// The UI config tables must be loaded before the first call, since both pointers are dereferenced
// here.
const LocalDataProto::QVPropertyInfo& Property() { return *QVUIConfigTables::Current()->m_QVPropertyInfo; }

void Popup(const std::string& key) { QVPopupWindow::ShowPopupWindow(Localization::Get(key)); }

// State 1 marks a reward that can be claimed, the same value LinQuBtnClick tests before it sends.
// An empty list gives false.
bool HasClaimable(const protocol::PeakLevelChangeData& d) {
  return std::find(d.rewardGetState.begin(), d.rewardGetState.end(), 1) != d.rewardGetState.end();
}

}  // namespace

// The limits are stored as localised texts, so the text under such a key must be a plain number in
// each language.
int32_t QVTopGradeSetting(const char* key) { return QVUtils::ParseInt(Localization::Get(key)); }

// ---- attribute item ----

void QVTopGradeAttItem::Awake() {
  engine::GameObject* r = gameObject();
  AddBtn = r->Find("AddBtn");
  if (engine::GameObject* g = r->Find("CurPoint")) CurPoint = g->GetComponent<uikit::UILabel>();
  if (engine::GameObject* g = r->Find("CurName")) CurName = g->GetComponent<uikit::UILabel>();
  if (engine::GameObject* g = r->Find("CurrIcon")) CurrIcon = g->GetComponent<uikit::UISprite>();
  // One button serves two gestures: a click adds a single point, while press and release start and
  // stop the repeats of AutoPlus.
  if (engine::GameObject* btn = AddBtn.Get()) {
    auto* l = uikit::UIEventListener::Get(btn);
    qvui::OnClick(l->gameObject(), [this](engine::GameObject*) { AddBtnClick(); });
    l->onPress = [this](engine::GameObject*, bool pressed) { PlusPress(pressed); };
  }
}

void QVTopGradeAttItem::ShowPoints() {
  SetText(CurPoint, std::to_string(m_curPoint) + "/" + std::to_string(m_maxPoint));
}

void QVTopGradeAttItem::SetAttrName(const std::string& name) { SetText(CurName, name); }

// Sets the saved total and the limit and forgets points added since the last fill. SaveBtnClick
// sends that added count, so it has to restart from 0 after a save.
void QVTopGradeAttItem::Init(int32_t current, int32_t maximum) {
  m_curAddPoint = 0;
  m_curPoint = current;
  m_maxPoint = maximum;
  ShowPoints();
}

// Changes no number itself. The event goes to QVTopAttriPanel::AddPoint, which takes the point
// from the right pool and then calls AddBackPoint on this item. At the limit only the tip shows.
void QVTopGradeAttItem::AddBtnClick() {
  if (m_curPoint < m_maxPoint)
    events::Messenger::Broadcast<QVTopGradeAttItem*>(QVMacro::E_TOP_GRADE_ADD_POINT, this);
  else
    Popup("E_TOP_GRADE_MAX_TIP");
}

// Runs on press and on release. Stopping first ends the repeats on release and keeps a new press
// from running two routines side by side.
void QVTopGradeAttItem::PlusPress(bool pressed) {
  StopCoroutine("AutoPlus");
  if (pressed && m_curPoint < m_maxPoint) StartCoroutine("AutoPlus", AutoPlus());
}

// Repeats the add while the button is held: first after one second, then every 0.05 seconds, until
// the release stops it or the limit is reached.
engine::Routine QVTopGradeAttItem::AutoPlus() {
  // Due times count from the press, so late frames do not push the repeats back.
  const double start = engine::Time::timeAsDouble();
  co_await engine::WaitForSeconds(1.0f);
  for (int n = 0;; ++n) {
    if (m_curPoint >= m_maxPoint) {
      Popup("E_TOP_GRADE_MAX_TIP");
      co_return;
    }
    // Once AddPoint finds the pool empty it turns this permission off, so the loop keeps turning
    // in silence instead of showing the same tip twenty times a second.
    if (m_canAdd) events::Messenger::Broadcast<QVTopGradeAttItem*>(QVMacro::E_TOP_GRADE_ADD_POINT, this);
    // The second add is due 1.05 seconds after the press and the third at 1.10. If the second
    // comes late at 1.07, the wait is 0.03, and an overdue one is clamped to zero.
    const double due = start + 1.0 + 0.05 * (n + 1);
    co_await engine::WaitForSeconds(static_cast<float>(std::max(0.0, due - engine::Time::timeAsDouble())));
  }
}

// Called by the panel after a pool has paid for the point. The unsaved count and the shown total
// rise together, so a save sends just what the player saw being added.
void QVTopGradeAttItem::AddBackPoint() {
  ++m_curAddPoint;
  ++m_curPoint;
  ShowPoints();
}

// ---- attribute tab ----

void QVTopAttriPanel::Awake() {
  engine::GameObject* r = gameObject();
  LeftPoint = qvui::GetOrAdd<uikit::UILabel>(r, "LeftPoint", kOwner);
  SpecialPoint = qvui::GetOrAdd<uikit::UILabel>(r, "SpecialPoint", kOwner);
  PowerAdd = qvui::GetOrAdd<uikit::UILabel>(r, "PowerAdd", kOwner);
  ResetNum = qvui::GetOrAdd<uikit::UILabel>(r, "ResetNum", kOwner);
  ResetBtn = qvui::Child(r, "ResetBtn", kOwner);
  SaveBtn = qvui::Child(r, "SaveBtn", kOwner);
  m_rewardTran = qvui::Child(r, "Pages", kOwner);
  // The pages' scroller: a drag settles on the nearest page, whose dot lights.
  if (engine::GameObject* pages = m_rewardTran.Get())
    if (auto* centre = pages->GetComponent<uikit::UICenterOnChild>()) {
      // The centred page's name is its index, which Maker compares with the dots.
      centre->onCenter.Add([this](engine::GameObject* page) { Maker(page); });
      if (auto* scroller = pages->GetComponent<uikit::UIScrollView>())
        scroller->onDragFinished.Add([centre] { centre->Recenter(); });
    }
  m_attriItem_ = qvui::Child(r, "PageModel", kOwner);
  m_attriItem = qvui::Child(r, "ItemModel", kOwner);
  m_rewardOther = qvui::Child(r, "DotModel", kOwner);
  m_rewardOtherTran = qvui::GetOrAdd<uikit::UIGrid>(r, "Dots", kOwner);
  OnClick(ResetBtn.Get(), [this] { ResetBtnClick(); });
  OnClick(SaveBtn.Get(), [this] { SaveBtnClick(); });
  // The save button's visibility doubles as the mark for unsaved points: AddPoint shows it, Init
  // hides it and IsHaveSaveState reads it.
  Show(SaveBtn, false);
  // The level block finds this panel through the shared handle to ask about unsaved points before
  // it opens the experience items.
  instance = this;
  events::Messenger::AddListener<QVTopGradeAttItem*>(QVMacro::E_TOP_GRADE_ADD_POINT, this,
                                                     [this](QVTopGradeAttItem* item) { AddPoint(item); });
  m_levelLimit = QVTopGradeSetting("E_TOP_GRADE_UPGRADE_LEVEL");
}

// The listener captures this panel, so it must go with it. The shared handle is cleared only if it
// still names this panel; otherwise a newer panel would lose its entry.
void QVTopAttriPanel::OnDestroy() {
  events::Messenger::RemoveListener<QVTopGradeAttItem*>(QVMacro::E_TOP_GRADE_ADD_POINT, this);
  if (instance.Get() == this) instance.Reset();
}

// Builds the pages on the first call and refills them on each one. It runs when the tab opens and
// after point and upgrade replies, and each run drops points not yet saved.
void QVTopAttriPanel::Init(const protocol::PeakLevelChangeData& data, const std::vector<protocol::PeakElement>& saved) {
  const auto& rows = Property().m_QVTopAttributeOnline;
  // Items are created just once; a later call finds the list filled and only updates numbers.
  if (AttriItems.empty() && m_rewardTran && m_attriItem_ && m_attriItem) {
    for (size_t i = 0; i < rows.size(); ++i) {
      // Four items share a page. Row 5 goes to page 1, which lies 700 units to the right of page
      // 0, and into its child named "2".
      const size_t p = i / 4;
      if (i % 4 == 0) {
        engine::GameObject* page = engine::Instantiate(m_attriItem_.Get(), m_rewardTran.Get());
        page->transform().localPosition = {700.0f * static_cast<float>(p), 0, 0};
        page->SetActive(true);
        page->set_name(std::to_string(p));
        m_pages.emplace_back(page);
        if (m_rewardOther && m_rewardOtherTran) {
          engine::GameObject* dot = engine::Instantiate(m_rewardOther.Get(), m_rewardOtherTran->gameObject());
          dot->transform().localScale = {0.2f, 0.2f, 0.2f};
          m_whiteList.emplace_back(dot->GetComponent<uikit::UISprite>());
          dot->SetActive(true);
        }
        // The first page's dot already exists at this point, so it can be lit before any drag.
        if (p == 0) Maker(page);
      }
      // A page model without this numbered child leaves the row without an item, and the other
      // rows go on.
      engine::GameObject* slot = m_pages[p]->FindChild(std::to_string(i % 4 + 1));
      if (!slot) continue;
      engine::GameObject* go = engine::Instantiate(m_attriItem.Get(), slot);
      go->transform().localPosition = {};
      go->transform().localScale = engine::Vector3::one();
      go->SetActive(true);
      auto* item = go->GetComponent<QVTopGradeAttItem>();
      if (!item) item = go->AddComponent<QVTopGradeAttItem>();
      item->m_attriNum = rows[i].m_typeNum;
      item->SetAttrName(rows[i].m_attributeTypeName);
      if (item->CurrIcon) {
        item->CurrIcon->set_spriteName(rows[i].m_typeIcon);
        item->CurrIcon->MakePixelPerfect();
      }
      // Value type 1 draws on the special pool in AddPoint, the others on the common one.
      item->IsSpecialAdd = rows[i].m_valueType == 1;
      AttriItems.emplace_back(item);
    }
  }
  if (m_rewardOtherTran) m_rewardOtherTran->Reposition();
  m_addPoint.clear();
  m_data = data;
  m_leftPoint = data.point;
  m_specialPoint = data.spoint;
  SetText(PowerAdd, "+" + std::to_string(data.addPower));
  SetText(LeftPoint, std::to_string(data.point));
  SetText(SpecialPoint, std::to_string(data.spoint));
  // When no price band fits the level, the former price and its label stay as they were.
  if (const auto* band = FindPeakResetPrice(Property(), data.level)) {
    m_resetCrystal = band->m_consumeCrystal;
    SetText(ResetNum, std::to_string(m_resetCrystal));
  }
  // Saved points find their item by type number, not by position, so the server's order need not
  // match the table's. An item whose type is missing from the list is not touched.
  for (const auto& e : saved) {
    const auto* row = FindPeakAttribute(Property(), e.typeNum);
    const int32_t maximum = row ? row->m_commonAttribute : e.pointNum;  // no row: what it holds is its most
    for (auto& item : AttriItems) {
      if (!item || item->m_attriNum != e.typeNum) continue;
      item->Init(e.pointNum, maximum);
      break;
    }
    m_addPoint.push_back(e);
  }
  // Each edit starts with every item able to take points again.
  for (auto& item : AttriItems)
    if (item) item->SetIsCanAdd(true);
  Show(SaveBtn, false);
}

// Lights the dot whose index equals the page's name and dims the rest. A null page dims them all.
void QVTopAttriPanel::Maker(engine::GameObject* page) {
  for (size_t k = 0; k < m_whiteList.size(); ++k)
    if (uikit::UISprite* s = m_whiteList[k].Get())
      s->set_spriteName(page && page->name() == std::to_string(k) ? "risker_white_bg4" : "risker_white_bg3");
}

// Spends one point of the matching pool on the client only; the server hears of it at the save.
// The item's own limit is checked by the sender, not here. With one point left the label drops to
// 0, and the next call shows the tip and stops the item's repeats.
void QVTopAttriPanel::AddPoint(QVTopGradeAttItem* item) {
  if (!item) return;
  if (item->IsSpecialAdd) {
    if (m_specialPoint < 1) {
      Popup("E_TOP_GRADE_NULL_TIP2");
      item->SetIsCanAdd(false);
      return;
    }
    SetText(SpecialPoint, std::to_string(--m_specialPoint));
  } else {
    if (m_leftPoint < 1) {
      Popup("E_TOP_GRADE_NULL_TIP1");
      item->SetIsCanAdd(false);
      return;
    }
    SetText(LeftPoint, std::to_string(--m_leftPoint));
  }
  item->AddBackPoint();
  Show(SaveBtn, true);
}

// Sends the points added since the last fill, not the totals: an item raised from 7 to 10 sends 3,
// and an unchanged one sends 0. The button stays visible until SaveBack refills the panel.
void QVTopAttriPanel::SaveBtnClick() {
  if (QVPlayer::sharedInstance()->GetLv() < m_levelLimit) {
    QVPopupWindow::ShowPopupWindow(Localization::Format("E_TOP_GRADE_LEVEL_LIMIT", m_levelLimit));
    return;
  }
  protocol::AddPointCS ask;
  for (const auto& item : AttriItems) {
    if (!item) continue;
    protocol::PeakElement& e = ask.peakElement.emplace_back();
    e.typeNum = item->m_attriNum;
    e.pointNum = item->GetCurAddPoint();
  }
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_TOP_GRADE_ADD_SAVE_266004), ask, true);
}

// More than a test: with unsaved points it also opens the save question and returns true, and the
// caller must then stop. The caller's own action is not resumed after the answer, so the player
// has to tap again.
bool QVTopAttriPanel::IsHaveSaveState() {
  if (!SaveBtn || !SaveBtn->activeSelf()) return false;
  QVQueryWindow::ShowQueryWindow(Localization::Get("TIP"), Localization::Get("E_TOP_GRADE_ADD_POINT_TIP"),
                                 Localization::Get("CONFIRM"), Localization::Get("CANCEL"),
                                 [this] { ComfirmClick(); }, [this] { CancelClick(); });
  return true;
}

void QVTopAttriPanel::ComfirmClick() { SaveBtnClick(); }

// Cancelling keeps the unsaved points and the save button, so the next reset or upgrade tap asks
// again.
void QVTopAttriPanel::CancelClick() {}

// The answer arrives in QVTopGradeWin::ResetAddPoint, which empties the items.
void QVTopAttriPanel::ComfirmReset() {
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_TOP_GRADE_RESET_ATTRI_266002), 0, true);
}

// The checks run in order: unsaved points, player level, crystal price, and whether there is
// anything to reset. Only when all pass does the player get the question whose confirmation sends
// the request.
void QVTopAttriPanel::ResetBtnClick() {
  if (IsHaveSaveState()) return;
  if (QVPlayer::sharedInstance()->GetLv() < m_levelLimit) {
    QVPopupWindow::ShowPopupWindow(Localization::Format("E_TOP_GRADE_LEVEL_LIMIT", m_levelLimit));
    return;
  }
  if (QVPlayer::sharedInstance()->GetCrystal() < m_resetCrystal) return Popup("DEP_TREATURE_TIP2");
  // Unsaved points have been ruled out above, so a total over 0 here means points the server
  // holds.
  const bool any = std::any_of(AttriItems.begin(), AttriItems.end(), [](const auto& i) { return i && i->GetCurPoint() > 0; });
  if (!any) return Popup("E_TOP_GRADE_RESET_TIP");
  QVQueryWindow::ShowQueryWindow(Localization::Get("TIP"), Localization::Get("E_TOP_GRADE_COMFIRM_RESET"),
                                 Localization::Get("CONFIRM"), Localization::Get("CANCEL"),
                                 [this] { ComfirmReset(); }, [] {});
}

// ---- level block ----

void QVTopUpgrade::Awake() {
  engine::GameObject* r = gameObject();
  LvLb = qvui::GetOrAdd<uikit::UILabel>(r, "LvLb", kOwner);
  ExpLb = qvui::GetOrAdd<uikit::UILabel>(r, "ExpLb", kOwner);
  if (engine::GameObject* g = r->Find("ExpSlider")) ExpSlider = g->GetComponent<uikit::UIProgressBar>();
  UpgradeBtn = qvui::Child(r, "UpgradeBtn", kOwner);
  LvSpri = qvui::GetOrAdd<uikit::UISprite>(r, "LvSpri", kOwner);
  TopGradeExpAddWin = qvui::GetOrAdd<QVTopUpgradeExpAdd>(r, "ExpAddWin", kOwner);
  // The experience block needs the way back to this one to show its preview in the level label and
  // bar. It starts hidden and is switched on by its own Show.
  if (TopGradeExpAddWin) {
    TopGradeExpAddWin->TopUpgradePanel = this;
    TopGradeExpAddWin->gameObject()->SetActive(false);
  }
  OnClick(UpgradeBtn.Get(), [this] { UpgradeBtnClick(); });
  // The first limit is compared with the player's level and opens the feature; the second is the
  // highest peak level.
  m_levelLimit = QVTopGradeSetting("E_TOP_GRADE_UPGRADE_LEVEL");
  m_exLevelLimit = QVTopGradeSetting("E_TOP_GRADE_TOP_LV");
}

// Takes a copy because the experience is overwritten at the highest level. A level without a table
// row leaves the block as it was.
void QVTopUpgrade::Init(protocol::PeakLevelChangeData data) {
  const auto* row = FindPeakLevel(Property(), data.level);
  if (!row) {
    engine::Debug::LogWarning(std::string(kOwner) + ": no peak level row for level " + std::to_string(data.level));
    return;
  }
  const int32_t need = row->m_requiredExperience;
  // The highest level shows as complete: with a need of 500 the label reads "500/500" and the bar
  // is full.
  if (data.level >= m_exLevelLimit) data.exp = need;
  SetExpInfo(data.exp, need, data.level);
  // A need of 0 shows a full bar instead of dividing by it.
  if (ExpSlider) ExpSlider->set_value(need > 0 ? static_cast<float>(data.exp) / static_cast<float>(need) : 1.0f);
}

// Stores and shows level and experience but leaves the bar to the caller. The experience block
// also passes preview numbers through here, so the stored pair may run ahead of the server until a
// reply sets it again.
void QVTopUpgrade::SetExpInfo(int32_t exp, int32_t need, int32_t level) {
  m_curLv = level;
  m_curExp = exp;
  SetText(ExpLb, std::to_string(exp) + "/" + std::to_string(need));
  SetText(LvLb, std::to_string(level));
  if (LvSpri) LvSpri->set_spriteName("topgrade" + std::to_string(level / 401));
}

void QVTopUpgrade::UpgradeBtnClick() {
  if (QVPlayer::sharedInstance()->GetLv() < m_levelLimit) {
    QVPopupWindow::ShowPopupWindow(Localization::Format("E_TOP_GRADE_UPGRADE_TITLE", m_levelLimit));
    return;
  }
  // Points waiting to be saved bring up the save question instead of the experience items.
  if (QVTopAttriPanel* attri = QVTopAttriPanel::instance.Get(); attri && attri->IsHaveSaveState()) return;
  if (TopGradeExpAddWin) TopGradeExpAddWin->Show(m_curLv, m_curExp);
}

// ---- experience items ----

void QVTopUpgradeExpAdd::Awake() {
  engine::GameObject* r = gameObject();
  m_expPotionGrid = qvui::GetOrAdd<uikit::UIGrid>(r, "Grid", kOwner);
  CloseBox = qvui::Child(r, "CloseBox", kOwner);
  OnClick(CloseBox.Get(), [this] { FinishedProc(); });
  m_maxLv = QVTopGradeSetting("E_TOP_GRADE_TOP_LV");
}

// Listens only while the block is active. A success just closes it, as the window's own handler
// for the same reply applies the new state; a refusal shows its message and puts the old numbers
// back before closing.
void QVTopUpgradeExpAdd::OnEnable() {
  m_replies
      .OnDone(
          ProtocolId::E_TOP_GRADE_UPGRADE_266005, [this] { HidePanel(); },
          [this](const QVReplyTable::Frame& frame) {
            QVReplyTable::ShowRefusal(frame);
            ShowServerExp();
            HidePanel();
          })
      .Listen(this);
}

void QVTopUpgradeExpAdd::OnDisable() { m_replies.Stop(); }

// Starts a preview from the given numbers. One pair moves as items are used, while the shown pair
// keeps the starting values for ShowServerExp to return to after a refusal.
void QVTopUpgradeExpAdd::Show(int32_t level, int32_t exp) {
  m_curLv = m_shownLv = level;
  m_curExp = m_shownExp = exp;
  m_usingPotionList.clear();
  // Switching the object on runs OnEnable, so the upgrade reply is listened for before anything
  // can be sent.
  gameObject()->SetActive(true);
  int index = 0;
  for (const QVItemDataMgr::ItemInfo* row : QVItemDataMgr::GetExpPotionList_New(QVItem::ItemType::E_TOP_GRADE_EXP)) {
    if (!row) continue;
    std::shared_ptr<protocol::ItemMsg> stack = QVItemDataMgr::SharedInstance()->GetPbItemInfo(row->m_id);
    // A kind the player has none of still gets a slot, with a count of 0, so the whole list is on
    // view.
    if (!stack) {
      stack = std::make_shared<protocol::ItemMsg>();
      stack->itemId = row->m_id;
      stack->itemCount = 0;
    }
    QVUIExpPotionSlot* slot = QVUIExpPotionSlot::CreateByInfo(stack);
    if (!slot) continue;
    if (m_expPotionGrid) slot->gameObject()->SetParent(m_expPotionGrid->gameObject(), false);
    slot->transform().localPosition = {};
    slot->transform().localScale = engine::Vector3::one();
    slot->m_eatingCallBack = [this](QVUIExpPotionSlot* s) { return EatExpPotionProc(s); };
    char name[12];  // room for any int
    // The padding keeps text order equal to list order for up to a hundred slots: "02" sorts
    // before "10", where a bare "2" would not.
    std::snprintf(name, sizeof name, "%02d", index++);
    slot->gameObject()->set_name(name);
    m_expPotionSlotList.emplace_back(slot->gameObject());
  }
  if (m_expPotionGrid) m_expPotionGrid->Reposition();
  // The bar's first move starts from the experience shown at opening.
  m_oldExp = m_curExp;
}

// Adds one item's experience to the preview and moves the label and bar; nothing is sent until
// FinishedProc. At the highest level it shows a tip and returns false.
bool QVTopUpgradeExpAdd::EatExpPotionProc(QVUIExpPotionSlot* slot) {
  if (!slot || !slot->m_itemData) return false;
  int32_t gain = 0;
  // An experience item's experience is the amount of the first entry of the drop it names.
  const auto* row = slot->m_itemData->m_localItem ? slot->m_itemData->m_localItem.get()
                                                  : QVItemDataMgr::GetLocalItemInfo(slot->m_itemData->m_id);
  if (const auto* drop = row ? QVItemDataMgr::GetDropInfo(row->m_packageReference) : nullptr;
      drop && !drop->m_dropInfoList.empty())
    gain = drop->m_dropInfoList.front().m_amount;
  if (m_curLv >= m_maxLv) {
    Popup("E_TOP_GRADE_TOP_TIP");
    return false;
  }
  LevelUpAction(gain);
  if (TopUpgradePanel) {
    TopUpgradePanel->SetExpInfo(m_curExp, m_currNeedExp, m_curLv);
    // A new move replaces one still running, so two routines never pull the bar at once.
    StopCoroutine("MoveExpSlider");
    StartCoroutine("MoveExpSlider", MoveExpSlider());
  }
  return true;
}

// Spends the gain level by level. At level 5 with 80 of 100, a gain of 150 uses 20 to reach level
// 6 and carries 130 over; if level 6 needs 200, the result is level 6 with 130. Each further pass
// raises the level, so the loop ends at the highest one at the latest.
void QVTopUpgradeExpAdd::LevelUpAction(int32_t gain) {
  if (m_curLv > m_maxLv) return;
  for (;;) {
    const auto* row = FindPeakLevel(Property(), m_curLv);
    if (!row) {
      // No row to grow by: the preview stays where it is.
      engine::Debug::LogWarning(std::string(kOwner) + ": no peak level row for level " + std::to_string(m_curLv));
      return;
    }
    const int32_t need = row->m_requiredExperience;
    // Kept for the label and the bar. After a rise the next pass stores the new level's need.
    m_currNeedExp = need;
    // A gain that exactly fills the level does not stop here: it moves on to the next level with 0
    // experience.
    if (gain < need - m_curExp) {
      m_curExp += gain;
      return;
    }
    ++m_curLv;
    // At the top the bar is shown full, with experience equal to the need of the level just
    // completed, and the rest of the gain is dropped.
    if (m_curLv >= m_maxLv) {
      m_curExp = need;
      m_curLv = std::min(m_curLv, m_maxLv);
      return;
    }
    gain -= need - m_curExp;
    m_curExp = 0;
  }
}

// Moves the bar in a straight line from the old to the new experience in about a fifth of a
// second. From 20 to 70 with a need of 100, the bar stands at 0.45 halfway through.
engine::Routine QVTopUpgradeExpAdd::MoveExpSlider() {
  float t = 0;
  for (;;) {
    t += 5.0f * engine::Time::deltaTime();
    if (TopUpgradePanel && TopUpgradePanel->ExpSlider) {
      const float shown = static_cast<float>(m_oldExp) + static_cast<float>(m_curExp - m_oldExp) * std::min(t, 1.0f);
      TopUpgradePanel->ExpSlider->set_value(m_currNeedExp > 0 ? shown / static_cast<float>(m_currNeedExp) : 1.0f);
    }
    // The clamp above has already drawn the exact end value by now, so the routine can finish and
    // keep it as the next starting point.
    if (t > 1) {
      m_oldExp = m_curExp;
      co_return;
    }
    co_await engine::WaitForSeconds(0);
  }
}

// Closing the block is what sends the upgrade. With no item used it just hides; otherwise one
// request carries every used kind with its count, and the block stays open until the reply.
void QVTopUpgradeExpAdd::FinishedProc() {
  if (m_waiting) return;  // one level-up request per opening
  m_usingPotionList.clear();
  for (const auto& go : m_expPotionSlotList)
    if (go)
      if (auto* slot = go->GetComponent<QVUIExpPotionSlot>(); slot && slot->m_eatingCount > 0) m_usingPotionList.emplace_back(slot);
  if (m_usingPotionList.empty()) return HidePanel();
  protocol::PeakUpCS ask;
  for (const auto& slot : m_usingPotionList) {
    if (!slot || !slot->m_itemData) continue;
    protocol::CardUpgradeUsingItem& use = ask.usingItems.emplace_back();
    use.itemId = slot->m_itemData->m_id;
    use.num = slot->m_eatingCount;
  }
  // Set before the request so a second tap on the close box cannot send the items twice. HidePanel
  // clears it, and both the accepted and the refused reply lead there.
  m_waiting = true;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_TOP_GRADE_UPGRADE_266005), ask);
}

void QVTopUpgradeExpAdd::ShowServerExp() {
  // The server kept its state: the block shows it again, not the preview.
  if (!TopUpgradePanel) return;
  // Without a row for the opening level the label falls back on the preview's need and the bar is
  // left alone.
  const auto* row = FindPeakLevel(Property(), m_shownLv);
  TopUpgradePanel->SetExpInfo(m_shownExp, row ? row->m_requiredExperience : m_currNeedExp, m_shownLv);
  if (TopUpgradePanel->ExpSlider && row)
    TopUpgradePanel->ExpSlider->set_value(row->m_requiredExperience > 0
                                              ? static_cast<float>(m_shownExp) / static_cast<float>(row->m_requiredExperience)
                                              : 1.0f);
}

// Ends the preview and destroys the slots, because Show builds a new set each time and old ones
// would pile up in the grid. It does not restore the level block: UpgradeBack or ShowServerExp
// does that.
void QVTopUpgradeExpAdd::HidePanel() {
  StopCoroutine("MoveExpSlider");
  for (const auto& go : m_expPotionSlotList)
    if (go) engine::Destroy(go.Get());
  m_expPotionSlotList.clear();
  m_usingPotionList.clear();
  m_waiting = false;
  gameObject()->SetActive(false);
}

// ---- reward track ----

void QVTopRewardItem::Awake() {
  engine::GameObject* r = gameObject();
  if (engine::GameObject* g = r->Find("Icon")) Icon = g->GetComponent<uikit::UISprite>();
  if (engine::GameObject* g = r->Find("IconBg")) IconBg = g->GetComponent<uikit::UISprite>();
  if (engine::GameObject* g = r->Find("Level")) Level = g->GetComponent<uikit::UILabel>();
  Line1 = r->Find("Line1");
  Line2 = r->Find("Line2");
  SeleIcon = r->Find("SeleIcon");
  OnClick(r, [this] { CurItemClick(); });
}

// The two line objects alternate along the track, chosen by the caller from the item's position.
void QVTopRewardItem::Init(int32_t level, int32_t dropId, bool single) {
  m_lv = level;
  m_dropId = dropId;
  SetText(Level, std::to_string(level));
  if (Icon) Icon->set_spriteName("topgrade" + std::to_string(level / 101));
  Show(Line1, single);
  Show(Line2, !single);
}

// Runs on a tap and also from the panel's timer after a fill. The old mark goes off before the new
// one comes on, so choosing the same item again leaves it marked.
void QVTopRewardItem::CurItemClick() {
  if (QVTopRewardItem* prev = CurSelectItem.Get()) Show(prev->SeleIcon, false);
  CurSelectItem = this;
  Show(SeleIcon, true);
  events::Messenger::Broadcast<engine::GameObject*>(QVMacro::E_TOP_GRADE_REWARD_INFO, gameObject());
}

void QVTopRewardItem::SetIconGray(bool grey) {
  for (const auto& s : {Icon, IconBg}) {
    if (!s) continue;
    if (grey)
      QVCommon::SetAllSpriteGray(s->gameObject(), std::nullopt);
    else
      QVCommon::ResetAllSpriteGray(s->gameObject(), std::nullopt);
  }
}

void QVTopRewardItem::LineFalse() {
  Show(Line1, false);
  Show(Line2, false);
}

void QVTopGradeRewardPanel::Awake() {
  engine::GameObject* r = gameObject();
  DropGrid = qvui::GetOrAdd<uikit::UIGrid>(r, "DropGrid", kOwner);
  Tip = qvui::GetOrAdd<uikit::UILabel>(r, "Tip", kOwner);
  RewardRoot = qvui::Child(r, "RewardView/RewardRoot", kOwner);
  RewardItem = qvui::Child(r, "RewardItem", kOwner);
  LinQuBtn = qvui::Child(r, "LinQuBtn", kOwner);
  OnClick(LinQuBtn.Get(), [this] { LinQuBtnClick(); });
  // Items announce themselves by event, and the panel then shows the rewards and button state of
  // the one that was chosen.
  events::Messenger::AddListener<engine::GameObject*>(QVMacro::E_TOP_GRADE_REWARD_INFO, this,
                                                      [this](engine::GameObject* go) { ClickItem(go); });
}

// The listener captures this panel, so it must not outlive it.
void QVTopGradeRewardPanel::OnDestroy() {
  events::Messenger::RemoveListener<engine::GameObject*>(QVMacro::E_TOP_GRADE_REWARD_INFO, this);
}

// Creates the track once, then on each call recolours it for the level, takes over the claim
// states and selects an item again.
void QVTopGradeRewardPanel::Init(int32_t level, const std::vector<int32_t>& states) {
  const auto& rows = Property().m_QVTopLevelReward;
  if (Items.empty() && RewardRoot && RewardItem) {
    for (size_t k = 1; k <= rows.size(); ++k) {
      engine::GameObject* go = engine::Instantiate(RewardItem.Get(), RewardRoot.Get());
      go->SetActive(true);
      // The zero-based name is more than a label: LinQuBtnClick parses it as the index to claim,
      // so it has to match the row's place in the table.
      go->set_name(std::to_string(k - 1));
      auto* item = go->GetComponent<QVTopRewardItem>();
      if (!item) item = go->AddComponent<QVTopRewardItem>();
      item->Init(rows[k - 1].m_correspondingLevel, rows[k - 1].m_dropId, k % 2 == 1);
      // Items stand 163 units apart: the first at -20, the second at 143, the third at 306.
      go->transform().localPosition = {-20.0f + 163.0f * static_cast<float>(k - 1), 0, 0};
      // Nothing follows the last item, so it has no connecting line.
      if (k == rows.size()) item->LineFalse();
      Items.emplace_back(item);
    }
  }
  engine::Handle<QVTopRewardItem> pick;
  // Walking from the end makes the first reached item found the furthest one. With rows for levels
  // 10, 20 and 30 and a level of 25, 30 turns grey and 20 is picked.
  for (size_t i = Items.size(); i-- > 0;) {
    QVTopRewardItem* item = Items[i].Get();
    if (!item) continue;
    const bool reached = item->m_lv <= level;
    item->SetIconGray(!reached);
    if (reached && !pick) pick = item;
    // A state list shorter than the track leaves the remaining items with the state they had.
    if (i < states.size()) item->SetState(states[i]);
  }
  // Below the first reward's level the first item is selected, so the panel still has rewards to
  // show.
  if (!pick && !Items.empty()) pick = Items.front();
  if (!pick) return;
  // The selection follows a tenth of a second later. The timer holds a handle, not a pointer, so
  // an item destroyed in the meantime is simply skipped.
  QVTimerMgr::StartTimer(QVTimerID::E_UNKOWN_1, 0.1f, [pick] {
    if (QVTopRewardItem* item = pick.Get()) item->CurItemClick();
  });
}

void QVTopGradeRewardPanel::ClickItem(engine::GameObject* go) {
  auto* item = go ? go->GetComponent<QVTopRewardItem>() : nullptr;
  if (!item) return;
  if (auto* centre = RewardRoot ? RewardRoot->GetComponent<uikit::UICenterOnChild>() : nullptr) centre->CenterOn(go);
  SetText(Tip, Localization::Format("E_TOP_GRADE_REWARD_TIP", item->m_lv));
  if (DropGrid) QVCommon::CreateRewardItem(item->m_dropId, DropGrid.Get(), 0.9f, false);
  // The claim button acts on this item, so it does nothing until a first selection has come
  // through here.
  m_curRewardItem = item;
  SetLingQuBtnState(item->GetRewardState());
}

// State 0 reads as received, 1 as claimable and anything else as not reached. Only 1 gives the
// button its colours.
void QVTopGradeRewardPanel::SetLingQuBtnState(int32_t state) {
  engine::GameObject* btn = LinQuBtn.Get();
  if (!btn) return;
  if (state == 1)
    QVCommon::ResetAllSpriteGray(btn, std::nullopt);
  else
    QVCommon::SetAllSpriteGray(btn, std::nullopt);
  const char* key = state == 0 ? "HAD_RECEIVED" : state == 1 ? "RECEIVE_REWARD" : "NO_REACH";
  // Just the first label found gets the text, hidden ones included in the search.
  for (auto* label : btn->GetComponentsInChildren<uikit::UILabel>(true)) {
    label->set_text(Localization::Get(key));
    break;
  }
}

// A grey button still takes taps, so the state is tested again here, and a received or unreached
// reward gets its own tip instead of a request.
void QVTopGradeRewardPanel::LinQuBtnClick() {
  QVTopRewardItem* item = m_curRewardItem.Get();
  if (!item) return;  // nothing chosen yet
  if (item->GetRewardState() == 0) return Popup("ACTIVITY_TITLE_14");
  if (item->GetRewardState() != 1) return Popup("ACTIVITY_TITLE_15");
  protocol::PeakRewardCS ask;
  ask.index = QVUtils::ParseInt(item->gameObject()->name());
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_TOP_GRADE_GET_REWARD_266003), ask, true);
}

// ---- peak titles ----

void QVTopSelePanel::Awake() {
  engine::GameObject* r = gameObject();
  AvatarRoot = qvui::Child(r, "AvatarRoot", kOwner);
  TitleItemObj = qvui::Child(r, "TitleItemObj", kOwner);
  TitleGride = qvui::GetOrAdd<uikit::UIGrid>(r, "TitleGride", kOwner);
  m_selectName = qvui::Child(r, "SelectName", kOwner);
  m_hasSelectName = qvui::Child(r, "HasSelectName", kOwner);
  m_noLockName = qvui::Child(r, "NoLockName", kOwner);
  OnClick(m_selectName.Get(), [this] { OnClickSelectNameBtn(); });
}

// Rebuilds the list for the given level and selects its first title. Rows of a type other than 1
// are left out, and TitleClick applies the same filter.
void QVTopSelePanel::Init(int32_t level) {
  m_curLv = level;
  if (!TitleGride || !TitleItemObj) return;
  qvui::ClearChildren(TitleGride->gameObject());
  engine::GameObject* first = nullptr;
  for (const auto& row : Property().m_QVTopTitleItem) {
    if (row.m_type != 1) continue;
    engine::GameObject* go = engine::Instantiate(TitleItemObj.Get(), TitleGride->gameObject());
    go->SetActive(true);
    // TitleClick reads the id back from this name.
    go->set_name(std::to_string(row.m_id));
    if (engine::GameObject* t = go->FindChild("title"))
      if (auto* s = t->GetComponent<uikit::UISprite>()) s->set_spriteName(std::to_string(row.m_icon));
    if (engine::GameObject* t = go->FindChild("Tip"))
      if (auto* l = t->GetComponent<uikit::UILabel>()) l->set_text(Localization::Format("ACTIVITY_TITLE_1211", row.m_unlockLevel));
    OnClick(go, [this, go] { TitleClick(go); });
    // A locked title is only greyed. It can still be tapped, and TitleClick then shows the locked
    // notice.
    if (level < row.m_unlockLevel) {
      if (auto* s = go->GetComponent<uikit::UISprite>()) QVCommon::SetAllSpriteGray(s->gameObject(), std::nullopt);
    }
    if (!first) first = go;
  }
  TitleGride->Reposition();
  if (first) {
    // The toggle gives the row its selected look, while the direct call fills in the buttons for
    // it.
    if (auto* toggle = first->GetComponent<uikit::UIToggle>()) toggle->Set(true);
    TitleClick(first);
  }
}

// Shows one of three objects: locked, wearable or already worn. A title unlocks at its level
// exactly, so level 50 opens one that asks for 50. An id without a type 1 row counts as locked.
void QVTopSelePanel::TitleClick(engine::GameObject* row) {
  if (!row) return;
  m_nowSelectId = QVUtils::ParseInt(row->name());
  bool unlocked = false;
  for (const auto& title : Property().m_QVTopTitleItem)
    if (title.m_type == 1 && title.m_id == m_nowSelectId) unlocked = m_curLv >= title.m_unlockLevel;
  Show(m_noLockName, !unlocked);
  if (!unlocked) {
    Show(m_selectName, false);
    Show(m_hasSelectName, false);
    return;
  }
  // With no badge worn an unlocked title is offered for wearing.
  const auto& worn = QVBadgeDataMgr::GetInstance()->GettaskBadgeId();
  const bool isWorn = worn && worn->badgeId == m_nowSelectId;
  Show(m_selectName, !isWorn);
  Show(m_hasSelectName, isWorn);
}

void QVTopSelePanel::OnClickSelectNameBtn() {
  if (m_isSelectName) return;  // a wear is waiting for its confirmation
  // The window's reply handlers clear this flag, on the badge update or on a refusal.
  m_isSelectName = true;
  protocol::ChooseBadgeIdCS ask;
  ask.badgeId = m_nowSelectId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_Badge_Wear_2401), ask, true);
}

// Switches the buttons to worn without looking at the badge data again; the window calls it once
// the wear it waited for has come through.
void QVTopSelePanel::SetSelectNameData() {
  Show(m_selectName, false);
  Show(m_hasSelectName, true);
  Show(m_noLockName, false);
}

// ---- board ----

void QVTopRankPanel::Awake() {
  engine::GameObject* r = gameObject();
  MyRankLb = qvui::GetOrAdd<uikit::UILabel>(r, "MyRankLb", kOwner);
  MyLv = qvui::GetOrAdd<uikit::UILabel>(r, "MyLv", kOwner);
  RankItemGo = qvui::Child(r, "RankItemGo", kOwner);
  NullRankTip = qvui::Child(r, "NullRankTip", kOwner);
  RankItemGrid = qvui::GetOrAdd<uikit::UIGrid>(r, "RankItemGrid", kOwner);
}

// The first entry is the player's own rank and the entries after it are the board. An own entry
// alone therefore counts as an empty board and brings up the notice.
void QVTopRankPanel::Init(const std::optional<protocol::RankingsOneTypeListInfo>& ranks, int32_t level) {
  // Cleared before the early return, so an empty answer does not leave old rows standing under the
  // notice.
  if (RankItemGrid)
    qvui::ClearChildren(RankItemGrid->gameObject());
  SetText(MyLv, std::to_string(level));
  if (!ranks || ranks->rankingItems.size() < 2) {
    Show(NullRankTip, true);
    SetText(MyRankLb, Localization::Get("SAFARI_CANT_IN_RANK"));
    return;
  }
  Show(NullRankTip, false);
  SetText(MyRankLb, std::to_string(ranks->rankingItems[0].ranking));
  if (!RankItemGrid || !RankItemGo) return;
  for (size_t i = 1; i < ranks->rankingItems.size(); ++i) {
    engine::GameObject* go = engine::Instantiate(RankItemGo.Get(), RankItemGrid->gameObject());
    go->SetActive(true);
    auto* row = go->GetComponent<SafariRankItem>();
    if (!row) row = go->AddComponent<SafariRankItem>();
    row->Init(ranks->rankingItems[i], true);
  }
  RankItemGrid->Reposition();
}

// ---- window ----

QVTopGradeWin* QVTopGradeWin::Create() {
  SafariRankItem::RegisterKind();
  return qvui::OpenStackWindow<QVTopGradeWin>(kAsset, QVWindowID::E_WINDOW_ID_TOPUPGRADE, kOwner);
}

void QVTopGradeWin::OnClicCloseButton() { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_TOPUPGRADE); }

void QVTopGradeWin::Awake() {
  engine::GameObject* r = gameObject();
  // The tabs are whatever children this object has, in their order; each one's name is the tab
  // number FunTagClick reads.
  if (engine::GameObject* tags = r->Find("FunTags"))
    for (engine::GameObject* tag : tags->children()) FunTags.emplace_back(tag);
  TopRankPanel = qvui::GetOrAdd<QVTopRankPanel>(r, "RankPanel", kOwner);
  TopAttriPanel = qvui::GetOrAdd<QVTopAttriPanel>(r, "AttriPanel", kOwner);
  TopUpgradePanel = qvui::GetOrAdd<QVTopUpgrade>(r, "LvPart", kOwner);
  RewardPanel = qvui::GetOrAdd<QVTopGradeRewardPanel>(r, "RewardPanel", kOwner);
  TopSelePanel = qvui::GetOrAdd<QVTopSelePanel>(r, "SelePanel", kOwner);
  RewardRed = qvui::Child(r, "FunTags/2/RewardRed", kOwner);
  LvPartObj = qvui::Child(r, "LvPart", kOwner);
  m_ruleBtn = qvui::Child(r, "RuleBtn", kOwner);
  m_rule = qvui::Child(r, "Rule", kOwner);
  m_ruleCloseBtn = qvui::Child(r, "Rule/CloseBtn", kOwner);
  m_closeBtn = qvui::Child(r, "CloseBtn", kOwner);
  for (const auto& tag : FunTags) {
    engine::GameObject* go = tag.Get();
    OnClick(go, [this, go] { FunTagClick(go); });
  }
  OnClick(m_ruleBtn.Get(), [this] { Show(m_rule, true); });
  OnClick(m_ruleCloseBtn.Get(), [this] { Show(m_rule, false); });
  OnClick(m_closeBtn.Get(), [] { OnClicCloseButton(); });
  // Replies are declared and listened for before the request goes out, so the first state cannot
  // arrive unheard.
  DeclareReplies();
  m_replies.Listen(this);
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_TOP_GRADE_GET_INFO_266001), 0, true);
  QVBadgeDataMgr::topGadeisShow() = true;
  // No tab shows before the first state arrives.
  ShowTabPanel(-1);
  // The call above treats any number outside 1 to 3 as the board and so switches it on; this hides
  // it again.
  if (TopRankPanel) TopRankPanel->gameObject()->SetActive(false);
  Show(m_rule, false);
}

void QVTopGradeWin::OnDestroy() {
  QVBadgeDataMgr::topGadeisShow() = false;
  m_replies.Stop();
}

// Takes over the full state, then fills the level block and opens the first tab. The state is
// stored first because FunTagClick ignores taps without one.
void QVTopGradeWin::Init(const protocol::PeakLevelSC& data) {
  m_data = data;
  // Later code dereferences the change data directly, so a state that comes without it gets an
  // empty one.
  if (!m_data->changeData) m_data->changeData.emplace();
  if (TopUpgradePanel) TopUpgradePanel->Init(*m_data->changeData);
  if (!FunTags.empty() && FunTags.front()) {
    if (auto* toggle = FunTags.front()->GetComponent<uikit::UIToggle>()) toggle->Set(true);
    FunTagClick(FunTags.front().Get());
  }
  // The team's power without the peak share: a total of 5000 with 300 from peak points gives 4700.
  // PowerPopup adds the old and new shares to it.
  m_notAddPower = QVTeamsData::SharedInstance()->GetTeamsCombatPower(1) - m_data->changeData->addPower;
  ShowRewardRed();
}

void QVTopGradeWin::ShowRewardRed() {
  if (m_data && m_data->changeData) Show(RewardRed, HasClaimable(*m_data->changeData));
}

void QVTopGradeWin::FunTagClick(engine::GameObject* tag) {
  if (!tag) return;
  const int32_t n = QVUtils::ParseInt(tag->name());
  // A tap on the open tab stops here, so points being handed out are not wiped by a refill.
  if (n == m_curSele) return;
  // Tested before the tab number is stored; otherwise an early tap would be remembered and the
  // same tab could not open later.
  if (!m_data) return;  // nothing to fill a tab from before the first state
  m_curSele = n;
  ShowTabPanel(n);
  Show(LvPartObj, true);
  const protocol::PeakLevelChangeData& d = *m_data->changeData;
  // Tab 1 is attributes, 2 rewards, 3 titles and any other number the board, the same split as in
  // ShowTabPanel. The level block stays hidden on titles and board.
  switch (n) {
    case 2:
      Show(m_ruleBtn, true);
      if (RewardPanel) RewardPanel->Init(d.level, d.rewardGetState);
      break;
    case 1:
      Show(m_ruleBtn, true);
      if (TopAttriPanel) TopAttriPanel->Init(d, m_data->peakElement);
      break;
    case 3:
      Show(m_ruleBtn, true);
      Show(LvPartObj, false);
      if (TopSelePanel) TopSelePanel->Init(d.level);
      break;
    default:
      Show(m_ruleBtn, false);
      Show(LvPartObj, false);
      if (TopRankPanel) TopRankPanel->Init(m_data->rankInfos ? std::optional(*m_data->rankInfos) : std::nullopt, d.level);
  }
}

void QVTopGradeWin::ShowTabPanel(int32_t n) {
  auto show = [](auto& panel, bool on) {
    if (panel) panel->gameObject()->SetActive(on);
  };
  show(TopAttriPanel, n == 1);
  show(RewardPanel, n == 2);
  show(TopSelePanel, n == 3);
  show(TopRankPanel, n != 1 && n != 2 && n != 3);
}

// Must run before the stored change data is replaced, as it takes the old share from there. With
// 4700 outside the peak share, a step from 300 to 350 shows 5000 to 5050.
void QVTopGradeWin::PowerPopup(const protocol::PeakLevelChangeData& next) {
  QVCombatPowerUpdateWindow::Create(m_notAddPower + m_data->changeData->addPower, m_notAddPower + next.addPower);
}

void QVTopGradeWin::ResetAddPoint(const protocol::PeakLevelChangeData& data) {
  PowerPopup(data);
  *m_data->changeData = data;
  // The saved points are emptied here, since the refill reads each item's total from this list.
  for (auto& e : m_data->peakElement) e.pointNum = 0;
  if (TopAttriPanel) TopAttriPanel->Init(*m_data->changeData, m_data->peakElement);
}

void QVTopGradeWin::SaveBack(const protocol::PeakLevelChangeData& data) {
  PowerPopup(data);
  *m_data->changeData = data;
  if (TopAttriPanel) {
    // The new totals are read from the items before Init runs. Init writes the saved list back
    // onto the items, so without this step the points just saved would vanish from view.
    for (auto& e : m_data->peakElement)
      for (const auto& item : TopAttriPanel->AttriItems)
        if (item && item->m_attriNum == e.typeNum) {
          e.pointNum = item->m_curPoint;
          break;
        }
    TopAttriPanel->Init(*m_data->changeData, m_data->peakElement);
  }
}

// A new level can change the point pools, the reset price and the rewards, so all of these are
// refilled. The attribute refill drops unsaved points, which UpgradeBtnClick asks about before it
// opens the experience items.
void QVTopGradeWin::UpgradeBack(const protocol::PeakLevelChangeData& data) {
  PowerPopup(data);
  *m_data->changeData = data;
  if (TopUpgradePanel) TopUpgradePanel->Init(data);
  if (TopAttriPanel) TopAttriPanel->Init(data, m_data->peakElement);
  // A hidden reward tab is left alone, because FunTagClick fills it from the stored state when it
  // opens.
  if (RewardPanel && RewardPanel->gameObject()->activeInHierarchy()) RewardPanel->Init(data.level, data.rewardGetState);
  ShowRewardRed();
}

void QVTopGradeWin::RewardBack(const protocol::PeakLevelChangeData& data) {
  *m_data->changeData = data;
  // The refill also selects the furthest reached item again, so the selection may move away from
  // the reward just claimed.
  if (RewardPanel) RewardPanel->Init(data.level, data.rewardGetState);
  ShowRewardRed();
}

void QVTopGradeWin::DeclareReplies() {
  // The change a point, reward or upgrade reply carries, once the state is in.
  using Apply = void (QVTopGradeWin::*)(const protocol::PeakLevelChangeData&);
  // Wraps a member function as a handler for any reply type with change data. Replies before the
  // first state are dropped, and one without its change is logged and alters nothing, so the
  // members can rely on both being present.
  auto change = [this](Apply apply) {
    return [this, apply](const auto& msg) {
      if (!m_data) return;
      if (!msg.changeData)
        return engine::Debug::LogError(std::string(kOwner) + ": a peak reply without its change; kept as it was");
      (this->*apply)(*msg.changeData);
    };
  };
  m_replies.On<protocol::PeakLevelSC>(266001, [this](const protocol::PeakLevelSC& msg) { Init(msg); })
      .On<protocol::PeakRestSC>(266002, change(&QVTopGradeWin::ResetAddPoint))
      .On<protocol::PeakRewardSC>(266003, change(&QVTopGradeWin::RewardBack))
      .On<protocol::AddPointSC>(266004, change(&QVTopGradeWin::SaveBack))
      // The experience block shows a refused upgrade.
      .On<protocol::PeakUpSC>(266005, change(&QVTopGradeWin::UpgradeBack), [](const QVReplyTable::Frame&) {})
      .OnDone(2400,
              [this] {
                // This reply is acted on only while a wear sent from the title tab is pending; at
                // other times the buttons and the tip stay as they are.
                if (!TopSelePanel || !TopSelePanel->m_isSelectName) return;
                TopSelePanel->SetSelectNameData();
                Popup("ACTIVITY_TITLE_1214");
                TopSelePanel->m_isSelectName = false;
              })
      .OnDone(
          2401, [] {},
          [this](const QVReplyTable::Frame& frame) {
            QVReplyTable::ShowRefusal(frame);
            if (TopSelePanel) TopSelePanel->m_isSelectName = false;  // the wear may be tried again
          })
      .OnDone(1401, [] { events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_TEAM_FORMATION); });
}
