#include "ui/runner/task_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace drovane {
namespace {

// Tasks pushed from several threads each run once, and each thread's in the
// order it pushed them.
TEST(TaskQueue, RunsEveryTaskFromEveryThreadOnceInOrder) {
  constexpr int Threads = 4;
  constexpr int TasksPerThread = 500;
  TaskQueue queue;
  std::vector<std::vector<int>> ran(Threads);
  std::vector<std::thread> pushers;
  for (int t = 0; t < Threads; ++t) {
    pushers.emplace_back([&queue, &ran, t] {
      for (int i = 0; i < TasksPerThread; ++i) queue.push([&ran, t, i] { ran[t].push_back(i); });
    });
  }
  std::size_t total = 0;
  for (int round = 0; round < 1000 && total < Threads * TasksPerThread; ++round) total += queue.runQueued();
  for (std::thread& pusher : pushers) pusher.join();
  total += queue.runQueued();
  EXPECT_EQ(total, std::size_t{Threads * TasksPerThread});
  for (int t = 0; t < Threads; ++t) {
    ASSERT_EQ(ran[t].size(), std::size_t{TasksPerThread}) << "thread " << t;
    for (int i = 0; i < TasksPerThread; ++i) EXPECT_EQ(ran[t][i], i) << "thread " << t;
  }
}

// A task that pushes another and then runs the queue, as a modal box's loop
// does: the nested run takes only the new task, and no task runs twice.
TEST(TaskQueue, EachRunTakesOnlyTheTasksQueuedWhenItStarts) {
  TaskQueue queue;
  std::vector<int> ran;
  queue.push([&] {
    ran.push_back(1);
    queue.push([&] { ran.push_back(3); });
    EXPECT_EQ(queue.runQueued(), 1u);
  });
  queue.push([&] { ran.push_back(2); });
  EXPECT_EQ(queue.runQueued(), 2u);
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(queue.runQueued(), 0u);
}

}  // namespace
}  // namespace drovane
