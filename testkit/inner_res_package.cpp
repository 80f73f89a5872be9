/*
 * Adds the regular files below a data folder to a zip writer and writes the archive last, so a
 * failed listing creates neither folder nor archive.
 */
#include "testkit/inner_res_package.h"

#include <fstream>
#include <sstream>

#include "platform/zip/zip_archive.h"

namespace testkit {

bool WriteInnerResPackage(const std::filesystem::path& data, const std::filesystem::path& package,
                          const std::string& archiveName, const std::string& password, std::string* error) {
  namespace fs = std::filesystem;
  qvzip::ZipWriter zip;
  std::error_code ec;
  // increment(ec) ends the walk on failure instead of throwing, so ec is read after the loop to
  // tell an error from a finished listing.
  for (fs::recursive_directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const auto encryption = password.empty() ? qvzip::Encryption::None : qvzip::Encryption::Aes256;
    // generic_string joins with forward slashes: b.txt in subfolder a becomes entry a/b.txt.
    zip.Add(fs::relative(it->path(), data).generic_string(), bytes.str(), encryption, password);
  }
  if (ec) {
    if (error) *error = "cannot list " + data.string() + ": " + ec.message();
    return false;
  }
  const fs::path folder = package / "assets" / "ARes";
  fs::create_directories(folder, ec);
  if (ec) {
    if (error) *error = "cannot create " + folder.string() + ": " + ec.message();
    return false;
  }
  return zip.WriteTo(folder / archiveName, error);
}

}  // namespace testkit
