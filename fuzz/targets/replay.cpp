// The replay reader: any bytes decode without harm, within the caps. A file that decodes writes
// back to one that decodes to the same replay. The input is tried as it stands and again with its
// trailing file digest made right, so the fuzzer gets past the digest into the frames.
#include <cstring>

#include "fuzz/fuzz_target.h"
#include "replay/replay_file.h"

namespace {

void Check(const std::string& bytes) {
  treplay r;
  std::string why;
  if (DecodeReplay(bytes, r, why) != ReplayFault::None) {
    FUZZ_CHECK(!why.empty());
    FUZZ_CHECK(r.frames.empty());
    return;
  }
  FUZZ_CHECK(r.frames.size() <= kReplayMaxFrames);
  FUZZ_CHECK(r.levelFile.size() <= kReplayMaxText);
  for (const treplayframe& f : r.frames) {
    FUZZ_CHECK(f.frameTime >= 0 && f.frameTime <= kReplayMaxFrameTime);
    FUZZ_CHECK(f.eventCount <= kReplayMaxEvents);
  }
  const std::string again = EncodeReplay(r);
  treplay back;
  FUZZ_CHECK(DecodeReplay(again, back, why) == ReplayFault::None);
  FUZZ_CHECK(back.frames.size() == r.frames.size());
  FUZZ_CHECK(back.digests == r.digests);
  FUZZ_CHECK(back.finalDigest == r.finalDigest && back.dataDigest == r.dataDigest);
  FUZZ_CHECK(EncodeReplay(back) == again);
}

}  // namespace

FUZZ_TARGET(replay) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  Check(bytes);
  if (bytes.size() > 16) {
    tdigest d;
    d.Bytes(bytes.data(), bytes.size() - 8);
    for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>((d.value >> (8 * i)) & 0xFF);
    Check(bytes);
  }
  return 0;
}
