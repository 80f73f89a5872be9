#include "client/core/qv_creature_view.h"

#include <bitset>
#include <string>

#include "platform/engine/log.h"

namespace {

class NeutralCreatureView final : public QVCreatureView {
 public:
  const protocol::Card* Card(int64_t) const override { return Note(0, "creature"), nullptr; }
  const protocol::Card* FindCard(const std::function<bool(const protocol::Card&)>&) const override {
    return Note(1, "creature list"), nullptr;
  }
  std::optional<int32_t> Rarity(int64_t) const override { return Note(2, "species rarity"), std::nullopt; }
  const LocalDataProto::QVLocalCharacterInfo* Species(int32_t) const override {
    return Note(3, "species record"), nullptr;
  }
  bool BaseAbility(const protocol::Card&, LocalDataProto::QVLocalAbilityInfo&) const override {
    return Note(4, "base ability"), false;
  }
  int32_t PveTeamCombatPower() const override { return Note(5, "team combat power"), 0; }
  bool TeamHasImprovement() const override { return Note(6, "team improvement"), false; }

  mutable std::bitset<7> asked;

 private:
  void Note(int question, const char* what) const {
    if (asked.test(question)) return;
    asked.set(question);
    engine::Debug::Log(std::string("creature view: no creature collection installed; the ") + what + " reads empty");
  }
};

NeutralCreatureView& Neutral() {
  static NeutralCreatureView view;
  return view;
}

const QVCreatureView*& Current() {
  static const QVCreatureView* view = nullptr;
  return view;
}

}  // namespace

const QVCreatureView& QVCreatureView::Get() { return Current() ? *Current() : Neutral(); }

void QVCreatureView::Install(const QVCreatureView* view) {
  Current() = view;
  Neutral().asked.reset();
}

bool QVCreatureView::Installed() { return Current() != nullptr; }
