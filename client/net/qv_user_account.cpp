#include "client/net/qv_user_account.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "client/core/qv_app_state.h"
#include "platform/engine/log.h"
#include "platform/settings/settings_store.h"

namespace {
std::unique_ptr<QVUserAccount>& Self() {
  static std::unique_ptr<QVUserAccount> self;
  return self;
}
std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}
}  // namespace

QVUserAccount* QVUserAccount::SharedInstance() {
  if (!Self()) Self() = std::make_unique<QVUserAccount>();
  return Self().get();
}

void QVUserAccount::DestroyInstance() { Self().reset(); }
void QVUserAccount::SetCredentialFolder(std::filesystem::path folder) { Folder() = std::move(folder); }

std::filesystem::path QVUserAccount::CredentialFile() {
  std::filesystem::path folder = Folder().empty() ? std::filesystem::path(QVAppState::GetDataPath()) : Folder();
  return folder / kPasswordEntry;
}

void QVUserAccount::SetAccountId(const std::string& id) {
  if (id.empty() || id == m_accountId) return;
  m_accountId = id;
  engine::SettingsStore::Shared().SetString(kAccountIdKey, id);
}

void QVUserAccount::SetPassword(const std::string& password) {
  if (password.empty() || password == m_password) return;
  m_password = password;
  std::filesystem::path file = CredentialFile();
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Created (or narrowed) to owner read/write before the secret is written.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    engine::Debug::LogError("QVUserAccount: cannot write the credential file; the password is not remembered");
    return;
  }
  ::fchmod(fd, 0600);
  size_t done = 0;
  while (done < password.size()) {
    ssize_t n = ::write(fd, password.data() + done, password.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done != password.size()) engine::Debug::LogError("QVUserAccount: the credential file is incomplete");
}

const std::string& QVUserAccount::GetAccountId() {
  if (m_accountId.empty()) m_accountId = engine::SettingsStore::Shared().GetString(kAccountIdKey);
  return m_accountId;
}

const std::string& QVUserAccount::GetPassword() {
  if (!m_password.empty()) return m_password;
  std::filesystem::path file = CredentialFile();
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return m_password;
  if ((st.st_mode & 077) != 0) {
    // Someone widened it: do not trust or use it.
    engine::Debug::LogError("QVUserAccount: the credential file is readable by others; ignored");
    return m_password;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  m_password = ss.str();
  return m_password;
}
