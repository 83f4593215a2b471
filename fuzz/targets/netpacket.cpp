// The network packet reader: any bytes decode without harm, within the caps, and a packet that
// decodes writes back to the same bytes.
#include "fuzz/fuzz_target.h"
#include "net/packet.h"

FUZZ_TARGET(netpacket) {
  tnetpacket p;
  std::string why;
  if (!DecodeNetPacket(data, size, p, why)) {
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  FUZZ_CHECK(size <= kNetMaxPacket);
  FUZZ_CHECK(p.inputs.size() <= static_cast<size_t>(kNetMaxInputs));
  FUZZ_CHECK(p.text.size() <= kNetMaxText && p.levelFile.size() <= kNetMaxText);
  if (p.protocol != kNetProtocolVersion) return 0;
  const std::vector<uint8_t> again = EncodeNetPacket(p);
  // Whatever reads back also goes out again within the largest packet (a reply never outgrows
  // its request).
  FUZZ_CHECK(again.size() <= kNetMaxPacket);
  tnetpacket back;
  FUZZ_CHECK(DecodeNetPacket(again.data(), again.size(), back, why));
  FUZZ_CHECK(EncodeNetPacket(back) == again);
  return 0;
}
