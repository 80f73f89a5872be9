/*
 * Shows one creature as a row and rebuilds its portrait whenever it is given a new record. Create
 * copies the layout, and both Show overloads go through MakeSlot, which replaces the portrait held
 * in m_slotCS. Only the overload for a combatant fills the name and the HP widgets. Taps land on
 * the row and are passed to a virtual handler.
 */
#include "client/creatures/screens/qv_ui_character_list_item.h"

#include "client/battle/flow/qv_character_entity.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

void QVUICharacterListItem::Awake() {
  engine::GameObject* go = gameObject();
  m_slotsRoot = go->Find("SlotsRoot");
  m_nameLabel = qvui::Get<uikit::UILabel>(go, "NameLabel");
  m_hpBarSprite = qvui::Get<uikit::UIProgressBar>(go, "HpSlider");
  m_hpLabel = qvui::Get<uikit::UILabel>(go, "HpLabel");
}

QVUICharacterListItem* QVUICharacterListItem::Create(std::shared_ptr<protocol::Card> card, engine::GameObject* parent) {
  engine::GameObject* tpl = engine::Resources::Load(kAsset);
  if (!tpl || !card) {
    engine::Debug::LogError(std::string("QVUICharacterListItem: no layout ") + kAsset + " or no creature");
    return nullptr;
  }
  engine::GameObject* go = qvui::CopyUnder(tpl, parent, tpl->name());
  auto* row = go ? go->GetComponent<QVUICharacterListItem>() : nullptr;
  if (!row) {
    engine::Debug::LogError("QVUICharacterListItem: its layout has no row component");
    // A copy without the row component is of no use and would otherwise stay under the parent.
    if (go) engine::DestroyImmediate(go);
    return nullptr;
  }
  row->Show(std::move(card));
  // Has to follow Show, since the portrait does not exist before it, and may still be null if it
  // could not be made.
  if (QVUICharacterBaseSlot* slot = row->m_slotCS.Get()) slot->HideRankIcon(true);
  return row;
}

void QVUICharacterListItem::MakeSlot(std::shared_ptr<protocol::Card> card) {
  if (!m_slotsRoot || !card) return;
  // The old portrait goes at once, so the root never holds two. A null record returns earlier and
  // keeps the present one.
  if (QVUICharacterBaseSlot* old = m_slotCS.Get()) engine::DestroyImmediate(old->gameObject());
  m_slotCS = QVUICharacterBaseSlot::Create(std::move(card), m_slotsRoot.Get());
  if (QVUICharacterBaseSlot* slot = m_slotCS.Get()) {
    // The row takes the tap; the portrait only shows the creature.
    if (auto* box = slot->gameObject()->GetComponent<uikit::BoxCollider>()) box->set_enabled(false);
    slot->HideNameLabel(true);
  }
}

void QVUICharacterListItem::Show(std::shared_ptr<protocol::Card> card) { MakeSlot(std::move(card)); }

void QVUICharacterListItem::Show(QVCharacterEntity* entity) {
  if (!entity) return;
  // The portrait gets its own copy of the card, so later changes to the combatant's record do not
  // reach it until the next Show.
  if (entity->m_cardInfo) MakeSlot(std::make_shared<protocol::Card>(*entity->m_cardInfo));
  const QVUICharacterBaseSlot* slot = m_slotCS.Get();
  // Quality comes from the portrait if there is one, then from the card, and is 0 when both are
  // missing.
  const int32_t quality = slot ? slot->GetQuality() : entity->m_cardInfo ? entity->m_cardInfo->quality : 0;
  // The name is free text going into a label that reads markup, so it is escaped to appear
  // literally.
  QVCharacterDataMgr::SetNameByQuality(uikit::EscapeMarkup(entity->m_characterName), quality, m_nameLabel.Get());
  QVCharacterDataMgr::SetHpSlider(m_hpBarSprite.Get(), entity->GetHpLeftPercent());
  qvui::SetText(m_hpLabel.Get(), qvui::Fraction(entity->GetCurrHp(), entity->GetDefaultHp()));
}

void QVUICharacterListItem::SetStatusSprite(const std::string& spriteName) {
  if (QVUICharacterBaseSlot* slot = m_slotCS.Get()) slot->SetStatusSprite(spriteName);
}

void QVUICharacterListItem::OnClick() { OnClickHandler(); }
