// qv-assets: builds the stand-in assets of the sample package from a readable
// manifest (data/assets/manifest.txt) and checks that every asset name the
// sample tables and layouts use is in it.
//
//   qv-assets --manifest=data/assets/manifest.txt --tables=data/tables
//             --layouts=data/ui/Resources --present=data/bundles/characters
//             --out=build/data --stamp=build/qv-assets.stamp
//
// Manifest lines (see the manifest's head for the whole format):
//
//   model <name> [clips=a,b]                    one entry
//   model from <source> <field> [clips=a,b]     one entry per name the field holds
//   check model <source> <field>                the field's names must be entries
//
// "prefix=P" and "suffix=S" on a line put P before and S after each name the
// field holds (a name the code builds from the table's); "basename=yes" takes
// the last part of a path.
//
// A source is a table under --tables (".txtpb", or ".xml" under xml/) or
// "layouts" (every layout under --layouts). Models named by a file under a
// --present folder are packed elsewhere and count as entries. On a failed
// check nothing is written and every missing name is listed.

#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/digest/digest.h"
#include "platform/zip/zip_archive.h"

namespace {

namespace fs = std::filesystem;
namespace pb = google::protobuf;
using nlohmann::json;

// Values that stand for "none" in the tables: never asset names.
bool IsNone(const std::string& v) { return v.empty() || v == "0" || v == "-1" || v == "null"; }

std::optional<std::string> ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::string part;
  std::stringstream in(text);
  while (std::getline(in, part, by))
    if (!part.empty()) out.push_back(part);
  return out;
}

class Silent final : public pb::io::ErrorCollector {
 public:
  void AddError(int, int, const std::string&) override {}
};

// The values of `field: value` pairs of a table in protobuf text format.
void TextTableValues(const std::string& text, const std::string& field, std::set<std::string>& out) {
  pb::io::ArrayInputStream stream(text.data(), static_cast<int>(text.size()));
  Silent silent;
  pb::io::Tokenizer tokens(&stream, &silent);
  tokens.set_comment_style(pb::io::Tokenizer::SH_COMMENT_STYLE);
  bool named = false, colon = false;
  while (tokens.Next()) {
    const pb::io::Tokenizer::Token& t = tokens.current();
    if (named && colon) {
      if (t.type == pb::io::Tokenizer::TYPE_STRING) {
        std::string value;
        pb::io::Tokenizer::ParseString(t.text, &value);
        out.insert(value);
      } else if (t.type == pb::io::Tokenizer::TYPE_INTEGER || t.type == pb::io::Tokenizer::TYPE_IDENTIFIER) {
        out.insert(t.text);
      }
      named = colon = false;
      continue;
    }
    if (named && t.type == pb::io::Tokenizer::TYPE_SYMBOL && t.text == ":") {
      colon = true;
      continue;
    }
    named = t.type == pb::io::Tokenizer::TYPE_IDENTIFIER && t.text == field;
    colon = false;
  }
}

// The texts of <field>...</field> elements of an XML text table.
void XmlTableValues(const std::string& text, const std::string& field, std::set<std::string>& out) {
  const std::string open = "<" + field + ">", close = "</" + field + ">";
  for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    at += open.size();
    const size_t end = text.find(close, at);
    if (end == std::string::npos) break;
    std::string value = text.substr(at, end - at);
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!value.empty() && blank(value.back())) value.pop_back();
    value.erase(value.begin(), std::find_if_not(value.begin(), value.end(), blank));
    out.insert(value);
  }
}

void JsonValues(const json& node, const std::string& field, std::set<std::string>& out) {
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if (key == field && value.is_string()) out.insert(value.get<std::string>());
      JsonValues(value, field, out);
    }
  } else if (node.is_array()) {
    for (const json& item : node) JsonValues(item, field, out);
  }
}

struct Inputs {
  fs::path tables, layouts;
  std::map<std::string, json> layoutCache;
};

// The names a source's field holds; false after a message when the source
// cannot be read.
bool SourceValues(Inputs& in, const std::string& source, const std::string& field, std::set<std::string>& out) {
  std::set<std::string> values;
  if (source == "layouts") {
    if (in.layoutCache.empty()) {
      std::error_code ec;
      for (const auto& entry : fs::recursive_directory_iterator(in.layouts, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::optional<std::string> text = ReadText(entry.path());
        json layout = text ? json::parse(*text, nullptr, false) : json();
        if (layout.is_discarded()) {
          std::cerr << "qv-assets: " << entry.path().string() << " is no layout\n";
          return false;
        }
        in.layoutCache[entry.path().string()] = std::move(layout);
      }
    }
    for (const auto& [file, layout] : in.layoutCache) JsonValues(layout, field, values);
  } else {
    const fs::path file = in.tables / source;
    std::optional<std::string> text = ReadText(file);
    if (!text) {
      std::cerr << "qv-assets: cannot read " << file.string() << "\n";
      return false;
    }
    if (file.extension() == ".xml")
      XmlTableValues(*text, field, values);
    else
      TextTableValues(*text, field, values);
  }
  for (const std::string& v : values)
    if (!IsNone(v)) out.insert(v);
  return true;
}

// ---- the manifest ----

struct Entry {
  std::string kind, name;
  std::map<std::string, std::string> options;
};

struct Check {
  std::string kind, source, field, prefix, suffix;
  bool basename = false;
  std::string where;
};

struct Manifest {
  std::vector<Entry> entries;
  std::vector<Check> checks;
};

const std::set<std::string> kKinds = {"model", "trainer", "atlas", "sprite", "effect", "abeffect", "map", "texture", "sound"};

bool ParseManifest(const fs::path& file, Inputs& in, Manifest& manifest) {
  std::optional<std::string> text = ReadText(file);
  if (!text) {
    std::cerr << "qv-assets: cannot read " << file.string() << "\n";
    return false;
  }
  bool ok = true;
  int number = 0;
  std::stringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::vector<std::string> words;
    std::stringstream split(line);
    for (std::string w; split >> w;) words.push_back(w);
    if (words.empty()) continue;
    const std::string where = file.string() + ":" + std::to_string(number);
    auto fail = [&](const std::string& why) {
      std::cerr << where << ": " << why << "\n";
      ok = false;
    };
    std::map<std::string, std::string> options;
    std::vector<std::string> plain;
    for (size_t i = 1; i < words.size(); ++i) {
      if (size_t eq = words[i].find('='); eq != std::string::npos && eq > 0)
        options[words[i].substr(0, eq)] = words[i].substr(eq + 1);
      else
        plain.push_back(words[i]);
    }
    // "prefix=" and "suffix=" name what the code puts around a name the
    // field holds.
    const std::string prefix = options.count("prefix") ? options.at("prefix") : "";
    const std::string suffix = options.count("suffix") ? options.at("suffix") : "";
    // "basename=yes": the last part of a path the field holds ("Effects/Hit/hit_01").
    const bool basename = options.count("basename") && options.at("basename") == "yes";
    options.erase("prefix");
    options.erase("suffix");
    options.erase("basename");
    if (words[0] == "check") {
      if (plain.size() != 3 || !kKinds.count(plain[0])) {
        fail("expected: check <kind> <source> <field> [prefix=P] [suffix=S]");
        continue;
      }
      manifest.checks.push_back({plain[0], plain[1], plain[2], prefix, suffix, basename, where});
      continue;
    }
    if (!kKinds.count(words[0])) {
      fail("unknown kind \"" + words[0] + "\"");
      continue;
    }
    // A sprite line names its atlas first.
    std::string atlas;
    if (words[0] == "sprite") {
      if (plain.empty()) {
        fail("expected: sprite <atlas> <name> or sprite <atlas> from <source> <field>");
        continue;
      }
      atlas = plain.front();
      plain.erase(plain.begin());
      options["atlas"] = atlas;
    }
    std::vector<std::string> names;
    if (plain.size() == 3 && plain[0] == "from") {
      std::set<std::string> values;
      if (!SourceValues(in, plain[1], plain[2], values)) {
        ok = false;
        continue;
      }
      for (const std::string& v : values) names.push_back(basename ? fs::path(v).filename().string() : v);
    } else if (plain.size() == 1) {
      names.push_back(plain[0]);
    } else {
      fail("expected: " + words[0] + " <name> or " + words[0] + " from <source> <field>");
      continue;
    }
    for (std::string& name : names) manifest.entries.push_back({words[0], prefix + name + suffix, options});
  }
  return ok;
}

// ---- the assets ----

// A layout node; an object's name is the last part of a path ("Role/Trainer_01"
// names an object "Trainer_01": object names hold no slash).
json Node(const std::string& name, json components = json::array(), json children = json::array()) {
  return {{"name", fs::path(name).filename().string()}, {"components", std::move(components)},
          {"children", std::move(children)}};
}

std::optional<std::string> Bundle(const std::string& asset, const std::string& type, const std::string& bytes) {
  qvzip::ZipWriter zip;
  zip.Add("asset0", bytes);
  zip.Add("bundle.json", json{{"assets", {{asset, {{"type", type}, {"file", "asset0"}}}}}}.dump());
  std::string error;
  std::optional<std::string> out = zip.Finish(&error);
  if (!out) std::cerr << "qv-assets: cannot build the bundle of " << asset << ": " << error << "\n";
  return out;
}

// A model: its clips and a skinned body with the model's texture.
json ModelLayout(const Entry& e) {
  std::vector<std::string> clips = Split(e.options.count("clips") ? e.options.at("clips") : "idle", ',');
  json material = {{"shader", "QV/Character"}, {"mainTexture", e.name + "_Tex"}};
  json body = Node("Body", json::array({{{"kind", "QVRenderer"}, {"type", "SkinnedMesh"},
                                         {"materials", json::array({material})}}}));
  json children = json::array({body});
  for (const std::string& child : Split(e.options.count("children") ? e.options.at("children") : "", ','))
    children.push_back(Node(child));
  return Node(e.name, json::array({{{"kind", "QVAnimation"}, {"clips", clips}}}), children);
}

// A trainer's three parts: the skeleton with the clips, and a body and eyes
// whose skinned meshes name bones of the skeleton.
std::vector<std::pair<std::string, json>> TrainerLayouts(const Entry& e) {
  std::vector<std::string> clips = Split(e.options.count("clips") ? e.options.at("clips") : "idle", ',');
  json head = json::array({Node("Bip001 Head"), Node("Bip001 R Hand")});
  json spine = json::array({Node("Bip001 Spine", json::array(), head), Node("Bip001 Pelvis")});
  json bones = Node(e.name + "_Bones", json::array({{{"kind", "QVAnimation"}, {"clips", clips}}}),
                    json::array({Node("Bip001", json::array(), spine)}));
  auto part = [&](const std::string& name) {
    json material = {{"shader", "Toon/DoubleShadeWithFeather"}, {"mainTexture", name + "_Tex"}};
    json skin = {{"kind", "QVRenderer"}, {"type", "SkinnedMesh"}, {"materials", json::array({material})}};
    json boneInfo = {{"kind", "SmrBoneInfo"}, {"BoneInfo", json::array({"Bip001", "Bip001 Spine", "Bip001 Head"})}};
    return Node(name, json::array(), json::array({Node("Body", json::array({skin, boneInfo}))}));
  };
  return {{e.name + "_Bones", bones}, {e.name, part(e.name)}, {e.name + "_Eye", part(e.name + "_Eye")}};
}

std::string ModelBundlePath(const std::string& name) {
  return "AssetBundles/Characters/" + digest::Md5Hex(Lower(name)) + ".ab";
}

// An atlas: its sprites in rows on one sheet, each of its entry's size.
json AtlasLayout(const std::string& name, const std::vector<const Entry*>& sprites) {
  json list = json::array();
  int x = 0, y = 0, rowHeight = 0;
  constexpr int kSheet = 1024;
  for (const Entry* s : sprites) {
    int width = 64, height = 64;
    if (auto it = s->options.find("size"); it != s->options.end())
      std::sscanf(it->second.c_str(), "%dx%d", &width, &height);
    if (x + width > kSheet) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    list.push_back({{"name", s->name}, {"x", x}, {"y", y}, {"width", width}, {"height", height}});
    x += width;
    rowHeight = std::max(rowHeight, height);
  }
  return Node(name, json::array({{{"kind", "UIAtlas"}, {"sprites", list}, {"texture", name + "_Tex"}}}));
}

struct Output {
  std::string path;  // under --out
  std::string bytes;
};

bool Write(const fs::path& out, const Output& o) {
  const fs::path file = out / o.path;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Unchanged files keep their time, so that what depends on them is not redone.
  if (std::optional<std::string> old = ReadText(file); old && *old == o.bytes) return true;
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f.write(o.bytes.data(), static_cast<std::streamsize>(o.bytes.size()));
  f.close();
  if (!f) std::cerr << "qv-assets: cannot write " << file.string() << "\n";
  return static_cast<bool>(f);
}

// A short silent WAV (8 kHz, 16-bit mono).
std::string SilentWav() {
  constexpr uint32_t kSamples = 800;
  std::string w;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff); };
  auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff); };
  w += "RIFF";
  u32(36 + kSamples * 2);
  w += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  w += "data";
  u32(kSamples * 2);
  w.append(kSamples * 2, '\0');
  return w;
}

// A plain PNG of one colour (8-bit indexed, every pixel palette entry 0).
// The zero rows are deflated as one literal and repeats of the byte before,
// so a picture of any size stays a few hundred bytes.
std::string PlainPng(uint32_t width, uint32_t height, uint32_t rgb) {
  std::string out = "\x89PNG\r\n\x1a\n";
  auto be32 = [](std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto chunk = [&](const char* type, const std::string& data) {
    be32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : body) {
      crc ^= c;
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    out += body;
    be32(out, crc ^ 0xffffffffu);
  };
  std::string header;
  be32(header, width);
  be32(header, height);
  header += std::string("\x08\x03\x00\x00\x00", 5);  // depth 8, indexed, deflate, no filter, no interlace
  chunk("IHDR", header);
  chunk("PLTE", std::string{static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)});

  // Deflate with the fixed codes: Huffman codes go most significant bit first.
  std::string z = "\x78\x01";
  uint32_t bits = 0;
  int used = 0;
  auto put = [&](uint32_t value, int count, bool msbFirst) {
    for (int i = 0; i < count; ++i) {
      const uint32_t bit = msbFirst ? (value >> (count - 1 - i)) & 1u : (value >> i) & 1u;
      bits |= bit << used;
      if (++used == 8) {
        z += static_cast<char>(bits);
        bits = 0;
        used = 0;
      }
    }
  };
  put(1, 1, false);  // the last block
  put(1, 2, false);  // fixed codes
  const uint64_t total = static_cast<uint64_t>(height) * (width + 1);
  uint64_t left = total;
  put(0x30, 8, true);  // literal 0
  --left;
  for (; left >= 258; left -= 258) {
    put(0xc5, 8, true);  // length 258
    put(0, 5, true);     // distance 1
  }
  for (; left > 0; --left) put(0x30, 8, true);
  put(0, 7, true);  // end of block
  if (used > 0) z += static_cast<char>(bits);
  // Adler-32 of `total` zero bytes.
  const uint32_t a = 1, b = static_cast<uint32_t>(total % 65521u);
  be32(z, (b << 16) | a);
  chunk("IDAT", z);
  chunk("IEND", "");
  return out;
}

bool BuildOutputs(const Manifest& manifest, const std::set<std::string>& handWritten, std::vector<Output>& outputs) {
  std::map<std::string, std::vector<const Entry*>> atlases;
  std::map<std::string, std::string> atlasPaths;
  std::set<std::string> seen;
  for (const Entry& e : manifest.entries) {
    if (!seen.insert(e.kind + " " + (e.kind == "sprite" ? e.options.at("atlas") + "/" : "") + e.name).second)
      continue;  // named twice (a listed name a rule derives too)
    std::optional<std::string> bytes;
    std::string path;
    if (e.kind == "model") {
      path = ModelBundlePath(e.name);
      bytes = Bundle(e.name, "layout", ModelLayout(e).dump());
    } else if (e.kind == "trainer") {
      for (auto& [name, layout] : TrainerLayouts(e)) {
        if (handWritten.count(name)) continue;  // a part with a layout of its own
        std::optional<std::string> part = Bundle(name, "layout", layout.dump());
        if (!part) return false;
        outputs.push_back({ModelBundlePath(name), std::move(*part)});
      }
      continue;
    } else if (e.kind == "atlas") {
      atlases[e.name];
      atlasPaths[e.name] = e.options.count("path") ? e.options.at("path") : "AssetBundles/Atlases/" + e.name + ".assetbundle";
      continue;
    } else if (e.kind == "sprite") {
      atlases[e.options.at("atlas")].push_back(&e);
      continue;
    } else if (e.kind == "effect") {
      // A packaged resource by path ("Effects/UI/<name>").
      path = "Resources/" + e.name + ".json";
      bytes = Node(fs::path(e.name).filename().string()).dump();
    } else if (e.kind == "abeffect") {
      // An effect of the bundle build: AllABS/<md5 of the lower-case name>,
      // its asset the lower-case name.
      path = "AssetBundles/AllABS/" + digest::Md5Hex(Lower(e.name));
      bytes = Bundle(Lower(e.name), "layout", Node(e.name).dump());
    } else if (e.kind == "map") {
      path = "AssetBundles/Maps/" + e.name + ".assetbundle";
      json children = json::array();
      for (const std::string& child : Split(e.options.count("children") ? e.options.at("children") : "", ','))
        children.push_back(Node(child));
      json ground = {{"kind", "QVRenderer"}, {"type", "Mesh"},
                     {"materials", json::array({{{"shader", "QV/Scene"}, {"mainTexture", e.name + "_Tex"}}})}};
      bytes = Bundle(e.name, "layout", Node(e.name, json::array({ground}), children).dump());
    } else if (e.kind == "texture") {
      path = e.options.count("path") ? e.options.at("path") : "AssetBundles/Textures/" + e.name;
      // A picture the client sizes itself by is a real PNG; others only need to exist.
      if (auto it = e.options.find("size"); it != e.options.end()) {
        unsigned width = 0, height = 0;
        if (std::sscanf(it->second.c_str(), "%ux%u", &width, &height) != 2 || width == 0 || height == 0) {
          std::cerr << "qv-assets: texture " << e.name << ": size " << it->second << " is not WxH\n";
          return false;
        }
        bytes = PlainPng(width, height, 0x6b5a8c);
      } else {
        bytes = "sample picture " + e.name + "\n";
      }
    } else if (e.kind == "sound") {
      path = "AssetBundles/" + e.name + ".assetbundle";
      bytes = Bundle(fs::path(e.name).filename().string(), "bytes", SilentWav());
    }
    if (!bytes) return false;
    outputs.push_back({path, std::move(*bytes)});
  }
  bool ok = true;
  for (const auto& [name, sprites] : atlases) {
    auto path = atlasPaths.find(name);
    if (path == atlasPaths.end()) {
      std::cerr << "qv-assets: sprites of atlas " << name << ", which no atlas line names\n";
      ok = false;
      continue;
    }
    std::optional<std::string> bytes = Bundle(name, "layout", AtlasLayout(name, sprites).dump());
    if (!bytes) return false;
    outputs.push_back({path->second, std::move(*bytes)});
  }
  return ok;
}

int Usage() {
  std::cerr << "usage: qv-assets --manifest=FILE --tables=DIR --layouts=DIR [--present=DIR...] --out=DIR "
               "[--stamp=FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  Inputs in;
  fs::path manifestFile, out, stamp;
  std::vector<fs::path> present;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> std::optional<std::string> {
      const std::string prefix = std::string(name) + "=";
      if (arg.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
      return arg.substr(prefix.size());
    };
    if (auto v = value("--manifest")) manifestFile = *v;
    else if (auto v = value("--tables")) in.tables = *v;
    else if (auto v = value("--layouts")) in.layouts = *v;
    else if (auto v = value("--present")) present.emplace_back(*v);
    else if (auto v = value("--out")) out = *v;
    else if (auto v = value("--stamp")) stamp = *v;
    else return Usage();
  }
  if (manifestFile.empty() || in.tables.empty() || in.layouts.empty() || out.empty()) return Usage();

  Manifest manifest;
  if (!ParseManifest(manifestFile, in, manifest)) return 1;

  // Models packed from hand-written layouts (not generated here).
  std::set<std::string> handWritten;
  for (const fs::path& dir : present) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (entry.path().extension() == ".json") handWritten.insert(entry.path().stem().string());
  }
  // What the package holds, by kind.
  std::map<std::string, std::set<std::string>> held;
  for (const Entry& e : manifest.entries) {
    held[e.kind].insert(e.name);
    if (e.kind == "trainer")
      for (const char* part : {"_Bones", "", "_Eye"}) held["model"].insert(e.name + part);
  }
  held["model"].insert(handWritten.begin(), handWritten.end());
  bool ok = true;
  for (const Check& c : manifest.checks) {
    std::set<std::string> used;
    if (!SourceValues(in, c.source, c.field, used)) {
      ok = false;
      continue;
    }
    std::vector<std::string> missing;
    for (const std::string& used_name : used) {
      const std::string name = c.prefix + (c.basename ? fs::path(used_name).filename().string() : used_name) + c.suffix;
      if (!held[c.kind].count(name)) missing.push_back(name);
    }
    if (missing.empty()) continue;
    ok = false;
    std::cerr << c.where << ": " << missing.size() << " " << c.kind << " name(s) that " << c.source << " uses in "
              << c.field << " are not in the manifest:";
    for (const std::string& name : missing) std::cerr << " " << name;
    std::cerr << "\n";
  }
  if (!ok) return 1;

  Manifest generated = manifest;
  std::erase_if(generated.entries, [&](const Entry& e) { return e.kind == "model" && handWritten.count(e.name); });

  std::vector<Output> outputs;
  if (!BuildOutputs(generated, handWritten, outputs)) return 1;
  for (const Output& o : outputs)
    if (!Write(out, o)) return 1;
  if (!stamp.empty()) {
    std::ofstream s(stamp, std::ios::trunc);
    for (const Output& o : outputs) s << o.path << "\n";
    if (!s) {
      std::cerr << "qv-assets: cannot write " << stamp.string() << "\n";
      return 1;
    }
  }
  return 0;
}
