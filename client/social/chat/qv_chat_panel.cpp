/*
 * Runs the chat window's world, private and guild tabs. Start draws what the store holds; after
 * that, rows come from chat frames (5001) and from answers to the player's own sends (5002). Both
 * paths end in Add, AddPrivate or AddGuild, which make a row, cut the tab to the store's limit and
 * restack its grid. Send queues the channel of each message and an answer takes the oldest entry,
 * so the two must stay paired in order. Own messages are also written to the store here, while
 * received ones are only drawn.
 */
#include "client/social/chat/qv_chat_panel.h"

#include "client/core/qv_macro.h"
#include "client/core/qv_screens.h"
#include "client/core/qv_server_time.h"
#include "client/items_ui/qv_item_shortcut_show_window.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/social/chat/qv_chat_grid.h"
#include "client/social/chat/qv_chat_rows.h"
#include "client/social/chat/qv_chatting_data_mgr.h"
#include "client/social/chat/qv_city_last_chat.h"
#include "client/social/chat/qv_private_ui_listen.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/text_metrics.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;
using ChattingType = QVChattingDataMgr::ChattingType;

// The panel that last ran Start, or null once that panel is destroyed.
QVChatPanel* QVChatPanel::m_self = nullptr;

namespace {

// Looks at the object's own active flag, not at its parents, and a missing object counts as
// hidden.
bool Shown(const engine::Handle<engine::GameObject>& go) { return go && go->activeSelf(); }
void SetShown(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void OnClick(engine::GameObject* root, std::string_view path, std::function<void()> fn) {
  qvui::OnClick(root, path, "QVChatPanel", std::move(fn));
}

// "/cid", "/cname", "/showpet", "/showitem", "/shownpc" and "/showhero" (or with "\")
// act in developer builds only.
bool RunCommand(const std::string& text) {
#ifdef QV_DEVELOPER_TOOLS
  // A true result tells OnSendBtnClick that the text was a command and must not be sent as chat.
  if (text == "/cid" || text == "\\cid") {
    QVPopupWindow::ShowPopupWindow("SubChannelID:" + QVPlatformDataMgr::GetSubPlatform());
    return true;
  }
  if (text == "/cname" || text == "\\cname") {
    QVPopupWindow::ShowPopupWindow("ChannelName:" + QVPlatformDataMgr::SharedInstance()->GetName());
    return true;
  }
  // The creature model, item, NPC and trainer-model browsers.
  using Browser = QVScreens::DeveloperBrowser;
  const std::pair<const char*, Browser> browsers[] = {
      {"showpet", Browser::Models}, {"showitem", Browser::Items}, {"shownpc", Browser::Npcs}, {"showhero", Browser::Trainers}};
  for (const auto& [command, browser] : browsers) {
    // The text after the slash must match completely: "/showpet" opens a browser, "/showpets" goes
    // on as ordinary chat.
    if (text.size() < 2 || (text[0] != '/' && text[0] != '\\') || text.compare(1, std::string::npos, command) != 0)
      continue;
    QVScreens::Get().OpenDeveloperBrowser(browser);
    return true;
  }
#else
  (void)text;
#endif
  return false;
}

}  // namespace

QVChatPanel* QVChatPanel::Create() {
  return qvui::OpenStackWindow<QVChatPanel>(kAsset, kWindowId, "QVChatPanel");
}

void QVChatPanel::CreatePrivateChat(int32_t playerId, const std::string& name) {
  QVChatPanel* panel = Create();
  if (panel) panel->PrivateChatting(playerId, name);
}

// Looks up the widgets by path and adds the components that the code supplies. This has to come
// before Start, which draws rows and needs the cell, the grids and the labels. Later code checks
// the handles before use, so a missing widget switches off its own part of the window.
void QVChatPanel::Awake() {
  engine::GameObject* r = gameObject();
  m_chatCell = r->Find("ChatCell");
  m_worldInput = qvui::Get<uikit::UIInput>(r, "WorldInput/Input", "QVChatPanel");
  m_guildInputCS = qvui::Get<uikit::UIInput>(r, "GuildInput/Input", "QVChatPanel");
  m_privateInput = qvui::Get<uikit::UIInput>(r, "PrivateInput/Input", "QVChatPanel");
  m_worldClick = r->Find("WorldBtn/Click");
  m_worldUnClick = r->Find("WorldBtn/UnClick");
  m_guildClick = r->Find("GuildBtn/Click");
  m_guildUnClick = r->Find("GuildBtn/UnClick");
  m_privateClick = r->Find("PrivateBtn/Click");
  m_privateUnClick = r->Find("PrivateBtn/UnClick");
  m_worldInputUI = r->Find("WorldInput");
  m_guildInputUI = r->Find("GuildInput");
  m_privateInputUI = r->Find("PrivateInput");
  m_worldChat = r->Find("World");
  m_guildChatPanel = r->Find("Guild");
  m_privateChat = r->Find("Private");
  // Without its grid a tab gets no rows, because MakeRow gives up on a null grid.
  if (engine::GameObject* g = r->Find("World/ScrollView/Grid")) m_grid = g->AddComponent<QVChatGrid>();
  if (engine::GameObject* g = r->Find("Guild/ScrollView/Grid")) m_guildGrid = g->AddComponent<QVChatprivateGrid>();
  if (engine::GameObject* g = r->Find("Private/ScrollView/Grid")) m_priGrid = g->AddComponent<QVChatprivateGrid>();
  m_worldScrollView = qvui::Get<uikit::UIScrollView>(r, "World/ScrollView", "QVChatPanel");
  m_guildScrollView = qvui::Get<uikit::UIScrollView>(r, "Guild/ScrollView", "QVChatPanel");
  m_privateScrollView = qvui::Get<uikit::UIScrollView>(r, "Private/ScrollView", "QVChatPanel");
  PrivateRedTip = r->Find("PrivateBtn/RedTip");
  GuildRedTip = r->Find("GuildBtn/RedTip");
  m_privateLabel = qvui::Get<uikit::UILabel>(r, "PrivateInput/Name", "QVChatPanel");
  m_guildTitleLabel = qvui::Get<uikit::UILabel>(r, "GuildInput/Title", "QVChatPanel");
  m_chatPanelWindow = r->Find("Frame");
  m_spritePanel = r->Find("FacePanel");
  m_spriteItem = r->Find("FacePanel/FaceItem");
  m_spriteNode = qvui::Get<uikit::UIGrid>(r, "FacePanel/Grid", "QVChatPanel");
  if (engine::GameObject* popup = r->Find(QVPrivateUIListen::kObjectName))
    if (!popup->GetComponent<QVPrivateUIListen>()) popup->AddComponent<QVPrivateUIListen>();
  if (m_spriteItem && !m_spriteItem->GetComponent<QVChatSpriteItem>()) {
    auto* item = m_spriteItem->AddComponent<QVChatSpriteItem>();
    // The template's item points at the template's sprite; OpenSpriteListen points each copy at
    // its own.
    item->m_spriteItem = m_spriteItem->GetComponent<uikit::UISprite>();
  }
}

void QVChatPanel::Start() {
  engine::GameObject* r = gameObject();
  OnClick(r, "WorldInput/SendBtn", [this] { OnSendBtnClick(); });
  OnClick(r, "PrivateInput/SendBtn", [this] { OnSendPrivateBtnClick(); });
  OnClick(r, "GuildInput/SendBtn", [this] { OnSendGuildBtnClick(); });
  OnClick(r, "WorldBtn", [this] { WorldBTnListen(); });
  OnClick(r, "PrivateBtn", [this] { PrivateBTnListen(); });
  OnClick(r, "GuildBtn", [this] { GuildBtnListen(); });
  OnClick(r, "CloseBtn", [this] { CloseChatLis(); });
  OnClick(r, "WorldInput/FaceBtn", [this] { OpenSpriteListen(); });
  OnClick(r, "FacePanel/CloseBtn", [this] { CloseSpriteListen(); });
  m_self = this;
  // The grids may not have run their own Start yet. In that case they remember the Reposition
  // calls made here and carry them out when they start.
  ShowChattingContents();
  const std::string& guild = QVPlayer::sharedInstance()->GetGuildName();
  // The guild name is player text and is escaped; the localized text for players without a guild
  // is used as it stands.
  if (m_guildTitleLabel)
    m_guildTitleLabel->set_text(guild.empty() ? uikit::Localization::Get("NOT_JOIN_GUILD") : uikit::EscapeMarkup(guild));
  const QVChattingDataMgr* store = QVChattingDataMgr::SharedInstance();
  // The dots come from the store, so messages noted while the window was closed still show.
  SetShown(PrivateRedTip, store->IsPrivateChatHaveRed);
  SetShown(GuildRedTip, store->IsGuildChatHaveRed);
}

void QVChatPanel::OnEnable() {
  // Rows are drawn from the frame itself, in its order and channel by channel. Nothing here adds
  // those messages to the store.
  m_replies
      .On<protocol::GetChatSC>(5001,
                               [this](const protocol::GetChatSC& frame) {
                                 for (const auto& m : frame.worldChatList) CreateChattingGoItem(m, ChattingType::E_WORLD);
                                 for (const auto& m : frame.playerChatList) CreateChattingGoItem(m, ChattingType::E_PRIVATE);
                                 for (const auto& m : frame.guidChatList) CreateChattingGoItem(m, ChattingType::E_GUILD);
                               })
      // Every answer, refused or not, is the answer to the oldest waiting send.
      .Always(5002,
              [this] {
                // OnSent reads m_answered, so this handler has to run before the typed one below.
                // It also runs for refused sends; without that, a refused message would leave its
                // channel in the queue and each later answer would be taken for the wrong tab. An
                // answer with nothing waiting leaves m_answered unset.
                m_answered.reset();
                if (m_pendingSends.empty()) return;
                m_answered = m_pendingSends.front();
                m_pendingSends.pop_front();
              })
      .On<protocol::SendChatSC>(5002, [this](const protocol::SendChatSC& reply) { OnSent(reply); })
      .Listen(this);
}

void QVChatPanel::OnDisable() {
  m_replies.Stop();
}

void QVChatPanel::OnDestroy() {
  // A newer panel may have taken over m_self by now, and its pointer must survive the end of this
  // one.
  if (m_self == this) m_self = nullptr;
  QVUIWindow::OnDestroy();
}

void QVChatPanel::ForgetStoreLists() {
  // These point into the store's own lists, so they must be dropped before those lists go away.
  // The tabs then merely skip their scroll resets, since those uses check for null.
  m_worldChatList = m_guildChatList = m_privateChatList = nullptr;
}

bool QVChatPanel::IsWorldShown() const { return Shown(m_worldChat); }
bool QVChatPanel::IsGuildShown() const { return Shown(m_guildChatPanel); }
bool QVChatPanel::IsPrivateShown() const { return Shown(m_privateChat); }

// ---- rows ----

void QVChatPanel::ShowChattingContents() {
  QVChattingDataMgr* store = QVChattingDataMgr::SharedInstance();
  m_worldChatList = &store->GetWorldChattingList();
  m_privateChatList = &store->GetPrivateChattingList();
  m_guildChatList = &store->GetGuildChattingList();
  auto rebuild = [this](QVChattingDataMgr::ChatList& list, std::vector<engine::Handle<engine::GameObject>>& rows,
                        ChattingType type) {
    // An empty list leaves the tab's present rows standing.
    if (list.empty()) return;
    // Rows are destroyed at once, so the grid no longer finds them among its children when the
    // first new row restacks it.
    for (auto& row : rows)
      if (row) engine::DestroyImmediate(row.Get());
    rows.clear();
    // The list may grow while rows are made (no row adds to it), so copy.
    const QVChattingDataMgr::ChatList copy = list;
    for (const protocol::ChatMsg& msg : copy) CreateChattingGoItem(msg, type);
  };
  rebuild(*m_worldChatList, m_pubChatItemList, ChattingType::E_WORLD);
  rebuild(*m_privateChatList, m_priChatItemList, ChattingType::E_PRIVATE);
  rebuild(*m_guildChatList, m_guildChatItemList, ChattingType::E_GUILD);
}

void QVChatPanel::CreateChattingGoItem(const protocol::ChatMsg& msg, ChattingType type) {
  RowInfo row;
  const protocol::PlayerInfo empty;
  const protocol::PlayerInfo& info = msg.playerInfo ? *msg.playerInfo : empty;
  const std::string infoName = info.name.value_or("");
  row.portrait = info.iconUrl.value_or("");
  row.name = infoName;
  row.sender = infoName;
  row.text = msg.chatStr.value_or("");
  row.id = msg.sendID;
  row.time = msg.chatTime;
  if (type == ChattingType::E_WORLD) {
    row.level = info.lv;
    row.msgType = msg.msgType;
    row.itemId = msg.itemId;
    row.petId = msg.petId;
    row.linkOwner = info.id;
    Add(row);
  } else if (type == ChattingType::E_PRIVATE) {
    const QVPlayer& me = *QVPlayer::sharedInstance();
    // Own private messages are stored under the recipient's name (see GetChatMessage), so name and
    // portrait are taken from the player here. Otherwise the row would look as if the other side
    // had written it.
    if (msg.sendID == me.GetId()) {
      row.portrait = me.GetPortrait();
      row.name = me.GetName();
      row.sender = me.GetName();
    } else {
      // Only the displayed name gets the private chat wording; row.sender keeps the plain name.
      row.name = uikit::Localization::Format("PRIVATE_CHAT", infoName);
    }
    AddPrivate(row);
  } else {
    AddGuild(row);
  }
}

// Makes the row and fills in its data, but draws no text: each caller prepares the text for its
// channel and passes it to set_text. Returns null when the cell or grid is missing, and the
// callers then stop.
engine::GameObject* QVChatPanel::MakeRow(const RowInfo& row, engine::GameObject* grid,
                                         std::vector<engine::Handle<engine::GameObject>>& rows) {
  if (!m_chatCell || !grid) return nullptr;
  engine::GameObject* go = engine::Instantiate(m_chatCell.Get(), grid);
  if (!go) return nullptr;
  go->SetActive(true);
  // New rows go to the end, which keeps the list oldest first as DestroyChatList expects.
  rows.emplace_back(go);
  auto* item = go->AddComponent<QVChatTextItem>();
  item->Bind();
  item->m_id = row.id;
  item->m_time = QVServerTime::ToDateTime(static_cast<int64_t>(row.time));
  item->m_heroname = row.name;
  item->m_senderName = row.sender;
  item->m_heroLv = row.level;
  item->m_heroPortrait = row.portrait;
  item->m_chatText = row.text;
  return go;
}

namespace {

// The background takes the width of the row's pieces plus 30.
void SizeBack(QVChatTextItem& item) {
  if (!item.back) return;
  auto* sprite = item.back->GetComponent<uikit::UISprite>();
  if (!sprite) return;
  int width = 0;
  // Hidden pieces count too, so the name piece keeps its share of the width. A name piece of 30
  // and a text of 30 give a background of 90.
  for (const auto& piece : item.m_chatLabelList) {
    if (!piece) continue;
    if (auto* label = piece->GetComponent<uikit::UILabel>()) width += label->width;
    else if (auto* s = piece->GetComponent<uikit::UISprite>()) width += s->width;
  }
  sprite->width = width + 30;
  // The touch area has to follow the new width.
  uikit::ResizeCollider(item.back.Get());
}

}  // namespace

// World rows are the only ones with links. The steps at the end depend on their order: set_text
// settles the background's height, SizeBack its width, the trim removes the oldest rows, and only
// then can Reposition stack the remaining ones by their final heights.
void QVChatPanel::Add(const RowInfo& row) {
  engine::GameObject* go = MakeRow(row, m_grid ? m_grid->gameObject() : nullptr, m_pubChatItemList);
  if (!go) return;
  auto* item = go->GetComponent<QVChatTextItem>();
  std::string shown = QVChatText::ShownText(row.text, row.msgType, QVChatText::RowClass::ChatWindow);
  if (row.msgType == 1 || row.msgType == 2) {
    if (engine::GameObject* show = go->Find("Show/Show")) {
      const bool item = row.msgType == 1;
      // Message type 1 links an item and type 2 a pet, so the id is taken from the matching field.
      BindLink(show, {item, item ? row.itemId : row.petId, row.sender, row.linkOwner});
      if (auto* box = show->GetComponent<uikit::BoxCollider>()) {
        const QVChatText::TapBox tap = QVChatText::LinkTapBox(row.text);
        // The box is sized from the raw link text, because the shown text also contains the colour
        // tags.
        box->center = {tap.centerX, 0, 0};
        box->size = {tap.width, 40, 0};
      }
    }
  }
  item->set_text(std::move(shown));
  SizeBack(*item);
  DestroyChatList(m_pubChatItemList);
  if (m_grid) m_grid->Reposition();
  // The count is that of the store's list, not of the rows on screen. With seven messages or fewer
  // the scroll position is left alone.
  if (m_worldChatList && m_worldChatList->size() > 7 && m_worldScrollView) m_worldScrollView->ResetPosition();
}

void QVChatPanel::AddPrivate(const RowInfo& row) {
  engine::GameObject* go = MakeRow(row, m_priGrid ? m_priGrid->gameObject() : nullptr, m_priChatItemList);
  if (!go) return;
  auto* item = go->GetComponent<QVChatTextItem>();
  item->m_heroLv = 0;
  // Private text is escaped as a whole, so a link typed here stays plain text; face tokens still
  // become faces in set_text.
  item->set_text(uikit::EscapeMarkup(row.text));
  SizeBack(*item);
  DestroyChatList(m_priChatItemList);
  if (m_priGrid) m_priGrid->Reposition();
  if (m_privateChatList && m_privateChatList->size() > 7 && m_privateScrollView) m_privateScrollView->ResetPosition();
}

void QVChatPanel::AddGuild(const RowInfo& row) {
  engine::GameObject* go = MakeRow(row, m_guildGrid ? m_guildGrid->gameObject() : nullptr, m_guildChatItemList);
  if (!go) return;
  auto* item = go->GetComponent<QVChatTextItem>();
  item->m_heroLv = 0;
  // Handled like private text: escaped as a whole, with no links.
  item->set_text(uikit::EscapeMarkup(row.text));
  SizeBack(*item);
  DestroyChatList(m_guildChatItemList);
  if (m_guildGrid) m_guildGrid->Reposition();
  if (m_guildChatList && m_guildChatList->size() > 7 && m_guildScrollView) m_guildScrollView->ResetPosition();
}

// A tab shows at most what the store keeps of its channel: other players'
// lines must not grow the window without bound. The oldest rows go first.
void QVChatPanel::DestroyChatList(std::vector<engine::Handle<engine::GameObject>>& rows) {
  // Also protects the subtraction below, which is unsigned and would wrap round to a huge number
  // for a short list.
  if (rows.size() <= QVChattingDataMgr::CST_MAX_CHATTING_COUNT) return;
  const auto excess = static_cast<std::ptrdiff_t>(rows.size() - QVChattingDataMgr::CST_MAX_CHATTING_COUNT);
  // With a limit of 30, 32 rows lose the first two. Handles whose object is already gone are just
  // removed from the list.
  for (auto it = rows.begin(); it != rows.begin() + excess; ++it)
    if (*it) engine::DestroyImmediate(it->Get());
  rows.erase(rows.begin(), rows.begin() + excess);
}

// ---- sending ----

void QVChatPanel::Send(const std::string& text, int32_t chatType, int32_t toPlayer, ChattingType channel) {
  protocol::SendChatCS req;
  req.chatStr = text;
  req.chatType = chatType;
  // Only private messages, chat type 3, name a recipient.
  if (chatType == 3) req.toplayerId = toPlayer;
  // Queued before the request goes out, so the channel is in place however soon the answer comes.
  m_pendingSends.push_back(channel);
  HttpMgr::HttpCmdRequest(5002, req, true);
}

void QVChatPanel::OnSendBtnClick() {
  const std::string text = m_worldInput ? m_worldInput->value() : std::string();
  // Kept even when the text turns out to be a command, because the field is set before the check.
  m_worldChatText = text;
  if (RunCommand(text)) return;
  Send(text, 1, 0, ChattingType::E_WORLD);
}

void QVChatPanel::OnSendPrivateBtnClick() {
  const std::string text = m_privateInput ? m_privateInput->value() : std::string();
  // Id 0 means that no partner has been chosen; PrivateChatting sets the id.
  if (m_heroId == 0) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("CHOOSE_CHAT_TARGET"));
    if (m_privateInput) m_privateInput->set_value("");
    return;
  }
  if (text.empty()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("INPUT_CHAT_TEXT"));
    if (m_privateInput) m_privateInput->set_value("");
    return;
  }
  m_privateChatText = text;
  Send(text, 3, m_heroId, ChattingType::E_PRIVATE);
}

void QVChatPanel::OnSendGuildBtnClick() {
  // An empty guild name is the test for not being in a guild.
  if (QVPlayer::sharedInstance()->GetGuildName().empty()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("NOT_JOIN_GUILD"));
    return;
  }
  m_guildChatText = m_guildInputCS ? m_guildInputCS->value() : std::string();
  Send(m_guildChatText, 2, 0, ChattingType::E_GUILD);
}

// Sends no chat text: it asks for up to 10 messages, and the 5001 handler set up in OnEnable draws
// the answer.
void QVChatPanel::SendWorldChatText() {
  protocol::GetChatCS req;
  req.maxCount = 10;
  HttpMgr::HttpCmdRequest(5001, req, false);
}

void QVChatPanel::OnSent(const protocol::SendChatSC& reply) {
  // Without a known channel the text cannot be given to a tab, so it is neither shown nor stored.
  if (!m_answered) {
    engine::Debug::LogWarning("QVChatPanel: a send reply with no message waiting for it; ignored");
    return;
  }
  GetChatMessage(reply, *m_answered);
}

// Completes a send: it draws the player's own row in the right tab, writes the message to the
// store and empties the input. The stored copy is what brings the row back when
// ShowChattingContents rebuilds the window.
void QVChatPanel::GetChatMessage(const protocol::SendChatSC& reply, ChattingType channel) {
  uikit::UIInput* input = channel == ChattingType::E_WORLD     ? m_worldInput.Get()
                          : channel == ChattingType::E_PRIVATE ? m_privateInput.Get()
                                                               : m_guildInputCS.Get();
  std::string text = reply.chatStr.value_or("");
  // The server's text comes first; what is still in the input box serves only when the reply has
  // none. If both are empty, nothing is shown or stored.
  if (text.empty() && input) text = input->value();
  std::string& field = channel == ChattingType::E_WORLD     ? m_worldChatText
                       : channel == ChattingType::E_PRIVATE ? m_privateChatText
                                                            : m_guildChatText;
  field = text;
  if (text.empty()) return;
  const QVPlayer& me = *QVPlayer::sharedInstance();
  // Own messages carry the time the server gave them, shown or not.
  m_timeChat = reply.chatTime;
  // Text starting with "/" gets no row now, but it is still stored and its input emptied.
  if (!text.starts_with("/")) {
    RowInfo row;
    row.portrait = me.GetPortrait();
    row.name = me.GetName();
    row.sender = me.GetName();
    row.text = text;
    row.id = me.GetId();
    row.time = reply.chatTime;
    if (channel == ChattingType::E_WORLD) {
      row.level = me.GetLv();
      Add(row);
    } else if (channel == ChattingType::E_GUILD) {
      AddGuild(row);
    } else if (m_privateLabel && m_privateLabel->text() == uikit::EscapeMarkup(m_heroName)) {
      AddPrivate(row);
    }
  }
  protocol::ChatMsg msg;
  msg.chatStr = text;
  msg.sendID = me.GetId();
  msg.chatTime = m_timeChat;
  auto& info = msg.playerInfo.ensure();
  info.iconUrl = me.GetPortrait();
  info.iconFrame = 1;
  info.id = me.GetId();
  QVChattingDataMgr* store = QVChattingDataMgr::SharedInstance();
  if (channel == ChattingType::E_WORLD) {
    info.name = me.GetName();
    msg.recvID = 0;
    // The world channel goes through the store's own update, which keeps the list within its
    // limit; the other two channels append directly below.
    store->UpdateChattingMsgList(msg, ChattingType::E_WORLD);
    if (input) input->set_value("");
    QVCityLastChat::Create();
    return;
  }
  // A private message is filed under the partner's name although the sender is the player.
  // CreateChattingGoItem recognises it by sendID and shows the player's own name.
  info.name = channel == ChattingType::E_PRIVATE ? m_heroName : me.GetName();
  msg.recvID = m_heroId;
  // Appended uncapped: the next chat frame of the channel cuts it back.
  (channel == ChattingType::E_PRIVATE ? store->GetPrivateChattingList() : store->GetGuildChattingList()).push_back(msg);
  if (input) {
    input->set_value("");
    input->set_isSelected(false);
  }
}

// ---- tabs ----

void QVChatPanel::ShowTab(ChattingType tab) {
  const bool world = tab == ChattingType::E_WORLD, priv = tab == ChattingType::E_PRIVATE,
             guild = tab == ChattingType::E_GUILD;
  SetShown(m_worldClick, world);
  SetShown(m_worldUnClick, !world);
  SetShown(m_privateClick, priv);
  SetShown(m_privateUnClick, !priv);
  SetShown(m_guildClick, guild);
  SetShown(m_guildUnClick, !guild);
  SetShown(m_worldInputUI, world);
  SetShown(m_worldChat, world);
  SetShown(m_privateInputUI, priv);
  SetShown(m_privateChat, priv);
  SetShown(m_guildInputUI, guild);
  SetShown(m_guildChatPanel, guild);
}

void QVChatPanel::WorldBTnListen() {
  if (!m_worldInputUI || !m_worldChat) return;
  ShowTab(ChattingType::E_WORLD);
  // Restacks by the rows' current heights before the scroll position is reset.
  if (m_grid) m_grid->Reposition();
  // Opening a tab resets the scroll position from five messages on, while adding a row does so
  // only from eight on.
  if (m_worldChatList && m_worldChatList->size() > 4 && m_worldScrollView) m_worldScrollView->ResetPosition();
}

void QVChatPanel::PrivateBTnListen() {
  if (!m_privateChat) return;
  ShowTab(ChattingType::E_PRIVATE);
  if (m_priGrid) m_priGrid->Reposition();
  if (m_privateChatList && m_privateChatList->size() > 4 && m_privateScrollView) m_privateScrollView->ResetPosition();
  // The dot on the tab and the flag in the store are cleared together; a dot left in the store
  // would be back when the window is next opened.
  if (Shown(PrivateRedTip)) {
    SetShown(PrivateRedTip, false);
    QVChattingDataMgr::SharedInstance()->RedPointDo(ChattingType::E_PRIVATE, false);
  }
}

void QVChatPanel::GuildBtnListen() {
  ShowTab(ChattingType::E_GUILD);
  if (m_guildGrid) m_guildGrid->Reposition();
  if (m_guildChatList && m_guildChatList->size() > 4 && m_guildScrollView) m_guildScrollView->ResetPosition();
  if (Shown(GuildRedTip)) {
    SetShown(GuildRedTip, false);
    QVChattingDataMgr::SharedInstance()->RedPointDo(ChattingType::E_GUILD, false);
  }
}

// Id and name must change together: the id addresses the message in Send, while the name labels
// the stored copy and decides whether a sent message gets a row. Works before anything has been
// typed, and an empty message is refused later by the send button.
void QVChatPanel::PrivateChatting(int32_t playerId, const std::string& name) {
  if (m_privateChat) ShowTab(ChattingType::E_PRIVATE);
  m_heroName = name;
  m_heroId = playerId;
  if (m_privateLabel) m_privateLabel->set_text(uikit::EscapeMarkup(name));
}

void QVChatPanel::ConfirmBlackListListen() {
  const QVPrivateUIListen* popup = QVPrivateUIListen::Find();
  // The player to block is the one in the popup, who need not be the current chat partner in
  // m_heroId of this panel.
  if (!popup || popup->m_heroId == 0) {
    engine::Debug::LogWarning("QVChatPanel: no player in the private-chat popup to block; nothing sent");
    return;
  }
  protocol::SetBlacklistCS block;
  block.playerId = popup->m_heroId;
  block.enable = 1;
  HttpMgr::HttpCmdRequest(5003, block, true);
}

void QVChatPanel::RedPointDo(ChattingType type) {
  // A dot lights only while its tab is not the selected one, since new messages there are already
  // in view. World messages have no dot.
  if (type == ChattingType::E_GUILD && !Shown(m_guildClick)) {
    SetShown(GuildRedTip, true);
    QVChattingDataMgr::SharedInstance()->RedPointDo(ChattingType::E_GUILD, true);
  } else if (type == ChattingType::E_PRIVATE && !Shown(m_privateClick)) {
    SetShown(PrivateRedTip, true);
    QVChattingDataMgr::SharedInstance()->RedPointDo(ChattingType::E_PRIVATE, true);
  }
}

void QVChatPanel::CloseChatLis() {
  if (m_chatPanelWindow) QVUIWindowMgr::CloseWindow(kWindowId);
}

// ---- faces and links ----

void QVChatPanel::OpenSpriteListen() {
  if (!m_spritePanel || !m_spriteItem || !m_spriteNode) return;
  m_spritePanel->SetActive(true);
  for (int i = 0; i < 32; ++i) {
    engine::GameObject* go = engine::Instantiate(m_spriteItem.Get(), m_spriteNode->gameObject());
    if (!go) continue;
    go->transform().localPosition = {};
    go->transform().localScale = engine::Vector3::one();
    go->SetActive(true);
    const std::string face = uikit::Localization::Get("FACE_" + std::to_string(i));
    if (auto* sprite = go->GetComponent<uikit::UISprite>()) sprite->set_spriteName(face);
    // Each copy has to refer to its own sprite and not to the template's.
    if (auto* item = go->GetComponent<QVChatSpriteItem>()) item->m_spriteItem = go->GetComponent<uikit::UISprite>();
    go->set_name("{" + std::to_string(i) + "}");
  }
  // The copies all sit at the origin until the grid spreads them out.
  m_spriteNode->Reposition();
}

void QVChatPanel::CloseSpriteListen() {
  if (m_spriteNode) {
    // Works on a copy of the child list, because destroying a child changes the original.
    const std::vector<engine::GameObject*> children = m_spriteNode->gameObject()->children();
    for (engine::GameObject* child : children) engine::DestroyImmediate(child);
  }
  SetShown(m_spritePanel, false);
}

// The token goes to the end of the open tab's input: world if it is visible, then guild, otherwise
// private. Text already typed is kept.
void QVChatPanel::AppendFace(const std::string& token) {
  uikit::UIInput* input = (m_worldInput && m_worldInput->gameObject()->activeInHierarchy()) ? m_worldInput.Get()
                          : Shown(m_guildInputUI)                                          ? m_guildInputCS.Get()
                                                                                           : m_privateInput.Get();
  if (input) input->set_value(input->value() + token);
}

void QVChatPanel::BindLink(engine::GameObject* show, Link link) {
  if (!show) return;
  show->SetActive(true);
  // The link is moved into the handler, since the tap comes long after the message data used to
  // build the row is gone.
  qvui::OnClick(show, [link = std::move(link)](engine::GameObject* tapped) {
    if (link.item) OnClickItemBtn(tapped, link.id);
    else OnClickPetBtn(link);
  });
}

void QVChatPanel::OnClickItemBtn(engine::GameObject* tapped, int64_t itemId) {
  // Id 0 stands for no item, so the tap does nothing.
  if (itemId == 0) return;
  // The item window opens at the place of the tapped link.
  const engine::Vector3 at = tapped->transform().position();
  QVItemShortcutShowWindow::Create(static_cast<int32_t>(itemId), at.x, at.y);
}

void QVChatPanel::OnClickPetBtn(const Link& link) {
  if (link.id == 0) return;
  // The request below carries only ids, so the owner's name is left in the store before it is
  // sent.
  QVChattingDataMgr::SharedInstance()->showName = link.owner;
  protocol::ItemExhibitionInfoCS req;
  req.targetId = link.ownerId;
  req.petId = link.id;
  HttpMgr::HttpCmdRequest(5008, req, true);
}
