// The enumerations every screen shares: scene numbers, the nine series, a plant's index in its series.
// Fixed underlying types, so values outside the named ones (a caller's mistake such as scene 6)
// stay well-defined and are rejected where they are used.
#pragma once

enum SceneType : int {
    kSceneTypeMainMenu = 1,
    kSceneTypeHome = 2,
    kSceneTypeMainPlay = 3,
    kSceneTypeLoading = 4,
    kSceneTypeWelcome = 5,
};

enum PlantOption : int {
    kPlantOptionVegetable1 = 0,
    kPlantOptionVegetable2 = 1,
    kPlantOptionFruit1 = 2,
    kPlantOptionFruit2 = 3,
    kPlantOptionFlower1 = 4,
    kPlantOptionFlower2 = 5,
    kPlantOptionCrops1 = 6,
    kPlantOptionCrops2 = 7,
    kPlantOptionQuelite = 8,
};

constexpr int kPlantOptionCount = 9;

// A value that names one of the nine series (tables indexed by series check it first).
constexpr bool isSeries(PlantOption option) {
    return option >= 0 && option < kPlantOptionCount;
}

// The index of a plant within its series, 0 to 7; file numbers are this index plus 1.
enum PlantType : int {};

// Every screen is laid out in this design space and stretched onto the window.
constexpr float kDesignWidth = 1280.0f;
constexpr float kDesignHeight = 720.0f;

// Remote-control key codes as the host sends them through "controlNotity".
constexpr int kControlKeyUp = 19;
constexpr int kControlKeyDown = 20;
constexpr int kControlKeyLeft = 21;
constexpr int kControlKeyRight = 22;
constexpr int kControlKeyConfirm = 23;
// The remote's Menu key: the home screen opens the garden book with it.
constexpr int kControlKeyMenu = 82;

// The notification that carries one remote-control key (an engine::Integer).
inline constexpr const char* kControlNotification = "controlNotity";
