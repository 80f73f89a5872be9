/*
 * Fills one slot with a name, a title, a rank mark and up to two models. Show stores the ids and
 * sets the texts, then CreateAvatar and CreatePet each try the object pool first and build a new
 * model only when the pool has none. SaveAvatar hands the models back, and the object name given
 * in Place is the key that lets a later lookup find them. The stored ids serve the click handler,
 * which sends them with the information request.
 */
#include "client/pvp/realtime/gym/qv_character_show_item.h"

#include <fmt/format.h>

#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_object_pool_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/world/qv_entity_appearence.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/text_format.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace {

using Pool = QVObjectPoolMgr::ObjectPoolType;

constexpr const char* kOwner = "QVCharacterShowItem";
// Indexed by ranking - 1, so only rankings 1 to 3 may be used here; Show checks that before it
// reads the array.
constexpr const char* kBadges[] = {"first", "second", "third"};

// A pooled model of that name under the anchor, shown and idling; nullptr
// when the pool has none.
engine::GameObject* FromPool(Pool pool, const std::string& name, engine::GameObject* anchor) {
  // The local position is cleared and idle started again, since a pooled model may come from
  // another slot. The scale is left alone; only Place sets it.
  engine::GameObject* model = QVObjectPoolMgr::GetInstance()->GetObject(pool, name);
  if (!model) return nullptr;
  model->SetParent(anchor, false);
  model->transform().localPosition = engine::Vector3{};
  model->SetActive(true);
  QVModelUtils::PlayAnimation(model, QVCharacterAnimName::IDLE, true);
  return model;
}

// A new model under the anchor, named for the pool to find it again.
void Place(engine::GameObject* model, const std::string& name, engine::GameObject* anchor) {
  model->SetParent(anchor, false);
  // The name must equal the one FromPool is asked for, or the model could not be found again after
  // SaveAvatar.
  model->set_name(name);
  model->transform().localPosition = engine::Vector3{};
  const float s = QVCharacterShowItem::kModelScale;
  model->transform().localScale = {s, s, s};
}

}  // namespace

void QVCharacterShowItem::RegisterKind() {
  // The check lets start-up run this more than once without registering the kind twice.
  if (!engine::ComponentRegistry::IsRegistered(kOwner)) engine::ComponentRegistry::Register<QVCharacterShowItem>(kOwner);
}

void QVCharacterShowItem::Awake() { Bind(); }

void QVCharacterShowItem::Bind() {
  using qvui::Deep;
  engine::GameObject* go = gameObject();
  avatarCreatePoint = qvui::Deep(go, "avatarCreatePoint", kOwner);
  petCreatePoint = qvui::Deep(go, "petCreatePoint", kOwner);
  nameLabel = qvui::FindDeepComponent<uikit::UILabel>(go, "nameLabel", kOwner);
  titleSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "titleSprite", kOwner);
  firstThreeRankSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "firstThreeRankSprite", kOwner);
  otherRank = qvui::FindDeepComponent<uikit::UILabel>(go, "otherRank", kOwner);
  bottomBgSprite = qvui::FindDeepComponent<uikit::UISprite>(go, "bottomBgSprite", kOwner);
  qvui::OnClick(go, [this](engine::GameObject* touched) { OnClickCharacterItem(touched); });
}

void QVCharacterShowItem::OnEnable() {
  // Starts idle again when the slot is enabled. Before the first Show both handles are empty and
  // nothing happens.
  if (engine::GameObject* m = m_PlayerAvatar.Get()) QVModelUtils::PlayAnimation(m, QVCharacterAnimName::IDLE, true);
  if (engine::GameObject* m = m_PetAvatar.Get()) QVModelUtils::PlayAnimation(m, QVCharacterAnimName::IDLE, true);
}

void QVCharacterShowItem::Show(int32_t playerId, int32_t serverId, int32_t gymId, const std::string& playerName,
                               const std::string& avatrtName, int32_t titleName, int32_t ranking, bool isPlayer,
                               int32_t petId) {
  m_GymId = gymId;
  m_ServerId = serverId;
  m_PlayerId = playerId;
  // A player name is free text; escaped, its characters show as typed and are not read as label
  // markup.
  if (nameLabel) nameLabel->set_text(uikit::EscapeMarkup(playerName));
  if (titleSprite) {
    titleSprite->set_spriteName(std::to_string(titleName));
    titleSprite->MakePixelPerfect();
  }
  CreateAvatar(avatrtName, isPlayer);
  // A petId of 0 means no creature, so neither the pool nor the avatar manager is asked.
  if (petId != 0) CreatePet(petId);
  // Ranking 2 takes kBadges[1], \"second\", for both the badge and the background. Ranking 4 puts
  // its number in the text label and uses the \"other\" background, and so does a ranking of 0 or
  // less.
  const bool podium = ranking >= 1 && ranking <= 3;
  if (podium) {
    const char* badge = kBadges[ranking - 1];
    if (firstThreeRankSprite) firstThreeRankSprite->set_spriteName(badge);
    if (bottomBgSprite) bottomBgSprite->set_spriteName(badge);
  } else {
    if (otherRank) otherRank->set_text(uikit::Format("D{0}M", ranking));
    if (bottomBgSprite) bottomBgSprite->set_spriteName("other");
  }
  // Both objects are switched on every call, so a slot shown again with another ranking never
  // keeps both marks.
  if (otherRank) otherRank->gameObject()->SetActive(!podium);
  if (firstThreeRankSprite) firstThreeRankSprite->gameObject()->SetActive(podium);
}

void QVCharacterShowItem::CreateAvatar(const std::string& avatrtName, bool isPlayer) {
  if (!avatarCreatePoint) return;
  if (engine::GameObject* pooled = FromPool(Pool::Character, avatrtName, avatarCreatePoint)) {
    m_PlayerAvatar = pooled;
    return;
  }
  engine::GameObject* model = nullptr;
  // The same string goes to a different builder in each case: a player's is handed to the
  // appearance code, an NPC's to the avatar manager.
  if (isPlayer) {
    if (QVEntityAppearence* trainer = QVEntityAppearence::CreateAppearence(avatrtName)) model = trainer->gameObject();
  } else {
    model = QVAvatarMgr::SharedInstance()->CreateAvatar(avatrtName, 0, false, false);
  }
  if (!model) {
    engine::Debug::LogWarning(fmt::format("{}: no model \"{}\"; the slot shows none", kOwner, avatrtName));
    return;
  }
  m_PlayerAvatar = model;
  Place(model, avatrtName, avatarCreatePoint);
}

void QVCharacterShowItem::CreatePet(int32_t petId) {
  if (!petCreatePoint) return;
  // The pool key is the id in decimal, so creature 25 is stored and looked up as \"25\".
  const std::string name = std::to_string(petId);
  if (engine::GameObject* pooled = FromPool(Pool::Pet, name, petCreatePoint)) {
    m_PetAvatar = pooled;
    return;
  }
  engine::GameObject* model = QVAvatarMgr::SharedInstance()->CreateAvatarWithEffects(static_cast<int>(petId));
  if (!model) {
    engine::Debug::LogWarning(fmt::format("{}: no model for creature {}; the slot shows none", kOwner, petId));
    return;
  }
  m_PetAvatar = model;
  Place(model, name, petCreatePoint);
}

void QVCharacterShowItem::SaveAvatar() {
  const auto pools = QVObjectPoolMgr::GetInstance();
  if (engine::GameObject* m = m_PlayerAvatar.Get()) pools->SaveObject(Pool::Character, m);
  if (engine::GameObject* m = m_PetAvatar.Get()) pools->SaveObject(Pool::Pet, m);
  // Forgetting the models matters because the pool may give them to another slot; a kept handle
  // would let OnEnable animate a model this slot no longer holds.
  m_PlayerAvatar.Reset();
  m_PetAvatar.Reset();
}

void QVCharacterShowItem::OnClickCharacterItem(engine::GameObject*) {
  if (m_PlayerId == 0) return;  // an NPC
  QVInteractionDataMgr::SendSeeTargetInfoMessage(m_PlayerId, m_GymId, m_ServerId);
}
