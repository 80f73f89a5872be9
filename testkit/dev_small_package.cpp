/*
 * Builds in memory a zip holding one fixed, unencrypted file, composes the key = value text that
 * marks a build as a small package, and scripts the shared channel SDK to answer with that text.
 * The archive and the platform text do not depend on each other.
 */
#include "testkit/dev_small_package.h"

#include <optional>

#include "platform/engine/log.h"
#include "platform/sdk/channel_sdk.h"
#include "platform/zip/zip_archive.h"

namespace testkit {

std::string ExtraResourceArchive() {
  qvzip::ZipWriter writer;
  writer.Add(kExtraResourceFile, kExtraResourceText, qvzip::Encryption::None, "");
  std::string error;
  std::optional<std::string> bytes = writer.Finish(&error);
  if (!bytes) {
    engine::Debug::LogError("dev server: cannot make the extra-resource package: " + error);
    return {};
  }
  return *bytes;
}

std::string SmallPackagePlatformData(const std::string& accountBase) {
  // The stand-in channel's keys as a full build has them, but smallPackage.
  return "name = Quelda\n"
         "id = 1501\n"
         "3rdUserSystem = false\n"
         "showCustomServer = true\n"
         "setAccessToken = false\n"
         "submitDataWhenLogout = false\n"
         "domain = " + accountBase + "\n"
         "showPrivacy = true\n"
         "smallPackage = true\n";
}

void UseSmallPackageChannel(const std::string& accountBase) {
  // The script edit captures this text by reference, so it has to run before the function returns.
  const std::string data = SmallPackagePlatformData(accountBase);
  sdk::ChannelSdk::Shared().EditScript([&data](sdk::Script& s) { s.answers["GetPlatformData"] = data; });
}

}  // namespace testkit
