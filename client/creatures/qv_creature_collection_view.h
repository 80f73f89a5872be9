#pragma once
// The creature view over QVCharacterDataMgr's collection and species table.

#include "client/core/qv_creature_view.h"

class QVCreatureCollectionView final : public QVCreatureView {
 public:
  const protocol::Card* Card(int64_t serialId) const override;
  const protocol::Card* FindCard(const std::function<bool(const protocol::Card&)>& match) const override;
  std::optional<int32_t> Rarity(int64_t serialId) const override;

  static const QVCreatureCollectionView& Instance();
};
