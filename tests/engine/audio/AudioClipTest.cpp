/*
 * Checks the WAV decoder against files built byte by byte and against the output of WavWriter,
 * then checks the writer itself. The small helpers nest: Le makes the integers, Fmt and Chunk make
 * chunks from them, and Riff wraps the chunks with a matching size. Malformed cases bend one part
 * of an otherwise plausible file, so that the reason in the error can be matched to the damage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavWriter.h"

namespace engine {
namespace {

// Lowest byte first, as RIFF stores integers: Le(1000, 4) gives E8 03 00 00.
std::string Le(uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

// Adds no pad byte after odd-sized content, so a caller that puts another chunk behind it must add
// one, as the LIST case does.
std::string Chunk(const std::string& id, const std::string& content) {
  return id + Le(static_cast<uint32_t>(content.size()), 4) + content;
}

std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign, uint16_t bits) {
  return Chunk("fmt ",
               Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * blockAlign, 4) + Le(blockAlign, 2) + Le(bits, 2));
}

// The size counts the four bytes of "WAVE" and the chunks, but not the eight bytes of "RIFF" and
// the size itself.
std::string Riff(const std::string& chunks) {
  return "RIFF" + Le(static_cast<uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

TEST(AudioClip, DecodesEachSupportedLayout) {
  struct Case {
    const char* what;
    std::string bytes;
    int channels, frequency;
    int64_t samples;
  };
  // Samples count per channel: 400 data bytes in blocks of 4 make 100. The first case expects 5513
  // because 22050 * 0.25 is 5512.5, rounded up. The extensible case uses substr(8) to drop the id
  // and size of a finished format chunk, then appends 24 bytes to its 16; the 22 among them is the
  // length of what follows that field.
  const Case cases[] = {
      {"mono 16-bit", WavWriter(22050).Tone(440, 0.25f).Encode(), 1, 22050, 5513},
      {"stereo 16-bit", WavWriter(44100, 2).Silence(0.5f).Encode(), 2, 44100, 22050},
      {"mono 8-bit", Riff(Fmt(1, 1, 8000, 1, 8) + Chunk("data", std::string(4000, '\x80'))), 1, 8000, 4000},
      {"stereo 8-bit", Riff(Fmt(1, 2, 11025, 2, 8) + Chunk("data", std::string(2 * 11025, '\x80'))), 2, 11025, 11025},
      {"extensible PCM",
       Riff(Chunk("fmt ", Fmt(0xFFFE, 1, 16000, 2, 16).substr(8) + Le(22, 2) + Le(16, 2) + Le(4, 4) + Le(1, 2) +
                              std::string(14, '\0')) +
            Chunk("data", std::string(3200, '\0'))),
       1, 16000, 1600},
      // Other chunks before, an odd one with its pad byte, data before fmt,
      // bytes after the RIFF body.
      {"chunks in any order",
       Riff(Chunk("LIST", "abc") + '\0' + Chunk("data", std::string(400, '\0')) + Fmt(1, 2, 8000, 4, 16)) + "junk", 2,
       8000, 100},
      {"no samples", Riff(Fmt(1, 1, 22050, 2, 16) + Chunk("data", "")), 1, 22050, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<const AudioClip> clip;
    ASSERT_NO_THROW(clip = AudioClip::FromWav("clip", c.bytes));
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.frequency);
    EXPECT_EQ(clip->samples(), c.samples);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.samples) / static_cast<float>(c.frequency));
  }
}

TEST(AudioClip, RefusesMalformedFilesSayingWhy) {
  const std::string data = Chunk("data", std::string(100, '\0'));
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // The size near 4 GB guards against 32-bit wraparound: its data would start at offset 44, and 44
  // + 0xFFFFFFF0 wraps to 28, which looks as if it fits. The wrong block size is 2 where two
  // 16-bit channels need 4, and the partial block leaves 2 of 10 bytes over.
  const Case cases[] = {
      {"empty", "", "too few"},
      {"cut in the RIFF header", std::string("RIFF\x10\0\0\0WA", 10), "too few"},
      {"not RIFF", "RIFX" + Riff(Fmt(1, 1, 8000, 2, 16) + data).substr(4), "no RIFF"},
      {"not WAVE", "RIFF" + Le(4, 4) + "AVI ", "not WAVE"},
      {"RIFF size beyond the file", "RIFF" + Le(1000, 4) + "WAVE" + Fmt(1, 1, 8000, 2, 16) + data, "claims 1000"},
      {"chunk size beyond the file", Riff(Fmt(1, 1, 8000, 2, 16) + "data" + Le(5000, 4) + std::string(100, '\0')),
       "claims 5000"},
      {"chunk size near 4 GB", Riff(Fmt(1, 1, 8000, 2, 16) + "data" + Le(0xFFFFFFF0u, 4)), "claims"},
      {"cut in a chunk header", Riff(Fmt(1, 1, 8000, 2, 16) + "dat"), "cut short"},
      {"format chunk too small", Riff(Chunk("fmt ", std::string(10, '\1')) + data), "at least 16"},
      {"zero channels", Riff(Fmt(1, 0, 8000, 0, 16) + data), "0 channels"},
      {"three channels", Riff(Fmt(1, 3, 8000, 6, 16) + data), "3 channels"},
      {"24-bit", Riff(Fmt(1, 1, 8000, 3, 24) + data), "24 bits"},
      {"rate 0", Riff(Fmt(1, 1, 0, 2, 16) + data), "rate of 0"},
      {"block size wrong", Riff(Fmt(1, 2, 8000, 2, 16) + data), "block of 2"},
      {"float samples", Riff(Fmt(3, 1, 8000, 4, 32) + data), "not PCM"},
      {"no format", Riff(data), "no format"},
      {"no data", Riff(Fmt(1, 1, 8000, 2, 16)), "no data"},
      {"partial block", Riff(Fmt(1, 2, 8000, 4, 16) + Chunk("data", std::string(10, '\0'))), "whole blocks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      AudioClip::FromWav("bad", c.bytes);
      // Reached only when nothing was thrown; an exception of another type is not caught below and
      // fails the test too.
      ADD_FAILURE() << "decoded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// Under the sanitizers this also shows that no cut or damaged header makes
// the decoder read past the bytes it was given.
TEST(AudioClip, EveryTruncationIsRefusedAndDamageNeverCrashes) {
  const std::string good = WavWriter(8000).Tone(300, 0.01f).Encode();
  // Stops one byte short of the full file, which is valid and would not throw.
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_THROW(AudioClip::FromWav("cut", std::string_view(good).substr(0, n)), std::runtime_error) << n;
  // 44 bytes cover a plain header: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the
  // data chunk's id and size. Some damage still decodes, so both outcomes pass.
  for (size_t at = 0; at < 44; ++at)
    for (char value : {'\0', '\x01', '\x7F', '\xFF'}) {
      std::string damaged = good;
      damaged[at] = value;
      try {
        AudioClip::FromWav("damaged", damaged);
      } catch (const std::runtime_error&) {
      }
    }
}

TEST(WavWriter, WritesTheTonesNoiseAndSilenceItIsAskedFor) {
  WavWriter tone(22050);
  tone.Tone(441, 1.0f, 0.5f, 0);
  int rises = 0;  // upward zero crossings: one per cycle
  for (size_t i = 1; i < tone.samples().size(); ++i) rises += tone.samples()[i - 1] < 0 && tone.samples()[i] >= 0;
  // The tolerance of one allows for a crossing at the very first sample, which has no predecessor
  // to compare with.
  EXPECT_NEAR(rises, 441, 1);
  const int16_t peak = *std::max_element(tone.samples().begin(), tone.samples().end());
  EXPECT_GT(peak, 16000);  // half of full scale
  EXPECT_LE(peak, 16384);

  // The default fade starts and ends a tone at silence.
  WavWriter faded(22050);
  faded.Tone(1000, 0.1f);
  EXPECT_EQ(faded.samples().front(), 0);
  EXPECT_EQ(faded.samples().back(), 0);

  WavWriter a, b, c;
  a.Noise(0.1f, 0.8f, 7);
  b.Noise(0.1f, 0.8f, 7);
  c.Noise(0.1f, 0.8f, 8);
  EXPECT_EQ(a.samples(), b.samples());
  EXPECT_NE(a.samples(), c.samples());

  WavWriter stereo(8000, 2);
  stereo.Tone(200, 0.05f).Silence(0.05f);
  EXPECT_EQ(stereo.frames(), 800);
  // Samples are interleaved, so each even index and the one after it are the two channels of one
  // frame.
  for (size_t i = 0; i < stereo.samples().size(); i += 2) ASSERT_EQ(stereo.samples()[i], stereo.samples()[i + 1]);
  // The tone fills 0.05 * 8000 = 400 frames, which is 800 stored values, so the silence starts at
  // index 800.
  EXPECT_TRUE(std::all_of(stereo.samples().begin() + 800, stereo.samples().end(), [](int16_t s) { return s == 0; }));
  const auto clip = AudioClip::FromWav("stereo", stereo.Encode());
  EXPECT_EQ(clip->samples(), 800);
  EXPECT_FLOAT_EQ(clip->length(), 0.1f);
}

}  // namespace
}  // namespace engine
