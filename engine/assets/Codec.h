/*
 * Converts field values between C++ and JSON, with the codec chosen at compile time from the
 * field's type. Records go through their registered fields, and lists and rotations hand their
 * parts to other codecs, so nested values recurse through the same read and write pairs. Reading
 * reports errors by throwing through the ReadContext, whose scopes track the position in the JSON.
 * References and assets are left to the resolver, loader and writer that the contexts carry, and
 * these may be null.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/CodecContext.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Euler.h"
#include "engine/math/MathTypes.h"

// Codec<T> turns one field type into JSON and back. The primary template serves registered records
// and enums; the specialisations below serve numbers, texts, vectors, lists, references and events.
template <class T, class = void>
struct Codec {
    // Looks up the registration that both directions depend on. Reading passes its context, so the
    // error carries the field path; writing has none and passes null, which leads to the plain
    // LoadError.
    static const TypeInfo& info(const TypeRegistry& r, ReadContext* ctx) {
        const TypeInfo* i = r.find(std::type_index(typeid(T)));
        if (!i) {
            if (ctx) ctx->fail("field type is not registered");
            throw LoadError(std::string("type not registered: ") + typeid(T).name());
        }
        return *i;
    }
    static void read(const Json& j, T& value, ReadContext& ctx) {
        const TypeInfo& ti = info(ctx.registry, &ctx);
        if constexpr (std::is_enum_v<T>) {
            if (!j.is_string()) ctx.expected("a member name of " + ti.name, j);
            // Names must match exactly, including case. Several names may share one value, and
            // each of them is accepted here.
            for (const auto& [name, v] : ti.enumMembers)
                if (name == j.get<std::string>()) {
                    value = static_cast<T>(v);
                    return;
                }
            std::string names;
            for (const auto& m : ti.enumMembers)
                names += (names.empty() ? "" : ", ") + m.first;
            ctx.fail("expected one of " + names + ", got " + describeJson(j));
        } else {
            if (!j.is_object()) ctx.expected("an object (" + ti.name + ")", j);
            // Walks the keys present in the JSON, not the registered fields, so a field that is
            // absent keeps the value it had. Fields are read straight into the record, so when a
            // later key fails, the earlier ones have already been handed to their readers.
            for (const auto& [key, v] : j.items()) {
                const FieldInfo* f = ti.field(key);
                // Opened before the unknown-field check so that the error path ends with the
                // offending key.
                auto scope = ctx.key(key);
                if (!f) ctx.fail("unknown field of " + ti.name);
                f->read(&value, v, ctx);
            }
        }
    }
    static Json write(const T& value, WriteContext& ctx) {
        const TypeInfo& ti = info(ctx.registry, nullptr);
        if constexpr (std::is_enum_v<T>) {
            // The first registered name wins when several share a value, so an alias may come back
            // under another name than the one read.
            for (const auto& [name, v] : ti.enumMembers)
                if (v == static_cast<long long>(value)) return name;
            // A value that matches no registered member, such as a combination of flags, is
            // written as its number.
            return static_cast<long long>(value);
        } else {
            Json out = Json::object();
            for (const FieldInfo& f : ti.fields)
                out[f.name] = f.write(&value, ctx);
            return out;
        }
    }
    static std::string typeName(const TypeRegistry& r) { return r.nameOf(std::type_index(typeid(T)), "?"); }
};

// A float as the double of its shortest decimal form, so 0.1f is written 0.1, not 0.10000000149011612.
double shortestDouble(float v);
// Floats and doubles need separate overloads: only a float is shortened, while a double goes into
// the JSON unchanged.
inline Json jsonNumber(float v) {
    return shortestDouble(v);
}
inline Json jsonNumber(double v) {
    return v;
}

template <>
struct Codec<bool> {
    static void read(const Json& j, bool& v, ReadContext& ctx) {
        // Numbers are not converted, so 0 and 1 are refused.
        if (!j.is_boolean()) ctx.expected("true or false", j);
        v = j.get<bool>();
    }
    static Json write(bool v, WriteContext&) { return v; }
    static std::string typeName(const TypeRegistry&) { return "bool"; }
};

template <>
struct Codec<int> {
    static void read(const Json& j, int& v, ReadContext& ctx) {
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (d != static_cast<double>(static_cast<int>(d))) ctx.expected("a whole number", j);
            v = static_cast<int>(d);
            return;
        }
        if (!j.is_number_integer()) ctx.expected("a whole number", j);
        v = j.get<int>();
    }
    static Json write(int v, WriteContext&) { return v; }
    static std::string typeName(const TypeRegistry&) { return "int"; }
};

// An unsigned 8-bit number: a whole number from 0 to 255.
template <>
struct Codec<std::uint8_t> {
    static void read(const Json& j, std::uint8_t& v, ReadContext& ctx) {
        // Accepts a float without a fraction, so 255.0 reads as 255 while 254.5 is refused. The
        // finite test is needed because infinity equals its own floor.
        const bool whole = j.is_number_integer() || (j.is_number_float() && std::isfinite(j.get<double>()) &&
                                                     j.get<double>() == std::floor(j.get<double>()));
        const double d = whole ? j.get<double>() : -1.0;
        // The range is checked on the double, before the narrowing cast, so 256 is an error and
        // does not wrap to 0.
        if (!whole || d < 0.0 || d > 255.0) ctx.expected("a whole number from 0 to 255", j);
        v = static_cast<std::uint8_t>(d);
    }
    static Json write(std::uint8_t v, WriteContext&) { return static_cast<int>(v); }
    static std::string typeName(const TypeRegistry&) { return "byte"; }
};

// One codec serves both float and double; the overloads of jsonNumber decide how each is written.
template <class F>
requires std::is_floating_point_v<F>
struct Codec<F> {
    static void read(const Json& j, F& v, ReadContext& ctx) {
        if (!j.is_number()) ctx.expected("a number", j);
        // Whole numbers are accepted too, so 2 reads as 2.0.
        v = j.get<F>();
    }
    static Json write(F v, WriteContext&) { return jsonNumber(v); }
    static std::string typeName(const TypeRegistry&) { return sizeof(F) == 4 ? "float" : "double"; }
};

// A native handle (an opaque pointer-sized value): shown as its number, never set from outside, since a
// made-up handle would reach native code.
template <>
struct Codec<void*> {
    static void read(const Json&, void*&, ReadContext& ctx) { ctx.fail("a native handle cannot be set"); }
    static Json write(void* v, WriteContext&) { return reinterpret_cast<std::uintptr_t>(v); }
    static std::string typeName(const TypeRegistry&) { return "native handle"; }
};

template <>
struct Codec<std::string> {
    static void read(const Json& j, std::string& v, ReadContext& ctx) {
        if (!j.is_string()) ctx.expected("a string", j);
        v = j.get<std::string>();
    }
    static Json write(const std::string& v, WriteContext&) { return v; }
    static std::string typeName(const TypeRegistry&) { return "string"; }
};

// Vectors as arrays; a 4-vector (colour) also takes three numbers, alpha 1.
template <glm::length_t N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void read(const Json& j, V& v, ReadContext& ctx) {
        bool ok = j.is_array() && (j.size() == N || (N == 4 && j.size() == 3));
        if (ok)
            for (const auto& e : j)
                ok = ok && e.is_number();
        if (!ok) ctx.expected("an array of " + std::to_string(N) + " numbers", j);
        V out(0.0f);
        // Set before the loop so that a fourth number replaces it: [1, 0, 0] gives (1, 0, 0, 1),
        // and [1, 0, 0, 0.5] keeps its 0.5.
        if constexpr (N == 4) out[3] = 1.0f;
        // Runs to the length of the array and not to N, since a colour may have only three
        // entries. The check above keeps that length from exceeding N.
        for (glm::length_t i = 0; i < static_cast<glm::length_t>(j.size()); ++i)
            out[i] = j[static_cast<size_t>(i)].get<float>();
        v = out;
    }
    static Json write(const V& v, WriteContext&) {
        Json a = Json::array();
        for (glm::length_t i = 0; i < N; ++i)
            a.push_back(jsonNumber(v[i]));
        return a;
    }
    static std::string typeName(const TypeRegistry&) { return "Vec" + std::to_string(N); }
};

// Rotations as euler degrees.
template <>
struct Codec<Quat> {
    // Reads the three angles through the Vec3 codec, so a malformed value is reported as an array
    // of 3 numbers and q stays unchanged. Only the quaternion is kept; write works the angles out
    // again from it.
    static void read(const Json& j, Quat& q, ReadContext& ctx) {
        Vec3 e;
        Codec<Vec3>::read(j, e, ctx);
        q = fromEuler(e);
    }
    static Json write(const Quat& q, WriteContext& ctx) { return Codec<Vec3>::write(toEuler(q), ctx); }
    static std::string typeName(const TypeRegistry&) { return "Rotation"; }
};

// A layer by its name in content/project.json or by its number; fails naming what was wrong.
int readLayer(const Json& j, ReadContext& ctx);

// Layer masks as a list of layer names (or numbers), or as the bit mask itself.
template <>
struct Codec<LayerMask> {
    static void read(const Json& j, LayerMask& m, ReadContext& ctx);
    static Json write(const LayerMask& m, WriteContext& ctx);
    static std::string typeName(const TypeRegistry&) { return "LayerMask"; }
};

template <class T>
struct Codec<std::vector<T>> {
    static void read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
        if (!j.is_array()) ctx.expected("an array", j);
        // Every element starts as a default T, so a record that leaves out a field gets T's
        // default and not the value of the old element at that position. T must therefore be
        // default constructible.
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            auto scope = ctx.index(i);
            // An element of std::vector<bool> is a proxy and cannot bind to the bool& that the
            // codec fills, so it goes through a local.
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                Codec<bool>::read(j[i], b, ctx);
                out[i] = b;
            } else {
                Codec<T>::read(j[i], out[i], ctx);
            }
        }
        // The old list is replaced only after every element has been read.
        v = std::move(out);
    }
    static Json write(const std::vector<T>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v)
            a.push_back(Codec<T>::write(e, ctx));
        return a;
    }
    static std::string typeName(const TypeRegistry& r) { return "list<" + Codec<T>::typeName(r) + ">"; }
};

template <class T>
struct Codec<Ref<T>> {
    // Null clears the reference. For asset types a string is a content path for the loader; an
    // object falls through to the resolver, as does every non-null value for other types.
    static void read(const Json& j, Ref<T>& v, ReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if constexpr (std::is_base_of_v<Asset, T>) {
            if (j.is_string()) {
                if (!ctx.assets) ctx.fail("assets cannot be loaded here");
                // The context goes along so that a loader failure is reported at this field.
                v = dynamic_cast<T*>(ctx.assets->load(std::type_index(typeid(T)), j.get<std::string>(), ctx));
                return;
            }
            if (!j.is_object()) ctx.expected("an asset path under content/", j);
        }
        if (!ctx.refs) ctx.fail("references cannot be resolved here");
        // Only a field of exactly SceneObject asks for the object itself; otherwise the resolver
        // is given a test for T. The test is a dynamic_cast, so types derived from T match as
        // well.
        RefQuery q{std::is_same_v<T, SceneObject>, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; },
                   typeName(ctx.registry)};
        v = dynamic_cast<T*>(ctx.refs->resolve(j, q, ctx));
    }
    static Json write(const Ref<T>& v, WriteContext& ctx) {
        if (!v) return nullptr;
        // A loaded asset is written as its path, the same string form that read takes. An asset
        // made at run time has an empty path and goes to the reference writer like any other
        // object.
        if constexpr (std::is_base_of_v<Asset, T>)
            if (!v->path.empty()) return v->path;
        // With no reference writer, a set reference is written as null, just like an empty one.
        return ctx.refs ? ctx.refs->write(v.get()) : Json(nullptr);
    }
    static std::string typeName(const TypeRegistry& r) {
        // SceneObject is answered directly, without the registry; an unregistered T falls back to
        // the general word.
        if constexpr (std::is_same_v<T, SceneObject>)
            return "SceneObject";
        else
            return r.nameOf(std::type_index(typeid(T)), "Component");
    }
};

namespace codec_detail {
void readListeners(const Json& j, std::vector<EventListener>& listeners, ReadContext& ctx);
Json writeListeners(const std::vector<EventListener>& listeners, WriteContext& ctx);
}  // namespace codec_detail

// The argument types play no part in the JSON form, so every instantiation shares the two
// non-template functions that work on the listener list.
template <class... Args>
struct Codec<Event<Args...>> {
    static void read(const Json& j, Event<Args...>& e, ReadContext& ctx) {
        codec_detail::readListeners(j, e.listeners, ctx);
    }
    static Json write(const Event<Args...>& e, WriteContext& ctx) {
        return codec_detail::writeListeners(e.listeners, ctx);
    }
    static std::string typeName(const TypeRegistry&) { return "Event"; }
};
