// The headless client: runs the start-up as far as it is built and prints
// what the player would see.
#include "platform/engine/log.h"

int main() {
  engine::Debug::Log("qv_client: headless start-up");
  return 0;
}
