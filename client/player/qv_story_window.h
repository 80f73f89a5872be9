#pragma once
// Story dialogs: a chain of lines of the XML story table shown one at a time
// over the game, each with the speaker's portrait and name on its side and
// the text typed out; the first tap on a typing line shows all of it, the
// next tap closes the line. The caller names the first line and is called
// back once when the last line has been closed. A dialog opened while one
// shows waits for it to end, so every caller gets its own chain and its own
// callback, exactly once. Main thread only.

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/config/qv_text_tables.h"
#include "client/ui/qv_typewriter_effect.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVStoryDataMgr {
 public:
  static QVStoryDataMgr* SharedInatance();

  // Reads "/Xml/RC2/storyChat.rc2"; a missing or broken table leaves no
  // lines (logged).
  void LoadStorySetData();
  bool IsLoaded() const { return m_loaded; }
  // The chain from the first line with the id along the next ids, until 0,
  // an id no line has, or a line already gathered.
  std::vector<QVLocalStoryInfo> GetStoryInfo(int firstId);
  void CleanStoryList() { m_storyList.clear(); }
  void PrepUpdateLoadData() {}

  std::vector<QVLocalStoryInfo> m_localStoryList;
  std::vector<QVLocalStoryInfo> m_storyList;

 private:
  bool m_loaded = false;
};

class QVStoryItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVStoryItem)

  static constexpr float kListenerGrey = 0.3f;

  int m_portraitPosition = 0;
  std::string m_talkName, m_talkText, m_portraitRes;
  float m_portraitOffsetX = 0;
  bool m_isMaskCoverBg = false;
  std::string m_backName, m_nextPortraitName;
  int m_nextPortraitPos = 0;
  float m_nextPortraitOffsetX = 0;
  bool m_isOnclick = false;

  engine::Handle<engine::GameObject> m_leftPortrait, m_rightPortrait;
  engine::Handle<uikit::UITexture> m_leftPortr, m_rightPortr;
  engine::Handle<uikit::UILabel> m_leftHeroNameLabel, m_rightHeroNameLabel;
  engine::Handle<uikit::UILabel> m_talkLabel;
  engine::Handle<engine::GameObject> m_arrowNode;
  engine::Handle<QVTypewriterEffect> m_typewriter;

  // Shows the row: its layout, then the text typed out.
  void Show();
  void OnClick();
  void ShowArrow();
  void RecoverStory();
  void ReadLeftTalkText(engine::GameObject* = nullptr);
  void ReadRightTalkText(engine::GameObject* = nullptr);

 protected:
  void Awake() override;

 private:
  void Layout();
  void ShowSpeakerOnly();
};

class QVStoryWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVStoryWindow)
  using Callback = std::function<void()>;

  static constexpr const char* kAsset = "Story/StoryWindow_UI Root";

  // Opens the dialog of the chain at firstId; `finished` runs once after its
  // last line closed (at once for an id the table lacks).
  static void AddTalkItem(int firstId, Callback finished);
  static QVStoryWindow* GetInstance() { return m_self; }
  // Portrait image of a table name: "Story/PortraitImg/<name>" when that
  // file exists and the name is a plain file name; empty otherwise.
  static std::string PortraitAsset(const std::string& name);

  void StartTalk();
  void CleanData();
  void GetStoryList(int firstId);
  // Whether a dialog is showing (its rows are not all closed).
  bool IsTalking() const { return m_talking; }
  size_t PendingDialogs() const { return m_pending.size(); }

  engine::Handle<engine::GameObject> m_talkItem, m_talkNode, m_coverBg;
  engine::Handle<engine::GameObject> m_leftGameOb, m_rightGameOb;
  engine::Handle<uikit::UITexture> m_leftPortr, m_rightPortr;
  engine::Handle<uikit::UILabel> m_leftHeroNameLabel, m_rightHeroNameLabel;
  std::vector<engine::Handle<engine::GameObject>> m_talkItemList;
  Callback FinishedCallBack;
  std::vector<QVLocalStoryInfo> storyList;
  std::vector<std::string> m_portraitList;
  std::vector<int> m_portraitPosList;
  std::vector<std::string> m_talkNameList, m_talkTextList;
  std::vector<bool> m_isMaskerList;
  std::vector<float> m_offsetXList;

  static QVStoryWindow* m_self;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Open(int firstId, Callback finished);
  // Shows the next row, or ends the dialog when none is left.
  void ShowTalk();
  void EndDialog();

  bool m_talking = false;
  std::deque<std::pair<int, Callback>> m_pending;
};
