// The arena's secondary screens: the reward tables by level (daily and
// monthly tabs), the rules window (level names and minimum scores, the rules
// text), the battle records of the player's own attacks, the leaderboard and
// honour-shop buttons; and the real-time PvP level rewards shown by name.

#include <fmt/format.h>

#include <cmath>

#include "client/core/qv_shop_screens.h"
#include "client/core/qv_sound_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/pvp/arena/qv_arena_chart.h"
#include "client/pvp/arena/qv_arena_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_widget.h"

namespace {

using namespace qvui;

// Both reward screens turn their own level rows into RewardLevel values and pass them to
// arena::FillRewardList, which builds the scroll view, one entry per level and the item icons.
// QVArenaMgr instantiates its windows itself and hands the reward and record windows to
// QVUIWindowMgr, while QVArenaRewardMgr works on a window found under the UI root. In QVArenaMgr
// the reward list and the battle records share m_DicAwardIcon and m_DicAwardDrag, so
// ClearUpDataAward has to run before either is filled. The window handle must also be stored
// before the fill step, which looks the window up through its map.
constexpr const char* kRewardAsset = "Windows/QVArenaReward";
constexpr const char* kRewardRowAsset = "Windows/QVArenaBattleRecordSub";
constexpr const char* kPvpRewardRowAsset = "Windows/QVPvpRewardSub";
constexpr const char* kRulesAsset = "Windows/QVArenaBattleRecord";
constexpr const char* kRecordAsset = "Windows/QVArenaRecord";
constexpr const char* kRecordRowAsset = "Windows/QVArenaRecordSub";
constexpr const char* kItemIconAsset = "Windows/QVItemIcon";
constexpr const char* kScrollAsset = "Windows/QVScrollViewVertical";

QVUISystem* UI() { return QVUISystem::Instance(); }
void Sound(UISoundEffectType s) { QVSoundMgr::PlayUiSeByAb(s); }

// Gives null when the UI root is gone as well as when it has no such child, so callers have one
// case to handle.
engine::GameObject* UIRootChild(std::string_view name) {
  engine::GameObject* root = UI()->parentTran.Get();
  return root ? root->FindChild(name) : nullptr;
}

}  // namespace

// ---- reward lists ----

void arena::FillRewardList(engine::GameObject* window, const char* rowAsset, const std::vector<RewardLevel>& levels,
                           int style, std::map<int, engine::Handle<engine::GameObject>>& icons,
                           std::map<int, engine::Handle<engine::GameObject>>& drag) {
  // Everything is loaded and checked before the first instantiation, so a missing asset leaves the
  // window and both maps untouched.
  engine::GameObject* row = engine::Resources::Load(rowAsset);
  engine::GameObject* iconAsset = engine::Resources::Load(kItemIconAsset);
  engine::GameObject* scrollAsset = engine::Resources::Load(kScrollAsset);
  if (!window || !row || !iconAsset || !scrollAsset) return;
  engine::GameObject* view = QVUISystem::InstantiateObject(scrollAsset, window);
  if (!view) return;
  view->transform().localPosition = {-146, 235, 0};
  if (auto* panel = view->GetComponent<uikit::UIPanel>()) {
    panel->clipping = uikit::Clipping::SoftClip;
    panel->baseClipRegion = uikit::ClipRegion{122, -320, 878, 376};
    panel->depth = 101;
  }
  // The view goes into the caller's map under key 0. This function clears neither map, so callers
  // must empty both before a refill.
  drag[0] = view;
  engine::GameObject* grid = view->FindChild("Grid");
  // A missing grid ends the loop before its first pass, leaving an empty view.
  for (size_t k = 0; grid && k < levels.size(); ++k) {
    const RewardLevel& level = levels[k];
    engine::GameObject* entry = QVUISystem::InstantiateObject(row, grid);
    if (!entry) continue;
    // Entries are spaced by level index, not by how many were created: y is -206 for k = 0, -316
    // for k = 1 and -426 for k = 2.
    entry->transform().localPosition = {65, -110.0f * static_cast<float>(k) - 206.0f, 0};
    // A level carries either a sprite name or a texture path; QVArenaMgr fills the first and
    // QVArenaRewardMgr the second. The empty one is skipped so that it does not overwrite the
    // badge.
    if (!level.badgeSprite.empty())
      if (uikit::UISprite* badge = SpriteAt(entry, "Icon")) badge->set_spriteName(level.badgeSprite);
    if (!level.badgeTexture.empty())
      if (engine::GameObject* icon = entry->Find("Icon"))
        if (auto* texture = icon->GetComponent<uikit::UITexture>()) texture->mainTexture = level.badgeTexture;
    // Just the level name is escaped, so brackets in the data show as text while the localized
    // suffix can still carry markup.
    SetText(entry, "Icon/Name", uikit::EscapeMarkup(level.name) + T("ARENA_TITLE_21"));
    SetText(entry, "NeedJifen", T("ARENA_TITLE_23") + " " + std::to_string(level.minScore));
    // A required rank of 0 is shown as the ARENA_TITLE_26 text instead of a number.
    SetText(entry, "NeedLv",
            T("ARENA_TITLE_22") + " " + (level.rankNeed == 0 ? T("ARENA_TITLE_26") : std::to_string(level.rankNeed)));
    // Style 1 picks the daily drop and any other value the monthly one. If no drop is found, the
    // entry stays but has no item icons.
    const auto* drop = QVItemDataMgr::GetDropInfo(style == 1 ? level.dailyDrop : level.monthlyDrop);
    engine::GameObject* itemGrid = entry->Find("View/Grid");
    for (size_t i = 0; drop && itemGrid && i < drop->m_dropInfoList.size(); ++i) {
      const auto& item = drop->m_dropInfoList[i];
      engine::GameObject* icon = QVUISystem::InstantiateObject(iconAsset, itemGrid);
      if (!icon) continue;
      // Icons run to the right in steps of 80: x is -108, -28, 52 for the first three items.
      icon->transform().localPosition = {80.0f * static_cast<float>(i) - 108.0f, -5, 0};
      icon->transform().localScale = {0.8f, 0.8f, 1};
      if (auto* slot = icon->GetComponent<QVRegnRun>()) slot->Create(item.m_itemId);
      SetText(icon, "UIItemIconSet(Clone)/AmountLabel", std::to_string(item.m_amount));
    }
    // Keyed by level index, so an entry that could not be created leaves its key out. The entries
    // are also children of the view in drag, which is why the two maps are cleared together.
    icons[static_cast<int>(k)] = entry;
  }
}

// Splits one localized string at each '+' and returns the n-th piece, counting from 1. With
// "A+B+C", n = 2 gives "B"; n = 0 or n = 9 falls outside 1 to 8 and gives the first piece, "A"; n
// = 5 is in range but has no piece, so the result is empty.
std::string QVArenaMgr::GetActorLv(int n) {
  const std::string all = T("ARENA_TITLE_18");
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t plus = all.find('+', from);
    // Without a further '+', the rest of the string becomes the last piece, so there is always at
    // least one. Two adjacent '+' give an empty piece, which keeps the later numbers in place.
    parts.push_back(all.substr(from, plus == std::string::npos ? std::string::npos : plus - from));
    if (plus == std::string::npos) break;
    from = plus + 1;
  }
  const size_t i = n >= 1 && n <= 8 ? static_cast<size_t>(n - 1) : 0;
  return i < parts.size() ? parts[i] : std::string();
}

// Leaves m_DicAward alone: switching tabs replaces the list but keeps the window.
void QVArenaMgr::ClearUpDataAward() {
  DestroyAll(m_DicAwardIcon);
  DestroyAll(m_DicAwardDrag);
}

void QVArenaMgr::OnClickGetAwards() {
  Sound(UISoundEffectType::E_COMMON_WINDOW_POPUP);
  ClearUpDataAward();
  SetShowAwards(1);
}

void QVArenaMgr::SetShowAwards(int style) {
  engine::GameObject* asset = engine::Resources::Load(kRewardAsset);
  engine::GameObject* parent = UI()->parentTran.Get();
  if (!asset || !parent) return;
  engine::GameObject* window = QVUISystem::InstantiateObject(asset, parent);
  if (!window) return;
  SetText(window, "Tip", T("ARENA_TITLE_19"));
  // A window left from an earlier opening is removed before the new one takes key 0, and the new
  // one must be stored before SwtAwardList, which reads it from there.
  DestroyAll(m_DicAward);
  m_DicAward[0] = window;
  SwtAwardList(style);
  OnClick(window->Find("CloseButton"), [this](engine::GameObject*) { OnClickCloseAwardsButton(); });
  // CardButton selects style 1, the daily rewards, and CrystalButton style 2, the monthly ones.
  // Each clears first because SwtAwardList here just adds; without that the new list would be
  // built over the old one.
  OnClickSound(window->Find("CardButton"), [this](engine::GameObject*) {
    ClearUpDataAward();
    SwtAwardList(1);
  });
  OnClickSound(window->Find("CrystalButton"), [this](engine::GameObject*) {
    ClearUpDataAward();
    SwtAwardList(2);
  });
  QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_ARENAREWARD, window);
}

void QVArenaMgr::SwtAwardList(int style) {
  std::vector<arena::RewardLevel> levels;
  // The values are matched by position: badge sprite, no texture, name, minimum score, required
  // rank, daily drop, monthly drop. Entries appear in the order of m_ArenaXml, whose key is not
  // used.
  for (const auto& [key, row] : m_ArenaXml)
    levels.push_back({std::to_string(row.XnlDate_1), "", GetActorLv(row.XnlDate_3), row.XnlDate_4, row.XnlDate_6,
                      row.XnlDate_7, row.XnlDate_8});
  // The search by name applies when no window is stored. A stored handle whose window is gone
  // yields null, and FillRewardList then does nothing.
  engine::GameObject* window = m_DicAward.count(0) ? m_DicAward[0].Get() : UIRootChild("QVArenaReward(Clone)");
  arena::FillRewardList(window, kRewardRowAsset, levels, style, m_DicAwardIcon, m_DicAwardDrag);
}

void QVArenaMgr::OnClickCloseAwardsButton() {
  Sound(UISoundEffectType::E_COMMON_WINDOW_CLOSE);
  ClearUpDataAward();
  m_DicAward.clear();  // the window stack destroys the window
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_ARENAREWARD);
}

// ---- rules ----

void QVArenaMgr::OnClickRuleBtn() { SetShowRule(); }

void QVArenaMgr::SetShowRule() {
  // One rules window: a second press while it is open keeps it.
  if (m_DicRule.count(0) && m_DicRule[0]) return;
  engine::GameObject* asset = engine::Resources::Load(kRulesAsset);
  // The rules window hangs under the arena window rather than the UI root, so it cannot open
  // without the arena screen.
  engine::GameObject* parent = m_QVArena ? m_QVArena->m_root.Get() : nullptr;
  if (!asset || !parent) return;
  engine::GameObject* window = QVUISystem::InstantiateObject(asset, parent);
  if (!window) return;
  window->set_name("QVArenaBattleRecord");
  for (const auto& [key, row] : m_ArenaXml) {
    // Table keys start one below the node names: key 0 fills "Body/Pos/1/Pos/Tip1" and "Tip2".
    const std::string base = fmt::format("Body/Pos/{}/Pos/", key + 1);
    SetText(window, base + "Tip1", uikit::EscapeMarkup(row.XnlDate_2));
    SetText(window, base + "Tip2", std::to_string(row.XnlDate_4));
  }
  m_DicRule[0] = window;
  // Opens on the level tab. The handle has to be in m_DicRule by now, since the tab methods find
  // the window there.
  OnClickRuleLvButton();
  if (engine::GameObject* body = window->Find("Body")) QVUISystem::AddTweenSprint("TweenScale", body, 0.2f);
  OnClickSound(window->Find("Body/LvBtn"), [this](engine::GameObject*) { OnClickRuleLvButton(); });
  OnClickSound(window->Find("Body/RulelBtn"), [this](engine::GameObject*) { OnClickRuleSmButton(); });
  OnClickSound(window->Find("Body/CloseButton"), [this](engine::GameObject*) { OnClickCloseRuleButton(); });
}

// The level table and the rules text share one window; this method and OnClickRuleSmButton each
// show one part and hide the other, so both flags must be set together.
void QVArenaMgr::OnClickRuleLvButton() {
  engine::GameObject* window = m_DicRule.count(0) ? m_DicRule[0].Get() : nullptr;
  SetText(window, "Body/Title1/Name", T("ACTIVITY_TITLE_172"));
  Show(window, "Body/Pos", true);
  Show(window, "Body/Tip", false);
}

void QVArenaMgr::OnClickRuleSmButton() {
  engine::GameObject* window = m_DicRule.count(0) ? m_DicRule[0].Get() : nullptr;
  SetText(window, "Body/Title1/Name", T("ACTIVITY_TITLE_173"));
  Show(window, "Body/Pos", false);
  Show(window, "Body/Tip", true);
}

// This window was not registered with QVUIWindowMgr, so it is destroyed here directly. With its
// handle gone, SetShowRule can open a new one.
void QVArenaMgr::OnClickCloseRuleButton() { DestroyAll(m_DicRule); }

// ---- records ----

void QVArenaMgr::OnClickPvpRecord() {
  Sound(UISoundEffectType::E_COMMON_WINDOW_POPUP);
  // Entries of the reward list may still be in the two maps that the records screen is about to
  // reuse.
  ClearUpDataAward();
  SetShowRecord();
}

void QVArenaMgr::SetShowRecord() {
  engine::GameObject* asset = engine::Resources::Load(kRecordAsset);
  engine::GameObject* parent = UI()->parentTran.Get();
  if (!asset || !parent) return;
  engine::GameObject* window = QVUISystem::InstantiateObject(asset, parent);
  if (!window) return;
  // Key 0 holds the window itself here, not a reward entry. SetRecordSub reaches the grid through
  // it, so it is stored first.
  m_DicAwardIcon[0] = window;
  SetRecordSub();
  OnClick(window->Find("CloseButton"), [this](engine::GameObject*) { OnClickCloseRecordButton(); });
  Show(window, "Title/Tip", !m_ArenaRecord.count(0));
  QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_ARENARECORD, window);
}

void QVArenaMgr::SetRecordSub() {
  engine::GameObject* asset = engine::Resources::Load(kRecordRowAsset);
  engine::GameObject* grid = m_DicAwardIcon.count(0) && m_DicAwardIcon[0] ? m_DicAwardIcon[0]->Find("QVScrollViewVertical/Grid")
                                                                         : nullptr;
  if (!asset || !grid) return;
  const int32_t me = QVPlayer::sharedInstance()->GetId();
  for (const auto& [k, r] : m_ArenaRecord) {
    // Keeps the records whose m_XmlData_1[2] is the player's own id and skips those of others.
    if (r.m_XmlData_1[2] != me) continue;
    engine::GameObject* row = QVUISystem::InstantiateObject(asset, grid);
    if (!row) continue;
    // The position comes from the record's key: y is -140 for key 0 and -270 for key 1.
    row->transform().localPosition = {84, -130.0f * static_cast<float>(k) - 140.0f, 0};
    const bool won = r.m_XmlData_3[0];
    const int score = r.m_XmlData_1[0], add = r.m_XmlData_1[1];
    if (uikit::UISprite* mark = SpriteAt(row, "isWin")) mark->set_spriteName(won ? "22" : "21");
    // Shows the score after the battle: a stored 1200 with a change of 15 reads 1215.
    SetText(row, "Name", T("ARENA_TITLE_15") + " " + std::to_string(score + add));
    // A win gets an explicit plus sign, "( +15 )" in green. A loss prints the number with its own
    // sign, so -12 reads "( -12 )" in red.
    SetText(row, "Name2", won ? fmt::format("[00FF00]( +{} )[-]", add) : fmt::format("[FF0000]( {} )[-]", add));
    SetText(row, "Icon/LV", std::to_string(r.m_XmlData_1[6]));
    SetText(row, "Name1", uikit::EscapeMarkup(r.m_XmlData_2[2]));
    SetText(row, "Vip/Label", std::to_string(r.m_XmlData_1[8]));
    if (uikit::UISprite* icon = SpriteAt(row, "Icon")) {
      // The icon is set first because the width and height read next are the basis for scaling.
      SetPlayerIcon(icon, r.m_XmlData_2[3]);
      const int w = icon->width, h = icon->height;
      if (h > 0) {
        // Fits the icon to a height of 80 and keeps its proportions, rounding down twice: 100 by
        // 150 gives 66.67, then 66, then 52.8, so the width becomes 52. A height of 0 skips this
        // and avoids a division by zero.
        icon->width = static_cast<int>(std::floor(std::floor(100.0 * w / h) * 0.8));
        icon->height = 80;
      }
    }
    // Both buttons lead to the same popup, so the handler needs nothing from the row.
    for (const char* button : {"Again", "Share"})
      OnClickSound(row->Find(button), [this](engine::GameObject*) { OnClickAwardsBtn(); });
    // Rows go into the drag map because key 0 of the icon map is taken by the window.
    m_DicAwardDrag[k] = row;
  }
}

void QVArenaMgr::OnClickCloseRecordButton() {
  Sound(UISoundEffectType::E_COMMON_WINDOW_CLOSE);
  // The window itself goes with the window stack.
  m_DicAwardIcon.erase(0);
  // With key 0 already erased, DestroyAll does not reach the window, just the record rows.
  ClearUpDataAward();
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_ARENARECORD);
  Sound(UISoundEffectType::E_COMMON_WINDOW_POPUP);
}

void QVArenaMgr::OnClickAwardsBtn() { QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_98")); }
void QVArenaMgr::OnClickGetRule() { QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_98")); }

void QVArenaMgr::OnClickGetChart() {
  Sound(UISoundEffectType::E_COMMON_WINDOW_POPUP);
  UI()->ShowUI(QVArenaChartMgr::kUIName);
  // The flag is set after ShowUI, on the chart manager looked up at that point; if there is none,
  // it is skipped.
  if (QVArenaChartMgr* chart = QVArenaChartMgr::Instance()) chart->m_ArenaOpen = true;
}

void QVArenaMgr::OnClickHonerShop() {
  QVShopScreens::Get().OpenHonourShop();
}

// ---- real-time PvP rewards ----

QVArenaReward::QVArenaReward(engine::GameObject* root) : m_root(root) {
  m_CloseButton = At(root, "CloseButton");
  // The order matters to InitData: index 0 becomes the daily button and index 1 the monthly one.
  m_Obj[0] = At(root, "CardButton");
  m_Obj[1] = At(root, "CrystalButton");
  m_Label[0] = LabelAt(root, "Tip");
}

// Drops the two tab button handles; the close button and label handles stay as they are.
void QVArenaReward::SetUIData() {
  for (auto& h : m_Obj) h.Reset();
}

QVArenaRewardMgr::QVArenaRewardMgr() : QVBaseUIMgr(QVArenaReward::UIName) {}

// Null if there is no UI system, or if the manager registered under this name is of another type.
QVArenaRewardMgr* QVArenaRewardMgr::Instance() {
  QVUISystem* ui = UI();
  return ui ? dynamic_cast<QVArenaRewardMgr*>(ui->GetUIMgr(QVArenaReward::UIName)) : nullptr;
}

void QVArenaRewardMgr::Init() {
  // The window must already be under the UI root, since its child handles are taken here. InitData
  // uses the wrapper without a null check, so it comes second.
  m_QVArenaReward = std::make_unique<QVArenaReward>(UIRootChild(QVArenaReward::UIName));
  InitData();
}

void QVArenaRewardMgr::InitData() {
  QVArenaReward* w = m_QVArenaReward.get();
  OnClick(w->m_CloseButton.Get(), [this](engine::GameObject*) { OnClickCloseButton(); });
  OnClickSound(w->m_Obj[0].Get(), [this](engine::GameObject* b) { OnClickDayAwardsButton(b); });
  OnClickSound(w->m_Obj[1].Get(), [this](engine::GameObject* b) { OnClickMonthAwardsButton(b); });
  if (w->m_Label[0]) w->m_Label[0]->set_text(T("ARENA_TITLE_19"));
  // The level list is fetched once per InitData and must be there before the first SwtAwardList;
  // later tab switches reuse this copy.
  m_PvpDataInfo = QVRealPvpDataMgr::SharedInstance()->GetLocalPvpInfoList();
  SwtAwardList(1);
}

// The daily and the monthly rewards of each level.
void QVArenaRewardMgr::OnClickDayAwardsButton(engine::GameObject*) { SwtAwardList(1); }
void QVArenaRewardMgr::OnClickMonthAwardsButton(engine::GameObject*) { SwtAwardList(2); }

void QVArenaRewardMgr::SwtAwardList(int style) {
  // Clears the old list itself, unlike the QVArenaMgr method of the same name, so the tab handlers
  // can call it directly.
  ClearUpDataAward();
  std::vector<arena::RewardLevel> levels;
  for (size_t k = 0; k < m_PvpDataInfo.size(); ++k) {
    const auto& row = m_PvpDataInfo[k];
    // Badges are textures numbered from 1 by list position: the first level uses real_pvp_icon_1.
    // Reordering the list would therefore change which badge a level gets.
    levels.push_back({"", fmt::format("Texture/RealPvp/real_pvp_icon_{}", k + 1), row.m_name, row.m_minScore,
                      row.m_rankNeedLv, row.m_dailyDropId, row.m_monthDropId});
  }
  arena::FillRewardList(UIRootChild(QVArenaReward::UIName), kPvpRewardRowAsset, levels, style, m_DicAwardIcon,
                        m_DicAwardDrag);
}

void QVArenaRewardMgr::ClearUpDataAward() {
  DestroyAll(m_DicAwardIcon);
  DestroyAll(m_DicAwardDrag);
}

void QVArenaRewardMgr::OnClickCloseButton() {
  // The button handles are released before the UI is deleted by name.
  if (m_QVArenaReward) m_QVArenaReward->SetUIData();
  CloseUI();
}

void QVArenaRewardMgr::CloseUI() { UI()->DelUI(QVArenaReward::UIName); }
