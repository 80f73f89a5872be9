/*
 * Fills a creature cell with its icon and turns touches on it into clicks, long presses and drops.
 * The Create overloads store an item and build an icon set from it; the display methods act on
 * that icon set and do nothing while there is none. A press starts a timer that Update checks, and
 * the hold it detects suppresses the click that follows. The press state is static, so all cells
 * share one press at a time. The three cell classes at the end supply their own click handlers,
 * which pass the creature to exchange or formation windows.
 */
#include "client/creatures/qv_ui_character_slot.h"

#include <fmt/format.h>

#include <utility>

#include "client/creatures/exchange/qv_character_cultivate_panel.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/exchange/qv_character_reset_sprite_panel.h"
#include "client/creatures/exchange/qv_reset_exchange_panel.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_down_formation_window.h"
#include "client/creatures/screens/qv_ui_character_icon_set.h"
#include "client/creatures/screens/qv_ui_team_base_slot.h"
#include "client/ui/qv_ui_cursor.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/ui_layout.h"

namespace {
QVCharacterDataMgr& Mgr() { return *QVCharacterDataMgr::SharedInstance(); }

// Takes the flag the way the Hide methods do: true switches the object off. A missing widget is
// ignored.
void Show(engine::Component* c, bool hide) {
  if (c) c->gameObject()->SetActive(!hide);
}

// The frame number of a record's quality.
int32_t FrameOfQuality(int32_t q) {
  if (q == 1) return 1;
  if (q >= 2 && q <= 3) return 2;
  if (q >= 4 && q <= 6) return 4;
  if (q >= 7 && q <= 10) return 7;
  if (q >= 11 && q <= 15) return 11;
  if (q >= 16 && q <= 21) return 16;
  return 1;
}
}  // namespace

// ---- the item ----

int32_t QVUICharacterBaseItem::GetQuality() const {
  if (m_localCharacter) return m_localCharacter->m_quality;
  return m_localEnemyInfo ? m_localEnemyInfo->m_quality : 0;
}

// Changes the card record itself, so other holders of the same shared card see the new species as
// well. A mega form takes precedence over the ordinary next form. The species record is then
// looked up again to match the new id.
void QVUICharacterBaseItem::DoEvolve() {
  if (!m_pbCharacter || !m_localCharacter) return;
  m_pbCharacter->cardId =
      m_localCharacter->m_megaPetId != 0 ? m_localCharacter->m_megaPetId : m_localCharacter->m_superiorId;
  m_localCharacter = Mgr().GetLocalCharacter(m_pbCharacter->cardId);
}

// ---- the cell ----

QVUICharacterBaseSlot* QVUICharacterBaseSlot::mDraggedItem = nullptr;
// These fields belong to the press rather than to a cell, so a new press on another cell takes
// over from the old one.
bool QVUICharacterBaseSlot::startTimer = false;
float QVUICharacterBaseSlot::currTime = 0;
bool QVUICharacterBaseSlot::longPressMode = false;

void QVUICharacterBaseSlot::ResetPressState() {
  mDraggedItem = nullptr;
  startTimer = false;
  currTime = 0;
  longPressMode = false;
}

// The widget references and the icon set are left out, because they point at the source cell's own
// children; Awake finds the copy's. The item is shared with the source until either cell is given
// another one.
QVUICharacterBaseSlot::QVUICharacterBaseSlot(const QVUICharacterBaseSlot& other)
    : QVUIBaseSlot(other),
      uikit::TouchTarget(other),
      isInvisible(other.isInvisible),
      m_itemData(other.m_itemData),
      m_slotIndex(other.m_slotIndex),
      m_lock(other.m_lock),
      mCannotReplace(other.mCannotReplace),
      m_isEmptyCanClick(other.m_isEmptyCanClick),
      m_longPressable(other.m_longPressable),
      m_eSlotType(other.m_eSlotType) {}

// Only references that are still unset are searched for. An icon set already among the children is
// adopted, so that the next CreateIconSet replaces it instead of putting a second one on top.
void QVUICharacterBaseSlot::Awake() {
  engine::GameObject* go = gameObject();
  if (!bg) {
    if (engine::GameObject* c = go->FindChild("BgSprite")) bg = c->GetComponent<uikit::UISprite>();
  }
  if (!depthBg) {
    if (engine::GameObject* c = go->FindChild("BgSprite1")) depthBg = c->GetComponent<uikit::UISprite>();
  }
  if (!m_IconSet) {
    if (engine::GameObject* icon = go->FindChild("UICharacterIconSet(Clone)")) {
      m_IconSet = icon;
      m_itemIconSetCS = icon->GetComponent<QVUICharacterIconSet>();
    }
  }
  Init();
  if (bg) bg->MakePixelPerfect();
  if (depthBg) depthBg->MakePixelPerfect();
}

void QVUICharacterBaseSlot::OnEnable() {
  mIsActvie = true;
  DoOnEnableProc();
}

void QVUICharacterBaseSlot::OnDisable() {
  mIsActvie = false;
  DoOnDisableProc();
}

// The static pointer must not outlive the cell it names. The cursor is cleared only if a long
// press of this cell had set it, and a press that belongs to another cell is left alone.
void QVUICharacterBaseSlot::OnDestroy() {
  Deinit();
  if (mDraggedItem == this) {
    if (longPressMode) QVUICursor::Clear();
    mDraggedItem = nullptr;
    startTimer = false;
  }
}

void QVUICharacterBaseSlot::SetCard(std::shared_ptr<protocol::Card> card) {
  if (!card) {
    m_itemData.reset();
    return;
  }
  // A new item is made instead of changing the old one, since a copied cell may share it. The
  // species is looked up before the card pointer is moved away.
  m_itemData = std::make_shared<QVUICharacterBaseItem>();
  m_itemData->m_localCharacter = Mgr().GetLocalCharacter(card->cardId);
  m_itemData->m_pbCharacter = std::move(card);
}

// A null card leaves the cell as it is, unlike SetCard, which empties the item.
void QVUICharacterBaseSlot::Create(std::shared_ptr<protocol::Card> card) {
  if (!card) return;
  SetCard(std::move(card));
  CreateIconSet();
}

void QVUICharacterBaseSlot::Create(const LocalDataProto::QVLocalEnemyInfo& enemy) {
  auto item = std::make_shared<QVUICharacterBaseItem>();
  // The enemy record is kept by address, so it must outlive the item. The blank card made next
  // carries only the quality, which CreateIconSet needs to choose the background.
  item->m_localEnemyInfo = &enemy;
  item->m_pbCharacter = std::make_shared<protocol::Card>();
  item->m_pbCharacter->quality = enemy.m_quality;
  m_itemData = std::move(item);
  CreateIconSet();
}

// Builds a made-up card whose id is the species id plus 10000, so species 25 gets 10025. The
// status sprite can be hidden only after Create, because it belongs to the icon set built there.
void QVUICharacterBaseSlot::Create(int32_t speciesId) {
  auto card = std::make_shared<protocol::Card>();
  card->id = static_cast<int64_t>(speciesId) + 10000;
  card->cardId = speciesId;
  card->quality = 1;
  Create(std::move(card));
  // A species alone is no creature of the player's: its made-up record's
  // 0 HP is no faint to mark.
  if (auto* s = GetIconSetCS()) Show(s->m_statusSprite.Get(), true);
}

// Returns null if the asset is missing, cannot be instantiated or has no slot component, so
// callers must check. A null card still gives a cell, with no creature in it.
QVUICharacterBaseSlot* QVUICharacterBaseSlot::Create(std::shared_ptr<protocol::Card> card, engine::GameObject* parent) {
  QVCreatureWidgetKinds::Register();
  engine::GameObject* tpl = engine::Resources::Load(kSlotAsset);
  if (!tpl) {
    engine::Debug::LogError("QVUICharacterBaseSlot: asset " + std::string(kSlotAsset) + " is missing");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tpl, parent);
  if (!go) return nullptr;
  go->transform().localPosition = {0, 0, 0};
  go->transform().localScale = engine::Vector3::one();
  auto* slot = go->GetComponent<QVUICharacterBaseSlot>();
  if (slot) slot->Create(std::move(card));
  return slot;
}

int32_t QVUICharacterBaseSlot::GetClassId() const {
  const auto* species = GetLocalCharacter();
  return species ? species->m_cid : -1;
}

void QVUICharacterBaseSlot::Clear() {
  DestroyIconSet();
  m_itemData.reset();
}

// Removes the old icon set first, so a cell never holds two, and a failure after that leaves it
// with none. The item gets the cell's slot type before the icon set reads it. When the item has a
// card, the plain background gives way to the quality one: quality 8 falls in the band of 7 and
// shows "quality_bg_7".
engine::GameObject* QVUICharacterBaseSlot::CreateIconSet() {
  DestroyIconSet();
  QVCreatureWidgetKinds::Register();
  engine::GameObject* tpl = engine::Resources::Load(kIconSetAsset);
  if (!tpl) {
    engine::Debug::LogError("QVUICharacterBaseSlot: asset " + std::string(kIconSetAsset) + " is missing");
    return nullptr;
  }
  engine::GameObject* icon = engine::Instantiate(tpl, gameObject());
  if (!icon) return nullptr;
  icon->transform().localScale = engine::Vector3::one();
  icon->transform().localPosition = {0, 0, -2};
  m_IconSet = icon;
  m_itemIconSetCS = icon->GetComponent<QVUICharacterIconSet>();
  if (m_itemData) {
    m_itemData->m_eSlotType = m_eSlotType;
    if (m_itemIconSetCS) m_itemIconSetCS->SetData(*m_itemData, m_eSlotType);
    if (m_itemData->m_pbCharacter) {
      if (bg) bg->set_enabled(false);
      if (depthBg) {
        depthBg->set_enabled(true);
        depthBg->set_spriteName(fmt::format("quality_bg_{}", FrameOfQuality(m_itemData->m_pbCharacter->quality)));
        depthBg->MakePixelPerfect();
      }
    }
  }
  if (bg) bg->MakePixelPerfect();
  return icon;
}

// Both references are cleared together, so the display methods see no icon set instead of using a
// destroyed one.
void QVUICharacterBaseSlot::DestroyIconSet() {
  if (engine::GameObject* icon = m_IconSet.Get()) engine::DestroyImmediate(icon);
  m_IconSet = nullptr;
  m_itemIconSetCS = nullptr;
}

void QVUICharacterBaseSlot::SetDragPanelEnable(bool enable) {
  if (auto* drag = gameObject()->GetComponent<uikit::UIDragScrollView>()) drag->set_enabled(enable);
}

// ---- display ----

void QVUICharacterBaseSlot::HideIsNewSprite(bool hide) {
  if (auto* s = GetIconSetCS()) Show(s->m_isNewSprite.Get(), hide);
}
// The Hide methods act on the present icon set only. CreateIconSet builds a new one, so they have
// to be called again after it.
void QVUICharacterBaseSlot::HideMaskSprite(bool hide) {
  if (auto* s = GetIconSetCS()) Show(s->m_maskSprite.Get(), hide);
}
void QVUICharacterBaseSlot::HideIconSetBgSprite(bool hide) {
  if (auto* s = GetIconSetCS()) Show(s->m_bgSprite.Get(), hide);
}
void QVUICharacterBaseSlot::HideLvLabel(bool hide) {
  if (auto* s = GetIconSetCS()) Show(s->m_lvLabel.Get(), hide);
}
void QVUICharacterBaseSlot::HideImproveLv(bool hide) {
  if (auto* s = GetIconSetCS()) Show(s->m_imprSprite.Get(), hide);
}
void QVUICharacterBaseSlot::HideStars(bool hide) {
  if (auto* s = GetIconSetCS()) Show(s->m_starGridCS.Get(), hide);
}
void QVUICharacterBaseSlot::HideNameLabel(bool hide) {
  if (auto* s = GetIconSetCS()) Show(s->m_nameLabel.Get(), hide);
}
void QVUICharacterBaseSlot::HideRankIcon(bool hide) {
  if (auto* s = GetIconSetCS()) Show(s->m_rankIcon.Get(), hide);
}

void QVUICharacterBaseSlot::SetIconSprite(uikit::UIAtlas* atlas, const std::string& spriteName) {
  uikit::UISprite* icon = GetIconSprite();
  if (!icon) return;
  icon->set_atlas(atlas);
  icon->set_spriteName(spriteName);
  // The resize comes last because it has to follow the sprite just chosen.
  icon->MakePixelPerfect();
}

uikit::UISprite* QVUICharacterBaseSlot::GetIconSprite() const {
  auto* s = GetIconSetCS();
  return s ? s->m_iconSprite.Get() : nullptr;
}

uikit::UISprite* QVUICharacterBaseSlot::GetMaskSprite() const {
  auto* s = GetIconSetCS();
  return s ? s->m_maskSprite.Get() : nullptr;
}

// The atlas argument is ignored, so the name is looked up in the atlas the mask already has. The
// mask is switched on first, which undoes an earlier HideMaskSprite(true). The "lock" sprite is
// shifted by 20 on both axes, any other is centred, and the depth is kept.
void QVUICharacterBaseSlot::SetMaskSprite(uikit::UIAtlas*, const std::string& spriteName) {
  uikit::UISprite* mask = GetMaskSprite();
  if (!mask) return;
  mask->gameObject()->SetActive(true);
  mask->set_spriteName(spriteName);
  mask->MakePixelPerfect();
  engine::Vector3& p = mask->transform().localPosition;
  const float xy = spriteName == "lock" ? 20.0f : 0.0f;
  p = {xy, xy, p.z};
}

void QVUICharacterBaseSlot::SetLvLabelText(int32_t level) {
  if (auto* s = GetIconSetCS()) s->SetLvLabel(level);
}

// Does nothing unless the cell shows this serial id, so it can be called on a whole row of cells.
// It toggles the sprite and not its object, so a mask hidden by HideMaskSprite stays hidden.
void QVUICharacterBaseSlot::GreyIconSet(int64_t serialId, bool grey) {
  if (IsEmpty() || !m_itemData->m_pbCharacter || m_itemData->m_pbCharacter->id != serialId) return;
  if (uikit::UISprite* mask = GetMaskSprite()) mask->set_enabled(grey);
}

void QVUICharacterBaseSlot::GrayIcon(bool gray) {
  if (auto* s = GetIconSetCS()) s->GrayIcon(gray);
}

void QVUICharacterBaseSlot::SetStatusSprite(const std::string& spriteName) {
  if (auto* s = GetIconSetCS()) s->SetStatusSprite(spriteName);
}

void QVUICharacterBaseSlot::HideTypeSprite() {
  if (auto* s = GetIconSetCS()) s->HideTypeSprite();
}

// Only the picture goes; the item stays in the cell, whereas Clear drops it as well.
void QVUICharacterBaseSlot::ShowEmpty() {
  DestroyIconSet();
  if (depthBg) depthBg->set_spriteName("formation_empty_slot");
}

void QVUICharacterBaseSlot::SetTranslucent(float alpha) {
  for (uikit::UISprite* s : gameObject()->GetComponentsInChildren<uikit::UISprite>(true)) s->color.a = alpha;
}

void QVUICharacterBaseSlot::ActiveIconSet(bool active) {
  if (engine::GameObject* icon = m_IconSet.Get()) icon->SetActive(active);
}

// Exchanges the pictures and moves each under its new cell, but leaves the items where they are,
// so the caller must deal with those. Either side may have no icon set.
void QVUICharacterBaseSlot::SwapSlotIconSet(QVUICharacterBaseSlot* src) {
  if (!src || src == this) return;
  std::swap(m_IconSet, src->m_IconSet);
  std::swap(m_itemIconSetCS, src->m_itemIconSetCS);
  if (engine::GameObject* mine = m_IconSet.Get()) mine->SetParent(gameObject(), false);
  if (engine::GameObject* theirs = src->m_IconSet.Get()) theirs->SetParent(src->gameObject(), false);
}

void QVUICharacterBaseSlot::DestroyHotItemEffect() {
  if (engine::GameObject* fx = mHotEffect.Get()) engine::Destroy(fx);
  mHotEffect = nullptr;
}

void QVUICharacterBaseSlot::reMoveBg() {
  if (depthBg) depthBg->set_enabled(false);
}

// ---- touches ----

void QVUICharacterBaseSlot::StopTimer() {
  startTimer = false;
  SetWantsEveryFrame(false);
}

void QVUICharacterBaseSlot::UpdateCursor(engine::GameObject* go) {
  if (go)
    QVUICursor::Set(go);
  else
    QVUICursor::Clear();
}

// An empty cell records no pressed cell, so Update stops at once and a hold on it never becomes a
// long press. On release the long-press mark is left set, because the click that follows needs it.
void QVUICharacterBaseSlot::OnPress(bool pressed) {
  if (!PressAllowed()) return;
  if (pressed) {
    currTime = engine::Time::time();
    startTimer = true;
    mDraggedItem = IsEmpty() ? nullptr : this;
    longPressMode = false;
    // The hold is checked each frame; don't let the clock jump past it.
    SetWantsEveryFrame(true);
    return;
  }
  StopTimer();
  if (longPressMode) UpdateCursor(nullptr);
  // Scrolling was switched off when the hold was recognised, so a release has to switch it back
  // on.
  SetDragPanelEnable(true);
}

void QVUICharacterBaseSlot::Update() {
  if (!startTimer || mDraggedItem != this || isInvisible) {
    // A cell whose press has ended or passed to another cell stops asking for frames. An invisible
    // cell with a live press keeps them but does not act.
    if (mDraggedItem != this || !startTimer) SetWantsEveryFrame(false);
    return;
  }
  if (engine::Time::time() - currTime > longPressTime) {
    longPressMode = true;
    // The cell may have been emptied while the finger was down, so this is tested again.
    if (!IsEmpty()) LongPressed(this, true);
    UpdateCursor(gameObject());
    StopTimer();
    // With the scroll view off, moving the finger after the hold no longer scrolls the list.
    SetDragPanelEnable(false);
  }
}

// A click that ends a long press is swallowed, and the mark is then cleared for the next one. A
// lock blocks clicks on empty cells only; an empty cell also needs m_isEmptyCanClick.
void QVUICharacterBaseSlot::OnClickHandler() {
  if (!isInvisible && !longPressMode && (!IsEmpty() || (!m_lock && m_isEmptyCanClick))) ClickHandler();
  longPressMode = false;
}

// Movement before the hold is complete cancels the timer, so scrolling the list does not turn into
// a long press. Once the long press has begun, dragging leaves the cursor alone.
void QVUICharacterBaseSlot::OnDragStart() {
  if (m_lock || longPressMode) return;
  StopTimer();
  UpdateCursor(nullptr);
}

void QVUICharacterBaseSlot::OnDrag(uikit::Vector2) { OnDragStart(); }

void QVUICharacterBaseSlot::OnDrop(engine::GameObject* dragged) {
  if (m_lock || mCannotReplace || !dragged) return;
  // Two kinds of cell can be dropped here, each with its own Replace overload; an object that is
  // neither is ignored.
  if (auto* slot = dragged->GetComponent<QVUICharacterBaseSlot>())
    Replace(slot);
  else if (auto* team = dragged->GetComponent<QVUITeamBaseSlot>())
    Replace(team);
}

// ---- the three routing cells ----

void QVUIChooseCardSlot::ClickHandler() {
  if (IsEmpty()) return;
  const std::shared_ptr<protocol::Card>& card = m_itemData->m_pbCharacter;
  // A creature that is still in a formation is not selected; the formation window opens for it
  // instead.
  if (QVCharacterDataMgr::SharedInstance()->IsFormationing(*card)) {
    QVDownFormationWindow::Create(card);
    return;
  }
  if (m_resetExchangePanel) m_resetExchangePanel->AddSelectCard(card);
}

// Only ever switches the marker on, as HideFormationItem only switches it off. Neither corrects
// the opposite case, so a full refresh takes both calls.
void QVUIChooseCardSlot::ShowFormationItem() {
  if (IsEmpty() || !m_formationItem) return;
  if (QVCharacterDataMgr::SharedInstance()->IsFormationing(*GetCard())) m_formationItem->SetActive(true);
}

void QVUIChooseCardSlot::HideFormationItem() {
  if (IsEmpty() || !m_formationItem) return;
  if (!QVCharacterDataMgr::SharedInstance()->IsFormationing(*GetCard())) m_formationItem->SetActive(false);
}

void QVUIExchangedSlot::ClickHandler() {
  if (IsEmpty()) return;
  // A non-zero exchange type sends the creature to the cultivate panel, and if that is not set
  // nothing happens. The exchange panel is used when the type is 0 or there is no window.
  if (m_exchangeWindow && m_exchangeWindow->m_exchangeType != 0) {
    if (m_cultivatePanel) m_cultivatePanel->LeftRemoveExchangePet(this);
  } else if (m_exchangePanel) {
    m_exchangePanel->RemoveLeftExchangePet(this);
  }
}

void QVUIExchangedSlot::SetPetRankIcon() {
  if (IsEmpty() || !m_petRankIcon) return;
  m_petRankIcon->set_spriteName(QVCharacterDataMgr::SharedInstance()->GetPetRankName(*GetCard()));
  m_petRankIcon->gameObject()->SetActive(true);
}

void QVUISuppCardSlot::ClickHandler() {
  if (IsEmpty() || !m_resetPanel) return;
  // Only a panel entered with type 1 takes the target id; for other types the click has no effect.
  if (m_resetPanel->m_enterType == 1) m_resetPanel->m_suppTargetId = GetCardId();
}
