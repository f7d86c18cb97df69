/*
 * Routes static method calls, named by class, method and signature, to whoever implements them.
 * When a source is set it answers alone and the table of registered methods is not consulted;
 * otherwise the three strings must match an entry exactly. A call that found its method is then
 * passed to the recorder, if there is one, with its start time and its argument and result as
 * text.
 */
#include "host/bridge.h"

#include <utility>

namespace host {
namespace {

std::string firstStringArgument(const std::vector<Value>& args) {
    for (const Value& v : args) {
        if (const auto* s = std::get_if<std::string>(&v)) return *s;
    }
    return "";
}

std::string asText(const Value& v) {
    if (const auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return "";
}

}  // namespace

Bridge& Bridge::shared() {
    static Bridge instance;
    return instance;
}

void Bridge::registerStaticMethod(const std::string& cls, const std::string& name,
                                  const std::string& signature, Method method) {
    // Registering the same three strings again replaces the earlier method.
    methods_[{cls, name, signature}] = std::move(method);
}

void Bridge::unregisterAll() {
    methods_.clear();
}

void Bridge::unregisterClass(const std::string& cls) {
    std::erase_if(methods_, [&cls](const auto& entry) { return std::get<0>(entry.first) == cls; });
}

const Bridge::Method* Bridge::findStaticMethod(const std::string& cls, const std::string& name,
                                               const std::string& signature) const {
    auto it = methods_.find({cls, name, signature});
    // An entry holding an empty method counts as missing, so callers never get a pointer to
    // something they cannot call.
    if (it == methods_.end() || !it->second) return nullptr;
    return &it->second;
}

bool Bridge::hasStaticMethod(const std::string& cls, const std::string& name, const std::string& signature) {
    if (source_) return source_->hasStaticMethod(cls, name, signature);
    return findStaticMethod(cls, name, signature) != nullptr;
}

std::optional<Value> Bridge::callStatic(const std::string& cls, const std::string& name,
                                        const std::string& signature, const std::vector<Value>& args) {
    // Taken before the call, so the record carries the start time even when the method runs long.
    const double started = clock_ ? clock_() : 0.0;
    Value result;
    // The local shared_ptr keeps the source alive until the call returns, even if source_ is
    // replaced meanwhile.
    if (const std::shared_ptr<StaticMethodSource> source = source_) {
        std::optional<Value> answer = source->callStaticMethod(cls, name, signature, args);
        if (!answer) return std::nullopt;
        result = std::move(*answer);
    } else {
        const Method* found = findStaticMethod(cls, name, signature);
        if (!found) return std::nullopt;
        // A copy: the method may re-register itself (or everything) while it runs.
        const Method method = *found;
        result = method(args);
    }
    // Reached only by calls that were found; the nullopt returns above leave no record. An int
    // result 7 is recorded as "7", a result that is neither int nor string as empty text.
    if (recorder_) {
        CallRecord record;
        record.time = started;
        record.method = name;
        record.argument = firstStringArgument(args);
        record.result = asText(result);
        recorder_(record);
    }
    return result;
}

}  // namespace host
