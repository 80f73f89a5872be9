#include "client/items_ui/runes/endeavor_widgets.h"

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

engine::GameObject* Child(engine::GameObject* root, const std::string& path) { return root ? root->Find(path) : nullptr; }

LabelHandle Label(engine::GameObject* root, const std::string& path) {
  engine::GameObject* go = Child(root, path);
  return go ? LabelHandle(go->GetComponent<uikit::UILabel>()) : LabelHandle();
}

void Show(const GoHandle& go, bool shown) {
  if (go) go->SetActive(shown);
}

void SetText(const LabelHandle& label, const std::string& text) {
  if (label) label->set_text(text);
}

void Click(engine::GameObject* go, std::function<void()> fn) { qvui::OnClick(go, std::move(fn)); }

void DestroyChildren(engine::GameObject* go) {
  if (!go) return;
  // Hidden now, destroyed at the end of the frame: a click may be running in one of them.
  // Taken out of the parent too, so a lookup by path finds the new ones.
  const std::vector<engine::GameObject*> old = go->children();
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

void CloseNow(engine::GameObject* go) {
  if (!go) return;
  go->SetActive(false);
  engine::Destroy(go);
}

engine::GameObject* CloneUnder(engine::GameObject* tpl, engine::GameObject* parent) {
  if (!tpl) return nullptr;
  engine::GameObject* go = engine::Instantiate(tpl, parent);
  if (!go) return nullptr;
  go->transform().localScale = engine::Vector3::one();
  go->SetActive(true);
  return go;
}

float ContentHeight(engine::GameObject* root) {
  if (!root) return 0;
  bool any = false;
  uikit::Bounds all;
  for (uikit::UIWidget* w : root->GetComponentsInChildren<uikit::UIWidget>(false)) {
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

class RoutineHost : public engine::Component {};

}  // namespace

void RunLater(const char* name, float seconds, std::function<void()> fn) {
  engine::Component* host = QVAppManager::v_Instance;
  static engine::Handle<engine::GameObject> standIn;
  if (!host) {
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
  if (auto* view = go ? go->GetComponent<QVEndlessScrollView>() : nullptr) view->Refresh(info.m_maxSubItem, 0, true);
  return go;
}

std::string Frame() { return "[" + std::to_string(engine::Time::frameCount()) + "]"; }

}  // namespace endeavor_ui

using namespace endeavor_ui;

// ---- UIBtn ----

UIBtn::UIBtn(engine::GameObject* root, enUIBtnType type, Callback onNormal, Callback onBack)
    : m_SelfObj(root), m_BtnType(type), m_OnClickNormal(std::move(onNormal)), m_OnClickBack(std::move(onBack)) {
  m_NormalBtn = Child(root, "btn_normal");
  m_NormalSelect = Child(root, "btn_normal/selected");
  m_BackBtn = Child(root, "btn_back");
  Click(m_NormalBtn.Get(), [this] {
    if (m_OnClickNormal) m_OnClickNormal(m_BtnType);
  });
  Click(m_BackBtn.Get(), [this] {
    if (m_OnClickBack) m_OnClickBack(m_BtnType);
  });
}

void UIBtn::F_SetBtn(enUIBtnState state) {
  m_BtnState = state;
  switch (state) {
    case enUIBtnState::NormalSelect:
      Show(m_NormalBtn, true), Show(m_NormalSelect, true), Show(m_BackBtn, false);
      break;
    case enUIBtnState::NormalNull:
      Show(m_NormalBtn, true), Show(m_NormalSelect, false), Show(m_BackBtn, false);
      break;
    case enUIBtnState::Back:
      Show(m_NormalBtn, false), Show(m_NormalSelect, false), Show(m_BackBtn, true);
      break;
  }
}

void UIBtn::F_SetVisible(bool visible) { Show(m_SelfObj, visible); }

// ---- UIDropDownMenu ----

std::unique_ptr<UIDropDownMenu> UIDropDownMenu::F_CreateDropDownMenu(UIDropDownMenuMode mode) {
  engine::GameObject* go = Spawn("Endeavor/UIDropDownMenu", mode.v_Parent);
  if (!go) return nullptr;
  auto menu = std::make_unique<UIDropDownMenu>(go);
  menu->SetMode(std::move(mode));
  return menu;
}

UIDropDownMenu::UIDropDownMenu(engine::GameObject* root) : m_SelfTrans(root) {
  m_CurrentBtnObj = Child(root, "SortBtn");
  m_CurrentLabel = Label(root, "SortBtn/Label");
  m_SortTable.m_SelfObj = Child(root, "SortList");
  if (engine::GameObject* t = Child(root, "SortList/Table")) m_SortTable.m_Table = t->GetComponent<uikit::UITable>();
  if (engine::GameObject* bg = Child(root, "SortList/BG")) m_SortTable.m_BG = bg->GetComponent<uikit::UISprite>();
  m_SortTable.m_ItemObj = Child(root, "SortList/Item");
  Click(Child(root, "SortBtn/BG"), [this] { Open(); });
  Click(Child(root, "SortList/Close"), [this] { Close(); });
}

void UIDropDownMenu::SetMode(UIDropDownMenuMode mode) {
  m_Mode = std::move(mode);
  if (!m_SelfTrans) return;
  if (m_Mode.v_Parent && m_SelfTrans->parent() != m_Mode.v_Parent) m_SelfTrans->SetParent(m_Mode.v_Parent);
  m_SelfTrans->transform().localScale = engine::Vector3::one();
  m_SelfTrans->transform().localPosition = m_Mode.v_Pos;
  engine::GameObject* table = m_SortTable.m_Table ? m_SortTable.m_Table->gameObject() : nullptr;
  DestroyChildren(table);
  Show(m_SortTable.m_SelfObj, true);  // laid out shown, hidden after
  for (const auto& [text, action] : m_Mode.v_OnClickCallback) {
    engine::GameObject* row = CloneUnder(m_SortTable.m_ItemObj.Get(), table);
    if (!row) continue;
    SetText(Label(row, "Label"), text);
    Click(Child(row, "Icon"), [this, t = text] { Select(t); });
  }
  if (m_SortTable.m_Table) m_SortTable.m_Table->Reposition();
  if (m_SortTable.m_BG) m_SortTable.m_BG->height = static_cast<int>(ContentHeight(table)) + 26;
  Show(m_SortTable.m_SelfObj, false);
  if (!m_Mode.v_OnClickCallback.empty()) SetText(m_CurrentLabel, m_Mode.v_OnClickCallback.front().first);
}

void UIDropDownMenu::Open() {
  Show(m_CurrentBtnObj, false);
  Show(m_SortTable.m_SelfObj, true);
}

void UIDropDownMenu::Close() {
  Show(m_SortTable.m_SelfObj, false);
  Show(m_CurrentBtnObj, true);
}

void UIDropDownMenu::Select(const std::string& text) {
  SetText(m_CurrentLabel, text);
  Close();
  for (const auto& [key, action] : m_Mode.v_OnClickCallback) {
    if (key != text) continue;
    if (action) action();
    break;
  }
}

void UIDropDownMenu::F_SetVisible(bool visible) { Show(m_SelfTrans, visible); }

// ---- UIPropertyItem ----

UIPropertyItem::UIPropertyItem(engine::GameObject* root) : m_SelfObj(root) {
  m_CurrentLabel = Label(root, "cur_value");
  m_NextLabel = Label(root, "next_value");
  m_Name = Label(root, "name");
}

void UIPropertyItem::F_SetMode(const LocalDataProto::QVLocalRunesProperty& current,
                               const LocalDataProto::QVLocalRunesProperty* next) {
  SetText(m_Name, EndeavorItemMode::F_GetAttributeTypeName(current.m_attributeType));
  SetText(m_CurrentLabel, EndeavorItemMode::F_GetPropertyNum(current));
  SetText(m_NextLabel, next ? EndeavorItemMode::F_GetPropertyNum(*next) : "");
  F_SetVisible(true);
}

void UIPropertyItem::F_SetVisible(bool visible) { Show(m_SelfObj, visible); }

// ---- UIEndeavorItem ----

void UIEndeavorItem::Awake() {
  engine::GameObject* r = gameObject();
  auto sprite = [&](const char* path) {
    engine::GameObject* go = Child(r, path);
    return go ? engine::Handle<uikit::UISprite>(go->GetComponent<uikit::UISprite>()) : engine::Handle<uikit::UISprite>();
  };
  item_img = sprite("adds_img");
  item_Mark = sprite("Mark");
  item_bg = sprite("bg");
  btn_item = Child(r, "bg");
  item_frame = Child(r, "frame");
  stars.clear();
  for (int n = 1; n <= 6; ++n) stars.emplace_back(Child(r, "starGrid/star" + std::to_string(n)));
  item_count = Label(r, "count");
  if (engine::GameObject* g = Child(r, "starGrid")) m_StarGrid = g->GetComponent<uikit::UIGrid>();
  m_SelectStateObj = Child(r, "Select");
  m_Select2 = Child(r, "Select2");
  Click(btn_item.Get(), [this] { OnBtnItem(); });
}

UIEndeavorItem* UIEndeavorItem::F_Create(engine::GameObject* parent, const EndeavorItemModePtr& mode,
                                         EndeavorCallback onClick) {
  engine::GameObject* go = Spawn(kAsset, parent);
  if (!go) return nullptr;
  auto* item = go->GetComponent<UIEndeavorItem>();
  if (!item) item = go->AddComponent<UIEndeavorItem>();
  item->F_SetMode(mode, std::move(onClick));
  return item;
}

void UIEndeavorItem::F_SetMode(const EndeavorItemModePtr& mode, EndeavorCallback onClick) {
  m_Data = mode;
  if (!mode) return;
  SetStar(mode->v_StarNum);
  SetLevel(mode->v_Level);
  if (!mode->v_Icon.empty()) SetIconImg(mode->v_Icon);
  int32_t quality = mode->v_LocalItem ? mode->v_LocalItem->m_qulity : (mode->v_StarNum >= 6 ? 6 : mode->v_StarNum + 1);
  if (item_bg) item_bg->set_spriteName(QVItemDataMgr::GetQualityFrameSprite(quality));
  m_OnClick = std::move(onClick);
}

void UIEndeavorItem::SetStar(int32_t count) {
  for (size_t i = 0; i < stars.size(); ++i) Show(stars[i], static_cast<int32_t>(i) < count);
  if (m_StarGrid) m_StarGrid->Reposition();
}

void UIEndeavorItem::SetLevel(int32_t level) { SetText(item_count, "+" + std::to_string(level)); }

void UIEndeavorItem::F_HideLevel(bool isHide) {
  if (item_count) item_count->gameObject()->SetActive(isHide);
}

void UIEndeavorItem::SetIconImg(const std::string& name) {
  if (!item_img) return;
  if (m_Data && m_Data->v_LocalItem)
    item_img->set_atlas(QVAtlasResMgr::SharedInstance()->GetItemAtlas(*m_Data->v_LocalItem));
  item_img->set_spriteName(name);
  item_img->MakePixelPerfect();
  item_img->transform().localScale = {0.6f, 0.6f, 1};
}

void UIEndeavorItem::F_SetWearState() {
  if (item_img) item_img->transform().localScale = {0.9f, 0.9f, 1};
}

void UIEndeavorItem::F_SetPosition(float x, float y, float z) { transform().localPosition = {x, y, z}; }

void UIEndeavorItem::F_SetClickVislble(bool enabled) {
  if (btn_item)
    if (auto* c = btn_item->GetComponent<uikit::BoxCollider>()) c->set_enabled(enabled);
}

void UIEndeavorItem::F_SetMarkVisible(bool show) {
  if (item_Mark) item_Mark->gameObject()->SetActive(show);
}

void UIEndeavorItem::F_SetSelect2(bool show) { Show(m_Select2, show); }

void UIEndeavorItem::F_SetSelectState(bool selected) {
  Show(m_SelectStateObj, selected);
  if (m_Data) m_Data->v_SelectStrength = selected;
}

void UIEndeavorItem::OnBtnItem() {
  if (m_OnClick) {
    EndeavorCallback cb = m_OnClick;  // may rebuild this cell
    cb(m_Data);
  }
}

// ---- label pairs ----

UIRuneAddsDescItem::UIRuneAddsDescItem(engine::GameObject* root) : v_self(root) {
  m_addsName = Label(root, "Name");
  m_addsValue = Label(root, "Value");
}

void UIRuneAddsDescItem::F_SetData(const std::string& name, const std::string& value) {
  SetText(m_addsName, name);
  SetText(m_addsValue, value);
}

void UIRuneAddsDescItem::F_SetVisible(bool visible) { Show(v_self, visible); }

UIRuneSuitDescItem::UIRuneSuitDescItem(engine::GameObject* root) {
  m_Name = Label(root, "Name");
  m_Value = Label(root, "Value");
}

void UIRuneSuitDescItem::F_SetData(const std::string& name, const std::string& value) {
  SetText(m_Name, name);
  SetText(m_Value, value);
}
