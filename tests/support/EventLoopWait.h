#pragma once

#include <QElapsedTimer>
#include <QTest>

#include <functional>

namespace fendrel::test {

// Runs the event loop in short turns until the condition holds; false when it never did.
// Turns of a real event loop (not QTest::qWaitFor's sleeps between event passes): the web
// engine's messages only flow while a loop runs.
inline bool WaitUntil(const std::function<bool()>& condition, int limitMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limitMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

} // namespace fendrel::test
