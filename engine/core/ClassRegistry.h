#pragma once
// The class registry: every component type by name, with its base, how to
// make it, its authored fields and its methods callable by name. Each type
// registers beside its definition:
//
//   ENGINE_REGISTER_CLASS(Spinner, engine::Behaviour) {
//     c.Field("speed", &Spinner::speed, {0, 720, 90});  // least, most, fallback
//     c.Method("Spin", &Spinner::Spin);
//   }
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Message.h"

namespace engine {

class Component;

struct FieldInfo {
  std::string name;
  std::function<void(Component*, const nlohmann::json&, ReadContext&)> read;
  std::vector<RangedNumber> ranged;  // the field itself when a number, else the numbers its value holds
};

struct MethodInfo {
  std::string name;
  MessageArgKind arg = MessageArgKind::None;
  std::function<void(Component*, const MessageArg&)> call;
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);  // void for a root class
  std::function<std::unique_ptr<Component>()> create;  // none for abstract types
  uint8_t hooks = kAllHooks;  // the BehaviourHooks it overrides
  std::vector<FieldInfo> fields;    // own fields; bases' are found through base
  std::vector<MethodInfo> methods;  // own methods

  const ClassInfo* baseInfo() const;
  bool IsA(std::string_view className) const;
  // Searches this class, then its bases.
  const FieldInfo* FindField(std::string_view field) const;
  const MethodInfo* FindMethod(std::string_view method) const;
};

template <typename T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // An authored field of any kind but a number, which names its range below.
  template <typename M>
  ClassBuilder& Field(std::string name, M T::*member) {
    static_assert(!kNumber<M>, "a number field names its sound range");
    info_.fields.push_back({std::move(name),
                            [member](Component* c, const nlohmann::json& j, ReadContext& ctx) {
                              FieldTraits<M>::Read(j, static_cast<T*>(c)->*member, ctx);
                            },
                            RangedNumbers<M>::Of()});
    return *this;
  }
  // An authored number field with its sound range (see ValueRange.h).
  template <typename M>
  ClassBuilder& Field(std::string name, M T::*member, const ValueRange<M>& range) {
    info_.fields.push_back(
        {std::move(name),
         [member, range](Component* c, const nlohmann::json& j, ReadContext& ctx) {
           field_detail::ReadInRange(j, static_cast<T*>(c)->*member, range, {}, ctx);
         },
         {field_detail::Whole(range)}});
    return *this;
  }
  // An authored field read through the class's accessors, for fields whose
  // setter checks or clamps the value. The read starts from the current
  // value, so a partial JSON value keeps the rest.
  template <typename G, typename V>
  ClassBuilder& Property(std::string name, G getter, void (T::*setter)(V)) {
    using Value = std::remove_cvref_t<V>;
    static_assert(!kNumber<Value>, "a number field names its sound range");
    info_.fields.push_back({std::move(name),
                            [getter, setter](Component* c, const nlohmann::json& j, ReadContext& ctx) {
                              T* self = static_cast<T*>(c);
                              Value value = std::invoke(getter, self);
                              FieldTraits<Value>::Read(j, value, ctx);
                              (self->*setter)(std::move(value));
                            },
                            RangedNumbers<Value>::Of()});
    return *this;
  }
  // A number read through the class's accessors, held to its range first.
  template <typename G, typename V>
  ClassBuilder& Property(std::string name, G getter, void (T::*setter)(V),
                         const ValueRange<std::remove_cvref_t<V>>& range) {
    using Value = std::remove_cvref_t<V>;
    info_.fields.push_back({std::move(name),
                            [getter, setter, range](Component* c, const nlohmann::json& j, ReadContext& ctx) {
                              T* self = static_cast<T*>(c);
                              Value value = std::invoke(getter, self);
                              field_detail::ReadInRange(j, value, range, {}, ctx);
                              (self->*setter)(value);
                            },
                            {field_detail::Whole(range)}});
    return *this;
  }
  ClassBuilder& Method(std::string name, void (T::*fn)()) {
    info_.methods.push_back(
        {std::move(name), MessageArgKind::None, [fn](Component* c, const MessageArg&) { (static_cast<T*>(c)->*fn)(); }});
    return *this;
  }
  ClassBuilder& Method(std::string name, void (T::*fn)(const std::string&)) {
    info_.methods.push_back({std::move(name), MessageArgKind::Text, [fn](Component* c, const MessageArg& a) {
                               const std::string* s = std::get_if<std::string>(&a);
                               (static_cast<T*>(c)->*fn)(s ? *s : std::string());
                             }});
    return *this;
  }
  ClassBuilder& Method(std::string name, void (T::*fn)(float)) {
    info_.methods.push_back({std::move(name), MessageArgKind::Value, [fn](Component* c, const MessageArg& a) {
                               const double* v = std::get_if<double>(&a);
                               (static_cast<T*>(c)->*fn)(v ? static_cast<float>(*v) : 0.0f);
                             }});
    return *this;
  }

 private:
  ClassInfo& info_;
};

class ClassRegistry {
 public:
  static const ClassInfo* Find(std::string_view name);
  static const ClassInfo* Find(std::type_index type);
  static std::vector<const ClassInfo*> All();

  template <typename T, typename Base>
  static bool Register(std::string name, void (*bind)(ClassBuilder<T>&)) {
    ClassInfo info;
    info.name = std::move(name);
    if constexpr (!std::is_void_v<Base>) static_assert(std::is_base_of_v<Base, T>);
    info.type = typeid(T);
    info.baseType = typeid(Base);
    info.hooks = HooksOf<T>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.create = [] { return std::unique_ptr<Component>(new T()); };
    ClassBuilder<T> builder(info);
    bind(builder);
    Add(std::move(info));
    return true;
  }

 private:
  static void Add(ClassInfo info);
};

}  // namespace engine

#define ENGINE_REGISTER_CLASS_AS(Type, Base, Name, Id)                                                  \
  static void Bind_##Id(::engine::ClassBuilder<Type>&);                                                 \
  [[maybe_unused]] static const bool kRegistered_##Id = ::engine::ClassRegistry::Register<Type, Base>( \
      Name, &Bind_##Id);                                                                                \
  static void Bind_##Id([[maybe_unused]] ::engine::ClassBuilder<Type>& c)

#define ENGINE_REGISTER_CLASS(Type, Base) ENGINE_REGISTER_CLASS_AS(Type, Base, #Type, Type)
