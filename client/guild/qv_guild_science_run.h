#pragma once
// The guild's science panel "QVGuildScience" (a component on its asset,
// loaded into the guild window's science tab): the tree of a tab from the
// config with its connectors and row conditions, node levels from the
// server, and the details of the chosen science with the president's
// unlock or upgrade button. Main thread only.

#include <cstdint>
#include <vector>

#include "client/guild/qv_guild_common.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/component.h"

class QVGuildScienceRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGuildScienceRun)

  // The four science materials by slot, and the top level of every science.
  static constexpr int32_t kMaterials[4] = {100000016, 100000017, 100000018, 100000019};
  static constexpr int32_t kTopLevel = 20;

  // The guild's sciences and resources (9030): all three panels again.
  void GuildScienceResp(const protocol::AllianceTecInfoSC& msg);
  QVReplyTable m_replies{"QVGuildScienceRun"};
  void OnClickTyBtn() { SetTyUI(); }
  void SetTyUI() { ShowTab(1); }
  void OnClickDzBtn() { ShowTab(2); }
  void OnClickPyBtn() { ShowTab(3); }
  void AllUIData(int32_t tab);
  void SetLeftUI();
  void SetRightUI(int32_t id);
  void SetMuUI();
  // The technology and its level the unlock or upgrade button stands for.
  struct TecAsk {
    int32_t id = 0;
    int32_t level = 0;
  };
  void OnClickObjIconBtn(int32_t id);
  void OnClickLockBtn(const TecAsk& offered);

  QVUISystem::ObjectMap m_DicObjIcon, m_DicObjIcon1;
  protocol::AllianceTecInfoSC m_AllianceTecInfoSC{};
  int32_t m_NowSelectId = 0;
  int32_t m_NowCliockStyle = 1;
  int32_t m_OneSelectId = 0, m_TwoSelectId = 0, m_ThreeSelectId = 0;
  int32_t m_LvStyle = 1;
  TecAsk m_LockAsk, m_UpAsk;
  // The row labels and connectors of the tab shown (destroyed with the tree).
  std::vector<engine::Handle<engine::GameObject>> m_TreeParts;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowTab(int32_t tab);
};
