#pragma once
// The new-bond notice: shows the pending new bonds one after the other (the
// joint skill's name, level-1 description and icon, and the two species) and
// offers the bond page. It works on the creature store's pending list itself:
// each notice shown leaves the list, and closing or viewing empties it.
// Not on the window stack. Main thread only.

#include <functional>
#include <vector>

#include "client/creatures/qv_character_data_mgr.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVNewFetterComingWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVNewFetterComingWindow)
  static constexpr const char* kAsset = "CommonWindows/NewFetterWindow_UI Root";
  using InfoList = std::vector<QVNewFetterComingInfo>;

  // Nothing opens (logged) for an empty list.
  static QVNewFetterComingWindow* Create(InfoList& infoList);
  void Show(InfoList& infoList);

  engine::Handle<uikit::UILabel> m_skillNameLabel, m_descLabel;
  engine::Handle<uikit::UISprite> m_iconSprite;
  engine::Handle<engine::GameObject> m_slotsRoot, m_viewBtn, m_nextBtn, m_bgCollider;
  InfoList* m_fetterInfoList = nullptr;
  std::vector<engine::Handle<engine::GameObject>> slotGoList;

 protected:
  void Awake() override;

 private:
  void ShowOne(const QVNewFetterComingInfo& info);
  void Close(bool view);
  bool m_wired = false;
};
