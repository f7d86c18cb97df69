#include "nodes/stage.h"

namespace engine {

Stage& Stage::shared() {
    // Never destroyed: nodes released while the program exits still reach the dispatchers.
    static Stage* stage = new Stage();
    return *stage;
}

void Stage::clear() {
    scheduler_.unscheduleAll();
    actions_.removeAll();
    touches_.removeAllDelegates();
    touches_.setEnabled(true);
    keypad_.removeAll();
}

}  // namespace engine
