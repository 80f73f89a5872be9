#include "platform/engine/object.h"

#include "platform/engine/block_pool.h"

namespace engine {

void* Object::operator new(std::size_t bytes) { return detail::PoolAllocate(bytes); }

void Object::operator delete(void* block, std::size_t bytes) noexcept { detail::PoolFree(block, bytes); }

Object::Object()
    : life_(std::__allocate_shared<detail::Life, __gnu_cxx::_S_single>(detail::PoolAllocator<detail::Life>{})) {}

}  // namespace engine
