/*
 * Declares the window, its two panels and the rows that fill them, joined by handles so that a row
 * can reach its panel and a chapter entry also the window. The panels belong to the window's
 * asset, while the rows are made anew when a panel's Show runs. Chapter entries lead to the chest
 * panel, whose rows send the collect request; the window listens for the answer and redraws
 * through the entry tapped last.
 */
#pragma once
// The chapter window: the first world's chapters as a column of entries
// (portrait, name, chest button, enter button, red dot when a star chest
// can be collected), and the chapter's star chest panel with one row per
// chest. A window of the stack. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVPveChapterPanel;
class QVPveRewardPanel;
struct QVPveChestRequest;

class QVPvePrePareWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVPvePrePareWindow)
  static constexpr const char* kAsset = "PvePrepareWindow/PvePrepareWindow";

  static QVPvePrePareWindow* Create(const LocalDataProto::QVLocalNpc* showNpc = nullptr);
  // Null until a window has woken, and again once that window is destroyed.
  static QVPvePrePareWindow* GetInstance() { return m_self; }
  void Show(const LocalDataProto::QVLocalNpc* showNpc = nullptr);
  void CloseListen();
  // Takes the request that was pending when the reply came; an empty one is logged and changes
  // nothing.
  static void ChestReceived(const std::optional<QVPveChestRequest>& asked);
  QVReplyTable m_replies{"QVPvePrePareWindow"};

  QVPveChapterPanel* ChapterPanel() const { return m_preparePanel.Get(); }
  QVPveRewardPanel* RewardPanel() const { return m_rewardPanel.Get(); }

  engine::Handle<engine::GameObject> m_closeBtn;
  engine::Handle<QVPveChapterPanel> m_preparePanel;
  engine::Handle<QVPveRewardPanel> m_rewardPanel;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static QVPvePrePareWindow* m_self;
};

class QVPveChapterItem;

class QVPveChapterPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPveChapterPanel)
  void Show(const LocalDataProto::QVLocalNpc* showNpc = nullptr);
  void SetPassToChapter(const LocalDataProto::QVLocalNpc* showNpc = nullptr) { Show(showNpc); }
  const std::vector<engine::Handle<engine::GameObject>>& Entries() const { return m_chapterNodeList; }

  engine::Handle<engine::GameObject> m_world01Btn;
  engine::Handle<engine::GameObject> m_chapter_01Panel;
  engine::Handle<engine::GameObject> m_chapterItem;
  engine::Handle<uikit::UIGrid> m_chapter_01Node;
  // The entries of the current list, in display order; Show destroys them and fills this again.
  std::vector<engine::Handle<engine::GameObject>> m_chapterNodeList;
  std::vector<LocalDataProto::QVLocalVXWorldInfo> m_worldList;
  // Set by the window right after it adds the panel. Show hands it to the entries, so it has to be
  // there before Show runs.
  engine::Handle<QVPvePrePareWindow> m_window;

 protected:
  void Awake() override;
};

class QVPveChapterItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPveChapterItem)
  enum LOCKTYPE : std::int32_t { E_LOCK = 0, E_UNLOCK = 1 };

  void Create(const LocalDataProto::QVLocalVXAreaInfo& area);
  void SetRedPointActive();
  void ChapterBoxListen();
  void EnterChapterListen();

  engine::Handle<uikit::UISprite> m_chapterPortrait;
  engine::Handle<uikit::UILabel> m_chapterNameLabel;
  engine::Handle<engine::GameObject> m_chapterBoxBtn;
  engine::Handle<engine::GameObject> m_enterBtn;
  LocalDataProto::QVLocalVXAreaInfo m_areaInfo;
  engine::Handle<QVPveChapterPanel> m_chapterPanel;
  engine::Handle<QVPveRewardPanel> m_rewardPanel;
  engine::Handle<QVPvePrePareWindow> m_pvePreWindow;
  // The entry of an open chapter whose chest button was tapped last, or null once that entry is
  // destroyed.
  static QVPveChapterItem* m_self;
  engine::Handle<engine::GameObject> m_redPoint;
  // Set by Create from the store; E_UNLOCK here means the chapter is open.
  LOCKTYPE m_lockType = E_LOCK;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void FindWidgets();
};

class QVPveRewardPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPveRewardPanel)
  void Show(const LocalDataProto::QVLocalVXAreaInfo& area);
  void CloseListen();

  engine::Handle<engine::GameObject> m_closeBtn;
  engine::Handle<uikit::UILabel> m_starNumLabel;
  engine::Handle<engine::GameObject> m_rewardItem;
  engine::Handle<uikit::UIGrid> m_rewardItemNode;
  std::vector<engine::Handle<engine::GameObject>> m_rewardItemList;
  engine::Handle<QVPveChapterPanel> m_chapterPanel;
  // Stars held in the shown chapter, read once per Show: a snapshot that does not follow later
  // changes in the store.
  std::int32_t m_chapterStarNum = 0;
  // The chapter now shown; its id goes into the rows' collect request.
  LocalDataProto::QVLocalVXAreaInfo m_areaInfo;

 protected:
  void Awake() override;
  void Start() override;
};

class QVPveRewardItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPveRewardItem)
  enum RECEIVEEDTY : std::int32_t { E_GET = 0, E_UNGET = 1, E_UNLOCK = 2 };

  void Create(const LocalDataProto::QVLocalVXAreaRewardInfo_Reward& chest, bool received, std::int32_t step);
  void GetRewardListen();

  engine::Handle<uikit::UILabel> m_needStarLabel;
  engine::Handle<uikit::UIGrid> m_rewardNode;
  engine::Handle<engine::GameObject> m_getRewardBtn;
  engine::Handle<uikit::UILabel> m_getRewardLabel;
  std::vector<engine::Handle<engine::GameObject>> m_rewardItemslotList;
  engine::Handle<QVPveRewardPanel> m_rewardPanel;
  static QVPveRewardItem* m_self;
  // E_UNLOCK here means too few stars, E_UNGET ready to collect and E_GET already collected. With
  // this starting value a tap before Create sends nothing.
  RECEIVEEDTY m_receiveType = E_UNLOCK;
  // Counted from 1 once Create has run, and sent to the server as it stands.
  std::int32_t m_stepIndex = 0;
  engine::Handle<uikit::UISprite> m_boxSprite;
  std::int32_t m_needStarNum = 0;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

// The chest whose collection was asked last: the chapter and step sent.
struct QVPveChestRequest {
  std::int32_t chapterId = 0;
  std::int32_t step = 0;
  // Empty while no chest reply is awaited. It returns a reference, so the rows and the window
  // change the same slot.
  static std::optional<QVPveChestRequest>& Pending();
};
