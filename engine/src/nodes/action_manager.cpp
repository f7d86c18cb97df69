/*
 * Runs actions on nodes. targets_ maps a node's address to its actions, its paused flag and a weak
 * reference, while order_ keeps the nodes in the order they were added, so that stepping follows
 * it; the two must change together. update() steps a snapshot of the running actions and checks
 * each one again just before its turn, because callbacks may add, remove or pause anything.
 * Removed actions are stopped and, during an update, parked in removed_ until the walk is over, so
 * none is destroyed while its own code is running.
 */
#include "engine/action_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"

namespace engine {
namespace {

bool contains(const std::vector<RefPtr<Action>>& actions, const Action* action) {
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

}  // namespace

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: addAction needs an action and a target");
        return;
    }
    // Taking the action off its old node may drop the last other reference, so one is held here.
    RefPtr<Action> keep(action);
    // One object runs on one node at a time: running it again takes it off where it ran.
    for (auto& [node, entry] : targets_) {
        if (contains(entry.actions, action)) {
            // detach may erase this very entry, so the loop has to end right after it.
            detach(node, action);
            break;
        }
    }
    // `paused` counts only for a new entry; a node that already has actions keeps its present
    // state.
    auto [it, fresh] = targets_.try_emplace(target);
    if (fresh || it->second.node.get() != target) {
        // New, or an entry left behind by a freed node whose address came back.
        it->second = Entry{WeakRef<Node>(target), {}, paused};
        // A leftover entry still has its address in the list; without this the node would appear
        // twice and its actions would be collected twice.
        std::erase(order_, target);
        order_.push_back(target);
    }
    it->second.actions.push_back(keep);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // The action's own target is the quick way to its entry. If it names none, or one that does
    // not list the action, all entries are searched below.
    if (Node* target = action->getTarget()) {
        auto it = targets_.find(target);
        if (it != targets_.end() && contains(it->second.actions, action)) {
            detach(target, action);
            return;
        }
    }
    for (auto& [node, entry] : targets_) {
        if (contains(entry.actions, action)) {
            detach(node, action);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // `target` serves only as a key here and is never dereferenced: update() passes addresses of
    // nodes that are already gone.
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    std::vector<RefPtr<Action>> actions;
    // The list and the entry are taken out before any stop() runs, so code reached from there
    // finds the manager already without this node.
    actions.swap(it->second.actions);
    targets_.erase(it);
    std::erase(order_, target);
    for (RefPtr<Action>& action : actions) {
        action->stop();
        releaseLater(std::move(action));
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (const RefPtr<Action>& action : it->second.actions) {
        // Only the first action with the tag is removed. detach changes the list being walked,
        // hence the return right after it.
        if (action->getTag() == tag) {
            detach(target, action);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (const RefPtr<Action>& action : it->second.actions)
        if (action->getTag() == tag) return action;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second.actions.size();
}

// The flag lives in the entry, so pausing a node without actions does nothing, and the pause is
// forgotten when the node's last action goes.
void ActionManager::pauseTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

void ActionManager::update(float dt) {
    // A callback that calls update() again gets nothing done; a nested walk would step actions
    // twice and empty removed_ too early.
    if (updating_) return;
    updating_ = true;
    // The walk covers what runs now; actions added meanwhile wait for the next frame. Each item
    // holds its action, so a callback that frees the target or drops the action is harmless.
    struct Item {
        const Node* target;
        RefPtr<Action> action;
    };
    std::vector<Item> items;
    for (const Node* target : order_) {
        auto it = targets_.find(target);
        if (it == targets_.end() || it->second.paused) continue;
        for (const RefPtr<Action>& action : it->second.actions) items.push_back({target, action});
    }
    for (const Item& item : items) {
        auto it = targets_.find(item.target);
        // Looked up afresh for each item, since an earlier callback may have removed the action,
        // paused the node or erased the entry.
        if (it == targets_.end() || it->second.paused || !contains(it->second.actions, item.action)) continue;
        if (contains(removed_, item.action)) continue;  // removed, then run again, during this walk
        if (!it->second.node.get()) {
            // Its node is gone without taking its actions along: drop them, never step them.
            removeAllActionsFromTarget(const_cast<Node*>(item.target));
            continue;
        }
        item.action->step(dt);
        if (!item.action->isDone()) continue;
        // The step may have changed the map, so the old iterator cannot be trusted and the entry
        // is found again.
        it = targets_.find(item.target);
        if (it != targets_.end() && contains(it->second.actions, item.action))
            detach(item.target, item.action);
    }
    updating_ = false;
    // Released through a local with updating_ already false, so a destructor that removes further
    // actions does not add to the list being emptied.
    std::vector<RefPtr<Action>> removed;
    removed.swap(removed_);
}

void ActionManager::removeAll() {
    // Moved into a local first, so that anything stop() sets off sees an empty manager and cannot
    // disturb this loop.
    auto targets = std::move(targets_);
    targets_.clear();
    order_.clear();
    for (auto& [node, entry] : targets) {
        for (RefPtr<Action>& action : entry.actions) {
            action->stop();
            releaseLater(std::move(action));
        }
    }
}

void ActionManager::detach(const Node* target, Action* action) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    auto& actions = it->second.actions;
    auto pos = std::find(actions.begin(), actions.end(), action);
    if (pos == actions.end()) return;
    // Keeps the action alive through stop(), as the list may have held the last reference.
    RefPtr<Action> keep = std::move(*pos);
    actions.erase(pos);
    // A node without actions leaves both containers, which keeps them in step.
    if (actions.empty()) {
        targets_.erase(it);
        std::erase(order_, target);
    }
    // Called after the containers are settled; no iterator is used from here on, so stop() may
    // lead back into the manager.
    keep->stop();
    releaseLater(std::move(keep));
}

// Outside update() nothing is stored, and the parameter drops its reference on return, which may
// destroy the action.
void ActionManager::releaseLater(RefPtr<Action> action) {
    if (updating_) removed_.push_back(std::move(action));
}

}  // namespace engine
