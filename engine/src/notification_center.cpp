#include "engine/notification_center.h"

#include <algorithm>

#include "engine/ref.h"

namespace engine {

NotificationCenter* NotificationCenter::shared() {
    // Never destroyed: nodes released while the program exits still unregister here.
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Handler handler) {
    if (hasObserver(target, name)) return;
    observers_.push_back({target, name, std::move(handler), nextId_++});
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    std::erase_if(observers_, [&](const Observer& o) { return o.target == target && o.name == name; });
}

int NotificationCenter::removeAllObservers(const void* target) {
    return static_cast<int>(std::erase_if(observers_, [&](const Observer& o) { return o.target == target; }));
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const Observer& o) { return o.target == target && o.name == name; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    RefPtr<Ref> keep(object);  // an observer may release it; the others still get it
    std::vector<unsigned long> ids;
    for (const Observer& o : observers_)
        if (o.name == name) ids.push_back(o.id);
    for (unsigned long id : ids) {
        auto it = std::find_if(observers_.begin(), observers_.end(),
                               [id](const Observer& o) { return o.id == id; });
        if (it == observers_.end() || !it->handler) continue;  // removed by an earlier observer
        // A copy: the handler may remove its own registration while it runs.
        Handler handler = it->handler;
        handler(object);
    }
}

}  // namespace engine
