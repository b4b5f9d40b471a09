// The pool every universe steps on: the order its tasks run in (urgent ones first, the others as
// they came), a thread kept for the urgent ones, and a step's ranges shared out so that every item is done once, also from inside
// the pool's own tasks while every thread is busy.

#include "life/Pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using life::Pool;

// A pool of one thread held busy until Release, so that tasks posted meanwhile queue up.
class HeldPool {
public:
    HeldPool()
    {
        pool_.Post([this] {
            started_.set_value();
            released_.wait();
        });
        started_.get_future().wait();
    }
    ~HeldPool() { Release(); }

    Pool& Get() { return pool_; }
    void Release()
    {
        if (!releasedOnce_)
            release_.set_value();
        releasedOnce_ = true;
    }

private:
    std::promise<void> started_;
    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
    bool releasedOnce_ = false;
    // The last member, so that its thread is gone before what it uses.
    Pool pool_{1};
};

struct TOrderCase {
    const char* Name;
    // The tasks in the order posted: 'u' urgent when posted, 'n' not urgent, 'l' urgent only
    // after all were posted.
    std::string Posted;
    std::string Ran;
};

void PrintTo(const TOrderCase& c, std::ostream* out)
{
    *out << c.Name;
}

class PoolOrder : public testing::TestWithParam<TOrderCase> {};

TEST_P(PoolOrder, UrgentTasksFirstTheOthersAsTheyCame)
{
    const TOrderCase& c = GetParam();
    std::vector<std::atomic<bool>> urgent(c.Posted.size());
    std::string ran;
    std::mutex mutex;
    {
        HeldPool held;
        for (std::size_t i = 0; i < c.Posted.size(); ++i) {
            urgent[i] = c.Posted[i] == 'u';
            const char name = static_cast<char>('A' + i);
            held.Get().Post(
                [&, name] {
                    const std::lock_guard lock(mutex);
                    ran += name;
                },
                &urgent[i]);
        }
        for (std::size_t i = 0; i < c.Posted.size(); ++i)
            if (c.Posted[i] == 'l')
                urgent[i] = true;
        held.Release();
    }
    EXPECT_EQ(ran, c.Ran);
}

const TOrderCase kOrderCases[] = {
    {"NoneUrgentRunInTheirOrder", "nnnn", "ABCD"},
    {"UrgentOnesGoFirstInTheirOrder", "nunu", "BDAC"},
    {"AFlagSetWhileQueuedCounts", "nnln", "CABD"},
    {"AllUrgentRunInTheirOrder", "uulu", "ABCD"},
};
INSTANTIATE_TEST_SUITE_P(Tasks, PoolOrder, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<TOrderCase>& info) { return info.param.Name; });

// However many tasks that are not urgent are queued, one thread stays free for an urgent one:
// of three tasks that hold a thread each in a pool of three, two start, and an urgent task posted
// then starts at once.
TEST(Pool, AnUrgentTaskRunsWhileTheOtherThreadsAreBusy)
{
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> started{0};
    // Made after what its tasks use, so that it runs the last of them before those go.
    Pool pool(3);
    for (int task = 0; task < 3; ++task)
        pool.Post([&started, released] {
            ++started;
            released.wait();
        });
    while (started < 2)
        std::this_thread::yield();
    const std::atomic<bool> urgent{true};
    std::promise<void> ran;
    pool.Post([&ran] { ran.set_value(); }, &urgent);
    EXPECT_EQ(ran.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(started, 2);
    release.set_value();
}

// Every item of a run is done exactly once, whatever the chunk and the helpers asked for.
void ExpectEachItemOnce(Pool& pool, std::size_t count, std::size_t chunk, unsigned helpers)
{
    std::vector<std::atomic<int>> done(count);
    pool.Run(count, chunk, helpers, [&](std::size_t first, std::size_t last) {
        EXPECT_LE(last - first, chunk);
        for (std::size_t i = first; i < last; ++i)
            ++done[i];
    });
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(done[i], 1) << "item " << i << " of " << count << " in chunks of " << chunk << " with " << helpers;
}

TEST(Pool, ARunDoesEveryItemOnce)
{
    Pool pool(4);
    for (const auto& [count, chunk, helpers] : {std::tuple<std::size_t, std::size_t, unsigned>{0, 32, 3},
                                                {1, 32, 3},
                                                {100, 1, 3},
                                                {1000, 32, 0},
                                                {1000, 32, 8},
                                                {100000, 7, 3}})
        ExpectEachItemOnce(pool, count, chunk, helpers);
}

// Steps run inside the pool's tasks, every thread taken by one: each goes on alone, helped only
// by threads that come free, and none waits for another.
TEST(Pool, RunsFromInsideEveryThreadAtOnceAllFinish)
{
    std::atomic<int> finished{0};
    std::promise<void> all;
    Pool pool(3);
    for (int task = 0; task < 6; ++task)
        pool.Post([&] {
            for (int round = 0; round < 50; ++round)
                ExpectEachItemOnce(pool, 5000, 16, 2);
            if (++finished == 6)
                all.set_value();
        });
    all.get_future().wait();
    EXPECT_EQ(finished, 6);
}

}  // namespace
