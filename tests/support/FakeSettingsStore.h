#pragma once

#include "Error.h"
#include "SettingsStore.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fendrel::test {

// Settings in memory, the key always open. Records every write in order (booleans as 0 or 1)
// and can refuse writes as a broken settings file does.
class FakeSettingsStore : public SettingsStore {
public:
    using Write = std::pair<std::string, double>;

    bool OpenKey(const std::string&, bool) override { return true; }
    bool ValueExists(const std::string& name) override
    {
        return values.count(name) != 0 || strings.count(name) != 0;
    }
    bool ReadBool(const std::string& name) override { return Read(name) != 0; }
    void WriteBool(const std::string& name, bool value) override { Store(name, value ? 1 : 0); }
    int ReadInteger(const std::string& name) override { return static_cast<int>(Read(name)); }
    void WriteInteger(const std::string& name, int value) override { Store(name, value); }
    double ReadFloat(const std::string& name) override { return Read(name); }
    void WriteFloat(const std::string& name, double value) override { Store(name, value); }
    std::string ReadString(const std::string& name) override
    {
        const auto found = strings.find(name);
        if (found == strings.end())
            throw Error("Failed to get data for '" + name + "'");
        return found->second;
    }
    void WriteString(const std::string& name, const std::string& value) override
    {
        if (refuseWrites)
            throw Error("Failed to set data for '" + name + "'");
        strings[name] = value;
    }

    std::map<std::string, double> values;       // what the store holds; tests may preset it
    std::vector<Write> writes;                  // every accepted write, in order
    std::map<std::string, std::string> strings; // the string values
    bool refuseWrites = false;

private:
    double Read(const std::string& name) const
    {
        const auto found = values.find(name);
        if (found == values.end())
            throw Error("Failed to get data for '" + name + "'");
        return found->second;
    }
    void Store(const std::string& name, double value)
    {
        if (refuseWrites)
            throw Error("Failed to set data for '" + name + "'");
        writes.emplace_back(name, value);
        values[name] = value;
    }
};

} // namespace fendrel::test
