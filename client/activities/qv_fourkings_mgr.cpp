/*
 * Fills and drives the window in which a player picks one of four kings and a difficulty and
 * fights. Init binds the widgets and calls InitData, which works out the difficulties from the
 * player's level, then draws the rewards, the open kings and the battles left. A tap on a king
 * passes three gates in turn: open today, battles left, and a confirmation if the next battle has
 * a price; StartBattle then looks up the NPC. The chosen difficulty is static state, while the
 * day's counts and the open kings are read from QVActivityMgr at each use. Kings and difficulties
 * count from 0 inside, but from 1 in object names, server ids and logs.
 */
#include "client/activities/qv_fourkings_mgr.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/activities/qv_activity_mgr.h"
#include "client/core/qv_utils.h"
#include "client/ui/qv_widget_paths.h"
#include "client/battle/qv_battle_manager.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"

namespace {

using qvui::At;
using qvui::T;

constexpr const char* kItemIcon = "Windows/QVItemIcon";
constexpr int kKings = 4;
// An opening id of 10 is skipped silently by SetWebUI1; other ids outside 1 to 4 are logged.
constexpr int kEmptySlot = 10;

QVUISystem* UI() { return QVUISystem::Instance(); }
QVActivityMgr* Entry() { return QVActivityMgr::Instance(); }

void SetChosen(int style) { QVFourkingsMgr::fourKingsLvStyle() = static_cast<FourKingsLvStyle>(style); }
int Chosen() { return static_cast<int>(QVFourkingsMgr::fourKingsLvStyle()); }

// Rows are keyed from 0, so k = 3 is the fourth king. Returns null without the entry manager or
// the row, and callers must check for it.
const ActivityXml* KingRow(int k) {
  QVActivityMgr* entry = Entry();
  if (!entry) return nullptr;
  auto it = entry->m_ActivityXml.find(k);
  return it == entry->m_ActivityXml.end() ? nullptr : &it->second;
}

// The NPC id of king row `row` at difficulty style + 1.
int NpcIdOf(const ActivityXml& row, int style) {
  switch (style) {
    case 0: return row.XnlDate_4;
    case 1: return row.XnlDate_5;
    case 2: return row.XnlDate_6;
    case 3: return row.XnlDate_7;
    default: return 0;
  }
}

// Joins the two choices: the king picks the row, the difficulty picks the id column in it. King 0
// at style 1 takes XnlDate_5 of row 0. Null means there is nothing to fight or to show rewards
// for.
const LocalDataProto::QVLocalNpc* NpcOf(int k, int style) {
  const ActivityXml* row = KingRow(k);
  return row ? QVSceneDataMgr::SharedInstance()->GetNpcInfo(NpcIdOf(*row, style)) : nullptr;
}

void GreySprites(engine::GameObject* root, std::initializer_list<const char*> names) {
  for (const char* name : names) qvui::Gray(root, name);
}

// The day's counts of the entry manager; zeros without it.
struct Counts {
  int allowed = 0;
  int free = 0;
  int used = 0;
};
Counts DayCounts() {
  QVActivityMgr* entry = Entry();
  if (!entry) return {};
  // The last count is used as battles already fought, whatever its name says: callers subtract it
  // from the allowance, and with 5 allowed and a value of 1, 4 are left.
  return {entry->m_DrogTimes, entry->m_DragonfreeTimes, entry->m_DragonDate1.remainingBattleNum};
}

}  // namespace

// ---- widget table ----

QVFourkings::QVFourkings(engine::GameObject* root) : m_root(root) {
  auto obj = [root](const std::string& path) { return engine::Handle<engine::GameObject>(At(root, path)); };
  // A missing child gives an empty handle instead of a failure, so users of these handles test
  // Get() first.
  auto label = [root](const std::string& path) {
    engine::GameObject* go = At(root, path);
    return engine::Handle<uikit::UILabel>(go ? go->GetComponent<uikit::UILabel>() : nullptr);
  };
  m_CloseButton = obj("CloseButton");
  m_Tran[0] = obj("Body");
  for (int k = 0; k < kKings; ++k) {
    const std::string king = "Body/King" + std::to_string(k + 1);
    m_Obj[k] = obj(king);
    // The same king object is kept twice under shifted indexes: m_Obj[k] takes the taps and the
    // greying, m_Tran[k + 1] is the parent of the reward anchors, because m_Tran[0] is the body.
    m_Tran[k + 1] = obj(king);
    m_Label[2 * k] = label(king + "/Name");
    m_Label[2 * k + 1] = label(king + "/Desc");
    m_Texture[k] = engine::Handle<uikit::UITexture>(qvui::TextureAt(root, king + "/Icon"));
    m_Obj[7 + k] = obj("Body/LvPanel/Grid/" + std::to_string(k + 1));
  }
  m_Obj[4] = obj("Body/LvButton");
  m_Obj[5] = obj("Body/LvPanel/CloseButton");
  m_Obj[6] = obj("Body/LvPanel");
  m_Obj[11] = obj("Body/AddTimesButton");
  m_Label[8] = label("Body/LvButton/Label");
  m_Label[9] = label("Body/TimesLabel");
  engine::GameObject* icon = At(root, "Body/LvButton/Icon");
  m_Sprite[0] = engine::Handle<uikit::UISprite>(icon ? icon->GetComponent<uikit::UISprite>() : nullptr);
}

void QVFourkings::SetUIData() {
  for (auto& h : m_Obj) h.Reset();
  for (auto& h : m_Tran) h.Reset();
  for (auto& h : m_Texture) h.Reset();
  for (auto& h : m_Sprite) h.Reset();
}

void QVFourkingsRun::OnEnable() {
  // m_bGoTo starts true, so the first enabling only clears it. Later ones ask for fresh data,
  // provided the entry window still exists under the UI parent.
  engine::GameObject* parent = UI()->parentTran.Get();
  if (parent && parent->FindChild(QVActivityMgr::kUIName) && !m_bGoTo)
    if (QVActivityMgr* entry = Entry()) entry->InitDateHttp();
  m_bGoTo = false;
}

// ---- manager ----

FourKingsLvStyle& QVFourkingsMgr::fourKingsLvStyle() {
  // Function-local static, so the choice outlives the window and its bindings. InitData still
  // replaces it whenever the player's level meets one to four of the unlock levels.
  static FourKingsLvStyle style = FourKingsLvStyle::FOURKINGS_ONE;
  return style;
}

QVFourkingsMgr* QVFourkingsMgr::Instance() {
  QVUISystem* ui = UI();
  return ui ? dynamic_cast<QVFourkingsMgr*>(ui->GetUIMgr(kUIName)) : nullptr;
}

void QVFourkingsMgr::Init() {
  engine::GameObject* parent = UI()->parentTran.Get();
  engine::GameObject* root = parent ? parent->FindChild(kUIName) : nullptr;
  // The bindings must exist before InitData, which reads them. A missing window object still gets
  // a binding struct with an empty root, and InitData logs that and stops. The component is added
  // only if absent, so the object doesn't carry two that would each send a refresh.
  m_QVFourkings = std::make_unique<QVFourkings>(root);
  if (root && !root->GetComponent<QVFourkingsRun>()) root->AddComponent<QVFourkingsRun>();
  InitData();
}

void QVFourkingsMgr::Close() {
  QVUIDataMgr* data = QVUIDataMgr::Instance();
  // A style of 1 means the entry window has to go together with this one. The flag is reset first,
  // so it counts for a single closing.
  if (data->goActivityStyle() == 1) {
    data->goActivityStyle() = 0;
    UI()->DelUI(QVActivityMgr::kUIName);
  }
  m_QVFourkings.reset();
  m_DicFourkings.clear();  // the icons went with the window
}

void QVFourkingsMgr::InitData() {
  MaxlV = 0;
  QVFourkings* w = m_QVFourkings.get();
  if (!w || !w->m_root) return engine::Debug::LogError("QVFourkingsMgr: the window object is missing");
  qvui::OnClick(w->m_CloseButton.Get(), [this](engine::GameObject*) { OnClickCloseButton(); });
  qvui::OnClick(w->m_Obj[0].Get(), [this](engine::GameObject* g) { OnClicGoToGameOne(g); });
  qvui::OnClick(w->m_Obj[1].Get(), [this](engine::GameObject* g) { OnClicGoToGameTwo(g); });
  qvui::OnClick(w->m_Obj[2].Get(), [this](engine::GameObject* g) { OnClicGoToGameThree(g); });
  qvui::OnClick(w->m_Obj[3].Get(), [this](engine::GameObject* g) { OnClicGoToGameFour(g); });
  qvui::OnClick(w->m_Obj[4].Get(), [this](engine::GameObject*) { OnClicChanggeLv(); });
  qvui::OnClick(w->m_Obj[5].Get(), [this](engine::GameObject*) { OnClicCloseLvUI(); });
  for (int n = 7; n <= 10; ++n)
    qvui::OnClick(w->m_Obj[n].Get(), [this](engine::GameObject* g) { OnClicChanggeLvBtn(g); });
  qvui::OnClick(w->m_Obj[11].Get(), [this](engine::GameObject*) { OnClicAddTimesBtn(); });

  for (int k = 0; k < kKings; ++k) {
    qvui::LoadPicture(w->m_Texture[k].Get(), fmt::format("fourKings_bg0{}.png", k + 1));
    const ActivityXml* row = KingRow(k);
    if (!row) engine::Debug::LogWarning(fmt::format("QVFourkingsMgr: no elite-four row for king {}", k + 1));
    if (uikit::UILabel* name = w->m_Label[2 * k].Get()) name->set_text(row ? row->XnlDate_2 : std::string());
    if (uikit::UILabel* desc = w->m_Label[2 * k + 1].Get()) desc->set_text(row ? row->XnlDate_8 : std::string());
  }

  // The level each difficulty needs, by the first king's unlock conditions.
  std::vector<int> needs;
  // Cleared because InitData may run again on the same manager, and locks from an earlier, lower
  // level must not survive.
  m_lvNeed = {};
  m_lvLocked = {};
  if (const ActivityXml* first = KingRow(0)) {
    const int conditions[] = {first->XnlDate_9, first->XnlDate_10, first->XnlDate_11, first->XnlDate_12};
    for (const auto& [index, unlock] : QVUIDataMgr::Tables()->m_ActivityunlockXml) {
      // The position of the match in conditions is the difficulty index, so m_lvNeed is filled
      // correctly whatever the order of the unlock table. Unlock rows for other conditions are
      // passed over.
      const int* at = std::find(std::begin(conditions), std::end(conditions), unlock.XnlDate_1);
      if (at == std::end(conditions)) continue;
      needs.push_back(unlock.XnlDate_2);
      m_lvNeed[static_cast<size_t>(at - std::begin(conditions))] = unlock.XnlDate_2;
    }
  }
  const int lv = QVPlayer::sharedInstance()->GetLv();
  // Counting the levels reached gives the highest open difficulty only while the needed levels
  // rise with the difficulty. At level 25, with the third opening at 30, two are met: MaxlV is 2,
  // style 1 is chosen, and entries 3 and 4 are greyed and locked. With none met, the earlier
  // choice stays and no entry is locked.
  MaxlV = static_cast<int>(std::count_if(needs.begin(), needs.end(), [lv](int need) { return need <= lv; }));
  if (MaxlV >= 1 && MaxlV <= 4) SetChosen(MaxlV - 1);
  if (MaxlV >= 1 && MaxlV <= 3)
    for (int n = MaxlV + 1; n <= 4; ++n) {
      engine::GameObject* entry = w->m_Obj[6 + n].Get();
      qvui::GrayPicture(entry, "Icon");
      qvui::Gray(entry, "EnterButton");
      m_lvLocked[static_cast<size_t>(n - 1)] = true;
    }
  // Must follow the choice above, since it draws the rewards of whatever difficulty is chosen now.
  SetFourKingsItem();
  SetWebUI1();
  SetWebUI2();
}

void QVFourkingsMgr::SetFourKingsItem() {
  // Runs on each change of difficulty, so the previous icons go first; otherwise new ones would
  // pile up on the same anchors.
  qvui::DestroyAll(m_DicFourkings);
  QVFourkings* w = m_QVFourkings.get();
  if (!w) return;
  engine::GameObject* asset = engine::Resources::Load(kItemIcon);
  const int s = Chosen();
  if (s < 0 || s > 3) return;
  static constexpr const char* kSprites[] = {"042", "043", "044", "045"};
  // The button is updated before the asset check, so a missing icon prefab costs the rewards but
  // not the difficulty display. Style 2 shows sprite 044 and the text ACTIVITY_TITLE_139.
  if (uikit::UISprite* sprite = w->m_Sprite[0].Get()) sprite->set_spriteName(kSprites[s]);
  if (uikit::UILabel* label = w->m_Label[8].Get()) label->set_text(T(fmt::format("ACTIVITY_TITLE_{}", 137 + s)));
  if (!asset) return engine::Debug::LogError(std::string("QVFourkingsMgr: no ") + kItemIcon + "; no rewards shown");
  int key = 0;
  for (int k = 0; k < kKings; ++k) {
    const LocalDataProto::QVLocalNpc* npc = NpcOf(k, s);
    const LocalDataProto::QVLocalItemDrop* drop = npc ? QVItemDataMgr::GetDropInfo(npc->m_dropListId) : nullptr;
    if (!drop) {
      engine::Debug::LogWarning(fmt::format("QVFourkingsMgr: king {} has no {} at difficulty {}; no rewards", k + 1,
                                            npc ? "drop list" : "NPC record", s + 1));
      // One king without data loses only its own icons; the others are still filled.
      continue;
    }
    const size_t shown = std::min<size_t>(3, drop->m_dropInfoList.size());
    for (size_t i = 0; i < shown; ++i) {
      engine::GameObject* anchor = At(w->m_Tran[k + 1].Get(), "Pos" + std::to_string(i + 1));
      if (!anchor) continue;
      engine::GameObject* icon = QVUISystem::InstantiateObject(asset, anchor);
      if (!icon) continue;
      icon->transform().localPosition = engine::Vector3{};
      icon->transform().localScale = engine::Vector3::one();
      if (auto* slot = icon->GetComponent<QVRegnRun>()) slot->Create(drop->m_dropInfoList[i].m_itemId);
      qvui::Show(icon, "Name", false);
      for (engine::GameObject* child : icon->children())
        if (child->name() == "UIItemIconSet(Clone)") qvui::Show(child, "AmountLabel", false);
      // The key runs on across the kings and has no link to king or position: if the first king
      // shows three icons, the second king's first icon gets key 4.
      m_DicFourkings[++key] = icon;
    }
  }
}

void QVFourkingsMgr::SetWebUI1() {
  QVFourkings* w = m_QVFourkings.get();
  QVActivityMgr* entry = Entry();
  if (!w || !entry) return;
  // Kings count as closed until the server's list names them. With ids 1, 3 and 7, kings 1 and 3
  // open, 7 is logged and skipped, and kings 2 and 4 are greyed. OnClicGoToGame relies on these
  // flags, not on the grey look.
  m_kingOpen = {};
  for (int id : entry->m_DragonDate1.openingIds) {
    if (id == kEmptySlot) continue;
    if (id < 1 || id > kKings) {
      engine::Debug::LogWarning(fmt::format("QVFourkingsMgr: the server opens king {}, which does not exist", id));
      continue;
    }
    m_kingOpen[static_cast<size_t>(id - 1)] = true;
  }
  for (int k = 0; k < kKings; ++k) {
    engine::GameObject* king = w->m_Obj[k].Get();
    if (m_kingOpen[static_cast<size_t>(k)]) continue;
    qvui::GrayPicture(king, "Icon");
    GreySprites(king, {"Tip", "Sprite1", "Sprite", "EnterButton"});
  }
}

void QVFourkingsMgr::SetWebUI2() {
  QVFourkings* w = m_QVFourkings.get();
  uikit::UILabel* line = w ? w->m_Label[9].Get() : nullptr;
  if (!line) return;
  const Counts c = DayCounts();
  // Free battles are capped by the day's allowance and used up first. Free 4, allowed 3, used 1
  // gives 2 free; free 2, allowed 5, used 3 gives none, so the line shows the 2 battles left in
  // all.
  const int free = std::max(0, std::min(c.free, c.allowed) - c.used);
  if (free >= 1) line->set_text(T("ACTIVITY_TITLE_146") + "  " + std::to_string(free));
  else line->set_text(T("ACTIVITY_TITLE_179") + "  " + std::to_string(c.allowed - c.used));
}

void QVFourkingsMgr::OnClicGoToGame(int n) {
  if (n < 1 || n > kKings) return;
  // The closed check comes before the count, so a resting king gives its own text (king 2:
  // ACTIVITY_TITLE_142) even when no battle is left.
  if (!m_kingOpen[static_cast<size_t>(n - 1)]) {
    QVPopupWindow::ShowPopupWindow(T(fmt::format("ACTIVITY_TITLE_{}", 140 + n)));
    return;
  }
  const Counts c = DayCounts();
  if (c.allowed - c.used > 0) return GoToGameFour(n - 1);
  QVQueryWindow::ShowQueryWindow(T("QVDRAGONCORRIDOR_TITLE_6"), T("ACTIVITY_TITLE_147"), T("CONFIRM"), T("CANCEL"),
                                 [] { UI()->GoToShopDiamond(); }, nullptr);
}

void QVFourkingsMgr::GoToGameFour(int Style) {
  const Counts c = DayCounts();
  for (const auto& row : QVVipLocalDataMgr::GetInstance()->m_vipTimeToPriceList) {
    // Price rows are numbered by battle of the day, so the next battle is used + 1: after two
    // battles, row 3 sets the price. A price below 1 leaves the loop and the battle starts without
    // a question.
    if (row.m_actionTimes != c.used + 1) continue;
    if (row.m_eliteFourRaidPrice < 1) break;
    // Kept in members because the confirmation arrives later, through GoGame, which takes no
    // arguments.
    m_Style = Style;
    m_MoneyNum = row.m_eliteFourRaidPrice;
    QVQueryWindow::ShowQueryWindow(T("QVDRAGONCORRIDOR_TITLE_6"),
                                   uikit::Localization::Format("ACTIVITY_TITLE_160", m_MoneyNum, c.allowed - c.used),
                                   T("CONFIRM"), T("CANCEL"), [this] { GoGame(); }, nullptr);
    return;
  }
  StartBattle(Style);
}

void QVFourkingsMgr::GoGame() {
  // A false result ends the attempt before any battle starts. Nothing is deducted here.
  if (!UI()->OpenRechargeDiamond(m_MoneyNum)) return;
  StartBattle(m_Style);
}

void QVFourkingsMgr::StartBattle(int style) {
  // Two different styles meet here: the parameter is the king, s is the difficulty. Swapping them
  // in NpcOf would still compile and pick another king's NPC.
  const int s = Chosen();
  if (s < 0 || s > 3) return;
  const LocalDataProto::QVLocalNpc* npc = NpcOf(style, s);
  if (!npc) {
    engine::Debug::LogError(fmt::format("QVFourkingsMgr: king {} has no NPC at difficulty {}; no battle", style + 1,
                                        s + 1));
    return;
  }
  QVBattleManager::OnNpcBattle(*npc);
}

void QVFourkingsMgr::OnClicChanggeLv() {
  if (m_QVFourkings) qvui::Show(m_QVFourkings->m_Obj[6].Get(), "", true);
}

void QVFourkingsMgr::OnClicCloseLvUI() {
  if (m_QVFourkings) qvui::Show(m_QVFourkings->m_Obj[6].Get(), "", false);
}

void QVFourkingsMgr::OnClicChanggeLvBtn(engine::GameObject* entry) {
  // The entries are named by their difficulty, 1 to 4.
  const int n = QVUtils::ParseInt(entry ? entry->name() : std::string());
  if (n < 1 || n > 4) return;
  const auto k = static_cast<size_t>(n - 1);
  // A locked entry only tells the level it needs; the choice and the open chooser stay as they
  // are.
  if (m_lvLocked[k]) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Format("ACTIVITY_TITLE_145", m_lvNeed[k]));
    return;
  }
  // The choice is stored before the redraw, which reads it back through Chosen().
  SetChosen(n - 1);
  SetFourKingsItem();
  OnClicCloseLvUI();
}

void QVFourkingsMgr::OnClicAddTimesBtn() { UI()->ShowUI("QVShop"); }

void QVFourkingsMgr::OnClickCloseButton() {
  if (m_QVFourkings) m_QVFourkings->SetUIData();
  CloseUI();
}

void QVFourkingsMgr::CloseUI() { UI()->DelUI(kUIName); }
