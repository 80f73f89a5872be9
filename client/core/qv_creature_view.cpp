/*
 * Gives callers a QVCreatureView even before a collection is installed, through one provider slot
 * that the three static functions share. The neutral class answers each question with nothing
 * found, after passing Note a number and a name for that kind of question.
 */
#include "client/core/qv_creature_view.h"

#include <string>

#include "client/core/qv_provider.h"

namespace {

class NeutralCreatureView final : public QVCreatureView, public QVNeutralLog {
 public:
  NeutralCreatureView() : QVNeutralLog("creature view: no creature collection installed; the ", " reads empty") {}

  // The comma operator runs Note first and then yields the null pointer, so one return statement
  // both logs and answers.
  const protocol::Card* Card(int64_t) const override { return Note(0, "creature"), nullptr; }
  const protocol::Card* FindCard(const std::function<bool(const protocol::Card&)>&) const override {
    return Note(1, "creature list"), nullptr;
  }
  std::optional<int32_t> Rarity(int64_t) const override { return Note(2, "species rarity"), std::nullopt; }
  const LocalDataProto::QVLocalCharacterInfo* Species(int32_t) const override {
    return Note(3, "species record"), nullptr;
  }
  // `out` is left untouched, so a caller must test the result before reading it.
  bool BaseAbility(const protocol::Card&, LocalDataProto::QVLocalAbilityInfo&) const override {
    return Note(4, "base ability"), false;
  }
  // Note's own return value is the answer here, and the bool questions below compare it with 0, so
  // a change to what Note returns would change these answers.
  int32_t PveTeamCombatPower() const override { return Note(5, "team combat power"); }
  bool TeamHasImprovement() const override { return Note(6, "team improvement") != 0; }
  std::optional<QVAvatarMgr::Species> SpeciesModel(int32_t) const override {
    return Note(7, "species model"), std::nullopt;
  }
  std::optional<QVAvatarMgr::Species> OwnedModel(int64_t) const override {
    return Note(8, "owned creature's model"), std::nullopt;
  }
  const std::vector<QVAvatarMgr::BodyEffectInfo>* BodyEffects() const override {
    return Note(9, "body-effect list"), nullptr;
  }
  void AddUiAvatarAnimation(engine::GameObject*) const override { Note(10, "window animation"); }
  bool InTraining(int64_t) const override { return Note(11, "training list") != 0; }
  bool InBond(int64_t) const override { return Note(12, "bond groups") != 0; }
};

using Slot = QVProviderSlot<const QVCreatureView, NeutralCreatureView>;

}  // namespace

const QVCreatureView& QVCreatureView::Get() { return Slot::Get(); }
void QVCreatureView::Install(const QVCreatureView* view) { Slot::Install(view); }
bool QVCreatureView::Installed() { return Slot::Installed(); }
