/*
 * Builds the card from its asset and turns taps on it into server requests or a private chat.
 * Create instantiates the asset, makes sure the component is on it and calls InitPlayData, which
 * writes through the handles that Awake looked up. InitPlayData also stores the player's id and
 * name, and the tap handlers act on those two, so a card must be filled before it is tapped.
 */
#include "client/social/friends/qv_check_other_window.h"

#include "client/net/http_mgr.h"
#include "client/social/chat/qv_chat_panel.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

using QVNetworkProtocol::HttpMgr;

namespace {
constexpr const char* kOwner = "QVCheckOtherWindow";
constexpr int32_t E_SEND_BLACKLIST_MSG_5003 = 5003, E_GET_FRIENDCITY_MSG_1111 = 1111;
}  // namespace

QVCheckOtherWindow* QVCheckOtherWindow::Create(const std::string& portrait, const std::string& name, int32_t level,
                                               int32_t playerId, Type type) {
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, kOwner);
  if (!go) return nullptr;
  go->transform().localPosition = {50, 0, -2000};
  go->transform().localScale = {1, 1, 1};
  // The asset may already carry the component; adding one only when it is missing keeps a single
  // set of tap handlers on the card.
  auto* card = go->GetComponent<QVCheckOtherWindow>();
  if (!card) card = go->AddComponent<QVCheckOtherWindow>();
  card->InitPlayData(portrait, name, level, playerId, type);
  return card;
}

void QVCheckOtherWindow::Awake() {
  engine::GameObject* r = gameObject();
  m_portrait = qvui::Part<uikit::UISprite>(r, "Card/Portrait", kOwner);
  m_playNameLabel = qvui::Part<uikit::UILabel>(r, "Card/Name", kOwner);
  m_playLevelLabel = qvui::Part<uikit::UILabel>(r, "Card/Level", kOwner);
  m_privateBtn = qvui::Child(r, "Card/PrivateBtn", kOwner);
  m_blackListBtn = qvui::Child(r, "Card/BlackBtn", kOwner);
  m_addFriendBtn = qvui::Child(r, "Card/AddFriendBtn", kOwner);
  m_checkOtherBtn = qvui::Child(r, "Card/CheckBtn", kOwner);
  m_coverBackGround = qvui::Child(r, "Cover", kOwner);
  qvui::OnClick(r, "Card/PrivateBtn", kOwner, [this] { PriveteListen(); });
  qvui::OnClick(r, "Card/BlackBtn", kOwner, [this] { BlackListen(); });
  qvui::OnClick(r, "Card/AddFriendBtn", kOwner, [this] { AddFriendListen(); });
  qvui::OnClick(r, "Card/CheckBtn", kOwner, [this] { CheckListen(); });
  qvui::OnClick(r, "Cover", kOwner, [this] { CloseListen(); });
}

void QVCheckOtherWindow::InitPlayData(const std::string& portrait, const std::string& name, int32_t level,
                                      int32_t playerId, Type type) {
  if (m_portrait) {
    m_portrait->set_spriteName(portrait);
    m_portrait->MakePixelPerfect();
  }
  // The label gets the escaped name so that markup typed into it is not interpreted. m_playName
  // below keeps the raw one, which PriveteListen hands to the chat.
  qvui::SetText(m_playNameLabel, uikit::EscapeMarkup(name));
  qvui::SetText(m_playLevelLabel, uikit::Localization::Format("LEVEL", level));
  m_playId = playerId;
  m_playName = name;
  // Exactly one of these two buttons shows: E_CHAT gives block, while E_FRIEND and E_RANKING give
  // the city visit.
  qvui::Show(m_blackListBtn, type == Type::E_CHAT);
  qvui::Show(m_checkOtherBtn, type != Type::E_CHAT);
}

void QVCheckOtherWindow::PriveteListen() {
  // Opens the chat window when none is open, then the private chat.
  QVChatPanel* chat = QVChatPanel::GetInstance();
  if (!chat) chat = QVChatPanel::Create();
  if (chat) chat->PrivateChatting(m_playId, m_playName);
  // The card goes away even when no chat window could be made.
  engine::Destroy(gameObject());
}

void QVCheckOtherWindow::BlackListen() {
  protocol::SetBlacklistCS block;
  block.playerId = m_playId;
  // An enable of 1 asks for the block to be set. The request names the player by id alone.
  block.enable = 1;
  HttpMgr::HttpCmdRequest(E_SEND_BLACKLIST_MSG_5003, block, true);
}

void QVCheckOtherWindow::AddFriendListen() { QVInteractionDataMgr::SendApplyFriendMessage(m_playId); }

void QVCheckOtherWindow::CheckListen() {
  protocol::GetMainCityCS visit;
  visit.playerId = m_playId;
  HttpMgr::HttpCmdRequest(E_GET_FRIENDCITY_MSG_1111, visit, true);
}

void QVCheckOtherWindow::CloseListen() { engine::Destroy(gameObject()); }
