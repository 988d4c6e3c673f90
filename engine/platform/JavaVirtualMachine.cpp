#include "engine/platform/JavaVirtualMachine.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace {

using CreateJavaVmFn = jint(JNICALL*)(JavaVM**, void**, void*);
using GetCreatedJavaVmsFn = jint(JNICALL*)(JavaVM**, jsize, jsize*);

constexpr jint jniVersion = JNI_VERSION_1_8;

// A thread this side attached is detached when it ends, so the machine does not keep a record of it.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment attachment;

// The machine of the library: the one already running in the process, or a new one.
JavaVM* start(const std::filesystem::path& library, std::string& error) {
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        error = std::string(why ? why : library.string() + ": does not load");
        return nullptr;
    }
    // The library stays loaded for the rest of the process, like the machine it holds.
    auto getCreated = reinterpret_cast<GetCreatedJavaVmsFn>(::dlsym(handle, "JNI_GetCreatedJavaVMs"));
    auto create = reinterpret_cast<CreateJavaVmFn>(::dlsym(handle, "JNI_CreateJavaVM"));
    if (!getCreated || !create) {
        error = library.string() + ": not a Java virtual machine library (no JNI_CreateJavaVM)";
        return nullptr;
    }

    JavaVM* vm = nullptr;
    jsize count = 0;
    if (getCreated(&vm, 1, &count) == JNI_OK && count > 0 && vm) return vm;

    // No class path of its own (each bridge loads its classes through a loader of its own), no signal
    // handlers of the machine's for the program's signals (-Xrs), one collector thread.
    std::string options[] = {"-Djava.class.path=", "-Xrs", "-XX:+UseSerialGC", "-Xmx256m"};
    JavaVMOption vmOptions[std::size(options)];
    for (std::size_t i = 0; i < std::size(options); ++i)
        vmOptions[i] = JavaVMOption{options[i].data(), nullptr};
    JavaVMInitArgs args{};
    args.version = jniVersion;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = vmOptions;
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    jint result = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (result != JNI_OK || !vm) {
        error = library.string() + ": the machine did not start (JNI error " + std::to_string(result) + ")";
        return nullptr;
    }
    return vm;
}

}  // namespace

JavaVirtualMachine* JavaVirtualMachine::instance(std::string& error) {
    // Process-wide: the one machine JNI allows, never destroyed (see the class comment).
    static std::mutex mutex;
    static JavaVirtualMachine* machine = nullptr;
    static std::string failure;

    std::lock_guard lock(mutex);
    if (machine) return machine;
    if (!failure.empty()) {
        error = failure;
        return nullptr;
    }
    std::string tried;
    for (const auto& library : libraryCandidates()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(library, ec)) {
            tried += "\n  " + library.string() + ": not there";
            continue;
        }
        std::string why;
        if (JavaVM* vm = start(library, why)) return machine = new JavaVirtualMachine(vm);
        tried += "\n  " + why;
    }
    failure =
        "no Java virtual machine could be started; set JAVA_HOME to a JDK. Looked for libjvm.so:" + tried;
    error = failure;
    return nullptr;
}

std::vector<std::filesystem::path> JavaVirtualMachine::libraryCandidates() {
    std::vector<std::filesystem::path> homes;
    if (const char* home = std::getenv("JAVA_HOME"); home && *home) homes.emplace_back(home);
#ifdef STILLROOM_BUILD_JAVA_HOME
    homes.emplace_back(STILLROOM_BUILD_JAVA_HOME);
#endif
    homes.emplace_back("/usr/lib/jvm/default-java");
    std::error_code ec;
    std::vector<std::filesystem::path> installed;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/jvm", ec))
        installed.push_back(entry.path());
    std::sort(installed.begin(), installed.end());
    homes.insert(homes.end(), installed.begin(), installed.end());

    std::vector<std::filesystem::path> libraries;
    std::vector<std::filesystem::path> seen;
    for (const auto& home : homes) {
        std::filesystem::path library = home / "lib" / "server" / "libjvm.so";
        std::filesystem::path real = std::filesystem::weakly_canonical(library, ec);
        if (ec) real = library;
        if (std::find(seen.begin(), seen.end(), real) != seen.end()) continue;
        seen.push_back(real);
        libraries.push_back(library);
    }
    return libraries;
}

JNIEnv* JavaVirtualMachine::env() {
    JNIEnv* env = nullptr;
    jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), jniVersion);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) return nullptr;
    if (vm_->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    attachment.vm = vm_;
    return env;
}
