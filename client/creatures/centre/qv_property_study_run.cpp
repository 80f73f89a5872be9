/*
 * Runs the study page, where materials are put into columns and turned into stones over time.
 * Start builds the material list from the config tables, while the columns wait for the 9500 reply
 * that Awake asks for. Placing a material and taking it back change just the widgets and the local
 * maps; starting, unlocking, speeding up and collecting are requests. The press stores its column
 * in m_StarLan or m_TrainingLockId, and the reply handlers take the column from there, so these
 * members must still name it when the reply comes in. Tick updates the running countdowns once a
 * second from a stored duration and start time.
 */
#include "client/creatures/centre/qv_property_study_run.h"

#include <fmt/format.h>

#include <cmath>

#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/creatures/centre/elf_center_parts.h"
#include "client/creatures/growth/qv_get_item_wind_run.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/text_format.h"

using namespace qv_property;

namespace {
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;
std::string Loc(std::string_view key) { return uikit::Localization::Get(key); }
void Popup(std::string_view key) { QVPopupWindow::ShowPopupWindow(Loc(key)); }
const LocalDataProto::QVPropertyInfo& Table() { return *QVUIConfigTables::Current()->m_QVPropertyInfo; }
const LocalDataProto::QVRoughResearchData* Material(int32_t id) {
  for (const auto& m : Table().m_RoughResearchList)
    if (m.m_roughId == id) return &m;
  return nullptr;
}
// The last row counts if the table has several. With an empty table the result is null, and
// callers fall back to an unlock cost of 0 or a price of 1 per minute.
const LocalDataProto::QVRoughResearchSysData* Settings() {
  const auto& list = Table().m_RoughResearchSysList;
  return list.empty() ? nullptr : &list.back();
}
int32_t ReadInt(const std::string& text) { return static_cast<int32_t>(elf_center::ReadId(text)); }
double Now() { return engine::Time::timeAsDouble(); }

// Objects may already be gone because a parent was destroyed before them, as with the cells after
// their scroll view in SetUIData. Such handles test false and are skipped.
void DestroyHeld(std::map<int32_t, engine::Handle<engine::GameObject>>& map) {
  for (auto& [k, w] : map)
    if (w) engine::DestroyImmediate(w.Get());
  map.clear();
}
}  // namespace

// 3725 seconds give "01:02:05". Hours do not roll over into days, so 90000 seconds give
// "25:00:00".
std::string QVPropertyStudyRun::TimeText(int64_t s) {
  return fmt::format("{:02}:{:02}:{:02}", s / 3600, s % 3600 / 60, s % 60);
}

// A started minute is charged in full: 3725 seconds are 60 + 2 + 1 = 63 minutes, 3720 seconds are
// exactly 62, and 0 costs nothing.
int64_t QVPropertyStudyRun::ChargedMinutes(int64_t r) { return r / 3600 * 60 + r % 3600 / 60 + (r % 60 > 0 ? 1 : 0); }

void QVPropertyStudyRun::Awake() {
  engine::GameObject* w = gameObject();
  const char* objs[] = {"Rule", "Rule/CloseBtn", "RuleBtn"};
  for (int i = 0; i < 3; ++i) m_Obj[i] = w->Find(objs[i]);
  if (engine::GameObject* l = w->Find("TimesLabel")) m_Label[0] = l->GetComponent<uikit::UILabel>();
  // The reply reaches ColumnsIn through the listener that OnEnable starts; until then the page has
  // no columns.
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9500), protocol::RoughTrainingColumnListCS(), true);
  // Studies allowed by the VIP level's privilege row.
  const QVVipLocalDataMgr& vip = *QVVipLocalDataMgr::GetInstance();
  // Two lookups lead to the allowance: the VIP level gives a privilege id, and that privilege's
  // row gives m_roughResearchTime, which is used as a number of studies. If level 3 points to
  // privilege 40 and row 40 holds 5, five studies are allowed. The value is read once here, so a
  // level gained while the page is open does not change it.
  const int32_t lv = QVPlayer::sharedInstance()->GetVipLv();
  int32_t privilege = 0;
  for (const auto& row : vip.m_vipExpDataList)
    if (row.m_vipLv == lv) {
      privilege = row.m_vipPrivilegeId;
      break;
    }
  m_VipAllTime = 0;
  for (const auto& row : vip.m_vipPrivilegeDataList)
    if (row.m_privilegeId == privilege) {
      m_VipAllTime = row.m_roughResearchTime;
      break;
    }
}

void QVPropertyStudyRun::Start() {
  qvui::OnClick(m_Obj[2].Get(), [this] { OnClickOpenRuleBtn(); });
  qvui::OnClick(m_Obj[1].Get(), [this] { OnClickCloseRuleBtn(); });
  SetLocalUIData();
}

void QVPropertyStudyRun::OnEnable() {
  // Stopping by name first keeps a single timer running, however often the page is enabled.
  StopCoroutine("ElfCenterRuning");
  StartCoroutine("ElfCenterRuning", Timer());
  // 9502 to 9504 carry the columns too; the page does not use them.
  for (ProtocolId id : {ProtocolId::E_RECHARGE_PROPERTY_MSG_9500, ProtocolId::E_RECHARGE_PROPERTY_MSG_9502,
                        ProtocolId::E_RECHARGE_PROPERTY_MSG_9503, ProtocolId::E_RECHARGE_PROPERTY_MSG_9504,
                        ProtocolId::E_RECHARGE_PROPERTY_MSG_9506})
    m_replies.OnFrame(
        id, [this](const QVReplyTable::Frame& frame) { OnPropertyStudyResp(frame); }, &QVReplyTable::ShowRefusal);
  m_replies.Listen(this);
}

// Only the 9500 and 9506 replies are decoded. The other three serve as a plain "done" for the
// column remembered at the press.
void QVPropertyStudyRun::OnPropertyStudyResp(const QVReplyTable::Frame& frame) {
  switch (frame.msgType) {
    case ProtocolId::E_RECHARGE_PROPERTY_MSG_9500: {
      protocol::RoughTrainingColumnListSC msg;
      // A frame that does not decode is dropped and the page stays as it was.
      if (QVReplyTable::Decode(frame, msg, "QVPropertyStudyRun")) ColumnsIn(msg);
      break;
    }
    case ProtocolId::E_RECHARGE_PROPERTY_MSG_9502:
      Unlocked();
      break;
    case ProtocolId::E_RECHARGE_PROPERTY_MSG_9503:
      Started();
      break;
    case ProtocolId::E_RECHARGE_PROPERTY_MSG_9504:
      Finished();
      break;
    case ProtocolId::E_RECHARGE_PROPERTY_MSG_9506: {
      protocol::GetFeatureStoneSC msg;
      if (QVReplyTable::Decode(frame, msg, "QVPropertyStudyRun")) StoneGot(msg);
      break;
    }
    default:
      break;
  }
}
void QVPropertyStudyRun::OnDisable() { m_replies.Stop(); }

void QVPropertyStudyRun::OnClickOpenRuleBtn() { qvui::Show(m_Obj[0].Get(), "", true); }
void QVPropertyStudyRun::OnClickCloseRuleBtn() { qvui::Show(m_Obj[0].Get(), "", false); }

void QVPropertyStudyRun::SetLocalUIData() {
  // The scroll view goes together with its rows, so the count labels kept in m_DicLabel must be
  // forgotten with it.
  DestroyHeld(m_DicObjIcon1);
  m_DicLabel.clear();
  QVUISystem::ObjectMap holder;
  QVUISystem::Instance()->AddScrollView(1, gameObject(), {269, -80, 0}, {0, 0, 430, 480}, {5, 170, 0}, 1, 140, 140,
                                        holder, 0);
  // The view is kept before the checks below, so the next call can destroy it even if this one
  // stops early.
  if (holder.contains(0)) m_DicObjIcon1[0] = holder[0];
  engine::GameObject* grid = holder.contains(0) && holder[0] ? holder[0]->FindDeep("Grid") : nullptr;
  const engine::GameObject* tpl = engine::Resources::Load("Windows/QVPropertyStudySan1");
  if (!grid || !tpl) {
    engine::Debug::LogError("QVPropertyStudyRun: missing window asset Windows/QVPropertyStudySan1 or the list grid");
    return;
  }
  for (const auto& m : Table().m_RoughResearchList) {
    engine::GameObject* row = QVUISystem::InstantiateObject(tpl, grid);
    if (!row) continue;
    row->set_name(std::to_string(m.m_roughId));
    qvui::SetText(row, "Pos/Tip1", m.m_roughName);
    qvui::SetText(row, "Pos/Label", uikit::Format(Loc("ACTIVITY_TITLE_533"), m.m_researchTime));
    if (engine::GameObject* icon = ItemIcon(m.m_roughId, row->Find("Pos"), 0.9f)) {
      if (engine::GameObject* amount = icon->Find("UIItemIconSet(Clone)/AmountLabel")) {
        auto* label = amount->GetComponent<uikit::UILabel>();
        // This text is more than display: OnClickAdddBtn and OnClickDownStoneBtn read the count
        // back from it and change it. It therefore shows what is still free to place, while the
        // inventory itself is untouched.
        if (label) label->set_text(std::to_string(Owned(m.m_roughId).value_or(0)));
        m_DicLabel[m.m_roughId] = label;
      }
    }
    // Both buttons of a row do the same: they carry the material id and place one piece.
    for (const char* b : {"OverBtn", "OverBtn1"}) {
      qvui::SetCellId(qvui::At(row, b), m.m_roughId);
      engine::GameObject* button = row->Find(b);
      qvui::OnClick(button, [this, h = Widget(button)] {
        if (h) OnClickAdddBtn(h.Get());
      });
    }
  }
  if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
}

// Null means the column was never built or its cell is gone; callers have to check.
engine::GameObject* QVPropertyStudyRun::Cell(int32_t column) const {
  auto it = m_DicObjIcon2.find(column);
  return it == m_DicObjIcon2.end() ? nullptr : it->second.Get();
}

// Starts a column's countdown: seconds is what is left at this moment, and the time is stored
// along with it. Nothing is counted down in the map; Remaining works out the difference when
// asked.
void QVPropertyStudyRun::Keep(engine::GameObject* cell, int32_t column, int64_t seconds) {
  if (engine::GameObject* tip = cell->Find("Pos/Studly/Tip2")) m_DicLabe2[column] = tip->GetComponent<uikit::UILabel>();
  m_StudyTime[column] = seconds;
  m_StudyFrom[column] = Now();
}

// Empty means no countdown for this column; a result below zero means the study ended a while ago.
// The call to at() relies on m_StudyTime and m_StudyFrom being written and erased together.
std::optional<int64_t> QVPropertyStudyRun::Remaining(int32_t column) const {
  auto r = m_StudyTime.find(column);
  if (r == m_StudyTime.end()) return std::nullopt;
  const double since = Now() - m_StudyFrom.at(column);
  // The small addend absorbs rounding in the clock. With 3600 seconds stored and 59.9999995
  // passed, the result is 3540; a bare floor would count 59 and show 3541, one second behind.
  return r->second - static_cast<int64_t>(std::floor(since + 1e-6));
}

void QVPropertyStudyRun::PutMaterial(engine::GameObject* cell, int32_t column, int32_t material) {
  engine::GameObject* icon = ItemIcon(material, cell, 1.0f);
  if (!icon) return;
  icon->transform().localPosition = {-219, 0, 0};
  qvui::Show(icon, "UIItemIconSet(Clone)/AmountLabel", false);
  // The icon's depth lies one above its background's, so the background does not cover it.
  for (auto [part, depth] : {std::pair{"BgSprite", 10}, {"UIItemIconSet(Clone)/IconSprite", 11}})
    if (engine::GameObject* go = icon->Find(part))
      if (auto* w = go->GetComponent<uikit::UIWidget>()) w->depth = depth;
  // An entry in m_DicObjIcon3 marks the column as occupied: OnClickAdddBtn passes it over and
  // OnClickStartBtn demands it. If no icon could be made, the column stays unmarked.
  m_DicObjIcon3[column] = icon;
}

// Swaps the speed-up button for the collect button. Tick calls this on each pass for an ended
// study until StoneGot removes its times, so whatever is added here must bear being repeated.
void QVPropertyStudyRun::ShowCollect(engine::GameObject* cell, int32_t column) {
  qvui::Show(cell, "OverBtn", false);
  qvui::SetCellId(qvui::At(cell, "OpenBtn"), column);
  qvui::Show(cell, "OpenBtn", true);
  engine::GameObject* open = cell->Find("OpenBtn");
  qvui::OnClick(open, [this, h = Widget(open)] {
    if (h) OnClickOpenBtn(h.Get());
  });
}

void QVPropertyStudyRun::SetUIData() {
  DestroyHeld(m_DicObjIcon);
  DestroyHeld(m_DicObjIcon2);
  QVUISystem::ObjectMap holder;
  QVUISystem::Instance()->AddScrollView(1, gameObject(), {-229, -80, 0}, {0, 0, 610, 480}, {-5, 170, 0}, 1, 140, 140,
                                        holder, 0);
  if (holder.contains(0)) m_DicObjIcon[0] = holder[0];
  engine::GameObject* grid = holder.contains(0) && holder[0] ? holder[0]->FindDeep("Grid") : nullptr;
  const engine::GameObject* tpl = engine::Resources::Load("Windows/QVPropertyStudySan");
  const auto* settings = Settings();
  for (const auto& col : QVCharacterDataMgr::SharedInstance()->roughData().columns) {
    engine::GameObject* cell = grid && tpl ? QVUISystem::InstantiateObject(tpl, grid) : nullptr;
    if (!cell) {
      engine::Debug::LogError("QVPropertyStudyRun: missing window asset Windows/QVPropertyStudySan or the list grid");
      break;
    }
    // Despite its name, itemId identifies the column. It is the key of the per-column maps and the
    // value the requests send back.
    const int32_t id = col.itemId;
    cell->set_name(std::to_string(id));
    // Three states follow: a level below 1 is locked, a non-zero roughId is a study running or
    // done, and the rest is free.
    if (col.level < 1) {
      qvui::Show(cell, "LockBtn", true);
      qvui::Show(cell, "Pos/Lock", true);
      qvui::SetCellId(qvui::At(cell, "LockBtn"), id);
      qvui::SetText(cell, "LockBtn/Tip1", std::to_string(settings ? settings->m_roughResearchUnlockCost : 0));
      engine::GameObject* lock = cell->Find("LockBtn");
      qvui::OnClick(lock, [this, h = Widget(lock)] {
        if (h) OnClickLockBtn(h.Get());
      });
    } else if (col.roughId != 0) {
      if (const auto* m = Material(col.roughId)) {
        PutMaterial(cell, id, col.roughId);
        const std::string* name = QVItemDataMgr::GetItemName(col.roughId);
        qvui::SetText(cell, "Pos/Studly/Tip1", name ? *name : std::string());
        // The table gives hours and trainingTime is in milliseconds. For a 4-hour material with
        // 3600000 ms done, 14400 - 3600 leaves 10800 seconds, shown as "03:00:00".
        const int64_t full = int64_t{m->m_researchTime} * 3600;
        qvui::Show(cell, "Pos/Studly", true);
        if (col.trainingTime / 1000 < full) {
          qvui::Show(cell, "OverBtn", true);
          Keep(cell, id, full - col.trainingTime / 1000);
          qvui::SetText(cell, "Pos/Studly/Tip2", TimeText(full - col.trainingTime / 1000));
          qvui::SetCellId(qvui::At(cell, "OverBtn"), id);
          engine::GameObject* over = cell->Find("OverBtn");
          qvui::OnClick(over, [this, h = Widget(over)] {
            if (h) OnClickOverBtn(h.Get());
          });
        } else {
          // The study was already over when the list came in, so the collect button appears at
          // once and no countdown is kept for Tick.
          ShowCollect(cell, id);
          qvui::SetText(cell, "Pos/Studly/Tip2", "00:00:00");
        }
      }
    } else {
      qvui::Show(cell, "StartBtn", true);
      qvui::Show(cell, "Pos/NullItem", true);
    }
    // The start button is bound in locked and busy cells too. Unlocked and StoneGot can then
    // simply show it, without binding anything.
    qvui::SetCellId(qvui::At(cell, "StartBtn"), id);
    engine::GameObject* start = cell->Find("StartBtn");
    qvui::OnClick(start, [this, h = Widget(start)] {
      if (h) OnClickStartBtn(h.Get());
    });
    m_DicObjIcon2[id] = cell;
  }
  if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
  ShowStudiesLeft();
}

void QVPropertyStudyRun::ShowStudiesLeft() {
  // With 5 studies allowed and 2 used, the label gets 3 and 5.
  const int32_t left = m_VipAllTime - QVCharacterDataMgr::SharedInstance()->roughData().hasTrainingTimes;
  if (m_Label[0]) m_Label[0]->set_text(uikit::Format(Loc("ACTIVITY_TITLE_562"), left, m_VipAllTime));
}

void QVPropertyStudyRun::OnClickAdddBtn(engine::GameObject* button) {
  const int32_t material = static_cast<int32_t>(qvui::CellId(button));
  auto label = m_DicLabel.find(material);
  // A material without a count label, or whose label is gone, counts as 0 and is refused. Past the
  // next check the label is known to exist, which is why it is used below without another test.
  const int32_t owned = label != m_DicLabel.end() && label->second ? ReadInt(label->second->text()) : 0;
  if (owned < 1) return Popup("ACTIVITY_TITLE_549");
  engine::GameObject* cell = nullptr;
  int32_t column = 0;
  for (const auto& col : QVCharacterDataMgr::SharedInstance()->roughData().columns) {
    engine::GameObject* c = Cell(col.itemId);
    auto held = m_DicObjIcon3.find(col.itemId);
    // The first free column in list order is taken. A visible start button means unlocked and
    // idle, but it stays visible after a material is placed, so the icon must be checked as well.
    if (c && qvui::Shown(c, "StartBtn") && (held == m_DicObjIcon3.end() || !held->second)) {
      cell = c;
      column = col.itemId;
      break;
    }
  }
  if (!cell) return Popup("ACTIVITY_TITLE_550");
  PutMaterial(cell, column, material);
  label->second->set_text(std::to_string(owned - 1));
  qvui::Show(cell, "CloseBtn", true);
  qvui::SetCellId(qvui::At(cell, "CloseBtn"), column);
  engine::GameObject* back = cell->Find("CloseBtn");
  qvui::OnClick(back, [this, h = Widget(back)] {
    if (h) OnClickDownStoneBtn(h.Get());
  });
  // Remembered for both ways out: OnClickStartBtn sends this id, and OnClickDownStoneBtn gives the
  // piece back to its label.
  m_placedMaterial[column] = material;
  qvui::Show(cell, "Pos/NullItem", false);
  qvui::Show(cell, "Pos/Studly", true);
  const auto* m = Material(material);
  const std::string* name = QVItemDataMgr::GetItemName(material);
  qvui::SetText(cell, "Pos/Studly/Tip1", name ? *name : std::string());
  // This is the full duration, standing still. No countdown is kept until Started confirms that
  // the study runs.
  qvui::SetText(cell, "Pos/Studly/Tip2", TimeText(int64_t{m ? m->m_researchTime : 0} * 3600));
}

void QVPropertyStudyRun::OnClickDownStoneBtn(engine::GameObject* button) {
  const int32_t column = static_cast<int32_t>(qvui::CellId(button));
  auto held = m_DicObjIcon3.find(column);
  // No icon entry means nothing is placed, so a repeated press cannot raise the count twice.
  if (held == m_DicObjIcon3.end()) return;
  if (held->second) engine::DestroyImmediate(held->second.Get());
  m_DicObjIcon3.erase(held);
  engine::GameObject* cell = Cell(column);
  qvui::Show(cell, "Pos/NullItem", true);
  qvui::Show(cell, "Pos/Studly", false);
  // The material id has to be read before its entry is erased, as it selects the label that gets
  // the piece back.
  const int32_t material = m_placedMaterial[column];
  m_placedMaterial.erase(column);
  if (auto label = m_DicLabel.find(material); label != m_DicLabel.end() && label->second)
    label->second->set_text(std::to_string(ReadInt(label->second->text()) + 1));
}

void QVPropertyStudyRun::OnClickStartBtn(engine::GameObject* button) {
  // The allowance is checked before the column, so with no studies left the player gets that
  // message even if no material is placed.
  if (m_VipAllTime - QVCharacterDataMgr::SharedInstance()->roughData().hasTrainingTimes < 1) return Popup("ACTIVITY_TITLE_563");
  const int32_t column = static_cast<int32_t>(qvui::CellId(button));
  auto held = m_DicObjIcon3.find(column);
  if (held == m_DicObjIcon3.end() || !held->second) return Popup("ACTIVITY_TITLE_551");
  // Started has no column or material from the reply and works with these two values.
  m_StarLan = column;
  m_StarItemId = m_placedMaterial[column];
  protocol::StartRoughTrainingCS req;
  // roughId names the material and itemId the column.
  req.roughId = m_StarItemId;
  req.itemId = column;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9503), req, true);
}

void QVPropertyStudyRun::OnClickLockBtn(engine::GameObject* button) {
  // Used twice later: TraniningOpenLv sends it, and Unlocked finds the cell with it.
  m_TrainingLockId = static_cast<int32_t>(qvui::CellId(button));
  const auto* settings = Settings();
  const int32_t price = settings ? settings->m_roughResearchUnlockCost : 0;
  QVUISystem& ui = *QVUISystem::Instance();
  // The callback is set before the purchase question is opened. It holds a handle, so confirming
  // after the page is gone sends nothing.
  ui.m_BuyGetMoneyBack = [h = engine::Handle<QVPropertyStudyRun>(this)] {
    if (h) h->TraniningOpenLv();
  };
  ui.GetBuyDiamond(price, uikit::Format(Loc("ACTIVITY_TITLE_74"), price));
}

void QVPropertyStudyRun::TraniningOpenLv() {
  protocol::UnlockRoughTrainingColumnCS req;
  req.itemId = m_TrainingLockId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9502), req, true);
}

void QVPropertyStudyRun::OnClickOverBtn(engine::GameObject* button) {
  m_StarLan = static_cast<int32_t>(qvui::CellId(button));
  const std::optional<int64_t> r = Remaining(m_StarLan);
  if (!r) return;
  const auto* settings = Settings();
  // The price follows the time left at the press: 3725 seconds are 63 started minutes, which at a
  // price of 2 makes 126. A study that has run past its end is clamped to 0 and costs nothing.
  const int64_t total = ChargedMinutes(std::max<int64_t>(*r, 0)) * (settings ? settings->m_acceleratePrice : 1);
  QVUISystem& ui = *QVUISystem::Instance();
  ui.m_BuyGetMoneyBack = [h = engine::Handle<QVPropertyStudyRun>(this)] {
    if (h) h->OverProperty();
  };
  ui.GetBuyDiamond(static_cast<int>(total), uikit::Format(Loc("ACTIVITY_TITLE_552"), total));
}

void QVPropertyStudyRun::OverProperty() {
  // The amount shown to the player is not sent; the request names just the column.
  protocol::TrainingByTakeAShortcutCS req;
  req.itemId = m_StarLan;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9504), req, true);
}

void QVPropertyStudyRun::OnClickOpenBtn(engine::GameObject* button) {
  m_StarLan = static_cast<int32_t>(qvui::CellId(button));
  protocol::GetFeatureStoneCS req;
  req.itemId = m_StarLan;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9506), req, true);
}

void QVPropertyStudyRun::OpenGetWindow(const protocol::ItemMsg& item) {
  if (!qvGetItemWindRun::Open(gameObject(), item))
    engine::Debug::LogError("QVPropertyStudyRun: missing window asset Windows/QVPropertyStudySan2 (the stone-got window)");
}

void QVPropertyStudyRun::ColumnsIn(const protocol::RoughTrainingColumnListSC& msg) {
  // Each list replaces the stored data, but the first one alone builds the cells. A later list
  // therefore leaves placed materials and running countdowns on the page as they are.
  QVCharacterDataMgr::SharedInstance()->roughData() = msg;
  if (!m_IsFirstEnterGame) return;
  m_IsFirstEnterGame = false;
  SetUIData();
  // Passes fall a whole second after the times were taken.
  StopCoroutine("ElfCenterRuning");
  StartCoroutine("ElfCenterRuning", Timer());
}

// Changes just the widgets. The visible start button is what OnClickAdddBtn looks for, so the
// column can take a material right away.
void QVPropertyStudyRun::Unlocked() {
  engine::GameObject* cell = Cell(m_TrainingLockId);
  if (!cell) return;
  qvui::Show(cell, "LockBtn", false);
  qvui::Show(cell, "Pos/Lock", false);
  qvui::Show(cell, "StartBtn", true);
  qvui::Show(cell, "Pos/NullItem", true);
}

void QVPropertyStudyRun::Started() {
  engine::GameObject* cell = Cell(m_StarLan);
  if (!cell) return;
  // Hiding CloseBtn matters most here: once the study runs, the material can no longer be taken
  // back.
  for (const char* b : {"LockBtn", "StartBtn", "CloseBtn", "OpenBtn"}) qvui::Show(cell, b, false);
  qvui::Show(cell, "OverBtn", true);
  // The countdown begins with the full duration at the moment the reply is handled.
  if (const auto* m = Material(m_StarItemId)) Keep(cell, m_StarLan, int64_t{m->m_researchTime} * 3600);
  qvui::SetCellId(qvui::At(cell, "OverBtn"), m_StarLan);
  engine::GameObject* over = cell->Find("OverBtn");
  qvui::OnClick(over, [this, h = Widget(over)] {
    if (h) OnClickOverBtn(h.Get());
  });
  // The reply's contents are not read, so the used study is counted here; otherwise the label and
  // the check in OnClickStartBtn would still work with the old number.
  ++QVCharacterDataMgr::SharedInstance()->roughData().hasTrainingTimes;
  ShowStudiesLeft();
}

void QVPropertyStudyRun::Finished() {
  // Zero seconds from now makes Remaining return 0 or less, so Tick treats the study as ended and
  // stops showing the old countdown.
  m_StudyTime[m_StarLan] = 0;
  m_StudyFrom[m_StarLan] = Now();
  if (auto l = m_DicLabe2.find(m_StarLan); l != m_DicLabe2.end() && l->second) l->second->set_text("00:00:00");
  if (engine::GameObject* cell = Cell(m_StarLan)) ShowCollect(cell, m_StarLan);
  // The stone is asked for at once, without another press. The collect button shown above stays
  // until StoneGot hides it, so the player can still ask by hand if this request is refused.
  protocol::GetFeatureStoneCS req;
  req.itemId = m_StarLan;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9506), req, true);
}

void QVPropertyStudyRun::StoneGot(const protocol::GetFeatureStoneSC& msg) {
  // Dropping the icon entry frees the column, since OnClickAdddBtn skips a column that still holds
  // one.
  if (auto held = m_DicObjIcon3.find(m_StarLan); held != m_DicObjIcon3.end()) {
    if (held->second) engine::DestroyImmediate(held->second.Get());
    m_DicObjIcon3.erase(held);
  }
  m_DicLabe2.erase(m_StarLan);
  // The times must go as well. If they stayed, the next Tick would find the study ended and bring
  // the collect button back on an empty column.
  m_StudyTime.erase(m_StarLan);
  m_StudyFrom.erase(m_StarLan);
  if (engine::GameObject* cell = Cell(m_StarLan)) {
    for (const char* b : {"LockBtn", "CloseBtn", "OpenBtn", "Pos/Studly", "OverBtn"}) qvui::Show(cell, b, false);
    qvui::Show(cell, "StartBtn", true);
    qvui::Show(cell, "Pos/NullItem", true);
  }
  protocol::ItemMsg got;
  // The reply supplies the stone's id; the window is always given a count of 1.
  got.itemId = msg.stoneId;
  got.itemCount = 1;
  OpenGetWindow(got);
}

engine::Routine QVPropertyStudyRun::Timer() {
  while (true) {
    // The pass comes before the wait, so the labels are right as soon as the timer starts and not
    // a second later.
    Tick();
    co_await engine::WaitForSeconds(1.0f);
  }
}

void QVPropertyStudyRun::Tick() {
  // The loop walks m_StudyTime directly, so nothing called from it may add or remove columns.
  // Collecting does so from the reply handler, outside this loop.
  for (const auto& [column, seconds] : m_StudyTime) {
    const int64_t r = Remaining(column).value_or(0);
    auto label = m_DicLabe2.find(column);
    uikit::UILabel* l = label == m_DicLabe2.end() ? nullptr : label->second.Get();
    if (r <= 0) {
      if (l) l->set_text("00:00:00");
      // Runs even if the time label is missing, so an ended study can still be collected.
      if (engine::GameObject* cell = Cell(column)) ShowCollect(cell, column);
    } else if (l) {
      l->set_text(TimeText(r));
    }
  }
}
