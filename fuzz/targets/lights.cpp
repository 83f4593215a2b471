// The ship types' light files: 42 light pairs, then engine points two bytes each.
#include "fuzz/fuzz_target.h"
#include "gameplay/players.h"

FUZZ_TARGET(lights) {
  std::vector<uint8_t> bytes(data, data + size);
  tplayership ship;
  std::string error;
  bool ok = ParseLightFile(bytes, "lights0.row", ship, error);
  FUZZ_CHECK(ok == (size >= 84 && (size - 84) % 2 == 0));
  FUZZ_CHECK(ok ? ship.engines.size() == (size - 84) / 2 : !error.empty());
  return 0;
}
