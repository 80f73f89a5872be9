/*
 * Turns an item id or message into a visible cell and keeps that cell in step with touches and
 * backpack events. Create looks up the item record, stores it with the message in m_itemData and
 * calls CreateIconSet, which replaces the child icon set and has SetInfo choose its atlas, sprites
 * and text. Setters that reach into the icon set change the current one, so a rebuild drops their
 * changes. A press runs through static state shared by the slots: OnPress starts the clock, Update
 * fires the long press, and OnClick reads the flag left behind.
 */
#include "client/ui/qv_ui_item_slot.h"

#include <string>

#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_creature_view.h"
#include "client/core/qv_item_view.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_creature_screens.h"
#include "client/core/qv_item_screens.h"
#include "client/ui/qv_ui_cursor.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/ui_layout.h"

using events::Messenger;


namespace {
// Qualities 2 to 6 index the table one lower, so 5 gives kWords[4], "orange". Anything else,
// including 0, 1, 7 and the -1 of an empty slot, falls back to "white".
const char* QualityWord(int32_t quality) {
  static constexpr const char* kWords[] = {"white", "green", "blue", "purple", "orange", "red"};
  return quality >= 2 && quality <= 6 ? kWords[quality - 1] : kWords[0];
}
}  // namespace

std::string QVGetQualityFrameSprite(int32_t quality) { return std::string("eq_quality_frame_") + QualityWord(quality); }

std::string QVGetQualityFrameLightSprite(int32_t quality) {
  return std::string("eq_quality_frame_light_") + QualityWord(quality);
}

std::string QVGetItemNameByQuality(const LocalDataProto::QVLocalItemInfo& info) {
  return QVItemView::Get().NameByQuality(info.m_name, info.m_qulity);
}

// ---- Icon set ---------------------------------------------------------------

namespace {

// Switches the whole game object, children included, and ignores a null component, so callers can
// pass an unresolved handle's Get().
void ShowObject(engine::Component* c, bool show) {
  if (c) c->gameObject()->SetActive(show);
}
}  // namespace

void QVUIItemIconSet::Awake() { FindParts(); }

// Looks up only handles that are still empty, so repeated calls are cheap and parts assigned
// earlier stay as they are.
void QVUIItemIconSet::FindParts() {
  engine::GameObject* go = gameObject();
  if (!m_bgSprite) m_bgSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "BgSprite");
  if (!m_iconSprite) m_iconSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "IconSprite");
  if (!m_maskSprite) m_maskSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "MaskSprite");
  if (!m_isNewSprite) m_isNewSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "IsNewSprite");
  if (!m_amountLabel) m_amountLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "AmountLabel");
  if (!m_itemFlagSprite) m_itemFlagSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "FlagSprite");
}

// Returns false only when the species record is unknown, and then leaves the icon untouched. A
// missing icon sprite still returns true, so callers check their own widgets before using them.
bool QVUIItemIconSet::ShowPortrait(int32_t speciesId, int width, int height) {
  const LocalDataProto::QVLocalCharacterInfo* species = QVCreatureView::Get().Species(speciesId);
  if (!species) {
    engine::Debug::LogError("QVUIItemIconSet: no species " + std::to_string(speciesId));
    return false;
  }
  if (uikit::UISprite* icon = m_iconSprite.Get()) {
    icon->set_atlas(QVAtlasResMgr::SharedInstance()->GetCharacterPortraitAtlas(
        species->m_modelName, species->m_isFlash, species->m_zumiIndexId));
    icon->set_spriteName(species->m_modelName);
    icon->width = width;
    icon->height = height;
  }
  return true;
}

// The item type and book type choose one of three pictures: a creature portrait, a plain item
// icon, or a book with a small portrait on it. Without a local record the set keeps the look of
// its asset.
void QVUIItemIconSet::SetInfo(const QVUIItemBaseItem& item) {
  FindParts();
  if (!item.m_localItem) return;
  const LocalDataProto::QVLocalItemInfo& info = *item.m_localItem;
  const int32_t type = info.m_type;
  // For these types m_iconName holds a species id for the portrait lookup, not the number of an
  // item sprite.
  if (type == E_CHARACTER_PIECE || type == E_CARD || type == E_CONTRACT || type == E_REIN) {
    if (ShowPortrait(info.m_iconName, 78, 75)) {
      // Only contracts and reins name a flag here; for cards and character pieces the pointer
      // stays null and the flag sprite is not touched in this branch.
      const char* flag = type == E_CONTRACT ? "contract_flag" : type == E_REIN ? "rein_flag" : nullptr;
      if (flag && m_itemFlagSprite) {
        m_itemFlagSprite->set_enabled(true);
        m_itemFlagSprite->set_spriteName(flag);
        m_itemFlagSprite->MakePixelPerfect();
      }
    }
  } else if (info.m_bookType < 1) {
    if (uikit::UISprite* icon = m_iconSprite.Get()) {
      icon->set_atlas(QVAtlasResMgr::SharedInstance()->GetItemAtlas(info));
      // An icon number of 1 or more wins; otherwise the item id names the sprite. With m_iconName
      // 0 and m_id 2041 the sprite is "2041".
      icon->set_spriteName(std::to_string(info.m_iconName >= 1 ? info.m_iconName : item.m_id));
      icon->MakePixelPerfect();
    }
  } else {
    // A book type of 3 shows the background "book_3". The portrait on it is 42 by 42 instead of 78
    // by 75 and is tilted by 9 degrees about z.
    if (m_bgSprite) {
      ShowObject(m_bgSprite.Get(), true);
      m_bgSprite->set_spriteName("book_" + std::to_string(info.m_bookType));
    }
    if (ShowPortrait(info.m_iconName, 42, 42) && m_iconSprite)
      m_iconSprite->transform().SetLocalEulerAngles({0, 0, -9});
  }
  // Without a protocol message the count reads as 0; CreateIconSet hides the label afterwards
  // where the slot asks for that.
  if (m_amountLabel)
    m_amountLabel->set_text(std::to_string(item.m_pbItem ? item.m_pbItem->itemCount : 0));
  // Enables the flag without naming a sprite, so a piece shows whichever flag sprite is already
  // set.
  if (info.m_isPiece && m_itemFlagSprite) m_itemFlagSprite->set_enabled(true);
}

// Only character icons get a fixed size. Other icons keep the width and height left by the
// previous picture, unlike QVUIItemBaseSlot::SetIconSprite, which resizes to the sprite.
void QVUIItemIconSet::SetIcon(uikit::UIAtlas* atlas, const std::string& spriteName, bool isCharacter) {
  uikit::UISprite* icon = m_iconSprite.Get();
  if (!icon) return;
  icon->set_atlas(atlas);
  icon->set_spriteName(spriteName);
  if (isCharacter) {
    icon->width = 78;
    icon->height = 75;
  }
}

void QVUIItemIconSet::GrayIcon(bool isGray) {
  uikit::UISprite* icon = m_iconSprite.Get();
  if (!icon) return;
  if (isGray)
    icon->SetGray();
  else
    icon->ResetOriginAtlas();
}

// Searches by name on each call instead of using the stored handles, so it also works before
// FindParts has run. An unknown name does nothing.
void QVUIItemIconSet::FindSpriteSetGray(const std::string& name) {
  if (auto* sprite = qvui::FindDeepComponent<uikit::UISprite>(gameObject(), name)) sprite->SetGray();
}

// Grays three sprites at once, while GrayIcon(false) restores only the icon.
void QVUIItemIconSet::SetIconGray() {
  FindSpriteSetGray("IconSprite");
  FindSpriteSetGray("FlagSprite");
  FindSpriteSetGray("BgSprite");
}

// ---- Slot base --------------------------------------------------------------

QVUIItemBaseSlot* QVUIItemBaseSlot::mDraggedItem = nullptr;
// True from an accepted press until release, drag or the long press itself; Update measures time
// only while it is set.
bool QVUIItemBaseSlot::startTimer = false;
// Engine time in seconds at which the current press began.
float QVUIItemBaseSlot::currTime = 0;
// Set when a hold has fired. It outlives the release on purpose of OnClick, which uses it to
// swallow the click that ends a hold.
bool QVUIItemBaseSlot::longPressMode = false;

void QVUIItemBaseSlot::ResetPressState() {
  mDraggedItem = nullptr;
  startTimer = false;
  currTime = 0;
  longPressMode = false;
}

// Copies (the drag cursor's) start without an icon set of their own: the
// copied icon set child keeps being shown, and events find their own slot.
QVUIItemBaseSlot::QVUIItemBaseSlot(const QVUIItemBaseSlot& other)
    : QVUIBaseSlot(other),
      uikit::TouchTarget(other),
      isInvisible(other.isInvisible),
      m_itemData(other.m_itemData),
      m_slotIndex(other.m_slotIndex),
      m_lock(other.m_lock),
      m_canDoubleClick(other.m_canDoubleClick),
      mCannotReplace(other.mCannotReplace),
      m_longPressable(other.m_longPressable),
      m_hideAmountLabel(other.m_hideAmountLabel),
      m_eSlotType(other.m_eSlotType),
      m_isCanBeClick(other.m_isCanBeClick) {}

void QVUIItemBaseSlot::FindWidgets() {
  engine::GameObject* go = gameObject();
  if (!bg) bg = qvui::FindDeepComponent<uikit::UISprite>(go, "Bg");
  if (!m_selectedSprite) m_selectedSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "SelectedSprite");
  if (!m_emptyBgSprite) m_emptyBgSprite = go->FindDeep("EmptyBg");
  if (!m_IconSet) {
    // Adopts an icon set that is already a child, such as the one a copied slot brings along,
    // since the copy constructor leaves the handles empty.
    if (engine::GameObject* icon = go->FindChild("UIItemIconSet(Clone)")) {
      m_IconSet = icon;
      m_itemIconSetCS = icon->GetComponent<QVUIItemIconSet>();
    }
  }
}

void QVUIItemBaseSlot::Awake() {
  FindWidgets();
  Init();
  // Registered here and not in Init, so a subclass that replaces Init without calling the base
  // still hears this event.
  Messenger::AddListener(QVMacro::CST_BACKPACK_HIDE_SELECTED_FRAME, this, &QVUIItemBaseSlot::OnHideSelectedFrame);
}

// Only runs the subclass hook. The messenger listeners stay registered while the slot is disabled
// and go in OnDestroy.
void QVUIItemBaseSlot::OnDisable() {
  OnDisableProc();
}

void QVUIItemBaseSlot::OnDestroy() {
  Deinit();
  Messenger::RemoveListener(QVMacro::CST_BACKPACK_HIDE_SELECTED_FRAME, this, &QVUIItemBaseSlot::OnHideSelectedFrame);
  // mDraggedItem is a raw pointer, so it must not outlive the slot. Stopping the timer ends the
  // press that belonged to it.
  if (mDraggedItem == this) {
    mDraggedItem = nullptr;
    startTimer = false;
  }
}

// Each listener added here needs its matching removal in Deinit; otherwise the messenger would
// keep a destroyed slot as a target.
void QVUIItemBaseSlot::Init() {
  Messenger::AddListener(QVMacro::CST_BACKPACK_UPDATE_SLOT, this, &QVUIItemBaseSlot::OnUpdateSlot);
  Messenger::AddListener(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, this,
                         &QVUIItemBaseSlot::OnUpdateSlotItemAmount);
  Messenger::AddListener(QVMacro::CST_BACKPACK_SELL_BATTLE_EQUIPMENT, this, &QVUIItemBaseSlot::OnSellBattleEquipment);
}

void QVUIItemBaseSlot::Deinit() {
  Messenger::RemoveListener(QVMacro::CST_BACKPACK_UPDATE_SLOT, this, &QVUIItemBaseSlot::OnUpdateSlot);
  Messenger::RemoveListener(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, this,
                            &QVUIItemBaseSlot::OnUpdateSlotItemAmount);
  Messenger::RemoveListener(QVMacro::CST_BACKPACK_SELL_BATTLE_EQUIPMENT, this,
                            &QVUIItemBaseSlot::OnSellBattleEquipment);
}

// Called with true by Update when the hold time is over and with false by OnPress on release.
// Opening needs a filled slot; closing ignores the slot argument.
void QVUIItemBaseSlot::LongPressed(QVUIItemBaseSlot* slot, bool isHilited) {
  if (isHilited) {
    if (!slot || slot->IsEmpty()) return;
    uikit::Vector2 pos = uikit::TouchDriver::ScreenPointOf(slot->gameObject());
    QVItemScreens::Get().ShowItemShortcut(slot->m_itemData->m_id, pos.x, pos.y);
  } else {
    QVItemScreens::Get().CloseItemShortcut();
  }
}

// The default click shows item details only while the character window is open; subclasses
// override it for other behaviour.
void QVUIItemBaseSlot::ClickHandler() {
  if (QVCreatureScreens::Get().CharacterWindowOpen()) QVItemScreens::Get().ShowItemInfo(this);
}

// The base accepts a drop without changing anything. A subclass does the actual exchange, and
// OnDrop ignores the result.
bool QVUIItemBaseSlot::Replace(QVUIItemBaseSlot*) { return true; }

// Dropping the data makes IsEmpty true. The background keeps the quality frame of the last item.
void QVUIItemBaseSlot::Clear() {
  DestroyIconSet();
  m_itemData.reset();
}

// A null message or an id without a record leaves the slot as it was, old item included.
void QVUIItemBaseSlot::Create(std::shared_ptr<protocol::ItemMsg> item) {
  if (!item) return;
  const LocalDataProto::QVLocalItemInfo* info = QVItemView::Get().ItemInfo(item->itemId);
  if (!info) {
    engine::Debug::LogWarning("QVUIItemBaseSlot: no item record for id " + std::to_string(item->itemId));
    return;
  }
  auto data = std::make_shared<QVUIItemBaseItem>();
  // The id has to be read before the next line moves the message away. The slot then shares that
  // message with whoever else holds it, so a count changed there is what GetItemAmount returns.
  data->m_id = item->itemId;
  data->m_pbItem = std::move(item);
  // The slot owns a copy of the record, so it does not depend on the lifetime of the pointer
  // returned by the item view.
  data->m_localItem = std::make_shared<const LocalDataProto::QVLocalItemInfo>(*info);
  m_itemData = std::move(data);
  CreateIconSet();
}

// Builds a display item with no real stack behind it: its count is 0, so calling
// UpdateSlotItemAmount() without an argument would destroy the slot.
void QVUIItemBaseSlot::Create(int32_t id) {
  auto msg = std::make_shared<protocol::ItemMsg>();
  msg->itemId = id;
  msg->itemCount = 0;
  Create(std::move(msg));
}

engine::GameObject* QVUIItemBaseSlot::CreateIconSet() {
  // A slot filled before it woke (under a hidden page) still replaces the
  // icon set its asset came with instead of adding a second one.
  FindWidgets();
  // The old set goes before the asset is loaded, so if loading fails the slot has no icon set and
  // null is returned.
  DestroyIconSet();
  qvui::RegisterWidgetKinds();
  engine::GameObject* tpl = engine::Resources::Load("Backpack/UIItemIconSet");
  if (!tpl) {
    engine::Debug::LogError("QVUIItemBaseSlot: asset Backpack/UIItemIconSet is missing");
    return nullptr;
  }
  engine::GameObject* icon = engine::Instantiate(tpl, gameObject());
  if (!icon) return nullptr;
  icon->transform().localScale = engine::Vector3::one();
  icon->transform().localPosition = {0, 0, -2};
  m_IconSet = icon;
  m_itemIconSetCS = icon->GetComponent<QVUIItemIconSet>();
  // SetInfo finds its own parts, so this works even if the new set has not woken yet.
  if (m_itemIconSetCS && m_itemData) m_itemIconSetCS->SetInfo(*m_itemData);
  // Must follow SetInfo. It disables the label widget but leaves its object active.
  if ((m_eSlotType == E_TYPE_SHOW_ATTR || m_hideAmountLabel) && m_itemIconSetCS && m_itemIconSetCS->m_amountLabel)
    m_itemIconSetCS->m_amountLabel->set_enabled(false);
  if (bg && m_itemData && m_itemData->m_localItem)
    bg->set_spriteName(QVGetQualityFrameSprite(m_itemData->m_localItem->m_qulity));
  return icon;
}

// Takes the given data as it is, without a record lookup. Null data empties the slot but still
// creates an icon set with its asset look.
engine::GameObject* QVUIItemBaseSlot::ReCreate(std::shared_ptr<QVUIItemBaseItem> item) {
  m_itemData = std::move(item);
  return CreateIconSet();
}

// Swaps only the backgrounds and does not clear the item data. Assets without an "EmptyBg" keep
// their normal background.
void QVUIItemBaseSlot::CreateEmptySlot() {
  if (!m_emptyBgSprite) return;
  m_emptyBgSprite->SetActive(true);
  if (bg) bg->gameObject()->SetActive(false);
}

void QVUIItemBaseSlot::DestroyIconSet() {
  // Immediate destruction, so the old child is gone before CreateIconSet adds its successor under
  // the same parent.
  if (engine::GameObject* icon = m_IconSet.Get()) engine::DestroyImmediate(icon);
  m_IconSet = nullptr;
  m_itemIconSetCS = nullptr;
}

void QVUIItemBaseSlot::SwapSlotIconSet(QVUIItemBaseSlot* srcSlot) {
  if (!srcSlot || srcSlot == this) return;
  std::swap(m_IconSet, srcSlot->m_IconSet);
  if (engine::GameObject* mine = m_IconSet.Get()) mine->SetParent(gameObject(), false);
  if (engine::GameObject* theirs = srcSlot->m_IconSet.Get()) theirs->SetParent(srcSlot->gameObject(), false);
}

// The id of the item record, shared by all slots showing the same kind of item; -1 when there is
// none.
int32_t QVUIItemBaseSlot::GetItemSerId() const {
  return m_itemData && m_itemData->m_localItem ? m_itemData->m_localItem->m_id : -1;
}
// The id of this particular stack or piece from its message, which tells two items of one kind
// apart; -1 when there is none.
int64_t QVUIItemBaseSlot::GetItemOnlyId() const {
  return m_itemData && m_itemData->m_pbItem ? m_itemData->m_pbItem->id : -1;
}
int32_t QVUIItemBaseSlot::GetItemAmount() const {
  return m_itemData && m_itemData->m_pbItem ? m_itemData->m_pbItem->itemCount : 0;
}
int32_t QVUIItemBaseSlot::GetItemDropId() const {
  return m_itemData && m_itemData->m_localItem ? m_itemData->m_localItem->m_packageReference : -1;
}
int32_t QVUIItemBaseSlot::GetItemQuality() const {
  return m_itemData && m_itemData->m_localItem ? m_itemData->m_localItem->m_qulity : -1;
}
int32_t QVUIItemBaseSlot::GetRqrLv() const {
  return m_itemData && m_itemData->m_localItem ? m_itemData->m_localItem->m_requireLv : 0;
}
uikit::UISprite* QVUIItemBaseSlot::GetIconSprite() const {
  return m_itemIconSetCS ? m_itemIconSetCS->m_iconSprite.Get() : nullptr;
}
uikit::UISprite* QVUIItemBaseSlot::GetMaskSprite() const {
  return m_itemIconSetCS ? m_itemIconSetCS->m_maskSprite.Get() : nullptr;
}

// Sets both the object and the widget, because CreateIconSet may have disabled the widget alone;
// activating only the object would not bring the text back.
void QVUIItemBaseSlot::HideAmountLabel(bool hide) {
  if (!m_itemIconSetCS || !m_itemIconSetCS->m_amountLabel) return;
  uikit::UILabel* label = m_itemIconSetCS->m_amountLabel.Get();
  label->gameObject()->SetActive(!hide);
  label->set_enabled(!hide);
}

void QVUIItemBaseSlot::SetAmountLabelText(int32_t amount) { SetAmountLabelText(std::to_string(amount)); }

// Changes only the shown text; the count in the message stays, and UpdateAmountText puts it back.
void QVUIItemBaseSlot::SetAmountLabelText(const std::string& text) {
  if (m_itemIconSetCS && m_itemIconSetCS->m_amountLabel) m_itemIconSetCS->m_amountLabel->set_text(text);
}

void QVUIItemBaseSlot::UpdateAmountText() {
  if (m_itemData && m_itemData->m_pbItem) SetAmountLabelText(m_itemData->m_pbItem->itemCount);
}

// A count of 0 destroys the whole slot object whatever its slot type, so callers must not use the
// slot afterwards.
void QVUIItemBaseSlot::UpdateSlotItemAmount() {
  if (!m_itemData || !m_itemData->m_pbItem) return;
  if (m_itemData->m_pbItem->itemCount == 0)
    engine::Destroy(gameObject());
  else
    SetAmountLabelText(m_itemData->m_pbItem->itemCount);
}

void QVUIItemBaseSlot::HideIsNewSprite(bool hide) {
  if (m_itemIconSetCS) ShowObject(m_itemIconSetCS->m_isNewSprite.Get(), !hide);
}
void QVUIItemBaseSlot::HideMaskSprite(bool hide) {
  if (m_itemIconSetCS) ShowObject(m_itemIconSetCS->m_maskSprite.Get(), !hide);
}
void QVUIItemBaseSlot::HideIconSetBgSprite(bool hide) {
  if (m_itemIconSetCS) ShowObject(m_itemIconSetCS->m_bgSprite.Get(), !hide);
}

void QVUIItemBaseSlot::SetIconSprite(uikit::UIAtlas* atlas, const std::string& spriteName) {
  uikit::UISprite* icon = GetIconSprite();
  if (!icon) return;
  icon->set_atlas(atlas);
  icon->set_spriteName(spriteName);
  icon->MakePixelPerfect();
}

void QVUIItemBaseSlot::SetMaskSprite(const std::string& spriteName) {
  uikit::UISprite* mask = GetMaskSprite();
  if (!mask) return;
  mask->gameObject()->SetActive(true);
  mask->set_spriteName(spriteName);
  mask->MakePixelPerfect();
  engine::Vector3& p = mask->transform().localPosition;
  // The "lock" mask is shifted by 20 on both axes, other masks sit at the centre; z is kept so the
  // drawing depth does not change.
  const float xy = spriteName == "lock" ? 20.0f : 0.0f;
  p = {xy, xy, p.z};
}

void QVUIItemBaseSlot::SetIcon(uikit::UIAtlas* atlas, const std::string& spriteName, bool isCharacter) {
  if (m_itemIconSetCS) m_itemIconSetCS->SetIcon(atlas, spriteName, isCharacter);
}

void QVUIItemBaseSlot::SetBgSprite(const std::string& spriteName) {
  if (bg) bg->set_spriteName(spriteName);
}

void QVUIItemBaseSlot::ActiveIconSet(bool active) {
  if (engine::GameObject* icon = m_IconSet.Get()) icon->SetActive(active);
}

void QVUIItemBaseSlot::GreyIconSet(bool grey) {
  if (m_itemData) GreyIconSet(m_itemData->m_id, grey);
}

// Acts only if the slot holds this item id, so a caller can pass the same id to many slots.
void QVUIItemBaseSlot::GreyIconSet(int32_t id, bool grey) {
  if (!m_itemData || m_itemData->m_id != id) return;
  // Tints the icon to half brightness through its colour, independently of GrayIcon, which works
  // through SetGray.
  if (uikit::UISprite* icon = GetIconSprite()) icon->color = grey ? uikit::Color{0.5f, 0.5f, 0.5f, 1} : uikit::Color::white();
  // Removing the grey also allows presses again, overriding an earlier SetLongPressable(false).
  // Greying does not forbid them.
  if (!grey) m_longPressable = true;
}

void QVUIItemBaseSlot::GrayIcon(bool isGray) {
  if (m_itemIconSetCS) m_itemIconSetCS->GrayIcon(isGray);
}

void QVUIItemBaseSlot::SetIconToBW(bool yes) {
  uikit::UISprite* icon = GetIconSprite();
  for (uikit::UISprite* s : {bg.Get(), icon}) {
    if (!s) continue;
    if (yes)
      s->SetGray();
    else
      s->ResetOriginAtlas();
  }
}

void QVUIItemBaseSlot::DestroyHotItemEffect() {
  if (engine::GameObject* fx = mHotEffect.Get()) engine::Destroy(fx);
  mHotEffect = nullptr;
}

// The slot passed in keeps its frame and the others hide theirs, which leaves one selection after
// a broadcast. Null hides the frame on every receiver.
void QVUIItemBaseSlot::HideSelectedFrame(QVUIItemBaseSlot* slot) {
  if (slot != this && m_selectedSprite) m_selectedSprite->gameObject()->SetActive(false);
}

void QVUIItemBaseSlot::SetDragPanelEnable(bool enable) {
  if (auto* drag = gameObject()->GetComponent<uikit::UIDragScrollView>()) drag->set_enabled(enable);
}

// ---- Touches ----------------------------------------------------------------

void QVUIItemBaseSlot::OnPress(bool pressed) {
  if (!PressAllowed()) return;
  if (pressed) {
    currTime = engine::Time::time();
    startTimer = true;
    // An empty slot leaves this null, so Update never starts a long press for it.
    mDraggedItem = IsEmpty() ? nullptr : this;
    longPressMode = false;
    // The long press is checked each frame; don't let the clock jump past it.
    SetWantsEveryFrame(mDraggedItem == this);
    OnPressDown();
  } else {
    startTimer = false;
    SetWantsEveryFrame(false);
    // Closes what the hold opened. longPressMode stays true here because OnClick still has to see
    // it.
    if (longPressMode && !IsEmpty()) LongPressed(this, false);
    // Undoes the scroll lock that Update sets when a hold fires.
    SetDragPanelEnable(true);
    OnPressUp();
  }
}

void QVUIItemBaseSlot::Update() {
  if (!startTimer || mDraggedItem != this || isInvisible) {
    // Another slot has taken over the press, so this one stops asking for frames.
    if (wantsEveryFrame() && mDraggedItem != this) SetWantsEveryFrame(false);
    return;
  }
  // With longPressTime at 0.25, a press at 10.0 fires on the first frame later than 10.25.
  // Clearing startTimer below makes it fire once per press.
  if (engine::Time::time() > currTime + longPressTime) {
    longPressMode = true;
    if (!IsEmpty()) LongPressed(this, true);
    startTimer = false;
    SetWantsEveryFrame(false);
    // Keeps finger movement from scrolling the list while the hold is active.
    SetDragPanelEnable(false);
  }
}

void QVUIItemBaseSlot::OnClick() {
  // A locked slot still takes clicks if it holds an item; a locked empty one does not.
  if (!isInvisible && m_isCanBeClick && !longPressMode && (!m_lock || !IsEmpty())) ClickHandler();
  longPressMode = false;
}

void QVUIItemBaseSlot::OnDoubleClick() {
  longPressMode = false;
  if (m_canDoubleClick && !isInvisible) DoubleClickHandler();
}

void QVUIItemBaseSlot::OnDragging() {
  // Once the hold has fired, movement no longer cancels it. Before that, any drag stops the timer,
  // so scrolling a list does not open the shortcut.
  if (m_lock || longPressMode) return;
  startTimer = false;
  SetWantsEveryFrame(false);
  QVUICursor::Clear();
}

void QVUIItemBaseSlot::OnDragStart() { OnDragging(); }
void QVUIItemBaseSlot::OnDrag(uikit::Vector2) { OnDragging(); }

void QVUIItemBaseSlot::OnDrop(engine::GameObject* dragged) {
  if (m_lock || mCannotReplace || !dragged) return;
  // The dragged object may be something other than an item slot; then nothing happens.
  if (auto* slot = dragged->GetComponent<QVUIItemBaseSlot>()) Replace(slot);
}

// ---- Backpack events --------------------------------------------------------

void QVUIItemBaseSlot::OnUpdateSlot(int64_t id) {
  // Matches by record id and rebuilds from the data the slot already holds, without a new lookup.
  if (id == GetItemSerId()) CreateIconSet();
}

void QVUIItemBaseSlot::OnUpdateSlotItemAmount(int64_t id, int32_t amount) {
  // A drop slot shows what a reward gives, not what the player holds.
  if (id != GetItemSerId() || m_eSlotType == E_TYPE_DROPPING) return;
  // At 0 a backpack cell disappears, while other slot types stay and keep their last text.
  if (amount != 0)
    SetAmountLabelText(amount);
  else if (m_eSlotType == E_TYPE_BACKPACK)
    engine::Destroy(gameObject());
}

void QVUIItemBaseSlot::OnSellBattleEquipment(int64_t id, int32_t amount) {
  // Compares the id of the single item, not its kind, so selling one of two equal pieces removes
  // only its own cell. A remaining amount above 0 changes nothing.
  if (amount == 0 && id == GetItemOnlyId() && m_eSlotType == E_TYPE_BACKPACK) engine::Destroy(gameObject());
}

void QVUIItemBaseSlot::OnHideSelectedFrame(QVUIItemBaseSlot* slot) { HideSelectedFrame(slot); }
