/*
 * Owns the field effects in one static list; pointers handed out survive later additions but
 * dangle after Init.
 */
#include "client/battle/qv_field_buffer_mgr.h"

void QVFieldBufferMgr::Init() { m_fieldBuffers.clear(); }

QVFieldBuffer* QVFieldBufferMgr::AddFieldBuffer(std::int32_t type) {
  m_fieldBuffers.push_back(std::make_unique<QVFieldBuffer>(type));
  return m_fieldBuffers.back().get();
}

QVFieldBuffer* QVFieldBufferMgr::GetFieldBuffer(std::int32_t type, const QVCharacterEntity* /*owner*/) {
  for (const auto& buffer : m_fieldBuffers) {
    // With two effects of one type, the one added first is found.
    if (buffer->m_buffType == type) return buffer.get();
  }
  return nullptr;
}
