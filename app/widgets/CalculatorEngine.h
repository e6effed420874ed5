#pragma once

#include <string>

namespace fendrel {

// The arithmetic of the amount's pocket calculator: an entry being typed, one pending
// operation and a memory, evaluated left to right as a pocket calculator does.
// The display uses '.' as the decimal point; the window shows the regional separator.
class CalculatorEngine {
public:
    void Digit(int digit);
    void Point();
    void Operator(char op); // '+', '-', '*', '/'
    void Equals();
    void Backspace();
    void ClearEntry();
    void Clear();
    void MemoryClear();
    void MemoryRecall();
    void MemoryAdd();
    void MemorySubtract();

    // Starts from a value, as when the calculator drops down under an amount.
    void SetValue(double value);
    // The value on the display (0 after an error).
    double Value() const;
    const std::string& Display() const { return entry_; }
    bool HasError() const { return error_; }
    bool HasMemory() const { return memory_ != 0; }

    static constexpr const char* kErrorText = "Error";
    static constexpr std::size_t kMaxDigits = 16;

private:
    void ShowResult(double value);
    double Apply(double left, char op, double right);

    std::string entry_ = "0";
    double accumulator_ = 0;
    double memory_ = 0;
    char pending_ = 0;
    bool startNew_ = true; // the next digit starts a new entry
    bool error_ = false;
};

} // namespace fendrel
