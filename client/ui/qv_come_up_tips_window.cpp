/*
 * Shows short notices one after the other from a queue of texts. The static AddTipContent calls
 * make or wake the window through Ensure, queue the text and restart a timed loop; the loop turns
 * one text per interval into a tip and lifts the tips still alive to make room. A tip times its
 * own end and tells its owner through Forget before it goes. When the loop finds the queue empty
 * it schedules Hide and ends, until the next text wakes the window. The resource window runs the
 * same loop with a second queue of item ids kept in step with the texts.
 */
#include "client/ui/qv_come_up_tips_window.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "client/ui/qv_overlay.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

QVComeUpTipsWindow* QVComeUpTipsWindow::m_self = nullptr;
QVComeResourceWindow* QVComeResourceWindow::m_self = nullptr;

namespace {

constexpr float kRiseSpeed = 150;  // units per second

// Creates the window from its asset on first use, else reactivates it.
template <class W>
W* Ensure() {
  if (W::m_self) {
    W::m_self->gameObject()->SetActive(true);
    return W::m_self;
  }
  engine::GameObject* root = qvui::CreateOverlay(W::kAsset, {0, 0, 0});
  if (!root) return nullptr;
  root->SetActive(true);
  // The component's Awake sets W::m_self, which the return relies on, so the root is made active
  // before the component is added.
  if (!root->GetComponent<W>()) root->AddComponent<W>();
  return W::m_self;
}

}  // namespace

// ---- one tip ----

void QVComeUpTipsItem::Awake() { BindMethod("DeleteGameObject", &QVComeUpTipsItem::DeleteGameObject); }

void QVComeUpTipsItem::Start() { StartCoroutine("ComeUpTips", ComeUpTips()); }

engine::Routine QVComeUpTipsItem::ComeUpTips() {
  co_await engine::WaitForSeconds(1.0f);
  // The fade and the deletion run side by side over the same 0.3 s, so the two lengths have to
  // change together.
  StartCoroutine("Fade", Fade(0.3f));
  Invoke("DeleteGameObject", 0.3f);
}

engine::Routine QVComeUpTipsItem::Fade(float seconds) {
  uikit::UISprite* sprite = gameObject()->GetComponentInChildren<uikit::UISprite>(true);
  uikit::UILabel* label = gameObject()->GetComponentInChildren<uikit::UILabel>(true);
  // Handles, because the sprite or the label may be destroyed while the loop waits for a frame.
  engine::Handle<uikit::UISprite> hs(sprite);
  engine::Handle<uikit::UILabel> hl(label);
  float t = 0;
  while (t < seconds) {
    co_await engine::NextFrame();
    t += engine::Time::deltaTime();
    // After 0.1 s of 0.3 the alpha is about 0.67. The last frame usually runs past the end, so the
    // value is held at 0.
    const float a = std::max(0.0f, 1.0f - t / seconds);
    if (hs) hs->set_alpha(a);
    if (hl) hl->set_alpha(a);
  }
}

void QVComeUpTipsItem::MoveTo(engine::Vector3 target) {
  target_ = target;
  // A new target replaces the old one in mid-flight. Update is asked for each frame only while the
  // tip moves.
  moving_ = true;
  SetWantsEveryFrame(true);
}

void QVComeUpTipsItem::Update() {
  if (!moving_) return;
  engine::Vector3& p = transform().localPosition;
  const float dx = target_.x - p.x, dy = target_.y - p.y, dz = target_.z - p.z;
  const float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
  const float step = kRiseSpeed * engine::Time::deltaTime();
  // Snapping keeps the tip from overshooting: in a frame of 0.02 s the step is 3 units, so a tip 2
  // units away lands on the target. A distance of 0 also ends here, before the divisions below.
  if (dist <= step || dist == 0) {
    p = target_;
    moving_ = false;
    SetWantsEveryFrame(false);
    return;
  }
  p.x += dx / dist * step;
  p.y += dy / dist * step;
  p.z += dz / dist * step;
}

void QVComeUpTipsItem::DeleteGameObject() {
  // Taken off the owner's list first, so the loop no longer moves a tip that is about to go.
  if (owner) owner->Forget(gameObject());
  engine::Destroy(gameObject());
}

// ---- the windows ----

void QVComeUpTipsWindowBase::Awake() {
  // Invoke and CancelInvoke find the method by this name.
  BindMethod("Hide", &QVComeUpTipsWindowBase::Hide);
  engine::GameObject* root = gameObject();
  m_tipsNode = root->FindDeep("TipsNode");
  m_comeUpTips = root->FindDeep("ComeUpTip");
  if (!m_tipsNode || !m_comeUpTips)
    engine::Debug::LogError("notice window " + root->name() + ": its layout lacks \"TipsNode\" or \"ComeUpTip\"");
  engine::DontDestroyOnLoad(root);
}

void QVComeUpTipsWindowBase::Restart() {
  // A new text calls off a pending Hide and starts the interval over. Stopping the loop by name
  // first keeps a single loop on the queue.
  CancelInvoke("Hide");
  StopCoroutine("ComeUpTips");
  StartCoroutine("ComeUpTips", ComeUpTips());
}

engine::GameObject* QVComeUpTipsWindowBase::MakeTip() {
  if (!m_comeUpTips || !m_tipsNode) return nullptr;
  engine::GameObject* tip = engine::Instantiate(m_comeUpTips.Get(), m_tipsNode.Get());
  if (!tip) return nullptr;
  tip->AddComponent<QVComeUpTipsItem>()->owner = this;
  return tip;
}

void QVComeUpTipsWindowBase::PopFront() {
  if (!m_tipContentList.empty()) m_tipContentList.erase(m_tipContentList.begin());
}

engine::Routine QVComeUpTipsWindowBase::ComeUpTips() {
  for (;;) {
    co_await engine::WaitForSeconds(interval_);
    CancelInvoke("Hide");
    if (m_tipContentList.empty()) {
      Invoke("Hide", 0.8f);
      co_return;
    }
    // A text whose tip cannot be made is still popped below; otherwise the queue would never run
    // empty and the loop would not end.
    if (engine::GameObject* tip = MakeTip()) {
      tip->transform().localPosition = engine::Vector3{};
      tip->transform().localScale = engine::Vector3::one();
      m_tipsList.emplace_back(tip);
      tip->SetActive(true);
      if (auto* label = tip->GetComponentInChildren<uikit::UILabel>(true)) label->set_text(m_tipContentList.front());
      AfterTipMade(tip);
      // Dead handles have to go first, as the loop below uses each one unchecked. The new tip is
      // already in the list and rises with the others.
      std::erase_if(m_tipsList, [](const auto& h) { return !h; });
      for (const auto& h : m_tipsList) {
        // Counted from where the tip is now, not from its last target. In the text window a tip
        // covers about 150 * 0.3 = 45 of its 54 units per interval, so the next push aims at about
        // 99.
        engine::Vector3 p = h->transform().localPosition;
        if (auto* item = h->GetComponent<QVComeUpTipsItem>()) item->MoveTo({p.x, p.y + rise_, 0});
      }
    }
    // Popped last, since the label and AfterTipMade both read the front entry.
    PopFront();
  }
}

void QVComeUpTipsWindowBase::Forget(engine::GameObject* tip) {
  std::erase_if(m_tipsList, [tip](const auto& h) { return !h || h.Get() == tip; });
}

void QVComeUpTipsWindowBase::CleanTips() {
  // Destroyed directly and not through DeleteGameObject, whose Forget would erase from the list
  // during this loop.
  for (auto& h : m_tipsList)
    if (h) engine::Destroy(h.Get());
  m_tipsList.clear();
}

void QVComeUpTipsWindowBase::Hide() {
  // The text window gets here about 0.3 + 0.8 = 1.1 s after its last tip, within that tip's 1.3 s,
  // so it clears what is left. The resource window takes 0.5 + 0.8 = 1.3 s, a tip's whole life.
  if (hideCleans_) {
    m_tipContentList.clear();
    CleanTips();
  }
  gameObject()->SetActive(false);
}

void QVComeUpTipsWindow::Awake() {
  m_self = this;
  QVComeUpTipsWindowBase::Awake();
}
void QVComeUpTipsWindow::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

void QVComeUpTipsWindow::AddTipContent(const std::string& content) {
  if (QVComeUpTipsWindow* w = Ensure<QVComeUpTipsWindow>()) w->_AddTipContent(content);
}

void QVComeUpTipsWindow::AddTipContent(const std::vector<std::string>& contentList) {
  for (const std::string& c : contentList) AddTipContent(c);
}

void QVComeUpTipsWindow::_AddTipContent(const std::string& content) {
  m_tipContentList.push_back(content);
  Restart();
}

void QVComeResourceWindow::Awake() {
  m_self = this;
  QVComeUpTipsWindowBase::Awake();
}
void QVComeResourceWindow::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

void QVComeResourceWindow::AddTipContent(const std::string& content, int propertyId) {
  if (QVComeResourceWindow* w = Ensure<QVComeResourceWindow>()) w->_AddTipContent(content, propertyId);
}

void QVComeResourceWindow::AddTipContent(const std::vector<std::string>& contentList,
                                         const std::vector<int>& propertyIdList) {
  if (contentList.size() != propertyIdList.size())
    engine::Debug::LogError("QVComeResourceWindow.AddTipContent: " + std::to_string(contentList.size()) +
                            " texts but " + std::to_string(propertyIdList.size()) + " item ids; extra texts get no icon");
  // A missing id is queued as 0, so both queues grow by one per text: three texts with ids 7 and 8
  // queue 7, 8, 0. Ids beyond the texts are ignored.
  for (size_t i = 0; i < contentList.size(); ++i)
    AddTipContent(contentList[i], i < propertyIdList.size() ? propertyIdList[i] : 0);
}

void QVComeResourceWindow::_AddTipContent(const std::string& content, int iconId) {
  m_tipContentList.push_back(content);
  m_tipIconIdList.push_back(iconId);
  Restart();
}

engine::GameObject* QVComeResourceWindow::MakeTip() {
  if (!m_comeUpTips || !m_tipsNode) return nullptr;
  engine::GameObject* tip = engine::Instantiate(m_comeUpTips.Get(), m_tipsNode.Get());
  if (!tip) return nullptr;
  // AfterTipMade looks the item up by this type to find its icon object, so the base version's
  // plain item would not do.
  auto* item = tip->AddComponent<QVComeReourceItem>();
  item->owner = this;
  item->m_equipmentSlot = tip->FindDeep("ItemSlot");
  return tip;
}

void QVComeResourceWindow::AfterTipMade(engine::GameObject* tip) {
  auto* item = tip->GetComponent<QVComeReourceItem>();
  if (item && !m_tipIconIdList.empty()) ShwoTipsIcon(item->m_equipmentSlot.Get(), m_tipIconIdList.front());
}

void QVComeResourceWindow::ShwoTipsIcon(engine::GameObject* go, int iconId) {
  if (!go) return;
  auto item = std::make_shared<protocol::ItemMsg>();
  item->itemId = iconId;
  QVUIItemReviewSlot::Create(go, {0, 0, 0}, true, std::move(item), true);
}

void QVComeResourceWindow::PopFront() {
  QVComeUpTipsWindowBase::PopFront();
  // Text and id leave together; popping only one would give later tips their neighbour's icon.
  if (!m_tipIconIdList.empty()) m_tipIconIdList.erase(m_tipIconIdList.begin());
}
