/*
 * Grows a plant through six stages of numbered pictures. growUpAnim moves to the next stage,
 * empties the cache and requests the pictures; each delivery counts pendingLoads down in
 * loading(), and the last one starts playStage. Its animation ends in afterAnimFinished, which
 * shows the rest picture and tells the delegate. All these steps read the same stage number, and
 * the picture ranges come from the frame counts given by setStages.
 */
#include "commonClasses/Entity/PlantSprite.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace {
// Taken off each frame's delay, spread over the stage's frames.
constexpr float kStageShortening = 0.05f;
// A floor for the delay, so a very short return trip still shows every frame.
constexpr float kMinFrameSeconds = 1.0f / 60.0f;
constexpr int kFixedSkippedRequest = 13;
constexpr int kDefaultRestFrames[4] = {4, 7, 10, 13};

std::string joinNumbers(const std::vector<int>& numbers) {
    std::string out;
    for (int k : numbers) {
        if (!out.empty()) out += ',';
        out += std::to_string(k);
    }
    return out.empty() ? "none" : out;
}
}  // namespace

PlantSprite::~PlantSprite() {
    delegate = nullptr;
    clearGrowupImage();
}

bool PlantSprite::init() {
    if (!Sprite::init()) return false;
    // Overwrites whatever rest frames were there, so a series' own set has to be given through
    // setStages after init().
    std::copy(std::begin(kDefaultRestFrames), std::end(kDefaultRestFrames), restFrames);
    return true;
}

void PlantSprite::setStages(const PlantStages& stages) {
    std::copy(std::begin(stages.stageFrameCounts), std::end(stages.stageFrameCounts), stageFrameCounts);
    std::copy(std::begin(stages.restFrames), std::end(stages.restFrames), restFrames);
}

void PlantSprite::nodeWithPlistName(const std::string& plist, const std::string& prefix,
                                    const engine::Vec2& toolArea, const engine::Vec2& pest) {
    initWithPlistName(plist, prefix, toolArea, pest);
}

void PlantSprite::initWithPlistName(const std::string& plist, const std::string& prefix,
                                    const engine::Vec2& toolArea, const engine::Vec2& pest) {
    stage = 0;
    plistName = plist;
    imagePrefix = prefix;
    toolAreaOrigin = toolArea;
    pestPoint = pest;
    showPicture(1);
}

std::string PlantSprite::picturePath(int k) const {
    // Picture paths fit in 300 bytes.
    char path[300];
    std::snprintf(path, sizeof path, "%s%d.png", imagePrefix.c_str(), k);
    return path;
}

// Adds up the counts of the stages before s. With counts 1, 3, 3, 3, 3, 1, 1, stage 2 starts at 1
// + 3 = 4 and ends at 7, where stage 3 starts: neighbouring stages share a picture number. The
// second loop condition keeps an s above 6 inside the array.
int PlantSprite::stageStart(int s) const {
    int sum = 0;
    for (int i = 0; i < s && i <= kLastStage; ++i) sum = static_cast<int>(float(sum) + stageFrameCounts[i]);
    return sum;
}

int PlantSprite::stageEnd(int s) const {
    // Outside 0 to 6 there is no count to add, so end equals start.
    if (s < 0 || s > kLastStage) return stageStart(s);
    return static_cast<int>(float(stageStart(s)) + stageFrameCounts[s]);
}

bool PlantSprite::isRestFrame(int k) const {
    return std::find(std::begin(restFrames), std::end(restFrames), k) != std::end(restFrames);
}

bool PlantSprite::showPicture(int k) {
    const std::string path = picturePath(k);
    engine::Texture2D* texture = engine::TextureCache::shared()->addImage(path);
    if (!texture) {
        engine::log("PlantSprite: picture %d missing (%s), keeps what it shows", k, path.c_str());
        return false;
    }
    setTexture(texture);
    engine::log("PlantSprite: shows picture %d", k);
    return true;
}

void PlantSprite::clearGrowupImage() {
    engine::TextureCache* cache = engine::TextureCache::shared();
    // Keys are rebuilt from the current imagePrefix, so only pictures loaded under that prefix are
    // dropped.
    for (int k = 1; k <= kPictureCount; ++k) cache->removeTextureForKey(picturePath(k));
}

void PlantSprite::growUpAnim(float d) {
    // A plant at stage 6 returns here with no animation, so the delegate is not called.
    if (stage >= kLastStage) {
        engine::log("PlantSprite: stage %d is the last, nothing to grow", stage);
        return;
    }
    frameDuration = d;
    // Must come before the requests below, or it would drop pictures just loaded for this stage.
    clearGrowupImage();
    setScale(1.0f);
    const int s = ++stage;

    std::vector<int> requested;
    for (int k = stageStart(s); k <= stageEnd(s); ++k) {
        // Tests only the first three rest frames and 13. With rest frames 4, 7, 10, 12, stage 4
        // spans 10 to 12 and requests 11 and 12, though playStage then leaves 12 out.
        if (k == restFrames[0] || k == restFrames[1] || k == restFrames[2] || k == kFixedSkippedRequest)
            continue;
        requested.push_back(k);
    }
    // The whole batch is counted before its first request goes out, so an early delivery cannot
    // look like the last.
    pendingLoads += static_cast<int>(requested.size());
    engine::log("PlantSprite: stage %d requests %s", s, joinNumbers(requested).c_str());
    // With nothing requested no delivery would ever start the stage, so it plays directly.
    if (requested.empty()) {
        playStage();
        return;
    }
    // What the stage shows at once without having asked for it (an animation frame left out of the
    // requests, the rest picture) is decoded in the background too, ahead of the requests: they
    // arrive in order, so it is in the cache when the animation starts, and no frame decodes it.
    for (int k : picturesShownAtOnce(s, requested))
        engine::TextureCache::shared()->addImageAsync(picturePath(k), [](engine::Texture2D*) {});
    // Deliveries hold the plant weakly: a plant gone before its pictures arrive is not called.
    const engine::WeakRef<PlantSprite> self(this);
    for (int k : requested) {
        const std::string path = picturePath(k);
        engine::TextureCache::shared()->addImageAsync(path, [self, path](engine::Texture2D* texture) {
            if (!texture) engine::log("PlantSprite: picture %s could not be loaded", path.c_str());
            // A null texture is passed on too: a failed picture still counts as delivered and does
            // not leave the stage waiting.
            if (PlantSprite* plant = self.get()) plant->loading(texture);
        });
    }
}

// Lists pictures the stage needs but did not request, without duplicates. With counts 1, 3, 3, 3,
// 2, 2, 1 and rest frames 4, 7, 10, 12, stage 5 spans 12 to 14 and requests 12 and 14; 13 is no
// rest frame there, so it is returned here.
std::vector<int> PlantSprite::picturesShownAtOnce(int s, const std::vector<int>& requested) const {
    std::vector<int> out;
    auto add = [&](int k) {
        if (std::find(requested.begin(), requested.end(), k) == requested.end() &&
            std::find(out.begin(), out.end(), k) == out.end())
            out.push_back(k);
    };
    for (int k = stageStart(s); k <= stageEnd(s); ++k)
        if (!isRestFrame(k)) add(k);
    if (s <= 4) add(3 * s + 1);
    return out;
}

void PlantSprite::loading(engine::Texture2D* texture) {
    const int before = pendingLoads;
    pendingLoads = std::max(0, pendingLoads - 1);
    // Only the step from one to zero plays the stage: of three requests, the third delivery does.
    // A delivery at zero leaves the count at zero and starts nothing.
    if (before != 1) return;
    playStage();
}

void PlantSprite::playStage() {
    engine::TextureCache* cache = engine::TextureCache::shared();
    std::vector<engine::SpriteFrame*> frames;
    std::vector<int> shown;
    for (int k = stageStart(stage); k <= stageEnd(stage); ++k) {
        if (isRestFrame(k)) continue;
        const std::string path = picturePath(k);
        engine::Texture2D* texture = cache->textureForKey(path);
        // Loads on the spot when the background load left nothing in the cache; if that fails too,
        // the animation is one frame shorter.
        if (!texture) texture = cache->addImage(path);
        if (!texture) {
            engine::log("PlantSprite: stage %d goes on without picture %d", stage, k);
            continue;
        }
        frames.push_back(engine::SpriteFrame::create(texture));
        shown.push_back(k);
    }
    engine::log("PlantSprite: stage %d frames %s", stage, joinNumbers(shown).c_str());

    auto finished = engine::CallFunc::create([](engine::Node* target) {
        if (auto* plant = dynamic_cast<PlantSprite*>(target)) plant->afterAnimFinished(target);
    });
    // Even with no picture to show, the finishing call runs, so the delegate still hears that the
    // stage ended.
    if (frames.empty()) {
        runAction(finished);
        return;
    }
    const float n = static_cast<float>(frames.size());
    // For d = 0.5 and three frames the delay is 0.5 - 0.05/3, about 0.483 s, so the stage lasts
    // 1.45 s instead of 1.5. For d = 0.02 and one frame the result would be negative, and the
    // floor of 1/60 s applies.
    const float delay = std::max(kMinFrameSeconds, frameDuration - kStageShortening / n);
    engine::Animation* animation = engine::Animation::create(frames, delay);
    // Keeps the last frame on screen, which is what stages 5 and 6 rest on.
    animation->setRestoreOriginalFrame(false);
    runAction(engine::Sequence::create({engine::Animate::create(animation), finished}));
}

void PlantSprite::afterAnimFinished(engine::Node* node) {
    if (stage <= 4) {
        // Stages 1 to 4 give 4, 7, 10 and 13.
        const int rest = 3 * stage + 1;
        engine::log("PlantSprite: stage %d rest picture %d", stage, rest);
        showPicture(rest);
    } else {
        engine::log("PlantSprite: stage %d stays on its last frame", stage);
    }
    // Called last, when the rest picture is already showing.
    if (delegate) delegate->afterPlantGrowFinished();
}

void PlantSprite::resetSelf() {
    stage = 0;
    showPicture(1);
}
