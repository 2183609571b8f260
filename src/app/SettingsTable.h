#pragma once
// Every setting once: its key, the member it fills, how its value is read and written, its
// range and default, and the comment the file gives it. Reading, writing, the reports of bad
// values and the documentation's checks all go by this table; a new setting is a new row.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "app/Settings.h"

namespace orvanta {

// A switch: any of yes/on/true/1 or no/off/false/0 is read, On or Off written.
struct SettingSwitch {
    bool Settings::*Member;
    const char* On;
    const char* Off;
};

// A whole number from Low to High.
struct SettingNumber {
    int Settings::*Member;
    int Low, High;
};

// One of a few names.
template <typename Enum>
struct SettingChoice {
    Enum Settings::*Member;
    std::span<const std::pair<Enum, const char*>> Names;
};

// Text that Accept keeps (perhaps changed) or refuses, saying what it must be ("must ...").
struct SettingText {
    std::string Settings::*Member;
    std::optional<std::string> (*Accept)(std::string_view value, std::string& mustBe);
};

using SettingKind = std::variant<SettingSwitch, SettingNumber, SettingChoice<Scaling>, SettingText>;

struct SettingRow {
    std::string_view Key;
    SettingKind Kind;
    // As the file writes it; read like any other value.
    std::string_view Default;
    // The comment written above it, a line each "\n"-separated part; empty for the second and
    // later settings of a group, which share the first one's comment and blank line.
    std::string_view Comment;
    // Its group is written only when one of the group's settings is not at its default.
    bool OnlyWhenSet = false;
};

std::span<const SettingRow> SettingsTable();

// Takes a value for a row's setting; returns what is wrong with it, or nothing.
std::optional<std::string> ReadSetting(const SettingRow& row, Settings& settings, std::string_view value);
// The value as the file writes it.
std::string WrittenSetting(const SettingRow& row, const Settings& settings);

}  // namespace orvanta
