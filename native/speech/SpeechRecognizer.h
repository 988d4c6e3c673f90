// libSpeechRecognizer: the native speech recogniser the desktop back end loads by name ("SpeechRecognizer").
//
// Conventions of every entry point:
// - A handle comes from makeSR and is opaque; every other entry point takes it first. A null, unknown or
//   disposed handle is refused: bool results are 0, text results null, other calls do nothing.
// - Bools are 32-bit integers (0 or 1 in, non-zero means success out). Doubles are 64-bit IEEE values.
// - Texts are NUL-terminated UTF-8; the library copies what it needs and never keeps a caller's pointer.
//   A returned text is owned by the library and stays valid until the next call on the same handle.
// - Audio is 16 kHz mono signed 16-bit little-endian PCM without a header, at most 5000 bytes per call.
// - Calls on one handle are serialised by the library; receivers (the three set...Reciever entry points)
//   are called on the calling thread after the entry point that produced the text has finished its work.
#ifndef STILLROOM_NATIVE_SPEECH_SPEECHRECOGNIZER_H
#define STILLROOM_NATIVE_SPEECH_SPEECHRECOGNIZER_H

#include <stdint.h>

#if defined(_WIN32)
#define SPEECH_RECOGNIZER_API __declspec(dllexport)
#else
#define SPEECH_RECOGNIZER_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Receives one text; used for results, log lines and error descriptions.
typedef void (*SpeechRecognizerReceiver)(const char* str);

// Largest PCM block readMicBuffer accepts, in bytes (2500 samples).
#define SPEECH_RECOGNIZER_MAX_BUFFER_BYTES 5000

// A new recogniser (null only when memory runs out).
SPEECH_RECOGNIZER_API void* makeSR(void);
// Frees the recogniser; the handle is refused from then on.
SPEECH_RECOGNIZER_API void disposeSR(void* sr);

// Copies the library's own messages and the decoder's warnings and errors to standard error (off by
// default).
SPEECH_RECOGNIZER_API void printLog(void* sr, int32_t value);
// With printLog on, also copies the decoder's information lines to standard error: its configuration (a
// few hundred lines at set-up) and its progress notes. Off by default; the log file and the log receiver
// get them either way.
SPEECH_RECOGNIZER_API void printDecoderLog(void* sr, int32_t value);
// Appends the same output to SpeechRecognizer.log in the user's state folder
// ($XDG_STATE_HOME/stillroom, or ~/.local/state/stillroom). Off by default.
SPEECH_RECOGNIZER_API void saveLogIntoFile(void* sr, int32_t value);

// Voice-activity threshold; 4.0 is the standard sensitivity, higher values need louder speech. The last value
// set is in force, also when it is set after runRecognizerSetup (the decoder is then rebuilt with it).
// Negative or non-finite values are ignored.
SPEECH_RECOGNIZER_API void setVadThreshold(void* sr, double pThreshold);
// Name of the grammar searched from startListeningMic when no wake phrase is set ("main" by default). When no
// grammar of that name was added, the first grammar added is searched instead.
SPEECH_RECOGNIZER_API void setBaseGrammar(void* sr, const char* grammarName);

// Loads the acoustic model from the folder. True when the recogniser is ready for words and grammars.
// A later successful call starts over on the new model (words and grammars are dropped; thresholds, base
// grammar and wake phrase are kept). A failed call leaves the recogniser as it was.
SPEECH_RECOGNIZER_API int32_t runRecognizerSetup(void* sr, const char* modelPath);
// Adds a word with its phones (space separated, phones of the acoustic model). The same word with other
// phones becomes an alternative pronunciation. False before set-up or for an unknown phone.
SPEECH_RECOGNIZER_API int32_t addWordIntoDictionary(void* sr, const char* pWord, const char* pPhones);
// Adds (or replaces) a named JSGF grammar; its first public rule is searched. Every word must be in the
// dictionary already.
SPEECH_RECOGNIZER_API int32_t addGrammarString(void* sr, const char* grammarName, const char* grammarString);
// As addGrammarString, with the JSGF text read from a file (a regular file of at most 1 MiB).
SPEECH_RECOGNIZER_API int32_t addGrammarFile(void* sr, const char* grammarName, const char* grammarFile);
// Sets the wake phrase (null or blank: none). Its words must be in the dictionary by the time listening
// starts.
SPEECH_RECOGNIZER_API void setKeyword(void* sr, const char* keyword);
// Wake-phrase spotting threshold (a likelihood ratio, above 0; smaller values spot more readily).
SPEECH_RECOGNIZER_API void setThreshold(void* sr, double pThreshold);

// Starts (or restarts) decoding the audio fed by readMicBuffer: with a wake phrase, spotting it; otherwise
// the base grammar. False before set-up or when there is nothing to search.
SPEECH_RECOGNIZER_API int32_t startListeningMic(void* sr);
// Decodes `length` bytes of PCM (even, 0 to 5000). An utterance ends when voice activity falls silent and its
// phrase is queued; a spotted wake phrase is queued at once and spotting starts over. False when not
// listening or for a null buffer or a bad length; nothing is decoded then.
SPEECH_RECOGNIZER_API int32_t readMicBuffer(void* sr, const uint8_t* data, int32_t length);
// The oldest queued phrase, each returned once; null when there is none.
SPEECH_RECOGNIZER_API const char* getRecognitionResult(void* sr);
// Ends the running utterance (its partial phrase is dropped) and searches the named grammar.
SPEECH_RECOGNIZER_API int32_t changeGrammar(void* sr, const char* grammarName);
// Ends the running utterance and spots the wake phrase again. False when no wake phrase is set.
SPEECH_RECOGNIZER_API int32_t setSearchKeyword(void* sr);

// Receivers for each queued phrase, each log line and each error description (null: none).
SPEECH_RECOGNIZER_API void setResultReciever(void* sr, SpeechRecognizerReceiver t);
SPEECH_RECOGNIZER_API void setLogMessReciever(void* sr, SpeechRecognizerReceiver t);
SPEECH_RECOGNIZER_API void setCrashReciever(void* sr, SpeechRecognizerReceiver t);

#ifdef __cplusplus
}
#endif

#endif
