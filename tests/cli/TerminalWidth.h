#pragma once

#include <QString>

#include <locale.h>
#include <string>
#include <wchar.h>

// Columns a terminal gives a UTF-8 text, as the C library's own width tables count them: an
// independent measure of what the report pads. Holds the C.UTF-8 character type for the
// calling thread while it lives.
class TerminalWidth {
public:
    TerminalWidth()
        : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t {}))
        , previous_(uselocale(utf8_))
    { }
    ~TerminalWidth()
    {
        uselocale(previous_);
        freelocale(utf8_);
    }
    TerminalWidth(const TerminalWidth&) = delete;
    TerminalWidth& operator=(const TerminalWidth&) = delete;

    int operator()(const std::string& text) const
    {
        const std::wstring wide = QString::fromStdString(text).toStdWString();
        return wcswidth(wide.c_str(), wide.size());
    }

private:
    locale_t utf8_;
    locale_t previous_;
};
