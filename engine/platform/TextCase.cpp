/*
 * Converts letter case with ICU. The four public conversions differ only in locale and direction
 * and share convert(), which goes from UTF-8 to ICU's UTF-16 string and back.
 */
#include "engine/platform/TextCase.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace {

bool isValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    int32_t length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        // Moves i past one whole sequence and leaves c negative when that sequence is malformed.
        U8_NEXT(s, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::string convert(std::string_view text, const icu::Locale& locale, bool upper) {
    // fromUTF8() would put U+FFFD in place of malformed bytes, so such text is returned before the
    // conversion.
    if (!isValidUtf8(text)) return std::string(text);
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (upper) {
        // The locale matters: under "tr", "i" becomes "İ" and not "I".
        u.toUpper(locale);
    } else {
        u.toLower(locale);
    }
    std::string out;
    u.toUTF8String(out);
    return out;
}

}  // namespace

std::string TextCase::toLower(std::string_view text) {
    return convert(text, icu::Locale::getDefault(), false);
}

std::string TextCase::toUpper(std::string_view text) {
    return convert(text, icu::Locale::getDefault(), true);
}

std::string TextCase::toLower(std::string_view text, const char* locale) {
    return convert(text, icu::Locale(locale), false);
}

std::string TextCase::toUpper(std::string_view text, const char* locale) {
    return convert(text, icu::Locale(locale), true);
}

bool TextCase::startsWithLowerCaseLetter(std::string_view text) {
    if (text.empty()) return false;
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(s, i, static_cast<int32_t>(text.size()), c);
    // A malformed first sequence gives a negative c and counts as no lower-case letter; the bytes
    // after it are not looked at.
    return c >= 0 && u_islower(c);
}
