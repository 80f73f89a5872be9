#pragma once
// The handbook panel: every species the table marks for the handbook as a
// grid of portraits, six a row over striped rows (at least three), filtered
// to all, heroes or monsters (a model name holding "Monster"); a portrait
// opens the detail window with the shown portraits to leaf through. And the
// element chip: an element's icon and localised name. Main thread only.

#include <cstdint>
#include <vector>

#include "client/creatures/qv_ui_character_slot.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVUICharacterHandbookSlot : public QVUICharacterBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUICharacterHandbookSlot)
  static constexpr const char* kAsset = "Characters/UICharacterHandbookSlot";
  void Init() override;
  void ClickHandler() override;
};

class QVUICharacterHandbookPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterHandbookPanel)

  engine::Handle<uikit::UIGrid> m_slotsGridCS, m_slotBarsGrid;
  engine::Handle<engine::GameObject> m_slotBarSprite;
  engine::Handle<uikit::UIToggle> m_allToggle, m_heroToggle, m_monsterToggle;
  engine::Handle<uikit::UIPanel> m_clipPanel;
  std::vector<engine::Handle<QVUICharacterHandbookSlot>> m_slotList;
  std::vector<engine::Handle<engine::GameObject>> m_barList;
  uikit::Vector2 m_clipOffset{};
  engine::Vector3 m_clipPos{};

  void Show();
  void ShowAll();
  void ShowHeroesOnly();
  void ShowMonstersOnly();
  static bool IsMonster(const LocalDataProto::QVLocalCharacterInfo& species);

 protected:
  void Awake() override;

 private:
  // Shows the portraits `keep` accepts and the stripes they need.
  template <class Keep>
  void Filter(uikit::UIToggle* toggle, Keep keep);
};

class PropertyItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(PropertyItem)
  static constexpr const char* kAsset = "Characters/PropertyItem";
  engine::Handle<uikit::UISprite> ElementSprite;
  engine::Handle<uikit::UILabel> ElementLabel;
  void Init(int32_t elementType);
  static PropertyItem* Create(engine::GameObject* parent, int32_t elementType, float scale);
};
