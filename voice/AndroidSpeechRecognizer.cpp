/*
 * Drives a speech recogniser written in Java through the Java bridge, in two phases.
 * Initialization makes the plugin object, registers the owner's receivers, starts the plugin's
 * set-up and then prepares words, grammars and wake phrase in members. The plugin's answer,
 * relayed by the owner to onInitResult, sends those members across and sets the flag that start
 * and stop requests depend on. An empty plugin object is the shared sign that there is nothing to
 * talk to, and most calls then do nothing.
 */
#include "voice/AndroidSpeechRecognizer.h"

#include "engine/core/Format.h"
#include "voice/JavaWrapperMethodNames.h"

using JavaWrapperMethodNamesNamespace::JavaWrapperMethodNames;

AndroidSpeechRecognizer::AndroidSpeechRecognizer(Logger& log, const ResourceBundles& resources,
                                                 JavaBridge* bridge)
    : BaseSpeechRecognizer(log, resources), engineLog_(log), bridge_(bridge) {
}

void AndroidSpeechRecognizer::initialization(IVesperhall* parent, const std::string& language,
                                             std::span<GrammarFileStruct> grammars, std::string keyword,
                                             const std::string& /*microphoneName*/) {
    _parent = parent;
    onRecieveLogMess("start initialization");
    getBaseGrammar(grammars);
    if (grammars.empty()) {
        failInitialization("initialization needs at least one grammar");
        return;
    }

    // Cleared first, so that without a bridge a repeated initialization cannot go on using the
    // previous plugin object.
    _recognizerActivity = {};
    if (bridge_) _recognizerActivity = bridge_->construct(PLUGIN_CLASS, bridge_->currentActivity()).object;
    if (!_recognizerActivity) {
        failInitialization("empty java object");
        return;
    }

    // The receivers are named before the set-up starts, so its answer and any early log line or
    // error have somewhere to go.
    callStatic(JavaWrapperMethodNames::SET_RECIEVER_OBJECT_NAME, _parent ? _parent->getObjectName() : "");
    callStatic(JavaWrapperMethodNames::SET_LOG_RECIEVER_METHOD_NAME, LOG_RECEIVER);
    callStatic(JavaWrapperMethodNames::SET_RECOGNITION_RESULT_RECIEVER_METHOD, RESULT_RECEIVER);
    callStatic(JavaWrapperMethodNames::SET_CRASH_MESS_RECIEVER_METHOD, CRASH_RECEIVER);
    callStatic(JavaWrapperMethodNames::SET_INITIALIZATION_COMPLETE_METHOD, INIT_RECEIVER);

    call(JavaWrapperMethodNames::SET_BASE_GRAMMAR_FILE, JavaType::Void, {_baseGrammar});
    // The threshold is sent only here, so a value set later waits for the next initialization.
    call(JavaWrapperMethodNames::SET_THRESHOLD, JavaType::Void, {_threshold});
    call(JavaWrapperMethodNames::RUN_RECOGNIZER_SETUP, JavaType::Void, {language});

    // After the set-up was started: this brings the grammar words and the wake phrase to the dictionary's
    // letter case, which is what the answer hands over.
    std::optional<OrderedStringMap> words = getWordsPhones(language, grammars, keyword);
    // No words also results from an empty or unreadable dictionary, which getWordsPhones has
    // already reported; only a language without a dictionary name still needs its error.
    if (!words && dictionaryName(language).empty())
        onError("no pronunciation dictionary for the language \"" + language + "\"");
    _phonesDict = words ? std::move(*words) : OrderedStringMap();
    // Copied after getWordsPhones because that call rewrites the commands in place: with a
    // lower-case dictionary that holds "lamb", "Lamb" is kept as "lamb".
    _grammars.assign(grammars.begin(), grammars.end());
    _keyword = std::move(keyword);
}

void AndroidSpeechRecognizer::onInitResult(const std::string& value) {
    onRecieveLogMess("onInitResult:" + value);
    if (!_recognizerActivity) {
        _init = false;  // no plugin to hand anything over to
        return;
    }
    for (const auto& [word, phones] : _phonesDict)
        call(JavaWrapperMethodNames::ADD_WORD_INTO_DICTIONARY, JavaType::Boolean, {word, phones});
    for (const auto& grammar : _grammars)
        call(JavaWrapperMethodNames::ADD_GRAMMAR_STRING, JavaType::Boolean,
             {grammar.name, grammar.toString()});
    if (!_keyword.empty()) {
        call(JavaWrapperMethodNames::SET_KEYWORD, JavaType::Boolean, {_keyword});
        onRecieveLogMess("add keyword:" + _keyword);
    }
    // Set after the handover, so a held start reaches the plugin behind its words and grammars.
    // Any other answer leaves the start held for a later success.
    _init = value == TRUE;
    if (_init && startHeld_) {
        startHeld_ = false;
        startListening();
    }
}

void AndroidSpeechRecognizer::startListening() {
    onRecieveLogMess("startListening:" + formatBool(_init));
    if (_init) {
        call(JavaWrapperMethodNames::START_LISTENING, JavaType::Void);
    } else {
        startHeld_ = true;
    }
}

void AndroidSpeechRecognizer::stopListening() {
    startHeld_ = false;
    if (_init) call(JavaWrapperMethodNames::STOP_LISTENING, JavaType::Void);
}

void AndroidSpeechRecognizer::switchGrammar(const std::string& grammarName) {
    call(JavaWrapperMethodNames::SWITCH_SEARCH, JavaType::Void, {grammarName});
}

void AndroidSpeechRecognizer::searchKeyword() {
    call(JavaWrapperMethodNames::SET_SEARCH_KEYWORD, JavaType::Boolean);
}

void AndroidSpeechRecognizer::setVadThreshold(double /*value*/) {
    engineLog_.warning("AndroidSpeechRecognizer. setVadThreshold not implemented yet!");
}

// The value is stored despite the warning. 1e39 becomes infinity and -1e39 negative infinity; NaN
// fails both comparisons and stays NaN through the cast.
void AndroidSpeechRecognizer::setKeywordThreshold(double pValue) {
    engineLog_.warning("AndroidSpeechRecognizer. setKeywordThreshold not implemented yet!");
    // The nearest float; beyond the float range, infinity (a plain conversion would be undefined there).
    constexpr double largest = std::numeric_limits<float>::max();
    if (pValue > largest || pValue < -largest) {
        _threshold =
            pValue > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    } else {
        _threshold = static_cast<float>(pValue);
    }
}

void AndroidSpeechRecognizer::freeResource() {
}

void AndroidSpeechRecognizer::failInitialization(const std::string& error) {
    onError(error);
    if (_parent) _parent->onInitResult(std::string(FALSE));
}

// Unlike call, this tests neither bridge nor plugin object, so it may run only after
// initialization has found the object non-empty.
void AndroidSpeechRecognizer::callStatic(std::string_view method, std::string_view argument) {
    const JavaArg args[] = {std::string(argument)};
    bridge_->callStatic(_recognizerActivity, method, JavaType::Void, args);
}

// Without a plugin object nothing is called. The plugin's answers are not examined; a call that fails is
// in the engine log (the bridge writes it there).
void AndroidSpeechRecognizer::call(std::string_view method, JavaType result, std::vector<JavaArg> args) {
    if (_recognizerActivity && bridge_) bridge_->call(_recognizerActivity, method, result, args);
}
