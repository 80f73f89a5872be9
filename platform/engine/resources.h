#pragma once
// Files of the game by relative path, searched in the data folder
// (Application::persistentDataPath, filled by unpacking and downloads) first,
// then in the package folder (Application::streamingAssetsPath; the headless
// app points it at DefaultPackageFolder()). Packaged resources, the object
// templates and texts that code loads by name ("Windows/BugFeedBackPanel"),
// sit under "Resources/" in those folders:
//
//   Resources/<path>.json    a layout (layout.h), loaded as an object template
//   Resources/<path>.txt     a text
//   Resources/<path>.bytes   raw bytes
//
// A template is an object tree kept out of play (under an inactive holder
// kept across scene loads); Instantiate copies it into the scene with its
// own active flag. Main thread only.

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/game_object.h"

namespace engine {

class Resources {
 public:
  // "package" beside the running program.
  static std::string DefaultPackageFolder();

  // The file for a relative path ("Xml/a.txt" or "/Xml/a.txt"): the data
  // folder's copy when it exists, else the package's; nullopt when neither.
  // Refuses paths with a ".." step.
  static std::optional<std::filesystem::path> Locate(std::string_view relative);

  // The file behind a path that may be in the packaged form
  // "<package>!assets<name>" (which names <package><name>).
  static std::filesystem::path FileOf(std::string_view path);
  static bool FileExists(std::string_view path);
  // Whether a plain file is there, asked of the disk once: models and effects the game lacks are asked for
  // many times a battle. Answers (misses too) are kept for the process; those outside the package folder
  // (the data folder, which downloads fill) only until files are written or removed there
  // (FileAnswers::NoteFilesWritten, file_answers.h). All are dropped when a folder is set to another path,
  // by a plain engine reset and by ForgetLookups.
  static bool IsFile(const std::filesystem::path& file);
  // Whether a plain file is there, asked each time (std::filesystem's
  // answer, without taking the path apart).
  static bool IsRegularFile(const std::string& file);
  static void ForgetLookups();
  // True for a file under the package folder (an absolute one).
  static bool InPackage(const std::filesystem::path& file);
  static std::optional<std::string> ReadFile(std::string_view path);

  // Packaged resources by path without extension; nullptr / nullopt when
  // missing (nothing logged: callers log their own message). A broken layout
  // is logged by the layout loader.
  static GameObject* Load(std::string_view path);
  static std::optional<std::string> LoadText(std::string_view path);
  static std::optional<std::string> LoadBytes(std::string_view path);
  // Drops the cached templates (objects copied from them stay).
  static void UnloadUnusedAssets();

  // Builds a template from layout text (nullptr after a logged error).
  static GameObject* BuildTemplate(std::string_view layoutText, std::string_view source);
  // The same from a parsed layout.
  static GameObject* BuildTemplate(const nlohmann::json& layout, std::string_view source);
  // The same from a blueprint (game_object.h) of a template.
  static GameObject* BuildTemplate(const Blueprint& blueprint);
};

}  // namespace engine
