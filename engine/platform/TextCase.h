#pragma once

#include <string>
#include <string_view>

// Letter case of UTF-8 text by a locale's rules (full case mapping, so every script with letter case
// converts, and "ß" upper-cases to "SS"). Without a locale name the current (default) locale is used.
// Text that is not valid UTF-8 comes back unchanged.
class TextCase {
public:
    TextCase() = delete;

    static std::string toLower(std::string_view text);
    static std::string toUpper(std::string_view text);
    static std::string toLower(std::string_view text, const char* locale);
    static std::string toUpper(std::string_view text, const char* locale);

    // Whether the first character of the text is a lower-case letter; false for an empty text.
    static bool startsWithLowerCaseLetter(std::string_view text);
};
