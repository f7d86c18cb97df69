/*
 * Keeps the running actions of each node and steps them once per update. Each node with actions
 * has one entry in targets_, holding its list and a paused flag, while order_ holds the same nodes
 * in the order they came, which is the order they are stepped in. addAction takes a reference on
 * the action, and a removal gives it back through releaseLater. Callbacks may add or remove
 * actions while update walks, so the walk uses a copied list and looks each action up again before
 * stepping it.
 */
#include "engine/action_manager.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/log.h"
#include "engine/node.h"

namespace engine {
namespace {

bool contains(const std::vector<Action*>& actions, const Action* action) {
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

}  // namespace

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: addAction needs an action and a target");
        return;
    }
    // Taken before the detach below, whose release could otherwise destroy an action that only
    // this manager held.
    action->retain();
    // One object runs on one node at a time: running it again takes it off where it ran.
    for (auto& [node, entry] : targets_) {
        // The loop must end after detach, which may erase the map entry being visited.
        if (contains(entry.actions, action)) {
            detach(node, action);
            break;
        }
    }
    auto [it, fresh] = targets_.try_emplace(target);
    // The paused argument counts only for a node without actions; one that already has some keeps
    // its current state.
    if (fresh) {
        it->second.paused = paused;
        order_.push_back(target);
    }
    it->second.actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    if (Node* target = action->getTarget()) {
        auto it = targets_.find(target);
        if (it != targets_.end() && contains(it->second.actions, action)) {
            detach(target, action);
            return;
        }
    }
    // Reached when the action no longer knows its target or that node does not list it. A step
    // inside a Sequence is listed nowhere, so removing it by itself changes nothing.
    for (auto& [node, entry] : targets_) {
        if (contains(entry.actions, action)) {
            detach(node, action);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    std::vector<Action*> actions;
    actions.swap(it->second.actions);
    // The entry goes before any stop() runs, so code reached from there finds the node without
    // actions and cannot disturb this loop.
    targets_.erase(it);
    std::erase(order_, target);
    for (Action* action : actions) {
        action->stop();
        releaseLater(action);
    }
}

// Removes the first match in the order added; others with the same tag keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (Action* action : it->second.actions) {
        if (action->getTag() == tag) {
            detach(target, action);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Action* action : it->second.actions)
        if (action->getTag() == tag) return action;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    auto it = targets_.find(const_cast<Node*>(target));
    return it == targets_.end() ? 0 : it->second.actions.size();
}

// A node without actions has no entry, so pausing it is not remembered for actions added later.
void ActionManager::pauseTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

void ActionManager::update(float dt) {
    if (updating_) return;
    updating_ = true;
    // The walk covers what runs now; actions added meanwhile wait for the next frame.
    struct Item {
        Node* target;
        Action* action;
    };
    std::vector<Item> items;
    for (Node* target : order_) {
        auto it = targets_.find(target);
        if (it == targets_.end() || it->second.paused) continue;
        for (Action* action : it->second.actions) items.push_back({target, action});
    }
    for (const Item& item : items) {
        // An earlier step may have removed or paused this one. The pointers stay valid because
        // releases wait until the walk ends.
        auto it = targets_.find(item.target);
        if (it == targets_.end() || it->second.paused || !contains(it->second.actions, item.action)) continue;
        if (contains(removed_, item.action)) continue;  // removed, then run again, during this walk
        item.action->step(dt);
        if (!item.action->isDone()) continue;
        // Looked up again, since the step may have erased the entry.
        it = targets_.find(item.target);
        if (it != targets_.end() && contains(it->second.actions, item.action))
            detach(item.target, item.action);
    }
    updating_ = false;
    std::vector<Action*> removed;
    // Emptied into a local list first, so that whatever a release sets off cannot change the list
    // being walked.
    removed.swap(removed_);
    for (Action* action : removed) action->release();
}

void ActionManager::removeAll() {
    auto targets = std::move(targets_);
    targets_.clear();
    order_.clear();
    for (auto& [node, entry] : targets) {
        for (Action* action : entry.actions) {
            action->stop();
            releaseLater(action);
        }
    }
}

void ActionManager::detach(Node* target, Action* action) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    auto& actions = it->second.actions;
    auto pos = std::find(actions.begin(), actions.end(), action);
    if (pos == actions.end()) return;
    actions.erase(pos);
    // An emptied entry is dropped along with its paused flag, and order_ must lose the node at the
    // same time.
    if (actions.empty()) {
        targets_.erase(it);
        std::erase(order_, target);
    }
    action->stop();
    releaseLater(action);
}

// Gives back the reference from addAction, after the walk if one is under way; outside a walk the
// action may be gone on return.
void ActionManager::releaseLater(Action* action) {
    if (updating_)
        removed_.push_back(action);
    else
        action->release();
}

}  // namespace engine
