#pragma once
// The live sides of a side list in battle-index order, read in place: what
// QVBattleDataMgr::GetPlayerEntityList copies, for queries that change no side.

#include <vector>

#include "client/battle/state/qv_battle_player_entity.h"
#include "platform/engine/object.h"

class LiveSides {
 public:
  using List = std::vector<engine::Handle<QVBattlePlayerEntity>>;
  explicit LiveSides(const List& list) : list_(list) {}
  class It {
   public:
    It(const engine::Handle<QVBattlePlayerEntity>* at, const engine::Handle<QVBattlePlayerEntity>* end)
        : at_(at), end_(end) {
      Skip();
    }
    QVBattlePlayerEntity* operator*() const { return at_->Get(); }
    It& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    bool operator!=(const It& other) const { return at_ != other.at_; }

   private:
    void Skip() {
      while (at_ != end_ && !at_->Get()) ++at_;
    }
    const engine::Handle<QVBattlePlayerEntity>* at_;
    const engine::Handle<QVBattlePlayerEntity>* end_;
  };
  It begin() const { return It(list_.data(), list_.data() + list_.size()); }
  It end() const { return It(list_.data() + list_.size(), list_.data() + list_.size()); }

 private:
  const List& list_;
};
