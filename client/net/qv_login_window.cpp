#include "client/net/qv_login_window.h"
#include "platform/engine/seam_probe.h"

#include <utility>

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

QVLoginWindow::Localizer& LocalizerSlot() {
  static QVLoginWindow::Localizer localizer;
  return localizer;
}

std::string Localize(std::string_view key) {
  const auto& localizer = LocalizerSlot();
  return localizer ? localizer(key) : std::string(key);
}

}  // namespace

// Whether the slot is filled, for the assembly check.
[[maybe_unused]] const bool kSetLocalizerProbe =
    engine::SeamProbes::Register("QVLoginWindow::SetLocalizer", [] { return static_cast<bool>(LocalizerSlot()); });

void QVLoginWindow::SetLocalizer(Localizer localizer) { LocalizerSlot() = std::move(localizer); }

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
