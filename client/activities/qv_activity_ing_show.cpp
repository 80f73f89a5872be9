// The ongoing-activities window's panel of one activity: the frame texts,
// then a go-to button, a single reward or the list of reward tiers with
// their claim buttons. Each call rebuilds the panel from the records.
#include <fmt/format.h>

#include <algorithm>

#include "client/activities/qv_activity_ing_mgr.h"
#include "client/activities/qv_activity_loop_charging_panel.h"
#include "client/core/qv_utils.h"
#include "client/ui/qv_widget_paths.h"
#include "client/core/qv_string_utils.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_activity_ing_records.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

namespace {

using qvui::At;
using qvui::T;
using uikit::Localization;

// Reads 0 past the end of the list, so a tier for which the server sent no count is handled as a
// count of 0. This overload sits beside qvui::At, which looks up a child object by path.
int At(const std::vector<int>& list, size_t i) { return i < list.size() ? list[i] : 0; }

// Like Move and SetBar below, this does nothing when the path or the component is missing, so a
// template may lack a part without stopping the build.
void SetHeight(engine::GameObject* root, std::string_view path, int height) {
  if (engine::GameObject* go = At(root, path))
    if (auto* w = go->GetComponent<uikit::UIWidget>()) w->height = height;
}

void Move(engine::GameObject* root, std::string_view path, engine::Vector3 to) {
  if (engine::GameObject* go = At(root, path)) go->transform().localPosition = to;
}

void SetBar(engine::GameObject* root, std::string_view path, float value) {
  if (engine::GameObject* go = At(root, path))
    if (auto* bar = go->GetComponent<uikit::UIProgressBar>()) bar->set_value(value);
}

// A reward icon under `parent`, filled with the item; the amount shows only
// when the slot made its icon set.
void AddIcon(const engine::GameObject* asset, engine::GameObject* parent, engine::Vector3 position, engine::Vector3 scale,
             int itemId, int amount) {
  // A missing template or anchor drops just this icon; callers pass both unchecked and rely on
  // this test.
  if (!asset || !parent) return;
  engine::GameObject* icon = QVUISystem::InstantiateObject(asset, parent);
  icon->transform().localPosition = position;
  icon->transform().localScale = scale;
  // Without the slot component the icon stays in place but holds no item, and the warning is the
  // one trace of it.
  auto* slot = icon->GetComponent<QVRegnRun>();
  if (!slot) return engine::Debug::LogWarning("QVActivityIngMgr: the icon template has no item slot");
  slot->Create(itemId);
  if (slot->GetIconSetCS()) qvui::SetText(icon, "UIItemIconSet(Clone)/AmountLabel", std::to_string(amount));
}

// Display-only: the button's faces shrink to nothing and it takes no taps.
void DisplayOnly(engine::GameObject* row) {
  // Scaling to zero holds even when BuildTierRow later shows or greys these same faces according
  // to the award state; hiding them with Show could be undone there. The reward icons hang under
  // GetButton/Pos and stay visible.
  for (const char* path : {"GetButton/Bg", "GetButton/Get", "GetButton/Sprite"})
    if (engine::GameObject* go = At(row, path)) go->transform().localScale = {0, 0, 0};
  // The click handler is already attached by the time a row becomes display-only, so it is the
  // disabled collider that keeps taps from reaching it.
  if (engine::GameObject* button = At(row, "GetButton"))
    if (auto* collider = button->GetComponent<uikit::BoxCollider>()) collider->set_enabled(false);
}

// The daily-time text: the date, then each set daily time up to the first
// unset one ("0.0"), each on its own line; a last line break unless all three are set.
std::string TimeText(const ActivityIngXml_1& row) {
  std::string text = uikit::EscapeMarkup(row.activityDateDescription);
  int set = 0;
  for (const std::string* t : {&row.timeInDay_1, &row.timeInDay_2, &row.timeInDay_3}) {
    // Stops at the first unset time, even if a later one is set: "10:00", "0.0", "20:00" gives the
    // date, 10:00 and a closing line break.
    if (*t == "0.0") break;
    text += "\n" + uikit::EscapeMarkup(*t);
    ++set;
  }
  if (set < 3) text += "\n";
  return text;
}

}  // namespace

// Shows the first record whose XnlDate_18 equals Style and whose tabOrder equals Style1, then
// stops; later matches are ignored. With no match the window is left without a panel, because the
// old one is removed before the search.
void QVActivityIngMgr::SetActivityShow(int Style, int Style1) {
  InitShowDate();
  // The old tips and panel go before anything can return early, so a failed build never leaves the
  // previous activity on screen.
  qvui::DestroyAll(m_DicCardRedTipShow);
  qvui::DestroyAll(m_DicCardShow);
  // The loop-charging panel is not kept in m_DicCardShow, so it needs its own removal here, and
  // the reset drops the handle to the destroyed object.
  if (m_loopChargingPanel) engine::DestroyImmediate(m_loopChargingPanel.Get());
  m_loopChargingPanel.Reset();

  const engine::GameObject* panelAsset = engine::Resources::Load(kPanelAsset);
  const engine::GameObject* tierAsset = engine::Resources::Load(kTierAsset);
  const engine::GameObject* iconAsset = engine::Resources::Load(kIconAsset);
  const engine::GameObject* tipAsset = engine::Resources::Load(kRedTipAsset);
  // Only the panel template is essential. The other three may go on as null: BuildTierPanel tests
  // the tier template, AddIcon and the extra-reward code test the icon, and the red tip is tested
  // before each AddTierTip.
  if (!panelAsset) return engine::Debug::LogError(std::string("QVActivityIngMgr: no panel template ") + kPanelAsset);
  if (!tierAsset || !iconAsset || !tipAsset)
    engine::Debug::LogWarning("QVActivityIngMgr: a tier, icon or red-tip template is missing; those parts are left out");
  engine::GameObject* view = ScrollView();
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  if (!grid) return;
  for (const auto& [key, row] : m_ActivityIngXml_1) {
    if (row.XnlDate_18 != Style || row.tabOrder != Style1) continue;
    // Type 33 brings its own complete panel, so none of the common frame is built. Its object is
    // remembered so that the next call can destroy it.
    if (row.activityType == 33) {
      QVActivityLoopChargingPanel* loop = QVActivityLoopChargingPanel::Create();
      if (loop) m_loopChargingPanel = loop->gameObject();
      return;
    }
    engine::GameObject* panel = QVUISystem::InstantiateObject(panelAsset, grid);
    qvui::Gray(panel, "ActivityStyle/Activity2/GetButton/Get");
    qvui::SetText(panel, "Tip4", T("ACTIVITY_TITLE_31"));
    qvui::SetText(panel, "Name", uikit::EscapeMarkup(row.activityName));  // the server's texts
    panel->transform().localPosition = {72, -420, 0};
    qvui::SetText(panel, "Tip1", T("ACTIVITY_TITLE_2"));
    qvui::SetText(panel, "Tip1/Label", TimeText(row));
    qvui::SetText(panel, "Tip2", T("ACTIVITY_TITLE_4"));
    qvui::SetText(panel, "Tip2/Label", uikit::EscapeMarkup(row.activityIntro));
    qvui::SetText(panel, "Tip3", T("ACTIVITY_TITLE_5"));
    qvui::SetText(panel, "Tip3/Label", uikit::EscapeMarkup(row.activityTips));
    const int panelStyle = row.XnlDate_19;  // which of the three layouts shows the activity
    // Any other layout number leaves the panel with its frame texts alone.
    switch (panelStyle) {
      case 3: BuildTierPanel(panel, row, Style1, tierAsset, iconAsset, tipAsset); break;
      case 2: BuildSingleRewardPanel(panel, row, iconAsset, tipAsset); break;
      case 1: BuildGoToPanel(panel, row); break;
      default: break;
    }
    // One panel exists at a time, so key 0 is enough; storing it is what lets the next call remove
    // it through DestroyAll.
    m_DicCardShow[0] = panel;
    return;
  }
}

// Maps the activity type to the screen its button opens. The layout is shown first, so a type
// without a case still gets the layout, but its button receives no handler here.
void QVActivityIngMgr::BuildGoToPanel(engine::GameObject* panel, const ActivityIngXml_1& row) {
  qvui::Show(panel, "ActivityStyle/Activity1", true);
  engine::GameObject* button = At(panel, "ActivityStyle/Activity1/GetButton");
  std::function<void()> go;
  switch (row.activityType) {
    case 2: go = [this] { OnClickGoToDrag(); }; break;
    case 3: go = [this] { OnClickGoToStar(); }; break;
    case 4: go = [this] { OnClickGoToContest(); }; break;
    case 19: go = [this] { OnClickGoToShop(); }; break;
    case 28: go = [this] { OnClickGoToVip(); }; break;
    case 41: case 42: go = [this] { OnClickGoToMap(); }; break;
    default: return;
  }
  // The handler keeps its own copy of go, since the local is gone once this method returns. It
  // also holds the bare manager pointer, so the manager must outlive the button.
  qvui::OnClick(button, [go](engine::GameObject*) { go(); });
}

// Fills the one-button layout: activitySpeArgs serves as the drop id for the icons, and the first
// award state of the activity's record decides the button's look. Without a drop there are no
// icons, and without a record the button keeps its template look; the click handler is attached in
// either case.
void QVActivityIngMgr::BuildSingleRewardPanel(engine::GameObject* panel, const ActivityIngXml_1& row,
                                              const engine::GameObject* icon, const engine::GameObject* tip) {
  qvui::Show(panel, "ActivityStyle/Activity2", true);
  qvui::Show(panel, "Progress", false);
  engine::GameObject* button = At(panel, "ActivityStyle/Activity2/GetButton");
  if (const auto* drop = QVItemDataMgr::GetDropInfo(row.activitySpeArgs)) {
    int k = 0;
    for (const auto& entry : drop->m_dropInfoList) {
      // Icons run to the right in steps of 75 from x = 10: 10, 85, 160.
      AddIcon(icon, At(button, "Pos"), {75.0f * static_cast<float>(k) + 10, 0, 0}, {0.7f, 0.7f, 1}, entry.m_itemId,
              entry.m_amount);
      ++k;
    }
  } else {
    engine::Debug::LogWarning(fmt::format("QVActivityIngMgr: no drop {} for activity {}", row.activitySpeArgs,
                                          row.activityId));
  }
  if (const ActivityIngXml_3* state = qvui::FindActivityRecord(m_ActivityIngXml_3, row.activityId)) {
    const int s = state->XmlDate[0];
    // The click handler is given nothing but the button, so the activity id, the reward index and
    // the state code are kept as texts beneath it. The index is 0 because this layout has a single
    // reward; tier rows write their slot index instead.
    qvui::SetText(button, "Id", std::to_string(row.activityId));
    qvui::SetText(button, "Num", "0");
    qvui::SetText(button, "Stare", std::to_string(s));
    // State 1 earns the red tip only while the activity is open. When it is closed, the button is
    // greyed and the stored code 1 is overwritten with 3, the same code the final branch uses for
    // a reward that is not ready.
    if (s == 1 && state->isOpen) {
      if (tip) AddTierTip(button, {38, 16, 0}, 0);
    } else if (s == 1) {
      qvui::Gray(button, "Bg");
      qvui::SetText(button, "Stare", "3");
    } else if (s == 2) {
      qvui::Show(button, "Bg", false);
      qvui::Show(button, "Get", true);
    } else if (row.activityType == 8 || row.activityType == 25) {
      qvui::Show(button, "Sprite", true);
      qvui::Show(button, "Bg/Label", false);
      qvui::SetText(button, "Stare", "4");
    } else {
      qvui::Gray(button, "Bg");
      qvui::SetText(button, "Stare", "3");
    }
  }
  qvui::OnClick(button, [this](engine::GameObject* b) { OnClickGetRewardButton(b); });
}

// Moves the scroll view and shifts its clip the opposite way, so the visible window stays put
// while the content scrolls. Each pair passed in this file sums to 250, such as 600 and -350 or
// 495 and -245; change both values together or the window itself drifts.
void QVActivityIngMgr::Place(float y, float clip) {
  engine::GameObject* view = ScrollView();
  if (!view) return;
  view->transform().localPosition = {view->transform().localPosition.x, y, 0};
  if (auto* panel = view->GetComponent<uikit::UIPanel>()) panel->clipOffset = {0, clip};
}

// Variant 0: the plain rule (with the bottom placement of the one activity
// that always scrolls down); 1: the all-day kind; 2: the points exchange.
void QVActivityIngMgr::FocusRow(int i, int variant, int activityId) {
  const int c = m_maxNum;
  // Example with c = 6: the bottom placement is 150 * 3 + 758 = 1208 with clip -958, and row 2
  // gives 1100 with clip -850.
  const float bottomY = 150.0f * static_cast<float>(c - 3) + 758;
  const float bottomClip = -508.0f - 150.0f * static_cast<float>(c - 3);
  const float rowY = 150.0f * static_cast<float>(i) + 800, rowClip = -150.0f * static_cast<float>(i) - 550;
  // Comes before the flag test, so it runs for every marked row of that activity, even after the
  // focus has been taken.
  if (variant == 0 && activityId == kBottomFocusId) Place(bottomY, bottomClip);
  if (!m_bRendShow) return;
  if (variant == 1) {
    // With fewer than four tiers this kind does not scroll, and the flag stays set.
    if (c < 4) return;
    m_bRendShow = false;
    if (c - i >= 4) Place(rowY, rowClip);
    else Place(bottomY, bottomClip);
    return;
  }
  m_bRendShow = false;
  // Three tiers or fewer use one fixed placement. Beyond that, a row goes to the top only if at
  // least four rows remain counting itself; with c = 6, row 2 does and row 3 falls back to the
  // bottom placement, which avoids scrolling past the end.
  if (c <= 3) Place(600, -350);
  else if (c - i >= 4) Place(rowY, rowClip);
  else Place(bottomY, bottomClip);
}

// Sets up the progress header, then one row per set tier, then the background height. The header
// blocks run from general to specific, each overriding what earlier ones showed or hid, so their
// order matters. Without a server record it stops before the texts, bar and rows.
void QVActivityIngMgr::BuildTierPanel(engine::GameObject* panel, const ActivityIngXml_1& row, int Style1,
                                      const engine::GameObject* tierAsset, const engine::GameObject* icon,
                                      const engine::GameObject* tip) {
  qvui::Show(panel, "Progress", true);
  // Both members carry state from row to row: the flag allows one focus per panel, and
  // m_ActivityLastNum holds the previous tier's requirement. They must be reset before the first
  // BuildTierRow.
  m_bRendShow = true;
  m_ActivityLastNum = 0;
  qvui::Show(panel, "ActivityStyle/Activity3", true);
  const ActivityIngXml_3* state = qvui::FindActivityRecord(m_ActivityIngXml_3, row.activityId);
  if (!state) return;
  const int kind = row.activityType;
  const int p = state->progress;
  // Counts the non-zero slots of XnlDate_17. The count later serves as the index of the last tier
  // and is compared with slot indexes in FocusRow, so set tiers must fill the slots from the front
  // without gaps.
  int c = static_cast<int>(std::count_if(row.XnlDate_17.begin(), row.XnlDate_17.end(), [](int v) { return v != 0; }));
  m_maxNum = c;

  const char* caption = nullptr;
  switch (kind) {
    case 1: caption = "ACTIVITY_TITLE_6"; break;
    case 5: caption = "ACTIVITY_TITLE_8"; break;
    case 6: caption = "ACTIVITY_TITLE_11"; break;
    case 11: caption = "ACTIVITY_TITLE_25"; break;
    case 13: caption = "ACTIVITY_TITLE_27"; break;
    default: break;
  }
  if (caption) qvui::SetText(panel, "Progress/Tip", Localization::Format(caption, p));
  // These kinds show Tip4 in place of the progress line; the blocks below switch it back for the
  // exceptions.
  if (kind == 12 || kind >= 14) {
    qvui::Show(panel, "Progress", false);
    qvui::Show(panel, "Tip4", true);
  }
  if (row.activityId == kBottomFocusId) {
    qvui::Show(panel, "Progress", true);
    qvui::Show(panel, "Tip4", false);
    qvui::SetText(panel, "Progress/Tip", Localization::Format("ACTIVITY_TITLE_34", p));
  }
  // This kind adds the Tip5 box, with the progress line moved below it. The rows start 200 lower
  // in BuildTierRow and the background grows by 200 at the end, so the three adjustments belong
  // together.
  if (kind == 22) {
    qvui::Show(panel, "Progress", true);
    qvui::Show(panel, "Tip4", false);
    Move(panel, "Tip5", {0, -180, 0});
    Move(panel, "Progress", {0, -300, 0});
    qvui::SetText(panel, "Progress/Tip", Localization::Format("ACTIVITY_TITLE_11", p));
    qvui::Gray(panel, "Tip5/Bg");
    qvui::SetText(panel, "Tip5/Name", T("BUY"));
    qvui::SetText(panel, "Tip5/Tip", T("ACTIVITY_TITLE_35"));
    // A non-zero ext shows the grey face and attaches no handler. Otherwise the box becomes
    // clickable and carries the activity id in its Mark text.
    if (state->ext != 0) {
      qvui::Show(panel, "Tip5/Name", false);
      qvui::Show(panel, "Tip5/Bg1", false);
      qvui::Show(panel, "Tip5/Bg", true);
    } else {
      qvui::OnClick(At(panel, "Tip5"), [this](engine::GameObject* box) { OnClickBuyJiJin(box); });
      qvui::SetText(panel, "Tip5/Mark", std::to_string(row.activityId));
    }
    qvui::SetText(panel, "Tip5/Num", std::to_string(row.activitySpeArgs));
    qvui::Show(panel, "Tip5", true);
    m_JiJinId = Style1;
  }
  // The ext value shown here is the one BuildTierRow compares with each tier's requirement for
  // these two kinds.
  if (kind == 39 || kind == 40) {
    qvui::Show(panel, "Tip4", false);
    qvui::Show(panel, "Tip6", true);
    qvui::SetText(panel, "Tip6/Tip", std::to_string(state->ext));
  }

  // The bar moves in whole percent: integer product and quotient. Only a set
  // tier (above 0) is a target; the server's progress counts from 0 up to it.
  const auto next =
      std::find_if(row.XnlDate_17.begin(), row.XnlDate_17.end(), [p](int r) { return r > 0 && p < r; });
  // Example with tiers 10, 50, 100 and progress 30: the target is 50, and 30 * 100 / 50 = 60 sets
  // the bar to 0.6. Progress equal to a tier counts as reaching it, so 50 aims for 100. The clamp
  // turns negative progress into 0, and the 64-bit product cannot overflow for large progress
  // values.
  if (next != row.XnlDate_17.end()) {
    qvui::SetText(panel, "Progress/Pos/QVActivityIngProgresst/Num", std::to_string(*next));
    const std::int64_t done = std::clamp<std::int64_t>(p, 0, *next);
    SetBar(panel, "Progress/VipProgress", 0.01f * static_cast<float>((done * 100) / *next));
  } else if (m_maxNum == 0) {
    engine::Debug::LogWarning("QVActivityIngMgr: activity " + std::to_string(row.activityId) +
                              " has no tiers; its bar stays empty");
    qvui::SetText(panel, "Progress/Pos/QVActivityIngProgresst/Num", "0");
    SetBar(panel, "Progress/VipProgress", 0.0f);
  } else {
    if (c < 1) c = 1;
    // Every tier is reached, so the last tier's requirement stays as the number beside a full bar.
    qvui::SetText(panel, "Progress/Pos/QVActivityIngProgresst/Num",
                   std::to_string(row.XnlDate_17[static_cast<size_t>(c - 1)]));
    SetBar(panel, "Progress/VipProgress", 1.0f);
  }

  // The slot index, not a running count, is passed on, because it also selects the award state,
  // the reward drop and the limits of the same tier.
  for (int i = 0; i < static_cast<int>(qvui::kActivityTiers); ++i)
    if (row.XnlDate_17[static_cast<size_t>(i)] != 0 && tierAsset)
      BuildTierRow(panel, row, *state, i, tierAsset, icon, tip);

  // One tier gives 700, two give 860, and three give 155 * 3 + 500 = 965.
  int height = c == 1 ? 700 : c == 2 ? 860 : 155 * c + 500;
  if (kind == 22) height += 200;
  SetHeight(panel, "Bg", height);
}

// Builds one tier in three steps: texts, reward icons, then the button's look and state code. The
// last step overrides label and code texts written in the first, so it has to stay last. Rows must
// be built in ascending order because the range text and the scroll focus depend on earlier rows.
void QVActivityIngMgr::BuildTierRow(engine::GameObject* panel, const ActivityIngXml_1& row,
                                    const ActivityIngXml_3& state, int i, const engine::GameObject* tierAsset,
                                    const engine::GameObject* icon, const engine::GameObject* tip) {
  const size_t t = static_cast<size_t>(i);
  const int kind = row.activityType;
  const int req = row.XnlDate_17[t];
  const int award = state.XmlDate[t];
  engine::GameObject* tier = QVUISystem::InstantiateObject(tierAsset, panel);
  engine::GameObject* button = At(tier, "GetButton");
  qvui::OnClick(button, [this](engine::GameObject* b) { OnClickGetRewardButton(b); });
  qvui::SetText(tier, "GetButton/Bg/Label", T("MAILBOX_TITLE_5"));
  qvui::SetText(tier, "GetButton/Id", std::to_string(row.activityId));
  qvui::Gray(tier, "GetButton/Get");
  // Together with Id and Stare, this tells which reward the pressed button stands for; it is the
  // slot index, counted from 0.
  qvui::SetText(tier, "GetButton/Num", std::to_string(i));
  qvui::SetText(tier, "GetButton/Stare", std::to_string(award));
  qvui::SetText(tier, "GetButton/ActivityStyle", std::to_string(kind));
  // Rows are 145 apart: row 2 lies at -290 - 238 = -528, or at -728 for kind 22, whose extra box
  // needs the room.
  tier->transform().localPosition = {20, -145.0f * static_cast<float>(i) - (kind == 22 ? 438.0f : 238.0f), 0};
  tier->set_name(std::to_string(i));

  std::string text;
  // Stays true unless a kind below 16 has no case of its own; such rows keep the template's text.
  bool setText = true;
  switch (kind) {
    case 1: text = std::to_string(req) + T("ACTIVITY_TITLE_13"); break;
    case 5: text = std::to_string(req) + T("ACTIVITY_TITLE_10"); break;
    case 6: text = std::to_string(req) + T("ACTIVITY_TITLE_12"); break;
    case 11: text = std::to_string(req) + T("ACTIVITY_TITLE_26"); break;
    case 12: {
      // A text that is no number reads 0.
      const double amount = QVStringUtils::GetRealCurrencyVal(QVUtils::ParseInt(row.XnlDate_20[t]));
      text = Localization::Format("ACTIVITY_TITLE_32", fmt::format("{}", amount));
      break;
    }
    case 13: text = Localization::Format("ACTIVITY_TITLE_28", req); break;
    case 14:
      text = T("ACTIVITY_TITLE_33");
      qvui::SetText(tier, "GetButton/Bg/Label", T("ACTIVITY_TITLE_218"));
      // For this kind the award is a count of claims left, so it is translated into a state code:
      // -1 becomes 0, 0 becomes 2 and anything else becomes 1.
      qvui::SetText(tier, "GetButton/Stare", award == -1 ? "0" : award == 0 ? "2" : "1");
      break;
    // Shows the span a tier covers, starting one above the previous requirement. Requirements 1,
    // 3, 10 read as 1, then 2 to 3, then 4 to 10.
    case 15:
      text = req <= 1 ? Localization::Format("ACTIVITY_TITLE_29", req)
                      : Localization::Format("ACTIVITY_TITLE_30", m_ActivityLastNum + 1, req);
      DisplayOnly(tier);
      m_ActivityLastNum = req;
      break;
    default:
      if (kind >= 16) text = uikit::EscapeMarkup(row.XnlDate_20[t]);
      else setText = false;
      break;
  }
  // Replaces the text the default case took from XnlDate_20 for these kinds.
  if (kind == 39 || kind == 40) {
    text = Localization::Format("ACTIVITY_TITLE_645", req);
    setText = true;
  }
  if (kind == 20) {
    DisplayOnly(tier);
    m_ActivityLastNum = req;
  }
  if (setText) qvui::SetText(tier, "Tip", text);

  // Reward icons under the button's anchor.
  engine::GameObject* pos = At(tier, "GetButton/Pos");
  const engine::Vector3 P = pos ? pos->transform().localPosition : engine::Vector3{};
  // Start of the ordinary icons relative to the anchor. Kind 14 moves it right, to -27 or 65, to
  // make room for one or two extra rewards in front.
  float offset = -157;
  if (kind == 14 && !row.XnlDate_21[t].empty()) {
    const std::string& extras = row.XnlDate_21[t];
    // Extras are written as item_count pairs split by a semicolon: "101_5;202_3" means 5 of item
    // 101 and 3 of item 202. Without a second pair, second stays "1", the mark for the one-extra
    // layout. Text after a second semicolon is ignored.
    const size_t semi = extras.find(';');
    const std::string first = extras.substr(0, semi);
    std::string second = "1";
    if (semi != std::string::npos) second = extras.substr(semi + 1, extras.find(';', semi + 1) - semi - 1);
    auto part = [](const std::string& s, int which) {
      return QVUtils::ParseInt(QVUISystem::GetStrings(s, which, 2, '_').value_or(""));
    };
    auto extra = [&](const char* anchor, const std::string& s) {
      engine::GameObject* at = At(pos, anchor);
      if (!icon || !at) return;
      engine::GameObject* go = QVUISystem::InstantiateObject(icon, at);
      go->transform().localScale = {0.7f, 0.7f, 0.7f};
      if (auto* slot = go->GetComponent<QVRegnRun>()) {
        slot->Create(part(s, 1));
        if (slot->GetIconSetCS()) qvui::SetText(go, "UIItemIconSet(Clone)/AmountLabel", std::to_string(part(s, 2)));
      }
    };
    if (second == "1") {
      extra("get1/Pos1", first);
      qvui::Show(pos, "get1", true);
      offset = -27;
    } else {
      extra("get2/Pos1", first);
      extra("get2/Pos2", second);
      qvui::Show(pos, "get2", true);
      offset = 65;
    }
  }
  if (const auto& drops = row.rewardDrops[t]) {
    int k = 0;
    for (const protocol::ItemMsg& item : drops->rewardItems) {
      // Steps of 70 from the start offset: with -157 the icons lie at -157, -87 and -17 from P.x.
      AddIcon(icon, pos, {P.x + offset + 70.0f * static_cast<float>(k), P.y - 3, 0}, {0.7f, 0.7f, 0.7f}, item.itemId,
              item.itemCount);
      ++k;
    }
  }

  // The button's look and state code.
  const int limit = At(state.maxTimes, t), got = At(state.getTimes, t), remaining = limit - got;
  auto times = [&](int shown) {
    qvui::Show(tier, "GetButton/Times", true);
    qvui::SetText(tier, "GetButton/Times/Tip1", Localization::Format("ACTIVITY_TITLE_633", shown, limit));
  };
  auto grey = [&] {
    qvui::Gray(tier, "GetButton/Bg");
    qvui::Gray(tier, "GetButton/Sprite");
  };
  // Flags a claimable row. The focus call does not depend on the tip template, so scrolling works
  // even when the tip is left out.
  auto mark = [&](int variant) {
    if (tip) AddTierTip(tier, {225, 0, 0}, i);
    FocusRow(i, variant, row.activityId);
  };
  if (kind == 12) {
    // Claimable needs both a claim left and an award of at least 1; with a claim left but no award
    // the button is grey. With none left the Get face replaces the button.
    if (remaining >= 1 && award >= 1) mark(1);
    else if (remaining >= 1) grey();
    else {
      qvui::Show(tier, "GetButton/Bg", false);
      qvui::Show(tier, "GetButton/Get", true);
      qvui::Gray(tier, "GetButton/Get");
    }
    if (remaining < 0) {
      qvui::SetText(tier, "GetButton/Bg/Label", T("HAD_RECEIVED"));
      times(0);
    } else if (limit <= 99) {
      times(remaining);
    }
  } else if (kind == 14) {
    // This kind uses a fixed scroll placement and never calls FocusRow, so each row simply sets
    // the same position again.
    Place(495, -245);
    if (award == -1) grey();
    else if (award == 0) {
      qvui::Show(tier, "GetButton/Bg", false);
      qvui::Show(tier, "GetButton/Sprite", false);
      qvui::Show(tier, "GetButton/Get", true);
    }
    if (award < 0) {
      qvui::SetText(tier, "GetButton/Bg/Label", T("HAD_RECEIVED"));
      times(0);
    } else if (award <= 99) {
      times(award);
    }
  } else if (kind == 39 || kind == 40) {
    if (remaining >= 1) {
      // The state code comes from ext here, not from the award: with a claim left, ext 30 against
      // a requirement of 50 gives grey and code 0, while ext 50 gives the tip and code 1. With no
      // claim left the code is -1.
      if (state.ext < req) {
        grey();
        qvui::SetText(tier, "GetButton/Stare", "0");
      } else {
        mark(2);
        qvui::SetText(tier, "GetButton/Stare", "1");
      }
      if (award <= 99) times(remaining);
    } else {
      qvui::SetText(tier, "GetButton/Stare", "-1");
      grey();
      qvui::SetText(tier, "GetButton/Bg/Label", T("HAD_RECEIVED"));
      times(0);
    }
  } else {
    // The remaining kinds read the award directly: 1 is claimable, 2 is already claimed, and any
    // other value greys the button.
    if (award == 1) mark(0);
    else if (award == 2) {
      qvui::Show(tier, "GetButton/Bg", false);
      qvui::Show(tier, "GetButton/Sprite", false);
      qvui::Show(tier, "GetButton/Get", true);
    } else {
      grey();
    }
  }
}
