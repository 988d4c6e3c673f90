#include "engine/platform/JniJavaBridge.h"

#include <utility>

#include "engine/core/World.h"

#if STILLROOM_HAVE_JNI

#include <unicode/ustring.h>

#include <algorithm>
#include <climits>
#include <mutex>

#include "engine/platform/JavaVirtualMachine.h"

namespace {

// Dots here, because the name goes to ClassLoader.loadClass; the signature below is a JNI
// descriptor and needs slashes.
constexpr const char* playerClass = "org.stillroom.bridge.Player";
constexpr const char* activityField = "currentActivity";
constexpr const char* activitySignature = "Lorg/stillroom/bridge/PlayerActivity;";

// The Player class of each live bridge, with the scene messages its plugins' messages go to. Process-wide
// like the machine whose threads call in, and never destroyed, so a Java thread still sending while the
// process ends finds it intact.
struct Receiver {
    // The same global reference as the bridge's player_, which is deleted only after this entry
    // has left the list.
    jclass player;
    // Not owned: it points into the bridge's world, which must outlive the entry.
    SceneManager* scenes;
};
struct Receivers {
    // Held while a message is posted as well as while the list changes, so once a bridge has
    // removed its entry no thread is still posting to its scenes.
    std::mutex mutex;
    std::vector<Receiver> list;
};
Receivers& receivers() {
    static Receivers* all = new Receivers;
    return *all;
}

// UTF-8 text to a Java string; malformed bytes become U+FFFD. Null (with a Java exception pending) when
// the machine is out of memory.
jstring toJava(JNIEnv* env, std::string_view text) {
    // ICU takes lengths as int32_t. UTF-16 needs no more units than UTF-8 has bytes, so this cut
    // bounds the result as well. A character split by the cut ends as U+FFFD.
    if (text.size() > static_cast<std::size_t>(INT32_MAX / 2)) text = text.substr(0, INT32_MAX / 2);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // The first pass has no buffer and only measures: the three bytes of "é!" give a length of 2.
    // ICU reports the missing room as an error and does nothing when handed a failed status, so
    // the status is reset before the second pass.
    u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                         &status);
    std::u16string utf16(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(utf16.data(), length, &length, text.data(), static_cast<int32_t>(text.size()),
                         0xFFFD, nullptr, &status);
    std::vector<jchar> chars(utf16.begin(), utf16.end());
    // An empty vector may have a null data(), so empty text passes the address of a real character
    // with length 0.
    const jchar none = 0;
    return env->NewString(chars.empty() ? &none : chars.data(), static_cast<jsize>(chars.size()));
}

// A Java string as UTF-8; an unpaired surrogate becomes U+FFFD. Empty for null.
std::string fromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    jsize length = env->GetStringLength(text);
    std::vector<jchar> chars(static_cast<std::size_t>(length));
    // Copies the UTF-16 units, so nothing has to be released. JNI's own UTF-8 functions use a
    // modified form that writes characters above U+FFFF as two surrogates of three bytes.
    env->GetStringRegion(text, 0, length, chars.data());
    std::u16string utf16(chars.begin(), chars.end());
    UErrorCode status = U_ZERO_ERROR;
    int32_t size = 0;
    u_strToUTF8WithSub(nullptr, 0, &size, utf16.data(), length, 0xFFFD, nullptr, &status);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(utf8.data(), size, &size, utf16.data(), length, 0xFFFD, nullptr, &status);
    // The buffer has no room for a terminator, which ICU reports as a warning; U_SUCCESS accepts
    // warnings, so only real failures give empty text.
    return U_SUCCESS(status) ? utf8 : std::string();
}

// The pending Java exception as its text ("java.lang.IllegalStateException: why"), cleared; empty when
// none is pending.
std::string takeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return {};
    // Cleared before the lookups below, since JNI allows very few calls while an exception is
    // pending.
    env->ExceptionClear();
    // Kept when toString cannot be found, throws or returns null, because callers read an empty
    // text as "nothing was thrown".
    std::string text = "a Java exception";
    jclass object = env->FindClass("java/lang/Object");
    jmethodID toString = object ? env->GetMethodID(object, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (!env->ExceptionCheck() && described) text = fromJava(env, described);
    }
    // Drops whatever the lookups or toString itself threw, so the caller can go on using the
    // environment.
    env->ExceptionClear();
    return text;
}

// The local references made inside one bridge operation go when it ends.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env->PushLocalFrame(64) == JNI_OK) {
        // A failed push leaves an OutOfMemoryError pending; it is cleared so that the caller can
        // report the failure in its own words.
        if (!pushed_) env_->ExceptionClear();
    }
    ~LocalFrame() {
        // Popping without a push would release the caller's references. Null carries no reference
        // out of the frame, so anything that must last has to be made global before this runs.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    // A copy would pop the same frame twice.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    explicit operator bool() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// "com/example/Plugin" for the class com.example.Plugin.
std::string internalName(JNIEnv* env, jclass type) {
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getName =
        classClass ? env->GetMethodID(classClass, "getName", "()Ljava/lang/String;") : nullptr;
    if (!getName) return {};
    auto name = static_cast<jstring>(env->CallObjectMethod(type, getName));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        // The empty name makes construct() look for "(L;)V", which matches nothing, so its search
        // moves on to the superclass.
        return {};
    }
    std::string text = fromJava(env, name);
    // Only the dots change: getName already writes a nested class with the '$' that JNI expects,
    // as in com/example/Outer$Inner.
    std::replace(text.begin(), text.end(), '.', '/');
    return text;
}

// A name GetMethodID can take as written: no characters that would make it another name or none.
bool isMethodName(std::string_view name) {
    // The length of 7 keeps the final NUL in the set; such a character would cut the name short at
    // c_str(). The angle brackets rule out "<init>", which would find a constructor.
    return !name.empty() && name.find_first_of(std::string_view(".;[/<>\0", 7)) == std::string_view::npos;
}

// The native side of the player class's sendMessage, run on the Java thread that calls it.
// `player` is the class the call was made on; a message whose class is not in the list is dropped.
void JNICALL sendMessage(JNIEnv* env, jclass player, jstring objectName, jstring methodName,
                         jstring message) {
    try {
        std::string object = fromJava(env, objectName);
        std::string method = fromJava(env, methodName);
        std::string text = fromJava(env, message);
        Receivers& all = receivers();
        // Taken after the strings are converted, so the lock covers just the search and the
        // posting.
        std::lock_guard lock(all.mutex);
        for (const Receiver& receiver : all.list) {
            // Two references to one object can have different values, so JNI has to compare them.
            if (env->IsSameObject(receiver.player, player)) {
                receiver.scenes->postMessage(std::move(object), std::move(method), std::move(text));
                return;
            }
        }
    } catch (...) {
        // Nothing may unwind into the machine; a message that cannot be queued is lost.
    }
}

// A global reference to a Java object, dropped when the last JavaObject holding it goes.
class JniObject : public JavaObject::Handle {
public:
    JniObject(std::string className, JavaVirtualMachine& vm, jobject global)
        : Handle(std::move(className)), vm_(vm), global_(global) {}
    // Asks for the environment of whichever thread lets go last, because a JNIEnv belongs to one
    // thread and cannot be kept in the object.
    ~JniObject() override {
        if (JNIEnv* env = vm_.env()) env->DeleteGlobalRef(global_);
    }
    jobject get() const { return global_; }

private:
    // The machine stays until the process ends, so a JavaObject may outlive the bridge that made
    // it.
    JavaVirtualMachine& vm_;
    jobject global_;
};

}  // namespace

class JniJavaBridge::Machine {
public:
    Machine(World& world, std::vector<std::filesystem::path> classPath) : world_(world) {
        vm_ = JavaVirtualMachine::instance(reason_);
        if (!vm_) return;
        JNIEnv* env = vm_->env();
        if (!env) {
            reason_ = "the main thread cannot attach to the Java virtual machine";
            // Marks just this bridge as unavailable; the process's machine is not affected.
            vm_ = nullptr;
            return;
        }
        std::filesystem::path own = bridgeClasses();
        // The bridge's own classes come first because URLClassLoader searches its entries in
        // order, so a plugin jar holding a class of the same name does not take their place.
        if (!own.empty()) classPath.insert(classPath.begin(), own);
        for (const auto& entry : classPath) {
            // This text serves the "not found" message: the entries a.jar and plugins become
            // "a.jar:plugins".
            if (!classPathText_.empty()) classPathText_ += ':';
            classPathText_ += entry.string();
        }
        if (!start(env, classPath)) {
            // start() may fail after making the loader. The player reference and the list entry
            // come after its last check, so the loader is all there is to release, and with vm_
            // null the destructor does nothing.
            if (loader_) env->DeleteGlobalRef(loader_);
            vm_ = nullptr;
        }
    }

    ~Machine() {
        if (!vm_) return;
        {
            Receivers& all = receivers();
            std::lock_guard lock(all.mutex);
            // Leaves the list before the reference is deleted, so sendMessage cannot compare
            // against a dead one. Plain == is enough here, as the list holds the very value stored
            // in player_.
            std::erase_if(all.list, [this](const Receiver& r) { return r.player == player_; });
        }
        if (JNIEnv* env = vm_->env()) {
            env->DeleteGlobalRef(player_);
            env->DeleteGlobalRef(loader_);
        }
    }

    bool available() const { return vm_ != nullptr; }
    const std::string& reason() const { return reason_; }

    JavaObject currentActivity() const { return activity_; }

    JavaConstruction construct(std::string_view className, const JavaObject& argument) {
        std::string name(className);
        if (!vm_) return {{}, reported("cannot construct Java class " + name + ": " + reason_)};
        auto* arg = dynamic_cast<const JniObject*>(argument.handle());
        if (!arg) return {{}, reported("no object to construct Java class " + name + " with")};
        JNIEnv* env = vm_->env();
        if (!env)
            return {{}, reported("cannot construct Java class " + name + ": this thread cannot attach")};
        LocalFrame frame(env);
        if (!frame) return {{}, reported("cannot construct Java class " + name + ": out of Java memory")};

        std::string error;
        jclass type = loadClass(env, name, error);
        if (!type) return {{}, reported(error)};

        // The constructor taking the argument's class, or the nearest superclass one takes.
        jmethodID constructor = nullptr;
        for (jclass parameter = env->GetObjectClass(arg->get()); parameter && !constructor;
             parameter = env->GetSuperclass(parameter)) {
            std::string signature = "(L" + internalName(env, parameter) + ";)V";
            constructor = env->GetMethodID(type, "<init>", signature.c_str());
            if (constructor) break;
            // The first look initialises the class: an exception of its static initialiser is the reason,
            // not a missing constructor.
            jthrowable thrown = env->ExceptionOccurred();
            env->ExceptionClear();
            jclass missing = env->FindClass("java/lang/NoSuchMethodError");
            if (!missing) env->ExceptionClear();
            if (thrown && missing && !env->IsInstanceOf(thrown, missing) && env->Throw(thrown) == JNI_OK)
                return {{}, reported("Java exception initialising " + name + ": " + takeException(env))};
        }
        if (!constructor)
            return {{},
                    reported("Java class " + name + " has no constructor taking a " + argument.className())};
        jvalue value;
        value.l = arg->get();
        jobject object = env->NewObjectA(type, constructor, &value);
        if (std::string thrown = takeException(env); !thrown.empty() || !object)
            return {{}, reported("Java exception in " + name + ".<init>: " + thrown)};
        return {JavaObject(std::make_shared<JniObject>(name, *vm_, env->NewGlobalRef(object))), {}};
    }

    // Calls one method with text or float arguments. A failure at any step is logged and comes
    // back as a result whose success flag is false, so Java exceptions do not reach the caller as
    // C++ ones.
    JavaCallResult invoke(const JavaObject& object, std::string_view method, JavaType result,
                          std::span<const JavaArg> args, bool isStatic) {
        std::string kind = isStatic ? "static Java method " : "Java method ";
        std::string name = javaMethodName(object.className(), method, args, result);
        if (!vm_) return failed("cannot call " + kind + name + ": " + reason_);
        auto* target = dynamic_cast<const JniObject*>(object.handle());
        if (!target)
            return failed("no Java object to call " + std::string(method) + javaSignature(args, result) +
                          " on");
        if (!isMethodName(method)) return failed("not a Java method name: \"" + std::string(method) + "\"");
        JNIEnv* env = vm_->env();
        if (!env) return failed("cannot call " + kind + name + ": this thread cannot attach");
        LocalFrame frame(env);
        if (!frame) return failed("cannot call " + kind + name + ": out of Java memory");

        // Taken from the object for static calls too, so the lookup lands in the copy of the class
        // that the object's own loader defined.
        jclass type = env->GetObjectClass(target->get());
        std::string methodName(method);
        // JNI compares the whole descriptor, result included: a method that returns a boolean is
        // not found when a void one is asked for.
        std::string signature = javaSignature(args, result);
        jmethodID id = isStatic ? env->GetStaticMethodID(type, methodName.c_str(), signature.c_str())
                                : env->GetMethodID(type, methodName.c_str(), signature.c_str());
        if (!id) {
            env->ExceptionClear();
            return failed(kind + name + " not found");
        }

        std::vector<jvalue> values(args.size());
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (const auto* text = std::get_if<std::string>(&args[i])) {
                values[i].l = toJava(env, *text);
                // Null means that Java is out of memory, and takeException both words the error
                // and clears it.
                if (!values[i].l) return failed("cannot call " + kind + name + ": " + takeException(env));
            } else {
                // The calls ending in A read the union member that the signature names, without
                // the promotion to double that variadic calls make.
                values[i].f = std::get<float>(args[i]);
            }
        }
        const jvalue* a = values.data();
        // Stays false for a void method.
        bool answer = false;
        if (isStatic) {
            if (result == JavaType::Boolean) {
                answer = env->CallStaticBooleanMethodA(type, id, a) != JNI_FALSE;
            } else {
                env->CallStaticVoidMethodA(type, id, a);
            }
        } else {
            if (result == JavaType::Boolean) {
                answer = env->CallBooleanMethodA(target->get(), id, a) != JNI_FALSE;
            } else {
                env->CallVoidMethodA(target->get(), id, a);
            }
        }
        // Checked before the answer is used, because a call that threw has no meaningful return
        // value.
        if (std::string thrown = takeException(env); !thrown.empty())
            return failed("Java exception in " + name + ": " + thrown);
        return {true, answer, {}};
    }

private:
    // Brings up the loader, the player class and the activity; false with reason_ set when a step
    // fails. The lasting references and the list entry wait until the checks have passed, which
    // the constructor's cleanup relies on.
    bool start(JNIEnv* env, const std::vector<std::filesystem::path>& classPath) {
        LocalFrame frame(env);
        if (!frame) return unavailable("out of Java memory");
        loader_ = makeLoader(env, classPath);
        if (!loader_) return false;

        std::string error;
        jclass player = loadClass(env, playerClass, error);
        if (!player) return unavailable("the bridge's own Java classes cannot be loaded: " + error);
        // Linked by hand, since sendMessage sits in an unnamed namespace and exports no name the
        // machine could find. JNI declares these fields as plain char*, hence the casts. The link
        // belongs to this one class object, so each bridge makes its own.
        JNINativeMethod natives[] = {
            {const_cast<char*>("sendMessage"),
             const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
             reinterpret_cast<void*>(&sendMessage)},
        };
        if (env->RegisterNatives(player, natives, 1) != JNI_OK)
            return unavailable("cannot link " + std::string(playerClass) +
                               ".sendMessage: " + takeException(env));
        // This lookup initialises the class, whose static code may already call the native method;
        // that is why the link comes first.
        jfieldID field = env->GetStaticFieldID(player, activityField, activitySignature);
        jobject activity = field ? env->GetStaticObjectField(player, field) : nullptr;
        // One test covers a missing field, an exception from the class's static code and a field
        // that is still null.
        if (std::string thrown = takeException(env); !thrown.empty() || !activity)
            return unavailable("no current activity in " + std::string(playerClass) + ": " + thrown);

        // The frame's local references end on return, so both the class and the activity get
        // global ones.
        player_ = static_cast<jclass>(env->NewGlobalRef(player));
        activity_ = JavaObject(std::make_shared<JniObject>(std::string("org.stillroom.bridge.PlayerActivity"),
                                                           *vm_, env->NewGlobalRef(activity)));
        Receivers& all = receivers();
        std::lock_guard lock(all.mutex);
        // The last step: from here on messages from Java reach this world.
        all.list.push_back({player_, &world_.scenes()});
        return true;
    }

    // new URLClassLoader(new URL[] {new File(entry).toURI().toURL(), ...},
    // ClassLoader.getSystemClassLoader())
    jobject makeLoader(JNIEnv* env, const std::vector<std::filesystem::path>& classPath) {
        jclass fileClass = env->FindClass("java/io/File");
        jclass uriClass = env->FindClass("java/net/URI");
        jclass urlClass = env->FindClass("java/net/URL");
        jclass loaderClass = env->FindClass("java/net/URLClassLoader");
        jclass classLoaderClass = env->FindClass("java/lang/ClassLoader");
        if (!fileClass || !uriClass || !urlClass || !loaderClass || !classLoaderClass) {
            unavailable("the Java runtime lacks its class loading classes: " + takeException(env));
            return nullptr;
        }
        jmethodID newFile = env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V");
        jmethodID toUri = env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;");
        jmethodID toUrl = env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;");
        jmethodID newLoader =
            env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;Ljava/lang/ClassLoader;)V");
        jmethodID systemLoader =
            env->GetStaticMethodID(classLoaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
        // A method ID stays valid while its class is loaded. Taken from ClassLoader, it also works
        // on loader_, whose class derives from it.
        loadClass_ = env->GetMethodID(classLoaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        if (!newFile || !toUri || !toUrl || !newLoader || !systemLoader || !loadClass_) {
            unavailable("the Java runtime lacks its class loading methods: " + takeException(env));
            return nullptr;
        }

        // Each step checked before the next, as JNI asks after every call that may throw.
        auto failedStep = [&](jobject made) { return env->ExceptionCheck() || !made; };
        jobjectArray urls = env->NewObjectArray(static_cast<jsize>(classPath.size()), urlClass, nullptr);
        if (failedStep(urls)) {
            unavailable("cannot make the class path: " + takeException(env));
            return nullptr;
        }
        for (std::size_t i = 0; i < classPath.size(); ++i) {
            std::error_code ec;
            // Fixes a relative entry to the current directory now, where Java would use the
            // directory it recorded at its own start. If that fails, the entry is used as given.
            std::filesystem::path absolute = std::filesystem::absolute(classPath[i], ec);
            jobject url = toJava(env, (ec ? classPath[i] : absolute).string());
            // `url` is in turn the String, the File, the URI and the URL. A failed step leaves its
            // exception pending, so the later ones are skipped and the text is still there to
            // report.
            if (!failedStep(url)) url = env->NewObject(fileClass, newFile, url);
            // toURI ends an existing folder's address with a slash, by which URLClassLoader tells
            // a folder from a jar, and escapes characters such as spaces.
            if (!failedStep(url)) url = env->CallObjectMethod(url, toUri);
            if (!failedStep(url)) url = env->CallObjectMethod(url, toUrl);
            if (failedStep(url)) {
                unavailable("class path entry " + classPath[i].string() + ": " + takeException(env));
                return nullptr;
            }
            env->SetObjectArrayElement(urls, static_cast<jsize>(i), url);
        }
        jobject loader = env->CallStaticObjectMethod(classLoaderClass, systemLoader);
        // The system loader becomes the parent, which is asked first, so the Java platform's own
        // classes are found through it.
        if (!failedStep(loader)) loader = env->NewObject(loaderClass, newLoader, urls, loader);
        if (failedStep(loader)) {
            unavailable("cannot make the class loader: " + takeException(env));
            return nullptr;
        }
        // loader_ has to outlast start()'s frame; the constructor or destructor deletes it.
        return env->NewGlobalRef(loader);
    }

    // The class, loaded through this bridge's loader; null with `error` set when it is not there.
    jclass loadClass(JNIEnv* env, const std::string& name, std::string& error) {
        jstring javaName = toJava(env, name);
        // Goes through loader_ because FindClass, called from a thread with no Java code on its
        // stack, searches the system class loader and would miss the plugins. The result is a
        // local reference, so callers need a frame.
        jobject type = javaName ? env->CallObjectMethod(loader_, loadClass_, javaName) : nullptr;
        std::string thrown = takeException(env);
        if (thrown.empty() && type) return static_cast<jclass>(type);
        // A test for the prefix. Other failures, such as a class that is there but needs a missing
        // one, keep their Java text.
        if (thrown.rfind("java.lang.ClassNotFoundException", 0) == 0) {
            error = "Java class " + name + " not found (class path: " + classPathText_ + ")";
        } else {
            error = "Java class " + name + " cannot be loaded: " + thrown;
        }
        return nullptr;
    }

    // Returns false so that start() can record the reason and give up in one statement. Nothing is
    // logged here; the reason is added to the error of later calls.
    bool unavailable(std::string reason) {
        reason_ = std::move(reason);
        return false;
    }

    // Logs the error and hands the same text back, so the log and the caller's result agree.
    std::string reported(std::string error) {
        world_.log().error("Java bridge: " + error);
        return error;
    }
    JavaCallResult failed(std::string error) { return {false, false, reported(std::move(error))}; }

    World& world_;
    JavaVirtualMachine* vm_ = nullptr;
    std::string reason_;
    std::string classPathText_;
    jobject loader_ = nullptr;
    jmethodID loadClass_ = nullptr;
    jclass player_ = nullptr;
    // Its handle releases its own global reference, so the destructor does not delete one for it.
    JavaObject activity_;
};

std::filesystem::path JniJavaBridge::bridgeClasses() {
#ifdef STILLROOM_JAVA_BRIDGE_JAR
    // Set by the build. When it is not defined, the empty path makes the constructor add no entry
    // of its own.
    return STILLROOM_JAVA_BRIDGE_JAR;
#else
    return {};
#endif
}

#else  // built without a JDK

// Has the same interface as the JNI version, so the forwarding methods below serve both builds.
// The class path is ignored, and construct() and invoke() log and return the one fixed reason.
class JniJavaBridge::Machine {
public:
    Machine(World& world, std::vector<std::filesystem::path>) : world_(world) {}

    bool available() const { return false; }
    const std::string& reason() const { return reason_; }
    JavaObject currentActivity() const { return {}; }

    JavaConstruction construct(std::string_view className, const JavaObject&) {
        return {{}, reported("cannot construct Java class " + std::string(className) + ": " + reason_)};
    }
    JavaCallResult invoke(const JavaObject& object, std::string_view method, JavaType result,
                          std::span<const JavaArg> args, bool isStatic) {
        return {false, false,
                reported(std::string("cannot call ") + (isStatic ? "static " : "") + "Java method " +
                         javaMethodName(object.className(), method, args, result) + ": " + reason_)};
    }

private:
    std::string reported(std::string error) {
        world_.log().error("Java bridge: " + error);
        return error;
    }

    World& world_;
    std::string reason_ = "this program was built without Java support (no JDK at build time)";
};

std::filesystem::path JniJavaBridge::bridgeClasses() {
    return {};
}

#endif

JniJavaBridge::JniJavaBridge(World& world, std::vector<std::filesystem::path> classPath)
    : machine_(std::make_unique<Machine>(world, std::move(classPath))) {
}

// Defined here because the unique_ptr can delete a Machine only where the class is complete, and
// the header merely declares it.
JniJavaBridge::~JniJavaBridge() = default;

bool JniJavaBridge::available() const {
    return machine_->available();
}

const std::string& JniJavaBridge::unavailableReason() const {
    return machine_->reason();
}

JavaObject JniJavaBridge::currentActivity() {
    return machine_->currentActivity();
}

JavaConstruction JniJavaBridge::construct(std::string_view className, const JavaObject& argument) {
    return machine_->construct(className, argument);
}

JavaCallResult JniJavaBridge::call(const JavaObject& object, std::string_view method, JavaType result,
                                   std::span<const JavaArg> args) {
    return machine_->invoke(object, method, result, args, false);
}

JavaCallResult JniJavaBridge::callStatic(const JavaObject& object, std::string_view method, JavaType result,
                                         std::span<const JavaArg> args) {
    return machine_->invoke(object, method, result, args, true);
}
