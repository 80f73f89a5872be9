#pragma once
// The developers' item, NPC and trainer-model browsers, built only with the
// developer option. Each loads what it shows itself, so it works before a
// login: the item table in lines of three with a search by id, the NPC rows
// with their turnable models and animation buttons, and the trainer models
// stepped through with left and right, each with its animation buttons.
// A developer opens them with the world chat's commands.
#ifdef QV_DEVELOPER_TOOLS

#include <cstdint>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"
#include "platform/uikit/ui_wrap_content.h"

class QVEntityAppearence;

namespace qv_browsers {

// Window ids of the browsers on the window stack (after the model browser's).
inline constexpr int kItemBrowserWindowId = 10003, kNpcBrowserWindowId = 10004, kHeroBrowserWindowId = 10005;
// Degrees a model turns per pixel dragged is this times the browser's speed
// (a pointer axis counts a tenth of a unit per pixel).
inline constexpr float kAxisPerPixel = 0.1f;

// The text as a whole number; false for anything else (an empty text too).
bool ReadWholeNumber(const std::string& text, int32_t& value);

}  // namespace qv_browsers

// Every item of the item table in wrapping lines of three.
class QVItemIconCheck : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVItemIconCheck)
  static constexpr const char* kAsset = "UIWindows/ItemIconCheckWindow";
  static constexpr int kColumns = 3;

  engine::Handle<uikit::UIWrapContent> m_UIWarpContent;
  std::vector<LocalDataProto::QVLocalItemInfo> m_CurrentItemInfos;
  engine::Handle<engine::GameObject> m_CurrentItem;
  engine::Handle<uikit::UISprite> m_DisplayBox;
  engine::Handle<uikit::UIInput> m_Input;
  bool m_IsFind = false;
  engine::Handle<uikit::UISlider> m_UIScrollBar;
  bool m_IsPress = false;
  int32_t m_OffsetLineValue = 0;
  engine::Handle<engine::GameObject> m_NewUIWarpContent;
  engine::Handle<uikit::UIDragScrollView> m_UIDragScrollView;
  engine::Handle<uikit::UISprite> m_Parent;

  static QVItemIconCheck* Create();

  void OnUpdateItem(engine::GameObject* line, int index, int realIndex);
  int32_t ItemIDConvertRealIndex(int32_t itemId);
  void LookUp2ItemID();
  void CloseDisplayBox();
  void ScrollBarOnClidckDown();
  void ScrollBarOnClidckUp();

 protected:
  void Awake() override;
  void Start() override;

 private:
  // The last line number: (count - 1) / 3, whole-number.
  int32_t LastLine() const;
  void Rebuild();
  void ShowMessage(const std::string& text);
};

// Every NPC of the scene data, its model and the model's animations.
class QVNpcCheck : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVNpcCheck)
  static constexpr const char* kAsset = "UIWindows/NpcCheckWindow";

  static inline QVNpcCheck* m_Instance = nullptr;
  bool m_MouseDown = false, m_RotateIsPress = false;
  float m_Speed = 20;
  std::vector<LocalDataProto::QVLocalNpc> m_AllNpcInfos;
  engine::Handle<engine::GameObject> m_Currentobj;
  engine::Handle<uikit::UIWrapContent> m_UIWarpContent;
  int32_t m_CurrentAnimationNumbers = 0;
  std::vector<std::string> m_CurrentAnimationAllName;
  int32_t m_NPCIndexOffset = 0;
  engine::Handle<engine::GameObject> m_NewUIWarpContent, m_UIWarpcontentParent;
  bool m_IsFind = false;
  engine::Handle<uikit::UIInput> m_CheckInput;
  engine::Handle<uikit::UISprite> m_DisplayBox;
  engine::Handle<uikit::UISlider> m_UIScrollBar;
  // Where the model on show stands.
  engine::Handle<engine::GameObject> m_ModelRoot;

  static QVNpcCheck* Create();
  static QVNpcCheck* ShareInstance() { return m_Instance; }
  int32_t GetCurrentAnimationNumbers() const { return m_CurrentAnimationNumbers; }
  const std::vector<std::string>& GetCurrentAnimationAllName() const { return m_CurrentAnimationAllName; }
  engine::GameObject* GetCurrentObj() const { return m_Currentobj.Get(); }

  void UpdateCurrentAnimationAllNameAndNumber();
  void OnUpdateItem(engine::GameObject* item, int index, int realIndex);
  void SpiteOnClick(engine::GameObject* item);
  void OnCLickDown();
  void OnCLickUp();
  void CloseDisplayBox();
  void ScrollBarOnClidckUp();
  int32_t NPCIDConvertOffset(int32_t npcId);
  void CheckButtonOnclick();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowModel(const std::string& resName);
  void Rebuild();
  void ShowMessage(const std::string& text);
};

// The NPC browser's bar of animation buttons.
class QVNpcAnimationMgr : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVNpcAnimationMgr)

  static inline QVNpcAnimationMgr* m_Instance = nullptr;
  engine::Handle<uikit::UIGrid> m_Grid;
  engine::Handle<engine::GameObject> m_SkillBth;
  std::vector<std::string> m_CurrentNPCAniName;
  int32_t m_CurrenNPCAniNumbers = 0;
  engine::Handle<uikit::UIWrapContent> m_UIWarpContent;
  std::string m_CurrenAnimation;

  static QVNpcAnimationMgr* ShareInstance() { return m_Instance; }
  void CreateSkillBth(int32_t count);
  void DeleteSkillBth();
  void AnimationOnClick(engine::GameObject* button);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void CopyNpcAnimations();
};

// The playable trainer models, one at a time.
class QVMainHeroChecker : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVMainHeroChecker)
  static constexpr const char* kAsset = "UIWindows/MainHeroCheckerWindow";
  static constexpr float kModelScale = 200;

  static inline QVMainHeroChecker* m_Instance = nullptr;
  std::vector<std::string> m_CharacterModelList;
  engine::Handle<QVEntityAppearence> m_CurrentAvatar;
  engine::Handle<engine::GameObject> m_AvatarNode;
  int32_t m_CurrentIndex = 0;
  int32_t m_CurrentAnimationNumbers = 0;
  std::vector<std::string> m_CurrentAnimationAllName;
  engine::Handle<engine::GameObject> m_AnimationBth;
  engine::Handle<uikit::UIGrid> m_AnimationBthGrid;
  float m_Speed = 20;
  bool m_MouseDown = false, m_RotateIsPress = false;

  static QVMainHeroChecker* Create();
  static QVMainHeroChecker* ShareInstance() { return m_Instance; }
  void CreatCurentAvatar(int32_t index);
  void UpdateCurrentAnimationAllNameAndNumber();
  void SetCurrentAnimation();
  void LeftOnClick();
  void RightOnClick();
  void AnimationBthOnClick(engine::GameObject* button);
  void OnCLickDown();
  void OnCLickUp();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Step(int32_t by);
};

#endif  // QV_DEVELOPER_TOOLS
