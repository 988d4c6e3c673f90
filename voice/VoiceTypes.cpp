/*
 * Makes the voice types known to a type registry under string names that match their C++ names.
 * Enums are listed value by value, plain data types go in as records, scene behaviours as
 * components, and one class for its statics alone. The function keeps no state of its own; the
 * result is in the registry passed in.
 */
#include "voice/VoiceTypes.h"

#include "engine/assets/TypeBuilder.h"
#include "voice/Controller.h"
#include "voice/DesktopSpeechRecognizer.h"
#include "voice/GetAvailableMicrophones.h"
#include "voice/GrammarFileStruct.h"
#include "voice/Log.h"
#include "voice/PairG2P.h"
#include "voice/Vesperhall.h"

void registerVoiceTypes(TypeRegistry& registry) {
    using language = Vesperhall::language;
    // A new language needs an entry here as well as an enumerator and a case in
    // Vesperhall::languageName, which otherwise returns an empty code for it.
    registry.enumeration<language>("Vesperhall::language", {{"en_US", language::en_US},
                                                            {"ru_RU", language::ru_RU},
                                                            {"fr_FR", language::fr_FR},
                                                            {"de_DE", language::de_DE},
                                                            {"es_ES", language::es_ES},
                                                            {"it_IT", language::it_IT},
                                                            {"nl_NL", language::nl_NL},
                                                            {"hi_IN", language::hi_IN},
                                                            {"pt_PT", language::pt_PT}});
    registry.enumeration<Controller::Around>("Controller::Around", {{"stop", Controller::Around::stop},
                                                                    {"up", Controller::Around::up},
                                                                    {"down", Controller::Around::down},
                                                                    {"left", Controller::Around::left},
                                                                    {"right", Controller::Around::right}});
    // These two are plain values that Vesperhall holds in its vectors, not behaviours placed on an
    // object.
    registry.record<GrammarFileStruct>("GrammarFileStruct");
    registry.record<PairG2P>("PairG2P");
    registry.component<Log>("Log");
    registry.component<Vesperhall>("Vesperhall");
    registry.component<Controller>("Controller");
    registry.component<GetAvailableMicrophones>("GetAvailableMicrophones");
    // No component is registered for this class; Vesperhall::awake creates the instance itself.
    registry.staticsOf<DesktopSpeechRecognizer>("DesktopSpeechRecognizer");
}
