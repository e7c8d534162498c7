// The host context and the recording component handler: the name as String128, the interfaces
// the host says it supports, and every handler call kept in order with its thread.
#include "framework/vst3_host/host_context.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "framework/vst3/interfaces/audio_processor.h"
#include "framework/vst3/interfaces/plug_view.h"
#include "framework/vst3_host/com_ptr.h"

namespace vst3_hosting {
namespace {

// A String128 holds 128 UTF-16 units with the terminator among them, so at most 127 units of a
// name survive. A name of 200 comes back as its first 127.
TEST(HostApplication, GivesItsNameCutToAString128) {
  struct Row {
    const char* name;
    std::u16string given;
    std::u16string seen;
  };
  const std::u16string long_name(200, u'x');
  const Row rows[]{
      Row{"default", u"test host", u"test host"},
      Row{"empty", u"", u""},
      Row{"too long", long_name, long_name.substr(0, 127)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HostApplication host(row.given);
    vst3::String128 name;
    // The array starts full of question marks, so a getName that wrote nothing, or left out the
    // terminator after an empty name, could not pass by finding zeros already there.
    std::fill(std::begin(name), std::end(name), u'?');
    ASSERT_EQ(host.getName(name), vst3::kResultOk);
    // The conversion reads up to the first zero, so this checks the terminator as well as the
    // text.
    EXPECT_EQ(std::u16string(name), row.seen);
  }
}

TEST(HostApplication, SaysWhichPlugInInterfacesItSupports) {
  HostApplication host;
  const ComPtr<vst3::IPlugInterfaceSupport> support =
      query<vst3::IPlugInterfaceSupport>(static_cast<vst3::IHostApplication*>(&host));
  ASSERT_TRUE(support);
  EXPECT_EQ(support->isPlugInterfaceSupported(vst3::IAudioProcessor::iid.data()),
            vst3::kResultTrue);
  EXPECT_EQ(support->isPlugInterfaceSupported(vst3::IPlugView::iid.data()), vst3::kResultFalse);
  // Starts as a non-null pointer, so the null check below proves that a refused createInstance
  // cleared it.
  void* made = &host;
  vst3::TUID any{};
  EXPECT_EQ(host.createInstance(any, any, &made), vst3::kResultFalse);
  EXPECT_EQ(made, nullptr);
}

TEST(RecordingComponentHandler, KeepsEveryCallInOrderWithItsThread) {
  RecordingComponentHandler handler;
  std::thread::id other;
  // The thread is joined before the next call, which fixes the order of all six calls and lets
  // `other` be read here without a lock.
  std::thread([&] {
    other = std::this_thread::get_id();
    handler.beginEdit(4);
    handler.performEdit(4, 0.75);
    handler.endEdit(4);
  }).join();
  handler.restartComponent(vst3::RestartFlags::kLatencyChanged);
  handler.setDirty(1);
  handler.requestOpenEditor(nullptr);
  // All six calls have returned by now, so a wait of zero must succeed at once.
  ASSERT_TRUE(handler.wait_for_calls(6, std::chrono::milliseconds(0)));

  using Kind = HandlerCall::Kind;
  const auto calls = handler.calls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].kind, Kind::BeginEdit);
  EXPECT_EQ(calls[1].kind, Kind::PerformEdit);
  EXPECT_EQ(calls[1].id, 4u);
  EXPECT_EQ(calls[1].value, 0.75);
  EXPECT_EQ(calls[2].kind, Kind::EndEdit);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i].thread, other);
  }
  EXPECT_EQ(calls[3].kind, Kind::RestartComponent);
  EXPECT_EQ(calls[3].flags, vst3::RestartFlags::kLatencyChanged);
  EXPECT_EQ(calls[3].thread, std::this_thread::get_id());
  // The state given to setDirty is kept in `flags`, and the null name given to requestOpenEditor
  // reads back as an empty string.
  EXPECT_EQ(calls[4].flags, 1);
  EXPECT_EQ(calls[5].name, "");
  handler.clear();
  EXPECT_TRUE(handler.calls().empty());
}

// A call made later on another thread: waited for, not slept for.
TEST(RecordingComponentHandler, WaitsForCallsFromAnotherThread) {
  RecordingComponentHandler handler;
  std::thread editor([&] { handler.performEdit(1, 0.5); });
  // The minute is only an upper bound for a slow machine. The wait ends when the call arrives,
  // whether that happens before or after the waiting starts.
  EXPECT_TRUE(handler.wait_for_calls(1, std::chrono::minutes(1)));
  editor.join();
  // One call was made and the thread has ended, so a second can't arrive and the wait reports
  // false.
  EXPECT_FALSE(handler.wait_for_calls(2, std::chrono::milliseconds(0)));
}

TEST(RecordingComponentHandler, OffersTheSecondInterfaceOnlyWhenAsked) {
  for (const bool offered : {true, false}) {
    SCOPED_TRACE(offered);
    RecordingComponentHandler handler(offered);
    auto* as_handler = static_cast<vst3::IComponentHandler*>(&handler);
    EXPECT_EQ(static_cast<bool>(query<vst3::IComponentHandler2>(as_handler)), offered);
    EXPECT_TRUE(query<vst3::IComponentHandler>(as_handler));
    // Each query result above is a temporary that gives its reference back at the end of its
    // statement, so only the handler's first reference is left.
    EXPECT_EQ(handler.references(), 1u);
  }
}

}  // namespace
}  // namespace vst3_hosting
