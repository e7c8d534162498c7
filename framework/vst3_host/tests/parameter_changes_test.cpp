// Parameter changes as a host hands them to process(): queues by id within the room made at
// construction, points sorted by offset, refusals past the room, and clear().
#include "framework/vst3_host/parameter_changes.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace vst3_hosting {
namespace {

// One call of add(), with whether it should be accepted.
struct Added {
  vst3::ParamID id;
  vst3::int32 offset;
  bool taken;
};

// Copies everything out through the interface a plug-in would use, in index order, so the tests
// see the order of queues and points and not just their number.
std::vector<std::pair<vst3::ParamID, std::vector<ParamPoint>>> contents(ParameterChanges& changes) {
  std::vector<std::pair<vst3::ParamID, std::vector<ParamPoint>>> queues;
  for (vst3::int32 i = 0; i < changes.getParameterCount(); ++i) {
    vst3::IParamValueQueue* queue = changes.getParameterData(i);
    std::vector<ParamPoint> points;
    for (vst3::int32 p = 0; p < queue->getPointCount(); ++p) {
      ParamPoint point{};
      // EXPECT and not ASSERT, because a googletest ASSERT returns without a value and can't be
      // used in a function that returns one.
      EXPECT_EQ(queue->getPoint(p, point.offset, point.value), vst3::kResultOk);
      points.push_back(point);
    }
    queues.emplace_back(queue->getParameterId(), points);
  }
  return queues;
}

// Each added point's value is its offset / 100, so a kept point shows which add it came from.
TEST(ParameterChanges, TakesQueuesAndPointsUpToItsRoom) {
  struct Row {
    const char* name;
    std::size_t max_parameters;
    std::size_t max_points;
    std::vector<Added> adds;
    std::size_t queues;
  };
  // With room for one parameter, id 8 is refused but id 7 still takes a second point in its own
  // queue. With room for queues and none for points, every add is refused and the count stays 0,
  // so a refused point must not leave an empty queue behind.
  const std::array rows{
      Row{"one of each", 1, 1, {{7, 0, true}}, 1},
      Row{"second parameter refused", 1, 4, {{7, 0, true}, {8, 0, false}, {7, 5, true}}, 1},
      Row{"points past the room refused",
          2,
          2,
          {{7, 0, true}, {7, 10, true}, {7, 20, false}, {9, 3, true}},
          2},
      Row{"a point at a held offset replaces, even when full",
          1,
          1,
          {{7, 4, true}, {7, 4, true}, {7, 5, false}},
          1},
      Row{"no room at all", 0, 0, {{7, 0, false}}, 0},
      Row{"queues but no points", 2, 0, {{7, 0, false}, {8, 0, false}, {9, 0, false}}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ParameterChanges changes(row.max_parameters, row.max_points);
    for (const Added& add : row.adds) {
      EXPECT_EQ(changes.add(add.id, add.offset, add.offset / 100.0), add.taken)
          << add.id << " at " << add.offset;
    }
    EXPECT_EQ(changes.getParameterCount(), static_cast<vst3::int32>(row.queues));
    for (vst3::int32 i = 0; i < changes.getParameterCount(); ++i) {
      vst3::IParamValueQueue* queue = changes.getParameterData(i);
      // Holds even where a row offered more: three points for id 7 with room for two leave two.
      EXPECT_LE(queue->getPointCount(), static_cast<vst3::int32>(row.max_points));
    }
  }
}

TEST(ParameterChanges, KeepsPointsSortedByOffset) {
  ParameterChanges changes(2, 4);
  vst3::int32 index = -1;
  const vst3::ParamID id = 3;
  vst3::IParamValueQueue* queue = changes.addParameterData(id, index);
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(index, 0);
  // Each pair is an offset and the index its point should land at. 30 goes first at 0, 10 goes
  // before it at 0, 20 goes between them at 1, and the second 10 lands on the one already held, so
  // four adds leave three points.
  for (const auto& [offset, at] : {std::pair{30, 0}, {10, 0}, {20, 1}, {10, 0}}) {
    ASSERT_EQ(queue->addPoint(offset, offset / 100.0 + 0.001 * at, index), vst3::kResultOk);
    EXPECT_EQ(index, at) << offset;
  }
  const auto queues = contents(changes);
  ASSERT_EQ(queues.size(), 1u);
  EXPECT_EQ(queues[0].first, 3u);
  const std::vector<ParamPoint>& points = queues[0].second;
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].offset, 10);
  EXPECT_EQ(points[0].value, 0.1);  // replaced by the second point at 10
  EXPECT_EQ(points[1].offset, 20);
  EXPECT_EQ(points[2].offset, 30);
  // The same id finds the same queue.
  EXPECT_EQ(changes.addParameterData(id, index), queue);
  EXPECT_EQ(index, 0);
}

TEST(ParameterChanges, RefusesIndicesOutOfRange) {
  // With one queue of one point, index 1 is the first past the end for both, and -1 checks the
  // lower bound.
  ParameterChanges changes(1, 1);
  ASSERT_TRUE(changes.add(1, 0, 0.5));
  EXPECT_EQ(changes.getParameterData(-1), nullptr);
  EXPECT_EQ(changes.getParameterData(1), nullptr);
  // getPoint fills these through references, so they are needed even for calls that must be
  // refused.
  vst3::int32 offset = 0;
  vst3::ParamValue value = 0;
  vst3::IParamValueQueue* queue = changes.getParameterData(0);
  EXPECT_EQ(queue->getPoint(1, offset, value), vst3::kInvalidArgument);
  EXPECT_EQ(queue->getPoint(-1, offset, value), vst3::kInvalidArgument);
}

TEST(ParameterChanges, ClearEmptiesEveryQueueAndKeepsTheRoom) {
  ParameterChanges changes(2, 2);
  ASSERT_TRUE(changes.add(1, 0, 0.1));
  ASSERT_TRUE(changes.add(2, 0, 0.2));
  // Fills the second queue to its room of two points, so that anything clear() left behind would
  // show in the counts below.
  ASSERT_TRUE(changes.add(2, 1, 0.3));
  changes.clear();
  EXPECT_EQ(changes.getParameterCount(), 0);
  // New ids take the place of the old ones. Both points for id 5 fit in a room of two only if its
  // queue starts empty.
  EXPECT_TRUE(changes.add(5, 4, 0.4));
  EXPECT_TRUE(changes.add(5, 6, 0.6));
  EXPECT_TRUE(changes.add(6, 0, 0.0));
  // Ids 5 and 6 hold the two queues, so a third is refused: clearing gives the room back but does
  // not enlarge it.
  EXPECT_FALSE(changes.add(7, 0, 0.0));
  const auto queues = contents(changes);
  ASSERT_EQ(queues.size(), 2u);
  EXPECT_EQ(queues[0].first, 5u);
  EXPECT_EQ(queues[0].second.size(), 2u);
  EXPECT_EQ(queues[1].first, 6u);
  EXPECT_EQ(queues[1].second.size(), 1u);
}

}  // namespace
}  // namespace vst3_hosting
