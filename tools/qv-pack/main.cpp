// qv-pack: packs a config table from its text source into the game's
// scrambled ".pb" file.
//
//   qv-pack --proto_path=schema/config --root=QVLocalSkillList
//           --out=build/data/Xml/RC2/skill.pb data/tables/skill.txtpb
//
// The source is protobuf text format for the root record (package config).
// With --list the file is a bare list of records instead, and the source
// holds one `entry { ... }` block per record. The bytes written are the
// config encoding (fields in ascending number, a scalar only when it is not
// 0, false or "", lists unpacked), XOR-ed with the table key (--key, by
// default the client's default table key).
//
//   qv-pack --text --out=build/data/Xml/RC2/vipExp.rc2 data/tables/xml/vipExp.xml
//
// With --text the source is a text table (XML) and its bytes are written
// XOR-ed with the text-table phrase (--key, by default the client's default
// phrase); nothing else changes.

#include <google/protobuf/compiler/importer.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/text_format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/qv_file_utils.h"
#include "platform/zip/zip_archive.h"

namespace {

namespace pb = google::protobuf;

class Errors final : public pb::compiler::MultiFileErrorCollector, public pb::io::ErrorCollector {
 public:
  explicit Errors(std::string source) : source_(std::move(source)) {}
  void AddError(const std::string& file, int line, int column, const std::string& message) override {
    std::cerr << file << ":" << line + 1 << ":" << column + 1 << ": " << message << "\n";
    failed = true;
  }
  void AddError(int line, int column, const std::string& message) override {
    std::cerr << source_ << ":" << line + 1 << ":" << column + 1 << ": " << message << "\n";
    failed = true;
  }
  bool failed = false;

 private:
  std::string source_;
};

// Clears every set scalar that holds its kind's zero, so that it is not
// written (the config encoding leaves them out; libprotobuf writes a set one).
void DropZeros(pb::Message& message) {
  const pb::Reflection* r = message.GetReflection();
  const pb::Descriptor* d = message.GetDescriptor();
  for (int i = 0; i < d->field_count(); ++i) {
    const pb::FieldDescriptor* f = d->field(i);
    if (f->is_repeated()) {
      if (f->cpp_type() == pb::FieldDescriptor::CPPTYPE_MESSAGE) {
        for (int j = 0, n = r->FieldSize(message, f); j < n; ++j) DropZeros(*r->MutableRepeatedMessage(&message, f, j));
      }
      continue;
    }
    if (!r->HasField(message, f)) continue;
    bool zero = false;
    switch (f->cpp_type()) {
      case pb::FieldDescriptor::CPPTYPE_INT32: zero = r->GetInt32(message, f) == 0; break;
      case pb::FieldDescriptor::CPPTYPE_FLOAT: zero = r->GetFloat(message, f) == 0.0f; break;
      case pb::FieldDescriptor::CPPTYPE_BOOL: zero = !r->GetBool(message, f); break;
      case pb::FieldDescriptor::CPPTYPE_STRING: zero = r->GetString(message, f).empty(); break;
      case pb::FieldDescriptor::CPPTYPE_MESSAGE: DropZeros(*r->MutableMessage(&message, f)); break;
      default: break;
    }
    if (zero) r->ClearField(&message, f);
  }
}

int Usage() {
  std::cerr << "usage: qv-pack --proto_path=DIR... --root=RECORD [--list] [--key=KEY] --out=FILE SOURCE\n"
               "       qv-pack --text [--key=KEY] --out=FILE SOURCE\n"
               "       qv-pack --bundle --out=FILE ASSET=LAYOUT.json...\n";
  return 2;
}

// The client's own repeating XOR, with this run's key: what it writes is
// what the client unscrambles.
void Scramble(std::string& bytes, const std::string& key, bool textTable) {
  QVTableKeys keys;
  (textTable ? keys.textKeyPhrase : keys.tableFileKey) = key;
  QVFileUtils::SetTableKeys(keys);
  if (textTable)
    QVFileUtils::DecryptTextData(bytes);
  else
    QVFileUtils::DecryptTableData(bytes);
}

bool ReadSource(const std::string& source, std::string& bytes) {
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << "qv-pack: cannot read " << source << "\n";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return true;
}

int WriteOut(const std::string& out, const std::string& bytes);

// An asset bundle of layouts: each ASSET=SOURCE names an asset and the
// layout file it holds; the first one is the bundle's main asset.
int PackBundle(const std::string& out, const std::vector<std::string>& assets) {
  if (assets.empty()) return Usage();
  std::string manifest = "{\"assets\": {";
  qvzip::ZipWriter zip;
  for (std::size_t i = 0; i < assets.size(); ++i) {
    const std::size_t eq = assets[i].find('=');
    if (eq == std::string::npos || eq == 0) return Usage();
    const std::string name = assets[i].substr(0, eq);
    std::string layout;
    if (!ReadSource(assets[i].substr(eq + 1), layout)) return 1;
    const std::string entry = "asset" + std::to_string(i);
    manifest += (i ? ", \"" : "\"") + name + "\": {\"type\": \"layout\", \"file\": \"" + entry + "\"}";
    zip.Add(entry, std::move(layout));
  }
  zip.Add("bundle.json", manifest + "}}");
  std::string error;
  auto bytes = zip.Finish(&error);
  if (!bytes) {
    std::cerr << "qv-pack: cannot build bundle " << out << ": " << error << "\n";
    return 1;
  }
  return WriteOut(out, *bytes);
}

int WriteOut(const std::string& out, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(out).parent_path(), ec);
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    std::cerr << "qv-pack: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::vector<std::string> proto_paths;
  std::string root, out, source, key;
  bool list = false, text_table = false, key_given = false, bundle = false;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      const std::string prefix = std::string(name) + "=";
      return arg.compare(0, prefix.size(), prefix) == 0 ? argv[i] + prefix.size() : nullptr;
    };
    if (const char* v = value("--proto_path")) {
      proto_paths.emplace_back(v);
    } else if (const char* v = value("--root")) {
      root = v;
    } else if (const char* v = value("--out")) {
      out = v;
    } else if (const char* v = value("--key")) {
      key = v;
      key_given = true;
    } else if (arg == "--list") {
      list = true;
    } else if (arg == "--text") {
      text_table = true;
    } else if (arg == "--bundle") {
      bundle = true;
    } else if (!arg.empty() && arg[0] != '-') {
      positional.push_back(arg);
      if (source.empty()) source = arg;
    } else {
      return Usage();
    }
  }
  if (bundle) return out.empty() || text_table || list ? Usage() : PackBundle(out, positional);
  if (out.empty() || source.empty() || positional.size() != 1 || (key_given && key.empty())) return Usage();
  if (!key_given) key = text_table ? QVTableKeys::kDefaultTextKeyPhrase : QVTableKeys::kDefaultTableFileKey;
  if (text_table) {
    if (list || !root.empty() || !proto_paths.empty()) return Usage();
    std::string bytes;
    if (!ReadSource(source, bytes)) return 1;
    Scramble(bytes, key, true);
    return WriteOut(out, bytes);
  }
  if (proto_paths.empty() || root.empty()) return Usage();

  Errors errors(source);
  pb::compiler::DiskSourceTree tree;
  for (const std::string& dir : proto_paths) tree.MapPath("", dir);
  pb::compiler::Importer importer(&tree, &errors);
  for (const std::string& dir : proto_paths) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      if (entry.path().extension() == ".proto") importer.Import(entry.path().filename().string());
    }
  }
  if (errors.failed) return 1;
  const pb::Descriptor* type = importer.pool()->FindMessageTypeByName("config." + root);
  if (type == nullptr) {
    std::cerr << "qv-pack: no record config." << root << " in the schemas\n";
    return 1;
  }

  // A bare list is read through a wrapper whose field 1 repeats the record.
  pb::DescriptorPool wrapper_pool(importer.pool());
  if (list) {
    pb::FileDescriptorProto file;
    file.set_name("qv_pack_list.proto");
    file.set_package("qvpack");
    file.set_syntax("proto2");
    file.add_dependency(type->file()->name());
    pb::DescriptorProto* m = file.add_message_type();
    m->set_name("List");
    pb::FieldDescriptorProto* f = m->add_field();
    f->set_name("entry");
    f->set_number(1);
    f->set_label(pb::FieldDescriptorProto::LABEL_REPEATED);
    f->set_type(pb::FieldDescriptorProto::TYPE_MESSAGE);
    f->set_type_name("." + type->full_name());
    if (wrapper_pool.BuildFile(file) == nullptr) return 1;
    type = wrapper_pool.FindMessageTypeByName("qvpack.List");
  }

  std::string text;
  if (!ReadSource(source, text)) return 1;
  pb::DynamicMessageFactory factory(list ? &wrapper_pool : importer.pool());
  std::unique_ptr<pb::Message> message(factory.GetPrototype(type)->New());
  pb::TextFormat::Parser parser;
  parser.RecordErrorsTo(&errors);
  if (!parser.ParseFromString(text, message.get())) return 1;
  DropZeros(*message);

  std::string bytes;
  if (!message->SerializeToString(&bytes)) return 1;
  Scramble(bytes, key, false);
  return WriteOut(out, bytes);
}
