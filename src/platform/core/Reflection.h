#pragma once
// The per-class table of public operations and data-model fields. Buttons, timed calls,
// the scenario runner and the developer overlay all reach a component through it, so an
// operation has one name wherever it is called from.
//
// A component class declares FG_COMPONENT(Name) in its body and describes itself in its
// .cpp file:
//
//     FG_REFLECT(splashscene, b) {
//         b.field("splashload", &splashscene::splashload);
//         b.op("accept_policy", &splashscene::accept_policy);
//     }

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace fg {

class Component;
class GameObject;

enum class FieldKind { Int, Float, Bool, String, Object, ObjectArray, Asset, Other };

/// The frame callbacks a class may override; the engine calls each only on the components
/// of the classes that do, so a frame costs what runs.
enum FrameCallback : uint8_t {
    kUpdate = 1 << 0,
    kLateUpdate = 1 << 1,
    kFixedUpdate = 1 << 2,
    kGui = 1 << 3,
    kAllFrameCallbacks = kUpdate | kLateUpdate | kFixedUpdate | kGui,
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Other;
    /// Numbers, bools and strings: read and write as values.
    std::function<Value(const Component&)> get;
    std::function<bool(Component&, const Value&)> set;
    /// References: the scene object that element `index` points at (-1 for a single
    /// reference); a component reference yields the component's object.
    std::function<GameObject*(const Component&, int index)> object;
    std::function<int(const Component&)> count;
    /// Assets such as audio clips: an opaque pointer the subsystem understands.
    std::function<const void*(const Component&)> asset;
};

struct OpInfo {
    std::string name;
    int arity = 0;
    /// Calls the operation; false when the arguments do not fit its parameters.
    std::function<bool(Component&, std::span<const Value>)> call;
};

class ClassInfo {
public:
    explicit ClassInfo(std::string name, const std::type_info* type = nullptr,
                       uint8_t frameCallbacks = kAllFrameCallbacks)
        : name_(std::move(name)), type_(type), frameCallbacks_(frameCallbacks) {}
    const std::string& name() const { return name_; }
    /// The C++ class this table describes (nullptr when unknown).
    const std::type_info* type() const { return type_; }
    /// The FrameCallback bits of the callbacks the class (or a base between it and
    /// Component) overrides.
    uint8_t frameCallbacks() const { return frameCallbacks_; }
    const FieldInfo* field(std::string_view name) const;
    /// The operation of that name taking `arity` arguments, or any arity when -1.
    const OpInfo* op(std::string_view name, int arity = -1) const;
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<OpInfo>& ops() const { return ops_; }
    void addField(FieldInfo f) { fields_.push_back(std::move(f)); }
    void addOp(OpInfo o) { ops_.push_back(std::move(o)); }

private:
    std::string name_;
    const std::type_info* type_;
    uint8_t frameCallbacks_;
    std::vector<FieldInfo> fields_;
    std::vector<OpInfo> ops_;
};

namespace detail {

// A callback is overridden when &T::callback is no longer Component's own. One that T
// hides from view (declared private) is taken as overridden: the engine then calls it.
#define FG_DETAIL_OVERRIDES(fn)                                                    \
    template <class T>                                                             \
    constexpr bool overrides_##fn() {                                              \
        if constexpr (requires { &T::fn; }) {                                      \
            return !std::is_same_v<decltype(&T::fn), void (::fg::Component::*)()>; \
        } else {                                                                   \
            return true;                                                           \
        }                                                                          \
    }
FG_DETAIL_OVERRIDES(update)
FG_DETAIL_OVERRIDES(lateUpdate)
FG_DETAIL_OVERRIDES(fixedUpdate)
FG_DETAIL_OVERRIDES(onGui)
#undef FG_DETAIL_OVERRIDES

template <class T>
constexpr uint8_t frameCallbacksOf() {
    return static_cast<uint8_t>(
        (overrides_update<T>() ? kUpdate : 0) | (overrides_lateUpdate<T>() ? kLateUpdate : 0) |
        (overrides_fixedUpdate<T>() ? kFixedUpdate : 0) | (overrides_onGui<T>() ? kGui : 0));
}

template <class>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {
    using Target = X;
};
template <class>
struct IsRefVector : std::false_type {};
template <class X>
struct IsRefVector<std::vector<Ref<X>>> : std::true_type {
    using Target = X;
};

template <class X>
GameObject* objectOf(X* p) {
    if (!p) {
        return nullptr;
    }
    if constexpr (std::is_same_v<X, GameObject>) {
        return p;
    } else {
        return p->gameObject();
    }
}

template <class A>
bool convertArg(const Value& v, std::decay_t<A>& out) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>) {
        auto r = toInt(v);
        if (r)
            out = *r;
        return r.has_value();
    } else if constexpr (std::is_same_v<D, float>) {
        auto r = toFloat(v);
        if (r)
            out = *r;
        return r.has_value();
    } else if constexpr (std::is_same_v<D, double>) {
        auto r = toFloat(v);
        if (r)
            out = *r;
        return r.has_value();
    } else if constexpr (std::is_same_v<D, bool>) {
        auto r = toBool(v);
        if (r)
            out = *r;
        return r.has_value();
    } else if constexpr (std::is_same_v<D, std::string>) {
        auto r = toStringValue(v);
        if (r)
            out = *r;
        return r.has_value();
    } else {
        static_assert(sizeof(D) == 0,
                      "operation parameters are int, float, double, bool or string");
    }
}

}  // namespace detail

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    /// Registers a public data member under `name`.
    template <class M>
    ClassBuilder& field(const char* name, M T::*member) {
        FieldInfo f;
        f.name = name;
        if constexpr (std::is_same_v<M, int> || std::is_same_v<M, float> ||
                      std::is_same_v<M, bool> || std::is_same_v<M, std::string>) {
            f.kind = std::is_same_v<M, int>     ? FieldKind::Int
                     : std::is_same_v<M, float> ? FieldKind::Float
                     : std::is_same_v<M, bool>  ? FieldKind::Bool
                                                : FieldKind::String;
            f.get = [member](const Component& c) {
                return Value(static_cast<const T&>(c).*member);
            };
            f.set = [member](Component& c, const Value& v) {
                M tmp{};
                if (!detail::convertArg<M>(v, tmp)) {
                    return false;
                }
                static_cast<T&>(c).*member = tmp;
                return true;
            };
        } else if constexpr (detail::IsRef<M>::value) {
            f.kind = FieldKind::Object;
            f.object = [member](const Component& c, int) {
                return detail::objectOf((static_cast<const T&>(c).*member).get());
            };
        } else if constexpr (detail::IsRefVector<M>::value) {
            f.kind = FieldKind::ObjectArray;
            f.object = [member](const Component& c, int i) -> GameObject* {
                const auto& v = static_cast<const T&>(c).*member;
                if (i < 0 || i >= static_cast<int>(v.size())) {
                    return nullptr;
                }
                return detail::objectOf(v[static_cast<size_t>(i)].get());
            };
            f.count = [member](const Component& c) {
                return static_cast<int>((static_cast<const T&>(c).*member).size());
            };
        } else if constexpr (std::is_pointer_v<M>) {
            f.kind = FieldKind::Asset;
            f.asset = [member](const Component& c) {
                return static_cast<const void*>(static_cast<const T&>(c).*member);
            };
        } else {
            static_assert(sizeof(M) == 0, "unsupported field type");
        }
        info_.addField(std::move(f));
        return *this;
    }

    /// Registers a public operation with no argument.
    ClassBuilder& op(const char* name, void (T::*fn)()) {
        info_.addOp({name, 0, [fn](Component& c, std::span<const Value> args) {
                         if (!args.empty()) {
                             return false;
                         }
                         (static_cast<T&>(c).*fn)();
                         return true;
                     }});
        return *this;
    }

    /// Registers a public operation with one argument (int, float, bool or string).
    template <class A>
    ClassBuilder& op(const char* name, void (T::*fn)(A)) {
        info_.addOp({name, 1, [fn](Component& c, std::span<const Value> args) {
                         std::decay_t<A> a{};
                         if (args.size() != 1 || !detail::convertArg<A>(args[0], a)) {
                             return false;
                         }
                         (static_cast<T&>(c).*fn)(a);
                         return true;
                     }});
        return *this;
    }

    /// Registers a public operation with two arguments.
    template <class A, class B>
    ClassBuilder& op(const char* name, void (T::*fn)(A, B)) {
        info_.addOp({name, 2, [fn](Component& c, std::span<const Value> args) {
                         std::decay_t<A> a{};
                         std::decay_t<B> b{};
                         if (args.size() != 2 || !detail::convertArg<A>(args[0], a) ||
                             !detail::convertArg<B>(args[1], b)) {
                             return false;
                         }
                         (static_cast<T&>(c).*fn)(a, b);
                         return true;
                     }});
        return *this;
    }

private:
    ClassInfo& info_;
};

template <class T>
ClassInfo buildClassInfo(const char* name, void (*reflect)(ClassBuilder<T>&)) {
    ClassInfo info(name, &typeid(T), detail::frameCallbacksOf<T>());
    ClassBuilder<T> b(info);
    reflect(b);
    return info;
}

}  // namespace fg

/// Declares the class table hooks of a component class; put it first in the class body.
#define FG_COMPONENT(Class)                             \
public:                                                 \
    static const ::fg::ClassInfo& staticClassInfo();    \
    const ::fg::ClassInfo& classInfo() const override { \
        return staticClassInfo();                       \
    }                                                   \
                                                        \
private:

/// Defines the class table of a component class; the body registers fields and operations
/// on the builder named `b`.
#define FG_REFLECT(Class, b)                                         \
    static void fgReflect_##Class(::fg::ClassBuilder<Class>& b);     \
    const ::fg::ClassInfo& Class::staticClassInfo() {                \
        static const ::fg::ClassInfo info =                          \
            ::fg::buildClassInfo<Class>(#Class, &fgReflect_##Class); \
        return info;                                                 \
    }                                                                \
    static void fgReflect_##Class([[maybe_unused]] ::fg::ClassBuilder<Class>& b)
