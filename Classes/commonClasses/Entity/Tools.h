// The concrete tools. Each is a thin class over one row of the tool table (Tools.cpp): the sheet it
// loads itself, its pictures, its sound. A new tool is a new row and a one-line class.
#pragma once

#include "commonClasses/Entity/Props.h"

enum ToolKind : int {
    kToolShuihu,
    kToolHuafei,
    kToolShachongji,
    kToolHand,
    kToolCaiguoCrops1,
    kToolCaiguoCrops2,
    kToolCaiguoQuelite,
    kToolCaiguoVegetables1,
    kToolCaiguoVegetable2,
    kToolCaiguoFruit1,
    kToolCaiguoFruit2,
    kToolCaiguoFlower1,
    kToolCaiguoFlower2,
    kToolOilPress,
    kToolBoji,
    kToolKindCount,
};

struct ToolRow {
    ToolKind kind;
    const char* className;
    const char* ownSheet;       // sheet the tool adds itself; null: the play screen's sheets
    const char* normalFrame;    // with "%s" for the language when `localized`
    const char* workingFrames;  // "%d" for 1 and 2 (then "%s" when `localized`); null: no animation
    bool localized;             // formatted with DataCenter::getLangStr() when the tool is made
    const char* sound;
    bool dropsOwnSheet;  // removes its sheet from the frame cache when destroyed
    Props* (*make)();    // a new tool of the row's class, autoreleased
};

const ToolRow& toolRow(ToolKind kind);

// A tool made from its row of the table.
class TableTool : public Props {
  public:
    ~TableTool() override;
    // Plays the row's sound through the sound manager.
    void playDoingEffect() override;
    const ToolRow& row() const { return *row_; }

  protected:
    TableTool() = default;
    bool initWithKind(ToolKind kind);

  private:
    void buildDoingAction(const char* lang);
    const ToolRow* row_ = nullptr;
};

template <class Self, ToolKind kind>
class ToolOf : public TableTool {
  public:
    static constexpr ToolKind kKind = kind;
    static Self* create() { return engine::createWithInit<Self>(); }
    bool init() override { return initWithKind(kind); }
};

class ShuihuSprite final : public ToolOf<ShuihuSprite, kToolShuihu> {};              // watering can
class HuafeiSprite final : public ToolOf<HuafeiSprite, kToolHuafei> {};              // fertilizer
class ShachongjiSprite final : public ToolOf<ShachongjiSprite, kToolShachongji> {};  // insecticide
class HandSprite final : public ToolOf<HandSprite, kToolHand> {};
class CaiguoCrops1 final : public ToolOf<CaiguoCrops1, kToolCaiguoCrops1> {};
class CaiguoCrops2 final : public ToolOf<CaiguoCrops2, kToolCaiguoCrops2> {};
class CaiguoQuelite final : public ToolOf<CaiguoQuelite, kToolCaiguoQuelite> {};
class CaiguoVegetables1 final : public ToolOf<CaiguoVegetables1, kToolCaiguoVegetables1> {};
class CaiguoVegetable2 final : public ToolOf<CaiguoVegetable2, kToolCaiguoVegetable2> {};
class CaiguoFruit1 final : public ToolOf<CaiguoFruit1, kToolCaiguoFruit1> {};
class CaiguoFruit2 final : public ToolOf<CaiguoFruit2, kToolCaiguoFruit2> {};
class CaiguoFlower1 final : public ToolOf<CaiguoFlower1, kToolCaiguoFlower1> {};  // camera
class CaiguoFlower2 final : public ToolOf<CaiguoFlower2, kToolCaiguoFlower2> {};  // camera
class OilPress final : public ToolOf<OilPress, kToolOilPress> {};
class Boji final : public ToolOf<Boji, kToolBoji> {};

// A new tool of `kind`, autoreleased (null when it could not be made).
Props* makeTool(ToolKind kind);
