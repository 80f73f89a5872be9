/*
 * Runs the trainer equipment screen: worn pieces by position, the backpack pieces, and the wear,
 * level-up, attribute and smelting views. Start asks for the position records; the reply goes
 * through OnPositions into m_playerEquipmentData, from which the cells, levels and red tips are
 * drawn. A click on a cell stores its id in m_upEqId and a view in m_eqState, and UpdataPlayerStat
 * then shows and fills that view. Wearing, replacing and levelling send a request through
 * SendEquipment, and their replies redraw the screen a frame later through ChangeUI. Smelting has
 * its own message and rebuilds its own list.
 */
#include "client/items_ui/qv_equipment_run.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "client/core/qv_macro.h"
#include "client/creatures/qv_teams_data.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_layout.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;

namespace {

constexpr const char* kOwner = "qvEquipmentRun";
constexpr int kPveTeam = 1;
constexpr int kIconDepth = 36;
constexpr int kPositionIconDepth = 11;
const engine::Vector3 kRedDotOnTab{18, 35, 0};

// Tolerates a null object, so a widget missing from the asset is passed over by every caller.
void SetShown(engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
void SetShown(const engine::Handle<engine::GameObject>& go, bool shown) { SetShown(go.Get(), shown); }

void SetLabel(engine::GameObject* root, const char* path, const std::string& text) {
  if (auto label = qvui::Part<uikit::UILabel>(root, path)) label->set_text(text);
}

void Popup(const char* key) { QVPopupWindow::ShowPopupWindow(uikit::Localization::Get(key)); }

// Parses the table's lists: "3;5" gives {3, 5}, an empty text gives an empty list, and an empty or
// non-numeric part counts as 0, so "3;;5" gives {3, 0, 5}.
std::vector<int32_t> SplitInts(const std::string& text) {
  std::vector<int32_t> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ';')) out.push_back(std::atoi(part.c_str()));
  return out;
}

const LocalDataProto::QVElfCenterInfo& Tables() { return *QVUIDataMgr::Tables()->m_ElfCenterInfo; }

// Returns a pointer into the loaded table, or nullptr for an id that is no trainer equipment row.
const LocalDataProto::QVEquipmentSysData* SysRow(int32_t id) {
  for (const auto& row : Tables().m_QVEquipmentSysData)
    if (row.m_equipmentId == id) return &row;
  return nullptr;
}

// Rows are keyed by the level to be reached, so callers that want the cost of the next step pass
// the current grade plus one.
const LocalDataProto::QVEquipmentStrengData* StrengRow(int grade) {
  for (const auto& row : Tables().m_EquipmentStrengDatalist)
    if (row.m_equipmentStrengthenLv == grade) return &row;
  return nullptr;
}

// The name is escaped because it goes into labels that interpret markup; an unknown id gives an
// empty text.
std::string NameOf(int32_t id) {
  const auto* info = QVItemDataMgr::GetLocalItemInfo(id);
  return info ? uikit::EscapeMarkup(info->m_name) : std::string();
}

// Shows the id in a cell's "Item" with the amount hidden.
void ShowPiece(engine::GameObject* cell, int32_t id, int depth) {
  QVEquipmentTray::ShowItem(cell, id);
  engine::GameObject* item = cell ? cell->FindChild("Item") : nullptr;
  if (auto* slot = item ? item->GetComponent<QVUIItemBaseSlot>() : nullptr)
    if (uikit::UISprite* icon = slot->GetIconSprite()) icon->depth = depth;
}

// Keeps the red-mark lists free of duplicates when the same cell is marked again by a later
// refresh.
template <class V>
void AddOnce(V& list, int value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

// Returns nullptr when the asset cannot be made or carries no panel component; in the second case
// the new object is destroyed, so nothing is left under the parent.
qvEquipmentRun* qvEquipmentRun::Create(engine::GameObject* parent) {
  items_ui::RegisterKinds();
  engine::GameObject* go = items_ui::InstantiateUnder(kAsset, parent);
  auto* panel = go ? go->GetComponent<qvEquipmentRun>() : nullptr;
  if (go && !panel) {
    engine::Debug::LogError(std::string(kOwner) + ": the asset has no panel component");
    engine::Destroy(go);
  }
  return panel;
}

void qvEquipmentRun::Awake() {
  engine::GameObject* r = gameObject();
  m_playerTran = r->Find("PlayerTran");
  m_fright = qvui::Part<uikit::UILabel>(r, "FightLabel");
  m_playerName = qvui::Part<uikit::UILabel>(r, "PlayerName");
  m_eqShow = r->Find("EqShow");
  m_equipmentTran = r->Find("EqShow/EquipmentTran");
  m_noEquipmenTip = r->Find("EqShow/NoEquipmentTip");
  m_eqLookBtn = r->Find("EqShow/LookBtn");
  // Position p lies at index p - 1 in both lists: position 3 is the cell Eq3 at index 2.
  for (int p = 1; p <= kPositions; ++p) {
    m_nullEquipmentBtn.emplace_back(r->Find("EqShow/NullEq" + std::to_string(p)));
    m_EquipmentBtn.emplace_back(r->Find("EqShow/Eq" + std::to_string(p)));
  }
  m_eqUpShow = r->Find("EqUpShow");
  // A path that is not found still adds an empty handle, so the indices used later hold: 0 is the
  // cell, 1 the smelt button, 2 the wear button.
  for (const char* p : {"EqUpShow/Cell", "EqUpShow/SmeltBtn", "EqUpShow/WearBtn"}) m_eqUpObj.emplace_back(r->Find(p));
  for (const char* p : {"EqUpShow/NameLv", "EqUpShow/Name", "EqUpShow/Desc", "EqUpShow/Attr"})
    m_eqUpLable.push_back(qvui::Part<uikit::UILabel>(r, p));
  m_eqLvShow = r->Find("EqLvShow");
  // Index 0 is the piece, 1 and 2 the material cells, 3 the level-up button; in the label list
  // below, 5 and 6 are the counts of those two materials.
  for (const char* p : {"EqLvShow/Cell", "EqLvShow/Mat1", "EqLvShow/Mat2", "EqLvShow/LvUpBtn"})
    m_eqLvObj.emplace_back(r->Find(p));
  for (const char* p : {"EqLvShow/NameLv", "EqLvShow/Name", "EqLvShow/Desc", "EqLvShow/Attr", "EqLvShow/NextAttr",
                        "EqLvShow/Mat1Num", "EqLvShow/Mat2Num"})
    m_eqLvLable.push_back(qvui::Part<uikit::UILabel>(r, p));
  m_effextLv = r->Find("EqLvShow/EffectLv");
  m_eqDataWinShow = r->Find("EqDataWinShow");
  m_eqDataShow = qvui::Part<uikit::UILabel>(r, "EqDataWinShow/DataLabel");
  m_eqSmeltShow = r->Find("EqSmeltShow");
  m_eqSmeltCloseBtn = r->Find("EqSmeltShow/CloseBtn");
  m_eqSmeltBtn = r->Find("EqSmeltShow/SmeltBtn");
  m_eqSmeltUpBtn = r->Find("EqSmeltShow/FillBtn");
  m_noEquipmenSmentTip = r->Find("EqSmeltShow/NoSmeltTip");
  m_effectSmelt = r->Find("EqSmeltShow/EffectSmelt");
  for (const char* p : {"EqSmeltShow/1", "EqSmeltShow/2", "EqSmeltShow/3", "EqSmeltShow/Result"})
    m_smelt.m_trayCells.emplace_back(r->Find(p));

  SetPlayerAvacter();
  // This is the baseline UpdataPlayerFright compares with, so opening the panel announces no
  // change of power.
  m_oldFight = QVTeamsData::SharedInstance()->GetTeamsCombatPower(kPveTeam);
  if (m_fright) m_fright->set_text(std::to_string(m_oldFight));
}

void qvEquipmentRun::OnEnable() {
  SetShown(m_effextLv, false);
  SetShown(m_effectSmelt, false);
  m_replies.When([] { return QVUISystem::Instance()->m_bResp; })
      .OnFrame(
          ProtocolId::E_DEVICE_EQUIPMENT_22005, [this](const RspMsgCntx& rsp) { OnEquipmentResp(rsp); },
          [this](const RspMsgCntx& rsp) {
            // A refused level-up must drop this flag, or the next refresh for another reason would
            // play the level-up effect.
            m_bEqLv = false;
            QVReplyTable::ShowRefusal(rsp);
          })
      .OnFrame(
          ProtocolId::E_DEVICE_EQUIPMENT_22006, [this](const RspMsgCntx& rsp) { OnEquipmentResp(rsp); },
          &QVReplyTable::ShowRefusal)
      .Listen(this);
  events::Messenger::AddListener<bool>(QVMacro::BUY_GOLD_OVER, this, [this](bool back) { GoldBought(back); });
  // Makes the model if there is none yet, and replaces it if the player's avatar changed while the
  // panel was disabled.
  if (!m_playerObj) {
    SetPlayerAvacter();
  } else if (m_playerAvaterName != QVPlayer::sharedInstance()->m_avatarName) {
    // The old model goes first because SetPlayerAvacter overwrites m_playerObj, the handle through
    // which it is reached.
    engine::DestroyImmediate(m_playerObj.Get());
    SetPlayerAvacter();
  }
}

void qvEquipmentRun::OnEquipmentResp(const RspMsgCntx& rsp) {
  if (rsp.msgType == ProtocolId::E_DEVICE_EQUIPMENT_22005) {
    protocol::EquipmentSC msg;
    if (QVReplyTable::Decode(rsp, msg, "qvEquipmentRun")) OnPositions(msg);
  } else if (rsp.msgType == ProtocolId::E_DEVICE_EQUIPMENT_22006) {
    protocol::EquipmentExchangeSC msg;
    if (!QVReplyTable::Decode(rsp, msg, "qvEquipmentRun")) return;
    m_smelt.ShowResult(msg.equipmentId);
    // Stopping a pending rebuild first means that several replies within one frame end in a single
    // rebuild of the smelting list.
    StopCoroutine("UpSmeltDataUI");
    StartCoroutine("UpSmeltDataUI", UpSmeltDataUI());
  }
}

void qvEquipmentRun::OnDisable() {
  m_replies.Stop();
  events::Messenger::RemoveListener<bool>(QVMacro::BUY_GOLD_OVER, this);
}

void qvEquipmentRun::Start() {
  // Type 0 changes nothing on the panel's side; its reply brings the position records. The
  // backpack list below is built from local data without waiting for it.
  SendEquipment(0, 0);
  for (auto& b : m_nullEquipmentBtn) qvui::OnClick(b.Get(), [this] { OnClicknullEqButton(); });
  // A filled cell answers once SetLeftEq binds it.
  for (auto& b : m_EquipmentBtn) qvui::OnClick(b.Get(), [this] { OnClickEqButton(); });
  // The object of each of these three views is itself the click target that closes it and returns
  // to the backpack.
  for (auto& bg : {m_eqUpShow, m_eqLvShow, m_eqDataWinShow})
    qvui::OnClick(bg.Get(), [this] { OnClickCloseEqOtherButton(); });
  // The size tests guard the fixed indices set up in Awake.
  if (m_eqUpObj.size() > 2) {
    qvui::OnClick(m_eqUpObj[1].Get(), [this] { OnClickEqSmeltButton(); });
    qvui::OnClick(m_eqUpObj[2].Get(), [this] { OnClickEqUpButton(); });
  }
  if (m_eqLvObj.size() > 3) qvui::OnClick(m_eqLvObj[3].Get(), [this] { OnClickEqLvButton(); });
  qvui::OnClick(m_eqLookBtn.Get(), [this] { OnClickCloseEqLookButton(); });
  qvui::OnClick(m_eqSmeltCloseBtn.Get(), [this] { OnClickCloseSmeltButton(); });
  qvui::OnClick(m_eqSmeltBtn.Get(), [this] { OnClickSmeltButton(); });
  qvui::OnClick(m_eqSmeltUpBtn.Get(), [this] { OnClickSmeltUpButton(); });
  // The tray list ends with the Result cell, so the loop is bounded by Places() as well as by the
  // list's size.
  for (int i = 0; i < m_smelt.Places() && i < static_cast<int>(m_smelt.m_trayCells.size()); ++i) {
    engine::GameObject* tray = m_smelt.m_trayCells[static_cast<size_t>(i)].Get();
    qvui::OnClick(tray, [this, tray] { OnClickSmeltDownButton(tray); });
  }
  SetLocalData();
}

void qvEquipmentRun::SetPlayerAvacter() {
  if (!m_playerTran) return;
  // The name is stored before the model is made. If making it fails, m_playerObj is not assigned,
  // and OnEnable tries again while that handle is empty.
  m_playerAvaterName = QVPlayer::sharedInstance()->m_avatarName;
  engine::GameObject* model = QVUISystem::GetPlayerAvacter(m_playerAvaterName, m_playerTran.Get());
  if (!model) {
    engine::Debug::LogWarning(std::string(kOwner) + ": no trainer model");
    return;
  }
  model->transform().localScale = engine::Vector3{160, 160, 160};
  m_playerObj = model;
}

void qvEquipmentRun::SetLocalData() {
  // One cap serves all pieces: it is read from the first table row, and an empty table leaves
  // m_maxLv as it was.
  if (!Tables().m_QVEquipmentSysData.empty()) m_maxLv = Tables().m_QVEquipmentSysData.front().m_equipmentMax;
  if (m_playerName) m_playerName->set_text(uikit::EscapeMarkup(QVPlayer::sharedInstance()->GetName()));
  UpdataPlayerFright();
  SetEqBackPack();
}

void qvEquipmentRun::UpdataPlayerFright() {
  // Shows the popup just when the power differs from the last value shown: going from 1200 to 1350
  // opens it with both numbers. m_oldFight is updated last because the popup needs the old value.
  const int32_t now = QVTeamsData::SharedInstance()->GetTeamsCombatPower(kPveTeam);
  if (now == m_oldFight) return;
  if (m_fright) m_fright->set_text(std::to_string(now));
  QVCombatPowerUpdateWindow::Create(m_oldFight, now);
  m_oldFight = now;
}

// The panel sends type 0 to fetch the records, 1 to wear in a free position, 2 to replace the
// piece worn there, and 3 to level up. All four are answered by message 22005.
void qvEquipmentRun::SendEquipment(int32_t type, int32_t id) {
  protocol::EquipmentCS req;
  req.type = type;
  req.equipmentId = id;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_DEVICE_EQUIPMENT_22005), req, true);
}

// ---- lookups ----

int qvEquipmentRun::GetEquipmentBody(int32_t id) const {
  // An id without a row counts as position 1, so a caller that must tell the two apart has to test
  // SysRow itself, as GetEqLv does.
  const auto* row = SysRow(id);
  return row ? row->m_equipmentPosition : 1;
}

// The pointer leads into m_playerEquipmentData, so it must not be kept across OnPositions, which
// may append and move the records. nullptr means no record is held for the position.
const protocol::PlayerEquipment* qvEquipmentRun::PositionRecord(int pos) const {
  for (const auto& r : m_playerEquipmentData)
    if (r.pos == pos) return &r;
  return nullptr;
}

int qvEquipmentRun::GetEqLv(int32_t id) const {
  // The level belongs to the position, not to the piece: if position 3 stands at grade 12, a
  // backpack piece for position 3 also reads as 12. An unknown id or a position without a record
  // reads as 1.
  if (!SysRow(id)) return 1;
  const auto* record = PositionRecord(GetEquipmentBody(id));
  return record ? record->posGrade : 1;
}

std::string qvEquipmentRun::GetEqDes(int32_t id, int grade, bool coloured) const {
  const auto* row = SysRow(id);
  if (!row) return "";
  // Grows linearly with the grade: a base of 50 and a step of 8 at grade 3 give 50 + 3 * 8 = 74,
  // shown as "+74" after the description.
  const std::string value = std::to_string(row->m_baseEquipmentAttribute + grade * row->m_upAttribute);
  return row->m_equipmentDescribe + (coloured ? "[07FF27FF]+" + value + "[-]" : "+" + value);
}

// The lower bound of each band is inclusive: 9 is white, 10 green, 89 orange, 90 to 100 red. Above
// 100 the result is empty, and SetEqQualit then leaves the frame as it is.
std::string qvEquipmentRun::FrameSpriteOfGrade(int grade) {
  if (grade > 100) return "";
  if (grade < 10) return "eq_quality_frame_white";
  if (grade < 30) return "eq_quality_frame_green";
  if (grade < 50) return "eq_quality_frame_blue";
  if (grade < 70) return "eq_quality_frame_purple";
  if (grade < 90) return "eq_quality_frame_orange";
  return "eq_quality_frame_red";
}

void qvEquipmentRun::SetEqQualit(engine::GameObject* cell, int grade) {
  engine::GameObject* frame = cell ? cell->Find("Item/BgSprite") : nullptr;
  auto* sprite = frame ? frame->GetComponent<uikit::UISprite>() : nullptr;
  const std::string name = FrameSpriteOfGrade(grade);
  if (sprite && !name.empty()) sprite->set_spriteName(name);
}

bool qvEquipmentRun::GetEquipmentCanLv(int nowLv) const {
  // A position can rise while its grade is below both the cap and the player's own level: grade 12
  // needs a player of at least level 13.
  if (nowLv >= m_maxLv || nowLv >= QVPlayer::sharedInstance()->GetLv()) return false;
  const auto* row = StrengRow(nowLv + 1);
  if (!row) return false;
  const std::vector<int32_t> ids = SplitInts(row->m_strengthenNeed);
  const std::vector<int32_t> amounts = SplitInts(row->m_strengthenNeedNum);
  // Ids and amounts are paired by index, and entries beyond the shorter list are ignored. With
  // amounts "5;2", holding 5 of the first and 1 of the second gives false.
  for (size_t j = 0; j < ids.size() && j < amounts.size(); ++j)
    if (QVUIDataMgr::Instance()->GetPbItemNum(ids[j]) < amounts[j]) return false;
  return true;
}

// ---- backpack list and positions ----

int qvEquipmentRun::PieceCells(engine::GameObject* view,
                               const std::function<void(engine::GameObject* cell, int number)>& made) {
  // Fills the view's grid with one cell per owned unit of trainer equipment and returns how many
  // were made; without a view or grid it returns 0 and never calls made.
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  if (!grid) return 0;
  int n = 0;
  for (const auto& entry : QVItemDataMgr::SharedInstance()->GetPbItemList()) {
    const auto* info = entry ? QVItemDataMgr::GetLocalItemInfo(entry->itemId) : nullptr;
    if (!info || info->m_type != kTrainerEquipmentType) continue;
    // Units are not stacked, so an entry with a count of 3 gives three cells. Numbers start at 1
    // and run on across entries; a cell that cannot be made does not use one up.
    for (int32_t unit = 0; unit < entry->itemCount; ++unit) {
      engine::GameObject* cell = QVUISystem::GetResourcesObj(kCellAsset, grid);
      if (!cell) break;
      ++n;
      ShowPiece(cell, entry->itemId, kIconDepth);
      SetLabel(cell, "Id", std::to_string(entry->itemId));
      SetLabel(cell, "Num", std::to_string(n));
      // Called after the cell is filled, so the caller can bind the click and register the cell
      // under its number.
      made(cell, n);
    }
  }
  // The layout is done once, after the last cell is in the grid.
  if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
  return n;
}

void qvEquipmentRun::SetEqBackPack() {
  // The whole list is rebuilt from the item data, so cells and view are destroyed and both maps
  // cleared before anything new is added; numbers from the earlier list no longer apply.
  for (auto& [n, cell] : m_DicObj)
    if (cell) engine::DestroyImmediate(cell.Get());
  m_DicObj.clear();
  for (auto& [k, view] : m_DicScroll)
    if (view) engine::DestroyImmediate(view.Get());
  m_DicScroll.clear();
  if (!m_equipmentTran) return;
  QVUISystem::Instance()->AddScrollView(1, m_equipmentTran.Get(), {65, -24, 0}, {0, 0, 500, 450}, {10, 179, 0}, 4,
                                        100, 100, m_DicScroll);
  // Testing with count first keeps operator[] from inserting an empty entry when no view was
  // added.
  engine::GameObject* view = m_DicScroll.count(0) ? m_DicScroll[0].Get() : nullptr;
  if (auto* panel = view ? view->GetComponent<uikit::UIPanel>() : nullptr) {
    panel->renderQueue = uikit::UIPanel::RenderQueue::StartAt;
    panel->startingRenderQueue = 2800;
  }
  const int n = PieceCells(view, [this](engine::GameObject* cell, int number) {
    qvui::OnClick(cell, [this, cell] { OnClickRightEqButton(cell); });
    m_DicObj[number] = cell;
  });
  SetShown(m_noEquipmenTip, n == 0);
}

void qvEquipmentRun::SetWebData() {
  // The first fill of the position cells. The backpack cells marked afterwards must already exist;
  // SetLocalData builds them in Start.
  for (const auto& record : m_playerEquipmentData) SetLeftEq(record);
  MarkFittingPieces();
}

void qvEquipmentRun::SetBackpackRed() {
  // The marks are cell numbers, which SetEqBackPack assigns anew, so the old ones are dropped and
  // this has to run after the list is rebuilt.
  m_rightRed.clear();
  MarkFittingPieces();
}

// Backpack pieces whose position is free get a red tip.
void qvEquipmentRun::MarkFittingPieces() {
  std::vector<int> free = {1, 2, 3, 4, 5, 6};
  // Records at positions 1 and 4 leave 2, 3, 5 and 6 free, so a backpack piece for position 2 is
  // marked and one for position 4 is not.
  for (const auto& record : m_playerEquipmentData) std::erase(free, record.pos);
  if (free.empty()) return;
  for (auto& [n, cell] : m_DicObj) {
    if (!cell) continue;
    if (std::find(free.begin(), free.end(), GetEquipmentBody(QVEquipmentTray::CellId(cell.Get()))) == free.end())
      continue;
    AddOnce(m_rightRed, n);
    SetShown(cell->FindChild("RedTip"), true);
  }
}

void qvEquipmentRun::FillPositionCell(engine::GameObject* cell, const protocol::PlayerEquipment& eqData, int depth) {
  ShowPiece(cell, eqData.equipmentId, depth);
  SetEqQualit(cell, eqData.posGrade);
  SetLabel(cell, "Id", std::to_string(eqData.equipmentId));
  // At grade 0 the visible "+" text is left blank, while the Lv label below still gets "0".
  SetLabel(cell, "EqLv", eqData.posGrade >= 1 ? "+" + std::to_string(eqData.posGrade) : "");
  SetLabel(cell, "Lv", std::to_string(eqData.posGrade));
}

// The tip and m_leftRed must change together: ChangeUI compares the list with the present state
// and takes an empty list to mean that no position is marked.
void qvEquipmentRun::MarkLeftRed(engine::GameObject* cell, int pos, bool shown) {
  SetShown(cell ? cell->FindChild("RedTip") : nullptr, shown);
  if (shown)
    AddOnce(m_leftRed, pos);
  else
    std::erase(m_leftRed, pos);
}

void qvEquipmentRun::SetLeftEq(const protocol::PlayerEquipment& eqData) {
  // The position comes from a reply and is used as an index, so a value outside the range is
  // logged and dropped before the lists are touched.
  if (eqData.pos < 1 || eqData.pos > kPositions) {
    engine::Debug::LogError(std::string(kOwner) + ": no position " + std::to_string(eqData.pos));
    return;
  }
  engine::GameObject* cell = m_EquipmentBtn[static_cast<size_t>(eqData.pos - 1)].Get();
  if (!cell) return;
  FillPositionCell(cell, eqData, kPositionIconDepth);
  // This can set the mark but does not remove one; removal happens in ChangeUI.
  if (GetEquipmentCanLv(eqData.posGrade)) MarkLeftRed(cell, eqData.pos, true);
  cell->SetActive(true);
  SetShown(m_nullEquipmentBtn[static_cast<size_t>(eqData.pos - 1)], false);
  qvui::OnClick(cell, [this, cell] { OnClickLeftEqButton(cell); });
  // From here on ChangeUI finds the cell and updates it in place instead of calling this method
  // again.
  m_leftDicObj[eqData.pos] = cell;
}

// ---- views ----

void qvEquipmentRun::UpdataPlayerStat() {
  // The main view stays visible beneath the level, wear and attribute views and is hidden just for
  // smelting. The view being entered is refilled each time, so m_upEqId has to be set before this
  // call.
  SetShown(m_eqDataWinShow, m_eqState == EQ_LOOK);
  SetShown(m_eqShow, m_eqState != EQ_SMELT);
  SetShown(m_eqLvShow, m_eqState == EQ_LV);
  SetShown(m_eqUpShow, m_eqState == EQ_UP);
  SetShown(m_eqSmeltShow, m_eqState == EQ_SMELT);
  if (m_eqState == EQ_LV) {
    // Hidden on entry so that the effect shows after a completed level-up, not on opening the
    // view.
    SetShown(m_effextLv, false);
    SetEqLvData();
  } else if (m_eqState == EQ_UP) {
    SetEqUpData();
  } else if (m_eqState == EQ_SMELT) {
    SetEqSmeltData();
  }
}

void qvEquipmentRun::SetEqUpData() {
  const int g = GetEqLv(m_upEqId);
  const auto* info = QVItemDataMgr::GetLocalItemInfo(m_upEqId);
  const std::string name = NameOf(m_upEqId);
  // The order matches the label paths in Awake: name with level, name, description, attribute.
  const std::string texts[] = {name + "+" + std::to_string(g), name, info ? info->m_desc : "", GetEqDes(m_upEqId, g, false)};
  for (size_t i = 0; i < m_eqUpLable.size() && i < 4; ++i)
    if (m_eqUpLable[i]) m_eqUpLable[i]->set_text(texts[i]);
  if (!m_eqUpObj.empty() && m_eqUpObj[0]) {
    ShowPiece(m_eqUpObj[0].Get(), m_upEqId, kIconDepth);
    SetLabel(m_eqUpObj[0].Get(), "EqLv", "+" + std::to_string(g));
  }
}

void qvEquipmentRun::SetEqLvData() {
  const int g = GetEqLv(m_upEqId);
  const auto* info = QVItemDataMgr::GetLocalItemInfo(m_upEqId);
  const std::string name = NameOf(m_upEqId);
  auto label = [&](size_t i, const std::string& text) {
    if (i < m_eqLvLable.size() && m_eqLvLable[i]) m_eqLvLable[i]->set_text(text);
  };
  label(0, name + "+" + std::to_string(g));
  label(1, name);
  label(2, info ? info->m_desc : "");
  label(3, GetEqDes(m_upEqId, g, false));
  if (m_eqLvObj.size() < 3) return;
  if (m_eqLvObj[0]) {
    ShowPiece(m_eqLvObj[0].Get(), m_upEqId, kIconDepth);
    SetEqQualit(m_eqLvObj[0].Get(), g);
  }
  // At the cap there is no next row to read, so the next-level text becomes a notice and the
  // materials are hidden and their counts cleared.
  if (g >= m_maxLv) {
    label(4, uikit::Localization::Get("ACTIVITY_TITLE_696"));
    SetShown(m_eqLvObj[1], false);
    SetShown(m_eqLvObj[2], false);
    label(5, "");
    label(6, "");
    return;
  }
  SetShown(m_eqLvObj[1], true);
  SetShown(m_eqLvObj[2], true);
  label(4, GetEqDes(m_upEqId, g + 1, false));
  const auto* row = StrengRow(g + 1);
  if (!row) return;
  const std::vector<int32_t> ids = SplitInts(row->m_strengthenNeed);
  const std::vector<int32_t> amounts = SplitInts(row->m_strengthenNeedNum);
  // The view has room for two materials: entry j goes to cell j + 1 and count label j + 5.
  for (size_t j = 0; j < 2 && j < ids.size() && j < amounts.size(); ++j) {
    ShowPiece(m_eqLvObj[j + 1].Get(), ids[j], kIconDepth);
    const int owned = QVUIDataMgr::Instance()->GetPbItemNum(ids[j]);
    const std::string need = std::to_string(amounts[j]);
    // Gold shows just the amount needed. Other materials show held against needed: 3 held of 5
    // reads "3/5" with the 3 in red, and from 5 on the held count is green.
    if (ids[j] == kGold)
      label(j + 5, need);
    else
      label(j + 5, (owned < amounts[j] ? "[FF0735FF]" : "[07FF27FF]") + std::to_string(owned) + "[-]/" + need);
  }
}

// ---- clicks ----

void qvEquipmentRun::OnClicknullEqButton() { Popup("ACTIVITY_TITLE_693"); }

void qvEquipmentRun::OnClickLeftEqButton(engine::GameObject* cell) {
  const int32_t id = QVEquipmentTray::CellId(cell);
  // An id of 0 means the cell holds no piece, so the current view stays.
  if (id == 0) return;
  m_upEqId = id;
  m_eqState = EQ_LV;
  UpdataPlayerStat();
}

void qvEquipmentRun::OnClickRightEqButton(engine::GameObject* cell) {
  const int32_t id = QVEquipmentTray::CellId(cell);
  if (id == 0) return;
  m_upEqId = id;
  m_eqState = EQ_UP;
  UpdataPlayerStat();
}

void qvEquipmentRun::OnClickCloseEqOtherButton() {
  m_eqState = EQ_BACKPACK;
  UpdataPlayerStat();
}

void qvEquipmentRun::OnClickCloseEqLookButton() {
  // Opens the attribute summary, one line per position record. With no records the text is empty
  // and the view does not change.
  std::string text;
  for (const auto& r : m_playerEquipmentData) text += GetEqDes(r.equipmentId, r.posGrade, true) + "\n";
  if (m_eqDataShow) m_eqDataShow->set_text(text);
  if (text.empty()) return;
  m_eqState = EQ_LOOK;
  UpdataPlayerStat();
}

void qvEquipmentRun::OnClickEqUpButton() {
  SetShown(m_eqUpShow, false);
  // An occupied position asks for confirmation first and then replaces the piece with type 2; a
  // free one is filled at once with type 1.
  if (PositionRecord(GetEquipmentBody(m_upEqId))) {
    const auto t = [](const char* k) { return uikit::Localization::Get(k); };
    // The answer may come after the panel is gone, so the callback holds a handle and checks it
    // rather than capturing this.
    engine::Handle<qvEquipmentRun> self(this);
    QVQueryWindow::ShowQueryWindow(t("QVDRAGONCORRIDOR_TITLE_6"), t("ACTIVITY_TITLE_709"), t("CONFIRM"), t("CANCEL"),
                                   [self] {
                                     if (self) self->SetChangeOldEq();
                                   },
                                   nullptr, false);
    return;
  }
  // Clearing the flag before sending makes OnPositions treat the reply as a change and refresh
  // through ChangeUI, not as a first fill.
  m_eqUpIdZero = false;
  SendEquipment(1, m_upEqId);
}

void qvEquipmentRun::SetChangeOldEq() {
  m_eqUpIdZero = false;
  SendEquipment(2, m_upEqId);
}

void qvEquipmentRun::OnClickEqLvButton() {
  // The cap is tested here without a request; a refusal for another reason arrives as a reply and
  // is shown by the handler set in OnEnable.
  if (GetEqLv(m_upEqId) >= m_maxLv) {
    Popup("ACTIVITY_TITLE_696");
    return;
  }
  m_eqUpIdZero = false;
  // Tells ChangeUI that the coming refresh follows a level-up, so the effect is played and the
  // level view refilled.
  m_bEqLv = true;
  SendEquipment(3, m_upEqId);
}

// ---- replies and refreshes ----

void qvEquipmentRun::OnPositions(const protocol::EquipmentSC& msg) {
  // Merges by position: a known position is overwritten in place, a new one appended, and
  // positions absent from the reply keep their records. A reply with just position 2 at grade 8
  // therefore leaves position 1 alone.
  for (const auto& record : msg.equipments) {
    auto held = std::find_if(m_playerEquipmentData.begin(), m_playerEquipmentData.end(),
                             [&](const protocol::PlayerEquipment& r) { return r.pos == record.pos; });
    if (held == m_playerEquipmentData.end()) {
      m_playerEquipmentData.push_back(record);
    } else {
      held->posGrade = record.posGrade;
      held->equipmentId = record.equipmentId;
    }
  }
  if (m_eqUpIdZero) {
    SetWebData();
    return;
  }
  // Restarting the routine folds several replies within a frame into one refresh.
  StopCoroutine("UpDataUI");
  StartCoroutine("UpDataUI", UpDataUI());
}

engine::Routine qvEquipmentRun::UpDataUI() {
  co_await engine::NextFrame{};
  ChangeUI();
}

engine::Routine qvEquipmentRun::UpSmeltDataUI() {
  co_await engine::NextFrame{};
  SetEqSmeltData();
}

void qvEquipmentRun::ChangeUI() {
  for (const auto& record : m_playerEquipmentData) {
    auto it = m_leftDicObj.find(record.pos);
    // A position filled for the first time has no registered cell yet; SetLeftEq shows the cell,
    // binds its click and registers it.
    if (it == m_leftDicObj.end() || !it->second) {
      SetLeftEq(record);
      continue;
    }
    engine::GameObject* cell = it->second.Get();
    FillPositionCell(cell, record, kIconDepth);
    const bool marked = std::find(m_leftRed.begin(), m_leftRed.end(), record.pos) != m_leftRed.end();
    const bool can = GetEquipmentCanLv(record.posGrade);
    // Materials may have been spent or gained, so the mark is tested for each position again and
    // touched where the answer differs from before.
    if (marked != can) MarkLeftRed(cell, record.pos, can);
  }
  // The order matters: the rebuild creates fresh, unmarked cells, and the marking then works on
  // their new numbers.
  SetEqBackPack();
  SetBackpackRed();
  // The equipment dot is cleared once neither side has a mark. The player dot on the city is
  // shared with m_PotentialRed and stays while that is set.
  if (m_leftRed.empty() && m_rightRed.empty()) {
    QVSetRedPoint::GetInstance()->CloseCityRedPoint(RenPointStyle::E_REDPOINT_EQUIPMENT);
    QVUISystem* ui = QVUISystem::Instance();
    ui->m_EquipMentRed = false;
    if (!ui->m_PotentialRed && !ui->m_EquipMentRed) QVSetRedPoint::GetInstance()->CloseCityRedPoint(RenPointStyle::E_REDPOINT_CITYPLAYER);
  }
  if (m_bEqLv) {
    // Switching the effect off and on restarts it if it is still showing from the previous
    // level-up.
    SetShown(m_effextLv, false);
    SetShown(m_effextLv, true);
    SetEqLvData();
    m_bEqLv = false;
  }
  // Comes last so that the power popup follows the redrawn screen.
  UpdataPlayerFright();
}

void qvEquipmentRun::BackSkillUIData(bool) {
  bool found = false;
  for (const auto& record : m_playerEquipmentData) {
    auto it = m_leftDicObj.find(record.pos);
    // Skips positions whose cell is not registered yet or whose next level is not affordable;
    // marks are added here, not removed.
    if (it == m_leftDicObj.end() || !it->second || !GetEquipmentCanLv(record.posGrade)) continue;
    MarkLeftRed(it->second.Get(), record.pos, true);
    found = true;
  }
  engine::GameObject* parent = gameObject()->parent();
  // The tab lies outside this panel, under its parent, so the dot is left out when the parent or
  // the tab is not found.
  engine::GameObject* tab = parent ? parent->Find("FunTypeList/BtnGrid/FUNCOLLECT_TYPE_EQUIPMENT") : nullptr;
  if (found && tab) QVSetRedPoint::GetInstance()->SetCityRedPoint(RenPointStyle::E_REDPOINT_EQUIPMENT, tab, kRedDotOnTab);
}

// ---- smelting ----

void qvEquipmentRun::OnClickEqSmeltButton() {
  m_eqState = EQ_SMELT;
  UpdataPlayerStat();
}

void qvEquipmentRun::SetEqSmeltData() {
  // Reset comes before the views are destroyed because m_smelt keeps handles to their cells; the
  // choice made so far is dropped with it.
  m_smelt.Reset();
  for (auto& [k, view] : m_DicSmeltScroll)
    if (view) engine::DestroyImmediate(view.Get());
  m_DicSmeltScroll.clear();
  if (!m_eqSmeltShow) return;
  QVUISystem::Instance()->AddScrollView(1, m_eqSmeltShow.Get(), {200, 22, 0}, {0, 0, 600, 350}, {10, 125, 0}, 5, 100,
                                        100, m_DicSmeltScroll);
  engine::GameObject* view = m_DicSmeltScroll.count(0) ? m_DicSmeltScroll[0].Get() : nullptr;
  const int n = PieceCells(view, [this](engine::GameObject* cell, int number) {
    // The object's name counts from 0 while the map key counts from 1: the third cell is named "2"
    // and stored under 3.
    cell->set_name(std::to_string(number - 1));
    qvui::OnClick(cell, [this, cell] { OnClickSmeltRightBtn(cell); });
    m_smelt.m_listCells[number] = cell;
  });
  SetShown(m_noEquipmenSmentTip, n == 0);
  // Off and on again restarts the effect, both on opening the view and after each smelting reply.
  SetShown(m_effectSmelt, false);
  SetShown(m_effectSmelt, true);
}

void qvEquipmentRun::OnClickSmeltButton() {
  // Without a chosen piece nothing is sent. Otherwise the reply shows the result and rebuilds the
  // list a frame later.
  const std::vector<int32_t> ids = m_smelt.ChosenIds();
  if (ids.empty()) return;
  protocol::EquipmentExchangeCS req;
  req.equipmentIds = ids;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_DEVICE_EQUIPMENT_22006), req, true);
}

void qvEquipmentRun::OnClickCloseSmeltButton() {
  m_eqState = EQ_BACKPACK;
  UpdataPlayerStat();
  // Smelting may have changed the backpack, so leaving it runs the full refresh, which rebuilds
  // the piece list and its red tips on the next frame.
  StopCoroutine("UpDataUI");
  StartCoroutine("UpDataUI", UpDataUI());
}
