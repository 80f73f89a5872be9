#pragma once
// Emoticons over map figures: the picker the city screen shows (icons made
// once from its template's atlas, named 1, 2, ...), the icon tap that sends
// the emoticon (5011), and the store of the emoticon atlases
// "Emoticon/Res/1" to "30", loaded up to the first missing one. Main thread
// only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_atlas.h"

class QVEmoticonResMgr {
 public:
  static constexpr int32_t EmoticonCount = 30;
  static QVEmoticonResMgr* ShareInstance();
  static void ResetForTests();
  // The atlas loaded under the name, or null.
  uikit::UIAtlas* GetAtlasByResName(const std::string& name) const;
  void LoadAtlasRes();
  size_t size() const { return m_AtlasDict.size(); }

 private:
  std::map<std::string, engine::Handle<uikit::UIAtlas>> m_AtlasDict;
};

class QVEmoticonPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVEmoticonPanel)
  // Toggles the picker; the icons are made at the first showing.
  void Show();
  void Hide();
  void OnClickEmoticonItem(const std::string& /*name*/) { Hide(); }
  void OnClosePanel() { Hide(); }

  bool m_IsShow = false;
  std::vector<engine::Handle<engine::GameObject>> m_EmoticonItemList;
  int32_t m_EmoticonCount = 0;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Handle<engine::GameObject> closeBgBtn, itemGrid, EmoticonItem;
};

class QVClickEmoticonItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVClickEmoticonItem)
  void OnClick();

 protected:
  void Awake() override;
};
