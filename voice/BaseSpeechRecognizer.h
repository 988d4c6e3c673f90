#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/platform/ResourceBundles.h"
#include "voice/GrammarFileStruct.h"
#include "voice/IVesperhall.h"
#include "voice/OrderedStringMap.h"
#include "voice/PairG2P.h"

// Some C headers define these as macros; they would break the constants below.
#if defined(TRUE) || defined(FALSE)
#error "TRUE or FALSE is defined as a macro; include BaseSpeechRecognizer.h before the header that defines it"
#endif

// The recogniser both back ends derive from: the operations every back end offers, the flags they share,
// the reporting path to the owner, the made-up words and the pronunciation lookup for the decoder.
// The owner calls Dispose() before it lets a recogniser go.
class BaseSpeechRecognizer {
public:
    static constexpr std::string_view TRUE = "true";
    static constexpr std::string_view FALSE = "false";

    // stopListening() then freeResource(), so a back end stops its audio before it releases the decoder.
    virtual void Dispose() final;
    virtual void startListening();
    virtual void stopListening();
    // Make the grammar named grammarName the active search.
    virtual void switchGrammar(const std::string& grammarName) = 0;
    // Make the wake-phrase search the active search.
    virtual void searchKeyword() = 0;
    // Set up the decoder. Stores parent in _parent before anything is reported; registers each grammar
    // under its name with its toString() text, the words and phones of getWordsPhones and, when keyword is
    // not empty, the wake phrase; sees to it that exactly one outcome, TRUE or FALSE, reaches the parent's
    // onInitResult. The commands of grammars may be changed in place. microphoneName is the decimal text
    // of the owner's microphone index.
    virtual void initialization(IVesperhall* parent, const std::string& language,
                                std::span<GrammarFileStruct> grammars, std::string keyword,
                                const std::string& microphoneName) = 0;
    // Called by the owner every frame after set-up.
    virtual void processing();
    virtual void setVadThreshold(double value) = 0;
    // Called by the owner with each initialisation report.
    virtual void onInitResult(const std::string& value);

protected:
    virtual void setKeywordThreshold(double pValue) = 0;
    virtual void freeResource() = 0;

public:
    virtual ~BaseSpeechRecognizer() = default;
    BaseSpeechRecognizer(const BaseSpeechRecognizer&) = delete;
    BaseSpeechRecognizer& operator=(const BaseSpeechRecognizer&) = delete;

    // The wake-phrase detection threshold (write only): hands the value to setKeywordThreshold.
    void keywordThreshold(double value) { setKeywordThreshold(value); }
    void setBaseGrammarName(const std::string& grammarName) { _baseGrammar = grammarName; }
    // Duplicates are kept; the later one wins in the lookup.
    void addPairG2P(const PairG2P& pair) { _unknownWords.push_back(pair); }

protected:
    static constexpr std::string_view ERROR_ON_INIT = "crash on init ";
    static constexpr std::string_view ERROR_ON_ADD_GRAMMAR = "crash on add grammar ";
    static constexpr std::string_view ERROR_ON_ADD_WORD = "crash on add word into dictionary ";
    static constexpr std::string_view DELIMITER = " ";

    // The bundle that holds one pronunciation dictionary per language.
    static constexpr std::string_view DICTIONARY_BUNDLE = "Ulmavox.Dictionaries";

    // log: the engine log (warnings for reports made without a parent); resources: where the
    // dictionaries are read from. Both must outlive the recogniser.
    BaseSpeechRecognizer(Logger& log, const ResourceBundles& resources);

    // Takes the first grammar's name as the base grammar unless one was set before. With no grammar the
    // base grammar stays as it is.
    void getBaseGrammar(std::span<const GrammarFileStruct> grammars);
    void onRecieveLogMess(const std::string& message);
    void onError(const std::string& message);

    // Words and phones for the grammars and the wake phrase, in order of first appearance (grammar words,
    // then the wake phrase, then made-up words not there already); none for an unknown language or a
    // missing or empty dictionary. Brings the words of the grammar commands and the wake phrase to the
    // dictionary's letter case, in place.
    std::optional<OrderedStringMap> getWordsPhones(const std::string& language,
                                                   std::span<GrammarFileStruct> grammars,
                                                   std::string& keyword);

    // The grammar's JSGF text (GrammarFileStruct::toString); each command left out of it is reported as an
    // error that names it.
    std::string grammarText(const GrammarFileStruct& grammar);

    // The entry name of a language's dictionary in DICTIONARY_BUNDLE; empty for an unknown code.
    static std::string_view dictionaryName(std::string_view language);

    bool _init = false;
    bool _isListening = false;
    IVesperhall* _parent = nullptr;  // not owned
    std::string _baseGrammar;

private:
    // The dictionary text holds one entry per line; only the entries of the wanted words are taken.
    template <class Visit>
    static void forEachEntry(std::string_view text, Visit visit);
    static std::string_view middleWord(std::string_view text);
    std::unordered_set<std::string> wantedWords(std::span<const GrammarFileStruct> grammars,
                                                const std::string& keyword) const;
    OrderedStringMap readDictionaryFromResources(std::string_view text,
                                                 const std::unordered_set<std::string>& wanted) const;
    OrderedStringMap getActualDictionary(const OrderedStringMap& dict, std::span<GrammarFileStruct> grammars,
                                         std::string& keyword);
    // Decides the dictionary's letter case from its middle entry's word.
    void checkRegistr(std::string_view middle);
    std::string caseAdjusted(std::string_view word) const;
    static std::vector<std::string> splitWords(std::string_view text);
    static void replaceWord(GrammarFileStruct& grammar, const std::string& from, const std::string& to);

    std::vector<PairG2P> _unknownWords;
    bool _graphemeIsLower = true;
    Logger& log_;
    const ResourceBundles& resources_;
};
