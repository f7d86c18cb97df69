// Runs the actions of every node. Actions of a node that is off stage are paused.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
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
    // Steps every running action; actions added or removed by callbacks during the walk are safe.
    void update(float dt);
    void removeAll();

private:
    struct Entry {
        std::vector<Action*> actions;  // each retained
        bool paused = false;
    };
    std::unordered_map<Node*, Entry> targets_;
    std::vector<Node*> order_;  // targets in the order they got their first action
    bool updating_ = false;
    std::vector<Action*> removed_;  // taken out during update(); released after the walk

    void detach(Node* target, Action* action);  // stops it and lets go of it
    void releaseLater(Action* action);
};

}  // namespace engine
