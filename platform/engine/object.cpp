#include "platform/engine/object.h"

#include "platform/engine/block_pool.h"

namespace engine {

void* Object::operator new(std::size_t bytes) { return detail::PoolAllocate(bytes); }

void Object::operator delete(void* block, std::size_t bytes) noexcept { detail::PoolFree(block, bytes); }

Object::Object() : life_(std::allocate_shared<detail::Life>(detail::PoolAllocator<detail::Life>{})) {}

}  // namespace engine
