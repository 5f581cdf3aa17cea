// Property members: `Label6.Caption = "0";`, `Label11.Left = Label11.Left + 10;`. A property reads
// like its value and tells its owner after every change, so the owner can repaint or restart.
#pragma once

#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

namespace forms {

// Anything that owns properties: forms, controls and menus.
class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Called after one of this object's properties took a new value; `which` is its address.
    virtual void propertyChanged(const void* which) = 0;
};

template <class T> class Prop {
  public:
    Prop(Object* owner, T initial) : owner_(owner), value_(std::move(initial)) {}
    Prop(const Prop&) = delete;

    const T& get() const { return value_; }
    const T& operator()() const { return value_; }
    operator const T&() const { return value_; }

    // Writes the value; the owner hears of it only when it differs.
    void set(const T& v) {
        if (value_ == v)
            return;
        value_ = v;
        owner_->propertyChanged(this);
    }
    Prop& operator=(const T& v) {
        set(v);
        return *this;
    }
    // `a.Picture = b.Picture` copies the value, never the property.
    Prop& operator=(const Prop& other) {
        set(other.value_);
        return *this;
    }
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, T> && std::convertible_to<U, T> &&
             !(std::same_as<T, std::string> && std::is_arithmetic_v<std::remove_cvref_t<U>>)) Prop&
    operator=(U&& v) {
        set(T(std::forward<U>(v)));
        return *this;
    }

    Prop& operator+=(const T& v) requires requires(T a, T b) { a + b; }
    {
        set(value_ + v);
        return *this;
    }
    Prop& operator-=(const T& v) requires std::is_arithmetic_v<T> {
        set(static_cast<T>(value_ - v));
        return *this;
    }

    friend bool operator==(const Prop& a, const T& b) { return a.value_ == b; }
    friend bool operator==(const Prop& a, const Prop& b) { return a.value_ == b.value_; }
    friend auto operator+(const Prop& a, const T& b) requires std::same_as<T, std::string> {
        return a.value_ + b;
    }
    friend auto operator+(const T& a, const Prop& b) requires std::same_as<T, std::string> {
        return a + b.value_;
    }

  private:
    Object* owner_;
    T value_;
};

// A value the owner keeps up to date and the game only reads (a form's outer size).
template <class T> class ReadOnly {
  public:
    explicit ReadOnly(T initial = T{}) : value_(std::move(initial)) {}
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

    const T& get() const { return value_; }
    const T& operator()() const { return value_; }
    operator const T&() const { return value_; }

  private:
    friend class Form;
    T value_;
};

} // namespace forms
