#pragma once

#include <string_view>

namespace AvailableLanguages {

// The language codes a recogniser accepts; each constant is named like its value.
class Language {
public:
    Language() = delete;

    static constexpr std::string_view en_US = "en_US";
    static constexpr std::string_view ru_RU = "ru_RU";
    static constexpr std::string_view fr_FR = "fr_FR";
    static constexpr std::string_view de_DE = "de_DE";
    static constexpr std::string_view es_ES = "es_ES";
    static constexpr std::string_view it_IT = "it_IT";
    static constexpr std::string_view nl_NL = "nl_NL";
    static constexpr std::string_view hi_IN = "hi_IN";
    static constexpr std::string_view pt_PT = "pt_PT";
    static constexpr std::string_view zh_CN = "zh_CN";
};

}  // namespace AvailableLanguages
