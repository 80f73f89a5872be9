#pragma once
// The chat window (window 51, "Windows/ChatPanel"): world, guild and private
// tabs, each with its rows, input and send button; red tips on the private
// and guild tab buttons; the face picker; tappable item and creature links
// in world rows. Sent messages are answered in the order sent, and each
// answer lands in the channel its message was sent on. Main thread only.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/social/chat/qv_chatting_data_mgr.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVChatGrid;
class QVChatprivateGrid;

class QVChatPanel : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVChatPanel)
  static constexpr const char* kAsset = "Windows/ChatPanel";
  static constexpr int kWindowId = 51;

  static QVChatPanel* Create();
  static void CreatePrivateChat(int32_t playerId, const std::string& name);
  static QVChatPanel* GetInstance() { return m_self; }

  void PrivateChatting(int32_t playerId, const std::string& name);
  // The private-chat popup's block, confirmed: blocks the popup's player.
  void ConfirmBlackListListen();
  void RedPointDo(QVChattingDataMgr::ChattingType type);
  void SendWorldChatText();
  // The store is going: its lists are no longer read.
  void ForgetStoreLists();
  void AppendFace(const std::string& token);

  void WorldBTnListen();
  void PrivateBTnListen();
  void GuildBtnListen();
  void OnSendBtnClick();
  void OnSendPrivateBtnClick();
  void OnSendGuildBtnClick();
  void CloseChatLis();
  void OpenSpriteListen();
  void CloseSpriteListen();
  // What a row's link ("Show/Show") stands for: an item, or a creature with
  // its owner's name and player id.
  struct Link {
    bool item = false;
    int64_t id = 0;
    std::string owner;
    int32_t ownerId = 0;
  };
  // Shows the link (the chat window's rows and the ticker's) and takes its tap.
  static void BindLink(engine::GameObject* show, Link link);
  static void OnClickItemBtn(engine::GameObject* tapped, int64_t itemId);
  static void OnClickPetBtn(const Link& link);

  bool IsWorldShown() const;
  bool IsGuildShown() const;
  bool IsPrivateShown() const;

  engine::Handle<engine::GameObject> m_chatCell;
  engine::Handle<uikit::UIInput> m_worldInput, m_guildInputCS, m_privateInput;
  engine::Handle<engine::GameObject> m_worldClick, m_worldUnClick, m_guildClick, m_guildUnClick, m_privateClick,
      m_privateUnClick;
  engine::Handle<engine::GameObject> m_worldInputUI, m_guildInputUI, m_privateInputUI;
  engine::Handle<engine::GameObject> m_worldChat, m_guildChatPanel, m_privateChat;
  engine::Handle<QVChatGrid> m_grid;
  engine::Handle<QVChatprivateGrid> m_guildGrid, m_priGrid;
  engine::Handle<uikit::UIScrollView> m_worldScrollView, m_guildScrollView, m_privateScrollView;
  engine::Handle<engine::GameObject> PrivateRedTip, GuildRedTip;
  engine::Handle<uikit::UILabel> m_privateLabel, m_guildTitleLabel;
  engine::Handle<engine::GameObject> m_chatPanelWindow;
  engine::Handle<engine::GameObject> m_spritePanel, m_spriteItem;
  engine::Handle<uikit::UIGrid> m_spriteNode;

  QVChattingDataMgr::ChatList* m_worldChatList = nullptr;
  QVChattingDataMgr::ChatList* m_guildChatList = nullptr;
  QVChattingDataMgr::ChatList* m_privateChatList = nullptr;
  std::vector<engine::Handle<engine::GameObject>> m_pubChatItemList, m_guildChatItemList, m_priChatItemList;
  int32_t m_heroId = 0;
  std::string m_heroName;
  uint64_t m_timeChat = 0;
  std::string m_worldChatText, m_guildChatText, m_privateChatText;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct RowInfo {
    std::string portrait, name, sender, text;
    int32_t id = 0, level = 0, msgType = 0, itemId = 0, linkOwner = 0;
    int64_t petId = 0;
    uint64_t time = 0;
  };
  void OnSent(const protocol::SendChatSC& reply);
  void GetChatMessage(const protocol::SendChatSC& reply, QVChattingDataMgr::ChattingType channel);
  void ShowChattingContents();
  void CreateChattingGoItem(const protocol::ChatMsg& msg, QVChattingDataMgr::ChattingType type);
  engine::GameObject* MakeRow(const RowInfo& row, engine::GameObject* grid,
                              std::vector<engine::Handle<engine::GameObject>>& rows);
  void Add(const RowInfo& row);
  void AddPrivate(const RowInfo& row);
  void AddGuild(const RowInfo& row);
  void DestroyChatList(std::vector<engine::Handle<engine::GameObject>>& rows);
  void Send(const std::string& text, int32_t chatType, int32_t toPlayer, QVChattingDataMgr::ChattingType channel);
  void ShowTab(QVChattingDataMgr::ChattingType tab);

  static QVChatPanel* m_self;
  // The channel of each message sent and not answered yet, oldest first.
  std::deque<QVChattingDataMgr::ChattingType> m_pendingSends;
  // The channel of the send the latest 5002 answered (none when nothing waited).
  std::optional<QVChattingDataMgr::ChattingType> m_answered;
  QVReplyTable m_replies{"QVChatPanel"};
};
