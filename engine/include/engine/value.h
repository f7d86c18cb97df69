// Small value objects that travel through the notification centre and the per-frame pool.
#pragma once

#include <string>

#include "engine/ref.h"

namespace engine {

// The integer object a notification carries (the remote's key code, for example).
class Integer : public Ref {
  public:
    static Integer* create(int value);
    int getValue() const { return value_; }

  private:
    explicit Integer(int v) : value_(v) {}
    int value_;
};

// An autoreleased string: valid until the end of the current frame unless retained.
class String : public Ref {
  public:
    static String* create(const std::string& text);
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    const char* getCString() const { return text_.c_str(); }
    const std::string& str() const { return text_; }

  private:
    explicit String(std::string t) : text_(std::move(t)) {}
    std::string text_;
};

}  // namespace engine
