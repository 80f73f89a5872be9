#pragma once
// Field effects in force (terrains and the like), by effect type. The field
// rules (duration, sides, expiry at turn end) join this as they are built.

#include <cstdint>
#include <memory>
#include <vector>

class QVCharacterEntity;

class QVFieldBuffer {
 public:
  explicit QVFieldBuffer(std::int32_t type) : m_buffType(type) {}
  std::int32_t m_buffType;
};

class QVFieldBufferMgr {
 public:
  static constexpr std::int32_t QVFieldBuffer_GrassyTerrain = 6009;

  // Clears every field effect (battle start).
  static void Init();
  static QVFieldBuffer* AddFieldBuffer(std::int32_t type);
  // The effect of that type acting for the owner, or none.
  static QVFieldBuffer* GetFieldBuffer(std::int32_t type, const QVCharacterEntity* owner);

 private:
  static inline std::vector<std::unique_ptr<QVFieldBuffer>> m_fieldBuffers;
};
