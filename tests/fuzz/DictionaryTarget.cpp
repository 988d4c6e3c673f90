// Dictionary text as the English entry of the dictionary bundle, looked up for a set of grammars and a wake
// phrase as the recogniser core does at set-up (letter case, phones, the words of the commands replaced).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "engine/core/Logger.h"
#include "engine/platform/ResourceBundles.h"
#include "voice/BaseSpeechRecognizer.h"

namespace {

class LookupOnly : public BaseSpeechRecognizer {
public:
    LookupOnly(Logger& log, const ResourceBundles& resources) : BaseSpeechRecognizer(log, resources) {}
    using BaseSpeechRecognizer::getWordsPhones;
    void switchGrammar(const std::string&) override {}
    void searchKeyword() override {}
    void initialization(IVesperhall*, const std::string&, std::span<GrammarFileStruct>, std::string,
                        const std::string&) override {}
    void setVadThreshold(double) override {}

protected:
    void setKeywordThreshold(double) override {}
    void freeResource() override {}
};

// A resource root of the fuzzer's own, removed at exit.
struct Folder {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("stillroom-fuzz-dictionary-" + std::to_string(getpid()));
    Folder() { std::filesystem::create_directories(root / "Ulmavox.Dictionaries"); }
    ~Folder() { std::filesystem::remove_all(root); }
};

}  // namespace

int fuzzDictionaryText(const std::uint8_t* data, std::size_t size) {
    static Folder folder;
    static Logger log;
    static ResourceBundles bundles({folder.root});
    std::ofstream(folder.root / "Ulmavox.Dictionaries/EngDictionary.txt", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    LookupOnly recognizer(log, bundles);
    recognizer.addPairG2P(PairG2P{"Stillroom", "S T IH L R UW M"});
    std::vector<GrammarFileStruct> grammars = {{"main", {"lam", "Vam  RAM", "om aum ", ""}},
                                               {"second", {"go"}}};
    std::string keyword = "Hello World";
    if (recognizer.getWordsPhones("en_US", grammars, keyword))
        for (const auto& g : grammars)
            (void)g.toString();
    return 0;
}
