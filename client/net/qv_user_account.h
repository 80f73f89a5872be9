#pragma once
// Remembers the account id and password of the game's own accounts between
// runs. The id goes to the settings store ("UserAccountId"); the password
// never does: it is kept in a credential file "UserAccountPw" in the data
// folder that only the user may read. Main thread only.

#include <filesystem>
#include <string>

class QVUserAccount {
 public:
  static constexpr const char* kAccountIdKey = "UserAccountId";
  static constexpr const char* kPasswordEntry = "UserAccountPw";

  static QVUserAccount* SharedInstance();
  // Drops the shared instance (tests); the stored values stay.
  static void DestroyInstance();
  // Where the credential file lives; empty: the application's data folder.
  static void SetCredentialFolder(std::filesystem::path folder);

  // An empty value or the one already held is ignored.
  void SetAccountId(const std::string& id);
  void SetPassword(const std::string& password);
  // The held value, else the stored one (empty when absent), then held.
  const std::string& GetAccountId();
  const std::string& GetPassword();

 private:
  static std::filesystem::path CredentialFile();

  std::string m_accountId;
  std::string m_password;
};
