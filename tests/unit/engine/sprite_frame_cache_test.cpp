// Sheets in the sprite-frame cache: the layouts sheets are written in, which texture a sheet names,
// reading a sheet once, removing what a sheet added, and bad sheets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Without metadata the key is left out altogether, not written as an empty dictionary, so the
// loader has to find the texture from the sheet's own name.
std::string plistWith(const std::string& frames, const std::string& metadata = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict><key>frames</key><dict>" +
           frames + "</dict>" + (metadata.empty() ? "" : "<key>metadata</key><dict>" + metadata + "</dict>") +
           "</dict></plist>";
}

// Only the name, rectangle and rotation vary. The source size is zero throughout, so tests that
// care about the original size write their entries out in full.
std::string format2Frame(const std::string& name, const std::string& rect, bool rotated = false) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>{0,0}</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") +
           "<key>sourceColorRect</key><string>{{0,0},{1,1}}</string><key>sourceSize</key><string>{0,0}</"
           "string></dict>";
}

class SpriteFrameCacheTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = folder_.path();
        fs::create_directories(dir_ / "sub");
        Image image;
        image.width = 64;
        image.height = 32;
        // Four bytes a pixel, all 200. The content does not matter, but the 64 x 32 size does:
        // frames are checked against it.
        image.rgba.assign(64 * 32 * 4, 200);
        for (const char* name : {"sheet.png", "plain.png", "sub/real.png", "legacy.png"}) {
            ASSERT_TRUE(encodePngFile(path(name), image));
        }
    }
    void TearDown() override {
        // Frames go first because they hold their textures. The drain comes last and releases what
        // the caches have let go of but the pool still keeps.
        SpriteFrameCache::shared()->removeAllSpriteFrames();
        TextureCache::shared()->removeAllTextures();
        AutoreleasePool::shared().drain();
    }
    // Gives the full path, which is also the form in which a texture's key is compared below.
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so a caller can load the file
        // as soon as it has the path.
        std::ofstream(path(name)) << text;
        return path(name);
    }

    florimo_test::TempDir folder_{"florimo-frames"};
    fs::path dir_;
};

TEST_F(SpriteFrameCacheTest, ReadsEachSheetLayout) {
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        const char* frame;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
        const char* texture;
    };
    // The values show the loader's rules. realTextureFileName wins over textureFileName, and both
    // are taken relative to the sheet's folder. The legacy sheet names no texture, so legacy.plist
    // leads to legacy.png, and its original height of -12 is read as 12. With no source size
    // given, the 6 x 5 rectangle serves as the original size.
    const std::vector<Case> cases = {
        {"frame/offset/rotated/sourceSize", "two.plist",
         plistWith(
             "<key>leaf.png</key><dict><key>frame</key><string>{{2,4},{10,12}}</string>"
             "<key>offset</key><string>{1,-1}</string><key>rotated</key><true/>"
             "<key>sourceColorRect</key><string>{{1,0},{10,12}}</string>"
             "<key>sourceSize</key><string>{14,16}</string></dict>",
             "<key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string>"),
         "leaf.png", Rect(2, 4, 10, 12), true, Vec2(1, -1), Size(14, 16), "sheet.png"},
        {"textureRect names, realTextureFileName preferred", "three.plist",
         plistWith("<key>root.png</key><dict><key>textureRect</key><string>{{5,6},{7,8}}</string>"
                   "<key>spriteOffset</key><string>{0,2}</string><key>textureRotated</key><false/>"
                   "<key>spriteSourceSize</key><string>{9,10}</string></dict>",
                   "<key>format</key><integer>3</integer><key>textureFileName</key><string>sheet.png</string>"
                   "<key>realTextureFileName</key><string>sub/real.png</string>"),
         "root.png", Rect(5, 6, 7, 8), false, Vec2(0, 2), Size(9, 10), "sub/real.png"},
        {"numbers as keys, no metadata", "legacy.plist",
         plistWith("<key>seed.png</key><dict><key>x</key><integer>3</integer><key>y</key><integer>1</integer>"
                   "<key>width</key><integer>20</integer><key>height</key><integer>10</integer>"
                   "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>0</real>"
                   "<key>originalWidth</key><integer>22</integer><key>originalHeight</key><integer>-12</"
                   "integer></dict>"),
         "seed.png", Rect(3, 1, 20, 10), false, Vec2(0.5f, 0), Size(22, 12), "legacy.png"},
        {"no source size: the rectangle untrimmed", "plain.plist",
         plistWith("<key>pot.png</key><dict><key>frame</key><string>{{0,0},{6,5}}</string></dict>",
                   "<key>textureFileName</key><string>plain.png</string>"),
         "pot.png", Rect(0, 0, 6, 5), false, Vec2(0, 0), Size(6, 5), "plain.png"},
    };
    SpriteFrameCache* cache = SpriteFrameCache::shared();
    // The sheets pile up in one cache, so frame names must differ between cases.
    for (const Case& c : cases) {
        ASSERT_TRUE(cache->addSpriteFramesWithFile(write(c.file, c.text))) << c.what;
        SpriteFrame* frame = cache->spriteFrameByName(c.frame);
        ASSERT_NE(frame, nullptr) << c.what;
        EXPECT_EQ(frame->getRect(), c.rect) << c.what;
        EXPECT_EQ(frame->isRotated(), c.rotated) << c.what;
        EXPECT_EQ(frame->getOffset(), c.offset) << c.what;
        EXPECT_EQ(frame->getOriginalSize(), c.original) << c.what;
        ASSERT_NE(frame->getTexture(), nullptr) << c.what;
        EXPECT_EQ(frame->getTexture()->getKey(), path(c.texture)) << c.what;
        Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
        // A sprite takes the untrimmed size: leaf.png has a 10 x 12 rectangle but makes a 14 x 16
        // sprite.
        EXPECT_EQ(sprite->getContentSize(), c.original) << c.what;
    }
}

TEST_F(SpriteFrameCacheTest, ASheetIsReadOnceAndRemovedWithItsOwnFrames) {
    SpriteFrameCache* cache = SpriteFrameCache::shared();
    const std::string meta = "<key>textureFileName</key><string>sheet.png</string>";
    std::string a =
        write("a.plist",
              plistWith(format2Frame("a1", "{{0,0},{4,4}}") + format2Frame("a2", "{{4,0},{4,4}}"), meta));
    std::string b = write("b.plist", plistWith(format2Frame("b1", "{{8,0},{4,4}}"), meta));
    ASSERT_TRUE(cache->addSpriteFramesWithFile(a));
    ASSERT_TRUE(cache->addSpriteFramesWithFile(b));
    // Kept as a bare pointer so that the check after the second add can tell the same object from
    // an equal new one.
    SpriteFrame* first = cache->spriteFrameByName("a1");

    // Changed on disk: a second add does not read it again.
    write("a.plist", plistWith(format2Frame("a1", "{{0,0},{9,9}}"), meta));
    // A sheet already loaded counts as a success. Had the changed file been read, a1 would be a
    // new frame.
    EXPECT_TRUE(cache->addSpriteFramesWithFile(a));
    EXPECT_EQ(cache->spriteFrameByName("a1"), first);
    EXPECT_EQ(cache->frameCount(), 3u);

    // Removal goes by sheet, not by texture: b1 stays although both sheets use sheet.png.
    cache->removeSpriteFramesFromFile(a);
    EXPECT_FALSE(cache->hasSpriteFrame("a1"));
    EXPECT_FALSE(cache->hasSpriteFrame("a2"));
    EXPECT_TRUE(cache->hasSpriteFrame("b1"));
    EXPECT_FALSE(cache->isSheetLoaded(a));
    EXPECT_TRUE(cache->isSheetLoaded(b));

    ASSERT_TRUE(cache->addSpriteFramesWithFile(a));  // read anew after removal
    // The 9 x 9 rectangle comes from the rewritten file, so removal must also have cleared the
    // mark that the sheet was loaded.
    EXPECT_EQ(cache->spriteFrameByName("a1")->getRect(), Rect(0, 0, 9, 9));
}

TEST_F(SpriteFrameCacheTest, UnusedFramesGoAndTheirSheetCanBeReadAgain) {
    SpriteFrameCache* cache = SpriteFrameCache::shared();
    std::string sheet = write(
        "s.plist", plistWith(format2Frame("kept", "{{0,0},{4,4}}") + format2Frame("dropped", "{{4,0},{4,4}}"),
                             "<key>textureFileName</key><string>sheet.png</string>"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet));
    // The pool may still hold the new frames, and a frame held there would look used. After the
    // drain the cache alone holds them.
    AutoreleasePool::shared().drain();
    // The sprite holds its frame, and the RefPtr holds the sprite, which makes "kept" a frame in
    // use.
    RefPtr<Sprite> user(Sprite::createWithSpriteFrameName("kept"));
    cache->removeUnusedSpriteFrames();
    EXPECT_TRUE(cache->hasSpriteFrame("kept"));
    EXPECT_FALSE(cache->hasSpriteFrame("dropped"));
    // Losing one frame is enough to unmark the sheet, though "kept" is still cached. Otherwise the
    // add below would count it as loaded and "dropped" could not come back.
    EXPECT_FALSE(cache->isSheetLoaded(sheet));
    ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet));
    EXPECT_TRUE(cache->hasSpriteFrame("dropped"));
}

TEST_F(SpriteFrameCacheTest, BadSheetsAreLoggedAndLeaveTheCacheUsable) {
    const std::string meta = "<key>textureFileName</key><string>sheet.png</string>";
    struct Case {
        const char* what;
        const char* file;
        std::string text;  // empty: the file is not written
        const char* logged;
        // A bad entry costs only itself: its good neighbours stay in the cache even though the add
        // reports failure.
        std::vector<std::string> framesAfter;
    };
    // In outside.plist, "inside" just fits, as 60 + 4 = 64 and 28 + 4 = 32. "past" ends at 61 + 4
    // = 65, one too far. "turned" is 40 x 4 upright but takes 4 x 40 on the sheet, more than the
    // 32 rows there are. In farout.plist, 1e300 is far above the largest float, about 3.4e38, so
    // such a number must be refused before it is converted.
    const std::vector<Case> cases = {
        {"missing sheet", "missing.plist", "", "Plist: cannot read", {}},
        {"not a property list",
         "junk.plist",
         "{ \"frames\": [] }",
         "SpriteFrameCache: cannot read sheet",
         {}},
        {"no frames",
         "noframes.plist",
         "<plist><dict><key>metadata</key><dict/></dict></plist>",
         "has no frames",
         {}},
        {"texture missing",
         "notex.plist",
         plistWith(format2Frame("t1", "{{0,0},{4,4}}"),
                   "<key>textureFileName</key><string>absent.png</string>"),
         "no texture",
         {}},
        {"one malformed entry among good ones",
         "mixed.plist",
         plistWith(format2Frame("good", "{{0,0},{4,4}}") + format2Frame("bad", "{{0,0},{four,4}}") +
                       "<key>odd</key><string>not a dictionary</string>",
                   meta),
         "frame bad is malformed",
         {"good"}},
        // The texture is 64 x 32; a frame of about 2^31 units once overflowed the renderer's rounding.
        {"frames outside their texture",
         "outside.plist",
         plistWith(format2Frame("inside", "{{60,28},{4,4}}") +
                       format2Frame("huge", "{{0,0},{2147483600,4}}") +
                       format2Frame("past", "{{61,0},{4,4}}") + format2Frame("negative", "{{-1,0},{4,4}}") +
                       format2Frame("turned", "{{0,0},{40,4}}", true),
                   meta),
         "frame huge (0, 0, 2.14748e+09 x 4) lies outside its 64 x 32 texture",
         {"inside"}},
        {"numbers beyond a float",
         "farout.plist",
         plistWith("<key>far</key><dict><key>x</key><real>1e300</real><key>y</key><integer>0</integer>"
                   "<key>width</key><integer>4</integer><key>height</key><integer>4</integer></dict>" +
                       format2Frame("farrect", "{{0,0},{1e300,4}}"),
                   meta),
         "frame far is malformed",
         {}},
    };
    SpriteFrameCache* cache = SpriteFrameCache::shared();
    for (const Case& c : cases) {
        // Declared inside the loop so that each case is judged by its own log lines.
        LogCapture logs;
        std::string file = c.text.empty() ? path(c.file) : write(c.file, c.text);
        EXPECT_FALSE(cache->addSpriteFramesWithFile(file)) << c.what;
        EXPECT_TRUE(logs.contains(c.logged)) << c.what;
        // The exact count also catches a bad entry that slipped in beside the good ones.
        EXPECT_EQ(cache->frameCount(), c.framesAfter.size()) << c.what;
        for (const auto& name : c.framesAfter) EXPECT_TRUE(cache->hasSpriteFrame(name)) << c.what;
        // Clears the frames of this case, since the next count starts from zero.
        cache->removeAllSpriteFrames();
    }
    LogCapture logs;
    EXPECT_EQ(cache->spriteFrameByName("never.png"), nullptr);
    EXPECT_TRUE(logs.contains("SpriteFrameCache: no frame named never.png"));
    // Asking whether a frame exists is a plain question and logs nothing, whereas fetching a
    // missing one by name does.
    EXPECT_FALSE(cache->hasSpriteFrame("quiet.png"));
    EXPECT_FALSE(logs.contains("quiet.png"));
}

}  // namespace
}  // namespace engine
