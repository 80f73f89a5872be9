/*
 * Builds three windows for developers, present only when QV_DEVELOPER_TOOLS is defined: a list of
 * items, a list of NPCs with a model and its animations, and a stepper through the trainer models.
 * The two lists work alike: a lookup or the release of the scroll bar sets an offset of zero or
 * less, Rebuild replaces the list with a fresh copy of its template, and the wrap content calls
 * OnUpdateItem for each row. Offset and row index both fall going down, and the absolute value of
 * their sum is the place in the table. The NPC window and its animation bar find each other
 * through static instances, so a model's clip names must be refreshed before the bar rebuilds its
 * buttons.
 */
#ifdef QV_DEVELOPER_TOOLS
#include "client/city/qv_developer_browsers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_entity_appearence.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/uikit/touch.h"

namespace qv_browsers {

// Succeeds only when the whole text is one number that fits int32_t: "+5" gives 5, while "", "+",
// "12a", " 5" and 3000000000 fail. from_chars does not accept a plus sign, so it is skipped by
// hand. Use value only after true, because "12a" still leaves 12 in it.
bool ReadWholeNumber(const std::string& text, int32_t& value) {
  if (text.empty()) return false;
  const char* begin = text.data();
  if (*begin == '+') ++begin;
  const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && begin != end;
}

}  // namespace qv_browsers

namespace {

constexpr const char* kWrongId = "请输入正确的ID！";
constexpr const char* kNoItem = "没有找到该物品！";
constexpr const char* kNoNpc = "没有找到该NPC！";

using qvui::Part;

void DestroyChildren(engine::GameObject* go) {
  if (!go) return;
  // Works on a copy, as each DestroyImmediate takes a child out of the list being walked.
  const std::vector<engine::GameObject*> kids = go->children();
  for (engine::GameObject* child : kids) engine::DestroyImmediate(child);
}

void SetLabel(engine::GameObject* root, std::string_view path, const std::string& text) {
  // A template without this label is passed over silently.
  if (auto label = Part<uikit::UILabel>(root, path)) label->set_text(text);
}

void OnTap(engine::GameObject* go, std::function<void(engine::GameObject*)> fn) {
  // Callers hand over FindChild results unchecked; a missing button is simply not wired.
  if (go) qvui::OnClick(go, std::move(fn));
}

// A press and release of the turn control, and its drags turning the model.
void BindTurnControl(engine::GameObject* box, std::function<void(bool)> press, std::function<void(float)> drag) {
  if (!box) return;
  auto* listener = uikit::UIEventListener::Get(box);
  listener->onPress = [press](engine::GameObject*, bool down) { press(down); };
  listener->onDrag = [drag](engine::GameObject*, uikit::Vector2 d) { drag(d.x); };
}

// Turns about the vertical axis by the pointer's axis movement times speed.
void TurnModel(engine::GameObject* model, float pixels, float speed) {
  if (!model) return;
  engine::Vector3 e = model->transform().localEulerAngles();
  // The angle is read, changed and written back; movement in the positive direction lowers it.
  e.y -= pixels * qv_browsers::kAxisPerPixel * speed;
  model->transform().SetLocalEulerAngles(e);
}

// The message box shows the text and hides itself a second later.
void ShowBoxMessage(engine::Component* owner, uikit::UISprite* box, const std::string& text) {
  if (!box) return;
  box->gameObject()->SetActive(true);
  if (engine::GameObject* label = box->gameObject()->FindChild("Label")) {
    label->SetActive(true);
    if (auto* l = label->GetComponent<uikit::UILabel>()) l->set_text(text);
  }
  // The hide still waiting from an earlier message is dropped first. Without this, a message shown
  // 0.8 s after another would vanish 0.2 s later. Invoke finds the method by name, so the owner
  // must have bound "CloseDisplayBox" in its Awake.
  owner->CancelInvoke("CloseDisplayBox");
  owner->Invoke("CloseDisplayBox", 1.0f);
}

void HideBox(uikit::UISprite* box) {
  if (!box) return;
  box->gameObject()->SetActive(false);
  if (engine::GameObject* label = box->gameObject()->FindChild("Label")) label->SetActive(false);
}

// The row of a list whose rows wrap past its end; rows further on than one
// wrap (a list shorter than its visible lines) keep wrapping.
size_t Wrapped(int64_t position, size_t count) {
  // With 10 rows, position 12 gives 2, and position 25 gives 15 and then 5. The position must not
  // be negative, which the callers ensure with llabs, and count must not be zero, since the
  // remainder divides by it; they deal with an empty table beforehand.
  size_t i = static_cast<size_t>(position);
  if (i >= count) i -= count;
  if (i >= count) i %= count;
  return i;
}

// A copy of the list template under the parent, its wrap content bound.
uikit::UIWrapContent* FreshList(engine::GameObject* templ, engine::GameObject* parent, engine::Vector3 at,
                                std::string_view contentName) {
  if (!templ || !parent) return nullptr;
  // Everything under the parent goes, the previous list with its callbacks included. The template
  // must therefore live outside the parent, or it would be destroyed before it is copied.
  DestroyChildren(parent);
  engine::GameObject* view = engine::Instantiate(templ, parent);
  view->transform().localScale = engine::Vector3::one();
  view->transform().localPosition = at;
  view->SetActive(true);
  engine::GameObject* content = view->FindChild(contentName);
  // Null also means that the copy has no such content object; the callers log it and leave the
  // window without a list.
  return content ? content->GetComponent<uikit::UIWrapContent>() : nullptr;
}

// Fills every row as the list lays them out, then lets it wrap them.
void StartList(uikit::UIWrapContent* wrap, int minIndex, uikit::UIWrapContent::OnInitializeItem fill) {
  if (!wrap) return;
  // Indices run from 0 at the top down to minIndex, which is zero or negative.
  wrap->minIndex = minIndex;
  wrap->maxIndex = 0;
  wrap->onInitializeItem = fill;
  wrap->set_enabled(true);
  const std::vector<engine::GameObject*> rows = wrap->gameObject()->children();
  for (size_t i = 0; i < rows.size(); ++i) {
    // Row i stands i item sizes down and is filled for index -i: with an item size of 100, row 2
    // stands at -200 and shows index -2.
    rows[i]->transform().localPosition = {0, -static_cast<float>(wrap->itemSize) * static_cast<float>(i), 0};
    fill(rows[i], static_cast<int>(i), -static_cast<int>(i));
  }
  // Done after the rows are in place, because their order is taken from their positions.
  wrap->SortBasedOnScrollMovement();
}

// Opens the window and wires its close button. The handler keeps the window id and not the
// browser, so it holds no pointer to a window that may be gone; the result is null if the window
// did not open.
template <class T>
T* OpenBrowser(const char* asset, int windowId, const char* owner) {
  T* browser = qvui::OpenStackWindow<T>(asset, windowId, owner);
  if (browser)
    OnTap(browser->gameObject()->FindChild("CloseBtn"), [windowId](engine::GameObject*) {
      QVUIWindowMgr::CloseWindow(windowId);
    });
  return browser;
}

// No model, or one without an animation component, gives an empty list, which later means no
// animation buttons.
std::vector<std::string> ClipNames(engine::GameObject* model) {
  auto* anim = model ? model->GetComponent<QVAnimation>() : nullptr;
  return anim ? anim->clips.Items() : std::vector<std::string>();
}

}  // namespace

// ---- item browser ----

QVItemIconCheck* QVItemIconCheck::Create() {
  return OpenBrowser<QVItemIconCheck>(kAsset, qv_browsers::kItemBrowserWindowId, "QVItemIconCheck");
}

void QVItemIconCheck::Awake() {
  // Invoke looks the method up by this name when a message is to be hidden.
  BindMethod("CloseDisplayBox", &QVItemIconCheck::CloseDisplayBox);
  engine::GameObject* r = gameObject();
  m_DisplayBox = Part<uikit::UISprite>(r, "DisplayBox");
  m_Input = Part<uikit::UIInput>(r, "Input");
  m_UIScrollBar = Part<uikit::UISlider>(r, "ScrollBar");
  m_NewUIWarpContent = r->Find("NewScrollView");
  m_UIDragScrollView = Part<uikit::UIDragScrollView>(r, "DragArea");
  m_Parent = Part<uikit::UISprite>(r, "Parent");
  HideBox(m_DisplayBox.Get());
  // It works before a login: the table and the atlases are its own to load.
  if (QVItemDataMgr::GetLocalItemList().empty()) {
    // A table that fails to load is logged and the window still opens, with an empty list.
    try {
      QVItemDataMgr::SharedInstance()->LoadLocalItemsData();
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("QVItemIconCheck: the item table did not load: ") + e.what());
    }
  }
  QVAtlasResMgr::SharedInstance()->LoadAllAtlasRes();
  // Read only after the load above, so that a table loaded just now is the one shown.
  m_CurrentItemInfos = QVItemDataMgr::GetLocalItemList();
  OnTap(r->FindChild("SearchBtn"), [this](engine::GameObject*) { LookUp2ItemID(); });
  if (m_UIScrollBar)
    uikit::UIEventListener::Get(m_UIScrollBar->gameObject())->onPress = [this](engine::GameObject*, bool down) {
      down ? ScrollBarOnClidckDown() : ScrollBarOnClidckUp();
    };
}

void QVItemIconCheck::Start() { Rebuild(); }

int32_t QVItemIconCheck::LastLine() const {
  return (static_cast<int32_t>(m_CurrentItemInfos.size()) - 1) / kColumns;
}

void QVItemIconCheck::OnUpdateItem(engine::GameObject* line, int, int realIndex) {
  m_CurrentItem.Reset();
  if (!line) return;
  const size_t count = m_CurrentItemInfos.size();
  const int64_t L = std::llabs(static_cast<int64_t>(m_OffsetLineValue) + realIndex);
  int64_t position = 0;
  for (int k = 0; k < kColumns; ++k) {
    engine::GameObject* cell = k < static_cast<int>(line->children().size()) ? line->children()[static_cast<size_t>(k)] : nullptr;
    if (!cell) continue;
    engine::GameObject* sprite = cell->FindChild("Sprite");
    // Lines are reused as the list scrolls, so the icon of the item shown before must go first.
    // This happens even for an empty table.
    DestroyChildren(sprite);
    position = kColumns * L + k;
    // Also keeps Wrapped from being called with a count of zero.
    if (count == 0) continue;
    const auto& item = m_CurrentItemInfos[Wrapped(position, count)];
    SetLabel(cell, "ID", std::to_string(item.m_id));
    SetLabel(cell, "Present", item.m_desc);
    if (sprite) QVUIItemRewardSlot::Create(item.m_id, 1, sprite);
  }
  const int32_t last = LastLine();
  // The bar follows the line filled last: position divided by the columns is that line again,
  // taken as a share of the last line.
  if (m_UIScrollBar)
    m_UIScrollBar->set_value(last > 0 ? static_cast<float>(position / kColumns) / static_cast<float>(last) : 0.0f);
}

int32_t QVItemIconCheck::ItemIDConvertRealIndex(int32_t itemId) {
  for (size_t i = 0; i < m_CurrentItemInfos.size(); ++i) {
    if (m_CurrentItemInfos[i].m_id != itemId) continue;
    const int32_t line = static_cast<int32_t>(i) / kColumns;
    m_OffsetLineValue = -line;
    const int32_t last = LastLine();
    if (m_UIScrollBar) m_UIScrollBar->set_value(last > 0 ? static_cast<float>(line) / static_cast<float>(last) : 0.0f);
    m_IsFind = true;
    engine::Debug::Trace("      dind  " + std::to_string(m_UIScrollBar ? m_UIScrollBar->value() : 0.0f));
    return m_OffsetLineValue;
  }
  m_IsFind = false;
  return m_OffsetLineValue;
}

void QVItemIconCheck::LookUp2ItemID() {
  int32_t id = 0;
  // Text that is no number ends here, before the offset or the search result is touched.
  if (!qv_browsers::ReadWholeNumber(m_Input ? m_Input->value() : std::string(), id)) return ShowMessage(kWrongId);
  if (id != 0)
    ItemIDConvertRealIndex(id);
  else
    m_OffsetLineValue = 0;
  if (m_IsFind)
    Rebuild();
  else
    ShowMessage(kNoItem);
}

void QVItemIconCheck::CloseDisplayBox() { HideBox(m_DisplayBox.Get()); }

void QVItemIconCheck::ScrollBarOnClidckDown() { m_IsPress = true; }

void QVItemIconCheck::ScrollBarOnClidckUp() {
  m_IsPress = false;
  const float value = m_UIScrollBar ? m_UIScrollBar->value() : 0.0f;
  m_OffsetLineValue = -static_cast<int32_t>(value * static_cast<float>(LastLine()));
  engine::Debug::Trace("m_OffsetLineValue:" + std::to_string(m_OffsetLineValue));
  Rebuild();
}

void QVItemIconCheck::Rebuild() {
  uikit::UIWrapContent* wrap =
      FreshList(m_NewUIWarpContent.Get(), m_Parent ? m_Parent->gameObject() : nullptr, {-200, -32, 0}, "UIWarpContent");
  if (!wrap) return engine::Debug::LogError("QVItemIconCheck: no list template with \"UIWarpContent\"");
  m_UIWarpContent = wrap;
  // FreshList has just destroyed the scroll view the drag area pointed to, so it must be given the
  // new one; it is the parent of the wrap content.
  if (m_UIDragScrollView)
    m_UIDragScrollView->scrollView =
        engine::Handle<uikit::UIScrollView>(wrap->gameObject()->parent()->GetComponent<uikit::UIScrollView>());
  StartList(wrap, -LastLine(), [this](engine::GameObject* line, int index, int realIndex) {
    OnUpdateItem(line, index, realIndex);
  });
}

void QVItemIconCheck::ShowMessage(const std::string& text) { ShowBoxMessage(this, m_DisplayBox.Get(), text); }

// ---- NPC browser ----

QVNpcCheck* QVNpcCheck::Create() {
  return OpenBrowser<QVNpcCheck>(kAsset, qv_browsers::kNpcBrowserWindowId, "QVNpcCheck");
}

void QVNpcCheck::Awake() {
  BindMethod("CloseDisplayBox", &QVNpcCheck::CloseDisplayBox);
  engine::GameObject* r = gameObject();
  m_DisplayBox = Part<uikit::UISprite>(r, "DisplayBox");
  m_CheckInput = Part<uikit::UIInput>(r, "CheckInput");
  m_UIScrollBar = Part<uikit::UISlider>(r, "ScrollBar");
  m_NewUIWarpContent = r->Find("NewScrollView");
  m_UIWarpcontentParent = r->Find("ListParent");
  m_ModelRoot = r->Find("ModelRoot");
  HideBox(m_DisplayBox.Get());
  // Set before the animation bar is added below, because the bar reaches this window through
  // ShareInstance().
  m_Instance = this;
  if (QVCharacterDataMgr::SharedInstance()->GetLocalCharacterList().empty()) {
    try {
      QVCharacterDataMgr::SharedInstance()->LoadLocalCharacterData();
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("QVNpcCheck: the creature table did not load: ") + e.what());
    }
  }
  m_AllNpcInfos = QVSceneDataMgr::SharedInstance()->GetAllLocalNpcInfo();
  if (!m_AllNpcInfos.empty()) ShowModel(m_AllNpcInfos.front().m_NpcResName);
  // The first model is already shown at this point, so the bar finds its clip names when it
  // starts. A bar object that already has the component keeps it and gets no second one.
  if (engine::GameObject* bar = r->FindChild("AnimationBar"); bar && !bar->GetComponent<QVNpcAnimationMgr>())
    bar->AddComponent<QVNpcAnimationMgr>();
  OnTap(r->FindChild("CheckBtn"), [this](engine::GameObject*) { CheckButtonOnclick(); });
  BindTurnControl(
      r->FindChild("TurnBox"), [this](bool down) { down ? OnCLickDown() : OnCLickUp(); },
      [this](float dx) {
        // Both flags are set and cleared together, so movement turns the model only between a
        // press on the box and its release.
        if (m_RotateIsPress && m_MouseDown) TurnModel(m_Currentobj.Get(), dx, m_Speed);
      });
  if (m_UIScrollBar)
    uikit::UIEventListener::Get(m_UIScrollBar->gameObject())->onPress = [this](engine::GameObject*, bool down) {
      if (!down) ScrollBarOnClidckUp();
    };
  Rebuild();
}

void QVNpcCheck::Start() { QVAtlasResMgr::SharedInstance()->LoadAllAtlasRes(); }

void QVNpcCheck::OnDestroy() {
  // A newer window may have taken the instance over in its Awake; it must not be dropped when the
  // older one goes.
  if (m_Instance == this) m_Instance = nullptr;
}

// Replaces the model on show. The old one goes first, so a name without a model leaves none on
// show and logs a warning.
void QVNpcCheck::ShowModel(const std::string& resName) {
  if (m_Currentobj) engine::DestroyImmediate(m_Currentobj.Get());
  m_Currentobj.Reset();
  engine::GameObject* model = QVAvatarMgr::SharedInstance()->CreateAvatar(resName, 0, false, false);
  if (model) {
    if (m_ModelRoot) model->SetParent(m_ModelRoot.Get(), false);
    model->transform().localPosition = {};
    m_Currentobj = model;
  } else {
    engine::Debug::LogWarning("QVNpcCheck: no model \"" + resName + "\"");
  }
  // Runs on both paths, so the clip names never belong to a model that has been destroyed; with no
  // model they are empty.
  UpdateCurrentAnimationAllNameAndNumber();
}

void QVNpcCheck::UpdateCurrentAnimationAllNameAndNumber() {
  m_CurrentAnimationAllName = ClipNames(m_Currentobj.Get());
  m_CurrentAnimationNumbers = static_cast<int32_t>(m_CurrentAnimationAllName.size());
}

void QVNpcCheck::OnUpdateItem(engine::GameObject* item, int, int realIndex) {
  const size_t count = m_AllNpcInfos.size();
  if (!item || count == 0) return;
  // One NPC a row: offset -3 and index -2 give NPC 5, and a place past the end starts again from
  // the front.
  const size_t i = Wrapped(std::llabs(static_cast<int64_t>(realIndex) + m_NPCIndexOffset), count);
  const auto& npc = m_AllNpcInfos[i];
  if (auto icon = Part<uikit::UISprite>(item, "IconBG")) icon->set_spriteName(npc.m_NpcResName);
  SetLabel(item, "Name", npc.m_name);
  SetLabel(item, "ID", std::to_string(npc.m_id));
  OnTap(item, [this](engine::GameObject* go) { SpiteOnClick(go); });
  // The row's object name carries the model to load, which SpiteOnClick reads back. Rows are
  // reused, so it has to be renewed with every fill.
  item->set_name(npc.m_NpcResName);
  // A single NPC would make count - 1 zero, hence the check before dividing.
  if (m_UIScrollBar) m_UIScrollBar->set_value(count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f);
}

void QVNpcCheck::SpiteOnClick(engine::GameObject* item) {
  if (!item) return;
  // The order matters: ShowModel refreshes the clip names and their number, then the old buttons
  // go, then the new ones are made from that number. CreateSkillBth only adds, so without the
  // delete the last model's buttons would stay.
  ShowModel(item->name());
  if (QVNpcAnimationMgr* bar = QVNpcAnimationMgr::ShareInstance()) {
    bar->DeleteSkillBth();
    bar->CreateSkillBth(m_CurrentAnimationNumbers);
  }
}

void QVNpcCheck::OnCLickDown() {
  m_RotateIsPress = true;
  m_MouseDown = true;
}

void QVNpcCheck::OnCLickUp() {
  m_RotateIsPress = false;
  m_MouseDown = false;
}

void QVNpcCheck::CloseDisplayBox() { HideBox(m_DisplayBox.Get()); }

void QVNpcCheck::ScrollBarOnClidckUp() {
  engine::Debug::Trace("抬起 抬起 抬起");
  const float value = m_UIScrollBar ? m_UIScrollBar->value() : 0.0f;
  const size_t count = m_AllNpcInfos.size();
  // With 101 NPCs and the bar at 0.5 the offset is -50. An empty table gives 0 instead of wrapping
  // below zero in the unsigned subtraction.
  m_NPCIndexOffset = -static_cast<int32_t>(value * static_cast<float>(count > 0 ? count - 1 : 0));
  Rebuild();
}

int32_t QVNpcCheck::NPCIDConvertOffset(int32_t npcId) {
  const size_t count = m_AllNpcInfos.size();
  for (size_t i = 0; i < count; ++i) {
    if (m_AllNpcInfos[i].m_id != npcId) continue;
    // The offset and the bar are both set one past the NPC found; CheckButtonOnclick then works
    // the final offset out from the bar's value.
    m_NPCIndexOffset = -static_cast<int32_t>(i + 1);
    if (m_UIScrollBar) m_UIScrollBar->set_value(static_cast<float>(i + 1) / static_cast<float>(count));
    m_IsFind = true;
    return m_NPCIndexOffset;
  }
  m_IsFind = false;
  return m_NPCIndexOffset;
}

void QVNpcCheck::CheckButtonOnclick() {
  int32_t id = 0;
  if (!qv_browsers::ReadWholeNumber(m_CheckInput ? m_CheckInput->value() : std::string(), id))
    return ShowMessage(kWrongId);
  if (id != 0)
    NPCIDConvertOffset(id);
  else
    m_NPCIndexOffset = 0;
  if (!m_IsFind) return ShowMessage(kNoNpc);
  // For an NPC just found this replaces the offset of the search. At index 49 of 100 the bar was
  // set to 50 / 100 = 0.5, and 0.5 * 99 = 49.5 is cut to 49, the NPC's own index. Changing the
  // formula on one side only would land on a neighbour.
  const float value = m_UIScrollBar ? m_UIScrollBar->value() : 0.0f;
  const size_t count = m_AllNpcInfos.size();
  m_NPCIndexOffset = -static_cast<int32_t>(value * static_cast<float>(count > 0 ? count - 1 : 0));
  Rebuild();
}

void QVNpcCheck::Rebuild() {
  // The content object is spelt "UIWrapContent" in this template and "UIWarpContent" in the item
  // window's; each name has to match its own template.
  uikit::UIWrapContent* wrap = FreshList(m_NewUIWarpContent.Get(), m_UIWarpcontentParent.Get(), {}, "UIWrapContent");
  if (!wrap) return engine::Debug::LogError("QVNpcCheck: no list template with \"UIWrapContent\"");
  m_UIWarpContent = wrap;
  // The lowest index is minus the count, one step past the last NPC, so the list ends on the NPC
  // it began with.
  StartList(wrap, -static_cast<int>(m_AllNpcInfos.size()), [this](engine::GameObject* item, int index, int realIndex) {
    OnUpdateItem(item, index, realIndex);
  });
}

void QVNpcCheck::ShowMessage(const std::string& text) { ShowBoxMessage(this, m_DisplayBox.Get(), text); }

// ---- NPC animation bar ----

void QVNpcAnimationMgr::Awake() {
  m_Instance = this;
  m_Grid = Part<uikit::UIGrid>(gameObject(), "Grid");
  m_SkillBth = gameObject()->Find("SkillBth");
}

void QVNpcAnimationMgr::Start() {
  // Copied before the call below, whose argument is read before CreateSkillBth makes a copy of its
  // own.
  CopyNpcAnimations();
  CreateSkillBth(m_CurrenNPCAniNumbers);
}

void QVNpcAnimationMgr::OnDestroy() {
  if (m_Instance == this) m_Instance = nullptr;
}

void QVNpcAnimationMgr::CopyNpcAnimations() {
  // Without an NPC window the names and the number keep their last values.
  if (QVNpcCheck* npc = QVNpcCheck::ShareInstance()) {
    m_CurrentNPCAniName = npc->GetCurrentAnimationAllName();
    m_CurrenNPCAniNumbers = npc->GetCurrentAnimationNumbers();
  }
}

void QVNpcAnimationMgr::CreateSkillBth(int32_t count) {
  // The window may have changed its model since the last copy. The loop is then bounded by both
  // the count passed in and the names held, so a count that is too high cannot read past the list.
  CopyNpcAnimations();
  if (!m_Grid || !m_SkillBth) return;
  m_Grid->set_enabled(true);
  for (int32_t k = 0; k < count && k < static_cast<int32_t>(m_CurrentNPCAniName.size()); ++k) {
    engine::GameObject* b = engine::Instantiate(m_SkillBth.Get(), m_Grid->gameObject());
    b->SetActive(true);
    b->transform().localPosition = {};
    b->transform().localScale = engine::Vector3::one();
    SetLabel(b, "Skill/SkillName", m_CurrentNPCAniName[static_cast<size_t>(k)]);
    OnTap(b->FindChild("Skill"), [this](engine::GameObject* go) { AnimationOnClick(go); });
  }
  // The grid places its children once, after the last button has been added.
  m_Grid->Reposition();
}

void QVNpcAnimationMgr::DeleteSkillBth() {
  // Empties the grid completely, so the button template must not be kept inside it.
  if (m_Grid) DestroyChildren(m_Grid->gameObject());
}

void QVNpcAnimationMgr::AnimationOnClick(engine::GameObject* button) {
  // The tap arrives on the "Skill" node, so the label is looked up directly beneath it and not as
  // "Skill/SkillName". Its text is used as the clip name and must therefore stay exactly as
  // written by CreateSkillBth.
  auto name = Part<uikit::UILabel>(button, "SkillName");
  QVNpcCheck* npc = QVNpcCheck::ShareInstance();
  auto* anim = npc && npc->GetCurrentObj() ? npc->GetCurrentObj()->GetComponent<QVAnimation>() : nullptr;
  if (name && anim) anim->CrossFade(name->text(), 0.3f);
}

// ---- trainer model browser ----

QVMainHeroChecker* QVMainHeroChecker::Create() {
  return OpenBrowser<QVMainHeroChecker>(kAsset, qv_browsers::kHeroBrowserWindowId, "QVMainHeroChecker");
}

void QVMainHeroChecker::Awake() {
  m_Instance = this;
  engine::GameObject* r = gameObject();
  m_AvatarNode = r->Find("AvatarNode");
  m_AnimationBth = r->Find("AnimationBth");
  m_AnimationBthGrid = Part<uikit::UIGrid>(r, "AnimationBthGrid");
  // The left and right buttons step through the models in this order, wrapping at both ends.
  for (const char* who : {"Male_001", "Female_001", "Male_002", "Female_002", "Male_003", "Female_003", "Male_004",
                          "Female_004"})
    m_CharacterModelList.push_back(std::string("VX_Hero_") + who);
  OnTap(r->FindChild("LeftBtn"), [this](engine::GameObject*) { LeftOnClick(); });
  OnTap(r->FindChild("RightBtn"), [this](engine::GameObject*) { RightOnClick(); });
  BindTurnControl(
      r->FindChild("TurnBox"), [this](bool down) { down ? OnCLickDown() : OnCLickUp(); },
      [this](float dx) {
        if (m_RotateIsPress && m_MouseDown && m_CurrentAvatar) TurnModel(m_CurrentAvatar->gameObject(), dx, m_Speed);
      });
  // Each step feeds the next: the model supplies the clip names, and those become the buttons.
  CreatCurentAvatar(m_CurrentIndex);
  UpdateCurrentAnimationAllNameAndNumber();
  SetCurrentAnimation();
}

void QVMainHeroChecker::OnDestroy() {
  if (m_Instance == this) m_Instance = nullptr;
}

// An index outside the list or a name without a model returns early and leaves m_CurrentAvatar as
// it was, so a caller that replaces a model must destroy and reset the old one first, as Step
// does.
void QVMainHeroChecker::CreatCurentAvatar(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(m_CharacterModelList.size())) return;
  const std::string& name = m_CharacterModelList[static_cast<size_t>(index)];
  QVEntityAppearence* avatar = QVEntityAppearence::CreateAppearence(name);
  if (!avatar) return engine::Debug::LogWarning("QVMainHeroChecker: no trainer model \"" + name + "\"");
  engine::GameObject* go = avatar->gameObject();
  if (m_AvatarNode) go->SetParent(m_AvatarNode.Get(), false);
  go->transform().localPosition = {};
  // Set after the model joins its node, so position and scale are relative to that node.
  go->transform().localScale = {kModelScale, kModelScale, kModelScale};
  m_CurrentAvatar = avatar;
}

void QVMainHeroChecker::UpdateCurrentAnimationAllNameAndNumber() {
  m_CurrentAnimationAllName = ClipNames(m_CurrentAvatar ? m_CurrentAvatar->gameObject() : nullptr);
  m_CurrentAnimationNumbers = static_cast<int32_t>(m_CurrentAnimationAllName.size());
}

void QVMainHeroChecker::SetCurrentAnimation() {
  if (!m_AnimationBthGrid || !m_AnimationBth) return;
  // The buttons of the last model go first; the template m_AnimationBth must therefore sit outside
  // the grid.
  DestroyChildren(m_AnimationBthGrid->gameObject());
  for (const std::string& clip : m_CurrentAnimationAllName) {
    engine::GameObject* b = engine::Instantiate(m_AnimationBth.Get(), m_AnimationBthGrid->gameObject());
    b->SetActive(true);
    b->transform().localPosition = {};
    b->transform().localScale = engine::Vector3::one();
    SetLabel(b, "Label", clip);
    // The whole button takes the tap here, so AnimationBthOnClick finds the label directly under
    // it.
    OnTap(b, [this](engine::GameObject* go) { AnimationBthOnClick(go); });
  }
  m_AnimationBthGrid->set_enabled(true);
  m_AnimationBthGrid->Reposition();
}

// Moves to a neighbouring model and rebuilds its buttons. With eight names, -1 from index 0 goes
// to 7 and +1 from 7 goes to 0. If the new model cannot be made, the names come out empty and the
// grid is left without buttons.
void QVMainHeroChecker::Step(int32_t by) {
  if (m_CurrentAvatar) engine::DestroyImmediate(m_CurrentAvatar->gameObject());
  m_CurrentAvatar.Reset();
  m_CurrentIndex += by;
  engine::Debug::Trace("m_CurrentIndex:" + std::to_string(m_CurrentIndex));
  const int32_t count = static_cast<int32_t>(m_CharacterModelList.size());
  // Wrapped before the model is made, because CreatCurentAvatar ignores an index outside the list.
  if (m_CurrentIndex < 0) m_CurrentIndex = count - 1;
  if (m_CurrentIndex >= count) m_CurrentIndex = 0;
  CreatCurentAvatar(m_CurrentIndex);
  UpdateCurrentAnimationAllNameAndNumber();
  SetCurrentAnimation();
}

void QVMainHeroChecker::LeftOnClick() { Step(-1); }

void QVMainHeroChecker::RightOnClick() { Step(1); }

void QVMainHeroChecker::AnimationBthOnClick(engine::GameObject* button) {
  auto label = Part<uikit::UILabel>(button, "Label");
  QVAnimation* anim = m_CurrentAvatar ? m_CurrentAvatar->PlayerAnimation() : nullptr;
  // The label's text is the clip name; nothing happens when there is no model or it has no
  // animation.
  if (label && anim) anim->CrossFade(label->text(), 0.3f);
}

void QVMainHeroChecker::OnCLickDown() {
  // The drag handler asks for both flags, so they are changed together here and on release.
  m_RotateIsPress = true;
  m_MouseDown = true;
}

void QVMainHeroChecker::OnCLickUp() {
  m_RotateIsPress = false;
  m_MouseDown = false;
}

#endif  // QV_DEVELOPER_TOOLS
