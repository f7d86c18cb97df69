// The desktop program: sets the platform up, starts the game and runs the frame loop.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "input.h"
#include "options.h"
#include "recorder.h"
#include "script.h"

namespace engine {
class Renderer;
}
namespace app {

class World;

class Program final : public ScriptTarget {
  public:
    explicit Program(Options options);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // 0 when the program ran to its end; 2 with a message on stderr when it could not start.
    int run();
    // What run() does before its frame loop: the world set up and the game launched (0), or 2 with
    // a message on stderr. The start-up bench times this and one frame.
    int start();
    // One turn of the frame loop on the virtual clock (headless) or on the real one (`now`: seconds
    // since the start); false once the run is over. A platform with its own frame loop (the web
    // page) calls these instead of run().
    bool headlessFrame();
    bool windowFrame(double now);
    // What run() does after its frame loop: the world ended, the records closed; the exit code.
    int finish();
    Input& input() { return input_; }
    bool waitingForDownloads() const { return runner_ && runner_->waitingForDownloads(); }
    bool isHeadless() const { return options_.headless; }

    // Script input.
    void touchBegan(const engine::Vec2& view) override { input_.touchBegan(view); }
    void touchMoved(const engine::Vec2& view) override { input_.touchMoved(view); }
    void touchEnded(const engine::Vec2& view) override { input_.touchEnded(view); }
    void remoteKey(int code) override { input_.remoteKey(code); }
    void back() override { input_.back(); }
    void screenshot(const std::string& file) override;
    bool downloading() const override;

  private:
    bool loadInput(std::string& error);  // the --script file, read before anything opens
    void loadBuiltInRoad();
    // The resources folder, and the storage folder made absolute and created; false (with the
    // message) when the one does not exist or the other cannot be written.
    bool setUpFolders(std::string& resources, std::string& error);
    std::unique_ptr<engine::Renderer> makeRenderer(const std::string& resources);
    void setUpWorld(const std::string& resources, std::unique_ptr<engine::Renderer> renderer);
    void runHeadless();
    void runWindow();
    void windowEvent(engine::InputEvent event);
    void shutDown();
    engine::Vec2 designToView(const engine::Vec2& design) const;

    Options options_;
    Script script_;
    double lastFrameAt_ = 0;  // windowFrame's clock at the frame before
    std::string shotFolder_;  // where relative screenshot names go ("" = current folder)
    std::unique_ptr<World> world_;
    std::unique_ptr<ScriptRunner> runner_;
    Recorder recorder_;
    Input input_;
    bool exitRequested_ = false;
    bool pressOnBar_ = false;  // the mouse went down beside the picture: no touch until it is up
    std::string failure_;      // why the run failed once it was under way (a screenshot not written)
};

// main(): options, then the program. Exit code 0, or 2 for a bad option or script.
int runProgram(int argc, const char* const* argv);

}  // namespace app
