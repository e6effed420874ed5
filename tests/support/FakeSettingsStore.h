#pragma once

#include "Error.h"
#include "SettingsStore.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fendrel {

// Settings in memory; records every floating-point write and can refuse them.
class FakeSettingsStore : public SettingsStore {
public:
    bool OpenKey(const std::string&, bool) override { return true; }
    bool ValueExists(const std::string& name) override { return values_.count(name) != 0; }
    bool ReadBool(const std::string& name) override { return values_.at(name) != 0; }
    void WriteBool(const std::string& name, bool value) override { values_[name] = value; }
    int ReadInteger(const std::string& name) override { return static_cast<int>(values_.at(name)); }
    void WriteInteger(const std::string& name, int value) override { values_[name] = value; }
    double ReadFloat(const std::string& name) override { return values_.at(name); }
    void WriteFloat(const std::string& name, double value) override
    {
        if (refuseWrites)
            throw Error("Failed to set data for '" + name + "'");
        floatWrites.emplace_back(name, value);
        values_[name] = value;
    }

    bool refuseWrites = false;
    std::vector<std::pair<std::string, double>> floatWrites;

private:
    std::map<std::string, double> values_;
};

} // namespace fendrel
