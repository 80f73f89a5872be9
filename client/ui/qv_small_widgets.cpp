/*
 * Fills labels, sprites and marks from values handed in by callers. QVScoreItem, QVPrivateInputLb
 * and QVUITaskIconSet look up their widgets in Awake, filling only handles still empty, and their
 * setters skip a widget that was not found. FiltrateBtn is a plain wrapper that finds its children
 * in the constructor; its selected state lives in the mark object's active flag, which the click
 * flips and GetBtnSelect reads. QVTaskItemSlot builds an icon from an asset and passes its item
 * data to QVUITaskIconSet::SetInfo.
 */
#include "client/ui/qv_small_widgets.h"

#include "client/core/qv_atlas_res_mgr.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/touch.h"

void QVScoreItem::Awake() {
  engine::GameObject* go = gameObject();
  if (!m_name) m_name = qvui::FindDeepComponent<uikit::UILabel>(go, "Name");
  if (!m_scores) m_scores = qvui::FindDeepComponent<uikit::UILabel>(go, "Scores");
  if (!m_ranking) m_ranking = qvui::FindDeepComponent<uikit::UILabel>(go, "Ranking");
}

FiltrateBtn::FiltrateBtn(engine::GameObject* trans) {
  // With no object the handles stay empty: SetBtn still stores its numbers, but nothing is shown
  // and GetBtnSelect returns false.
  if (!trans) return;
  m_self = trans;
  m_SelectObj = trans->FindChild("selected");
  if (engine::GameObject* name = trans->FindChild("name")) m_BtnName = name->GetComponent<uikit::UILabel>();
  // The button object outlives this wrapper's copies: the click reads the
  // mark through a handle.
  engine::Handle<engine::GameObject> mark = m_SelectObj;
  qvui::OnClick(trans, [mark](engine::GameObject*) {
    if (engine::GameObject* m = mark.Get()) m->SetActive(!m->activeSelf());
  });
}

void FiltrateBtn::SetBtn(int32_t quality, int32_t star, const std::string& name, int32_t property) {
  // The cast keeps the number as it is, so GetQuality gives back what was passed, even one that no
  // Quality names, such as 0.
  m_Quality = static_cast<Quality>(quality);
  m_Star = star;
  m_property = property;
  if (m_BtnName) m_BtnName->set_text(name);
}

// Acts on the selected mark, not on the button: passing false deselects it, while ShowBtn switches
// the whole button.
void FiltrateBtn::SetBtnIsVisible(bool visible) {
  if (m_SelectObj) m_SelectObj->SetActive(visible);
}

void FiltrateBtn::ShowBtn(bool show) {
  if (m_self) m_self->SetActive(show);
}

void QVPrivateInputLb::Awake() {
  if (!m_privateUi) m_privateUi = gameObject()->GetComponentInChildren<uikit::UILabel>(true);
}

void QVPrivateInputLb::Change(const std::string& name) {
  if (m_privateUi) m_privateUi->set_text(uikit::EscapeMarkup(name));
}

void QVUITaskIconSet::Awake() {
  engine::GameObject* go = gameObject();
  if (!m_bgSprite) m_bgSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "BgSprite");
  if (!m_iconSprite) m_iconSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "IconSprite");
  if (!m_amountLabel) m_amountLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "AmountLabel");
}

void QVUITaskIconSet::SetInfo(const QVUIItemBaseItem& item) {
  if (uikit::UISprite* icon = m_iconSprite.Get()) {
    // Without a local item record the icon keeps the atlas it already has, and only the sprite
    // name changes.
    if (item.m_localItem) icon->set_atlas(QVAtlasResMgr::SharedInstance()->GetItemAtlas(*item.m_localItem));
    const std::string name = std::to_string(item.m_id);
    icon->set_spriteName(name);
    // The sprite name is the item id in decimal. This one id gets a fixed 44 by 46 size in place
    // of the pixel-perfect one.
    if (name == "100000022") {
      icon->width = 44;
      icon->height = 46;
    } else {
      icon->MakePixelPerfect();
    }
  }
  // An item without m_pbItem shows "0", not an empty label.
  if (m_amountLabel) m_amountLabel->set_text(std::to_string(item.m_pbItem ? item.m_pbItem->itemCount : 0));
}

engine::GameObject* QVTaskItemSlot::CreateIconSet() {
  DestroyIconSet();
  // Cleared before the load, so a missing asset leaves the handle null and not on the earlier
  // icon.
  m_taskIconSet = nullptr;
  qvui::RegisterWidgetKinds();
  engine::GameObject* tpl = engine::Resources::Load(kIconSetAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string("QVTaskItemSlot: asset ") + kIconSetAsset + " is missing");
    return nullptr;
  }
  engine::GameObject* icon = engine::Instantiate(tpl, gameObject());
  icon->transform().localScale = engine::Vector3::one();
  icon->transform().localPosition = {0, 0, -2};
  m_IconSet = icon;
  m_taskIconSet = icon->GetComponent<QVUITaskIconSet>();
  if (QVUITaskIconSet* set = m_taskIconSet.Get(); set && m_itemData) set->SetInfo(*m_itemData);
  return icon;
}
