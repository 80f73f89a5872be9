/*
 * Keeps one name-to-probe map behind Register and All.
 */
#include "platform/engine/seam_probe.h"

namespace engine {

namespace {

std::map<std::string, SeamProbes::Probe>& Probes() {
  // Made on the first call, so static initialisers can register in any order; never destroyed.
  static auto* probes = new std::map<std::string, SeamProbes::Probe>();
  return *probes;
}

}  // namespace

bool SeamProbes::Register(const char* setter, Probe probe) {
  Probes()[setter] = probe;
  return true;
}

const std::map<std::string, SeamProbes::Probe>& SeamProbes::All() { return Probes(); }

}  // namespace engine
