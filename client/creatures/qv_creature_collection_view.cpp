/*
 * Answers questions about owned creatures and species by forwarding them to the shared creature
 * data manager, the team data and the red-point data. Two kinds of id run through it: an int64_t
 * is the serial id of an owned card, an int32_t is a species id, and the argument's type alone
 * picks the GetLocalCharacter overload. Missing records come back as null, nullopt or false. Body
 * effects differ, being converted from a configuration table and kept between calls.
 */
#include "client/creatures/qv_creature_collection_view.h"

#include <memory>
#include <utility>

#include "client/config/qv_config_load.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_character_red_point_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/screens/qv_ui_avatar_animation.h"

namespace {

QVCharacterDataMgr& Mgr() { return *QVCharacterDataMgr::SharedInstance(); }

// Shared by the species and owned lookups, so both turn a missing row into nullopt in the same
// way.
std::optional<QVAvatarMgr::Species> ModelOf(const LocalDataProto::QVLocalCharacterInfo* row) {
  if (!row) return std::nullopt;
  return QVAvatarMgr::Species{row->m_modelName, row->m_isFlash};
}

}  // namespace

// The result carries no ownership: it stays valid only while something else still holds the card.
const protocol::Card* QVCreatureCollectionView::Card(int64_t serialId) const { return Mgr().GetPbCard(serialId).get(); }

const protocol::Card* QVCreatureCollectionView::FindCard(
    const std::function<bool(const protocol::Card&)>& match) const {
  // Walks the list in order and stops at the first match. Empty entries are skipped before the
  // predicate runs, so it can take a reference.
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

const LocalDataProto::QVLocalCharacterInfo* QVCreatureCollectionView::Species(int32_t speciesId) const {
  return Mgr().GetLocalCharacter(speciesId);
}

bool QVCreatureCollectionView::BaseAbility(const protocol::Card& card, LocalDataProto::QVLocalAbilityInfo& out) const {
  const auto* species = Mgr().GetLocalCharacter(card.cardId);
  // On an unknown species the caller's struct is left untouched, so check the result before
  // reading it.
  if (!species) return false;
  const QVCharacterAbility a = Mgr().GetCharacterAbility(card, *species);
  // Clears the whole struct first, so fields outside the six copied below never keep values from
  // an earlier use.
  out = {};
  out.m_hp = a.m_hp;
  out.m_physicalDmg = a.m_physicalDmg;
  out.m_physicalDef = a.m_physicalDef;
  out.m_magicalDmg = a.m_magicalDmg;
  out.m_magicalDef = a.m_magicalDef;
  out.m_speed = a.m_speed;
  return true;
}

int32_t QVCreatureCollectionView::PveTeamCombatPower() const {
  return QVTeamsData::SharedInstance()->GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE);
}

bool QVCreatureCollectionView::TeamHasImprovement() const {
  return QVCharacterRedPointDataMgr::GetInstance()->CheckSpriteBtnRedPoint();
}

std::optional<QVAvatarMgr::Species> QVCreatureCollectionView::SpeciesModel(int32_t speciesId) const {
  return ModelOf(Mgr().GetLocalCharacter(speciesId));
}

std::optional<QVAvatarMgr::Species> QVCreatureCollectionView::OwnedModel(int64_t serialId) const {
  return ModelOf(Mgr().GetLocalCharacter(serialId));
}

const std::vector<QVAvatarMgr::BodyEffectInfo>* QVCreatureCollectionView::BodyEffects() const {
  static std::shared_ptr<const LocalDataProto::QVElfCenterInfo> source;
  static std::vector<QVAvatarMgr::BodyEffectInfo> effects;
  const auto& table = QVConfigTables::Instance().elfCenter;
  // Compares table identity, not content. Holding the old table in source keeps its address from
  // being reused, so a newly loaded table always differs. A rebuild refills the same vector, which
  // invalidates pointers to its elements but not the returned pointer. With no table the vector is
  // empty, and the result is still non-null.
  if (table != source) {
    source = table;
    effects.clear();
    if (table) {
      for (const auto& row : table->m_avatarEffectInfoList) {
        QVAvatarMgr::BodyEffectInfo info;
        info.m_avatarName = row.m_avatarName;
        for (const auto& e : row.m_infoList) info.m_infoList.push_back({e.m_effectType, e.m_boneName, e.m_effectName});
        effects.push_back(std::move(info));
      }
    }
  }
  return &effects;
}

void QVCreatureCollectionView::AddUiAvatarAnimation(engine::GameObject* model) const {
  // The component check makes repeated calls on one model harmless, as a second animation
  // component is not added.
  if (model && !model->GetComponent<QVUIAvatarAnimation>()) model->AddComponent<QVUIAvatarAnimation>();
}

bool QVCreatureCollectionView::InTraining(int64_t serialId) const {
  return QVCharacterDataMgr::SharedInstance()->CardIsTraining(serialId);
}

bool QVCreatureCollectionView::InBond(int64_t serialId) const {
  return QVCharacterDataMgr::SharedInstance()->GetPetIsFetters(serialId);
}
