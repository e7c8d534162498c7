// The tracker's output: every decision that changes the followed pitch. Both calls come from
// inside Tracker::process on the audio thread, at most a few times per sample (normally at most
// once per hop). Notes are fractional MIDI numbers; the tracker never rounds for the sink.
#pragma once

namespace dsp {

class PitchSink {
 public:
  // A note starts, or the followed note changes to `note`: at once without glide, with the
  // sink's retune smoothing with glide.
  virtual void retune(float note, bool glide) = 0;
  // The current note has drifted to `note` (a slide or bend); followed with the retune smoothing.
  virtual void bend(float note) = 0;

 protected:
  ~PitchSink() = default;
};

}  // namespace dsp
