// LAME wrapper. Constant bit rate, joint stereo; the Info tag frame that LAME reserves at the
// start is filled in after the flush so it records the real delay and padding.
#include "audio/mp3_writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>

#include "audio/dsp.h"

// Takes the length from the left channel alone, so the right must hold at least as many samples.
// Once the LAME handle exists, every return closes it first; bad parameters or a failed chunk give
// an empty vector.
std::vector<uint8_t> EncodeMp3(const tstereo& pcm, int kbps) {
  lame_global_flags* gf = lame_init();
  if (!gf) return {};
  lame_set_in_samplerate(gf, kRate);
  lame_set_out_samplerate(gf, kRate);
  lame_set_num_channels(gf, 2);
  lame_set_mode(gf, JOINT_STEREO);
  lame_set_brate(gf, kbps);
  lame_set_quality(gf, 5);
  lame_set_bWriteVbrTag(gf, 1);
  std::vector<uint8_t> out;
  if (lame_init_params(gf) < 0) {
    lame_close(gf);
    return {};
  }
  const int chunk = 8192;
  std::vector<short> left(chunk), right(chunk);
  // Room for LAME's worst case, 1.25 bytes per sample plus 7200: 10240 + 7200 = 17440 bytes. It
  // has to grow with chunk.
  std::vector<unsigned char> buffer(chunk * 5 / 4 + 7200);
  size_t total = pcm.left.size();
  for (size_t at = 0; at < total; at += chunk) {
    int n = (int)std::min<size_t>(chunk, total - at);
    for (int i = 0; i < n; i++) {
      // RenderSong's sums can pass 1.0, so clamp before scaling: 1.5 becomes 32767, where the
      // unclamped product would not fit a short.
      left[i] = (short)std::lround(std::clamp(pcm.left[at + i], -1.0, 1.0) * 32767.0);
      right[i] = (short)std::lround(std::clamp(pcm.right[at + i], -1.0, 1.0) * 32767.0);
    }
    int bytes = lame_encode_buffer(gf, left.data(), right.data(), n, buffer.data(), (int)buffer.size());
    if (bytes < 0) {
      lame_close(gf);
      return {};
    }
    out.insert(out.end(), buffer.begin(), buffer.begin() + bytes);
  }
  int bytes = lame_encode_flush(gf, buffer.data(), (int)buffer.size());
  if (bytes > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + bytes);
  std::vector<unsigned char> tag(8192);
  size_t tagBytes = lame_get_lametag_frame(gf, tag.data(), tag.size());
  // Overwrites the frame at the front in place, so the stream keeps its length; needs the handle
  // still open.
  if (tagBytes > 0 && tagBytes <= out.size()) std::copy(tag.begin(), tag.begin() + tagBytes, out.begin());
  lame_close(gf);
  return out;
}
