// tessork-demo-material OUTDIR: writes the demo bassline (bassline.wav, 48 kHz mono) and the
// matching MIDI file (bassline.mid) into OUTDIR.

#include <cstdio>
#include <string>

#include "audio_file.h"
#include "demo/bassline.h"
#include "file_io.h"
#include "midi_writer.h"

namespace {

// Writes both files completely before committing either, so a failure while generating or writing
// leaves neither at its final name. The commits are separate steps: if the second fails, the WAV
// is already in place.
render::Status write_demo(const std::string& dir) {
  const std::vector<float> audio = demo::synthesize(demo::score());
  auto wav = render::AudioWriter::create(dir + "/bassline.wav", demo::kSampleRate, 1);
  if (!wav.ok()) return render::Failure{wav.error()};
  if (render::Status s = wav->write(audio.data(), audio.size()); !s.ok()) return s;

  const std::vector<uint8_t> midi = render::write_midi(
      demo::kTicksPerQuarter, demo::kMicrosPerQuarter, demo::midi_notes(demo::score()));
  // Without a second argument create() uses Existing::Replace, so running the tool again replaces
  // an earlier bassline.mid.
  auto mid = render::TempFile::create(dir + "/bassline.mid");
  if (!mid.ok()) return render::Failure{mid.error()};
  if (render::Status s = mid->write_all(midi); !s.ok()) return s;

  if (render::Status s = wav->commit(); !s.ok()) return s;
  return mid->commit();
}

}  // namespace

// Exits with 2 for a wrong argument count and 1 when writing fails, so scripts can tell the two
// apart.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tessork-demo-material OUTDIR\n", stderr);
    return 2;
  }
  const render::Status status = write_demo(argv[1]);
  if (!status.ok()) {
    std::fprintf(stderr, "tessork-demo-material: %s\n", status.error().c_str());
    return 1;
  }
  std::printf("demo material: %s/bassline.wav (%.1f s, %d Hz, mono) and %s/bassline.mid\n", argv[1],
              demo::score_seconds(), demo::kSampleRate, argv[1]);
  return 0;
}
