// The plant menu. Its catalogue operations are static so the play screen and the pack planning
// can look plants up without building the screen. The screen itself is a small stand-in that
// performs only the scene changes: home button, Back key, one button per plant of the category.
#pragma once

#include "commonClasses/Common/GameTypes.h"
#include "screens/ControlDelegate.h"
#include "screens/MessageBoxLayer.h"
#include "screens/SceneScaleLayer.h"

class MenuLayer final : public SceneScaleLayer,
                        public ControlDelegate,
                        public MessageBoxProtocol,
                        public NormalDelegate {
  public:
    // Catalogue look-ups (category tags 10..14; returned text lives in the frame's pool or the tables).
    static int getMenuOptinTag(PlantOption option);  // 10 for a value outside 0..8
    static int getCountOfPlant(int tag);             // 0 for an unknown tag
    static PlantOption getTypeOfPlant(int tag, int index);
    static PlantType getPlantTag(int tag, int index);
    static const char* getPlantName(int tag, int index);  // by DataCenter's language
    static const char* getPlantImageName(int tag, int index, PlantOption option);
    static const char* getLoadImageName(int tag, int index, PlantOption option);
    static bool checkIsExitPlantImage(int tag, int index, PlantOption option);
    static bool checkIsExitSound(int tag, int index);

    static MenuLayer* create();
    ~MenuLayer() override;
    bool init() override;
    void onExit() override;
    void keyBackClicked() override;

    void homeBtClickHandler(engine::Node* item);
    void plantClickHandler(engine::Node* item);  // the item's tag is 100 + index in the category

    void toLetf() override {}
    void toRight() override {}
    void toUp() override {}
    void toDown() override {}
    void toConfirm() override {}
    void normalDelegateCall(engine::Ref* dictionary) override {}

    int getShownCategory() const { return shownCategory; }

  private:
    friend MenuLayer* engine::createWithInit<MenuLayer>();
    MenuLayer() = default;
    void initPlantBt();

    int shownCategory = 10;
};
