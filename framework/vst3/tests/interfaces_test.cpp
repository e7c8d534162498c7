// Our VST3 declarations against the published ABI: the byte order of ids on both systems and their
// text form, the result codes of this system, and every method's vtable slot. Struct sizes and
// offsets are static_asserts in the headers themselves.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "framework/vst3/interfaces/audio_processor.h"
#include "framework/vst3/interfaces/base.h"
#include "framework/vst3/interfaces/component.h"
#include "framework/vst3/interfaces/edit_controller.h"
#include "framework/vst3/interfaces/events.h"
#include "framework/vst3/interfaces/host_application.h"
#include "framework/vst3/interfaces/parameter_changes.h"
#include "framework/vst3/interfaces/plug_view.h"
#include "framework/vst3/interfaces/plugin_factory.h"
#include "framework/vst3/interfaces/stream.h"

namespace vst3 {
namespace {

// IComponent's id, E831FF31 F2D54301 928EBBEE 25697802, as each system lays it out.
struct OrderCase {
  const char* name;
  // Passed to make_uid_for, uid_words and uid_string_for, so both layouts are checked on whichever
  // system runs the test.
  ByteOrder order;
  std::array<std::uint8_t, 16> bytes;
};
// Com order reverses the bytes inside the first word and inside each half of the second: E831FF31
// is stored as 31 FF 31 E8, and F2D54301 as D5 F2 01 43. The last two words are stored high byte
// first in both rows, so only the first eight bytes tell the orders apart. A test below picks its
// row by index, so the Com row must stay first.
constexpr std::array kOrderCases{
    OrderCase{"com (Windows)",
              ByteOrder::Com,
              {0x31, 0xFF, 0x31, 0xE8, 0xD5, 0xF2, 0x01, 0x43, 0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69,
               0x78, 0x02}},
    OrderCase{"big (Linux)",
              ByteOrder::Big,
              {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01, 0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69,
               0x78, 0x02}},
};

// Compares raw memory, so a wrong layout fails even if the id would read back right through
// uid_words.
bool same_bytes(const Uid& uid, const std::array<std::uint8_t, 16>& bytes) {
  return std::memcmp(uid.data(), bytes.data(), 16) == 0;
}

TEST(Vst3Uid, LaysOutTheFourWordsInEitherByteOrder) {
  for (const OrderCase& row : kOrderCases) {
    SCOPED_TRACE(row.name);
    const Uid uid = make_uid_for(row.order, 0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
    EXPECT_TRUE(same_bytes(uid, row.bytes));
    // Reading the bytes back in the same order must give the four words again, which catches a
    // reader and a writer that disagree. The byte check above is needed too: a pair that shared
    // one mistake would still round-trip.
    EXPECT_EQ(uid_words(row.order, uid.data()),
              (std::array<uint32, 4>{0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802}));
  }
}

// Checks the order picked at compile time, where the test above names it: make_uid and the iid
// constants take no order, so the platform decides.
TEST(Vst3Uid, IdsUseThisSystemsByteOrder) {
#ifdef _WIN32
  const OrderCase& expected = kOrderCases[0];
#else
  const OrderCase& expected = kOrderCases[1];
#endif
  // A typo in IComponent's own words fails just this line, while a wrong default order fails the
  // next one too.
  EXPECT_TRUE(same_bytes(IComponent::iid, expected.bytes));
  EXPECT_TRUE(same_bytes(make_uid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802), expected.bytes));
}

// The text form is l1 l2 l3 l4 in upper-case hex, whatever the bytes' order: projects and presets
// move between systems by it.
TEST(Vst3Uid, TextFormIsTheSameOnBothSystems) {
  struct TextCase {
    const char* name;
    std::array<uint32, 4> words;
    // 32 hex digits, eight for each word, with no dashes or braces.
    std::string_view text;
  };
  // The second and third rows hold words with leading zeros, which a conversion that doesn't pad
  // each word to eight digits would shorten: 0x0007B650 must print as 0007B650, not 7B650.
  constexpr std::array kCases{
      TextCase{"IComponent",
               {0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802},
               "E831FF31F2D54301928EBBEE25697802"},
      TextCase{"leading zeros (IPluginFactory2)",
               {0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB},
               "0007B650F24B4C0BA464EDB9F00B2ABB"},
      TextCase{"mostly zero (FUnknown)",
               {0x00000000, 0x00000000, 0xC0000000, 0x00000046},
               "0000000000000000C000000000000046"},
  };
  for (const TextCase& row : kCases) {
    // Each id is laid out and printed in the same order, so the two byte layouts differ but the
    // text must not.
    for (const OrderCase& order : kOrderCases) {
      SCOPED_TRACE(std::string(row.name) + ", " + order.name);
      const auto [l1, l2, l3, l4] = row.words;
      EXPECT_EQ(uid_string_for(order.order, make_uid_for(order.order, l1, l2, l3, l4).data()),
                row.text);
    }
    SCOPED_TRACE(row.name);
    const auto [l1, l2, l3, l4] = row.words;
    // The versions without an order argument must agree with the explicit ones, whichever order
    // this system uses.
    EXPECT_EQ(uid_string(make_uid(l1, l2, l3, l4)), row.text);
  }
}

// FUnknown's id starts with a NUL byte, so a C-string comparison would call it equal to any id
// that does.
TEST(Vst3Uid, EqualityComparesAllSixteenBytes) {
  Uid changed = FUnknown::iid;
  // The last byte is 0x46 in either order, since the fourth word is stored high byte first in
  // both; 0x47 makes a difference that a comparison stopping early would miss.
  changed.bytes[15] = 0x47;
  EXPECT_TRUE(uid_equal(FUnknown::iid.data(), FUnknown::iid));
  EXPECT_FALSE(uid_equal(FUnknown::iid.data(), changed));
  changed = FUnknown::iid;
  changed.bytes[0] = 0x01;
  // The second id is passed as a raw pointer here and as a Uid above, so both ways of calling
  // uid_equal are covered.
  EXPECT_FALSE(uid_equal(FUnknown::iid.data(), changed.data()));
}

// queryInterface tells interfaces apart by id alone, so an id pasted twice would make an object
// hand out a pointer of the wrong type.
TEST(Vst3Uid, EveryInterfaceHasItsOwnId) {
  struct Named {
    const char* name;
    Uid iid;
  };
  const std::array kIds{
      Named{"FUnknown", FUnknown::iid},
      Named{"IPluginBase", IPluginBase::iid},
      Named{"IPluginFactory", IPluginFactory::iid},
      Named{"IPluginFactory2", IPluginFactory2::iid},
      Named{"IPluginFactory3", IPluginFactory3::iid},
      Named{"IBStream", IBStream::iid},
      Named{"ISizeableStream", ISizeableStream::iid},
      Named{"IComponent", IComponent::iid},
      Named{"IAudioProcessor", IAudioProcessor::iid},
      Named{"IProcessContextRequirements", IProcessContextRequirements::iid},
      Named{"IParameterChanges", IParameterChanges::iid},
      Named{"IParamValueQueue", IParamValueQueue::iid},
      Named{"IEventList", IEventList::iid},
      Named{"IEditController", IEditController::iid},
      Named{"IEditController2", IEditController2::iid},
      Named{"IComponentHandler", IComponentHandler::iid},
      Named{"IComponentHandler2", IComponentHandler2::iid},
      Named{"IHostApplication", IHostApplication::iid},
      Named{"IPlugInterfaceSupport", IPlugInterfaceSupport::iid},
      Named{"IPlugView", IPlugView::iid},
      Named{"IPlugFrame", IPlugFrame::iid},
      Named{"IPlugViewContentScaleSupport", IPlugViewContentScaleSupport::iid},
      Named{"IRunLoop", linux_ui::IRunLoop::iid},
      Named{"IEventHandler", linux_ui::IEventHandler::iid},
      Named{"ITimerHandler", linux_ui::ITimerHandler::iid},
  };
  for (std::size_t i = 0; i < kIds.size(); ++i) {
    // Starting at i + 1 skips comparing an id with itself and takes each pair once: 25 ids give
    // 300 comparisons.
    for (std::size_t j = i + 1; j < kIds.size(); ++j) {
      EXPECT_NE(kIds[i].iid, kIds[j].iid) << kIds[i].name << " and " << kIds[j].name;
    }
  }
}

// --- results
// ---------------------------------------------------------------------------------------

TEST(Vst3Result, CodesAreThisSystemsOwn) {
  // kResultOk and kResultTrue share the value 0, so a caller can't tell them apart. kResultFalse
  // is not a failure in the COM sense: its top bit is clear.
  struct ResultCase {
    const char* name;
    tresult value;
    // Unsigned, because the failure codes have the top bit set and would not fit a positive 32-bit
    // signed value.
    std::uint32_t windows;  // the COM HRESULT
    // Small numbers, with kNoInterface the one negative value; code that tests for failure by sign
    // would miss the others here.
    std::int32_t elsewhere;
  };
  constexpr std::array kCases{
      ResultCase{"kResultOk", kResultOk, 0x00000000, 0},
      ResultCase{"kResultTrue", kResultTrue, 0x00000000, 0},
      ResultCase{"kResultFalse", kResultFalse, 0x00000001, 1},
      ResultCase{"kNoInterface", kNoInterface, 0x80004002, -1},
      ResultCase{"kInvalidArgument", kInvalidArgument, 0x80070057, 2},
      ResultCase{"kNotImplemented", kNotImplemented, 0x80004001, 3},
      ResultCase{"kInternalError", kInternalError, 0x80004005, 4},
      ResultCase{"kNotInitialized", kNotInitialized, 0x8000FFFF, 5},
      ResultCase{"kOutOfMemory", kOutOfMemory, 0x8007000E, 6},
  };
  for (const ResultCase& row : kCases) {
    SCOPED_TRACE(row.name);
#ifdef _WIN32
    EXPECT_EQ(static_cast<std::uint32_t>(row.value), row.windows);
#else
    EXPECT_EQ(row.value, row.elsewhere);
#endif
  }
}

// --- vtable slots
// ----------------------------------------------------------------------------------

#if defined(__GNUC__) && defined(__x86_64__)
// With the Itanium C++ ABI (gcc and clang, on Linux and with mingw-w64) a pointer to a virtual
// member function holds 1 + the method's byte offset in the vtable.
template <typename Member>
std::ptrdiff_t slot_of(Member member) {
  // Such a pointer is two words, the function word and an adjustment of `this`; the copy below
  // relies on that size.
  static_assert(sizeof(Member) == 2 * sizeof(std::uintptr_t));
  std::uintptr_t words[2];
  // Copied, as C++ has no cast from a member pointer to an integer. Only the first word is used.
  std::memcpy(words, &member, sizeof(words));
  // Vtable offsets are multiples of 8, so adding 1 leaves the low bit set, while a function's
  // address is even. -1 matches no expected slot, so a method that lost its virtual fails the
  // test.
  if ((words[0] & 1) == 0) return -1;  // not virtual
  // Slot 5 lies at byte 40, so the word holds 41 and (41 - 1) / 8 gives 5.
  return static_cast<std::ptrdiff_t>((words[0] - 1) / sizeof(void*));
}

struct SlotCase {
  const char* name;
  std::ptrdiff_t slot;
  std::ptrdiff_t expected;
};
// clang-format off
#define SLOT(Interface, method, expected) \
  SlotCase{#Interface "::" #method, slot_of(&Interface::method), expected}
// clang-format on

TEST(Vst3Vtable, EveryMethodSitsInItsSlot) {
  using linux_ui::IEventHandler;
  using linux_ui::IRunLoop;
  using linux_ui::ITimerHandler;
  // FUnknown takes slots 0 to 2, so an interface derived straight from it starts at 3. IComponent
  // and IEditController also inherit initialize and terminate at 3 and 4, which is why their own
  // first method is at 5. IPluginFactory2 and IPluginFactory3 likewise continue the numbering of
  // the one before. A method inserted, removed or reordered moves those after it, and a host would
  // then call the wrong function.
  const std::array kCases{
      SLOT(FUnknown, queryInterface, 0),
      SLOT(FUnknown, addRef, 1),
      SLOT(FUnknown, release, 2),

      SLOT(IPluginBase, initialize, 3),
      SLOT(IPluginBase, terminate, 4),

      SLOT(IPluginFactory, getFactoryInfo, 3),
      SLOT(IPluginFactory, countClasses, 4),
      SLOT(IPluginFactory, getClassInfo, 5),
      SLOT(IPluginFactory, createInstance, 6),
      SLOT(IPluginFactory2, getClassInfo2, 7),
      SLOT(IPluginFactory3, getClassInfoUnicode, 8),
      SLOT(IPluginFactory3, setHostContext, 9),

      SLOT(IComponent, initialize, 3),
      SLOT(IComponent, getControllerClassId, 5),
      SLOT(IComponent, setIoMode, 6),
      SLOT(IComponent, getBusCount, 7),
      SLOT(IComponent, getBusInfo, 8),
      SLOT(IComponent, getRoutingInfo, 9),
      SLOT(IComponent, activateBus, 10),
      SLOT(IComponent, setActive, 11),
      SLOT(IComponent, setState, 12),
      SLOT(IComponent, getState, 13),

      SLOT(IAudioProcessor, setBusArrangements, 3),
      SLOT(IAudioProcessor, getBusArrangement, 4),
      SLOT(IAudioProcessor, canProcessSampleSize, 5),
      SLOT(IAudioProcessor, getLatencySamples, 6),
      SLOT(IAudioProcessor, setupProcessing, 7),
      SLOT(IAudioProcessor, setProcessing, 8),
      SLOT(IAudioProcessor, process, 9),
      SLOT(IAudioProcessor, getTailSamples, 10),
      SLOT(IProcessContextRequirements, getProcessContextRequirements, 3),

      SLOT(IEditController, terminate, 4),
      SLOT(IEditController, setComponentState, 5),
      SLOT(IEditController, setControllerState, 6),
      SLOT(IEditController, getControllerState, 7),
      SLOT(IEditController, getParameterCount, 8),
      SLOT(IEditController, getParameterInfo, 9),
      SLOT(IEditController, getParamStringByValue, 10),
      SLOT(IEditController, getParamValueByString, 11),
      SLOT(IEditController, normalizedParamToPlain, 12),
      SLOT(IEditController, plainParamToNormalized, 13),
      SLOT(IEditController, getParamNormalized, 14),
      SLOT(IEditController, setParamNormalized, 15),
      SLOT(IEditController, setComponentHandler, 16),
      SLOT(IEditController, createView, 17),
      SLOT(IEditController2, setKnobMode, 3),
      SLOT(IEditController2, openHelp, 4),
      SLOT(IEditController2, openAboutBox, 5),

      SLOT(IComponentHandler, beginEdit, 3),
      SLOT(IComponentHandler, performEdit, 4),
      SLOT(IComponentHandler, endEdit, 5),
      SLOT(IComponentHandler, restartComponent, 6),
      SLOT(IComponentHandler2, setDirty, 3),
      SLOT(IComponentHandler2, requestOpenEditor, 4),
      SLOT(IComponentHandler2, startGroupEdit, 5),
      SLOT(IComponentHandler2, finishGroupEdit, 6),

      SLOT(IHostApplication, getName, 3),
      SLOT(IHostApplication, createInstance, 4),
      SLOT(IPlugInterfaceSupport, isPlugInterfaceSupported, 3),

      SLOT(IBStream, read, 3),
      SLOT(IBStream, write, 4),
      SLOT(IBStream, seek, 5),
      SLOT(IBStream, tell, 6),
      SLOT(ISizeableStream, getStreamSize, 3),
      SLOT(ISizeableStream, setStreamSize, 4),

      SLOT(IParameterChanges, getParameterCount, 3),
      SLOT(IParameterChanges, getParameterData, 4),
      SLOT(IParameterChanges, addParameterData, 5),
      SLOT(IParamValueQueue, getParameterId, 3),
      SLOT(IParamValueQueue, getPointCount, 4),
      SLOT(IParamValueQueue, getPoint, 5),
      SLOT(IParamValueQueue, addPoint, 6),
      SLOT(IEventList, getEventCount, 3),
      SLOT(IEventList, getEvent, 4),
      SLOT(IEventList, addEvent, 5),

      SLOT(IPlugView, isPlatformTypeSupported, 3),
      SLOT(IPlugView, attached, 4),
      SLOT(IPlugView, removed, 5),
      SLOT(IPlugView, onWheel, 6),
      SLOT(IPlugView, onKeyDown, 7),
      SLOT(IPlugView, onKeyUp, 8),
      SLOT(IPlugView, getSize, 9),
      SLOT(IPlugView, onSize, 10),
      SLOT(IPlugView, onFocus, 11),
      SLOT(IPlugView, setFrame, 12),
      SLOT(IPlugView, canResize, 13),
      SLOT(IPlugView, checkSizeConstraint, 14),
      SLOT(IPlugFrame, resizeView, 3),
      SLOT(IPlugViewContentScaleSupport, setContentScaleFactor, 3),
      SLOT(IRunLoop, registerEventHandler, 3),
      SLOT(IRunLoop, unregisterEventHandler, 4),
      SLOT(IRunLoop, registerTimer, 5),
      SLOT(IRunLoop, unregisterTimer, 6),
      SLOT(IEventHandler, onFDIsSet, 3),
      SLOT(ITimerHandler, onTimer, 3),
  };
  for (const SlotCase& row : kCases) {
    EXPECT_EQ(row.slot, row.expected) << row.name;
  }
}
#undef SLOT
#endif

}  // namespace
}  // namespace vst3
