#include "platform/engine/resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/application.h"
#include "platform/engine/engine_internal.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/layout.h"
#include "platform/engine/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPackagedMark = "!assets";

struct Cache {
  Handle<GameObject> holder;
  std::map<std::string, Handle<GameObject>, std::less<>> templates;
  // Paths Load found no layout for, while the file answers they came from
  // are kept (the same generation of them).
  std::set<std::string, std::less<>> missing;
  std::uint64_t missingGeneration = 0;
};

Cache& TheCache() {
  static auto* cache = new Cache();
  return *cache;
}

// Any thread may ask or forget (unpack and download workers write files).
// Reports asked again (a missing effect each battle asks for) are found
// without making a string of them.
struct ReportHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct FileLookups {
  std::mutex mutex;
  std::unordered_map<std::string, bool> isFile;
  std::unordered_set<std::string, ReportHash, std::equal_to<>> reported;  // LogMissing
};

FileLookups& Lookups() {
  static auto* lookups = new FileLookups();
  return *lookups;
}

std::atomic<std::uint64_t> g_lookupGeneration{0};
std::atomic<std::uint64_t> g_diskAccesses{0};

GameObject* Holder() {
  Cache& c = TheCache();
  if (!c.holder) {
    c.templates.clear();  // the old holder took its templates with it
    GameObject* holder = GameObject::Create("(Resource templates)");
    holder->SetActive(false);
    DontDestroyOnLoad(holder);
    c.holder = holder;
  }
  return c.holder.Get();
}

bool HasParentStep(std::string_view path) {
  while (!path.empty()) {
    const size_t end = path.find('/');
    if (path.substr(0, end) == "..") return true;
    if (end == std::string_view::npos) break;
    path.remove_prefix(end + 1);
  }
  return false;
}

bool InPackageFolder(const std::string& name) {
  const std::string& root = Application::streamingAssetsPath();
  // A relative path is never the package's: its answers go with the data
  // folder's.
  return !root.empty() && root.front() == '/' && name.size() > root.size() + 1 && name.compare(0, root.size(), root) == 0 &&
         (name[root.size()] == '/' || root.back() == '/');
}

bool IsFileAt(const std::string& file) {
  FileLookups& lookups = Lookups();
  {
    std::lock_guard lock(lookups.mutex);
    if (auto it = lookups.isFile.find(file); it != lookups.isFile.end()) return it->second;
  }
  const std::uint64_t generation = g_lookupGeneration.load();
  const bool found = Resources::IsRegularFile(file);
  // Kept until files are written or removed (NoteFilesWritten) or a folder
  // moves; an answer asked while they were dropped is not kept.
  std::lock_guard lock(lookups.mutex);
  if (generation == g_lookupGeneration.load()) lookups.isFile.emplace(file, found);
  return found;
}

std::string_view Relative(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return path;
}

}  // namespace

std::string Resources::DefaultPackageFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "package";
  return (exe.parent_path() / "package").string();
}

std::optional<fs::path> Resources::Locate(std::string_view relative) {
  if (HasParentStep(relative)) return std::nullopt;
  const std::string_view rel = Relative(relative);
  if (rel.empty()) return std::nullopt;
  // Joined as fs::path's operator/ joins a relative path, without taking
  // either apart.
  std::string file;
  for (const std::string* root :
       {&Application::persistentDataPath(), &Application::streamingAssetsPath()}) {
    if (root->empty()) continue;
    file.assign(*root);
    if (file.back() != '/') file += '/';
    file += rel;
    if (IsFileAt(file)) return fs::path(std::move(file));
  }
  return std::nullopt;
}

bool Resources::IsFile(const fs::path& file) { return IsFileAt(file.native()); }

bool Resources::IsRegularFile(const std::string& file) {
  FileAnswers::NoteDiskAccess();
  struct stat info;
  return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Resources::InPackage(const fs::path& file) { return InPackageFolder(file.native()); }

void FileAnswers::NoteFilesWritten() {
  // The package's answers stay: nothing writes there while the game runs.
  FileLookups& lookups = Lookups();
  std::lock_guard lock(lookups.mutex);
  std::erase_if(lookups.isFile, [](const auto& entry) { return !InPackageFolder(entry.first); });
  lookups.reported.clear();  // a name may now be found in the data folder
  ++g_lookupGeneration;
}

void Resources::ForgetLookups() {
  FileLookups& lookups = Lookups();
  std::lock_guard lock(lookups.mutex);
  lookups.isFile.clear();
  lookups.reported.clear();
  ++g_lookupGeneration;
}

void FileAnswers::LogMissing(LogLevel level, std::string_view report) {
  bool first = false;
  {
    FileLookups& lookups = Lookups();
    std::lock_guard lock(lookups.mutex);
    first = !lookups.reported.contains(report) && lookups.reported.emplace(report).second;
  }
  if (first) Debug::Write(level, report);
}

std::uint64_t FileAnswers::DiskAccesses() { return g_diskAccesses.load(std::memory_order_relaxed); }
void FileAnswers::NoteDiskAccess() { g_diskAccesses.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t FileAnswers::Generation() { return g_lookupGeneration.load(); }

fs::path Resources::FileOf(std::string_view path) {
  if (size_t at = path.find(kPackagedMark); at != std::string_view::npos)
    return fs::path(std::string(path.substr(0, at)) +
                    std::string(path.substr(at + kPackagedMark.size())));
  return fs::path(path);
}

bool Resources::FileExists(std::string_view path) { return IsFile(FileOf(path)); }

std::optional<std::string> Resources::ReadFile(std::string_view path) {
  FileAnswers::NoteDiskAccess();
  std::ifstream in(FileOf(path), std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // One read into a string of the file's size (tables run to megabytes);
  // whatever the size did not cover (a file that grew, a stream without a
  // size) is read after it.
  std::string bytes;
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0 && in) {
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    if (in.eof()) return bytes;
  }
  in.clear(in.rdstate() & std::ios::badbit);
  std::ostringstream rest;
  rest << in.rdbuf();
  if (in.bad()) return std::nullopt;
  bytes += rest.view();
  return bytes;
}

GameObject* Resources::BuildTemplate(std::string_view layoutText, std::string_view source) {
  return Layout::Build(layoutText, source, Holder());
}

GameObject* Resources::BuildTemplate(const nlohmann::json& layout, std::string_view source) {
  return Layout::BuildTree(layout, source, Holder());
}

GameObject* Resources::BuildTemplate(const Blueprint& blueprint) { return blueprint.Build(Holder()); }

GameObject* Resources::Load(std::string_view path) {
  Cache& c = TheCache();
  const std::uint64_t generation = g_lookupGeneration.load();
  if (c.missingGeneration != generation) {
    c.missing.clear();
    c.missingGeneration = generation;
  }
  if (c.missing.contains(path)) return nullptr;
  GameObject* holder = Holder();
  if (auto it = c.templates.find(path); it != c.templates.end()) {
    if (GameObject* t = it->second.Get(); t && t->parent() == holder) return t;
    c.templates.erase(it);
  }
  const std::string rel = "Resources/" + std::string(Relative(path)) + ".json";
  std::optional<fs::path> file = Locate(rel);
  if (!file) {
    if (generation == g_lookupGeneration.load()) c.missing.emplace(path);
    return nullptr;
  }
  std::optional<std::string> text = ReadFile(file->string());
  if (!text) return nullptr;
  GameObject* made = Layout::Build(*text, file->string(), holder);
  if (made) c.templates[std::string(path)] = made;
  return made;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  std::optional<fs::path> file = Locate("Resources/" + std::string(Relative(path)) + ".txt");
  return file ? ReadFile(file->string()) : std::nullopt;
}

std::optional<std::string> Resources::LoadBytes(std::string_view path) {
  std::optional<fs::path> file = Locate("Resources/" + std::string(Relative(path)) + ".bytes");
  return file ? ReadFile(file->string()) : std::nullopt;
}

void Resources::UnloadUnusedAssets() {
  Cache& c = TheCache();
  for (auto& [path, t] : c.templates)
    if (GameObject* go = t.Get()) DestroyImmediate(go);
  c.templates.clear();
}

}  // namespace engine
