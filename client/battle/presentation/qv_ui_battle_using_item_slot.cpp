/*
 * Builds a cell for one backpack entry and keeps its count label in step with that entry. Create
 * checks the entry, the item record and the asset before it instantiates, so a failed call leaves
 * no object behind. The count lives in the shared entry and not in the cell, so SubItemAmount
 * lowers it for each holder. UpdateInfos redraws from it on enable, on CST_BATTLE_SHOW_SKILL_PANEL
 * and after each subtraction.
 */
#include "client/battle/presentation/qv_ui_battle_using_item_slot.h"

#include "client/items/qv_item_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

QVUIBattleUsingItemSlot* QVUIBattleUsingItemSlot::Create(std::shared_ptr<protocol::ItemMsg> item,
                                                         engine::GameObject* parent) {
  if (!item) return nullptr;
  const LocalDataProto::QVLocalItemInfo* info = QVItemDataMgr::GetLocalItemInfo(item->itemId);
  if (!info) {
    engine::Debug::LogError("Battle bag: no item record for id " + std::to_string(item->itemId));
    return nullptr;
  }
  const engine::GameObject* tpl = engine::Resources::Load(kAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string("Battle bag: asset ") + kAsset + " is missing");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tpl, parent);
  go->transform().localPosition = {0, 0, 0};
  go->transform().localScale = engine::Vector3::one();
  auto* slot = go->GetComponent<QVUIBattleUsingItemSlot>();
  if (!slot) slot = go->AddComponent<QVUIBattleUsingItemSlot>();
  auto data = std::make_shared<QVUIItemBaseItem>();
  data->m_id = item->itemId;
  // The id has to be read before this move, which leaves item null.
  data->m_pbItem = std::move(item);
  // The cell keeps its own copy of the record, so it does not depend on the table's pointer later.
  data->m_localItem = std::make_shared<const LocalDataProto::QVLocalItemInfo>(*info);
  slot->m_itemData = std::move(data);
  slot->CreateIconSet();
  slot->SetName(QVItemDataMgr::GetItemNameByQuality(info->m_name, info->m_qulity));
  return slot;
}

void QVUIBattleUsingItemSlot::FindWidgets() {
  QVUIItemBaseSlot::FindWidgets();
  if (!m_nameLabel)
    if (engine::GameObject* label = gameObject()->FindDeep("NameLabel")) m_nameLabel = label->GetComponent<uikit::UILabel>();
}

// Shown again (the bar comes up), the cell shows what is left.
void QVUIBattleUsingItemSlot::OnEnableProc() {
  UpdateInfos();
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this, [this] { UpdateInfos(); });
}

void QVUIBattleUsingItemSlot::OnDisableProc() {
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this);
}

void QVUIBattleUsingItemSlot::UpdateInfos() {
  if (!m_itemData || !m_itemData->m_pbItem) return;
  // With a count of 1, SubItemAmount brings it to 0 and this call destroys the whole game object.
  if (m_itemData->m_pbItem->itemCount < 1) engine::Destroy(gameObject());
  else SetAmountLabelText(m_itemData->m_pbItem->itemCount);
}

void QVUIBattleUsingItemSlot::SubItemAmount() {
  if (!m_itemData || !m_itemData->m_pbItem) return;
  m_itemData->m_pbItem->itemCount -= 1;
  UpdateInfos();
}

void QVUIBattleUsingItemSlot::SetName(const std::string& name) {
  if (m_nameLabel) m_nameLabel->set_text(name);
}
