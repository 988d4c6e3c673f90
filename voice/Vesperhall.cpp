/*
 * Runs a speech recogniser through the life of a component: awake picks the back end, start asks
 * for permissions, update sets the recogniser up on the first permitted frame and then calls
 * processing() each frame, and onDestroy disposes of it. Control comes back through the report
 * methods, which write log lines and raise the events. The recogniser pointer is null before awake
 * and after onDestroy, so the methods that use it test it first.
 */
#include "voice/Vesperhall.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/Permissions.h"
#include "engine/platform/TextCase.h"
#include "voice/AndroidSpeechRecognizer.h"
#include "voice/DesktopSpeechRecognizer.h"
#include "voice/Language.h"

std::string_view Vesperhall::languageName(language lang) {
    using AvailableLanguages::Language;
    switch (lang) {
        case language::en_US:
            return Language::en_US;
        case language::ru_RU:
            return Language::ru_RU;
        case language::fr_FR:
            return Language::fr_FR;
        case language::de_DE:
            return Language::de_DE;
        case language::es_ES:
            return Language::es_ES;
        case language::it_IT:
            return Language::it_IT;
        case language::nl_NL:
            return Language::nl_NL;
        case language::hi_IN:
            return Language::hi_IN;
        case language::pt_PT:
            return Language::pt_PT;
    }
    // Reached only by a value outside the enumerators; the caller then gets an empty code.
    return {};
}

bool Vesperhall::isAndroidPlayer() const {
    const auto* application = world().service<Application>();
    return application && application->isAndroidPlayer();
}

void Vesperhall::awake() {
    const ResourceBundles* bundles = world().service<ResourceBundles>();
    // The fallback is a member rather than a local, so the reference handed to the recogniser does
    // not dangle when awake returns.
    const ResourceBundles& dictionaries = bundles ? *bundles : noBundles_;
    if (isAndroidPlayer()) {
        _speechRecognizer = std::make_unique<AndroidSpeechRecognizer>(Component::log(), dictionaries,
                                                                      world().service<JavaBridge>());
    } else {
        _speechRecognizer = std::make_unique<DesktopSpeechRecognizer>(Enable, world(), dictionaries);
    }
}

void Vesperhall::start() {
    if (!isAndroidPlayer()) return;
    auto* permissions = world().service<Permissions>();
    if (!permissions) return;
    // Only asks; the answer is not awaited here, because update checks the grants again on each
    // frame.
    if (!permissions->isGranted(RECORD_AUDIO)) permissions->request(RECORD_AUDIO);
    if (!permissions->isGranted(WRITE_EXTERNAL_STORAGE)) permissions->request(WRITE_EXTERNAL_STORAGE);
}

// Both are asked every frame. A program without run-time permissions grants none.
bool Vesperhall::permissionsGranted() const {
    if (!isAndroidPlayer()) return true;
    const auto* permissions = world().service<Permissions>();
    if (!permissions) return false;
    const bool audio = permissions->isGranted(RECORD_AUDIO);
    const bool storage = permissions->isGranted(WRITE_EXTERNAL_STORAGE);
    return audio && storage;
}

void Vesperhall::update() {
    if (!permissionsGranted()) return;
    if (!_initRequested) initSpeechRecognizer();
    // Set even when there was no recogniser to set up, so the set-up is tried once and a failed
    // one is not repeated.
    _initRequested = true;
    if (_speechRecognizer) _speechRecognizer->processing();
}

void Vesperhall::initSpeechRecognizer() {
    if (!_speechRecognizer) return;
    // The words and both thresholds are handed over before initialization, which comes last.
    for (const PairG2P& pair : pairsOfGraphemePhonemes)
        _speechRecognizer->addPairG2P(pair);
    // The loops take references, so the grammars passed to initialization below already hold the
    // lower-cased commands: "Open Door" goes in as "open door".
    for (GrammarFileStruct& grammar : grammarStructs)
        for (std::string& command : grammar.commands)
            command = TextCase::toLower(command);
    _speechRecognizer->keywordThreshold(keywordThreshold);
    _speechRecognizer->setVadThreshold(vadThreshold);
    // std::to_string promotes the 8-bit index to int, so index 0 becomes the text "0" and not a
    // character with code 0.
    _speechRecognizer->initialization(this, std::string(languageName(lang)), grammarStructs, keyword,
                                      std::to_string(microphoneIndex));
}

void Vesperhall::onDestroy() {
    if (!_speechRecognizer) return;
    // Dispose runs while the object still exists; a report that arrives after the reset finds a
    // null pointer and skips the recogniser.
    _speechRecognizer->Dispose();
    _speechRecognizer.reset();
}

void Vesperhall::onStartListening() {
    // A repeated start would otherwise clear the log and call startListening again.
    if (_start) return;
    clearLog();
    if (!keyword.empty()) addLine("<color=blue>keyword [" + keyword + "] waiting...</color>");
    if (_speechRecognizer) _speechRecognizer->startListening();
    _start = true;
}

void Vesperhall::onStopListening() {
    if (!_start) return;
    if (_speechRecognizer) _speechRecognizer->stopListening();
    _start = false;
}

void Vesperhall::onError(const std::string& message) {
    addLine("<color=red>crash:" + message + "</color>");
}

void Vesperhall::onInitResult(const std::string& result) {
    addLine("<color=green>init complete:" + result + "</color>");
    // The recogniser learns the outcome before the InitResult listeners do, so a listener that
    // calls onStartListening finds it already informed. Any text other than
    // BaseSpeechRecognizer::TRUE is raised as false.
    if (_speechRecognizer) _speechRecognizer->onInitResult(result);
    InitResult.invoke(result == BaseSpeechRecognizer::TRUE);
}

void Vesperhall::onRecieveLogMess(const std::string& message) {
    if (Enable) addLine("log:" + message);
}

// The wake-phrase cycle: without a wake phrase every phrase is passed on; with one, hearing it switches to
// the first grammar, and the phrase heard next is passed on before the recogniser listens for the wake
// phrase again.
void Vesperhall::onRecognitionResult(const std::string& result) {
    clearLog();
    if (keyword.empty()) {
        RecognitionResult.invoke(result);
        addLine("<color=green>recognized [" + result + "]</color>");
        return;
    }
    // With keyword "hello" and a first grammar named "menu", hearing "hello" switches to "menu"
    // and raises no event; hearing "open" next raises RecognitionResult with "open" and calls
    // searchKeyword. The comparison is exact, including case.
    if (result == keyword) {
        addLine("<color=green>keyword [" + result + "] detected</color>");
        // Calling front() on an empty vector is undefined, so this case is reported and the search
        // is left unchanged.
        if (grammarStructs.empty()) {
            onError("no grammar to switch to after the keyword: grammarStructs is empty");
            return;
        }
        if (_speechRecognizer) _speechRecognizer->switchGrammar(grammarStructs.front().name);
        return;
    }
    RecognitionResult.invoke(result);
    addLine("<color=green>recognized [" + result + "]</color>");
    addLine("<color=blue>keyword [" + keyword + "] waiting...</color>");
    if (_speechRecognizer) _speechRecognizer->searchKeyword();
}

std::string Vesperhall::getObjectName() {
    return gameObject().name();
}

void Vesperhall::addLine(const std::string& line) {
    if (log) log->add(line);
}

void Vesperhall::clearLog() {
    if (log) log->clear();
}
