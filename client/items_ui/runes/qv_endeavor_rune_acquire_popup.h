#pragma once
// The rune acquisition popup: every rune kind of the rune tables, searchable
// by name and filterable by quality, stars and attribute; the selected
// kind's held count, level-10 properties, set effects and ways to obtain.
// Sends nothing to the server. Main thread only.

#include <memory>
#include <vector>

#include "client/items_ui/runes/endeavor_widgets.h"
#include "platform/uikit/ui_controls.h"

class UIEndeavorRuneAcquireLeftPanel {
 public:
  explicit UIEndeavorRuneAcquireLeftPanel(engine::GameObject* root);

  endeavor_ui::GoHandle m_filtrateBtn, m_backBtn, m_itemEndlessPos, m_nullTips;
  engine::Handle<uikit::UIInput> m_searchInput;
  endeavor_ui::GoHandle m_searchBtn;
  EndeavorList m_allRuneInfoList, m_tempList;
  engine::Handle<UIEndeavorItem> m_lastSelectUIItem;
  int32_t m_curRuneID = 0;
  EndeavorCallback m_OnClickItem;
  std::vector<bool> m_BtnSelectType;

  void F_Init(EndeavorCallback onClick);
  void F_Close();
  void OnClickSearch();
  void OnClickFiltrate();
  void HandleSeleteResult(const std::vector<Quality>& qualities, const std::vector<int32_t>& stars,
                          const std::vector<int32_t>& attributes, const std::vector<bool>& states);
  void OnClickBack();
  void OnClickRuneItem(const EndeavorItemModePtr& kind);

 private:
  void UpdateAllRuneInfo();
  void ShowList(const EndeavorList* list);
  // The cell builders of the endless list: the full list, and a search's result.
  engine::GameObject* UpdateItemEndLess(engine::GameObject* row, int32_t wrapIndex, int32_t realIndex, int32_t index,
                                        engine::Vector3 pos);
  engine::GameObject* UpdateSearchItem(engine::GameObject* row, int32_t wrapIndex, int32_t realIndex, int32_t index,
                                       engine::Vector3 pos);
  engine::GameObject* MakeCell(const EndeavorList& list, engine::GameObject* row, int32_t index, engine::Vector3 pos);
  void UpdateTempList();
  void SelectFirstLater(bool temp);
  engine::Handle<engine::GameObject> m_root;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class UIEndeavorRuneAcquireRightPanel {
 public:
  explicit UIEndeavorRuneAcquireRightPanel(engine::GameObject* root);

  endeavor_ui::LabelHandle m_runeName, m_itemCount;
  endeavor_ui::GoHandle m_itemMountPos;
  std::unique_ptr<UIRuneAddsDescItem> m_runeAddsItem1, m_runeAddsItem2;
  std::unique_ptr<UIRuneSuitDescItem> m_runeSuitsItem1, m_runeSuitsItem2;
  endeavor_ui::GoHandle m_nullTips;
  engine::Handle<uikit::UIGrid> m_grid;
  engine::Handle<uikit::UIScrollView> m_scrollView;
  EndeavorList m_runeList;

  void F_ShowItemInfo(const EndeavorItemModePtr& kind, const EndeavorList& bag);
  int32_t CalcRuneCount(int32_t runeId) const;
  void F_Close();

 private:
  void ShowAcquireWay(const EndeavorItemModePtr& kind);
};

class QVEndeavorRuneAcquirePopUp : public WindowPopupBase {
 public:
  ENGINE_CLONEABLE(QVEndeavorRuneAcquirePopUp)
  static constexpr const char* kAsset = "Endeavor/EndeavorRuneAcquirePopUp";

  std::vector<endeavor_ui::GoHandle> m_IsApCheck;
  std::shared_ptr<WP_EndeavorRuneAcquireInfoData> m_Data;
  std::shared_ptr<UIEndeavorRuneAcquireLeftPanel> m_leftPanel;
  std::shared_ptr<UIEndeavorRuneAcquireRightPanel> m_rightPanel;
  endeavor_ui::GoHandle m_closeBtn;
  EndeavorList m_runeList;

  // Instantiates the popup on the window stack (182); nullptr when refused.
  static QVEndeavorRuneAcquirePopUp* Open(const std::shared_ptr<WP_EndeavorRuneAcquireInfoData>& record);

  void SetData(const std::shared_ptr<WindowPopupModeBase>& data) override;
  void F_Close() override;
  void ShowRightPanelInfo(const EndeavorItemModePtr& kind);

 protected:
  void Awake() override;
  void Start() override;
};
