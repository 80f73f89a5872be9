/*
 * Keeps the player's owned creatures in step with the server's replies and connects that store to
 * the rest of the client. Install registers the species load step, reply routes, battle sources,
 * creature view and login listener, and Uninstall detaches them again. The reply handlers decode a
 * frame and pass the result to a single manager, created on first use. Creature lists go through
 * AddPbCard, which appends unknown cards and sends known ones to UpdatePbCard, so a stored object
 * keeps its identity while its values change. The training list is built from copies of those
 * owned cards.
 */
#include "client/creatures/exchange/qv_character_exchange_data.h"
#include "client/creatures/qv_character_data_mgr.h"

#include <algorithm>
#include <optional>

#include "client/config/qv_config_load.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_creature_view.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/creatures/qv_character_red_point_data_mgr.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/creatures/qv_creature_battle_source.h"
#include "client/creatures/qv_creature_collection_view.h"
#include "client/creatures/qv_teams_data.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "client/core/qv_install_record.h"

namespace {

// Reply ids under which Install registers its routes; each name ends in its own number.
constexpr int32_t E_GET_CHARACTER_LIST_1401 = 1401;
constexpr int32_t E_FETTER_INTIMACY_1431 = 1431;
constexpr int32_t E_GET_FORMATIONS_1501 = 1501;
constexpr int32_t E_UPDATE_FORMATION_1502 = 1502;
constexpr int32_t E_CHARACTER_DATA_1400 = 1400;
constexpr int32_t E_ELF_CENTER_1681 = 1681;
constexpr int32_t E_FETTERS_MSG_1741 = 1741;
constexpr int32_t E_GET_BACKPACK_7001 = 7001;
constexpr int32_t E_UPDATE_BACKPACK_7002 = 7002;
constexpr int kSpeciesLoadStep = 3;

// The holder is allocated once and never freed, so the manager is not destroyed among the other
// statics at program exit, when objects it uses might already be gone.
std::unique_ptr<QVCharacterDataMgr>& Slot() {
  static auto* slot = new std::unique_ptr<QVCharacterDataMgr>();
  return *slot;
}

// Supplies the class name for the decoder, while `what` names the message. On false the handlers
// leave without touching the store, so the earlier data stays.
template <class T>
bool DecodeReply(const QVReplyFrame& frame, T& msg, const char* what) {
  return QVReplyRoutes::Decode(frame, msg, "QVCharacterDataMgr", what);
}

// Back at the login screen the creature store's server data empties; the
// review build takes the species' stand-in names and models.
struct CreatureLoginEvents : QVClientEvents {
  // Server data lives in three singletons, and the exchange data needs two calls. State added to
  // any of them must be cleared here too, or it survives into the next login.
  void ClearServerData() override {
    QVCharacterDataMgr::SharedInstance()->ClearServerData();
    QVCharacterRecoverData::GetInstance()->ClearRecoverData();
    QVCharacterExchangeData::GetInstance()->ClearExchangeData();
    QVCharacterExchangeData::GetInstance()->ClearExchangeInfo();
  }
  void UseReviewNames() override { QVCharacterDataMgr::SharedInstance()->ChangeCharacterResNameToFake(); }
};
// Install and Uninstall must pass the same address for the listener to be found again, which the
// function's static object provides.
CreatureLoginEvents& LoginEvents() {
  static CreatureLoginEvents listener;
  return listener;
}

}  // namespace

// The check and the creation are not locked, which is enough because the manager is used on the
// main thread alone.
QVCharacterDataMgr* QVCharacterDataMgr::SharedInstance() {
  if (!Slot()) Slot() = std::make_unique<QVCharacterDataMgr>();
  return Slot().get();
}

// Pointers taken from SharedInstance earlier dangle after this. The handlers in Install ask for
// the instance on each reply, so they go on working with the new one.
void QVCharacterDataMgr::ResetForTests() { Slot().reset(); }

namespace {

// The load step Install replaced, put back by Uninstall.
QVInstallRecord& LoaderRecord() {
  static QVInstallRecord record;
  return record;
}
// Just the address matters, as the key that marks these routes for RemoveOwner; the value is not
// read.
const char kRouteOwner = 0;  // the store's reply routes
}  // namespace

void QVCharacterDataMgr::Install() {
  // One object fills both battle roles, creature source and team source.
  auto battleSource = std::make_shared<QVCreatureBattleSource>();
  QVBattleCreatureSource::Install(battleSource);
  QVBattleTeamSource::Install(battleSource);
  QVConfigLoad::SetLoader(LoaderRecord(), kSpeciesLoadStep, [] {
    // When the species table fails to load, the exception leaves the step here and the exchange
    // tables are not read in that run.
    SharedInstance()->LoadLocalCharacterData();
    QVCharacterExchangeData::GetInstance()->LoadTables();
  });
  QVCharacterExchangeData::Install();
  QVReplyRoutes::Add(E_GET_CHARACTER_LIST_1401, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::GetCardsSC msg;
    // The list is merged into the store, not swapped for it: an owned card absent from the reply
    // stays.
    if (DecodeReply(frame, msg, "creature list")) SharedInstance()->SetPbCharacterList(std::move(msg.cards));
  });
  QVReplyRoutes::Add(E_FETTER_INTIMACY_1431, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::CombineSkillInfosSC msg;
    if (DecodeReply(frame, msg, "bond list")) SharedInstance()->UpdateFetterIntimacyList(msg);
  });
  QVReplyRoutes::Add(E_GET_FORMATIONS_1501, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::GetFormationsSC msg;
    if (DecodeReply(frame, msg, "formation list")) QVTeamsData::SharedInstance()->SetTeams(msg);
  });
  // The reply's body is not decoded; its arrival alone triggers the refresh.
  QVReplyRoutes::Add(E_UPDATE_FORMATION_1502, &kRouteOwner,
                     [](const QVReplyFrame&) { QVTeamsData::SharedInstance()->UpdateAllRealData(); });
  QVReplyRoutes::Add(E_CHARACTER_DATA_1400, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::CardDataSC msg;
    if (DecodeReply(frame, msg, "creature counters")) QVCharacterRecoverData::GetInstance()->SetUseReciverTimes(msg);
  });
  // The creatures in training, owned ones only (the creature list came first).
  QVReplyRoutes::Add(E_ELF_CENTER_1681, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::GetTrainingsSC msg;
    if (!DecodeReply(frame, msg, "training list")) return;
    QVCharacterDataMgr* store = SharedInstance();
    // Cleared after a successful decode, so an unreadable reply keeps the previous training list.
    store->m_TrainingCards.clear();
    for (const protocol::TrainingItem& item : msg.items) {
      if (item.petId == 0) continue;
      // Stores a copy of the card. A later UpdatePbCard changes the owned object but not this
      // copy, which is renewed by the next training reply.
      if (CardPtr card = store->GetPbCard(item.petId)) store->m_TrainingCards.push_back(*card);
    }
  });
  QVReplyRoutes::Add(E_FETTERS_MSG_1741, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::GroupsInfoSC msg;
    if (!DecodeReply(frame, msg, "bond groups")) return;
    // Groups missing from the reply are kept, since each one received is stored on its own.
    for (const protocol::Group& g : msg.groups) SharedInstance()->StoreBondGroup(g);
  });
  // After the backpack's own routes (installed earlier) have stored the items.
  for (int32_t id : {E_GET_BACKPACK_7001, E_UPDATE_BACKPACK_7002})
    QVReplyRoutes::Add(id, &kRouteOwner, [](const QVReplyFrame&) { SharedInstance()->ProcessCharacterSummonList(); });

  // The areas below read owned creatures, species, stats and the team through
  // the creature view ...
  QVCreatureView::Install(&QVCreatureCollectionView::Instance());
  // The login scene empties the server data and swaps in the stand-in names
  // through the client events.
  QVClientEvents::Add(&LoginEvents());
}

// Detaches what Install connected and leaves the manager alone: its cards and species table stay
// until ClearServerData or ResetForTests.
void QVCharacterDataMgr::Uninstall() {
  QVReplyRoutes::RemoveOwner(&kRouteOwner);
  QVCharacterExchangeData::Uninstall();
  QVCreatureView::Install(nullptr);
  QVBattleCreatureSource::Install(nullptr);
  QVBattleTeamSource::Install(nullptr);
  QVClientEvents::Remove(&LoginEvents());
  LoaderRecord().Undo();
}

// ---- the creature centre's and the bonds' kept replies ----

namespace {
template <class List>
bool HoldsCard(const List& cards, int64_t serialId) {
  // The list may contain empty entries, so `c` is tested before its id is read.
  return std::any_of(cards.begin(), cards.end(), [serialId](const auto& c) { return c && c->id == serialId; });
}
}  // namespace

bool QVCharacterDataMgr::CardIsTraining(int64_t serialId) const {
  return std::any_of(m_TrainingCards.begin(), m_TrainingCards.end(),
                     [serialId](const Card& c) { return c.id == serialId; });
}

bool QVCharacterDataMgr::GetPetIsFetters(int64_t serialId) const { return HoldsCard(m_FettersCard, serialId); }

// The map sorts groups by id, so a separate list remembers the order of first arrival: storing 5,
// 2 and 5 again gives the order 5, 2.
void QVCharacterDataMgr::StoreBondGroup(const protocol::Group& group) {
  // Must come before the assignment below, which inserts the id; after it, a new group would never
  // be added to the order list.
  if (!m_FettersData.contains(group.groupId)) m_FettersOrder.push_back(group.groupId);
  m_FettersData[group.groupId] = group;
  // The placed creatures are rebuilt from scratch, as the new version of a group may have dropped
  // some. Old entries left here would still count as placed in GetPetIsFetters.
  m_FettersCard.clear();
  for (int groupId : m_FettersOrder) {
    Formationinfo places;
    places.m_FormationInfo = m_FettersData[groupId].info.value_or("");
    QVUIDataMgr::CardSlots cards = QVUIDataMgr::CardsOf(places);
    m_FettersCard.insert(m_FettersCard.end(), cards.begin(), cards.end());
  }
}

// ---- owned creatures ----

void QVCharacterDataMgr::AddPbCard(std::vector<Card> cards) {
  std::vector<CardPtr> objects;
  objects.reserve(cards.size());
  // Wraps each card in its shared object once; an unknown card is then stored as that very object.
  for (Card& card : cards) objects.push_back(std::make_shared<Card>(std::move(card)));
  AddPbCard(std::move(objects));
}

void QVCharacterDataMgr::AddPbCard(std::vector<CardPtr> cards) {
  // Read before the loop fills the list. Cards 7 and 8 arriving in an empty store are not
  // announced as new, while card 9 arriving later is.
  const bool wasEmpty = m_pbCharacterList.empty();
  bool added = false;
  for (CardPtr& card : cards) {
    // Null entries are dropped here because the searches and counts below dereference the stored
    // pointers without a check.
    if (!card) continue;
    // Looks at the live list, so duplicates within one batch are merged too: ids 7, 8, 7 store two
    // cards, and the third updates the first.
    if (CheckIfContainPbCard(*card)) {
      // Listeners hear of this update at once, before the rest of the batch has been added.
      UpdatePbCard(*card);
    } else {
      m_pbCharacterList.push_back(std::move(card));
      added = true;
    }
  }
  if (added && !wasEmpty) events::Messenger::Broadcast<>(QVMacro::CST_CHARACTER_NEW_COMING);
}

bool QVCharacterDataMgr::CheckIfContainPbCard(const Card& card) const { return GetPbCard(card.id) != nullptr; }

void QVCharacterDataMgr::UpdatePbCard(const Card& from) {
  // Holding a shared pointer keeps the card alive through the broadcast, even if a listener
  // removes it from the store.
  CardPtr stored = GetPbCard(from.id);
  // An unknown id is ignored without an event; adding cards is left to AddPbCard.
  if (!stored) return;
  Card& to = *stored;
  // A caller may change the stored card in place and pass it here just to announce it. Copying is
  // then skipped, because a vector must not be assigned from its own iterators.
  if (&to != &from) {
    // The fields are copied by name, so one that is not listed, such as gender or locked, keeps
    // its stored value. A new field the server may change has to be added here.
    to.cardId = from.cardId;
    to.exp = from.exp;
    to.star = from.star;
    to.level = from.level;
    to.strengthenExp = from.strengthenExp;
    to.strengthenLevel = from.strengthenLevel;
    to.following = from.following;
    to.quality = from.quality;
    to.individualAbilityResetTimes = from.individualAbilityResetTimes;
    to.name = from.name;
    to.hp = from.hp;
    to.personalityId = from.personalityId;
    to.hpMaxAdd = from.hpMaxAdd;
    to.physicalDamageAdd = from.physicalDamageAdd;
    to.physicalDefenceAdd = from.physicalDefenceAdd;
    to.specialDamageAdd = from.specialDamageAdd;
    to.specialDefenceAdd = from.specialDefenceAdd;
    to.speedAdd = from.speedAdd;
    to.skillStrengthAdd = from.skillStrengthAdd;
    to.characteristicId = from.characteristicId;
    to.hpAddValue = from.hpAddValue;
    to.physicalDamageAddValue = from.physicalDamageAddValue;
    to.physicalDefenceAddValue = from.physicalDefenceAddValue;
    to.specialDamageAddValue = from.specialDamageAddValue;
    to.specialDefenceAddValue = from.specialDefenceAddValue;
    to.speedAddValue = from.speedAddValue;
    to.zSkillGrade = from.zSkillGrade;
    to.skillStrengthAddValue = from.skillStrengthAddValue;
    to.isSecondCharacteristicOpen = from.isSecondCharacteristicOpen;
    to.secondCharacteristicId = from.secondCharacteristicId;
    // Lists are replaced wholesale; the stored vectors themselves stay.
    to.megaInfo.assign(from.megaInfo.begin(), from.megaInfo.end());
    to.fettersbattleAttributeAdd.assign(from.fettersbattleAttributeAdd.begin(), from.fettersbattleAttributeAdd.end());
    to.individualAbility.assign(from.individualAbility.begin(), from.individualAbility.end());
    to.skills.assign(from.skills.begin(), from.skills.end());
    to.hardAbility.assign(from.hardAbility.begin(), from.hardAbility.end());
    to.individualAbilitiesHistory.assign(from.individualAbilitiesHistory.begin(),
                                         from.individualAbilitiesHistory.end());
    to.equipments.assign(from.equipments.begin(), from.equipments.end());
    to.buff.assign(from.buff.begin(), from.buff.end());
    to.zSkillBuffIds.assign(from.zSkillBuffIds.begin(), from.zSkillBuffIds.end());
    to.runes.assign(from.runes.begin(), from.runes.end());
    to.pStones.assign(from.pStones.begin(), from.pStones.end());
  }
  // Sent even when nothing was copied, and it carries the stored object, not the received one.
  events::Messenger::Broadcast<CardPtr>(QVMacro::CST_CHARACTER_INFO_IS_UPDATED, stored);
}

// Removes the first card with this id. An unknown id changes nothing, and no event is sent in
// either case.
void QVCharacterDataMgr::RemovePbCard(int64_t serialId) {
  auto it = std::find_if(m_pbCharacterList.begin(), m_pbCharacterList.end(),
                         [&](const CardPtr& c) { return c->id == serialId; });
  if (it != m_pbCharacterList.end()) m_pbCharacterList.erase(it);
}

void QVCharacterDataMgr::RemovePbCard(const Card& card) {
  auto it = std::find_if(m_pbCharacterList.begin(), m_pbCharacterList.end(),
                         [&](const CardPtr& c) { return c.get() == &card; });
  // The list may hold the last reference, in which case the erase destroys the object behind
  // `card`; it must not be used after this.
  if (it != m_pbCharacterList.end()) m_pbCharacterList.erase(it);
}

// Hands out the stored object itself, so a change made through the pointer is seen by everyone who
// holds it.
QVCharacterDataMgr::CardPtr QVCharacterDataMgr::GetPbCard(int64_t serialId) const {
  for (const CardPtr& c : m_pbCharacterList) {
    if (c->id == serialId) return c;
  }
  return nullptr;
}

// `cardId` is the species and `id` the single creature. With several of one species, the one
// nearest the front of the list is returned.
QVCharacterDataMgr::CardPtr QVCharacterDataMgr::GetPbCardByPetId(int32_t speciesId) const {
  for (const CardPtr& c : m_pbCharacterList) {
    if (c->cardId == speciesId) return c;
  }
  return nullptr;
}

int32_t QVCharacterDataMgr::GetPbCharacterAmount(int32_t speciesId) const {
  return static_cast<int32_t>(std::count_if(m_pbCharacterList.begin(), m_pbCharacterList.end(),
                                            [&](const CardPtr& c) { return c->cardId == speciesId; }));
}

// The list is a snapshot, but its cards are shared: later additions do not appear in it, while
// later updates to its cards do.
QVCharacterDataMgr::CardList QVCharacterDataMgr::GetPbCardList(int32_t speciesId) const {
  CardList found;
  for (const CardPtr& c : m_pbCharacterList) {
    if (c->cardId == speciesId) found.push_back(c);
  }
  return found;
}
