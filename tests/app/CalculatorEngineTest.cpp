/*
 * Checks CalculatorEngine against key sequences, each written as a string of characters. Press
 * turns each character into one engine call, in order, on a fresh engine that starts from a given
 * amount. It then returns the display text, so each case states only the keys, the start and the
 * expected screen.
 */
#include "CalculatorEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace fendrel {
namespace {

// Keys: digits, '.', + - * /, '=', 'b' backspace, 'e' clear entry, 'c' clear,
// 'p' memory add, 'm' memory subtract, 'r' memory recall, 'x' memory clear.
std::string Press(const std::string& keys, double start)
{
    CalculatorEngine engine;
    // The expected results show that the start amount stays on the display until a digit replaces
    // it, and that an operator uses it as the first operand: 250000 with "+1000=" shows 251000.
    engine.SetValue(start);
    for (char key : keys) {
        switch (key) {
        case '.': engine.Point(); break;
        case '+':
        case '-':
        case '*':
        case '/': engine.Operator(key); break;
        case '=': engine.Equals(); break;
        case 'b': engine.Backspace(); break;
        case 'e': engine.ClearEntry(); break;
        case 'c': engine.Clear(); break;
        case 'p': engine.MemoryAdd(); break;
        case 'm': engine.MemorySubtract(); break;
        case 'r': engine.MemoryRecall(); break;
        case 'x': engine.MemoryClear(); break;
        // Every key not listed above is taken as a digit, '0' through '9' giving 0 to 9.
        default: engine.Digit(key - '0'); break;
        }
    }
    return engine.Display();
}

TEST(CalculatorEngine, EvaluatesKeysAsAPocketCalculator)
{
    struct Case {
        const char* name;
        const char* keys;
        double start;
        const char* display;
    };
    // The "memory" case expects memory to survive clear: 5 p stores 5, c clears, 2 p makes 7, 3 m
    // leaves 4, and r shows 4.
    const Case cases[] = {
        {"starts from the amount", "", 250000, "250000"},
        {"typing replaces the start", "12", 250000, "12"},
        {"operator continues from the amount", "+1000=", 250000, "251000"},
        {"left to right", "2+3*4=", 0, "20"},
        {"shows the running result", "2+3*", 0, "5"},
        {"operator pressed twice", "6*-2=", 0, "4"},
        {"decimal residue hidden", ".1+.2=", 0, "0.3"},
        {"second point ignored", "1.5.2", 0, "1.52"},
        {"negative result", "9-12=", 0, "-3"},
        {"division by zero", "7/0=", 0, "Error"},
        {"error until cleared", "7/0=5", 0, "Error"},
        {"clear after error", "7/0=c5", 0, "5"},
        {"backspace", "123b", 0, "12"},
        {"backspace to nothing", "1b", 0, "0"},
        {"clear entry keeps the operation", "5+9e3=", 0, "8"},
        {"memory", "5pc2p3mr", 0, "4"},
        {"memory cleared", "5pxr", 0, "0"},
        {"sixteen digits at most", "12345678901234567890", 0, "1234567890123456"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Press(c.keys, c.start), c.display) << c.name << ": keys " << c.keys;
}

} // namespace
} // namespace fendrel
