/*
 * Takes a team cell from its item data to its portrait and through its touches. Each Create
 * overload that gets usable input builds a new item and calls CreateIconSet, which rebuilds the
 * portrait object and has QVUITeamIconSet fill it. Touches work on static press state: OnPress
 * starts a timer, Update turns a press held long enough into a long press, a drag stops the timer,
 * and OnClick reads the outcome to tell a tap from a long press.
 */
#include "client/creatures/screens/qv_ui_team_base_slot.h"

#include "client/core/qv_atlas_res_mgr.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/ui/qv_ui_cursor.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"

namespace {

}  // namespace

void QVUITeamIconSet::Awake() {
  engine::GameObject* go = gameObject();
  if (!m_bgSprite) m_bgSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "BgSprite");
  if (!m_iconSprite) m_iconSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "IconSprite");
  if (!m_maskSprite) m_maskSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "MaskSprite");
  if (!m_isNewSprite) m_isNewSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "IsNewSprite");
  if (!m_amountLabel) m_amountLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "AmountLabel");
}

// A local character wins over an enemy row; with neither, the sprite keeps its look. The amount
// starts blank, so callers set it once the icon is built.
void QVUITeamIconSet::SetData(const QVUICharacterBaseItem& item) {
  if (m_iconSprite) {
    if (const auto* s = item.m_localCharacter) {
      m_iconSprite->set_atlas(
          QVAtlasResMgr::SharedInstance()->GetCharacterPortraitAtlas(s->m_modelName, s->m_isFlash, s->m_zumiIndexId));
      m_iconSprite->set_spriteName(s->m_modelName);
    } else if (const auto* e = item.m_localEnemyInfo) {
      // An enemy row names no flash flag or handbook number: the plain portrait atlas.
      m_iconSprite->set_atlas(QVAtlasResMgr::SharedInstance()->GetCharacterPortraitAtlas(e->m_modelName, 0, 0));
      m_iconSprite->set_spriteName(e->m_modelName);
    }
  }
  if (m_amountLabel) m_amountLabel->set_text("");
}

// One press is tracked for all team cells together, so a new press takes over the state of the one
// before.
QVUITeamBaseSlot* QVUITeamBaseSlot::mDraggedItem = nullptr;
bool QVUITeamBaseSlot::startTimer = false;
float QVUITeamBaseSlot::currTime = 0;
bool QVUITeamBaseSlot::longPressMode = false;

void QVUITeamBaseSlot::ResetPressState() {
  mDraggedItem = nullptr;
  startTimer = false;
  currTime = 0;
  longPressMode = false;
}

// The copy shares the item with its source through the shared_ptr but takes no icon handles, so
// DestroyIconSet on the copy cannot destroy the source's portrait.
QVUITeamBaseSlot::QVUITeamBaseSlot(const QVUITeamBaseSlot& other)
    : QVUIBaseSlot(other),
      uikit::TouchTarget(other),
      isInvisible(other.isInvisible),
      m_itemData(other.m_itemData),
      m_slotIndex(other.m_slotIndex),
      m_lock(other.m_lock),
      mCannotReplace(other.mCannotReplace),
      m_canLongPress(other.m_canLongPress),
      m_eSlotType(other.m_eSlotType) {}

void QVUITeamBaseSlot::Awake() {
  if (!bg) {
    if (engine::GameObject* c = gameObject()->FindChild("BgSprite")) bg = c->GetComponent<uikit::UISprite>();
  }
  Init();
}

void QVUITeamBaseSlot::OnDestroy() {
  Deinit();
  // A cell destroyed in mid-press must give up the static pointer, which would otherwise dangle.
  if (mDraggedItem == this) {
    if (longPressMode) QVUICursor::Clear();
    mDraggedItem = nullptr;
    startTimer = false;
  }
}

void QVUITeamBaseSlot::Create(std::shared_ptr<protocol::Card> card) {
  if (!card) return;
  auto item = std::make_shared<QVUICharacterBaseItem>();
  // cardId has to be read before the next line moves the card away, since the move leaves the
  // pointer null.
  item->m_localCharacter = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(card->cardId);
  item->m_pbCharacter = std::move(card);
  m_itemData = std::move(item);
  CreateIconSet();
}

// Keeps the address of the row, not a copy, so the row must outlive every holder of this item.
void QVUITeamBaseSlot::Create(const LocalDataProto::QVLocalEnemyInfo& enemy) {
  m_itemData = std::make_shared<QVUICharacterBaseItem>();
  m_itemData->m_localEnemyInfo = &enemy;
  CreateIconSet();
}

void QVUITeamBaseSlot::Create(int32_t speciesId) {
  m_itemData = std::make_shared<QVUICharacterBaseItem>();
  m_itemData->m_localCharacter = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(speciesId);
  CreateIconSet();
}

// The old icon goes first, even for an empty cell, so the cell never carries two. Amount text and
// a hidden label belong to the icon and must be set again after each rebuild.
engine::GameObject* QVUITeamBaseSlot::CreateIconSet() {
  DestroyIconSet();
  if (IsEmpty()) return nullptr;
  QVCreatureWidgetKinds::Register();
  engine::GameObject* tpl = engine::Resources::Load(kIconSetAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string("QVUITeamBaseSlot: asset ") + kIconSetAsset + " is missing");
    return nullptr;
  }
  engine::GameObject* icon = engine::Instantiate(tpl, gameObject());
  if (!icon) return nullptr;
  icon->transform().localScale = engine::Vector3::one();
  icon->transform().localPosition = {0, 0, -2};
  m_IconSet = icon;
  m_itemIconSetCS = icon->GetComponent<QVUITeamIconSet>();
  if (m_itemIconSetCS) m_itemIconSetCS->SetData(*m_itemData);
  return icon;
}

void QVUITeamBaseSlot::Clear() {
  DestroyIconSet();
  m_itemData.reset();
}

void QVUITeamBaseSlot::DestroyIconSet() {
  if (engine::GameObject* icon = m_IconSet.Get()) engine::DestroyImmediate(icon);
  m_IconSet = nullptr;
  m_itemIconSetCS = nullptr;
}

void QVUITeamBaseSlot::HideAmountLabel(bool hide) {
  if (auto* s = GetIconSetCS(); s && s->m_amountLabel) s->m_amountLabel->gameObject()->SetActive(!hide);
}

void QVUITeamBaseSlot::SetAmountLabelText(const std::string& text) {
  if (auto* s = GetIconSetCS(); s && s->m_amountLabel) s->m_amountLabel->set_text(text);
}

void QVUITeamBaseSlot::OnPress(bool pressed) {
  if (isInvisible || m_lock) return;
  if (pressed) {
    currTime = engine::Time::time();
    startTimer = true;
    // An empty cell is not recorded, so its next Update switches itself off and no long press
    // starts.
    mDraggedItem = IsEmpty() ? nullptr : this;
    longPressMode = false;
    SetWantsEveryFrame(true);
    return;
  }
  startTimer = false;
  SetWantsEveryFrame(false);
  // longPressMode stays set for OnClick, which uses it to swallow the click that ends a long press
  // and then clears it.
  if (longPressMode) QVUICursor::Clear();
}

void QVUITeamBaseSlot::Update() {
  if (!startTimer || mDraggedItem != this || isInvisible || !m_canLongPress) {
    SetWantsEveryFrame(false);
    return;
  }
  // currTime is the moment of the press, not the time elapsed: pressed at 10.0, a frame at 10.1
  // waits on and one at 10.2 passes the 0.15 limit. Clearing startTimer lets this happen once per
  // press.
  if (engine::Time::time() - currTime > longPressTime) {
    longPressMode = true;
    if (!IsEmpty()) LongPressed(this, true);
    QVUICursor::Set(gameObject());
    startTimer = false;
    SetWantsEveryFrame(false);
  }
}

void QVUITeamBaseSlot::OnClick() {
  if (!isInvisible && !longPressMode && !IsEmpty()) ClickHandler();
  longPressMode = false;
}

// Moving before the long press begins cancels it; once it has begun, a drag leaves the cursor and
// the state alone.
void QVUITeamBaseSlot::OnDragStart() {
  if (m_lock || longPressMode) return;
  startTimer = false;
  SetWantsEveryFrame(false);
  QVUICursor::Clear();
}

void QVUITeamBaseSlot::OnDrag(uikit::Vector2) { OnDragStart(); }

void QVUITeamBaseSlot::OnDrop(engine::GameObject* dragged) {
  if (m_lock || mCannotReplace || !dragged) return;
  // The creature cell is looked for first, so an object carrying both kinds goes to that overload
  // of Replace.
  if (auto* slot = dragged->GetComponent<QVUICharacterBaseSlot>())
    Replace(slot);
  else if (auto* team = dragged->GetComponent<QVUITeamBaseSlot>())
    Replace(team);
}
