// MP3 encoding of rendered music (LAME), with the encoder-delay tag so decoders that honour it
// loop the stream without a gap.
#pragma once
#include <cstdint>
#include <vector>

#include "audio/render.h"

// Samples are -1..1; kbps a constant bit rate. Empty on an encoder failure.
std::vector<uint8_t> EncodeMp3(const tstereo& pcm, int kbps);
