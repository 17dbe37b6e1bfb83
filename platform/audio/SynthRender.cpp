#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/Synth.hpp"

namespace {

// One cycle of the waveform; `cycles` counts them from the note's start.
double Wave(Waveform waveform, double cycles) {
  double f = cycles - std::floor(cycles);
  switch (waveform) {
    case Waveform::Sine:
      return std::sin(2 * std::numbers::pi * f);
    case Waveform::Square:
      return f < 0.5 ? 1 : -1;
    case Waveform::Triangle:
      return f < 0.25 ? 4 * f : f < 0.75 ? 2 - 4 * f : 4 * f - 4;
    case Waveform::Saw:
      return f < 0.5 ? 2 * f : 2 * f - 2;
    case Waveform::Noise:
      break;
  }
  return 0;
}

int16_t ToSample(double value) {
  return static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767));
}

}  // namespace

double Envelope::Level(double t, double duration) const {
  double level = sustain;
  if (t < attack)
    level = t / attack;
  else if (t < attack + decay)
    level = 1 - (1 - sustain) * (t - attack) / decay;
  if (release > 0 && t > duration - release) level *= std::max(0.0, (duration - t) / release);
  return level;
}

size_t SynthFrames(const SynthDescription& d) {
  // Note edges fall on the running total rounded, so the frames are the whole total rounded.
  double total = 0;
  for (const SynthNote& note : d.notes) total += note.seconds;
  return static_cast<size_t>(std::lround(total * AudioClip::kFrequency));
}

SynthRenderer::SynthRenderer(const SynthDescription& d) : description_(&d), noise_(d.seed) { BeginNote(); }

void SynthRenderer::BeginNote() {
  // Note edges are rounded from the running total, so a long tune does not drift; empty notes
  // are passed over.
  for (; note_ < description_->notes.size(); ++note_) {
    long first = std::lround(elapsed_ * AudioClip::kFrequency);
    elapsed_ += description_->notes[note_].seconds;
    count_ = std::lround(elapsed_ * AudioClip::kFrequency) - first;
    sample_ = 0;
    if (count_ > 0) return;
  }
}

size_t SynthRenderer::RenderNext(size_t frames, std::vector<int16_t>& out) {
  constexpr double rate = AudioClip::kFrequency;
  const SynthDescription& d = *description_;
  size_t rendered = 0;
  while (rendered < frames && !done()) {
    const SynthNote& note = d.notes[note_];
    double glide = (note.endRatio - 1) / (2 * note.seconds);
    long end = sample_ + static_cast<long>(std::min(frames - rendered, static_cast<size_t>(count_ - sample_)));
    for (long i = sample_; i < end; ++i) {
      double t = static_cast<double>(i) / rate;
      double value = 0;
      if (d.waveform == Waveform::Noise) {
        // A fixed engine and a fixed mapping to -1..1: the same noise everywhere.
        value = noise_() / 2147483648.0 - 1;
      } else {
        // A linear glide in frequency is a quadratic one in phase.
        double progress = t + glide * t * t;
        for (double frequency : note.frequencies) value += Wave(d.waveform, frequency * progress);
        value /= static_cast<double>(note.frequencies.size());
      }
      int16_t sample = ToSample(d.volume * d.envelope.Level(t, note.seconds) * value);
      out.insert(out.end(), AudioClip::kChannels, sample);
    }
    rendered += static_cast<size_t>(end - sample_);
    sample_ = end;
    if (sample_ == count_) {
      ++note_;
      BeginNote();
    }
  }
  return rendered;
}

std::vector<int16_t> Render(const SynthDescription& d) {
  std::vector<int16_t> pcm;
  pcm.reserve(SynthFrames(d) * AudioClip::kChannels);
  SynthRenderer renderer(d);
  while (renderer.RenderNext(SIZE_MAX, pcm)) {
  }
  return pcm;
}
