/*
 * Lets tests exercise the base recogniser's own logic with no speech library behind it. Overridden
 * slots note their calls in one ordered list, and the using declarations make protected members
 * callable from a test.
 */
#pragma once

#include <string>
#include <vector>

#include "voice/BaseSpeechRecognizer.h"

// A back end that records the calls the base makes through its slots and opens the protected parts.
class TestRecognizer : public BaseSpeechRecognizer {
public:
    TestRecognizer(Logger& log, const ResourceBundles& resources) : BaseSpeechRecognizer(log, resources) {}

    void stopListening() override {
        calls.push_back("stopListening");
        // Recorded first, so slots the base calls from here come later in the list.
        BaseSpeechRecognizer::stopListening();
    }
    void switchGrammar(const std::string& grammarName) override {
        calls.push_back("switchGrammar " + grammarName);
    }
    void searchKeyword() override { calls.push_back("searchKeyword"); }
    // Keeps the parent and drops the other arguments; no set-up runs, so init() is not changed
    // here.
    void initialization(IVesperhall* parent, const std::string&, std::span<GrammarFileStruct>, std::string,
                        const std::string&) override {
        _parent = parent;
    }
    void setVadThreshold(double) override {}

    using BaseSpeechRecognizer::getBaseGrammar;
    using BaseSpeechRecognizer::getWordsPhones;
    using BaseSpeechRecognizer::onError;
    using BaseSpeechRecognizer::onRecieveLogMess;

    void setParent(IVesperhall* parent) { _parent = parent; }
    bool init() const { return _init; }
    bool listening() const { return _isListening; }
    const std::string& baseGrammar() const { return _baseGrammar; }

    std::vector<std::string> calls;
    std::vector<double> keywordThresholds;

protected:
    // Kept as numbers, so a test can compare them without text formatting; their order relative to
    // calls is not recorded.
    void setKeywordThreshold(double pValue) override { keywordThresholds.push_back(pValue); }
    void freeResource() override { calls.push_back("freeResource"); }
};
