// Runs the actions of every node. Actions of a node that is off stage are paused.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/actions.h"
#include "engine/ref.h"

namespace engine {

class Node;

class ActionManager {
  public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Steps every running action; actions added or removed by callbacks during the walk are safe,
    // and so is a target freed during the walk: its actions are dropped, never stepped.
    void update(float dt);
    void removeAll();

  private:
    struct Entry {
        WeakRef<Node> node;  // the key is only an identity; this says whether it still lives
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };
    std::unordered_map<const Node*, Entry> targets_;
    std::vector<const Node*> order_;  // targets in the order they got their first action
    bool updating_ = false;
    std::vector<RefPtr<Action>> removed_;  // taken out during update(); let go after the walk

    void detach(const Node* target, Action* action);  // stops it and lets go of it
    void releaseLater(RefPtr<Action> action);
};

}  // namespace engine
