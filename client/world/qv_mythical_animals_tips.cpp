/*
 * Places a tip on one of four sides of a map point and opens an explanatory window when it is
 * tapped. Create instantiates the asset and calls Show, which stores the species id and the
 * point's position before SetShowDir turns the direction into an offset and an arrow. OnClick
 * later works from the stored id.
 */
#include "client/world/qv_mythical_animals_tips.h"

#include <string>

#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/ui/qv_drama_window.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_map_hud_tap.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/text_format.h"

QVMythicalAnimalsTips* QVMythicalAnimalsTips::Create(engine::GameObject* parent, std::int32_t dir, std::int32_t petId) {
  if (!parent) return nullptr;
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVMythicalAnimalsTips", parent->parent());
  if (!go) return nullptr;
  auto* tip = go->GetComponent<QVMythicalAnimalsTips>();
  if (!tip) tip = go->AddComponent<QVMythicalAnimalsTips>();
  tip->Show(parent, dir, petId);
  return tip;
}

void QVMythicalAnimalsTips::Awake() {
  engine::GameObject* go = gameObject();
  baseSprite = go->FindDeep("baseSprite");
  upSprite = go->FindDeep("upSprite");
  downSprite = go->FindDeep("downSprite");
  leftSprite = go->FindDeep("leftSprite");
  rightSprite = go->FindDeep("rightSprite");
  characterSlot = go->FindDeep("characterSlot");
  QVMapHudOnTap(go, [this] { OnClick(); });
}

void QVMythicalAnimalsTips::Show(engine::GameObject* parent, std::int32_t dir, std::int32_t petId) {
  m_PetId = petId;
  gameObject()->SetParent(parent->parent(), false);
  // The tip is a sibling of the point, so the point's local position can serve directly as the
  // origin for the tip's offset.
  m_ParentPos = parent->transform().localPosition;
  transform().localScale = {1.2f, 1.2f, 1.2f};
  transform().localPosition = {0, 0, 0};
  if (auto* slot = characterSlot ? characterSlot->GetComponent<QVUICharacterBaseSlot>() : nullptr) slot->Create(petId);
  SetShowDir(dir);
}

// With m_Distance 90 and a point at (100, 50), dir 0 puts the tip at (100, 140) with upSprite, and
// dir 2 at (10, 50) with rightSprite.
void QVMythicalAnimalsTips::SetShowDir(std::int32_t dir) {
  const float d = static_cast<float>(m_Distance), x = m_ParentPos.x, y = m_ParentPos.y;
  struct Side {
    engine::GameObject* arrow;
    engine::Vector3 at;
  };
  // Any other dir shows no arrow and keeps the present position, which is the origin when called
  // from Show.
  Side side{nullptr, transform().localPosition};
  switch (dir) {
    case 0: side = {upSprite, {x, y + d, 0}}; break;
    case 1: side = {downSprite, {x, y - d, 0}}; break;
    case 2: side = {rightSprite, {x - d, y, 0}}; break;
    case 3: side = {leftSprite, {x + d, y, 0}}; break;
    default: break;
  }
  if (side.arrow) side.arrow->SetActive(true);
  transform().localPosition = side.at;
}

void QVMythicalAnimalsTips::OnClick() {
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(m_PetId);
  // An unknown species is named by its id.
  const std::string name = species ? uikit::EscapeMarkup(species->m_name) : std::to_string(m_PetId);
  QVQuestTipsWindow::ShowQuestTipsWindow(uikit::Localization::Get("QUESR_MYTHICAL_ANIMALS_TIPS"),
                                     uikit::Format(uikit::Localization::Get("QUESR_MYTHICAL_ANIMALS_CONTENT"), {name}));
}
