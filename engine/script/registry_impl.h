/*
 * Describes a script type to the engine through plain function pointers, so that code holding only
 * a Script* can create it, call its hooks, reach its fields and run its actions. Registry::add
 * drives it all: it fills one ClassInfo, walks the type's field table through addField and its
 * action table through addAction, then hands the result to addInfo. Storage for instances comes
 * from a pool shared by all instances of a type. Fields that refer to another script carry only a
 * type key at this stage, and Registry::finish turns the keys into names once every class is
 * added.
 */
#pragma once
// Template half of the registry: turns a class's member-pointer tables into a
// ClassInfo. Included at the end of registry.h only.

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <concepts>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace dusk::engine {
namespace reg {

// Splits a member pointer type into its class and value type. For an inherited member Class is the
// base that declares it, and the casts in addField then go to that base.
template <class T>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
    using Class = C;
    using Type = M;
};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Elem = E;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// An enumeration counts only if an enumMembers overload can be found for it; without one,
// fillValueOps treats the field as Opaque.
template <class E>
concept HasEnumMembers = std::is_enum_v<E> && requires(E e) { enumMembers(e); };

/// Engine component handles and the component kind each stands for.
template <class T>
constexpr ComponentType componentOf() {
    // Count serves as the answer for "no such component", which fillValueOps turns into a build
    // error.
    if constexpr (std::is_same_v<T, Text>) return ComponentType::Text;
    else if constexpr (std::is_same_v<T, Image>) return ComponentType::Image;
    else if constexpr (std::is_same_v<T, Button>) return ComponentType::Button;
    else if constexpr (std::is_same_v<T, Slider>) return ComponentType::Slider;
    else if constexpr (std::is_same_v<T, TextInput>) return ComponentType::TextInput;
    else if constexpr (std::is_same_v<T, Animator>) return ComponentType::Animator;
    else if constexpr (std::is_same_v<T, ClipAnimation>) return ComponentType::ClipAnimation;
    else if constexpr (std::is_same_v<T, Camera>) return ComponentType::Camera;
    else if constexpr (std::is_same_v<T, Light>) return ComponentType::Light;
    else if constexpr (std::is_same_v<T, Collider>) return ComponentType::BoxCollider;  // any collider
    else if constexpr (std::is_same_v<T, Rigidbody>) return ComponentType::Rigidbody;
    else if constexpr (std::is_same_v<T, HingeJoint>) return ComponentType::HingeJoint;
    else if constexpr (std::is_same_v<T, AudioSource>) return ComponentType::AudioSource;
    else if constexpr (std::is_same_v<T, CharacterBody>) return ComponentType::CharacterBody;
    else if constexpr (std::is_same_v<T, FirstPersonController>) return ComponentType::FirstPersonController;
    else if constexpr (std::is_same_v<T, NavAgent>) return ComponentType::NavAgent;
    else return ComponentType::Count;
}

// Describes one value of type T. For a list field T is the element type, so `ops` covers a single
// element, while enum members and the component kind still land in the list's own schema.
// `pending` is written only for script references.
template <class T>
void fillValueOps(ValueOps& ops, FieldSchema& schema, detail::ScriptTypeKey& pending) {
    if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int>) ops.kind = FieldKind::Int;
    else if constexpr (std::is_same_v<T, float>) ops.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<T, bool>) ops.kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<T, std::string>) ops.kind = FieldKind::Text;
    else if constexpr (std::is_same_v<T, Vec3>) ops.kind = FieldKind::Vec3;
    else if constexpr (std::is_same_v<T, Color>) ops.kind = FieldKind::Color;
    else if constexpr (std::is_same_v<T, LayerMask>) ops.kind = FieldKind::LayerMask;
    else if constexpr (std::is_same_v<T, Material>) ops.kind = FieldKind::Material;
    else if constexpr (std::is_same_v<T, AudioClip>) ops.kind = FieldKind::Clip;
    else if constexpr (HasEnumMembers<T>) {
        ops.kind = FieldKind::Enum;
        // The void pointer must be the address of a real T, as FieldAccess::address or listElement
        // returns it; nothing here can check that.
        ops.getEnum = [](const void* v) { return static_cast<int>(*static_cast<const T*>(v)); };
        ops.setEnum = [](void* v, int x) { *static_cast<T*>(v) = static_cast<T>(x); };
        for (const EnumMember& m : enumMembers(T{}))
            schema.enumMembers.emplace_back(std::string(m.name), m.value);
    } else if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform> ||
                         std::is_same_v<T, Template> || IsRef<T>::value ||
                         std::is_base_of_v<ComponentHandle, T>) {
        if constexpr (std::is_same_v<T, GameObject>) ops.kind = FieldKind::Object;
        else if constexpr (std::is_same_v<T, Transform>) ops.kind = FieldKind::Transform;
        else if constexpr (std::is_same_v<T, Template>) ops.kind = FieldKind::Template;
        else if constexpr (IsRef<T>::value) {
            ops.kind = FieldKind::Script;
            ops.scriptKey = detail::scriptTypeKey<typename IsRef<T>::Target>();
            // The target class may not be registered yet, so its name can't be looked up here. The
            // key waits in pendingScriptKeys for Registry::finish.
            pending = ops.scriptKey;
        } else {
            static_assert(componentOf<T>() != ComponentType::Count, "no component kind for this handle");
            ops.kind = FieldKind::Component;
            ops.component = componentOf<T>();
            schema.component = ops.component;
        }
        // A Template exposes its id directly. The other handles are read through handleId() and
        // replaced whole by a new one built from the id.
        if constexpr (std::is_same_v<T, Template>) {
            ops.getHandle = [](const void* v) { return static_cast<const T*>(v)->id; };
            ops.setHandle = [](void* v, HandleId h) { static_cast<T*>(v)->id = h; };
        } else {
            ops.getHandle = [](const void* v) { return static_cast<const T*>(v)->handleId(); };
            ops.setHandle = [](void* v, HandleId h) { *static_cast<T*>(v) = T(h); };
        }
    } else {
        // Any other type still compiles, but gets no accessors.
        ops.kind = FieldKind::Opaque;
    }
}

/// Instances of one script class live side by side in chunks, so that the
/// every-frame walk over a scene's scripts reads memory in order instead of
/// hopping across the heap. Engines run on the main thread only. Under
/// AddressSanitizer each instance is its own allocation, so that a use after
/// free is still caught.
template <class T>
class ScriptPool {
public:
    static T* make() {
#if defined(__SANITIZE_ADDRESS__)
        return new T();
#else
        ScriptPool& p = instance();
        void* mem;
        // Slots given back are reused first, the latest one first, so the pool grows only when
        // every slot it has is occupied.
        if (!p.free_.empty()) {
            mem = p.free_.back();
            p.free_.pop_back();
        } else {
            // used_ counts the slots handed out of the last chunk; earlier chunks have all been
            // handed out. With 256 instances alive and nothing free, the 257th opens a second
            // chunk and takes slot 0. Growing chunks_ moves only the owning pointers, so existing
            // instances keep their addresses.
            if (p.chunks_.empty() || p.used_ == kChunk) {
                p.chunks_.push_back(std::make_unique<Slot[]>(kChunk));
                p.used_ = 0;
            }
            mem = &p.chunks_.back()[p.used_++];
        }
        // The parentheses matter: for a class without a default constructor of its own they zero
        // the members first, so a reused slot shows nothing of its previous instance.
        return ::new (mem) T();
#endif
    }
    // `t` must be a live instance from make() of this same T, dropped once. A second drop would
    // list the slot twice and later give two scripts the same memory.
    static void drop(T* t) {
#if defined(__SANITIZE_ADDRESS__)
        delete t;
#else
        t->~T();
        instance().free_.push_back(t);
#endif
    }

private:
    static constexpr size_t kChunk = 256;
    // Raw bytes, so allocating a chunk constructs no scripts and freeing one destroys none; make()
    // and drop() do both by hand.
    struct alignas(T) Slot {
        std::byte bytes[sizeof(T)];
    };
    static ScriptPool& instance() {
        static ScriptPool pool;
        return pool;
    }
    std::vector<std::unique_ptr<Slot[]>> chunks_;
    size_t used_ = 0;
    std::vector<void*> free_;
};

template <auto Member>
void addField(ClassInfo& info, const FieldDef<Member>& def) {
    using M = MemberOf<decltype(Member)>;
    using C = typename M::Class;
    using T = typename M::Type;
    FieldSchema schema;
    schema.name = std::string(def.name);
    schema.sceneSet = !(def.flags & runtime);
    schema.sceneName = (def.flags & sceneName) != 0;
    FieldAccess access;
    // Member is a template argument, not a capture, which is what lets this lambda become a plain
    // function pointer.
    access.address = [](Script* s) -> void* { return &(static_cast<C*>(s)->*Member); };
    detail::ScriptTypeKey pending = nullptr;
    if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Elem;
        // For a std::vector<float>, kind is List while elem and access.value.kind are both Float.
        schema.kind = FieldKind::List;
        fillValueOps<E>(access.value, schema, pending);
        schema.elem = access.value.kind;
        access.listSize = [](const void* l) { return static_cast<const T*>(l)->size(); };
        // Resizing can move the elements, so addresses taken from listElement before it must not
        // be used afterwards.
        access.listResize = [](void* l, size_t n) { static_cast<T*>(l)->resize(n); };
        // The index is not checked and must be below listSize. std::vector<bool> can't be used as
        // a field, since its elements have no address.
        access.listElement = [](void* l, size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
    } else {
        fillValueOps<T>(access.value, schema, pending);
        schema.kind = access.value.kind;
        // With no accessors there is no way to write a value from a scene, whatever the flags say.
        if (schema.kind == FieldKind::Opaque) schema.sceneSet = false;
    }
    // One entry goes into each of the three vectors for every field, so an index means the same
    // field in all of them. Registry::finish relies on this.
    info.schema.fields.push_back(std::move(schema));
    info.fields.push_back(access);
    info.pendingScriptKeys.push_back(pending);
}

// References and const are stripped first, so a `const std::string&` parameter counts as Text.
template <class A>
constexpr ParamKind paramKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int> || std::is_same_v<D, int32_t>) return ParamKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ParamKind::Float;
    else if constexpr (std::is_same_v<D, bool>) return ParamKind::Bool;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return ParamKind::Text;
    else static_assert(sizeof(D) == 0, "an action takes no parameter or one int, float, bool or text");
}

// Reads only the member that matches the parameter's kind, so the caller must fill that one. Text
// is returned as a copy that lives until the action returns; an action taking a string_view must
// copy the text to keep it.
template <class C, class A>
auto argOf(const ActionArg& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int> || std::is_same_v<D, int32_t>) return a.i;
    else if constexpr (std::is_same_v<D, float>) return a.f;
    else if constexpr (std::is_same_v<D, bool>) return a.b;
    else return a.s;
}

// Only non-const methods returning void with at most one parameter match; anything else in an
// action table, a noexcept method included, fails to build.
template <class F>
struct MethodOf;
template <class C>
struct MethodOf<void (C::*)()> {
    using Class = C;
    static constexpr bool hasArg = false;
    using Arg = void;
};
template <class C, class A>
struct MethodOf<void (C::*)(A)> {
    using Class = C;
    static constexpr bool hasArg = true;
    using Arg = A;
};

template <auto Method>
void addAction(ClassInfo& info, const ActionDef<Method>& def) {
    using M = MethodOf<decltype(Method)>;
    using C = typename M::Class;
    ActionSchema schema;
    schema.name = std::string(def.name);
    schema.isPublic = def.access == Access::Public;
    if constexpr (M::hasArg) {
        schema.param = paramKindOf<typename M::Arg>();
        info.actions.push_back([](Script* s, const ActionArg& a) {
            (static_cast<C*>(s)->*Method)(argOf<C, typename M::Arg>(a));
        });
    } else {
        schema.param = ParamKind::None;
        // Takes the argument and ignores it, so that all actions share one signature.
        info.actions.push_back([](Script* s, const ActionArg&) { (static_cast<C*>(s)->*Method)(); });
    }
    info.schema.actions.push_back(std::move(schema));
}

}  // namespace reg

template <class T>
void Registry::add(std::string_view name) {
    static_assert(std::is_base_of_v<Script, T>, "a script derives from dusk::Script");
    auto info = std::make_unique<ClassInfo>();
    info->schema.name = std::string(name);
    info->key = detail::scriptTypeKey<T>();
    // create and destroy use the same pool, so an instance must be destroyed through the entry of
    // the class that made it.
    info->create = []() -> Script* { return reg::ScriptPool<T>::make(); };
    info->destroy = [](Script* s) { reg::ScriptPool<T>::drop(static_cast<T*>(s)); };

    // Each hook is set only if the call compiles for T, inherited hooks included. One with
    // unsuitable parameters, or that this code may not access, stays null without any error.
    if constexpr (requires(T& t) { t.onCreate(); }) info->onCreate = [](Script* s) { static_cast<T*>(s)->onCreate(); };
    if constexpr (requires(T& t) { t.start(); }) info->start = [](Script* s) { static_cast<T*>(s)->start(); };
    if constexpr (requires(T& t) { t.update(); }) info->update = [](Script* s) { static_cast<T*>(s)->update(); };
    if constexpr (requires(T& t) { t.onDestroy(); }) info->onDestroy = [](Script* s) { static_cast<T*>(s)->onDestroy(); };
    if constexpr (requires(T& t, Collider c) { t.onTriggerEnter(c); })
        info->onTriggerEnter = [](Script* s, Collider c) { static_cast<T*>(s)->onTriggerEnter(c); };
    if constexpr (requires(T& t, Collider c) { t.onTriggerStay(c); })
        info->onTriggerStay = [](Script* s, Collider c) { static_cast<T*>(s)->onTriggerStay(c); };
    if constexpr (requires(T& t, Collider c) { t.onTriggerExit(c); })
        info->onTriggerExit = [](Script* s, Collider c) { static_cast<T*>(s)->onTriggerExit(c); };
    if constexpr (requires(T& t, const Collision& c) { t.onCollisionBegin(c); })
        info->onCollisionBegin = [](Script* s, const Collision& c) { static_cast<T*>(s)->onCollisionBegin(c); };
    if constexpr (requires(T& t, const Collision& c) { t.onCollisionEnd(c); })
        info->onCollisionEnd = [](Script* s, const Collision& c) { static_cast<T*>(s)->onCollisionEnd(c); };
    if constexpr (requires(T& t) { t.onAppPause(true); })
        info->onAppPause = [](Script* s, bool p) { static_cast<T*>(s)->onAppPause(p); };

    // Entries are added in table order, which fixes their indices. A class that declares its own
    // table hides the one of its base, so the base's fields are then not added.
    if constexpr (requires { T::fields; })
        std::apply([&](const auto&... f) { (reg::addField(*info, f), ...); }, T::fields);
    if constexpr (requires { T::actions; })
        std::apply([&](const auto&... a) { (reg::addAction(*info, a), ...); }, T::actions);

    // If the name is already taken, addInfo discards this entry and the registry stays as it was.
    addInfo(std::move(info));
}

}  // namespace dusk::engine
