/*
 * Keeps a pocket calculator's state as the typed entry text, an accumulator, one pending operator
 * and a memory. Digits and the point edit entry_, Operator folds the pending operation into the
 * accumulator from left to right, and Equals applies it. ShowResult formats each result back into
 * entry_ and sets startNew_, so the next digit begins a fresh entry. An error from division by
 * zero or a non-finite result sticks until ClearEntry or Clear.
 */
#include "CalculatorEngine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fendrel {

void CalculatorEngine::Digit(int digit)
{
    if (error_ || digit < 0 || digit > 9)
        return;
    if (startNew_) {
        entry_ = "0";
        startNew_ = false;
    }
    // Only digits count toward kMaxDigits, so a decimal point takes none of the places.
    std::size_t digits = 0;
    for (char c : entry_)
        digits += (c >= '0' && c <= '9') ? 1 : 0;
    if (digits >= kMaxDigits)
        return;
    // A lone 0 is replaced, not extended: typing 0 then 7 gives 7, but 0. then 7 gives 0.7.
    if (entry_ == "0")
        entry_.clear();
    entry_ += static_cast<char>('0' + digit);
}

void CalculatorEngine::Point()
{
    if (error_)
        return;
    if (startNew_) {
        entry_ = "0";
        startNew_ = false;
    }
    if (entry_.find('.') == std::string::npos)
        entry_ += '.';
}

void CalculatorEngine::Operator(char op)
{
    if (error_)
        return;
    // This chains operations: 2 + 3 * shows 5 and then pends *. A second operator pressed straight
    // after another only replaces the pending one.
    if (pending_ && !startNew_)
        ShowResult(Apply(accumulator_, pending_, Value()));
    // Apply may have set the error while dividing by zero.
    if (error_)
        return;
    accumulator_ = Value();
    pending_ = op;
    startNew_ = true;
}

void CalculatorEngine::Equals()
{
    if (error_ || !pending_)
        return;
    // With no new entry, the right operand is the value on the display, so 4 + = gives 8.
    const double result = Apply(accumulator_, pending_, Value());
    pending_ = 0;
    ShowResult(result);
}

void CalculatorEngine::Backspace()
{
    // A shown result cannot be trimmed. Deleting the last digit of -5 leaves "-", which becomes 0.
    if (error_ || startNew_)
        return;
    entry_.pop_back();
    if (entry_.empty() || entry_ == "-")
        entry_ = "0";
}

void CalculatorEngine::ClearEntry()
{
    entry_ = "0";
    startNew_ = true;
    error_ = false;
}

void CalculatorEngine::Clear()
{
    ClearEntry();
    accumulator_ = 0;
    pending_ = 0;
}

void CalculatorEngine::MemoryClear() { memory_ = 0; }

void CalculatorEngine::MemoryRecall()
{
    if (error_)
        return;
    ShowResult(memory_);
}

void CalculatorEngine::MemoryAdd()
{
    if (!error_)
        memory_ += Value();
    startNew_ = true;
}

void CalculatorEngine::MemorySubtract()
{
    if (!error_)
        memory_ -= Value();
    startNew_ = true;
}

void CalculatorEngine::SetValue(double value)
{
    Clear();
    ShowResult(value);
}

double CalculatorEngine::Value() const { return error_ ? 0 : std::strtod(entry_.c_str(), nullptr); }

double CalculatorEngine::Apply(double left, char op, double right)
{
    switch (op) {
    case '+': return left + right;
    case '-': return left - right;
    case '*': return left * right;
    case '/':
        if (right == 0) {
            error_ = true;
            return 0;
        }
        return left / right;
    // An unknown operator passes the right operand through unchanged.
    default: return right;
    }
}

void CalculatorEngine::ShowResult(double value)
{
    startNew_ = true;
    // Once an error is set, every later result shows kErrorText.
    if (error_ || !std::isfinite(value)) {
        error_ = true;
        entry_ = kErrorText;
        return;
    }
    // Fifteen significant digits hide binary residue such as 0.1 + 0.2.
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    entry_ = text;
    // A negative zero prints as -0, and the display shows it as 0.
    if (entry_ == "-0")
        entry_ = "0";
}

} // namespace fendrel
