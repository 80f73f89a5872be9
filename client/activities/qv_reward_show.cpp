/*
 * Builds the reward preview panel and fills it according to how many items it is given.
 * CreatWindow instantiates the asset, makes sure the component is on it and calls SetLocalData at
 * once. More than one item goes into the grid of a scroll view, a single item to a fixed anchor
 * with its name. Both ways end in Fill, which sets the picture and the count, and the close button
 * destroys the panel.
 */
#include "client/activities/qv_reward_show.h"

#include "client/ui/qv_widget_paths.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_layout.h"

namespace {

using GO = engine::GameObject;
constexpr const char* kItemIcon = "Windows/QVItemIcon";

// Scales and fills one icon; the count shows only where the slot made its icon set.
void Fill(GO* icon, const protocol::ItemMsg& item) {
  icon->transform().localScale = {0.9f, 0.9f, 1};
  auto* slot = icon->GetComponent<QVRegnRun>();
  if (!slot) return engine::Debug::LogWarning("qvReWardShow: the icon template has no item slot");
  slot->Create(item.itemId);
  if (slot->GetIconSetCS()) qvui::SetText(icon, "UIItemIconSet(Clone)/AmountLabel", std::to_string(item.itemCount));
}

}  // namespace

qvReWardShow* qvReWardShow::CreatWindow(GO* parent, const std::vector<protocol::ItemMsg>& itemList) {
  GO* go = QVUISystem::GetResourcesObj(kAsset, parent);
  if (!go) {
    engine::Debug::LogError("qvReWardShow: missing asset \"" + std::string(kAsset) + "\"");
    return nullptr;
  }
  go->set_name("qvReWardShow");
  go->transform().localPosition = {0, 0, 0};
  auto* show = go->GetComponent<qvReWardShow>();
  if (!show) show = go->AddComponent<qvReWardShow>();
  show->SetLocalData(itemList);
  return show;
}

void qvReWardShow::Awake() {
  qvui::LoadPicture(qvui::TextureAt(gameObject(), "BgTexture"), m_bgName);
  qvui::LoadPicture(qvui::TextureAt(gameObject(), "BgTexture_"), m_bgName_);
}

void qvReWardShow::Start() {
  qvui::OnClick(qvui::At(gameObject(), "CloseBtn"), [this](GO*) { OnClickCloseBtn(); });
}

void qvReWardShow::OnClickCloseBtn() { engine::Destroy(gameObject()); }

// The map holds what AddScrollView created, so the view goes with the panel. With a single item
// nothing is put into it here.
void qvReWardShow::OnDestroy() { qvui::DestroyAll(m_DicObjIcon); }

void qvReWardShow::SetLocalData(const std::vector<protocol::ItemMsg>& itemList) {
  if (itemList.size() > 1) {
    // AddScrollView puts its objects into m_DicObjIcon, and the view is then looked up under key
    // 0. Without that entry there is no grid to fill, so the method ends with no icons made.
    QVUISystem::Instance()->AddScrollView(1, qvui::At(gameObject(), "Body"), {0, -16, 0}, {0, 9, 700, 308},
                                          {0, 120, 0}, 5, 100, 110, m_DicObjIcon);
    auto view = m_DicObjIcon.find(0);
    if (view == m_DicObjIcon.end() || !view->second) return;
    if (auto* panel = view->second->GetComponent<uikit::UIPanel>()) panel->depth = 162;
    GO* grid = view->second->FindChild("Grid");
    for (const protocol::ItemMsg& item : itemList)
      if (GO* icon = grid ? QVUISystem::GetResourcesObj(kItemIcon, grid) : nullptr) Fill(icon, item);
    // Comes after the loop because Reposition places the icons the grid holds at that moment:
    // seven items become a line of five and a line of two.
    if (auto* layout = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) layout->Reposition();
    return;
  }
  // Reached with one item or none. An empty list gives the loop no pass, and the panel shows no
  // icon.
  GO* anchor = qvui::At(gameObject(), "ItemTran");
  for (const protocol::ItemMsg& item : itemList) {
    GO* icon = anchor ? QVUISystem::GetResourcesObj(kItemIcon, anchor) : nullptr;
    if (!icon) return;
    if (!QVItemDataMgr::GetLocalItemInfo(item.itemId)) {
      engine::Debug::LogWarning("qvReWardShow: item " + std::to_string(item.itemId) + " is not in the catalogue");
      return;
    }
    qvui::SetText(icon, "ReWardName", QVItemDataMgr::GetItemNameByQuality(item.itemId));
    qvui::Show(icon, "ReWardName", true);
    Fill(icon, item);
  }
}
