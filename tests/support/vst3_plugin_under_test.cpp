/*
 * Drives one plug-in instance through the VST3 life cycle as a host would and records each breach
 * of the contract it notices. The constructor creates and initialises the component; setup(),
 * activate() and start_processing() must follow in that order, and stop() and close() undo them.
 * The flags active_ and processing_ guard the order, and a call out of turn is recorded as an
 * error of the test host. setProcessing and process go through audio_, the other calls run on the
 * caller's thread. process() returns its findings in its result, while the other methods add
 * theirs to the list that errors() reads.
 */
#include "tests/support/vst3_plugin_under_test.h"

#include <algorithm>
#include <utility>

namespace tessork_test {
namespace {

using vst3_hosting::ComPtr;

// Takes the lowest four bits each round and puts their digit in front, so 0x1f yields "f", then
// "1f". The loop tests at its end so that 0 gives "0x0" and not a bare prefix.
std::string hex(vst3::uint64 value) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return "0x" + text;
}

// The output's channels that hold nothing but zeros in the block, as silence flags.
vst3::uint64 silent_channels(const clap_test::AudioBlock& block, std::uint32_t frames) {
  vst3::uint64 flags = 0;
  // A silence flag is one bit per channel in a 64-bit word, hence the limit of 64. With two
  // channels of which only the second is silent the result is 2. Negative zero counts as silence,
  // NaN does not.
  for (std::uint32_t c = 0; c < block.channels() && c < 64; ++c) {
    const float* out = block.output(c);
    bool zeros = true;
    for (std::uint32_t i = 0; i < frames && zeros; ++i) zeros = out[i] == 0.0f;
    if (zeros) flags |= vst3::uint64{1} << c;
  }
  return flags;
}

// A host object's count, by adding one reference and giving it back; 0 for none.
vst3::uint32 references_of(vst3::FUnknown* object) {
  if (object == nullptr) return 0;
  object->addRef();
  // release() returns what is left after the drop: an object held once goes to 2 and back, and
  // answers 1.
  return object->release();
}

// Compares the fields and the pointer to the channel array, not the samples behind it.
bool same_buses(const vst3::AudioBusBuffers& a, const vst3::AudioBusBuffers& b) {
  return a.numChannels == b.numChannels && a.silenceFlags == b.silenceFlags &&
         a.channelBuffers32 == b.channelBuffers32;
}

// The bus pointers are compared as addresses. What the bus structures hold is compared by
// same_buses().
bool same_data(const vst3::ProcessData& a, const vst3::ProcessData& b) {
  return a.processMode == b.processMode && a.symbolicSampleSize == b.symbolicSampleSize &&
         a.numSamples == b.numSamples && a.numInputs == b.numInputs &&
         a.numOutputs == b.numOutputs && a.inputs == b.inputs && a.outputs == b.outputs &&
         a.inputParameterChanges == b.inputParameterChanges &&
         a.outputParameterChanges == b.outputParameterChanges && a.inputEvents == b.inputEvents &&
         a.outputEvents == b.outputEvents && a.processContext == b.processContext;
}

}  // namespace

vst3::ProcessData process_data(vst3::int32 frames, vst3::AudioBusBuffers* in,
                               vst3::AudioBusBuffers* out, vst3::IParameterChanges* changes,
                               vst3::IEventList* events) {
  // Value initialisation leaves the output changes, output events and process context null until a
  // caller sets them. A null bus below gives a count of 0, as flush() needs.
  vst3::ProcessData data{};
  data.processMode = vst3::ProcessModes::kRealtime;
  data.symbolicSampleSize = vst3::SymbolicSampleSizes::kSample32;
  data.numSamples = frames;
  data.numInputs = in != nullptr ? 1 : 0;
  data.numOutputs = out != nullptr ? 1 : 0;
  data.inputs = in;
  data.outputs = out;
  data.inputParameterChanges = changes;
  data.inputEvents = events;
  return data;
}

// Any failure records an error and leaves component_ null, which close() takes to mean that there
// is nothing to shut down.
Vst3PluginUnderTest::Vst3PluginUnderTest(const vst3_hosting::Module* module) {
  if (module == nullptr) {
    error("test host: no module to create the plug-in from");
    return;
  }
  vst3::IPluginFactory* factory = module->factory();
  vst3::PClassInfo info{};
  // The count is asked first so that class 0 is described only if it exists.
  if (factory->countClasses() < 1 || factory->getClassInfo(0, &info) != vst3::kResultOk) {
    error("the factory describes no class");
    return;
  }
  void* object = nullptr;
  const vst3::tresult created =
      factory->createInstance(info.cid, vst3::IComponent::iid.data(), &object);
  if (created != vst3::kResultOk || object == nullptr) {
    error("createInstance of the factory's class returned " + std::to_string(created));
    return;
  }
  // This raw pointer owns the reference that createInstance() handed out. Either the failure path
  // below or close() has to release it.
  auto* component = static_cast<vst3::IComponent*>(object);
  processor_ = vst3_hosting::query<vst3::IAudioProcessor>(component);
  controller_ = vst3_hosting::query<vst3::IEditController>(component);
  // Initialize is skipped when an interface is missing, and kNoInterface then leads into the same
  // failure branch as a refusal.
  const vst3::tresult initialized =
      processor_ && controller_ ? component->initialize(context()) : vst3::kNoInterface;
  if (initialized != vst3::kResultOk) {
    error("the component has no processor or controller, or refused initialize");
    // The queried interfaces hold references of their own and go before the component's. There is
    // no terminate here, because initialize did not succeed.
    processor_.reset();
    controller_.reset();
    component->release();
    return;
  }
  // Set only after a successful initialize, so close() never terminates a component that was not
  // initialised.
  component_ = component;
  expect_ok(controller_->setComponentHandler(&handler_), "setComponentHandler");
}

// The list that close() returns is dropped here, so a test that wants the shutdown's errors calls
// close() itself first. The destructor then finds component_ null and does nothing.
Vst3PluginUnderTest::~Vst3PluginUnderTest() {
  close();
}

std::vector<std::string> Vst3PluginUnderTest::close() {
  if (component_ == nullptr) return {};
  const std::size_t before = errors().size();
  // Processing and activation end before the handler is taken away and the component terminated.
  stop();
  expect_ok(controller_->setComponentHandler(nullptr), "setComponentHandler(null)");
  expect_given_back(handler_.references(), "the component handler, once replaced by null,");
  expect_ok(component_->terminate(), "terminate");
  expect_given_back(context_.references(), "the host context, after terminate,");
  processor_.reset();
  controller_.reset();
  // The host's other two references were dropped just above, so this release should be the last
  // and return 0. The exchange also clears component_, which makes a second close() harmless.
  const vst3::uint32 left = std::exchange(component_, nullptr)->release();
  if (left != 0) {
    error("the plug-in keeps " + std::to_string(left) +
          " references to itself once the host has given back all of its own");
  }
  std::vector<std::string> found = errors();
  found.erase(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(before));
  return found;
}

bool Vst3PluginUnderTest::setup(double sample_rate, vst3::int32 max_frames, vst3::int32 channels) {
  if (!created() || active_) {
    error("test host: setup without a plug-in or while active");
    return false;
  }
  // Any count other than 1 asks for stereo.
  const vst3::SpeakerArrangement wanted =
      channels == 1 ? vst3::SpeakerArr::kMono : vst3::SpeakerArr::kStereo;
  vst3::SpeakerArrangement in = wanted;
  vst3::SpeakerArrangement out = wanted;
  // A refused arrangement returns false without recording an error, so a test can ask for one the
  // plug-in may decline.
  if (processor_->setBusArrangements(&in, 1, &out, 1) != vst3::kResultTrue) return false;
  for (const vst3::BusDirection direction :
       {vst3::BusDirections::kInput, vst3::BusDirections::kOutput}) {
    // Starts at 0 so that an answer the plug-in never writes is reported as 0x0.
    vst3::SpeakerArrangement taken = 0;
    expect_ok(processor_->getBusArrangement(direction, 0, taken), "getBusArrangement");
    if (taken != wanted) error("getBusArrangement answers " + hex(taken) + " for " + hex(wanted));
  }
  // Hosts switch on the buses they route; the validator switches on only the audio ones.
  expect_ok(component_->activateBus(vst3::MediaTypes::kAudio, vst3::BusDirections::kInput, 0, 1),
            "activateBus");
  expect_ok(component_->activateBus(vst3::MediaTypes::kAudio, vst3::BusDirections::kOutput, 0, 1),
            "activateBus");
  expect_ok(component_->activateBus(vst3::MediaTypes::kEvent, vst3::BusDirections::kInput, 0, 1),
            "activateBus");
  vst3::ProcessSetup setup{vst3::ProcessModes::kRealtime, vst3::SymbolicSampleSizes::kSample32,
                           max_frames, sample_rate};
  if (processor_->setupProcessing(setup) != vst3::kResultOk) return false;
  // Recorded once the plug-in has accepted the setup. process() measures each block against these
  // channel and frame limits.
  set_up_ = true;
  channels_ = channels;
  max_frames_ = max_frames;
  sample_rate_ = sample_rate;
  return true;
}

bool Vst3PluginUnderTest::activate() {
  if (!set_up_ || active_) {
    error("test host: activate before setup or while active");
    return false;
  }
  // A refusal leaves active_ false, so stop() will not try to deactivate.
  active_ = component_->setActive(1) == vst3::kResultOk;
  return active_;
}

bool Vst3PluginUnderTest::start_processing() {
  if (!active_ || processing_) {
    error("test host: setProcessing(true) while inactive or processing");
    return false;
  }
  // The lambda writes `result` by reference and it is read right after, so audio_.run() has to
  // complete the call before it returns. The same holds for each use of it below.
  vst3::tresult result = vst3::kResultFalse;
  audio_.run([&] { result = processor_->setProcessing(1); });
  // Only kResultOk counts as started; any other answer, kNotImplemented included, leaves
  // processing_ false.
  processing_ = result == vst3::kResultOk;
  return processing_;
}

void Vst3PluginUnderTest::stop_processing() {
  if (!processing_) {
    error("test host: setProcessing(false) while not processing");
    return;
  }
  vst3::tresult result = vst3::kResultFalse;
  audio_.run([&] { result = processor_->setProcessing(0); });
  expect_ok(result, "setProcessing(false)");
  // Cleared even if the plug-in refused, since deactivate() would otherwise reject the next step
  // of the shutdown.
  processing_ = false;
}

void Vst3PluginUnderTest::deactivate() {
  if (!active_ || processing_) {
    error("test host: setActive(false) while inactive or processing");
    return;
  }
  expect_ok(component_->setActive(0), "setActive(false)");
  active_ = false;
}

// Stops at the first step that fails and leaves the earlier ones in place; stop() undoes whatever
// was reached.
bool Vst3PluginUnderTest::start(double sample_rate, vst3::int32 max_frames, vst3::int32 channels) {
  return setup(sample_rate, max_frames, channels) && activate() && start_processing();
}

// The reverse of start(). The flags let it run after a partial start, or when nothing was started,
// without recording an error.
void Vst3PluginUnderTest::stop() {
  if (processing_) stop_processing();
  if (active_) deactivate();
}

Vst3ProcessResult Vst3PluginUnderTest::process(clap_test::AudioBlock& block, std::uint32_t frames,
                                               vst3::IParameterChanges* changes,
                                               vst3::IEventList* notes,
                                               vst3::uint64 input_silence) {
  Vst3ProcessResult result;
  // Activation is required here, but setProcessing(true) is not. A mismatch returns before the
  // plug-in is called, with result.result left as constructed.
  if (!active_ || frames > block.capacity() || frames > static_cast<std::uint32_t>(max_frames_) ||
      block.channels() != static_cast<std::uint32_t>(channels_)) {
    result.errors.push_back("test host: process while inactive, or a block unlike the setup");
    return result;
  }
  block.prepare();
  vst3::AudioBusBuffers in{};
  in.numChannels = channels_;
  in.silenceFlags = input_silence;
  in.channelBuffers32 = block.input_buffer()->data32;
  vst3::AudioBusBuffers out{};
  out.numChannels = channels_;
  out.silenceFlags = ~vst3::uint64{0};  // stale: the plug-in must write its own
  out.channelBuffers32 = block.output_buffer()->data32;
  // Copies to compare with after the call, since the host's structures must come back unchanged
  // apart from the output's silence flags.
  const vst3::AudioBusBuffers in_before = in;
  const vst3::AudioBusBuffers out_before = out;
  vst3::ProcessContext context{};
  context.sampleRate = sample_rate_;
  // Blocks follow each other without gaps: after a first block of 256 frames at 0 the next starts
  // at 256. flush() does not move the time.
  context.projectTimeSamples = time_;
  context.continousTimeSamples = time_;
  out_params_.clear();
  vst3::ProcessData data =
      process_data(static_cast<vst3::int32>(frames), &in, &out, changes, notes);
  data.outputParameterChanges = &out_params_;
  data.processContext = &context;
  // Taken after the output changes and context are set, so the comparison covers them too.
  const vst3::ProcessData data_before = data;
  audio_.run([&] { result.result = processor_->process(data); });
  time_ += frames;
  // Read before the field is restored below.
  result.silence_flags = out.silenceFlags;

  if (result.result != vst3::kResultOk)
    result.errors.push_back("process returned " + std::to_string(result.result));
  for (auto& e : block.check(frames)) result.errors.push_back(std::move(e));
  if (!same_data(data, data_before)) result.errors.push_back("process data modified");
  if (!same_buses(in, in_before)) result.errors.push_back("input bus buffers modified");
  // The one field the plug-in may write is put back, so that same_buses() reports changes to the
  // others alone.
  out.silenceFlags = out_before.silenceFlags;
  if (!same_buses(out, out_before)) result.errors.push_back("output bus buffers modified");
  // A block of no samples has no output to flag.
  const vst3::uint64 silent = silent_channels(block, frames);
  // The match must be exact in both directions: a silent channel left unflagged is an error, like
  // a sounding one flagged. A stereo plug-in that never writes the flags leaves all 64 bits set,
  // which fails even when both channels are silent, as 0x3 is expected then.
  if (frames > 0 && result.silence_flags != silent) {
    result.errors.push_back("output silence flags " + hex(result.silence_flags) +
                            " where the silent channels are " + hex(silent));
  }
  // An absent list counts 0 and passes, and 1 is the host's own reference.
  if (references_of(changes) > 1 || references_of(notes) > 1)
    result.errors.push_back("the input events or parameter changes kept a reference");
  if (out_params_.references() != 1)
    result.errors.push_back("the output parameter changes kept a reference");
  for (vst3::int32 q = 0; q < out_params_.getParameterCount(); ++q) {
    vst3::IParamValueQueue* queue = out_params_.getParameterData(q);
    for (vst3::int32 p = 0; p < queue->getPointCount(); ++p) {
      vst3::int32 offset = 0;
      vst3::ParamValue value = 0.0;
      queue->getPoint(p, offset, value);
      // Written as a negated range so that NaN, for which both comparisons are false, is caught.
      // In a block of 0 frames no offset is valid, so any output change is reported.
      if (!(value >= 0.0 && value <= 1.0) || offset < 0 ||
          offset >= static_cast<vst3::int32>(frames)) {
        result.errors.push_back("an output parameter change outside 0..1 or the block");
      }
    }
  }
  return result;
}

// Delivers parameter changes and events without audio: 0 samples, no buses, no process context and
// no output changes. Unlike process(), it records what it finds in the shared error list.
vst3::tresult Vst3PluginUnderTest::flush(Vst3Events& events) {
  if (!active_) {
    error("test host: flush while inactive");
    return vst3::kResultFalse;
  }
  vst3::ProcessData data = process_data(0, nullptr, nullptr, &events.params, &events.notes);
  vst3::tresult result = vst3::kResultFalse;
  audio_.run([&] { result = processor_->process(data); });
  expect_ok(result, "process (flush)");
  expect_given_back(events.params.references(), "the flush's parameter changes");
  expect_given_back(events.notes.references(), "the flush's events");
  return result;
}

std::vector<vst3::ParameterInfo> Vst3PluginUnderTest::param_infos() const {
  if (!created()) return {};
  const vst3::int32 count = controller_->getParameterCount();
  // A negative count gives an empty list, and the loop below does not run. A call that fails
  // records an error but keeps its slot, so positions still match the plug-in's parameter indices.
  std::vector<vst3::ParameterInfo> infos(static_cast<std::size_t>(std::max(count, 0)));
  for (vst3::int32 i = 0; i < count; ++i) {
    expect_ok(controller_->getParameterInfo(i, infos[static_cast<std::size_t>(i)]),
              "getParameterInfo below the count");
  }
  return infos;
}

// Needs a created plug-in, since controller_ is used without a check here and in set().
double Vst3PluginUnderTest::value(vst3::ParamID id) const {
  return controller_->getParamNormalized(id);
}

bool Vst3PluginUnderTest::set(vst3::ParamID id, double normalized) {
  return controller_->setParamNormalized(id, normalized) == vst3::kResultOk;
}

std::optional<std::string> Vst3PluginUnderTest::save(vst3_hosting::StreamOptions options) const {
  vst3_hosting::MemoryStream stream(options);
  const vst3::tresult result = component_->getState(&stream);
  // The stream lives on this stack frame, so a reference kept past the call would dangle. It is
  // checked whether or not getState succeeded.
  expect_given_back(stream.references(), "getState's stream");
  if (result != vst3::kResultOk) return std::nullopt;
  return stream.bytes();
}

// The plug-in's answer is returned without being recorded, so a test can expect a damaged state to
// be refused. A kept stream reference is an error either way.
vst3::tresult Vst3PluginUnderTest::load(std::string bytes, vst3_hosting::StreamOptions options) {
  vst3_hosting::MemoryStream stream(std::move(bytes), options);
  const vst3::tresult result = component_->setState(&stream);
  expect_given_back(stream.references(), "setState's stream");
  return result;
}

std::vector<std::string> Vst3PluginUnderTest::errors() const {
  std::vector<std::string> found;
  {
    // The lock covers just the copy. The handler's calls are judged afresh on each call and added
    // to the copy, not stored in errors_.
    const std::lock_guard lock(errors_lock_);
    found = errors_;
  }
  // Every call a plug-in makes of its host belongs on the host's UI thread.
  for (const auto& call : handler_.calls()) {
    if (call.thread != main_thread_)
      found.push_back("a component handler call off the UI thread (kind " +
                      std::to_string(static_cast<int>(call.kind)) + ")");
  }
  return found;
}

void Vst3PluginUnderTest::error(std::string message) const {
  const std::lock_guard lock(errors_lock_);
  errors_.push_back(std::move(message));
}

// Any code but kResultOk is an error here, kResultFalse included.
void Vst3PluginUnderTest::expect_ok(vst3::tresult result, const char* call) const {
  if (result != vst3::kResultOk) error(std::string(call) + " returned " + std::to_string(result));
}

void Vst3PluginUnderTest::expect_given_back(vst3::uint32 references, const char* object) const {
  // Checks for exactly 1, so a reference released once too often is reported as well as one that
  // was kept.
  if (references != 1) {
    error(std::string(object) + " holds " + std::to_string(references) +
          " references where only the host's should be left");
  }
}

}  // namespace tessork_test
