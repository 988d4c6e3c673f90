#include "voice/BaseSpeechRecognizer.h"

#include <array>
#include <utility>

#include "engine/platform/TextCase.h"
#include "voice/Language.h"

BaseSpeechRecognizer::BaseSpeechRecognizer(Logger& log, const ResourceBundles& resources)
    : log_(log), resources_(resources) {
}

void BaseSpeechRecognizer::Dispose() {
    stopListening();
    freeResource();
}

void BaseSpeechRecognizer::startListening() {
    _isListening = true;
}

void BaseSpeechRecognizer::stopListening() {
    _isListening = false;
}

void BaseSpeechRecognizer::processing() {
}

void BaseSpeechRecognizer::onInitResult(const std::string& value) {
    _init = value == TRUE;
}

void BaseSpeechRecognizer::getBaseGrammar(std::span<const GrammarFileStruct> grammars) {
    if (_baseGrammar.empty() && !grammars.empty()) _baseGrammar = grammars.front().name;
}

void BaseSpeechRecognizer::onRecieveLogMess(const std::string& message) {
    if (_parent) {
        _parent->onRecieveLogMess(message);
    } else {
        log_.warning("use setMessagesFromLogRecieverMethod method!");
    }
}

void BaseSpeechRecognizer::onError(const std::string& message) {
    if (_parent) {
        _parent->onError(message);
    } else {
        log_.warning("use setCrashMessagesRecieverMethod method!");
    }
}

std::string BaseSpeechRecognizer::grammarText(const GrammarFileStruct& grammar) {
    for (const auto& command : grammar.unwritableCommands())
        onError("command left out of grammar " + grammar.name + ": [" + command +
                "] (a word holds a character JSGF gives a meaning)");
    return grammar.toString();
}

std::string_view BaseSpeechRecognizer::dictionaryName(std::string_view language) {
    using AvailableLanguages::Language;
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> entries = {{
        {Language::en_US, "EngDictionary"},
        {Language::ru_RU, "RuDictionary"},
        {Language::fr_FR, "FrDictionary"},
        {Language::de_DE, "GerDictionary"},
        {Language::es_ES, "EspDictionary"},
        {Language::it_IT, "ItDictionary"},
        {Language::nl_NL, "DutDictionary"},
        {Language::hi_IN, "HiDictionary"},
        {Language::pt_PT, "PtDictionary"},
        {Language::zh_CN, "ZnDictionary"},
    }};
    for (const auto& [code, entry] : entries)
        if (code == language) return entry;
    return {};
}

std::string BaseSpeechRecognizer::caseAdjusted(std::string_view word) const {
    return _graphemeIsLower ? TextCase::toLower(word) : TextCase::toUpper(word);
}

std::optional<OrderedStringMap> BaseSpeechRecognizer::getWordsPhones(const std::string& language,
                                                                     std::span<GrammarFileStruct> grammars,
                                                                     std::string& keyword) {
    if (language.empty()) return std::nullopt;
    std::string_view entry = dictionaryName(language);
    if (entry.empty()) return std::nullopt;

    std::optional<std::string> text = resources_.read(DICTIONARY_BUNDLE, entry);
    const std::string_view middle = text ? middleWord(*text) : std::string_view();
    if (middle.empty()) {
        onError("getWordsPhones empty dict");
        return std::nullopt;
    }
    checkRegistr(middle);

    // Only the entries of the words looked up below are read from the text.
    OrderedStringMap dict = readDictionaryFromResources(*text, wantedWords(grammars, keyword));
    OrderedStringMap result = getActualDictionary(dict, grammars, keyword);
    for (const auto& pair : _unknownWords)
        result.set(caseAdjusted(pair.Grapheme), pair.Phoneme);
    return result;
}

// One entry per line: the word, a space, its phones (everything after the first space); a line without a
// space is both word and phones. Text that breaks the format is read like this:
// - a carriage return at the end of a line is dropped (CR LF texts read like LF texts);
// - empty lines are skipped, and so are lines that begin with a space (no word);
// - a word on several lines keeps the phones of its first line.
template <class Visit>
void BaseSpeechRecognizer::forEachEntry(std::string_view text, Visit visit) {
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        std::size_t space = line.find(' ');
        if (space == 0) continue;
        if (space == std::string_view::npos) {
            if (!visit(line, line)) return;
        } else {
            if (!visit(line.substr(0, space), line.substr(space + 1))) return;
        }
    }
}

// The word of the entry at position n / 2 of the n entries (lines holding a word); empty when there is none.
std::string_view BaseSpeechRecognizer::middleWord(std::string_view text) {
    std::size_t count = 0;
    forEachEntry(text, [&](std::string_view, std::string_view) { return ++count, true; });
    std::string_view middle;
    std::size_t at = 0;
    forEachEntry(text, [&](std::string_view word, std::string_view) {
        if (at++ < count / 2) return true;
        middle = word;
        return false;
    });
    return middle;
}

std::unordered_set<std::string> BaseSpeechRecognizer::wantedWords(std::span<const GrammarFileStruct> grammars,
                                                                  const std::string& keyword) const {
    std::unordered_set<std::string> wanted;
    for (const auto& grammar : grammars)
        for (const auto& command : grammar.commands)
            for (const auto& word : splitWords(command))
                wanted.insert(caseAdjusted(word));
    if (!keyword.empty()) {
        const std::string phrase = caseAdjusted(keyword);
        wanted.insert(phrase);
        for (const auto& word : splitWords(phrase))
            wanted.insert(word);
    }
    return wanted;
}

OrderedStringMap BaseSpeechRecognizer::readDictionaryFromResources(
    std::string_view text, const std::unordered_set<std::string>& wanted) const {
    OrderedStringMap dict;
    std::string key;
    forEachEntry(text, [&](std::string_view word, std::string_view phones) {
        key.assign(word);
        if (wanted.contains(key)) dict.add(key, std::string(phones));
        return dict.size() < wanted.size();
    });
    return dict;
}

void BaseSpeechRecognizer::checkRegistr(std::string_view middle) {
    _graphemeIsLower = TextCase::startsWithLowerCaseLetter(middle);
}

std::vector<std::string> BaseSpeechRecognizer::splitWords(std::string_view text) {
    std::vector<std::string> words;
    while (true) {
        std::size_t space = text.find(' ');
        words.emplace_back(text.substr(0, space));
        if (space == std::string_view::npos) return words;
        text.remove_prefix(space + 1);
    }
}

// Replaces the word where it stands as a whole word, in every command of the grammar. Unlike
// GrammarFileStruct::replace it leaves longer words alone, so a word that is not in the dictionary stays
// as it was written.
void BaseSpeechRecognizer::replaceWord(GrammarFileStruct& grammar, const std::string& from,
                                       const std::string& to) {
    if (from == to) return;
    for (auto& command : grammar.commands) {
        std::vector<std::string> words = splitWords(command);
        std::string result;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i > 0) result += ' ';
            result += words[i] == from ? to : words[i];
        }
        command = std::move(result);
    }
}

OrderedStringMap BaseSpeechRecognizer::getActualDictionary(const OrderedStringMap& dict,
                                                           std::span<GrammarFileStruct> grammars,
                                                           std::string& keyword) {
    OrderedStringMap result;
    for (auto& grammar : grammars) {
        for (std::size_t c = 0; c < grammar.commands.size(); ++c) {
            // Word by word, each taken from the command as the replacements so far have left it.
            for (std::size_t w = 0;; ++w) {
                std::vector<std::string> words = splitWords(grammar.commands[c]);
                if (w >= words.size()) break;
                std::string adjusted = caseAdjusted(words[w]);
                if (const std::string* phones = dict.find(adjusted)) {
                    replaceWord(grammar, words[w], adjusted);
                    result.add(adjusted, *phones);
                } else {
                    onError("dict not contains:" + adjusted);
                }
            }
        }
    }

    keyword = caseAdjusted(keyword);
    if (!keyword.empty()) {
        if (const std::string* phones = dict.find(keyword)) {
            result.add(keyword, *phones);
        } else {
            // A wake phrase of several words: each word the dictionary holds, so the decoder knows them all.
            for (const auto& word : splitWords(keyword))
                if (const std::string* wordPhones = dict.find(word)) result.add(word, *wordPhones);
        }
    }
    return result;
}
