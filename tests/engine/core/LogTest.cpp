// Composite formatting, number formats and the capture sink.
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Checks text formatting against a table of finished strings, then the log capture, then an
// event's list of handlers. The Format calls run while the table is built, so the loop only
// compares. A Capture collects what Log writes after its creation. Event gives each handler a
// token, and removal goes by that token, even from inside a running handler.
TEST(LogTest, CompositeFormatting) {
    struct Case {
        std::string got, want;
    };
    const Case cases[] = {
        {Format("{0} voxels detected!", {0}), "0 voxels detected!"},
        {Format("{1}-{0}", {"a", "b"}), "b-a"},
        {Format("{0:0.0}", {2.25f}), "2.2"},  // half to even as printf rounds binary values
        {Format("{0:0.00}", {1.0 / 3}), "0.33"},
        {Format("{0:F1}", {-0.04}), "0.0"},
        {Format("{0:N0}", {1234567.0}), "1,234,567"},
        {Format("{0:D3}", {7}), "007"},
        {Format("{0}", {0.7f}), "0.7"},
        {Format("{0} {1}", {true, 'x'}), "True x"},
        {Format("{{0}} {2}", {1}), "{0} {2}"},  // literal braces; missing argument kept
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(LogTest, CaptureSeesLinesWithLevels) {
    Log::Capture capture;
    Log::Info("plain");
    Log::Warning("warn {0}", 1);
    Log::Error("bad");
    auto e = capture.Entries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[1].level, LogLevel::Warning);
    EXPECT_EQ(e[1].text, "warn 1");
    EXPECT_TRUE(capture.Contains("bad"));
    EXPECT_EQ(capture.Count("plain"), 1);
}

TEST(EventTest, AddRemoveByTokenAndRemovalDuringInvoke) {
    Event<int> ev;
    std::vector<int> got;
    EventToken a = ev.Add([&](int v) { got.push_back(v); });
    // Declared before Add because the handler captures b by reference; it reads the token only on
    // Invoke, after Add has returned it.
    EventToken b = 0;
    b = ev.Add([&](int v) {
        got.push_back(v * 10);
        ev.Remove(b);  // removes itself while invoking
    });
    ev.Invoke(1);
    ev.Invoke(2);
    // The first Invoke gives 1 and 10; the second reaches only the first handler and adds 2.
    EXPECT_EQ(got, (std::vector<int>{1, 10, 2}));
    ev.Remove(a);
    ev.Invoke(3);
    EXPECT_EQ(got.size(), 3u);
    EXPECT_TRUE(ev.Empty());
}

}  // namespace
