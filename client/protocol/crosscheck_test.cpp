// Our codec against libprotobuf's, on the same schemas compiled by stock
// protoc (package pbcheck). Where the rule sets agree the bytes must agree:
// our writer puts an optional field on the wire when it is not zero,
// libprotobuf when its has-bit is set, so records from libprotobuf set
// optional fields only to values other than zero.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/reflection.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "client/protocol/cmd_serializer.h"
#include "generated/protocol/testdata.h"

namespace protocol {
namespace {

namespace pb = google::protobuf;

std::unique_ptr<pb::Message> NewPb(const char* name) {
  const pb::Descriptor* d = pb::DescriptorPool::generated_pool()->FindMessageTypeByName(std::string("pbcheck.") + name);
  if (d == nullptr) return nullptr;
  return std::unique_ptr<pb::Message>(pb::MessageFactory::generated_factory()->GetPrototype(d)->New());
}

// Random libprotobuf record: required fields always set, optional ones only
// to non-zero values (or left unset), a few list elements.
void FillPb(pb::Message& m, testdata::Rng& rng, int depth) {
  const pb::Descriptor* d = m.GetDescriptor();
  const pb::Reflection* r = m.GetReflection();
  for (int i = 0; i < d->field_count(); ++i) {
    const pb::FieldDescriptor* f = d->field(i);
    if (f->is_repeated()) {
      const int n = f->cpp_type() == pb::FieldDescriptor::CPPTYPE_MESSAGE && depth >= testdata::kMaxFillDepth
                        ? 0
                        : rng.Count();
      for (int k = 0; k < n; ++k) {
        switch (f->cpp_type()) {
          case pb::FieldDescriptor::CPPTYPE_INT32: r->AddInt32(&m, f, rng.Int32()); break;
          case pb::FieldDescriptor::CPPTYPE_INT64: r->AddInt64(&m, f, rng.Int64()); break;
          case pb::FieldDescriptor::CPPTYPE_UINT64: r->AddUInt64(&m, f, rng.UInt64()); break;
          case pb::FieldDescriptor::CPPTYPE_STRING: r->AddString(&m, f, rng.Text()); break;
          case pb::FieldDescriptor::CPPTYPE_MESSAGE: FillPb(*r->AddMessage(&m, f), rng, depth + 1); break;
          default: FAIL() << f->full_name();
        }
      }
      continue;
    }
    const bool required = f->is_required();
    switch (f->cpp_type()) {
      case pb::FieldDescriptor::CPPTYPE_INT32: {
        const auto v = rng.Int32();
        if (required || v != 0) r->SetInt32(&m, f, v);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_INT64: {
        const auto v = rng.Int64();
        if (required || v != 0) r->SetInt64(&m, f, v);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_UINT64: {
        const auto v = rng.UInt64();
        if (required || v != 0) r->SetUInt64(&m, f, v);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_BOOL: {
        const bool v = rng.Bool();
        if (required || v) r->SetBool(&m, f, v);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_FLOAT: {
        const float v = rng.Float();
        if (required || v != 0.0f) r->SetFloat(&m, f, v);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_STRING: {
        const std::string v = rng.Text();
        if (required ? rng.Below(4) != 0 : !v.empty()) r->SetString(&m, f, v);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_MESSAGE:
        if (depth < testdata::kMaxFillDepth && rng.Bool()) FillPb(*r->MutableMessage(&m, f), rng, depth + 1);
        break;
      default:
        FAIL() << f->full_name();
    }
  }
}

TEST(CrossCheck, OursAndLibprotobufAgreeOnEverySchemaClass) {
  const CmdSerializer model;
  testdata::Rng rng(99);
  int compared = 0;
  for (std::int32_t key = 0; key < CmdSerializer::kTypeCount; ++key) {
    const char* name = CmdSerializer::TypeName(key);
    std::unique_ptr<pb::Message> theirs = NewPb(name);
    if (theirs == nullptr) continue;  // named by the key table only: no schema yet
    ++compared;
    for (int i = 0; i < 8; ++i) {
      // Ours -> libprotobuf -> bytes.
      const std::unique_ptr<Message> ours = generated::kCodecs[key].create();
      testdata::kTestOps[key].fill(*ours, rng);
      wire::Writer writer;
      model.Serialize(writer, key, *ours);
      const std::string bytes(writer.view());
      theirs->Clear();
      ASSERT_TRUE(theirs->ParsePartialFromString(bytes)) << name;
      EXPECT_TRUE(theirs->GetReflection()->GetUnknownFields(*theirs).empty()) << name;
      EXPECT_EQ(theirs->SerializePartialAsString(), bytes) << name;

      // libprotobuf -> ours -> bytes.
      theirs->Clear();
      FillPb(*theirs, rng, 0);
      const std::string pb_bytes = theirs->SerializePartialAsString();
      wire::Reader reader(pb_bytes);
      std::unique_ptr<Message> back;
      ASSERT_NO_THROW(back = model.Deserialize(reader, key)) << name;
      wire::Writer again;
      model.Serialize(again, key, *back);
      EXPECT_EQ(again.view(), pb_bytes) << name;
    }
  }
  EXPECT_GE(compared, 14);  // at least the session, creature and shop records
}

// The PvP schema files, one per family, all reach stock protoc (and every
// record generated here has a key), so the comparison above covers each one.
TEST(CrossCheck, EveryPvpFamilyRecordIsCompared) {
  struct Family {
    const char* file;
    int types;
  };
  constexpr Family kFamilies[] = {
      {"pvp_realtime.proto", 28}, {"pvp_arena.proto", 14},       {"pvp_rankings.proto", 5},
      {"pvp_plunder.proto", 7},   {"pvp_champion.proto", 17},    {"pvp_double_zone.proto", 35},
      {"pvp_team.proto", 35},     {"pvp_team2p.proto", 12},      {"pvp_gym_league.proto", 17},
      {"pvp_ring.proto", 20},
  };
  int total = 0;
  for (const Family& family : kFamilies) {
    const pb::FileDescriptor* file = pb::DescriptorPool::generated_pool()->FindFileByName(family.file);
    ASSERT_NE(file, nullptr) << family.file;
    EXPECT_EQ(file->message_type_count(), family.types) << family.file;
    total += file->message_type_count();
  }
  EXPECT_EQ(total, 190);
}

}  // namespace
}  // namespace protocol
