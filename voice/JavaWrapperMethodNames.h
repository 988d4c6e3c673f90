/*
 * Holds the strings that name the methods of the Java recogniser plugin, so that callers share one
 * spelling of each. They are compile-time constants without state or call order; a misspelt value
 * still compiles, as nothing here checks it against the plugin.
 */
#pragma once

#include <string_view>

namespace JavaWrapperMethodNamesNamespace {

// The method names of the Java recogniser plugin, letter for letter as the plugin spells them ("Reciever"
// in most of them, "Receiver" in setLogReceiverMethodName).
class JavaWrapperMethodNames {
public:
    // No object can be made; the constants are reached through the class name.
    JavaWrapperMethodNames() = delete;

    static constexpr std::string_view SET_RECIEVER_OBJECT_NAME = "setRecieverObjectName";
    // The constant and its value spell the word differently here, and the other way round in
    // SET_RECOGNITION_PARTIAL_RESULT_RECEIVER_METHOD, so a value cannot be derived from its
    // constant's name.
    static constexpr std::string_view SET_LOG_RECIEVER_METHOD_NAME = "setLogReceiverMethodName";
    static constexpr std::string_view SET_RECOGNITION_RESULT_RECIEVER_METHOD =
        "setRecognitionResultRecieverMethod";
    static constexpr std::string_view SET_RECOGNITION_PARTIAL_RESULT_RECEIVER_METHOD =
        "setRecognitionPartialResultRecieverMethod";
    static constexpr std::string_view SET_INITIALIZATION_COMPLETE_METHOD = "setInitializationCompleteMethod";
    // The constant shortens to MESS what the value writes out as Message.
    static constexpr std::string_view SET_CRASH_MESS_RECIEVER_METHOD = "setCrashMessageRecieverMethod";
    static constexpr std::string_view RUN_RECOGNIZER_SETUP = "runRecognizerSetup";
    static constexpr std::string_view SET_TIMEOUT_INTERVAL = "setTimeoutInterval";
    static constexpr std::string_view SET_BASE_GRAMMAR_FILE = "setBaseGrammarFile";
    static constexpr std::string_view SWITCH_SEARCH = "switchSearch";
    static constexpr std::string_view ADD_GRAMMAR_FILE = "addGrammarFile";
    static constexpr std::string_view START_LISTENING = "startListening";
    static constexpr std::string_view STOP_LISTENING = "stopListening";
    static constexpr std::string_view ADD_WORD_INTO_DICTIONARY = "addWordIntoDictionary";
    static constexpr std::string_view ADD_GRAMMAR_STRING = "addGrammarString";
    static constexpr std::string_view SET_KEYWORD = "setKeyword";
    static constexpr std::string_view SET_SEARCH_KEYWORD = "setSearchKeyword";
    static constexpr std::string_view SET_THRESHOLD = "setThreshold";
};

}  // namespace JavaWrapperMethodNamesNamespace
