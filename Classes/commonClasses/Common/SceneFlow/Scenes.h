// The four scene classes; each holds exactly one full-screen layer. The welcome scene is a plain
// scene made by ZelkinLayer::scene(). They build every screen, so they sit above all of them, with
// AppManager's createSceneOfType and the launcher.
#pragma once

#include "engine/layer.h"

// Holds a HomeLayer.
class HomeLayerScene final : public engine::Scene {
  public:
    static HomeLayerScene* create();
    bool init() override;

  private:
    friend HomeLayerScene* engine::createWithInit<HomeLayerScene>();
    HomeLayerScene() = default;
};

// Holds a MenuLayer; on the very first start it also starts "bg.mp3" and clears the flag.
class MainMenuScene final : public engine::Scene {
  public:
    static MainMenuScene* create();
    bool init() override;

  private:
    friend MainMenuScene* engine::createWithInit<MainMenuScene>();
    MainMenuScene() = default;
};

// Holds the play layer of the current series, initialised with AppManager's MainPlaySceneID.
class MainPlayScene final : public engine::Scene {
  public:
    static MainPlayScene* create();
    bool init() override;

  private:
    friend MainPlayScene* engine::createWithInit<MainPlayScene>();
    MainPlayScene() = default;
};

// Holds a LoadingLayer, the hub between screens.
class LoadingScene final : public engine::Scene {
  public:
    static LoadingScene* create();
    bool init() override;

  private:
    friend LoadingScene* engine::createWithInit<LoadingScene>();
    LoadingScene() = default;
};
