/*
 * Puts up the battle screen's feedback panels, takes them down again, and turns hit and HP events
 * into floating texts. Opening first closes any earlier set, then places the layouts under the
 * screen's camera object, creates the text listener under the screen root and adds the shake
 * component to the battle's character layer. One static record holds handles to these pieces, and
 * closing, querying and the portrait lookup all read it. The text listener remembers the HP last
 * seen for each creature, so that a rise shows as a heal.
 */
#include "client/battle_ui/qv_battle_feedback_panels.h"

#include <cmath>
#include <string>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_common_range_entity.h"
#include "client/battle_ui/qv_battle_combine_group.h"
#include "client/battle_ui/qv_battle_npc_illustration.h"
#include "client/battle_ui/qv_battle_real_pvp_panel.h"
#include "client/battle_ui/qv_floating_text.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using events::Messenger;
using L = uikit::Localization;

namespace {

// Handles rather than pointers: a piece destroyed before CloseFeedbackPanels runs reads as null
// there and is skipped.
struct Panels {
  engine::Handle<QVBattleNpcIllustration> npc;
  engine::Handle<engine::GameObject> realPvp;
  engine::Handle<engine::GameObject> combineGroups;
  engine::Handle<engine::GameObject> texts;
  engine::Handle<QVBattleShakeScreen> shake;
};

Panels& Open() {
  static Panels panels;
  return panels;
}

engine::GameObject* Place(const char* asset, engine::GameObject* parent) {
  engine::GameObject* tpl = engine::Resources::Load(asset);
  if (!tpl) {
    engine::Debug::LogError("battle screen: no layout \"" + std::string(asset) + "\"");
    return nullptr;
  }
  return engine::Instantiate(tpl, parent);
}

// HP events carry just an id, so both camps are searched; an id in neither gives nullptr and the
// event is dropped.
QVCharacterEntity* FindCreature(std::int64_t id) {
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  for (CampType camp : {CampType::E_PLAYER, CampType::E_ENEMY})
    for (QVCharacterEntity* c : store->GetCharacterListByCamp(camp))
      if (c && c->GetId() == id) return c;
  return nullptr;
}

// Texts hang beside the creature, under its parent, so they do not inherit the creature's own
// transform.
engine::GameObject* TextParent(const QVCharacterEntity* c) {
  return c->gameObject() ? c->gameObject()->parent() : nullptr;
}

// In the default rounding mode ties go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
std::int64_t Rounded(float v) { return static_cast<std::int64_t>(std::nearbyint(v)); }

}  // namespace

// ---- floating texts of the battle's events ----

void QVBattleFloatingTexts::Awake() {
  Messenger::AddListener(QVMacro::CST_BATTLE_HIT_RESULT, this, &QVBattleFloatingTexts::HitResult);
  Messenger::AddListener(QVMacro::CST_UPDATE_HP, this, &QVBattleFloatingTexts::HpChanged);
  Messenger::AddListener(QVMacro::CST_BATTLE_SHOW_HP_BAR, this, &QVBattleFloatingTexts::HpBarShown);
}

void QVBattleFloatingTexts::OnDestroy() {
  Messenger::RemoveListener(QVMacro::CST_BATTLE_HIT_RESULT, this, &QVBattleFloatingTexts::HitResult);
  Messenger::RemoveListener(QVMacro::CST_UPDATE_HP, this, &QVBattleFloatingTexts::HpChanged);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_SHOW_HP_BAR, this, &QVBattleFloatingTexts::HpBarShown);
}

void QVBattleFloatingTexts::HitResult(QVCharacterEntity* target, bool missed, bool critical, float damage) {
  if (!target) return;
  engine::GameObject* parent = TextParent(target);
  const engine::Vector3 at = target->GetFloatingTextPos();
  if (missed) {
    QVFloatingText::CreateFloatingText(parent, L::Get("BATTLE_FLOAT_MISS"), at, kFlyingTime);
    return;
  }
  const std::string text = L::Format(critical ? "BATTLE_FLOAT_CRITICAL" : "BATTLE_FLOAT_DAMAGE", Rounded(damage));
  QVFloatingText::CreateNormalAttackText(parent, text, at, kFlyingTime);
}

void QVBattleFloatingTexts::HpChanged(std::int64_t creatureId) {
  QVCharacterEntity* c = FindCreature(creatureId);
  if (!c) return;
  const std::int64_t hp = c->GetCurrHp();
  auto it = m_lastHp.find(creatureId);
  // A first sighting has nothing to compare with and is just recorded. After that, 50 to 80 shows
  // a heal of 30, while 80 to 60 shows nothing here, since HitResult covers damage.
  if (it != m_lastHp.end() && hp > it->second)
    QVFloatingText::CreateHealingText(TextParent(c), L::Format("BATTLE_FLOAT_HEAL", hp - it->second),
                                      c->GetFloatingTextPos(), kFlyingTime);
  m_lastHp[creatureId] = hp;
}

void QVBattleFloatingTexts::HpBarShown(QVCharacterEntity* creature, bool isShow) {
  // Records a starting value when the bar appears, so that the creature's first heal can already
  // be measured.
  if (creature && isShow) m_lastHp[creature->GetId()] = creature->GetCurrHp();
}

// ---- opening and closing ----

namespace battle_ui {

void RegisterFeedbackKinds() {
  using engine::ComponentRegistry;
  // The kinds are registered together, so this one name stands for the whole set.
  if (ComponentRegistry::IsRegistered("QVBattleNpcIllustration")) return;
  ComponentRegistry::Register<QVBattleNpcIllustration>("QVBattleNpcIllustration");
  ComponentRegistry::Register<QVBattleRealPvpPanel>("QVBattleRealPvpPanel");
  ComponentRegistry::Register<QVBattleCombineGroupMgr>("QVBattleCombineGroupMgr");
  ComponentRegistry::Register<QVBattleCombineGroupItem>("QVBattleCombineGroupItem");
  ComponentRegistry::Register<QVFloatingText>("QVFloatingText");
  ComponentRegistry::Register<QVSpeDmgFloatingText>("QVSpeDmgFloatingText");
  ComponentRegistry::Register<QVBattleShakeScreen>("QVBattleShakeScreen");
}

QVBattleNpcIllustration* NpcIllustration() { return Open().npc.Get(); }

void OpenFeedbackPanels(engine::GameObject* screenRoot) {
  if (!screenRoot) return;
  CloseFeedbackPanels();
  Panels& p = Open();
  engine::GameObject* camera = qvui::At(screenRoot, "Camera");
  if (!camera) camera = screenRoot;
  // A missing layout is logged by Place and leaves its handle empty; the other panels still open.
  if (engine::GameObject* npc = Place(QVBattleNpcIllustration::kAsset, camera))
    p.npc = npc->GetComponent<QVBattleNpcIllustration>();
  p.realPvp = Place(QVBattleRealPvpPanel::kAsset, camera);
  p.combineGroups = Place(QVBattleCombineGroupMgr::kAsset, camera);
  p.texts = engine::GameObject::Create("BattleFloatingTexts", screenRoot);
  p.texts->AddComponent<QVBattleFloatingTexts>();
  if (QVBattleEntityManager* battle = QVBattleEntityManager::GetInstance()) {
    if (engine::GameObject* view = battle->m_characterLayer.Get()) p.shake = view->AddComponent<QVBattleShakeScreen>();
  }

}

// The texts object needs no layout asset, so it exists after an opening even if the layouts were
// missing.
bool FeedbackPanelsOpen() { return static_cast<bool>(Open().texts); }

void CloseFeedbackPanels() {
  Panels& p = Open();
  // The shake sits on the battle's character layer, which is not the panels' to destroy, so the
  // component alone is removed; the others go with their objects.
  if (QVBattleShakeScreen* shake = p.shake.Get()) engine::DestroyImmediate(shake);
  for (engine::GameObject* go : {p.realPvp.Get(), p.combineGroups.Get(), p.texts.Get(),
                                 p.npc ? p.npc->gameObject() : nullptr})
    if (go) engine::DestroyImmediate(go);
  p = Panels{};
}

}  // namespace battle_ui
