#pragma once
/// Class tables: how the engine creates a behaviour, writes its fields from scene data, calls its operations
/// and dispatches its Update.
///
/// Each behaviour class registers one table:
///
///     registry.add<MenuController>("MenuController", [](ClassBuilder<MenuController>& c) {
///         c.field("TotalCoin", &MenuController::TotalCoin);
///         c.family("Car{n}", &MenuController::Car, 1);        // Car1 .. Car37
///         c.operations("Car{n}Select", 1, 37, &MenuController::carSelect);
///     });
///
/// The scene loader writes fields only through the table, and `tarmac check` reads it.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "host/component.hpp"
#include "host/handle.hpp"
#include "host/math.hpp"
#include "host/render.hpp"

namespace tarmac {

class Template;

/// One value written into a field. References and material names arrive resolved.
using FieldValue = std::variant<std::int64_t, double, bool, std::string, Vec3, Color, SceneObject*,
                                Component*, const Template*, std::shared_ptr<Material>>;

enum class ValueKind { Int, Float, Bool, Text, Vec3, Color, Object, Component, Template, Material };

/// Thrown by a field setter when a value does not fit; the loader turns it into an error at the JSON path.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FieldInfo {
    /// The name in scene files. A numbered family has `{n}` (and `{k}` for a second number) in it.
    std::string name;
    ValueKind kind = ValueKind::Int;
    /// A list field takes a JSON array.
    bool list = false;
    /// For Component fields: the class name shown in messages, and how to find such a component on an object.
    std::string componentName;
    std::function<Component*(const SceneObject&)> pick;
    /// Numbered families: first number and count per dimension.
    int dims = 0;
    std::array<int, 2> first{};
    std::array<int, 2> count{};
    /// Inclusive bounds of Int fields.
    std::int64_t min = INT32_MIN, max = INT32_MAX;

    std::function<void(Behaviour&, std::span<const int> numbers, std::span<const FieldValue> values)> set;
    /// The current value as text, for scenarios and scene dumps.
    std::function<std::string(const Behaviour&, std::span<const int> numbers)> get;

    /// Matches a concrete name ("Car12", "C3HL2") against this field, giving the numbers.
    bool match(std::string_view concrete, std::array<int, 2>& numbers) const;
};

struct OperationInfo {
    std::string name;
    std::function<void(Behaviour&)> call;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Behaviour>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    /// Group dispatchers, set only for classes that declare `update()` / `fixedUpdate()`. They call the hook
    /// on each runnable item, catching faults through `onFault`.
    using GroupFn = void (*)(std::span<Behaviour* const> items,
                             void (*onFault)(Behaviour&, const char*, void*), void* ctx);
    GroupFn update = nullptr;
    GroupFn fixedUpdate = nullptr;
    /// Registration order; Update runs class by class in this order.
    int order = 0;

    const FieldInfo* field(std::string_view concrete, std::array<int, 2>& numbers) const;
    const OperationInfo* operation(std::string_view name) const;
};

namespace detail {
std::string formatValue(std::int64_t v);
std::string formatValue(double v);
std::string formatValue(bool v);
std::string formatValue(const std::string& v);
std::string formatValue(Vec3 v);
std::string formatValue(Color v);
std::string formatValue(const Tracked* target, const SceneObject* object);
}  // namespace detail

/// Field types a behaviour may declare, and how each is read from a FieldValue.
template <class F>
struct FieldTraits;

template <>
struct FieldTraits<int> {
    static constexpr ValueKind kind = ValueKind::Int;
    static void set(int& f, const FieldValue& v) { f = static_cast<int>(std::get<std::int64_t>(v)); }
    static std::string get(const int& f) { return detail::formatValue(static_cast<std::int64_t>(f)); }
};
template <>
struct FieldTraits<float> {
    static constexpr ValueKind kind = ValueKind::Float;
    static void set(float& f, const FieldValue& v) { f = static_cast<float>(std::get<double>(v)); }
    static std::string get(const float& f) { return detail::formatValue(static_cast<double>(f)); }
};
template <>
struct FieldTraits<bool> {
    static constexpr ValueKind kind = ValueKind::Bool;
    static void set(bool& f, const FieldValue& v) { f = std::get<bool>(v); }
    static std::string get(const bool& f) { return detail::formatValue(f); }
};
template <>
struct FieldTraits<std::string> {
    static constexpr ValueKind kind = ValueKind::Text;
    static void set(std::string& f, const FieldValue& v) { f = std::get<std::string>(v); }
    static std::string get(const std::string& f) { return detail::formatValue(f); }
};
template <>
struct FieldTraits<Vec3> {
    static constexpr ValueKind kind = ValueKind::Vec3;
    static void set(Vec3& f, const FieldValue& v) { f = std::get<Vec3>(v); }
    static std::string get(const Vec3& f) { return detail::formatValue(f); }
};
template <>
struct FieldTraits<Color> {
    static constexpr ValueKind kind = ValueKind::Color;
    static void set(Color& f, const FieldValue& v) { f = std::get<Color>(v); }
    static std::string get(const Color& f) { return detail::formatValue(f); }
};
template <>
struct FieldTraits<Handle<SceneObject>> {
    static constexpr ValueKind kind = ValueKind::Object;
    static void set(Handle<SceneObject>& f, const FieldValue& v) { f = std::get<SceneObject*>(v); }
    static std::string get(const Handle<SceneObject>& f) { return detail::formatValue(f.get(), f.get()); }
};
template <>
struct FieldTraits<const Template*> {
    static constexpr ValueKind kind = ValueKind::Template;
    static void set(const Template*& f, const FieldValue& v) { f = std::get<const Template*>(v); }
    static std::string get(const Template* const& f) { return f ? "template" : "null"; }
};
/// A material named in the scene data; the field shares it with every other holder.
template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static constexpr ValueKind kind = ValueKind::Material;
    static void set(std::shared_ptr<Material>& f, const FieldValue& v) {
        f = std::get<std::shared_ptr<Material>>(v);
    }
    static std::string get(const std::shared_ptr<Material>& f) { return f ? f->name() : "null"; }
};
/// References to parts and behaviours.
template <class C>
requires std::is_base_of_v<Component, C>
struct FieldTraits<Handle<C>> {
    static constexpr ValueKind kind = ValueKind::Component;
    static void set(Handle<C>& f, const FieldValue& v) { f = static_cast<C*>(std::get<Component*>(v)); }
    static std::string get(const Handle<C>& f) {
        C* c = f.get();
        return detail::formatValue(c, c ? &c->object() : nullptr);
    }
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    /// A single field.
    template <class F>
    FieldInfo& field(std::string name, F T::*member) {
        FieldInfo& f = add<F>(std::move(name), 0);
        f.set = [member](Behaviour& b, std::span<const int>, std::span<const FieldValue> v) {
            FieldTraits<F>::set(static_cast<T&>(b).*member, v[0]);
        };
        f.get = [member](const Behaviour& b, std::span<const int>) {
            return FieldTraits<F>::get(static_cast<const T&>(b).*member);
        };
        return f;
    }

    /// A list field, bound from a JSON array.
    template <class F>
    FieldInfo& list(std::string name, std::vector<F> T::*member) {
        FieldInfo& f = add<F>(std::move(name), 0);
        f.list = true;
        f.set = [member](Behaviour& b, std::span<const int>, std::span<const FieldValue> v) {
            auto& out = static_cast<T&>(b).*member;
            out.assign(v.size(), F{});
            for (std::size_t i = 0; i < v.size(); ++i)
                FieldTraits<F>::set(out[i], v[i]);
        };
        f.get = [member](const Behaviour& b, std::span<const int>) {
            const auto& items = static_cast<const T&>(b).*member;
            std::string s = "[";
            for (std::size_t i = 0; i < items.size(); ++i)
                s += (i ? ", " : "") + FieldTraits<F>::get(items[i]);
            return s + "]";
        };
        return f;
    }

    /// A numbered family `Name{n}`: element i of the array is number `first + i`.
    template <class F, std::size_t N>
    FieldInfo& family(std::string pattern, std::array<F, N> T::*member, int first) {
        FieldInfo& f = add<F>(std::move(pattern), 1);
        f.first = {first, 0};
        f.count = {static_cast<int>(N), 0};
        f.set = [member, first](Behaviour& b, std::span<const int> n, std::span<const FieldValue> v) {
            FieldTraits<F>::set((static_cast<T&>(b).*member)[n[0] - first], v[0]);
        };
        f.get = [member, first](const Behaviour& b, std::span<const int> n) {
            return FieldTraits<F>::get((static_cast<const T&>(b).*member)[n[0] - first]);
        };
        return f;
    }

    /// One element of an array under a name of its own, for tables whose rows name their fields.
    template <class F, std::size_t N>
    FieldInfo& element(std::string name, std::array<F, N> T::*member, std::size_t index) {
        FieldInfo& f = add<F>(std::move(name), 0);
        f.set = [member, index](Behaviour& b, std::span<const int>, std::span<const FieldValue> v) {
            FieldTraits<F>::set((static_cast<T&>(b).*member)[index], v[0]);
        };
        f.get = [member, index](const Behaviour& b, std::span<const int>) {
            return FieldTraits<F>::get((static_cast<const T&>(b).*member)[index]);
        };
        return f;
    }

    /// A two-number family `C{n}HL{k}`.
    template <class F, std::size_t N, std::size_t K>
    FieldInfo& family(std::string pattern, std::array<std::array<F, K>, N> T::*member, int firstN,
                      int firstK) {
        FieldInfo& f = add<F>(std::move(pattern), 2);
        f.first = {firstN, firstK};
        f.count = {static_cast<int>(N), static_cast<int>(K)};
        f.set = [member, firstN, firstK](Behaviour& b, std::span<const int> n,
                                         std::span<const FieldValue> v) {
            FieldTraits<F>::set((static_cast<T&>(b).*member)[n[0] - firstN][n[1] - firstK], v[0]);
        };
        f.get = [member, firstN, firstK](const Behaviour& b, std::span<const int> n) {
            return FieldTraits<F>::get((static_cast<const T&>(b).*member)[n[0] - firstN][n[1] - firstK]);
        };
        return f;
    }

    void operation(std::string name, void (T::*op)()) {
        info_.operations.push_back({std::move(name), [op](Behaviour& b) { (static_cast<T&>(b).*op)(); }});
    }
    /// A numbered family of operations, `Car{n}Select` for n in [first, last], each calling `op(n)`.
    void operations(std::string_view pattern, int first, int last, void (T::*op)(int)) {
        for (int n = first; n <= last; ++n) {
            info_.operations.push_back(
                {expand(pattern, n), [op, n](Behaviour& b) { (static_cast<T&>(b).*op)(n); }});
        }
    }

    static std::string expand(std::string_view pattern, int n);

private:
    template <class F>
    FieldInfo& add(std::string name, int dims) {
        FieldInfo& f = info_.fields.emplace_back();
        f.name = std::move(name);
        f.kind = FieldTraits<F>::kind;
        f.dims = dims;
        if constexpr (FieldTraits<F>::kind == ValueKind::Component) {
            using C = std::remove_pointer_t<decltype(std::declval<F>().get())>;
            f.componentName = componentName<C>();
            f.pick = [](const SceneObject& o) -> Component* { return o.get<C>(); };
        }
        return f;
    }
    template <class C>
    static std::string componentName() {
        if constexpr (requires { C::kKind; })
            return C::kKind;
        else
            return typeid(C).name();
    }

    ClassInfo& info_;
};

template <class T>
std::string ClassBuilder<T>::expand(std::string_view pattern, int n) {
    std::string out(pattern);
    auto at = out.find("{n}");
    if (at != std::string::npos) out.replace(at, 3, std::to_string(n));
    return out;
}

/// Every behaviour class of the game, by name and by type.
class ClassRegistry {
public:
    template <class T, class Build>
    void add(std::string name, Build&& build) {
        auto info = std::make_unique<ClassInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->create = [] { return std::make_unique<T>(); };
        info->order = static_cast<int>(classes_.size());
        if constexpr (requires(T & t) { t.update(); }) info->update = &runGroup<T, &T::update>;
        if constexpr (requires(T & t) { t.fixedUpdate(); }) info->fixedUpdate = &runGroup<T, &T::fixedUpdate>;
        ClassBuilder<T> builder(*info);
        build(builder);
        insert(std::move(info));
    }
    /// A class that lists its own fields and operations in a static `describe(ClassBuilder<T>&)`.
    template <class T>
    void add(std::string_view name) {
        add<T>(std::string(name), [](ClassBuilder<T>& c) { T::describe(c); });
    }

    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }
    /// Display name of a behaviour class, for messages; names a class the registry does not hold too.
    std::string nameOf(std::type_index type) const;

private:
    template <class T, void (T::*Hook)()>
    static void runGroup(std::span<Behaviour* const> items, void (*onFault)(Behaviour&, const char*, void*),
                         void* ctx) {
        for (Behaviour* b : items) {
            if (!b->runnable()) continue;
            try {
                (static_cast<T*>(b)->*Hook)();
            } catch (const std::exception& e) {
                onFault(*b, e.what(), ctx);
            }
        }
    }
    void insert(std::unique_ptr<ClassInfo> info);

    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::map<std::string, const ClassInfo*, std::less<>> byName_;
    std::map<std::type_index, const ClassInfo*> byType_;
};

}  // namespace tarmac
