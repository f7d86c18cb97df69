// A renderer test run on both software targets the program draws into: the headless memory
// surface and a window on SDL's dummy video driver. Frames are drawn over one background colour
// and read back whole.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/renderer.h"
#include "support/scoped_environment.h"

namespace florimo_test {

enum class RendererKind { MemorySurface, DummyWindow };

inline std::string rendererKindName(const ::testing::TestParamInfo<RendererKind>& info) {
    return info.param == RendererKind::MemorySurface ? "MemorySurface" : "DummyWindow";
}

template <int Size>
class RendererKindTest : public ::testing::TestWithParam<RendererKind> {
  protected:
    explicit RendererKindTest(engine::Color4B background) : background_(background) {}

    void SetUp() override {
        if (GetParam() == RendererKind::MemorySurface) {
            renderer_ = engine::createHeadlessRenderer(kSize, kSize);
        } else {
            ScopedEnvironment dummy{{"SDL_VIDEODRIVER", "dummy"}};
            renderer_ = engine::createWindowRenderer("Florimo", kSize, kSize);
        }
        ASSERT_NE(renderer_, nullptr);
    }

    engine::Image frame(const std::function<void(engine::Renderer&)>& draw) {
        renderer_->beginFrame(background_);
        draw(*renderer_);
        renderer_->endFrame();
        engine::Image image;
        EXPECT_TRUE(renderer_->readPixels(image));
        return image;
    }

    static constexpr int kSize = Size;
    engine::Color4B background_;
    std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace florimo_test
