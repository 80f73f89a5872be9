/*
 * Two creature popups: one shows a picture loaded from file, the other shows six stat bars and a
 * power total for a card. Each Create registers the growth kinds, instantiates the popup and runs
 * its first show step, returning null if instantiation gave nothing. The show steps read the
 * widget handles that Awake looks up by path, so Awake has to run before them. Both popups close
 * by destroying their own game object.
 */
#include "client/creatures/growth/qv_character_popups.h"

#include <string>

#include "client/core/qv_file_utils.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/ui/qv_popup_framework.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {


// A root with no "Camera" child is left as it is, without the opening animation.
void PopIn(engine::GameObject* root) {
  if (engine::GameObject* cam = root->Find("Camera")) QVUIPopupAnimation::Create(cam, nullptr);
}

}  // namespace

// ---- character-set picture ----

QVCharacterSetShowWindow* QVCharacterSetShowWindow::Create() {
  QVCharacterGrowthKinds::Register();
  auto* w = qvui::InstantiatePopup<QVCharacterSetShowWindow>(kAsset, {0, 5000, 0}, "QVCharacterSetShowWindow");
  if (w) w->FirstShow();
  return w;
}

void QVCharacterSetShowWindow::Awake() {
  m_CloseBg = gameObject()->Find("Camera/Bg");
  m_setTexture = qvui::Part<uikit::UITexture>(gameObject(), "Camera/SetTexture", "QVCharacterSetShowWindow");
}

// The m_shown guard keeps a repeated call from replaying the animation or wiring the close click
// twice. The click is wired before the texture check, so a popup without its picture widget can
// still be closed.
void QVCharacterSetShowWindow::FirstShow() {
  if (m_shown) return;
  m_shown = true;
  PopIn(gameObject());
  qvui::OnClick(m_CloseBg.Get(), [this] { engine::Destroy(gameObject()); });
  if (!m_setTexture) return;
  // The widget takes the texture by name. A failed load only logs a warning and leaves the popup
  // open.
  if (auto picture = QVFileUtils::CreateTextureFromFile(kPicture, false))
    m_setTexture->mainTexture = picture->name;
  else
    engine::Debug::LogWarning(std::string("QVCharacterSetShowWindow: no picture ") + kPicture);
}

// ---- species stats ----

QVCharacterShowAbilityWindow* QVCharacterShowAbilityWindow::Create(const protocol::Card& card) {
  QVCharacterGrowthKinds::Register();
  auto* w = qvui::InstantiatePopup<QVCharacterShowAbilityWindow>(kAsset, {0, 5000, 0}, "QVCharacterShowAbilityWindow");
  if (w) w->Show(card);
  return w;
}

void QVCharacterShowAbilityWindow::Awake() {
  engine::GameObject* r = gameObject();
  m_closeBtn = r->Find("Camera/CloseBtn");
  m_CloseBgBtn = r->Find("Camera/Bg");
  // Pointers to the member handles, so the loop below fills the members themselves.
  struct Row {
    engine::Handle<uikit::UILabel>* label;
    engine::Handle<uikit::UIProgressBar>* slider;
    const char* name;
  };
  const Row rows[] = {{&m_hpLabel, &m_hpSlider, "Hp"},           {&m_phyAttLabel, &m_phyAttSlider, "PhyAtt"},
                      {&m_phyDefLabel, &m_phyDefSlider, "PhyDef"}, {&m_magAttLabel, &m_magAttSlider, "MagAtt"},
                      {&m_magDefLabel, &m_magDefSlider, "MagDef"}, {&m_speedLabel, &m_speedSlider, "Speed"}};
  for (const Row& row : rows) {
    // The name builds both paths: "Hp" gives Camera/HpLabel and Camera/HpSlider, so it must match
    // the object names in the popup.
    const std::string base = std::string("Camera/") + row.name;
    *row.label = qvui::Part<uikit::UILabel>(r, (base + "Label").c_str(), "QVCharacterShowAbilityWindow");
    *row.slider = qvui::Part<uikit::UIProgressBar>(r, (base + "Slider").c_str(), "QVCharacterShowAbilityWindow");
  }
  m_powerLabel = qvui::Part<uikit::UILabel>(r, "Camera/PowerLabel", "QVCharacterShowAbilityWindow");
}

void QVCharacterShowAbilityWindow::Close() { engine::Destroy(gameObject()); }

// May be called again with another card: the animation and close clicks are set up once, while the
// figures are refilled on each call.
void QVCharacterShowAbilityWindow::Show(const protocol::Card& card) {
  if (!m_animated) {
    m_animated = true;
    PopIn(gameObject());
    for (engine::GameObject* b : {m_closeBtn.Get(), m_CloseBgBtn.Get()}) qvui::OnClick(b, [this] { Close(); });
  }
  QVCharacterDataMgr* mgr = QVCharacterDataMgr::SharedInstance();
  const auto* species = mgr->GetLocalCharacter(card.cardId);
  if (!species) engine::Debug::LogError("QVCharacterShowAbilityWindow: species " + std::to_string(card.cardId) + " has no row");
  // Keeps its default values when the species row or its ability block is absent, so the rows are
  // still written.
  LocalDataProto::QVLocalAbilityInfo base;
  if (species && species->m_abilityInfo) base = *species->m_abilityInfo;
  // The mega bonus never holds HP.
  const LocalDataProto::QVLocalAbilityInfo mega = mgr->GetM2Ability(card, species);
  // HP comes from the base alone; the other five add the mega bonus, so base 90 with bonus 20
  // shows 110.
  const struct {
    engine::Handle<uikit::UILabel>& label;
    engine::Handle<uikit::UIProgressBar>& slider;
    int32_t value;
  } rows[] = {{m_hpLabel, m_hpSlider, base.m_hp},
              {m_phyAttLabel, m_phyAttSlider, base.m_physicalDmg + mega.m_physicalDmg},
              {m_phyDefLabel, m_phyDefSlider, base.m_physicalDef + mega.m_physicalDef},
              {m_magAttLabel, m_magAttSlider, base.m_magicalDmg + mega.m_magicalDmg},
              {m_magDefLabel, m_magDefSlider, base.m_magicalDef + mega.m_magicalDef},
              {m_speedLabel, m_speedSlider, base.m_speed + mega.m_speed}};
  for (const auto& row : rows) {
    if (row.label) row.label->set_text(std::to_string(row.value));
    // The bar takes a fraction: a value equal to kFullBar gives 1.
    if (row.slider) row.slider->set_value(static_cast<float>(row.value) / kFullBar);
  }
  // The total is worked out by the data manager from the card, not summed from the rows above.
  if (m_powerLabel) m_powerLabel->set_text(uikit::Localization::Format("TOTAL_ABILITY", mgr->GetLocalAbilityTotal(card)));
}
