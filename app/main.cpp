// stillroom: runs sessions headless, inspects scenes, lists the registered types.
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/PlayCommand.h"
#include "app/SessionRunner.h"
#include "app/Startup.h"
#include "engine/assets/ContentPaths.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneInspector.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/World.h"

namespace {

// Goes to standard output for help or an empty command line, and to standard error after an
// unknown command.
const char* kUsage =
    "usage: stillroom [--content DIR] COMMAND ...\n"
    "  run SESSION     run a session file headless and print its timeline and expectations\n"
    "  play [SCENE]    play a scene in a window with the desktop simulator\n"
    "  inspect SCENE   print a scene's object tree with components and field values\n"
    "  types           list the registered types with their fields\n"
    "Each command takes --help.\n";

const char* kRunHelp =
    "usage: stillroom run [--quiet] [--verbose] [--stats] [--headset] [--snapshot-every S] [--snapshots "
    "DIR]\n"
    "       [--audio-out FILE.wav] SESSION\n"
    "Runs the session file (any path) at its fixed frame rate, without a window. Prints one line per event,\n"
    "[   12.347] <what>, then one line per expectation, ok or FAILED with the value seen, and last the\n"
    "summary: expectations passed and failed, simulated and wall time, frames, snapshots written.\n"
    "  --quiet               print only the failures and the summary line\n"
    "  --verbose             let the speech decoder print its configuration and progress notes on stderr\n"
    "  --stats               count the GL calls of the frames drawn and print them per frame after the\n"
    "                        summary\n"
    "  --headset             show the run on a headset through the machine's OpenXR runtime where one\n"
    "                        answers (XR_RUNTIME_JSON names another), else through the stereo simulator;\n"
    "                        the headset moves the head and the hands, and the run ends when it closes\n"
    "  --audio-out FILE.wav  write the sound the session plays to FILE.wav (48 kHz stereo, sample-exact)\n"
    "  --snapshots DIR       write the snapshots into DIR (the current folder by default)\n"
    "The session's \"snapshots\" ([{\"t\": 130, \"file\": \"x.png\"}]) and, with --snapshot-every S, a "
    "picture\n"
    "every S seconds (SESSION-Ts.png, S at least one frame) are drawn offscreen and written as PNGs of both\n"
    "eyes into the current folder, or into DIR with --snapshots DIR; a snapshot file outside that folder is\n"
    "refused. At most 10000 snapshots a run.\n"
    "Exit code 0 when every expectation holds, 1 when one fails, 2 for a bad session or scene file (or a\n"
    "sound file that cannot be written).\n";

const char* kInspectHelp =
    "usage: stillroom inspect SCENE\n"
    "SCENE is a content path (scenes/orb.json) or a file under the content folder "
    "(content/scenes/orb.json).\n"
    "Prints the object tree with every component and its field values. Exit code 2 for a bad scene file.\n";

const char* kTypesHelp =
    "usage: stillroom types\n"
    "Lists every registered component, record, enum and asset type with its fields, methods and statics,\n"
    "then the static methods a session may call.\n";

// Looks at every position, so callers test it before they count arguments: "inspect a b --help"
// prints the help instead of failing.
bool wantsHelp(const std::vector<std::string>& args) {
    for (const auto& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

// A scene argument may be a content path or a path to a file inside the content folder.
std::string contentPathOf(const std::string& arg, const std::filesystem::path& root) {
    // The error_code overloads do not throw, so a path that cannot be examined counts as not
    // existing and is returned as typed.
    std::error_code ec;
    std::filesystem::path file(arg);
    if (std::filesystem::exists(file, ec)) {
        // Both sides are made canonical first, so that symbolic links, ".." and relative spellings
        // do not spoil the comparison of the two paths.
        auto abs = std::filesystem::weakly_canonical(file, ec);
        auto base = std::filesystem::weakly_canonical(root, ec);
        // With root /data/content, /data/content/scenes/orb.json becomes scenes/orb.json.
        // /data/other/x.json becomes ../other/x.json, lies outside the root and is returned
        // unchanged.
        auto rel = abs.lexically_relative(base);
        // The result is empty when the paths have no common root, such as two drives on Windows,
        // and begin() of an empty path must not be dereferenced. generic_string gives forward
        // slashes on every platform.
        if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    }
    return arg;
}

int inspect(const std::filesystem::path& root, const std::string& arg) {
    // The start-up is inside the try as well, so a bad project file ends with exit code 2 just
    // like a bad scene file.
    try {
        StartOptions start;
        start.content = root;
        // Declared before the scene, so the scene variable is destroyed first, while its world
        // still exists.
        std::unique_ptr<World> owned = startWorld(std::move(start));
        World& world = *owned;
        TypeRegistry& registry = *world.service<TypeRegistry>();
        auto scene = SceneLoader(world).loadFile(contentPathOf(arg, root));
        std::cout << inspectScene(*scene, registry);
        return 0;
    } catch (const LoadError& e) {
        std::cerr << "stillroom: " << e.what() << "\n";
        return 2;
    }
}

int types() {
    StartOptions start;
    start.content = ".";
    // The list needs only the registered types, so project.json is neither required nor read.
    start.readProject = false;
    std::unique_ptr<World> owned = startWorld(std::move(start));
    TypeRegistry& registry = *owned->service<TypeRegistry>();
    // Indexed by the numeric value of kind, so the names have to follow the order of that enum,
    // and a new kind needs a name here.
    const char* kinds[] = {"component", "record", "enum", "asset"};
    for (const auto& t : registry.types()) {
        std::cout << t->name << " (" << kinds[static_cast<int>(t->kind)] << ")\n";
        // The three loops run for every kind of type; a list that is empty prints nothing.
        for (const auto& f : t->fields)
            std::cout << "  " << f.name << ": " << f.typeName(registry) << "\n";
        for (const auto& m : t->methods)
            std::cout << "  " << m.name << "(" << m.argType << ")\n";
        for (const auto& [name, value] : t->enumMembers)
            std::cout << "  " << name << " = " << value << "\n";
    }
    if (!registry.statics().empty()) std::cout << "statics\n";
    for (const auto& s : registry.statics())
        std::cout << "  " << s.name << ": " << s.typeName(registry) << "\n";
    if (!registry.staticMethods().empty()) std::cout << "static methods\n";
    for (const auto& m : registry.staticMethods())
        std::cout << "  " << m.name << "(" << m.argType << ")\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::filesystem::path content = STILLROOM_CONTENT_DIR;
    if (args.size() >= 2 && args[0] == "--content") {
        content = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    std::string command = args[0];
    args.erase(args.begin());
    std::error_code ec;
    if (!std::filesystem::is_directory(content, ec)) {
        std::cerr << "stillroom: content folder '" << content.string() << "' not found\n";
        return 2;
    }
    if (command == "run") {
        if (wantsHelp(args)) return std::cout << kRunHelp, 0;
        double every = 0.0;
        bool quiet = false, verbose = false, stats = false, headset = false;
        std::string audioOut;
        std::vector<std::string> files;
        std::filesystem::path shots = ".";
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--quiet") {
                quiet = true;
            } else if (args[i] == "--verbose") {
                verbose = true;
            } else if (args[i] == "--stats") {
                stats = true;
            } else if (args[i] == "--headset") {
                headset = true;
            } else if (args[i] == "--audio-out") {
                if (i + 1 >= args.size())
                    return std::cerr << "stillroom run: --audio-out takes a file name\n", 2;
                audioOut = args[++i];
            } else if (args[i] == "--snapshots") {
                if (i + 1 >= args.size())
                    return std::cerr << "stillroom run: --snapshots takes a folder\n", 2;
                shots = args[++i];
            } else if (args[i] == "--snapshot-every") {
                const std::string value = i + 1 < args.size() ? args[++i] : std::string();
                try {
                    size_t used = 0;
                    every = std::stod(value, &used);
                    if (used != value.size() || !(every > 0.0)) throw std::invalid_argument("not positive");
                } catch (const std::exception&) {
                    std::cerr << "stillroom run: --snapshot-every takes a number of seconds above 0, got '"
                              << value << "'\n";
                    return 2;
                }
            } else if (args[i].starts_with("--")) {
                std::cerr << "stillroom run: unknown option '" << args[i] << "'\n" << kRunHelp;
                return 2;
            } else {
                files.push_back(args[i]);
            }
        }
        if (files.size() != 1) return std::cerr << kRunHelp, 2;
        SessionRunner runner(content, std::cout, std::cerr);
        runner.setSnapshotEvery(every);
        runner.setSnapshotFolder(shots);
        runner.setQuiet(quiet);
        runner.setVerbose(verbose);
        runner.setStats(stats);
        runner.setHeadset(headset);
        runner.setAudioOut(audioOut);
        return runner.run(files[0]);
    }
    if (command == "play") {
        if (wantsHelp(args)) return std::cout << playHelp(), 0;
        PlayOptions options;
        std::vector<std::string> scenes;
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--verbose") {
                options.verbose = true;
            } else if (args[i] == "--audio-out") {
                if (i + 1 >= args.size())
                    return std::cerr << "stillroom play: --audio-out takes a file name\n", 2;
                options.audioOut = args[++i];
            } else if (args[i].starts_with("--")) {
                std::cerr << "stillroom play: unknown option '" << args[i] << "'\n" << playHelp();
                return 2;
            } else {
                scenes.push_back(args[i]);
            }
        }
        if (scenes.size() > 1) return std::cerr << playHelp(), 2;
        return playScene(content, scenes.empty() ? std::string() : contentPathOf(scenes[0], content), options,
                         std::cout, std::cerr);
    }
    if (command == "inspect") {
        if (wantsHelp(args)) return std::cout << kInspectHelp, 0;
        if (args.size() != 1) return std::cerr << kInspectHelp, 2;
        return inspect(content, args[0]);
    }
    if (command == "types") {
        if (wantsHelp(args)) return std::cout << kTypesHelp, 0;
        if (!args.empty()) return std::cerr << kTypesHelp, 2;
        return types();
    }
    std::cerr << "stillroom: unknown command '" << command << "'\n" << kUsage;
    return 2;
}
