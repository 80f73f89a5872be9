#pragma once
// The home finder: where a species lives. Shows the species (icon, name,
// index number, element types) and the areas of its wild enemies' last
// appearance rows; a recorded area can be travelled to after a confirmation,
// which closes the creature centre. Sits on the finder object of the centre's
// homes page and of the learning machine's creature tab; fills itself each
// time it is shown, from QVUIDataMgr::m_ElfHomeFindid.

#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVElfCenterHomeFindRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVElfCenterHomeFindRun)
  static constexpr const char* kRowAsset = "Windows/ElfCenterHomeIcon";
  // The species the finder looks for, chosen on the home index.
  static int& elfHomeFindid();

  // The panel on `finder`, added when missing.
  static QVElfCenterHomeFindRun* On(engine::GameObject* finder);

  void InitUIData();
  void OnClickGotoMapBtn(engine::GameObject* row);
  void GotoScreen();
  void OnClickNoMapBtn(engine::GameObject* row);
  void OnClickCloseBtn(engine::GameObject* clicked);

  std::array<engine::Handle<engine::GameObject>, 4> m_Obj;
  std::array<engine::Handle<uikit::UILabel>, 5> m_Label;
  std::array<engine::Handle<uikit::UISprite>, 3> m_Sprite;
  std::unordered_map<int32_t, engine::Handle<engine::GameObject>> m_DicObjIcon1;
  std::unordered_map<int32_t, engine::Handle<engine::GameObject>> m_DicObjIcon2;
  int32_t m_SceenId = 0;

 protected:
  void Awake() override;
  void OnEnable() override { InitUIData(); }
};
