#include "client/net/qv_login_window.h"

#include <utility>

#include "platform/uikit/localization.h"

int64_t QVLoginWindow::accountId = 0;
std::string QVLoginWindow::accountName;
std::string QVLoginWindow::serverName;
std::vector<protocol::ServerItem> QVLoginWindow::m_staServerList;
std::optional<protocol::ServerItem> QVLoginWindow::m_currSelectedServerInfo;
int32_t QVLoginWindow::m_preSrvId = 0;
bool QVLoginWindow::m_createPlayer = false;
bool QVLoginWindow::m_staIsFirstLogin = true;
bool QVLoginWindow::m_staIsInCreatePlayerPanel = false;
bool QVLoginWindow::m_staIsOldAccount = true;

namespace {

std::string Localize(std::string_view key) { return uikit::Localization::Get(key); }

}  // namespace

std::string QVLoginWindow::GetSeverNameById(int32_t srvId) {
  for (const auto& server : m_staServerList)
    if (server.srvId == srvId) return server.srvName.value_or("");
  return {};
}

void QVLoginWindow::SetServerName(QVServerNameLabel* label, const protocol::ServerItem& server, bool needRewrite) {
  if (needRewrite || !m_currSelectedServerInfo || m_currSelectedServerInfo->srvId == server.srvId)
    m_currSelectedServerInfo = server;
  const protocol::ServerItem& chosen = *m_currSelectedServerInfo;
  serverName = chosen.srvName.value_or("");
  if (!label) return;

  label->text = serverName;
  switch (chosen.state) {
    case 1:
      label->color = std::array<uint8_t, 3>{119, 255, 81};
      label->text += Localize("NORMAL_1");
      break;
    case 2:
      label->color = std::array<uint8_t, 3>{170, 170, 170};
      label->text += Localize("MAINTAINING_1");
      break;
    case 3:
      label->color = std::array<uint8_t, 3>{119, 255, 81};
      label->text += Localize("BUSY_1");
      break;
    case 4:
      label->color = std::array<uint8_t, 3>{255, 32, 63};
      label->text += Localize("HOT_1");
      break;
    default:
      break;
  }
}

void QVLoginWindow::ResetLoginState() {
  accountId = 0;
  accountName.clear();
  serverName.clear();
  m_staServerList.clear();
  m_currSelectedServerInfo.reset();
  m_preSrvId = 0;
  m_createPlayer = false;
  m_staIsFirstLogin = true;
  m_staIsInCreatePlayerPanel = false;
  m_staIsOldAccount = true;
}
