// protoc-gen-qv: generates the protocol record classes, their straight-line
// writers and readers and the by-key dispatch of CmdSerializer, from all the
// message schemas at once and the key table. With mode=config it generates
// the config records and the by-key table of LocalDataProtoSerializer instead.
//
//   protoc --plugin=protoc-gen-qv=PATH --proto_path=schema/protocol
//          --qv_out=OUT --qv_opt=keys=schema/protocol/message_keys.txt,chunks=8
//          schema/protocol/*.proto
//
// Writes under OUT/generated/protocol/:
//   messages.h         one record class per key-table name (names that no
//                      schema defines yet get a class without fields),
//                      MessageInfo<T>, Write/Read declarations
//   messages_<i>.cpp   Write, Read and operator==, spread over `chunks` files
//   dispatch.cpp       the by-key table (writer, reader, factory, class, name)
//   testdata.h         (tests) the list of all classes, Rng, FillRandom, and
//                      a by-key table of FillRandom and operator==
//   testdata_<i>.cpp   FillRandom
//   testdata_table.cpp the by-key table
//
// Record members are named like their fields, except that a name that is a
// C++ keyword (or a common macro), equals its class's name, or equals a member
// of the shared base (extensionObject, GetExtensionObject) gets a trailing
// underscore: the field `using` becomes the member `using_`.
//
// Schema rules checked here: proto2, package `protocol`, top-level messages
// only, the kinds int32, int64, uint64, bool, float, string and message
// (lists of int32, int64, uint64, string and message), no defaults, no packed
// lists, no enums, oneofs or extensions; every message must be in the key
// table, and the table must be in key order.
//
// Config mode (--qv_opt=mode=config,keys=schema/config/record_keys.txt,
// out=generated/config,enums=qvtest,chunks=4 over schema/config/*.proto):
// package `config`, nested messages allowed, the kinds int32, float, bool,
// string and message, optional or repeated (no required). Records go into
// namespace LocalDataProto under OUT/<out>/ (records.h, records_<i>.cpp,
// dispatch.cpp, testdata*). A nested record Outer.Inner becomes the class
// Outer_Inner, reachable as Outer::Inner. Texts are plain strings, written
// only when not empty; the key table is in the codec's own order; names in
// `enums` are enumeration keys with no class (their dispatch entry is empty).

#include <google/protobuf/compiler/code_generator.h>
#include <google/protobuf/compiler/plugin.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/zero_copy_stream.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/protoc-gen-qv/key_table.h"

namespace qvgen {
namespace {

namespace pb = google::protobuf;

enum class Kind { kInt32, kInt64, kUInt64, kBool, kFloat, kString, kMessage };

struct Field {
  std::string name;
  std::string member;
  int number = 0;
  Kind kind = Kind::kInt32;
  bool repeated = false;
  bool required = false;
  std::string type;  // message kind: the element class
};

struct Msg {
  std::string name;  // as in the key table (Outer.Inner for nested records)
  std::string cpp;   // the C++ class name (Outer_Inner)
  int key = 0;
  bool is_enum = false;  // an enumeration key: no class
  std::string file;  // empty for classes the key table alone names
  std::vector<Field> fields;  // ascending number
  std::vector<std::pair<std::string, std::string>> aliases;  // nested: short name, class
};

// What is generated: the protocol messages, or the config records.
struct Target {
  bool config = false;
  std::string ns = "protocol";
  std::string dir = "generated/protocol";
  std::string package = "protocol";
  std::string base = "::protocol::Message";
  std::string base_header = "client/protocol/message.h";
  std::string info = "MessageInfo";
  std::string header = "messages.h";
  std::string code = "messages";
  std::string count = "kMessageTypeCount";
  std::string all_types = "AllMessageTypes";
  std::string schema = "schema/protocol";
  std::set<std::string> enums;
  // Small records without sub-records: a file whose lists hold them gets its
  // own inline copy of their reader (classes, as C++ names).
  std::set<std::string> inline_readers;

  void SetConfig() {
    config = true;
    ns = "LocalDataProto";
    dir = "generated/config";
    package = "config";
    base = "::LocalDataProto::Record";
    base_header = "client/config/config_record.h";
    info = "RecordInfo";
    header = "records.h";
    code = "records";
    count = "kRecordTypeCount";
    all_types = "AllRecordTypes";
    schema = "schema/config";
  }
};

Target g;

const std::set<std::string>& ReservedWords() {
  static const std::set<std::string> words = {
      "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case",
      "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const",
      "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await", "co_return",
      "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum",
      "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int",
      "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or",
      "or_eq", "private", "protected", "public", "register", "reinterpret_cast", "requires", "return",
      "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch",
      "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
      "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
      // common macros
      "NULL", "EOF", "errno", "assert", "unix", "linux", "major", "minor", "stdin", "stdout", "stderr",
      // members of the shared base
      "extensionObject", "GetExtensionObject"};
  return words;
}

// Names the generated code uses in its namespace beside the classes.
const std::set<std::string>& ReservedClassNames() {
  static const std::set<std::string> names = {
      "Message", "MessageInfo", "Write", "Read", "CmdSerializer", "Encode", "Decode", "DecodeList",
      "EncodeBareInteger", "InvalidCastError", "generated", "testdata", "kMessageTypeCount",
      "Record", "RecordInfo", "LocalDataProtoSerializer", "EnumValueError", "kRecordTypeCount",
      "ReadPbFile", "ReadPbBytes"};
  return names;
}

const char* CppType(Kind kind) {
  switch (kind) {
    case Kind::kInt32: return "::std::int32_t";
    case Kind::kInt64: return "::std::int64_t";
    case Kind::kUInt64: return "::std::uint64_t";
    case Kind::kBool: return "bool";
    case Kind::kFloat: return "float";
    case Kind::kString: return "::std::string";
    case Kind::kMessage: break;
  }
  return "";
}

const char* KindSuffix(Kind kind) {
  switch (kind) {
    case Kind::kInt32: return "Int32";
    case Kind::kInt64: return "Int64";
    case Kind::kUInt64: return "UInt64";
    case Kind::kBool: return "Bool";
    case Kind::kFloat: return "Float";
    case Kind::kString: return "String";
    case Kind::kMessage: break;
  }
  return "";
}

unsigned WireTypeOf(Kind kind) {
  switch (kind) {
    case Kind::kFloat: return 5;
    case Kind::kString:
    case Kind::kMessage: return 2;
    default: return 0;
  }
}

std::string Key(const Field& f) {
  std::ostringstream s;
  s << "0x" << std::hex << (static_cast<unsigned long>(f.number) << 3 | WireTypeOf(f.kind)) << "u";
  return s.str();
}

std::size_t KeySize(const Field& f) {
  std::size_t n = 1;
  for (unsigned long k = static_cast<unsigned long>(f.number) << 3; k >= 0x80; k >>= 7) ++n;
  return n;
}

std::string Qualified(const std::string& cls) { return "::" + g.ns + "::" + cls; }

std::string FlatName(const std::string& name) {
  std::string out = name;
  std::replace(out.begin(), out.end(), '.', '_');
  return out;
}

class Generator final : public pb::compiler::CodeGenerator {
 public:
  bool Generate(const pb::FileDescriptor*, const std::string&, pb::compiler::GeneratorContext*,
                std::string* error) const override {
    *error = "protoc-gen-qv generates from all schema files at once";
    return false;
  }
  bool HasGenerateAll() const override { return true; }

  bool GenerateAll(const std::vector<const pb::FileDescriptor*>& files, const std::string& parameter,
                   pb::compiler::GeneratorContext* context, std::string* error) const override {
    std::string keys_path;
    int chunks = 8;
    std::string out_dir;
    std::vector<std::string> enum_names;
    std::string ns;
    for (const std::string& option : Split(parameter, ',')) {
      if (option.empty()) continue;
      const std::size_t eq = option.find('=');
      const std::string name = option.substr(0, eq);
      const std::string value = eq == std::string::npos ? "" : option.substr(eq + 1);
      if (name == "keys") {
        keys_path = value;
      } else if (name == "mode") {
        if (value == "config") {
          g.SetConfig();
        } else if (value != "protocol") {
          return Err(error, "mode must be protocol or config");
        }
      } else if (name == "namespace") {
        ns = value;
      } else if (name == "out") {
        out_dir = value;
      } else if (name == "enums") {
        enum_names = Split(value, ':');
      } else if (name == "chunks") {
        chunks = std::atoi(value.c_str());
        if (chunks < 1 || chunks > 256) return Err(error, "chunks must be 1 to 256");
      } else {
        return Err(error, "unknown option \"" + name + "\"");
      }
    }
    if (keys_path.empty()) return Err(error, "the option keys=<message key table> is required");
    if (!out_dir.empty()) g.dir = out_dir;
    if (!ns.empty()) {
      if (!IsIdentifier(ns)) return Err(error, "namespace must be an identifier");
      g.ns = ns;
    }
    if (!enum_names.empty() && !g.config) return Err(error, "enums= needs mode=config");
    for (const std::string& e : enum_names) {
      if (!e.empty()) g.enums.insert(e);
    }

    std::ifstream in(keys_path, std::ios::binary);
    if (!in) return Err(error, "cannot read the key table " + keys_path);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> names;
    if (std::string problem = g.config ? ParseConfigKeyTable(text.str(), names) : ParseKeyTable(text.str(), names);
        !problem.empty()) {
      return Err(error, keys_path + ": " + problem);
    }
    std::set<std::string> flat_names;
    for (const std::string& n : names) {
      const std::string flat = FlatName(n);
      if (ReservedWords().count(flat) || ReservedClassNames().count(flat)) {
        return Err(error, keys_path + ": \"" + n + "\" cannot be a class name");
      }
      if (!flat_names.insert(flat).second) return Err(error, keys_path + ": two names make class " + flat);
    }
    for (const std::string& e : g.enums) {
      if (std::find(names.begin(), names.end(), e) == names.end()) {
        return Err(error, "enumeration " + e + " is not in the key table");
      }
    }

    std::vector<Msg> msgs(names.size());
    std::map<std::string, int> key_of;
    for (std::size_t i = 0; i < names.size(); ++i) {
      msgs[i].name = names[i];
      msgs[i].cpp = FlatName(names[i]);
      msgs[i].key = static_cast<int>(i);
      msgs[i].is_enum = g.enums.count(names[i]) != 0;
      if (!msgs[i].is_enum) key_of[names[i]] = static_cast<int>(i);
    }
    for (Msg& m : msgs) {
      const std::size_t dot = m.name.rfind('.');
      if (dot == std::string::npos) continue;
      auto outer = key_of.find(m.name.substr(0, dot));
      if (outer == key_of.end()) return Err(error, m.name + ": its outer name is an enumeration");
      msgs[static_cast<std::size_t>(outer->second)].aliases.push_back({m.name.substr(dot + 1), m.cpp});
    }

    for (const pb::FileDescriptor* file : files) {
      if (!(g.config ? ReadConfigFile(file, key_of, msgs, error) : ReadFile(file, key_of, msgs, error))) return false;
    }
    for (Msg& m : msgs) {
      std::set<std::string> members;
      for (const Field& f : m.fields) members.insert(f.member);
      for (const auto& alias : m.aliases) {
        if (members.count(alias.first) || alias.first == m.cpp) {
          return Err(error, m.name + ": nested record " + alias.first + " clashes with a field");
        }
      }
    }

    Emit(msgs, chunks, context);
    return true;
  }

 private:
  static bool Err(std::string* error, const std::string& text) {
    *error = text;
    return false;
  }

  static std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
      if (c == sep) {
        out.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    out.push_back(cur);
    return out;
  }

  static bool ReadFile(const pb::FileDescriptor* file, const std::map<std::string, int>& key_of,
                       std::vector<Msg>& msgs, std::string* error) {
    const std::string where = file->name();
    if (file->syntax() != pb::FileDescriptor::SYNTAX_PROTO2) return Err(error, where + ": must be proto2");
    if (file->package() != "protocol") return Err(error, where + ": package must be protocol");
    if (file->enum_type_count() || file->extension_count() || file->service_count()) {
      return Err(error, where + ": only messages may be declared");
    }
    for (int i = 0; i < file->message_type_count(); ++i) {
      const pb::Descriptor* d = file->message_type(i);
      const std::string at = where + ": " + d->name();
      auto it = key_of.find(d->name());
      if (it == key_of.end()) {
        return Err(error, at + ": message is not in the key table (message_keys.txt)");
      }
      Msg& m = msgs[static_cast<std::size_t>(it->second)];
      if (!m.file.empty()) return Err(error, at + ": also defined in " + m.file);
      m.file = where;
      if (d->nested_type_count() || d->enum_type_count() || d->extension_count() ||
          d->extension_range_count() || d->oneof_decl_count()) {
        return Err(error, at + ": nested types, enums, extensions and oneofs are not supported");
      }
      for (int j = 0; j < d->field_count(); ++j) {
        const pb::FieldDescriptor* fd = d->field(j);
        const std::string fat = at + "." + fd->name();
        Field f;
        f.name = fd->name();
        f.number = fd->number();
        f.repeated = fd->is_repeated();
        f.required = fd->is_required();
        switch (fd->type()) {
          case pb::FieldDescriptor::TYPE_INT32: f.kind = Kind::kInt32; break;
          case pb::FieldDescriptor::TYPE_INT64: f.kind = Kind::kInt64; break;
          case pb::FieldDescriptor::TYPE_UINT64: f.kind = Kind::kUInt64; break;
          case pb::FieldDescriptor::TYPE_BOOL: f.kind = Kind::kBool; break;
          case pb::FieldDescriptor::TYPE_FLOAT: f.kind = Kind::kFloat; break;
          case pb::FieldDescriptor::TYPE_STRING: f.kind = Kind::kString; break;
          case pb::FieldDescriptor::TYPE_MESSAGE: {
            f.kind = Kind::kMessage;
            const pb::Descriptor* t = fd->message_type();
            if (t->file()->package() != "protocol" || t->containing_type() != nullptr ||
                !key_of.count(t->name())) {
              return Err(error, fat + ": type " + t->full_name() + " is not a protocol message");
            }
            f.type = t->name();
            break;
          }
          default:
            return Err(error, fat + ": kind " + fd->type_name() +
                                  " is not supported (int32, int64, uint64, bool, float, string, message)");
        }
        if (f.repeated && (f.kind == Kind::kBool || f.kind == Kind::kFloat)) {
          return Err(error, fat + ": lists of " + fd->type_name() + " are not supported");
        }
        if (fd->has_default_value()) return Err(error, fat + ": defaults are not allowed");
        if (fd->is_packed()) return Err(error, fat + ": lists are never packed");
        f.member = f.name;
        if (ReservedWords().count(f.member) || f.member == m.name) f.member += '_';
        m.fields.push_back(std::move(f));
      }
      std::sort(m.fields.begin(), m.fields.end(),
                [](const Field& a, const Field& b) { return a.number < b.number; });
      std::set<std::string> members;
      for (const Field& f : m.fields) {
        if (!members.insert(f.member).second) return Err(error, at + ": two fields map to member " + f.member);
      }
    }
    return true;
  }

  static bool ReadConfigFile(const pb::FileDescriptor* file, const std::map<std::string, int>& key_of,
                             std::vector<Msg>& msgs, std::string* error) {
    const std::string where = file->name();
    if (file->syntax() != pb::FileDescriptor::SYNTAX_PROTO2) return Err(error, where + ": must be proto2");
    if (file->package() != g.package) return Err(error, where + ": package must be " + g.package);
    if (file->enum_type_count() || file->extension_count() || file->service_count()) {
      return Err(error, where + ": only messages may be declared");
    }
    for (int i = 0; i < file->message_type_count(); ++i) {
      if (!ReadConfigMessage(file->message_type(i), where, key_of, msgs, error)) return false;
    }
    return true;
  }

  // The key-table name of a config message: its full name without the package.
  static std::string ConfigName(const pb::Descriptor* d) {
    const std::string& full = d->full_name();
    const std::string prefix = g.package + ".";
    return full.compare(0, prefix.size(), prefix) == 0 ? full.substr(prefix.size()) : full;
  }

  static bool ReadConfigMessage(const pb::Descriptor* d, const std::string& where,
                                const std::map<std::string, int>& key_of, std::vector<Msg>& msgs,
                                std::string* error) {
    const std::string name = ConfigName(d);
    const std::string at = where + ": " + name;
    auto it = key_of.find(name);
    if (it == key_of.end()) return Err(error, at + ": record is not in the key table (record_keys.txt)");
    Msg& m = msgs[static_cast<std::size_t>(it->second)];
    if (!m.file.empty()) return Err(error, at + ": also defined in " + m.file);
    m.file = where;
    if (d->enum_type_count() || d->extension_count() || d->extension_range_count() || d->oneof_decl_count()) {
      return Err(error, at + ": enums, extensions and oneofs are not supported");
    }
    for (int j = 0; j < d->field_count(); ++j) {
      const pb::FieldDescriptor* fd = d->field(j);
      const std::string fat = at + "." + fd->name();
      Field f;
      f.name = fd->name();
      f.number = fd->number();
      f.repeated = fd->is_repeated();
      if (fd->is_required()) return Err(error, fat + ": config fields are optional or repeated");
      switch (fd->type()) {
        case pb::FieldDescriptor::TYPE_INT32: f.kind = Kind::kInt32; break;
        case pb::FieldDescriptor::TYPE_BOOL: f.kind = Kind::kBool; break;
        case pb::FieldDescriptor::TYPE_FLOAT: f.kind = Kind::kFloat; break;
        case pb::FieldDescriptor::TYPE_STRING: f.kind = Kind::kString; break;
        case pb::FieldDescriptor::TYPE_MESSAGE: {
          f.kind = Kind::kMessage;
          const pb::Descriptor* t = fd->message_type();
          const std::string tname = ConfigName(t);
          if (t->file()->package() != g.package || !key_of.count(tname)) {
            return Err(error, fat + ": type " + t->full_name() + " is not a config record");
          }
          f.type = FlatName(tname);
          break;
        }
        default:
          return Err(error, fat + ": kind " + fd->type_name() + " is not supported (int32, float, bool, string, message)");
      }
      if (fd->has_default_value()) return Err(error, fat + ": defaults are not allowed");
      if (fd->is_packed()) return Err(error, fat + ": lists are never packed");
      f.member = f.name;
      if (ReservedWords().count(f.member) || f.member == m.cpp) f.member += '_';
      m.fields.push_back(std::move(f));
    }
    std::sort(m.fields.begin(), m.fields.end(), [](const Field& a, const Field& b) { return a.number < b.number; });
    std::set<std::string> members;
    for (const Field& f : m.fields) {
      if (!members.insert(f.member).second) return Err(error, at + ": two fields map to member " + f.member);
    }
    for (int k = 0; k < d->nested_type_count(); ++k) {
      if (!ReadConfigMessage(d->nested_type(k), where, key_of, msgs, error)) return false;
    }
    return true;
  }

  static void Write(pb::compiler::GeneratorContext* context, const std::string& name, const std::string& text) {
    std::unique_ptr<pb::io::ZeroCopyOutputStream> out(context->Open(g.dir + "/" + name));
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
      void* buf;
      int size;
      if (!out->Next(&buf, &size)) return;
      const std::size_t n = std::min(left, static_cast<std::size_t>(size));
      std::memcpy(buf, p, n);
      p += n;
      left -= n;
      if (n < static_cast<std::size_t>(size)) out->BackUp(size - static_cast<int>(n));
    }
  }

  // Classes in an order where each one follows the classes it holds.
  static std::vector<int> DefinitionOrder(const std::vector<Msg>& msgs) {
    std::map<std::string, int> key_of;
    for (const Msg& m : msgs) key_of[m.cpp] = m.key;
    std::vector<int> order;
    std::vector<int> state(msgs.size(), 0);  // 0 new, 1 visiting, 2 done
    std::vector<std::pair<int, std::size_t>> stack;
    for (std::size_t root = 0; root < msgs.size(); ++root) {
      if (state[root] || msgs[root].is_enum) continue;
      stack.push_back({static_cast<int>(root), 0});
      state[root] = 1;
      while (!stack.empty()) {
        auto& [k, next] = stack.back();
        const Msg& m = msgs[static_cast<std::size_t>(k)];
        if (next < m.fields.size()) {
          const Field& f = m.fields[next++];
          if (f.kind != Kind::kMessage) continue;
          const int dep = key_of[f.type];
          if (state[static_cast<std::size_t>(dep)] == 0) {
            state[static_cast<std::size_t>(dep)] = 1;
            stack.push_back({dep, 0});
          }
          continue;
        }
        state[static_cast<std::size_t>(k)] = 2;
        order.push_back(k);
        stack.pop_back();
      }
    }
    return order;
  }

  static std::string MemberType(const Field& f) {
    if (f.kind == Kind::kMessage) {
      return f.repeated ? "::std::vector<" + Qualified(f.type) + ">" : "::wire::Box<" + Qualified(f.type) + ">";
    }
    if (f.repeated) return std::string("::std::vector<") + CppType(f.kind) + ">";
    if (f.kind == Kind::kString) return g.config ? "::std::string" : "::std::optional<::std::string>";
    return CppType(f.kind);
  }

  static std::string MemberInit(const Field& f) {
    if (f.repeated || f.kind == Kind::kMessage) return "";
    switch (f.kind) {
      case Kind::kString: return f.required || g.config ? "" : "{::std::in_place}";
      case Kind::kBool: return " = false";
      case Kind::kFloat: return " = 0.0f";
      default: return " = 0";
    }
  }

  static std::string Header(const std::vector<Msg>& msgs) {
    std::ostringstream o;
    o << "// Generated by protoc-gen-qv from " << g.schema << ". Do not edit.\n"
         "#pragma once\n\n"
         "#include <cstdint>\n#include <memory>\n#include <optional>\n#include <string>\n"
         "#include <typeinfo>\n#include <vector>\n\n"
         "#include \""
      << g.base_header
      << "\"\n"
         "#include \"platform/wire/box.h\"\n"
         "#include \"platform/wire/reader.h\"\n"
         "#include \"platform/wire/writer.h\"\n\n"
         "namespace "
      << g.ns << " {\n\ninline constexpr ::std::int32_t " << g.count << " = " << msgs.size() << ";\n\n";
    for (const Msg& m : msgs) {
      if (!m.is_enum) o << "class " << m.cpp << ";\n";
    }
    o << "\n// Key and name of each record class.\ntemplate <class T>\nstruct " << g.info << ";\n\n";
    for (int k : DefinitionOrder(msgs)) {
      const Msg& m = msgs[static_cast<std::size_t>(k)];
      o << "// key " << m.key << (m.cpp != m.name ? ", " + m.name : "") << (m.file.empty() ? "" : ", " + m.file) << "\n";
      o << "class " << m.cpp << " final : public " << g.base << " {\n public:\n";
      for (const auto& alias : m.aliases) o << "  using " << alias.first << " = " << Qualified(alias.second) << ";\n";
      for (const Field& f : m.fields) {
        o << "  " << MemberType(f) << " " << f.member << MemberInit(f) << ";  // " << f.number << " "
          << (f.repeated ? "repeated" : f.required ? "required" : "optional") << "\n";
      }
      o << "\n  friend bool operator==(const " << m.cpp << "& a, const " << m.cpp << "& b);\n};\n\n";
    }
    for (const Msg& m : msgs) {
      if (m.is_enum) continue;
      o << "template <>\nstruct " << g.info << "<" << Qualified(m.cpp) << "> {\n"
        << "  static constexpr ::std::int32_t kKey = " << m.key << ";\n"
        << "  static constexpr const char* kName = \"" << m.name << "\";\n};\n";
    }
    o << "\n";
    for (const Msg& m : msgs) {
      if (m.is_enum) continue;
      o << "void Write(const " << m.cpp << "& value, ::wire::Writer& writer);\n"
        << "void Read(" << m.cpp << "& value, ::wire::Reader& reader);\n";
    }
    o << "\n// The by-key table behind the serializer: key k selects entry k"
      << (g.config ? " (an\n// enumeration key's entry is all null)" : "")
      << ".\n"
         "namespace generated {\n"
         "struct Codec {\n"
         "  // The value must be of the entry's class.\n"
         "  void (*write)(const "
      << g.base << "& value, ::wire::Writer& writer);\n  void (*read)(" << g.base
      << "& value, ::wire::Reader& reader);\n  ::std::unique_ptr<" << g.base
      << "> (*create)();\n"
         "  const ::std::type_info* type;\n"
         "  const char* name;\n"
         "};\n"
         "extern const Codec kCodecs["
      << g.count << "];\n}  // namespace generated\n\n}  // namespace " << g.ns << "\n";
    return o.str();
  }

  // Keys of one or two bytes can be tested as exact byte values.
  static bool HasFastKey(const Field& f) {
    return (static_cast<unsigned long>(f.number) << 3 | WireTypeOf(f.kind)) < (1ul << 14);
  }

  // The statements that read one field's value (the key has been read);
  // `more` tests for the next entry of a list.
  static std::string ReadFieldBody(const Field& f, const std::string& more, const std::string& in) {
    std::ostringstream o;
    const std::string mem = "v." + f.member;
    const bool list_of_items = f.repeated && (f.kind == Kind::kMessage || f.kind == Kind::kString);
    // A run of entries is counted first, so that a list grows once.
    if (list_of_items) o << in << "if (" << mem << ".empty()) " << mem << ".reserve(r.CountRun());\n";
    if (f.kind == Kind::kMessage && f.repeated) {
      o << in << "do {\n" << in << "  const auto t = r.BeginNested();\n";
      const std::string read = g.inline_readers.count(f.type) ? "ReadInline_" + f.type : "Read";
      if (g.config) {
        // Read in place; an element whose read fails is dropped again, so
        // that no list keeps a half-read record.
        o << in << "  " << Qualified(f.type) << "& e = " << mem << ".emplace_back();\n"
          << in << "  try {\n" << in << "    " << read << "(e, r);\n" << in << "  } catch (...) {\n" << in << "    "
          << mem << ".pop_back();\n" << in << "    throw;\n" << in << "  }\n";
      } else {
        o << in << "  " << read << "(" << mem << ".emplace_back(), r);\n";
      }
      o << in << "  r.EndNested(t);\n" << in << "} while (" << more << ");\n";
    } else if (f.kind == Kind::kMessage && g.config) {
      // An absent sub-record is stored only once it has been read whole.
      o << in << "const auto t = r.BeginNested();\n"
        << in << "::wire::Box<" << Qualified(f.type) << "> fresh;\n"
        << in << "Read(" << mem << " ? *" << mem << " : fresh.emplace(), r);\n"
        << in << "r.EndNested(t);\n"
        << in << "if (fresh) " << mem << " = ::std::move(fresh);\n";
    } else if (f.kind == Kind::kMessage) {
      o << in << "const auto t = r.BeginNested();\n" << in << "Read(" << mem << ".ensure(), r);\n"
        << in << "r.EndNested(t);\n";
    } else if (f.repeated && f.kind == Kind::kString) {
      o << in << "do {\n";
      if (g.config) {
        o << in << "  ::std::string& e = " << mem << ".emplace_back();\n"
          << in << "  try {\n" << in << "    r.ReadString(e);\n" << in << "  } catch (...) {\n" << in << "    " << mem
          << ".pop_back();\n" << in << "    throw;\n" << in << "  }\n";
      } else {
        o << in << "  r.ReadString(" << mem << ".emplace_back());\n";
      }
      o << in << "} while (" << more << ");\n";
    } else if (f.repeated) {
      o << in << "r.Read" << KindSuffix(f.kind) << "List(" << mem << ");\n";
    } else if (f.kind == Kind::kString) {
      if (g.config) {
        o << in << "r.ReadString(" << mem << ");\n";
      } else {
        o << in << "r.ReadString(" << mem << " ? *" << mem << " : " << mem << ".emplace());\n";
      }
    } else {
      o << in << mem << " = r.Read" << KindSuffix(f.kind) << "();\n";
    }
    return o.str();
  }

  static bool InlineReader(const Msg& m) {
    if (m.is_enum || m.fields.empty() || m.fields.size() > 12) return false;
    for (const Field& f : m.fields) {
      if (f.kind == Kind::kMessage) return false;
    }
    return true;
  }

  // The reader of `m` under the given declarator ("void Read").
  static std::string ReadFunction(const Msg& m, const std::string& declarator) {
    std::ostringstream o;
    o << declarator << "(" << m.cpp << "& v, ::wire::Reader& r) {\n";
    if (m.fields.empty()) {
      o << "  while (r.ReadFieldHeader()) r.CopyFieldTo(*v.GetExtensionObject(true));\n}\n\n";
      return o.str();
    }
    // Fields that arrive in schema order, each under its standard key, are
    // taken in one pass of exact key tests; whatever else comes (another
    // order, another wire type, unknown fields) goes to the loop.
    for (const Field& f : m.fields) {
      if (!HasFastKey(f)) continue;
      // A small number under a one-byte key, the most usual field of a
      // message, is taken with its key in one step (the tables' numbers are
      // mostly larger: there it would only add a test).
      const bool byteValue = !g.config && !f.repeated && KeySize(f) == 1 &&
                             (f.kind == Kind::kInt32 || f.kind == Kind::kInt64 || f.kind == Kind::kUInt64);
      o << "  if (" << (byteValue ? "!r.ReadByteVarintIf<" + Key(f) + ">(v." + f.member + ") && " : "")
        << "r.ReadKeyIf<" << Key(f) << ">()) {\n"
        << ReadFieldBody(f, "r.ReadKeyIf<" + Key(f) + ">()", "    ") << "  }\n";
    }
    o << "  while (const ::std::uint32_t f = r.ReadFieldHeader()) {\n    switch (f) {\n";
    for (const Field& f : m.fields) {
      o << "      case " << f.number << ": {\n"
        << ReadFieldBody(f, "r.ReadNextHeaderIf(" + std::to_string(f.number) + ")", "        ")
        << "        break;\n      }\n";
    }
    o << "      default:\n        r.CopyFieldTo(*v.GetExtensionObject(true));\n        break;\n    }\n  }\n}\n\n";
    return o.str();
  }

  static void WriteBody(std::ostringstream& o, const Msg& m) {
    o << "void Write(const " << m.cpp << "& v, ::wire::Writer& w) {\n";
    // Consecutive scalar fields share one capacity check.
    std::vector<const Field*> run;
    auto flush = [&] {
      if (run.empty()) return;
      std::size_t most = 0;
      for (const Field* f : run) most += KeySize(*f) + (f->kind == Kind::kBool ? 1 : f->kind == Kind::kFloat ? 4 : 10);
      o << "  {\n    char* p = w.Reserve(" << most << ");\n";
      for (const Field* f : run) {
        const std::string mem = "v." + f->member;
        const std::string put = std::string("::wire::Writer::Put") + KindSuffix(f->kind) + "Field(p, " + Key(*f) + ", ";
        std::string cond;
        if (!f->required) {
          cond = f->kind == Kind::kBool    ? mem
                 : f->kind == Kind::kFloat ? mem + " != 0.0f"
                                           : mem + " != 0";
        }
        if (cond.empty()) {
          o << "    p = " << put << mem << ");\n";
        } else {
          o << "    if (" << cond << ") p = " << put << mem << ");\n";
        }
      }
      o << "    w.Commit(p);\n  }\n";
      run.clear();
    };
    for (const Field& f : m.fields) {
      if (!f.repeated && f.kind != Kind::kString && f.kind != Kind::kMessage) {
        run.push_back(&f);
        continue;
      }
      flush();
      const std::string key = Key(f);
      const std::string mem = "v." + f.member;
      if (f.kind == Kind::kMessage) {
        if (f.repeated) {
          o << "  for (const " << Qualified(f.type) << "& e : " << mem
            << ") {\n    const auto t = w.BeginNested(" << key << ");\n    Write(e, w);\n    w.EndNested(t);\n  }\n";
        } else {
          o << "  if (" << mem << ") {\n    const auto t = w.BeginNested(" << key << ");\n    Write(*" << mem
            << ", w);\n    w.EndNested(t);\n  }\n";
        }
        continue;
      }
      const std::string call = std::string("w.") + KindSuffix(f.kind) + "Field(" + key + ", ";
      if (f.repeated) {
        if (f.kind == Kind::kString) {
          o << "  for (const ::std::string& e : " << mem << ") " << call << "e);\n";
        } else {
          o << "  for (const " << CppType(f.kind) << " e : " << mem << ") " << call << "e);\n";
        }
        continue;
      }
      // string
      if (g.config) {
        o << "  if (!" << mem << ".empty()) " << call << mem << ");\n";
      } else if (f.required) {
        o << "  if (" << mem << ") " << call << "*" << mem << ");\n";
      } else {
        o << "  if (" << mem << " && !" << mem << "->empty()) " << call << "*" << mem << ");\n";
      }
    }
    flush();
    o << "  if (v.extensionObject) w.AppendUnknown(*v.extensionObject);\n}\n\n";

    o << ReadFunction(m, "void Read");
    o << "bool operator==(const " << m.cpp << "& a, const " << m.cpp << "& b) {\n  return ";
    for (const Field& f : m.fields) o << "a." << f.member << " == b." << f.member << " &&\n         ";
    o << "a.extensionObject == b.extensionObject;\n}\n\n";
  }

  static std::string FillBody(const Msg& m) {
    std::ostringstream o;
    o << "void FillRandom(" << Qualified(m.cpp) << "& v, Rng& rng, int depth) {\n";
    if (m.fields.empty()) o << "  (void)v;\n  (void)rng;\n";
    o << "  (void)depth;\n";
    for (const Field& f : m.fields) {
      const std::string mem = "v." + f.member;
      if (f.kind == Kind::kMessage) {
        if (f.repeated) {
          o << "  " << mem << ".clear();\n  if (depth < kMaxFillDepth) {\n    for (int i = 0, n = rng.Count(); i < n; ++i) FillRandom("
            << mem << ".emplace_back(), rng, depth + 1);\n  }\n";
        } else {
          o << "  if (depth < kMaxFillDepth && rng.Below(2) != 0) {\n    FillRandom(" << mem
            << ".emplace(), rng, depth + 1);\n  } else {\n    " << mem << ".reset();\n  }\n";
        }
      } else if (f.repeated) {
        o << "  " << mem << ".clear();\n  for (int i = 0, n = rng.Count(); i < n; ++i) " << mem << ".push_back(rng."
          << (f.kind == Kind::kString ? "Text" : KindSuffix(f.kind)) << "());\n";
      } else if (f.kind == Kind::kString) {
        if (f.required) {
          o << "  if (rng.Below(4) == 0) {\n    " << mem << ".reset();\n  } else {\n    " << mem
            << " = rng.Text();\n  }\n";
        } else {
          o << "  " << mem << " = rng.Text();\n";
        }
      } else {
        o << "  " << mem << " = rng." << KindSuffix(f.kind) << "();\n";
      }
    }
    o << "}\n\n";
    return o.str();
  }

  static std::string TestHeader(const std::vector<Msg>& msgs) {
    std::ostringstream o;
    o << "// Generated by protoc-gen-qv. Do not edit. For tests only.\n#pragma once\n\n"
         "#include <cmath>\n#include <cstdint>\n#include <cstring>\n#include <limits>\n#include <string>\n\n"
         "#include \""
      << g.dir << "/" << g.header << "\"\n\nnamespace " << g.ns
      << "::testdata {\n\n"
         "template <class... Ts>\nstruct TypeList {};\n\n"
         "// Every record class, in key order.\nusing "
      << g.all_types << " = TypeList<\n";
    std::vector<const Msg*> records;
    for (const Msg& m : msgs) {
      if (!m.is_enum) records.push_back(&m);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
      o << "    " << Qualified(records[i]->cpp) << (i + 1 < records.size() ? ",\n" : ">;\n\n");
    }
    o << R"(// Deterministic pseudo-random values, biased toward the edges (0, -1, the
// extremes, long texts) so that every writing rule is exercised. No NaN:
// records are compared with ==.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint32_t Below(std::uint32_t n) { return n == 0 ? 0 : static_cast<std::uint32_t>(Next() % n); }
  int Count() { return static_cast<int>(Below(4)); }
  bool Bool() { return Below(2) != 0; }
  std::int32_t Int32() {
    switch (Below(6)) {
      case 0: return 0;
      case 1: return static_cast<std::int32_t>(Below(100)) + 1;
      case 2: return -static_cast<std::int32_t>(Below(1000)) - 1;
      case 3: return Bool() ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
      default: return static_cast<std::int32_t>(static_cast<std::uint32_t>(Next()));
    }
  }
  std::int64_t Int64() {
    switch (Below(6)) {
      case 0: return 0;
      case 1: return static_cast<std::int64_t>(Below(100)) + 1;
      case 2: return -static_cast<std::int64_t>(Below(1000)) - 1;
      case 3: return Bool() ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
      default: return static_cast<std::int64_t>(Next());
    }
  }
  std::uint64_t UInt64() {
    switch (Below(5)) {
      case 0: return 0;
      case 1: return Below(100) + 1;
      case 2: return std::uint64_t{1} << 63;
      default: return Next();
    }
  }
  float Float() {
    switch (Below(7)) {
      case 0: return 0.0f;
      case 1: return -0.0f;
      case 2: return 1.5f;
      case 3: return -std::numeric_limits<float>::max();
      case 4: return std::numeric_limits<float>::denorm_min();
      default: {
        const auto bits = static_cast<std::uint32_t>(Next());
        float f;
        std::memcpy(&f, &bits, 4);
        return std::isnan(f) ? 0.25f : f;
      }
    }
  }
  std::string Text() {
    const std::uint32_t n = Below(8) == 0 ? 120 + Below(100) : Below(6);
    std::string s(n, 'a');
    for (char& c : s) c = static_cast<char>(' ' + Below(95));
    return s;
  }

 private:
  std::uint64_t state_;
};

// How deep FillRandom goes into nested records.
inline constexpr int kMaxFillDepth = 3;

// Sets every field of `value` (nested records down to kMaxFillDepth, a few
// list elements, absent required texts now and then). Leaves extensionObject alone.
)";
    for (const Msg* m : records) o << "void FillRandom(" << Qualified(m->cpp) << "& value, Rng& rng, int depth = 0);\n";
    o << "\n// FillRandom and operator== by key, for tests that walk all keys at run\n"
         "// time (a loop over keys compiles far faster than one over every type)"
      << (g.config ? ";\n// null for an enumeration key" : "")
      << ".\n"
         "struct TestOps {\n"
         "  void (*fill)("
      << g.base << "& value, Rng& rng);\n  bool (*equal)(const " << g.base << "& a, const " << g.base
      << "& b);\n};\nextern const TestOps kTestOps[" << g.count << "];\n";
    o << "\n}  // namespace " << g.ns << "::testdata\n";
    return o.str();
  }

  // The by-key table: one entry per class, made of small per-class thunks
  // that live with the class's code (one huge switch compiles very slowly).
  static std::string Dispatch(const std::vector<Msg>& msgs) {
    std::ostringstream o;
    o << "// Generated by protoc-gen-qv. Do not edit.\n#include <memory>\n#include <typeinfo>\n\n"
         "#include \""
      << g.dir << "/" << g.header << "\"\n\nnamespace " << g.ns << "::generated {\n\n";
    for (const Msg& m : msgs) {
      if (m.is_enum) continue;
      o << "void WriteAny_" << m.cpp << "(const " << g.base << "&, ::wire::Writer&);\n"
        << "void ReadAny_" << m.cpp << "(" << g.base << "&, ::wire::Reader&);\n"
        << "::std::unique_ptr<" << g.base << "> New_" << m.cpp << "();\n";
    }
    o << "\nconst Codec kCodecs[" << g.count << "] = {\n";
    for (const Msg& m : msgs) {
      if (m.is_enum) {
        o << "    {nullptr, nullptr, nullptr, nullptr, \"" << m.name << "\"},\n";
        continue;
      }
      o << "    {&WriteAny_" << m.cpp << ", &ReadAny_" << m.cpp << ", &New_" << m.cpp << ", &typeid("
        << Qualified(m.cpp) << "), \"" << m.name << "\"},\n";
    }
    o << "};\n\n}  // namespace " << g.ns << "::generated\n";
    return o.str();
  }

  static void Thunks(std::ostringstream& o, const Msg& m) {
    const std::string q = Qualified(m.cpp);
    const std::string ns = "::" + g.ns;
    o << "void WriteAny_" << m.cpp << "(const " << g.base << "& v, ::wire::Writer& w) {\n"
      << "  " << ns << "::Write(static_cast<const " << q << "&>(v), w);\n}\n"
      << "void ReadAny_" << m.cpp << "(" << g.base << "& v, ::wire::Reader& r) {\n"
      << "  " << ns << "::Read(static_cast<" << q << "&>(v), r);\n}\n"
      << "::std::unique_ptr<" << g.base << "> New_" << m.cpp << "() {\n  return ::std::unique_ptr<" << g.base
      << ">(new " << q << "());\n}\n";
  }

  // Spreads the classes over `chunks` files of about equal work.
  static std::vector<std::vector<int>> Chunks(const std::vector<Msg>& msgs, int chunks) {
    std::vector<int> by_weight;
    for (std::size_t i = 0; i < msgs.size(); ++i) {
      if (!msgs[i].is_enum) by_weight.push_back(static_cast<int>(i));
    }
    auto weight = [&](int k) { return 2 + 3 * static_cast<int>(msgs[static_cast<std::size_t>(k)].fields.size()); };
    std::stable_sort(by_weight.begin(), by_weight.end(), [&](int a, int b) { return weight(a) > weight(b); });
    std::vector<std::vector<int>> out(static_cast<std::size_t>(chunks));
    std::vector<int> load(static_cast<std::size_t>(chunks), 0);
    for (int k : by_weight) {
      const auto c = static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
      out[c].push_back(k);
      load[c] += weight(k);
    }
    for (auto& c : out) std::sort(c.begin(), c.end());
    return out;
  }

  static void Emit(const std::vector<Msg>& msgs, int chunks, pb::compiler::GeneratorContext* context) {
    const std::string header = "#include \"" + g.dir + "/" + g.header + "\"\n\n";
    const std::string test_header = "#include \"" + g.dir + "/testdata.h\"\n\n";
    Write(context, g.header, Header(msgs));
    Write(context, "dispatch.cpp", Dispatch(msgs));
    Write(context, "testdata.h", TestHeader(msgs));
    {
      std::ostringstream t;
      t << "// Generated by protoc-gen-qv. Do not edit.\n" << test_header << "namespace " << g.ns << "::testdata {\n\n";
      for (const Msg& m : msgs) {
        if (m.is_enum) continue;
        t << "void FillAny_" << m.cpp << "(" << g.base << "&, Rng&);\n"
          << "bool EqualAny_" << m.cpp << "(const " << g.base << "&, const " << g.base << "&);\n";
      }
      t << "\nconst TestOps kTestOps[" << g.count << "] = {\n";
      for (const Msg& m : msgs) {
        if (m.is_enum) {
          t << "    {nullptr, nullptr},\n";
        } else {
          t << "    {&FillAny_" << m.cpp << ", &EqualAny_" << m.cpp << "},\n";
        }
      }
      t << "};\n\n}  // namespace " << g.ns << "::testdata\n";
      Write(context, "testdata_table.cpp", t.str());
    }
    std::map<std::string, const Msg*> by_class;
    for (const Msg& m : msgs) {
      by_class[m.cpp] = &m;
      if (InlineReader(m)) g.inline_readers.insert(m.cpp);
    }
    const auto parts = Chunks(msgs, chunks);
    for (std::size_t c = 0; c < parts.size(); ++c) {
      std::ostringstream code;
      code << "// Generated by protoc-gen-qv. Do not edit.\n" << header << "namespace " << g.ns << " {\n\n";
      std::set<std::string> copies;
      for (int k : parts[c]) {
        for (const Field& f : msgs[static_cast<std::size_t>(k)].fields) {
          if (f.repeated && f.kind == Kind::kMessage && g.inline_readers.count(f.type)) copies.insert(f.type);
        }
      }
      if (!copies.empty()) {
        code << "namespace {\n\n// Readers of the small records that lists in this file hold, for inlining.\n";
        for (const std::string& cls : copies) code << ReadFunction(*by_class[cls], "inline void ReadInline_" + cls);
        code << "}  // namespace\n\n";
      }
      std::ostringstream fill;
      fill << "// Generated by protoc-gen-qv. Do not edit.\n" << test_header << "namespace " << g.ns << "::testdata {\n\n";
      for (int k : parts[c]) {
        const Msg& m = msgs[static_cast<std::size_t>(k)];
        WriteBody(code, m);
        fill << FillBody(m);
        const std::string q = Qualified(m.cpp);
        fill << "void FillAny_" << m.cpp << "(" << g.base << "& v, Rng& rng) {\n  FillRandom(static_cast<" << q
             << "&>(v), rng);\n}\n"
             << "bool EqualAny_" << m.cpp << "(const " << g.base << "& a, const " << g.base << "& b) {\n"
             << "  return static_cast<const " << q << "&>(a) == static_cast<const " << q << "&>(b);\n}\n\n";
      }
      code << "namespace generated {\n\n";
      for (int k : parts[c]) Thunks(code, msgs[static_cast<std::size_t>(k)]);
      code << "\n}  // namespace generated\n}  // namespace " << g.ns << "\n";
      fill << "}  // namespace " << g.ns << "::testdata\n";
      Write(context, g.code + "_" + std::to_string(c) + ".cpp", code.str());
      Write(context, "testdata_" + std::to_string(c) + ".cpp", fill.str());
    }
  }
};

}  // namespace
}  // namespace qvgen

int main(int argc, char* argv[]) {
  qvgen::Generator generator;
  return google::protobuf::compiler::PluginMain(argc, argv, &generator);
}
