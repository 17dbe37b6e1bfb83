/*
 * Checks how sound descriptions in JSON and recordings in WAV become clips of interleaved 16-bit
 * stereo at 44100 Hz. The fixture writes files into a temporary content folder, loads them through
 * a real engine by path without extension, and then looks at the samples or at the captured log.
 * Expected values are worked out from the description itself: durations in frames, envelope
 * levels, zero crossings, or other clips that should add up to the one under test. The WAV
 * decoders are also called directly on files built in memory, so that their results can be
 * compared with each other. The last test leaves the temporary folder and loads sounds from the
 * real content folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/Synth.hpp"
#include "platform/audio/WavDecoder.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Clip = std::shared_ptr<const AudioClip>;

// A RIFF WAVE file of plain PCM (format 1), or of floats given by their bits (format 3).
std::string Wav(int frequency, int channels, int bits, const std::vector<int>& samples, int format = 1) {
  std::string out;
  // Writes the low `bytes` bytes of `v`, lowest first, as RIFF wants. Negative samples work
  // through the cast to unsigned and the cut to size: -100 in 16 bits becomes 9C FF.
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  int sampleBytes = bits / 8;
  // `samples` holds single channel values, interleaved, so a stereo frame takes two entries and
  // the channel count does not enter here.
  uint32_t data = static_cast<uint32_t>(samples.size()) * sampleBytes;
  out += "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36. The samples therefore start at byte 44, and the data size
  // sits at byte 40, where the budget test overwrites it.
  put(36 + data, 4);
  out += "WAVEfmt ";
  put(16, 4), put(format, 2), put(channels, 2), put(frequency, 4);
  // Bytes per second, bytes per frame, bits per sample. For 16-bit stereo at 44100 Hz that is
  // 176400, 4 and 16.
  put(frequency * channels * sampleBytes, 4), put(channels * sampleBytes, 2), put(bits, 2);
  out += "data";
  put(data, 4);
  for (int s : samples) put(static_cast<uint32_t>(s), sampleBytes);
  return out;
}

// Gives each test its own content folder, engine and log. Synth is the short way for JSON clips;
// Write followed by Load is for tests that choose the file name or the bytes.
class AudioClipTest : public ::testing::Test {
 protected:
  AudioClipTest() : engine_(Settings(content_)) {}

  // Static because it runs while engine_ is still being constructed; it uses just the folder it is
  // handed.
  static EngineSettings Settings(const TempDir& content) {
    EngineSettings settings;
    settings.contentRoot = content.path();
    return settings;
  }

  void Write(const std::string& relative, const std::string& bytes) {
    auto file = content_.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line-end translation away from WAV bytes. The stream is a temporary, so
    // the file is flushed and closed by the end of the statement, before a Load can read it.
    std::ofstream(file, std::ios::binary) << bytes;
  }

  Clip Load(const std::string& path) { return engine_.content().Load<AudioClip>(path); }

  // Writes the description under a fresh name and loads it.
  Clip Synth(const std::string& json) {
    // Counting from clip1 keeps one call from overwriting the file of an earlier one, and makes
    // the clip's name predictable.
    std::string path = "Sounds/clip" + std::to_string(++written_);
    Write(path + ".json", json);
    return Load(path);
  }

  // The left sample at `t` seconds, in -1..1.
  static double At(const AudioClip& clip, double t) {
    // Frames are stereo pairs, so frame n has its left value at index 2n: 0.15 s is frame 6615,
    // index 13230. `t` must lie before the end of the clip, as the index is not checked.
    size_t frame = static_cast<size_t>(std::lround(t * AudioClip::kFrequency));
    return clip.pcm()[frame * 2] / 32767.0;
  }

  // The order matters: members are constructed as declared, and engine_ needs the path of
  // content_. The capture starts after the engine exists and ends before it is destroyed.
  TempDir content_;
  PlatformEngine engine_;
  LogCapture log_;
  int written_ = 0;
};

// Expected counts are seconds times 44100, so 0.25 s gives 11025 frames. In the last case each of
// the first two notes is 14699.9985 frames long; rounding every note down would give 14699 + 14699
// + 14700 = 44098, two short of the full second.
TEST_F(AudioClipTest, EveryKindLastsItsDuration) {
  struct Case {
    const char* json;
    size_t samples;
  } cases[] = {
      {R"({"kind": "tone", "frequency": 440, "duration": 0.25})", 11025},
      {R"({"kind": "sweep", "from": 200, "to": 800, "duration": 0.5})", 22050},
      {R"({"kind": "noise", "duration": 0.1})", 4410},
      {R"({"kind": "chord", "frequencies": ["C5", "E5", 784], "duration": 0.2})", 8820},
      {R"({"kind": "sequence", "notes": [{"note": "C5", "seconds": 0.25},
           {"note": 440, "seconds": 0.5}, {"note": "G5", "seconds": 0.25}]})",
       44100},
      // Three thirds of a second round to whole samples without losing one.
      {R"({"kind": "sequence", "notes": [{"note": "C5", "seconds": 0.3333333},
           {"note": "D5", "seconds": 0.3333333}, {"note": "E5", "seconds": 0.3333334}]})",
       44100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Clip clip = Synth(c.json);
    ASSERT_TRUE(clip) << log_.Joined();
    EXPECT_EQ(clip->samples(), c.samples);
    EXPECT_EQ(clip->pcm().size(), c.samples * 2);
    EXPECT_FLOAT_EQ(clip->length(), c.samples / 44100.0f);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 2);
  }
  // The six cases above took clip1 to clip6, so this is the seventh file. The name is the file's
  // own, without folder or extension.
  EXPECT_EQ(Synth(R"({"kind": "tone", "frequency": 440, "duration": 0.1})")->name(), "clip7");
}

// The points sit at the corners and midpoints of the envelope. Release ends with the clip, so it
// starts at 1 - 0.2 = 0.8 s; at 0.99 s a twentieth of it is left, and 0.5 * 0.01 / 0.2 = 0.025.
TEST_F(AudioClipTest, EnvelopeShapesTheLevel) {
  // A 100 Hz square wave is +1 at every hundredth of a second, so those samples show the level.
  Clip clip = Synth(R"({"kind": "tone", "frequency": 100, "waveform": "square", "duration": 1,
    "volume": 0.8,
    "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}})");
  ASSERT_TRUE(clip) << log_.Joined();
  struct Point {
    double t, level;
  } points[] = {{0, 0},     {0.05, 0.5}, {0.1, 1},    {0.15, 0.75}, {0.2, 0.5},
                {0.5, 0.5}, {0.8, 0.5},  {0.9, 0.25}, {0.99, 0.025}};
  // Volume scales the finished envelope, hence the factor 0.8. The tolerance of 1e-4 is about
  // three steps of a 16-bit sample.
  for (const Point& p : points)
    EXPECT_NEAR(At(*clip, p.t), 0.8 * p.level, 1e-4) << "at " << p.t << " s";
  // A synthesized clip carries the same value left and right, which is why At may read the left
  // one alone.
  for (size_t i = 0; i < clip->pcm().size(); i += 2) ASSERT_EQ(clip->pcm()[i], clip->pcm()[i + 1]);

  // A release longer than what the attack leaves fades from wherever the level is.
  Clip shortNote = Synth(R"({"kind": "tone", "frequency": 100, "waveform": "square",
    "duration": 0.2, "envelope": {"attack": 0.1, "release": 0.2}})");
  // The release is as long as the whole note, so it runs from the start and multiplies the attack:
  // at 0.05 s the attack is at 0.5 and 0.15 of 0.2 s remain, a factor of 0.75.
  EXPECT_NEAR(At(*shortNote, 0.05), 0.5 * 0.75, 1e-4);
  // Here the attack is over and the level is 1, with 0.05 of 0.2 s left to fade.
  EXPECT_NEAR(At(*shortNote, 0.15), 1 * 0.25, 1e-4);
}

// Fixes the phase as well as the shape: sine, triangle and saw start at 0 and rise. The square
// flips exactly between samples 49 and 50, and the saw climbs to the half cycle, drops to -1 there
// and climbs again.
TEST_F(AudioClipTest, WaveformsOverOneCycle) {
  // 441 Hz: one cycle is 100 samples.
  struct Case {
    const char* waveform;
    int sample;
    double value;
  } cases[] = {
      {"sine", 0, 0},     {"sine", 25, 1},     {"sine", 75, -1},    {"square", 49, 1},
      {"square", 50, -1}, {"triangle", 25, 1}, {"triangle", 50, 0}, {"triangle", 75, -1},
      {"saw", 25, 0.5},   {"saw", 50, -1},     {"saw", 75, -0.5},
  };
  for (const Case& c : cases) {
    Clip clip = Synth(std::string(R"({"kind": "tone", "frequency": 441, "duration": 0.01,
      "waveform": ")") +
                      c.waveform + "\"}");
    ASSERT_TRUE(clip) << log_.Joined();
    EXPECT_NEAR(clip->pcm()[static_cast<size_t>(c.sample) * 2] / 32767.0, c.value, 1e-4)
        << c.waveform << " at sample " << c.sample;
  }
}

// Equal temperament around A4 = 440 Hz: C5 is three semitones up, 440 * 2^(3/12) = 523.25. C0 and
// B9 lie in the lowest and highest octave accepted; A-1 and A10 fall just outside. Letters must be
// capitals, with one accidental at most and an octave digit.
TEST(NoteFrequencyTest, NamesAndOctaves) {
  struct Case {
    const char* name;
    double hz;
  } cases[] = {{"A4", 440},       {"C5", 523.2511}, {"C#5", 554.3653}, {"Db5", 554.3653},
               {"Bb3", 233.0819}, {"C0", 16.3516},  {"B9", 15804.27}};
  for (const Case& c : cases) {
    ASSERT_TRUE(NoteFrequency(c.name)) << c.name;
    EXPECT_NEAR(*NoteFrequency(c.name), c.hz, 0.01) << c.name;
  }
  for (const char* wrong : {"H4", "A", "a4", "A10", "C##4", "A-1", ""})
    EXPECT_FALSE(NoteFrequency(wrong)) << wrong;
}

TEST_F(AudioClipTest, ChordsAndSequencesAreMadeOfTones) {
  // `pitch` is pasted in as raw JSON, so a caller can pass a number or, with its own quotes, a
  // note name.
  auto tone = [&](const char* pitch, double seconds) {
    return Synth(std::string(R"({"kind": "tone", "waveform": "triangle", "frequency": )") + pitch +
                 ", \"duration\": " + std::to_string(seconds) +
                 R"(, "envelope": {"attack": 0.01, "release": 0.02}})");
  };
  Clip a = tone("440", 0.1), named = tone("\"A4\"", 0.1), e = tone("660", 0.1);
  EXPECT_EQ(a->pcm(), named->pcm());

  Clip chord = Synth(R"({"kind": "chord", "waveform": "triangle", "frequencies": [440, 660],
    "duration": 0.1, "envelope": {"attack": 0.01, "release": 0.02}})");
  ASSERT_EQ(chord->samples(), a->samples());
  // A chord is the mean of its notes, not their sum, so it cannot exceed full scale. The tones
  // were turned into whole 16-bit values before this mean is taken and the chord after, so the two
  // may differ by one step.
  for (size_t i = 0; i < chord->pcm().size(); ++i)
    ASSERT_NEAR(chord->pcm()[i], (a->pcm()[i] + e->pcm()[i]) / 2.0, 1.0) << "sample " << i;

  // The envelope shapes each note of a sequence on its own.
  Clip tune = Synth(R"({"kind": "sequence", "waveform": "triangle",
    "notes": [{"note": "A4", "seconds": 0.1}, {"note": 660, "seconds": 0.1}],
    "envelope": {"attack": 0.01, "release": 0.02}})");
  // Equality is exact here: the second note must restart both its wave and its envelope at frame
  // 4410, as if it were a clip of its own.
  std::vector<int16_t> joined = a->pcm();
  joined.insert(joined.end(), e->pcm().begin(), e->pcm().end());
  EXPECT_EQ(tune->pcm(), joined);
}

TEST_F(AudioClipTest, SweepGlidesFromOnePitchToTheOther) {
  Clip clip = Synth(R"({"kind": "sweep", "from": 200, "to": 2000, "duration": 1})");
  // Counts sign changes between neighbouring left samples in a span of seconds. Starting at first
  // + 1 keeps the look back inside the clip, and with `to` = 1 the last index is still the last
  // frame.
  auto crossings = [&](double from, double to) {
    int count = 0;
    size_t first = static_cast<size_t>(from * 44100), last = static_cast<size_t>(to * 44100);
    for (size_t i = first + 1; i < last; ++i)
      count += (clip->pcm()[i * 2 - 2] < 0) != (clip->pcm()[i * 2] < 0);
    return count;
  };
  // Twice the mean frequency of each tenth of a second: 290 Hz at the start, 1910 Hz at the end.
  EXPECT_NEAR(crossings(0, 0.1), 58, 2);
  // The pitch rises evenly by 1800 Hz over the second, so the last tenth averages 1910 Hz: 191
  // cycles with two crossings each make 382.
  EXPECT_NEAR(crossings(0.9, 1), 382, 2);
}

TEST_F(AudioClipTest, NoiseIsTheSameForTheSameSeed) {
  Clip first = Synth(R"({"kind": "noise", "duration": 0.2, "seed": 7})");
  Clip again = Synth(R"({"kind": "noise", "duration": 0.2, "seed": 7})");
  Clip other = Synth(R"({"kind": "noise", "duration": 0.2, "seed": 8})");
  EXPECT_EQ(first->pcm(), again->pcm());
  EXPECT_NE(first->pcm(), other->pcm());
  // Guards against noise that repeats well but is too quiet or lopsided: 0.2 s of it should come
  // near both ends of the 16-bit range.
  auto [low, high] = std::minmax_element(first->pcm().begin(), first->pcm().end());
  EXPECT_LT(*low, -30000);
  EXPECT_GT(*high, 30000);
}

// The second note lasts 0.441 of a frame. Parts of 1 stop at every frame, parts of 7 straddle note
// edges, and parts of 1000 can hold several notes and leave a shorter last part.
TEST_F(AudioClipTest, RenderedInPartsIsTheWholeClip) {
  // Note edges that round both ways, a note too short for one frame, and noise carried across parts.
  for (const char* json : {R"({"kind": "sequence", "waveform": "saw", "envelope": {"attack": 0.01, "release": 0.02},
                                "notes": [{"note": "C5", "seconds": 0.01001}, {"note": "E5", "seconds": 0.00001},
                                          {"note": 300, "seconds": 0.03337}, {"note": "A3", "seconds": 0.02}]})",
                           R"({"kind": "noise", "duration": 0.05, "seed": 3})"}) {
    Clip clip = Synth(json);
    ASSERT_TRUE(clip && clip->description());
    for (size_t part : {size_t{1}, size_t{7}, size_t{1000}}) {
      SynthRenderer renderer(*clip->description());
      // RenderNext appends to this, so it collects the whole clip across calls. The loop demands
      // progress from each call; a renderer that yields nothing without being done then fails the
      // test instead of hanging it.
      std::vector<int16_t> joined;
      while (!renderer.done()) ASSERT_GT(renderer.RenderNext(part, joined), 0u);
      EXPECT_EQ(joined, clip->pcm()) << json << " in parts of " << part;
    }
  }
}

// Lets a float travel through Wav, which takes ints and writes their bytes. Copying the memory is
// the defined way to read the bits; a cast to int would convert the value.
int FloatBits(float f) {
  int bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// The page reads WAV files with our own reader: for the encodings it takes, the same samples as
// SDL's (resampling may differ by a little), and a clear refusal of the others.
TEST(PcmWavDecoderTest, ReadsPcmAndFloatAsSdlDoes) {
  // Steps of 157 from -32768 up to 29875 (399 * 157 = 62643, so the modulo does not wrap),
  // covering both signs and the lowest value.
  std::vector<int> ramp;
  for (int i = 0; i < 400; ++i) ramp.push_back((i * 157) % 65536 - 32768);
  std::vector<int> bytes, wide, floats;
  for (int v : ramp) {
    // 8-bit WAV is unsigned with silence at 128: -32768 becomes 0 and 29875 becomes 244.
    bytes.push_back((v >> 8) + 128);
    // The 16 bits move to the top of the 24, so the lowest value maps to the lowest: -32768 * 256
    // = -8388608.
    wide.push_back(v * 256);
    floats.push_back(FloatBits(static_cast<float>(v) / 32768.0f));
  }
  struct Case {
    const char* what;
    std::string file;
    int tolerance;
    size_t edge = 0;  // samples at each end left out: SDL's resampling filter rings there
  } cases[] = {
      {"16-bit stereo at 44.1 kHz", Wav(44100, 2, 16, ramp), 0},
      {"8-bit mono at 44.1 kHz", Wav(44100, 1, 8, bytes), 1},
      {"24-bit mono at 44.1 kHz", Wav(44100, 1, 24, wide), 1},
      {"float stereo at 44.1 kHz", Wav(44100, 2, 32, floats, 3), 1},
      {"16-bit mono at 22.05 kHz", Wav(22050, 1, 16, std::vector<int>(400, 12000)), 64, 128},
  };
  for (const Case& c : cases) {
    WavDecode ours = DecodePcmWav(c.file), sdl = DecodeWav(c.file);
    ASSERT_TRUE(ours.error.empty() && sdl.error.empty()) << c.what << ": " << ours.error << sdl.error;
    // The decoders may end resampling a little apart; 4 values are two stereo frames.
    ASSERT_NEAR(static_cast<double>(ours.pcm.size()), static_cast<double>(sdl.pcm.size()), 4.0) << c.what;
    int worst = 0;
    // The edge is added to `i` rather than taken from the size, because an unsigned size smaller
    // than the edge would wrap round to a huge bound.
    for (size_t i = c.edge; i + c.edge < std::min(ours.pcm.size(), sdl.pcm.size()); ++i)
      worst = std::max(worst, std::abs(ours.pcm[i] - sdl.pcm[i]));
    EXPECT_LE(worst, c.tolerance) << c.what;
  }
  // Just the format number in the header changes, the samples stay plain PCM; the refusal
  // therefore comes from the header.
  std::string adpcm = Wav(44100, 1, 16, ramp, 2);
  EXPECT_EQ(DecodePcmWav(adpcm).error,
            "not a WAV file this build reads: only integer PCM and 32-bit float (format 2, 16 bits)");
  EXPECT_EQ(DecodePcmWav("RIFF....not a wave").error, "not a WAV file: no RIFF WAVE header");
}

// A few bytes may declare gigabytes or hours: both decoders read what the file holds and refuse a
// sound over the budget before decoding it.
TEST(WavBudgetTest, DeclaredSizesAreNotTrustedAndLongSoundsAreRefused) {
  std::string cut = Wav(44100, 2, 16, std::vector<int>(200, 1000));
  // The bytes read as 0xFFFFFFFC, lowest first, a whole number of 4-byte frames. None of them is
  // zero, which matters because replace takes a C string here and would stop at one.
  cut.replace(40, 4, "\xFC\xFF\xFF\xFF");  // the data chunk declares 4 GB
  // 600 samples at 1 Hz last exactly the 600 s allowed, so it is the limit on the rate and not the
  // one on length that has to refuse this.
  std::string slow = Wav(1, 1, 8, std::vector<int>(600, 128));  // 1 Hz: ten minutes in 600 bytes
  std::string oneByte = Wav(8000, 1, 16, {});
  oneByte += '\x01';  // half a sample
  struct Case {
    const char* what;
    std::string file;
    size_t samples;
    std::string error;
  } cases[] = {
      {"a data chunk longer than the file", cut, 200, ""},
      {"a rate of 1 Hz", slow, 0, "a sample rate of 1 Hz is outside what a sound may use (8000 to 384000 Hz)"},
      {"601 s at 8 kHz", Wav(8000, 1, 8, std::vector<int>(601 * 8000, 128)), 0,
       "a sound of 601 s is longer than allowed (600 s)"},
      {"half a sample", oneByte, 0, ""},
  };
  // Both decoders have the same signature and must give the same wording, so one table serves the
  // two. `samples` counts values of both channels: the cut file keeps its 200 values, or 100
  // frames.
  for (const Case& c : cases)
    for (auto* decode : {&DecodeWav, &DecodePcmWav}) {
      SCOPED_TRACE(std::string(c.what) + (decode == &DecodeWav ? ", SDL" : ", ours"));
      WavDecode decoded = decode(c.file);
      EXPECT_EQ(decoded.error, c.error);
      EXPECT_EQ(decoded.pcm.size(), c.samples);
    }
}

TEST_F(AudioClipTest, WavFilesAreConvertedToTheClipFormat) {
  // Already in the clip format, so the samples must come through untouched, the two extremes
  // included.
  Write("Sounds/exact.wav", Wav(44100, 2, 16, {100, -100, 32767, -32768, 5, 6}));
  Clip exact = Load("Sounds/exact");
  ASSERT_TRUE(exact) << log_.Joined();
  EXPECT_EQ(exact->pcm(), (std::vector<int16_t>{100, -100, 32767, -32768, 5, 6}));
  EXPECT_EQ(exact->name(), "exact");

  // 8-bit mono at 22050 Hz: resampled and spread to both channels. 8-bit silence is 128.
  Write("Sounds/small.wav", Wav(22050, 1, 8, std::vector<int>(2205, 128 + 64)));
  Clip small = Load("Sounds/small");
  ASSERT_TRUE(small) << log_.Joined();
  // 2205 frames at 22050 Hz are 0.1 s, which is 4410 frames at 44100 Hz.
  EXPECT_EQ(small->samples(), 4410u);
  EXPECT_FLOAT_EQ(small->length(), 0.1f);
  // The byte 192 is 64 above silence, and 64 * 256 = 16384 in 16 bits. Frame 2000 is near the
  // middle, away from the ends where the resampling filter rings; the tolerance covers its ripple.
  EXPECT_NEAR(small->pcm()[2000 * 2], 64 * 256, 300);
  EXPECT_EQ(small->pcm()[2000 * 2], small->pcm()[2000 * 2 + 1]);

  // A recording wins over a description of the same name.
  Write("Sounds/exact.json", R"({"kind": "tone", "frequency": 440, "duration": 1})");
  // Three frames are the recording; the tone would have 44100. The check below adds that having
  // both files is not reported in the log.
  EXPECT_EQ(engine_.content().TryLoad<AudioClip>("Sounds/exact").asset->samples(), 3u);
  EXPECT_TRUE(log_.Lines().empty()) << log_.Joined();
}

// The texts are compared in full, since they are what the author of a sound file gets to see:
// path, file, place in the JSON, rule, and what was found. Places count from 0, so /notes/1/note
// is the second note. The broken file holds nine characters, so the parser stops at column 10.
TEST_F(AudioClipTest, BrokenClipsGiveOneLineAndNoClip) {
  struct Case {
    const char* file;
    std::string bytes;
    const char* line;
  } cases[] = {
      {"Sounds/bell.json", R"({"kind": "bell", "duration": 1})",
       "Cannot load 'Sounds/bell' as an audio clip: Sounds/bell.json: /kind: expected one of "
       "tone, sweep, noise, chord, sequence, got \"bell\""},
      {"Sounds/nokind.json", R"({"duration": 1})",
       "Cannot load 'Sounds/nokind' as an audio clip: Sounds/nokind.json: /kind: expected one of "
       "tone, sweep, noise, chord, sequence, got nothing"},
      {"Sounds/short.json", R"({"kind": "tone", "frequency": 440, "duration": -1})",
       "Cannot load 'Sounds/short' as an audio clip: Sounds/short.json: /duration: expected a "
       "number of seconds above 0 and at most 60, got -1"},
      {"Sounds/typo.json", R"({"kind": "tone", "frequency": 440, "duration": 1, "volum": 1})",
       "Cannot load 'Sounds/typo' as an audio clip: Sounds/typo.json: /volum: not a member of a "
       "tone clip (those are frequency, duration, waveform, envelope, volume)"},
      {"Sounds/atack.json", R"({"kind": "noise", "duration": 1, "envelope": {"atack": 0.1}})",
       "Cannot load 'Sounds/atack' as an audio clip: Sounds/atack.json: /envelope/atack: not a "
       "member of an envelope (those are attack, decay, sustain, release)"},
      {"Sounds/note.json", R"({"kind": "sequence", "notes": [{"note": "C5", "seconds": 0.2},
        {"note": "H5", "seconds": 0.2}]})",
       "Cannot load 'Sounds/note' as an audio clip: Sounds/note.json: /notes/1/note: expected a "
       "pitch from 20 to 20000 Hz or a note name such as \"C5\", got \"H5\""},
      {"Sounds/sustain.json", R"({"kind": "noise", "duration": 1, "envelope": {"sustain": 2}})",
       "Cannot load 'Sounds/sustain' as an audio clip: Sounds/sustain.json: /envelope/sustain: "
       "expected a level from 0 to 1, got 2"},
      {"Sounds/wave.json", R"({"kind": "tone", "frequency": 440, "duration": 1, "waveform": "x"})",
       "Cannot load 'Sounds/wave' as an audio clip: Sounds/wave.json: /waveform: expected one of "
       "sine, square, triangle, saw, got \"x\""},
      {"Sounds/empty.json", R"({"kind": "chord", "frequencies": [], "duration": 1})",
       "Cannot load 'Sounds/empty' as an audio clip: Sounds/empty.json: /frequencies: expected a "
       "list of 1 to 16 entries, got []"},
      {"Sounds/broken.json", "{\"kind\": ",
       "Cannot load 'Sounds/broken' as an audio clip: Sounds/broken.json: not valid JSON: parse "
       "error at line 1, column 10: syntax error while parsing value - unexpected end of input; "
       "expected '[', '{', or a literal"},
  };
  for (const Case& c : cases) {
    Write(c.file, c.bytes);
    // Clearing before each load makes the count of one line below speak for this file alone.
    log_.Clear();
    // With no argument, replace_extension removes the extension, which leaves the path that Load
    // expects.
    std::string path = std::filesystem::path(c.file).replace_extension().string();
    EXPECT_FALSE(Load(path)) << c.file;
    ASSERT_EQ(log_.Lines().size(), 1u) << log_.Joined();
    EXPECT_EQ(log_.Lines()[0].text, c.line);
    EXPECT_EQ(log_.Lines()[0].level, LogLevel::Error);
  }
  // SDL words the reason for what passes our own look at the header.
  Write("Sounds/noise.wav", "RIFF....WAVEnot a chunk at all");
  log_.Clear();
  EXPECT_FALSE(Load("Sounds/noise"));
  // Only our own prefix is matched, because the rest of the line is SDL's wording.
  EXPECT_EQ(log_.Count("Cannot load 'Sounds/noise' as an audio clip: Sounds/noise.wav: not a WAV "
                       "file SDL can read: ",
                       LogLevel::Error),
            1)
      << log_.Joined();
  log_.Clear();
  EXPECT_FALSE(Load("Sounds/missing"));
  // Comparing the whole log also shows that a missing sound gives no second line.
  EXPECT_EQ(log_.Joined(),
            "[error] Cannot load 'Sounds/missing' as an audio clip: no file Sounds/missing.wav or "
            "Sounds/missing.json\n");
  EXPECT_FALSE(Load("../outside"));
  // The log still holds the line about the missing file, so this one is counted by its text.
  EXPECT_EQ(log_.Count("Cannot load '../outside' as an audio clip", LogLevel::Error), 1);
}

// Catches a shipped sound that is absent or no longer passes the loader's checks. It needs the
// source tree at hand, as it reads the real content folder.
TEST(ShippedSoundsTest, TheGameClipsLoad) {
  EngineSettings settings;
  settings.contentRoot = std::filesystem::path(RIDDLET_SOURCE_DIR) / "content";
  PlatformEngine engine(settings);
  LogCapture log;
  for (const char* name : {"click", "bg", "levelComplete", "collectCoin", "clap", "right", "wrong",
                           "correct", "move"}) {
    auto clip = engine.content().Load<AudioClip>(std::string("Sounds/") + name);
    ASSERT_TRUE(clip) << name << ": " << log.Joined();
    EXPECT_GT(clip->length(), 0) << name;
  }
}

}  // namespace
