// The growth sequence: a touched tool flies to the plant, works if it touched its target, flies
// home, and the plant grows a stage; each stage brings its tools, the pest, and at the end the
// replay sign and the neighbour buttons.
#pragma once

namespace engine {
class Node;
class Touch;
struct Vec2;
}  // namespace engine
class PlantBox;
class PlayLayer;
class Props;
class ToolBar;

class GrowthControls {
  public:
    GrowthControls(PlayLayer& play, ToolBar& tools, PlantBox& plant)
        : play_(play), tools_(tools), plant_(plant) {}
    GrowthControls(const GrowthControls&) = delete;
    GrowthControls& operator=(const GrowthControls&) = delete;

    // A touch at `point` while nothing moves: a resting tool under it flies; the replay sign
    // starts the plant again.
    void touchAt(const engine::Vec2& point);
    // True while a touch must change nothing: leaving, growing, or a tool on its way out.
    bool isBusy() const;
    void logTouchDiagnostics() const;

    void autoMove(Props* tool);
    void autoMoveFinished();
    void checkResponse(Props* tool);
    // A tool has done its work: the tools fly home and the plant grows.
    void toolDone();
    void resetProps();
    void onPropMoveFinished(engine::Node* landed);
    // The plant has reached its next stage.
    void stageReached();
    // Flowers: the growth ends after the camera.
    void growupFinish();

  private:
    void setUpPest();
    void restartPlant();
    void rememberHarvest();

    PlayLayer& play_;
    ToolBar& tools_;
    PlantBox& plant_;
};
