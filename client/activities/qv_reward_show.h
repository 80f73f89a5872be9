#pragma once
// The reward preview over another window ("Windows/qvReWardShow"): one item
// alone at its anchor with its name in its quality's colour, several as a
// grid of five per line in a vertical scroll view. Main thread only.

#include <map>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class qvReWardShow : public engine::Component {
 public:
  ENGINE_CLONEABLE(qvReWardShow)
  static constexpr const char* kAsset = "Windows/qvReWardShow";

  // The panel under `parent` showing the items; nullptr when the asset is missing.
  static qvReWardShow* CreatWindow(engine::GameObject* parent, const std::vector<protocol::ItemMsg>& itemList);

  void SetLocalData(const std::vector<protocol::ItemMsg>& itemList);
  void OnClickCloseBtn();

  std::string m_bgName = "reward_show_bg01";
  std::string m_bgName_ = "reward_show_bg02";
  std::map<int, engine::Handle<engine::GameObject>> m_DicObjIcon;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
