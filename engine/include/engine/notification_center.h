// Synchronous notifications by name. One registration per (target, name); observers may add or
// remove registrations (their own included) while a post runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
  public:
    using Handler = std::function<void(Ref* object)>;
    static NotificationCenter* shared();

    void addObserver(const void* target, const std::string& name, Handler handler);  // again: no effect
    void removeObserver(const void* target, const std::string& name);
    int removeAllObservers(const void* target);  // how many were removed
    bool hasObserver(const void* target, const std::string& name) const;
    // Every observer registered when the post starts and still registered when its turn comes.
    void postNotification(const std::string& name, Ref* object = nullptr);

  private:
    struct Observer {
        const void* target;
        std::string name;
        Handler handler;
        unsigned long id;
    };
    std::vector<Observer> observers_;
    unsigned long nextId_ = 1;
};

}  // namespace engine
