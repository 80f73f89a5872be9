/*
 * Turns packaged assets into popups, scales them into view, and fills containers with item icons
 * read from drop records. A data-driven popup passes through Instantiate, which registers the
 * layout kinds, loads the asset and looks for a camera before F_Create attaches the record. The
 * pop-in is a coroutine started from Awake, so whatever is set after AddComponent reaches it
 * through the fields it reads as it runs. The reward helpers look a drop up through QVItemView and
 * skip entries for which no icon can be made.
 */
#include "client/ui/qv_popup_framework.h"

#include "client/core/qv_item_view.h"
#include "client/ui/qv_common.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_small_widgets.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "platform/engine/log.h"
#include "platform/engine/camera.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

// The layout kinds are registered before the load, so the asset's components are known when it is
// built. A null result makes F_Create return null too. The camera check just logs, so a popup
// without a camera is still returned.
engine::GameObject* WindowPopupBase::Instantiate(const std::string& path) {
  qvui::RegisterLayoutKinds();
  engine::GameObject* tpl = engine::Resources::Load(path);
  if (!tpl) {
    engine::Debug::LogError("加载的预置体为空v_PrefabPath:" + path);
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tpl);
  if (!go) return nullptr;
  WinPopupBase::CheckCamera(go);
  return go;
}

void WinPopupBase::CheckCamera(engine::GameObject* go) {
  if (!go) return;
  bool hasCamera = false;
  for (auto* cam : go->GetComponentsInChildren<engine::Camera>())
    if (cam->isActiveAndEnabled()) hasCamera = true;
  // The parents are searched only if no child camera was found. A camera that is disabled or
  // inactive does not count in either search.
  for (engine::GameObject* p = go->parent(); p && !hasCamera; p = p->parent())
    if (auto* cam = p->GetComponent<engine::Camera>(); cam && cam->isActiveAndEnabled()) hasCamera = true;
  if (!hasCamera)
    engine::Debug::LogError("[" + std::to_string(engine::Time::frameCount()) + "]搞什么呀？都没有相机的?");
}

QVUIPopupAnimation* QVUIPopupAnimation::Create(engine::GameObject* go, Callback cb) {
  if (!go) return nullptr;
  auto* anim = go->AddComponent<QVUIPopupAnimation>();
  // The animation is already started by now. Setting the callback this late works because it is
  // read only when the animation ends.
  anim->m_popupFinCB = std::move(cb);
  return anim;
}

QVUIPopupAnimation* QVUIPopupAnimation::Create(engine::GameObject* go, engine::Vector3 from, engine::Vector3 to,
                                               Callback cb) {
  QVUIPopupAnimation* anim = Create(go, nullptr);
  if (anim) anim->SetInfo(from, to, std::move(cb));
  return anim;
}

void QVUIPopupAnimation::SetInfo(engine::Vector3 from, engine::Vector3 to, Callback cb) {
  m_scaleFrom = from;
  // Popup reads the target scale again on every growing frame, so a value set here takes effect
  // although the coroutine has already started.
  m_scaleTo = to;
  m_popupFinCB = std::move(cb);
  // The animation has already started from the default scale: apply the
  // given one so the caller's start scale takes effect.
  transform().localScale = from;
}

void QVUIPopupAnimation::Awake() {
  transform().localScale = m_scaleFrom;
  StartCoroutine("Popup", Popup());
}

// Two phases on real time, so a paused game does not freeze them: grow past the final size to
// m_scaleTo, then shrink to exactly 1. The speeds are in scale units per second, and z is left
// alone until a phase ends.
engine::Routine QVUIPopupAnimation::Popup() {
  const float growSpeed = 3, settleSpeed = 0.5f;
  transform().localScale = m_scaleFrom;
  float last = engine::Time::realtimeSinceStartup();
  co_await engine::NextFrame();
  for (;;) {
    const float now = engine::Time::realtimeSinceStartup();
    engine::Vector3& s = transform().localScale;
    s.x += (now - last) * growSpeed;
    s.y += (now - last) * growSpeed;
    last = now;
    // The x axis alone decides when growing ends. Assigning the whole target removes any overshoot
    // from a long frame: at x = 1.0, a frame of 0.1 s would give 1.3, which becomes 1.05.
    if (s.x >= m_scaleTo.x) {
      s = m_scaleTo;
      break;
    }
    co_await engine::NextFrame();
  }
  for (;;) {
    // Waiting first leaves the peak scale in place for a frame before the shrinking starts.
    co_await engine::NextFrame();
    const float now = engine::Time::realtimeSinceStartup();
    engine::Vector3& s = transform().localScale;
    s.x -= (now - last) * settleSpeed;
    s.y -= (now - last) * settleSpeed;
    last = now;
    if (s.x < 1) {
      s = engine::Vector3::one();
      if (m_popupFinCB) {
        // The callback runs from a copy, so it may replace m_popupFinCB, as SetInfo does, without
        // destroying the function being executed.
        Callback cb = m_popupFinCB;
        cb();
      }
      co_return;
    }
  }
}

void QVParamsBinder::BindParams(engine::GameObject* go, std::vector<std::any> args) {
  if (!go) return;
  QVParamsBinder* b = go->GetComponent<QVParamsBinder>();
  // An existing binder is reused, so an object bound again, such as a recycled list row, keeps one
  // binder with the latest values.
  if (!b) b = go->AddComponent<QVParamsBinder>();
  b->BindParams(std::move(args));
}

const std::vector<std::any>* QVParamsBinder::GetParams(engine::GameObject* go) {
  QVParamsBinder* b = go ? go->GetComponent<QVParamsBinder>() : nullptr;
  // The pointer leads into the binder itself: a later bind changes what it shows, and it must not
  // be kept beyond the binder's life.
  return b ? &b->_parames : nullptr;
}

// ---- QVCommon ----

std::optional<std::vector<engine::GameObject*>> QVCommon::GetChildArray(engine::GameObject* obj) {
  if (!obj || obj->childCount() == 0) return std::nullopt;
  return obj->children();
}

void QVCommon::CreateRewardItem(int32_t dropId, uikit::UIGrid* rewardGrid, float itemScale, bool /*isShowBottom*/) {
  const LocalDataProto::QVLocalItemDrop* drop = QVItemView::Get().DropInfo(dropId);
  // Both checks come before the clearing below, so an unknown drop leaves the grid's present
  // content alone.
  if (!drop || !rewardGrid) {
    if (!drop) engine::Debug::LogWarning("QVCommon.CreateRewardItem: no drop record " + std::to_string(dropId));
    return;
  }
  // Destroyed now, so the grid lays out the new slots alone.
  const std::vector<engine::GameObject*> old = rewardGrid->gameObject()->children();
  // Walks a copy of the child list, because destroying a child changes the list it came from.
  for (engine::GameObject* child : old) engine::DestroyImmediate(child);
  for (const auto& entry : drop->m_dropInfoList) {
    auto item = std::make_shared<protocol::ItemMsg>();
    item->itemId = entry.m_itemId;
    item->itemCount = entry.m_amount;
    QVUIItemReviewSlot* slot = QVUIItemReviewSlot::Create(rewardGrid->gameObject(), {0, 0, 0}, false, item, true);
    if (!slot) continue;
    if (slot->m_nameLabel) slot->m_nameLabel->set_enabled(false);
    if (QVUIItemIconSet* icons = slot->GetIconSetCS(); icons && icons->m_amountLabel)
      icons->m_amountLabel->set_enabled(true);
    slot->gameObject()->transform().localScale = {itemScale, itemScale, itemScale};
  }
  // Laid out once at the end, when every slot is in place and scaled.
  rewardGrid->Reposition();
}

engine::GameObject* QVCommon::CreateAwardView(int32_t dropId, float iconWidth, int32_t type) {
  engine::GameObject* view = engine::GameObject::Create("awardView");
  const LocalDataProto::QVLocalItemDrop* drop = QVItemView::Get().DropInfo(dropId);
  if (!drop) return view;
  // The row's width counts every entry, while k counts the icons actually made, so a skipped entry
  // leaves no hole between its neighbours.
  const float count = static_cast<float>(drop->m_dropInfoList.size());
  float k = 0;
  for (const auto& entry : drop->m_dropInfoList) {
    if (type == 0) {
      engine::GameObject* icon = CreateAwardIcon(view, entry.m_itemId, entry.m_amount);
      if (!icon) continue;
      // Centres the row on the view: two icons of width 80 land at 80 * (0.5 - 1) = -40 and 80 *
      // (1.5 - 1) = 40.
      icon->transform().localPosition = {iconWidth * (k + 0.5f - count / 2), 0, 0};
    } else {
      engine::GameObject* icon = CreateAwardIcon1(entry.m_itemId, entry.m_amount);
      if (!icon) continue;
      // This icon is created without a parent. It is attached before being placed, since the
      // position is relative to the view.
      icon->SetParent(view, false);
      icon->transform().localPosition = {iconWidth * (k + 0.5f), 0, 0};
    }
    k += 1;
  }
  return view;
}

engine::GameObject* QVCommon::CreateAwardIcon(engine::GameObject* parent, int32_t itemId, int32_t itemCount) {
  auto item = std::make_shared<protocol::ItemMsg>();
  item->itemId = itemId;
  item->itemCount = itemCount;
  QVUIItemReviewSlot* slot = QVUIItemReviewSlot::Create(parent, {0, 0, 0}, false, item, true);
  if (!slot) return nullptr;
  if (QVUIItemIconSet* icons = slot->GetIconSetCS(); icons && icons->m_amountLabel) icons->m_amountLabel->set_enabled(true);
  return slot->gameObject();
}

engine::GameObject* QVCommon::CreateAwardIcon1(int32_t itemId, int32_t itemCount) {
  engine::GameObject* go = engine::GameObject::Create("taskIconSlot");
  go->AddComponent<uikit::UIDragScrollView>();
  auto* slot = go->AddComponent<QVTaskItemSlot>();
  slot->Create(itemId);
  QVUITaskIconSet* icons = slot->m_taskIconSet.Get();
  if (!icons) {
    // An item the table lacks (logged by the slot): no icon.
    engine::DestroyImmediate(go);
    return nullptr;
  }
  // The touch area is off centre: 100 wide around x = 30, it spans -20 to 80.
  auto* box = go->AddComponent<uikit::BoxCollider>();
  box->size = {100, 40, 1};
  box->center = {30, 0, 0};
  if (uikit::UILabel* amount = icons->m_amountLabel.Get()) amount->set_text(std::to_string(itemCount));
  icons->gameObject()->transform().localScale = {0.8f, 0.8f, 1};
  return go;
}

int QVCommon::DestroyAllChildren(engine::GameObject* obj) {
  if (!obj) return 0;
  std::vector<engine::GameObject*> children = obj->children();
  for (engine::GameObject* c : children) engine::Destroy(c);
  return static_cast<int>(children.size());
}

namespace {
template <class F>
void ForEachSprite(engine::GameObject* root, const std::optional<std::string>& exclude, F f) {
  if (!root) return;
  // The exclusion is an exact match on the name of the sprite's own object. Sprites on objects
  // below an excluded one are still visited.
  for (uikit::UISprite* s : root->GetComponentsInChildren<uikit::UISprite>(false))
    if (!exclude || s->gameObject()->name() != *exclude) f(*s);
}
}  // namespace

void QVCommon::SetAllSpriteGray(engine::GameObject* root, const std::optional<std::string>& exclude) {
  ForEachSprite(root, exclude, [](uikit::UISprite& s) { s.SetGray(); });
}

// A sprite excluded here is not touched, so it stays grey if it was greyed before.
void QVCommon::ResetAllSpriteGray(engine::GameObject* root, const std::optional<std::string>& exclude) {
  ForEachSprite(root, exclude, [](uikit::UISprite& s) { s.ResetOriginAtlas(); });
}
