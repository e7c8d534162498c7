// Tessork.vst3 held to what strict VST3 hosts and the validator check before any audio: the
// factory and its one class, the class id projects store, creating instances, the interfaces one
// object answers for, its buses and how it negotiates arrangements, the sample size, and calls
// made out of order.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/vst3/interfaces/events.h"
#include "framework/vst3/interfaces/parameter_changes.h"
#include "tests/support/vst3_session.h"

namespace tessork_test {
namespace {

using vst3_hosting::ComPtr;
using vst3_hosting::query;

// The three factory interfaces describe the same class through newer and wider structs, so the
// test climbs from IPluginFactory to 2 and 3 by query and expects one set of facts from each. The
// filled structs stay in scope because their class ids are compared with one another at the end.
TEST(Vst3Factory, DescribesTheVendorAndOneClass) {
  Vst3Session s;
  ASSERT_TRUE(s.module.ok()) << s.module.error();
  vst3::IPluginFactory* factory = s.module->factory();
  vst3::PFactoryInfo info{};
  ASSERT_EQ(factory->getFactoryInfo(&info), vst3::kResultOk);
  EXPECT_STREQ(info.vendor, "Drovemill");
  EXPECT_STREQ(info.url, "");
  EXPECT_STREQ(info.email, "");
  EXPECT_EQ(info.flags, vst3::PFactoryInfo::kUnicode) << "UTF-16 class texts, nothing else";
  EXPECT_EQ(factory->countClasses(), 1);

  vst3::PClassInfo one{};
  ASSERT_EQ(factory->getClassInfo(0, &one), vst3::kResultOk);
  EXPECT_STREQ(one.category, "Audio Module Class");
  EXPECT_STREQ(one.name, "Tessork");
  EXPECT_EQ(one.cardinality, vst3::PClassInfo::kManyInstances);

  // Asserted before use because the result is dereferenced on the next call; an absent interface
  // ends the test here instead of going through a null pointer.
  const auto factory2 = query<vst3::IPluginFactory2>(factory);
  ASSERT_TRUE(factory2);
  vst3::PClassInfo2 two{};
  ASSERT_EQ(factory2->getClassInfo2(0, &two), vst3::kResultOk);
  EXPECT_STREQ(two.category, "Audio Module Class");
  EXPECT_STREQ(two.name, "Tessork");
  EXPECT_EQ(two.classFlags, 0u) << "one object is both halves: not distributable";
  EXPECT_STREQ(two.subCategories, "Fx|Dynamics");
  EXPECT_STREQ(two.vendor, "Drovemill");
  EXPECT_STREQ(two.version, TESSORK_VERSION);
  EXPECT_STREQ(two.sdkVersion, "VST 3.7.14");

  const auto factory3 = query<vst3::IPluginFactory3>(factory);
  ASSERT_TRUE(factory3);
  vst3::PClassInfoW wide{};
  ASSERT_EQ(factory3->getClassInfoUnicode(0, &wide), vst3::kResultOk);
  EXPECT_STREQ(wide.category, "Audio Module Class");
  // The wide struct carries its name, vendor and versions as UTF-16, so these go through utf8()
  // before comparing. The category and subcategories remain plain char arrays even here, which is
  // why those two use STREQ.
  EXPECT_EQ(utf8(wide.name), "Tessork");
  EXPECT_EQ(utf8(wide.vendor), "Drovemill");
  EXPECT_EQ(utf8(wide.version), TESSORK_VERSION);
  EXPECT_EQ(utf8(wide.sdkVersion), "VST 3.7.14");
  EXPECT_STREQ(wide.subCategories, "Fx|Dynamics");
  EXPECT_EQ(wide.classFlags, 0u);
  // A host may take the id from whichever struct it reads, so all three must lead to the same
  // class. This comes before the refused calls below, which are handed the same structs to write
  // into.
  EXPECT_EQ(std::memcmp(one.cid, two.cid, 16), 0);
  EXPECT_EQ(std::memcmp(one.cid, wide.cid, 16), 0);

  // With one class, 1 is the first index past the end. The index is signed, so -1 needs a check of
  // its own: a test against the class count alone would let it through.
  for (const vst3::int32 index : {1, -1}) {
    SCOPED_TRACE(index);
    EXPECT_NE(factory->getClassInfo(index, &one), vst3::kResultOk);
    EXPECT_NE(factory2->getClassInfo2(index, &two), vst3::kResultOk);
    EXPECT_NE(factory3->getClassInfoUnicode(index, &wide), vst3::kResultOk);
  }
  EXPECT_NE(factory->getFactoryInfo(nullptr), vst3::kResultOk);
  EXPECT_NE(factory->getClassInfo(0, nullptr), vst3::kResultOk);
}

// Projects and presets name the plug-in by this id, in text everywhere and as bytes laid out the
// system's way: changing either loses every saved project.
TEST(Vst3Factory, TheClassIdNeverChanges) {
#ifdef _WIN32
  // The layout of a Windows GUID: the first four bytes are one little-endian word, the next four
  // are two little-endian 16-bit halves, and the last eight stand in reading order. So 42CDD51F is
  // stored as 1F D5 CD 42, and 15004DAC as 00 15 AC 4D.
  constexpr std::array<std::uint8_t, 16> kBytes = {0x1F, 0xD5, 0xCD, 0x42, 0x00, 0x15, 0xAC, 0x4D,
                                                   0x8C, 0xBD, 0xE3, 0x39, 0x6A, 0xCD, 0xB0, 0xA4};
#else
  // Elsewhere the bytes stand in the same order as the text form, from first to last.
  constexpr std::array<std::uint8_t, 16> kBytes = {0x42, 0xCD, 0xD5, 0x1F, 0x15, 0x00, 0x4D, 0xAC,
                                                   0x8C, 0xBD, 0xE3, 0x39, 0x6A, 0xCD, 0xB0, 0xA4};
#endif
  Vst3Session s;
  ASSERT_TRUE(s.module.ok()) << s.module.error();
  vst3::PClassInfo info{};
  ASSERT_EQ(s.module->factory()->getClassInfo(0, &info), vst3::kResultOk);
  // The expected text sits outside the #ifdef: uid_string has to undo the platform's layout, so a
  // single string holds on every system while the raw bytes compared next differ.
  EXPECT_EQ(vst3::uid_string(info.cid), "42CDD51F15004DAC8CBDE3396ACDB0A4");
  EXPECT_EQ(std::memcmp(info.cid, kBytes.data(), 16), 0);
}

// Every row makes one createInstance call. The first four ask for the class through an interface
// it has; each of the other six spoils exactly one argument of an otherwise good call, so a
// refusal can only come from that argument.
TEST(Vst3Factory, CreatesOnlyItsClassAsAnInterfaceItHas) {
  Vst3Session s;
  ASSERT_TRUE(s.module.ok()) << s.module.error();
  vst3::IPluginFactory* factory = s.module->factory();
  vst3::PClassInfo info{};
  ASSERT_EQ(factory->getClassInfo(0, &info), vst3::kResultOk);
  std::array<char, 16> cid{};
  std::memcpy(cid.data(), info.cid, 16);
  std::array<char, 16> one_bit_off = cid;
  // Flips the lowest bit of the last byte, 0xA4 to 0xA5, so a comparison that stops short of all
  // 16 bytes would wrongly accept this id. The cast is needed because the XOR is done in int.
  one_bit_off[15] = static_cast<char>(one_bit_off[15] ^ 1);
  // The words in the other system's layout: a host on one system handed the other's bytes.
  const vst3::Uid other_layout =
      vst3::make_uid_for(vst3::kPlatformByteOrder == vst3::ByteOrder::Com ? vst3::ByteOrder::Big
                                                                          : vst3::ByteOrder::Com,
                         0x42CDD51F, 0x15004DAC, 0x8CBDE339, 0x6ACDB0A4);
  const vst3::Uid unknown = vst3::make_uid(0x12345678, 0x9ABCDEF0, 0x0FEDCBA9, 0x87654321);

  // The ids are raw pointers so that a row can pass null. They borrow from the arrays above and
  // from the interfaces' static ids, all of which must outlive the table.
  struct Row {
    const char* name;
    const char* cid;
    const char* iid;
    bool with_object;
    bool created;
  };
  const std::array<Row, 10> rows = {{
      {"as IComponent", cid.data(), vst3::IComponent::iid.data(), true, true},
      {"as IAudioProcessor", cid.data(), vst3::IAudioProcessor::iid.data(), true, true},
      {"as IEditController", cid.data(), vst3::IEditController::iid.data(), true, true},
      {"as FUnknown", cid.data(), vst3::FUnknown::iid.data(), true, true},
      {"a class id one bit off", one_bit_off.data(), vst3::IComponent::iid.data(), true, false},
      {"the class id in the other system's layout", other_layout.data(),
       vst3::IComponent::iid.data(), true, false},
      {"an interface it does not have", cid.data(), unknown.data(), true, false},
      {"no class id", nullptr, vst3::IComponent::iid.data(), true, false},
      {"no interface id", cid.data(), nullptr, true, false},
      {"nowhere to put the object", cid.data(), vst3::IComponent::iid.data(), false, false},
  }};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    void* object = &info;  // a host's stale pointer, to see it cleared
    const vst3::tresult result =
        factory->createInstance(row.cid, row.iid, row.with_object ? &object : nullptr);
    if (!row.created) {
      EXPECT_NE(result, vst3::kResultOk);
      // When no place for the object was passed, the local pointer still holds its stale starting
      // value, so it is checked only where the factory could have cleared it.
      if (row.with_object) {
        EXPECT_EQ(object, nullptr);
      }
      continue;
    }
    ASSERT_EQ(result, vst3::kResultOk);
    ASSERT_NE(object, nullptr);
    // release() returns the count that remains, so 0 means the object is gone and a reference
    // leaked inside createInstance would show as 1. The pointer must not be used after this line.
    EXPECT_EQ(static_cast<vst3::FUnknown*>(object)->release(), 0u)
        << "the new object holds only the reference it handed over";
  }
}

TEST(Vst3Instance, OneObjectAnswersForComponentProcessorAndController) {
  Vst3Session s;
  ASSERT_TRUE(s.plugin.created()) << testing::PrintToString(s.plugin.errors());
  vst3::IComponent* component = s.plugin.component();
  const vst3::Uid unknown = vst3::make_uid(0x12345678, 0x9ABCDEF0, 0x0FEDCBA9, 0x87654321);
  struct Row {
    const char* name;
    // A reference, not a copy: the local unknown id and the interfaces' static ids have to stay
    // alive as long as the table does.
    const vst3::Uid& iid;
    bool answered;
  };
  const std::array<Row, 11> rows = {{
      {"FUnknown", vst3::FUnknown::iid, true},
      {"IPluginBase", vst3::IPluginBase::iid, true},
      {"IComponent", vst3::IComponent::iid, true},
      {"IAudioProcessor", vst3::IAudioProcessor::iid, true},
      {"IEditController", vst3::IEditController::iid, true},
      {"IProcessContextRequirements", vst3::IProcessContextRequirements::iid, true},
      {"IEditController2", vst3::IEditController2::iid, false},
      {"IPluginFactory", vst3::IPluginFactory::iid, false},
      {"IBStream", vst3::IBStream::iid, false},
      {"IEventList", vst3::IEventList::iid, false},
      {"an unknown interface", unknown, false},
  }};
  // The same object behind each interface: FUnknown through any of them is one pointer.
  void* identity = nullptr;
  // This call takes a reference that is kept for the whole loop, so the identity pointer stays
  // valid for every comparison; it is given back after the loop.
  ASSERT_EQ(component->queryInterface(vst3::FUnknown::iid.data(), &identity), vst3::kResultOk);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Starts non-null so that a refusal which returns the right code but leaves the caller's
    // pointer untouched is caught by the null check below.
    void* found = &identity;
    const vst3::tresult result = component->queryInterface(row.iid.data(), &found);
    if (!row.answered) {
      EXPECT_EQ(result, vst3::kNoInterface);
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_EQ(result, vst3::kResultOk);
    ASSERT_NE(found, nullptr);
    auto* answered = static_cast<vst3::FUnknown*>(found);
    void* same = nullptr;
    // Pointers to different interfaces of one object may differ in address, since each base class
    // has its own place inside it. Only the FUnknown answer is comparable, so each interface is
    // asked for that one before the pointers are compared.
    ASSERT_EQ(answered->queryInterface(vst3::FUnknown::iid.data(), &same), vst3::kResultOk);
    EXPECT_EQ(same, identity);
    // Each successful queryInterface adds a reference, and an answered row makes two such calls,
    // so two releases are due. Missing either would keep the object alive after the session has
    // let go of it.
    static_cast<vst3::FUnknown*>(same)->release();
    answered->release();
  }
  EXPECT_NE(component->queryInterface(vst3::IComponent::iid.data(), nullptr), vst3::kResultOk);
  static_cast<vst3::FUnknown*>(identity)->release();

  const auto requirements = query<vst3::IProcessContextRequirements>(component);
  ASSERT_TRUE(requirements);
  EXPECT_EQ(requirements->getProcessContextRequirements(), 0u) << "no transport is read";
  vst3::TUID controller_class{};
  EXPECT_EQ(component->getControllerClassId(controller_class), vst3::kResultFalse)
      << "no separate controller class";
}

// Hosts ask these of a created instance, some before initialize.
TEST(Vst3Instance, BeforeInitializeItNamesNoControllerAndRefusesToRun) {
  // Only the session's module is used here. The component is created straight from the factory and
  // initialize is never called on it, which is the state under test.
  Vst3Session s;
  ASSERT_TRUE(s.module.ok()) << s.module.error();
  vst3::PClassInfo info{};
  ASSERT_EQ(s.module->factory()->getClassInfo(0, &info), vst3::kResultOk);
  const auto component = s.module->create<vst3::IComponent>(info.cid);
  ASSERT_TRUE(component);
  vst3::TUID controller_class{};
  EXPECT_EQ(component->getControllerClassId(controller_class), vst3::kResultFalse);
  // The I/O mode is the one setting accepted this early; activating, saving and setting up must
  // all be refused until initialize has run.
  EXPECT_EQ(component->setIoMode(vst3::IoModes::kSimple), vst3::kResultOk);
  EXPECT_NE(component->setActive(1), vst3::kResultOk);
  vst3_hosting::MemoryStream stream;
  EXPECT_NE(component->getState(&stream), vst3::kResultOk);
  // The stream lives on the stack and its creator's reference is the only one expected. A refused
  // getState that kept a reference would be left pointing at a dead object when the test returns.
  EXPECT_EQ(stream.references(), 1u);
  const auto processor = query<vst3::IAudioProcessor>(component.get());
  ASSERT_TRUE(processor);
  // An ordinary real-time setup with a sound rate and block size, so the refusal can only come
  // from the missing initialize.
  vst3::ProcessSetup setup{vst3::ProcessModes::kRealtime, vst3::SymbolicSampleSizes::kSample32, 512,
                           48000.0};
  EXPECT_NE(processor->setupProcessing(setup), vst3::kResultOk);
}

TEST(Vst3Buses, StereoInAndOutAndOneNoteInputOfSixteenChannels) {
  Vst3Session s;
  ASSERT_TRUE(s.plugin.created());
  vst3::IComponent* c = s.plugin.component();
  EXPECT_EQ(c->getBusCount(vst3::MediaTypes::kAudio, vst3::BusDirections::kInput), 1);
  EXPECT_EQ(c->getBusCount(vst3::MediaTypes::kAudio, vst3::BusDirections::kOutput), 1);
  EXPECT_EQ(c->getBusCount(vst3::MediaTypes::kEvent, vst3::BusDirections::kInput), 1);
  EXPECT_EQ(c->getBusCount(vst3::MediaTypes::kEvent, vst3::BusDirections::kOutput), 0);

  // For a row whose bus does not exist, the channel count and the name are placeholders that are
  // not compared.
  struct Row {
    const char* name;
    vst3::MediaType type;
    vst3::BusDirection direction;
    vst3::int32 index;
    bool exists;
    vst3::int32 channels;
    const char* bus_name;
  };
  constexpr vst3::MediaType kAudio = vst3::MediaTypes::kAudio;
  constexpr vst3::MediaType kEvent = vst3::MediaTypes::kEvent;
  constexpr vst3::BusDirection kIn = vst3::BusDirections::kInput;
  constexpr vst3::BusDirection kOut = vst3::BusDirections::kOutput;
  const std::array<Row, 9> rows = {{
      {"audio input", kAudio, kIn, 0, true, 2, "Input"},
      {"audio output", kAudio, kOut, 0, true, 2, "Output"},
      {"event input", kEvent, kIn, 0, true, 16, "Note Input"},
      {"event output", kEvent, kOut, 0, false, 0, ""},
      {"a second audio input", kAudio, kIn, 1, false, 0, ""},
      {"audio output -1", kAudio, kOut, -1, false, 0, ""},
      {"a second event input", kEvent, kIn, 1, false, 0, ""},
      {"a media type that is neither", 2, kIn, 0, false, 0, ""},
      {"a direction that is neither", kAudio, 2, 0, false, 0, ""},
  }};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vst3::BusInfo info{};
    const vst3::tresult result = c->getBusInfo(row.type, row.direction, row.index, info);
    if (!row.exists) {
      EXPECT_NE(result, vst3::kResultOk);
      // Activation must apply the same bounds as getBusInfo, so every bus that cannot be described
      // cannot be switched on either.
      EXPECT_NE(c->activateBus(row.type, row.direction, row.index, 1), vst3::kResultOk);
      continue;
    }
    ASSERT_EQ(result, vst3::kResultOk);
    EXPECT_EQ(info.mediaType, row.type);
    EXPECT_EQ(info.direction, row.direction);
    EXPECT_EQ(info.channelCount, row.channels);
    EXPECT_EQ(utf8(info.name), row.bus_name);
    EXPECT_EQ(info.busType, vst3::BusTypes::kMain);
    EXPECT_EQ(info.flags, vst3::BusInfo::kDefaultActive);
    // Hosts compare repeated answers byte for byte.
    vst3::BusInfo again;
    // The first struct started as zeros and this one starts as 0xA5 in every byte. A byte the
    // plug-in leaves unwritten, such as padding or the tail of the name after its terminator,
    // would read 0x00 in one and 0xA5 in the other and fail the memcmp.
    std::memset(&again, 0xA5, sizeof(again));
    ASSERT_EQ(c->getBusInfo(row.type, row.direction, row.index, again), vst3::kResultOk);
    EXPECT_EQ(std::memcmp(&info, &again, sizeof(info)), 0);
    // Off first, then on, so each bus is left active as it was described.
    for (const vst3::TBool state : {0, 1}) {
      EXPECT_EQ(c->activateBus(row.type, row.direction, row.index, state), vst3::kResultOk);
    }
  }
}

// Each row asks from where the previous row left off, so a refusal must also move the buses to
// the nearest configuration it names; the buses' channel counts always follow.
TEST(Vst3Buses, TakesStereoAndMonoAndNamesTheNearestForAnythingElse) {
  using vst3::SpeakerArr::kMono;
  using vst3::SpeakerArr::kStereo;
  // Six speaker bits, hence six channels: a layout the plug-in has to turn down.
  constexpr vst3::SpeakerArrangement k51 = 0x3F;
  struct Row {
    const char* name;
    std::vector<vst3::SpeakerArrangement> inputs;
    std::vector<vst3::SpeakerArrangement> outputs;
    vst3::tresult result;
    vst3::SpeakerArrangement chosen;  // both sides
  };
  // With one bus a side, a refused pair settles on the output's arrangement if that is mono or
  // stereo: stereo to mono ends mono, mono to stereo ends stereo. A 5.1 output, empty arrangements
  // or a wrong number of buses end in stereo, even for two mono outputs. The order of rows
  // matters: "mono again" puts the buses in mono so that "stereo to 5.1" has to move them.
  const std::array<Row, 12> rows = {{
      {"mono to mono", {kMono}, {kMono}, vst3::kResultTrue, kMono},
      {"stereo to stereo", {kStereo}, {kStereo}, vst3::kResultTrue, kStereo},
      {"mono as the left speaker alone",
       {vst3::kSpeakerL},
       {vst3::kSpeakerL},
       vst3::kResultTrue,
       kMono},
      {"5.1 to 5.1", {k51}, {k51}, vst3::kResultFalse, kStereo},
      {"mono again", {kMono}, {kMono}, vst3::kResultTrue, kMono},
      {"stereo to 5.1", {kStereo}, {k51}, vst3::kResultFalse, kStereo},
      {"stereo to mono", {kStereo}, {kMono}, vst3::kResultFalse, kMono},
      {"mono to stereo", {kMono}, {kStereo}, vst3::kResultFalse, kStereo},
      {"two stereo inputs", {kStereo, kStereo}, {kStereo}, vst3::kResultFalse, kStereo},
      {"two mono outputs", {kMono}, {kMono, kMono}, vst3::kResultFalse, kStereo},
      {"no buses", {}, {}, vst3::kResultFalse, kStereo},
      {"empty arrangements",
       {vst3::SpeakerArr::kEmpty},
       {vst3::SpeakerArr::kEmpty},
       vst3::kResultFalse,
       kStereo},
  }};
  Vst3Session s;
  ASSERT_TRUE(s.plugin.created());
  vst3::IAudioProcessor* p = s.plugin.processor();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // setBusArrangements takes pointers to non-const arrangements and the table is const, so each
    // row is copied first.
    std::vector<vst3::SpeakerArrangement> in = row.inputs;
    std::vector<vst3::SpeakerArrangement> out = row.outputs;
    EXPECT_EQ(p->setBusArrangements(in.data(), static_cast<vst3::int32>(in.size()), out.data(),
                                    static_cast<vst3::int32>(out.size())),
              row.result);
    for (const vst3::BusDirection direction :
         {vst3::BusDirections::kInput, vst3::BusDirections::kOutput}) {
      // A value no row expects, so an answer that reports success without writing the arrangement
      // fails the comparison.
      vst3::SpeakerArrangement arrangement = 0xDEAD;
      ASSERT_EQ(p->getBusArrangement(direction, 0, arrangement), vst3::kResultOk);
      EXPECT_EQ(arrangement, row.chosen);
      vst3::BusInfo info{};
      ASSERT_EQ(s.plugin.component()->getBusInfo(vst3::MediaTypes::kAudio, direction, 0, info),
                vst3::kResultOk);
      // An arrangement is a mask with one bit per speaker, so the bits set give the channel count:
      // stereo is left and right, 2, and mono is a single bit, 1.
      EXPECT_EQ(info.channelCount, std::popcount(row.chosen));
    }
  }
  vst3::SpeakerArrangement none = 0;
  EXPECT_NE(p->getBusArrangement(vst3::BusDirections::kOutput, 1, none), vst3::kResultOk);
  // The counts claim one arrangement on each side while the pointers are null, so the pointers
  // have to be checked before anything is read through them.
  EXPECT_NE(p->setBusArrangements(nullptr, 1, nullptr, 1), vst3::kResultTrue);

  // Active, the buses stay as they are.
  ASSERT_TRUE(s.start(48000, 512, 2));
  // Mono to mono is accepted in the first row, so the refusal here comes from the active state
  // alone. The stereo arrangement read back afterwards shows that, unlike a refusal while
  // inactive, this one moves nothing.
  vst3::SpeakerArrangement mono = kMono;
  vst3::SpeakerArrangement mono_out = kMono;
  EXPECT_EQ(p->setBusArrangements(&mono, 1, &mono_out, 1), vst3::kResultFalse);
  vst3::SpeakerArrangement arrangement = 0;
  ASSERT_EQ(p->getBusArrangement(vst3::BusDirections::kOutput, 0, arrangement), vst3::kResultOk);
  EXPECT_EQ(arrangement, kStereo);
  EXPECT_EQ(s.plugin.errors(), std::vector<std::string>{});
}

// Only single precision: hosts convert doubles themselves when a plug-in refuses them.
TEST(Vst3SampleSize, ThirtyTwoBitsOnly) {
  Vst3Session s;
  ASSERT_TRUE(s.plugin.created());
  vst3::IAudioProcessor* p = s.plugin.processor();
  EXPECT_EQ(p->canProcessSampleSize(vst3::SymbolicSampleSizes::kSample32), vst3::kResultTrue);
  EXPECT_EQ(p->canProcessSampleSize(vst3::SymbolicSampleSizes::kSample64), vst3::kResultFalse);
  // One past the two defined sizes: the answer must come from matching the 32-bit value, not from
  // ruling out the 64-bit one.
  EXPECT_EQ(p->canProcessSampleSize(2), vst3::kResultFalse);

  struct Row {
    const char* name;
    vst3::ProcessSetup setup;
  };
  // Each row spoils one field of a setup that is otherwise 512 frames of 32-bit samples at 48000;
  // the literal 0 in the second place is kSample32. Not-a-number needs its own row because every
  // ordered comparison with it is false, so a check such as rate <= 0 would let it pass, and
  // infinity passes that check too.
  const std::array<Row, 7> refused = {{
      {"64-bit samples",
       {vst3::ProcessModes::kRealtime, vst3::SymbolicSampleSizes::kSample64, 512, 48000.0}},
      {"no block size", {vst3::ProcessModes::kRealtime, 0, 0, 48000.0}},
      {"a negative block size", {vst3::ProcessModes::kRealtime, 0, -512, 48000.0}},
      {"no rate", {vst3::ProcessModes::kRealtime, 0, 512, 0.0}},
      {"a negative rate", {vst3::ProcessModes::kRealtime, 0, 512, -48000.0}},
      {"a rate not a number",
       {vst3::ProcessModes::kRealtime, 0, 512, std::numeric_limits<double>::quiet_NaN()}},
      {"an infinite rate",
       {vst3::ProcessModes::kRealtime, 0, 512, std::numeric_limits<double>::infinity()}},
  }};
  for (const Row& row : refused) {
    SCOPED_TRACE(row.name);
    vst3::ProcessSetup setup = row.setup;
    EXPECT_NE(p->setupProcessing(setup), vst3::kResultOk);
    EXPECT_EQ(p->getLatencySamples(), 0u) << "nothing was set up";
  }

  // A 64-bit block sent anyway to an instance set up for 32 is refused and writes nothing.
  ASSERT_TRUE(s.start(48000, 64));
  std::vector<double> left(64, 0.25), right(64, 0.25);
  std::array<double*, 2> channels = {left.data(), right.data()};
  vst3::AudioBusBuffers in{};
  in.numChannels = 2;
  in.channelBuffers64 = channels.data();
  // Copying the struct copies the channel pointer, so input and output share the same two buffers.
  // Any sample written by the refused call would therefore show as a departure from 0.25.
  vst3::AudioBusBuffers out = in;
  vst3::ProcessData data = process_data(64, &in, &out);
  data.symbolicSampleSize = vst3::SymbolicSampleSizes::kSample64;
  // Starts as success, so the expectation below fails unless process itself has stored an error
  // here.
  vst3::tresult result = vst3::kResultOk;
  s.plugin.audio().run([&] { result = p->process(data); });
  EXPECT_NE(result, vst3::kResultOk);
  EXPECT_EQ(left, std::vector<double>(64, 0.25));
  EXPECT_EQ(s.plugin.errors(), std::vector<std::string>{});
}

// A host calling out of order gets an error, or, where hosts are known to repeat a call, the same
// answer again with nothing rebuilt or lost; never a crash. Each row starts from a fresh,
// initialised instance and ends by processing normally again where it can.
TEST(Vst3Lifecycle, CallsOutOfOrderAreRefusedOrHarmless) {
  using Steps = std::function<void(Vst3Session&)>;
  // Sends one stereo block of 64 frames on the session's audio thread and returns the plug-in's
  // own answer. The length matches the block size given by the setup helper and by the rows' start
  // calls, so a refusal is about the state of the instance and not the size of the block.
  const auto block_result = [](Vst3Session& s) {
    AudioBlock block(2, 64, false);
    std::fill_n(block.input(0), 64, 0.25f);
    std::fill_n(block.input(1), 64, 0.25f);
    vst3::AudioBusBuffers in{2, 0, {block.input_buffer()->data32}};
    vst3::AudioBusBuffers out{2, 0, {block.output_buffer()->data32}};
    vst3::ProcessData data = process_data(64, &in, &out);
    vst3::tresult result = vst3::kResultOk;
    s.plugin.audio().run([&] { result = s.plugin.processor()->process(data); });
    return result;
  };
  // Calls setupProcessing alone, without the activation that s.start adds, so a row can stop
  // between the two steps. The struct is a named local because the call takes it by non-const
  // reference.
  const auto setup = [](Vst3Session& s, double rate) {
    vst3::ProcessSetup wanted{vst3::ProcessModes::kRealtime, vst3::SymbolicSampleSizes::kSample32,
                              64, rate};
    return s.plugin.processor()->setupProcessing(wanted);
  };
  struct Row {
    const char* name;
    Steps steps;
  };
  // The lambdas capture the two helpers by reference, so the table must not outlive them. What a
  // row expects to succeed it checks with ASSERT when later steps depend on it, and with EXPECT
  // otherwise.
  const std::array<Row, 9> rows = {{
      {"process before setupProcessing",
       [&](Vst3Session& s) { EXPECT_NE(block_result(s), vst3::kResultOk); }},
      {"process after setupProcessing, before setActive",
       [&](Vst3Session& s) {
         // A valid setup comes first, so that the missing setActive is the only thing left to
         // refuse.
         ASSERT_EQ(setup(s, 48000), vst3::kResultOk);
         EXPECT_NE(block_result(s), vst3::kResultOk);
       }},
      {"setProcessing(true) before setActive",
       [&](Vst3Session& s) {
         ASSERT_EQ(setup(s, 48000), vst3::kResultOk);
         EXPECT_NE(s.plugin.processor()->setProcessing(1), vst3::kResultOk);
       }},
      {"setupProcessing while active",
       [&](Vst3Session& s) {
         ASSERT_TRUE(s.start(48000, 64));
         // The latency is read before the refused call and compared after it. The attempted rate
         // differs from the running one, 96000 against 48000, and the block that follows shows the
         // instance still runs on its first setup.
         const vst3::uint32 latency = s.plugin.processor()->getLatencySamples();
         EXPECT_NE(setup(s, 96000), vst3::kResultOk);
         EXPECT_EQ(s.plugin.processor()->getLatencySamples(), latency);
         EXPECT_EQ(block_result(s), vst3::kResultOk);
       }},
      {"setActive(true) twice",
       [&](Vst3Session& s) {
         ASSERT_TRUE(s.start(48000, 64));
         // Repeating the call has to succeed without stopping anything: the next block is accepted
         // with no further setup or setProcessing.
         EXPECT_EQ(s.plugin.component()->setActive(1), vst3::kResultOk);
         EXPECT_EQ(block_result(s), vst3::kResultOk);
       }},
      {"process after setActive(false)",
       [&](Vst3Session& s) {
         ASSERT_TRUE(s.start(48000, 64));
         s.plugin.stop();
         EXPECT_NE(block_result(s), vst3::kResultOk);
       }},
      {"initialize twice keeps the values",
       [&](Vst3Session& s) {
         // The value is set before the state is saved, so both the single parameter and the whole
         // saved state can show a reset caused by the repeated initialize.
         ASSERT_TRUE(s.plugin.set(id_of("depth"), 0.75));
         const auto before = s.plugin.save();
         // Component and controller are one object, and a host that treats them as two halves
         // initialises each. Both calls therefore reach the same instance, which is already
         // initialised.
         EXPECT_EQ(s.plugin.component()->initialize(s.plugin.context()), vst3::kResultOk);
         EXPECT_EQ(s.plugin.controller()->initialize(s.plugin.context()), vst3::kResultOk);
         EXPECT_EQ(s.plugin.value(id_of("depth")), 0.75);
         EXPECT_EQ(s.plugin.save(), before);
         ASSERT_TRUE(s.start(48000, 64));
       }},
      {"terminate twice, then initialize again",
       [&](Vst3Session& s) {
         ASSERT_TRUE(s.start(48000, 64));
         // The first terminate arrives while the instance is still active and processing, with no
         // stop before it, so it has to wind that down itself. The second finds nothing left to do
         // and must still report success.
         EXPECT_EQ(s.plugin.component()->terminate(), vst3::kResultOk);
         EXPECT_EQ(s.plugin.component()->terminate(), vst3::kResultOk);
         EXPECT_NE(block_result(s), vst3::kResultOk);
         EXPECT_NE(setup(s, 48000), vst3::kResultOk);
         // Coming back takes the whole sequence again, in this order: initialize, the component
         // handler, setup, then setActive. The two refusals above show that neither the old setup
         // nor the old activation survives terminate.
         ASSERT_EQ(s.plugin.component()->initialize(s.plugin.context()), vst3::kResultOk);
         ASSERT_EQ(s.plugin.controller()->setComponentHandler(&s.plugin.handler()),
                   vst3::kResultOk);
         ASSERT_EQ(setup(s, 48000), vst3::kResultOk);
         ASSERT_EQ(s.plugin.component()->setActive(1), vst3::kResultOk);
         // The block is accepted after setActive alone: setProcessing has not been called since
         // the second initialize.
         EXPECT_EQ(block_result(s), vst3::kResultOk);
         EXPECT_EQ(s.plugin.component()->setActive(0), vst3::kResultOk);
       }},
      {"setProcessing(false) and (true) back to back without process",
       [&](Vst3Session& s) {
         ASSERT_TRUE(s.start(48000, 64));
         // setProcessing is called on the audio thread, like process. The second true repeats the
         // state already in force and must be accepted as well.
         s.plugin.audio().run([&] {
           EXPECT_EQ(s.plugin.processor()->setProcessing(0), vst3::kResultOk);
           EXPECT_EQ(s.plugin.processor()->setProcessing(1), vst3::kResultOk);
           EXPECT_EQ(s.plugin.processor()->setProcessing(1), vst3::kResultOk);
         });
         EXPECT_EQ(block_result(s), vst3::kResultOk);
       }},
  }};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Vst3Session s;
    ASSERT_TRUE(s.plugin.created());
    // A failed ASSERT inside a row returns only from that row's lambda. The loop goes on, so the
    // error check below and the remaining rows still run, each with a session of its own.
    row.steps(s);
    EXPECT_EQ(s.plugin.errors(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace tessork_test
