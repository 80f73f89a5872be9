#include "client/creatures/qv_creature_collection_view.h"

#include "client/creatures/qv_character_data_mgr.h"

namespace {

QVCharacterDataMgr& Mgr() { return *QVCharacterDataMgr::SharedInstance(); }

}  // namespace

const protocol::Card* QVCreatureCollectionView::Card(int64_t serialId) const { return Mgr().GetPbCard(serialId).get(); }

const protocol::Card* QVCreatureCollectionView::FindCard(
    const std::function<bool(const protocol::Card&)>& match) const {
  for (const auto& card : Mgr().GetPbCharacterList())
    if (card && match(*card)) return card.get();
  return nullptr;
}

std::optional<int32_t> QVCreatureCollectionView::Rarity(int64_t serialId) const {
  const auto* species = Mgr().GetLocalCharacter(serialId);
  if (!species) return std::nullopt;
  return species->m_rare;
}

const QVCreatureCollectionView& QVCreatureCollectionView::Instance() {
  static const QVCreatureCollectionView view;
  return view;
}
