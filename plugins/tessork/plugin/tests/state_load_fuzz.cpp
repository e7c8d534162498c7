// Hostile saved states through the same load path the framework runs for the plug-in: random
// bytes, valid lengths over random text, and the default state with random bytes spliced in (so
// short runs reach deep into the JSON). A failed load must leave every parameter and the editor
// size exactly as they were; a successful one must still give Settings the engine can take or
// refuse, never an invalid pitch, source or key lock.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/params/param_set.h"
#include "framework/state/state_codec.h"
#include "framework/state/state_io.h"
#include "tessork/plugin/plugin_params.h"

namespace {

struct Stream final : fw::StateReader {
  std::int64_t read_some(void* buffer, std::uint64_t size) override {
    const std::size_t n = std::min<std::size_t>({size, chunk, bytes.size() - position});
    std::memcpy(buffer, bytes.data() + position, n);
    position += n;
    return static_cast<std::int64_t>(n);
  }

  std::string bytes;
  std::size_t position = 0;
  std::size_t chunk = 1;
};

std::string framed(const std::string& body) {
  std::string bytes(8, '\0');
  for (int i = 0; i < 8; ++i)
    bytes[static_cast<std::size_t>(i)] = static_cast<char>((body.size() >> (8 * i)) & 0xFF);
  return bytes + body;
}

struct Subject {
  tessork::PluginParams params;
  fw::ParamSet set{params.list()};
  std::string default_text = fw::encode_state("0.2.0", set, params.save_fields());

  std::vector<std::uint64_t> snapshot() const {
    std::vector<std::uint64_t> bits;
    for (const auto& entry : set.entries())
      bits.push_back(std::bit_cast<std::uint64_t>(entry.param->base()));
    const auto size = params.editor->size();
    bits.push_back((std::uint64_t{size.width} << 32) | size.height);
    return bits;
  }
  void restore_defaults() {
    for (const auto& entry : set.entries())
      entry.param->set_base(entry.param->info().default_value);
    params.editor->set_size(tessork::EditorState::kDefaultSize);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Subject subject;
  if (size < 2) return 0;
  const std::uint8_t shape = data[0] % 3;
  Stream stream;
  stream.chunk = 1 + data[1] % 64;
  const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  if (shape == 0) {
    stream.bytes = rest;
  } else if (shape == 1) {
    stream.bytes = framed(rest);
  } else {
    std::string body = subject.default_text;
    const std::size_t at =
        rest.empty() ? 0 : static_cast<unsigned char>(rest[0]) * body.size() / 256;
    const std::size_t cut = rest.size() > 1 ? static_cast<unsigned char>(rest[1]) % 16 : 0;
    body.replace(at, std::min(cut, body.size() - at),
                 rest.size() > 2 ? rest.substr(2) : std::string());
    stream.bytes = framed(body);
  }

  subject.restore_defaults();
  const auto before = subject.snapshot();
  const auto fields = fw::load_state(stream, subject.set);
  if (!fields) {
    if (subject.snapshot() != before) std::abort();  // a failed load changed something
    return 0;
  }
  subject.params.load_fields(*fields);
  const tessork::Settings settings = subject.params.to_settings();
  if (settings.pitch.note < 12 || settings.pitch.note > 72) std::abort();
  if (static_cast<int>(settings.source) > 2 || settings.pitch.scale.kind() > dsp::Scale::RootOnly)
    std::abort();
  const auto editor = subject.params.editor->size();
  if (editor.width < 960 || editor.height < 610 || editor.width > 16384 || editor.height > 16384)
    std::abort();
  (void)settings.validate();
  return 0;
}
