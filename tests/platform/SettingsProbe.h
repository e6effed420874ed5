#pragma once

#include "Error.h"
#include "SettingsStore.h"

#include <cstdio>
#include <string>

namespace fendrel {

enum class SettingKind { Bool, Integer, Float, String };

// What a read shows the caller: the value as text, or the message of the error it raised.
inline std::string ReadAsText(SettingsStore& store, SettingKind kind, const std::string& name)
{
    try {
        char buffer[40];
        switch (kind) {
        case SettingKind::Bool: return store.ReadBool(name) ? "true" : "false";
        case SettingKind::Integer: return std::to_string(store.ReadInteger(name));
        case SettingKind::Float:
            std::snprintf(buffer, sizeof buffer, "%.17g", store.ReadFloat(name));
            return buffer;
        case SettingKind::String: return "text:" + store.ReadString(name);
        }
    } catch (const Error& error) {
        return error.what();
    }
    return {};
}

} // namespace fendrel
