// The sync test: every frame's state is saved, and after each frame the last N frames are run
// again from the state saved before them, with the input and step they had; the states after
// each re-run frame must be the ones the frames left the first time. A record a frame changes
// that is not saved with the game shows here as a mismatch.
#pragma once
#include <cstdint>
#include <memory>

class tsynctest {
 public:
  explicit tsynctest(int frames);
  ~tsynctest();
  // Around each frame of the run (frame counted from 1).
  void BeforeFrame(int64_t frame);
  void AfterFrame(int64_t frame);
  // The first frame whose state differed when run again, or -1; and the frame the re-run began.
  int64_t MismatchFrame() const { return mismatch_; }
  int64_t MismatchFrom() const { return from_; }

 private:
  struct tentry;
  int n_;
  std::unique_ptr<tentry[]> ring_;
  int64_t mismatch_ = -1, from_ = -1;
  tentry& At(int64_t frame);
};

// The digest the sync test compares after the last frame run again: the whole state dump (but
// what comes from outside play), so a record the harness shows and the save leaves out cannot
// hide. The frames before it compare the replay's state digest.
uint64_t SyncDigest();
