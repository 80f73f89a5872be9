/*
 * Lists the local characters in rows of four and shows the chosen one's model beside a button for
 * each of its animation clips. Awake wires the widgets and fills five row objects; after that the
 * wrapping content hands each row it moves to OnInitCardListItem, while the search and the scroll
 * bar go through RefreshSlotList, which places all rows anew. A tap and a search both end in
 * OnSlotClick, which swaps the model and rebuilds the clip buttons. m_currLine, the top line, is
 * shared by row filling, the bar and the search, and m_settingBar keeps the code's own bar changes
 * apart from the user's.
 */
#ifdef QV_DEVELOPER_TOOLS
#include "client/city/qv_new_character_checker.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_utils.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/touch.h"

namespace {

constexpr const char* kOwner = "QVNewCharacterChecker";

using qvui::Part;

// Works on a copy of the child list, so the loop does not depend on the parent's own list while
// its children are being destroyed.
void DestroyChildren(engine::GameObject* go) {
  if (!go) return;
  const std::vector<engine::GameObject*> kids = go->children();
  for (engine::GameObject* child : kids) engine::DestroyImmediate(child);
}

}  // namespace

// Returns null when the asset is missing or the window manager refuses the window. The component
// is added here if the prefab does not carry it.
QVNewCharacterChecker* QVNewCharacterChecker::Create() {
  engine::GameObject* prefab = engine::Resources::Load(kAsset);
  if (!prefab) {
    engine::Debug::LogError(std::string(kOwner) + ": no asset \"" + kAsset + "\"");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(prefab, nullptr);
  auto* win = go->GetComponent<QVNewCharacterChecker>();
  if (!win) win = go->AddComponent<QVNewCharacterChecker>();
  // A refused window would leave its instance behind in the scene, so it is destroyed before
  // returning.
  if (!QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_CHARACTER_CHECKER, go)) {
    engine::DestroyImmediate(go);
    return nullptr;
  }
  return win;
}

void QVNewCharacterChecker::Awake() {
  engine::GameObject* r = gameObject();
  m_wrapContent = Part<uikit::UIWrapContent>(r, "ScrollView/Content");
  m_scrollViewPanel = Part<uikit::UIPanel>(r, "ScrollView");
  m_avatarRootTrans = r->Find("AvatarRoot");
  m_avatarDragBox = r->Find("AvatarDragBox");
  m_scrollBar = Part<uikit::UISlider>(r, "ScrollBar");
  m_scrollBarPercentLabel = Part<uikit::UILabel>(r, "ScrollBar/Percent");
  m_animationGrid = Part<uikit::UIGrid>(r, "AnimationGrid");
  m_animationItemPref = r->Find("AnimationItem");
  m_nameLabel = Part<uikit::UILabel>(r, "NameLabel");
  m_searchBtn = r->Find("SearchBtn");
  m_closeBtn = r->Find("CloseBtn");
  m_searchInput = Part<uikit::UIInput>(r, "SearchInput");
  // It runs without a login: the tables and atlases are its own to load.
  for (const auto& s : QVCharacterDataMgr::SharedInstance()->GetLocalCharacterList()) m_localCharacterList.push_back(&s);
  auto tap = [](const engine::Handle<engine::GameObject>& go, std::function<void()> fn) {
    if (go) qvui::OnClick(go.Get(), [fn](engine::GameObject*) { fn(); });
  };
  tap(m_closeBtn, [this] { CloseWindow(); });
  tap(m_searchBtn, [this] { OnSearchEvent(); });
  if (m_avatarDragBox)
    uikit::UIEventListener::Get(m_avatarDragBox.Get())->onDrag = [this](engine::GameObject*, uikit::Vector2 d) {
      AvatarOnDrag(d.x);
    };
  const int32_t count = static_cast<int32_t>(m_localCharacterList.size());
  // Rounds up to whole lines: 9 species give (9 + 3) / 4 = 3. Fewer than five, even none, give 1,
  // so m_maxLine can serve as a divisor elsewhere.
  m_maxLine = count < 5 ? 1 : (count + MAX_COL_SHOW - 1) / MAX_COL_SHOW;
  if (uikit::UIWrapContent* wrap = m_wrapContent.Get()) {
    wrap->itemSize = ITEM_HEIGHT;
    wrap->horizontal = false;
    // Lines run downwards as numbers 0, -1, -2 and so on; eight lines give the range -7 to 0.
    wrap->minIndex = 1 - m_maxLine;
    wrap->maxIndex = 0;
    wrap->onInitializeItem = [this](engine::GameObject* line, int, int realIndex) { OnInitCardListItem(line, realIndex); };
    // Rows are filled here at once, without waiting for the wrapping content. A row beyond the
    // last line stays empty, because OnInitCardListItem returns early for it.
    for (int i = 0; i < MAX_ROW_ITEMS_CREATE; ++i) {
      engine::GameObject* line = engine::GameObject::Create(std::to_string(i + 1), wrap->gameObject());
      line->transform().localPosition = {0, -static_cast<float>(ITEM_HEIGHT * i), 0};
      m_lines.emplace_back(line);
      OnInitCardListItem(line, -i);
    }
  }
  if (uikit::UIPanel* panel = m_scrollViewPanel.Get()) {
    // Taken before any scrolling; RefreshSlotList measures its offsets from this position.
    m_panelRest = panel->gameObject()->transform().localPosition;
    if (auto* view = panel->gameObject()->GetComponent<uikit::UIScrollView>())
      view->onDragFinished.Add([this] { OnDragSlotsFin(); });
  }
  if (m_scrollBar) m_scrollBar->onChange.Add([this] { OnSrollBarValueChange(); });
  // onChange is already connected, so the starting value goes through the guarded setter.
  SetBarSilently(0);
}

void QVNewCharacterChecker::CloseWindow() { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_CHARACTER_CHECKER); }

// Fills one row with the species of line -lineNumber; number -2 shows list entries 8 to 11.
// Numbers outside the list leave the row as it was, so a caller that reuses a row must empty it
// first.
void QVNewCharacterChecker::OnInitCardListItem(engine::GameObject* line, int32_t lineNumber) {
  const int32_t L = -lineNumber;
  if (!line || L < 0 || L >= m_maxLine) return;
  if (line->activeSelf()) m_currLine = std::max(L - 4, 0);
  DestroyChildren(line);
  const size_t count = m_localCharacterList.size();
  // The factor 4 in the index has to stay equal to MAX_COL_SHOW, or rows would skip or repeat
  // species. The count check ends the last line early.
  for (int k = 0; k < MAX_COL_SHOW && static_cast<size_t>(4 * L + k) < count; ++k) {
    const auto* species = m_localCharacterList[static_cast<size_t>(4 * L + k)];
    auto card = std::make_shared<protocol::Card>();
    card->cardId = species->m_id;
    card->quality = species->m_rare;
    engine::GameObject* slot = QVUICharacterReviewSlot::CreateByCardInfo(card, true, line);
    if (!slot) continue;
    // The name carries the species id: OnSlotClick parses it back and SlotOf searches by it.
    slot->set_name(std::to_string(species->m_id));
    slot->transform().localPosition = {static_cast<float>(SLOT_WIDTH * k), 0, 0};
    // Lets a drag that starts on a slot scroll the list.
    if (!slot->GetComponent<uikit::UIDragScrollView>()) slot->AddComponent<uikit::UIDragScrollView>();
    qvui::OnClick(slot, [this](engine::GameObject* s) { OnSlotClick(s); });
    if (engine::GameObject* lv = slot->Find("UICharacterIconSet(Clone)/LvLabel")) lv->SetActive(false);
    // The first slot ever built is chosen at once, so the window opens with a model. The flag is
    // cleared before the call, so this happens once per window.
    if (m_currLine == 0 && m_isFirstCreate) {
      m_isFirstCreate = false;
      OnSlotClick(slot);
    }
  }
}

// Shows the species named by the slot. A null slot changes nothing, but an id without a table row
// leaves the window without a model, since the old one is destroyed before the lookup.
void QVNewCharacterChecker::OnSlotClick(engine::GameObject* slot) {
  if (!slot) return;
  if (m_currAvatar) engine::DestroyImmediate(m_currAvatar.Get());
  m_currAvatar.Reset();
  const int32_t id = QVUtils::ParseInt(slot->name());
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(id);
  if (!species) return;
  m_currSpecies = id;
  if (m_nameLabel) m_nameLabel->set_text(species->m_name);
  engine::GameObject* model = QVAvatarMgr::SharedInstance()->CreateAvatarAndPlayIdle(species->m_modelName, species->m_isFlash);
  if (model && m_avatarRootTrans) {
    model->SetParent(m_avatarRootTrans.Get(), false);
    model->transform().localPosition = {};
    model->transform().localScale = {120, 120, 120};
    model->transform().SetLocalEulerAngles({0, 45, 0});
    // A layer belongs to one object and is not inherited, so the whole model tree is walked to put
    // each part on the UI layer.
    std::function<void(engine::GameObject*)> layer = [&](engine::GameObject* go) {
      go->set_layer(QVModelUtils::kUILayer);
      for (engine::GameObject* c : go->children()) layer(c);
    };
    layer(model);
    m_currAvatar = model;
    // The clip picked earlier is carried over if this model has it; otherwise the idle animation
    // started at creation goes on.
    if (auto* anim = model->GetComponent<QVAnimation>();
        anim && std::find(anim->clips.begin(), anim->clips.end(), m_currAnimationName) != anim->clips.end())
      QVModelUtils::PlayAnimation(model, m_currAnimationName, true);
  }
  // Also runs when no model could be made, which clears the previous model's buttons.
  UpdateAnimationItemList();
}

void QVNewCharacterChecker::UpdateAnimationItemList() {
  if (!m_animationGrid) return;
  DestroyChildren(m_animationGrid->gameObject());
  auto* anim = m_currAvatar ? m_currAvatar->GetComponent<QVAnimation>() : nullptr;
  if (anim && m_animationItemPref) {
    for (const std::string& clip : anim->clips) {
      engine::GameObject* b = engine::Instantiate(m_animationItemPref.Get(), m_animationGrid->gameObject());
      // PlayAnimation reads the clip back from this name.
      b->set_name(clip);
      b->SetActive(true);
      b->transform().localPosition = {};
      b->transform().localScale = engine::Vector3::one();
      if (engine::GameObject* l = b->FindChild("Label"))
        if (auto* label = l->GetComponent<uikit::UILabel>()) label->set_text(clip);
      if (!b->GetComponent<uikit::UIDragScrollView>()) b->AddComponent<uikit::UIDragScrollView>();
      qvui::OnClick(b, [this](engine::GameObject* go) { PlayAnimation(go); });
    }
  }
  m_animationGrid->Reposition();
}

void QVNewCharacterChecker::PlayAnimation(engine::GameObject* button) {
  if (!m_currAvatar || !button) return;
  // Remembered beyond this model; OnSlotClick looks for the same clip on the next one.
  m_currAnimationName = button->name();
  QVModelUtils::PlayAnimation(m_currAvatar.Get(), m_currAnimationName, true);
}

void QVNewCharacterChecker::AvatarOnDrag(float dx) {
  if (!m_currAvatar) return;
  engine::Vector3 e = m_currAvatar->transform().localEulerAngles();
  // Dragging right lowers the angle: from the initial 45, a drag of 30 leaves 15.
  e.y -= dx;
  m_currAvatar->transform().SetLocalEulerAngles(e);
}

// Looks only through the five row objects, so a species scrolled out of them gives null until
// RefreshSlotList has brought its line in.
engine::GameObject* QVNewCharacterChecker::SlotOf(int32_t speciesId) const {
  for (const auto& line : m_lines)
    if (line)
      if (engine::GameObject* s = line->FindChild(std::to_string(speciesId))) return s;
  return nullptr;
}

void QVNewCharacterChecker::OnSearchEvent() {
  const std::string text = m_searchInput ? m_searchInput->value() : std::string();
  const int32_t asId = QVUtils::ParseInt(text);
  // The first match in list order wins, by id or by part of the name. An empty text is part of any
  // name and so picks the first species.
  auto it = std::find_if(m_localCharacterList.begin(), m_localCharacterList.end(), [&](const auto* s) {
    return s->m_id == asId || s->m_name.find(text) != std::string::npos;
  });
  if (it == m_localCharacterList.end()) return QVPopupWindow::ShowPopupWindow("Not found");
  const int32_t id = (*it)->m_id;
  if (engine::GameObject* slot = SlotOf(id)) return OnSlotClick(slot);
  const float position = static_cast<float>(it - m_localCharacterList.begin());
  // Turns the index into a line and then into a fraction of all lines: entry 29 of 30 gives 29 / 4
  // / 8, about 0.906.
  RefreshSlotList(position * 0.25f / static_cast<float>(m_maxLine));
  // The slot can be found now because the rows were refilled around its line.
  OnSlotClick(SlotOf(id));
}

// The flag makes OnSrollBarValueChange return while the value is set; without it, setting the bar
// would start another refresh.
void QVNewCharacterChecker::SetBarSilently(float value) {
  if (!m_scrollBar) return;
  m_settingBar = true;
  m_scrollBar->set_value(value);
  m_settingBar = false;
}

// Takes a fraction from 0 to 1, not a percentage.
void QVNewCharacterChecker::RefreshSlotList(float percent) {
  SetBarSilently(percent);
  SetScrollBarPercent(percent);
  // The top line stops four short of the end: 0.906 of 8 lines is 7, cut to 4. Three lines would
  // give -1, which is raised to 0.
  const int32_t s = std::max(0, std::min(static_cast<int32_t>(static_cast<float>(m_maxLine) * percent), m_maxLine - 4));
  for (size_t k = 0; k < m_lines.size(); ++k) {
    engine::GameObject* line = m_lines[k].Get();
    if (!line) continue;
    const int32_t n = s + static_cast<int32_t>(k);
    line->transform().localPosition = {0, -static_cast<float>(ITEM_HEIGHT * n), 0};
    // Needed although filling also clears, because a line past the end returns before that and
    // would keep its old slots.
    DestroyChildren(line);
    OnInitCardListItem(line, -n);
  }
  // Filling the rows has changed m_currLine along the way, so the real top line is set after the
  // loop.
  m_currLine = s;
  // Scrolled by s lines from where the panel rests, its clip following.
  if (uikit::UIPanel* panel = m_scrollViewPanel.Get()) {
    const float y = static_cast<float>(ITEM_HEIGHT * s);
    panel->gameObject()->transform().localPosition = {m_panelRest.x, m_panelRest.y + y, m_panelRest.z};
    panel->clipOffset = {0, -y};
  }
}

void QVNewCharacterChecker::SetScrollBarPercent(float percent) {
  if (m_scrollBarPercentLabel) m_scrollBarPercentLabel->set_text(std::to_string(static_cast<int>(percent * 100)) + "%");
}

void QVNewCharacterChecker::OnSrollBarValueChange() {
  if (m_settingBar || !m_scrollBar) return;
  const float value = m_scrollBar->value();
  SetScrollBarPercent(value);
  const int32_t line = static_cast<int32_t>(static_cast<float>(m_maxLine - 4) * value);
  // Rows are rebuilt only when the computed line differs from the current one; a smaller move just
  // changes the percentage text.
  if (line != m_currLine) {
    m_currLine = line;
    RefreshSlotList(value);
  }
}

void QVNewCharacterChecker::OnDragSlotsFin() {
  SetBarSilently(static_cast<float>(m_currLine) / static_cast<float>(m_maxLine));
  if (m_scrollBar) SetScrollBarPercent(m_scrollBar->value());
}

#endif  // QV_DEVELOPER_TOOLS
