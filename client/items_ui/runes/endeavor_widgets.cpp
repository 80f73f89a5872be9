/*
 * Supplies the pieces that rune views are built from: helpers that spawn, clone and clear objects,
 * a delayed call, and small wrappers around buttons, a drop-down menu, text rows and the rune
 * cell. The wrappers find their child objects by path at construction or in Awake, and later calls
 * push values into them. Clicks travel back through stored callbacks. Many click closures hold
 * `this`, so a wrapper has to stay at its address for as long as its objects can be clicked.
 * UIEndeavorItem shares the rune object with its caller, and selecting a cell writes into that
 * object.
 */
#include "client/items_ui/runes/endeavor_widgets.h"

#include <functional>
#include <string>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_atlas_res_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace endeavor_ui {

void DestroyChildren(engine::GameObject* go) {
  if (!go) return;
  // Hidden now, destroyed at the end of the frame: a click may be running in one of them.
  // Taken out of the parent too, so a lookup by path finds the new ones.
  const std::vector<engine::GameObject*> old = go->children();
  // Walks the copy, because SetParent takes each child out of the parent's own list during the
  // loop.
  for (engine::GameObject* c : old) {
    c->SetActive(false);
    c->SetParent(nullptr, false);
    engine::Destroy(c);
  }
}

engine::GameObject* Spawn(const std::string& asset, engine::GameObject* parent) {
  qvui::RegisterLayoutKinds();
  return items_ui::InstantiateUnder(asset.c_str(), parent);
}

// Copies a template row. The clone is switched on explicitly, so the template itself can stay
// hidden in the layout, and its scale becomes one whatever the template had. Gives null when there
// is no template or the copy fails.
engine::GameObject* CloneUnder(engine::GameObject* tpl, engine::GameObject* parent) {
  if (!tpl) return nullptr;
  engine::GameObject* go = engine::Instantiate(tpl, parent);
  if (!go) return nullptr;
  go->transform().localScale = engine::Vector3::one();
  go->SetActive(true);
  return go;
}

// Height of the box around the active widgets under `root`, measured on their world bounds, or 0
// when there are none. Widgets that span 0 to 30 and 30 to 70 give 70.
float ContentHeight(engine::GameObject* root) {
  if (!root) return 0;
  bool any = false;
  uikit::Bounds all;
  for (uikit::UIWidget* w : root->GetComponentsInChildren<uikit::UIWidget>(false)) {
    // The first widget sets the box; growing a default-built one could take in space that belongs
    // to no widget.
    if (!any) {
      all = w->worldBounds();
      any = true;
    } else {
      all.Encapsulate(w->worldBounds());
    }
  }
  return any ? all.height() : 0;
}

namespace {

// Adds nothing to Component; RunLater needs some component on which to start a coroutine.
class RoutineHost : public engine::Component {};

}  // namespace

void RunLater(const char* name, float seconds, std::function<void()> fn) {
  engine::Component* host = QVAppManager::v_Instance;
  static engine::Handle<engine::GameObject> standIn;
  if (!host) {
    // Created on first need and shared by later calls for as long as the handle holds it.
    if (!standIn) {
      standIn = engine::GameObject::Create("EndeavorRoutines");
      engine::DontDestroyOnLoad(standIn.Get());
      standIn->AddComponent<RoutineHost>();
    }
    host = standIn->GetComponent<RoutineHost>();
  }
  host->StartCoroutine(name, qvui::After(seconds, std::move(fn)));
}

engine::GameObject* MakeList(const QVEndlessScrollView::Info& info, engine::GameObject* parent, engine::Vector3 pos) {
  engine::GameObject* go = QVEndlessScrollView::Create(info, parent, pos, engine::Vector3::one());
  // Refreshes at once with the full item count from `info`. A failed creation skips this and comes
  // back to the caller as null.
  if (auto* view = go ? go->GetComponent<QVEndlessScrollView>() : nullptr) view->Refresh(info.m_maxSubItem, 0, true);
  return go;
}

std::string Frame() { return "[" + std::to_string(engine::Time::frameCount()) + "]"; }

}  // namespace endeavor_ui

using namespace endeavor_ui;

// ---- UIBtn ----

UIBtn::UIBtn(engine::GameObject* root, enUIBtnType type, Callback onNormal, Callback onBack)
    : m_SelfObj(root), m_BtnType(type), m_OnClickNormal(std::move(onNormal)), m_OnClickBack(std::move(onBack)) {
  m_NormalBtn = qvui::At(root, "btn_normal");
  m_NormalSelect = qvui::At(root, "btn_normal/selected");
  m_BackBtn = qvui::At(root, "btn_back");
  // Both closures read the callback and m_BtnType through `this` at click time, so a UIBtn must
  // not be copied or moved once it is built.
  qvui::OnClick(m_NormalBtn.Get(), [this] {
    if (m_OnClickNormal) m_OnClickNormal(m_BtnType);
  });
  qvui::OnClick(m_BackBtn.Get(), [this] {
    if (m_OnClickBack) m_OnClickBack(m_BtnType);
  });
}

// The normal and back buttons exclude each other. The selected mark is a child of the normal
// button, so it can be seen only while that button shows.
void UIBtn::F_SetBtn(enUIBtnState state) {
  m_BtnState = state;
  switch (state) {
    case enUIBtnState::NormalSelect:
      qvui::Show(m_NormalBtn, true), qvui::Show(m_NormalSelect, true), qvui::Show(m_BackBtn, false);
      break;
    case enUIBtnState::NormalNull:
      qvui::Show(m_NormalBtn, true), qvui::Show(m_NormalSelect, false), qvui::Show(m_BackBtn, false);
      break;
    case enUIBtnState::Back:
      qvui::Show(m_NormalBtn, false), qvui::Show(m_NormalSelect, false), qvui::Show(m_BackBtn, true);
      break;
  }
}

void UIBtn::F_SetVisible(bool visible) { qvui::Show(m_SelfObj, visible); }

// ---- UIDropDownMenu ----

std::unique_ptr<UIDropDownMenu> UIDropDownMenu::F_CreateDropDownMenu(UIDropDownMenuMode mode) {
  engine::GameObject* go = Spawn("Endeavor/UIDropDownMenu", mode.v_Parent);
  if (!go) return nullptr;
  // On the heap because the click closures hold the menu's address: the unique_ptr can change
  // hands without moving the menu.
  auto menu = std::make_unique<UIDropDownMenu>(go);
  menu->SetMode(std::move(mode));
  return menu;
}

UIDropDownMenu::UIDropDownMenu(engine::GameObject* root) : m_SelfTrans(root) {
  m_CurrentBtnObj = qvui::At(root, "SortBtn");
  m_CurrentLabel = qvui::Part<uikit::UILabel>(root, "SortBtn/Label");
  m_SortTable.m_SelfObj = qvui::At(root, "SortList");
  if (engine::GameObject* t = qvui::At(root, "SortList/Table")) m_SortTable.m_Table = t->GetComponent<uikit::UITable>();
  if (engine::GameObject* bg = qvui::At(root, "SortList/BG")) m_SortTable.m_BG = bg->GetComponent<uikit::UISprite>();
  m_SortTable.m_ItemObj = qvui::At(root, "SortList/Item");
  qvui::OnClick(qvui::At(root, "SortBtn/BG"), [this] { Open(); });
  qvui::OnClick(qvui::At(root, "SortList/Close"), [this] { Close(); });
}

namespace {

// One entry row of the open list: its text, and the icon that picks it.
class UIMenuItem {
 public:
  explicit UIMenuItem(engine::GameObject* row)
      : m_Label(qvui::Part<uikit::UILabel>(row, "Label")), m_Icon(qvui::At(row, "Icon")) {}
  // The closure takes its own copies of the name and the callback, since the UIMenuItem made in
  // SetMode is gone before a click can come.
  void F_SetMode(const std::string& btnName, std::function<void(const std::string&)> onClickBtn) {
    m_BtnName = btnName;
    qvui::SetText(m_Label, m_BtnName);
    qvui::OnClick(m_Icon, [name = m_BtnName, fn = std::move(onClickBtn)] { fn(name); });
  }

 private:
  engine::Handle<uikit::UILabel> m_Label;
  engine::GameObject* m_Icon;
  std::string m_BtnName;
};

}  // namespace

// Can be called again to replace the entries. Old rows are detached first, so they count neither
// in the layout nor in the height. The list is shown while it is measured because ContentHeight
// skips inactive widgets.
void UIDropDownMenu::SetMode(UIDropDownMenuMode mode) {
  m_Mode = std::move(mode);
  if (!m_SelfTrans) return;
  // The parent is settled before scale and position, since both are local to it.
  if (m_Mode.v_Parent && m_SelfTrans->parent() != m_Mode.v_Parent) m_SelfTrans->SetParent(m_Mode.v_Parent);
  m_SelfTrans->transform().localScale = engine::Vector3::one();
  m_SelfTrans->transform().localPosition = m_Mode.v_Pos;
  engine::GameObject* table = m_SortTable.m_Table ? m_SortTable.m_Table->gameObject() : nullptr;
  DestroyChildren(table);
  qvui::Show(m_SortTable.m_SelfObj, true);  // laid out shown, hidden after
  for (const auto& entry : m_Mode.v_OnClickCallback) {
    engine::GameObject* row = CloneUnder(m_SortTable.m_ItemObj.Get(), table);
    if (!row) continue;
    UIMenuItem(row).F_SetMode(entry.first, [this](const std::string& text) { Select(text); });
  }
  if (m_SortTable.m_Table) m_SortTable.m_Table->Reposition();
  // The fraction is cut before the margin is added: content of 120.7 gives 146, and an empty list
  // gives 26.
  if (m_SortTable.m_BG) m_SortTable.m_BG->height = static_cast<int>(ContentHeight(table)) + 26;
  qvui::Show(m_SortTable.m_SelfObj, false);
  // Shows the first entry as the current one without running its action. With no entries the label
  // keeps its text.
  if (!m_Mode.v_OnClickCallback.empty()) qvui::SetText(m_CurrentLabel, m_Mode.v_OnClickCallback.front().first);
}

// The button and the open list trade places; Close does the reverse.
void UIDropDownMenu::Open() {
  qvui::Show(m_CurrentBtnObj, false);
  qvui::Show(m_SortTable.m_SelfObj, true);
}

void UIDropDownMenu::Close() {
  qvui::Show(m_SortTable.m_SelfObj, false);
  qvui::Show(m_CurrentBtnObj, true);
}

// The list is closed before the action runs. Entries are matched by text, so if two share a text,
// picking either runs the action of the first.
void UIDropDownMenu::Select(const std::string& text) {
  qvui::SetText(m_CurrentLabel, text);
  Close();
  for (const auto& [key, action] : m_Mode.v_OnClickCallback) {
    if (key != text) continue;
    if (action) action();
    break;
  }
}

void UIDropDownMenu::F_SetVisible(bool visible) { qvui::Show(m_SelfTrans, visible); }

// ---- UIPropertyItem ----

UIPropertyItem::UIPropertyItem(engine::GameObject* root) : m_SelfObj(root) {
  m_CurrentLabel = qvui::Part<uikit::UILabel>(root, "cur_value");
  m_NextLabel = qvui::Part<uikit::UILabel>(root, "next_value");
  m_Name = qvui::Part<uikit::UILabel>(root, "name");
}

// A null `next` blanks the next value, which also clears text from an earlier fill. The row is
// shown at the end, so filling a hidden row is enough to reuse it.
void UIPropertyItem::F_SetMode(const LocalDataProto::QVLocalRunesProperty& current,
                               const LocalDataProto::QVLocalRunesProperty* next) {
  qvui::SetText(m_Name, EndeavorItemMode::F_GetAttributeTypeName(current.m_attributeType));
  qvui::SetText(m_CurrentLabel, EndeavorItemMode::F_GetPropertyNum(current));
  qvui::SetText(m_NextLabel, next ? EndeavorItemMode::F_GetPropertyNum(*next) : "");
  F_SetVisible(true);
}

void UIPropertyItem::F_SetVisible(bool visible) { qvui::Show(m_SelfObj, visible); }

// ---- UIEndeavorItem ----

void UIEndeavorItem::Awake() {
  engine::GameObject* r = gameObject();
  // Gives an empty handle when the path is missing, which is why the setters test their sprite
  // before use.
  auto sprite = [&](const char* path) {
    engine::GameObject* go = qvui::At(r, path);
    return go ? engine::Handle<uikit::UISprite>(go->GetComponent<uikit::UISprite>()) : engine::Handle<uikit::UISprite>();
  };
  item_img = sprite("adds_img");
  item_Mark = sprite("Mark");
  item_bg = sprite("bg");
  // The same object as item_bg: the background also takes the tap.
  btn_item = qvui::At(r, "bg");
  item_frame = qvui::At(r, "frame");
  // Emptied first so that a repeated run still ends with six entries. The names count from 1 and
  // the indices from 0, so star1 is stars[0].
  stars.clear();
  for (int n = 1; n <= 6; ++n) stars.emplace_back(qvui::At(r, "starGrid/star" + std::to_string(n)));
  item_count = qvui::Part<uikit::UILabel>(r, "count");
  if (engine::GameObject* g = qvui::At(r, "starGrid")) m_StarGrid = g->GetComponent<uikit::UIGrid>();
  m_SelectStateObj = qvui::At(r, "Select");
  m_Select2 = qvui::At(r, "Select2");
  qvui::OnClick(btn_item.Get(), [this] { OnBtnItem(); });
}

// Spawns a cell and fills it, or gives null when the asset cannot be spawned. The component
// belongs to its game object, so the caller must not delete the pointer.
UIEndeavorItem* UIEndeavorItem::F_Create(engine::GameObject* parent, const EndeavorItemModePtr& mode,
                                         EndeavorCallback onClick) {
  engine::GameObject* go = Spawn(kAsset, parent);
  if (!go) return nullptr;
  auto* item = go->GetComponent<UIEndeavorItem>();
  if (!item) item = go->AddComponent<UIEndeavorItem>();
  item->F_SetMode(mode, std::move(onClick));
  return item;
}

// Fills the cell from a rune and shares the object rather than copying it. A null mode clears
// m_Data and returns, leaving the picture and the click callback as they were.
void UIEndeavorItem::F_SetMode(const EndeavorItemModePtr& mode, EndeavorCallback onClick) {
  // Set before the icon, because SetIconImg chooses the atlas through m_Data.
  m_Data = mode;
  if (!mode) return;
  SetStar(mode->v_StarNum);
  SetLevel(mode->v_Level);
  if (!mode->v_Icon.empty()) SetIconImg(mode->v_Icon);
  // Without a table entry the quality is the star count plus one, capped at 6: 3 stars give 4,
  // while 5 and 6 stars both give 6.
  int32_t quality = mode->v_LocalItem ? mode->v_LocalItem->m_qulity : (mode->v_StarNum >= 6 ? 6 : mode->v_StarNum + 1);
  if (item_bg) item_bg->set_spriteName(QVItemDataMgr::GetQualityFrameSprite(quality));
  // The cell's tap area reads as the rune it shows, by the rune table's name.
  // A fuse target stands for no rune yet: it reads as its star count.
  if (mode->v_LocalItem && !mode->v_LocalItem->m_name.empty())
    qvui::SetText(qvui::LabelAt(gameObject(), "bg/Name"), mode->v_LocalItem->m_name);
  else if (!mode->v_LocalItem && mode->v_StarNum > 0)
    qvui::SetText(qvui::LabelAt(gameObject(), "bg/Name"),
                  uikit::Localization::Format("Rune_Star_Num", uikit::Localization::Get("NUM_" + std::to_string(mode->v_StarNum))));
  m_OnClick = std::move(onClick);
}

// A count of 4 shows indices 0 to 3; zero or less hides them all, and more than six shows all six.
// The grid is laid out again because the number of visible stars may have changed.
void UIEndeavorItem::SetStar(int32_t count) {
  for (size_t i = 0; i < stars.size(); ++i) qvui::Show(stars[i], static_cast<int32_t>(i) < count);
  if (m_StarGrid) m_StarGrid->Reposition();
}

void UIEndeavorItem::SetLevel(int32_t level) { qvui::SetText(item_count, "+" + std::to_string(level)); }

void UIEndeavorItem::F_HideLevel(bool isHide) {
  if (item_count) item_count->gameObject()->SetActive(isHide);
}

// The order matters: the atlas first, so the name is resolved in it, then the sprite, then its
// natural size, then the scale. An icon 100 wide ends up 60 wide. Without a table entry the atlas
// in place is kept.
void UIEndeavorItem::SetIconImg(const std::string& name) {
  if (!item_img) return;
  if (m_Data && m_Data->v_LocalItem)
    item_img->set_atlas(QVAtlasResMgr::SharedInstance()->GetItemAtlas(*m_Data->v_LocalItem));
  item_img->set_spriteName(name);
  item_img->MakePixelPerfect();
  item_img->transform().localScale = {0.6f, 0.6f, 1};
}

// Enlarges the icon for a worn position. Call it after F_SetMode, because setting an icon puts the
// scale back to 0.6.
void UIEndeavorItem::F_SetWearState() {
  if (item_img) item_img->transform().localScale = {0.9f, 0.9f, 1};
}

void UIEndeavorItem::F_SetPosition(float x, float y, float z) { transform().localPosition = {x, y, z}; }

// Switches the collider and not the object, so the cell stays visible while it ignores taps.
void UIEndeavorItem::F_SetClickVislble(bool enabled) {
  if (btn_item)
    if (auto* c = btn_item->GetComponent<uikit::BoxCollider>()) c->set_enabled(enabled);
}

void UIEndeavorItem::F_SetMarkVisible(bool show) {
  if (item_Mark) item_Mark->gameObject()->SetActive(show);
}

void UIEndeavorItem::F_SetSelect2(bool show) { qvui::Show(m_Select2, show); }

// Besides the highlight, the choice is written into the shared rune object, so other holders of
// that rune see it. F_SetSelect2 and F_SetMarkVisible change the picture alone.
void UIEndeavorItem::F_SetSelectState(bool selected) {
  qvui::Show(m_SelectStateObj, selected);
  if (m_Data) m_Data->v_SelectStrength = selected;
}

void UIEndeavorItem::OnBtnItem() {
  if (m_OnClick) {
    // The copy keeps the function alive while it runs, even if the call replaces m_OnClick through
    // F_SetMode.
    EndeavorCallback cb = m_OnClick;  // may rebuild this cell
    cb(m_Data);
  }
}

// ---- label pairs ----

UIRuneAddsDescItem::UIRuneAddsDescItem(engine::GameObject* root) : v_self(root) {
  m_addsName = qvui::Part<uikit::UILabel>(root, "Name");
  m_addsValue = qvui::Part<uikit::UILabel>(root, "Value");
}

void UIRuneAddsDescItem::F_SetData(const std::string& name, const std::string& value) {
  qvui::SetText(m_addsName, name);
  qvui::SetText(m_addsValue, value);
}

// Works on the root kept by the constructor, so name and value appear and vanish together.
void UIRuneAddsDescItem::F_SetVisible(bool visible) { qvui::Show(v_self, visible); }

// Stores the two labels but not the root, so hiding this pair is left to whoever holds the root.
UIRuneSuitDescItem::UIRuneSuitDescItem(engine::GameObject* root) {
  m_Name = qvui::Part<uikit::UILabel>(root, "Name");
  m_Value = qvui::Part<uikit::UILabel>(root, "Value");
}

void UIRuneSuitDescItem::F_SetData(const std::string& name, const std::string& value) {
  qvui::SetText(m_Name, name);
  qvui::SetText(m_Value, value);
}
