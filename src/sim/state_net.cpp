// State keys of a network match.
#include "net/session.h"
#include "sim/state.h"

// Writes the network counters as one nested object under "net". A role other than Host or Join
// comes out as "none", so "role" is always a string.
void WriteNetState(json& s) {
  const tnetstats& n = netStats;
  const char* role = n.role == NetRole::Host ? "host" : n.role == NetRole::Join ? "join" : "none";
  s["net"] = {{"role", role},
              {"connected", n.connected},
              {"rtt", n.rtt},
              {"inputDelay", n.inputDelay},
              {"rollbackFrames", n.rollbackFrames},
              {"maxRollback", n.maxRollback},
              {"stallFrames", n.stallFrames},
              {"desyncFrame", n.desyncFrame}};
}
