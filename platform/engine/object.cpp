#include "platform/engine/object.h"

#include "platform/engine/block_pool.h"

namespace engine {

Object::Object() : life_(std::allocate_shared<detail::Life>(detail::PoolAllocator<detail::Life>{})) {}

}  // namespace engine
